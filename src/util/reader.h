// Bounds-checked big-endian reader over a byte span.
//
// Every read stays within the span. A read that would pass the end yields 0,
// moves the cursor to the end and sets a sticky "overrun" state, so a layout
// can be written as a straight sequence of reads and checked once. Bit reads
// take the most significant bit of a byte first; byte reads on an unaligned
// cursor read through the bit path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "util/bytes.h"

namespace tabrix {

class Reader {
public:
    Reader() = default;
    Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    // A span given by two pointers; an end before the start is an empty span.
    Reader(const uint8_t* begin, const uint8_t* end) : p_(begin), end_(end > begin ? end : begin) {}

    size_t remaining() const { return bit_ ? size_t(end_ - p_) - 1 : size_t(end_ - p_); }
    bool has(size_t n) const { return n <= remaining(); }
    bool empty() const { return remaining() == 0; }
    bool ok() const { return !overrun_; }
    bool overrun() const { return overrun_; }
    const uint8_t* pos() const { return p_; }
    const uint8_t* end() const { return end_; }

    uint8_t u8() {
        if (bit_) return uint8_t(bits(8));
        if (p_ >= end_) return fail<uint8_t>();
        return *p_++;
    }
    uint16_t u16() { return uint16_t(be(2)); }
    uint32_t u24() { return uint32_t(be(3)); }
    uint32_t u32() { return uint32_t(be(4)); }
    uint64_t u40() { return be(5); }
    uint64_t u48() { return be(6); }

    // n bits (1 to 64), most significant first.
    uint64_t bits(unsigned n) {
        // Bits that lie within the current byte, the usual case of the
        // flags and short fields of a table body.
        if (n && n <= 8 - bit_ && p_ < end_) {
            const uint64_t v = (*p_ >> (8 - bit_ - n)) & ((1u << n) - 1);
            bit_ += n;
            if (bit_ == 8) {
                bit_ = 0;
                ++p_;
            }
            return v;
        }
        // A field of up to 32 bits whose bytes are all there (3 to 5 bytes):
        // read them at once.
        if (n && n <= 32) {
            const unsigned total = bit_ + n;
            const unsigned span = (total + 7) / 8;
            if (size_t(end_ - p_) >= span) {
                uint64_t w = 0;
                for (unsigned i = 0; i < span; ++i) w = (w << 8) | p_[i];
                const uint64_t v = (w >> (span * 8 - total)) & ((uint64_t(1) << n) - 1);
                p_ += total / 8;
                bit_ = total % 8;
                return v;
            }
        }
        uint64_t v = 0;
        while (n) {
            if (p_ >= end_) return fail<uint64_t>();
            unsigned avail = 8 - bit_;
            unsigned take = n < avail ? n : avail;
            unsigned shift = avail - take;
            v = (v << take) | ((*p_ >> shift) & ((1u << take) - 1));
            bit_ += take;
            n -= take;
            if (bit_ == 8) { bit_ = 0; ++p_; }
        }
        return v;
    }
    bool flag() { return bits(1) != 0; }

    // Moves on by n bytes; past the end is an overrun that stops at the end.
    void skip(size_t n) {
        align();
        if (n > size_t(end_ - p_)) { fail<int>(); return; }
        p_ += n;
    }
    void skip_bits(unsigned n) { while (n >= 8 && !bit_) { skip(1); n -= 8; } if (n) bits(n); }
    // Drops any partly read byte.
    void align() { if (bit_) { bit_ = 0; ++p_; } }

    // The next n bytes (null when fewer remain: overrun, cursor at the end).
    const uint8_t* bytes(size_t n) {
        align();
        if (n > size_t(end_ - p_)) return fail<const uint8_t*>();
        const uint8_t* r = p_;
        p_ += n;
        return r;
    }
    // Copies n bytes into out (zeros and overrun when fewer remain).
    bool copy(void* out, size_t n);

    // A reader over the next n bytes, for a length-prefixed loop. When fewer
    // remain the sub-reader gets what is left and this reader is overrun.
    Reader sub(size_t n) {
        align();
        size_t avail = size_t(end_ - p_);
        if (n > avail) { Reader r(p_, avail); p_ = end_; overrun_ = true; return r; }
        Reader r(p_, n);
        p_ += n;
        return r;
    }
    // A sub-reader cut to what remains: a loop that may not pass the end of
    // its enclosing span, without marking this one as overrun.
    Reader sub_clamped(size_t n) {
        align();
        size_t avail = size_t(end_ - p_);
        if (n > avail) n = avail;
        Reader r(p_, n);
        p_ += n;
        return r;
    }

private:
    template <class T>
    T fail() {
        overrun_ = true;
        p_ = end_;
        bit_ = 0;
        return T{};
    }
    uint64_t be(unsigned n) {
        if (bit_) return bits(8 * n);
        if (size_t(end_ - p_) < n) return fail<uint64_t>();
        uint64_t v = 0;
        for (unsigned i = 0; i < n; ++i) v = (v << 8) | p_[i];
        p_ += n;
        return v;
    }

    const uint8_t* p_ = nullptr;
    const uint8_t* end_ = nullptr;
    unsigned bit_ = 0;
    bool overrun_ = false;
};

inline bool Reader::copy(void* out, size_t n) {
    const uint8_t* src = bytes(n);
    if (n == 0) return src != nullptr;
    if (src)
        copy_bytes(out, src, n);
    else
        fill_bytes(out, 0, n);
    return src != nullptr;
}

}  // namespace tabrix
