// target_background_grid_descriptor (tag 0x07) and video_window_descriptor
// (tag 0x08): one layout of two 14-bit values and a 4-bit value in 4 bytes.
#include <tabrix/descriptors/target_bg_grid.h>
#include <tabrix/descriptors/vwindow.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// One codec template serves two descriptors whose payloads differ only in tag and field names. The
// members to fill are template arguments, pointers to members fixed at compile time, through which
// parse and write reach the record. The widths add up to 14 + 14 + 4 = 32 bits, the 4 bytes that
// accept and length state.
template <class R, uint8_t Tag, uint16_t R::*Horizontal, uint16_t R::*Vertical, uint8_t R::*Low>
struct Grid {
    using record_t = R;
    static constexpr uint8_t tag = Tag;

    static bool accept(const tabrix_descriptor_t& d) { return codec::exactly<4>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.*Horizontal = uint16_t(r.bits(14));
        x.*Vertical = uint16_t(r.bits(14));
        x.*Low = uint8_t(r.bits(4));
        return true;
    }
    static size_t length(record_t&) { return 4; }
    // The values 720, 576 and 2 come out as 0x0b 0x40 0x24 0x02; only the first starts on a byte
    // boundary.
    static void write(Writer& w, const record_t& x) { w.bits(14, x.*Horizontal).bits(14, x.*Vertical).bits(4, x.*Low); }
};

using TargetBgGrid = Grid<tabrix_target_bg_grid_dr_t, 0x07, &tabrix_target_bg_grid_dr_t::i_horizontal_size,
                          &tabrix_target_bg_grid_dr_t::i_vertical_size, &tabrix_target_bg_grid_dr_t::i_aspect_ratio_info>;
using VWindow = Grid<tabrix_vwindow_dr_t, 0x08, &tabrix_vwindow_dr_t::i_horizontal_offset,
                     &tabrix_vwindow_dr_t::i_vertical_offset, &tabrix_vwindow_dr_t::i_window_priority>;

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(TargetBgGrid, TargetBgGrid)
TABRIX_CODEC_ENTRY_POINTS(VWindow, VWindow)
