/* VBI data descriptor (tag 0x45). */
#ifndef TABRIX_DESCRIPTORS_VBI_H
#define TABRIX_DESCRIPTORS_VBI_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One line of a VBI service: a line byte without its two reserved bits. */
typedef struct tabrix_vbi_line_s {
    bool b_field_parity;            /* bit 5 */
    uint8_t i_line_offset;          /* bits 4-0 */
} tabrix_vbi_line_t;

/* One data service. On the wire: data_service_id, data_service_descriptor_length
 * and that many bytes. i_lines is that length for every service; the line
 * entries are kept only for data_service_id 1 to 7, whose bytes are line
 * bytes (the bytes of other services are reserved). */
typedef struct tabrix_vbi_service_s {
    uint8_t i_data_service_id;
    uint8_t i_lines;                /* line entries, 0 to 255 */
    tabrix_vbi_line_t line[255];
} tabrix_vbi_service_t;

/* The data services in wire order: all 127 that a descriptor carries (the
 * record held 85 up to this release: its size changed). */
typedef struct tabrix_vbi_dr_s {
    uint8_t i_services_number;      /* services used, 0 to 127 */
    tabrix_vbi_service_t service[127];
} tabrix_vbi_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a payload that is not a sequence of whole services, or on out
 * of memory. */
TABRIX_API tabrix_vbi_dr_t *tabrix_DecodeVBIDataDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor with the first i_services_number services (a count above
 * 127 is lowered to 127 in the caller's record first); a service whose id is
 * not 1 to 7 gets i_lines bytes of 0xff. With b_duplicate it also carries a
 * copy of the record. Null when the services take more than 255 bytes or on
 * out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenVBIDataDr(tabrix_vbi_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
