/* Content identifier descriptor (tag 0x76): CRIDs of an event. */
#ifndef TABRIX_DESCRIPTORS_CONTENT_ID_H
#define TABRIX_DESCRIPTORS_CONTENT_ID_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One CRID: carried in the descriptor (location 0: the bytes, followed by a
 * zero byte) or by reference (location 1: crid_ref). */
typedef struct tabrix_crid_entry_s {
    uint8_t i_crid_type;                /* 6 bits */
    uint8_t i_crid_location;            /* 2 bits: 0 or 1 */
    union {
        uint8_t i_crid_bytes[254];      /* location 0: at most 253 bytes and a zero */
        uint16_t i_crid_ref;            /* location 1 */
    };
} tabrix_crid_entry_t;

/* The CRIDs in wire order: all 127 that a descriptor carries (the record
 * held 85 up to this release: its size changed). */
typedef struct tabrix_content_id_dr_s {
    uint8_t i_number_of_entries;        /* entries used, 0 to 127 */
    tabrix_crid_entry_t entry[127];
} tabrix_content_id_dr_t;

/* The decoded form (cached in the descriptor and released with it), or null
 * for a null descriptor, another tag, an entry of CRID location 2 or 3, or
 * out of memory. Entries are read from the whole payload; an
 * entry cut short by the end of the payload ends the list and is not
 * counted. */
TABRIX_API tabrix_content_id_dr_t *tabrix_DecodeContentIdDr(tabrix_descriptor_t *p_descriptor);

#ifdef __cplusplus
}
#endif

#endif
