/* Service location descriptor (tag 0xa1) of ATSC virtual channels. */
#ifndef TABRIX_DESCRIPTORS_SERVICE_LOCATION_H
#define TABRIX_DESCRIPTORS_SERVICE_LOCATION_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One elementary stream of the channel. */
typedef struct tabrix_service_location_element_s {
    uint8_t i_stream_type;
    uint16_t i_elementary_pid;          /* 13 bits */
    uint8_t i_iso_639_code[3];          /* language, no terminator */
} tabrix_service_location_element_t;

typedef struct tabrix_service_location_dr_s {
    uint16_t i_pcr_pid;                 /* 13 bits */
    uint8_t i_number_elements;          /* elements used */
    tabrix_service_location_element_t element[255];
} tabrix_service_location_dr_t;

/* The decoded form (cached in the descriptor and released with it), or null
 * for a null descriptor, another tag, a length that is not 3 + 6n, or out of
 * memory. A number_elements above what the length holds is lowered to the
 * elements present. */
TABRIX_API tabrix_service_location_dr_t *tabrix_DecodeServiceLocationDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor of 3 + 6 bytes per element; i_number_elements above 42
 * is lowered to 42 in the caller's record first. The reserved bits are
 * written as 0. With b_duplicate the new descriptor carries a copy of the
 * record. Null on out of memory. The caller keeps p_decoded. */
TABRIX_API tabrix_descriptor_t *tabrix_GenServiceLocationDr(tabrix_service_location_dr_t *p_decoded,
                                                            bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
