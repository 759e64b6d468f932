// association_tag_descriptor, tag 0x14: association_tag, use, a selector
// behind its byte length, then private bytes to the end of the payload;
// selector and private bytes are copied right behind the record.
#include <tabrix/descriptors/association_tag.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct AssociationTag {
    using record_t = tabrix_association_tag_dr_t;
    static constexpr uint8_t tag = 0x14;
    static constexpr bool zero_filled = true;

    // At least the 5 fixed bytes; parse() refuses a selector that does not
    // end within the payload.
    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<5>(d); }
    static size_t tail(const tabrix_descriptor_t& d) { return d.i_length - 5u; }
    static bool parse(Reader& r, record_t& x) {
        x.i_tag = r.u16();
        x.i_use = r.u16();
        x.i_selector_len = r.u8();
        if (!r.has(x.i_selector_len)) return false;
        x.p_selector = codec::tail_of(x);
        r.copy(x.p_selector, x.i_selector_len);
        x.i_private_data_len = uint8_t(r.remaining());
        x.p_private_data = x.p_selector + x.i_selector_len;
        r.copy(x.p_private_data, x.i_private_data_len);
        return true;
    }
};

}  // namespace

TABRIX_CODEC_DECODER(AssociationTag, AssociationTag)
