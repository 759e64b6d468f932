/* Time shifted service descriptor (tag 0x4c). */
#ifndef TABRIX_DESCRIPTORS_TSHIFTED_SERVICE_H
#define TABRIX_DESCRIPTORS_TSHIFTED_SERVICE_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The service this one is a time shifted copy of. */
typedef struct tabrix_tshifted_service_dr_s {
    uint16_t i_ref_service_id;      /* reference_service_id */
} tabrix_tshifted_service_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length below 2 or on out of memory. Bytes after the second
 * are ignored. */
TABRIX_API tabrix_tshifted_service_dr_t *tabrix_DecodeTimeShiftedServiceDr(tabrix_descriptor_t *p_descriptor);
/* A new 2-byte descriptor; with b_duplicate it also carries a copy of the
 * record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenTimeShiftedServiceDr(tabrix_tshifted_service_dr_t *p_decoded,
                                                               bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
