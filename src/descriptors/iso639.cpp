// ISO_639_language_descriptor, tag 0x0a: entries of a 3-byte language code
// and an audio_type byte.
#include <tabrix/descriptors/iso639.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct Iso639 {
    using record_t = tabrix_iso639_dr_t;
    static constexpr uint8_t tag = 0x0a;
    static constexpr uint8_t capacity = 64;
    static constexpr uint8_t fits = 63;  // 63 entries fill 252 payload bytes

    static bool accept(const tabrix_descriptor_t& d) { return d.i_length != 0 && d.i_length % 4 == 0; }
    static bool parse(Reader& r, record_t& x) {
        x.i_code_count = uint8_t(r.remaining() / 4);
        for (unsigned i = 0; i < x.i_code_count; ++i) {
            r.copy(x.code[i].i_iso_639_code, 3);
            x.code[i].i_audio_type = r.u8();
        }
        return true;
    }
    static size_t length(record_t& x) {
        const uint8_t n = codec::lower(x.i_code_count, capacity);
        return 4u * (n < fits ? n : fits);
    }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_code_count && i < fits; ++i)
            w.bytes(x.code[i].i_iso_639_code, 3).u8(x.code[i].i_audio_type);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(ISO639, Iso639)
