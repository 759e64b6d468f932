/* Association tag descriptor (tag 0x14). */
#ifndef TABRIX_DESCRIPTORS_ASSOCIATION_TAG_H
#define TABRIX_DESCRIPTORS_ASSOCIATION_TAG_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded association_tag_descriptor. p_selector and p_private_data
 * point at copies of the selector bytes and of the bytes after them; both
 * copies lie in the same block as the record, selector first, and go with
 * it. */
typedef struct tabrix_association_tag_dr_s {
    uint16_t i_tag;                 /* association_tag */
    uint16_t i_use;                 /* use */
    uint8_t i_selector_len;         /* selector_byte_length */
    uint8_t *p_selector;            /* i_selector_len bytes */
    uint8_t i_private_data_len;     /* descriptor_length - 5 - i_selector_len */
    uint8_t *p_private_data;        /* i_private_data_len bytes */
} tabrix_association_tag_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * below 5, a selector_byte_length that runs past the payload, or out of
 * memory. An empty selector or private part decodes with length 0 (its
 * pointer then points at the place it would start). There is no
 * generator. */
TABRIX_API tabrix_association_tag_dr_t *tabrix_DecodeAssociationTagDr(tabrix_descriptor_t *p_descriptor);

#ifdef __cplusplus
}
#endif

#endif
