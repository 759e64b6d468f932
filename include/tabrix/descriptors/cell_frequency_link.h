/* Cell frequency link descriptor (tag 0x6d). */
#ifndef TABRIX_DESCRIPTORS_CELL_FREQUENCY_LINK_H
#define TABRIX_DESCRIPTORS_CELL_FREQUENCY_LINK_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One subcell of a cell and the frequency of its transposer, in units of
 * 10 Hz. */
typedef struct tabrix_cell_frequency_link_subcell_s {
    uint8_t i_cell_id_extension;
    uint32_t i_transposer_frequency;
} tabrix_cell_frequency_link_subcell_t;

/* One cell, its frequency in units of 10 Hz, and the number of its
 * subcells. */
typedef struct tabrix_cell_frequency_link_cell_s {
    uint16_t i_cell_id;
    uint32_t i_frequency;
    uint8_t i_subcells_number;
} tabrix_cell_frequency_link_cell_t;

/* The cells in wire order, and the subcells of all of them one after
 * another: those of cell k are the i_subcells_number entries of subcell
 * that follow the subcells of the cells before it. 36 cells and 49 subcells
 * are the most that 255 bytes carry. */
typedef struct tabrix_cell_frequency_link_dr_s {
    uint8_t i_cells_number;         /* cells used, 0 to 36 */
    tabrix_cell_frequency_link_cell_t cell[36];
    tabrix_cell_frequency_link_subcell_t subcell[49];
} tabrix_cell_frequency_link_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a cell or a subcell loop that runs past the payload, a
 * subcell loop length that is not a multiple of 5, or on out of memory. */
TABRIX_API tabrix_cell_frequency_link_dr_t *tabrix_DecodeCellFrequencyLinkDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor with the first i_cells_number cells (a count above 36 is
 * lowered to 36 in the caller's record first) and their subcells. With
 * b_duplicate it also carries a copy of the record. Null when the cells take
 * more than 49 subcells or 255 bytes, or on out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenCellFrequencyLinkDr(tabrix_cell_frequency_link_dr_t *p_decoded,
                                                             bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
