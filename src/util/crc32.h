// The MPEG-2 CRC-32: polynomial 0x04C11DB7, register preset to 0xFFFFFFFF,
// most significant bit first, no reflection, no final inversion. Run over a
// whole section including its CRC_32 it ends at 0 exactly when the section
// is intact.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tabrix::crc32 {

constexpr uint32_t kPolynomial = 0x04C11DB7u;
constexpr uint32_t kInit = 0xFFFFFFFFu;

// The byte-wise table: entry i is i in the top byte shifted through eight
// steps of the polynomial.
constexpr std::array<uint32_t, 256> make_table() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ kPolynomial : (r << 1);
        t[i] = r;
    }
    return t;
}
inline constexpr std::array<uint32_t, 256> kTable = make_table();

// Reference method, one table step per byte.
constexpr uint32_t bytewise(const uint8_t* p, size_t n, uint32_t crc = kInit) {
    for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ kTable[(crc >> 24) ^ p[i]];
    return crc;
}

// The library's CRC: the fastest method this processor offers.
uint32_t compute(const uint8_t* p, size_t n, uint32_t crc = kInit);

// The table method compute() falls back to on processors without
// carry-less multiplication.
uint32_t portable(const uint8_t* p, size_t n, uint32_t crc = kInit);

// The name of the method compute() uses on this processor.
const char* method();

}  // namespace tabrix::crc32
