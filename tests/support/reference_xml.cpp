// The captures' reference decodings as a tree of elements.
#include "support/reference_xml.h"

#include <cstdlib>

namespace tabrix::test {

namespace {

// Appends the shortest UTF-8 form of c: a lead byte that tells the length, then six bits per
// following byte. For example, 0xe9 gives c3 a9, from 0xe9 >> 6 = 3 and 0xe9 & 0x3f = 0x29.
void utf8(unsigned long c, std::string& out) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | c >> 6);
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3f));
        out += char(0x80 | (c >> 6 & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

// Does not throw: an '&' with no ';' after it and an unknown name such as "&nbsp;" are copied as
// they stand.
std::string unescape(const std::string& s) {
    static const std::map<std::string, char> kNamed = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const size_t semi = s[i] == '&' ? s.find(';', i) : std::string::npos;
        if (semi == std::string::npos) {
            out += s[i];
            continue;
        }
        const std::string name = s.substr(i + 1, semi - i - 1);
        if (auto it = kNamed.find(name); it != kNamed.end())
            out += it->second;
        else if (name.size() > 1 && name[0] == '#')
            utf8(name[1] == 'x' ? std::strtoul(name.c_str() + 2, nullptr, 16) : std::strtoul(name.c_str() + 1, nullptr, 10), out);
        else
            out += s.substr(i, semi - i + 1);
        i = semi;
    }
    return out;
}

}  // namespace

const Element* Element::kid(const std::string& n) const {
    for (const Element& k : kids)
        if (k.name == n) return &k;
    return nullptr;
}

// Expects well-formed input: each '<' has its '>', no attribute value holds a '>', and start and
// close tags balance, since close tags are popped without comparing names.
Element parse_xml(const std::string& s) {
    Element root;
    std::vector<Element*> open{&root};
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            const size_t next = s.find('<', i);
            // After the last tag next is npos; substr then takes the rest and i = npos ends the
            // loop.
            open.back()->text += unescape(s.substr(i, next - i));
            i = next;
            continue;
        }
        const size_t end = s.find('>', i);
        std::string tag = s.substr(i + 1, end - i - 1);
        i = end + 1;
        if (tag[0] == '?' || tag[0] == '!') continue;
        if (tag[0] == '/') {
            open.pop_back();
            continue;
        }
        const bool empty = tag.back() == '/';
        if (empty) tag.pop_back();
        Element e;
        size_t k = tag.find_first_of(" \n");
        e.name = tag.substr(0, k);
        // One attribute per turn. In b id="7" k goes from 1 to 2, the '=' is at 4, the quotes at 5
        // and 7, and k = 8 finds nothing more.
        while (k != std::string::npos && (k = tag.find_first_not_of(" \n", k)) != std::string::npos) {
            const size_t eq = tag.find('=', k);
            const size_t q1 = tag.find('"', eq), q2 = tag.find('"', q1 + 1);
            e.attrs[tag.substr(k, eq - k)] = unescape(tag.substr(q1 + 1, q2 - q1 - 1));
            k = q2 + 1;
        }
        open.back()->kids.push_back(std::move(e));
        // The pointer holds until the child is closed, because its parent's kids do not grow
        // before then.
        if (!empty) open.push_back(&open.back()->kids.back());
    }
    return root;
}

uint64_t reference_number(std::string v) {
    // strtoull stops at a comma, so "1,234" would read as 1. Base 0 lets it accept the 0x prefix.
    std::erase(v, ',');
    return std::strtoull(v.c_str(), nullptr, 0);
}

}  // namespace tabrix::test
