/* AAC descriptor (tag 0x7c). */
#ifndef TABRIX_DESCRIPTORS_AAC_H
#define TABRIX_DESCRIPTORS_AAC_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* profile_and_level values: one member per known byte, the member's value
 * being the byte. Decoding maps any other byte to 0; generating writes the
 * value 0 as the byte 0x56 and any value that is not a member as 0x00. */
typedef enum tabrix_aac_profile_and_level_e {
    TABRIX_AAC_PL_00 = 0x00, TABRIX_AAC_PL_0F = 0x0f, TABRIX_AAC_PL_10 = 0x10, TABRIX_AAC_PL_11 = 0x11,
    TABRIX_AAC_PL_12 = 0x12, TABRIX_AAC_PL_13 = 0x13, TABRIX_AAC_PL_18 = 0x18, TABRIX_AAC_PL_19 = 0x19,
    TABRIX_AAC_PL_1A = 0x1a, TABRIX_AAC_PL_1B = 0x1b, TABRIX_AAC_PL_20 = 0x20, TABRIX_AAC_PL_21 = 0x21,
    TABRIX_AAC_PL_28 = 0x28, TABRIX_AAC_PL_29 = 0x29, TABRIX_AAC_PL_2A = 0x2a, TABRIX_AAC_PL_30 = 0x30,
    TABRIX_AAC_PL_31 = 0x31, TABRIX_AAC_PL_32 = 0x32, TABRIX_AAC_PL_33 = 0x33, TABRIX_AAC_PL_34 = 0x34,
    TABRIX_AAC_PL_35 = 0x35, TABRIX_AAC_PL_36 = 0x36, TABRIX_AAC_PL_37 = 0x37, TABRIX_AAC_PL_38 = 0x38,
    TABRIX_AAC_PL_39 = 0x39, TABRIX_AAC_PL_3A = 0x3a, TABRIX_AAC_PL_3B = 0x3b, TABRIX_AAC_PL_3C = 0x3c,
    TABRIX_AAC_PL_3D = 0x3d, TABRIX_AAC_PL_3E = 0x3e, TABRIX_AAC_PL_3F = 0x3f, TABRIX_AAC_PL_40 = 0x40,
    TABRIX_AAC_PL_41 = 0x41, TABRIX_AAC_PL_42 = 0x42, TABRIX_AAC_PL_43 = 0x43, TABRIX_AAC_PL_48 = 0x48,
    TABRIX_AAC_PL_49 = 0x49, TABRIX_AAC_PL_4A = 0x4a, TABRIX_AAC_PL_4B = 0x4b, TABRIX_AAC_PL_4C = 0x4c,
    TABRIX_AAC_PL_4D = 0x4d, TABRIX_AAC_PL_50 = 0x50, TABRIX_AAC_PL_51 = 0x51, TABRIX_AAC_PL_52 = 0x52,
    TABRIX_AAC_PL_53 = 0x53, TABRIX_AAC_PL_58 = 0x58, TABRIX_AAC_PL_59 = 0x59, TABRIX_AAC_PL_5A = 0x5a,
    TABRIX_AAC_PL_5B = 0x5b, TABRIX_AAC_PL_60 = 0x60, TABRIX_AAC_PL_61 = 0x61, TABRIX_AAC_PL_62 = 0x62,
    TABRIX_AAC_PL_63 = 0x63, TABRIX_AAC_PL_FF = 0xff,
} tabrix_aac_profile_and_level_t;

/* AAC_type values: the members 0x00 to 0x05 and 0x40 to 0x4a stand for their
 * byte; TABRIX_AAC_TYPE_06 stands for the bytes 0x06 to 0x3f,
 * TABRIX_AAC_TYPE_4B for 0x4b to 0xaf, TABRIX_AAC_TYPE_B0 for 0xb0 to 0xfe.
 * A range member is generated as the first byte of its range; a value that
 * is not a member as 0x00. */
typedef enum tabrix_aac_type_e {
    TABRIX_AAC_TYPE_00 = 0x00, TABRIX_AAC_TYPE_01 = 0x01, TABRIX_AAC_TYPE_02 = 0x02, TABRIX_AAC_TYPE_03 = 0x03,
    TABRIX_AAC_TYPE_04 = 0x04, TABRIX_AAC_TYPE_05 = 0x05, TABRIX_AAC_TYPE_06 = 0x06, TABRIX_AAC_TYPE_40 = 0x40,
    TABRIX_AAC_TYPE_41 = 0x41, TABRIX_AAC_TYPE_42 = 0x42, TABRIX_AAC_TYPE_43 = 0x43, TABRIX_AAC_TYPE_44 = 0x44,
    TABRIX_AAC_TYPE_45 = 0x45, TABRIX_AAC_TYPE_46 = 0x46, TABRIX_AAC_TYPE_47 = 0x47, TABRIX_AAC_TYPE_48 = 0x48,
    TABRIX_AAC_TYPE_49 = 0x49, TABRIX_AAC_TYPE_4A = 0x4a, TABRIX_AAC_TYPE_4B = 0x4b, TABRIX_AAC_TYPE_B0 = 0xb0,
    TABRIX_AAC_TYPE_FF = 0xff,
} tabrix_aac_type_t;

/* The decoded AAC descriptor. The additional info bytes live in the same
 * block, right after these fields, so the one release of the descriptor
 * frees them too; p_additional_info points there (null when the descriptor
 * is one byte long). A record given to the generator may point anywhere. */
typedef struct tabrix_aac_dr_s {
    tabrix_aac_profile_and_level_t i_profile_and_level;
    bool b_type;                        /* AAC_type_flag */
    tabrix_aac_type_t i_type;           /* when b_type */
    uint8_t i_additional_info_length;
    uint8_t *p_additional_info;
} tabrix_aac_dr_t;

/* The decoded form (cached in the descriptor and released with it), or null
 * for a null descriptor, another tag, an empty descriptor, or out of memory.
 * A 2-byte descriptor whose AAC_type_flag is set has no room for AAC_type:
 * it decodes with i_type 0 and no additional info. */
TABRIX_API tabrix_aac_dr_t *tabrix_DecodeAACDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor: the profile-and-level byte; with b_type the byte 0x80
 * and the AAC_type byte, without it the byte 0x00; then the additional
 * info. Additional info is read from p_additional_info (none when it
 * is null) and cut to what the descriptor holds (252 bytes with b_type, 253
 * without). With b_duplicate the new descriptor carries a copy of the record
 * as the bytes written read back (members as mapped, the additional info
 * cut as written), whose additional info is a copy of its own in the same
 * block: the caller's bytes may go at once. Null on out of memory. The
 * caller keeps p_decoded and its bytes. */
TABRIX_API tabrix_descriptor_t *tabrix_GenAACDr(tabrix_aac_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
