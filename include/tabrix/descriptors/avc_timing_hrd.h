/* AVC timing and HRD descriptor (tag 0x2a). */
#ifndef TABRIX_DESCRIPTORS_AVC_TIMING_HRD_H
#define TABRIX_DESCRIPTORS_AVC_TIMING_HRD_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded AVC_timing_and_HRD_descriptor: 2 payload bytes, 7 or 15 with
 * the picture and timing information (15 when the time base is not
 * 90 kHz). */
typedef struct tabrix_avc_timing_hrd_dr_s {
    bool b_hrd_management_valid;             /* hrd_management_valid_flag */
    bool b_picture_and_timing_info_present;  /* picture_and_timing_info_present */
    bool b_90khz;                            /* 90kHz_flag, with the timing info */
    uint32_t i_n;                            /* N, with the timing info and without b_90khz */
    uint32_t i_k;                            /* K, likewise */
    uint32_t i_num_units_in_tick;            /* num_units_in_tick, with the timing info */
    bool b_fixed_frame_rate;                 /* fixed_frame_rate_flag */
    bool b_temporal_poc;                     /* temporal_poc_flag */
    bool b_picture_to_display_conversion;    /* picture_to_display_conversion_flag */
} tabrix_avc_timing_hrd_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Fields the payload does not carry are 0. Null for
 * a null descriptor, another tag, a length other than the flags give (2, 7
 * or 15), or out of memory. */
TABRIX_API tabrix_avc_timing_hrd_dr_t *tabrix_DecodeAVCTimingHRDDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor owned by the caller, reserved bits set, holding the
 * fields its flags select; with b_duplicate it carries a copy of the record
 * as its decoded form. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenAVCTimingHRDDr(tabrix_avc_timing_hrd_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
