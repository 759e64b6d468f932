/* Data stream alignment descriptor (tag 0x06). */
#ifndef TABRIX_DESCRIPTORS_DS_ALIGNMENT_H
#define TABRIX_DESCRIPTORS_DS_ALIGNMENT_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded data_stream_alignment_descriptor (1 payload byte). */
typedef struct tabrix_ds_alignment_dr_s {
    uint8_t i_alignment_type;   /* alignment_type */
} tabrix_ds_alignment_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 1, or out of memory. */
TABRIX_API tabrix_ds_alignment_dr_t *tabrix_DecodeDSAlignmentDr(tabrix_descriptor_t *p_descriptor);
/* A new 1-byte descriptor owned by the caller; with b_duplicate it carries a
 * copy of the record as its decoded form. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenDSAlignmentDr(tabrix_ds_alignment_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
