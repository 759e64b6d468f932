/* Subtitling descriptor (tag 0x59). */
#ifndef TABRIX_DESCRIPTORS_SUBTITLING_H
#define TABRIX_DESCRIPTORS_SUBTITLING_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One subtitle service of a DVB subtitling stream. */
typedef struct tabrix_subtitle_s {
    uint8_t i_iso_639_code[3];
    uint8_t i_subtitling_type;
    uint16_t i_composition_page_id;
    uint16_t i_ancillary_page_id;
} tabrix_subtitle_t;

/* The subtitle services in wire order: all 31 that a descriptor carries
 * (the record held 20 up to this release: its size changed). */
typedef struct tabrix_subtitling_dr_s {
    uint8_t i_subtitles_number;     /* entries used, 0 to 31 */
    tabrix_subtitle_t subtitle[31];
} tabrix_subtitling_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length that is not a multiple of 8 from 8 to 248, or on out
 * of memory. */
TABRIX_API tabrix_subtitling_dr_t *tabrix_DecodeSubtitlingDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor; i_subtitles_number above 31 is lowered to 31 in the
 * caller's record first. With b_duplicate it also carries a copy of the
 * record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenSubtitlingDr(tabrix_subtitling_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
