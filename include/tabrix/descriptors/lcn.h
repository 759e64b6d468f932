/* Logical channel number descriptor (tag 0x83), privately defined. */
#ifndef TABRIX_DESCRIPTORS_LCN_H
#define TABRIX_DESCRIPTORS_LCN_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One service and its channel number. */
typedef struct tabrix_lcn_entry_s {
    uint16_t i_service_id;
    int32_t b_visible_service_flag;     /* 0 or 1 */
    uint16_t i_logical_channel_number;  /* 10 bits */
} tabrix_lcn_entry_t;

typedef struct tabrix_lcn_dr_s {
    uint8_t i_number_of_entries;        /* entries used, 0 to 63 */
    tabrix_lcn_entry_t entry[64];
} tabrix_lcn_dr_t;

/* The decoded form (cached in the descriptor and released with it), or null
 * for a null descriptor, another tag, a length that is not a multiple of 4,
 * or out of memory. */
TABRIX_API tabrix_lcn_dr_t *tabrix_DecodeLCNDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor of 4 bytes per entry; i_number_of_entries above 63 is
 * lowered to 63 in the caller's record first. The reserved bits are written
 * as 0. With b_duplicate the new descriptor carries a copy of the record.
 * Null on out of memory. The caller keeps p_decoded. */
TABRIX_API tabrix_descriptor_t *tabrix_GenLCNDr(tabrix_lcn_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
