// private_data_indicator_descriptor, tag 0x0f: a 32-bit indicator.
#include <tabrix/descriptors/private_data.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Moves one 32-bit value between payload and record. accept admits a length of exactly 4, so parse
// reads without a check of its own, and length is the same constant.
struct PrivateData {
    using record_t = tabrix_private_data_dr_t;
    static constexpr uint8_t tag = 0x0f;

    static bool accept(const tabrix_descriptor_t& d) { return codec::exactly<4>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.i_private_data = r.u32();
        return true;
    }
    static size_t length(record_t&) { return 4; }
    static void write(Writer& w, const record_t& x) { w.u32(x.i_private_data); }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(PrivateData, PrivateData)
