// The captures' reference decodings (tests/data/streams/*.reference.xml) read
// as a tree of elements, for the tests that compare the dumper with them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tabrix::test {

// One element of a reference decoding: its name, attributes, text and
// children. The files are plain XML: elements, attributes in double quotes,
// text; the five predefined entities and numeric character references are
// replaced in attributes and text.
struct Element {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::string text;
    std::vector<Element> kids;

    // The first child of that name, or null.
    const Element* kid(const std::string& name) const;
};

Element parse_xml(const std::string& s);

// A number as the references write it: decimal with thousands separators
// ("7,200"), or 0x hex.
uint64_t reference_number(std::string v);

}  // namespace tabrix::test
