// system_clock_descriptor, tag 0x0b: the external clock flag and the clock
// accuracy integer, then the accuracy exponent.
#include <tabrix/descriptors/system_clock.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Packs a flag and two small integers into 16 bits. parse and write walk the same order, with one
// reserved bit after the flag and five at the end; a set flag with integer 30 and exponent 4 is
// written as 0xde 0x9f.
struct SystemClock {
    using record_t = tabrix_system_clock_dr_t;
    static constexpr uint8_t tag = 0x0b;

    static bool accept(const tabrix_descriptor_t& d) { return codec::exactly<2>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.b_external_clock_ref = r.flag();
        r.bits(1);
        x.i_clock_accuracy_integer = uint8_t(r.bits(6));
        // The five reserved bits after the exponent stay unread.
        x.i_clock_accuracy_exponent = uint8_t(r.bits(3));
        return true;
    }
    static size_t length(record_t&) { return 2; }
    static void write(Writer& w, const record_t& x) {
        w.flag(x.b_external_clock_ref).ones(1).bits(6, x.i_clock_accuracy_integer);
        w.bits(3, x.i_clock_accuracy_exponent).ones(5);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(SystemClock, SystemClock)
