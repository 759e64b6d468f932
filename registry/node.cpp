// Building the field tree and rendering it as JSON and as text.
#include "registry/node.h"

#include <cstdio>

namespace tabrix::registry {

// Linear search in insertion order, so the first of two equal keys wins. The result is null when
// no field matches, and the tree keeps ownership of the node.
const Node* Node::find(std::string_view name) const {
    for (const auto& k : kids)
        if (k->key == name) return k.get();
    return nullptr;
}

// ------------------------------------------------------------ building

Obj::Obj(Node& n) : n_(&n) { n.kind = Kind::Obj; }

// Each child has its own heap allocation, so its address stays put when the kids vector grows.
// That is what lets last_ and the Obj and Arr handles of nested nodes keep plain pointers while
// more siblings are added.
Node& Obj::add(std::string_view key, Kind k, Style st) {
    auto n = std::make_unique<Node>();
    n->key = std::string(key);
    n->kind = k;
    n->style = st;
    // Taken before the move below, which empties n but leaves the Node where it is.
    last_ = n.get();
    n_->kids.push_back(std::move(n));
    return *last_;
}

Obj& Obj::u(std::string_view key, uint64_t v) {
    add(key, Kind::Int, Style::Dec).i = v;
    return *this;
}

// digits is a minimum, not a limit: hex(key, 0x1b, 4) shows as 0x001b in text, while a value with
// more digits is printed whole. JSON ignores the width and writes 27.
Obj& Obj::hex(std::string_view key, uint64_t v, int digits) {
    Node& n = add(key, Kind::Int, Style::Hex);
    n.i = v;
    n.width = uint8_t(digits);
    return *this;
}

Obj& Obj::pid(std::string_view key, unsigned v) {
    add(key, Kind::Int, Style::Pid).i = v;
    return *this;
}

Obj& Obj::flag(std::string_view key, bool v) {
    add(key, Kind::Bool, Style::Dec).b = v;
    return *this;
}

Obj& Obj::text(std::string_view key, std::string utf8) {
    add(key, Kind::Str, Style::Text).s = std::move(utf8);
    return *this;
}

Obj& Obj::plain(std::string_view key, std::string v) {
    add(key, Kind::Str, Style::Plain).s = std::move(v);
    return *this;
}

// The zone travels as the note, so text_scalar prints it in parentheses after the time.
Obj& Obj::local_time(std::string_view key, std::string v, std::string zone) {
    Node& n = add(key, Kind::Str, Style::Zoneless);
    n.s = std::move(v);
    n.note = std::move(zone);
    return *this;
}

// The null here has Style::Dec, so the text form shows "none". absent() is the variant whose line
// disappears from the text.
Obj& Obj::plain_or_null(std::string_view key, std::string v) {
    if (v.empty()) return null(key);
    return plain(key, std::move(v));
}

// json_node writes this string without quotes or checks, so it must already be a valid JSON
// number. Use null_number() when there is no value, because an empty string would leave nothing
// after the colon.
Obj& Obj::number(std::string_view key, std::string decimal) {
    add(key, Kind::Str, Style::Number).s = std::move(decimal);
    return *this;
}

Obj& Obj::null_number(std::string_view key) {
    add(key, Kind::Null, Style::Number);
    return *this;
}

// The list itself has Style::Number, which makes text_field skip it as a whole before it looks at
// any item.
Arr Obj::numbers(std::string_view key) { return Arr(add(key, Kind::Arr, Style::Number)); }

Obj& Obj::null(std::string_view key) {
    add(key, Kind::Null, Style::Dec);
    return *this;
}

Obj& Obj::absent(std::string_view key) {
    add(key, Kind::Null, Style::Absent);
    return *this;
}

// The bytes are copied, zero bytes included, so p need not outlive the call. A null p or a zero n
// gives an empty string, shown as "" in JSON and "(none)" in text.
Obj& Obj::bytes(std::string_view key, const uint8_t* p, size_t n) {
    Node& b = add(key, Kind::Str, Style::Bytes);
    if (p && n) b.s.assign(reinterpret_cast<const char*>(p), n);
    return *this;
}

// Replaces any earlier note of the field added last and does nothing before the first field. Only
// scalars show their note: text_field prints none for an object or a list.
Obj& Obj::note(std::string meaning) {
    if (last_) last_->note = std::move(meaning);
    return *this;
}

// The handle points into this tree, so it may be used only as long as the tree lives.
Obj Obj::obj(std::string_view key) { return Obj(add(key, Kind::Obj, Style::Dec)); }

Arr Obj::arr(std::string_view key) { return Arr(add(key, Kind::Arr, Style::Dec)); }

Arr::Arr(Node& n) : n_(&n) { n.kind = Kind::Arr; }

Node& Arr::add(Kind k, Style st) {
    auto n = std::make_unique<Node>();
    n->kind = k;
    n->style = st;
    last_ = n.get();
    n_->kids.push_back(std::move(n));
    return *last_;
}

Obj Arr::obj() { return Obj(add(Kind::Obj, Style::Dec)); }

Arr& Arr::u(uint64_t v) {
    add(Kind::Int, Style::Dec).i = v;
    return *this;
}

Arr& Arr::hex(uint64_t v, int digits) {
    Node& n = add(Kind::Int, Style::Hex);
    n.i = v;
    n.width = uint8_t(digits);
    return *this;
}

Arr& Arr::plain(std::string v) {
    add(Kind::Str, Style::Plain).s = std::move(v);
    return *this;
}

Arr& Arr::text(std::string v) {
    add(Kind::Str, Style::Text).s = std::move(v);
    return *this;
}

// An empty string becomes a null item instead of being dropped, so later items keep their
// positions in the list.
Arr& Arr::number(std::string decimal) {
    if (decimal.empty())
        add(Kind::Null, Style::Number);
    else
        add(Kind::Str, Style::Number).s = std::move(decimal);
    return *this;
}

Arr& Arr::note(std::string meaning) {
    if (last_) last_->note = std::move(meaning);
    return *this;
}

// ------------------------------------------------------------ helpers

namespace {

const char kHex[] = "0123456789abcdef";

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not valid.
size_t utf8_seq(const std::string& s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t len;
    uint32_t cp;
    if (c < 0x80) return 1;
    // Lead bytes c0 and c1 could only begin overlong forms of ASCII, so they fall through to 0.
    // That is why the range check at the end needs no case for length 2.
    if (c >= 0xc2 && c <= 0xdf) {
        len = 2;
        cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
        len = 3;
        cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is invalid. This test must come before the loop,
    // which reads s[i + k].
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xc0) != 0x80) return 0;
        // Each continuation byte adds six bits: for e2 82 ac, cp goes 0x2, 0x82, 0x20ac.
        cp = cp << 6 | (d & 0x3f);
    }
    // Rejects overlong forms, values above U+10FFFF and the surrogates d800 to dfff, which have
    // the right bit pattern but are not valid UTF-8.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10ffff)) || (cp >= 0xd800 && cp <= 0xdfff))
        return 0;
    return len;
}

// Appends the UTF-8 sequence that starts at s[i], or U+FFFD for a byte that
// starts none; returns how many bytes of s it took.
size_t append_utf8(const std::string& s, size_t i, std::string& out) {
    const size_t n = utf8_seq(s, i);
    if (n == 0) {
        out += "\xef\xbf\xbd";
        // Taking just one byte lets decoding resume at the next one. A string ending in e2 82
        // therefore yields two replacement characters, and the caller's loop always advances.
        return 1;
    }
    out.append(s, i, n);
    return n;
}

void json_string(const std::string& s, std::string& out) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            i += append_utf8(s, i, out);
            // i has already moved past the whole sequence, so the increment at the end of the loop
            // must be skipped.
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += char(c);
            }
        }
        ++i;
    }
    out += '"';
}

void json_node(const Node& n, std::string& out) {
    switch (n.kind) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += n.b ? "true" : "false"; break;
    case Kind::Int: out += std::to_string(n.i); break;
    case Kind::Str:
        // The only place where JSON depends on the style: bytes become compact hex, numbers go out
        // unquoted, and every other string is quoted and escaped.
        if (n.style == Style::Bytes)
            json_string(hex_compact(reinterpret_cast<const uint8_t*>(n.s.data()), n.s.size()), out);
        else if (n.style == Style::Number)
            out += n.s;
        else
            json_string(n.s, out);
        break;
    case Kind::Obj: {
        out += '{';
        bool first = true;
        for (const auto& k : n.kids) {
            if (!first) out += ',';
            first = false;
            json_string(k->key, out);
            out += ':';
            json_node(*k, out);
        }
        out += '}';
        break;
    }
    case Kind::Arr: {
        out += '[';
        bool first = true;
        for (const auto& k : n.kids) {
            if (!first) out += ',';
            first = false;
            json_node(*k, out);
        }
        out += ']';
        break;
    }
    }
}

// A text field value: quoted and escaped so that one field stays one line.
void text_quoted(const std::string& s, std::string& out) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            i += append_utf8(s, i, out);
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            // Only the newline gets a short escape here. Other control characters use two hex
            // digits, so a tab appears as \x09.
            out += "\\n";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
        ++i;
    }
    out += '"';
}

void indent(int level, std::string& out) { out.append(size_t(level) * 2, ' '); }

// A full line is 24 * 3 - 1 = 71 characters wide, not counting the indentation.
constexpr size_t kBytesPerLine = 24;

// Hex bytes, wrapped: continuation lines start at column `col`.
void text_bytes(const std::string& s, size_t col, std::string& out) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    if (s.empty()) {
        out += "(none)";
        return;
    }
    for (size_t off = 0; off < s.size(); off += kBytesPerLine) {
        // The break goes before each continuation line, never after the last, so the caller ends
        // the field with its own newline. 50 bytes give lines of 24, 24 and 2.
        if (off) {
            out += '\n';
            out.append(col, ' ');
        }
        out += hex_spaced(p + off, std::min(kBytesPerLine, s.size() - off));
    }
}

// col is the column where the value starts; only byte strings use it, to align their wrapped
// lines. Objects and lists must not come here, as they would print no value.
void text_scalar(const Node& n, size_t col, std::string& out) {
    // The longest PID form of a 64-bit value takes 2 + 16 + 2 + 20 + 1 = 41 characters, which fits
    // with the terminator.
    char buf[48];
    switch (n.kind) {
    case Kind::Null: out += "none"; break;
    case Kind::Bool: out += n.b ? "yes" : "no"; break;
    case Kind::Int:
        if (n.style == Style::Hex) {
            std::snprintf(buf, sizeof buf, "0x%0*llx", int(n.width), static_cast<unsigned long long>(n.i));
        } else if (n.style == Style::Pid) {
            std::snprintf(buf, sizeof buf, "0x%04llx (%llu)", static_cast<unsigned long long>(n.i),
                          static_cast<unsigned long long>(n.i));
        } else {
            std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(n.i));
        }
        out += buf;
        break;
    case Kind::Str:
        if (n.style == Style::Text)
            text_quoted(n.s, out);
        else if (n.style == Style::Bytes)
            text_bytes(n.s, col, out);
        else if (n.style == Style::Zoneless && !n.s.empty() && n.s.back() == 'Z')
            out.append(n.s, 0, n.s.size() - 1);
        else
            out += n.s;
        break;
    default: break;
    }
    // The note follows whatever was printed, so a null with a note reads "none (...)".
    if (!n.note.empty()) {
        out += " (";
        out += n.note;
        out += ')';
    }
}

bool is_scalar(const Node& n) { return n.kind != Kind::Obj && n.kind != Kind::Arr; }

void text_item(const Node& item, int level, std::string& out);

void text_field(const Node& f, int level, std::string& out) {
    // Tested before anything is written, so a skipped field leaves no indentation or empty line
    // behind.
    if ((f.kind == Kind::Null && f.style == Style::Absent) || f.style == Style::Number) return;
    if (is_scalar(f)) {
        indent(level, out);
        out += f.key;
        out += ": ";
        // The value's column is indentation plus key plus ": ". A key of three letters at level 2
        // gives 4 + 3 + 2 = 9.
        text_scalar(f, size_t(level) * 2 + f.key.size() + 2, out);
        out += '\n';
        return;
    }
    if (f.kind == Kind::Obj) {
        indent(level, out);
        out += f.key;
        if (f.kids.empty()) {
            out += ": -\n";
            return;
        }
        out += ":\n";
        write_text_fields(f, level + 1, out);
        return;
    }
    // A list.
    indent(level, out);
    out += f.key;
    if (f.kids.empty()) {
        out += ": none\n";
        return;
    }
    bool scalars = true;
    // One object, list or byte string among the items is enough to rule out the single-line form,
    // since those can span several lines.
    for (const auto& k : f.kids) scalars = scalars && is_scalar(*k) && k->style != Style::Bytes;
    if (scalars) {
        out += ": ";
        bool first = true;
        for (const auto& k : f.kids) {
            if (!first) out += ", ";
            first = false;
            // Column 0 has no effect, because byte strings were ruled out above.
            text_scalar(*k, 0, out);
        }
        out += '\n';
        return;
    }
    out += " (" + std::to_string(f.kids.size()) + "):\n";
    for (const auto& k : f.kids) text_item(*k, level + 1, out);
}

// "- name (0xTT, N bytes)" ("N bytes, ISDB)" for a private tag read as
// that system's) then the decoded fields, or the bytes when the
// descriptor could not be decoded.
void text_descriptor(const Node& d, int level, std::string& out) {
    // Fields are found by key, so their order in the node does not matter. A missing tag or length
    // prints as 0, and a missing name as "descriptor".
    const Node* tag = d.find("tag");
    const Node* name = d.find("name");
    const Node* len = d.find("length");
    const Node* raw = d.find("raw");
    const Node* dec = d.find("decoded");
    const Node* system = d.find("system");
    char buf[64];
    indent(level, out);
    out += "- ";
    out += name && name->kind == Kind::Str ? name->s : std::string("descriptor");
    std::snprintf(buf, sizeof buf, " (tag 0x%02llx, %llu byte%s)", tag ? static_cast<unsigned long long>(tag->i) : 0ull,
                  len ? static_cast<unsigned long long>(len->i) : 0ull, len && len->i == 1 ? "" : "s");
    out += buf;
    if (system && system->kind == Kind::Str) {
        // Reopens the parenthesis just written, so that the system name ends up inside it.
        out.pop_back();
        out += ", " + system->s + ")";
    }
    out += '\n';
    // The raw bytes are a fallback for when decoded is missing or null. A decoded object takes
    // precedence even if it has no fields.
    if (dec && dec->kind == Kind::Obj) {
        write_text_fields(*dec, level + 1, out);
    } else if (raw && !raw->s.empty()) {
        indent(level + 1, out);
        out += "data: ";
        // The extra 6 columns are the width of "data: ".
        text_bytes(raw->s, size_t(level + 1) * 2 + 6, out);
        out += '\n';
    }
}

void text_item(const Node& item, int level, std::string& out) {
    // A descriptor node is also an object, so this test must come before the generic object form
    // below.
    if (item.style == Style::Descriptor) {
        text_descriptor(item, level, out);
        return;
    }
    if (is_scalar(item)) {
        indent(level, out);
        out += "- ";
        text_scalar(item, size_t(level) * 2 + 2, out);
        out += '\n';
        return;
    }
    if (item.kind == Kind::Arr) {
        indent(level, out);
        out += "- list\n";
        for (const auto& k : item.kids) text_item(*k, level + 1, out);
        return;
    }
    // An object: its fields one level deeper, the first line marked "- ".
    const size_t start = out.size();
    // The fields are written first and the marker is patched in afterwards, because the first
    // field may be one that the text form skips.
    write_text_fields(item, level + 1, out);
    if (out.size() == start) {
        indent(level, out);
        out += "- {}\n";
        return;
    }
    // The first line starts with 2 * (level + 1) spaces, so this offset always hits one of them.
    // At level 1 four spaces become "  - ".
    out[start + size_t(level) * 2] = '-';
}

}  // namespace

std::string hex_spaced(const uint8_t* p, size_t n) {
    std::string s;
    s.reserve(n * 3);
    for (size_t i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += kHex[p[i] >> 4];
        s += kHex[p[i] & 15];
    }
    return s;
}

std::string hex_compact(const uint8_t* p, size_t n) {
    std::string s;
    s.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        s += kHex[p[i] >> 4];
        s += kHex[p[i] & 15];
    }
    return s;
}

void write_json(const Node& n, std::string& out) { json_node(n, out); }

// Calls text_field for each field, which calls back here for nested objects, so the depth of the
// output follows the depth of the tree.
void write_text_fields(const Node& obj, int level, std::string& out) {
    for (const auto& k : obj.kids) text_field(*k, level, out);
}

void write_text_table(const Node& t, std::string& out) {
    // These keys are skipped in the field list by name alone, whatever they hold. A null version
    // therefore appears neither in the header line nor below it.
    static const std::string_view kHeader[] = {"type", "table", "pid", "table_id", "table_id_extension",
                                               "version", "current_next"};
    const Node* name = t.find("table");
    const Node* pid = t.find("pid");
    const Node* tid = t.find("table_id");
    const Node* ver = t.find("version");
    const Node* cur = t.find("current_next");
    char buf[96];
    out += name ? name->s : std::string("table");
    std::snprintf(buf, sizeof buf, " (table_id 0x%02llx)", tid ? static_cast<unsigned long long>(tid->i) : 0ull);
    out += buf;
    // The PID phrase is dropped only when the field exists and is not an integer, as
    // describe_splice_info arranges with a null. A table with no pid field at all prints PID
    // 0x0000.
    if (!pid || pid->kind == Kind::Int) {  // a table given without a stream has no PID
        std::snprintf(buf, sizeof buf, " on PID 0x%04llx", pid ? static_cast<unsigned long long>(pid->i) : 0ull);
        out += buf;
    }
    if (ver && ver->kind == Kind::Int) out += ", version " + std::to_string(ver->i);
    if (cur && cur->kind == Kind::Bool) out += cur->b ? ", current" : ", next";
    out += '\n';
    for (const auto& k : t.kids) {
        bool header = false;
        for (auto h : kHeader) header = header || k->key == h;
        if (!header) text_field(*k, 1, out);
    }
}

}  // namespace tabrix::registry
