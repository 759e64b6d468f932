// The compiler's reading direction over a parsed line (value.h): the primitives of
// registry/fields.h's Reader on one JSON object (a table, or an item of one
// of its lists), with the key path of each problem.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "registry/fields.h"
#include "value.h"

namespace tabrix::compile {

class JsonReader final : public registry::Reader {
public:
    // Reads obj; the first problem found goes to *problem as "path: what".
    JsonReader(const Value& obj, std::string path, std::string& problem);
    ~JsonReader() override;
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    bool number(std::string_view key, int bits, uint64_t& out, bool required) override;
    bool boolean(std::string_view key, bool& out) override;
    bool string_or_null(std::string_view key, std::string& out, bool& is_null) override;
    bool number_or_null(std::string_view key, int bits, std::optional<uint64_t>& out) override;
    void known(std::string_view key) override;
    void descriptor_list(std::string_view key, tabrix_descriptor_t** first, uint8_t ctx) override;
    size_t open_list(std::string_view key) override;
    Reader& item(size_t i) override;
    void close_item() override;
    bool hex(std::string_view key, std::vector<uint8_t>& out, bool& is_null) override;
    bool present(std::string_view key) const override;
    void all_known() override { all_known_ = true; }
    Reader* open_object(std::string_view key) override;
    void* keep(size_t bytes) override;
    void fail(std::string_view key, std::string message) override;
    bool failed() const override { return !problem_->empty(); }

    // Every key of the object must be one the description named.
    void check_keys();

private:
    // The value at key (marked known), or null after "missing" when required.
    const Value* get(std::string_view key, bool required);
    std::string path(std::string_view key) const;
    // The child reader, its memory reused from item to item: set its path_,
    // then bind it to its object.
    JsonReader& child();
    void bind(const Value& obj);
    bool fits(std::string_view key, const Value& v, int bits, uint64_t& out);

    const Value* j_;
    std::string path_;
    std::string* problem_;
    std::vector<std::string_view> known_;
    const Value* list_ = nullptr;
    std::string list_path_;
    std::unique_ptr<JsonReader> child_;
    bool all_known_ = false;
    std::vector<void*> own_kept_;
    std::vector<void*>* kept_ = &own_kept_;  // the top reader's
};

}  // namespace tabrix::compile
