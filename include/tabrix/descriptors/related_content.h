/* Related content descriptor (tag 0x74). */
#ifndef TABRIX_DESCRIPTORS_RELATED_CONTENT_H
#define TABRIX_DESCRIPTORS_RELATED_CONTENT_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The reserved bytes as they stand, the whole payload: the descriptor
 * itself says that related content is signalled. */
typedef struct tabrix_related_content_dr_s {
    uint8_t i_length;               /* descriptor_length */
    uint8_t i_bytes[255];
} tabrix_related_content_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag or on out of memory. Every length is accepted. */
TABRIX_API tabrix_related_content_dr_t *tabrix_DecodeRelatedContentDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor carrying the first i_length bytes; with b_duplicate it
 * also carries a copy of the record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenRelatedContentDr(tabrix_related_content_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
