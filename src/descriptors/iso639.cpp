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
        return 4u * codec::written(codec::lower(x.i_code_count, capacity), fits);
    }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < codec::written(x.i_code_count, fits); ++i)
            w.bytes(x.code[i].i_iso_639_code, 3).u8(x.code[i].i_audio_type);
    }
    // A record with more entries than fit: the copy leaves out the ones
    // that were not written, as a decode of the payload does.
    static void duplicate(const record_t& x, tabrix_descriptor_t& d) { codec::duplicate_from_payload<Iso639>(x, d); }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(ISO639, Iso639)
