/* Video window descriptor (tag 0x08). */
#ifndef TABRIX_DESCRIPTORS_VWINDOW_H
#define TABRIX_DESCRIPTORS_VWINDOW_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded video_window_descriptor (4 payload bytes). */
typedef struct tabrix_vwindow_dr_s {
    uint16_t i_horizontal_offset;   /* horizontal_offset, 14 bits */
    uint16_t i_vertical_offset;     /* vertical_offset, 14 bits */
    uint8_t i_window_priority;      /* window_priority, 4 bits */
} tabrix_vwindow_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 4, or out of memory. */
TABRIX_API tabrix_vwindow_dr_t *tabrix_DecodeVWindowDr(tabrix_descriptor_t *p_descriptor);
/* A new 4-byte descriptor owned by the caller; with b_duplicate it carries a
 * copy of the record as its decoded form. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenVWindowDr(tabrix_vwindow_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
