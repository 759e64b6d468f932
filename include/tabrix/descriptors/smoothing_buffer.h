/* Smoothing buffer descriptor (tag 0x10). */
#ifndef TABRIX_DESCRIPTORS_SMOOTHING_BUFFER_H
#define TABRIX_DESCRIPTORS_SMOOTHING_BUFFER_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded smoothing_buffer_descriptor (6 payload bytes). */
typedef struct tabrix_smoothing_buffer_dr_s {
    uint32_t i_sb_leak_rate;    /* sb_leak_rate, 22 bits, in units of 400 bits per second */
    uint32_t i_sb_size;         /* sb_size, 22 bits, in bytes */
} tabrix_smoothing_buffer_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 6, or out of memory. */
TABRIX_API tabrix_smoothing_buffer_dr_t *tabrix_DecodeSmoothingBufferDr(tabrix_descriptor_t *p_descriptor);
/* A new 6-byte descriptor owned by the caller, reserved bits set; with
 * b_duplicate it carries a copy of the record as its decoded form. Null on
 * out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenSmoothingBufferDr(tabrix_smoothing_buffer_dr_t *p_decoded,
                                                           bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
