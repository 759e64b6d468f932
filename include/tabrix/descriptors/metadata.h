/* Descriptors of metadata carriage (ISO/IEC 13818-1):
 * content labeling (tag 0x24), metadata pointer (0x25), metadata (0x26) and
 * metadata STD (0x27). */
#ifndef TABRIX_DESCRIPTORS_METADATA_H
#define TABRIX_DESCRIPTORS_METADATA_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Content_labeling_descriptor. The format identifier is there only when the
 * format is 0xffff; the content reference id with its flag; the time base
 * values when the indicator is 1 or 2, contentId when it is 2, the
 * association data when it is 3 to 7; then private data bytes. */
typedef struct tabrix_content_labeling_dr_s {
    uint16_t i_metadata_application_format;             /* metadata_application_format */
    uint32_t i_metadata_application_format_identifier;  /* with the format 0xffff */
    bool b_content_reference_id_record;                 /* content_reference_id_record_flag */
    uint8_t i_content_time_base_indicator;              /* content_time_base_indicator, 4 bits */
    uint8_t i_content_reference_id_record_length;       /* 0 to 251 */
    uint8_t i_content_reference_id_record[251];         /* content_reference_id_byte */
    uint64_t i_content_time_base_value;                 /* content_time_base_value, 33 bits */
    uint64_t i_metadata_time_base_value;                /* metadata_time_base_value, 33 bits */
    uint8_t i_content_id;                               /* contentId, 7 bits */
    uint8_t i_time_base_association_data_length;        /* 0 to 251 */
    uint8_t i_time_base_association_data[251];          /* its (reserved) bytes */
    uint8_t i_private_data_length;                      /* 0 to 252 */
    uint8_t i_private_data[252];                        /* private_data_byte */
} tabrix_content_labeling_dr_t;

/* Metadata_pointer_descriptor. The identifiers are there only when their
 * format is 0xffff (application) or 0xff (metadata); the locator record
 * with its flag; program_number when the carriage flags are 0 to 2, the
 * transport stream's location and id when they are 1. */
typedef struct tabrix_metadata_pointer_dr_s {
    uint16_t i_metadata_application_format;             /* metadata_application_format */
    uint32_t i_metadata_application_format_identifier;  /* with the format 0xffff */
    uint8_t i_metadata_format;                          /* metadata_format */
    uint32_t i_metadata_format_identifier;              /* with the format 0xff */
    uint8_t i_metadata_service_id;                      /* metadata_service_id */
    bool b_metadata_locator_record;                     /* metadata_locator_record_flag */
    uint8_t i_mpeg_carriage_flags;                      /* MPEG_carriage_flags, 2 bits */
    uint8_t i_metadata_locator_record_length;           /* 0 to 249 */
    uint8_t i_metadata_locator_record[249];             /* metadata_locator_record_byte */
    uint16_t i_program_number;                          /* program_number */
    uint16_t i_transport_stream_location;               /* transport_stream_location */
    uint16_t i_transport_stream_id;                     /* transport_stream_id */
    uint8_t i_private_data_length;                      /* 0 to 250 */
    uint8_t i_private_data[250];                        /* private_data_byte */
} tabrix_metadata_pointer_dr_t;

/* Metadata_descriptor. The identifiers as in the metadata pointer; the
 * service identification record with the DSM-CC flag; by the decoder config
 * flags: 1 the decoder_config bytes, 3 the dec_config_identification_record
 * bytes, 5 and 6 the reserved data bytes, all in i_decoder_config, and 4 a
 * decoder_config_metadata_service_id; then private data bytes. */
typedef struct tabrix_metadata_dr_s {
    uint16_t i_metadata_application_format;             /* metadata_application_format */
    uint32_t i_metadata_application_format_identifier;  /* with the format 0xffff */
    uint8_t i_metadata_format;                          /* metadata_format */
    uint32_t i_metadata_format_identifier;              /* with the format 0xff */
    uint8_t i_metadata_service_id;                      /* metadata_service_id */
    uint8_t i_decoder_config_flags;                     /* decoder_config_flags, 3 bits */
    bool b_dsm_cc;                                      /* DSM-CC_flag */
    uint8_t i_service_identification_length;            /* 0 to 249 */
    uint8_t i_service_identification_record[249];       /* service_identification_record_byte */
    uint8_t i_decoder_config_length;                    /* 0 to 249 */
    uint8_t i_decoder_config[249];
    uint8_t i_decoder_config_metadata_service_id;       /* with the flags 4 */
    uint8_t i_private_data_length;                      /* 0 to 250 */
    uint8_t i_private_data[250];                        /* private_data_byte */
} tabrix_metadata_dr_t;

/* Metadata_STD_descriptor. */
typedef struct tabrix_metadata_std_dr_s {
    uint32_t i_metadata_input_leak_rate;   /* 22 bits, units of 400 bit/s */
    uint32_t i_metadata_buffer_size;       /* 22 bits, units of 1024 bytes */
    uint32_t i_metadata_output_leak_rate;  /* 22 bits, units of 400 bit/s */
} tabrix_metadata_std_dr_t;

/* The decoders give the decoded form, cached in the descriptor and owned by
 * it (a second call returns the same record; the record starts zero-filled,
 * fields the payload does not carry read 0), or null for a null descriptor,
 * another tag, a payload shorter than the fields and records it announces
 * (metadata STD: other than 9 bytes), or out of memory.
 *
 * The generators give a new descriptor owned by the caller holding the
 * fields the record's formats and flags call for, reserved bits set, fields
 * cut to their widths, lengths above their arrays' capacity lowered in the
 * caller's record first; with b_duplicate it carries a copy of the record
 * as its decoded form. Null when the whole exceeds 255 bytes or on out of
 * memory. */
TABRIX_API tabrix_content_labeling_dr_t *tabrix_DecodeContentLabelingDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenContentLabelingDr(tabrix_content_labeling_dr_t *p_decoded, bool b_duplicate);
TABRIX_API tabrix_metadata_pointer_dr_t *tabrix_DecodeMetadataPointerDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenMetadataPointerDr(tabrix_metadata_pointer_dr_t *p_decoded, bool b_duplicate);
TABRIX_API tabrix_metadata_dr_t *tabrix_DecodeMetadataDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenMetadataDr(tabrix_metadata_dr_t *p_decoded, bool b_duplicate);
TABRIX_API tabrix_metadata_std_dr_t *tabrix_DecodeMetadataSTDDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenMetadataSTDDr(tabrix_metadata_std_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
