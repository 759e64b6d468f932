/* Cell list descriptor (tag 0x6c). */
#ifndef TABRIX_DESCRIPTORS_CELL_LIST_H
#define TABRIX_DESCRIPTORS_CELL_LIST_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One subcell of a cell. */
typedef struct tabrix_cell_list_subcell_s {
    uint8_t i_cell_id_extension;
    uint16_t i_subcell_latitude;
    uint16_t i_subcell_longitude;
    uint16_t i_subcell_extent_of_latitude;      /* 12 bits */
    uint16_t i_subcell_extent_of_longitude;     /* 12 bits */
} tabrix_cell_list_subcell_t;

/* One cell: its position and extent, and the number of its subcells. */
typedef struct tabrix_cell_list_cell_s {
    uint16_t i_cell_id;
    uint16_t i_cell_latitude;
    uint16_t i_cell_longitude;
    uint16_t i_cell_extent_of_latitude;         /* 12 bits */
    uint16_t i_cell_extent_of_longitude;        /* 12 bits */
    uint8_t i_subcells_number;
} tabrix_cell_list_cell_t;

/* The cells in wire order, and the subcells of all of them one after
 * another: those of cell k are the i_subcells_number entries of subcell
 * that follow the subcells of the cells before it. 25 cells and 30 subcells
 * are the most that 255 bytes carry. */
typedef struct tabrix_cell_list_dr_s {
    uint8_t i_cells_number;         /* cells used, 0 to 25 */
    tabrix_cell_list_cell_t cell[25];
    tabrix_cell_list_subcell_t subcell[30];
} tabrix_cell_list_dr_t;

/* The decoded form (cached in, and owned by, the descriptor), or null for
 * another tag, a cell or a subcell loop that runs past the payload, a
 * subcell loop length that is not a multiple of 8, or on out of memory. */
TABRIX_API tabrix_cell_list_dr_t *tabrix_DecodeCellListDr(tabrix_descriptor_t *p_descriptor);
/* A new descriptor with the first i_cells_number cells (a count above 25 is
 * lowered to 25 in the caller's record first) and their subcells; fields
 * are cut to their widths. With b_duplicate it also carries a copy of the
 * record. Null when the cells take more than 30 subcells or 255 bytes, or on
 * out of memory. */
TABRIX_API tabrix_descriptor_t *tabrix_GenCellListDr(tabrix_cell_list_dr_t *p_decoded, bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
