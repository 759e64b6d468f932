/* Time slice FEC identifier descriptor (tag 0x77). */
#ifndef TABRIX_DESCRIPTORS_TIME_SLICE_FEC_ID_H
#define TABRIX_DESCRIPTORS_TIME_SLICE_FEC_ID_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Time slicing and MPE-FEC parameters, then the id selector bytes as they
 * stand. */
typedef struct tabrix_time_slice_fec_id_dr_s {
    bool b_time_slicing;
    uint8_t i_mpe_fec;              /* 2 bits */
    uint8_t i_frame_size;           /* 3 bits */
    uint8_t i_max_burst_duration;
    uint8_t i_max_average_rate;     /* 4 bits */
    uint8_t i_time_slice_fec_id;    /* 4 bits */
    uint8_t i_id_selector_length;   /* 0 to 252 */
    uint8_t i_id_selector[252];
} tabrix_time_slice_fec_id_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length below 3 or on out of memory. */
TABRIX_API tabrix_time_slice_fec_id_dr_t *tabrix_DecodeTimeSliceFecIdDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor (reserved bits written as ones, fields cut to their
 * widths; i_id_selector_length above 252 is lowered to 252 in the caller's
 * record first); with b_duplicate it also carries a copy of the record.
 * Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenTimeSliceFecIdDr(tabrix_time_slice_fec_id_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
