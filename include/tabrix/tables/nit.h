/*
 * NIT: the Network Information Table (table_id 0x40 for the actual network,
 * 0x41 for another one): the network descriptors of one network and the
 * transport streams it carries, each with its descriptors. One NIT is one
 * subtable keyed by (table_id, network_id): the decoder is a subdecoder of
 * the demultiplexer (tabrix/demux.h) and keeps the network_id it was
 * attached with.
 */
#ifndef TABRIX_TABLES_NIT_H
#define TABRIX_TABLES_NIT_H

#include <tabrix/descriptor.h>
#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One transport stream entry; its descriptors are raw, in wire order, owned
 * by the entry. */
typedef struct tabrix_nit_ts_s {
    uint16_t i_ts_id;                       /* transport_stream_id */
    uint16_t i_orig_network_id;             /* original_network_id */
    tabrix_descriptor_t *p_first_descriptor;
    struct tabrix_nit_ts_s *p_next;
} tabrix_nit_ts_t;

/* A NIT. The network descriptors and the entries are in wire order (or the
 * order they were added) and owned by the table. A decoded table has
 * i_extension equal to i_network_id; the generator writes i_network_id. */
typedef struct tabrix_nit_s {
    uint8_t i_table_id;                     /* 0x40 or 0x41 when decoded; not used by the generator */
    uint16_t i_extension;                   /* table_id_extension received; not used by the generator */
    uint16_t i_network_id;
    uint8_t i_version;                      /* version_number, 5 bits */
    bool b_current_next;
    tabrix_descriptor_t *p_first_descriptor;/* network descriptors */
    tabrix_nit_ts_t *p_first_ts;
} tabrix_nit_t;

/* Receives each complete NIT, which belongs to the callee from then on
 * (release it with tabrix_nit_delete). */
typedef void (*tabrix_nit_callback)(void *p_cb_data, tabrix_nit_t *p_new_nit);

/* The NIT decoder record. current_nit keeps the header of the last NIT
 * delivered (its list pointers are not meaningful). */
typedef struct tabrix_nit_decoder_s {
    tabrix_decoder_t head;
    tabrix_nit_callback pf_nit_callback;
    void *p_cb_data;
    tabrix_nit_t current_nit;
    tabrix_nit_t *p_building_nit;           /* the table being collected, or null */
    uint16_t i_network_id;                  /* the extension given to the attach */
} tabrix_nit_decoder_t;

/* Registers a NIT decoder for (i_table_id, i_extension) with the
 * demultiplexer attached to the handle; i_extension is the network_id every
 * section must carry. False when the pair already has a decoder (reported)
 * or memory is exhausted; nothing is attached then. The callback must not be
 * null. */
TABRIX_API bool tabrix_nit_attach(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension,
                                  tabrix_nit_callback pf_callback, void *p_cb_data);
/* Unregisters the NIT decoder of the pair and releases it with whatever it
 * has collected; an unknown pair is reported and changes nothing. */
TABRIX_API void tabrix_nit_detach(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension);

/* Sets the header fields of a table and empties both lists without
 * releasing anything. */
TABRIX_API void tabrix_nit_init(tabrix_nit_t *p_nit, uint8_t i_table_id, uint16_t i_extension,
                                uint16_t i_network_id, uint8_t i_version, bool b_current_next);
/* A new empty table, or null when memory is exhausted. */
TABRIX_API tabrix_nit_t *tabrix_nit_new(uint8_t i_table_id, uint16_t i_extension, uint16_t i_network_id,
                                        uint8_t i_version, bool b_current_next);
/* Releases the network descriptors and every entry with its descriptors;
 * the header stays. */
TABRIX_API void tabrix_nit_empty(tabrix_nit_t *p_nit);
/* Empties and releases a table (null accepted). */
TABRIX_API void tabrix_nit_delete(tabrix_nit_t *p_nit);
/* Appends a network descriptor made from i_length bytes of p_data and
 * returns it; null (the list unchanged) when memory is exhausted. */
TABRIX_API tabrix_descriptor_t *tabrix_nit_descriptor_add(tabrix_nit_t *p_nit, uint8_t i_tag, uint8_t i_length,
                                                          const uint8_t *p_data);
/* Appends a transport stream entry without descriptors and returns it;
 * null (the list unchanged) when memory is exhausted. */
TABRIX_API tabrix_nit_ts_t *tabrix_nit_ts_add(tabrix_nit_t *p_nit, uint16_t i_ts_id, uint16_t i_orig_network_id);
/* Appends a descriptor to an entry, as tabrix_nit_descriptor_add does. */
TABRIX_API tabrix_descriptor_t *tabrix_nit_ts_descriptor_add(tabrix_nit_ts_t *p_ts, uint8_t i_tag,
                                                             uint8_t i_length, const uint8_t *p_data);

/* The subdecoder's gather function, called by the demultiplexer with the
 * NIT decoder record; it owns the section from then on. */
TABRIX_API void tabrix_nit_sections_gather(tabrix_t *p_tabrix, tabrix_decoder_t *p_decoder,
                                           tabrix_psi_section_t *p_section);
/* Appends the network descriptors and entries of every section of the list
 * to the table; the sections stay the caller's. */
TABRIX_API void tabrix_nit_sections_decode(tabrix_nit_t *p_nit, tabrix_psi_section_t *p_section);
/* The sections (at most 1024 bytes each) that carry the table under
 * i_table_id, or null when a section cannot be made (reported). The caller
 * releases the list with tabrix_DeletePSISections; the handle serves for
 * messages only. */
TABRIX_API tabrix_psi_section_t *tabrix_nit_sections_generate(tabrix_t *p_tabrix, tabrix_nit_t *p_nit,
                                                              uint8_t i_table_id);

#ifdef __cplusplus
}
#endif

#endif
