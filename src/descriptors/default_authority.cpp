// default_authority_descriptor, tag 0x73: the authority bytes, kept with a
// terminating zero.
#include <tabrix/descriptors/default_authority.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct DefaultAuthority {
    using record_t = tabrix_default_authority_dr_t;
    static constexpr uint8_t tag = 0x73;

    // 255 bytes would leave no room for the zero.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length < sizeof(record_t::i_authority); }
    static bool parse(Reader& r, record_t& x) {
        const size_t n = r.remaining();
        r.copy(x.i_authority, n);
        x.i_authority[n] = 0;
        return true;
    }
};

}  // namespace

TABRIX_CODEC_DECODER(DefaultAuthority, DefaultAuthority)
