/*
 * ATSC VCT: the virtual channel table, terrestrial (table_id 0xc8) and cable
 * (table_id 0xc9). Each channel record maps a channel number and name onto a
 * transport stream and program. Decoding only: the decoder is a subdecoder of
 * the demultiplexer, keyed by table_id and transport_stream_id.
 */
#ifndef TABRIX_TABLES_ATSC_VCT_H
#define TABRIX_TABLES_ATSC_VCT_H

#include <tabrix/descriptor.h>
#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One virtual channel. The descriptors are raw and owned by the channel. */
typedef struct tabrix_atsc_vct_channel_s {
    uint8_t i_short_name[14];               /* seven 16-bit code units as on the wire, most
                                               significant byte first, not terminated */
    uint16_t i_major_number;                /* major_channel_number (10 bits) */
    uint16_t i_minor_number;                /* minor_channel_number (10 bits) */
    uint8_t i_modulation;                   /* modulation_mode */
    uint32_t i_carrier_freq;                /* carrier_frequency */
    uint16_t i_channel_tsid;                /* channel_TSID */
    uint16_t i_program_number;
    uint8_t i_etm_location;                 /* ETM_location (2 bits) */
    bool b_access_controlled;
    bool b_path_select;                     /* read from its bit position in both forms */
    bool b_out_of_band;                     /* read from its bit position in both forms */
    bool b_hidden;
    bool b_hide_guide;
    uint8_t i_service_type;                 /* service_type (6 bits) */
    uint16_t i_source_id;
    tabrix_descriptor_t *p_first_descriptor;
    struct tabrix_atsc_vct_channel_s *p_next;
} tabrix_atsc_vct_channel_t;

/* A VCT: channels in wire order, then the additional descriptors; both lists
 * are owned by the table. */
typedef struct tabrix_atsc_vct_s {
    uint8_t i_table_id;                     /* 0xc8 or 0xc9 */
    uint16_t i_extension;                   /* transport_stream_id */
    uint8_t i_version;
    bool b_current_next;
    uint8_t i_protocol_version;             /* from the section that started the table */
    bool b_cable_vct;                       /* table_id is 0xc9 */
    tabrix_descriptor_t *p_first_descriptor;    /* additional descriptors */
    tabrix_atsc_vct_channel_t *p_first_channel;
} tabrix_atsc_vct_t;

/* Receives each new VCT, which belongs to the callee (tabrix_atsc_DeleteVCT). */
typedef void (*tabrix_atsc_vct_callback)(void *p_cb_data, tabrix_atsc_vct_t *p_new_vct);

/* The VCT decoder record. */
typedef struct tabrix_atsc_vct_decoder_s {
    tabrix_decoder_t head;
    tabrix_atsc_vct_callback pf_vct_callback;
    void *p_cb_data;
    tabrix_atsc_vct_t current_vct;          /* header of the last VCT delivered; lists null */
    tabrix_atsc_vct_t *p_building_vct;
} tabrix_atsc_vct_decoder_t;

/* Registers a VCT decoder for (i_table_id, i_extension) with the demultiplexer
 * attached to the handle. False when the pair already has a decoder or on out
 * of memory. Attach once with 0xc8 and once with 0xc9 to receive both forms. */
TABRIX_API bool tabrix_atsc_AttachVCT(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension,
                                      tabrix_atsc_vct_callback pf_callback, void *p_cb_data);
/* Unregisters and releases the decoder of the pair, with the table it was building. */
TABRIX_API void tabrix_atsc_DetachVCT(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension);

/* Sets the header fields of a VCT (not null) and empties its lists without releasing them. */
TABRIX_API void tabrix_atsc_InitVCT(tabrix_atsc_vct_t *p_vct, uint8_t i_table_id, uint16_t i_extension,
                                    uint8_t i_protocol_version, bool b_cable_vct, uint8_t i_version,
                                    bool b_current_next);
/* A new empty VCT, or null. */
TABRIX_API tabrix_atsc_vct_t *tabrix_atsc_NewVCT(uint8_t i_table_id, uint16_t i_extension,
                                                 uint8_t i_protocol_version, bool b_cable_vct,
                                                 uint8_t i_version, bool b_current_next);
/* Releases every channel with its descriptors and the additional descriptors. */
TABRIX_API void tabrix_atsc_EmptyVCT(tabrix_atsc_vct_t *p_vct);
/* Empties and releases a VCT (null accepted). */
TABRIX_API void tabrix_atsc_DeleteVCT(tabrix_atsc_vct_t *p_vct);

#ifdef __cplusplus
}
#endif

#endif
