/* DTS audio descriptor (tag 0x7b). */
#ifndef TABRIX_DESCRIPTORS_DTS_H
#define TABRIX_DESCRIPTORS_DTS_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The coding parameters of a DTS audio stream, then additional info bytes
 * to the end of the payload. */
typedef struct tabrix_dts_dr_s {
    uint8_t i_sample_rate_code;     /* 4 bits */
    uint8_t i_bit_rate_code;        /* 6 bits */
    uint8_t i_nblks;                /* 7 bits */
    uint16_t i_fsize;               /* 14 bits */
    uint8_t i_surround_mode;        /* 6 bits */
    bool b_lfe_flag;
    uint8_t i_extended_surround_flag; /* 2 bits */
    uint8_t i_additional_info_length; /* 0 to 250 */
    uint8_t i_additional_info[250];
} tabrix_dts_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length below 5 or on out of memory. */
TABRIX_API tabrix_dts_dr_t *tabrix_DecodeDTSDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor (fields cut to their widths; i_additional_info_length
 * above 250 is lowered to 250 in the caller's record first); with
 * b_duplicate it also carries a copy of the record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenDTSDr(tabrix_dts_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
