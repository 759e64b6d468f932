/* Short event descriptor (tag 0x4d). */
#ifndef TABRIX_DESCRIPTORS_SHORT_EVENT_H
#define TABRIX_DESCRIPTORS_SHORT_EVENT_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Language, event name and short text of an event, as the wire bytes (no
 * character-set conversion, no terminator). */
typedef struct tabrix_short_event_dr_s {
    uint8_t i_iso_639_code[3];
    int32_t i_event_name_length;    /* 0 to 255 */
    uint8_t i_event_name[256];
    int32_t i_text_length;          /* 0 to 255 */
    uint8_t i_text[256];
} tabrix_short_event_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a descriptor shorter than 5 bytes or than its name and text,
 * or on out of memory. */
TABRIX_API tabrix_short_event_dr_t *tabrix_DecodeShortEventDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor; the two lengths are taken as 8-bit values. With
 * b_duplicate it also carries a copy of the record. Null when the name and
 * the text together exceed 250 bytes or on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenShortEventDr(tabrix_short_event_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
