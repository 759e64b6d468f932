/* Target background grid descriptor (tag 0x07). */
#ifndef TABRIX_DESCRIPTORS_TARGET_BG_GRID_H
#define TABRIX_DESCRIPTORS_TARGET_BG_GRID_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded target_background_grid_descriptor (4 payload bytes). */
typedef struct tabrix_target_bg_grid_dr_s {
    uint16_t i_horizontal_size; /* horizontal_size, 14 bits */
    uint16_t i_vertical_size;   /* vertical_size, 14 bits */
    uint8_t i_aspect_ratio_info;/* aspect_ratio_information, 4 bits */
} tabrix_target_bg_grid_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 4, or out of memory. */
TABRIX_API tabrix_target_bg_grid_dr_t *tabrix_DecodeTargetBgGridDr(tabrix_descriptor_t *p_descriptor);
/* A new 4-byte descriptor owned by the caller; with b_duplicate it carries a
 * copy of the record as its decoded form. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenTargetBgGridDr(tabrix_target_bg_grid_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
