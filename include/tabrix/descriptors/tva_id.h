/* TVA id descriptor (tag 0x75). */
#ifndef TABRIX_DESCRIPTORS_TVA_ID_H
#define TABRIX_DESCRIPTORS_TVA_ID_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One TV-Anytime id and its running status. */
typedef struct tabrix_tva_id_entry_s {
    uint16_t i_tva_id;
    uint8_t i_running_status;       /* 3 bits */
} tabrix_tva_id_entry_t;

/* The ids in wire order, three bytes each. */
typedef struct tabrix_tva_id_dr_s {
    uint8_t i_ids_number;           /* entries used, 0 to 85 */
    tabrix_tva_id_entry_t id[85];
} tabrix_tva_id_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length that is not a multiple of 3, or on out of memory. */
TABRIX_API tabrix_tva_id_dr_t *tabrix_DecodeTVAIdDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor with the first i_ids_number ids (a count above 85 is
 * lowered to 85 in the caller's record first; the reserved bits written as
 * ones). With b_duplicate it also carries a copy of the record. Null on out
 * of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenTVAIdDr(tabrix_tva_id_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
