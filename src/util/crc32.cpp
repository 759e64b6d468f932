#include "util/crc32.h"

namespace tabrix::crc32 {
namespace {

// Slicing-by-16: table k holds the effect of a byte followed by k zero bytes.
constexpr std::array<std::array<uint32_t, 256>, 16> make_slices() {
    std::array<std::array<uint32_t, 256>, 16> s{};
    s[0] = kTable;
    for (int k = 1; k < 16; ++k)
        for (int i = 0; i < 256; ++i) s[k][i] = (s[k - 1][i] << 8) ^ kTable[s[k - 1][i] >> 24];
    return s;
}
constexpr auto kSlices = make_slices();

inline uint32_t load_be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint32_t sliced(const uint8_t* p, size_t n, uint32_t crc) {
    while (n >= 16) {
        uint32_t a = load_be32(p) ^ crc;
        uint32_t b = load_be32(p + 4);
        uint32_t c = load_be32(p + 8);
        uint32_t d = load_be32(p + 12);
        crc = kSlices[15][a >> 24] ^ kSlices[14][(a >> 16) & 0xff] ^ kSlices[13][(a >> 8) & 0xff] ^
              kSlices[12][a & 0xff] ^ kSlices[11][b >> 24] ^ kSlices[10][(b >> 16) & 0xff] ^
              kSlices[9][(b >> 8) & 0xff] ^ kSlices[8][b & 0xff] ^ kSlices[7][c >> 24] ^
              kSlices[6][(c >> 16) & 0xff] ^ kSlices[5][(c >> 8) & 0xff] ^ kSlices[4][c & 0xff] ^
              kSlices[3][d >> 24] ^ kSlices[2][(d >> 16) & 0xff] ^ kSlices[1][(d >> 8) & 0xff] ^
              kSlices[0][d & 0xff];
        p += 16;
        n -= 16;
    }
    return bytewise(p, n, crc);
}

}  // namespace

uint32_t compute(const uint8_t* p, size_t n, uint32_t crc) { return sliced(p, n, crc); }

const char* method() { return "slicing-by-16"; }

}  // namespace tabrix::crc32
