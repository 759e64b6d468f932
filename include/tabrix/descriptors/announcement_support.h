/* Announcement support descriptor (tag 0x6e). */
#ifndef TABRIX_DESCRIPTORS_ANNOUNCEMENT_SUPPORT_H
#define TABRIX_DESCRIPTORS_ANNOUNCEMENT_SUPPORT_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One kind of announcement and where it is carried: reference types 1 to
 * 3 name the service and component that carry it (the four fields read 0
 * in a decoded record for the other types). */
typedef struct tabrix_announcement_s {
    uint8_t i_announcement_type;    /* 4 bits */
    uint8_t i_reference_type;       /* 3 bits */
    uint16_t i_original_network_id;
    uint16_t i_transport_stream_id;
    uint16_t i_service_id;
    uint8_t i_component_tag;
} tabrix_announcement_t;

/* The announcement types supported (one bit per type), and the
 * announcements in wire order. */
typedef struct tabrix_announcement_support_dr_s {
    uint16_t i_announcement_support_indicator;
    uint8_t i_announcements_number; /* entries used, 0 to 253 */
    tabrix_announcement_t announcement[253];
} tabrix_announcement_support_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a length below 2, an announcement that runs past the
 * payload, or on out of memory. */
TABRIX_API tabrix_announcement_support_dr_t *tabrix_DecodeAnnouncementSupportDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor with the first i_announcements_number announcements (a
 * count above 253 is lowered to 253 in the caller's record first; the
 * reserved bit written as one, fields cut to their widths). With b_duplicate
 * it also carries a copy of the record. Null when the announcements take
 * more than 253 bytes or on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenAnnouncementSupportDr(tabrix_announcement_support_dr_t *p_decoded,
                                                               bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
