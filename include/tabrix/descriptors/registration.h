/* Registration descriptor (tag 0x05). */
#ifndef TABRIX_DESCRIPTORS_REGISTRATION_H
#define TABRIX_DESCRIPTORS_REGISTRATION_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded registration_descriptor: a format identifier and up to 251
 * bytes of additional identification info. */
typedef struct tabrix_registration_dr_s {
    uint32_t i_format_identifier;   /* format_identifier */
    uint8_t i_additional_length;    /* bytes of i_additional_info used, 0 to 251 */
    uint8_t i_additional_info[251]; /* additional_identification_info */
} tabrix_registration_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * below 4, or out of memory. */
TABRIX_API tabrix_registration_dr_t *tabrix_DecodeRegistrationDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor of 4 + i_additional_length bytes owned by the caller; an
 * i_additional_length above 251 is first lowered to 251 in the caller's
 * record. With b_duplicate it carries a copy of the record as its decoded
 * form. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenRegistrationDr(tabrix_registration_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
