/* Descriptors of scalable and multiview AVC video (ISO/IEC 13818-1):
 * SVC extension (tag 0x30), MVC extension
 * (0x31) and MVC operation point (0x33). */
#ifndef TABRIX_DESCRIPTORS_SVC_MVC_H
#define TABRIX_DESCRIPTORS_SVC_MVC_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* SVC_extension_descriptor: 13 bytes. */
typedef struct tabrix_svc_extension_dr_s {
    uint16_t i_width;                   /* width */
    uint16_t i_height;                  /* height */
    uint16_t i_frame_rate;              /* frame_rate */
    uint16_t i_average_bitrate;         /* average_bitrate */
    uint16_t i_maximum_bitrate;         /* maximum_bitrate */
    uint8_t i_dependency_id;            /* dependency_id, 3 bits */
    uint8_t i_quality_id_start;         /* quality_id_start, 4 bits */
    uint8_t i_quality_id_end;           /* quality_id_end, 4 bits */
    uint8_t i_temporal_id_start;        /* temporal_id_start, 3 bits */
    uint8_t i_temporal_id_end;          /* temporal_id_end, 3 bits */
    bool b_no_sei_nal_unit_present;     /* no_sei_nal_unit_present */
} tabrix_svc_extension_dr_t;

/* MVC_extension_descriptor: 8 bytes. */
typedef struct tabrix_mvc_extension_dr_s {
    uint16_t i_average_bit_rate;              /* average_bit_rate */
    uint16_t i_maximum_bitrate;               /* maximum_bitrate */
    bool b_view_association_not_present;      /* view_association_not_present */
    bool b_base_view_is_left_eyeview;         /* base_view_is_left_eyeview */
    uint16_t i_view_order_index_min;          /* view_order_index_min, 10 bits */
    uint16_t i_view_order_index_max;          /* view_order_index_max, 10 bits */
    uint8_t i_temporal_id_start;              /* temporal_id_start, 3 bits */
    uint8_t i_temporal_id_end;                /* temporal_id_end, 3 bits */
    bool b_no_sei_nal_unit_present;           /* no_sei_nal_unit_present */
    bool b_no_prefix_nal_unit_present;        /* no_prefix_nal_unit_present */
} tabrix_mvc_extension_dr_t;

/* An operation point of an MVC level: its elementary streams are the
 * i_es_count entries of the descriptor's i_es_reference[] from i_first_es
 * on. */
typedef struct tabrix_mvc_op_point_s {
    uint8_t i_applicable_temporal_id;   /* applicable_temporal_id, 3 bits */
    uint8_t i_num_target_output_views;  /* num_target_output_views */
    uint8_t i_es_count;                 /* ES_count */
    uint8_t i_first_es;
} tabrix_mvc_op_point_t;

/* A level of the MVC operation point descriptor: its operation points are
 * the i_operation_points_count entries of operation_point[] from
 * i_first_point on. */
typedef struct tabrix_mvc_level_s {
    uint8_t i_level_idc;               /* level_idc */
    uint8_t i_operation_points_count;  /* operation_points_count */
    uint8_t i_first_point;
} tabrix_mvc_level_t;

/* MVC_operation_point_descriptor; the decoder lays out the entries of the
 * levels and points one after the other. The capacities are those of 255
 * bytes. */
typedef struct tabrix_mvc_operation_point_dr_s {
    uint8_t i_profile_idc;            /* profile_idc */
    bool b_constraint_set0;           /* constraint_set0_flag */
    bool b_constraint_set1;           /* constraint_set1_flag */
    bool b_constraint_set2;           /* constraint_set2_flag */
    bool b_constraint_set3;           /* constraint_set3_flag */
    bool b_constraint_set4;           /* constraint_set4_flag */
    bool b_constraint_set5;           /* constraint_set5_flag */
    uint8_t i_avc_compatible_flags;   /* AVC_compatible_flags, 2 bits */
    uint8_t i_level_count;            /* level_count, 0 to 126 */
    tabrix_mvc_level_t level[126];
    tabrix_mvc_op_point_t operation_point[84];
    uint8_t i_es_reference[249];      /* ES_reference, 6 bits each */
} tabrix_mvc_operation_point_dr_t;

/* The decoders give the decoded form, cached in the descriptor and owned by
 * it (a second call returns the same record), or null for a null
 * descriptor, another tag, a payload of another length (SVC extension: 13
 * bytes; MVC extension: 8; MVC operation point: that of its counts), an MVC
 * operation point whose entries exceed the capacities above, or out of
 * memory.
 *
 * The generators give a new descriptor owned by the caller, reserved bits
 * set, fields cut to their widths; with b_duplicate it carries a copy of
 * the record as its decoded form. Null on out of memory, and for an MVC
 * operation point whose level count exceeds 126, whose entries lie past
 * the end of their arrays, or whose whole exceeds 255 bytes. */
TABRIX_API tabrix_svc_extension_dr_t *tabrix_DecodeSVCExtensionDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenSVCExtensionDr(tabrix_svc_extension_dr_t *p_decoded, bool b_duplicate);
TABRIX_API tabrix_mvc_extension_dr_t *tabrix_DecodeMVCExtensionDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenMVCExtensionDr(tabrix_mvc_extension_dr_t *p_decoded, bool b_duplicate);
TABRIX_API tabrix_mvc_operation_point_dr_t *tabrix_DecodeMVCOperationPointDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenMVCOperationPointDr(tabrix_mvc_operation_point_dr_t *p_decoded,
                                                               bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
