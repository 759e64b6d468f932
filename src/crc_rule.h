// Which sections carry a CRC_32 in their last 4 bytes: the table_id and the
// syntax indicator alone decide. Reassembly tests it, the section builder
// writes it, the generators keep room for it.
#pragma once

#include <cstdint>

namespace tabrix {

inline bool carries_crc(uint8_t table_id, bool syntax) {
    if (table_id == 0x70 || table_id == 0x71 || table_id == 0x72 || table_id == 0x7E) return false;
    return syntax || table_id == 0x73;
}

}  // namespace tabrix
