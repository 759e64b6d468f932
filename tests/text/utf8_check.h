// Well-formed UTF-8, told without the library's decoder: for the text tests
// and the text fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tabrix::test {

// The length of the well-formed character at p[i] (i < n), 0 when it is not one.
inline size_t utf8_char_length(const uint8_t* p, size_t n, size_t i) {
    const uint8_t b = p[i];
    size_t more;
    uint32_t cp;
    if (b < 0x80) return 1;
    if ((b & 0xe0) == 0xc0) { more = 1; cp = b & 0x1fu; }
    else if ((b & 0xf0) == 0xe0) { more = 2; cp = b & 0x0fu; }
    else if ((b & 0xf8) == 0xf0) { more = 3; cp = b & 0x07u; }
    else return 0;
    if (i + more >= n) return 0;
    for (size_t k = 1; k <= more; ++k) {
        if ((p[i + k] & 0xc0) != 0x80) return 0;
        cp = cp << 6 | (p[i + k] & 0x3fu);
    }
    static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[more] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return more + 1;
}

inline bool valid_utf8(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n;) {
        const size_t k = utf8_char_length(p, n, i);
        if (!k) return false;
        i += k;
    }
    return true;
}
inline bool valid_utf8(const std::string& s) {
    return valid_utf8(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

}  // namespace tabrix::test
