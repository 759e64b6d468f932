/* Carousel identifier descriptor (tag 0x13). */
#ifndef TABRIX_DESCRIPTORS_CAROUSEL_ID_H
#define TABRIX_DESCRIPTORS_CAROUSEL_ID_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded carousel_identifier_descriptor. p_private_data points at a copy
 * of the payload bytes that follow carousel_id; the copy lies in the same
 * block as the record, right after it, and goes with it. */
typedef struct tabrix_carousel_id_dr_s {
    uint32_t i_carousel_id;         /* carousel_id */
    uint8_t i_private_data_len;     /* descriptor_length - 4 */
    uint8_t *p_private_data;        /* i_private_data_len bytes */
} tabrix_carousel_id_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * below 4, or out of memory. A descriptor of length 4 decodes with no private
 * bytes (p_private_data then points at the empty end of the block). There is
 * no generator. */
TABRIX_API tabrix_carousel_id_dr_t *tabrix_DecodeCarouselIdDr(tabrix_descriptor_t *p_descriptor);

#ifdef __cplusplus
}
#endif

#endif
