/* Short smoothing buffer descriptor (tag 0x61). */
#ifndef TABRIX_DESCRIPTORS_SHORT_SMOOTHING_BUFFER_H
#define TABRIX_DESCRIPTORS_SHORT_SMOOTHING_BUFFER_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The smoothing buffer size and leak rate codes, then the reserved bytes
 * that follow them as they stand. */
typedef struct tabrix_short_smoothing_buffer_dr_s {
    uint8_t i_sb_size;              /* 2 bits */
    uint8_t i_sb_leak_rate;         /* 6 bits */
    uint8_t i_reserved_length;      /* 0 to 254 */
    uint8_t i_reserved[254];
} tabrix_short_smoothing_buffer_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, an empty descriptor or on out of memory. */
TABRIX_API tabrix_short_smoothing_buffer_dr_t *tabrix_DecodeShortSmoothingBufferDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor (the codes cut to their widths; i_reserved_length above
 * 254 is lowered to 254 in the caller's record first); with b_duplicate it
 * also carries a copy of the record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenShortSmoothingBufferDr(tabrix_short_smoothing_buffer_dr_t *p_decoded,
                                                                bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
