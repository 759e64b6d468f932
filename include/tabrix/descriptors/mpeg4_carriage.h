/* Descriptors of ISO/IEC 14496 content carried in a transport stream
 * (ISO/IEC 13818-1): IOD (tag 0x1d), SL
 * (0x1e), FMC (0x1f), external ES_ID (0x20), MuxCode (0x21), FmxBufferSize
 * (0x22), multiplexBuffer (0x23), FlexMuxTiming (0x2c) and MPEG-4 text
 * (0x2d). The structures of ISO/IEC 14496 and 3GPP TS 26.245 that some of
 * them carry (InitialObjectDescriptor, MuxCodeTableEntry, the FlexMux
 * buffer descriptors, TextConfig) are kept as their bytes. */
#ifndef TABRIX_DESCRIPTORS_MPEG4_CARRIAGE_H
#define TABRIX_DESCRIPTORS_MPEG4_CARRIAGE_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* IOD_descriptor: two labels, then the InitialObjectDescriptor() bytes. */
typedef struct tabrix_iod_dr_s {
    uint8_t i_scope_of_iod_label;                 /* Scope_of_IOD_label */
    uint8_t i_iod_label;                          /* IOD_label */
    uint8_t i_initial_object_descriptor_length;   /* 0 to 253 */
    uint8_t i_initial_object_descriptor[253];     /* InitialObjectDescriptor() */
} tabrix_iod_dr_t;

/* SL_descriptor. */
typedef struct tabrix_sl_dr_s {
    uint16_t i_es_id;  /* ES_ID */
} tabrix_sl_dr_t;

/* An entry of the FMC_descriptor. */
typedef struct tabrix_fmc_entry_s {
    uint16_t i_es_id;            /* ES_ID */
    uint8_t i_flexmux_channel;   /* FlexMuxChannel */
} tabrix_fmc_entry_t;

/* FMC_descriptor: 1 to 85 entries of 3 bytes. */
typedef struct tabrix_fmc_dr_s {
    uint8_t i_entry_count;
    tabrix_fmc_entry_t entry[85];
} tabrix_fmc_dr_t;

/* External_ES_ID_descriptor. */
typedef struct tabrix_external_es_id_dr_s {
    uint16_t i_external_es_id;  /* External_ES_ID */
} tabrix_external_es_id_dr_t;

/* MuxCode_descriptor: its MuxCodeTableEntry() structures as bytes. */
typedef struct tabrix_muxcode_dr_s {
    uint8_t i_length;                        /* descriptor_length */
    uint8_t i_mux_code_table_entry[255];     /* MuxCodeTableEntry() ... */
} tabrix_muxcode_dr_t;

/* FmxBufferSize_descriptor: DefaultFlexMuxBufferDescriptor() and the
 * FlexMuxBufferDescriptor()s after it, as bytes. */
typedef struct tabrix_fmx_buffer_size_dr_s {
    uint8_t i_length;                        /* descriptor_length */
    uint8_t i_flexmux_buffer_descriptors[255];
} tabrix_fmx_buffer_size_dr_t;

/* MultiplexBuffer_descriptor. */
typedef struct tabrix_multiplex_buffer_dr_s {
    uint32_t i_mb_buffer_size;  /* MB_buffer_size, 24 bits, bytes */
    uint32_t i_tb_leak_rate;    /* TB_leak_rate, 24 bits, units of 400 bit/s */
} tabrix_multiplex_buffer_dr_t;

/* FlexMuxTiming_descriptor. */
typedef struct tabrix_flexmux_timing_dr_s {
    uint16_t i_fcr_es_id;         /* FCR_ES_ID */
    uint32_t i_fcr_resolution;    /* FCRResolution */
    uint8_t i_fcr_length;         /* FCRLength */
    uint8_t i_fmx_rate_length;    /* FmxRateLength */
} tabrix_flexmux_timing_dr_t;

/* MPEG-4_text_descriptor: the TextConfig() bytes. */
typedef struct tabrix_mpeg4_text_dr_s {
    uint8_t i_length;             /* descriptor_length */
    uint8_t i_text_config[255];   /* TextConfig() */
} tabrix_mpeg4_text_dr_t;

/* The decoders give the decoded form, cached in the descriptor and owned by
 * it (a second call returns the same record), or null for a null
 * descriptor, another tag, a payload outside the descriptor's layout (IOD:
 * fewer than 2 bytes; SL and external ES_ID: other than 2; FMC: not a
 * multiple of 3 or empty; multiplexBuffer: other than 6; FlexMuxTiming:
 * other than 8; MuxCode, FmxBufferSize and MPEG-4 text take any length), or
 * out of memory.
 *
 * The generators give a new descriptor owned by the caller, fields cut to
 * their widths, with b_duplicate carrying a copy of the record as its
 * decoded form; a count above its array's capacity is lowered in the
 * caller's record first (an FMC descriptor of no entry is empty, which its
 * decoder refuses). Null on out of memory. */
TABRIX_API tabrix_iod_dr_t *tabrix_DecodeIODDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIODDr(tabrix_iod_dr_t *p_decoded, bool b_duplicate);
TABRIX_API tabrix_sl_dr_t *tabrix_DecodeSLDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenSLDr(tabrix_sl_dr_t *p_decoded, bool b_duplicate);
TABRIX_API tabrix_fmc_dr_t *tabrix_DecodeFMCDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenFMCDr(tabrix_fmc_dr_t *p_decoded, bool b_duplicate);
TABRIX_API tabrix_external_es_id_dr_t *tabrix_DecodeExternalESIDDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenExternalESIDDr(tabrix_external_es_id_dr_t *p_decoded, bool b_duplicate);
TABRIX_API tabrix_muxcode_dr_t *tabrix_DecodeMuxCodeDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenMuxCodeDr(tabrix_muxcode_dr_t *p_decoded, bool b_duplicate);
TABRIX_API tabrix_fmx_buffer_size_dr_t *tabrix_DecodeFmxBufferSizeDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenFmxBufferSizeDr(tabrix_fmx_buffer_size_dr_t *p_decoded, bool b_duplicate);
TABRIX_API tabrix_multiplex_buffer_dr_t *tabrix_DecodeMultiplexBufferDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenMultiplexBufferDr(tabrix_multiplex_buffer_dr_t *p_decoded, bool b_duplicate);
TABRIX_API tabrix_flexmux_timing_dr_t *tabrix_DecodeFlexMuxTimingDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenFlexMuxTimingDr(tabrix_flexmux_timing_dr_t *p_decoded, bool b_duplicate);
TABRIX_API tabrix_mpeg4_text_dr_t *tabrix_DecodeMPEG4TextDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenMPEG4TextDr(tabrix_mpeg4_text_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
