/*
 * ATSC STT: the system time table (table_id 0xcd), with the current system
 * time, the GPS to UTC offset and the daylight saving status. Decoding only:
 * the decoder is a subdecoder of the demultiplexer, always under
 * table_id_extension 0.
 */
#ifndef TABRIX_TABLES_ATSC_STT_H
#define TABRIX_TABLES_ATSC_STT_H

#include <tabrix/descriptor.h>
#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* An STT. The time fields stay in their wire coding; the descriptors are raw
 * and owned by the table. */
typedef struct tabrix_atsc_stt_s {
    uint8_t i_table_id;                     /* 0xcd */
    uint16_t i_extension;                   /* table_id_extension of the section */
    uint8_t i_version;
    bool b_current_next;
    uint32_t i_system_time;                 /* system_time, GPS seconds */
    uint8_t i_gps_utc_offset;               /* GPS_UTC_offset */
    uint16_t i_daylight_savings;            /* the two daylight_savings bytes as one value */
    tabrix_descriptor_t *p_first_descriptor;
} tabrix_atsc_stt_t;

/* Receives each new STT, which belongs to the callee (tabrix_atsc_DeleteSTT). */
typedef void (*tabrix_atsc_stt_callback)(void *p_cb_data, tabrix_atsc_stt_t *p_new_stt);

/* The STT decoder record. */
typedef struct tabrix_atsc_stt_decoder_s {
    tabrix_decoder_t head;
    tabrix_atsc_stt_callback pf_stt_callback;
    void *p_cb_data;
    tabrix_atsc_stt_t current_stt;          /* the last STT delivered; descriptor list null */
    tabrix_atsc_stt_t *p_building_stt;
} tabrix_atsc_stt_decoder_t;

/* Registers an STT decoder for (i_table_id, 0) with the demultiplexer attached
 * to the handle; i_extension is ignored. False when the pair already has a
 * decoder or on out of memory. */
TABRIX_API bool tabrix_atsc_AttachSTT(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension,
                                      tabrix_atsc_stt_callback pf_callback, void *p_cb_data);
/* Unregisters and releases the decoder of (i_table_id, 0); i_extension is ignored. */
TABRIX_API void tabrix_atsc_DetachSTT(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension);

/* Sets the header fields of an STT (not null) and empties its descriptor list
 * without releasing it; the time fields are left as they are. */
TABRIX_API void tabrix_atsc_InitSTT(tabrix_atsc_stt_t *p_stt, uint8_t i_table_id, uint16_t i_extension,
                                    uint8_t i_version, bool b_current_next);
/* A new empty STT (time fields 0), or null. */
TABRIX_API tabrix_atsc_stt_t *tabrix_atsc_NewSTT(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                                 bool b_current_next);
/* Releases the descriptor list. */
TABRIX_API void tabrix_atsc_EmptySTT(tabrix_atsc_stt_t *p_stt);
/* Empties and releases an STT (null accepted). */
TABRIX_API void tabrix_atsc_DeleteSTT(tabrix_atsc_stt_t *p_stt);
/* Appends a descriptor made of i_length bytes of p_data; null on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_atsc_STTAddDescriptor(tabrix_atsc_stt_t *p_stt, uint8_t i_tag,
                                                             uint8_t i_length, const uint8_t *p_data);

#ifdef __cplusplus
}
#endif

#endif
