/* Descriptors of stereoscopic video (ISO/IEC 13818-1):
 * MPEG-2 stereoscopic video format (tag 0x34), stereoscopic program info
 * (0x35) and stereoscopic video info (0x36). */
#ifndef TABRIX_DESCRIPTORS_STEREOSCOPIC_H
#define TABRIX_DESCRIPTORS_STEREOSCOPIC_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* MPEG2_stereoscopic_video_format_descriptor: 1 byte. */
typedef struct tabrix_mpeg2_stereoscopic_video_format_dr_s {
    bool b_stereo_video_arrangement_type_present;  /* stereo_video_arrangement_type_present */
    uint8_t i_arrangement_type;                    /* arrangement_type, 7 bits; 0 when not present */
} tabrix_mpeg2_stereoscopic_video_format_dr_t;

/* Stereoscopic_program_info_descriptor: 1 byte. */
typedef struct tabrix_stereoscopic_program_info_dr_s {
    uint8_t i_stereoscopic_service_type;  /* stereoscopic_service_type, 3 bits */
} tabrix_stereoscopic_program_info_dr_t;

/* Stereoscopic_video_info_descriptor: 2 bytes for the base video, 3 for the
 * other view. */
typedef struct tabrix_stereoscopic_video_info_dr_s {
    bool b_base_video;                        /* base_video_flag */
    bool b_leftview;                          /* leftview_flag, for the base video */
    bool b_usable_as_2d;                      /* usable_as_2D, for the other view */
    uint8_t i_horizontal_upsampling_factor;   /* 4 bits, for the other view */
    uint8_t i_vertical_upsampling_factor;     /* 4 bits, for the other view */
} tabrix_stereoscopic_video_info_dr_t;

/* The decoders give the decoded form, cached in the descriptor and owned by
 * it (a second call returns the same record; fields the payload does not
 * carry read 0), or null for a null descriptor, another tag, a payload of
 * another length, or out of memory. The generators give a new descriptor
 * owned by the caller, reserved bits set, fields cut to their widths; with
 * b_duplicate it carries a copy of the record as its decoded form. Null on
 * out of memory. */
TABRIX_API tabrix_mpeg2_stereoscopic_video_format_dr_t *tabrix_DecodeMPEG2StereoscopicVideoFormatDr(
    tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenMPEG2StereoscopicVideoFormatDr(
    tabrix_mpeg2_stereoscopic_video_format_dr_t *p_decoded, bool b_duplicate);
TABRIX_API tabrix_stereoscopic_program_info_dr_t *tabrix_DecodeStereoscopicProgramInfoDr(
    tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenStereoscopicProgramInfoDr(tabrix_stereoscopic_program_info_dr_t *p_decoded,
                                                                     bool b_duplicate);
TABRIX_API tabrix_stereoscopic_video_info_dr_t *tabrix_DecodeStereoscopicVideoInfoDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenStereoscopicVideoInfoDr(tabrix_stereoscopic_video_info_dr_t *p_decoded,
                                                                   bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
