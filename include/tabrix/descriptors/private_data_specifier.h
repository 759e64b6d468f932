/* Private data specifier descriptor (tag 0x5f). */
#ifndef TABRIX_DESCRIPTORS_PRIVATE_DATA_SPECIFIER_H
#define TABRIX_DESCRIPTORS_PRIVATE_DATA_SPECIFIER_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded private_data_specifier_descriptor (4 payload bytes): who
 * defines the private descriptors that follow it in the same loop (the
 * values are registered in ETSI TS 101 162). */
typedef struct tabrix_private_data_specifier_dr_s {
    uint32_t i_private_data_specifier;  /* first byte most significant */
} tabrix_private_data_specifier_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 4, or out of memory. */
TABRIX_API tabrix_private_data_specifier_dr_t *tabrix_DecodePrivateDataSpecifierDr(tabrix_descriptor_t *p_descriptor);
/* A new 4-byte descriptor owned by the caller; with b_duplicate it carries a
 * copy of the record as its decoded form. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenPrivateDataSpecifierDr(tabrix_private_data_specifier_dr_t *p_decoded,
                                                                bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
