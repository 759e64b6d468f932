/* Extended event descriptor (tag 0x4e). */
#ifndef TABRIX_DESCRIPTORS_EXTENDED_EVENT_H
#define TABRIX_DESCRIPTORS_EXTENDED_EVENT_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One of a numbered series of descriptors carrying an event's items
 * (description and text pairs) and text, as the wire bytes (no
 * character-set conversion, no terminator).
 *
 * The pointers of a decoded record, and of the copy a generator attaches,
 * point into its own i_buffer, which holds every description, item and the
 * text one after another; p_text points at the next free byte of it when the
 * text is empty, and the pointers past i_entry_count are null. A record
 * filled for the generator may point anywhere; a null pointer with a
 * non-zero length stands for that many zero bytes. */
typedef struct tabrix_extended_event_dr_s {
    uint8_t i_descriptor_number;            /* 4 bits */
    uint8_t i_last_descriptor_number;       /* 4 bits */
    uint8_t i_iso_639_code[3];
    int32_t i_entry_count;                  /* items, 0 to 126 */
    uint8_t i_item_description_length[126];
    uint8_t *p_item_description[126];
    uint8_t i_item_length[126];
    uint8_t *p_item[126];
    int32_t i_text_length;                  /* 0 to 255 */
    uint8_t *p_text;
    uint8_t i_buffer[256];
} tabrix_extended_event_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length below 6, items or a text that run past their loop or
 * the payload, or on out of memory. */
TABRIX_API tabrix_extended_event_dr_t *tabrix_DecodeExtendedEventDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor with the first i_entry_count items (a negative count or
 * text length counts as 0, a count above 126 as 126). With b_duplicate it
 * also carries a copy of the record that points into its own i_buffer.
 * Null when the items and the text exceed the 255 bytes of a descriptor or
 * on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenExtendedEventDr(tabrix_extended_event_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
