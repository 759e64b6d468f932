/* NVOD reference descriptor (tag 0x4b). */
#ifndef TABRIX_DESCRIPTORS_NVOD_REF_H
#define TABRIX_DESCRIPTORS_NVOD_REF_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One service of the near video on demand service. */
typedef struct tabrix_nvod_ref_entry_s {
    uint16_t i_transport_stream_id;
    uint16_t i_original_network_id;
    uint16_t i_service_id;
} tabrix_nvod_ref_entry_t;

/* The references in wire order. A descriptor carries at most 42. */
typedef struct tabrix_nvod_ref_dr_s {
    uint8_t i_references_number;    /* entries used, 0 to 43 */
    tabrix_nvod_ref_entry_t reference[43];
} tabrix_nvod_ref_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length that is not a multiple of 6 from 6 to 252, or on out
 * of memory. */
TABRIX_API tabrix_nvod_ref_dr_t *tabrix_DecodeNVODReferenceDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor; i_references_number above 43 is lowered to 43 in the
 * caller's record first. At most 42 entries fit a descriptor: the 43rd is
 * left out. With b_duplicate it also carries a copy of the record. Null on
 * out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenNVODReferenceDr(tabrix_nvod_ref_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
