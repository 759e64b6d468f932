// extended_channel_name_descriptor, tag 0xa0 of ATSC: the long channel name
// as a raw multiple string structure.
#include <tabrix/descriptors/extended_channel_name.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct ExtendedChannelName {
    using record_t = tabrix_extended_channel_name_dr_t;
    static constexpr uint8_t tag = 0xa0;

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<1>(d); }
    static bool parse(Reader& r, record_t& x) {
        codec::read_rest(r, x.i_long_channel_name_length, x.i_long_channel_name);
        return true;
    }
};

}  // namespace

// The one decoder named without Decode.
extern "C" tabrix_extended_channel_name_dr_t* tabrix_ExtendedChannelNameDr(tabrix_descriptor_t* p_descriptor) {
    return tabrix::codec::decode<ExtendedChannelName>(p_descriptor);
}
