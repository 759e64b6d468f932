// MPEG-4_video_descriptor (tag 0x1b) and MPEG-4_audio_descriptor (tag 0x1c):
// one layout, a profile-and-level byte kept unchanged in a 32-bit field.
#include <tabrix/descriptors/mpeg4_audio.h>
#include <tabrix/descriptors/mpeg4_video.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// The two record types name their field differently, so it comes in as a pointer to member and one
// set of functions serves both descriptors.
template <class R, uint8_t Tag, uint32_t R::*ProfileAndLevel>
struct ProfileAndLevelByte {
    using record_t = R;
    static constexpr uint8_t tag = Tag;

    // The single byte is the whole body, so a length of 0 or 2 is turned away.
    static bool accept(const tabrix_descriptor_t& d) { return codec::exactly<1>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.*ProfileAndLevel = r.u8();
        return true;
    }
    static size_t length(record_t&) { return 1; }
    // The mask keeps the low byte of the 32-bit field: 0x1f5 goes out as 0xf5.
    static void write(Writer& w, const record_t& x) { w.u8(x.*ProfileAndLevel & 0xff); }
};

using Mpeg4Video = ProfileAndLevelByte<tabrix_mpeg4_video_dr_t, 0x1b, &tabrix_mpeg4_video_dr_t::i_mpeg4_visual_profile_and_level>;
using Mpeg4Audio = ProfileAndLevelByte<tabrix_mpeg4_audio_dr_t, 0x1c, &tabrix_mpeg4_audio_dr_t::i_mpeg4_audio_profile_and_level>;

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(MPEG4Video, Mpeg4Video)
TABRIX_CODEC_ENTRY_POINTS(MPEG4Audio, Mpeg4Audio)
