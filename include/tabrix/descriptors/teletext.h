/* Teletext descriptor (tag 0x56) and VBI teletext descriptor (tag 0x46). */
#ifndef TABRIX_DESCRIPTORS_TELETEXT_H
#define TABRIX_DESCRIPTORS_TELETEXT_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One teletext page. */
typedef struct tabrix_teletext_page_s {
    uint8_t i_iso_639_code[3];
    uint8_t i_teletext_type;                /* 5 bits */
    uint8_t i_teletext_magazine_number;     /* 3 bits */
    uint8_t i_teletext_page_number;
} tabrix_teletext_page_t;

/* The pages in wire order. */
typedef struct tabrix_teletext_dr_s {
    uint8_t i_pages_number;         /* entries used, 0 to 51 */
    tabrix_teletext_page_t page[51];
} tabrix_teletext_dr_t;

/* The decoded form of a descriptor of tag 0x56 or 0x46 (cached in, and owned
 * by, the descriptor), or null for another tag, a length that is not a
 * multiple of 5 from 5 to 255, or on out of memory. */
TABRIX_API tabrix_teletext_dr_t *tabrix_DecodeTeletextDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor of tag 0x56; i_pages_number above 51 is lowered to 51 in
 * the caller's record first. With b_duplicate it also carries a copy of the
 * record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenTeletextDr(tabrix_teletext_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
