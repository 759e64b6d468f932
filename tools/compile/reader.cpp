#include "reader.h"

#include "registry/descriptors.h"

#include <algorithm>
#include <cstdlib>

namespace tabrix::compile {

using nlohmann::json;

namespace {

// Bytes of a hex string; false when it is not one.
bool hex_bytes(const std::string& s, std::vector<uint8_t>& out) {
    if (s.size() % 2) return false;
    auto nibble = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    for (size_t i = 0; i < s.size(); i += 2) {
        const int hi = nibble(s[i]), lo = nibble(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(uint8_t(hi << 4 | lo));
    }
    return true;
}

std::string indexed(const std::string& path, size_t i) {
    std::string s = path;
    s += '[';
    s += std::to_string(i);
    s += ']';
    return s;
}

}  // namespace

JsonReader::JsonReader(const json& obj, std::string path, std::string& problem)
    : j_(obj), path_(std::move(path)), problem_(&problem) {
    if (!j_.is_object()) fail("", std::string("expected an object, got ") + j_.type_name());
}

JsonReader::~JsonReader() {
    for (void* p : own_kept_) std::free(p);
}

void* JsonReader::keep(size_t bytes) {
    void* p = std::calloc(1, bytes ? bytes : 1);
    if (p) kept_->push_back(p);
    return p;
}

bool JsonReader::present(std::string_view key) const {
    if (!j_.is_object()) return false;
    const auto it = j_.find(key);
    return it != j_.end() && !it->is_null();
}

bool JsonReader::hex(std::string_view key, std::vector<uint8_t>& out, bool& is_null) {
    const json* v = get(key, true);
    if (!v) return false;
    is_null = v->is_null();
    out.clear();
    if (is_null) return true;
    if (!v->is_string()) {
        fail(key, std::string("expected a hex string, got ") + v->type_name());
        return false;
    }
    if (!hex_bytes(v->get<std::string>(), out)) {
        fail(key, "not a string of hex digits");
        return false;
    }
    return true;
}

registry::Reader* JsonReader::open_object(std::string_view key) {
    const json* v = get(key, true);
    if (!v) return nullptr;
    if (!v->is_object()) {
        fail(key, std::string("expected an object, got ") + v->type_name());
        return nullptr;
    }
    child_ = std::make_unique<JsonReader>(*v, path(key), *problem_);
    child_->kept_ = kept_;
    return child_.get();
}

std::string JsonReader::path(std::string_view key) const {
    if (path_.empty()) return std::string(key);
    if (key.empty()) return path_;
    std::string s = path_;
    s += '.';
    s += key;
    return s;
}

void JsonReader::fail(std::string_view key, std::string message) {
    if (!problem_->empty()) return;
    std::string p = path(key);
    if (p.empty()) p = "(table)";
    *problem_ = p + ": " + message;
}

void JsonReader::known(std::string_view key) { known_.push_back(key); }

const json* JsonReader::get(std::string_view key, bool required) {
    known_.push_back(key);
    if (failed() || !j_.is_object()) return nullptr;
    const auto it = j_.find(key);
    if (it == j_.end()) {
        if (required) fail(key, "missing");
        return nullptr;
    }
    return &*it;
}

bool JsonReader::fits(std::string_view key, const json& v, int bits, uint64_t& out) {
    if (v.is_number_unsigned()) {
        out = v.get<uint64_t>();
        if (bits < 64 && (out >> bits) != 0) {
            fail(key, std::to_string(out) + " does not fit in " + std::to_string(bits) + " bits");
            return false;
        }
        return true;
    }
    if (v.is_number_integer())
        fail(key, std::to_string(v.get<int64_t>()) + " is negative");
    else
        fail(key, std::string("expected an unsigned integer, got ") + v.type_name());
    return false;
}

bool JsonReader::number(std::string_view key, int bits, uint64_t& out, bool required) {
    const json* v = get(key, required);
    return v && fits(key, *v, bits, out);
}

bool JsonReader::number_or_null(std::string_view key, int bits, std::optional<uint64_t>& out) {
    const json* v = get(key, true);
    if (!v) return false;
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
    const json* v = get(key, true);
    if (!v) return false;
    if (!v->is_boolean()) {
        fail(key, std::string("expected true or false, got ") + v->type_name());
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool JsonReader::string_or_null(std::string_view key, std::string& out, bool& is_null) {
    const json* v = get(key, true);
    if (!v) return false;
    is_null = v->is_null();
    if (is_null) return true;
    if (!v->is_string()) {
        fail(key, std::string("expected a string or null, got ") + v->type_name());
        return false;
    }
    out = v->get<std::string>();
    return true;
}

namespace {

// A descriptor made from its decoded form through its entry, or null after
// a problem on d.
tabrix_descriptor_t* from_decoded(JsonReader& d, const registry::Descriptor& entry) {
    void* record = std::calloc(1, entry.record_size);
    if (!record) {
        d.fail("decoded", "out of memory");
        return nullptr;
    }
    tabrix_descriptor_t* made = nullptr;
    if (registry::Reader* r = d.open_object("decoded")) {
        entry.read(*r, record);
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
const registry::Descriptor* decoded_entry(uint8_t tag, uint8_t ctx, uint32_t specifier, const json* name) {
    if (tag == registry::kDvbExtensionTag && name && name->is_string()) {
        const std::string& want = name->get_ref<const std::string&>();
        for (const registry::Descriptor& e : registry::descriptors())
            if (e.tag == tag && e.extension != registry::kNoExtension && (e.contexts & ctx) && want == e.name) return &e;
    }
    return registry::descriptor(tag, ctx, specifier, nullptr, 0);
}

}  // namespace

void JsonReader::descriptor_list(std::string_view key, tabrix_descriptor_t** first, uint8_t ctx) {
    const size_t n = open_list(key);
    std::vector<uint8_t> bytes;
    uint32_t specifier = 0;  // the private_data_specifier in force
    for (size_t i = 0; i < n && !failed(); ++i) {
        JsonReader& d = static_cast<JsonReader&>(item(i));
        uint64_t tag = 0;
        d.number("tag", 8, tag, true);
        d.known("name");
        d.known("system");
        d.known("length");
        tabrix_descriptor_t* one = nullptr;
        if (!d.failed() && !d.present("raw")) {
            // Its decoded form alone: read through its entry when the entry
            // describes it for both directions.
            d.known("raw");
            const json* name = d.j_.contains("name") ? &d.j_["name"] : nullptr;
            const registry::Descriptor* entry = decoded_entry(uint8_t(tag), ctx, specifier, name);
            if (entry && entry->read && entry->generate && d.present("decoded")) {
                one = from_decoded(d, *entry);
            } else {
                const std::string what =
                    name && name->is_string() ? name->get<std::string>() : "tag " + std::to_string(tag);
                d.fail("raw", "missing: the " + what +
                                  " descriptor is compiled from its raw bytes (its \"decoded\" form is not read)");
            }
        } else {
            d.known("decoded");
            bool null = false;
            if (d.hex("raw", bytes, null) && bytes.size() > 255)
                d.fail("raw", std::to_string(bytes.size()) + " bytes: a descriptor holds at most 255");
            if (!d.failed()) one = tabrix_NewDescriptor(uint8_t(tag), uint8_t(bytes.size()), bytes.data());
            if (!d.failed() && !one) d.fail(key, "out of memory");
        }
        d.close_item();
        if (failed()) {
            tabrix_DeleteDescriptors(one);
            break;
        }
        if (one) specifier = registry::specifier_after(specifier, one->i_tag, one->p_data, one->i_length);
        *first = tabrix_AddDescriptor(*first, one);
    }
}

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

registry::Reader& JsonReader::item(size_t i) {
    child_ = std::make_unique<JsonReader>((*list_)[i], indexed(list_path_, i), *problem_);
    child_->kept_ = kept_;
    return *child_;
}

void JsonReader::close_item() { check_keys(); }

void JsonReader::check_keys() {
    if (failed() || !j_.is_object() || all_known_) return;
    for (const auto& [k, v] : j_.items()) {
        if (std::find(known_.begin(), known_.end(), std::string_view(k)) == known_.end()) {
            fail(k, "unknown key");
            return;
        }
    }
}

}  // namespace tabrix::compile
