/* DSNG descriptor (tag 0x68). */
#ifndef TABRIX_DESCRIPTORS_DSNG_H
#define TABRIX_DESCRIPTORS_DSNG_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The station identification bytes, as they stand: the whole payload. */
typedef struct tabrix_dsng_dr_s {
    uint8_t i_length;               /* descriptor_length */
    uint8_t i_bytes[255];
} tabrix_dsng_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag or on out of memory. Every length is accepted. */
TABRIX_API tabrix_dsng_dr_t *tabrix_DecodeDSNGDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor carrying the first i_length bytes; with b_duplicate it
 * also carries a copy of the record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenDSNGDr(tabrix_dsng_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
