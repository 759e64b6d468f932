// Broadcast text as the dumper shows it: names, event texts and the strings
// of ATSC tables, converted by the library's text API (tabrix/text.h).
//
// A description converts with the converter of its run: the dumper holds
// one TextConverter for the whole run and installs it with a TextScope while
// it describes tables. Where no scope is installed (tests, fuzz targets) a
// converter kept by the thread serves, so a converter is never opened per
// string.
//
// The text fields of SI tables and descriptors are coded by the stream's
// system: ARIB STD-B24 8-unit text on ISDB streams, EN 300 468 Annex A text
// on the others. The scope carries the stream's system too, and si_text is
// the one place that picks the coding by it.
#pragma once

#include <tabrix/text.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tabrix::registry {

class StreamSystem;

// One converter object of the library; out of memory leaves it null, and
// the text of the tables the C library converts is then replaced.
class TextConverter {
public:
    TextConverter();
    ~TextConverter();
    TextConverter(const TextConverter&) = delete;
    TextConverter& operator=(const TextConverter&) = delete;
    tabrix_text_converter_t* get() const { return c_; }

private:
    tabrix_text_converter_t* c_;
};

// Makes a converter the one the descriptions of this thread use, and the
// stream's system (when given; it may learn its system while the scope
// lasts) the one their SI texts follow, until the scope ends (scopes nest).
class TextScope {
public:
    explicit TextScope(TextConverter& c, const StreamSystem* system = nullptr);
    ~TextScope();
    TextScope(const TextScope&) = delete;
    TextScope& operator=(const TextScope&) = delete;

private:
    TextConverter* previous_;
    const StreamSystem* previous_system_;
};

// A text field of an SI table or descriptor (names, event texts, component
// texts) as UTF-8: ARIB STD-B24 8-unit text when the installed scope's
// stream is an ISDB one, else DVB text (selection byte included).
std::string si_text(const uint8_t* p, size_t n);

// A DVB text field (selection byte included) as UTF-8.
std::string dvb_text(const uint8_t* p, size_t n);

// An ISDB 8-unit string (ARIB STD-B24) as UTF-8.
std::string arib_text(const uint8_t* p, size_t n);

// Big-endian UTF-16 code units as UTF-8 (a virtual channel's short_name).
std::string utf16be_text(const uint8_t* p, size_t n);

// ISO 639 language or country code: three characters, shown as they are
// when printable, else as hex.
std::string code3(const uint8_t* p);

struct AtscString {
    std::string lang;  // ISO 639 code
    std::string text;  // UTF-8; a segment that does not decode shows as "[N bytes, compression 0xCC, mode 0xMM]"
};
// The strings of an ATSC multiple_string_structure, or nothing when the
// structure announces more than its n bytes hold.
std::optional<std::vector<AtscString>> atsc_strings(const uint8_t* p, size_t n);

}  // namespace tabrix::registry
