#include "util/crc32.h"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TABRIX_CRC_CLMUL 1
#include <immintrin.h>
#endif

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
    // What is left, four bytes at a time through the first four tables.
    while (n >= 4) {
        const uint32_t a = load_be32(p) ^ crc;
        crc = kSlices[3][a >> 24] ^ kSlices[2][(a >> 16) & 0xff] ^ kSlices[1][(a >> 8) & 0xff] ^ kSlices[0][a & 0xff];
        p += 4;
        n -= 4;
    }
    return bytewise(p, n, crc);
}

#if TABRIX_CRC_CLMUL

// x^n mod P, the folding constants.
constexpr uint64_t xpow_mod(unsigned n) {
    uint64_t r = 1;
    for (unsigned i = 0; i < n; ++i) {
        r <<= 1;
        if (r & (uint64_t(1) << 32)) r ^= (uint64_t(1) << 32) | kPolynomial;
    }
    return r;
}
constexpr uint64_t kFold128Hi = xpow_mod(128 + 64), kFold128Lo = xpow_mod(128);
constexpr uint64_t kFold512Hi = xpow_mod(512 + 64), kFold512Lo = xpow_mod(512);

// Carry-less folding over 16-byte blocks. A block is held with its first
// message bit as bit 127, so that the register is the message polynomial
// itself; folding V = H x^64 + L across k bits gives H (x^(k+64) mod P) +
// L (x^k mod P), congruent to V x^k. The folded remainder then goes through
// the table method, which completes the division.
#define TABRIX_CLMUL_TARGET __attribute__((target("pclmul,ssse3,sse4.1")))

TABRIX_CLMUL_TARGET inline __m128i reverse_mask() {
    return _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}
TABRIX_CLMUL_TARGET inline __m128i load(const uint8_t* q) {
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), reverse_mask());
}
TABRIX_CLMUL_TARGET inline __m128i fold(__m128i v, __m128i k, __m128i next) {
    const __m128i hi = _mm_clmulepi64_si128(v, k, 0x11);
    const __m128i lo = _mm_clmulepi64_si128(v, k, 0x00);
    return _mm_xor_si128(_mm_xor_si128(hi, lo), next);
}

TABRIX_CLMUL_TARGET uint32_t clmul(const uint8_t* p, size_t n, uint32_t crc) {
    const __m128i k128 = _mm_set_epi64x(int64_t(kFold128Hi), int64_t(kFold128Lo));
    const __m128i k512 = _mm_set_epi64x(int64_t(kFold512Hi), int64_t(kFold512Lo));

    // The register's start value enters as the first 32 message bits.
    __m128i x0 = _mm_xor_si128(load(p), _mm_set_epi32(int(crc), 0, 0, 0));
    __m128i x1 = load(p + 16), x2 = load(p + 32), x3 = load(p + 48);
    p += 64;
    n -= 64;
    while (n >= 64) {
        x0 = fold(x0, k512, load(p));
        x1 = fold(x1, k512, load(p + 16));
        x2 = fold(x2, k512, load(p + 32));
        x3 = fold(x3, k512, load(p + 48));
        p += 64;
        n -= 64;
    }
    __m128i x = fold(x0, k128, x1);
    x = fold(x, k128, x2);
    x = fold(x, k128, x3);
    while (n >= 16) {
        x = fold(x, k128, load(p));
        p += 16;
        n -= 16;
    }
    uint8_t rest[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), _mm_shuffle_epi8(x, reverse_mask()));
    return sliced(p, n, sliced(rest, 16, 0));
}

bool have_clmul() {
    static const bool yes = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1") &&
                            __builtin_cpu_supports("ssse3");
    return yes;
}

#endif

}  // namespace

uint32_t compute(const uint8_t* p, size_t n, uint32_t crc) {
#if TABRIX_CRC_CLMUL
    if (n >= 64 && have_clmul()) return clmul(p, n, crc);
#endif
    return sliced(p, n, crc);
}

const char* method() {
#if TABRIX_CRC_CLMUL
    if (have_clmul()) return "carry-less multiplication";
#endif
    return "slicing-by-16";
}

uint32_t portable(const uint8_t* p, size_t n, uint32_t crc) { return sliced(p, n, crc); }

}  // namespace tabrix::crc32
