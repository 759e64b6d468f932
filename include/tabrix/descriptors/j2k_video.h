/* J2K video descriptor (tag 0x32). */
#ifndef TABRIX_DESCRIPTORS_J2K_VIDEO_H
#define TABRIX_DESCRIPTORS_J2K_VIDEO_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded J2K_video_descriptor: 24 bytes of fields, the extended
 * capabilities when b_extended_capability is set (4 bytes, then 3 with
 * b_stripe, 16 with b_block and 28 with b_mdm), then private data bytes.
 * Fields of a part the payload does not carry are 0. */
typedef struct tabrix_j2k_video_dr_s {
    bool b_extended_capability;        /* extended_capability_flag */
    uint16_t i_profile_and_level;      /* profile_and_level, 15 bits */
    uint32_t i_horizontal_size;        /* horizontal_size */
    uint32_t i_vertical_size;          /* vertical_size */
    uint32_t i_max_bit_rate;           /* max_bit_rate */
    uint32_t i_max_buffer_size;        /* max_buffer_size */
    uint16_t i_den_frame_rate;         /* DEN_frame_rate */
    uint16_t i_num_frame_rate;         /* NUM_frame_rate */
    uint8_t i_color_specification;     /* color_specification, without the extended capabilities */
    bool b_stripe;                     /* stripe_flag, with them */
    bool b_block;                      /* block_flag, with them */
    bool b_mdm;                        /* mdm_flag, with them */
    bool b_still_mode;                 /* still_mode */
    bool b_interlaced_video;           /* interlaced_video */
    /* with the extended capabilities */
    uint8_t i_colour_primaries;        /* colour_primaries */
    uint8_t i_transfer_characteristics;/* transfer_characteristics */
    uint8_t i_matrix_coefficients;     /* matrix_coefficients */
    bool b_video_full_range;           /* video_full_range_flag */
    /* with b_stripe */
    uint8_t i_strp_max_idx;            /* strp_max_idx */
    uint16_t i_strp_height;            /* strp_height */
    /* with b_block */
    uint32_t i_full_horizontal_size;   /* full_horizontal_size */
    uint32_t i_full_vertical_size;     /* full_vertical_size */
    uint16_t i_blk_width;              /* blk_width */
    uint16_t i_blk_height;             /* blk_height */
    uint8_t i_max_blk_idx_h;           /* max_blk_idx_h */
    uint8_t i_max_blk_idx_v;           /* max_blk_idx_v */
    uint8_t i_blk_idx_h;               /* blk_idx_h */
    uint8_t i_blk_idx_v;               /* blk_idx_v */
    /* with b_mdm: the mastering display's colour volume and light levels */
    uint16_t i_x_c0, i_y_c0, i_x_c1, i_y_c1, i_x_c2, i_y_c2;  /* X_c0 ... Y_c2 */
    uint16_t i_x_wp, i_y_wp;           /* X_wp, Y_wp */
    uint32_t i_l_max, i_l_min;         /* L_max, L_min */
    uint16_t i_max_cll;                /* MaxCLL */
    uint16_t i_max_fall;               /* MaxFALL */
    uint8_t i_private_data_length;     /* 0 to 231 */
    uint8_t i_private_data[231];       /* private_data_byte */
} tabrix_j2k_video_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a
 * payload shorter than the fields its flags call for, or out of memory. */
TABRIX_API tabrix_j2k_video_dr_t *tabrix_DecodeJ2KVideoDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor owned by the caller holding the fields its flags select,
 * reserved bits set, then the private data (i_private_data_length above 231
 * lowered to 231 in the caller's record first). Null when the whole exceeds
 * 255 bytes or on out of memory. With b_duplicate it carries a copy of the
 * record as its decoded form. */
TABRIX_API tabrix_descriptor_t *tabrix_GenJ2KVideoDr(tabrix_j2k_video_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
