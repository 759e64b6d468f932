/* Cable delivery system descriptor (tag 0x44). */
#ifndef TABRIX_DESCRIPTORS_CABLE_DELIV_SYS_H
#define TABRIX_DESCRIPTORS_CABLE_DELIV_SYS_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The cable tuning parameters. Frequency and symbol rate keep their BCD wire
 * coding (tabrix_Bcd8ToUint32 converts them). */
typedef struct tabrix_cable_deliv_sys_dr_s {
    uint32_t i_frequency;           /* 8 BCD digits */
    uint8_t i_modulation;
    uint32_t i_symbol_rate;         /* 7 BCD digits, 28 bits */
    uint8_t i_fec_inner;            /* 4 bits */
    uint8_t i_fec_outer;            /* 4 bits */
} tabrix_cable_deliv_sys_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length below 11 or on out of memory. Bytes after the
 * eleventh are ignored. */
TABRIX_API tabrix_cable_deliv_sys_dr_t *tabrix_DecodeCableDelivSysDr(tabrix_descriptor_t *p_descriptor);
/* A new 11-byte descriptor (the 12 reserved bits written as 1); with
 * b_duplicate it also carries a copy of the record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenCableDelivSysDr(tabrix_cable_deliv_sys_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
