/* Hierarchy descriptor (tag 0x04). */
#ifndef TABRIX_DESCRIPTORS_HIERARCHY_H
#define TABRIX_DESCRIPTORS_HIERARCHY_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded hierarchy_descriptor (4 payload bytes). */
typedef struct tabrix_hierarchy_dr_s {
    uint8_t i_h_type;           /* hierarchy_type, 4 bits */
    uint8_t i_h_layer_index;    /* hierarchy_layer_index, 6 bits */
    uint8_t i_h_embedded_layer; /* hierarchy_embedded_layer_index, 6 bits */
    uint8_t i_h_channel;        /* hierarchy_channel, 6 bits */
} tabrix_hierarchy_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 4, or out of memory. */
TABRIX_API tabrix_hierarchy_dr_t *tabrix_DecodeHierarchyDr(tabrix_descriptor_t *p_descriptor);
/* A new 4-byte descriptor owned by the caller, reserved bits set; with
 * b_duplicate it carries a copy of the record as its decoded form. Null on
 * out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenHierarchyDr(tabrix_hierarchy_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
