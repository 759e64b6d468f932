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

/* Quality_extension_descriptor (extension tag 0x0f). */
typedef struct tabrix_quality_extension_s {
    uint8_t i_field_size_bytes;  /* field_size_bytes */
    uint8_t i_metric_count;      /* metric_count, 0 to 63 */
    uint32_t i_metric_code[63];  /* metric_code */
} tabrix_quality_extension_t;

/* The decoded extension descriptor. The body of the extension tags above
 * is decoded into the member of u that their comment names, and i_data
 * holds the bytes that follow that body (reserved bytes; none in a
 * descriptor that keeps to its syntax). Any other extension tag (the
 * af_extensions_descriptor, 0x04, has no fields) keeps its whole body in
 * i_data. */
typedef struct tabrix_mpeg_extension_dr_s {
    uint8_t i_extension_descriptor_tag;  /* extension_descriptor_tag */
    union {
        tabrix_hevc_timing_hrd_t hevc_timing_hrd;                    /* 0x03 */
        tabrix_hevc_operation_point_t hevc_operation_point;          /* 0x05 */
        tabrix_hevc_hierarchy_extension_t hevc_hierarchy_extension;  /* 0x06 */
        tabrix_green_extension_t green_extension;                    /* 0x07 */
        tabrix_mpegh_3daudio_t mpegh_3daudio;                        /* 0x08 */
        tabrix_quality_extension_t quality_extension;                /* 0x0f */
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
