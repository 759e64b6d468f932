// The stereoscopic video descriptors (tags 0x34 to 0x36), of one byte, and
// of two or three by the base video flag.
#include <tabrix/descriptors/stereoscopic.h>

#include "descriptors/fixed_layout.h"

namespace {

using namespace tabrix;

// In the first of these three codecs, the top bit of the byte says whether the other seven hold a
// type. The program info is a plain list of fields left to FixedLayout. In the last, the lowest
// bit of the first byte picks one of two layouts, and accept, parse, length and write must agree
// on that choice.
struct Mpeg2StereoscopicVideoFormat {
    using record_t = tabrix_mpeg2_stereoscopic_video_format_dr_t;
    static constexpr uint8_t tag = 0x34;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return codec::exactly<1>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.b_stereo_video_arrangement_type_present = r.flag();
        const auto type = uint8_t(r.bits(7));
        // The seven bits are read either way but stored only under the flag; without it parse
        // leaves i_arrangement_type as it found it.
        if (x.b_stereo_video_arrangement_type_present) x.i_arrangement_type = type;
        return true;
    }
    static size_t length(record_t&) { return 1; }
    static void write(Writer& w, const record_t& x) {
        w.flag(x.b_stereo_video_arrangement_type_present);
        if (x.b_stereo_video_arrangement_type_present)
            w.bits(7, x.i_arrangement_type);
        else
            w.ones(7);
    }
};

using P = tabrix_stereoscopic_program_info_dr_t;
using StereoscopicProgramInfo =
    codec::FixedLayout<P, 0x35, codec::Reserved<5>, codec::Field<&P::i_stereoscopic_service_type, 3>>;

struct StereoscopicVideoInfo {
    using record_t = tabrix_stereoscopic_video_info_dr_t;
    static constexpr uint8_t tag = 0x36;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) {
        // The allowed length hangs on a flag inside the payload: a first byte of 0xff needs 2
        // bytes, 0xfe needs 3. Testing i_length first keeps p_data[0] from being read on an empty
        // payload, which then fails as 0 against 3.
        return d.i_length == ((d.i_length && (d.p_data[0] & 0x01)) ? 2 : 3);
    }
    static bool parse(Reader& r, record_t& x) {
        r.skip_bits(7);
        x.b_base_video = r.flag();
        r.skip_bits(7);
        if (x.b_base_video) {
            x.b_leftview = r.flag();
        } else {
            // One flag bit on top of the 15 bits already read, then two 4-bit factors: 24 bits,
            // the 3 bytes of length. The other branch stops at 16.
            x.b_usable_as_2d = r.flag();
            x.i_horizontal_upsampling_factor = uint8_t(r.bits(4));
            x.i_vertical_upsampling_factor = uint8_t(r.bits(4));
        }
        return true;
    }
    static size_t length(record_t& x) { return x.b_base_video ? 2 : 3; }
    static void write(Writer& w, const record_t& x) {
        w.ones(7).flag(x.b_base_video).ones(7);
        if (x.b_base_video)
            w.flag(x.b_leftview);
        else
            w.flag(x.b_usable_as_2d).bits(4, x.i_horizontal_upsampling_factor).bits(4, x.i_vertical_upsampling_factor);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(MPEG2StereoscopicVideoFormat, Mpeg2StereoscopicVideoFormat)
TABRIX_CODEC_ENTRY_POINTS(StereoscopicProgramInfo, StereoscopicProgramInfo)
TABRIX_CODEC_ENTRY_POINTS(StereoscopicVideoInfo, StereoscopicVideoInfo)
