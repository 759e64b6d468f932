/* MPEG-4 video descriptor (tag 0x1b). */
#ifndef TABRIX_DESCRIPTORS_MPEG4_VIDEO_H
#define TABRIX_DESCRIPTORS_MPEG4_VIDEO_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded MPEG-4_video_descriptor (1 payload byte). */
typedef struct tabrix_mpeg4_video_dr_s {
    uint32_t i_mpeg4_visual_profile_and_level;  /* MPEG-4_visual_profile_and_level, unchanged */
} tabrix_mpeg4_video_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 1, or out of memory. */
TABRIX_API tabrix_mpeg4_video_dr_t *tabrix_DecodeMPEG4VideoDr(tabrix_descriptor_t *p_descriptor);
/* A new 1-byte descriptor owned by the caller holding the low 8 bits of the
 * field; with b_duplicate it carries a copy of the record as its decoded
 * form. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenMPEG4VideoDr(tabrix_mpeg4_video_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
