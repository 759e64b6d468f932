/*
 * Descriptors of the DVB extension descriptor (tag 0x7f, ETSI EN 300 468
 * §6.4): the first payload byte is the descriptor_tag_extension, which says
 * what follows (the selector bytes). Each codec takes the descriptors of
 * tag 0x7f whose payload starts with its extension tag and generates them
 * with it.
 *
 * Each decoder returns the decoded form (cached in the descriptor and
 * released with it), or null for a null descriptor, another tag or
 * extension tag, a payload the layout refuses, or out of memory. Each
 * generator returns a new descriptor (null on out of memory or where it
 * says it refuses the record); reserved bits are written as 1. With
 * b_duplicate the new descriptor carries a copy of the record. The caller
 * keeps p_decoded.
 */
#ifndef TABRIX_DESCRIPTORS_DVB_EXTENSION_H
#define TABRIX_DESCRIPTORS_DVB_EXTENSION_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* T2_delivery_system_descriptor (extension 0x04, §6.4.6.3): plp_id and
 * T2_system_id, then, when the descriptor goes on, the transmission
 * parameters and the cells. Each cell's centre frequencies (one, or with
 * tfs_flag a list) and subcells are kept in the shared arrays frequency[]
 * and subcell[], the cell naming its first and count. Frequencies are in
 * units of 10 Hz. Selector bytes fewer than 3, or 4, or cells that run
 * past the payload or beyond the arrays, are refused. */
typedef struct tabrix_t2_subcell_s {
    uint8_t i_cell_id_extension;
    uint32_t i_transposer_frequency;
} tabrix_t2_subcell_t;

typedef struct tabrix_t2_cell_s {
    uint16_t i_cell_id;
    uint8_t i_first_frequency, i_number_of_frequencies; /* into frequency[] */
    uint8_t i_first_subcell, i_number_of_subcells;      /* into subcell[] */
} tabrix_t2_cell_t;

typedef struct tabrix_t2_delivery_system_dr_s {
    uint8_t i_plp_id;
    uint16_t i_t2_system_id;
    int32_t b_extended;           /* 0: plp_id and T2_system_id alone */
    uint8_t i_siso_miso;          /* 2 bits */
    uint8_t i_bandwidth;          /* 4 bits */
    uint8_t i_guard_interval;     /* 3 bits */
    uint8_t i_transmission_mode;  /* 3 bits */
    int32_t b_other_frequency_flag;
    int32_t b_tfs_flag;
    uint8_t i_number_of_cells;    /* 0 to 35 */
    tabrix_t2_cell_t cell[35];
    uint8_t i_number_of_frequencies; /* 0 to 61 */
    uint32_t frequency[61];
    uint8_t i_number_of_subcells; /* 0 to 49 */
    tabrix_t2_subcell_t subcell[49];
} tabrix_t2_delivery_system_dr_t;

TABRIX_API tabrix_t2_delivery_system_dr_t *tabrix_DecodeT2DeliverySystemDr(tabrix_descriptor_t *p_descriptor);
/* Refuses a record whose cells name entries outside its arrays, a cell of
 * other than one frequency without tfs_flag, or one that does not fit. */
TABRIX_API tabrix_descriptor_t *tabrix_GenT2DeliverySystemDr(tabrix_t2_delivery_system_dr_t *p_decoded,
                                                             bool b_duplicate);

/* supplementary_audio_descriptor (extension 0x06, §6.4.12): mix_type,
 * editorial_classification, an optional language and private data. */
typedef struct tabrix_supplementary_audio_dr_s {
    uint8_t i_mix_type;                 /* 1 bit */
    uint8_t i_editorial_classification; /* 5 bits */
    int32_t b_language_code_present;
    uint8_t i_iso_639_language_code[3];
    uint8_t i_private_data_length;
    uint8_t i_private_data[253];
} tabrix_supplementary_audio_dr_t;

TABRIX_API tabrix_supplementary_audio_dr_t *tabrix_DecodeSupplementaryAudioDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenSupplementaryAudioDr(tabrix_supplementary_audio_dr_t *p_decoded,
                                                               bool b_duplicate);

/* message_descriptor (extension 0x08, §6.4.7): message_id, language and
 * the text (its bytes as broadcast). */
typedef struct tabrix_message_dr_s {
    uint8_t i_message_id;
    uint8_t i_iso_639_language_code[3];
    uint8_t i_text_length;
    uint8_t i_text[250];
} tabrix_message_dr_t;

TABRIX_API tabrix_message_dr_t *tabrix_DecodeMessageDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenMessageDr(tabrix_message_dr_t *p_decoded, bool b_duplicate);

/* service_relocated_descriptor (extension 0x0b, §6.4.11). */
typedef struct tabrix_service_relocated_dr_s {
    uint16_t i_old_original_network_id;
    uint16_t i_old_transport_stream_id;
    uint16_t i_old_service_id;
} tabrix_service_relocated_dr_t;

TABRIX_API tabrix_service_relocated_dr_t *tabrix_DecodeServiceRelocatedDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenServiceRelocatedDr(tabrix_service_relocated_dr_t *p_decoded,
                                                             bool b_duplicate);

/* C2_delivery_system_descriptor (extension 0x0d, §6.4.6.1): the tuning
 * frequency in Hz. */
typedef struct tabrix_c2_delivery_system_dr_s {
    uint8_t i_plp_id;
    uint8_t i_data_slice_id;
    uint32_t i_c2_system_tuning_frequency;
    uint8_t i_c2_system_tuning_frequency_type; /* 2 bits */
    uint8_t i_active_ofdm_symbol_duration;     /* 3 bits */
    uint8_t i_guard_interval;                  /* 3 bits */
} tabrix_c2_delivery_system_dr_t;

TABRIX_API tabrix_c2_delivery_system_dr_t *tabrix_DecodeC2DeliverySystemDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenC2DeliverySystemDr(tabrix_c2_delivery_system_dr_t *p_decoded,
                                                             bool b_duplicate);

/* T2MI_descriptor (extension 0x11, §6.4.14), the reserved bytes after it kept. */
typedef struct tabrix_t2mi_dr_s {
    uint8_t i_t2mi_stream_id;            /* 3 bits */
    uint8_t i_num_t2mi_streams_minus_one; /* 3 bits */
    int32_t b_pcr_iscr_common_clock_flag;
    uint8_t i_reserved_length;
    uint8_t i_reserved[251];
} tabrix_t2mi_dr_t;

TABRIX_API tabrix_t2mi_dr_t *tabrix_DecodeT2MIDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenT2MIDr(tabrix_t2mi_dr_t *p_decoded, bool b_duplicate);

/* Descriptors of a code and bytes: DTS_Neural_descriptor (extension 0x0f,
 * §G.2: config_id and additional_info) and CI_ancillary_data_descriptor
 * (extension 0x14, §6.4.2: no code, the bytes). */
typedef struct tabrix_dts_neural_dr_s {
    uint8_t i_config_id;
    uint8_t i_additional_info_length;
    uint8_t i_additional_info[253];
} tabrix_dts_neural_dr_t;

TABRIX_API tabrix_dts_neural_dr_t *tabrix_DecodeDTSNeuralDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenDTSNeuralDr(tabrix_dts_neural_dr_t *p_decoded, bool b_duplicate);

/* DTS-HD_descriptor (extension 0x0e, EN 300 468 Annex G): the substreams
 * that the flags announce, in their order (core, then substreams 0 to 3),
 * each with its substream_info, then the additional_info bytes. The loop of
 * a substream_info's assets runs num_assets times, as the syntax table
 * writes it; a substream_length that is not the size of the substream_info
 * so read refuses the descriptor. */
typedef struct tabrix_dts_hd_asset_s {
    uint8_t i_asset_construction;      /* 5 bits */
    int32_t b_vbr_flag;
    int32_t b_post_encode_br_scaling_flag;
    int32_t b_component_type_flag;
    int32_t b_language_code_flag;
    uint16_t i_bit_rate;               /* 13 bits */
    uint8_t i_component_type;          /* with its flag */
    uint8_t i_iso_639_language_code[3]; /* with its flag */
} tabrix_dts_hd_asset_t;

typedef struct tabrix_dts_hd_substream_s {
    int32_t b_present;                 /* substream_core_flag, substream_0_flag ... substream_3_flag */
    uint8_t i_num_assets;              /* 3 bits */
    uint8_t i_channel_count;           /* 5 bits */
    int32_t b_lfe_flag;
    uint8_t i_sampling_frequency;      /* 4 bits */
    int32_t b_sample_resolution;
    tabrix_dts_hd_asset_t asset[7];
} tabrix_dts_hd_substream_t;

typedef struct tabrix_dts_hd_dr_s {
    tabrix_dts_hd_substream_t substream[5]; /* core, substreams 0, 1, 2 and 3 */
    uint8_t i_additional_info_length;
    uint8_t i_additional_info[253];
} tabrix_dts_hd_dr_t;

/* Null, besides the usual cases, for a substream_info cut or of another
 * length than its substream_length. The generator writes each
 * substream_length from the record; it refuses more than 255 bytes. */
TABRIX_API tabrix_dts_hd_dr_t *tabrix_DecodeDTSHDDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenDTSHDDr(tabrix_dts_hd_dr_t *p_decoded, bool b_duplicate);

typedef struct tabrix_ci_ancillary_data_dr_s {
    uint8_t i_ancillary_data_length;
    uint8_t i_ancillary_data[254];
} tabrix_ci_ancillary_data_dr_t;

TABRIX_API tabrix_ci_ancillary_data_dr_t *tabrix_DecodeCIAncillaryDataDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenCIAncillaryDataDr(tabrix_ci_ancillary_data_dr_t *p_decoded,
                                                            bool b_duplicate);

/* A target region (EN 300 468, target_region_descriptor and
 * service_prominence_descriptor): an optional country of its own, and the
 * region codes of its depth (0: the country alone; 1: primary; 2: and
 * secondary; 3: and tertiary). */
typedef struct tabrix_target_region_s {
    int32_t b_country_code_flag;
    uint8_t i_country_code[3];        /* when b_country_code_flag */
    uint8_t i_region_depth;           /* 2 bits */
    uint8_t i_primary_region_code;    /* depth 1 to 3 */
    uint8_t i_secondary_region_code;  /* depth 2 to 3 */
    uint16_t i_tertiary_region_code;  /* depth 3 */
} tabrix_target_region_t;

/* target_region_descriptor (extension 0x09): the country code, then the
 * regions (up to 251, the most a payload carries). */
typedef struct tabrix_target_region_dr_s {
    uint8_t i_country_code[3];
    uint8_t i_number_of_regions;
    tabrix_target_region_t region[251];
} tabrix_target_region_dr_t;

TABRIX_API tabrix_target_region_dr_t *tabrix_DecodeTargetRegionDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenTargetRegionDr(tabrix_target_region_dr_t *p_decoded, bool b_duplicate);

/* target_region_name_descriptor (extension 0x0a): country and language,
 * then the named regions (up to 124); each region's name bytes as
 * broadcast (at most 63). Every region carries its primary code. */
typedef struct tabrix_target_region_name_s {
    uint8_t i_region_depth;          /* 2 bits, 1 to 3 */
    uint8_t i_region_name_length;    /* 6 bits */
    uint8_t i_region_name[63];
    uint8_t i_primary_region_code;
    uint8_t i_secondary_region_code; /* depth 2 to 3 */
    uint16_t i_tertiary_region_code; /* depth 3 */
} tabrix_target_region_name_t;

typedef struct tabrix_target_region_name_dr_s {
    uint8_t i_country_code[3];
    uint8_t i_iso_639_language_code[3];
    uint8_t i_number_of_regions;
    tabrix_target_region_name_t region[124];
} tabrix_target_region_name_dr_t;

TABRIX_API tabrix_target_region_name_dr_t *tabrix_DecodeTargetRegionNameDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenTargetRegionNameDr(tabrix_target_region_name_dr_t *p_decoded,
                                                             bool b_duplicate);

/* network_change_notify_descriptor (extension 0x07): cells, each with its
 * changes; the changes of all cells are kept in change[], each cell naming
 * its first and count. start_time_of_change is MJD and BCD UTC (40 bits),
 * change_duration BCD hhmmss (24 bits). A cell whose loop does not hold
 * whole changes is refused. */
typedef struct tabrix_network_change_s {
    uint8_t i_network_change_id;
    uint8_t i_network_change_version;
    uint64_t i_start_time_of_change;
    uint32_t i_change_duration;
    uint8_t i_receiver_category; /* 3 bits */
    int32_t b_invariant_ts_present;
    uint8_t i_change_type;       /* 4 bits */
    uint8_t i_message_id;
    uint16_t i_invariant_ts_tsid; /* when b_invariant_ts_present */
    uint16_t i_invariant_ts_onid;
} tabrix_network_change_t;

typedef struct tabrix_network_change_cell_s {
    uint16_t i_cell_id;
    uint8_t i_first_change, i_number_of_changes; /* into change[] */
} tabrix_network_change_cell_t;

typedef struct tabrix_network_change_notify_dr_s {
    uint8_t i_number_of_cells;   /* 0 to 84 */
    tabrix_network_change_cell_t cell[84];
    uint8_t i_number_of_changes; /* 0 to 20 */
    tabrix_network_change_t change[20];
} tabrix_network_change_notify_dr_t;

TABRIX_API tabrix_network_change_notify_dr_t *tabrix_DecodeNetworkChangeNotifyDr(tabrix_descriptor_t *p_descriptor);
/* Refuses a record whose cells name changes outside change[]. */
TABRIX_API tabrix_descriptor_t *tabrix_GenNetworkChangeNotifyDr(tabrix_network_change_notify_dr_t *p_decoded,
                                                                bool b_duplicate);

/* image_icon_descriptor (extension 0x00): the first descriptor of an icon
 * (descriptor_number 0) carries its transport mode, position and type,
 * then the icon data (mode 0) or its URL (mode 1) in data[]; the following
 * ones carry data alone. Bytes after the layout are refused. */
typedef struct tabrix_image_icon_dr_s {
    uint8_t i_descriptor_number;      /* 4 bits */
    uint8_t i_last_descriptor_number; /* 4 bits */
    uint8_t i_icon_id;                /* 3 bits */
    uint8_t i_icon_transport_mode;    /* 2 bits, descriptor 0 */
    int32_t b_position_flag;
    uint8_t i_coordinate_system;      /* 3 bits, with b_position_flag */
    uint16_t i_icon_horizontal_origin; /* 12 bits */
    uint16_t i_icon_vertical_origin;   /* 12 bits */
    uint8_t i_icon_type_length;
    uint8_t i_icon_type[251];
    uint8_t i_data_length;  /* icon_data_length or url_length */
    uint8_t i_data[251];
} tabrix_image_icon_dr_t;

TABRIX_API tabrix_image_icon_dr_t *tabrix_DecodeImageIconDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenImageIconDr(tabrix_image_icon_dr_t *p_decoded, bool b_duplicate);

/* SH_delivery_system_descriptor (extension 0x05): diversity_mode, then the
 * modulations (up to 84), each TDM (modulation_type 0) or OFDM (1) with
 * the fields of its kind, and its interleaver when present (type 0: the
 * complete one; type 1: common_multiplier alone). */
typedef struct tabrix_sh_modulation_s {
    uint8_t i_modulation_type; /* 1 bit: 0 TDM, 1 OFDM */
    int32_t b_interleaver_presence;
    uint8_t i_interleaver_type; /* 1 bit */
    /* TDM */
    uint8_t i_polarization;    /* 2 bits */
    uint8_t i_roll_off;        /* 2 bits */
    uint8_t i_modulation_mode; /* 2 bits */
    uint8_t i_code_rate;       /* 4 bits (both kinds) */
    uint8_t i_symbol_rate;     /* 5 bits */
    /* OFDM */
    uint8_t i_bandwidth;                   /* 3 bits */
    uint8_t i_priority;                    /* 1 bit */
    uint8_t i_constellation_and_hierarchy; /* 3 bits */
    uint8_t i_guard_interval;              /* 2 bits */
    uint8_t i_transmission_mode;           /* 2 bits */
    int32_t b_common_frequency;
    /* interleaver */
    uint8_t i_common_multiplier;   /* 6 bits */
    uint8_t i_nof_late_taps;       /* 6 bits, type 0 */
    uint8_t i_nof_slices;          /* 6 bits, type 0 */
    uint8_t i_slice_distance;      /* type 0 */
    uint8_t i_non_late_increments; /* 6 bits, type 0 */
} tabrix_sh_modulation_t;

typedef struct tabrix_sh_delivery_system_dr_s {
    uint8_t i_diversity_mode; /* 4 bits */
    uint8_t i_number_of_modulations;
    tabrix_sh_modulation_t modulation[84];
} tabrix_sh_delivery_system_dr_t;

TABRIX_API tabrix_sh_delivery_system_dr_t *tabrix_DecodeSHDeliverySystemDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenSHDeliverySystemDr(tabrix_sh_delivery_system_dr_t *p_decoded,
                                                             bool b_duplicate);

/* URI_linkage_descriptor (extension 0x13): the linkage type, the URI, the
 * min_polling_interval of types 0x00 and 0x01, and the private data. */
typedef struct tabrix_uri_linkage_dr_s {
    uint8_t i_uri_linkage_type;
    uint8_t i_uri_length;
    uint8_t i_uri[252];
    uint16_t i_min_polling_interval; /* types 0x00 and 0x01 */
    uint8_t i_private_data_length;
    uint8_t i_private_data[252];
} tabrix_uri_linkage_dr_t;

TABRIX_API tabrix_uri_linkage_dr_t *tabrix_DecodeURILinkageDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenURILinkageDr(tabrix_uri_linkage_dr_t *p_decoded, bool b_duplicate);

/* AC-4_descriptor (extension 0x15): the optional configuration, the
 * optional TOC (ac4_dsi bytes) and the additional info. */
typedef struct tabrix_ac4_dr_s {
    int32_t b_ac4_config_flag;
    int32_t b_ac4_dialog_enhancement_enabled; /* with b_ac4_config_flag */
    uint8_t i_ac4_channel_mode;               /* 2 bits */
    int32_t b_ac4_toc_flag;
    uint8_t i_ac4_toc_length;
    uint8_t i_ac4_dsi[252];
    uint8_t i_additional_info_length;
    uint8_t i_additional_info[253];
} tabrix_ac4_dr_t;

TABRIX_API tabrix_ac4_dr_t *tabrix_DecodeAC4Dr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenAC4Dr(tabrix_ac4_dr_t *p_decoded, bool b_duplicate);

/* audio_preselection_descriptor (extension 0x19): up to 31 preselections,
 * each with its optional language, text label (message_id), auxiliary
 * components and future extension bytes. */
typedef struct tabrix_audio_preselection_s {
    uint8_t i_preselection_id;          /* 5 bits */
    uint8_t i_audio_rendering_indication; /* 3 bits */
    int32_t b_audio_description;
    int32_t b_spoken_subtitles;
    int32_t b_dialogue_enhancement;
    int32_t b_interactivity_enabled;
    int32_t b_language_code_present;
    uint8_t i_iso_639_language_code[3];
    int32_t b_text_label_present;
    uint8_t i_message_id;
    int32_t b_multi_stream_info_present;
    uint8_t i_num_aux_components;       /* 3 bits */
    uint8_t i_component_tag[7];
    int32_t b_future_extension;
    uint8_t i_future_extension_length;  /* 5 bits */
    uint8_t i_future_extension[31];
} tabrix_audio_preselection_t;

typedef struct tabrix_audio_preselection_dr_s {
    uint8_t i_num_preselections; /* 5 bits */
    tabrix_audio_preselection_t preselection[31];
} tabrix_audio_preselection_dr_t;

TABRIX_API tabrix_audio_preselection_dr_t *tabrix_DecodeAudioPreselectionDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenAudioPreselectionDr(tabrix_audio_preselection_dr_t *p_decoded,
                                                              bool b_duplicate);

/* TTML_subtitling_descriptor (extension 0x20, ETSI EN 303 560): language,
 * purpose, profiles, optional qualifier and essential fonts, the service
 * name text, and the reserved bytes after it kept. */
typedef struct tabrix_ttml_subtitling_dr_s {
    uint8_t i_iso_639_language_code[3];
    uint8_t i_subtitle_purpose; /* 6 bits */
    uint8_t i_tts_suitability;  /* 2 bits */
    int32_t b_essential_font_usage_flag;
    int32_t b_qualifier_present_flag;
    uint8_t i_dvb_ttml_profile_count; /* 4 bits */
    uint8_t i_dvb_ttml_profile[15];
    uint32_t i_qualifier; /* with b_qualifier_present_flag */
    uint8_t i_font_count; /* with b_essential_font_usage_flag */
    uint8_t i_essential_font_id[247]; /* 7 bits each */
    uint8_t i_text_length;
    uint8_t i_text[247];
    uint8_t i_reserved_length;
    uint8_t i_reserved[247];
} tabrix_ttml_subtitling_dr_t;

TABRIX_API tabrix_ttml_subtitling_dr_t *tabrix_DecodeTTMLSubtitlingDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenTTMLSubtitlingDr(tabrix_ttml_subtitling_dr_t *p_decoded, bool b_duplicate);

/* S2X_satellite_delivery_system_descriptor (extension 0x17): the master
 * channel, and with S2X_mode 3 (channel bonding) the bonded channels; the
 * reserved bytes after the layout kept. frequency, orbital_position and
 * symbol_rate are BCD as broadcast (8, 4 and 7 digits: 10 kHz, 0.1 degree,
 * 100 symbol/s). */
typedef struct tabrix_s2x_channel_s {
    uint32_t i_frequency;
    uint16_t i_orbital_position;
    uint8_t i_west_east_flag;  /* 1 bit */
    uint8_t i_polarization;    /* 2 bits */
    int32_t b_multiple_input_stream_flag; /* master channel only */
    uint8_t i_roll_off;        /* 3 bits */
    uint32_t i_symbol_rate;    /* 28 bits */
} tabrix_s2x_channel_t;

typedef struct tabrix_s2x_delivery_system_dr_s {
    uint8_t i_receiver_profiles; /* 5 bits */
    uint8_t i_s2x_mode;          /* 2 bits */
    int32_t b_scrambling_sequence_selector;
    uint8_t i_ts_gs_s2x_mode;    /* 2 bits */
    uint32_t i_scrambling_sequence_index; /* 18 bits */
    tabrix_s2x_channel_t master;
    uint8_t i_input_stream_identifier; /* with b_multiple_input_stream_flag */
    uint8_t i_timeslice_number;        /* S2X_mode 2 */
    uint8_t i_num_channel_bonds_minus_one; /* 1 bit, S2X_mode 3 */
    tabrix_s2x_channel_t bond[2];
    uint8_t i_reserved_length;
    uint8_t i_reserved[241];
} tabrix_s2x_delivery_system_dr_t;

TABRIX_API tabrix_s2x_delivery_system_dr_t *tabrix_DecodeS2XDeliverySystemDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenS2XDeliverySystemDr(tabrix_s2x_delivery_system_dr_t *p_decoded,
                                                              bool b_duplicate);

/* C2_bundle_delivery_system_descriptor (extension 0x16): up to 31 bundled
 * data slices, frequencies in Hz. */
typedef struct tabrix_c2_bundle_entry_s {
    uint8_t i_plp_id;
    uint8_t i_data_slice_id;
    uint32_t i_c2_system_tuning_frequency;
    uint8_t i_c2_system_tuning_frequency_type; /* 2 bits */
    uint8_t i_active_ofdm_symbol_duration;     /* 3 bits */
    uint8_t i_guard_interval;                  /* 3 bits */
    int32_t b_master_channel;
} tabrix_c2_bundle_entry_t;

typedef struct tabrix_c2_bundle_delivery_system_dr_s {
    uint8_t i_number_of_entries;
    tabrix_c2_bundle_entry_t entry[31];
} tabrix_c2_bundle_delivery_system_dr_t;

TABRIX_API tabrix_c2_bundle_delivery_system_dr_t *tabrix_DecodeC2BundleDeliverySystemDr(
    tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenC2BundleDeliverySystemDr(tabrix_c2_bundle_delivery_system_dr_t *p_decoded,
                                                                   bool b_duplicate);

/* video_depth_range_descriptor (extension 0x10): the ranges (up to 127);
 * range_type 0 carries the maximum and minimum disparity hints (12-bit
 * signed), type 1 nothing, the other types selector bytes, kept in the
 * shared array selector[] (each range naming its first and count). A range
 * of type 0 or 1 of another length is refused. */
typedef struct tabrix_video_depth_range_s {
    uint8_t i_range_type;
    int16_t i_video_max_disparity_hint; /* type 0 */
    int16_t i_video_min_disparity_hint; /* type 0 */
    uint8_t i_first_selector, i_selector_length; /* other types: into selector[] */
} tabrix_video_depth_range_t;

typedef struct tabrix_video_depth_range_dr_s {
    uint8_t i_number_of_ranges;
    tabrix_video_depth_range_t range[127];
    uint8_t i_selector_bytes;
    uint8_t selector[252];
} tabrix_video_depth_range_dr_t;

TABRIX_API tabrix_video_depth_range_dr_t *tabrix_DecodeVideoDepthRangeDr(tabrix_descriptor_t *p_descriptor);
/* Refuses a record whose ranges name bytes outside selector[]. */
TABRIX_API tabrix_descriptor_t *tabrix_GenVideoDepthRangeDr(tabrix_video_depth_range_dr_t *p_decoded,
                                                            bool b_duplicate);

/* protection_message_descriptor (extension 0x18): the component tags of
 * the components that carry protection messages (up to 15); bytes after
 * them are refused. */
typedef struct tabrix_protection_message_dr_s {
    uint8_t i_component_count; /* 4 bits */
    uint8_t i_component_tag[15];
} tabrix_protection_message_dr_t;

TABRIX_API tabrix_protection_message_dr_t *tabrix_DecodeProtectionMessageDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenProtectionMessageDr(tabrix_protection_message_dr_t *p_decoded,
                                                              bool b_duplicate);

/* DTS-UHD_descriptor (extension 0x21, the DTS:X stream descriptor):
 * decoder profile, frame duration, maximum payload and stream index codes,
 * then the codec selector bytes. */
typedef struct tabrix_dts_uhd_dr_s {
    uint8_t i_decoder_profile_code; /* 6 bits */
    uint8_t i_frame_duration_code;  /* 2 bits */
    uint8_t i_max_payload_code;     /* 3 bits */
    uint8_t i_stream_index;         /* 3 bits */
    uint8_t i_codec_selector_length;
    uint8_t i_codec_selector[252];
} tabrix_dts_uhd_dr_t;

TABRIX_API tabrix_dts_uhd_dr_t *tabrix_DecodeDTSUHDDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenDTSUHDDr(tabrix_dts_uhd_dr_t *p_decoded, bool b_duplicate);

/* service_prominence_descriptor (extension 0x22): the SOGI entries (up to
 * 126), each with its priority, optional service_id and target regions
 * (kept in the shared array region[], each entry naming its first and
 * count), then the private data. A region loop that does not hold whole
 * regions is refused. */
typedef struct tabrix_sogi_s {
    int32_t b_sogi_flag;
    int32_t b_target_region_flag;
    int32_t b_service_flag;
    uint16_t i_sogi_priority; /* 12 bits */
    uint16_t i_service_id;    /* with b_service_flag */
    uint8_t i_first_region, i_number_of_regions; /* with b_target_region_flag: into region[] */
} tabrix_sogi_t;

typedef struct tabrix_service_prominence_dr_s {
    uint8_t i_number_of_sogis;
    tabrix_sogi_t sogi[126];
    uint8_t i_number_of_regions;
    tabrix_target_region_t region[250];
    uint8_t i_private_data_length;
    uint8_t i_private_data[253];
} tabrix_service_prominence_dr_t;

TABRIX_API tabrix_service_prominence_dr_t *tabrix_DecodeServiceProminenceDr(tabrix_descriptor_t *p_descriptor);
/* Refuses a record whose entries name regions outside region[]. */
TABRIX_API tabrix_descriptor_t *tabrix_GenServiceProminenceDr(tabrix_service_prominence_dr_t *p_decoded,
                                                              bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
