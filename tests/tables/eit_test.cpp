// EIT: generation and decoding through the packetizer and the
// demultiplexer, section sizes, the segment-aware completion, restarts and
// malformed bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <ostream>
#include <set>

#include "support/eit_tot_sis.h"

using namespace tabrix::test;

namespace {

// A descriptor of the given tag and body length whose body counts up.
Bytes descriptor(uint8_t tag, uint8_t len) {
    Bytes d = {tag, len};
    for (unsigned i = 0; i < len; ++i) d.push_back(uint8_t(i));
    return d;
}

void add_descriptor(tabrix_eit_event_t* ev, uint8_t tag, uint8_t len) {
    const Bytes d = descriptor(tag, len);
    ASSERT_NE(tabrix_eit_event_descriptor_add(ev, tag, len, d.data() + 2), nullptr);
}

std::vector<const tabrix_eit_event_t*> events_of(const tabrix_eit_t* t) {
    std::vector<const tabrix_eit_event_t*> out;
    for (const tabrix_eit_event_t* e = t->p_first_event; e; e = e->p_next) out.push_back(e);
    return out;
}

std::vector<int> event_ids(const tabrix_eit_t* t) {
    std::vector<int> out;
    for (const tabrix_eit_event_t* e : events_of(t)) out.push_back(e->i_event_id);
    return out;
}

struct EitTable {
    tabrix_eit_t t;
    EitTable() { tabrix_eit_init(&t, 0x4e, 0x0101, 3, true, 0x0111, 0x20cb, 7, 0x4f); }
    ~EitTable() { tabrix_eit_empty(&t); }
};

// One section of a hand-made EIT.
tabrix_psi_section_t* eit_section(uint8_t table_id, uint16_t service, uint8_t version, uint8_t number, uint8_t last,
                                  const Bytes& body) {
    return build_section({.table_id = table_id, .extension = service, .version = version, .number = number,
                          .last_number = last},
                         body);
}

// The segment_last_section_number of section n's segment among the
// sections on air.
uint8_t segment_last_on_air(const std::set<uint8_t>& on_air, uint8_t n) {
    uint8_t last = n;
    for (uint8_t m : on_air)
        if (m / 8 == n / 8 && m > last) last = m;
    return last;
}

}  // namespace

TEST(Eit, RoundTripThroughTheDemultiplexer) {
    struct Case {
        const char* name;
        std::function<void(tabrix_eit_t*)> fill;
        std::vector<int> numbers;        // section_number of each section
        std::vector<int> segment_lasts;  // and its segment_last_section_number
    };
    const Case cases[] = {
        {"no events", [](tabrix_eit_t*) {}, {0}, {0}},
        // The events without a start time lead segment 0; the one at 19:00
        // is in segment 6, the segments between are empty sections.
        {"events of every kind",
         [](tabrix_eit_t* t) {
             tabrix_eit_nvod_event_add(t, 0x4b60, 0x001500, true, 0);
             tabrix_eit_event_add(t, 0xffff, 0xFFFFFFFFFFull, 0x235959, 7, true, 0);
             tabrix_eit_event_t* a = tabrix_eit_event_add(t, 0x4b2b, 0xE5E3190000ull, 0x011050, 4, false, 0);
             add_descriptor(a, 0x4d, 20);
             add_descriptor(a, 0x54, 2);
             add_descriptor(a, 0x50, 0);
         },
         {0, 8, 16, 24, 32, 40, 48},
         {0, 8, 16, 24, 32, 40, 48}},
        {"three sections",
         [](tabrix_eit_t* t) {
             // 12 + 4 * 257 bytes each: three fit in a section, a fourth does not.
             for (uint16_t id = 1; id <= 9; ++id) {
                 tabrix_eit_event_t* ev = tabrix_eit_event_add(t, id, 0xE5E3000000ull + id, 0x000100, 1, false, 0);
                 for (uint8_t k = 0; k < 4; ++k) add_descriptor(ev, uint8_t(0x80 + k), 255);
             }
         },
         {0, 1, 2},
         {2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EitTable src;
        c.fill(&src.t);
        DemuxRig rig;
        Sections s(tabrix_eit_sections_generate(rig.h, &src.t, 0x50));
        ASSERT_EQ(section_count(s.get()), c.numbers.size());
        std::vector<int> numbers, segment_lasts;
        for (const tabrix_psi_section_t* p = s.get(); p; p = p->p_next) {
            const Bytes b = section_bytes(p);
            EXPECT_LE(b.size(), 4094u);
            EXPECT_EQ(b[0], 0x50);
            EXPECT_EQ(b[1] & 0xf0, 0xf0);  // syntax, private (reserved_future_use) and reserved bits
            numbers.push_back(b[6]);
            EXPECT_EQ(b[7], c.numbers.back());
            segment_lasts.push_back(b[12]);
        }
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(segment_lasts, c.segment_lasts);
        rig.push(s.get());

        ASSERT_EQ(rig.eits.size(), 1u);
        const tabrix_eit_t* got = rig.eits[0].get();
        EXPECT_EQ(got->i_table_id, 0x50);
        EXPECT_EQ(got->i_extension, 0x0101);
        EXPECT_EQ(got->i_version, 3);
        EXPECT_TRUE(got->b_current_next);
        EXPECT_EQ(got->i_ts_id, 0x0111);
        EXPECT_EQ(got->i_network_id, 0x20cb);
        EXPECT_EQ(got->i_segment_last_section_number, c.segment_lasts[0]);
        EXPECT_EQ(got->i_last_table_id, 0x4f);
        const auto want = events_of(&src.t), have = events_of(got);
        ASSERT_EQ(have.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(have[i]->i_event_id, want[i]->i_event_id);
            EXPECT_EQ(have[i]->i_start_time, want[i]->i_start_time);
            EXPECT_EQ(have[i]->i_duration, want[i]->i_duration);
            EXPECT_EQ(have[i]->i_running_status, want[i]->i_running_status);
            EXPECT_EQ(have[i]->b_free_ca, want[i]->b_free_ca);
            EXPECT_EQ(have[i]->b_nvod, want[i]->b_nvod);
            const Bytes d = descriptor_list_bytes(want[i]->p_first_descriptor);
            EXPECT_EQ(descriptor_list_bytes(have[i]->p_first_descriptor), d);
            EXPECT_EQ(have[i]->i_descriptors_length, d.size());
        }
        EXPECT_FALSE(rig.h.saw("error"));
    }
}

TEST(Eit, GeneratedSizes) {
    // Without events: one section of 18 bytes; segment_last_section_number
    // becomes 0 whatever the table holds.
    {
        EitTable src;
        Handle h;
        Sections s(tabrix_eit_sections_generate(h, &src.t, 0x4e));
        ASSERT_EQ(section_count(s.get()), 1u);
        const Bytes b = section_bytes(s.get());
        ASSERT_EQ(b.size(), 18u);
        EXPECT_EQ((b[1] & 0x0f) << 8 | b[2], 15);
        EXPECT_EQ(Bytes(b.begin() + 8, b.begin() + 14), (Bytes{0x01, 0x11, 0x20, 0xcb, 0x00, 0x4f}));
    }
    // One event of 4076 bytes fills a section to exactly 4094 bytes; one
    // byte more and its last descriptor no longer fits: the event is
    // written without it, in the section it goes to (present/following
    // and schedule alike; a section holding no event is not left empty).
    for (const uint8_t table_id : {0x4e, 0x50}) {
        for (const uint8_t last_len : {207, 208}) {
            SCOPED_TRACE(int(last_len));
            SCOPED_TRACE(int(table_id));
            EitTable src;
            tabrix_eit_event_t* ev = tabrix_eit_event_add(&src.t, 1, 0xE5E3000000ull, 0x000100, 4, false, 0);
            for (int k = 0; k < 15; ++k) add_descriptor(ev, 0x80, 255);
            add_descriptor(ev, 0x81, last_len);
            Handle h;
            Sections s(tabrix_eit_sections_generate(h, &src.t, table_id));
            ASSERT_EQ(section_count(s.get()), 1u);
            const Bytes b = section_bytes(s.get());
            EXPECT_EQ(b[6], 0);
            EXPECT_EQ(b[7], 0);
            EXPECT_EQ(b[12], 0);
            if (last_len == 207) {
                EXPECT_EQ(b.size(), 4094u);
                EXPECT_FALSE(h.saw("too many descriptors"));
            } else {
                EXPECT_EQ(b.size(), 18u + 12 + 15 * 257);
                EXPECT_EQ((b[24] & 0x0f) << 8 | b[25], 15 * 257);  // descriptors_loop_length of what was written
                EXPECT_TRUE(h.saw("derozavid error (EIT generator): too many descriptors in event, unable to carry "
                                  "all the descriptors"));
            }
        }
    }
}

namespace {

// A start time on day `day` of the schedule (MJD 0xE5E3 + day) at hh:mm.
uint64_t at(int day, int hh, int mm) {
    auto bcd = [](int v) { return uint64_t(v / 10 << 4 | v % 10); };
    return uint64_t(0xE5E3 + day) << 24 | bcd(hh) << 16 | bcd(mm) << 8;
}

// The sections of a list, each as (section_number, segment_last_section_number,
// event_ids), and their last_section_number (-1 when they differ).
struct Laid {
    int number, segment_last;
    std::vector<int> ids;
    bool operator==(const Laid&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Laid& l) {
    os << "section " << l.number << " (segment_last " << l.segment_last << "):";
    for (int id : l.ids) os << ' ' << id;
    return os;
}
std::vector<Laid> laid_out(const tabrix_psi_section_t* s, int& last) {
    std::vector<Laid> out;
    last = s ? s->i_last_number : -1;
    for (; s; s = s->p_next) {
        const Bytes b = section_bytes(s);
        Laid l{b[6], b[12], {}};
        if (b[7] != last) last = -1;
        for (size_t pos = 14; pos + 12 <= b.size() - 4;) {
            l.ids.push_back(b[pos] << 8 | b[pos + 1]);
            pos += 12 + ((b[pos + 10] & 0x0f) << 8 | b[pos + 11]);
        }
        out.push_back(l);
    }
    return out;
}

}  // namespace

// The layout the generator gives a table: schedules in segments of three
// hours by start time, present/following in sections 0 and 1, a fixed split
// as recorded; each generated table decoded back whole, and a decoded
// table generated again to the same bytes.
TEST(Eit, SectionLayouts) {
    struct Ev {
        uint16_t id;
        uint64_t start;
        bool big = false;  // 12 + 15 * 257 bytes: one to a section
        uint8_t section = 0;
    };
    struct Case {
        const char* name;
        uint8_t table_id;
        std::vector<Ev> events;
        // The sections holding events (and, for a fixed split, every one);
        // any other must be the empty first section of its segment.
        std::vector<Laid> want;
        int last = 0;
        const char* error = nullptr;
        uint16_t first_day = 0;
        bool fixed = false;
        std::vector<uint8_t> segment_lasts = {};  // of a fixed split, last_section_number is `last`
    };
    const uint16_t d0 = 0xE5E3;
    std::vector<Ev> full, overfull;
    for (uint16_t i = 1; i <= 9; ++i) (i <= 8 ? full : overfull).push_back({i, at(0, 6, 5 * i), true});
    overfull.insert(overfull.begin(), full.begin(), full.end());
    const Case cases[] = {
        // Segment 0 sorted by start time, 1 and 6 keeping their list order.
        {"events across segments and days", 0x50,
         {{1, at(0, 1, 0)}, {2, at(0, 4, 30)}, {3, at(0, 0, 15)}, {4, at(1, 23, 59)}, {5, at(3, 21, 0)},
          {6, at(0, 1, 0)}},
         {{0, 0, {3, 1, 6}}, {8, 8, {2}}, {120, 120, {4}}, {248, 248, {5}}}, 248},
        {"the first day given, table 0x51", 0x51, {{2, at(7, 22, 0)}, {1, at(4, 0, 0)}},
         {{0, 0, {1}}, {248, 248, {2}}}, 248, nullptr, d0},
        {"table 0x52 from its earliest event", 0x52, {{1, at(10, 3, 0)}, {2, at(11, 0, 0)}},
         {{8, 8, {1}}, {64, 64, {2}}}, 64},
        {"other transport stream", 0x60, {{1, at(2, 12, 0)}, {2, at(0, 0, 0)}}, {{0, 0, {2}}, {160, 160, {1}}}, 160},
        {"a full segment", 0x50, full,
         {{16, 23, {1}}, {17, 23, {2}}, {18, 23, {3}}, {19, 23, {4}}, {20, 23, {5}}, {21, 23, {6}}, {22, 23, {7}},
          {23, 23, {8}}},
         23},
        {"an over-full segment refused", 0x50, overfull, {}, 0,
         "derozavid error (EIT generator): segment 2 of table_id 0x50 needs more than 8 sections"},
        {"an empty table", 0x50, {}, {{0, 0, {}}}, 0},
        {"an event past the table's four days refused", 0x50, {{1, at(0, 0, 0)}, {7, at(4, 0, 0)}}, {}, 0,
         "derozavid error (EIT generator): event 7 starts outside the four days of table_id 0x50", d0},
        {"an event before the first day refused", 0x51, {{7, at(3, 23, 59)}}, {}, 0,
         "derozavid error (EIT generator): event 7 starts outside the four days of table_id 0x51", d0},
        {"an undated event leads segment 0", 0x50, {{1, at(0, 7, 0)}, {2, 0xfffff000u}, {3, at(0, 0, 0)}},
         {{0, 0, {2, 3}}, {16, 16, {1}}}, 16},
        {"present/following", 0x4e, {{1, at(0, 7, 0)}, {2, at(0, 8, 0)}}, {{0, 1, {1}}, {1, 1, {2}}}, 1},
        {"present only", 0x4f, {{1, at(0, 7, 0)}}, {{0, 0, {1}}}, 0},
        {"present/following of three events refused", 0x4e, {{1, at(0, 7, 0)}, {2, at(0, 8, 0)}, {3, at(0, 9, 0)}},
         {}, 0, "derozavid error (EIT generator): a present/following table carries two events at most"},
        // Start times play no part: the split is the one recorded.
        {"fixed split", 0x50,
         {{1, at(2, 0, 0), false, 0}, {2, at(0, 0, 0), false, 0}, {3, at(0, 0, 0), false, 1},
          {4, at(0, 0, 0), false, 9}, {5, at(0, 0, 0), false, 0x18}},
         {{0, 1, {1, 2}}, {1, 1, {3}}, {8, 9, {}}, {9, 9, {4}}, {16, 16, {}}, {24, 25, {5}}, {25, 25, {}}}, 25,
         nullptr, 0, true, {1, 9, 0x10, 0x19}},
        {"fixed split, events listed out of section order", 0x50,
         {{3, at(0, 0, 0), false, 1}, {1, at(2, 0, 0), false, 0}, {5, at(0, 0, 0), false, 0x18},
          {2, at(0, 0, 0), false, 0}, {4, at(0, 0, 0), false, 9}},
         {{0, 1, {1, 2}}, {1, 1, {3}}, {8, 9, {}}, {9, 9, {4}}, {16, 16, {}}, {24, 25, {5}}, {25, 25, {}}}, 25,
         nullptr, 0, true, {1, 9, 0x10, 0x19}},
        {"fixed split, following only", 0x4e, {{1, at(0, 0, 0), false, 1}}, {{0, 1, {}}, {1, 1, {1}}}, 1, nullptr, 0,
         true, {1}},
        {"fixed split, an event past last_section_number refused", 0x50, {{1, at(0, 0, 0), false, 2}}, {}, 1,
         "derozavid error (EIT generator): event 1 goes to section 2, past last_section_number 1", 0, true, {1}},
        {"fixed split, a section too small for its events refused", 0x50,
         {{1, at(0, 0, 0), true, 0}, {2, at(0, 0, 0), true, 0}}, {}, 0,
         "derozavid error (EIT generator): section 0 cannot hold its events (7734 bytes)", 0, true, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EitTable src;
        src.t.i_first_day = c.first_day;
        src.t.b_fixed_split = c.fixed;
        src.t.i_last_section_number = uint8_t(c.last);
        std::copy(c.segment_lasts.begin(), c.segment_lasts.end(), src.t.i_segment_last_section_numbers);
        for (const Ev& e : c.events) {
            tabrix_eit_event_t* ev = tabrix_eit_event_add(&src.t, e.id, e.start, 0x000100, 4, false, 0);
            ASSERT_NE(ev, nullptr);
            ev->i_section_number = e.section;
            if (e.big)
                for (int k = 0; k < 15; ++k) add_descriptor(ev, 0x80, 255);
        }
        DemuxRig rig;
        Sections s(tabrix_eit_sections_generate(rig.h, &src.t, c.table_id));
        if (c.error) {
            EXPECT_EQ(s.get(), nullptr);
            EXPECT_TRUE(rig.h.saw(c.error)) << rig.h.messages.size();
            continue;
        }
        ASSERT_NE(s.get(), nullptr);
        int last = -1;
        const std::vector<Laid> laid = laid_out(s.get(), last);
        EXPECT_EQ(last, c.last);
        std::vector<Laid> with_events;
        std::vector<int> segments;
        for (const Laid& l : laid) {
            if (std::find(c.want.begin(), c.want.end(), l) != c.want.end())
                with_events.push_back(l);
            else
                EXPECT_TRUE(l.ids.empty() && l.number % 8 == 0 && l.segment_last == l.number) << l;
            if (segments.empty() || segments.back() != l.number / 8) segments.push_back(l.number / 8);
        }
        EXPECT_EQ(with_events, c.want);
        if (!c.fixed) {  // every segment up to the last one's, none skipped
            std::vector<int> all(size_t(c.last / 8 + 1));
            std::iota(all.begin(), all.end(), 0);
            EXPECT_EQ(segments, all);
        }
        EXPECT_FALSE(rig.h.saw("error"));

        // Decoded back: the whole table, every event in its section.
        rig.push(s.get());
        ASSERT_EQ(rig.eits.size(), 1u);
        const tabrix_eit_t* got = rig.eits[0].get();
        EXPECT_TRUE(got->b_complete);
        EXPECT_TRUE(got->b_fixed_split);
        EXPECT_EQ(got->i_last_section_number, c.last);
        std::vector<std::pair<int, int>> want_events, got_events;
        for (const Laid& l : c.want)
            for (int id : l.ids) want_events.emplace_back(id, l.number);
        for (const tabrix_eit_event_t* e : events_of(got)) got_events.emplace_back(e->i_event_id, e->i_section_number);
        EXPECT_EQ(got_events, want_events);
        // And generated again from what was decoded: the same sections.
        Sections again(tabrix_eit_sections_generate(rig.h, rig.eits[0].get(), c.table_id));
        std::vector<Bytes> first_bytes, again_bytes;
        for (const tabrix_psi_section_t* p = s.get(); p; p = p->p_next) first_bytes.push_back(section_bytes(p));
        for (const tabrix_psi_section_t* p = again.get(); p; p = p->p_next) again_bytes.push_back(section_bytes(p));
        EXPECT_EQ(again_bytes, first_bytes);
    }
}

TEST(Eit, NvodMarking) {
    struct Case {
        uint64_t start;
        uint8_t running_status;
        bool nvod;
    };
    const Case cases[] = {
        {0xFFFFFFFFFFull, 0, true},
        {0xFFFFFFFFFFull, 4, false},
        {0xFFFFFFEFFFull, 0, false},  // bit 12 clear
        {0x00FFFFF000ull, 0, true},   // bits 39-32 are not looked at
        {0xE5E3190000ull, 0, false},
    };
    EitTable src;
    for (const Case& c : cases) {
        tabrix_eit_event_t* ev = tabrix_eit_event_add(&src.t, 1, c.start, 0, c.running_status, false, 0);
        ASSERT_NE(ev, nullptr);
        EXPECT_EQ(ev->b_nvod, c.nvod) << std::hex << c.start << " " << int(c.running_status);
    }
    // The NVOD reference event is written as 00 ff ff f0 00 and decodes back
    // as one.
    EitTable nvod;
    tabrix_eit_nvod_event_add(&nvod.t, 7, 0x013000, false, 0);
    DemuxRig rig;
    Sections s(tabrix_eit_sections_generate(rig.h, &nvod.t, 0x4e));
    const Bytes b = section_bytes(s.get());
    EXPECT_EQ(Bytes(b.begin() + 16, b.begin() + 21), (Bytes{0x00, 0xff, 0xff, 0xf0, 0x00}));
    rig.push(s.get());
    ASSERT_EQ(rig.eits.size(), 1u);
    ASSERT_NE(rig.eits[0]->p_first_event, nullptr);
    EXPECT_TRUE(rig.eits[0]->p_first_event->b_nvod);
    EXPECT_EQ(rig.eits[0]->p_first_event->i_start_time, 0xfffff000u);
}

// Sections arrive one by one; each carries one event whose event_id is its
// section number, and the segment_last_section_number of its segment among
// the sections on air.
TEST(Eit, SegmentAwareCompletion) {
    struct Case {
        const char* name;
        uint8_t last;
        std::set<uint8_t> on_air;
        std::vector<uint8_t> arrivals;
        int delivered_at;  // index into arrivals, -1: never
        std::vector<int> events;
        // The segment_last_section_number each arrival carries, where it
        // is not that of its segment among the sections on air.
        std::vector<uint8_t> segment_lasts = {};
    };
    const Case cases[] = {
        {"present/following from section 0", 1, {0, 1}, {0, 1}, 1, {0, 1}},
        // The first section collected is not a table by itself: section 0
        // has to come.
        {"present/following from section 1", 1, {0, 1}, {1, 0}, 1, {0, 1}},
        {"present/following from section 1, only section 1 so far", 1, {0, 1}, {1}, -1, {}},
        {"single section", 0, {0}, {0}, 0, {0}},
        {"schedule with gaps from section 0", 0x18, {0, 1, 8, 0x18}, {0, 1, 8, 0x18}, 3, {0, 1, 8, 0x18}},
        {"schedule from section 8, back to 8", 0x18, {0, 1, 8, 0x18}, {8, 0x18, 0, 1, 8}, 4, {0, 1, 8, 0x18}},
        {"schedule from section 8, then 7", 0x18, {0, 1, 7, 8, 0x18}, {8, 0x18, 0, 1, 7}, 4, {0, 1, 7, 8, 0x18}},
        // Section 7 does not exist and 8 has not come back, but every
        // segment holds its sections.
        {"every segment complete", 0x10, {0, 8, 9, 0x10}, {8, 9, 0x10, 0}, 3, {0, 8, 9, 0x10}},
        {"a segment lacks a section", 0x10, {0, 8, 9, 0x10}, {8, 0x10, 0}, -1, {}},
        {"last section never seen", 1, {0, 1}, {0, 0}, -1, {}},
        // A segment's segment_last_section_number is that of its
        // lowest-numbered section collected so far: a lower section that
        // arrives later, or one that replaces the lowest, gives the value.
        // Collection begins at the last section, so that neither the
        // carousel rule nor section 0 completes the table.
        {"segment named by its first arrival", 0x10, {}, {0x10, 9, 0, 8}, 3, {0, 8, 9, 0x10}, {0x10, 9, 0, 8}},
        {"segment named by a lower section arriving later", 0x10, {}, {0x10, 9, 0, 8}, -1, {}, {0x10, 9, 0, 10}},
        {"... then the sections it names", 0x10, {}, {0x10, 9, 0, 8, 10}, 4, {0, 8, 9, 10, 0x10},
         {0x10, 9, 0, 10, 10}},
        {"segment named by the replacement of its lowest", 0x10, {}, {0x10, 8, 0, 8}, 3, {0, 8, 0x10}, {0x10, 9, 0, 8}},
        {"a higher section arriving later does not", 0x10, {}, {0x10, 8, 0, 9}, -1, {}, {0x10, 10, 0, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemuxRig rig;
        int delivered_at = -1;
        for (size_t i = 0; i < c.arrivals.size(); ++i) {
            const uint8_t n = c.arrivals[i];
            const uint8_t segment_last =
                c.segment_lasts.empty() ? segment_last_on_air(c.on_air, n) : c.segment_lasts[i];
            Sections s(eit_section(0x50, 0x0101, 1, n, c.last,
                                   eit_body(1, 2, segment_last, 0x50, eit_event(n, 0xE5E3000000ull, 0x100, 4, false))));
            const size_t before = rig.eits.size();
            rig.push(s.get());
            if (rig.eits.size() > before && delivered_at < 0) delivered_at = int(i);
        }
        EXPECT_EQ(delivered_at, c.delivered_at);
        if (c.delivered_at >= 0) {
            ASSERT_EQ(rig.eits.size(), 1u);
            EXPECT_EQ(event_ids(rig.eits[0].get()), c.events);
        } else {
            EXPECT_TRUE(rig.eits.empty());
        }
    }
}

// A version delivered with sections missing that its headers announce
// comes again, once, when its repetitions bring them in; a complete one
// never comes twice. Sections carry one event each (event_id: version << 8
// | section number) and the segment_last_section_number of their segment
// among the sections on air.
TEST(Eit, IncompleteVersionDeliveredAgainOnceComplete) {
    struct Arrival {
        uint8_t version, number;
    };
    struct Delivery {
        size_t at;  // index into arrivals
        bool complete;
        std::vector<int> events;
    };
    struct Case {
        const char* name;
        uint8_t last;
        std::set<uint8_t> on_air;
        std::vector<Arrival> arrivals;
        std::vector<Delivery> deliveries;
    };
    const std::set<uint8_t> air = {0, 1, 8, 0x10};
    const Case cases[] = {
        {"section 1 lost in the first pass",
         0x10, air,
         {{1, 0}, {1, 8}, {1, 0x10}, {1, 0}, {1, 1}, {1, 8}, {1, 0x10}, {1, 0}, {1, 1}, {1, 8}, {1, 0x10}},
         {{2, false, {0x100, 0x108, 0x110}}, {4, true, {0x100, 0x101, 0x108, 0x110}}}},
        // Segment 1 is announced by last_section_number: its first section
        // is always sent.
        {"a whole segment lost, collection begun at section 1",
         0x10, air,
         {{1, 1}, {1, 0x10}, {1, 0}, {1, 1}, {1, 8}, {1, 0x10}, {1, 0}},
         {{2, false, {0x100, 0x101, 0x110}}, {4, true, {0x100, 0x101, 0x108, 0x110}}}},
        // The missing sections come over two passes, each losing others.
        {"two lossy passes",
         0x10, air,
         {{1, 0}, {1, 0x10}, {1, 1}, {1, 0x10}, {1, 0}, {1, 8}, {1, 0x10}},
         {{1, false, {0x100, 0x110}}, {5, true, {0x100, 0x101, 0x108, 0x110}}}},
        {"complete at once, never again",
         0x10, air,
         {{1, 0}, {1, 1}, {1, 8}, {1, 0x10}, {1, 0}, {1, 1}, {1, 8}, {1, 0x10}},
         {{3, true, {0x100, 0x101, 0x108, 0x110}}}},
        // Sections 2 to 7 and 9 to 15 are never sent: the version is
        // complete without them, as it was before.
        {"sparse schedule",
         0x10, air,
         {{1, 8}, {1, 0x10}, {1, 0}, {1, 1}, {1, 8}, {1, 0x10}, {1, 0}},
         {{3, true, {0x100, 0x101, 0x108, 0x110}}}},
        // A new version while the sections of an incomplete one are kept:
        // they go, and the new version is collected on its own (the kept
        // sections would have completed it at its section 1).
        {"a new version in between",
         0x10, air,
         {{1, 0}, {1, 8}, {1, 0x10}, {2, 0}, {2, 1}, {2, 8}, {2, 0x10}, {1, 1}},
         {{2, false, {0x100, 0x108, 0x110}}, {6, true, {0x200, 0x201, 0x208, 0x210}}}},
        {"a new version beginning with the kept one's missing number",
         0x10, air,
         {{1, 0}, {1, 8}, {1, 0x10}, {2, 1}, {2, 0}, {2, 8}, {2, 0x10}},
         {{2, false, {0x100, 0x108, 0x110}}, {6, true, {0x200, 0x201, 0x208, 0x210}}}},
        // Present/following, section 1 lost: the table collected from
        // section 0 is delivered at section 1 in the default way.
        {"present/following",
         1, {0, 1},
         {{1, 0}, {1, 0}, {1, 1}, {1, 0}, {1, 1}},
         {{2, true, {0x100, 0x101}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemuxRig rig;
        std::vector<size_t> at;
        for (size_t i = 0; i < c.arrivals.size(); ++i) {
            const auto [version, n] = c.arrivals[i];
            const uint8_t segment_last = segment_last_on_air(c.on_air, n);
            Sections s(eit_section(0x50, 0x0101, version, n, c.last,
                                   eit_body(1, 2, segment_last, 0x50,
                                            eit_event(uint16_t(version << 8 | n), 0xE5E3000000ull, 0x100, 4, false))));
            const size_t before = rig.eits.size();
            rig.push(s.get());
            ASSERT_LE(rig.eits.size(), before + 1);
            if (rig.eits.size() > before) at.push_back(i);
        }
        ASSERT_EQ(rig.eits.size(), c.deliveries.size());
        for (size_t k = 0; k < c.deliveries.size(); ++k) {
            SCOPED_TRACE("delivery " + std::to_string(k));
            EXPECT_EQ(at[k], c.deliveries[k].at);
            EXPECT_EQ(rig.eits[k]->b_complete, c.deliveries[k].complete);
            EXPECT_EQ(event_ids(rig.eits[k].get()), c.deliveries[k].events);
        }
        EXPECT_FALSE(rig.h.saw("error"));
    }
}

// A discontinuity drops the sections kept for an incomplete version: the
// version is collected afresh and delivered like a new one.
TEST(Eit, DiscontinuityDropsTheKeptSections) {
    DemuxRig rig;
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x12);
    auto ts = [&](uint8_t number, uint8_t segment_last) {
        Sections s(eit_section(0x50, 7, 1, number, 8,
                               eit_body(1, 2, segment_last, 0x50, eit_event(number, 0xE5E3000000ull, 0x100, 4, false))));
        return packetize(pz, s.get());
    };
    rig.push_ts(ts(0, 1));
    rig.push_ts(ts(8, 8));
    ASSERT_EQ(rig.eits.size(), 1u);
    EXPECT_FALSE(rig.eits[0]->b_complete);
    ts(1, 1);  // lost: the continuity counter jumps
    rig.push_ts(ts(0, 1));
    EXPECT_TRUE(rig.h.saw("TS discontinuity"));
    rig.push_ts(ts(1, 1));
    EXPECT_EQ(rig.eits.size(), 1u);  // section 8 was dropped with the rest
    rig.push_ts(ts(8, 8));
    ASSERT_EQ(rig.eits.size(), 2u);
    EXPECT_TRUE(rig.eits[1]->b_complete);
    EXPECT_EQ(event_ids(rig.eits[1].get()), (std::vector<int>{0, 1, 8}));
}

TEST(Eit, RestartsAndDeliveredVersions) {
    DemuxRig rig;
    auto push = [&](uint8_t version, uint8_t number, uint8_t last) {
        Sections s(eit_section(0x4e, 5, version, number, last,
                               eit_body(1, 2, last, 0x4e, eit_event(uint16_t(version << 8 | number), 0, 0, 1, false))));
        rig.push(s.get());
    };
    push(1, 0, 1);
    push(1, 1, 1);
    ASSERT_EQ(rig.eits.size(), 1u);
    // The same version again: ignored.
    rig.h.clear();
    push(1, 0, 1);
    push(1, 1, 1);
    EXPECT_EQ(rig.eits.size(), 1u);
    EXPECT_TRUE(rig.h.saw("derozavid debug (EIT decoder): ignoring already decoded section 0"));
    EXPECT_TRUE(rig.h.saw("derozavid debug (EIT decoder): ignoring already decoded section 1"));
    // A new version half collected, then another: the collection restarts
    // with the section that differs.
    push(2, 0, 1);
    push(3, 0, 1);
    EXPECT_TRUE(rig.h.saw("derozavid error (EIT decoder): 'version_number' differs whereas no discontinuity has "
                          "occurred"));
    push(3, 1, 1);
    ASSERT_EQ(rig.eits.size(), 2u);
    EXPECT_EQ(rig.eits[1]->i_version, 3);
    EXPECT_EQ(event_ids(rig.eits[1].get()), (std::vector<int>{0x300, 0x301}));
    // last_section_number changing within a version.
    push(4, 0, 1);
    push(4, 1, 2);
    EXPECT_TRUE(rig.h.saw("derozavid error (EIT decoder): 'last_section_number' differs whereas no discontinuity has "
                          "occured"));
    push(4, 2, 2);
    push(4, 0, 2);
    ASSERT_EQ(rig.eits.size(), 3u);
    EXPECT_EQ(event_ids(rig.eits[2].get()), (std::vector<int>{0x400, 0x401, 0x402}));
}

TEST(Eit, DiscontinuityRestartsOnlyTheFirstSubtableToSeeIt) {
    DemuxRig rig;
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x12);
    auto ts = [&](uint16_t service, uint8_t number) {
        Sections s(eit_section(0x4e, service, 0, number, 1,
                               eit_body(1, 2, 1, 0x4e, eit_event(uint16_t(service << 4 | number), 0, 0, 1, false))));
        return packetize(pz, s.get());
    };
    rig.push_ts(ts(1, 0));
    rig.push_ts(ts(2, 0));
    ts(9, 0);  // a packet lost: the continuity counter jumps
    rig.push_ts(ts(1, 1));
    EXPECT_TRUE(rig.h.saw("TS discontinuity"));
    // Service 1 started over with its section 1; service 2 did not see the
    // discontinuity and completes.
    rig.push_ts(ts(2, 1));
    ASSERT_EQ(rig.eits.size(), 1u);
    EXPECT_EQ(rig.eits[0]->i_extension, 2);
    rig.push_ts(ts(1, 0));
    ASSERT_EQ(rig.eits.size(), 2u);
    EXPECT_EQ(event_ids(rig.eits[1].get()), (std::vector<int>{0x10, 0x11}));
}

TEST(Eit, MalformedBodies) {
    struct Case {
        const char* name;
        Bytes body;
        std::vector<std::pair<int, std::vector<int>>> events;  // event_id, descriptor tags
    };
    const Bytes d4d = descriptor(0x4d, 3), d54 = descriptor(0x54, 2);
    const Case cases[] = {
        // The loop announces 200 bytes; the descriptors wholly within the
        // payload are kept.
        {"loop past the payload", eit_body(1, 2, 0, 0x4e, eit_event(1, 0, 0, 4, false, cat({d4d, d54}), 200)),
         {{1, {0x4d, 0x54}}}},
        {"last descriptor past the payload", eit_body(1, 2, 0, 0x4e, eit_event(1, 0, 0, 4, false, cat({d4d, {0x55, 9, 1}}))),
         {{1, {0x4d}}}},
        // A descriptor that overruns its loop is not kept, and the next
        // entry begins where its announced length ends.
        {"descriptor past its loop",
         eit_body(1, 2, 0, 0x4e,
                  cat({eit_event(1, 0, 0, 4, false, {0x4d, 0x0a, 1, 2, 3}), {4, 5, 6, 7, 8, 9, 10},
                       eit_event(2, 0, 0, 4, false, d54)})),
         {{1, {}}, {2, {0x54}}}},
        {"trailing bytes too few for an event",
         eit_body(1, 2, 0, 0x4e, cat({eit_event(1, 0, 0, 4, false), Bytes(11, 0xab)})), {{1, {}}}},
        {"fixed fields cut short", {0x00, 0x01, 0x00, 0x02}, {}},
        {"no payload", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemuxRig rig;
        Sections s(eit_section(0x4e, 1, 0, 0, 0, c.body));
        rig.push(s.get());
        ASSERT_EQ(rig.eits.size(), 1u);
        std::vector<std::pair<int, std::vector<int>>> got;
        for (const tabrix_eit_event_t* e : events_of(rig.eits[0].get()))
            got.emplace_back(e->i_event_id, tags(e->p_first_descriptor));
        EXPECT_EQ(got, c.events);
    }
}

TEST(Eit, OtherTablesAndAttachMessages) {
    DemuxRig rig(false);
    ASSERT_TRUE(rig.attach_eit(0x4e, 5));
    EXPECT_FALSE(rig.attach_eit(0x4e, 5));
    EXPECT_TRUE(rig.h.saw("derozavid error (EIT decoder): Already a decoder for (table_id == 0x4e,extension == 0x05)"));
    // A section of another table handed to the EIT gather function.
    tabrix_demux_subdec_t* sub =
        tabrix_demuxGetSubDec(reinterpret_cast<tabrix_demux_t*>(rig.h.get()->p_decoder), 0x4e, 5);
    ASSERT_NE(sub, nullptr);
    sub->pf_gather(rig.h, sub->p_decoder, build_section({.table_id = 0x70, .syntax = false}, Bytes(5, 0)));
    EXPECT_TRUE(rig.h.saw("derozavid debug (EIT decoder): ignoring section (table_id == 0x70 expected 0x4e)"));
    // Half collected when detached: everything is released.
    Sections s(eit_section(0x4e, 5, 0, 0, 1, eit_body(1, 2, 1, 0x4e, eit_event(1, 0, 0, 1, false, descriptor(0x4d, 9)))));
    rig.push(s.get());
    tabrix_eit_detach(rig.h, 0x4e, 5);
    tabrix_eit_detach(rig.h, 0x4e, 5);
    EXPECT_TRUE(rig.h.saw("derozavid error (EIT Decoder): No such EIT decoder (table_id == 0x4e,extension == 0x05)"));
    EXPECT_TRUE(rig.eits.empty());
}
