/*
 * PAT: the Program Association Table (table_id 0x00, PID 0), the programs of
 * a transport stream with the PID of each program's PMT, and program 0 with
 * the network PID. The decoder is attached directly to a handle.
 */
#ifndef TABRIX_TABLES_PAT_H
#define TABRIX_TABLES_PAT_H

#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One program entry. */
typedef struct tabrix_pat_program_s {
    uint16_t i_number;                      /* program_number, 0 for the network entry */
    uint16_t i_pid;                         /* program_map_PID, or network_PID for program 0 */
    struct tabrix_pat_program_s *p_next;
} tabrix_pat_program_t;

/* A PAT; programs in the order they were added (wire order when decoded). */
typedef struct tabrix_pat_s {
    uint16_t i_ts_id;                       /* transport_stream_id */
    uint8_t i_version;
    bool b_current_next;
    tabrix_pat_program_t *p_first_program;
} tabrix_pat_t;

/* Receives each new PAT, which belongs to the callee (tabrix_pat_delete). */
typedef void (*tabrix_pat_callback)(void *p_cb_data, tabrix_pat_t *p_new_pat);

/* The PAT decoder record. */
typedef struct tabrix_pat_decoder_s {
    tabrix_decoder_t head;
    tabrix_pat_callback pf_pat_callback;
    void *p_cb_data;
    tabrix_pat_t current_pat;               /* header of the last PAT delivered */
    tabrix_pat_t *p_building_pat;
} tabrix_pat_decoder_t;

/* Attaches a PAT decoder to a handle without decoder; false on out of memory. */
TABRIX_API bool tabrix_pat_attach(tabrix_t *p_tabrix, tabrix_pat_callback pf_pat_callback, void *p_cb_data);
/* Detaches it and releases everything it still holds. */
TABRIX_API void tabrix_pat_detach(tabrix_t *p_tabrix);

/* Sets the header fields of a PAT ("p_pat" asserted) and empties its list
 * without releasing it. */
TABRIX_API void tabrix_pat_init(tabrix_pat_t *p_pat, uint16_t i_ts_id, uint8_t i_version, bool b_current_next);
/* A new empty PAT, or null. */
TABRIX_API tabrix_pat_t *tabrix_pat_new(uint16_t i_ts_id, uint8_t i_version, bool b_current_next);
/* Releases every program entry. */
TABRIX_API void tabrix_pat_empty(tabrix_pat_t *p_pat);
/* Empties and releases a PAT (null accepted). */
TABRIX_API void tabrix_pat_delete(tabrix_pat_t *p_pat);
/* Appends a program; null when i_pid is 0 or on out of memory. */
TABRIX_API tabrix_pat_program_t *tabrix_pat_program_add(tabrix_pat_t *p_pat, uint16_t i_number, uint16_t i_pid);

/* The decoder's gather function. */
TABRIX_API void tabrix_pat_sections_gather(tabrix_t *p_tabrix, tabrix_psi_section_t *p_section);
/* Adds the entries of a section list; true when at least one was added. */
TABRIX_API bool tabrix_pat_sections_decode(tabrix_pat_t *p_pat, tabrix_psi_section_t *p_section);
/* The 1024-byte sections that carry the PAT, at most i_max_pps programs each
 * (taken as 253 outside 1 to 253). Null, after an error message, when a
 * section cannot be allocated or more than 256 would be needed. The caller
 * releases the list with tabrix_DeletePSISections. */
TABRIX_API tabrix_psi_section_t *tabrix_pat_sections_generate(tabrix_t *p_tabrix, tabrix_pat_t *p_pat, int i_max_pps);

#ifdef __cplusplus
}
#endif

#endif
