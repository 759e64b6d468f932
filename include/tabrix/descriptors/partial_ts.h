/* Partial transport stream descriptor (tag 0x63). */
#ifndef TABRIX_DESCRIPTORS_PARTIAL_TS_H
#define TABRIX_DESCRIPTORS_PARTIAL_TS_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The rates of a partial transport stream, in units of 400 bit/s, and its
 * smoothing buffer, in bytes; all ones means undefined for the last two. */
typedef struct tabrix_partial_ts_dr_s {
    uint32_t i_peak_rate;                       /* 22 bits */
    uint32_t i_minimum_overall_smoothing_rate;  /* 22 bits */
    uint16_t i_maximum_overall_smoothing_buffer; /* 14 bits */
} tabrix_partial_ts_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length below 8 or on out of memory. Bytes after the eighth
 * are ignored. */
TABRIX_API tabrix_partial_ts_dr_t *tabrix_DecodePartialTSDr(tabrix_descriptor_t *p_descriptor);
/* A new 8-byte descriptor (reserved bits written as ones, fields cut to
 * their widths); with b_duplicate it also carries a copy of the record.
 * Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenPartialTSDr(tabrix_partial_ts_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
