/* Service descriptor (tag 0x48). */
#ifndef TABRIX_DESCRIPTORS_SERVICE_H
#define TABRIX_DESCRIPTORS_SERVICE_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Service type and the two names, as the wire bytes (no character-set
 * conversion, no terminator). */
typedef struct tabrix_service_dr_s {
    uint8_t i_service_type;
    uint8_t i_service_provider_name_length;  /* 0 to 252 */
    uint8_t i_service_provider_name[252];
    uint8_t i_service_name_length;           /* 0 to 252 */
    uint8_t i_service_name[252];
} tabrix_service_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length below 3 or on out of memory. A name whose length runs
 * past the payload keeps that length with zero bytes (a provider name that
 * does so leaves the service name empty). */
TABRIX_API tabrix_service_dr_t *tabrix_DecodeServiceDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor; each name length above 252 is lowered to 252 in the
 * caller's record first. With b_duplicate it also carries a copy of the
 * record. Null when both names together exceed 252 bytes or on out of
 * memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenServiceDr(tabrix_service_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
