/* S2 satellite delivery system descriptor (tag 0x79). */
#ifndef TABRIX_DESCRIPTORS_S2_DELIV_SYS_H
#define TABRIX_DESCRIPTORS_S2_DELIV_SYS_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The DVB-S2 parameters that complete a satellite delivery system
 * descriptor. Each optional field is carried when its flag says so (and
 * reads 0 in a decoded record otherwise). Streams made before the TS/GS
 * mode and the time slices were defined set those bits to 1: not time
 * sliced, mode 3 (transport stream). */
typedef struct tabrix_s2_deliv_sys_dr_s {
    bool b_scrambling_sequence_selector;
    bool b_multiple_input_stream_flag;
    bool b_backwards_compatibility_indicator;   /* a zero reserved bit in the later editions */
    bool b_not_timeslice_flag;
    uint8_t i_ts_gs_mode;                       /* 2 bits */
    uint32_t i_scrambling_sequence_index;       /* 18 bits, with b_scrambling_sequence_selector */
    uint8_t i_input_stream_identifier;          /* with b_multiple_input_stream_flag */
    uint8_t i_timeslice_number;                 /* without b_not_timeslice_flag */
} tabrix_s2_deliv_sys_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a payload shorter than the fields its flags announce, or on
 * out of memory. Bytes after them are ignored. */
TABRIX_API tabrix_s2_deliv_sys_dr_t *tabrix_DecodeS2DelivSysDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor of the fields the flags announce (reserved bits written
 * as ones, fields cut to their widths); with b_duplicate it also carries a
 * copy of the record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenS2DelivSysDr(tabrix_s2_deliv_sys_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
