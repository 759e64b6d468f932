/*
 * Packetizer: cuts generated sections into 188-byte transport packets.
 *
 * The sections of a list are written back to back as one byte stream on one
 * PID. A packet in which a section starts carries payload_unit_start_indicator
 * and a pointer_field; several sections share a packet where they fit; the
 * rest of the last packet is filled with 0xFF. The continuity counter is kept
 * in the packetizer across calls.
 */
#ifndef TABRIX_PACKETIZER_H
#define TABRIX_PACKETIZER_H

#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TABRIX_TS_PACKET_SIZE 188

typedef struct tabrix_packetizer_s {
    uint16_t i_pid;                 /* PID written in every packet (13 bits) */
    uint8_t i_continuity_counter;   /* counter of the next packet (4 bits) */
} tabrix_packetizer_t;

/* Sets the PID and starts the continuity counter at 0. */
TABRIX_API void tabrix_packetizer_init(tabrix_packetizer_t *p_packetizer, uint16_t i_pid);

/* Number of packets that tabrix_packetize needs for the list. */
TABRIX_API size_t tabrix_packetize_count(const tabrix_psi_section_t *p_sections);

/* Writes the packets of the whole list into p_out, which holds i_max_packets
 * packets. Returns the number of packets written, or 0 (nothing written, the
 * counter unchanged) when they do not fit or the list is empty. Each
 * section's bytes run from p_data for 3 + i_length bytes. */
TABRIX_API size_t tabrix_packetize(tabrix_packetizer_t *p_packetizer,
                                   const tabrix_psi_section_t *p_sections,
                                   uint8_t *p_out, size_t i_max_packets);

/* The same as a new buffer of *p_count packets, allocated with malloc and
 * released with free; null (and *p_count 0) on an empty list or out of memory. */
TABRIX_API uint8_t *tabrix_packetize_alloc(tabrix_packetizer_t *p_packetizer,
                                           const tabrix_psi_section_t *p_sections,
                                           size_t *p_count);

#ifdef __cplusplus
}
#endif

#endif
