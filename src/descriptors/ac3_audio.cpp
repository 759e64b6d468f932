// AC-3 audio stream descriptor, tag 0x81: three fixed bytes, then optional
// fields one after the other as far as the descriptor goes.
#include <tabrix/descriptors/ac3_audio.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct Ac3Audio {
    using record_t = tabrix_ac3_audio_dr_t;
    static constexpr uint8_t tag = 0x81;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<3>(d); }
    // Every later field is optional: reaching the end keeps what was read.
    static bool parse(Reader& r, record_t& x) {
        x.i_sample_rate_code = uint8_t(r.bits(3));
        x.i_bsid = uint8_t(r.bits(5));
        x.i_bit_rate_code = uint8_t(r.bits(6));
        x.i_surround_mode = uint8_t(r.bits(2));
        x.i_bsmod = uint8_t(r.bits(3));
        x.i_num_channels = uint8_t(r.bits(4));
        x.b_full_svc = r.flag();

        if (r.empty()) return true;
        x.i_langcod = r.u8();
        if (r.empty()) return true;
        if (x.i_num_channels == 0) x.i_langcod2 = r.u8();

        if (r.empty()) return true;
        if (x.i_bsmod < 2) {
            x.i_mainid = uint8_t(r.bits(3));
            x.i_priority = uint8_t(r.bits(2));
            r.align();
        } else {
            x.i_asvcflags = r.u8();
        }

        if (r.empty()) return true;
        const size_t textlen = r.bits(7) & 0x7f;
        x.b_text_code = r.flag();
        // A text running past the payload is cut there.
        const size_t kept = textlen < r.remaining() ? textlen : r.remaining();
        x.i_textlen = uint8_t(kept);
        r.copy(x.i_text, kept);

        if (r.empty()) return true;
        x.b_language_flag = r.flag();
        x.b_language_flag_2 = r.flag();
        r.align();
        // A code that does not fit whole is left 0.
        if (x.b_language_flag && r.has(3)) r.copy(x.i_language, 3);
        if (x.b_language_flag_2 && r.has(3)) r.copy(x.i_language_2, 3);
        return true;
    }
};

}  // namespace

TABRIX_CODEC_DECODER(Ac3Audio, Ac3Audio)
