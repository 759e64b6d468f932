/* CA identifier descriptor (tag 0x53). */
#ifndef TABRIX_DESCRIPTORS_CA_IDENTIFIER_H
#define TABRIX_DESCRIPTORS_CA_IDENTIFIER_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One conditional access system. */
typedef struct tabrix_ca_system_s {
    uint16_t i_ca_system_id;
} tabrix_ca_system_t;

/* The CA systems in wire order. */
typedef struct tabrix_ca_identifier_dr_s {
    uint8_t i_number;               /* entries used, 0 to 127 */
    tabrix_ca_system_t system[127];
} tabrix_ca_identifier_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length of 0 or on out of memory. An odd last byte is
 * ignored. */
TABRIX_API tabrix_ca_identifier_dr_t *tabrix_DecodeCAIdentifierDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor; i_number above 127 is lowered to 127 in the caller's
 * record first. With b_duplicate it also carries a copy of the record. Null
 * on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenCAIdentifierDr(tabrix_ca_identifier_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
