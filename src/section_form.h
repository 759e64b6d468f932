// What a section's table_id and section_syntax_indicator say about how it
// ends: whether it carries a CRC_32 and where its payload stops. This one
// function decides it for packet reassembly, the section check, the
// section builder and the generators.
#pragma once

#include <cstdint>

namespace tabrix {

// The component named in the messages about a section's CRC_32.
inline constexpr const char* kCrcReporter = "misc PSI";

enum class Crc : uint8_t {
    none,           // no CRC_32
    after_payload,  // a CRC_32 in the last 4 bytes, after the payload
    in_payload,     // a CRC_32 in the last 4 bytes, which the payload runs over
};

struct SectionForm {
    Crc crc;
    // Bytes after the payload: 4 in a long section (its CRC_32 or, where it
    // has none, their place) and in a short one with a CRC_32 after the
    // payload, else 0.
    uint8_t trailer;
    // tabrix_CheckPSISection lets a short section of this table_id through.
    bool short_checked;

    // Room a generator leaves at the end of the section for its CRC_32.
    constexpr unsigned crc_room() const { return crc == Crc::none ? 0 : 4; }
};

constexpr SectionForm section_form(uint8_t table_id, bool syntax_indicator) {
    switch (table_id) {
    case 0x70:  // time_date_section: short, no CRC_32
        return {Crc::none, uint8_t(syntax_indicator ? 4 : 0), true};
    case 0x71:  // running_status_section, stuffing_section, discontinuity_information_section:
    case 0x72:  // no CRC_32 in either form (the RST has a section check of its own)
    case 0x7E:
        return {Crc::none, uint8_t(syntax_indicator ? 4 : 0), false};
    case 0x73:  // time_offset_section: short, CRC_32 after the payload
        return {Crc::after_payload, 4, true};
    case 0xFC:  // splice_info_section: short, its payload running to its last byte
        if (!syntax_indicator) return {Crc::in_payload, 0, true};
        break;
    default:
        break;
    }
    if (syntax_indicator) return {Crc::after_payload, 4, false};
    return {Crc::none, 0, false};
}

}  // namespace tabrix
