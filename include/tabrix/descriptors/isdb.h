/* The descriptors of ARIB STD-B10 (ISDB) that the program map tables and SI
 * tables of ISDB streams carry: digital copy control (0xc1), audio component
 * (0xc4), data content (0xc7), video decode control (0xc8), TS information
 * (0xcd), logo transmission (0xcf), event group (0xd6), access control
 * (0xf6), terrestrial delivery system (0xfa), partial reception (0xfb), data
 * component (0xfd), system management (0xfe), series (0xd5), broadcaster
 * name (0xd8), hierarchical transmission (0xc0), network identification
 * (0xc2), partial TS time (0xc3), hyperlink (0xc5), target region (0xc6),
 * download content (0xc9), CA EMM TS (0xca), CA contract information (0xcb),
 * CA service (0xcc), extended broadcaster (0xce), basic local event (0xd0),
 * reference (0xd1), node relation (0xd2), short node information (0xd3), STC
 * reference (0xd4), SI parameter (0xd7), component group (0xd9), SI prime TS
 * (0xda), board information (0xdb), LDT linkage (0xdc), connected
 * transmission (0xdd), content availability (0xde), carousel compatible
 * composite (0xf7), conditional playback (0xf8), cable TS division system
 * (0xf9) and emergency information (0xfc).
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

/* hierarchical_transmission_descriptor (0xc0). */
typedef struct tabrix_isdb_hierarchical_transmission_dr_s {
    bool b_quality_level;      /* 1: the high quality layer */
    uint16_t i_reference_pid;  /* 13 bits */
} tabrix_isdb_hierarchical_transmission_dr_t;
TABRIX_API tabrix_isdb_hierarchical_transmission_dr_t *tabrix_DecodeIsdbHierarchicalTransmissionDr(
    tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbHierarchicalTransmissionDr(
    tabrix_isdb_hierarchical_transmission_dr_t *p_decoded, bool b_duplicate);

/* network_identification_descriptor (0xc2): the country code, media type
 * and network id, then private data bytes. */
typedef struct tabrix_isdb_network_identification_dr_s {
    uint8_t i_country_code[3];
    uint16_t i_media_type;
    uint16_t i_network_id;
    uint8_t i_private_data_length;
    uint8_t i_private_data[248];
} tabrix_isdb_network_identification_dr_t;
TABRIX_API tabrix_isdb_network_identification_dr_t *tabrix_DecodeIsdbNetworkIdentificationDr(
    tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbNetworkIdentificationDr(tabrix_isdb_network_identification_dr_t *p_decoded,
                                                                      bool b_duplicate);

/* partial_TS_time_descriptor (0xc3): the event start time is an MJD and
 * BCD time of 40 bits, the duration and offset BCD times of 24 bits; the
 * JST time (40 bits) is read when b_jst_time_flag. */
typedef struct tabrix_isdb_partial_ts_time_dr_s {
    uint8_t i_event_version_number;
    uint64_t i_event_start_time;
    uint32_t i_duration;
    uint32_t i_offset;
    bool b_offset_flag;
    bool b_other_descriptor_status;
    bool b_jst_time_flag;
    uint64_t i_jst_time;
} tabrix_isdb_partial_ts_time_dr_t;
TABRIX_API tabrix_isdb_partial_ts_time_dr_t *tabrix_DecodeIsdbPartialTsTimeDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbPartialTsTimeDr(tabrix_isdb_partial_ts_time_dr_t *p_decoded,
                                                              bool b_duplicate);

/* hyperlink_descriptor (0xc5): the linkage and destination types, the
 * selector bytes (their layout follows the destination type) and the
 * private data bytes after them. */
typedef struct tabrix_isdb_hyperlink_dr_s {
    uint8_t i_hyper_linkage_type;
    uint8_t i_link_destination_type;
    uint8_t i_selector_length;
    uint8_t i_selector[252];
    uint8_t i_private_data_length;
    uint8_t i_private_data[252];
} tabrix_isdb_hyperlink_dr_t;
TABRIX_API tabrix_isdb_hyperlink_dr_t *tabrix_DecodeIsdbHyperlinkDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbHyperlinkDr(tabrix_isdb_hyperlink_dr_t *p_decoded, bool b_duplicate);

/* target_region_descriptor (0xc6): the region spec type and the bytes of
 * the target region spec (for type 1, the 56-bit prefecture bitmap). */
typedef struct tabrix_isdb_target_region_dr_s {
    uint8_t i_region_spec_type;
    uint8_t i_length;
    uint8_t i_target_region_spec[254];
} tabrix_isdb_target_region_dr_t;
TABRIX_API tabrix_isdb_target_region_dr_t *tabrix_DecodeIsdbTargetRegionDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbTargetRegionDr(tabrix_isdb_target_region_dr_t *p_decoded,
                                                             bool b_duplicate);

/* download_content_descriptor (0xc9): the download, its compatibility
 * descriptor (ISO/IEC 13818-6, kept as the bytes after its 16-bit length)
 * when b_compatibility_flag, its modules when b_module_info_flag (the info
 * of module[i] is i_module_info[i_first_info ...]), private data bytes and,
 * when b_text_info_flag, a language and a text. */
typedef struct tabrix_isdb_download_module_s {
    uint16_t i_module_id;
    uint32_t i_module_size;
    uint8_t i_module_info_length;
    uint8_t i_first_info;
} tabrix_isdb_download_module_t;
typedef struct tabrix_isdb_download_content_dr_s {
    bool b_reboot;
    bool b_add_on;
    bool b_compatibility_flag;
    bool b_module_info_flag;
    bool b_text_info_flag;
    uint32_t i_component_size;
    uint32_t i_download_id;
    uint32_t i_time_out_value_dii;
    uint32_t i_leak_rate; /* 22 bits */
    uint8_t i_component_tag;
    uint8_t i_compatibility_length;
    uint8_t i_compatibility_descriptor[237];
    uint8_t i_module_count;
    tabrix_isdb_download_module_t module[33];
    uint8_t i_module_info_size; /* over all modules */
    uint8_t i_module_info[237];
    uint8_t i_private_data_length;
    uint8_t i_private_data[237];
    uint8_t i_iso_639_language_code[3];
    uint8_t i_text_length;
    uint8_t i_text[237];
} tabrix_isdb_download_content_dr_t;
TABRIX_API tabrix_isdb_download_content_dr_t *tabrix_DecodeIsdbDownloadContentDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbDownloadContentDr(tabrix_isdb_download_content_dr_t *p_decoded,
                                                                bool b_duplicate);

/* CA_EMM_TS_descriptor (0xca): the TS that carries the EMMs, and the power
 * supply period in minutes. */
typedef struct tabrix_isdb_ca_emm_ts_dr_s {
    uint16_t i_ca_system_id;
    uint16_t i_transport_stream_id;
    uint16_t i_original_network_id;
    uint8_t i_power_supply_period;
} tabrix_isdb_ca_emm_ts_dr_t;
TABRIX_API tabrix_isdb_ca_emm_ts_dr_t *tabrix_DecodeIsdbCaEmmTsDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbCaEmmTsDr(tabrix_isdb_ca_emm_ts_dr_t *p_decoded, bool b_duplicate);

/* CA_contract_info_descriptor (0xcb): the components of the contract, the
 * contract verification information (bytes) and the fee name (text). */
typedef struct tabrix_isdb_ca_contract_info_dr_s {
    uint16_t i_ca_system_id;
    uint8_t i_ca_unit_id;          /* 4 bits */
    uint8_t i_num_of_component;    /* 4 bits */
    uint8_t i_component_tag[15];
    uint8_t i_contract_verification_info_length;
    uint8_t i_contract_verification_info[250];
    uint8_t i_fee_name_length;
    uint8_t i_fee_name[250];
} tabrix_isdb_ca_contract_info_dr_t;
TABRIX_API tabrix_isdb_ca_contract_info_dr_t *tabrix_DecodeIsdbCaContractInfoDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbCaContractInfoDr(tabrix_isdb_ca_contract_info_dr_t *p_decoded,
                                                               bool b_duplicate);

/* CA_service_descriptor (0xcc in ISDB streams; ATSC's E-AC-3 elsewhere):
 * the CA system, broadcaster group, message control and service ids. */
typedef struct tabrix_isdb_ca_service_dr_s {
    uint16_t i_ca_system_id;
    uint8_t i_ca_broadcaster_group_id;
    uint8_t i_message_control;
    uint8_t i_service_count;
    uint16_t i_service_id[125];
} tabrix_isdb_ca_service_dr_t;
TABRIX_API tabrix_isdb_ca_service_dr_t *tabrix_DecodeIsdbCaServiceDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbCaServiceDr(tabrix_isdb_ca_service_dr_t *p_decoded, bool b_duplicate);

/* extended_broadcaster_descriptor (0xce): for broadcaster types 1 (digital
 * terrestrial television) and 2 (digital terrestrial sound), the
 * broadcaster id, the affiliation ids, the broadcasters (network and
 * broadcaster id) and private data bytes; for the other types the bytes
 * after the type (reserved). */
typedef struct tabrix_isdb_extended_broadcaster_entry_s {
    uint16_t i_original_network_id;
    uint8_t i_broadcaster_id;
} tabrix_isdb_extended_broadcaster_entry_t;
typedef struct tabrix_isdb_extended_broadcaster_dr_s {
    uint8_t i_broadcaster_type;           /* 4 bits */
    uint16_t i_terrestrial_broadcaster_id; /* or terrestrial sound broadcaster id (type 2) */
    uint8_t i_affiliation_count;           /* 4 bits */
    uint8_t i_affiliation_id[15];
    uint8_t i_broadcaster_count; /* 4 bits */
    tabrix_isdb_extended_broadcaster_entry_t broadcaster[15];
    uint8_t i_private_data_length;
    uint8_t i_private_data[254];
} tabrix_isdb_extended_broadcaster_dr_t;
TABRIX_API tabrix_isdb_extended_broadcaster_dr_t *tabrix_DecodeIsdbExtendedBroadcasterDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbExtendedBroadcasterDr(tabrix_isdb_extended_broadcaster_dr_t *p_decoded,
                                                                    bool b_duplicate);

/* basic_local_event_descriptor (0xd0): by segmentation mode, the NPT start
 * and end times (33 bits, mode 1), the start time and duration (BCD of 24
 * bits, modes 2 to 5, with 12-bit extensions when the information is 10
 * bytes long), or the segmentation information as bytes (mode 0 and modes
 * from 6); then the component tags. */
typedef struct tabrix_isdb_basic_local_event_dr_s {
    uint8_t i_segmentation_mode; /* 4 bits */
    uint8_t i_segmentation_info_length;
    uint64_t i_start_time_npt; /* mode 1 */
    uint64_t i_end_time_npt;   /* mode 1 */
    uint32_t i_start_time;     /* modes 2 to 5 */
    uint32_t i_duration;       /* modes 2 to 5 */
    uint16_t i_start_time_extension; /* modes 2 to 5, info of 10 bytes */
    uint16_t i_duration_extension;   /* modes 2 to 5, info of 10 bytes */
    uint8_t i_segmentation_info[253]; /* mode 0 and modes from 6 */
    uint8_t i_component_count;
    uint8_t i_component_tag[253];
} tabrix_isdb_basic_local_event_dr_t;
TABRIX_API tabrix_isdb_basic_local_event_dr_t *tabrix_DecodeIsdbBasicLocalEventDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbBasicLocalEventDr(tabrix_isdb_basic_local_event_dr_t *p_decoded,
                                                                bool b_duplicate);

/* reference_descriptor (0xd1): the event relation and the nodes referred
 * to. */
typedef struct tabrix_isdb_reference_node_s {
    uint16_t i_reference_node_id;
    uint8_t i_reference_number;
    uint8_t i_last_reference_number;
} tabrix_isdb_reference_node_t;
typedef struct tabrix_isdb_reference_dr_s {
    uint16_t i_information_provider_id;
    uint16_t i_event_relation_id;
    uint8_t i_node_count;
    tabrix_isdb_reference_node_t node[62];
} tabrix_isdb_reference_dr_t;
TABRIX_API tabrix_isdb_reference_dr_t *tabrix_DecodeIsdbReferenceDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbReferenceDr(tabrix_isdb_reference_dr_t *p_decoded, bool b_duplicate);

/* node_relation_descriptor (0xd2): the information provider and event
 * relation are read when b_external_reference_flag. */
typedef struct tabrix_isdb_node_relation_dr_s {
    uint8_t i_reference_type; /* 4 bits */
    bool b_external_reference_flag;
    uint16_t i_information_provider_id;
    uint16_t i_event_relation_id;
    uint16_t i_reference_node_id;
    uint8_t i_reference_number;
} tabrix_isdb_node_relation_dr_t;
TABRIX_API tabrix_isdb_node_relation_dr_t *tabrix_DecodeIsdbNodeRelationDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbNodeRelationDr(tabrix_isdb_node_relation_dr_t *p_decoded,
                                                             bool b_duplicate);
/* short_node_information_descriptor (0xd3): the node's name and a text, in
 * a language. */
typedef struct tabrix_isdb_short_node_information_dr_s {
    uint8_t i_iso_639_language_code[3];
    uint8_t i_node_name_length;
    uint8_t i_node_name[250];
    uint8_t i_text_length;
    uint8_t i_text[250];
} tabrix_isdb_short_node_information_dr_t;
TABRIX_API tabrix_isdb_short_node_information_dr_t *tabrix_DecodeIsdbShortNodeInformationDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbShortNodeInformationDr(tabrix_isdb_short_node_information_dr_t *p_decoded,
                                                                     bool b_duplicate);

/* STC_reference_descriptor (0xd4): the event of another service it refers
 * to when b_external_event_flag, then by STC_reference_mode: an NPT and its
 * STC (mode 1), a time of day (BCD hhmmss, its milliseconds in BCD) and its
 * STC (modes 3 and 5), nothing (mode 0), or the bytes of a reserved mode. */
typedef struct tabrix_isdb_stc_reference_dr_s {
    bool b_external_event_flag;
    uint8_t i_stc_reference_mode;      /* 4 bits */
    uint16_t i_external_event_id;      /* when b_external_event_flag */
    uint16_t i_external_service_id;
    uint16_t i_external_network_id;
    uint64_t i_npt_reference;          /* 33 bits, mode 1 */
    uint32_t i_time_reference;         /* 24 bits, modes 3 and 5 */
    uint16_t i_time_reference_extension; /* 12 bits, modes 3 and 5 */
    uint64_t i_stc_reference;          /* 33 bits, modes 1, 3 and 5 */
    uint8_t i_reserved_length;         /* the other modes */
    uint8_t i_reserved[254];
} tabrix_isdb_stc_reference_dr_t;
TABRIX_API tabrix_isdb_stc_reference_dr_t *tabrix_DecodeIsdbStcReferenceDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbStcReferenceDr(tabrix_isdb_stc_reference_dr_t *p_decoded, bool b_duplicate);

/* The table descriptions of the SI parameter (0xd7) and SI prime TS (0xda)
 * descriptors: per table, its id and its description bytes, those of
 * table[i] being i_description[i_first ... i_first + i_length - 1]. */
typedef struct tabrix_isdb_si_table_s {
    uint8_t i_table_id;
    uint8_t i_length;
    uint8_t i_first;
} tabrix_isdb_si_table_t;
typedef struct tabrix_isdb_si_tables_s {
    uint8_t i_table_count;
    tabrix_isdb_si_table_t table[126];
    uint8_t i_description_length; /* over all tables */
    uint8_t i_description[252];
} tabrix_isdb_si_tables_t;

/* SI_parameter_descriptor (0xd7): update_time is an MJD. */
typedef struct tabrix_isdb_si_parameter_dr_s {
    uint8_t i_parameter_version;
    uint16_t i_update_time;
    tabrix_isdb_si_tables_t tables;
} tabrix_isdb_si_parameter_dr_t;
TABRIX_API tabrix_isdb_si_parameter_dr_t *tabrix_DecodeIsdbSiParameterDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbSiParameterDr(tabrix_isdb_si_parameter_dr_t *p_decoded, bool b_duplicate);

/* SI_prime_TS_descriptor (0xda): update_time is an MJD; one payload holds
 * at most 124 tables and 248 description bytes. */
typedef struct tabrix_isdb_si_prime_ts_dr_s {
    uint8_t i_parameter_version;
    uint16_t i_update_time;
    uint16_t i_si_prime_ts_network_id;
    uint16_t i_si_prime_transport_stream_id;
    tabrix_isdb_si_tables_t tables;
} tabrix_isdb_si_prime_ts_dr_t;
TABRIX_API tabrix_isdb_si_prime_ts_dr_t *tabrix_DecodeIsdbSiPrimeTsDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbSiPrimeTsDr(tabrix_isdb_si_prime_ts_dr_t *p_decoded, bool b_duplicate);

/* component_group_descriptor (0xd9): the groups, their CA units and the
 * component tags of each unit. Group g's units are
 * ca_unit[g.i_first_ca_unit ...] (g.i_num_of_ca_unit of them), unit u's
 * tags i_component_tag[u.i_first_component ...], and the group's text
 * i_text[g.i_first_text ...] (g.i_text_length bytes). */
typedef struct tabrix_isdb_ca_unit_s {
    uint8_t i_ca_unit_id;       /* 4 bits */
    uint8_t i_num_of_component; /* 4 bits */
    uint8_t i_first_component;
} tabrix_isdb_ca_unit_t;
typedef struct tabrix_isdb_component_group_s {
    uint8_t i_component_group_id; /* 4 bits */
    uint8_t i_num_of_ca_unit;     /* 4 bits */
    uint8_t i_first_ca_unit;
    uint8_t i_total_bit_rate;     /* when b_total_bit_rate_flag */
    uint8_t i_text_length;
    uint8_t i_first_text;
} tabrix_isdb_component_group_t;
typedef struct tabrix_isdb_component_group_dr_s {
    uint8_t i_component_group_type; /* 3 bits */
    bool b_total_bit_rate_flag;
    uint8_t i_num_of_group;         /* 4 bits */
    tabrix_isdb_component_group_t group[15];
    uint8_t i_ca_unit_count;        /* over all groups */
    tabrix_isdb_ca_unit_t ca_unit[252];
    uint8_t i_component_count;      /* over all units */
    uint8_t i_component_tag[252];
    uint8_t i_text_bytes;           /* over all groups */
    uint8_t i_text[252];
} tabrix_isdb_component_group_dr_t;
TABRIX_API tabrix_isdb_component_group_dr_t *tabrix_DecodeIsdbComponentGroupDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbComponentGroupDr(tabrix_isdb_component_group_dr_t *p_decoded,
                                                               bool b_duplicate);

/* board_information_descriptor (0xdb): a title and a text. */
typedef struct tabrix_isdb_board_information_dr_s {
    uint8_t i_title_length;
    uint8_t i_title[253];
    uint8_t i_text_length;
    uint8_t i_text[253];
} tabrix_isdb_board_information_dr_t;
TABRIX_API tabrix_isdb_board_information_dr_t *tabrix_DecodeIsdbBoardInformationDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbBoardInformationDr(tabrix_isdb_board_information_dr_t *p_decoded,
                                                                 bool b_duplicate);

/* LDT_linkage_descriptor (0xdc): the service whose linked description table
 * is meant, and the descriptions taken from it. */
typedef struct tabrix_isdb_ldt_description_s {
    uint16_t i_description_id;
    uint8_t i_description_type; /* 4 bits */
    uint8_t i_user_defined;
} tabrix_isdb_ldt_description_t;
typedef struct tabrix_isdb_ldt_linkage_dr_s {
    uint16_t i_original_service_id;
    uint16_t i_transport_stream_id;
    uint16_t i_original_network_id;
    uint8_t i_description_count;
    tabrix_isdb_ldt_description_t description[62];
} tabrix_isdb_ldt_linkage_dr_t;
TABRIX_API tabrix_isdb_ldt_linkage_dr_t *tabrix_DecodeIsdbLdtLinkageDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbLdtLinkageDr(tabrix_isdb_ldt_linkage_dr_t *p_decoded, bool b_duplicate);

/* connected_transmission_descriptor (0xdd): the group of connected
 * transmission, the segment type, the modulation of layers A, B and C, and
 * the additional information (kept as bytes). */
typedef struct tabrix_isdb_connected_transmission_dr_s {
    uint16_t i_connected_transmission_group_id;
    uint8_t i_segment_type;      /* 2 bits */
    uint8_t i_modulation_type_a; /* 2 bits */
    uint8_t i_modulation_type_b; /* 2 bits */
    uint8_t i_modulation_type_c; /* 2 bits */
    uint8_t i_info_length;
    uint8_t i_additional_connected_transmission_info[252];
} tabrix_isdb_connected_transmission_dr_t;
TABRIX_API tabrix_isdb_connected_transmission_dr_t *tabrix_DecodeIsdbConnectedTransmissionDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbConnectedTransmissionDr(tabrix_isdb_connected_transmission_dr_t *p_decoded,
                                                                      bool b_duplicate);

/* content_availability_descriptor (0xde): the flags of the first byte and
 * the reserved bytes after it. */
typedef struct tabrix_isdb_content_availability_dr_s {
    bool b_copy_restriction_mode;
    bool b_image_constraint_token;
    bool b_retention_mode;
    uint8_t i_retention_state; /* 3 bits */
    bool b_encryption_mode;
    uint8_t i_reserved_length;
    uint8_t i_reserved_future_use[254];
} tabrix_isdb_content_availability_dr_t;
TABRIX_API tabrix_isdb_content_availability_dr_t *tabrix_DecodeIsdbContentAvailabilityDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbContentAvailabilityDr(tabrix_isdb_content_availability_dr_t *p_decoded,
                                                                    bool b_duplicate);

/* carousel_compatible_composite_descriptor (0xf7): its sub-descriptors,
 * whose layouts are those of the data carousel's module descriptors (ISO/IEC
 * 13818-6), kept as their type and bytes: those of sub_descriptor[i] are
 * i_bytes[i_first ... i_first + i_length - 1]. */
typedef struct tabrix_isdb_sub_descriptor_s {
    uint8_t i_type;
    uint8_t i_length;
    uint8_t i_first;
} tabrix_isdb_sub_descriptor_t;
typedef struct tabrix_isdb_carousel_compatible_composite_dr_s {
    uint8_t i_sub_descriptor_count;
    tabrix_isdb_sub_descriptor_t sub_descriptor[127];
    uint8_t i_bytes_length; /* over all sub-descriptors */
    uint8_t i_bytes[253];
} tabrix_isdb_carousel_compatible_composite_dr_t;
TABRIX_API tabrix_isdb_carousel_compatible_composite_dr_t *tabrix_DecodeIsdbCarouselCompatibleCompositeDr(
    tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbCarouselCompatibleCompositeDr(
    tabrix_isdb_carousel_compatible_composite_dr_t *p_decoded, bool b_duplicate);

/* conditional_playback_descriptor (0xf8): the layout of access control. */
typedef struct tabrix_isdb_conditional_playback_dr_s {
    uint16_t i_ca_system_id;
    uint8_t i_transmission_type; /* 3 bits */
    uint16_t i_pid;              /* 13 bits */
    uint8_t i_private_data_length;
    uint8_t i_private_data[251];
} tabrix_isdb_conditional_playback_dr_t;
TABRIX_API tabrix_isdb_conditional_playback_dr_t *tabrix_DecodeIsdbConditionalPlaybackDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbConditionalPlaybackDr(tabrix_isdb_conditional_playback_dr_t *p_decoded,
                                                                    bool b_duplicate);

/* cable_TS_division_system_descriptor (0xf9): per transport stream its
 * frequency (BCD, 4 digits of MHz and 4 of their decimals), frame type, outer
 * code, modulation, symbol rate (BCD) and inner code, and when
 * b_future_use_data_flag is 0 the future use data and the services: those of
 * ts[i] are i_future_use_data[i_first_future_use_data ...] and
 * i_service_id[i_first_service ...]. */
typedef struct tabrix_isdb_cable_ts_s {
    uint32_t i_frequency;
    bool b_future_use_data_flag;
    uint8_t i_frame_type;  /* 4 bits */
    uint8_t i_fec_outer;   /* 4 bits */
    uint8_t i_modulation;
    uint32_t i_symbol_rate; /* 28 bits */
    uint8_t i_fec_inner;   /* 4 bits */
    uint8_t i_future_use_data_length; /* when b_future_use_data_flag is 0 */
    uint8_t i_first_future_use_data;
    uint8_t i_number_of_services;     /* when b_future_use_data_flag is 0 */
    uint8_t i_first_service;
} tabrix_isdb_cable_ts_t;
typedef struct tabrix_isdb_cable_ts_division_dr_s {
    uint8_t i_ts_count;
    tabrix_isdb_cable_ts_t ts[23];
    uint8_t i_future_use_data_bytes; /* over all transport streams */
    uint8_t i_future_use_data[242];
    uint8_t i_service_count;         /* over all transport streams */
    uint16_t i_service_id[121];
} tabrix_isdb_cable_ts_division_dr_t;
TABRIX_API tabrix_isdb_cable_ts_division_dr_t *tabrix_DecodeIsdbCableTsDivisionDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbCableTsDivisionDr(tabrix_isdb_cable_ts_division_dr_t *p_decoded,
                                                                bool b_duplicate);

/* emergency_information_descriptor (0xfc): per service, the start or end
 * of the alarm, its level and the areas (12-bit codes) it concerns: those of
 * service[i] are i_area_code[i_first_area_code ...] (i_num_of_area_code of
 * them). */
typedef struct tabrix_isdb_emergency_service_s {
    uint16_t i_service_id;
    bool b_start_end_flag;
    bool b_signal_level;
    uint8_t i_num_of_area_code; /* area_code_length / 2 */
    uint8_t i_first_area_code;
} tabrix_isdb_emergency_service_t;
typedef struct tabrix_isdb_emergency_information_dr_s {
    uint8_t i_service_count;
    tabrix_isdb_emergency_service_t service[63];
    uint8_t i_area_code_count; /* over all services */
    uint16_t i_area_code[125];
} tabrix_isdb_emergency_information_dr_t;
TABRIX_API tabrix_isdb_emergency_information_dr_t *tabrix_DecodeIsdbEmergencyInformationDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenIsdbEmergencyInformationDr(tabrix_isdb_emergency_information_dr_t *p_decoded,
                                                                     bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
