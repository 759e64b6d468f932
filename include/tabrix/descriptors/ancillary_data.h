/* Ancillary data descriptor (tag 0x6b). */
#ifndef TABRIX_DESCRIPTORS_ANCILLARY_DATA_H
#define TABRIX_DESCRIPTORS_ANCILLARY_DATA_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The ancillary data carried (one bit per kind). */
typedef struct tabrix_ancillary_data_dr_s {
    uint8_t i_ancillary_data_identifier;
} tabrix_ancillary_data_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, an empty descriptor or on out of memory. Bytes after the
 * first are ignored. */
TABRIX_API tabrix_ancillary_data_dr_t *tabrix_DecodeAncillaryDataDr(tabrix_descriptor_t *p_descriptor);
/* A new one-byte descriptor; with b_duplicate it also carries a copy of the
 * record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenAncillaryDataDr(tabrix_ancillary_data_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
