/* Copyright descriptor (tag 0x0d). */
#ifndef TABRIX_DESCRIPTORS_COPYRIGHT_H
#define TABRIX_DESCRIPTORS_COPYRIGHT_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded copyright_descriptor: a copyright identifier and up to 251
 * bytes of additional copyright info. */
typedef struct tabrix_copyright_dr_s {
    uint32_t i_copyright_identifier; /* copyright_identifier */
    uint8_t i_additional_length;     /* bytes of i_additional_info used, 0 to 251 */
    uint8_t i_additional_info[251];  /* additional_copyright_info */
} tabrix_copyright_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * below 4, or out of memory. */
TABRIX_API tabrix_copyright_dr_t *tabrix_DecodeCopyrightDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor of 4 + i_additional_length bytes owned by the caller; an
 * i_additional_length above 251 is first lowered to 251 in the caller's
 * record. With b_duplicate it carries a copy of the record as its decoded
 * form. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenCopyrightDr(tabrix_copyright_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
