/*
 * Reads a JSON object field by field for the registry's field descriptions, checking types and
 * ranges. A reader and its children share one problem string: the first failure fills it and later
 * fetches give nothing, so a caller can test once after many reads. Nested objects and list items
 * go through a single child that is bound anew each time, so one must be finished with close_item
 * before the next is opened. Fetched keys are noted, and check_keys then reports a key that was
 * not.
 */
#include "reader.h"

#include "registry/descriptors.h"

#include <algorithm>
#include <cstdlib>

namespace tabrix::compile {

JsonReader::JsonReader(const Value& obj, std::string path, std::string& problem)
    : j_(&obj), path_(std::move(path)), problem_(&problem) {
    bind(obj);
}

// Points the reader at another object. The noted keys, the open list and all_known_ belong to the
// previous object and are cleared, or its keys would count as known here. child_ is kept for
// reuse.
void JsonReader::bind(const Value& obj) {
    j_ = &obj;
    known_.clear();
    list_ = nullptr;
    all_known_ = false;
    if (!j_->is_object()) fail("", std::string("expected an object, got ") + j_->type_name());
}

// Makes the child on first use and returns the same one afterwards. The empty object is only there
// to construct it without a problem; callers set its path and bind it before reading.
JsonReader& JsonReader::child() {
    static const Value empty_object = [] {
        Value v;
        v.kind = Value::Kind::object;
        return v;
    }();
    if (!child_) {
        child_ = std::make_unique<JsonReader>(empty_object, std::string(), *problem_);
        // Blocks kept through the child go on the list this reader uses, so they do not depend on
        // the child's current object.
        child_->kept_ = kept_;
    }
    return *child_;
}

JsonReader::~JsonReader() {
    for (void* p : own_kept_) std::free(p);
}

// Gives zeroed memory that the reader's side frees, not the caller. A size of 0 still asks for one
// byte, so null means only that memory ran out.
void* JsonReader::keep(size_t bytes) {
    void* p = std::calloc(1, bytes ? bytes : 1);
    if (p) kept_->push_back(p);
    return p;
}

// A null value counts as absent. Unlike get, this does not note the key, so a key that is merely
// tested here is still unknown to check_keys.
bool JsonReader::present(std::string_view key) const {
    if (!j_->is_object()) return false;
    const Value* v = j_->find(key);
    return v && !v->is_null();
}

// True with is_null set means the key holds null, and out is then empty. False means that a
// problem was recorded, now or earlier.
bool JsonReader::hex(std::string_view key, std::vector<uint8_t>& out, bool& is_null) {
    const Value* v = get(key, true);
    if (!v) return false;
    is_null = v->is_null();
    out.clear();
    if (is_null) return true;
    if (!v->is_string()) {
        fail(key, std::string("expected a hex string, got ") + v->type_name());
        return false;
    }
    if (!registry::hex_digits(v->str(), out)) {
        fail(key, "not a string of hex digits");
        return false;
    }
    return true;
}

// The result is the shared child, or null after a problem. It stays on this object only until the
// next open_object or item call on the same reader.
registry::Reader* JsonReader::open_object(std::string_view key) {
    const Value* v = get(key, true);
    if (!v) return nullptr;
    if (!v->is_object()) {
        fail(key, std::string("expected an object, got ") + v->type_name());
        return nullptr;
    }
    JsonReader& c = child();
    c.path_ = path(key);
    c.bind(*v);
    return &c;
}

// Joins with a dot: "streams[1]" and "pid" give "streams[1].pid". An empty key means the object
// itself.
std::string JsonReader::path(std::string_view key) const {
    if (path_.empty()) return std::string(key);
    if (key.empty()) return path_;
    std::string s = path_;
    s += '.';
    s += key;
    return s;
}

void JsonReader::fail(std::string_view key, std::string message) {
    // The first problem wins. Later ones, from this reader or a child, leave the message as it is.
    if (!problem_->empty()) return;
    std::string p = path(key);
    if (p.empty()) p = "(table)";
    *problem_ = p + ": " + message;
}

void JsonReader::known(std::string_view key) { known_.push_back(key); }

const Value* JsonReader::get(std::string_view key, bool required) {
    // Noted before any test, so an optional key that is absent or a read after a failure still
    // counts as known. known_ holds views, so the key's text must last until check_keys.
    known_.push_back(key);
    if (failed() || !j_->is_object()) return nullptr;
    const Value* v = j_->find(key);
    if (!v && required) fail(key, "missing");
    return v;
}

bool JsonReader::fits(std::string_view key, const Value& v, int bits, uint64_t& out) {
    if (v.is_number_unsigned()) {
        out = v.u;
        // With 13 bits, 8191 fits, while 8192 shifted right by 13 leaves 1 and fails. The test for
        // 64 comes first because shifting a 64-bit value by 64 is undefined.
        if (bits < 64 && (out >> bits) != 0) {
            fail(key, std::to_string(out) + " does not fit in " + std::to_string(bits) + " bits");
            return false;
        }
        return true;
    }
    if (v.is_number_integer())
        fail(key, std::to_string(v.i) + " is negative");
    else
        fail(key, std::string("expected an unsigned integer, got ") + v.type_name());
    return false;
}

bool JsonReader::number(std::string_view key, int bits, uint64_t& out, bool required) {
    const Value* v = get(key, required);
    return v && fits(key, *v, bits, out);
}

bool JsonReader::number_or_null(std::string_view key, int bits, std::optional<uint64_t>& out) {
    const Value* v = get(key, true);
    if (!v) return false;
    // Null is a success with an empty out; false is kept for a problem.
    if (v->is_null()) {
        out.reset();
        return true;
    }
    uint64_t n = 0;
    if (!fits(key, *v, bits, n)) return false;
    out = n;
    return true;
}

bool JsonReader::boolean(std::string_view key, bool& out) {
    const Value* v = get(key, true);
    if (!v) return false;
    if (!v->is_boolean()) {
        fail(key, std::string("expected true or false, got ") + v->type_name());
        return false;
    }
    out = v->b;
    return true;
}

bool JsonReader::string_or_null(std::string_view key, std::string& out, bool& is_null) {
    const Value* v = get(key, true);
    if (!v) return false;
    is_null = v->is_null();
    // On null, out keeps its old content, so the caller must look at is_null first.
    if (is_null) return true;
    if (!v->is_string()) {
        fail(key, std::string("expected a string or null, got ") + v->type_name());
        return false;
    }
    out = v->str();
    return true;
}

namespace {

// A descriptor made from its decoded form through its entry, or null after
// a problem on d.
tabrix_descriptor_t* from_decoded(JsonReader& d, const registry::Descriptor& entry) {
    // Zeroed, so fields that the entry does not fill are 0. The record is needed only until
    // generate returns.
    void* record = std::calloc(1, entry.record_size);
    if (!record) {
        d.fail("decoded", "out of memory");
        return nullptr;
    }
    tabrix_descriptor_t* made = nullptr;
    if (registry::Reader* r = d.open_object("decoded")) {
        entry.read(*r, record);
        // Comes before the failure test, so an unknown key inside "decoded" also stops the
        // descriptor from being made.
        r->close_item();
        if (!d.failed()) {
            made = entry.generate(record, false);
            if (!made) d.fail("decoded", "the library's generator refuses this descriptor");
        }
    }
    std::free(record);
    return made;
}

// The entry that reads a descriptor given by its decoded form alone, in a
// loop of context ctx with `specifier` in force: an extension descriptor's
// (tag 0x7f) is named by "name", its extension tag not being in the decoded
// form; a private-range tag's is the specifier's.
const registry::Descriptor* decoded_entry(uint8_t tag, uint8_t ctx, uint32_t specifier, const Value* name) {
    if (tag == registry::kDvbExtensionTag && name && name->is_string()) {
        const std::string_view want = name->str();
        for (const registry::Descriptor& e : registry::descriptors())
            if (e.tag == tag && e.extension != registry::kNoExtension && (e.contexts & ctx) && want == e.name) return &e;
    }
    // Also reached when no extension descriptor has the given name. No payload bytes exist yet,
    // hence the null and 0.
    return registry::descriptor(tag, ctx, specifier, nullptr, 0);
}

}  // namespace

// Appends the descriptors to *first in list order. Raw bytes win over the decoded form when both
// are given. After a failure, those already appended stay in *first for its owner to free.
void JsonReader::descriptor_list(std::string_view key, tabrix_descriptor_t** first, uint8_t ctx) {
    const size_t n = open_list(key);
    std::vector<uint8_t> bytes;
    uint32_t specifier = 0;  // the private_data_specifier in force
    for (size_t i = 0; i < n && !failed(); ++i) {
        JsonReader& d = static_cast<JsonReader&>(item(i));
        uint64_t tag = 0;
        d.number("tag", 8, tag, true);
        // These three are accepted without being checked. The name serves only to pick an entry or
        // word an error when there are no raw bytes.
        d.known("name");
        d.known("system");
        d.known("length");
        tabrix_descriptor_t* one = nullptr;
        if (!d.failed() && !d.present("raw")) {
            // Its decoded form alone: read through its entry when the entry
            // describes it for both directions.
            d.known("raw");
            const Value* name = d.j_->find("name");
            const registry::Descriptor* entry = decoded_entry(uint8_t(tag), ctx, specifier, name);
            if (entry && entry->read && entry->generate && d.present("decoded")) {
                one = from_decoded(d, *entry);
            } else {
                const std::string what =
                    name && name->is_string() ? std::string(name->str()) : "tag " + std::to_string(tag);
                d.fail("raw", "missing: the " + what +
                                  " descriptor is compiled from its raw bytes (its \"decoded\" form is not read)");
            }
        } else {
            // The raw bytes are enough, so whatever "decoded" holds is ignored.
            d.known("decoded");
            bool null = false;
            // The size is cast to 8 bits below, where 256 would wrap to 0, so longer data has to
            // fail first.
            if (d.hex("raw", bytes, null) && bytes.size() > 255)
                d.fail("raw", std::to_string(bytes.size()) + " bytes: a descriptor holds at most 255");
            if (!d.failed()) one = tabrix_NewDescriptor(uint8_t(tag), uint8_t(bytes.size()), bytes.data());
            if (!d.failed() && !one) d.fail(key, "out of memory");
        }
        // Closed before the failure test, so that an unknown key drops this descriptor too. It is
        // not in the list yet and is freed on its own.
        d.close_item();
        if (failed()) {
            tabrix_DeleteDescriptors(one);
            break;
        }
        // Updated after the descriptor is made, so a specifier affects the ones that follow it and
        // not itself.
        if (one) specifier = registry::specifier_after(specifier, one->i_tag, one->p_data, one->i_length);
        *first = tabrix_AddDescriptor(*first, one);
    }
}

// Remembers the list and its path for item, so a reader has one open list at a time. An empty list
// and a failure both give 0, and the caller's loop then does nothing.
size_t JsonReader::open_list(std::string_view key) {
    list_ = get(key, true);
    list_path_ = path(key);
    if (!list_) return 0;
    if (!list_->is_array()) {
        fail(key, std::string("expected a list, got ") + list_->type_name());
        list_ = nullptr;
        return 0;
    }
    return list_->size();
}

// Needs a list opened by open_list and an i below the size it returned. The path gains the index,
// as "programs[0]", and an entry that is not an object is reported by bind.
registry::Reader& JsonReader::item(size_t i) {
    JsonReader& c = child();
    c.path_.assign(list_path_);
    c.path_ += '[';
    c.path_ += std::to_string(i);
    c.path_ += ']';
    c.bind((*list_)[i]);
    return c;
}

void JsonReader::close_item() { check_keys(); }

void JsonReader::check_keys() {
    // After a failure the reads may have stopped early, so keys not fetched yet would be called
    // unknown by mistake.
    if (failed() || !j_->is_object() || all_known_) return;
    // The first unknown key in key order, as nlohmann-json's DOM (a sorted
    // map) lists them.
    const std::string_view* first = nullptr;
    // Scans to the end instead of stopping at the first match: with unknown keys "zeta" and then
    // "abc", the message names "abc".
    for (size_t i = 0; i < j_->size(); ++i) {
        const std::string_view& k = j_->items[i].key;
        if (std::find(known_.begin(), known_.end(), k) == known_.end() && (!first || k < *first)) first = &k;
    }
    if (first) fail(*first, "unknown key");
}

}  // namespace tabrix::compile
