/* Service list descriptor (tag 0x41). */
#ifndef TABRIX_DESCRIPTORS_SERVICE_LIST_H
#define TABRIX_DESCRIPTORS_SERVICE_LIST_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One service of the list. */
typedef struct tabrix_service_list_entry_s {
    uint16_t i_service_id;
    uint8_t i_service_type;
} tabrix_service_list_entry_t;

/* The services in wire order. A descriptor carries at most 85, and the
 * record holds them all (it held 64 up to this release: its size changed). */
typedef struct tabrix_service_list_dr_s {
    uint8_t i_service_count;        /* entries used, 0 to 85 */
    tabrix_service_list_entry_t service[85];
} tabrix_service_list_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length that is not a multiple of 3 from 3 to 255, or on out
 * of memory. */
TABRIX_API tabrix_service_list_dr_t *tabrix_DecodeServiceListDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor with the first i_service_count services; with b_duplicate
 * it also carries a copy of the record. Null for more than 85 services or on
 * out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenServiceListDr(tabrix_service_list_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
