/*
 * EIT: the DVB Event Information Table, the events of one service with
 * their start times, durations, running status and descriptors. Subtables
 * come as present/following (table_id 0x4e actual, 0x4f other) and schedule
 * (0x50 to 0x5f actual, 0x60 to 0x6f other), one per (table_id, service_id).
 * The decoder is a subtable decoder of the demultiplexer (tabrix/demux.h).
 * Times and durations stay in their wire coding (MJD + BCD, BCD).
 *
 * Section layout written by the generator (EN 300 468 §5.2.4, TS 101 211
 * §4.1.4), unless the table fixes its split (b_fixed_split, below):
 *
 * - Present/following (table_id 0x4e, 0x4f, and any table_id outside
 *   0x50-0x6f): section 0 carries the first event of the list (present),
 *   section 1 the second (following); a table of one event or none is the
 *   single section 0. A table of more than two events is refused. The
 *   table is not segmented: segment_last_section_number equals
 *   last_section_number. A caller that has only a following event fixes
 *   the split (event in section 1, last_section_number 1).
 * - Schedule (table_id 0x50-0x5f, 0x60-0x6f): table_id 0x50 + k (0x60 + k)
 *   covers days 4k to 4k + 3 of the schedule, counted from the first day's
 *   midnight UTC, in 32 segments of three hours: an event starting on day
 *   4k + d at hour h goes to segment 8d + h / 3, whose sections are numbered
 *   8 x segment + n, n = 0 to 7. The first day is i_first_day (an MJD) when
 *   it is not 0; otherwise the day of the earliest event, taken as the
 *   first of the table's own four days (for 0x50 / 0x60 that is the
 *   schedule's first day; the tables 0x51 and on of one schedule should be
 *   given i_first_day, the day of 0x50's first segment, so that their days
 *   line up). An event whose start time is not a time (hours not BCD 00 to
 *   23, as in an NVOD reference event) goes to segment 0, ahead of the
 *   others. In each segment the events are in start order (the list order
 *   among equal start times), as many in a section as fit; a segment that
 *   needs more than 8 sections, or an event starting outside the table's
 *   four days, is reported and nothing is written. Every segment from 0 to
 *   the last one holding an event is written: a segment without events as
 *   one empty section (its first, section 8 x segment, which is always
 *   sent, so that a receiver knows the segment is empty), the others with
 *   segment_last_section_number the number of their last section;
 *   last_section_number is the last section of the last segment that holds
 *   an event (0 for a table without events, a single empty section 0).
 *   last_table_id is the record's i_last_table_id, as the caller sets it.
 *
 * A fixed split (b_fixed_split true, as the decoder sets it) keeps a
 * broadcaster's split: each event goes to the section named by its
 * i_section_number, in list order; the sections written are, for every
 * segment up to last_section_number's, those from its first to its
 * segment_last_section_number (kept within the segment), with section
 * last_section_number and every section an event names; each carries the
 * segment_last_section_number recorded for its segment and the recorded
 * last_section_number. Sections that cannot hold their events (4096 bytes
 * at most) or an event past last_section_number are reported and nothing
 * is written. Decoded then generated, a complete table comes out as
 * broadcast, byte for byte, when the broadcaster's sections are regular:
 * reserved bits set, one segment_last_section_number in all the sections
 * of a segment, no bytes past the events, descriptor loops as long as
 * their descriptors (so are all the EIT sections of the captures
 * dvbs-hotbird-live and dvb-eit-czech-raw).
 *
 * The fields added for the layout (i_section_number of an event; the
 * split and i_first_day of a table) are appended at the end of their
 * records: no field before them moves.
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
    /* Appended after the fields above, which keep their places. */
    uint8_t i_section_number;               /* the section it arrived in (the decoder) or goes to (a fixed split);
                                               0 from tabrix_eit_event_add */
} tabrix_eit_event_t;

/* One EIT subtable; events in wire order. Owns its events. */
typedef struct tabrix_eit_s {
    uint8_t i_table_id;                     /* table_id received; the generator takes its own argument */
    uint16_t i_extension;                   /* service_id */
    uint8_t i_version;
    bool b_current_next;
    uint16_t i_ts_id;                       /* transport_stream_id */
    uint16_t i_network_id;                  /* original_network_id */
    uint8_t i_segment_last_section_number;  /* of the first section collected; not used by the generator */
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
    /* Appended after the fields above, which keep their places. The
     * section layout (see the top of this header): whether the events stay
     * in the sections their i_section_number names (true from the decoder,
     * false from tabrix_eit_init), with the last_section_number and the
     * segment_last_section_number of each segment of 8 section numbers that
     * the generator then writes. The decoder records them from the sections
     * it decoded (a segment's value from the lowest-numbered of its
     * sections; 0 for a segment none of whose sections came);
     * tabrix_eit_init sets 0. */
    bool b_fixed_split;
    uint8_t i_last_section_number;
    uint8_t i_segment_last_section_numbers[32];
    /* The first day of the schedule, an MJD: the day whose midnight UTC
     * begins segment 0 of table_id 0x50 / 0x60; 0 (tabrix_eit_init): the day
     * of the table's earliest event begins the table's own four days. Not
     * used for a fixed split or present/following; not set by the decoder. */
    uint16_t i_first_day;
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
/* Appends the events of every section of the list to the table, each with
 * the number of its section, and records the split (b_fixed_split true,
 * i_last_section_number and i_segment_last_section_numbers from these
 * sections); the sections stay the caller's. */
TABRIX_API void tabrix_eit_sections_decode(tabrix_eit_t *p_eit, tabrix_psi_section_t *p_section);
/* The sections that carry the table under i_table_id, laid out as the top
 * of this header describes (4094 bytes at most each in the default layout,
 * 4096 in a fixed split); null after reporting when the layout cannot be
 * kept or a section cannot be made. Release with tabrix_DeletePSISections. */
TABRIX_API tabrix_psi_section_t *tabrix_eit_sections_generate(tabrix_t *p_tabrix, tabrix_eit_t *p_eit,
                                                              uint8_t i_table_id);

#ifdef __cplusplus
}
#endif

#endif
