/*
 * RST: the DVB Running Status Table (table_id 0x71), quick updates of the
 * running status of individual events. A short section without version or
 * CRC_32: every section is a complete table. The decoder is attached
 * directly to a handle.
 */
#ifndef TABRIX_TABLES_RST_H
#define TABRIX_TABLES_RST_H

#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One entry: the event and its running status. */
typedef struct tabrix_rst_event_s {
    uint16_t i_ts_id;                       /* transport_stream_id */
    uint16_t i_orig_network_id;             /* original_network_id */
    uint16_t i_service_id;
    uint16_t i_event_id;
    uint8_t i_running_status;               /* 3 bits, 0 to 7 */
    struct tabrix_rst_event_s *p_next;
} tabrix_rst_event_t;

/* An RST; owns its entries, in the order they were added (wire order when
 * decoded). */
typedef struct tabrix_rst_s {
    tabrix_rst_event_t *p_first_event;
} tabrix_rst_t;

/* Receives each RST section as a table, which belongs to the callee
 * (tabrix_rst_delete). */
typedef void (*tabrix_rst_callback)(void *p_cb_data, tabrix_rst_t *p_new_rst);

/* The RST decoder record. */
typedef struct tabrix_rst_decoder_s {
    tabrix_decoder_t head;
    tabrix_rst_callback pf_rst_callback;
    void *p_cb_data;
    tabrix_rst_t current_rst;               /* copy of the last table delivered, never read */
    tabrix_rst_t *p_building_rst;
} tabrix_rst_decoder_t;

/* Attaches an RST decoder to a handle without decoder; false on out of memory. */
TABRIX_API bool tabrix_rst_attach(tabrix_t *p_tabrix, tabrix_rst_callback pf_rst_callback, void *p_cb_data);
/* Detaches it and releases everything it still holds. */
TABRIX_API void tabrix_rst_detach(tabrix_t *p_tabrix);

/* Empties the entry list of an RST ("p_rst" asserted) without releasing it. */
TABRIX_API void tabrix_rst_init(tabrix_rst_t *p_rst);
/* A new empty RST, or null on out of memory. */
TABRIX_API tabrix_rst_t *tabrix_rst_new(void);
/* Releases every entry. */
TABRIX_API void tabrix_rst_empty(tabrix_rst_t *p_rst);
/* Empties and releases an RST (null accepted). */
TABRIX_API void tabrix_rst_delete(tabrix_rst_t *p_rst);
/* Appends an entry, owned by the RST; null on out of memory (list unchanged). */
TABRIX_API tabrix_rst_event_t *tabrix_rst_event_add(tabrix_rst_t *p_rst, uint16_t i_ts_id,
                                                    uint16_t i_orig_network_id, uint16_t i_service_id,
                                                    uint16_t i_event_id, uint8_t i_running_status);

/* The decoder's gather function. */
TABRIX_API void tabrix_rst_sections_gather(tabrix_t *p_tabrix, tabrix_psi_section_t *p_section);
/* Adds the entries of a section list to an RST; reports nothing. */
TABRIX_API void tabrix_rst_sections_decode(tabrix_rst_t *p_rst, tabrix_psi_section_t *p_section);
/* One section carrying the RST: the first 113 entries, the rest left out.
 * Null, after an error message, when the section cannot be allocated.
 * Release with tabrix_DeletePSISections. */
TABRIX_API tabrix_psi_section_t *tabrix_rst_sections_generate(tabrix_t *p_tabrix, tabrix_rst_t *p_rst);

#ifdef __cplusplus
}
#endif

#endif
