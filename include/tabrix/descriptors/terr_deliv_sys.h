/* Terrestrial delivery system descriptor (tag 0x5a). */
#ifndef TABRIX_DESCRIPTORS_TERR_DELIV_SYS_H
#define TABRIX_DESCRIPTORS_TERR_DELIV_SYS_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The DVB-T tuning parameters. */
typedef struct tabrix_terr_deliv_sys_dr_s {
    uint32_t i_centre_frequency;        /* binary, units of 10 Hz */
    uint8_t i_bandwidth;                /* 3 bits */
    uint8_t i_priority;                 /* 1 bit */
    uint8_t i_time_slice_indicator;     /* 1 bit */
    uint8_t i_mpe_fec_indicator;        /* 1 bit */
    uint8_t i_constellation;            /* 2 bits */
    uint8_t i_hierarchy_information;    /* 3 bits */
    uint8_t i_code_rate_hp_stream;      /* 3 bits */
    uint8_t i_code_rate_lp_stream;      /* 3 bits */
    uint8_t i_guard_interval;           /* 2 bits */
    uint8_t i_transmission_mode;        /* 2 bits */
    uint8_t i_other_frequency_flag;     /* 1 bit */
} tabrix_terr_deliv_sys_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length below 7 or on out of memory. Bytes after the
 * seventh are ignored. */
TABRIX_API tabrix_terr_deliv_sys_dr_t *tabrix_DecodeTerrDelivSysDr(tabrix_descriptor_t *p_descriptor);
/* A new 11-byte descriptor (reserved bits written as 1); with b_duplicate it
 * also carries a copy of the record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenTerrDelivSysDr(tabrix_terr_deliv_sys_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
