// The body the NIT and the BAT share (first descriptor loop, then the
// transport stream loop): its generation with the fit rules and its decoding
// of bad input, run for both families.
#include <gtest/gtest.h>

#include "support/si.h"

using namespace tabrix::test;

namespace {

struct Nit {
    using table_t = tabrix_nit_t;
    using ts_t = tabrix_nit_ts_t;
    using ptr_t = NitPtr;
    static constexpr const char* generator = "NIT generator";
    static constexpr const char* encoder = "NIT generator";
    static constexpr uint8_t table_id = 0x41;  // the generator's argument
    static constexpr uint8_t byte1 = 0xB0;     // private_indicator 0
    // Generated under i_network_id; i_extension and i_table_id are not used.
    static ptr_t make(uint16_t id) { return ptr_t(tabrix_nit_new(0x40, 0x9999, id, 4, true)); }
    static tabrix_psi_section_t* generate(tabrix_t* h, table_t* t) { return tabrix_nit_sections_generate(h, t, 0x41); }
    static void decode(table_t* t, tabrix_psi_section_t* s) { tabrix_nit_sections_decode(t, s); }
    static void first_add(table_t* t, uint8_t tag, uint8_t len, const uint8_t* data) {
        tabrix_nit_descriptor_add(t, tag, len, data);
    }
    static ts_t* ts_add(table_t* t, uint16_t id, uint16_t onid) { return tabrix_nit_ts_add(t, id, onid); }
    static void ts_descriptor_add(ts_t* ts, uint8_t tag, uint8_t len, const uint8_t* data) {
        tabrix_nit_ts_descriptor_add(ts, tag, len, data);
    }
};

struct Bat {
    using table_t = tabrix_bat_t;
    using ts_t = tabrix_bat_ts_t;
    using ptr_t = BatPtr;
    static constexpr const char* generator = "BAT generator";
    static constexpr const char* encoder = "BAT encoder";
    static constexpr uint8_t table_id = 0x4a;
    static constexpr uint8_t byte1 = 0xF0;  // private_indicator 1
    // i_table_id is not used: every BAT is written as 0x4a.
    static ptr_t make(uint16_t id) { return ptr_t(tabrix_bat_new(0x4b, id, 4, true)); }
    static tabrix_psi_section_t* generate(tabrix_t* h, table_t* t) { return tabrix_bat_sections_generate(h, t); }
    static void decode(table_t* t, tabrix_psi_section_t* s) { tabrix_bat_sections_decode(t, s); }
    static void first_add(table_t* t, uint8_t tag, uint8_t len, const uint8_t* data) {
        tabrix_bat_bouquet_descriptor_add(t, tag, len, data);
    }
    static ts_t* ts_add(table_t* t, uint16_t id, uint16_t onid) { return tabrix_bat_ts_add(t, id, onid); }
    static void ts_descriptor_add(ts_t* ts, uint8_t tag, uint8_t len, const uint8_t* data) {
        tabrix_bat_ts_descriptor_add(ts, tag, len, data);
    }
};

template <class F>
class TsLoop : public ::testing::Test {};
using Families = ::testing::Types<Nit, Bat>;
TYPED_TEST_SUITE(TsLoop, Families);

// A table with first-loop descriptors and entries of the given body sizes.
template <class F>
typename F::ptr_t table_of(const std::vector<size_t>& first, const std::vector<std::vector<size_t>>& entries) {
    typename F::ptr_t t = F::make(0x3344);
    for (size_t n : first) {
        const Bytes d = descriptor_bytes(0x40, n, 1);
        F::first_add(t.get(), d[0], d[1], d.data() + 2);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        typename F::ts_t* ts = F::ts_add(t.get(), uint16_t(100 + i), uint16_t(7000 + i));
        for (size_t n : entries[i]) {
            const Bytes d = descriptor_bytes(0x41, n, uint8_t(i));
            F::ts_descriptor_add(ts, d[0], d[1], d.data() + 2);
        }
    }
    return t;
}

template <class F>
typename F::ptr_t decode_alone(tabrix_psi_section_t* s) {
    typename F::ptr_t t = F::make(0);
    tabrix_psi_section_t* next = s->p_next;
    s->p_next = nullptr;
    F::decode(t.get(), s);
    s->p_next = next;
    return t;
}

// Checks what every generated section has in common: size, CRC_32, header.
template <class F>
void check_sections(const tabrix_psi_section_t* first) {
    const size_t n = section_count(first);
    size_t number = 0;
    for (const tabrix_psi_section_t* p = first; p; p = p->p_next, ++number) {
        const Bytes b = section_bytes(p);
        EXPECT_LE(b.size(), 1024u) << "section " << number;
        EXPECT_TRUE(tabrix_ValidPSISection(const_cast<tabrix_psi_section_t*>(p)));
        EXPECT_EQ(b[0], F::table_id);
        EXPECT_EQ(b[1] & 0xF0, F::byte1);
        EXPECT_EQ(b[3] << 8 | b[4], 0x3344);
        EXPECT_EQ(b[6], number);
        EXPECT_EQ(b[7], n - 1);
    }
}

uint16_t length12(const Bytes& b, size_t at) {
    EXPECT_EQ(b[at] & 0xF0, 0xF0) << "reserved bits at " << at;
    return uint16_t((b[at] & 0x0f) << 8 | b[at + 1]);
}

TYPED_TEST(TsLoop, EmptyTableAndEntryLayout) {
    using F = TypeParam;
    Handle h;
    typename F::ptr_t empty = table_of<F>({}, {});
    Sections s(F::generate(h, empty.get()));
    ASSERT_EQ(section_count(s.get()), 1u);
    EXPECT_EQ(s->i_length, 13);
    const Bytes b = section_bytes(s.get());
    EXPECT_EQ(Bytes(b.begin(), b.end() - 4),
              (Bytes{F::table_id, uint8_t(F::byte1 | 0x00), 0x0D, 0x33, 0x44, 0xC9, 0, 0, 0xF0, 0x00, 0xF0, 0x00}));
    check_sections<F>(s.get());

    // An entry with descriptors of 3 and 4 body bytes: 11 descriptor bytes.
    typename F::ptr_t one = table_of<F>({2}, {{3, 4}});
    Sections t(F::generate(h, one.get()));
    const Bytes w = section_bytes(t.get());
    EXPECT_EQ(length12(w, 8), 4);
    EXPECT_EQ(length12(w, 14), 6 + 11);
    EXPECT_EQ(Bytes(w.begin() + 16, w.begin() + 22), (Bytes{0, 100, 0x1B, 0x58, 0xF0, 0x0B}));
    typename F::ptr_t back = decode_alone<F>(t.get());
    EXPECT_EQ(facts_of(*back)["transport_streams"], facts_of(*one)["transport_streams"]);
    EXPECT_EQ(descriptor_wire(*back), descriptor_wire(*one));
    EXPECT_TRUE(h.messages.empty());
}

// First-loop descriptors fill sections in order, without a message; each
// section they fill is closed with an empty transport stream loop, and the
// entries follow in the last one. The descriptor that would end at the very
// last byte leaves no room for that loop length and goes on.
TYPED_TEST(TsLoop, FirstLoopSpillsOverSections) {
    using F = TypeParam;
    Handle h;
    typename F::ptr_t t = table_of<F>({255, 255, 255, 237, 255, 255, 255, 237, 100}, {{5}, {}});
    Sections s(F::generate(h, t.get()));
    check_sections<F>(s.get());
    std::vector<size_t> per_section;
    for (tabrix_psi_section_t* p = s.get(); p; p = p->p_next) {
        const Bytes b = section_bytes(p);
        const size_t n = length12(b, 8);
        const size_t loop = length12(b, 10 + n);
        EXPECT_EQ(12 + n + loop + 4, b.size());
        EXPECT_EQ(loop, p->p_next ? 0u : 2u * 6 + 7);
        per_section.push_back(tags(decode_alone<F>(p)->p_first_descriptor).size());
    }
    EXPECT_EQ(per_section, (std::vector<size_t>{3, 3, 3}));
    typename F::ptr_t back = F::make(0);
    F::decode(back.get(), s.get());
    EXPECT_EQ(facts_of(*back)["descriptors"], facts_of(*t)["descriptors"]);
    EXPECT_EQ(facts_of(*back)["transport_streams"], facts_of(*t)["transport_streams"]);
    EXPECT_EQ(descriptor_wire(*back), descriptor_wire(*t));
    EXPECT_TRUE(h.messages.empty());
}

TYPED_TEST(TsLoop, EntryFitRules) {
    using F = TypeParam;
    struct Case {
        const char* what;
        std::vector<size_t> first;
        std::vector<std::vector<size_t>> entries;  // descriptor body sizes
        std::vector<std::vector<int>> sections;    // entries per section
        std::vector<size_t> kept;                  // descriptors decoded per entry
        size_t errors;
    };
    std::vector<Case> cases = {
        {"all in one", {}, {{10, 20}, {}, {30}}, {{0, 1, 2}}, {2, 0, 1}, 0},
        {"the walk stops before a descriptor", {}, {{255, 255, 255}, {100, 200, 50}}, {{0}, {1}}, {3, 3}, 0},
        // Only the last descriptor passes the end: the entry still moves whole.
        {"the last descriptor does not fit", {}, {{255, 255, 255}, {100, 200}}, {{0}, {1}}, {3, 2}, 0},
        {"after first-loop descriptors", {200}, {{255, 255, 255}, {100}}, {{0}, {1}}, {3, 1}, 0},
        {"a section filled to its last byte", {}, {{255, 255, 255, 229}, {}}, {{0}, {1}}, {4, 0}, 0},
        {"too big for any section, first", {}, {{255, 255, 255, 255, 255}}, {{0}}, {3}, 1},
        {"too big for any section, not first", {}, {{10}, {255, 255, 255, 255, 255}}, {{0, 1}}, {1, 3}, 1},
    };
    Case many{"many entries", {}, {}, {}, {}, 0};
    for (int i = 0; i < 100; ++i) {
        many.entries.push_back({40, 20});  // 70 bytes each: 14 to a section
        many.kept.push_back(2);
        if (i % 14 == 0) many.sections.emplace_back();
        many.sections.back().push_back(i);
    }
    cases.push_back(many);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Handle h;
        typename F::ptr_t t = table_of<F>(c.first, c.entries);
        Sections s(F::generate(h, t.get()));
        ASSERT_EQ(section_count(s.get()), c.sections.size());
        check_sections<F>(s.get());
        std::vector<size_t> kept;
        size_t number = 0;
        for (tabrix_psi_section_t* p = s.get(); p; p = p->p_next, ++number) {
            const Bytes b = section_bytes(p);
            // A section started for an entry has no first-loop descriptors.
            if (number > 0) {
                EXPECT_EQ(length12(b, 8), 0);
            }
            std::vector<int> ids;
            typename F::ptr_t one = decode_alone<F>(p);
            for (auto* ts = one->p_first_ts; ts; ts = ts->p_next) {
                ids.push_back(ts->i_ts_id - 100);
                EXPECT_EQ(ts->i_orig_network_id, ts->i_ts_id + 6900);
                kept.push_back(tags(ts->p_first_descriptor).size());
            }
            EXPECT_EQ(ids, c.sections[number]) << "section " << number;
        }
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(h.count(std::string("derozavid debug (") + F::generator +
                          "): create a new section to carry more TS descriptors"),
                  c.sections.size() - 1);
        EXPECT_EQ(h.count(std::string("derozavid error (") + F::generator + "): unable to carry all the TS descriptors"),
                  c.errors);
    }
}

// A table that needs more than 256 sections: reported, nothing returned,
// nothing leaked.
TYPED_TEST(TsLoop, MoreThan256SectionsIsRefused) {
    using F = TypeParam;
    Handle h;
    std::vector<size_t> first(257 * 4, 240);
    typename F::ptr_t t = table_of<F>(first, {});
    EXPECT_EQ(F::generate(h, t.get()), nullptr);
    EXPECT_TRUE(h.saw(std::string("derozavid error (") + F::encoder + "): the table needs more than 256 sections"));
}

// Bodies on the wire.
Bytes len12(size_t n) { return {uint8_t(0xF0 | (n >> 8)), uint8_t(n)}; }
Bytes entry(uint16_t id, const Bytes& descriptors, int length = -1) {
    return cat({{uint8_t(id >> 8), uint8_t(id), 0x00, 0x01}, len12(length < 0 ? descriptors.size() : size_t(length)),
                descriptors});
}

TYPED_TEST(TsLoop, BadBodies) {
    using F = TypeParam;
    const Bytes d1 = descriptor_bytes(0x48, {1, 2});
    const Bytes d2 = descriptor_bytes(0x49, {3});
    const nlohmann::json none = nlohmann::json::array();
    struct Case {
        const char* what;
        Bytes body;
        nlohmann::json first;    // first-loop tags
        nlohmann::json entries;  // [ts_id, tags] each
    } cases[] = {
        {"well formed", cat({len12(4), d1, len12(15), entry(1, d2), entry(2, {})}), {0x48}, {{1, {0x49}}, {2, none}}},
        // The descriptors wholly inside the payload are read; no entry is.
        {"first loop past the payload", cat({len12(0xfff), d1, d2, {0x50, 9, 1}}), {0x48, 0x49}, none},
        {"no transport_stream_loop_length", cat({len12(4), d1}), {0x48}, none},
        {"half a transport_stream_loop_length", cat({len12(4), d1, {0xF0}}), {0x48}, none},
        {"transport stream loop past the payload", cat({len12(0), len12(0xfff), entry(1, d2), entry(2, {})}), none,
         {{1, {0x49}}, {2, none}}},
        // The entry's descriptors are read up to the payload end, and no
        // further entry since the walk left the transport stream loop.
        {"entry descriptors past the transport stream loop",
         cat({len12(0), len12(6 + 4), entry(1, cat({d1, d2}), 40), entry(2, {})}), none,
         {{1, {0x48, 0x49, 0x00, 0xF0}}}},
        // The overrunning descriptor is skipped; the next entry begins where
        // it ends.
        {"a descriptor past its entry's loop", cat({len12(0), len12(6 + 4 + 6), entry(1, d1, 2), entry(2, d2)}), none,
         {{1, none}, {2, {0x49}}}},
        {"a trailing partial entry", cat({len12(0), len12(11), entry(1, {}), {0, 2, 0, 1, 0xF0}}), none, {{1, none}}},
        {"an empty payload", {}, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sections s(build_section({.table_id = F::table_id == 0x4a ? uint8_t(0x4a) : uint8_t(0x40)}, c.body));
        // What lies past the payload would read as descriptors and entries.
        for (uint8_t* p = s->p_payload_end; p < s->p_data + 3 + s->i_length + 64; ++p) *p = 0x99;
        typename F::ptr_t t = F::make(0);
        F::decode(t.get(), s.get());
        nlohmann::json entries = nlohmann::json::array();
        for (auto* ts = t->p_first_ts; ts; ts = ts->p_next) entries.push_back({ts->i_ts_id, tags(ts->p_first_descriptor)});
        EXPECT_EQ(nlohmann::json(tags(t->p_first_descriptor)), c.first);
        EXPECT_EQ(entries, c.entries);
    }
    // A payload that ends before it starts is empty.
    Sections s(build_section({.table_id = 0x40}, {}));
    s->p_payload_end = s->p_payload_start - 2;
    typename F::ptr_t t = F::make(0);
    F::decode(t.get(), s.get());
    EXPECT_EQ(t->p_first_descriptor, nullptr);
    EXPECT_EQ(t->p_first_ts, nullptr);
}

}  // namespace
