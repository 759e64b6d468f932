/* MPEG-2 AAC audio descriptor (tag 0x2b). */
#ifndef TABRIX_DESCRIPTORS_MPEG2_AAC_AUDIO_H
#define TABRIX_DESCRIPTORS_MPEG2_AAC_AUDIO_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded MPEG-2_AAC_audio_descriptor (3 payload bytes). */
typedef struct tabrix_mpeg2_aac_audio_dr_s {
    uint8_t i_mpeg2_aac_profile;                 /* MPEG-2_AAC_profile */
    uint8_t i_mpeg2_aac_channel_configuration;   /* MPEG-2_AAC_channel_configuration */
    uint8_t i_mpeg2_aac_additional_information;  /* MPEG-2_AAC_additional_information */
} tabrix_mpeg2_aac_audio_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 3, or out of memory. */
TABRIX_API tabrix_mpeg2_aac_audio_dr_t *tabrix_DecodeMPEG2AACAudioDr(tabrix_descriptor_t *p_descriptor);
/* A new 3-byte descriptor owned by the caller; with b_duplicate it carries a
 * copy of the record as its decoded form. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenMPEG2AACAudioDr(tabrix_mpeg2_aac_audio_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
