/* Video stream descriptor (tag 0x02). */
#ifndef TABRIX_DESCRIPTORS_VSTREAM_H
#define TABRIX_DESCRIPTORS_VSTREAM_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The decoded video_stream_descriptor. The last three fields are carried only
 * by MPEG-2 streams (b_mpeg2 set: MPEG_1_only_flag clear); for an MPEG-1-only
 * stream they are left at 0 and have no meaning. */
typedef struct tabrix_vstream_dr_s {
    bool b_multiple_frame_rate;         /* multiple_frame_rate_flag */
    uint8_t i_frame_rate_code;          /* frame_rate_code, 4 bits */
    bool b_mpeg2;                       /* MPEG_1_only_flag inverted */
    bool b_constrained_parameter;       /* constrained_parameter_flag */
    bool b_still_picture;               /* still_picture_flag */
    uint8_t i_profile_level_indication; /* profile_and_level_indication */
    uint8_t i_chroma_format;            /* chroma_format, 2 bits */
    bool b_frame_rate_extension;        /* frame_rate_extension_flag */
} tabrix_vstream_dr_t;

/* The decoded form, cached in the descriptor and owned by it (a second call
 * returns the same record). Null for a null descriptor, another tag, a length
 * other than 1 with MPEG_1_only_flag set or 3 with it clear, or out of memory. */
TABRIX_API tabrix_vstream_dr_t *tabrix_DecodeVStreamDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor of 3 bytes when b_mpeg2 is set, 1 byte otherwise, owned by
 * the caller. With b_duplicate it carries a copy of the record as its decoded
 * form. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenVStreamDr(tabrix_vstream_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
