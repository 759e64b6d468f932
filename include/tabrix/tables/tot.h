/*
 * TDT and TOT: the DVB Time and Date Table (table_id 0x70, the UTC time
 * alone) and Time Offset Table (0x73, the UTC time with a descriptor loop,
 * normally local time offset descriptors, and a CRC_32). Both are single
 * short sections; one record type stands for both. The decoder is a subtable
 * decoder of the demultiplexer (tabrix/demux.h), always keyed (table_id, 0),
 * and delivers every section it receives.
 */
#ifndef TABRIX_TABLES_TOT_H
#define TABRIX_TABLES_TOT_H

#include <tabrix/descriptor.h>
#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A TDT (no descriptors) or TOT. Owns its descriptor list. */
typedef struct tabrix_tot_s {
    uint8_t i_table_id;                     /* 0x70 or 0x73 as received; not used by the generator */
    uint16_t i_extension;                   /* 0 for short sections */
    uint8_t i_version;                      /* 0 for short sections */
    bool b_current_next;                    /* true for short sections */
    uint64_t i_utc_time;                    /* 40 bits as on the wire: 16-bit MJD, then BCD hh mm ss */
    tabrix_descriptor_t *p_first_descriptor;
} tabrix_tot_t;

/* Receives each TDT or TOT, which belongs to the callee (tabrix_tot_delete). */
typedef void (*tabrix_tot_callback)(void *p_cb_data, tabrix_tot_t *p_new_tot);

/* The TDT/TOT decoder record. */
typedef struct tabrix_tot_decoder_s {
    tabrix_decoder_t head;
    tabrix_tot_callback pf_tot_callback;
    void *p_cb_data;
    tabrix_tot_t current_tot;               /* copy of the last table delivered (its list pointer is cleared) */
    tabrix_tot_t *p_building_tot;
} tabrix_tot_decoder_t;

/* Registers a decoder for (i_table_id, 0) with the demultiplexer the handle
 * carries; i_extension is ignored. Attach 0x70 and 0x73 to get both tables.
 * False when the pair already has a decoder (reported) or on out of memory. */
TABRIX_API bool tabrix_tot_attach(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension,
                                  tabrix_tot_callback pf_callback, void *p_cb_data);
/* Unregisters and releases the decoder of (i_table_id, 0); i_extension is
 * ignored. Reports when there is none. */
TABRIX_API void tabrix_tot_detach(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension);

/* Sets the header fields and the UTC time and empties the descriptor list
 * without releasing anything. */
TABRIX_API void tabrix_tot_init(tabrix_tot_t *p_tot, uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                bool b_current_next, uint64_t i_utc_time);
/* A new table without descriptors, or null on out of memory. */
TABRIX_API tabrix_tot_t *tabrix_tot_new(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                        bool b_current_next, uint64_t i_utc_time);
/* Releases the descriptor list. */
TABRIX_API void tabrix_tot_empty(tabrix_tot_t *p_tot);
/* Empties and releases a table (null accepted). */
TABRIX_API void tabrix_tot_delete(tabrix_tot_t *p_tot);
/* Appends a descriptor made from i_length bytes of p_data; null (list
 * unchanged) on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_tot_descriptor_add(tabrix_tot_t *p_tot, uint8_t i_tag, uint8_t i_length,
                                                          const uint8_t *p_data);

/* The subtable decoder's gather function, called by the demultiplexer; owns
 * the section from then on. */
TABRIX_API void tabrix_tot_sections_gather(tabrix_t *p_tabrix, tabrix_decoder_t *p_decoder,
                                           tabrix_psi_section_t *p_section);
/* Decodes the first section of the list into the table (the handle serves
 * for messages); the section stays the caller's. */
TABRIX_API void tabrix_tot_sections_decode(tabrix_t *p_tabrix, tabrix_tot_t *p_tot, tabrix_psi_section_t *p_section);
/* One section carrying the table: a TDT when it has no descriptor, else a
 * TOT holding the descriptors that fit in 4096 bytes. Null on out of memory.
 * Release with tabrix_DeletePSISections. */
TABRIX_API tabrix_psi_section_t *tabrix_tot_sections_generate(tabrix_t *p_tabrix, tabrix_tot_t *p_tot);

#ifdef __cplusplus
}
#endif

#endif
