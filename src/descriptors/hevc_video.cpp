// HEVC_video_descriptor, tag 0x38: the profile, tier and level of the
// stream, then the temporal layers it holds when the subset flag says so.
#include <tabrix/descriptors/hevc_video.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct HevcVideo {
    using record_t = tabrix_hevc_video_dr_t;
    static constexpr uint8_t tag = 0x38;
    static constexpr bool zero_filled = true;

    // Byte 12 is the thirteenth, and its top bit is the subset flag. Call this only once the
    // length is known to reach it; accept tests the length first and && stops there otherwise.
    static bool subset(const tabrix_descriptor_t& d) { return d.p_data[12] & 0x80; }
    // Flag and length must agree: 13 bytes with the flag clear, 15 with it set, as the two layer
    // ids take a byte each. Thirteen bytes ending in 0x80 are turned down.
    static bool accept(const tabrix_descriptor_t& d) {
        return (d.i_length == 13 && !subset(d)) || (d.i_length == 15 && subset(d));
    }
    static bool parse(Reader& r, record_t& x) {
        x.i_profile_space = uint8_t(r.bits(2));
        x.b_tier = r.flag();
        x.i_profile_idc = uint8_t(r.bits(5));
        x.i_profile_compatibility_indication = r.u32();
        x.b_progressive_source = r.flag();
        x.b_interlaced_source = r.flag();
        x.b_non_packed_constraint = r.flag();
        x.b_frame_only_constraint = r.flag();
        // The four flags and these 44 bits fill six bytes, which puts the level at byte 11 and the
        // subset flag at byte 12, where accept looked for it.
        x.i_copied_44bits = r.bits(44);
        x.i_level_idc = r.u8();
        x.b_temporal_layer_subset = r.flag();
        x.b_hevc_still_present = r.flag();
        x.b_hevc_24hr_picture_present = r.flag();
        x.b_sub_pic_hrd_params_not_present = r.flag();
        r.skip_bits(2);
        x.i_hdr_wcg_idc = uint8_t(r.bits(2));
        if (x.b_temporal_layer_subset) {
            x.i_temporal_id_min = uint8_t(r.bits(3));
            r.skip_bits(5);
            x.i_temporal_id_max = uint8_t(r.bits(3));
            r.skip_bits(5);
        }
        return true;
    }
    // Goes by the same flag as write, so the size given here matches the bytes put out.
    static size_t length(record_t& x) { return x.b_temporal_layer_subset ? 15 : 13; }
    static void write(Writer& w, const record_t& x) {
        w.bits(2, x.i_profile_space).flag(x.b_tier).bits(5, x.i_profile_idc);
        w.u32(x.i_profile_compatibility_indication);
        w.flag(x.b_progressive_source).flag(x.b_interlaced_source);
        w.flag(x.b_non_packed_constraint).flag(x.b_frame_only_constraint);
        w.bits(44, x.i_copied_44bits);
        w.u8(x.i_level_idc);
        w.flag(x.b_temporal_layer_subset).flag(x.b_hevc_still_present);
        w.flag(x.b_hevc_24hr_picture_present).flag(x.b_sub_pic_hrd_params_not_present);
        w.ones(2).bits(2, x.i_hdr_wcg_idc);
        if (x.b_temporal_layer_subset) w.bits(3, x.i_temporal_id_min).ones(5).bits(3, x.i_temporal_id_max).ones(5);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(HEVCVideo, HevcVideo)
