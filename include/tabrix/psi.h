/*
 * PSI sections: the section record, the MPEG-2 CRC-32, the check applied to
 * received sections and the writing of headers into generated sections.
 */
#ifndef TABRIX_PSI_H
#define TABRIX_PSI_H

#include <tabrix/tabrix.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One section. p_data holds the whole section from table_id on and is owned
 * by the record. In a received section p_payload_end points at the CRC_32
 * (when the section carries one); in a section being generated it is where
 * the next byte goes. A list is a chain through p_next owned through its
 * first element. */
struct tabrix_psi_section_s {
    uint8_t i_table_id;
    bool b_syntax_indicator;
    bool b_private_indicator;
    uint16_t i_length;          /* section_length: bytes after the length field, CRC included */
    uint16_t i_extension;       /* table_id_extension */
    uint8_t i_version;          /* version_number */
    bool b_current_next;
    uint8_t i_number;           /* section_number */
    uint8_t i_last_number;      /* last_section_number */
    uint8_t *p_data;
    uint8_t *p_payload_start;
    uint8_t *p_payload_end;
    uint32_t i_crc;
    tabrix_psi_section_t *p_next;
};

/* A new zero-filled section with a zero-filled buffer of i_max_size bytes;
 * p_payload_end at the buffer start. Null when memory is exhausted. */
TABRIX_API tabrix_psi_section_t *tabrix_NewPSISection(int i_max_size);

/* Releases every section of a list (null is accepted). */
TABRIX_API void tabrix_DeletePSISections(tabrix_psi_section_t *p_section);

/* True when a received section may go on to the table decoder expecting
 * i_table_id. Reports under p_decoder_name; never releases the section. */
TABRIX_API bool tabrix_CheckPSISection(tabrix_t *p_tabrix, tabrix_psi_section_t *p_section,
                                       const uint8_t i_table_id, const char *p_decoder_name);

/* True when the CRC-32 over p_data up to and including the 4 bytes at
 * p_payload_end ends at 0. */
TABRIX_API bool tabrix_ValidPSISection(tabrix_psi_section_t *p_section);

/* Computes the CRC-32 of p_data up to p_payload_end, stores it in i_crc and
 * writes it at p_payload_end (most significant byte first). */
TABRIX_API void tabrix_CalculateCRC32(tabrix_psi_section_t *p_section);

/* Writes the header bytes from the record's fields and, where the section
 * carries one, the CRC_32. */
TABRIX_API void tabrix_BuildPSISection(tabrix_t *p_tabrix, tabrix_psi_section_t *p_section);

#ifdef __cplusplus
}
#endif

#endif
