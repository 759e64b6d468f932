/* System clock descriptor (tag 0x0b). */
#ifndef TABRIX_DESCRIPTORS_SYSTEM_CLOCK_H
#define TABRIX_DESCRIPTORS_SYSTEM_CLOCK_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded system_clock_descriptor (2 payload bytes). */
typedef struct tabrix_system_clock_dr_s {
    bool b_external_clock_ref;          /* external_clock_reference_indicator */
    uint8_t i_clock_accuracy_integer;   /* clock_accuracy_integer, 6 bits */
    uint8_t i_clock_accuracy_exponent;  /* clock_accuracy_exponent, 3 bits */
} tabrix_system_clock_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 2, or out of memory. */
TABRIX_API tabrix_system_clock_dr_t *tabrix_DecodeSystemClockDr(tabrix_descriptor_t *p_descriptor);
/* A new 2-byte descriptor owned by the caller, reserved bits set; with
 * b_duplicate it carries a copy of the record as its decoded form. Null on
 * out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenSystemClockDr(tabrix_system_clock_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
