/*
 * Splice information: the SCTE 35 splice_info_section (table_id 0xfc), the
 * cue message that announces splice points. A short section that ends in a
 * CRC_32 (tested on receipt). The decoder is a subtable decoder of the
 * demultiplexer (tabrix/demux.h), always keyed (table_id, 0), and delivers
 * every cue message that passes its checks. The table keeps the type and
 * length of the splice command, not the command itself; the splice
 * descriptors stay raw.
 */
#ifndef TABRIX_TABLES_SIS_H
#define TABRIX_TABLES_SIS_H

#include <tabrix/descriptor.h>
#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One splice information section. Owns its descriptor list. */
typedef struct tabrix_sis_s {
    uint8_t i_table_id;                     /* 0xfc */
    uint16_t i_extension;                   /* always 0 */
    uint8_t i_version;                      /* always 0 */
    uint8_t i_protocol_version;
    bool b_current_next;                    /* always true */
    bool b_encrypted_packet;
    uint8_t i_encryption_algorithm;         /* 6 bits */
    uint64_t i_pts_adjustment;              /* 33 bits */
    uint8_t i_cw_index;
    uint16_t i_splice_command_length;       /* 12 bits; 0xfff: length not given */
    uint8_t i_splice_command_type;          /* 0x00 null, 0x04 schedule, 0x05 insert, 0x06 time_signal,
                                               0x07 bandwidth_reservation, 0xff private */
    uint16_t i_descriptors_length;          /* descriptor_loop_length */
    tabrix_descriptor_t *p_first_descriptor;
} tabrix_sis_t;

/* Receives each splice information table, which belongs to the callee
 * (tabrix_sis_delete). */
typedef void (*tabrix_sis_callback)(void *p_cb_data, tabrix_sis_t *p_new_sis);

/* The splice information decoder record. */
typedef struct tabrix_sis_decoder_s {
    tabrix_decoder_t head;
    tabrix_sis_callback pf_sis_callback;
    void *p_cb_data;
    tabrix_sis_t current_sis;               /* copy of the last table delivered (its list pointer is cleared) */
    tabrix_sis_t *p_building_sis;
} tabrix_sis_decoder_t;

/* Registers a decoder for (i_table_id, 0), normally table_id 0xfc, with the
 * demultiplexer the handle carries; i_extension is ignored. False when the
 * pair already has a decoder (reported) or on out of memory. */
TABRIX_API bool tabrix_sis_attach(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension,
                                  tabrix_sis_callback pf_callback, void *p_cb_data);
/* Unregisters and releases the decoder of (i_table_id, 0); i_extension is
 * ignored. Reports when there is none. */
TABRIX_API void tabrix_sis_detach(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension);

/* Sets the header fields (i_protocol_version must be 0) and clears every
 * other field, leaving an empty descriptor list without releasing anything. */
TABRIX_API void tabrix_sis_init(tabrix_sis_t *p_sis, uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                bool b_current_next, uint8_t i_protocol_version);
/* A new table, or null on out of memory. */
TABRIX_API tabrix_sis_t *tabrix_sis_new(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                        bool b_current_next, uint8_t i_protocol_version);
/* Releases the descriptor list; every other field stays. */
TABRIX_API void tabrix_sis_empty(tabrix_sis_t *p_sis);
/* Empties and releases a table (null accepted). */
TABRIX_API void tabrix_sis_delete(tabrix_sis_t *p_sis);
/* Appends a descriptor made from i_length bytes of p_data; null (list
 * unchanged) on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_sis_descriptor_add(tabrix_sis_t *p_sis, uint8_t i_tag, uint8_t i_length,
                                                          const uint8_t *p_data);

/* The subtable decoder's gather function, called by the demultiplexer; owns
 * the section from then on. */
TABRIX_API void tabrix_sis_sections_gather(tabrix_t *p_tabrix, tabrix_decoder_t *p_decoder,
                                           tabrix_psi_section_t *p_section);
/* Decodes every section of the list into the table (the handle serves for
 * messages); the sections stay the caller's. */
TABRIX_API void tabrix_sis_sections_decode(tabrix_t *p_tabrix, tabrix_sis_t *p_sis, tabrix_psi_section_t *p_section);
/* One section carrying the table, its splice command written as
 * i_splice_command_length zero bytes. The whole table must fit in 1024
 * bytes, and i_descriptors_length must be the size of the descriptor list.
 * Null after reporting when the section cannot be made or the command does
 * not fit. Release with tabrix_DeletePSISections. */
TABRIX_API tabrix_psi_section_t *tabrix_sis_sections_generate(tabrix_t *p_tabrix, tabrix_sis_t *p_sis);

#ifdef __cplusplus
}
#endif

#endif
