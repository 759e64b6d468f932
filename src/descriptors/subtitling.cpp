// subtitling_descriptor, tag 0x59: eight-byte entries of language, type and
// the two page ids.
#include <tabrix/descriptors/subtitling.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Turns a payload into an array of eight-byte entries and back. The entry count comes from the
// payload length alone, so accept insists on a non-zero multiple of 8, and parse takes 24 bytes as
// 3 entries. For writing, length goes first: it brings the count within the capacity, and write
// then loops on that count without a check of its own.
struct Subtitling {
    using record_t = tabrix_subtitling_dr_t;
    static constexpr uint8_t tag = 0x59;
    static constexpr uint8_t capacity = 31;  // 31 entries fill 248 payload bytes

    static bool accept(const tabrix_descriptor_t& d) { return d.i_length != 0 && d.i_length % 8 == 0 && d.i_length <= 248; }
    static bool parse(Reader& r, record_t& x) {
        const size_t n = r.remaining() / 8;
        x.i_subtitles_number = uint8_t(n < capacity ? n : capacity);
        for (unsigned i = 0; i < x.i_subtitles_number; ++i) {
            tabrix_subtitle_t& s = x.subtitle[i];
            r.copy(s.i_iso_639_code, 3);
            s.i_subtitling_type = r.u8();
            s.i_composition_page_id = r.u16();
            s.i_ancillary_page_id = r.u16();
        }
        return true;
    }
    // The record is not const because lower may cut its count: 40 entries become 31, and the
    // length 248.
    static size_t length(record_t& x) { return 8u * codec::lower(x.i_subtitles_number, capacity); }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_subtitles_number; ++i) {
            const tabrix_subtitle_t& s = x.subtitle[i];
            w.bytes(s.i_iso_639_code, 3).u8(s.i_subtitling_type).u16(s.i_composition_page_id).u16(s.i_ancillary_page_id);
        }
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(Subtitling, Subtitling)
