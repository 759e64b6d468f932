// AVC_timing_and_HRD_descriptor, tag 0x2a: whether the HRD parameters are
// valid, the optional picture and timing information, and three flags.
#include <tabrix/descriptors/avc_timing_hrd.h>

#include "descriptors/codec.h"
#include "descriptors/picture_timing.h"

namespace {

using namespace tabrix;

// Converts between the record and a payload of 2, 7 or 15 bytes. The flags themselves decide which
// length is right, so accept() works out the expected length from them and parse() can read on
// without further checks. The picture and timing part in the middle is handed to shared helpers,
// whose size must agree with expected().
struct AvcTimingHrd {
    using record_t = tabrix_avc_timing_hrd_dr_t;
    static constexpr uint8_t tag = 0x2a;
    static constexpr bool zero_filled = true;

    // The length the flags of a payload call for.
    static unsigned expected(const tabrix_descriptor_t& d) {
        // Bit 0 of the first byte announces the timing part. Without it, just the two flag bytes
        // remain.
        if (!(d.p_data[0] & 0x01)) return 2;
        // The top bit of the second byte, the first of the timing part, selects its short form: 2
        // + 5 = 7 bytes when set, 2 + 13 = 15 when clear.
        return d.i_length >= 2 && (d.p_data[1] & 0x80) ? 7 : 15;
    }
    // The minimum is tested first because expected() reads the first byte unchecked.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 2 && d.i_length == expected(d); }
    static bool parse(Reader& r, record_t& x) {
        x.b_hrd_management_valid = r.flag();
        r.skip_bits(6);
        x.b_picture_and_timing_info_present = r.flag();
        if (x.b_picture_and_timing_info_present) codec::read_picture_timing(r, x);
        x.b_fixed_frame_rate = r.flag();
        x.b_temporal_poc = r.flag();
        x.b_picture_to_display_conversion = r.flag();
        return true;
    }
    static size_t length(record_t& x) {
        return 2 + (x.b_picture_and_timing_info_present ? codec::picture_timing_length(x) : 0);
    }
    static void write(Writer& w, const record_t& x) {
        w.flag(x.b_hrd_management_valid).ones(6).flag(x.b_picture_and_timing_info_present);
        if (x.b_picture_and_timing_info_present) codec::write_picture_timing(w, x);
        w.flag(x.b_fixed_frame_rate).flag(x.b_temporal_poc).flag(x.b_picture_to_display_conversion).ones(5);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(AVCTimingHRD, AvcTimingHrd)
