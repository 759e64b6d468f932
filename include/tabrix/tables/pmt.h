/*
 * PMT: the Program Map Table (table_id 0x02), one program's PCR PID,
 * program descriptors and elementary streams. Several programs may share a
 * PID, so a decoder is attached to a handle for one program_number and
 * ignores the sections of the others.
 */
#ifndef TABRIX_TABLES_PMT_H
#define TABRIX_TABLES_PMT_H

#include <tabrix/descriptor.h>
#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One elementary stream; owns its descriptor list. */
typedef struct tabrix_pmt_es_s {
    uint8_t i_type;                         /* stream_type */
    uint16_t i_pid;                         /* elementary_PID */
    tabrix_descriptor_t *p_first_descriptor;/* ES_info descriptors, in wire order */
    struct tabrix_pmt_es_s *p_next;
} tabrix_pmt_es_t;

/* A PMT; owns its descriptors and streams, kept in the order they were
 * added (wire order when decoded). */
typedef struct tabrix_pmt_s {
    uint16_t i_program_number;              /* program_number (table_id_extension) */
    uint8_t i_version;
    bool b_current_next;
    uint16_t i_pcr_pid;                     /* PCR_PID */
    tabrix_descriptor_t *p_first_descriptor;/* program_info descriptors */
    tabrix_pmt_es_t *p_first_es;
} tabrix_pmt_t;

/* Receives each new PMT, which belongs to the callee (tabrix_pmt_delete). */
typedef void (*tabrix_pmt_callback)(void *p_cb_data, tabrix_pmt_t *p_new_pmt);

/* The PMT decoder record. */
typedef struct tabrix_pmt_decoder_s {
    tabrix_decoder_t head;
    tabrix_pmt_callback pf_pmt_callback;
    void *p_cb_data;
    tabrix_pmt_t current_pmt;               /* header of the last PMT delivered; lists unused */
    tabrix_pmt_t *p_building_pmt;
    uint16_t i_program_number;              /* the program this decoder serves */
} tabrix_pmt_decoder_t;

/* Attaches a PMT decoder for program i_program_number to a handle without
 * decoder; sections of other programs are ignored. False on out of memory. */
TABRIX_API bool tabrix_pmt_attach(tabrix_t *p_tabrix, uint16_t i_program_number,
                                  tabrix_pmt_callback pf_pmt_callback, void *p_cb_data);
/* Detaches it and releases everything it still holds. */
TABRIX_API void tabrix_pmt_detach(tabrix_t *p_tabrix);

/* Sets the header fields of a PMT ("p_pmt" asserted) and empties its lists
 * without releasing them. */
TABRIX_API void tabrix_pmt_init(tabrix_pmt_t *p_pmt, uint16_t i_program_number, uint8_t i_version,
                                bool b_current_next, uint16_t i_pcr_pid);
/* A new empty PMT, or null on out of memory. */
TABRIX_API tabrix_pmt_t *tabrix_pmt_new(uint16_t i_program_number, uint8_t i_version, bool b_current_next,
                                        uint16_t i_pcr_pid);
/* Releases the program descriptors and every stream with its descriptors. */
TABRIX_API void tabrix_pmt_empty(tabrix_pmt_t *p_pmt);
/* Empties and releases a PMT (null accepted). */
TABRIX_API void tabrix_pmt_delete(tabrix_pmt_t *p_pmt);
/* Appends a program descriptor with a copy of i_length bytes of p_data; the
 * descriptor belongs to the PMT. Null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_pmt_descriptor_add(tabrix_pmt_t *p_pmt, uint8_t i_tag, uint8_t i_length,
                                                          const uint8_t *p_data);
/* Appends an elementary stream, owned by the PMT; null on out of memory. */
TABRIX_API tabrix_pmt_es_t *tabrix_pmt_es_add(tabrix_pmt_t *p_pmt, uint8_t i_type, uint16_t i_pid);
/* Appends a descriptor to a stream, as tabrix_pmt_descriptor_add does. */
TABRIX_API tabrix_descriptor_t *tabrix_pmt_es_descriptor_add(tabrix_pmt_es_t *p_es, uint8_t i_tag,
                                                             uint8_t i_length, const uint8_t *p_data);

/* The decoder's gather function. */
TABRIX_API void tabrix_pmt_sections_gather(tabrix_t *p_tabrix, tabrix_psi_section_t *p_section);
/* Adds the descriptors and streams of a section list to a PMT. */
TABRIX_API void tabrix_pmt_sections_decode(tabrix_pmt_t *p_pmt, tabrix_psi_section_t *p_section);
/* The 1024-byte sections that carry the PMT: program descriptors spill over
 * into further sections, and a stream goes to a new section when it does not
 * fit; stream descriptors that no section can carry are left out with an
 * error message. Null, after an error message, when a section cannot be
 * allocated or more than 256 would be needed. The caller releases the list
 * with tabrix_DeletePSISections. */
TABRIX_API tabrix_psi_section_t *tabrix_pmt_sections_generate(tabrix_t *p_tabrix, tabrix_pmt_t *p_pmt);

#ifdef __cplusplus
}
#endif

#endif
