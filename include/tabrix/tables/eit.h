/*
 * EIT: the DVB Event Information Table, the events of one service with
 * their start times, durations, running status and descriptors. Subtables
 * come as present/following (table_id 0x4e actual, 0x4f other) and schedule
 * (0x50 to 0x5f actual, 0x60 to 0x6f other), one per (table_id, service_id).
 * The decoder is a subtable decoder of the demultiplexer (tabrix/demux.h).
 * Times and durations stay in their wire coding (MJD + BCD, BCD).
 */
#ifndef TABRIX_TABLES_EIT_H
#define TABRIX_TABLES_EIT_H

#include <tabrix/descriptor.h>
#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One event. Owns its descriptor list. */
typedef struct tabrix_eit_event_s {
    uint16_t i_event_id;
    uint64_t i_start_time;                  /* 40 bits: 16-bit MJD above 24 bits of BCD hh mm ss (UTC) */
    uint32_t i_duration;                    /* 24 bits of BCD hh mm ss */
    uint8_t i_running_status;               /* 3 bits */
    bool b_free_ca;                         /* free_CA_mode */
    bool b_nvod;                            /* an NVOD reference event (set by tabrix_eit_event_add) */
    uint16_t i_descriptors_length;          /* descriptors_loop_length as received; not used by the generator */
    tabrix_descriptor_t *p_first_descriptor;
    struct tabrix_eit_event_s *p_next;
} tabrix_eit_event_t;

/* One EIT subtable; events in wire order. Owns its events. */
typedef struct tabrix_eit_s {
    uint8_t i_table_id;                     /* table_id received; the generator takes its own argument */
    uint16_t i_extension;                   /* service_id */
    uint8_t i_version;
    bool b_current_next;
    uint16_t i_ts_id;                       /* transport_stream_id */
    uint16_t i_network_id;                  /* original_network_id */
    uint8_t i_segment_last_section_number;  /* of the first section collected; not written by the generator */
    uint8_t i_last_table_id;
    tabrix_eit_event_t *p_first_event;
    /* Whether every section its headers announce was in when the decoder
     * delivered it: each segment of 8 section numbers up to
     * last_section_number held its sections from its first one to its
     * segment_last_section_number (a sparse schedule never sends the rest
     * of a segment; it sends the first section of each). A version
     * delivered with sections missing (false) is delivered once more,
     * complete (true), as soon as repetitions of the same version bring in
     * the missing sections: the decoder keeps the sections it had until
     * then, and a new version or a discontinuity drops them. A version
     * delivered complete is never delivered again. tabrix_eit_init sets
     * true. */
    bool b_complete;
} tabrix_eit_t;

/* Receives each completed EIT, which belongs to the callee (tabrix_eit_delete);
 * a version may come twice, first with b_complete false, then true. */
typedef void (*tabrix_eit_callback)(void *p_cb_data, tabrix_eit_t *p_new_eit);

/* The EIT decoder record: the head, the callback, the header of the last
 * table delivered, the table being built and the number of the section that
 * started it. */
typedef struct tabrix_eit_decoder_s {
    tabrix_decoder_t head;
    tabrix_eit_callback pf_eit_callback;
    void *p_cb_data;
    tabrix_eit_t current_eit;               /* header of the last EIT delivered; its event pointer is meaningless */
    tabrix_eit_t *p_building_eit;
    uint8_t i_first_received_section_number;
} tabrix_eit_decoder_t;

/* Registers an EIT decoder for (i_table_id, i_extension = service_id) with
 * the demultiplexer the handle carries. False when the pair already has a
 * decoder (reported) or on out of memory; nothing is attached then. */
TABRIX_API bool tabrix_eit_attach(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension,
                                  tabrix_eit_callback pf_callback, void *p_cb_data);
/* Unregisters and releases the decoder of the pair with everything it still
 * holds; reports when the pair has none. */
TABRIX_API void tabrix_eit_detach(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension);

/* Sets the header fields of a table and empties its event list without
 * releasing anything. */
TABRIX_API void tabrix_eit_init(tabrix_eit_t *p_eit, uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                bool b_current_next, uint16_t i_ts_id, uint16_t i_network_id,
                                uint8_t i_segment_last_section_number, uint8_t i_last_table_id);
/* A new table without events, or null on out of memory. */
TABRIX_API tabrix_eit_t *tabrix_eit_new(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                        bool b_current_next, uint16_t i_ts_id, uint16_t i_network_id,
                                        uint8_t i_segment_last_section_number, uint8_t i_last_table_id);
/* Releases every event with its descriptors; the header stays. */
TABRIX_API void tabrix_eit_empty(tabrix_eit_t *p_eit);
/* Empties and releases a table (null accepted). */
TABRIX_API void tabrix_eit_delete(tabrix_eit_t *p_eit);

/* Appends an event; b_nvod is set when bits 31-12 of the start time are all
 * ones and the running status is 0. Null (nothing appended) on out of memory. */
TABRIX_API tabrix_eit_event_t *tabrix_eit_event_add(tabrix_eit_t *p_eit, uint16_t i_event_id, uint64_t i_start_time,
                                                    uint32_t i_duration, uint8_t i_running_status, bool b_free_ca,
                                                    uint16_t i_descriptors_length);
/* Appends an NVOD reference event: start time 0xfffff000, running status 0. */
TABRIX_API tabrix_eit_event_t *tabrix_eit_nvod_event_add(tabrix_eit_t *p_eit, uint16_t i_event_id,
                                                         uint32_t i_duration, bool b_free_ca,
                                                         uint16_t i_descriptors_length);
/* Appends a descriptor made from i_length bytes of p_data to an event; null
 * (list unchanged) on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_eit_event_descriptor_add(tabrix_eit_event_t *p_event, uint8_t i_tag,
                                                                uint8_t i_length, const uint8_t *p_data);

/* The subtable decoder's gather function, called by the demultiplexer; owns
 * the section from then on. */
TABRIX_API void tabrix_eit_sections_gather(tabrix_t *p_tabrix, tabrix_decoder_t *p_decoder,
                                           tabrix_psi_section_t *p_section);
/* Appends the events of every section of the list to the table; the
 * sections stay the caller's. */
TABRIX_API void tabrix_eit_sections_decode(tabrix_eit_t *p_eit, tabrix_psi_section_t *p_section);
/* The sections (4094 bytes at most each) that carry the table under
 * i_table_id, all of one segment; null after reporting when a section cannot
 * be made. Release with tabrix_DeletePSISections. */
TABRIX_API tabrix_psi_section_t *tabrix_eit_sections_generate(tabrix_t *p_tabrix, tabrix_eit_t *p_eit,
                                                              uint8_t i_table_id);

#ifdef __cplusplus
}
#endif

#endif
