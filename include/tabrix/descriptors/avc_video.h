/* AVC video descriptor (tag 0x28). */
#ifndef TABRIX_DESCRIPTORS_AVC_VIDEO_H
#define TABRIX_DESCRIPTORS_AVC_VIDEO_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded AVC_video_descriptor (4 payload bytes). */
typedef struct tabrix_avc_video_dr_s {
    uint8_t i_profile_idc;                 /* profile_idc */
    bool b_constraint_set0;                /* constraint_set0_flag */
    bool b_constraint_set1;                /* constraint_set1_flag */
    bool b_constraint_set2;                /* constraint_set2_flag */
    bool b_constraint_set3;                /* constraint_set3_flag */
    bool b_constraint_set4;                /* constraint_set4_flag */
    bool b_constraint_set5;                /* constraint_set5_flag */
    uint8_t i_avc_compatible_flags;        /* AVC_compatible_flags, 2 bits */
    uint8_t i_level_idc;                   /* level_idc */
    bool b_avc_still_present;              /* AVC_still_present */
    bool b_avc_24_hour_picture;            /* AVC_24_hour_picture_flag */
    bool b_frame_packing_sei_not_present;  /* Frame_Packing_SEI_not_present_flag */
} tabrix_avc_video_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 4, or out of memory. */
TABRIX_API tabrix_avc_video_dr_t *tabrix_DecodeAVCVideoDr(tabrix_descriptor_t *p_descriptor);
/* A new 4-byte descriptor owned by the caller, reserved bits set,
 * i_avc_compatible_flags cut to 2 bits; with b_duplicate it carries a copy
 * of the record as its decoded form. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenAVCVideoDr(tabrix_avc_video_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
