// The one description of what the dumper prints.
//
// Every table and descriptor printer fills a tree of Nodes: named fields
// holding integers, flags, texts, byte strings, nested objects and lists.
// The tree is rendered twice from the same description: as one JSON object
// (JSON Lines output) and as indented text. A scalar carries a style that
// only the text form uses (hexadecimal, PID, quoted text) and an optional
// note, a meaning shown in text after the value ("0x1b (AVC video)"); JSON
// holds the plain value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix::registry {

enum class Kind : uint8_t { Null, Int, Bool, Str, Obj, Arr };

// How the text form shows a value; the JSON form does not look at it.
enum class Style : uint8_t {
    Dec,         // 123
    Hex,         // 0x7b (width digits)
    Pid,         // 0x007b (123)
    Text,        // "quoted, escaped"
    Plain,       // as it stands (times, language codes)
    Bytes,       // hex bytes "01 02 03"; JSON: "010203"
    Descriptor,  // an object with tag, name, length, raw and decoded
    Absent,      // a null that the text form leaves out (a field this form of a record lacks)
    Zoneless,    // a time coded in local time, "…Z" in JSON: the text form leaves the Z out
    Number,      // a field of the JSON form only: a decimal number (its text in s), a null, or a list of them
};

struct Node {
    Kind kind = Kind::Null;
    Style style = Style::Dec;
    uint8_t width = 0;  // hex digits of Style::Hex
    bool b = false;
    uint64_t i = 0;
    std::string key;    // field name inside an object, empty for list items
    std::string s;      // string value (Str)
    std::string note;   // text-only meaning of the value
    std::vector<std::unique_ptr<Node>> kids;  // fields of an object, items of a list

    Node() = default;
    Node(Node&&) = default;
    Node& operator=(Node&&) = default;

    const Node* find(std::string_view name) const;
};

class Arr;

// Fills an object node. Every adder returns the object so that fields can
// be chained; note() attaches a meaning to the field added last.
class Obj {
public:
    explicit Obj(Node& n);
    Obj& u(std::string_view key, uint64_t v);
    Obj& hex(std::string_view key, uint64_t v, int digits = 2);
    Obj& pid(std::string_view key, unsigned v);
    Obj& flag(std::string_view key, bool v);
    Obj& text(std::string_view key, std::string utf8);
    Obj& plain(std::string_view key, std::string v);
    // A time "YYYY-MM-DDThh:mm:ssZ" that is coded in the local time of a
    // zone, not UTC: JSON keeps it as it stands, the text form shows it
    // without the Z and with the zone as its note.
    Obj& local_time(std::string_view key, std::string v, std::string zone);
    Obj& null(std::string_view key);
    // A field this form of a record does not carry: null in JSON, left out
    // of the text form.
    Obj& absent(std::string_view key);
    Obj& bytes(std::string_view key, const uint8_t* p, size_t n);
    // A plain string, or null when v is empty.
    Obj& plain_or_null(std::string_view key, std::string v);
    // Fields of the JSON form only (the text form gives the value as a
    // note): a decimal number such as "474.00000", null for none, and a
    // list of such numbers.
    Obj& number(std::string_view key, std::string decimal);
    Obj& null_number(std::string_view key);
    Arr numbers(std::string_view key);
    Obj& note(std::string meaning);
    Obj obj(std::string_view key);
    Arr arr(std::string_view key);
    Node& node() { return *n_; }

private:
    Node& add(std::string_view key, Kind k, Style st);
    Node* n_;
    Node* last_ = nullptr;
};

// Fills a list node.
class Arr {
public:
    explicit Arr(Node& n);
    Obj obj();
    Arr& u(uint64_t v);
    Arr& hex(uint64_t v, int digits = 2);
    Arr& plain(std::string v);
    Arr& text(std::string v);
    Arr& number(std::string decimal);  // an item of a list of numbers(); empty: null
    Arr& note(std::string meaning);
    size_t size() const { return n_->kids.size(); }
    Node& node() { return *n_; }

private:
    Node& add(Kind k, Style st);
    Node* n_;
    Node* last_ = nullptr;
};

// One JSON object on one line (no trailing newline). Strings must be UTF-8;
// invalid sequences are written as U+FFFD.
void write_json(const Node& n, std::string& out);

// The text form of a table: a header line made of the fields type, table,
// pid, table_id, version and current_next, then every other field indented
// (table_id_extension is left out: each table names it itself).
void write_text_table(const Node& table, std::string& out);
// The text form of any node's fields at the given indentation (2 spaces a level).
void write_text_fields(const Node& obj, int level, std::string& out);

// "01 02 03" style hex of a byte string, and compact "010203".
std::string hex_spaced(const uint8_t* p, size_t n);
std::string hex_compact(const uint8_t* p, size_t n);

}  // namespace tabrix::registry
