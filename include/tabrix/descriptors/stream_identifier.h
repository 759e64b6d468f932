/* Stream identifier descriptor (tag 0x52). */
#ifndef TABRIX_DESCRIPTORS_STREAM_IDENTIFIER_H
#define TABRIX_DESCRIPTORS_STREAM_IDENTIFIER_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The tag that names an elementary stream in component descriptors. */
typedef struct tabrix_stream_identifier_dr_s {
    uint8_t i_component_tag;
} tabrix_stream_identifier_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length of 0 or on out of memory. Bytes after the first are
 * ignored. */
TABRIX_API tabrix_stream_identifier_dr_t *tabrix_DecodeStreamIdentifierDr(tabrix_descriptor_t *p_descriptor);
/* A new 1-byte descriptor; with b_duplicate it also carries a copy of the
 * record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenStreamIdentifierDr(tabrix_stream_identifier_dr_t *p_decoded,
                                                             bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
