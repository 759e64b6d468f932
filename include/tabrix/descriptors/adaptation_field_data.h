/* Adaptation field data descriptor (tag 0x70). */
#ifndef TABRIX_DESCRIPTORS_ADAPTATION_FIELD_DATA_H
#define TABRIX_DESCRIPTORS_ADAPTATION_FIELD_DATA_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The data fields carried in adaptation fields (one bit per kind). */
typedef struct tabrix_adaptation_field_data_dr_s {
    uint8_t i_adaptation_field_data_identifier;
} tabrix_adaptation_field_data_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, an empty descriptor or on out of memory. Bytes after the
 * first are ignored. */
TABRIX_API tabrix_adaptation_field_data_dr_t *tabrix_DecodeAdaptationFieldDataDr(tabrix_descriptor_t *p_descriptor);
/* A new one-byte descriptor; with b_duplicate it also carries a copy of the
 * record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenAdaptationFieldDataDr(tabrix_adaptation_field_data_dr_t *p_decoded,
                                                               bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
