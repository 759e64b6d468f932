// Bit fields of the Reader against a plain bit-by-bit reading of the same
// bytes: fields within one byte (the quick path), across bytes, mixed with
// byte reads, and running past the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "util/reader.h"

namespace {

// The reference: bit i of the buffer, most significant first.
struct Bits {
    const std::vector<uint8_t>& data;
    size_t at = 0;  // in bits
    bool past = false;
    uint64_t take(unsigned n) {
        if (at + n > data.size() * 8) {
            past = true;
            at = data.size() * 8;
            return 0;
        }
        uint64_t v = 0;
        for (unsigned k = 0; k < n; ++k, ++at) v = v << 1 | ((data[at / 8] >> (7 - at % 8)) & 1);
        return v;
    }
};

TEST(ReaderBits, FieldsOfEveryWidthMatchABitByBitReading) {
    std::vector<uint8_t> data(64);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 0x9d + 0x37);
    // Width patterns that start fields at every bit offset, end on and off
    // byte boundaries, and include whole bytes read as bits.
    const std::vector<std::vector<unsigned>> patterns = {
        {1, 1, 1, 1, 1, 1, 1, 1, 8, 3, 5, 2, 6, 4, 4, 7, 1},
        {6, 1, 1, 3, 1, 12, 16, 5, 3, 13, 4, 12},
        {3, 7, 9, 2, 33, 64, 1, 31, 17},
        {8, 8, 16, 24, 32, 40, 48, 56, 64},
    };
    for (const auto& widths : patterns) {
        tabrix::Reader r(data.data(), data.size());
        Bits ref{data};
        for (size_t round = 0; round < 3; ++round) {
            for (unsigned n : widths) {
                ASSERT_EQ(r.bits(n), ref.take(n)) << "width " << n << " at bit " << ref.at;
                ASSERT_EQ(r.ok(), !ref.past);
            }
        }
    }
}

TEST(ReaderBits, ByteReadsAfterBitFieldsAndThePastTheEnd) {
    const std::vector<uint8_t> data = {0xA5, 0x3C, 0xF0, 0x0F};
    tabrix::Reader r(data.data(), data.size());
    EXPECT_EQ(r.bits(4), 0xAu);
    EXPECT_EQ(r.u8(), 0x53u);     // a byte read straddles the bit position
    EXPECT_EQ(r.bits(4), 0xCu);
    EXPECT_EQ(r.remaining(), 2u);
    EXPECT_EQ(r.bits(3), 0x7u);   // within the byte
    EXPECT_EQ(r.bits(13), 0x100Fu);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.empty());
    EXPECT_EQ(r.bits(1), 0u);     // past the end: zero and an overrun
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.bits(0), 0u);

    tabrix::Reader short_one(data.data(), 1);
    EXPECT_EQ(short_one.bits(6), 0x29u);
    EXPECT_EQ(short_one.bits(3), 0u);  // two bits left, three asked
    EXPECT_FALSE(short_one.ok());
}

}  // namespace
