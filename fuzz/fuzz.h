// What the fuzz targets share: how a broken property stops the run, and the
// checks that apply to any input.
#pragma once

#include <tabrix/all.h>

#include <cstring>

namespace tabrix::fuzz {

[[noreturn]] inline void fail() { __builtin_trap(); }

// Two section lists with the same bytes.
inline bool same_sections(const tabrix_psi_section_t* a, const tabrix_psi_section_t* b) {
    for (; a && b; a = a->p_next, b = b->p_next)
        if (a->i_length != b->i_length || std::memcmp(a->p_data, b->p_data, 3u + a->i_length) != 0) return false;
    return !a && !b;
}

// A message callback: every message is an error or a debug message in the
// library's form, whatever the input.
inline void check_message(tabrix_t*, tabrix_msg_level_t level, const char* text) {
    const char* prefix = level == TABRIX_MSG_ERROR ? "derozavid error (" : "derozavid debug (";
    if ((level != TABRIX_MSG_ERROR && level != TABRIX_MSG_DEBUG) || std::strncmp(text, prefix, std::strlen(prefix)) != 0)
        fail();
}

// Whether a section carries a CRC_32, and whether it is good.
inline bool carries_crc(const uint8_t* s) {
    const uint8_t id = s[0];
    if (id == 0x70 || id == 0x71 || id == 0x72 || id == 0x7e) return false;
    return (s[1] & 0x80) || id == 0x73 || id == 0xfc;
}
inline bool good_crc(const tabrix_psi_section_t* s) {
    uint32_t crc = 0xffffffff;
    for (size_t i = 0; i < 3u + s->i_length; ++i) {
        crc ^= uint32_t(s->p_data[i]) << 24;
        for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc == 0;
}

}  // namespace tabrix::fuzz
