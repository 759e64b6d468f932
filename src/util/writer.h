// Bounded big-endian writer over a byte buffer.
//
// Writes never pass the capacity. A write that would, writes nothing and
// sets a sticky "overflow" state; size() is the fill level. Bit writes put
// the most significant bit first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "util/bytes.h"

namespace tabrix {

class Writer {
public:
    Writer(uint8_t* data, size_t capacity) : base_(data), cap_(capacity) {}

    size_t size() const { return n_; }
    size_t capacity() const { return cap_; }
    size_t room() const { return cap_ - n_; }
    bool ok() const { return !overflow_; }
    bool overflow() const { return overflow_; }
    uint8_t* data() const { return base_; }
    uint8_t* pos() const { return base_ + n_; }

    Writer& u8(uint64_t v) { return be(v, 1); }
    Writer& u16(uint64_t v) { return be(v, 2); }
    Writer& u24(uint64_t v) { return be(v, 3); }
    Writer& u32(uint64_t v) { return be(v, 4); }
    Writer& u40(uint64_t v) { return be(v, 5); }
    Writer& u48(uint64_t v) { return be(v, 6); }

    // n bits (1 to 64) of v, most significant first; a byte is flushed once
    // its eight bits are in.
    Writer& bits(unsigned n, uint64_t v) {
        while (n) {
            if (n_ >= cap_) { overflow_ = true; return *this; }
            unsigned avail = 8 - bit_;
            unsigned take = n < avail ? n : avail;
            uint8_t part = uint8_t((v >> (n - take)) & ((1u << take) - 1));
            if (bit_ == 0) base_[n_] = 0;
            base_[n_] = uint8_t(base_[n_] | (part << (avail - take)));
            bit_ += take;
            n -= take;
            if (bit_ == 8) { bit_ = 0; ++n_; }
        }
        return *this;
    }
    Writer& flag(bool b) { return bits(1, b ? 1 : 0); }
    // n reserved bits written as 1.
    Writer& ones(unsigned n) { return bits(n, ~uint64_t(0)); }

    Writer& bytes(const void* src, size_t len) {
        if (bit_ || len > room()) { overflow_ = true; return *this; }
        if (len) copy_bytes(base_ + n_, src, len);
        n_ += len;
        return *this;
    }
    Writer& fill(uint8_t value, size_t len) {
        if (bit_ || len > room()) { overflow_ = true; return *this; }
        fill_bytes(base_ + n_, value, len);
        n_ += len;
        return *this;
    }
    // Reserves len bytes to be patched later; null on overflow.
    uint8_t* reserve(size_t len) {
        if (bit_ || len > room()) { overflow_ = true; return nullptr; }
        uint8_t* r = base_ + n_;
        std::memset(r, 0, len);
        n_ += len;
        return r;
    }

private:
    Writer& be(uint64_t v, unsigned n) {
        if (bit_) return bits(8 * n, v);
        if (n > room()) { overflow_ = true; return *this; }
        for (unsigned i = 0; i < n; ++i) base_[n_ + i] = uint8_t(v >> (8 * (n - 1 - i)));
        n_ += n;
        return *this;
    }

    uint8_t* base_;
    size_t cap_;
    size_t n_ = 0;
    unsigned bit_ = 0;
    bool overflow_ = false;
};

}  // namespace tabrix
