// Broadcast text to UTF-8.
//
// DVB strings (names, event texts) begin with an optional character-table
// selector (ETSI EN 300 468 Annex A); the tables that the C library's iconv
// knows are converted through it, the control codes of the strings are
// mapped (0x8a: new line; emphasis on/off and the other codes dropped), and
// what cannot be converted becomes U+FFFD. ATSC multiple string structures
// (A/65) are read string by string; uncompressed segments are converted,
// compressed ones are shown as their byte count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tabrix::registry {

// A DVB text field (selector byte included) as UTF-8.
std::string dvb_text(const uint8_t* p, size_t n);

// The name of the character table a DVB text selects ("ISO6937" for the
// default table), for diagnostics and tests.
std::string dvb_charset(const uint8_t* p, size_t n);

// Big-endian UTF-16 code units to UTF-8; zero units at the end are dropped.
std::string utf16be_text(const uint8_t* p, size_t n);

// ISO 639 language or country code: three characters, shown as they are
// when printable, else as hex.
std::string code3(const uint8_t* p);

struct AtscString {
    std::string lang;  // ISO 639 code
    std::string text;  // UTF-8
};
// The strings of an ATSC multiple_string_structure; stops quietly where the
// structure runs past n bytes.
std::vector<AtscString> atsc_strings(const uint8_t* p, size_t n);

// Releases the converters kept open by dvb_text.
void close_converters();

}  // namespace tabrix::registry
