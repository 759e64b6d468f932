// ATSC text: the multiple_string_structure (number_strings, then per string
// an ISO 639 language, number_segments and the segments: compression_type,
// mode, number_bytes and the bytes), and UTF-16 code units.
#include <tabrix/text.h>

#include <cstddef>
#include <cstdint>

#include "text/utf8.h"
#include "util/reader.h"

namespace tabrix::text {

namespace {

// The number of strings when every string and segment lies within the
// bytes, else -1.
int validate(const uint8_t* p, size_t n) {
    if (n == 0) return 0;
    Reader r(p, n);
    const unsigned strings = r.u8();
    for (unsigned i = 0; i < strings && r.ok(); ++i) {
        r.skip(3);
        const unsigned segments = r.u8();
        for (unsigned j = 0; j < segments && r.ok(); ++j) {
            r.skip(2);
            r.skip(r.u8());
        }
    }
    return r.ok() ? int(strings) : -1;
}

// A reader at the language of string i of a valid structure; false when
// there is no such string.
bool locate(const uint8_t* p, size_t n, unsigned i, Reader& at) {
    const int strings = validate(p, n);
    if (strings < 0 || i >= unsigned(strings)) return false;
    Reader r(p + 1, n - 1);
    for (unsigned k = 0; k < i; ++k) {
        r.skip(3);
        const unsigned segments = r.u8();
        for (unsigned j = 0; j < segments; ++j) {
            r.skip(2);
            r.skip(r.u8());
        }
    }
    at = r;
    return true;
}

tabrix_atsc_segment_t read_segment(Reader& r) {
    tabrix_atsc_segment_t s;
    s.i_compression_type = r.u8();
    s.i_mode = r.u8();
    s.i_number_bytes = r.u8();
    s.p_bytes = r.bytes(s.i_number_bytes);
    return s;
}

// The modes whose bytes are the low bytes of characters of one page of
// Unicode, the mode being the high byte.
bool page_mode(uint8_t mode) {
    return mode <= 0x06 || (mode >= 0x09 && mode <= 0x10) || (mode >= 0x20 && mode <= 0x27) ||
           (mode >= 0x30 && mode <= 0x33);
}

void decode_utf16(const uint8_t* p, size_t n, Utf8Sink& out) {
    Reader r(p, n);
    while (r.remaining() >= 2) out.put(utf16_next(r));
    if (!r.empty()) out.replacement();
}

// False (and no text) for a segment this library does not decode.
bool decode_segment(const tabrix_atsc_segment_t& s, Utf8Sink& out) {
    if (s.i_compression_type != 0) return false;
    if (page_mode(s.i_mode)) {
        for (size_t k = 0; k < s.i_number_bytes; ++k) out.put(uint32_t(s.i_mode) << 8 | s.p_bytes[k]);
        return true;
    }
    if (s.i_mode == 0x3f) {
        decode_utf16(s.p_bytes, s.i_number_bytes, out);
        return true;
    }
    return false;
}

}  // namespace

}  // namespace tabrix::text

using namespace tabrix;
using namespace tabrix::text;

extern "C" {

int tabrix_text_atsc_count(const uint8_t* p_data, size_t i_size) { return validate(p_data, i_size); }

bool tabrix_text_atsc_segment(const uint8_t* p_data, size_t i_size, unsigned i_string, unsigned i_segment,
                              tabrix_atsc_segment_t* p_segment) {
    Reader r;
    if (!locate(p_data, i_size, i_string, r)) return false;
    r.skip(3);
    const unsigned segments = r.u8();
    if (i_segment >= segments) return false;
    for (unsigned j = 0; j < i_segment; ++j) {
        r.skip(2);
        r.skip(r.u8());
    }
    *p_segment = read_segment(r);
    return true;
}

size_t tabrix_text_atsc_segment_to_utf8(const tabrix_atsc_segment_t* p_segment, char* p_out, size_t i_size) {
    Utf8Sink out(p_out, i_size);  // (writes nothing before finish)
    if (!decode_segment(*p_segment, out)) return TABRIX_TEXT_REFUSED;
    return out.finish();
}

size_t tabrix_text_atsc_to_utf8(const uint8_t* p_data, size_t i_size, unsigned i_string,
                                tabrix_atsc_string_t* p_string, char* p_out, size_t i_size_out) {
    Reader r;
    if (!locate(p_data, i_size, i_string, r)) return TABRIX_TEXT_REFUSED;
    tabrix_atsc_string_t info{};
    r.copy(info.i_iso_639_code, 3);
    info.i_number_segments = r.u8();
    Utf8Sink out(p_out, i_size_out);
    for (unsigned j = 0; j < info.i_number_segments; ++j) {
        const tabrix_atsc_segment_t s = read_segment(r);
        if (decode_segment(s, out))
            ++info.i_decoded_segments;
        else if (s.i_compression_type != 0)
            ++info.i_compressed_segments;
    }
    if (p_string) *p_string = info;
    return out.finish();
}

size_t tabrix_text_utf16be_to_utf8(const uint8_t* p_text, size_t i_length, char* p_out, size_t i_size) {
    Utf8Sink out(p_out, i_size);
    decode_utf16(p_text, i_length, out);
    return out.finish();
}

}  // extern "C"
