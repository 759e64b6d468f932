/*
 * SDT: the Service Description Table (table_id 0x42 for the actual transport
 * stream, 0x46 for another one), the services of one transport stream with
 * their EIT flags, running status, free_CA_mode and descriptors. One SDT is
 * one subtable keyed by (table_id, transport_stream_id): the decoder is a
 * subdecoder of the demultiplexer (tabrix/demux.h).
 */
#ifndef TABRIX_TABLES_SDT_H
#define TABRIX_TABLES_SDT_H

#include <tabrix/descriptor.h>
#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One service. Its descriptors are raw, in wire order, owned by the service. */
typedef struct tabrix_sdt_service_s {
    uint16_t i_service_id;
    bool b_eit_schedule;                    /* EIT_schedule_flag */
    bool b_eit_present;                     /* EIT_present_following_flag */
    uint8_t i_running_status;               /* 3 bits */
    bool b_free_ca;                         /* free_CA_mode */
    tabrix_descriptor_t *p_first_descriptor;
    struct tabrix_sdt_service_s *p_next;
} tabrix_sdt_service_t;

/* An SDT; services in wire order (or the order they were added), owned by
 * the table. */
typedef struct tabrix_sdt_s {
    uint8_t i_table_id;                     /* 0x42 or 0x46 when decoded; the generator writes 0x42 */
    uint16_t i_extension;                   /* transport_stream_id */
    uint8_t i_version;                      /* version_number, 5 bits */
    bool b_current_next;
    uint16_t i_network_id;                  /* original_network_id */
    tabrix_sdt_service_t *p_first_service;
} tabrix_sdt_t;

/* Receives each complete SDT, which belongs to the callee from then on
 * (release it with tabrix_sdt_delete). */
typedef void (*tabrix_sdt_callback)(void *p_cb_data, tabrix_sdt_t *p_new_sdt);

/* The SDT decoder record. current_sdt keeps the header of the last SDT
 * delivered (its service pointer is not meaningful). */
typedef struct tabrix_sdt_decoder_s {
    tabrix_decoder_t head;
    tabrix_sdt_callback pf_sdt_callback;
    void *p_cb_data;
    tabrix_sdt_t current_sdt;
    tabrix_sdt_t *p_building_sdt;           /* the table being collected, or null */
} tabrix_sdt_decoder_t;

/* Registers an SDT decoder for (i_table_id, i_extension) with the
 * demultiplexer attached to the handle. False when the pair already has a
 * decoder (reported) or memory is exhausted; nothing is attached then. The
 * callback must not be null. */
TABRIX_API bool tabrix_sdt_attach(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension,
                                  tabrix_sdt_callback pf_callback, void *p_cb_data);
/* Unregisters the SDT decoder of the pair and releases it with whatever it
 * has collected; an unknown pair is reported and changes nothing. */
TABRIX_API void tabrix_sdt_detach(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension);

/* Sets the header fields of a table and empties its service list without
 * releasing anything. */
TABRIX_API void tabrix_sdt_init(tabrix_sdt_t *p_sdt, uint8_t i_table_id, uint16_t i_extension,
                                uint8_t i_version, bool b_current_next, uint16_t i_network_id);
/* A new empty table, or null when memory is exhausted. */
TABRIX_API tabrix_sdt_t *tabrix_sdt_new(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                        bool b_current_next, uint16_t i_network_id);
/* Releases every service with its descriptors; the header stays. */
TABRIX_API void tabrix_sdt_empty(tabrix_sdt_t *p_sdt);
/* Empties and releases a table (null accepted). */
TABRIX_API void tabrix_sdt_delete(tabrix_sdt_t *p_sdt);
/* Appends a service without descriptors and returns it; null (the list
 * unchanged) when memory is exhausted. */
TABRIX_API tabrix_sdt_service_t *tabrix_sdt_service_add(tabrix_sdt_t *p_sdt, uint16_t i_service_id,
                                                        bool b_eit_schedule, bool b_eit_present,
                                                        uint8_t i_running_status, bool b_free_ca);
/* Appends a raw descriptor made from i_length bytes of p_data to a service
 * and returns it; null (the list unchanged) when memory is exhausted. */
TABRIX_API tabrix_descriptor_t *tabrix_sdt_service_descriptor_add(tabrix_sdt_service_t *p_service,
                                                                  uint8_t i_tag, uint8_t i_length,
                                                                  const uint8_t *p_data);

/* The subdecoder's gather function, called by the demultiplexer with the
 * SDT decoder record; it owns the section from then on. */
TABRIX_API void tabrix_sdt_sections_gather(tabrix_t *p_tabrix, tabrix_decoder_t *p_decoder,
                                           tabrix_psi_section_t *p_section);
/* Appends the services of every section of the list to the table; the
 * sections stay the caller's. */
TABRIX_API void tabrix_sdt_sections_decode(tabrix_sdt_t *p_sdt, tabrix_psi_section_t *p_section);
/* The sections (at most 1024 bytes each, table_id 0x42) that carry the
 * table, or null when a section cannot be made (reported). The caller
 * releases the list with tabrix_DeletePSISections; the handle serves for
 * messages only. */
TABRIX_API tabrix_psi_section_t *tabrix_sdt_sections_generate(tabrix_t *p_tabrix, tabrix_sdt_t *p_sdt);

#ifdef __cplusplus
}
#endif

#endif
