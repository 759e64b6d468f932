/* Descriptors of one coded value and the bytes that follow it (ISO/IEC
 * 13818-1): MPEG-4 audio
 * extension (tag 0x2e), auxiliary video stream (0x2f), transport profile
 * (0x37), and IPMP (0x29), whose fields ISO/IEC 13818-11 defines, kept as
 * bytes. */
#ifndef TABRIX_DESCRIPTORS_MPEG_STREAM_INFO_H
#define TABRIX_DESCRIPTORS_MPEG_STREAM_INFO_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* MPEG-4_audio_extension_descriptor: up to 15 profile and level values,
 * then the AudioSpecificConfig() bytes with ASC_flag. */
typedef struct tabrix_mpeg4_audio_extension_dr_s {
    bool b_asc;                                      /* ASC_flag */
    uint8_t i_num_of_loops;                          /* num_of_loops, 4 bits */
    uint8_t i_audio_profile_level_indication[15];    /* audioProfileLevelIndication */
    uint8_t i_asc_size;                              /* ASC_size, 0 to 253, with b_asc */
    uint8_t i_audio_specific_config[253];            /* audioSpecificConfig() */
} tabrix_mpeg4_audio_extension_dr_t;

/* Auxiliary_video_stream_descriptor. */
typedef struct tabrix_auxiliary_video_stream_dr_s {
    uint8_t i_aux_video_codedstreamtype;  /* aux_video_codedstreamtype */
    uint8_t i_si_rbsp_length;             /* 0 to 254 */
    uint8_t i_si_rbsp[254];               /* si_rbsp(): the supplemental information */
} tabrix_auxiliary_video_stream_dr_t;

/* Transport_profile_descriptor. */
typedef struct tabrix_transport_profile_dr_s {
    uint8_t i_transport_profile;     /* transport_profile */
    uint8_t i_private_data_length;   /* 0 to 254 */
    uint8_t i_private_data[254];     /* private_data */
} tabrix_transport_profile_dr_t;

/* IPMP_descriptor: its bytes. */
typedef struct tabrix_ipmp_dr_s {
    uint8_t i_length;       /* descriptor_length */
    uint8_t i_data[255];
} tabrix_ipmp_dr_t;

/* The decoders give the decoded form, cached in the descriptor and owned by
 * it (a second call returns the same record; fields the payload does not
 * carry read 0), or null for a null descriptor, another tag, an empty
 * payload (IPMP takes any), an MPEG-4 audio extension whose loops or
 * AudioSpecificConfig() run past its payload or that carries bytes after
 * them, or out of memory. The generators give a new descriptor owned by the
 * caller, reserved bits set, fields cut to their widths, lengths above
 * their arrays' capacity lowered in the caller's record first; with
 * b_duplicate it carries a copy of the record as its decoded form. Null
 * when the whole exceeds 255 bytes or on out of memory. */
TABRIX_API tabrix_mpeg4_audio_extension_dr_t *tabrix_DecodeMPEG4AudioExtensionDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenMPEG4AudioExtensionDr(tabrix_mpeg4_audio_extension_dr_t *p_decoded,
                                                                 bool b_duplicate);
TABRIX_API tabrix_auxiliary_video_stream_dr_t *tabrix_DecodeAuxiliaryVideoStreamDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenAuxiliaryVideoStreamDr(tabrix_auxiliary_video_stream_dr_t *p_decoded,
                                                                  bool b_duplicate);
TABRIX_API tabrix_transport_profile_dr_t *tabrix_DecodeTransportProfileDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenTransportProfileDr(tabrix_transport_profile_dr_t *p_decoded, bool b_duplicate);
TABRIX_API tabrix_ipmp_dr_t *tabrix_DecodeIPMPDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIPMPDr(tabrix_ipmp_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
