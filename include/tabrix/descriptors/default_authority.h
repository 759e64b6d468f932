/* Default authority descriptor (tag 0x73). */
#ifndef TABRIX_DESCRIPTORS_DEFAULT_AUTHORITY_H
#define TABRIX_DESCRIPTORS_DEFAULT_AUTHORITY_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The default authority bytes as on the wire, followed by a zero byte. */
typedef struct tabrix_default_authority_dr_s {
    uint8_t i_authority[255];
} tabrix_default_authority_dr_t;

/* The decoded form (cached in the descriptor and released with it), or null
 * for a null descriptor, another tag, a length of 255 (no room for the
 * terminating zero), or out of memory. */
TABRIX_API tabrix_default_authority_dr_t *tabrix_DecodeDefaultAuthorityDr(tabrix_descriptor_t *p_descriptor);

#ifdef __cplusplus
}
#endif

#endif
