/* ISO 639 language descriptor (tag 0x0a). */
#ifndef TABRIX_DESCRIPTORS_ISO639_H
#define TABRIX_DESCRIPTORS_ISO639_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tabrix_iso639_lang_s {
    uint8_t i_iso_639_code[3];      /* ISO_639_language_code, no terminator */
    uint8_t i_audio_type;
} tabrix_iso639_lang_t;

typedef struct tabrix_iso639_dr_s {
    uint8_t i_code_count;           /* entries used, 0 to 64 */
    tabrix_iso639_lang_t code[64];
} tabrix_iso639_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * that is not a non-zero multiple of 4, or out of memory. */
TABRIX_API tabrix_iso639_dr_t *tabrix_DecodeISO639Dr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor owned by the caller; i_code_count above 64 is lowered to
 * 64 in the caller's record first. At most 63 entries fit a descriptor: the
 * 64th is left out. With b_duplicate the new descriptor carries a copy of the
 * record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenISO639Dr(tabrix_iso639_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
