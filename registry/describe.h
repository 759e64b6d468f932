// How registry entries are written, and what their descriptions share: the
// field tree, the meanings of coded values, text and time conversion, and
// small helpers for the fields the wire carries.
//
// A descriptor entry is one macro followed by its description, the body of
// a function of the decoded record x that adds its fields to the object o:
//
//   TABRIX_DESCRIPTOR(service, 0x48, kAnyCtx, "service", tabrix_DecodeServiceDr, tabrix_GenServiceDr,
//                     zero_filled) {
//       o.hex("service_type", x->i_service_type, 2).note(service_type_name(x->i_service_type));
//       ...
//   }
//
// The arguments: an identifier of the entry, the tag, the contexts (DescCtx
// bits), the name, the decoder, the generator (or nullptr) and the Shape of
// the record. A tag the library has no codec for is named with
// TABRIX_DESCRIPTOR_NAME(tag, contexts, "name"); a second tag of a codec
// takes the codec and the description of an earlier entry with
// TABRIX_DESCRIPTOR_SECOND_TAG(identifier, tag, contexts, "name", entry).
// A splice descriptor of SCTE 35 (identifier CUEI), decoded with its cue, is
// TABRIX_SPLICE_DESCRIPTOR(identifier, tag, "name") followed by the
// description of the decoded tabrix_scte35_descriptor_t x.
// An extension descriptor's entry names its extension tag:
// TABRIX_EXTENSION_DESCRIPTOR(identifier, extension_tag, "name", decoder,
// generator, shape); a private-range tag bound by a private_data_specifier
// names it: TABRIX_PRIVATE_DESCRIPTOR(identifier, tag, contexts, specifier,
// "name", decoder, generator, shape), and the codec of an earlier entry
// under another specifier is TABRIX_DESCRIPTOR_UNDER(identifier, specifier,
// "name", entry) (registry/descriptors.h says how a loop finds them).
// The entries of a file sit in an unnamed namespace in tabrix::registry;
// after it, TABRIX_DESCRIPTORS_END(function) defines detail::function(),
// which returns them in the order they are written, and
// registry/descriptors.cpp joins the files.
#pragma once

#include <tabrix/all.h>

#include <array>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <utility>

#include "registry/descriptors.h"
#include "registry/names.h"
#include "registry/node.h"
#include "registry/text.h"
#include "registry/timefmt.h"

namespace tabrix::registry {

// Number of entries to show: the count field, within the array's capacity.
template <class A>
size_t entries(unsigned count, const A& array) {
    return count < std::size(array) ? count : std::size(array);
}

// The meaning of a coded value from the list of meanings of 0, 1, 2 …;
// "reserved" beyond it.
inline std::string meaning(unsigned v, std::initializer_list<const char*> names) {
    return v < names.size() ? names.begin()[v] : "reserved";
}

// Eight (or fewer) BCD digits as a number; nibbles above 9 count as 9s.
inline uint64_t bcd_value(uint64_t v, int digits) {
    uint64_t r = 0;
    for (int i = digits - 1; i >= 0; --i) {
        unsigned d = unsigned(v >> (4 * i)) & 15;
        r = r * 10 + (d > 9 ? 9 : d);
    }
    return r;
}

// A decimal number with `decimals` digits after the point.
inline std::string fixed_point(uint64_t v, int decimals) {
    uint64_t div = 1;
    for (int i = 0; i < decimals; ++i) div *= 10;
    char buf[48];
    if (decimals == 0)
        std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v));
    else
        std::snprintf(buf, sizeof buf, "%llu.%0*llu", static_cast<unsigned long long>(v / div), decimals,
                      static_cast<unsigned long long>(v % div));
    return buf;
}

// A count of units of `unit` (a power of ten from 1 to 10^6) in millions of
// that quantity, with every digit the unit gives: a frequency in MHz, a
// symbol rate in Msymbol/s.
inline std::string in_millions(uint64_t count, uint32_t unit) {
    int decimals = 6;
    for (uint32_t u = unit; u >= 10 && decimals > 0; u /= 10) --decimals;
    return fixed_point(count, decimals);
}

// A frequency counted in units of unit_hz Hz: the count under key, its
// value in MHz as the note and, in JSON, under key_mhz. With `all_ones`
// given, that count means "not specified" (the MHz key null).
inline void frequency_field(Obj& o, const std::string& key, uint64_t count, uint32_t unit_hz,
                            uint64_t all_ones = ~uint64_t(0)) {
    if (count == all_ones) {
        o.u(key, count).note("not specified").null_number(key + "_mhz");
        return;
    }
    const std::string mhz = in_millions(count, unit_hz);
    o.u(key, count).note(mhz + " MHz").number(key + "_mhz", mhz);
}
// A list of frequencies: the counts under key (MHz as their notes) and the
// values in MHz under key_mhz in JSON.
struct FrequencyList {
    FrequencyList(Obj& o, const std::string& key, uint32_t unit_hz, uint64_t all_ones = ~uint64_t(0))
        : counts(o.arr(key)), mhz(o.numbers(key + "_mhz")), unit(unit_hz), unspecified(all_ones) {}
    void add(uint64_t count) {
        counts.u(count);
        if (count == unspecified) {
            counts.note("not specified");
            mhz.number({});
            return;
        }
        const std::string v = in_millions(count, unit);
        counts.note(v + " MHz");
        mhz.number(v);
    }
    Arr counts, mhz;
    uint32_t unit;
    uint64_t unspecified;
};
// A symbol rate counted in units of `unit` symbol/s: the count under key,
// Msymbol/s as the note and, in JSON, under key_msymbols.
inline void symbol_rate_field(Obj& o, const std::string& key, uint64_t count, uint32_t unit) {
    const std::string v = in_millions(count, unit);
    o.u(key, count).note(v + " Msymbol/s").number(key + "_msymbols", v);
}

// A four-character code as text when printable.
inline std::string fourcc(uint32_t v) {
    std::string s;
    for (int i = 3; i >= 0; --i) {
        const char c = char((v >> (8 * i)) & 0xff);
        if (c < 0x20 || c > 0x7e) return {};
        s += c;
    }
    return s;
}

// A DVB time field: ISO 8601, or null when undefined. On ISDB streams the
// field is Japan Standard Time (ARIB STD-B10: JST_time, start_time): the
// coded value as it stands, which the text form marks as JST.
inline void dvb_time_field(Obj& o, const char* key, uint64_t mjd_bcd, uint8_t system = kNoSystem) {
    std::string t = dvb_utc(mjd_bcd);
    if (t.empty()) {
        o.null(key);
        char buf[24];
        std::snprintf(buf, sizeof buf, "0x%010llx", static_cast<unsigned long long>(mjd_bcd & 0xffffffffffull));
        o.note((mjd_bcd & 0xffffffffffull) == 0xffffffffffull ? "undefined" : std::string("invalid ") + buf);
    } else if (system == kIsdbSystem) {
        o.local_time(key, std::move(t), "JST, UTC+9");
    } else {
        o.plain(key, std::move(t));
    }
}

// The start of every table node: type, table, pid, table_id,
// table_id_extension, version and current_next (the last three as null for
// tables without them: pass a negative value).
Node table_node(uint16_t pid, const char* name, uint8_t table_id, long extension, int version, int current_next);

// A descriptor list as the list field `key` of o: each entry carries tag,
// name, length, raw bytes and the decoded form (null when there is no codec
// or it refuses the descriptor).
// The stream's system gives private-range tags their meaning, and learns
// from the loop (registry/descriptors.h).
void describe_descriptors(Obj& o, const char* key, tabrix_descriptor_t* first, uint8_t ctx, StreamSystem& system);
// A loop on its own, in a stream that nothing has told the system of.
inline void describe_descriptors(Obj& o, const char* key, tabrix_descriptor_t* first, uint8_t ctx) {
    StreamSystem none;
    describe_descriptors(o, key, first, ctx, none);
}

// An ATSC multiple string structure as the list field `key` of o: one
// {language, text} per string; null when the structure announces more than
// its bytes hold.
inline void strings_field(Obj& o, const char* key, const uint8_t* p, size_t n) {
    const auto strings = atsc_strings(p, n);
    if (!strings) {
        o.null(key).note("multiple_string_structure longer than its field");
        return;
    }
    Arr list = o.arr(key);
    for (const AtscString& s : *strings) list.obj().plain("language", s.lang).text("text", s.text);
}

// A BCD hh:mm:ss field, or null when not decimal.
inline void bcd_duration_field(Obj& o, const char* key, uint32_t bcd) {
    std::string t = bcd_hms(bcd);
    if (t.empty())
        o.null(key);
    else
        o.plain(key, std::move(t));
}

}  // namespace tabrix::registry

// ------------------------------------------------------------ entries

namespace tabrix::registry::detail {

template <class R, auto Generate>
tabrix_descriptor_t* generate(void* record, bool duplicate) {
    return Generate(static_cast<R*>(record), duplicate);
}

template <auto Decode, auto Describe>
bool describe(tabrix_descriptor_t* d, Obj& o) {
    auto* x = Decode(d);
    if (!x) return false;
    Describe(x, o);
    return true;
}

template <auto Decode, auto Generate, auto Describe>
constexpr Descriptor codec(uint8_t tag, uint8_t contexts, const char* name, Shape shape) {
    using R = record_of<Decode>;
    Descriptor d{.tag = tag, .contexts = contexts, .name = name, .decode = &decode<Decode>};
    if constexpr (!std::is_null_pointer_v<decltype(Generate)>) d.generate = &generate<R, Generate>;
    d.record_size = sizeof(R);
    d.shape = shape;
    d.describe = &describe<Decode, Describe>;
    return d;
}

constexpr Descriptor keyed(Descriptor d, int16_t extension, uint32_t specifier, uint8_t system = kNoSystem) {
    d.extension = extension;
    d.specifier = specifier;
    d.system = system;
    return d;
}

constexpr Descriptor with_read(Descriptor d, void (*read)(Reader&, void*)) {
    d.read = read;
    return d;
}

constexpr Descriptor second_tag(Descriptor first, uint8_t tag, uint8_t contexts, const char* name) {
    first.tag = tag;
    first.contexts = contexts;
    first.name = name;
    first.second_tag = true;
    return first;
}

}  // namespace tabrix::registry::detail

namespace tabrix::registry {
namespace {

// The entries of one file, numbered by __COUNTER__ (numbers that no entry
// took stay empty).
template <int N>
struct Entry {
    static constexpr bool present = false;
};

template <int End>
consteval auto collect() {
    constexpr size_t n = []<int... I>(std::integer_sequence<int, I...>) {
        return (size_t(0) + ... + size_t(Entry<I>::present));
    }(std::make_integer_sequence<int, End>{});
    std::array<Descriptor, n> all{};
    size_t k = 0;
    [&]<int... I>(std::integer_sequence<int, I...>) {
        (
            [&] {
                if constexpr (Entry<I>::present) all[k++] = Entry<I>::value;
            }(),
            ...);
    }(std::make_integer_sequence<int, End>{});
    return all;
}

}  // namespace
}  // namespace tabrix::registry

#define TABRIX_REGISTRY_CAT2(a, b) a##b
#define TABRIX_REGISTRY_CAT(a, b) TABRIX_REGISTRY_CAT2(a, b)

#define TABRIX_DESCRIPTOR(ID, TAG, CTX, NAME, DECODE, GENERATE, SHAPE) \
    TABRIX_DESCRIPTOR_AT(__COUNTER__, ID, TAG, CTX, NAME, DECODE, GENERATE, SHAPE, kNoExtension, 0)
// An extension descriptor (tag 0x7f) of extension tag EXT.
#define TABRIX_EXTENSION_DESCRIPTOR(ID, EXT, NAME, DECODE, GENERATE, SHAPE) \
    TABRIX_DESCRIPTOR_AT(__COUNTER__, ID, kDvbExtensionTag, kAnyCtx, NAME, DECODE, GENERATE, SHAPE, EXT, 0)
// A private-range tag under the private_data_specifier SPECIFIER.
#define TABRIX_PRIVATE_DESCRIPTOR(ID, TAG, CTX, SPECIFIER, NAME, DECODE, GENERATE, SHAPE) \
    TABRIX_DESCRIPTOR_AT(__COUNTER__, ID, TAG, CTX, NAME, DECODE, GENERATE, SHAPE, kNoExtension, SPECIFIER)
// The codec and description of an earlier entry FIRST, its tag under
// another private_data_specifier (it generates as FIRST).
#define TABRIX_DESCRIPTOR_UNDER(ID, SPECIFIER, NAME, FIRST) TABRIX_DESCRIPTOR_UNDER_AT(__COUNTER__, ID, SPECIFIER, NAME, FIRST)
#define TABRIX_DESCRIPTOR_UNDER_AT(N, ID, SPECIFIER, NAME, FIRST)                                               \
    template <>                                                                                                 \
    struct Entry<N> {                                                                                           \
        static constexpr bool present = true;                                                                   \
        static constexpr Descriptor value = detail::keyed(                                                      \
            detail::second_tag(FIRST##_entry::value, FIRST##_entry::value.tag, FIRST##_entry::value.contexts, NAME), \
            kNoExtension, SPECIFIER);                                                                           \
    };                                                                                                          \
    using ID##_entry = Entry<N>
// A private-range tag in the streams of the System SYSTEM.
#define TABRIX_SYSTEM_DESCRIPTOR(ID, TAG, CTX, SYSTEM, NAME, DECODE, GENERATE, SHAPE) \
    TABRIX_DESCRIPTOR_AT(__COUNTER__, ID, TAG, CTX, NAME, DECODE, GENERATE, SHAPE, kNoExtension, 0, SYSTEM)
#define TABRIX_DESCRIPTOR_AT(N, ID, TAG, CTX, NAME, DECODE, GENERATE, SHAPE, EXT, SPECIFIER, ...)             \
    void describe_##ID(const ::tabrix::registry::record_of<DECODE>* x, ::tabrix::registry::Obj& o);           \
    template <>                                                                                              \
    struct Entry<N> {                                                                                        \
        static constexpr bool present = true;                                                                \
        static constexpr Descriptor value =                                                                  \
            detail::keyed(detail::codec<DECODE, GENERATE, describe_##ID>(TAG, CTX, NAME,                      \
                                                                         ::tabrix::registry::Shape::SHAPE),  \
                          EXT, SPECIFIER __VA_OPT__(, ) __VA_ARGS__);                                        \
    };                                                                                                       \
    using ID##_entry = Entry<N>;                                                                             \
    void describe_##ID([[maybe_unused]] const ::tabrix::registry::record_of<DECODE>* x,                      \
                       [[maybe_unused]] ::tabrix::registry::Obj& o)

#define TABRIX_DESCRIPTOR_NAME(TAG, CTX, NAME) TABRIX_DESCRIPTOR_NAME_AT(__COUNTER__, TAG, CTX, NAME)
#define TABRIX_DESCRIPTOR_NAME_AT(N, TAG, CTX, NAME)                                   \
    template <>                                                                        \
    struct Entry<N> {                                                                  \
        static constexpr bool present = true;                                          \
        static constexpr Descriptor value{.tag = TAG, .contexts = CTX, .name = NAME}; \
    }

// The name of a private-range tag in the streams of the System SYSTEM.
#define TABRIX_SYSTEM_DESCRIPTOR_NAME(TAG, CTX, SYSTEM, NAME) TABRIX_SYSTEM_DESCRIPTOR_NAME_AT(__COUNTER__, TAG, CTX, SYSTEM, NAME)
#define TABRIX_SYSTEM_DESCRIPTOR_NAME_AT(N, TAG, CTX, SYSTEM, NAME)                                           \
    template <>                                                                                               \
    struct Entry<N> {                                                                                         \
        static constexpr bool present = true;                                                                 \
        static constexpr Descriptor value{.tag = TAG, .contexts = CTX, .name = NAME, .system = SYSTEM};      \
    }

#define TABRIX_DESCRIPTOR_SECOND_TAG(ID, TAG, CTX, NAME, FIRST) \
    TABRIX_DESCRIPTOR_SECOND_TAG_AT(__COUNTER__, ID, TAG, CTX, NAME, FIRST)
#define TABRIX_DESCRIPTOR_SECOND_TAG_AT(N, ID, TAG, CTX, NAME, FIRST)                            \
    template <>                                                                                  \
    struct Entry<N> {                                                                            \
        static constexpr bool present = true;                                                    \
        static constexpr Descriptor value = detail::second_tag(FIRST##_entry::value, TAG, CTX, NAME); \
    };                                                                                           \
    using ID##_entry = Entry<N>

#define TABRIX_SPLICE_DESCRIPTOR(ID, TAG, NAME) TABRIX_SPLICE_DESCRIPTOR_AT(__COUNTER__, ID, TAG, NAME)
#define TABRIX_SPLICE_DESCRIPTOR_AT(N, ID, TAG, NAME)                                                   \
    void describe_##ID(const tabrix_scte35_descriptor_t* x, ::tabrix::registry::Obj& o);               \
    template <>                                                                                        \
    struct Entry<N> {                                                                                  \
        static constexpr bool present = true;                                                          \
        static constexpr Descriptor value{                                                             \
            .tag = TAG, .contexts = kSplice, .name = NAME, .describe_splice = &describe_##ID};         \
    };                                                                                                 \
    void describe_##ID([[maybe_unused]] const tabrix_scte35_descriptor_t* x,                           \
                       [[maybe_unused]] ::tabrix::registry::Obj& o)

#define TABRIX_DESCRIPTORS_END(FUNCTION)                    \
    namespace detail {                                      \
    std::span<const Descriptor> FUNCTION();                 \
    std::span<const Descriptor> FUNCTION() {                \
        static constexpr auto all = collect<__COUNTER__>(); \
        return all;                                         \
    }                                                       \
    }
