// cell_list_descriptor (0x6c) and cell_frequency_link_descriptor (0x6d):
// cells one after another, each its fields, then a subcell loop behind its
// length byte. The subcells of every cell are kept in one array of the
// record, in wire order.
#include <tabrix/descriptors/cell_frequency_link.h>
#include <tabrix/descriptors/cell_list.h>

#include <iterator>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Layout: record_t, tag, cell_size and subcell_size (wire bytes), and
// read/write of a cell's and a subcell's fields.
template <class Layout>
struct Cells : Layout {
    using record_t = typename Layout::record_t;
    static constexpr bool zero_filled = true;

    // The structure can be judged only while walking the cells, so parse() does the refusing. An
    // empty payload gives a record with no cells.
    static bool accept(const tabrix_descriptor_t&) { return true; }
    static bool parse(Reader& r, record_t& x) {
        x.i_cells_number = 0;
        size_t subcells = 0;
        while (!r.empty()) {
            // (the arrays hold what 255 bytes carry)
            if (x.i_cells_number == std::size(x.cell) || !r.has(Layout::cell_size)) return false;
            auto& cell = x.cell[x.i_cells_number++];
            Layout::read_cell(r, cell);
            const uint8_t loop = r.u8();
            // The loop must hold whole subcells and end within the payload. With 8-byte subcells,
            // a length of 16 gives 2 and a length of 20 is refused.
            if (loop % Layout::subcell_size || !r.has(loop)) return false;
            cell.i_subcells_number = uint8_t(loop / Layout::subcell_size);
            for (unsigned k = 0; k < cell.i_subcells_number; ++k) {
                // The index runs on across cells, so the limit applies to the subcells of the
                // whole descriptor and not to one cell.
                if (subcells == std::size(x.subcell)) return false;
                Layout::read_subcell(r, x.subcell[subcells++]);
            }
        }
        return r.ok();
    }
    // Every subcell the cells count; refused past the array.
    static size_t length(record_t& x) {
        size_t n = 0, subcells = 0;
        for (unsigned i = 0; i < codec::lower(x.i_cells_number, uint8_t(std::size(x.cell))); ++i) {
            const uint8_t k = x.cell[i].i_subcells_number;
            // The loop length has to fit its single byte: 31 subcells of 8 bytes make 248, while
            // 32 would make 256. For 5-byte subcells the limit is 51.
            if (k * Layout::subcell_size > 255) return codec::refused;
            subcells += k;
            // A cell list entry with 2 subcells takes 9 + 1 + 16 = 26 bytes, a frequency link
            // entry with 2 takes 6 + 1 + 10 = 17.
            n += Layout::cell_size + 1 + k * Layout::subcell_size;
        }
        return subcells > std::size(x.subcell) ? codec::refused : n;
    }
    static void write(Writer& w, const record_t& x) {
        // No start index is stored per cell, so ownership follows from order alone: with counts 2
        // and 3, the second cell owns subcells 2 to 4. Anyone who reorders cells must move their
        // subcells too.
        size_t subcells = 0;
        for (unsigned i = 0; i < x.i_cells_number; ++i) {
            const auto& cell = x.cell[i];
            Layout::write_cell(w, cell);
            w.u8(cell.i_subcells_number * Layout::subcell_size);
            for (unsigned k = 0; k < cell.i_subcells_number; ++k) Layout::write_subcell(w, x.subcell[subcells++]);
        }
    }
};

struct CellListLayout {
    using record_t = tabrix_cell_list_dr_t;
    static constexpr uint8_t tag = 0x6c;
    // Three 16-bit fields and two 12-bit extents make 6 + 3 = 9 bytes. The size must match what
    // read_cell() and write_cell() handle, since parse() checks and length() counts with it.
    static constexpr size_t cell_size = 9;  // before the loop length
    // One byte, two 16-bit fields and two 12-bit extents: 1 + 4 + 3 = 8.
    static constexpr size_t subcell_size = 8;

    static void read_cell(Reader& r, tabrix_cell_list_cell_t& c) {
        c.i_cell_id = r.u16();
        c.i_cell_latitude = r.u16();
        c.i_cell_longitude = r.u16();
        c.i_cell_extent_of_latitude = uint16_t(r.bits(12));
        // The two 12-bit extents together fill 3 bytes, so the loop length that follows starts on
        // a byte boundary.
        c.i_cell_extent_of_longitude = uint16_t(r.bits(12));
    }
    static void write_cell(Writer& w, const tabrix_cell_list_cell_t& c) {
        w.u16(c.i_cell_id).u16(c.i_cell_latitude).u16(c.i_cell_longitude);
        w.bits(12, c.i_cell_extent_of_latitude).bits(12, c.i_cell_extent_of_longitude);
    }
    static void read_subcell(Reader& r, tabrix_cell_list_subcell_t& s) {
        s.i_cell_id_extension = r.u8();
        s.i_subcell_latitude = r.u16();
        s.i_subcell_longitude = r.u16();
        s.i_subcell_extent_of_latitude = uint16_t(r.bits(12));
        s.i_subcell_extent_of_longitude = uint16_t(r.bits(12));
    }
    static void write_subcell(Writer& w, const tabrix_cell_list_subcell_t& s) {
        w.u8(s.i_cell_id_extension).u16(s.i_subcell_latitude).u16(s.i_subcell_longitude);
        w.bits(12, s.i_subcell_extent_of_latitude).bits(12, s.i_subcell_extent_of_longitude);
    }
};

struct CellFrequencyLinkLayout {
    using record_t = tabrix_cell_frequency_link_dr_t;
    static constexpr uint8_t tag = 0x6d;
    // A 16-bit id and a 32-bit frequency.
    static constexpr size_t cell_size = 6;
    // An 8-bit extension and a 32-bit frequency. parse() divides the loop length by this to count
    // subcells.
    static constexpr size_t subcell_size = 5;

    static void read_cell(Reader& r, tabrix_cell_frequency_link_cell_t& c) {
        c.i_cell_id = r.u16();
        c.i_frequency = r.u32();
    }
    static void write_cell(Writer& w, const tabrix_cell_frequency_link_cell_t& c) { w.u16(c.i_cell_id).u32(c.i_frequency); }
    static void read_subcell(Reader& r, tabrix_cell_frequency_link_subcell_t& s) {
        s.i_cell_id_extension = r.u8();
        s.i_transposer_frequency = r.u32();
    }
    static void write_subcell(Writer& w, const tabrix_cell_frequency_link_subcell_t& s) {
        w.u8(s.i_cell_id_extension).u32(s.i_transposer_frequency);
    }
};

using CellList = Cells<CellListLayout>;
using CellFrequencyLink = Cells<CellFrequencyLinkLayout>;

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(CellList, CellList)
TABRIX_CODEC_ENTRY_POINTS(CellFrequencyLink, CellFrequencyLink)
