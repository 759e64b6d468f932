/* Country availability descriptor (tag 0x49). */
#ifndef TABRIX_DESCRIPTORS_COUNTRY_AVAILABILITY_H
#define TABRIX_DESCRIPTORS_COUNTRY_AVAILABILITY_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Whether the service is available (flag set) or not available (flag clear)
 * in the listed countries; each code is three country_code characters, no
 * terminator. A descriptor carries at most 84 codes. */
typedef struct tabrix_country_availability_dr_s {
    bool b_country_availability;
    uint8_t i_code_count;           /* codes used, 0 to 84 */
    uint8_t code[84][3];
} tabrix_country_availability_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length that is not 1 + 3n with n from 0 to 84, or on out of
 * memory. */
TABRIX_API tabrix_country_availability_dr_t *tabrix_DecodeCountryAvailability(tabrix_descriptor_t *p_descriptor);
/* A new descriptor with the first i_code_count codes (the seven reserved bits
 * of byte 0 written as 0); with b_duplicate it also carries a copy of the
 * record. Null for more than 84 codes or on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenCountryAvailabilityDr(tabrix_country_availability_dr_t *p_decoded,
                                                                bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
