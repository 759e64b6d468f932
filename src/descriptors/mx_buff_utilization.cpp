// Multiplex buffer utilization descriptor, tag 0x0c, in its 3-byte form:
// the validity flag with a 15-bit delay variation, then a 3-bit strategy.
#include <tabrix/descriptors/mx_buff_utilization.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct MxBuffUtilization {
    using record_t = tabrix_mx_buff_utilization_dr_t;
    static constexpr uint8_t tag = 0x0c;

    static bool accept(const tabrix_descriptor_t& d) { return codec::exactly<3>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.b_mdv_valid = r.flag();
        x.i_mx_delay_variation = uint16_t(r.bits(15));
        x.i_mx_strategy = uint8_t(r.bits(3));
        return true;
    }
    static size_t length(record_t&) { return 3; }
    static void write(Writer& w, const record_t& x) {
        w.flag(x.b_mdv_valid).bits(15, x.i_mx_delay_variation).bits(3, x.i_mx_strategy).ones(5);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(MxBuffUtilization, MxBuffUtilization)
