/* Transport stream descriptor (tag 0x67). */
#ifndef TABRIX_DESCRIPTORS_TRANSPORT_STREAM_H
#define TABRIX_DESCRIPTORS_TRANSPORT_STREAM_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The bytes identifying the system ("DVB" and what follows it), as they
 * stand: the whole payload. */
typedef struct tabrix_transport_stream_dr_s {
    uint8_t i_length;               /* descriptor_length */
    uint8_t i_bytes[255];
} tabrix_transport_stream_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag or on out of memory. Every length is accepted. */
TABRIX_API tabrix_transport_stream_dr_t *tabrix_DecodeTransportStreamDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor carrying the first i_length bytes; with b_duplicate it
 * also carries a copy of the record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenTransportStreamDr(tabrix_transport_stream_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
