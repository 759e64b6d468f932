// MPEG-2_AAC_audio_descriptor, tag 0x2b: profile, channel configuration and
// additional information, a byte each.
#include <tabrix/descriptors/mpeg2_aac_audio.h>

#include "descriptors/fixed_layout.h"

namespace {

using namespace tabrix;
using codec::Field;
using R = tabrix_mpeg2_aac_audio_dr_t;

using Mpeg2AacAudio = codec::FixedLayout<R, 0x2b, Field<&R::i_mpeg2_aac_profile, 8>,
                                         Field<&R::i_mpeg2_aac_channel_configuration, 8>,
                                         Field<&R::i_mpeg2_aac_additional_information, 8>>;

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(MPEG2AACAudio, Mpeg2AacAudio)
