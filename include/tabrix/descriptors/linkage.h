/* Linkage descriptor (tag 0x4a). */
#ifndef TABRIX_DESCRIPTORS_LINKAGE_H
#define TABRIX_DESCRIPTORS_LINKAGE_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A link to another service. Linkage type 0x08 (mobile hand-over) carries
 * i_handover_type and i_origin_type, then i_network_id for hand-over types 1
 * to 3 and i_initial_service_id for origin type 0; linkage type 0x0d (event
 * linkage) carries i_target_event_id, b_target_listed and b_event_simulcast.
 * Fields a linkage type does not carry read 0 in a decoded record. The
 * private data follows the type-specific fields. */
typedef struct tabrix_linkage_dr_s {
    uint16_t i_transport_stream_id;
    uint16_t i_original_network_id;
    uint16_t i_service_id;
    uint8_t i_linkage_type;
    uint8_t i_handover_type;        /* 4 bits, type 0x08 */
    uint8_t i_origin_type;          /* 1 bit, type 0x08 */
    uint16_t i_network_id;          /* type 0x08, hand-over type 1 to 3 */
    uint16_t i_initial_service_id;  /* type 0x08, origin type 0 */
    uint16_t i_target_event_id;     /* type 0x0d */
    bool b_target_listed;           /* type 0x0d */
    bool b_event_simulcast;         /* type 0x0d */
    uint8_t i_private_data_length;  /* 0 to 248 */
    uint8_t i_private_data[248];
} tabrix_linkage_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a descriptor shorter than its linkage type's fields, or on
 * out of memory. */
TABRIX_API tabrix_linkage_dr_t *tabrix_DecodeLinkageDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor; with b_duplicate it also carries a copy of the record.
 * Null when the type-specific fields and the private data exceed 255 bytes
 * or on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenLinkageDr(tabrix_linkage_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
