/*
 * Subtable demultiplexer: a decoder that routes the sections of one PID to
 * subtable decoders keyed by (table_id, table_id_extension), and asks the
 * caller through a callback for a decoder when a new pair appears.
 */
#ifndef TABRIX_DEMUX_H
#define TABRIX_DEMUX_H

#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tabrix_demux_subdec_s tabrix_demux_subdec_t;

/* Called for a section whose pair has no subdecoder; it may attach one. */
typedef void (*tabrix_demux_new_cb_t)(tabrix_t *p_tabrix, uint8_t i_table_id,
                                      uint16_t i_extension, void *p_new_cb_data);
/* A subtable decoder's gather function; owns the section from then on. */
typedef void (*tabrix_demux_gather_cb_t)(tabrix_t *p_tabrix, tabrix_decoder_t *p_decoder,
                                         tabrix_psi_section_t *p_section);
/* A subtable decoder's detach function: unlinks and releases its subdecoder. */
typedef void (*tabrix_demux_detach_cb_t)(tabrix_t *p_tabrix, uint8_t i_table_id,
                                         uint16_t i_extension);

/* One registered subdecoder. */
struct tabrix_demux_subdec_s {
    uint32_t i_id;                      /* table_id << 16 | extension */
    tabrix_demux_gather_cb_t pf_gather;
    tabrix_decoder_t *p_decoder;        /* the subtable decoder record, owned */
    tabrix_demux_detach_cb_t pf_detach;
    tabrix_demux_subdec_t *p_next;
};

/* The demultiplexer's decoder record. The list runs most recently
 * registered first. */
typedef struct tabrix_demux_s {
    tabrix_decoder_t head;
    tabrix_demux_subdec_t *p_first_subdec;
    tabrix_demux_new_cb_t pf_new_callback;
    void *p_new_cb_data;
} tabrix_demux_t;

/* Attaches a demultiplexer to a handle without decoder; false on out of memory. */
TABRIX_API bool tabrix_AttachDemux(tabrix_t *p_tabrix, tabrix_demux_new_cb_t pf_new_callback,
                                   void *p_new_cb_data);
/* Detaches every subdecoder, then the demultiplexer. */
TABRIX_API void tabrix_DetachDemux(tabrix_t *p_tabrix);
/* The subdecoder registered for the pair, or null. */
TABRIX_API tabrix_demux_subdec_t *tabrix_demuxGetSubDec(tabrix_demux_t *p_demux, uint8_t i_table_id,
                                                       uint16_t i_extension);
/* The demultiplexer's gather function. */
TABRIX_API void tabrix_Demux(tabrix_t *p_tabrix, tabrix_psi_section_t *p_section);
/* A new unregistered subdecoder; null on out of memory. */
TABRIX_API tabrix_demux_subdec_t *tabrix_NewDemuxSubDecoder(const uint8_t i_table_id,
                                                           const uint16_t i_extension,
                                                           tabrix_demux_detach_cb_t pf_detach,
                                                           tabrix_demux_gather_cb_t pf_gather,
                                                           tabrix_decoder_t *p_decoder);
/* Releases an unlinked subdecoder with its decoder record (null accepted). */
TABRIX_API void tabrix_DeleteDemuxSubDecoder(tabrix_demux_subdec_t *p_subdec);
/* Registers a subdecoder at the front of the list. */
TABRIX_API void tabrix_AttachDemuxSubDecoder(tabrix_demux_t *p_demux, tabrix_demux_subdec_t *p_subdec);
/* Unlinks a registered subdecoder without releasing it. */
TABRIX_API void tabrix_DetachDemuxSubDecoder(tabrix_demux_t *p_demux, tabrix_demux_subdec_t *p_subdec);

#ifdef __cplusplus
}
#endif

#endif
