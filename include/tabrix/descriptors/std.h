/* STD descriptor (tag 0x11). */
#ifndef TABRIX_DESCRIPTORS_STD_H
#define TABRIX_DESCRIPTORS_STD_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded STD_descriptor (1 payload byte). */
typedef struct tabrix_std_dr_s {
    bool b_leak_valid;  /* leak_valid_flag */
} tabrix_std_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 1, or out of memory. */
TABRIX_API tabrix_std_dr_t *tabrix_DecodeSTDDr(tabrix_descriptor_t *p_descriptor);
/* A new 1-byte descriptor owned by the caller (0xfe, or 0xff with
 * b_leak_valid); with b_duplicate it carries a copy of the record as its
 * decoded form. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenSTDDr(tabrix_std_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
