/* FTA content management descriptor (tag 0x7e). */
#ifndef TABRIX_DESCRIPTORS_FTA_CONTENT_MANAGEMENT_H
#define TABRIX_DESCRIPTORS_FTA_CONTENT_MANAGEMENT_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* How free-to-air content may be handled after reception. */
typedef struct tabrix_fta_content_management_dr_s {
    bool b_user_defined;
    bool b_do_not_scramble;
    uint8_t i_control_remote_access_over_internet;  /* 2 bits */
    bool b_do_not_apply_revocation;
} tabrix_fta_content_management_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, an empty descriptor or on out of memory. Bytes after the
 * first are ignored. */
TABRIX_API tabrix_fta_content_management_dr_t *tabrix_DecodeFTAContentManagementDr(tabrix_descriptor_t *p_descriptor);
/* A new one-byte descriptor (reserved bits written as ones, the access field
 * cut to 2 bits); with b_duplicate it also carries a copy of the record.
 * Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenFTAContentManagementDr(tabrix_fta_content_management_dr_t *p_decoded,
                                                                bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
