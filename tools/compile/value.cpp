/*
 * Turns a line of JSON into a read-only tree held in a reusable arena. Document::parse() drops the
 * previous tree, then lets nlohmann-json drive Builder, which copies strings into the arena and
 * gathers finished values in scratch_. When a container ends, its members move from scratch_ into
 * one contiguous arena array, and the container itself becomes a value of its parent, or the root.
 * Values and string views taken from a document are therefore valid only until its next parse.
 */
#include "value.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <memory>

namespace tabrix::compile {

using nlohmann::json;

// The scan runs backwards so that the last of two equal keys is met first: {"a":1,"a":2} yields 2.
// The cost is linear in the number of members.
const Value* Value::find(std::string_view key) const {
    if (kind != Kind::object) return nullptr;
    for (uint32_t n = count; n-- > 0;)
        if (items[n].key == key) return &items[n].value;
    return nullptr;
}

const char* Value::type_name() const {
    switch (kind) {
    case Kind::null: return "null";
    case Kind::boolean: return "boolean";
    case Kind::string: return "string";
    case Kind::array: return "array";
    case Kind::object: return "object";
    // The three numeric kinds share one name.
    default: return "number";
    }
}

Document::Document() = default;
Document::~Document() = default;

void Document::reset() {
    // Keep only the largest chunk: a line no larger than the last one then
    // costs no allocation.
    if (chunks_.size() > 1) {
        auto big = std::max_element(chunks_.begin(), chunks_.end(),
                                    [](const Chunk& a, const Chunk& b) { return a.size < b.size; });
        // Moved out first, since clear() would free the buffer with the other chunks.
        Chunk keep = std::move(*big);
        chunks_.clear();
        chunks_.push_back(std::move(keep));
    }
    chunk_ = 0;
    used_ = 0;
    scratch_.clear();
    root_ = Value{};
}

void* Document::allocate(size_t n) {
    constexpr size_t align = alignof(std::max_align_t);
    // Rounding each size up keeps used_ a multiple of the alignment: where that is 16, a request
    // for 20 bytes takes 32.
    n = (n + align - 1) & ~(align - 1);
    if (chunk_ < chunks_.size() && chunks_[chunk_].size - used_ >= n) {
        void* p = chunks_[chunk_].bytes.get() + used_;
        used_ += n;
        return p;
    }
    // The first chunk is 64 KiB and each later one doubles the last, unless the request itself is
    // larger. What is left of the previous chunk stays unused until the next parse.
    size_t size = chunks_.empty() ? size_t(64) << 10 : chunks_.back().size * 2;
    size = std::max(size, n);
    chunks_.push_back(Chunk{std::make_unique<char[]>(size), size});
    chunk_ = chunks_.size() - 1;
    used_ = n;
    return chunks_[chunk_].bytes.get();
}

std::string_view Document::copy(std::string_view s) {
    if (s.empty()) return {};
    char* p = static_cast<char*>(allocate(s.size()));
    std::memcpy(p, s.data(), s.size());
    return {p, s.size()};
}

// nlohmann-json's SAX events to the document's tree.
class Builder {
public:
    explicit Builder(Document& doc) : doc_(doc) {}

    bool null() { return add(Value{}); }
    bool boolean(bool v) {
        Value x;
        x.kind = Value::Kind::boolean;
        x.b = v;
        return add(x);
    }
    bool number_integer(json::number_integer_t v) {
        Value x;
        x.kind = Value::Kind::integer;
        x.i = v;
        return add(x);
    }
    bool number_unsigned(json::number_unsigned_t v) {
        Value x;
        x.kind = Value::Kind::unsigned_integer;
        x.u = v;
        return add(x);
    }
    bool number_float(json::number_float_t v, const json::string_t&) {
        Value x;
        x.kind = Value::Kind::floating;
        x.d = v;
        return add(x);
    }
    bool string(json::string_t& v) {
        Value x;
        x.kind = Value::Kind::string;
        const std::string_view s = doc_.copy(v);
        x.s = s.data();
        x.count = uint32_t(s.size());
        return add(x);
    }
    bool binary(json::binary_t&) { return false; }  // not in JSON text
    bool start_object(std::size_t) { return open(Value::Kind::object); }
    bool key(json::string_t& k) {
        open_.back().key = doc_.copy(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Value::Kind::array); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        return false;
    }

    const std::string& error() const { return error_; }

private:
    struct Open {
        Value::Kind kind;
        size_t first;  // its first member in the document's scratch
        std::string_view key;  // an object's key waiting for its value
    };

    bool add(const Value& v) {
        if (open_.empty()) {
            doc_.root_ = v;
            return true;
        }
        // Array items take the same path as object members; no key() event precedes them, so their
        // key stays empty.
        Open& o = open_.back();
        doc_.scratch_.push_back(Member{o.key, v});
        o.key = {};
        return true;
    }
    bool open(Value::Kind kind) {
        open_.push_back(Open{kind, doc_.scratch_.size(), {}});
        return true;
    }
    // For [1,[2,3]] the inner array opens with first = 1. At its end scratch_ holds three members,
    // so n is 2: those two go to the arena, scratch_ shrinks back to one, and add() appends the
    // inner array as the second item of the outer one.
    bool close() {
        // A copy, because pop_back() destroys the entry. The pop must precede add(), which
        // attaches the value to whichever container is then on top.
        const Open o = open_.back();
        open_.pop_back();
        const size_t n = doc_.scratch_.size() - o.first;
        Value x;
        x.kind = o.kind;
        x.count = uint32_t(n);
        Member* m = nullptr;
        if (n) {
            m = static_cast<Member*>(doc_.allocate(n * sizeof(Member)));
            std::uninitialized_copy(doc_.scratch_.begin() + std::ptrdiff_t(o.first), doc_.scratch_.end(), m);
        }
        x.items = m;
        doc_.scratch_.resize(o.first);
        return add(x);
    }

    Document& doc_;
    std::vector<Open> open_;
    std::string error_;
};

bool Document::parse(std::string_view text, std::string& error) {
    reset();
    Builder b(*this);
    if (json::sax_parse(text, &b)) return true;
    error = b.error();
    // A root may already be set when the error comes, as with trailing text after a complete
    // value.
    root_ = Value{};
    return false;
}

}  // namespace tabrix::compile
