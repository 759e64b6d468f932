// The one table of descriptor codecs that the property tests run over
// (wire layout, round trip, refusal of bad input, duplicate, real captures),
// and its harness.
//
// The facts of a codec (tag, where it appears, record size, shape, decoder
// and generator) come from the descriptor registry. What the tests add, per
// codec, is written once in a row of codecs_<family>.cpp:
//
//   - fields(Fields&, const R&): the fields of its record that mean
//     something, by which records are compared (a free function found next
//     to the row; every record type has one);
//   - fill(R&, Rand&, unsigned n, Texts&), where random records are wanted:
//     a record of random values within the field widths, n its count;
//   - codec<Decoder>({...}): its data (Data<R> below): length rule, reserved
//     bits, payloads written out by hand (wire rows), records for the round
//     trip (record rows), payloads to accept or refuse (rule rows).
//
// A codec of the registry without rows fails the coverage tests.
#pragma once

#include <gtest/gtest.h>
#include <tabrix/all.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "registry/descriptors.h"
#include "support/support.h"

namespace tabrix::test {

namespace reg = tabrix::registry;

// ------------------------------------------------------------ random values

// A small pseudo-random source (xorshift), the same for the same seed.
class Rand {
public:
    explicit Rand(uint32_t seed) : s_(seed) {}
    uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // A value of n bits (1 to 32).
    uint32_t bits(unsigned n) { return n >= 32 ? next() : next() & ((1u << n) - 1); }
    uint8_t byte() { return uint8_t(bits(8)); }
    template <size_t N>
    void bytes(uint8_t (&a)[N]) {
        for (uint8_t& b : a) b = byte();
    }
    void bytes(uint8_t* a, size_t n) {
        for (size_t i = 0; i < n; ++i) a[i] = byte();
    }

private:
    uint32_t s_;
};

// n pseudo-random bytes, the same for the same seed.
Bytes noise(uint32_t seed, size_t n);

// Storage for the texts that records with pointers point at.
struct Texts {
    std::vector<std::unique_ptr<uint8_t[]>> blocks;
    uint8_t* make(Rand& r, size_t n) {
        blocks.emplace_back(new uint8_t[n ? n : 1]);
        r.bytes(blocks.back().get(), n);
        return blocks.back().get();
    }
};

// ------------------------------------------------------------ descriptors

// A raw descriptor whose body is a heap block of exactly its length (none
// for an empty one), so that AddressSanitizer reports any read past the
// payload. It releases the body and whatever a codec attached.
class ExactDescriptor {
public:
    ExactDescriptor(uint8_t tag, const Bytes& body);
    ~ExactDescriptor();
    ExactDescriptor(const ExactDescriptor&) = delete;
    ExactDescriptor& operator=(const ExactDescriptor&) = delete;

    tabrix_descriptor_t* get() { return &d_; }
    operator tabrix_descriptor_t*() { return &d_; }
    tabrix_descriptor_t* operator->() { return &d_; }

private:
    tabrix_descriptor_t d_{};
};

// A generated descriptor (list), released at scope end.
struct GeneratedDeleter {
    void operator()(tabrix_descriptor_t* d) const { tabrix_DeleteDescriptors(d); }
};
using Generated = std::unique_ptr<tabrix_descriptor_t, GeneratedDeleter>;

// The payload of a descriptor.
Bytes payload(const tabrix_descriptor_t* d);
// The decoded form of a descriptor read as entry e, as the dumper's JSON
// shows it: "null" when refused, "no codec" for an entry without one.
std::string described(tabrix_descriptor_t* d, const reg::Descriptor& e);

// ------------------------------------------------------------ records

// A zero-filled record on the heap, of exactly its size (the one block a
// decoder would allocate), so that reads past its end show under
// AddressSanitizer.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using Block = std::unique_ptr<void, FreeDeleter>;
Block zeroed(size_t size);
template <class R>
using Record = std::unique_ptr<R, FreeDeleter>;
template <class R>
Record<R> record() {
    return Record<R>(static_cast<R*>(zeroed(sizeof(R)).release()));
}

// ------------------------------------------------------------ comparison

// The fields of one record that mean something, by name and value, in order:
// what two records are compared by, and what a failure shows. Arrays are
// read up to their count (a count above the capacity is itself shown), texts
// through their pointers.
class Fields {
public:
    template <class V>
        requires(std::is_integral_v<V> || std::is_enum_v<V>)
    Fields& operator()(const std::string& name, V v) {
        if constexpr (std::is_enum_v<V>)
            return add(name, std::to_string(static_cast<long long>(v)));
        else if constexpr (std::is_signed_v<V>)
            return add(name, std::to_string(static_cast<long long>(v)));
        else
            return add(name, std::to_string(static_cast<unsigned long long>(v)));
    }
    // A whole array of bytes (a language code).
    template <size_t N>
    Fields& operator()(const std::string& name, const uint8_t (&a)[N]) {
        return text(name, a, N);
    }
    // The first n bytes of an array.
    template <size_t N>
    Fields& bytes(const std::string& name, const uint8_t (&a)[N], size_t n) {
        return text(name, &a[0], within(name, (long long)n, N));
    }
    // n bytes at p (a text a record points at); none when n is 0, "null"
    // for a null pointer.
    Fields& text(const std::string& name, const uint8_t* p, size_t n);
    // The first n entries of an array, each given by each(Fields&, const E&).
    template <class E, size_t N, class F>
    Fields& list(const std::string& name, const E (&a)[N], size_t n, F each) {
        n = within(name, (long long)n, N);
        const std::string outer = prefix_;
        for (size_t i = 0; i < n; ++i) {
            prefix_ = outer + name + "[" + std::to_string(i) + "].";
            each(*this, a[i]);
        }
        prefix_ = outer;
        return *this;
    }

    // How many entries of an array of that capacity a count of n reads
    // (a count outside the array is itself shown).
    size_t within(const std::string& name, long long n, size_t capacity) {
        if (n >= 0 && size_t(n) <= capacity) return size_t(n);
        add(name + ".count", "outside the capacity " + std::to_string(capacity));
        return n < 0 ? 0 : capacity;
    }

    struct Item {
        std::string name, value;
    };
    const std::vector<Item>& items() const { return items_; }

private:
    Fields& add(const std::string& name, std::string value) {
        items_.push_back({prefix_ + name, std::move(value)});
        return *this;
    }
    std::vector<Item> items_;
    std::string prefix_;
};

// The first field in which two descriptions differ.
testing::AssertionResult compare(const Fields& a, const Fields& b);
std::string to_string(const Fields& f);

// ------------------------------------------------------------ the table

// Whether a payload is accepted, where its length (or the bytes its
// length rule looks at) decide; nullopt where the other bytes decide.
using Accepts = std::function<std::optional<bool>(const Bytes&)>;
using LengthRule = std::function<bool(size_t)>;
// The length alone decides.
Accepts by_length(LengthRule rule);
// Payloads of zero bytes, by their length; the bytes decide the others.
Accepts zeros_by_length(LengthRule rule);
LengthRule any_length();
LengthRule at_least(size_t n);
LengthRule exactly(size_t n);
LengthRule multiple_of(size_t k, size_t lo, size_t hi);  // k, lo to hi
// The generator sets the reserved bits of mask (its first bytes).
std::function<Bytes(Bytes)> reserved_set(Bytes mask);

// Which way a wire row goes: the payload decodes into the record and the
// record generates the payload (both), or only one of the two.
enum class Way { both, decode, generate };

// Typed rows of one codec, as codecs_<family>.cpp writes them.
template <class R>
struct Wire {
    const char* what;
    void (*set)(R&);  // sets the fields of a zero-filled record
    Bytes payload;
    Way way = Way::both;
};
template <class R>
struct Made {
    const char* what;
    void (*set)(R&) = nullptr;  // a record of these fields; null: random records (the codec's fill)
    std::vector<unsigned> counts = {0};  // the counts given to fill
    int rounds = 1;                      // random records per count
};
// A payload accepted or refused (under every tag the decoder takes).
struct RuleRow {
    std::string what;
    Bytes payload;
    bool accepted;
};

// The data of one codec.
template <class R>
struct Data {
    Accepts accepts{};  // empty: the bytes decide
    // A payload as its decoded record generates it back: with the reserved
    // bits the generator writes. Empty: the payload itself.
    std::function<Bytes(Bytes)> as_generated{};
    // Every accepted payload comes back whole from decode and generate (as
    // as_generated gives it); otherwise only well-formed ones do (captures).
    bool whole = false;
    // The generator may refuse a decoded record (what the payload holds
    // does not fit one descriptor once more).
    bool may_refuse = false;
    // What a decoded record of that many payload bytes satisfies beyond its
    // fields: capacities, pointers into its own block.
    testing::AssertionResult (*holds)(const R&, size_t length) = nullptr;
    // A payload that decodes; empty: that of the first wire row that decodes.
    Bytes valid{};
    // A record of random bytes that a generator may be given: booleans made
    // 0 or 1, pointers set to a buffer long enough for any length. Null: no
    // such test for this codec.
    void (*any_record)(R&, Rand&, int round) = nullptr;
    // How many the captures carry at least.
    size_t captured = 0;
    std::vector<Wire<R>> wire{};
    std::vector<Made<R>> records{};
    std::vector<RuleRow> rules{};
};

// The rows of a codec with its record type erased.
struct WireRow {
    std::string what;
    std::function<void(void*)> set;
    Bytes payload;
    Way way;
};
struct RecordRow {
    std::string what;
    std::function<void(void*, Rand&, unsigned, Texts&)> make;
    std::vector<unsigned> counts;
    int rounds;
};

struct Codec {
    const reg::Descriptor* facts;  // the registry entry whose tag the generator writes
    std::vector<uint8_t> tags;     // every tag the decoder takes
    std::string name;              // as an identifier, for test names

    // The record type.
    std::function<Fields(const void*)> fields;
    std::function<void(void*, Rand&, unsigned, Texts&)> fill;  // empty: no random records

    Accepts accepts;
    std::function<Bytes(Bytes)> as_generated_;
    bool whole;
    bool may_refuse;
    std::function<testing::AssertionResult(const void*, size_t)> holds;
    Bytes valid;
    std::function<void(void*, Rand&, int)> any_record;
    size_t captured;
    std::vector<WireRow> wire;
    std::vector<RecordRow> records;
    std::vector<RuleRow> rules;

    std::function<void(const Codec*)> bind;  // makes same() and show() of its record type find it

    uint8_t tag() const { return facts->tag; }
    size_t record_size() const { return facts->record_size; }
    bool generates() const { return facts->generate != nullptr; }
    bool flat() const { return facts->shape == reg::Shape::flat || facts->shape == reg::Shape::zero_filled; }
    void* decode(tabrix_descriptor_t* d) const { return facts->decode(d); }
    Generated generate(void* x, bool dup) const { return Generated(facts->generate(x, dup)); }
    Bytes as_generated(Bytes b) const { return as_generated_ ? as_generated_(std::move(b)) : b; }
    testing::AssertionResult same(const void* a, const void* b) const { return compare(fields(a), fields(b)); }
    std::string show(const void* x) const { return to_string(fields(x)); }
};

std::ostream& operator<<(std::ostream& o, const Codec* c);

// The codecs of each family (codecs_<family>.cpp), and all of them.
std::vector<Codec> mpeg_codecs();
std::vector<Codec> dvb_codecs();
std::vector<Codec> user_private_codecs();
std::vector<Codec> dvb_extension_codecs();
std::vector<Codec> dvb_private_codecs();
std::vector<Codec> atsc_codecs();
std::vector<Codec> isdb_codecs();
const std::vector<Codec>& codecs();
// The codecs as test parameters, and their names.
std::vector<const Codec*> all_codecs();
std::vector<const Codec*> generating_codecs();
std::string codec_name(const testing::TestParamInfo<const Codec*>& info);

namespace detail {
template <class R>
const Codec*& slot() {
    static const Codec* codec = nullptr;
    return codec;
}
std::string identifier(const char* name);
std::vector<uint8_t> tags_of(void* (*decode)(tabrix_descriptor_t*));
}  // namespace detail

// The row of one codec, named by its decoder. Its record type has a
// fields() function and may have a fill() one, found by argument-dependent
// lookup.
template <auto Decode>
Codec codec(Data<reg::record_of<Decode>> data) {
    using R = reg::record_of<Decode>;
    const reg::Descriptor& facts = reg::entry_of<Decode>();
    Codec c;
    c.facts = &facts;
    c.tags = detail::tags_of(facts.decode);
    c.name = detail::identifier(facts.name);
    // (a system's descriptor may share its name with a DVB one: time_shifted_service)
    if (facts.system != reg::kNoSystem) c.name += std::string("_") + reg::system_name(facts.system);
    c.fields = [](const void* p) {
        Fields f;
        fields(f, *static_cast<const R*>(p));
        return f;
    };
    if constexpr (requires(R& x, Rand& r, Texts& t) { fill(x, r, 0u, t); })
        c.fill = [](void* p, Rand& r, unsigned n, Texts& t) { fill(*static_cast<R*>(p), r, n, t); };
    c.accepts = data.accepts;
    c.as_generated_ = data.as_generated;
    c.whole = data.whole;
    c.may_refuse = data.may_refuse;
    if (auto* h = data.holds) c.holds = [h](const void* p, size_t n) { return h(*static_cast<const R*>(p), n); };
    c.valid = data.valid;
    for (const Wire<R>& w : data.wire)
        if (c.valid.empty() && w.way != Way::generate) c.valid = w.payload;
    if (auto* a = data.any_record) c.any_record = [a](void* p, Rand& r, int round) { a(*static_cast<R*>(p), r, round); };
    c.captured = data.captured;
    for (const Wire<R>& w : data.wire)
        c.wire.push_back({w.what, [set = w.set](void* p) { set(*static_cast<R*>(p)); }, w.payload, w.way});
    for (const Made<R>& m : data.records) {
        std::function<void(void*, Rand&, unsigned, Texts&)> make;
        if (m.set)
            make = [set = m.set](void* p, Rand&, unsigned, Texts&) { set(*static_cast<R*>(p)); };
        else
            make = c.fill;
        c.records.push_back({m.what, std::move(make), m.counts, m.rounds});
    }
    c.rules = data.rules;
    c.bind = [](const Codec* self) { detail::slot<R>() = self; };
    return c;
}

// The tag of a decoder's entry (the one its generator writes).
template <auto Decode>
uint8_t tag_of() {
    return reg::entry_of<Decode>().tag;
}

// The codec of a decoder, and of a record type.
template <auto Decode>
const Codec& codec_of() {
    for (const Codec& c : codecs())
        if (c.facts == &reg::entry_of<Decode>()) return c;
    throw std::logic_error("a decoder without a row in the codec table");
}
template <class R>
const Codec& codec_for() {
    codecs();
    if (!detail::slot<R>()) throw std::logic_error("a record type without a row in the codec table");
    return *detail::slot<R>();
}

// Typed steps for the tests of one codec.
template <class R>
testing::AssertionResult same(const R& a, const R& b) {
    return codec_for<R>().same(&a, &b);
}
template <class R>
std::string show(const R& x) {
    return codec_for<R>().show(&x);
}
// A record of random values (the codec's fill), n its count.
template <class R>
void random_record(R& x, Rand& r, unsigned n, Texts& t) {
    codec_for<R>().fill(&x, r, n, t);
}
template <class R>
Generated generate(R& x, bool dup = false) {
    return codec_for<R>().generate(&x, dup);
}
template <class R>
R* decode(tabrix_descriptor_t* d) {
    return static_cast<R*>(codec_for<R>().decode(d));
}

// The payload decodes into x and x generates the payload.
template <class R>
testing::AssertionResult wire(R& x, const Bytes& body) {
    const Codec& c = codec_for<R>();
    ExactDescriptor d(c.tag(), body);
    const void* y = c.decode(d);
    if (!y) return testing::AssertionFailure() << "decoder refused the payload";
    if (testing::AssertionResult r = c.same(&x, y); !r) return r;
    Generated g = c.generate(&x, false);
    if (!g) return testing::AssertionFailure() << "generator refused";
    if (payload(g.get()) != body) return testing::AssertionFailure() << "generated payload differs";
    return testing::AssertionSuccess();
}

// Payloads that the codec decodes: its valid one, those of its wire rows
// that decode, and what its record rows generate.
std::vector<Bytes> decodable_payloads(const Codec& c);

// decode(generate(x)) is x: the descriptor carries the codec's tag, no
// decoded form, and decodes (parsing its payload) into a record equal to x.
testing::AssertionResult round_trip(const Codec& c, void* x);
template <class R>
testing::AssertionResult round_trip(R& x) {
    return round_trip(codec_for<R>(), &x);
}

}  // namespace tabrix::test
