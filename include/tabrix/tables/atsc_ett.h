/*
 * ATSC ETT: the extended text table (table_id 0xcc), one long text, the
 * extended text message, for what its ETM_id names. Decoding only: the
 * decoder is a subdecoder of the demultiplexer on an ETT PID, keyed by
 * table_id and table_id_extension. The text is kept as raw bytes.
 */
#ifndef TABRIX_TABLES_ATSC_ETT_H
#define TABRIX_TABLES_ATSC_ETT_H

#include <tabrix/descriptor.h>
#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* An ETT. p_etm holds i_etm_length bytes exactly as on the wire (a multiple
 * string structure, not terminated, zeros included), owned by the table; it
 * is null when the table holds no text. */
typedef struct tabrix_atsc_ett_s {
    uint8_t i_table_id;                     /* 0xcc */
    uint16_t i_extension;                   /* ETT_table_id_extension */
    uint8_t i_version;
    bool b_current_next;
    uint8_t i_protocol_version;             /* from the section that started the table */
    uint32_t i_etm_id;                      /* ETM_id of that section */
    uint32_t i_etm_length;
    uint8_t *p_etm;
    tabrix_descriptor_t *p_first_descriptor;    /* left empty by decoding; released by Empty */
} tabrix_atsc_ett_t;

/* Receives each new ETT, which belongs to the callee (tabrix_atsc_DeleteETT). */
typedef void (*tabrix_atsc_ett_callback)(void *p_cb_data, tabrix_atsc_ett_t *p_new_ett);

/* The ETT decoder record. */
typedef struct tabrix_atsc_ett_decoder_s {
    tabrix_decoder_t head;
    tabrix_atsc_ett_callback pf_ett_callback;
    void *p_cb_data;
    tabrix_atsc_ett_t current_ett;          /* header of the last ETT delivered; no text, list null */
    tabrix_atsc_ett_t *p_building_ett;
} tabrix_atsc_ett_decoder_t;

/* Registers an ETT decoder for (i_table_id, i_extension), normally 0xcc and
 * the subtable's table_id_extension, with the demultiplexer attached to the
 * handle. False when the pair already has a decoder or on out of memory. */
TABRIX_API bool tabrix_atsc_AttachETT(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension,
                                      tabrix_atsc_ett_callback pf_callback, void *p_cb_data);
/* Unregisters and releases the decoder of the pair, with the table it was building. */
TABRIX_API void tabrix_atsc_DetachETT(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension);

/* Sets the header fields of an ETT (not null); no text and an empty
 * descriptor list, without releasing anything. */
TABRIX_API void tabrix_atsc_InitETT(tabrix_atsc_ett_t *p_ett, uint8_t i_table_id, uint16_t i_extension,
                                    uint8_t i_version, uint8_t i_protocol_version, uint32_t i_etm_id,
                                    bool b_current_next);
/* A new ETT without text, or null. */
TABRIX_API tabrix_atsc_ett_t *tabrix_atsc_NewETT(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                                 uint8_t i_protocol_version, uint32_t i_etm_id,
                                                 bool b_current_next);
/* Releases the text and the descriptors of an ETT (not null); i_etm_length becomes 0. */
TABRIX_API void tabrix_atsc_EmptyETT(tabrix_atsc_ett_t *p_ett);
/* Empties and releases an ETT (null accepted). */
TABRIX_API void tabrix_atsc_DeleteETT(tabrix_atsc_ett_t *p_ett);

#ifdef __cplusplus
}
#endif

#endif
