/* Data broadcast descriptor (tag 0x64). */
#ifndef TABRIX_DESCRIPTORS_DATA_BROADCAST_H
#define TABRIX_DESCRIPTORS_DATA_BROADCAST_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A data broadcast component: its data_broadcast_id with the selector bytes
 * as they stand (whatever the id, they are not interpreted), then a
 * language code and a text as the wire bytes (no character-set conversion,
 * no terminator). */
typedef struct tabrix_data_broadcast_dr_s {
    uint16_t i_data_broadcast_id;
    uint8_t i_component_tag;
    uint8_t i_selector_length;      /* 0 to 247 */
    uint8_t i_selector[247];
    uint8_t i_iso_639_code[3];
    uint8_t i_text_length;          /* 0 to 247 */
    uint8_t i_text[247];
} tabrix_data_broadcast_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a selector or a text that runs past the payload, or on out
 * of memory. Bytes after the text are ignored. */
TABRIX_API tabrix_data_broadcast_dr_t *tabrix_DecodeDataBroadcastDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor; a selector or text length above 247 is lowered to 247
 * in the caller's record first. With b_duplicate it also carries a copy of
 * the record. Null when the selector and the text together exceed 247
 * bytes or on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenDataBroadcastDr(tabrix_data_broadcast_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
