/* AC-3 audio stream descriptor (tag 0x81) of ATSC streams. */
#ifndef TABRIX_DESCRIPTORS_AC3_AUDIO_H
#define TABRIX_DESCRIPTORS_AC3_AUDIO_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded AC-3 audio descriptor. The first seven fields are always
 * there; the others follow on the wire one after the other as far as the
 * descriptor goes, and are 0 where it ends before them. The b_ fields are
 * 0 or 1. */
typedef struct tabrix_ac3_audio_dr_s {
    uint8_t i_sample_rate_code;         /* 3 bits */
    uint8_t i_bsid;                     /* 5 bits */
    uint8_t i_bit_rate_code;            /* 6 bits */
    uint8_t i_surround_mode;            /* 2 bits */
    uint8_t i_bsmod;                    /* 3 bits */
    uint8_t i_num_channels;             /* 4 bits */
    int32_t b_full_svc;
    uint8_t i_langcod;
    uint8_t i_langcod2;                 /* only when i_num_channels is 0 */
    uint8_t i_mainid;                   /* 3 bits, when i_bsmod is below 2 */
    uint8_t i_priority;                 /* 2 bits, when i_bsmod is below 2 */
    uint8_t i_asvcflags;                /* when i_bsmod is 2 or more */
    uint8_t i_textlen;                  /* 7 bits: text bytes in i_text */
    int32_t b_text_code;
    uint8_t i_text[128];                /* i_textlen bytes, the rest zero */
    int32_t b_language_flag;
    int32_t b_language_flag_2;
    uint8_t i_language[3];              /* when b_language_flag */
    uint8_t i_language_2[3];            /* when b_language_flag_2 */
} tabrix_ac3_audio_dr_t;

/* The decoded form (cached in the descriptor and released with it), or null
 * for a null descriptor, another tag, a length below 3, or out of memory.
 * A text that runs past the payload is cut there (i_textlen then counts the
 * bytes kept); a language code that does not fit whole is left 0. */
TABRIX_API tabrix_ac3_audio_dr_t *tabrix_DecodeAc3AudioDr(tabrix_descriptor_t *p_descriptor);

#ifdef __cplusplus
}
#endif

#endif
