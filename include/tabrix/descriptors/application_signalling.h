/* Application signalling descriptor (tag 0x6f). */
#ifndef TABRIX_DESCRIPTORS_APPLICATION_SIGNALLING_H
#define TABRIX_DESCRIPTORS_APPLICATION_SIGNALLING_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One application type and the version of its application information
 * table. */
typedef struct tabrix_application_signalling_entry_s {
    uint16_t i_application_type;    /* 15 bits */
    uint8_t i_ait_version_number;   /* 5 bits */
} tabrix_application_signalling_entry_t;

/* The entries in wire order, three bytes each; a descriptor without entries
 * only says that the stream carries application information. */
typedef struct tabrix_application_signalling_dr_s {
    uint8_t i_entries_number;       /* entries used, 0 to 85 */
    tabrix_application_signalling_entry_t entry[85];
} tabrix_application_signalling_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length that is not a multiple of 3, or on out of memory. */
TABRIX_API tabrix_application_signalling_dr_t *tabrix_DecodeApplicationSignallingDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor with the first i_entries_number entries (a count above
 * 85 is lowered to 85 in the caller's record first; the reserved bits are
 * written as ones, the fields cut to their widths). With b_duplicate it also
 * carries a copy of the record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenApplicationSignallingDr(tabrix_application_signalling_dr_t *p_decoded,
                                                                 bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
