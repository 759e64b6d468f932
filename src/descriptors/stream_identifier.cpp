// stream_identifier_descriptor, tag 0x52: one component_tag byte.
#include <tabrix/descriptors/stream_identifier.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Takes the first byte of the payload and writes it back as a payload of one byte: accept admits
// longer payloads, but parse leaves the further bytes unread, so they do not reappear on writing.
struct StreamIdentifier {
    using record_t = tabrix_stream_identifier_dr_t;
    static constexpr uint8_t tag = 0x52;

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<1>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.i_component_tag = r.u8();
        return true;
    }
    static size_t length(record_t&) { return 1; }
    static void write(Writer& w, const record_t& x) { w.u8(x.i_component_tag); }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(StreamIdentifier, StreamIdentifier)
