/* PDC descriptor (tag 0x69): the programme identification label. */
#ifndef TABRIX_DESCRIPTORS_PDC_H
#define TABRIX_DESCRIPTORS_PDC_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The programme_identification_label split into its parts. */
typedef struct tabrix_pdc_dr_s {
    uint8_t i_day;                      /* 5 bits */
    uint8_t i_month;                    /* 4 bits */
    uint8_t i_hour;                     /* 5 bits */
    uint8_t i_minute;                   /* 6 bits */
} tabrix_pdc_dr_t;

/* The decoded form (cached in the descriptor and released with it), or null
 * for a null descriptor, another tag, a length other than 3, or out of
 * memory. */
TABRIX_API tabrix_pdc_dr_t *tabrix_DecodePDCDr(tabrix_descriptor_t *p_descriptor);
/* A new 3-byte descriptor (the 4 reserved bits written as 1); with
 * b_duplicate it carries a copy of the record. Null on out of memory. The
 * caller keeps p_decoded. */
TABRIX_API tabrix_descriptor_t *tabrix_GenPDCDr(tabrix_pdc_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
