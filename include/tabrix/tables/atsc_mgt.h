/*
 * ATSC MGT: the master guide table (table_id 0xc7), which lists the other
 * PSIP tables of the transport stream, each with its type, PID, version and
 * size. Decoding only: the decoder is a subdecoder of the demultiplexer,
 * normally under (0xc7, 0).
 */
#ifndef TABRIX_TABLES_ATSC_MGT_H
#define TABRIX_TABLES_ATSC_MGT_H

#include <tabrix/descriptor.h>
#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One table entry. The descriptors are raw and owned by the entry. */
typedef struct tabrix_atsc_mgt_table_s {
    uint16_t i_table_type;
    uint16_t i_table_type_pid;              /* 13 bits */
    uint8_t i_table_type_version;           /* 5 bits */
    uint32_t i_number_bytes;
    tabrix_descriptor_t *p_first_descriptor;
    struct tabrix_atsc_mgt_table_s *p_next;
} tabrix_atsc_mgt_table_t;

/* An MGT: entries in wire order, then the table's descriptors; both lists
 * are owned by the table. */
typedef struct tabrix_atsc_mgt_s {
    uint8_t i_table_id;                     /* 0xc7 */
    uint16_t i_extension;
    uint8_t i_version;
    bool b_current_next;
    uint8_t i_protocol_version;             /* from the section that started the table */
    tabrix_atsc_mgt_table_t *p_first_table;
    tabrix_descriptor_t *p_first_descriptor;
} tabrix_atsc_mgt_t;

/* Receives each new MGT, which belongs to the callee (tabrix_atsc_DeleteMGT). */
typedef void (*tabrix_atsc_mgt_callback)(void *p_cb_data, tabrix_atsc_mgt_t *p_new_mgt);

/* The MGT decoder record. */
typedef struct tabrix_atsc_mgt_decoder_s {
    tabrix_decoder_t head;
    tabrix_atsc_mgt_callback pf_mgt_callback;
    void *p_cb_data;
    tabrix_atsc_mgt_t current_mgt;          /* header of the last MGT delivered; lists null */
    tabrix_atsc_mgt_t *p_building_mgt;
} tabrix_atsc_mgt_decoder_t;

/* Registers an MGT decoder for (i_table_id, i_extension), normally (0xc7, 0),
 * with the demultiplexer attached to the handle. False when the pair already
 * has a decoder or on out of memory. */
TABRIX_API bool tabrix_atsc_AttachMGT(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension,
                                      tabrix_atsc_mgt_callback pf_callback, void *p_cb_data);
/* Unregisters and releases the decoder of the pair, with the table it was building. */
TABRIX_API void tabrix_atsc_DetachMGT(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension);

/* Sets the header fields of an MGT (not null) and empties its lists without releasing them. */
TABRIX_API void tabrix_atsc_InitMGT(tabrix_atsc_mgt_t *p_mgt, uint8_t i_table_id, uint16_t i_extension,
                                    uint8_t i_version, uint8_t i_protocol_version, bool b_current_next);
/* A new empty MGT, or null. */
TABRIX_API tabrix_atsc_mgt_t *tabrix_atsc_NewMGT(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                                 uint8_t i_protocol_version, bool b_current_next);
/* Releases every entry with its descriptors and the table's descriptors. */
TABRIX_API void tabrix_atsc_EmptyMGT(tabrix_atsc_mgt_t *p_mgt);
/* Empties and releases an MGT (null accepted). */
TABRIX_API void tabrix_atsc_DeleteMGT(tabrix_atsc_mgt_t *p_mgt);

#ifdef __cplusplus
}
#endif

#endif
