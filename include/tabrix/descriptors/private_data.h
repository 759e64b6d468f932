/* Private data indicator descriptor (tag 0x0f). */
#ifndef TABRIX_DESCRIPTORS_PRIVATE_DATA_H
#define TABRIX_DESCRIPTORS_PRIVATE_DATA_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded private_data_indicator_descriptor (4 payload bytes). */
typedef struct tabrix_private_data_dr_s {
    uint32_t i_private_data;    /* private_data_indicator, first byte most significant */
} tabrix_private_data_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 4, or out of memory. */
TABRIX_API tabrix_private_data_dr_t *tabrix_DecodePrivateDataDr(tabrix_descriptor_t *p_descriptor);
/* A new 4-byte descriptor owned by the caller; with b_duplicate it carries a
 * copy of the record as its decoded form. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenPrivateDataDr(tabrix_private_data_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
