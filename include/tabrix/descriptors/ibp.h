/* IBP descriptor (tag 0x12). */
#ifndef TABRIX_DESCRIPTORS_IBP_H
#define TABRIX_DESCRIPTORS_IBP_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded ibp_descriptor (2 payload bytes). */
typedef struct tabrix_ibp_dr_s {
    bool b_closed_gop;          /* closed_gop_flag */
    bool b_identical_gop;       /* identical_gop_flag */
    uint16_t i_max_gop_length;  /* max_gop_length, 14 bits, never 0 */
} tabrix_ibp_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 2, a max_gop_length of 0, or out of memory. */
TABRIX_API tabrix_ibp_dr_t *tabrix_DecodeIBPDr(tabrix_descriptor_t *p_descriptor);
/* A new 2-byte descriptor owned by the caller; with b_duplicate it carries a
 * copy of the record as its decoded form. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenIBPDr(tabrix_ibp_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
