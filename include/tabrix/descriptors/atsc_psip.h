/* The descriptors of ATSC A/65 (PSIP) and A/52 Annex G that the program map
 * and PSIP tables of ATSC streams carry: stuffing (0x80), content advisory (0x87),
 * time-shifted service (0xa2), component name (0xa3), DCC departing and
 * arriving request (0xa8, 0xa9), redistribution control (0xaa), genre
 * (0xab), ATSC private information (0xad) and E-AC-3 audio (0xcc).
 *
 * Multiple string structures (A/65 §6.10) are kept as their bytes. Each
 * decoder returns the decoded form (cached in the descriptor and released
 * with it), or null for a null descriptor, another tag, a payload its
 * layout refuses, or out of memory. Each generator returns a new descriptor
 * (with a copy of the record attached when b_duplicate), or null when the
 * record does not fit one descriptor or out of memory. The b_ fields are 0
 * or 1. */
#ifndef TABRIX_DESCRIPTORS_ATSC_PSIP_H
#define TABRIX_DESCRIPTORS_ATSC_PSIP_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* stuffing_descriptor of the PSIP tables (0x80): its bytes as they stand
 * (every length is accepted). */
typedef struct tabrix_atsc_stuffing_dr_s {
    uint8_t i_length;                /* descriptor_length */
    uint8_t i_bytes[255];
} tabrix_atsc_stuffing_dr_t;
TABRIX_API tabrix_atsc_stuffing_dr_t *tabrix_DecodeAtscStuffingDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenAtscStuffingDr(tabrix_atsc_stuffing_dr_t *p_decoded, bool b_duplicate);

/* content_advisory_descriptor (0x87): rating regions, each with its rated
 * dimensions and its rating description (a multiple string structure). A
 * region's dimensions are dimension[i_first_dimension ...], its
 * description i_descriptions[i_description_offset ...]. */
typedef struct tabrix_atsc_rated_dimension_s {
    uint8_t i_rating_dimension_j;
    uint8_t i_rating_value;          /* 4 bits */
} tabrix_atsc_rated_dimension_t;
typedef struct tabrix_atsc_rating_region_s {
    uint8_t i_rating_region;
    uint8_t i_rated_dimensions;
    uint8_t i_first_dimension;
    uint8_t i_description_offset;
    uint8_t i_rating_description_length;
} tabrix_atsc_rating_region_t;
typedef struct tabrix_content_advisory_dr_s {
    uint8_t i_rating_region_count;   /* 6 bits; regions used */
    tabrix_atsc_rating_region_t region[63];
    uint8_t i_number_of_dimensions;  /* dimensions used, over all regions */
    tabrix_atsc_rated_dimension_t dimension[126];
    uint8_t i_descriptions_length;   /* bytes used */
    uint8_t i_descriptions[252];
} tabrix_content_advisory_dr_t;
TABRIX_API tabrix_content_advisory_dr_t *tabrix_DecodeContentAdvisoryDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenContentAdvisoryDr(tabrix_content_advisory_dr_t *p_decoded, bool b_duplicate);

/* time_shifted_service_descriptor (0xa2). */
typedef struct tabrix_atsc_time_shifted_s {
    uint16_t i_time_shift;           /* 10 bits, minutes */
    uint16_t i_major_channel_number; /* 10 bits */
    uint16_t i_minor_channel_number; /* 10 bits */
} tabrix_atsc_time_shifted_t;
typedef struct tabrix_atsc_time_shifted_service_dr_s {
    uint8_t i_number_of_services;    /* 5 bits */
    tabrix_atsc_time_shifted_t service[31];
} tabrix_atsc_time_shifted_service_dr_t;
TABRIX_API tabrix_atsc_time_shifted_service_dr_t *tabrix_DecodeAtscTimeShiftedServiceDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenAtscTimeShiftedServiceDr(tabrix_atsc_time_shifted_service_dr_t *p_decoded,
                                                                   bool b_duplicate);

/* component_name_descriptor (0xa3): the whole payload is the multiple
 * string structure of the name. */
typedef struct tabrix_component_name_dr_s {
    uint8_t i_length;
    uint8_t i_component_name[255];
} tabrix_component_name_dr_t;
TABRIX_API tabrix_component_name_dr_t *tabrix_DecodeComponentNameDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenComponentNameDr(tabrix_component_name_dr_t *p_decoded, bool b_duplicate);

/* DCC_departing_request_descriptor (0xa8) and DCC_arriving_request_descriptor
 * (0xa9): a request type and its text (a multiple string structure). */
typedef struct tabrix_dcc_departing_request_dr_s {
    uint8_t i_request_type;
    uint8_t i_text_length;
    uint8_t i_text[253];
} tabrix_dcc_departing_request_dr_t;
typedef struct tabrix_dcc_arriving_request_dr_s {
    uint8_t i_request_type;
    uint8_t i_text_length;
    uint8_t i_text[253];
} tabrix_dcc_arriving_request_dr_t;
TABRIX_API tabrix_dcc_departing_request_dr_t *tabrix_DecodeDCCDepartingRequestDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenDCCDepartingRequestDr(tabrix_dcc_departing_request_dr_t *p_decoded,
                                                                bool b_duplicate);
TABRIX_API tabrix_dcc_arriving_request_dr_t *tabrix_DecodeDCCArrivingRequestDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenDCCArrivingRequestDr(tabrix_dcc_arriving_request_dr_t *p_decoded,
                                                               bool b_duplicate);

/* redistribution_control_descriptor (0xaa): the rc_information bytes. */
typedef struct tabrix_redistribution_control_dr_s {
    uint8_t i_length;
    uint8_t i_rc_information[255];
} tabrix_redistribution_control_dr_t;
TABRIX_API tabrix_redistribution_control_dr_t *tabrix_DecodeRedistributionControlDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenRedistributionControlDr(tabrix_redistribution_control_dr_t *p_decoded,
                                                                  bool b_duplicate);

/* genre_descriptor (0xab): the genre attributes (A/65 Table 6.20). */
typedef struct tabrix_atsc_genre_dr_s {
    uint8_t i_attribute_count;       /* 5 bits */
    uint8_t i_attribute[31];
} tabrix_atsc_genre_dr_t;
TABRIX_API tabrix_atsc_genre_dr_t *tabrix_DecodeAtscGenreDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenAtscGenreDr(tabrix_atsc_genre_dr_t *p_decoded, bool b_duplicate);

/* ATSC_private_information_descriptor (0xad). */
typedef struct tabrix_atsc_private_information_dr_s {
    uint32_t i_format_identifier;
    uint8_t i_length;                /* private data bytes */
    uint8_t i_private_data[251];
} tabrix_atsc_private_information_dr_t;
TABRIX_API tabrix_atsc_private_information_dr_t *tabrix_DecodeAtscPrivateInformationDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenAtscPrivateInformationDr(tabrix_atsc_private_information_dr_t *p_decoded,
                                                                   bool b_duplicate);

/* E-AC-3 audio descriptor of ATSC (0xcc, A/52 Annex G). A field of an
 * absent part (its flag 0) is 0; i_bsid holds the 5 bits as sent, reserved
 * when !b_bsid_flag. */
typedef struct tabrix_atsc_eac3_dr_s {
    int32_t b_bsid_flag;
    int32_t b_mainid_flag;
    int32_t b_asvc_flag;
    int32_t b_mixinfoexists;
    int32_t b_substream1_flag;
    int32_t b_substream2_flag;
    int32_t b_substream3_flag;
    int32_t b_full_service_flag;
    uint8_t i_audio_service_type;    /* 3 bits */
    uint8_t i_number_of_channels;    /* 3 bits */
    int32_t b_language_flag;
    int32_t b_language_flag_2;
    uint8_t i_bsid;                  /* 5 bits */
    uint8_t i_priority;              /* 2 bits */
    uint8_t i_mainid;                /* 3 bits */
    uint8_t i_asvc;
    uint8_t i_substream1, i_substream2, i_substream3;
    uint8_t i_language[3], i_language_2[3];
    uint8_t i_substream1_lang[3], i_substream2_lang[3], i_substream3_lang[3];
    uint8_t i_additional_info_length;
    uint8_t i_additional_info[252];
} tabrix_atsc_eac3_dr_t;
TABRIX_API tabrix_atsc_eac3_dr_t *tabrix_DecodeAtscEac3Dr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenAtscEac3Dr(tabrix_atsc_eac3_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
