/*
 * Reads an XML document into a tree of elements and turns its texts into numbers and hex digits
 * for comparison. parse_reference walks the input once with a stack of open elements. It cuts each
 * tag with tag_end, splits it with start_tag and resolves entities with unescape, all of which
 * throw through malformed at the first thing they cannot read. Lookups return pointers into the
 * tree, so they hold only while the tree lives unchanged. reference_of keeps the parsed trees in a
 * static cache, which is why its pointers can be held across tests.
 */
#include "support/reference.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "support/support.h"
#include "text/text_helpers.h"

namespace tabrix::test {

const std::string* RefElement::attr(const std::string& key) const {
    const auto it = attrs.find(key);
    return it == attrs.end() ? nullptr : &it->second;
}

const RefElement* RefElement::child(const std::string& kid) const {
    for (const RefElement& k : kids)
        if (k.name == kid) return &k;
    return nullptr;
}

namespace {

// Walks the tree depth first and adds a parent before its children, which gives document order.
// The inside flag turns true below an element named outer and stays true for that whole subtree.
// The element is matched before the flag is updated for it, so an outer element does not count as
// being inside itself.
void collect(const RefElement& e, const std::string& element, const std::string& outer, bool inside,
             std::vector<const RefElement*>& out) {
    for (const RefElement& k : e.kids) {
        if (k.name == element && (outer.empty() || inside)) out.push_back(&k);
        collect(k, element, outer, inside || (!outer.empty() && k.name == outer), out);
    }
}

[[noreturn]] void malformed(const char* what, size_t at) {
    throw std::runtime_error(std::string("reference XML: ") + what + " at offset " + std::to_string(at));
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The ref is what follows '#': "x263A" is read in base 16 as 0x263a, "65" in base 10. from_chars
// takes neither a 0x prefix nor a minus sign here, and the end check refuses trailing characters
// such as the "zz" of "#x1zz".
uint32_t code_point(std::string_view ref, size_t at) {
    const bool hex = !ref.empty() && (ref[0] == 'x' || ref[0] == 'X');
    const std::string_view digits = hex ? ref.substr(1) : ref;
    uint32_t v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, hex ? 16 : 10);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || v > 0x10ffff)
        malformed("bad character reference", at);
    return v;
}

std::string unescape(std::string_view s, size_t at) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const size_t end = s.find(';', i);
        // Text runs and attribute values are unescaped one at a time, so the ';' has to be in the
        // same run as its '&'.
        if (end == std::string_view::npos) malformed("unterminated entity", at + i);
        const std::string_view e = s.substr(i + 1, end - i - 1);
        if (e == "amp") out += '&';
        else if (e == "lt") out += '<';
        else if (e == "gt") out += '>';
        else if (e == "quot") out += '"';
        else if (e == "apos") out += '\'';
        else if (!e.empty() && e[0] == '#') out += utf8_of({code_point(e.substr(1), at + i)});
        else malformed("unknown entity", at + i);
        // Lands on the ';', and the loop's ++i steps past it. The resolved character is not
        // scanned again, so "&amp;lt;" gives "&lt;" and not "<".
        i = end;
    }
    return out;
}

// The end of the tag opened at s[at] ('<'): the '>' outside quotes.
size_t tag_end(std::string_view s, size_t at) {
    char quote = 0;
    for (size_t i = at + 1; i < s.size(); ++i) {
        // Only the quote that opened the value closes it, so note="it's > 1" is passed over whole.
        if (quote) {
            if (s[i] == quote) quote = 0;
        } else if (s[i] == '"' || s[i] == '\'') {
            quote = s[i];
        } else if (s[i] == '>') {
            return i;
        }
    }
    malformed("unterminated tag", at);
}

// The name and attributes of a start tag's inside (between '<' and '>' or '/>').
RefElement start_tag(std::string_view tag, size_t at) {
    RefElement e;
    size_t k = 0;
    while (k < tag.size() && !blank(tag[k])) ++k;
    e.name = tag.substr(0, k);
    // A blank right after '<' leaves the name empty, so "< a/>" is refused here.
    if (e.name.empty()) malformed("element without a name", at);
    // Each turn reads one attribute from k. In PMT version="3" the name ends at 3, the key runs
    // from 4 to the '=' at 11, the quotes are at 12 and 14, and k becomes 15, the end of the tag.
    for (;;) {
        while (k < tag.size() && blank(tag[k])) ++k;
        if (k == tag.size()) return e;
        const size_t eq = tag.find('=', k);
        if (eq == std::string_view::npos) malformed("attribute without a value", at + k);
        size_t key_end = eq;
        while (key_end > k && blank(tag[key_end - 1])) --key_end;
        size_t q = eq + 1;
        while (q < tag.size() && blank(tag[q])) ++q;
        if (q == tag.size() || (tag[q] != '"' && tag[q] != '\'')) malformed("unquoted attribute", at + q);
        const size_t close = tag.find(tag[q], q + 1);
        if (close == std::string_view::npos) malformed("unterminated attribute", at + q);
        const std::string key(tag.substr(k, key_end - k));
        // emplace leaves an existing key alone and reports false, so a repeated attribute throws
        // instead of silently keeping one of its values.
        if (key.empty() || !e.attrs.emplace(key, unescape(tag.substr(q + 1, close - q - 1), at + q)).second)
            malformed("empty or repeated attribute name", at + k);
        k = close + 1;
    }
}

}  // namespace

// The search starts with inside as false, so the element it is called on is neither a result nor
// counted as the outer one.
std::vector<const RefElement*> RefElement::find(const std::string& element, const std::string& outer) const {
    std::vector<const RefElement*> out;
    collect(*this, element, outer, false, out);
    return out;
}

RefElement parse_reference(std::string_view xml) {
    RefElement root;
    // The path from the root to the innermost open element. The pointers stay valid because a kids
    // vector grows only while its owner is on top, when none of its children is on the stack.
    std::vector<RefElement*> open{&root};
    size_t i = 0;
    while (i < xml.size()) {
        if (xml[i] != '<') {
            const size_t next = std::min(xml.find('<', i), xml.size());
            // Text outside the top-level elements is dropped without being unescaped. Inside an
            // element the runs are joined, so <a>x<b/>y</a> gives a the text "xy".
            if (open.size() > 1) open.back()->text += unescape(xml.substr(i, next - i), i);
            i = next;
            continue;
        }
        // Comments go before tag_end, because they may hold '>' or a lone quote.
        if (xml.substr(i, 4) == "<!--") {
            const size_t end = xml.find("-->", i + 4);
            if (end == std::string_view::npos) malformed("unterminated comment", i);
            i = end + 3;
            continue;
        }
        const size_t end = tag_end(xml, i);
        std::string_view tag = xml.substr(i + 1, end - i - 1);
        const size_t at = i;
        i = end + 1;
        if (tag.empty()) malformed("empty tag", at);
        if (tag[0] == '?') continue;
        if (tag[0] == '!') malformed("unsupported markup", at);
        if (tag[0] == '/') {
            std::string_view name = tag.substr(1);
            while (!name.empty() && blank(name.back())) name.remove_suffix(1);
            // The size check keeps the nameless root on the stack: without it "</>" would match
            // the root's empty name and pop it.
            if (open.size() == 1 || open.back()->name != name) malformed("close tag of no open element", at);
            open.pop_back();
            continue;
        }
        const bool empty = tag.back() == '/';
        if (empty) tag.remove_suffix(1);
        open.back()->kids.push_back(start_tag(tag, at));
        if (!empty) open.push_back(&open.back()->kids.back());
    }
    if (open.size() != 1) malformed("element left open", xml.size());
    return root;
}

const RefElement* reference_of(const std::string& capture) {
    // Captures without a reference are cached as nullopt, so their file is looked for once too.
    // Map nodes do not move on later inserts, which keeps returned pointers valid.
    static std::map<std::string, std::optional<RefElement>> loaded;
    auto it = loaded.find(capture);
    if (it == loaded.end()) {
        std::optional<RefElement> r;
        const std::string file = capture + ".reference.xml";
        if (stream_exists(file)) {
            const Bytes b = read_file(stream_path(file));
            r = parse_reference(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
        }
        it = loaded.emplace(capture, std::move(r)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// Commas are dropped wherever they stand. A lone "0x" is too short to count as hex, so decimal
// parsing stops at the 'x' and it throws, while "010" is decimal ten.
uint64_t reference_number(std::string_view v) {
    if (v == "true") return 1;
    if (v == "false") return 0;
    std::string digits;
    for (char c : v)
        if (c != ',') digits += c;
    const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    const char* begin = digits.data() + (hex ? 2 : 0);
    const char* end = digits.data() + digits.size();
    uint64_t n = 0;
    const auto [stop, ec] = std::from_chars(begin, end, n, hex ? 16 : 10);
    if (begin == end || ec != std::errc() || stop != end)
        throw std::invalid_argument("not a reference number: \"" + std::string(v) + "\"");
    return n;
}

std::optional<std::string> hex_text(std::string_view v) {
    std::string out;
    for (char c : v) {
        if (blank(c)) continue;
        // The cast matters because isxdigit is undefined for negative char values.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        out += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace tabrix::test
