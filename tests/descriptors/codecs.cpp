/*
 * Builds the codec table once from the family lists and gives the property tests their tools: raw
 * descriptors on heap blocks of exact size, records flattened into name and value pairs, and
 * length rules. Tests walk the pointers from all_codecs() or generating_codecs(), which stay valid
 * because the table is static. round_trip() chains the pieces: it generates from a record, copies
 * the payload into a fresh ExactDescriptor, decodes that and compares field by field. The first
 * call of codecs() also binds the rows to their record types, which codec_for() relies on.
 */
#include "descriptors/codecs.h"

#include <cctype>
#include <cstdio>
#include <sstream>

#include "registry/node.h"

namespace tabrix::test {

Bytes noise(uint32_t seed, size_t n) {
    // The + 1 keeps seed 0 from giving state 0, at which xorshift would return 0 forever; seed 0
    // starts at 1.
    Rand r(seed * 2654435761u + 1);
    Bytes out(n);
    for (auto& b : out) b = uint8_t(r.next() >> 24);
    return out;
}

ExactDescriptor::ExactDescriptor(uint8_t tag, const Bytes& body) {
    d_.i_tag = tag;
    // The length is one byte, so a body must not exceed 255 bytes: 256 would give length 0. The
    // malloc below matches the free in the destructor.
    d_.i_length = uint8_t(body.size());
    if (!body.empty()) {
        d_.p_data = static_cast<uint8_t*>(std::malloc(body.size()));
        std::memcpy(d_.p_data, body.data(), body.size());
    }
}

ExactDescriptor::~ExactDescriptor() {
    std::free(d_.p_data);
    std::free(d_.p_decoded);
}

Bytes payload(const tabrix_descriptor_t* d) { return Bytes(d->p_data, d->p_data + d->i_length); }

std::string described(tabrix_descriptor_t* d, const reg::Descriptor& e) {
    if (!e.describe) return "no codec";
    reg::Node n;
    reg::Obj o(n);
    if (!e.describe(d, o)) return "null";
    std::string s;
    reg::write_json(n, s);
    return s;
}

Block zeroed(size_t size) { return Block(std::calloc(1, size)); }

Fields& Fields::text(const std::string& name, const uint8_t* p, size_t n) {
    // The length is tested before the pointer, so an empty text reads the same whether its pointer
    // is null or not.
    if (n == 0) return add(name, "");
    if (!p) return add(name, "null");
    std::string hex;
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", p[i]);
        hex += two;
    }
    return add(name, hex);
}

testing::AssertionResult compare(const Fields& a, const Fields& b) {
    const auto& x = a.items();
    const auto& y = b.items();
    // Runs to the end of the longer list, so a missing tail is reported as absent. Names are
    // checked before values, which catches lists that have gone out of step.
    for (size_t i = 0; i < x.size() || i < y.size(); ++i) {
        if (i >= x.size()) return testing::AssertionFailure() << y[i].name << ": absent != " << y[i].value;
        if (i >= y.size()) return testing::AssertionFailure() << x[i].name << ": " << x[i].value << " != absent";
        if (x[i].name != y[i].name)
            return testing::AssertionFailure() << x[i].name << " = " << x[i].value << " against " << y[i].name
                                               << " = " << y[i].value;
        if (x[i].value != y[i].value)
            return testing::AssertionFailure() << x[i].name << ": " << x[i].value << " != " << y[i].value;
    }
    return testing::AssertionSuccess();
}

std::string to_string(const Fields& f) {
    std::string out;
    for (const auto& [name, value] : f.items()) out += (out.empty() ? "" : " ") + name + "=" + value;
    return out;
}

Accepts by_length(LengthRule rule) {
    return [rule](const Bytes& b) -> std::optional<bool> { return rule(b.size()); };
}
Accepts zeros_by_length(LengthRule rule) {
    return [rule](const Bytes& b) -> std::optional<bool> {
        // One nonzero byte leaves the answer open; an empty payload reaches the rule with length
        // 0.
        for (uint8_t v : b)
            if (v) return std::nullopt;
        return rule(b.size());
    };
}
LengthRule any_length() {
    return [](size_t) { return true; };
}
LengthRule at_least(size_t n) {
    return [n](size_t l) { return l >= n; };
}
LengthRule exactly(size_t n) {
    return [n](size_t l) { return l == n; };
}
LengthRule multiple_of(size_t k, size_t lo, size_t hi) {
    // Both limits are included and k must not be 0. Length 0 is a multiple too: k 5, lo 0, hi 10
    // takes 0, 5 and 10.
    return [=](size_t l) { return l % k == 0 && l >= lo && l <= hi; };
}
std::function<Bytes(Bytes)> reserved_set(Bytes mask) {
    return [mask](Bytes b) {
        for (size_t i = 0; i < b.size() && i < mask.size(); ++i) b[i] |= mask[i];
        return b;
    };
}

std::ostream& operator<<(std::ostream& o, const Codec* c) { return o << c->name; }

namespace detail {

std::string identifier(const char* name) {
    std::string out;
    // isalnum is undefined for negative values, hence the cast. GoogleTest takes only letters,
    // digits and underscores in parameter names.
    for (const char* p = name; *p; ++p) out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
}

std::vector<uint8_t> tags_of(void* (*decode)(tabrix_descriptor_t*)) {
    std::vector<uint8_t> out;
    for (const reg::Descriptor& d : reg::descriptors())
        if (d.decode == decode) out.push_back(d.tag);
    return out;
}

}  // namespace detail

const std::vector<Codec>& codecs() {
    static const std::vector<Codec> all = [] {
        std::vector<Codec> out;
        for (auto* family : {&mpeg_codecs, &dvb_codecs, &dvb_extension_codecs, &user_private_codecs, &dvb_private_codecs,
                              &atsc_codecs, &isdb_codecs})
            for (Codec& c : family()) out.push_back(std::move(c));
        return out;
    }();
    static const bool bound = [] {
        // Done once the table is in its final place, since bind stores the address of the row. If
        // two rows share a record type, the later one wins.
        for (const Codec& c : all) c.bind(&c);
        return true;
    }();
    (void)bound;
    return all;
}

std::vector<const Codec*> all_codecs() {
    std::vector<const Codec*> out;
    for (const Codec& c : codecs()) out.push_back(&c);
    return out;
}

std::vector<const Codec*> generating_codecs() {
    std::vector<const Codec*> out;
    for (const Codec& c : codecs())
        if (c.generates()) out.push_back(&c);
    return out;
}

std::string codec_name(const testing::TestParamInfo<const Codec*>& info) { return info.param->name; }

std::vector<Bytes> decodable_payloads(const Codec& c) {
    std::vector<Bytes> out = {c.valid};
    for (const WireRow& w : c.wire)
        if (w.way != Way::generate) out.push_back(w.payload);
    Rand r(c.tag());
    for (const RecordRow& row : c.records) {
        for (unsigned n : row.counts) {
            // Has to outlive generate(), as the record may point into its blocks.
            Texts t;
            Block x = zeroed(c.record_size());
            row.make(x.get(), r, n, t);
            if (Generated g = c.generate(x.get(), false)) out.push_back(payload(g.get()));
        }
    }
    return out;
}

testing::AssertionResult round_trip(const Codec& c, void* x) {
    Generated d = c.generate(x, false);
    if (!d) return testing::AssertionFailure() << "generator refused";
    if (d->i_tag != c.tag()) return testing::AssertionFailure() << "tag " << +d->i_tag;
    if (d->p_decoded) return testing::AssertionFailure() << "decoded form attached without b_duplicate";
    // Decoding a copy of the payload makes the decoder parse the bytes. The copy also releases the
    // decoded record, so it must live until the comparison is done.
    ExactDescriptor again(d->i_tag, payload(d.get()));
    const void* y = c.decode(again);
    if (!y) return testing::AssertionFailure() << "generated descriptor refused by the decoder";
    return c.same(x, y);
}

}  // namespace tabrix::test
