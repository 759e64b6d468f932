/* Multiplex buffer utilization descriptor (tag 0x0c). */
#ifndef TABRIX_DESCRIPTORS_MX_BUFF_UTILIZATION_H
#define TABRIX_DESCRIPTORS_MX_BUFF_UTILIZATION_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded multiplex buffer utilization descriptor, in its 3-byte form:
 * a validity flag, the multiplex delay variation and the multiplex
 * strategy. */
typedef struct tabrix_mx_buff_utilization_dr_s {
    bool b_mdv_valid;               /* the delay variation is valid */
    uint16_t i_mx_delay_variation;  /* 15 bits */
    uint8_t i_mx_strategy;          /* 3 bits */
} tabrix_mx_buff_utilization_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 3, or out of memory. */
TABRIX_API tabrix_mx_buff_utilization_dr_t *tabrix_DecodeMxBuffUtilizationDr(tabrix_descriptor_t *p_descriptor);
/* A new 3-byte descriptor owned by the caller, reserved bits set; with
 * b_duplicate it carries a copy of the record as its decoded form. Null on
 * out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenMxBuffUtilizationDr(tabrix_mx_buff_utilization_dr_t *p_decoded,
                                                             bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
