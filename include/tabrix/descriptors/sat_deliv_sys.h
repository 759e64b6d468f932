/* Satellite delivery system descriptor (tag 0x43). */
#ifndef TABRIX_DESCRIPTORS_SAT_DELIV_SYS_H
#define TABRIX_DESCRIPTORS_SAT_DELIV_SYS_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The satellite tuning parameters. Frequency, orbital position and symbol
 * rate keep their BCD wire coding (tabrix_Bcd8ToUint32 converts them). */
typedef struct tabrix_sat_deliv_sys_dr_s {
    uint32_t i_frequency;           /* 8 BCD digits */
    uint16_t i_orbital_position;    /* 4 BCD digits */
    uint8_t i_west_east_flag;       /* 1 bit */
    uint8_t i_polarization;         /* 2 bits */
    uint8_t i_roll_off;             /* 2 bits */
    uint8_t i_modulation_system;    /* 1 bit */
    uint8_t i_modulation_type;      /* 2 bits */
    uint32_t i_symbol_rate;         /* 7 BCD digits, 28 bits */
    uint8_t i_fec_inner;            /* 4 bits */
} tabrix_sat_deliv_sys_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length below 11 or on out of memory. Bytes after the
 * eleventh are ignored. */
TABRIX_API tabrix_sat_deliv_sys_dr_t *tabrix_DecodeSatDelivSysDr(tabrix_descriptor_t *p_descriptor);
/* A new 11-byte descriptor; with b_duplicate it also carries a copy of the
 * record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenSatDelivSysDr(tabrix_sat_deliv_sys_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
