// UTF-8: one character read and written, and the output of the text
// decoders into a caller's buffer.
//
// The sink counts the bytes the whole text needs and writes, through the
// bounded Writer and in blocks, the characters that fit whole: once one does
// not, nothing more is written, so the buffer holds a prefix of the text. One byte of the
// buffer is kept for the terminating NUL. U+0000 is left out, and a code
// point that is not a Unicode scalar value becomes U+FFFD.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "util/bytes.h"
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

    // The characters of bytes p[0..len) by a table of their UTF-8 forms
    // (each with u[3] and n, as the glyph() call takes them, ASCII 0x01-0x7F
    // as itself), up to the first byte whose form has n 0; returns the number
    // of bytes taken. Runs of ASCII go eight bytes at a time.
    template <class Glyph>
    size_t glyphs(const Glyph* table, const uint8_t* p, size_t len) {
        size_t i = 0;
        while (i < len) {
            if (n_ + 8 + 4 > kCapacity) flush();
            size_t k = n_;  // (a local: the byte stores cannot touch it)
            if (len - i >= 8) {
                uint64_t w;
                copy_bytes(&w, p + i, 8);
                copy_bytes(buf_ + k, &w, 8);
                const size_t run = ascii_run(w);
                k += run;
                i += run;
                if (run == 8) {
                    n_ = k;
                    continue;
                }
            }
            const Glyph& x = table[p[i]];
            if (!x.n) {
                n_ = k;
                return i;
            }
            copy_bytes(buf_ + k, x.u, 4);
            n_ = k + x.n;
            ++i;
        }
        return i;
    }
    // The n bytes (1 to 3) of one character, already UTF-8, at the start of
    // the four bytes at u.
    void glyph(const uint8_t* u, unsigned n) {
        if (n_ + 4 > kCapacity) flush();
        copy_bytes(buf_ + n_, u, 4);
        n_ += n;
    }
    void put(uint32_t cp) {
        if (cp == 0) return;
        if (n_ + 4 > kCapacity) flush();
        n_ += utf8_encode(cp, buf_ + n_);
    }
    void replacement() { put(kReplacement); }

    // Writes the terminating NUL; the length of the whole text.
    size_t finish() {
        flush();
        if (size_) out_[w_.size()] = '\0';
        return need_;
    }

private:
    // How many of the eight bytes of w, in memory order, are ASCII 0x01-0x7F
    // before the first that is not.
    static size_t ascii_run(uint64_t w) {
        constexpr uint64_t ones = 0x0101010101010101ull, high = 0x8080808080808080ull;
        const uint64_t bad = (w & high) | ((w - ones) & ~w & high);  // the first is exact
        if (!bad) return 8;
        if constexpr (std::endian::native == std::endian::little) return size_t(__builtin_ctzll(bad)) / 8;
        return size_t(__builtin_clzll(bad)) / 8;
    }

    // The characters gathered go to the buffer, those that fit whole.
    void flush() {
        need_ += n_;
        if (!full_) {
            size_t k = n_;
            if (k > w_.room()) {
                k = w_.room();
                while (k > 0 && (buf_[k] & 0xc0) == 0x80) --k;  // not within a character
                full_ = true;
            }
            w_.bytes(buf_, k);
        }
        n_ = 0;
    }

    static constexpr size_t kCapacity = 256;

    // Characters are gathered here and written in blocks.
    uint8_t buf_[kCapacity];
    size_t n_ = 0;
    Writer w_;
    char* out_;
    size_t size_;
    size_t need_ = 0;
    bool full_ = false;
};

}  // namespace tabrix::text
