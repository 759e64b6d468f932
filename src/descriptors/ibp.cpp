// ibp_descriptor, tag 0x12: the closed and identical GOP flags and a 14-bit
// max_gop_length, which may not be 0.
#include <tabrix/descriptors/ibp.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct Ibp {
    using record_t = tabrix_ibp_dr_t;
    static constexpr uint8_t tag = 0x12;

    static bool accept(const tabrix_descriptor_t& d) { return codec::exactly<2>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.b_closed_gop = r.flag();
        x.b_identical_gop = r.flag();
        x.i_max_gop_length = uint16_t(r.bits(14));
        return x.i_max_gop_length != 0;
    }
    static size_t length(record_t&) { return 2; }
    static void write(Writer& w, const record_t& x) {
        w.flag(x.b_closed_gop).flag(x.b_identical_gop).bits(14, x.i_max_gop_length);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(IBP, Ibp)
