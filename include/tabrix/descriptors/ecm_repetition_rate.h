/* ECM repetition rate descriptor (tag 0x78). */
#ifndef TABRIX_DESCRIPTORS_ECM_REPETITION_RATE_H
#define TABRIX_DESCRIPTORS_ECM_REPETITION_RATE_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The repetition rate of the ECMs of a CA system, in milliseconds, then
 * private data bytes. */
typedef struct tabrix_ecm_repetition_rate_dr_s {
    uint16_t i_ca_system_id;
    uint16_t i_ecm_repetition_rate;
    uint8_t i_private_data_length;  /* 0 to 251 */
    uint8_t i_private_data[251];
} tabrix_ecm_repetition_rate_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length below 4 or on out of memory. */
TABRIX_API tabrix_ecm_repetition_rate_dr_t *tabrix_DecodeECMRepetitionRateDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor (i_private_data_length above 251 is lowered to 251 in the
 * caller's record first); with b_duplicate it also carries a copy of the
 * record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenECMRepetitionRateDr(tabrix_ecm_repetition_rate_dr_t *p_decoded,
                                                             bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
