// service_availability_descriptor, tag 0x72: availability_flag and seven
// reserved bits, then 16-bit cell_ids.
#include <tabrix/descriptors/service_availability.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Handles a flag byte followed by as many cells as the payload holds; no count is stored on the
// wire, so parse derives it from the length. write loops over the record's count unchecked and
// relies on length having lowered it.
struct ServiceAvailability {
    using record_t = tabrix_service_availability_dr_t;
    static constexpr uint8_t tag = 0x72;
    static constexpr bool zero_filled = true;
    // 1 + 2 x 127 = 255, a full payload.
    static constexpr uint8_t capacity = 127;

    // An odd length leaves whole two-byte cells after the flag byte; 1 means no cells.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length % 2 == 1; }
    static bool parse(Reader& r, record_t& x) {
        x.b_availability_flag = r.flag();
        r.skip_bits(7);
        x.i_cells_number = uint8_t(r.remaining() / 2);
        for (unsigned i = 0; i < x.i_cells_number; ++i) x.i_cell_id[i] = r.u16();
        return true;
    }
    static size_t length(record_t& x) { return 1u + 2u * codec::lower(x.i_cells_number, capacity); }
    static void write(Writer& w, const record_t& x) {
        w.flag(x.b_availability_flag).ones(7);
        for (unsigned i = 0; i < x.i_cells_number; ++i) w.u16(x.i_cell_id[i]);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(ServiceAvailability, ServiceAvailability)
