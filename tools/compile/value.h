// One line of JSON as a compact read-only tree: nlohmann-json parses it
// through its SAX interface and the handler lays every value, key and string
// into one arena that the next line reuses, so that reading a table costs no
// allocation per value (the DOM's maps and strings cost several).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabrix::compile {

struct Member;

// A JSON value. Objects keep their members in input order; a key given twice
// reads as its last value, as in nlohmann-json's DOM.
struct Value {
    enum class Kind : uint8_t { null, boolean, integer, unsigned_integer, floating, string, array, object };

    Kind kind = Kind::null;
    bool b = false;
    uint32_t count = 0;  // members of an object, items of an array
    union {
        int64_t i;
        uint64_t u;
        double d;
        const char* s;        // string: count bytes
        const Member* items;  // array or object: count members (an array's keys are empty)
    };

    Value() : u(0) {}

    bool is_null() const { return kind == Kind::null; }
    bool is_boolean() const { return kind == Kind::boolean; }
    bool is_string() const { return kind == Kind::string; }
    bool is_array() const { return kind == Kind::array; }
    bool is_object() const { return kind == Kind::object; }
    bool is_number_unsigned() const { return kind == Kind::unsigned_integer; }
    // Either integer kind (nlohmann-json keeps non-negative integers unsigned).
    bool is_number_integer() const { return kind == Kind::integer || kind == Kind::unsigned_integer; }

    std::string_view str() const { return {s, count}; }
    size_t size() const { return count; }
    const Value& operator[](size_t n) const;
    // The member's value, or null when the object has no such key.
    const Value* find(std::string_view key) const;
    // The name of the type as nlohmann-json gives it ("object", "number"...).
    const char* type_name() const;
};

struct Member {
    std::string_view key;
    Value value;
};

inline const Value& Value::operator[](size_t n) const { return items[n].value; }

// A parsed line; parse() again reuses its memory.
class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Parses text as one JSON value; false with *error set to nlohmann-json's
    // parse error message when it is no JSON.
    bool parse(std::string_view text, std::string& error);
    const Value& root() const { return root_; }

    // Arena memory for n bytes, aligned for any value (kept until the next parse).
    void* allocate(size_t n);
    std::string_view copy(std::string_view s);

private:
    friend class Builder;
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        size_t size;
    };
    void reset();

    std::vector<Chunk> chunks_;
    size_t chunk_ = 0;  // the chunk in use
    size_t used_ = 0;   // bytes used of it
    std::vector<Member> scratch_;  // members of the containers still open
    Value root_;
};

}  // namespace tabrix::compile
