/* HEVC video descriptor (tag 0x38). */
#ifndef TABRIX_DESCRIPTORS_HEVC_VIDEO_H
#define TABRIX_DESCRIPTORS_HEVC_VIDEO_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded HEVC_video_descriptor: 13 payload bytes, 15 when
 * b_temporal_layer_subset is set. Fields are kept as the wire carries them. */
typedef struct tabrix_hevc_video_dr_s {
    uint8_t i_profile_space;                     /* profile_space, 2 bits */
    bool b_tier;                                 /* tier_flag */
    uint8_t i_profile_idc;                       /* profile_idc, 5 bits */
    uint32_t i_profile_compatibility_indication; /* profile_compatibility_indication */
    bool b_progressive_source;                   /* progressive_source_flag */
    bool b_interlaced_source;                    /* interlaced_source_flag */
    bool b_non_packed_constraint;                /* non_packed_constraint_flag */
    bool b_frame_only_constraint;                /* frame_only_constraint_flag */
    uint64_t i_copied_44bits;                    /* copied_44bits, the low 44 bits */
    uint8_t i_level_idc;                         /* level_idc */
    bool b_temporal_layer_subset;                /* temporal_layer_subset_flag */
    bool b_hevc_still_present;                   /* HEVC_still_present_flag */
    bool b_hevc_24hr_picture_present;            /* HEVC_24hr_picture_present_flag */
    bool b_sub_pic_hrd_params_not_present;       /* sub_pic_hrd_params_not_present_flag */
    uint8_t i_hdr_wcg_idc;                       /* HDR_WCG_idc, 2 bits */
    uint8_t i_temporal_id_min;                   /* temporal_id_min, 3 bits; 0 without the subset */
    uint8_t i_temporal_id_max;                   /* temporal_id_max, 3 bits; 0 without the subset */
} tabrix_hevc_video_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 13 (15 with temporal_layer_subset_flag set), or out of memory. */
TABRIX_API tabrix_hevc_video_dr_t *tabrix_DecodeHEVCVideoDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor owned by the caller (13 bytes, 15 with
 * b_temporal_layer_subset), reserved bits set, each field cut to its width;
 * with b_duplicate it carries a copy of the record as its decoded form. Null
 * on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenHEVCVideoDr(tabrix_hevc_video_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
