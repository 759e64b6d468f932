// STD_descriptor, tag 0x11: leak_valid_flag after seven reserved bits.
#include <tabrix/descriptors/std.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Carries one flag in the lowest bit of a single byte: parse drops the seven bits above it, and
// write sets them to ones, giving 0xff for a set flag and 0xfe for a clear one.
struct Std {
    using record_t = tabrix_std_dr_t;
    static constexpr uint8_t tag = 0x11;

    static bool accept(const tabrix_descriptor_t& d) { return codec::exactly<1>(d); }
    static bool parse(Reader& r, record_t& x) {
        r.bits(7);
        x.b_leak_valid = r.flag();
        return true;
    }
    static size_t length(record_t&) { return 1; }
    static void write(Writer& w, const record_t& x) { w.ones(7).flag(x.b_leak_valid); }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(STD, Std)
