// carousel_identifier_descriptor, tag 0x13: carousel_id, then private bytes
// to the end of the payload, copied right behind the record.
#include <tabrix/descriptors/carousel_id.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct CarouselId {
    using record_t = tabrix_carousel_id_dr_t;
    static constexpr uint8_t tag = 0x13;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<4>(d); }
    static size_t tail(const tabrix_descriptor_t& d) { return d.i_length - 4u; }
    static bool parse(Reader& r, record_t& x) {
        x.i_carousel_id = r.u32();
        x.i_private_data_len = uint8_t(r.remaining());
        x.p_private_data = codec::tail_of(x);
        r.copy(x.p_private_data, x.i_private_data_len);
        return true;
    }
};

}  // namespace

TABRIX_CODEC_DECODER(CarouselId, CarouselId)
