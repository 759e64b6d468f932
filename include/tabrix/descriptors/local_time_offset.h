/* Local time offset descriptor (tag 0x58). */
#ifndef TABRIX_DESCRIPTORS_LOCAL_TIME_OFFSET_H
#define TABRIX_DESCRIPTORS_LOCAL_TIME_OFFSET_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The offset of local time from UTC in one country region, and its next
 * change. Offsets are four BCD digits (hours, minutes); the time of change
 * is the 40-bit MJD and BCD time of the wire, first byte in bits 39-32. */
typedef struct tabrix_local_time_offset_s {
    uint8_t i_country_code[3];
    uint8_t i_country_region_id;            /* 6 bits */
    uint8_t i_local_time_offset_polarity;   /* 1 bit: 1 behind UTC */
    uint16_t i_local_time_offset;
    uint64_t i_time_of_change;
    uint16_t i_next_time_offset;
} tabrix_local_time_offset_t;

/* The regions in wire order. */
typedef struct tabrix_local_time_offset_dr_s {
    uint8_t i_local_time_offsets_number;    /* entries used, 0 to 19 */
    tabrix_local_time_offset_t local_time_offset[19];
} tabrix_local_time_offset_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag or on out of memory. Every length is accepted: entries are
 * read while 13 bytes remain, at most 19. */
TABRIX_API tabrix_local_time_offset_dr_t *tabrix_DecodeLocalTimeOffsetDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor; i_local_time_offsets_number above 19 is lowered to 19 in
 * the caller's record first. With b_duplicate it also carries a copy of the
 * record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenLocalTimeOffsetDr(tabrix_local_time_offset_dr_t *p_decoded,
                                                            bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
