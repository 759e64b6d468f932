// data_broadcast_id_descriptor, tag 0x66: the id, then selector bytes kept
// in the record's own block.
#include <tabrix/descriptors/data_broadcast_id.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct DataBroadcastId {
    using record_t = tabrix_data_broadcast_id_dr_t;
    static constexpr uint8_t tag = 0x66;
    static constexpr bool zero_filled = true;

    // The selector bytes are optional: broadcasters send the bare id (a
    // multiprotocol encapsulation stream, say) as a 2-byte descriptor.
    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<2>(d); }
    static size_t tail(const tabrix_descriptor_t& d) { return d.i_length - 2u; }
    static bool parse(Reader& r, record_t& x) {
        x.i_data_broadcast_id = r.u16();
        x.i_id_selector_len = uint8_t(r.remaining());
        x.p_id_selector = x.i_id_selector_len ? codec::tail_of(x) : nullptr;
        r.copy(x.p_id_selector, x.i_id_selector_len);
        return true;
    }
};

}  // namespace

TABRIX_CODEC_DECODER(DataBroadcastId, DataBroadcastId)
