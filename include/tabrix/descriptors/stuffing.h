/* Stuffing descriptor (tag 0x42). */
#ifndef TABRIX_DESCRIPTORS_STUFFING_H
#define TABRIX_DESCRIPTORS_STUFFING_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The stuffing bytes as they stand. */
typedef struct tabrix_stuffing_dr_s {
    uint8_t i_stuffing_length;      /* descriptor_length */
    uint8_t i_stuffing_byte[255];
} tabrix_stuffing_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag or on out of memory. Every length is accepted. */
TABRIX_API tabrix_stuffing_dr_t *tabrix_DecodeStuffingDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor carrying the first i_stuffing_length bytes; with
 * b_duplicate it also carries a copy of the record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenStuffingDr(tabrix_stuffing_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
