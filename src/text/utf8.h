// UTF-8: one character read and written, and the output of the text
// decoders into a caller's buffer.
//
// The sink counts the bytes the whole text needs and writes, through the
// bounded Writer, the characters that fit whole: once one does not, nothing
// more is written, so the buffer holds a prefix of the text. One byte of the
// buffer is kept for the terminating NUL. U+0000 is left out, and a code
// point that is not a Unicode scalar value becomes U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>

#include "util/reader.h"
#include "util/writer.h"

namespace tabrix::text {

inline constexpr uint32_t kReplacement = 0xfffd;

// The UTF-8 form of a scalar value (U+FFFD for anything else) in out[0..3];
// returns its length.
inline unsigned utf8_encode(uint32_t cp, uint8_t* out) {
    if (cp < 0x80) {
        out[0] = uint8_t(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = uint8_t(0xc0 | (cp >> 6));
        out[1] = uint8_t(0x80 | (cp & 0x3f));
        return 2;
    }
    if ((cp >= 0xd800 && cp <= 0xdfff) || cp >= 0x110000) cp = kReplacement;
    if (cp < 0x10000) {
        out[0] = uint8_t(0xe0 | (cp >> 12));
        out[1] = uint8_t(0x80 | ((cp >> 6) & 0x3f));
        out[2] = uint8_t(0x80 | (cp & 0x3f));
        return 3;
    }
    out[0] = uint8_t(0xf0 | (cp >> 18));
    out[1] = uint8_t(0x80 | ((cp >> 12) & 0x3f));
    out[2] = uint8_t(0x80 | ((cp >> 6) & 0x3f));
    out[3] = uint8_t(0x80 | (cp & 0x3f));
    return 4;
}

inline constexpr uint32_t kIllFormed = 0xffffffff;

// The character at p[i] of a UTF-8 text of n bytes (i < n); i moves past it.
// An ill-formed sequence gives kIllFormed and i moves past its longest start
// that could have begun a character (at least one byte), so that a broken
// sequence is one replacement.
inline uint32_t utf8_next(const uint8_t* p, size_t n, size_t& i) {
    const uint8_t b = p[i++];
    if (b < 0x80) return b;
    unsigned more;
    uint32_t cp;
    uint8_t lo = 0x80, hi = 0xbf;  // range of the second byte
    if (b >= 0xc2 && b <= 0xdf) {
        more = 1;
        cp = b & 0x1fu;
    } else if (b >= 0xe0 && b <= 0xef) {
        more = 2;
        cp = b & 0x0fu;
        if (b == 0xe0) lo = 0xa0;
        if (b == 0xed) hi = 0x9f;
    } else if (b >= 0xf0 && b <= 0xf4) {
        more = 3;
        cp = b & 0x07u;
        if (b == 0xf0) lo = 0x90;
        if (b == 0xf4) hi = 0x8f;
    } else {
        return kIllFormed;
    }
    for (unsigned k = 0; k < more; ++k) {
        if (i >= n || p[i] < lo || p[i] > hi) return kIllFormed;
        cp = cp << 6 | (p[i++] & 0x3fu);
        lo = 0x80;
        hi = 0xbf;
    }
    return cp;
}

// The next character of big-endian UTF-16 (two bytes remain in r): a
// surrogate pair is one character, a lone surrogate is returned as it is
// (the sink replaces it).
inline uint32_t utf16_next(Reader& r) {
    const uint32_t u = r.u16();
    if (u >= 0xd800 && u <= 0xdbff && r.remaining() >= 2) {
        const uint8_t* lo = r.pos();
        const uint32_t v = uint32_t(lo[0]) << 8 | lo[1];
        if (v >= 0xdc00 && v <= 0xdfff) {
            r.skip(2);
            return 0x10000 + ((u - 0xd800) << 10) + (v - 0xdc00);
        }
    }
    return u;
}

class Utf8Sink {
public:
    Utf8Sink(char* out, size_t size)
        : w_(reinterpret_cast<uint8_t*>(out), size ? size - 1 : 0), out_(out), size_(size) {}

    // Bytes of one character, already UTF-8 (n from 1 to 4).
    void bytes(const uint8_t* u, unsigned n) {
        need_ += n;
        if (full_ || w_.room() < n) {
            full_ = true;
            return;
        }
        for (unsigned i = 0; i < n; ++i) w_.u8(u[i]);
    }
    void put(uint32_t cp) {
        if (cp == 0) return;
        uint8_t u[4];
        bytes(u, utf8_encode(cp, u));
    }
    void replacement() { put(kReplacement); }

    // Writes the terminating NUL; the length of the whole text.
    size_t finish() {
        if (size_) out_[w_.size()] = '\0';
        return need_;
    }

private:
    Writer w_;
    char* out_;
    size_t size_;
    size_t need_ = 0;
    bool full_ = false;
};

}  // namespace tabrix::text
