/* Caption service descriptor (tag 0x86) of ATSC streams. */
#ifndef TABRIX_DESCRIPTORS_CAPTION_SERVICE_H
#define TABRIX_DESCRIPTORS_CAPTION_SERVICE_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One caption service. The b_ fields are 0 or 1. */
typedef struct tabrix_caption_service_s {
    uint8_t i_iso_639_code[3];          /* language, no terminator */
    int32_t b_digital_cc;
    int32_t b_line21_field;
    uint16_t i_caption_service_number;  /* 6 bits; 0 unless b_digital_cc */
    int32_t b_easy_reader;
    int32_t b_wide_aspect_ratio;
} tabrix_caption_service_t;

typedef struct tabrix_caption_service_dr_s {
    uint8_t i_number_of_services;       /* services used, 0 to 31 */
    tabrix_caption_service_t service[31];
} tabrix_caption_service_dr_t;

/* The decoded form (cached in the descriptor and released with it), or null
 * for a null descriptor, another tag, a length that is not 1 + 6n, or out of
 * memory. A number_of_services above what the length holds is lowered to
 * the services present. */
TABRIX_API tabrix_caption_service_dr_t *tabrix_DecodeCaptionServiceDr(tabrix_descriptor_t *p_descriptor);

#ifdef __cplusplus
}
#endif

#endif
