/* Scrambling descriptor (tag 0x65). */
#ifndef TABRIX_DESCRIPTORS_SCRAMBLING_H
#define TABRIX_DESCRIPTORS_SCRAMBLING_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The scrambling mode. */
typedef struct tabrix_scrambling_dr_s {
    uint8_t i_scrambling_mode;
} tabrix_scrambling_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, an empty descriptor or on out of memory. Bytes after the
 * first are ignored. */
TABRIX_API tabrix_scrambling_dr_t *tabrix_DecodeScramblingDr(tabrix_descriptor_t *p_descriptor);
/* A new one-byte descriptor; with b_duplicate it also carries a copy of the
 * record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenScramblingDr(tabrix_scrambling_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
