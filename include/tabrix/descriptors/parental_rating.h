/* Parental rating descriptor (tag 0x55). */
#ifndef TABRIX_DESCRIPTORS_PARENTAL_RATING_H
#define TABRIX_DESCRIPTORS_PARENTAL_RATING_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The rating of an event in one country. */
typedef struct tabrix_parental_rating_s {
    uint32_t i_country_code;        /* three country_code characters, the first in bits 23-16 */
    uint8_t i_rating;
} tabrix_parental_rating_t;

/* The ratings in wire order. A descriptor carries at most 63. */
typedef struct tabrix_parental_rating_dr_s {
    uint8_t i_ratings_number;       /* entries used, 0 to 64 */
    tabrix_parental_rating_t rating[64];
} tabrix_parental_rating_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length that is not a multiple of 4 or on out of memory. */
TABRIX_API tabrix_parental_rating_dr_t *tabrix_DecodeParentalRatingDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor; i_ratings_number above 64 is lowered to 64 in the
 * caller's record first. At most 63 entries fit a descriptor: the 64th is
 * left out. With b_duplicate it also carries a copy of the record. Null on
 * out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenParentalRatingDr(tabrix_parental_rating_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
