/*
 * ATSC EIT: the event information table (table_id 0xcb), the events of one
 * virtual channel, identified by its source_id (the table_id_extension).
 * Decoding only: the decoder is a subdecoder of the demultiplexer on an EIT
 * PID, keyed by table_id and source_id.
 */
#ifndef TABRIX_TABLES_ATSC_EIT_H
#define TABRIX_TABLES_ATSC_EIT_H

#include <tabrix/descriptor.h>
#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One event. The descriptors are raw and owned by the event. */
typedef struct tabrix_atsc_eit_event_s {
    uint16_t i_event_id;                    /* event_id (14 bits) */
    uint32_t i_start_time;                  /* start_time, GPS seconds */
    uint8_t i_etm_location;                 /* ETM_location (2 bits) */
    uint32_t i_length_seconds;              /* length_in_seconds (20 bits) */
    uint8_t i_title_length;                 /* bytes of i_title in use */
    uint8_t i_title[256];                   /* title_text as on the wire (a multiple string
                                               structure); bytes past i_title_length undefined */
    tabrix_descriptor_t *p_first_descriptor;
    struct tabrix_atsc_eit_event_s *p_next;
} tabrix_atsc_eit_event_t;

/* An ATSC EIT: events in wire order, owned by the table. */
typedef struct tabrix_atsc_eit_s {
    uint8_t i_table_id;                     /* 0xcb */
    uint16_t i_extension;                   /* table_id_extension */
    uint8_t i_version;
    bool b_current_next;
    uint16_t i_source_id;                   /* the table_id_extension when decoded */
    uint8_t i_protocol_version;             /* from the section that started the table */
    tabrix_atsc_eit_event_t *p_first_event;
    tabrix_descriptor_t *p_first_descriptor;    /* left empty by decoding; released by Empty */
} tabrix_atsc_eit_t;

/* Receives each new EIT, which belongs to the callee (tabrix_atsc_DeleteEIT). */
typedef void (*tabrix_atsc_eit_callback)(void *p_cb_data, tabrix_atsc_eit_t *p_new_eit);

/* The ATSC EIT decoder record. */
typedef struct tabrix_atsc_eit_decoder_s {
    tabrix_decoder_t head;
    tabrix_atsc_eit_callback pf_eit_callback;
    void *p_cb_data;
    tabrix_atsc_eit_t current_eit;          /* header of the last EIT delivered; lists null */
    tabrix_atsc_eit_t *p_building_eit;
} tabrix_atsc_eit_decoder_t;

/* Registers an EIT decoder for (i_table_id, i_extension), normally 0xcb and
 * the channel's source_id, with the demultiplexer attached to the handle.
 * False when the pair already has a decoder or on out of memory. */
TABRIX_API bool tabrix_atsc_AttachEIT(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension,
                                      tabrix_atsc_eit_callback pf_callback, void *p_cb_data);
/* Unregisters and releases the decoder of the pair, with the table it was building. */
TABRIX_API void tabrix_atsc_DetachEIT(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension);

/* Sets the header fields of an EIT (not null) and empties its lists without releasing them. */
TABRIX_API void tabrix_atsc_InitEIT(tabrix_atsc_eit_t *p_eit, uint8_t i_table_id, uint16_t i_extension,
                                    uint8_t i_version, uint8_t i_protocol_version, uint16_t i_source_id,
                                    bool b_current_next);
/* A new empty EIT, or null. */
TABRIX_API tabrix_atsc_eit_t *tabrix_atsc_NewEIT(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                                 uint8_t i_protocol_version, uint16_t i_source_id,
                                                 bool b_current_next);
/* Releases every event with its descriptors and the table's descriptors. */
TABRIX_API void tabrix_atsc_EmptyEIT(tabrix_atsc_eit_t *p_eit);
/* Empties and releases an EIT (null accepted). */
TABRIX_API void tabrix_atsc_DeleteEIT(tabrix_atsc_eit_t *p_eit);

#ifdef __cplusplus
}
#endif

#endif
