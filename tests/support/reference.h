// The captures' reference decodings (tests/data/streams/*.reference.xml):
// another toolkit's decoding of each capture, an XML tree of tables and
// descriptors with attributes, read as a second opinion on field values.
//
// The reader takes the plain XML those files are written in: elements,
// attributes in single or double quotes, character data with the five named
// entities and numeric character references, comments and the XML
// declaration (skipped). Anything else, or an element left open or closed
// under another name, throws std::runtime_error.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix::test {

// One element: its name, its attributes and character data (entities
// resolved, blanks kept) and its children in document order.
struct RefElement {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::string text;
    std::vector<RefElement> kids;

    // The attribute, or nullptr.
    const std::string* attr(const std::string& key) const;
    // The first child of that name, or nullptr.
    const RefElement* child(const std::string& kid) const;
    // Every element of that name below this one, in document order; with an
    // outer name, only those inside an element of the outer name.
    std::vector<const RefElement*> find(const std::string& element, const std::string& outer = "") const;
};

// A document: the returned element is nameless, its children the top-level
// elements.
RefElement parse_reference(std::string_view xml);

// The reference decoding of a capture, read once for the test program;
// nullptr when the capture has none.
const RefElement* reference_of(const std::string& capture);

// A number as the reference writes it: decimal (with thousands commas),
// 0x-hex, true or false. Anything else throws std::invalid_argument.
uint64_t reference_number(std::string_view v);

// The hex bytes of a text as lower-case digits without blanks; nullopt when
// the text holds anything but hex digits and blanks.
std::optional<std::string> hex_text(std::string_view v);

}  // namespace tabrix::test
