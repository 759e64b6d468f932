/* Frequency list descriptor (tag 0x62) and the BCD conversion of delivery
 * system frequencies. */
#ifndef TABRIX_DESCRIPTORS_FREQUENCY_LIST_H
#define TABRIX_DESCRIPTORS_FREQUENCY_LIST_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded frequency list: coding_type (1 satellite, 2 cable, 3
 * terrestrial) and the centre frequencies. For coding types 1 and 2 each
 * frequency is the binary value of its 8 BCD digits; for 0 and 3 it is the
 * 32-bit wire value unchanged. */
typedef struct tabrix_frequency_list_dr_s {
    uint8_t i_coding_type;              /* 2 bits */
    uint8_t i_number_of_frequencies;    /* entries used, 0 to 63 */
    uint32_t i_centre_frequencies[63];
} tabrix_frequency_list_dr_t;

/* The decoded form (cached in the descriptor and released with it), or null
 * for a null descriptor, another tag, a length that is not 1 + 4n, or out of
 * memory. */
TABRIX_API tabrix_frequency_list_dr_t *tabrix_DecodeFrequencyListDr(tabrix_descriptor_t *p_descriptor);

/* The binary value of eight BCD digits, the most significant in bits 31-28:
 * d7 x 10000000 + ... + d1 x 10 + d0. A nibble above 9 is not checked and
 * counts with its own value. Also the conversion for the BCD fields of the
 * satellite and cable delivery system descriptors. */
TABRIX_API uint32_t tabrix_Bcd8ToUint32(uint32_t i_bcd);

#ifdef __cplusplus
}
#endif

#endif
