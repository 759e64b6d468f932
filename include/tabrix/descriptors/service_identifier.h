/* Service identifier descriptor (tag 0x71). */
#ifndef TABRIX_DESCRIPTORS_SERVICE_IDENTIFIER_H
#define TABRIX_DESCRIPTORS_SERVICE_IDENTIFIER_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The textual service identifier bytes, as they stand: the whole payload. */
typedef struct tabrix_service_identifier_dr_s {
    uint8_t i_length;               /* descriptor_length */
    uint8_t i_bytes[255];
} tabrix_service_identifier_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag or on out of memory. Every length is accepted. */
TABRIX_API tabrix_service_identifier_dr_t *tabrix_DecodeServiceIdentifierDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor carrying the first i_length bytes; with b_duplicate it
 * also carries a copy of the record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenServiceIdentifierDr(tabrix_service_identifier_dr_t *p_decoded,
                                                             bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
