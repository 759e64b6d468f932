// audio_stream_descriptor, tag 0x03: one byte of flags, ID and layer.
#include <tabrix/descriptors/astream.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Converts a single flag byte to a record and back.
struct AStream {
    using record_t = tabrix_astream_dr_t;
    static constexpr uint8_t tag = 0x03;

    static bool accept(const tabrix_descriptor_t& d) { return codec::exactly<1>(d); }
    // Takes the upper five bits and leaves the low three unread. The byte 0x67, 0110 0111 in
    // binary, gives free format off, ID 1, layer 2 and variable rate off.
    static bool parse(Reader& r, record_t& x) {
        x.b_free_format = r.flag();
        x.i_id = uint8_t(r.bits(1));
        x.i_layer = uint8_t(r.bits(2));
        x.b_variable_rate_audio_indicator = r.flag();
        return true;
    }
    static size_t length(record_t&) { return 1; }
    static void write(Writer& w, const record_t& x) {
        // The three closing ones complete the byte.
        w.flag(x.b_free_format).bits(1, x.i_id).bits(2, x.i_layer).flag(x.b_variable_rate_audio_indicator).ones(3);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(AStream, AStream)
