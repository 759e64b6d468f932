/* MPEG extension descriptor (tag 0x3f): an extension_descriptor_tag and the
 * body of the descriptor it names. */
#ifndef TABRIX_DESCRIPTORS_MPEG_EXTENSION_H
#define TABRIX_DESCRIPTORS_MPEG_EXTENSION_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* HEVC_timing_and_HRD_descriptor (extension tag 0x03). */
typedef struct tabrix_hevc_timing_hrd_s {
    bool b_hrd_management_valid;             /* hrd_management_valid_flag */
    bool b_target_schedule_idx_not_present;  /* target_schedule_idx_not_present_flag */
    uint8_t i_target_schedule_idx;           /* target_schedule_idx, 5 bits; 0 when not present */
    bool b_picture_and_timing_info_present;  /* picture_and_timing_info_present_flag */
    bool b_90khz;                            /* 90kHz_flag, with the timing info */
    uint32_t i_n;                            /* N, with the timing info and without b_90khz */
    uint32_t i_k;                            /* K, likewise */
    uint32_t i_num_units_in_tick;            /* num_units_in_tick, with the timing info */
} tabrix_hevc_timing_hrd_t;

/* An elementary stream of an HEVC operation point. */
typedef struct tabrix_hevc_op_es_s {
    bool b_prepend_dependencies;  /* prepend_dependencies */
    uint8_t i_es_reference;       /* ES_reference, 6 bits */
} tabrix_hevc_op_es_t;

/* A layer of an HEVC operation point. */
typedef struct tabrix_hevc_op_layer_s {
    bool b_necessary_layer;  /* necessary_layer_flag */
    bool b_output_layer;     /* output_layer_flag */
    uint8_t i_ptl_ref_idx;   /* ptl_ref_idx, 6 bits */
} tabrix_hevc_op_layer_t;

/* One operation point. Its elementary streams are the i_es_count entries
 * of the descriptor's es[] from i_first_es on, its layers the
 * i_num_es_in_op entries of layer[] from i_first_layer on (the decoder lays
 * out the points' entries one after the other). */
typedef struct tabrix_hevc_op_point_s {
    uint8_t i_target_ols;                    /* target_ols */
    uint8_t i_es_count;                      /* ES_count */
    uint8_t i_first_es;
    uint8_t i_num_es_in_op;                  /* numEsInOp, 6 bits */
    uint8_t i_first_layer;
    bool b_avg_bit_rate_info;                /* avg_bit_rate_info_flag */
    bool b_max_bit_rate_info;                /* max_bit_rate_info_flag */
    uint8_t i_constant_frame_rate_info_idc;  /* constant_frame_rate_info_idc, 2 bits */
    uint8_t i_applicable_temporal_id;        /* applicable_temporal_id, 3 bits */
    uint16_t i_frame_rate_indicator;         /* frame_rate_indicator, 12 bits, when the idc is not 0 */
    uint32_t i_avg_bit_rate;                 /* avg_bit_rate, 24 bits, with its flag */
    uint32_t i_max_bit_rate;                 /* max_bit_rate, 24 bits, with its flag */
} tabrix_hevc_op_point_t;

/* HEVC_operation_point_descriptor (extension tag 0x05); the counts are
 * those that 254 bytes can carry. */
typedef struct tabrix_hevc_operation_point_s {
    uint8_t i_num_ptl;                               /* num_ptl, 0 to 21 */
    uint8_t i_profile_tier_level_info[21][12];       /* profile_tier_level_info, the 96 bits as bytes */
    uint8_t i_operation_points_count;                /* operation_points_count, 0 to 63 */
    tabrix_hevc_op_point_t operation_point[63];
    tabrix_hevc_op_es_t es[248];
    tabrix_hevc_op_layer_t layer[248];
} tabrix_hevc_operation_point_t;

/* HEVC_hierarchy_extension_descriptor (extension tag 0x06). */
typedef struct tabrix_hevc_hierarchy_extension_s {
    uint16_t i_extension_dimension_bits;        /* extension_dimension_bits */
    uint8_t i_hierarchy_layer_index;            /* hierarchy_layer_index, 6 bits */
    uint8_t i_temporal_id;                      /* temporal_id, 3 bits */
    uint8_t i_nuh_layer_id;                     /* nuh_layer_id, 6 bits */
    bool b_tref_present;                        /* tref_present_flag */
    uint8_t i_num_embedded_layers;              /* num_embedded_layers, 6 bits */
    uint8_t i_hierarchy_channel;                /* hierarchy_channel, 6 bits */
    uint8_t i_hierarchy_ext_embedded_layer_index[63];  /* 6 bits each */
} tabrix_hevc_hierarchy_extension_t;

/* Green_extension_descriptor (extension tag 0x07). */
typedef struct tabrix_green_extension_s {
    uint8_t i_num_constant_backlight_voltage_time_intervals;   /* 2 bits */
    uint16_t i_constant_backlight_voltage_time_interval[3];
    uint8_t i_num_max_variations;                               /* 2 bits */
    uint16_t i_max_variation[3];
} tabrix_green_extension_t;

/* MPEG-H_3dAudio_descriptor (extension tag 0x08); the reserved bytes that
 * may follow are the record's i_data. */
typedef struct tabrix_mpegh_3daudio_s {
    uint8_t i_mpegh_3da_profile_level_indication;  /* mpegh3daProfileLevelIndication */
    bool b_interactivity_enabled;                  /* interactivityEnabled */
    bool b_compatible_profile_sets_present;        /* compatibleProfileSetsPresent */
    uint8_t i_reference_channel_layout;            /* referenceChannelLayout, 6 bits */
    uint8_t i_num_compatible_sets;                 /* numCompatibleSets, 0 to 250, with the flag */
    uint8_t i_compatible_set_indication[250];      /* CompatibleSetIndication */
} tabrix_mpegh_3daudio_t;

/* An MPEG-H 3D audio element group of the multi-stream descriptor. */
typedef struct tabrix_mpegh_mae_group_s {
    uint8_t i_mae_group_id;         /* mae_group_id, 7 bits */
    bool b_is_in_main_stream;       /* is_in_main_stream */
    bool b_is_in_ts;                /* is_in_ts, outside the main stream */
    uint8_t i_auxiliary_stream_id;  /* auxiliary_stream_id, 7 bits, likewise */
} tabrix_mpegh_mae_group_t;

/* MPEG-H_3dAudio_multi_stream_descriptor (extension tag 0x0d), ISO/IEC
 * 13818-1: every field decoded; the main stream's counts and groups only
 * in the main stream; the reserved bytes after are the record's i_data. */
typedef struct tabrix_mpegh_3daudio_multi_stream_s {
    bool b_this_is_main_stream;          /* this_is_main_stream */
    uint8_t i_this_stream_id;            /* this_stream_id, 7 bits */
    uint8_t i_num_auxiliary_streams;     /* num_auxiliary_streams, 7 bits */
    uint8_t i_num_mae_groups;            /* num_mae_groups, 7 bits */
    tabrix_mpegh_mae_group_t mae_group[127];
} tabrix_mpegh_3daudio_multi_stream_t;

/* Quality_extension_descriptor (extension tag 0x0f). */
typedef struct tabrix_quality_extension_s {
    uint8_t i_field_size_bytes;  /* field_size_bytes */
    uint8_t i_metric_count;      /* metric_count, 0 to 63 */
    uint32_t i_metric_code[63];  /* metric_code */
} tabrix_quality_extension_t;

/* A partition of the virtual segmentation descriptor. */
typedef struct tabrix_virtual_segmentation_partition_s {
    bool b_explicit_boundary_flag;  /* explicit_boundary_flag */
    uint8_t i_partition_id;         /* partition_id, 3 bits */
    uint8_t i_sap_type_max;         /* SAP_type_max, 3 bits */
    uint16_t i_boundary_pid;        /* boundary_PID, 13 bits, without the explicit boundary flag */
} tabrix_virtual_segmentation_partition_t;

/* Virtual_segmentation_descriptor (extension tag 0x10), ISO/IEC 13818-1:
 * every field decoded. A body may be empty (b_fields_present false, no
 * field). The timescale fields come with timescale_flag; maximum_duration,
 * maximum_duration_length_minus_1 + 1 bytes, follows them when the payload
 * carries it (a payload shorter than that length is refused). */
typedef struct tabrix_virtual_segmentation_s {
    bool b_fields_present;                         /* the body is not empty */
    uint8_t i_num_partitions;                      /* num_partitions, 3 bits */
    bool b_timescale_flag;                         /* timescale_flag */
    tabrix_virtual_segmentation_partition_t partition[7];
    uint32_t i_ticks_per_second;                   /* ticks_per_second, 21 bits, with the timescale flag */
    uint8_t i_maximum_duration_length_minus_1;     /* maximum_duration_length_minus_1, 2 bits, likewise */
    bool b_maximum_duration_present;               /* maximum_duration is there (with the timescale flag) */
    uint32_t i_maximum_duration;                   /* maximum_duration, 1 to 4 bytes */
} tabrix_virtual_segmentation_t;

/* HEVC_tile_substream_descriptor (extension tag 0x12): with ReferenceFlag
 * and a byte after the first, PreambleFlag and PatternReference; without
 * ReferenceFlag, the list of additional substreams. */
typedef struct tabrix_hevc_tile_substream_s {
    bool b_reference_flag;             /* ReferenceFlag */
    uint8_t i_substream_id;            /* SubstreamID, 7 bits */
    bool b_pattern_present;            /* the byte of PreambleFlag and PatternReference is there */
    bool b_preamble_flag;              /* PreambleFlag */
    uint8_t i_pattern_reference;       /* PatternReference, 7 bits */
    uint8_t i_num_additional;          /* entries of the list, 0 to 253 */
    struct {
        bool b_flag;                   /* Flag */
        uint8_t i_additional_substream_id; /* AdditionalSubstreamID, 7 bits */
    } additional[253];
} tabrix_hevc_tile_substream_t;

/* JXS_video_descriptor (extension tag 0x14): the fields up to
 * video_full_range_flag; the bytes after them (still_mode and what follows)
 * are the record's i_data. */
typedef struct tabrix_jxs_video_s {
    uint8_t i_descriptor_version;      /* descriptor_version */
    uint16_t i_horizontal_size;        /* horizontal_size */
    uint16_t i_vertical_size;          /* vertical_size */
    uint32_t i_brat;                   /* brat */
    uint32_t i_frat;                   /* frat */
    uint16_t i_schar;                  /* schar */
    uint16_t i_ppih;                   /* Ppih */
    uint16_t i_plev;                   /* Plev */
    uint32_t i_max_buffer_size;        /* max_buffer_size */
    uint8_t i_buffer_model_type;       /* buffer_model_type */
    uint8_t i_colour_primaries;        /* colour_primaries */
    uint8_t i_transfer_characteristics; /* transfer_characteristics */
    uint8_t i_matrix_coefficients;     /* matrix_coefficients */
    bool b_video_full_range_flag;      /* video_full_range_flag */
} tabrix_jxs_video_t;

/* The video properties that the VVC and EVC video descriptors share with
 * the HEVC video descriptor's last bytes. */
typedef struct tabrix_video_properties_s {
    bool b_progressive_source;         /* progressive_source_flag */
    bool b_interlaced_source;          /* interlaced_source_flag */
    bool b_non_packed_constraint;      /* non_packed_constraint_flag */
    bool b_frame_only_constraint;      /* frame_only_constraint_flag */
    bool b_temporal_layer_subset;      /* temporal_layer_subset_flag */
    bool b_still_present;              /* VVC_still_present_flag, EVC_still_present_flag */
    bool b_24hr_picture_present;       /* VVC_24hr_picture_present_flag, EVC_24hr_picture_present_flag */
    uint8_t i_hdr_wcg_idc;             /* HDR_WCG_idc, 2 bits */
    uint8_t i_video_properties_tag;    /* video_properties_tag, 4 bits */
    uint8_t i_temporal_id_min;         /* temporal_id_min, 3 bits, with the subset flag */
    uint8_t i_temporal_id_max;         /* temporal_id_max, 3 bits, with the subset flag */
} tabrix_video_properties_t;

/* VVC_video_descriptor (extension tag 0x15). */
typedef struct tabrix_vvc_video_s {
    uint8_t i_profile_idc;             /* profile_idc, 7 bits */
    bool b_tier;                       /* tier_flag */
    uint8_t i_num_sub_profiles;        /* num_sub_profiles, 0 to 62 */
    uint32_t i_sub_profile_idc[62];    /* sub_profile_idc */
    uint8_t i_level_idc;               /* level_idc */
    tabrix_video_properties_t properties;
} tabrix_vvc_video_t;

/* EVC_video_descriptor (extension tag 0x17). */
typedef struct tabrix_evc_video_s {
    uint8_t i_profile_idc;             /* profile_idc */
    uint8_t i_level_idc;               /* level_idc */
    uint32_t i_toolset_idc_h;          /* toolset_idc_h */
    uint32_t i_toolset_idc_l;          /* toolset_idc_l */
    tabrix_video_properties_t properties;
} tabrix_evc_video_t;

/* LCEVC_video_descriptor (extension tag 0x19). */
typedef struct tabrix_lcevc_video_s {
    uint8_t i_lcevc_stream_tag;        /* lcevc_stream_tag */
    uint8_t i_profile_idc;             /* profile_idc, 4 bits */
    uint8_t i_level_idc;               /* level_idc, 4 bits */
    uint8_t i_sublevel_idc;            /* sublevel_idc, 2 bits */
    bool b_processed_planes_type_flag; /* processed_planes_type_flag */
    bool b_picture_type_bit_flag;      /* picture_type_bit_flag */
    bool b_field_type_bit_flag;        /* field_type_bit_flag */
    uint8_t i_hdr_wcg_idc;             /* HDR_WCG_idc, 2 bits */
    uint8_t i_video_properties_tag;    /* video_properties_tag, 4 bits */
} tabrix_lcevc_video_t;

/* LCEVC_linkage_descriptor (extension tag 0x1a). */
typedef struct tabrix_lcevc_linkage_s {
    uint8_t i_num_lcevc_stream_tags;   /* num_lcevc_stream_tags, 0 to 253 */
    uint8_t i_lcevc_stream_tag[253];   /* lcevc_stream_tag */
} tabrix_lcevc_linkage_t;

/* The decoded extension descriptor. The body of the extension tags above
 * is decoded into the member of u that their comment names, and i_data
 * holds the bytes that follow that body (reserved bytes; none in a
 * descriptor that keeps to its syntax; for JXS video, the fields after
 * video_full_range_flag). Any other extension tag keeps its whole body in
 * i_data: the af_extensions_descriptor (0x04) has no fields; the bodies of
 * the MPEG-H 3D audio config, scene, text label, DRC and loudness and
 * command descriptors (0x09 to 0x0c, 0x0e: their ISO/IEC 23008-3 bodies,
 * the command descriptor's MHAS packets), of the timed metadata
 * extension (0x11), HEVC subregion (0x13) and media service kind (0x1b)
 * descriptors are not decoded. */
typedef struct tabrix_mpeg_extension_dr_s {
    uint8_t i_extension_descriptor_tag;  /* extension_descriptor_tag */
    union {
        tabrix_hevc_timing_hrd_t hevc_timing_hrd;                    /* 0x03 */
        tabrix_hevc_operation_point_t hevc_operation_point;          /* 0x05 */
        tabrix_hevc_hierarchy_extension_t hevc_hierarchy_extension;  /* 0x06 */
        tabrix_green_extension_t green_extension;                    /* 0x07 */
        tabrix_mpegh_3daudio_t mpegh_3daudio;                        /* 0x08 */
        tabrix_mpegh_3daudio_multi_stream_t mpegh_3daudio_multi_stream; /* 0x0d */
        tabrix_quality_extension_t quality_extension;                /* 0x0f */
        tabrix_virtual_segmentation_t virtual_segmentation;          /* 0x10 */
        tabrix_hevc_tile_substream_t hevc_tile_substream;            /* 0x12 */
        tabrix_jxs_video_t jxs_video;                                /* 0x14 */
        tabrix_vvc_video_t vvc_video;                                /* 0x15 */
        tabrix_hevc_timing_hrd_t vvc_timing_hrd;                     /* 0x16, the layout of 0x03 */
        tabrix_evc_video_t evc_video;                                /* 0x17 */
        tabrix_hevc_timing_hrd_t evc_timing_hrd;                     /* 0x18, the layout of 0x03 */
        tabrix_lcevc_video_t lcevc_video;                            /* 0x19 */
        tabrix_lcevc_linkage_t lcevc_linkage;                        /* 0x1a */
    } u;
    uint8_t i_data_length;  /* 0 to 254 */
    uint8_t i_data[254];
} tabrix_mpeg_extension_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). The record starts zero-filled: fields a payload
 * does not carry read 0. Null for a null descriptor, another tag, an empty
 * descriptor, a body of one of the tags above that its payload does not
 * hold whole, or out of memory. */
TABRIX_API tabrix_mpeg_extension_dr_t *tabrix_DecodeMPEGExtensionDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor owned by the caller: the extension tag, the body its
 * member of u gives (reserved bits set, fields cut to their widths), then
 * i_data. Counts above their arrays' capacity (and i_data_length above 254)
 * are lowered in the caller's record first. Null when the whole exceeds 255
 * bytes, when an operation point's entries lie past the end of es[] or
 * layer[], or on out of memory. With b_duplicate it carries a copy of the
 * record as its decoded form. */
TABRIX_API tabrix_descriptor_t *tabrix_GenMPEGExtensionDr(tabrix_mpeg_extension_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
