// video_stream_descriptor, tag 0x02: one byte of flags and frame rate code,
// then, for MPEG-2 streams only, profile_and_level_indication and a byte of
// chroma format and frame rate extension.
#include <tabrix/descriptors/vstream.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct VStream {
    using record_t = tabrix_vstream_dr_t;
    static constexpr uint8_t tag = 0x02;

    // The length follows MPEG_1_only_flag, checked by parse().
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length == 1 || d.i_length == 3; }
    static bool parse(Reader& r, record_t& x) {
        const size_t length = r.remaining();
        x.b_multiple_frame_rate = r.flag();
        x.i_frame_rate_code = uint8_t(r.bits(4));
        x.b_mpeg2 = !r.flag();
        x.b_constrained_parameter = r.flag();
        x.b_still_picture = r.flag();
        if (length != (x.b_mpeg2 ? 3u : 1u)) return false;
        if (x.b_mpeg2) {
            x.i_profile_level_indication = r.u8();
            x.i_chroma_format = uint8_t(r.bits(2));
            x.b_frame_rate_extension = r.flag();
        }
        return true;
    }
    static size_t length(record_t& x) { return x.b_mpeg2 ? 3 : 1; }
    static void write(Writer& w, const record_t& x) {
        w.flag(x.b_multiple_frame_rate).bits(4, x.i_frame_rate_code).flag(!x.b_mpeg2);
        w.flag(x.b_constrained_parameter).flag(x.b_still_picture);
        if (x.b_mpeg2) w.u8(x.i_profile_level_indication).bits(2, x.i_chroma_format).flag(x.b_frame_rate_extension).ones(5);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(VStream, VStream)
