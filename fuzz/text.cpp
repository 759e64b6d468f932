// Every decoder of the text API on arbitrary bytes. The first input byte
// picks the decoder (its low three bits) and the rest is its input, held in a
// block of exactly its size so that a read past it is seen; the outputs go
// to blocks of exactly the size given.
//
// Each decoding must fit TABRIX_TEXT_UTF8_SIZE, be well-formed UTF-8 without
// a NUL, and, into a smaller buffer, give the same length and the longest
// prefix of whole characters that fits. DVB text that decodes is written
// back (UTF-8 to DVB) and must decode to the same text. A multiple string
// structure is accepted or refused as a whole, and each string is the text
// of its segments. UTF-8 to DVB refuses exactly the ill-formed inputs.
#include <tabrix/text.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz.h"
#include "text/utf8_check.h"

namespace {

using tabrix::fuzz::fail;
using tabrix::test::utf8_char_length;
using tabrix::test::valid_utf8;

struct Block {
    explicit Block(size_t n) : p(static_cast<char*>(std::malloc(n ? n : 1))), size(n) {}
    ~Block() { std::free(p); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    char* p;
    size_t size;
};

// Runs f(out, size) into a buffer of the promised size and into a smaller
// one; returns the text.
template <class F>
std::string decode(size_t input_length, F&& f) {
    Block full(TABRIX_TEXT_UTF8_SIZE(input_length));
    const size_t n = f(full.p, full.size);
    if (n >= full.size || full.p[n] != '\0' || std::strlen(full.p) != n) fail();
    const auto* u = reinterpret_cast<const uint8_t*>(full.p);
    if (!valid_utf8(u, n)) fail();
    if (n > 0) {
        Block small(n / 2 + 1);
        if (f(small.p, small.size) != n) fail();
        const size_t kept = std::strlen(small.p);
        if (kept >= small.size || std::memcmp(small.p, full.p, kept) != 0) fail();
        if (kept < n && kept + utf8_char_length(u, n, kept) < small.size) fail();  // the next would have fit
    }
    if (f(nullptr, 0) != n) fail();
    return std::string(full.p, n);
}

tabrix_text_converter_t* converter(unsigned flags) {
    static tabrix_text_converter_t* plain = tabrix_text_converter_new(0);
    static tabrix_text_converter_t* keep = tabrix_text_converter_new(TABRIX_TEXT_KEEP_CONTROLS);
    return flags ? keep : plain;
}

std::string dvb(tabrix_text_converter_t* c, const uint8_t* p, size_t n) {
    return decode(n, [&](char* o, size_t s) { return tabrix_text_dvb_to_utf8(c, p, n, o, s); });
}

// Decodes, writes the text back and decodes that again.
void dvb_round_trip(tabrix_text_converter_t* c, const uint8_t* p, size_t n) {
    tabrix_text_dvb_charset(p, n);
    const std::string text = dvb(c, p, n);
    const size_t m = tabrix_text_utf8_to_dvb(text.data(), text.size(), nullptr, 0);
    if (m == TABRIX_TEXT_REFUSED) fail();
    Block wire(m);
    if (tabrix_text_utf8_to_dvb(text.data(), text.size(), reinterpret_cast<uint8_t*>(wire.p), m) != m) fail();
    const auto* w = reinterpret_cast<const uint8_t*>(wire.p);
    if (m && !tabrix_text_dvb_charset(w, m)) fail();
    if (dvb(c, w, m) != text) fail();
}

void atsc(const uint8_t* p, size_t n) {
    const int strings = tabrix_text_atsc_count(p, n);
    tabrix_atsc_segment_t seg;
    if (strings < 0) {
        if (tabrix_text_atsc_to_utf8(p, n, 0, nullptr, nullptr, 0) != TABRIX_TEXT_REFUSED) fail();
        if (tabrix_text_atsc_segment(p, n, 0, 0, &seg)) fail();
        return;
    }
    if (tabrix_text_atsc_to_utf8(p, n, unsigned(strings), nullptr, nullptr, 0) != TABRIX_TEXT_REFUSED) fail();
    for (unsigned i = 0; i < unsigned(strings); ++i) {
        tabrix_atsc_string_t info;
        const std::string text = decode(n, [&](char* o, size_t s) {
            const size_t r = tabrix_text_atsc_to_utf8(p, n, i, &info, o, s);
            return r == TABRIX_TEXT_REFUSED ? size_t(-2) : r;  // (a refusal fails the length checks)
        });
        std::string joined;
        unsigned decoded = 0, compressed = 0;
        for (unsigned j = 0; j < info.i_number_segments; ++j) {
            if (!tabrix_text_atsc_segment(p, n, i, j, &seg)) fail();
            if (seg.p_bytes < p || seg.p_bytes + seg.i_number_bytes > p + n) fail();
            compressed += seg.i_compression_type != 0;
            if (tabrix_text_atsc_segment_to_utf8(&seg, nullptr, 0) == TABRIX_TEXT_REFUSED) continue;
            ++decoded;
            joined += decode(seg.i_number_bytes,
                             [&](char* o, size_t s) { return tabrix_text_atsc_segment_to_utf8(&seg, o, s); });
        }
        if (tabrix_text_atsc_segment(p, n, i, info.i_number_segments, &seg)) fail();
        if (joined != text || decoded != info.i_decoded_segments || compressed != info.i_compressed_segments)
            fail();
    }
}

void to_dvb(const uint8_t* p, size_t n) {
    const size_t m = tabrix_text_utf8_to_dvb(reinterpret_cast<const char*>(p), n, nullptr, 0);
    if ((m == TABRIX_TEXT_REFUSED) == valid_utf8(p, n)) fail();
    if (m == TABRIX_TEXT_REFUSED) return;
    Block wire(m);
    if (tabrix_text_utf8_to_dvb(reinterpret_cast<const char*>(p), n, reinterpret_cast<uint8_t*>(wire.p), m) != m)
        fail();
    dvb(converter(TABRIX_TEXT_KEEP_CONTROLS), reinterpret_cast<const uint8_t*>(wire.p), m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::vector<uint8_t> copy(data + 1, data + size);
    Block in(copy.size());
    if (!copy.empty()) std::memcpy(in.p, copy.data(), copy.size());
    const auto* p = reinterpret_cast<const uint8_t*>(in.p);
    const size_t n = copy.size();
    switch (data[0] & 7) {
    case 0: dvb_round_trip(converter(0), p, n); break;
    case 1: dvb_round_trip(converter(TABRIX_TEXT_KEEP_CONTROLS), p, n); break;
    case 2: dvb_round_trip(nullptr, p, n); break;
    case 3:
        decode(n, [&](char* o, size_t s) { return tabrix_text_arib_to_utf8(converter(0), p, n, o, s); });
        break;
    case 4: decode(n, [&](char* o, size_t s) { return tabrix_text_arib_to_utf8(nullptr, p, n, o, s); }); break;
    case 5: atsc(p, n); break;
    case 6: decode(n, [&](char* o, size_t s) { return tabrix_text_utf16be_to_utf8(p, n, o, s); }); break;
    default: to_dvb(p, n); break;
    }
    return 0;
}
