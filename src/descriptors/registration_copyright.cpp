// registration_descriptor (tag 0x05) and copyright_descriptor (tag 0x0d):
// one layout, a 32-bit identifier followed by up to 251 bytes of additional
// info that run to the end of the payload.
#include <tabrix/descriptors/copyright.h>
#include <tabrix/descriptors/registration.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

template <class R, uint8_t Tag, uint32_t R::*Identifier>
struct IdentifierAndInfo {
    using record_t = R;
    static constexpr uint8_t tag = Tag;
    static constexpr uint8_t capacity = sizeof(R::i_additional_info);

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<4>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.*Identifier = r.u32();
        codec::read_rest(r, x.i_additional_length, x.i_additional_info);
        return true;
    }
    static size_t length(record_t& x) { return 4u + codec::lower(x.i_additional_length, capacity); }
    static void write(Writer& w, const record_t& x) {
        w.u32(x.*Identifier).bytes(x.i_additional_info, x.i_additional_length);
    }
};

using Registration = IdentifierAndInfo<tabrix_registration_dr_t, 0x05, &tabrix_registration_dr_t::i_format_identifier>;
using Copyright = IdentifierAndInfo<tabrix_copyright_dr_t, 0x0d, &tabrix_copyright_dr_t::i_copyright_identifier>;

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(Registration, Registration)
TABRIX_CODEC_ENTRY_POINTS(Copyright, Copyright)
