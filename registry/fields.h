// One description of a table's fields, read in both directions.
//
// A table family's fields are described once, as a function template over a
// direction D and the record (registry/table_fields.h):
//
//   template <class D, class T>
//   void pat_fields(D& d, T* pat) {
//       d.head("PAT", fixed_id, pat->i_ts_id).version(pat->i_version).current_next(pat->b_current_next);
//       d.u("transport_stream_id", pat->i_ts_id, 16);
//       ...
//   }
//
// The Writer below (T const) fills the dumper's Node tree from a decoded
// record; the compiler's Reader (tools/compile/reader.h, T mutable) fills a
// record from one JSON object, checking types, bit widths, required and
// unknown keys. Every operation names a key once, with the record field it
// stands for and the field's width on the wire; what only one direction
// needs rides along:
//
//   u, hex, pid, flag      a number or flag of the record; bits = its width
//   note(f)                the text form's meaning of the field added last
//                          (f is called by the Writer only)
//   computed*(key, v)      a value the generator works out itself (lengths,
//                          duplicates of another field, "complete"): written,
//                          and optional and not read on input
//   null_field(key)        a key this family writes as null (no version)
//   head(...)              type, table, pid, table_id, table_id_extension
//   dvb_time, bcd_duration the DVB time forms, ISO 8601 and hh:mm:ss
//   code3_field, code3_or_null
//                          a three-character code (language, country); the
//                          second null for none, all zeros
//   descriptors(key, ...)  a descriptor loop (tag, name, length, raw, decoded)
//   list(key, first, each, add[, keep])
//                          a linked list of items: each(d, item) describes
//                          one item; the Reader fills a blank item and hands
//                          it to add(record, item), which appends it (and
//                          takes its descriptors); keep(item) lets the Writer
//                          skip items that another key shows
//   nullable_pid(key, get, set)
//                          a PID held elsewhere in the record, or null: the
//                          Writer shows get() (an optional), the Reader calls
//                          set(record-independent value)
//
// Lambdas that change the record are generic (auto parameters), so that the
// Writer, which never calls them, never instantiates them with a const record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <tabrix/text.h>

#include "registry/describe.h"
#include "registry/scte35.h"

namespace tabrix::registry {

class Writer {
public:
    static constexpr bool reading = false;

    Writer(Node& n, uint16_t pid, StreamSystem& system) : o_(n), pid_(pid), system_(&system) {}
    Writer(Obj o, uint16_t pid, StreamSystem& system) : o_(o), pid_(pid), system_(&system) {}

    // type, table, pid, table_id and table_id_extension (negative: null).
    Writer& head(const char* name, uint8_t table_id, long extension) {
        o_.plain("type", "table").plain("table", name).pid("pid", pid_).hex("table_id", table_id, 2);
        if (extension >= 0)
            o_.u("table_id_extension", uint64_t(extension));
        else
            o_.null("table_id_extension");
        return *this;
    }
    Writer& version(const uint8_t& v) { return u("version", v, 5); }
    Writer& current_next(const bool& v) { return flag("current_next", v); }

    template <class T>
    Writer& u(std::string_view key, const T& v, int /*bits*/) {
        o_.u(key, uint64_t(v));
        return *this;
    }
    template <class T>
    Writer& hex(std::string_view key, const T& v, int digits, int /*bits*/) {
        o_.hex(key, uint64_t(v), digits);
        return *this;
    }
    Writer& pid(std::string_view key, const uint16_t& v) {
        o_.pid(key, v);
        return *this;
    }
    // A flag held in a bool or, in a C record, an int.
    template <class T>
    Writer& flag(std::string_view key, const T& v) {
        o_.flag(key, bool(v));
        return *this;
    }
    template <class F>
    Writer& note(F meaning) {
        o_.note(meaning());
        return *this;
    }
    Writer& computed(std::string_view key, uint64_t v) {
        o_.u(key, v);
        return *this;
    }
    Writer& computed_flag(std::string_view key, bool v) {
        o_.flag(key, v);
        return *this;
    }
    Writer& null_field(std::string_view key) {
        o_.null(key);
        return *this;
    }
    Writer& dvb_time(const char* key, const uint64_t& v) {
        dvb_time_field(o_, key, v, system_->system());
        return *this;
    }
    Writer& bcd_duration(const char* key, const uint32_t& v) {
        bcd_duration_field(o_, key, v);
        return *this;
    }
    Writer& descriptors(const char* key, tabrix_descriptor_t* const& first, uint8_t ctx) {
        describe_descriptors(o_, key, first, ctx, *system_);
        return *this;
    }
    // A number the generator may work out itself (optional on input).
    template <class T>
    Writer& opt_u(std::string_view key, const T& v, int bits) {
        return u(key, v, bits);
    }
    // A 90 kHz count, with its value in seconds as the note.
    Writer& ticks(const char* key, const uint64_t& v, int) {
        ticks_field(o_, key, v);
        return *this;
    }
    // A flag the form carries only when present (null otherwise).
    Writer& opt_flag(const char* key, bool present, const bool& v) {
        registry::opt_flag(o_, key, present, v);
        return *this;
    }
    // A key this form of the record does not carry: null, and left out of
    // the text form.
    Writer& absent(std::string_view key) {
        o_.absent(key);
        return *this;
    }
    // Bytes held elsewhere (null pointer: none), as hex.
    template <class P, class N>
    Writer& bytes(std::string_view key, P* const& p, const N& n) {
        o_.bytes(key, p, p ? n : 0);
        return *this;
    }
    // A nested object, described by each(d).
    template <class Each>
    Writer& object(std::string_view key, Each each) {
        Writer w(o_.obj(key), pid_, *system_);
        each(w);
        return *this;
    }
    // An array of count items at p, each described by each(d, item).
    template <class Item, class Count, class Each>
    Writer& array(std::string_view key, Item* const& p, const Count& count, Each each) {
        Arr a = o_.arr(key);
        for (size_t i = 0; i < size_t(count) && p; ++i) {
            Writer w(a.obj(), pid_, *system_);
            each(w, &p[i]);
        }
        return *this;
    }
    // An SI text (DVB text, or ARIB text on ISDB streams) held in a byte
    // array with `len` bytes used, as UTF-8.
    template <size_t N, class L>
    Writer& dvb_text_field(std::string_view key, const uint8_t (&array)[N], const L& len) {
        const long used = long(len);
        const size_t n = used < 0 ? 0 : size_t(used) < N ? size_t(used) : N;
        o_.text(key, si_text(array, n));
        return *this;
    }
    // A three-character code (ISO 639 language, country).
    Writer& code3_field(std::string_view key, const uint8_t (&code)[3]) {
        o_.plain(key, code3(code));
        return *this;
    }
    // A three-character code, or null for none (all zeros).
    Writer& code3_or_null(std::string_view key, const uint8_t (&code)[3]) {
        if (!code[0] && !code[1] && !code[2])
            o_.null(key);
        else
            o_.plain(key, code3(code));
        return *this;
    }
    // Bytes held in an array with `len` of them used, as hex.
    template <size_t N, class L>
    Writer& bytes_in(std::string_view key, const uint8_t (&array)[N], const L& len) {
        o_.bytes(key, array, size_t(len) < N ? size_t(len) : N);
        return *this;
    }
    // The first `count` items of a fixed array, each described by each(d, item).
    template <class Item, size_t N, class Count, class Each>
    Writer& items_in(std::string_view key, Item (&array)[N], const Count& count, Each each) {
        Arr a = o_.arr(key);
        for (size_t i = 0; i < size_t(count) && i < N; ++i) {
            Writer w(a.obj(), pid_, *system_);
            each(w, &array[i]);
        }
        return *this;
    }
    // Where the two directions part: write(o) fills the object here, the
    // Reader's read(reader) reads what it wrote.
    template <class Write, class Read>
    Writer& by_direction(Write write, Read) {
        write(o_);
        return *this;
    }
    // Whether the key holds something other than null: the Reader's look
    // ahead at a key described further on (the Writer has nothing to learn).
    Writer& peek(std::string_view, const bool&) { return *this; }
    // Every key of the object is taken as read (a form whose other keys the
    // generator does not use).
    Writer& rest_known() { return *this; }
    template <class Get, class Set>
    Writer& nullable_pid(std::string_view key, Get get, Set) {
        const std::optional<uint16_t> v = get();
        if (v)
            o_.pid(key, *v);
        else
            o_.null(key);
        return *this;
    }
    template <class Item, class Each, class Add>
    Writer& list(std::string_view key, Item* first, Each each, Add add) {
        return list(key, first, each, add, [](const Item&) { return true; });
    }
    template <class Item, class Each, class Add, class Keep>
    Writer& list(std::string_view key, Item* first, Each each, Add, Keep keep) {
        Arr a = o_.arr(key);
        for (Item* item = first; item; item = item->p_next) {
            if (!keep(*item)) continue;
            Writer w(a.obj(), pid_, *system_);
            each(w, item);
        }
        return *this;
    }

private:
    Obj o_;
    uint16_t pid_;
    StreamSystem* system_;
};

// The bytes of a string of hex digits; false when it is not one.
inline bool hex_digits(std::string_view s, std::vector<uint8_t>& out) {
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

// The reading direction: the typed operations of a description over a few
// primitives that a JSON reader provides (tools/compile/reader.cpp), so that
// the registry needs no JSON library. The first problem found is kept, with
// the key path it was found at; the operations after it do nothing.
class Reader {
public:
    static constexpr bool reading = true;
    virtual ~Reader() = default;

    // ---- primitives
    // The unsigned integer at key within `bits` bits; false (after a
    // problem, unless optional and absent) when it is not there.
    virtual bool number(std::string_view key, int bits, uint64_t& out, bool required) = 0;
    virtual bool boolean(std::string_view key, bool& out) = 0;
    // A string, or null (*is_null). False after a problem.
    virtual bool string_or_null(std::string_view key, std::string& out, bool& is_null) = 0;
    // The integer at key, or null.
    virtual bool number_or_null(std::string_view key, int bits, std::optional<uint64_t>& out) = 0;
    // A key that is written but not read (it may be left out).
    virtual void known(std::string_view key) = 0;
    // The descriptor list at key, appended to *first (the caller's to release).
    // A descriptor given by its decoded form alone is read through its
    // entry (read, then generate) in a loop of context ctx.
    virtual void descriptor_list(std::string_view key, tabrix_descriptor_t** first, uint8_t ctx) = 0;
    // The items of the list at key: how many (0 after a problem), the reader
    // of item i, and the check of that item once described.
    virtual size_t open_list(std::string_view key) = 0;
    virtual Reader& item(size_t i) = 0;
    virtual void close_item() = 0;
    // The bytes of a hex string at key, or null (*is_null); false after a problem.
    virtual bool hex(std::string_view key, std::vector<uint8_t>& out, bool& is_null) = 0;
    // Whether key holds something other than null (the key is not marked known).
    virtual bool present(std::string_view key) const = 0;
    virtual void all_known() = 0;
    // The nested object at key (null after a problem); close_item() checks it.
    virtual Reader* open_object(std::string_view key) = 0;
    // Zeroed memory that lives as long as the reader that made the record
    // (the top one), for arrays and bytes the record points to; null on out
    // of memory.
    virtual void* keep(size_t bytes) = 0;
    virtual void fail(std::string_view key, std::string message) = 0;
    virtual bool failed() const = 0;

    // What head() accepts as table_id (the family's), and the PID read.
    bool (*accepts)(uint8_t table_id) = nullptr;
    uint16_t pid_read = 0;
    bool pid_null = false;  // the table came without a stream (a cue)

    // ---- the operations of a description
    Reader& head(const char*, uint8_t& table_id, long) {
        known("type");
        known("table");
        known("table_id_extension");
        uint64_t v = 0;
        std::optional<uint64_t> pid;
        if (number_or_null("pid", 13, pid)) {
            pid_null = !pid;
            pid_read = uint16_t(pid.value_or(0));
        }
        if (number("table_id", 8, v, false)) {
            if (accepts && !accepts(uint8_t(v)))
                fail("table_id", "this table does not take table_id " + std::to_string(v));
            else
                table_id = uint8_t(v);
        }
        return *this;
    }
    Reader& version(uint8_t& v) { return u("version", v, 5); }
    Reader& current_next(bool& v) { return flag("current_next", v); }
    template <class T>
    Reader& u(std::string_view key, T& v, int bits) {
        uint64_t n = 0;
        if (number(key, bits, n, true)) v = T(n);
        return *this;
    }
    template <class T>
    Reader& hex(std::string_view key, T& v, int, int bits) {
        return u(key, v, bits);
    }
    Reader& pid(std::string_view key, uint16_t& v) { return u(key, v, 13); }
    template <class T>
    Reader& flag(std::string_view key, T& v) {
        bool b = false;
        if (boolean(key, b)) v = T(b);
        return *this;
    }
    template <class F>
    Reader& note(F) {
        return *this;
    }
    Reader& computed(std::string_view key, uint64_t) {
        known(key);
        return *this;
    }
    Reader& computed_flag(std::string_view key, bool) {
        known(key);
        return *this;
    }
    Reader& null_field(std::string_view key) {
        known(key);
        return *this;
    }
    // null stands for the undefined time, all 40 bits set.
    Reader& dvb_time(const char* key, uint64_t& v) {
        return parsed(key, v, uint64_t(0xffffffffff), parse_dvb_utc, "a UTC time YYYY-MM-DDThh:mm:ssZ between 1970 and 2149");
    }
    // null stands for six undefined BCD digits, all ones.
    Reader& bcd_duration(const char* key, uint32_t& v) {
        return parsed(key, v, uint32_t(0xffffff), parse_bcd_hms, "a duration hh:mm:ss");
    }
    Reader& descriptors(const char* key, tabrix_descriptor_t*& first, uint8_t ctx) {
        descriptor_list(key, &first, ctx);
        return *this;
    }
    template <class T>
    Reader& opt_u(std::string_view key, T& v, int bits) {
        uint64_t n = 0;
        if (number(key, bits, n, false)) v = T(n);
        return *this;
    }
    Reader& ticks(const char* key, uint64_t& v, int bits) { return u(key, v, bits); }
    Reader& opt_flag(const char* key, bool present_here, bool& v) {
        if (present_here) return flag(key, v);
        known(key);
        return *this;
    }
    Reader& absent(std::string_view key) {
        known(key);
        return *this;
    }
    template <class P, class N>
    Reader& bytes(std::string_view key, P*& p, N& n) {
        std::vector<uint8_t> b;
        bool null = false;
        if (!hex(key, b, null)) return *this;
        if (b.size() > size_t(N(~N(0)))) {
            fail(key, std::to_string(b.size()) + " bytes: more than the field holds");
            return *this;
        }
        auto* kept = static_cast<uint8_t*>(keep(b.size() + 1));
        if (!kept) {
            fail(key, "out of memory");
            return *this;
        }
        std::copy(b.begin(), b.end(), kept);
        p = b.empty() ? nullptr : kept;
        n = N(b.size());
        return *this;
    }
    template <class Each>
    Reader& object(std::string_view key, Each each) {
        if (Reader* r = open_object(key)) {
            each(*r);
            r->close_item();
        }
        return *this;
    }
    template <class Item, class Count, class Each>
    Reader& array(std::string_view key, Item*& p, Count& count, Each each) {
        const size_t n = open_list(key);
        if (failed()) return *this;
        if (n > size_t(Count(~Count(0)))) {
            fail(key, std::to_string(n) + " items: more than its count holds");
            return *this;
        }
        p = n ? static_cast<Item*>(keep(n * sizeof(Item))) : nullptr;
        if (n && !p) {
            fail(key, "out of memory");
            return *this;
        }
        count = Count(n);
        return each_item(n, p, each);
    }
    template <size_t N, class L>
    Reader& dvb_text_field(std::string_view key, uint8_t (&array)[N], L& len) {
        std::string s;
        bool null = false;
        if (!string_or_null(key, s, null)) return *this;
        if (null) {
            fail(key, "expected a string, got null");
            return *this;
        }
        const size_t n = tabrix_text_utf8_to_dvb(s.data(), s.size(), array, N);
        if (n == TABRIX_TEXT_REFUSED)
            fail(key, "not valid UTF-8");
        else if (n > N)
            fail(key, "takes " + std::to_string(n) + " bytes as a DVB text, more than the field's " + std::to_string(N));
        else
            len = L(n);
        return *this;
    }
    Reader& code3_field(std::string_view key, uint8_t (&code)[3]) { return code3(key, code, false); }
    // A code shown as null when all zeros.
    Reader& code3_or_null(std::string_view key, uint8_t (&code)[3]) { return code3(key, code, true); }
    // A three-character code; one of other bytes than printable ASCII is
    // written as six hex digits.
    Reader& code3(std::string_view key, uint8_t (&code)[3], bool nullable) {
        std::string s;
        bool null = false;
        if (!string_or_null(key, s, null)) return *this;
        std::vector<uint8_t> b;
        if (null && nullable)
            std::fill(code, code + 3, uint8_t(0));
        else if (!null && s.size() == 3)
            std::copy(s.begin(), s.end(), code);
        else if (!null && s.size() == 6 && hex_digits(s, b))
            std::copy(b.begin(), b.end(), code);
        else
            fail(key, nullable ? "expected three characters (or six hex digits) or null"
                               : "expected three characters (or six hex digits)");
        return *this;
    }
    template <size_t N, class L>
    Reader& bytes_in(std::string_view key, uint8_t (&array)[N], L& len) {
        std::vector<uint8_t> b;
        bool null = false;
        if (!hex(key, b, null)) return *this;
        if (b.size() > N) {
            fail(key, std::to_string(b.size()) + " bytes: the field holds " + std::to_string(N));
            return *this;
        }
        std::copy(b.begin(), b.end(), array);
        len = L(b.size());
        return *this;
    }
    template <class Item, size_t N, class Count, class Each>
    Reader& items_in(std::string_view key, Item (&array)[N], Count& count, Each each) {
        const size_t n = open_list(key);
        if (failed()) return *this;
        if (n > N) {
            fail(key, std::to_string(n) + " items: the descriptor holds " + std::to_string(N));
            return *this;
        }
        count = Count(n);
        return each_item(n, array, each);
    }
    // Describes the n items at p of the list just opened.
    template <class Item, class Each>
    Reader& each_item(size_t n, Item* p, Each each) {
        for (size_t i = 0; i < n && !failed(); ++i) {
            Reader& r = item(i);
            each(r, &p[i]);
            r.close_item();
        }
        return *this;
    }
    template <class Write, class Read>
    Reader& by_direction(Write, Read read) {
        read(*this);
        return *this;
    }
    Reader& peek(std::string_view key, bool& out) {
        out = present(key);
        return *this;
    }
    Reader& rest_known() {
        all_known();
        return *this;
    }
    template <class Get, class Set>
    Reader& nullable_pid(std::string_view key, Get, Set set) {
        std::optional<uint64_t> v;
        if (number_or_null(key, 13, v) && v && !set(uint16_t(*v))) fail(key, "the library refuses this PID");
        return *this;
    }
    // A string read by parse, or null for the value `undefined`.
    template <class V>
    Reader& parsed(const char* key, V& v, V undefined, bool (*parse)(std::string_view, V&), const char* form) {
        std::string s;
        bool null = false;
        if (!string_or_null(key, s, null)) return *this;
        if (null)
            v = undefined;
        else if (!parse(s, v))
            fail(key, "\"" + s + "\" is not " + form);
        return *this;
    }
    template <class Item, class Each, class Add, class... Keep>
    Reader& list(std::string_view key, Item*, Each each, Add add, Keep...) {
        const size_t n = open_list(key);
        for (size_t i = 0; i < n && !failed(); ++i) {
            Item blank{};
            Reader& r = item(i);
            each(r, &blank);
            r.close_item();
            bool added = false;
            if (!failed()) {
                added = add(blank);
                if (!added) r.fail("", "the library refuses this entry");
            }
            if constexpr (requires { blank.p_first_descriptor; })
                if (!added) tabrix_DeleteDescriptors(blank.p_first_descriptor);
        }
        return *this;
    }
};

// The add() of a list item that carries descriptors: the new item takes the
// blank's (added is the item the library appended, or null).
template <class Item>
bool adopt(Item* added, Item& blank) {
    if (!added) return false;
    added->p_first_descriptor = blank.p_first_descriptor;
    blank.p_first_descriptor = nullptr;
    return true;
}

}  // namespace tabrix::registry

// A descriptor entry whose decoded form is described for both directions:
// as TABRIX_DESCRIPTOR (registry/describe.h), followed by the body of
// fields_ID(d, x) over a direction d and the record x. The dumper shows it
// through the Writer; the compiler reads a descriptor given by "decoded"
// alone through the Reader and the entry's generator.
#define TABRIX_DESCRIPTOR_FIELDS(ID, TAG, CTX, NAME, DECODE, GENERATE, SHAPE) \
    TABRIX_DESCRIPTOR_FIELDS_AT(__COUNTER__, ID, TAG, CTX, NAME, DECODE, GENERATE, SHAPE, kNoExtension, 0)
// The same for an extension descriptor (tag 0x7f) of extension tag EXT, as
// TABRIX_EXTENSION_DESCRIPTOR (registry/describe.h).
#define TABRIX_EXTENSION_DESCRIPTOR_FIELDS(ID, EXT, NAME, DECODE, GENERATE, SHAPE) \
    TABRIX_DESCRIPTOR_FIELDS_AT(__COUNTER__, ID, kDvbExtensionTag, kAnyCtx, NAME, DECODE, GENERATE, SHAPE, EXT, 0)
// The same for a private-range tag under the private_data_specifier
// SPECIFIER, as TABRIX_PRIVATE_DESCRIPTOR.
#define TABRIX_PRIVATE_DESCRIPTOR_FIELDS(ID, TAG, CTX, SPECIFIER, NAME, DECODE, GENERATE, SHAPE) \
    TABRIX_DESCRIPTOR_FIELDS_AT(__COUNTER__, ID, TAG, CTX, NAME, DECODE, GENERATE, SHAPE, kNoExtension, SPECIFIER)
#define TABRIX_DESCRIPTOR_FIELDS_AT(N, ID, TAG, CTX, NAME, DECODE, GENERATE, SHAPE, EXT, SPECIFIER)                \
    template <class D, class T>                                                                                 \
    void fields_##ID(D& d, T* x);                                                                               \
    void describe_##ID(const ::tabrix::registry::record_of<DECODE>* x, ::tabrix::registry::Obj& o) {            \
        ::tabrix::registry::StreamSystem none;                                                                  \
        ::tabrix::registry::Writer w(o, 0, none);                                                               \
        fields_##ID(w, x);                                                                                      \
    }                                                                                                           \
    void read_##ID(::tabrix::registry::Reader& r, void* x) {                                                    \
        fields_##ID(r, static_cast<::tabrix::registry::record_of<DECODE>*>(x));                                 \
    }                                                                                                           \
    template <>                                                                                                 \
    struct Entry<N> {                                                                                           \
        static constexpr bool present = true;                                                                   \
        static constexpr Descriptor value = detail::with_read(                                                  \
            detail::keyed(detail::codec<DECODE, GENERATE, describe_##ID>(TAG, CTX, NAME,                         \
                                                                         ::tabrix::registry::Shape::SHAPE),     \
                          EXT, SPECIFIER),                                                                      \
            &read_##ID);                                                                                        \
    };                                                                                                          \
    using ID##_entry = Entry<N>;                                                                                \
    template <class D, class T>                                                                                 \
    void fields_##ID([[maybe_unused]] D& d, [[maybe_unused]] T* x)

