/* Service availability descriptor (tag 0x72). */
#ifndef TABRIX_DESCRIPTORS_SERVICE_AVAILABILITY_H
#define TABRIX_DESCRIPTORS_SERVICE_AVAILABILITY_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Whether the service is available (flag set) or not (flag clear) in the
 * listed cells. */
typedef struct tabrix_service_availability_dr_s {
    bool b_availability_flag;
    uint8_t i_cells_number;         /* entries used, 0 to 127 */
    uint16_t i_cell_id[127];
} tabrix_service_availability_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length that is not 1 + 2n, or on out of memory. */
TABRIX_API tabrix_service_availability_dr_t *tabrix_DecodeServiceAvailabilityDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor with the first i_cells_number cells (a count above 127
 * is lowered to 127 in the caller's record first; the reserved bits
 * written as ones). With b_duplicate it also carries a copy of the record.
 * Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenServiceAvailabilityDr(tabrix_service_availability_dr_t *p_decoded,
                                                               bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
