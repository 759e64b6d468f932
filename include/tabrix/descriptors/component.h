/* Component descriptor (tag 0x50). */
#ifndef TABRIX_DESCRIPTORS_COMPONENT_H
#define TABRIX_DESCRIPTORS_COMPONENT_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Type and language of a component stream, with its text as the wire bytes
 * (no character-set conversion, no terminator). In a decoded record, and in
 * the copy a generator attaches, p_text points at a copy of the text kept in
 * the record's own block (released with it), or is null when there is no
 * text. */
typedef struct tabrix_component_dr_s {
    uint8_t i_stream_content;       /* 4 bits */
    uint8_t i_component_type;
    uint8_t i_component_tag;
    uint8_t i_iso_639_code[3];
    int32_t i_text_length;          /* descriptor_length - 6 */
    uint8_t *p_text;
} tabrix_component_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length below 6 or on out of memory. */
TABRIX_API tabrix_component_dr_t *tabrix_DecodeComponentDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor carrying the first i_text_length bytes of p_text, at most
 * 249 (the text is cut there; a negative length or a null p_text gives no
 * text). With b_duplicate it also carries a copy of the record holding its
 * own copy of the text written, so the caller's text need not outlive it.
 * Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenComponentDr(tabrix_component_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
