/* AC-3 descriptor of DVB (tag 0x6a) and enhanced AC-3 descriptor (tag
 * 0x7a). */
#ifndef TABRIX_DESCRIPTORS_AC3_H
#define TABRIX_DESCRIPTORS_AC3_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* An AC-3 stream: each optional field is carried when its flag is set (its
 * value is 0 in a decoded record otherwise), then additional info bytes to
 * the end of the payload. */
typedef struct tabrix_ac3_dr_s {
    bool b_component_type_flag;
    bool b_bsid_flag;
    bool b_mainid_flag;
    bool b_asvc_flag;
    uint8_t i_reserved_flags;           /* the 4 low bits of the flags byte, kept as sent */
    uint8_t i_component_type;
    uint8_t i_bsid;
    uint8_t i_mainid;
    uint8_t i_asvc;
    uint8_t i_additional_info_length;   /* 0 to 254 */
    uint8_t i_additional_info[254];
} tabrix_ac3_dr_t;

/* An enhanced AC-3 stream: the same, with the mixinfoexists flag and three
 * substream fields. */
typedef struct tabrix_eac3_dr_s {
    bool b_component_type_flag;
    bool b_bsid_flag;
    bool b_mainid_flag;
    bool b_asvc_flag;
    bool b_mixinfoexists;
    bool b_substream1_flag;
    bool b_substream2_flag;
    bool b_substream3_flag;
    uint8_t i_component_type;
    uint8_t i_bsid;
    uint8_t i_mainid;
    uint8_t i_asvc;
    uint8_t i_substream1;
    uint8_t i_substream2;
    uint8_t i_substream3;
    uint8_t i_additional_info_length;   /* 0 to 254 */
    uint8_t i_additional_info[254];
} tabrix_eac3_dr_t;

/* The decoded forms (cached in, and owned by, the descriptor), or null for
 * another tag, an empty descriptor, one shorter than the fields its flags
 * announce, or on out of memory. */
TABRIX_API tabrix_ac3_dr_t *tabrix_DecodeAC3Dr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_eac3_dr_t *tabrix_DecodeEAC3Dr(tabrix_descriptor_t *p_descriptor);
/* New descriptors: the flags byte, the fields whose flag is set, then the
 * additional info (i_additional_info_length above 254 is lowered to 254 in
 * the caller's record first). With b_duplicate they also carry a copy of the
 * record. Null when the whole takes more than 255 bytes or on out of
 * memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenAC3Dr(tabrix_ac3_dr_t *p_decoded, bool b_duplicate);
TABRIX_API tabrix_descriptor_t *tabrix_GenEAC3Dr(tabrix_eac3_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
