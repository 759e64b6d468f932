/* Audio stream descriptor (tag 0x03). */
#ifndef TABRIX_DESCRIPTORS_ASTREAM_H
#define TABRIX_DESCRIPTORS_ASTREAM_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded audio_stream_descriptor (1 payload byte). */
typedef struct tabrix_astream_dr_s {
    bool b_free_format;                     /* free_format_flag */
    uint8_t i_id;                           /* ID, 1 bit */
    uint8_t i_layer;                        /* layer, 2 bits */
    bool b_variable_rate_audio_indicator;   /* variable_rate_audio_indicator */
} tabrix_astream_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 1, or out of memory. */
TABRIX_API tabrix_astream_dr_t *tabrix_DecodeAStreamDr(tabrix_descriptor_t *p_descriptor);
/* A new 1-byte descriptor owned by the caller; with b_duplicate it carries a
 * copy of the record as its decoded form. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenAStreamDr(tabrix_astream_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
