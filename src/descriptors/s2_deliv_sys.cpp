// S2_satellite_delivery_system_descriptor, tag 0x79: a flags byte, then the
// scrambling sequence index, the input stream identifier and the time slice
// number, each when its flag says so.
#include <tabrix/descriptors/s2_deliv_sys.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// The flags in the first byte decide which optional fields follow, and parse, length and write
// each test the same flags in the same order. A change to one condition has to be made in all
// three, or the announced size and the bytes written drift apart.
struct S2DelivSys {
    using record_t = tabrix_s2_deliv_sys_dr_t;
    static constexpr uint8_t tag = 0x79;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<1>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.b_scrambling_sequence_selector = r.flag();
        x.b_multiple_input_stream_flag = r.flag();
        x.b_backwards_compatibility_indicator = r.flag();
        x.b_not_timeslice_flag = r.flag();
        r.skip_bits(2);
        x.i_ts_gs_mode = uint8_t(r.bits(2));
        if (x.b_scrambling_sequence_selector) {
            // Six reserved bits and the 18-bit index make up three whole bytes, so the next field
            // starts on a byte boundary.
            r.skip_bits(6);
            x.i_scrambling_sequence_index = uint32_t(r.bits(18));
        }
        if (x.b_multiple_input_stream_flag) x.i_input_stream_identifier = r.u8();
        // This flag works the other way round: the number is present when it is clear.
        if (!x.b_not_timeslice_flag) x.i_timeslice_number = r.u8();
        // accept vouches for the flags byte alone, so a payload that ends before an announced
        // field is caught here, such as a single byte 0x00, which calls for a timeslice number.
        return r.ok();
    }
    static size_t length(record_t& x) {
        // Ranges from 1, with only the not-timeslice flag set, to 1 + 3 + 1 + 1 = 6.
        return 1u + (x.b_scrambling_sequence_selector ? 3 : 0) + x.b_multiple_input_stream_flag + !x.b_not_timeslice_flag;
    }
    static void write(Writer& w, const record_t& x) {
        w.flag(x.b_scrambling_sequence_selector).flag(x.b_multiple_input_stream_flag);
        w.flag(x.b_backwards_compatibility_indicator).flag(x.b_not_timeslice_flag).ones(2).bits(2, x.i_ts_gs_mode);
        if (x.b_scrambling_sequence_selector) w.ones(6).bits(18, x.i_scrambling_sequence_index);
        if (x.b_multiple_input_stream_flag) w.u8(x.i_input_stream_identifier);
        if (!x.b_not_timeslice_flag) w.u8(x.i_timeslice_number);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(S2DelivSys, S2DelivSys)
