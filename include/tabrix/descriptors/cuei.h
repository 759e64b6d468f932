/* Cue identifier descriptor (tag 0x8a) of SCTE 35 streams. */
#ifndef TABRIX_DESCRIPTORS_CUEI_H
#define TABRIX_DESCRIPTORS_CUEI_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tabrix_cuei_dr_s {
    uint8_t i_cue_stream_type;
} tabrix_cuei_dr_t;

/* The decoded form (cached in the descriptor and released with it), or null
 * for a null descriptor, another tag, a length other than 1, or out of
 * memory. */
TABRIX_API tabrix_cuei_dr_t *tabrix_DecodeCUEIDr(tabrix_descriptor_t *p_descriptor);
/* A new 1-byte descriptor; with b_duplicate it carries a copy of the
 * record. Null on out of memory. The caller keeps p_decoded. */
TABRIX_API tabrix_descriptor_t *tabrix_GenCUEIDr(tabrix_cuei_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
