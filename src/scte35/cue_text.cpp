// Cue text: the bytes of a cue written as base64 or hex, read and written.
#include <array>

#include "scte35/cue.h"
#include "util/check.h"

namespace tabrix::scte35 {
namespace {

// The position of a character is its 6-bit value. make_base64() inverts this table and to_base64()
// indexes it directly.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Larger than the values of both tables, so in base64 a test for less than 64 also rejects
// characters outside the alphabet.
constexpr uint8_t kNone = 0xff;

// Value of each character in base64 (the URL-safe "-" and "_" too) and hex.
constexpr std::array<uint8_t, 256> make_base64() {
    std::array<uint8_t, 256> t{};
    // Without this fill, characters not listed would keep 0 and pass as a valid digit.
    for (auto& v : t) v = kNone;
    for (int i = 0; i < 64; ++i) t[uint8_t(kAlphabet[i])] = uint8_t(i);
    t['-'] = 62;
    t['_'] = 63;
    return t;
}
constexpr std::array<uint8_t, 256> make_hex() {
    std::array<uint8_t, 256> t{};
    for (auto& v : t) v = kNone;
    for (int i = 0; i < 10; ++i) t['0' + i] = uint8_t(i);
    for (int i = 0; i < 6; ++i) t['a' + i] = t['A' + i] = uint8_t(10 + i);
    return t;
}
constexpr auto kBase64 = make_base64();
constexpr auto kHex = make_hex();

// The terminating 0 is not blank, so loops that skip blanks still stop at the end of the text.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Returns 0 for a character that is not hex, an odd number of digits, too many bytes or no digits.
// Blanks may even split a pair: "F C" gives the byte 0xFC.
size_t from_hex(const char* s, uint8_t* out, size_t cap) {
    size_t n = 0;
    unsigned half = 0, acc = 0;
    for (; *s; ++s) {
        if (blank(*s)) continue;
        const uint8_t v = kHex[uint8_t(*s)];
        if (v == kNone) return 0;
        acc = acc << 4 | v;
        if (++half == 2) {
            if (n == cap) return 0;
            out[n++] = uint8_t(acc);
            half = acc = 0;
        }
    }
    return half ? 0 : n;
}

size_t from_base64(const char* s, uint8_t* out, size_t cap) {
    size_t n = 0;
    unsigned bits = 0, acc = 0;
    bool padded = false;
    const auto* p = reinterpret_cast<const uint8_t*>(s);
    for (;;) {
        // Four characters of the alphabet make three bytes (the usual case:
        // text without blanks); a 0 stops the run at the first test.
        if (bits == 0 && !padded && n + 3 <= cap) {
            // The lookups are nested so that a character is read only after the one before it
            // proved valid; the terminator maps to kNone, which keeps the reads inside the text.
            const uint8_t a = kBase64[p[0]];
            if (a < 64) {
                const uint8_t b = kBase64[p[1]];
                if (b < 64) {
                    const uint8_t c = kBase64[p[2]];
                    if (c < 64) {
                        const uint8_t d = kBase64[p[3]];
                        if (d < 64) {
                            // For "/DAl" the values are 63, 3, 0 and 37, which make 0xFC3025 and
                            // so the bytes FC 30 25.
                            const uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | d;
                            out[n++] = uint8_t(v >> 16);
                            out[n++] = uint8_t(v >> 8);
                            out[n++] = uint8_t(v);
                            p += 4;
                            continue;
                        }
                    }
                }
            }
        }
        const uint8_t ch = *p++;
        if (!ch) break;
        if (blank(char(ch))) continue;
        if (ch == '=') {
            // The number of "=" is not checked: "/A" and "/A==" both give the byte 0xFC.
            padded = true;
            continue;
        }
        const uint8_t v = kBase64[ch];
        if (v == kNone || padded) return 0;  // nothing but padding after padding
        // At most 12 bits are waiting at this point, so cutting off older ones at 24 loses
        // nothing.
        acc = (acc << 6 | v) & 0xffffff;
        // Over one group the waiting bits go 6, 12, 10, 8, with a byte taken out from the second
        // character on. A lone last character leaves 6 bits, which is no byte and is refused
        // below.
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            if (n == cap) return 0;
            out[n++] = uint8_t(acc >> bits);
        }
    }
    // The bits left over are the padding of the last group: at most 4, zero.
    if (bits > 4 || (acc & ((1u << bits) - 1))) return 0;
    return n;
}

}  // namespace

size_t cue_bytes(const char* text, uint8_t* out, size_t cap) {
    while (blank(*text)) ++text;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return from_hex(text + 2, out, cap);
    // Hex digits only, in pairs, starting with the table_id: hex.
    size_t digits = 0;
    bool hex = true;
    // Stops at the first character that is neither blank nor hex. That one is counted too, which
    // does no harm because hex is then false.
    for (const char* p = text; *p && hex; ++p) {
        if (blank(*p)) continue;
        hex = kHex[uint8_t(*p)] != kNone;
        ++digits;
    }
    // Hex digits are base64 characters as well, so the start decides. A cue beginning with 0xFC
    // starts with "/" in base64, and thus cannot be mistaken for hex.
    if (hex && digits % 2 == 0 && (text[0] == 'f' || text[0] == 'F') && (text[1] == 'c' || text[1] == 'C'))
        return from_hex(text, out, cap);
    return from_base64(text, out, cap);
}

size_t to_base64(const uint8_t* p, size_t n, char* out, size_t cap) {
    // Every group of up to 3 bytes takes 4 characters: 20 bytes make 28, and cap must be at least
    // 29 for the terminator.
    const size_t length = (n + 2) / 3 * 4;
    if (length + 1 > cap) return 0;
    char* o = out;
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | p[i + 2];
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = kAlphabet[v & 63];
    }
    if (i < n) {
        // One byte is left over, or two, and missing ones count as zero bits. A single 0xFC
        // becomes "/A==", while two bytes give three characters and one "=".
        const uint32_t v = uint32_t(p[i]) << 16 | (i + 1 < n ? uint32_t(p[i + 1]) << 8 : 0);
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=';
        *o++ = '=';
    }
    *o = 0;
    return length;
}

}  // namespace tabrix::scte35

using namespace tabrix::scte35;

extern "C" size_t tabrix_scte35_cue_bytes(const char* psz_cue, uint8_t* p_out, size_t i_size) {
    if (!psz_cue || !p_out) return 0;
    return cue_bytes(psz_cue, p_out, i_size);
}

extern "C" tabrix_scte35_t* tabrix_scte35_decode_cue(tabrix_t* p_tabrix, const char* psz_cue) {
    uint8_t bytes[kSectionMax];
    // A null or empty text, bad characters and a text too long for the buffer come out alike as 0,
    // so one message covers them.
    const size_t n = psz_cue ? cue_bytes(psz_cue, bytes, sizeof bytes) : 0;
    if (!n) {
        TABRIX_SCTE35_SAY(p_tabrix, TABRIX_MSG_ERROR,
                       "derozavid error (%s): the cue is neither base64 nor hex, or longer than a section", kDecoder);
        return nullptr;
    }
    return decode_bytes(p_tabrix, bytes, n);
}

extern "C" size_t tabrix_scte35_generate_base64(tabrix_t* p_tabrix, const tabrix_scte35_t* p_scte35, char* psz_out,
                                                size_t i_size) {
    TABRIX_REQUIRE(p_scte35);
    uint8_t bytes[kSectionMax];
    const size_t n = generate(p_tabrix, *p_scte35, bytes, sizeof bytes);
    // generate() has already given its message, so none is added here.
    if (!n) return 0;
    // A null psz_out is treated like a buffer that is too small: the result is 0, with the
    // message.
    const size_t length = psz_out ? to_base64(bytes, n, psz_out, i_size) : 0;
    if (!length)
        TABRIX_SCTE35_SAY(p_tabrix, TABRIX_MSG_ERROR, "derozavid error (%s): the base64 text does not fit into the buffer",
                       kGenerator);
    return length;
}
