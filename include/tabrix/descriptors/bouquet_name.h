/* Bouquet name descriptor (tag 0x47). */
#ifndef TABRIX_DESCRIPTORS_BOUQUET_NAME_H
#define TABRIX_DESCRIPTORS_BOUQUET_NAME_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The bouquet name as the wire bytes (no character-set conversion, no
 * terminator). */
typedef struct tabrix_bouquet_name_dr_s {
    uint8_t i_name_length;          /* descriptor_length */
    uint8_t i_name_byte[255];
} tabrix_bouquet_name_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag or on out of memory. Every length is accepted. */
TABRIX_API tabrix_bouquet_name_dr_t *tabrix_DecodeBouquetNameDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor carrying the first i_name_length name bytes; with
 * b_duplicate it also carries a copy of the record. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenBouquetNameDr(tabrix_bouquet_name_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
