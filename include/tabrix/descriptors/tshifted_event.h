/* Time shifted event descriptor (tag 0x4f). */
#ifndef TABRIX_DESCRIPTORS_TSHIFTED_EVENT_H
#define TABRIX_DESCRIPTORS_TSHIFTED_EVENT_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The event this one is a time shifted copy of. */
typedef struct tabrix_tshifted_event_dr_s {
    uint16_t i_ref_service_id;      /* reference_service_id */
    uint16_t i_ref_event_id;        /* reference_event_id */
} tabrix_tshifted_event_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length below 4 or on out of memory. Bytes after the fourth
 * are ignored. */
TABRIX_API tabrix_tshifted_event_dr_t *tabrix_DecodeTimeShiftedEventDr(tabrix_descriptor_t *p_descriptor);
/* A new 4-byte descriptor; with b_duplicate it also carries a copy of the
 * record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenTimeShiftedEventDr(tabrix_tshifted_event_dr_t *p_decoded,
                                                             bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
