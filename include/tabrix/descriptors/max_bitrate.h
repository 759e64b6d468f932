/* Maximum bitrate descriptor (tag 0x0e). */
#ifndef TABRIX_DESCRIPTORS_MAX_BITRATE_H
#define TABRIX_DESCRIPTORS_MAX_BITRATE_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded maximum_bitrate_descriptor (3 payload bytes). */
typedef struct tabrix_max_bitrate_dr_s {
    uint32_t i_max_bitrate;     /* maximum_bitrate, 22 bits, in units of 50 bytes per second */
} tabrix_max_bitrate_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 3, or out of memory. */
TABRIX_API tabrix_max_bitrate_dr_t *tabrix_DecodeMaxBitrateDr(tabrix_descriptor_t *p_descriptor);
/* A new 3-byte descriptor owned by the caller, reserved bits set; with
 * b_duplicate it carries a copy of the record as its decoded form. Null on
 * out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenMaxBitrateDr(tabrix_max_bitrate_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
