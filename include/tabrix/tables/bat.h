/*
 * BAT: the Bouquet Association Table (table_id 0x4a): the descriptors of one
 * bouquet and the transport streams that belong to it, each with its
 * descriptors. One BAT is one subtable keyed by (0x4a, bouquet_id): the
 * decoder is a subdecoder of the demultiplexer (tabrix/demux.h). The body has
 * the layout of the NIT body.
 */
#ifndef TABRIX_TABLES_BAT_H
#define TABRIX_TABLES_BAT_H

#include <tabrix/descriptor.h>
#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One transport stream entry; its descriptors are raw, in wire order, owned
 * by the entry. */
typedef struct tabrix_bat_ts_s {
    uint16_t i_ts_id;                       /* transport_stream_id */
    uint16_t i_orig_network_id;             /* original_network_id */
    tabrix_descriptor_t *p_first_descriptor;
    struct tabrix_bat_ts_s *p_next;
} tabrix_bat_ts_t;

/* A BAT. The bouquet descriptors and the entries are in wire order (or the
 * order they were added) and owned by the table. */
typedef struct tabrix_bat_s {
    uint8_t i_table_id;                     /* 0x4a when decoded; the generator always writes 0x4a */
    uint16_t i_extension;                   /* bouquet_id */
    uint8_t i_version;                      /* version_number, 5 bits */
    bool b_current_next;
    tabrix_descriptor_t *p_first_descriptor;/* bouquet descriptors */
    tabrix_bat_ts_t *p_first_ts;
} tabrix_bat_t;

/* Receives each complete BAT, which belongs to the callee from then on
 * (release it with tabrix_bat_delete). */
typedef void (*tabrix_bat_callback)(void *p_cb_data, tabrix_bat_t *p_new_bat);

/* The BAT decoder record. current_bat keeps the header of the last BAT
 * delivered (its list pointers are not meaningful). */
typedef struct tabrix_bat_decoder_s {
    tabrix_decoder_t head;
    tabrix_bat_callback pf_bat_callback;
    void *p_cb_data;
    tabrix_bat_t current_bat;
    tabrix_bat_t *p_building_bat;           /* the table being collected, or null */
} tabrix_bat_decoder_t;

/* Registers a BAT decoder for (i_table_id, i_extension), normally (0x4a,
 * bouquet_id), with the demultiplexer attached to the handle. False when the
 * pair already has a decoder (reported) or memory is exhausted; nothing is
 * attached then. The callback must not be null. */
TABRIX_API bool tabrix_bat_attach(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension,
                                  tabrix_bat_callback pf_callback, void *p_cb_data);
/* Unregisters the BAT decoder of the pair and releases it with whatever it
 * has collected; an unknown pair is reported and changes nothing. */
TABRIX_API void tabrix_bat_detach(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension);

/* Sets the header fields of a table and empties both lists without
 * releasing anything. */
TABRIX_API void tabrix_bat_init(tabrix_bat_t *p_bat, uint8_t i_table_id, uint16_t i_extension,
                                uint8_t i_version, bool b_current_next);
/* A new empty table, or null when memory is exhausted. */
TABRIX_API tabrix_bat_t *tabrix_bat_new(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                        bool b_current_next);
/* Releases the bouquet descriptors and every entry with its descriptors;
 * the header stays. */
TABRIX_API void tabrix_bat_empty(tabrix_bat_t *p_bat);
/* Empties and releases a table (null accepted). */
TABRIX_API void tabrix_bat_delete(tabrix_bat_t *p_bat);
/* Appends a bouquet descriptor made from i_length bytes of p_data and
 * returns it; null (the list unchanged) when memory is exhausted. */
TABRIX_API tabrix_descriptor_t *tabrix_bat_bouquet_descriptor_add(tabrix_bat_t *p_bat, uint8_t i_tag,
                                                                  uint8_t i_length, const uint8_t *p_data);
/* Appends a transport stream entry without descriptors and returns it;
 * null (the list unchanged) when memory is exhausted. */
TABRIX_API tabrix_bat_ts_t *tabrix_bat_ts_add(tabrix_bat_t *p_bat, uint16_t i_ts_id, uint16_t i_orig_network_id);
/* Appends a descriptor to an entry, as tabrix_bat_bouquet_descriptor_add does. */
TABRIX_API tabrix_descriptor_t *tabrix_bat_ts_descriptor_add(tabrix_bat_ts_t *p_ts, uint8_t i_tag,
                                                             uint8_t i_length, const uint8_t *p_data);

/* The subdecoder's gather function, called by the demultiplexer with the
 * BAT decoder record; it owns the section from then on. */
TABRIX_API void tabrix_bat_sections_gather(tabrix_t *p_tabrix, tabrix_decoder_t *p_decoder,
                                           tabrix_psi_section_t *p_section);
/* Appends the bouquet descriptors and entries of every section of the list
 * to the table; the sections stay the caller's. */
TABRIX_API void tabrix_bat_sections_decode(tabrix_bat_t *p_bat, tabrix_psi_section_t *p_section);
/* The sections (at most 1024 bytes each, table_id 0x4a) that carry the
 * table, or null when a section cannot be made (reported). The caller
 * releases the list with tabrix_DeletePSISections; the handle serves for
 * messages only. */
TABRIX_API tabrix_psi_section_t *tabrix_bat_sections_generate(tabrix_t *p_tabrix, tabrix_bat_t *p_bat);

#ifdef __cplusplus
}
#endif

#endif
