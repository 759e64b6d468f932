/* Content descriptor (tag 0x54). */
#ifndef TABRIX_DESCRIPTORS_CONTENT_H
#define TABRIX_DESCRIPTORS_CONTENT_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One classification of an event. */
typedef struct tabrix_content_entry_s {
    uint8_t i_type;                 /* content_nibble_level_1 (bits 7-4), content_nibble_level_2 (bits 3-0) */
    uint8_t i_user_byte;
} tabrix_content_entry_t;

/* The classifications in wire order: all 127 that a descriptor carries (the
 * record held 64 up to this release: its size changed). */
typedef struct tabrix_content_dr_s {
    uint8_t i_contents_number;      /* entries used, 0 to 127 */
    tabrix_content_entry_t content[127];
} tabrix_content_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, an odd length or on out of memory. */
TABRIX_API tabrix_content_dr_t *tabrix_DecodeContentDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor; i_contents_number above 127 is lowered to 127 in the
 * caller's record first. With b_duplicate it also carries a copy of the
 * record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenContentDr(tabrix_content_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
