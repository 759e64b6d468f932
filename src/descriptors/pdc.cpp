// PDC_descriptor, tag 0x69: the 20-bit programme identification label as
// day, month, hour and minute.
#include <tabrix/descriptors/pdc.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Unpacks the label from a payload of exactly three bytes and packs it again with the same field
// widths. The order of the bit reads is the wire layout, so parse and write have to change
// together.
struct Pdc {
    using record_t = tabrix_pdc_dr_t;
    static constexpr uint8_t tag = 0x69;

    static bool accept(const tabrix_descriptor_t& d) { return codec::exactly<3>(d); }
    static bool parse(Reader& r, record_t& x) {
        // The widths add up to the 24 bits: 4 + 5 + 4 + 5 + 6.
        r.skip_bits(4);
        x.i_day = uint8_t(r.bits(5));
        x.i_month = uint8_t(r.bits(4));
        x.i_hour = uint8_t(r.bits(5));
        x.i_minute = uint8_t(r.bits(6));
        return true;
    }
    static size_t length(record_t&) { return 3; }
    static void write(Writer& w, const record_t& x) {
        w.ones(4).bits(5, x.i_day).bits(4, x.i_month).bits(5, x.i_hour).bits(6, x.i_minute);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(PDC, Pdc)
