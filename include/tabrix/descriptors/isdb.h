/* The descriptors of ARIB STD-B10 (ISDB) that the program map tables and SI
 * tables of ISDB streams carry: digital copy control (0xc1), audio component
 * (0xc4), data content (0xc7), video decode control (0xc8), TS information
 * (0xcd), logo transmission (0xcf), event group (0xd6), access control
 * (0xf6), terrestrial delivery system (0xfa), partial reception (0xfb), data
 * component (0xfd), system management (0xfe), series (0xd5) and
 * broadcaster name (0xd8).
 *
 * Text fields (ARIB STD-B24 8-unit strings) are kept as their bytes; the
 * text API (tabrix/text.h) turns them into UTF-8. Each decoder returns the
 * decoded form (cached in the descriptor and released with it), or null for
 * a null descriptor, another tag, a payload its layout refuses, or out of
 * memory. Each generator returns a new descriptor (with a copy of the
 * record attached when b_duplicate), or null when the record does not fit
 * one descriptor or out of memory. The b_ fields are 0 or 1. */
#ifndef TABRIX_DESCRIPTORS_ISDB_H
#define TABRIX_DESCRIPTORS_ISDB_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* data_component_descriptor (0xfd): the data coding and its additional
 * information (kept as bytes). */
typedef struct tabrix_isdb_data_component_dr_s {
    uint16_t i_data_component_id;
    uint8_t i_info_length;
    uint8_t i_additional_data_component_info[253];
} tabrix_isdb_data_component_dr_t;
TABRIX_API tabrix_isdb_data_component_dr_t *tabrix_DecodeIsdbDataComponentDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbDataComponentDr(tabrix_isdb_data_component_dr_t *p_decoded,
                                                              bool b_duplicate);

/* digital_copy_control_descriptor (0xc1): the control of the service or
 * event and, when b_component_control_flag, that of each component. */
typedef struct tabrix_isdb_copy_control_component_s {
    uint8_t i_component_tag;
    uint8_t i_digital_recording_control_data; /* 2 bits */
    bool b_maximum_bitrate_flag;
    uint8_t i_user_defined;                   /* 4 bits */
    uint8_t i_maximum_bitrate;                /* when b_maximum_bitrate_flag */
} tabrix_isdb_copy_control_component_t;
typedef struct tabrix_isdb_digital_copy_control_dr_s {
    uint8_t i_digital_recording_control_data; /* 2 bits */
    bool b_maximum_bitrate_flag;
    bool b_component_control_flag;
    uint8_t i_user_defined;                   /* 4 bits */
    uint8_t i_maximum_bitrate;                /* when b_maximum_bitrate_flag */
    uint8_t i_component_count;                /* when b_component_control_flag */
    tabrix_isdb_copy_control_component_t component[126];
} tabrix_isdb_digital_copy_control_dr_t;
TABRIX_API tabrix_isdb_digital_copy_control_dr_t *tabrix_DecodeIsdbDigitalCopyControlDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbDigitalCopyControlDr(tabrix_isdb_digital_copy_control_dr_t *p_decoded,
                                                                   bool b_duplicate);

/* access_control_descriptor (0xf6). */
typedef struct tabrix_isdb_access_control_dr_s {
    uint16_t i_ca_system_id;
    uint8_t i_transmission_type; /* 3 bits */
    uint16_t i_pid;              /* 13 bits */
    uint8_t i_private_data_length;
    uint8_t i_private_data[251];
} tabrix_isdb_access_control_dr_t;
TABRIX_API tabrix_isdb_access_control_dr_t *tabrix_DecodeIsdbAccessControlDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbAccessControlDr(tabrix_isdb_access_control_dr_t *p_decoded,
                                                              bool b_duplicate);

/* audio_component_descriptor (0xc4); the second language when
 * b_es_multi_lingual_flag. */
typedef struct tabrix_isdb_audio_component_dr_s {
    uint8_t i_stream_content;    /* 4 bits */
    uint8_t i_component_type;
    uint8_t i_component_tag;
    uint8_t i_stream_type;
    uint8_t i_simulcast_group_tag;
    bool b_es_multi_lingual_flag;
    bool b_main_component_flag;
    uint8_t i_quality_indicator; /* 2 bits */
    uint8_t i_sampling_rate;     /* 3 bits */
    uint8_t i_iso_639_language_code[3];
    uint8_t i_iso_639_language_code_2[3];
    uint8_t i_text_length;
    uint8_t i_text[246];
} tabrix_isdb_audio_component_dr_t;
TABRIX_API tabrix_isdb_audio_component_dr_t *tabrix_DecodeIsdbAudioComponentDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbAudioComponentDr(tabrix_isdb_audio_component_dr_t *p_decoded,
                                                               bool b_duplicate);

/* data_content_descriptor (0xc7): the selector bytes, the component tags
 * referred to and the text. */
typedef struct tabrix_isdb_data_content_dr_s {
    uint16_t i_data_component_id;
    uint8_t i_entry_component;
    uint8_t i_selector_length;
    uint8_t i_selector[245];
    uint8_t i_num_of_component_ref;
    uint8_t i_component_ref[245];
    uint8_t i_iso_639_language_code[3];
    uint8_t i_text_length;
    uint8_t i_text[245];
} tabrix_isdb_data_content_dr_t;
TABRIX_API tabrix_isdb_data_content_dr_t *tabrix_DecodeIsdbDataContentDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbDataContentDr(tabrix_isdb_data_content_dr_t *p_decoded, bool b_duplicate);

/* event_group_descriptor (0xd6): the events of the group and, for the
 * relays and moves to other networks (group types 4 and 5), those of other
 * networks; the other group types end in private data bytes. */
typedef struct tabrix_isdb_group_event_s {
    uint16_t i_service_id;
    uint16_t i_event_id;
} tabrix_isdb_group_event_t;
typedef struct tabrix_isdb_other_network_event_s {
    uint16_t i_original_network_id;
    uint16_t i_transport_stream_id;
    uint16_t i_service_id;
    uint16_t i_event_id;
} tabrix_isdb_other_network_event_t;
typedef struct tabrix_isdb_event_group_dr_s {
    uint8_t i_group_type;  /* 4 bits */
    uint8_t i_event_count; /* 4 bits */
    tabrix_isdb_group_event_t event[15];
    uint8_t i_other_network_count; /* group types 4 and 5 */
    tabrix_isdb_other_network_event_t other_network_event[31];
    uint8_t i_private_data_length; /* the other group types */
    uint8_t i_private_data[254];
} tabrix_isdb_event_group_dr_t;
TABRIX_API tabrix_isdb_event_group_dr_t *tabrix_DecodeIsdbEventGroupDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbEventGroupDr(tabrix_isdb_event_group_dr_t *p_decoded, bool b_duplicate);

/* logo_transmission_descriptor (0xcf): by logo_transmission_type, the logo
 * id, version and download data id (type 1), the logo id (type 2), or the
 * bytes after the type (type 3: the logo characters; other types: reserved
 * bytes). */
typedef struct tabrix_isdb_logo_transmission_dr_s {
    uint8_t i_logo_transmission_type;
    uint16_t i_logo_id;          /* 9 bits, types 1 and 2 */
    uint16_t i_logo_version;     /* 12 bits, type 1 */
    uint16_t i_download_data_id; /* type 1 */
    uint8_t i_length;            /* the other types */
    uint8_t i_data[254];
} tabrix_isdb_logo_transmission_dr_t;
TABRIX_API tabrix_isdb_logo_transmission_dr_t *tabrix_DecodeIsdbLogoTransmissionDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbLogoTransmissionDr(tabrix_isdb_logo_transmission_dr_t *p_decoded,
                                                                 bool b_duplicate);

/* video_decode_control_descriptor (0xc8). */
typedef struct tabrix_isdb_video_decode_control_dr_s {
    bool b_still_picture_flag;
    bool b_sequence_end_code_flag;
    uint8_t i_video_encode_format; /* 4 bits */
} tabrix_isdb_video_decode_control_dr_t;
TABRIX_API tabrix_isdb_video_decode_control_dr_t *tabrix_DecodeIsdbVideoDecodeControlDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbVideoDecodeControlDr(tabrix_isdb_video_decode_control_dr_t *p_decoded,
                                                                   bool b_duplicate);

/* TS_information_descriptor (0xcd): the TS name and, per transmission type,
 * its services: those of type[i] are i_service_id[i_first_service ...]. */
typedef struct tabrix_isdb_ts_transmission_type_s {
    uint8_t i_transmission_type_info;
    uint8_t i_num_of_service;
    uint8_t i_first_service;
} tabrix_isdb_ts_transmission_type_t;
typedef struct tabrix_isdb_ts_information_dr_s {
    uint8_t i_remote_control_key_id;
    uint8_t i_ts_name_length; /* 6 bits */
    uint8_t i_ts_name[63];
    uint8_t i_transmission_type_count; /* 2 bits */
    tabrix_isdb_ts_transmission_type_t type[3];
    uint8_t i_service_count; /* over all types */
    uint16_t i_service_id[126];
} tabrix_isdb_ts_information_dr_t;
TABRIX_API tabrix_isdb_ts_information_dr_t *tabrix_DecodeIsdbTsInformationDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbTsInformationDr(tabrix_isdb_ts_information_dr_t *p_decoded,
                                                              bool b_duplicate);

/* terrestrial_delivery_system_descriptor (0xfa): frequencies in 1/7 MHz. */
typedef struct tabrix_isdb_terrestrial_delivery_dr_s {
    uint16_t i_area_code;         /* 12 bits */
    uint8_t i_guard_interval;     /* 2 bits */
    uint8_t i_transmission_mode;  /* 2 bits */
    uint8_t i_frequency_count;
    uint16_t i_frequency[126];
} tabrix_isdb_terrestrial_delivery_dr_t;
TABRIX_API tabrix_isdb_terrestrial_delivery_dr_t *tabrix_DecodeIsdbTerrestrialDeliveryDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbTerrestrialDeliveryDr(tabrix_isdb_terrestrial_delivery_dr_t *p_decoded,
                                                                    bool b_duplicate);

/* partial_reception_descriptor (0xfb). */
typedef struct tabrix_isdb_partial_reception_dr_s {
    uint8_t i_service_count;
    uint16_t i_service_id[127];
} tabrix_isdb_partial_reception_dr_t;
TABRIX_API tabrix_isdb_partial_reception_dr_t *tabrix_DecodeIsdbPartialReceptionDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbPartialReceptionDr(tabrix_isdb_partial_reception_dr_t *p_decoded,
                                                                 bool b_duplicate);

/* system_management_descriptor (0xfe): the system management id
 * (broadcasting flag 2 bits, broadcasting identifier 6 bits, additional
 * identification 8 bits) and the additional identification information. */
typedef struct tabrix_isdb_system_management_dr_s {
    uint16_t i_system_management_id;
    uint8_t i_info_length;
    uint8_t i_additional_identification_info[253];
} tabrix_isdb_system_management_dr_t;
TABRIX_API tabrix_isdb_system_management_dr_t *tabrix_DecodeIsdbSystemManagementDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbSystemManagementDr(tabrix_isdb_system_management_dr_t *p_decoded,
                                                                 bool b_duplicate);

/* series_descriptor (0xd5): expire_date is an MJD, read when
 * b_expire_date_valid_flag. */
typedef struct tabrix_isdb_series_dr_s {
    uint16_t i_series_id;
    uint8_t i_repeat_label;    /* 4 bits */
    uint8_t i_program_pattern; /* 3 bits */
    bool b_expire_date_valid_flag;
    uint16_t i_expire_date;
    uint16_t i_episode_number;      /* 12 bits */
    uint16_t i_last_episode_number; /* 12 bits */
    uint8_t i_series_name_length;
    uint8_t i_series_name[247];
} tabrix_isdb_series_dr_t;
TABRIX_API tabrix_isdb_series_dr_t *tabrix_DecodeIsdbSeriesDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbSeriesDr(tabrix_isdb_series_dr_t *p_decoded, bool b_duplicate);

/* broadcaster_name_descriptor (0xd8): the whole payload is the name. */
typedef struct tabrix_isdb_broadcaster_name_dr_s {
    uint8_t i_length;
    uint8_t i_name[255];
} tabrix_isdb_broadcaster_name_dr_t;
TABRIX_API tabrix_isdb_broadcaster_name_dr_t *tabrix_DecodeIsdbBroadcasterNameDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbBroadcasterNameDr(tabrix_isdb_broadcaster_name_dr_t *p_decoded,
                                                                bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
