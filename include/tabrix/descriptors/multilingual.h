/* Multilingual network name (tag 0x5b), multilingual bouquet name (0x5c),
 * multilingual service name (0x5d) and multilingual component (0x5e)
 * descriptors. */
#ifndef TABRIX_DESCRIPTORS_MULTILINGUAL_H
#define TABRIX_DESCRIPTORS_MULTILINGUAL_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The texts are the wire bytes (no character-set conversion, no
 * terminator). In a decoded record, and in the copy a generator attaches,
 * each text pointer points at a copy kept in the record's own block
 * (released with it), or is null for an empty text. A record given to a
 * generator may point anywhere; a null pointer is written as an empty text
 * whatever its length says. */

/* One name in one language. */
typedef struct tabrix_multilingual_name_s {
    uint8_t i_iso_639_code[3];
    uint8_t i_name_length;
    uint8_t *p_name;
} tabrix_multilingual_name_t;

/* The names of a network (0x5b) or a bouquet (0x5c), in wire order: at most
 * 63, the most that 255 bytes carry. */
typedef struct tabrix_multilingual_name_dr_s {
    uint8_t i_names_number;         /* entries used, 0 to 63 */
    tabrix_multilingual_name_t name[63];
} tabrix_multilingual_name_dr_t;

/* One service's provider and service names in one language. */
typedef struct tabrix_multilingual_service_name_s {
    uint8_t i_iso_639_code[3];
    uint8_t i_service_provider_name_length;
    uint8_t *p_service_provider_name;
    uint8_t i_service_name_length;
    uint8_t *p_service_name;
} tabrix_multilingual_service_name_t;

/* The names of a service in wire order: at most 51. */
typedef struct tabrix_multilingual_service_name_dr_s {
    uint8_t i_names_number;         /* entries used, 0 to 51 */
    tabrix_multilingual_service_name_t name[51];
} tabrix_multilingual_service_name_dr_t;

/* One text description of a component in one language. */
typedef struct tabrix_multilingual_text_s {
    uint8_t i_iso_639_code[3];
    uint8_t i_text_length;
    uint8_t *p_text;
} tabrix_multilingual_text_t;

/* The component's tag and its descriptions in wire order: at most 63. */
typedef struct tabrix_multilingual_component_dr_s {
    uint8_t i_component_tag;
    uint8_t i_texts_number;         /* entries used, 0 to 63 */
    tabrix_multilingual_text_t text[63];
} tabrix_multilingual_component_dr_t;

/* The decoded forms (cached in, and owned by, the descriptor), or null for
 * another tag, an entry that runs past the payload (a multilingual component
 * also needs its component_tag), or on out of memory. An empty loop is
 * valid. */
TABRIX_API tabrix_multilingual_name_dr_t *tabrix_DecodeMultilingualNetworkNameDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_multilingual_name_dr_t *tabrix_DecodeMultilingualBouquetNameDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_multilingual_service_name_dr_t *tabrix_DecodeMultilingualServiceNameDr(
    tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_multilingual_component_dr_t *tabrix_DecodeMultilingualComponentDr(tabrix_descriptor_t *p_descriptor);

/* New descriptors with the first entries of the record (a count above the
 * array's size is lowered to it in the caller's record first). With
 * b_duplicate the descriptor also carries a copy of the record whose texts
 * are copies of their own in its block: the caller's texts may go at once.
 * Null when the entries take more than 255 bytes or on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenMultilingualNetworkNameDr(tabrix_multilingual_name_dr_t *p_decoded,
                                                                   bool b_duplicate);
TABRIX_API tabrix_descriptor_t *tabrix_GenMultilingualBouquetNameDr(tabrix_multilingual_name_dr_t *p_decoded,
                                                                   bool b_duplicate);
TABRIX_API tabrix_descriptor_t *tabrix_GenMultilingualServiceNameDr(tabrix_multilingual_service_name_dr_t *p_decoded,
                                                                   bool b_duplicate);
TABRIX_API tabrix_descriptor_t *tabrix_GenMultilingualComponentDr(tabrix_multilingual_component_dr_t *p_decoded,
                                                                 bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
