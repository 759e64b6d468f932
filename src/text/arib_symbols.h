// The additional symbols of ARIB STD-B24 (rows 90 to 94 of the kanji set)
// that this library knows, as Unicode: the squared marks of programme
// guides in row 90. Any other position is U+FFFD.
#pragma once

#include <cstdint>

namespace tabrix::text {

// Row 90, cells 48 to 84 (0x50 to 0x74); 0: not known.
inline constexpr uint32_t kAribRow90[37] = {
    0x1f14a, 0x1f14c, 0x1f13f, 0x1f146, 0x1f14b, 0x1f210, 0x1f211, 0x1f212,  // HV SD P W MV 手 字 双
    0x1f213, 0x1f142, 0x1f214, 0x1f215, 0x1f216, 0x1f14d, 0x1f131, 0x1f13d,  // デ S 二 多 解 SS B N
    0x2b1b,  0x2b24,  0x1f217, 0x1f218, 0x1f219, 0x1f21a, 0x1f21b, 0,        // ■ ● 天 交 映 無 料 -
    0x1f21c, 0x1f21d, 0x1f21e, 0x1f21f, 0x1f220, 0x1f221, 0x1f222, 0x1f223,  // 前 後 再 新 初 終 生 販
    0x1f224, 0x1f225, 0x1f14e, 0x3299,  0x1f200,                             // 声 吹 PPV 秘 ほか
};

// Row and cell as their bytes (0x21-0x7E).
inline uint32_t arib_symbol(uint8_t row, uint8_t cell) {
    if (row == 0x7a && cell >= 0x50 && cell < 0x50 + sizeof kAribRow90 / sizeof kAribRow90[0]) {
        const uint32_t cp = kAribRow90[cell - 0x50];
        if (cp) return cp;
    }
    return 0xfffd;
}

}  // namespace tabrix::text
