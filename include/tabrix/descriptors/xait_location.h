/* XAIT location descriptor (tag 0x7d). */
#ifndef TABRIX_DESCRIPTORS_XAIT_LOCATION_H
#define TABRIX_DESCRIPTORS_XAIT_LOCATION_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The service that carries the XAIT, and the version and update policy of
 * that table. */
typedef struct tabrix_xait_location_dr_s {
    uint16_t i_xait_original_network_id;
    uint16_t i_xait_service_id;
    uint8_t i_xait_version_number;  /* 5 bits */
    uint8_t i_xait_update_policy;   /* 3 bits */
} tabrix_xait_location_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length below 5 or on out of memory. Bytes after the fifth
 * are ignored. */
TABRIX_API tabrix_xait_location_dr_t *tabrix_DecodeXAITLocationDr(tabrix_descriptor_t *p_descriptor);
/* A new 5-byte descriptor (fields cut to their widths); with b_duplicate it
 * also carries a copy of the record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenXAITLocationDr(tabrix_xait_location_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
