/* Conditional access descriptor (tag 0x09). */
#ifndef TABRIX_DESCRIPTORS_CA_H
#define TABRIX_DESCRIPTORS_CA_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded CA_descriptor: the CA system, the PID of its ECM or EMM
 * stream and up to 251 bytes of private data. */
typedef struct tabrix_ca_dr_s {
    uint16_t i_ca_system_id;        /* CA_system_ID */
    uint16_t i_ca_pid;              /* CA_PID, 13 bits */
    uint8_t i_private_length;       /* bytes of i_private_data used, 0 to 251 */
    uint8_t i_private_data[251];    /* private_data_byte */
} tabrix_ca_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * below 4, or out of memory. */
TABRIX_API tabrix_ca_dr_t *tabrix_DecodeCADr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor of 4 + i_private_length bytes owned by the caller; an
 * i_private_length above 251 is first lowered to 251 in the caller's record.
 * With b_duplicate it carries a copy of the record as its decoded form. Null
 * on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenCADr(tabrix_ca_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
