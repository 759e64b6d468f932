// AVC_video_descriptor, tag 0x28: profile, constraint flags and level of
// the stream's sequence parameter sets, and what the stream may carry.
#include <tabrix/descriptors/avc_video.h>

#include "descriptors/fixed_layout.h"

namespace {

using namespace tabrix;
using codec::Field;
using R = tabrix_avc_video_dr_t;

using AvcVideo = codec::FixedLayout<
    R, 0x28, Field<&R::i_profile_idc, 8>, Field<&R::b_constraint_set0, 1>, Field<&R::b_constraint_set1, 1>,
    Field<&R::b_constraint_set2, 1>, Field<&R::b_constraint_set3, 1>, Field<&R::b_constraint_set4, 1>,
    Field<&R::b_constraint_set5, 1>, Field<&R::i_avc_compatible_flags, 2>, Field<&R::i_level_idc, 8>,
    Field<&R::b_avc_still_present, 1>, Field<&R::b_avc_24_hour_picture, 1>,
    Field<&R::b_frame_packing_sei_not_present, 1>, codec::Reserved<5>>;

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(AVCVideo, AvcVideo)
