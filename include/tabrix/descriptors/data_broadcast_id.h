/* Data broadcast id descriptor (tag 0x66). */
#ifndef TABRIX_DESCRIPTORS_DATA_BROADCAST_ID_H
#define TABRIX_DESCRIPTORS_DATA_BROADCAST_ID_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded data broadcast id. The selector bytes live in the same block,
 * right after these fields, so the one release of the descriptor frees them
 * too: p_id_selector points there (null when there are none). */
typedef struct tabrix_data_broadcast_id_dr_s {
    uint16_t i_data_broadcast_id;
    uint8_t i_id_selector_len;          /* descriptor_length - 2 */
    uint8_t *p_id_selector;             /* i_id_selector_len id_selector bytes, or null */
} tabrix_data_broadcast_id_dr_t;

/* The decoded form (cached in the descriptor and released with it), or null
 * for a null descriptor, another tag, a length below 2, or out of memory. A
 * descriptor of length 2 carries the id alone. */
TABRIX_API tabrix_data_broadcast_id_dr_t *tabrix_DecodeDataBroadcastIdDr(tabrix_descriptor_t *p_descriptor);

#ifdef __cplusplus
}
#endif

#endif
