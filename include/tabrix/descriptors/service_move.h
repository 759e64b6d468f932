/* Service move descriptor (tag 0x60). */
#ifndef TABRIX_DESCRIPTORS_SERVICE_MOVE_H
#define TABRIX_DESCRIPTORS_SERVICE_MOVE_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Where a service moves to. */
typedef struct tabrix_service_move_dr_s {
    uint16_t i_new_original_network_id;
    uint16_t i_new_transport_stream_id;
    uint16_t i_new_service_id;
} tabrix_service_move_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length below 6 or on out of memory. Bytes after the sixth
 * are ignored. */
TABRIX_API tabrix_service_move_dr_t *tabrix_DecodeServiceMoveDr(tabrix_descriptor_t *p_descriptor);
/* A new 6-byte descriptor; with b_duplicate it also carries a copy of the
 * record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenServiceMoveDr(tabrix_service_move_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
