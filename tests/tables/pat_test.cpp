// PAT: delivery, the empty-table rule, the body, and the generator's
// section layout; and the gathering steps every family shares, shown on
// the PAT.
#include <gtest/gtest.h>

#include "support/tables.h"

using namespace tabrix::test;

namespace {

using Entries = std::vector<std::pair<int, int>>;

// Each entry takes four bytes: the program number, then three reserved bits set to one and a
// 13-bit PID. Program 1 on PID 0x100 becomes 00 01 E1 00. A PID above 0x1FFF would spill into the
// reserved bits.
Bytes pat_payload(const Entries& entries) {
    Bytes b;
    for (auto [number, pid] : entries)
        b.insert(b.end(), {uint8_t(number >> 8), uint8_t(number), uint8_t(0xE0 | pid >> 8), uint8_t(pid)});
    return b;
}

// The transport stream id travels in the extension field of the section header.
tabrix_psi_section_t* pat_section(uint16_t ts_id, uint8_t version, uint8_t number, uint8_t last, const Entries& entries,
                                  bool current_next = true) {
    return build_section({.table_id = 0x00, .extension = ts_id, .version = version, .current_next = current_next,
                          .number = number, .last_number = last},
                         pat_payload(entries));
}

// A PAT decoder on PID 0 with what it delivers.
struct PatDecoder : Decoder<tabrix_pat_t> {
    PatDecoder() : Decoder(0, tabrix_pat_attach, tabrix_pat_detach) {}
    // The cast needs the generic record at the start of the PAT decoder structure. The pointer is
    // null once the decoder is detached, so call this only while it is attached.
    tabrix_pat_decoder_t* decoder() const { return reinterpret_cast<tabrix_pat_decoder_t*>(h.get()->p_decoder); }
};

TEST(Pat, DeliversEachVersionOnceWithItsProgramsInOrder) {
    PatDecoder d;
    // Program number 0 is the network PID entry and is kept like the others; what drops {7, 0} is
    // its PID, not its number.
    const Entries entries = {{0, 0x10}, {1, 0x100}, {7, 0}, {2, 0x200}};
    d.send(pat_section(0x437, 3, 0, 0, entries));
    ASSERT_EQ(d.got.size(), 1u);
    // The PID-0 entry is not a program.
    EXPECT_EQ(view(d.got[0]), (PatView{0x437, 3, true, {{0, 0x10}, {1, 0x100}, {2, 0x200}}}));
    EXPECT_TRUE(d.decoder()->head.b_current_valid);

    d.h.clear();
    d.send(pat_section(0x437, 3, 0, 0, entries));
    EXPECT_EQ(d.got.size(), 1u);
    EXPECT_TRUE(d.h.saw("derozavid debug (PAT decoder): ignoring already decoded section 0"));
    // Another current_next_indicator is another version.
    d.send(pat_section(0x437, 3, 0, 0, entries, false));
    ASSERT_EQ(d.got.size(), 2u);
    EXPECT_FALSE(d.got[1].b_current_next);
}

TEST(Pat, TableWithoutProgramsIsDeliveredOnlyAfterOneWithPrograms) {
    PatDecoder d;
    // First PAT empty, then one with only PID-0 entries: neither is delivered
    // and neither counts as decoded, so the repeat is collected again.
    for (const Entries& e : {Entries{}, Entries{{1, 0}, {2, 0}}, Entries{}}) {
        // The messages are cleared in each round, so "already decoded" could only come from the
        // section just sent.
        d.h.clear();
        d.send(pat_section(1, 4, 0, 0, e));
        EXPECT_TRUE(d.got.empty());
        EXPECT_FALSE(d.decoder()->head.b_current_valid);
        EXPECT_FALSE(d.h.saw("ignoring already decoded"));
        EXPECT_EQ(d.decoder()->p_building_pat, nullptr);
    }
    // This has version 4 like the empty tables before it. It is delivered only because they left
    // no valid current version behind.
    d.send(pat_section(1, 4, 0, 0, {{1, 0x100}}));
    ASSERT_EQ(d.got.size(), 1u);
    // Once a version was delivered, a new version without programs is too.
    d.send(pat_section(1, 5, 0, 0, {}));
    ASSERT_EQ(d.got.size(), 2u);
    EXPECT_EQ(view(d.got[1]), (PatView{1, 5, true, {}}));
    d.h.clear();
    d.send(pat_section(1, 5, 0, 0, {}));
    EXPECT_EQ(d.got.size(), 2u);
    EXPECT_TRUE(d.h.saw("ignoring already decoded section 0"));
}

TEST(Pat, TrailingPartialEntryIsNotAProgram) {
    // 1 to 3 bytes after the last whole entry, followed by the CRC_32.
    for (size_t extra : {1u, 2u, 3u}) {
        PatDecoder d;
        Bytes payload = pat_payload({{1, 0x100}});
        // These bytes look like the start of program 5. A decoder that read on past the payload
        // would take the missing bytes from the CRC_32 and report a false program.
        const Bytes partial = {0x00, 0x05, 0xE1};
        payload.insert(payload.end(), partial.begin(), partial.begin() + long(extra));
        d.send(build_section({.table_id = 0x00, .extension = 9}, payload));
        ASSERT_EQ(d.got.size(), 1u) << extra;
        EXPECT_EQ(view(d.got[0]).programs, (Entries{{1, 0x100}})) << extra;
    }
}

// ------------------------------------------------------------ gathering

// Three sections of one version, one program each.
tabrix_psi_section_t* three_sections(uint8_t version = 1) {
    // Programs 10, 11 and 12 sit in sections 0, 1 and 2, so the order of the delivered programs
    // shows the order in which the sections were joined.
    return chain({pat_section(5, version, 0, 2, {{10, 0x100}}), pat_section(5, version, 1, 2, {{11, 0x101}}),
                  pat_section(5, version, 2, 2, {{12, 0x102}})});
}

TEST(Gather, SectionsOutOfOrderAreDeliveredOnceInSectionOrder) {
    PatDecoder d;
    Sections list(three_sections());
    d.feed.send_one(nth(list.get(), 2));
    d.feed.send_one(nth(list.get(), 0));
    EXPECT_TRUE(d.got.empty());
    d.feed.send_one(nth(list.get(), 1));
    ASSERT_EQ(d.got.size(), 1u);
    EXPECT_EQ(view(d.got[0]).programs, (Entries{{10, 0x100}, {11, 0x101}, {12, 0x102}}));
    // Delivery has to leave neither sections nor a table under construction, or the next version
    // would start on top of old data.
    EXPECT_EQ(d.decoder()->head.p_sections, nullptr);
    EXPECT_EQ(d.decoder()->p_building_pat, nullptr);
    // The whole version again: only "already decoded" messages.
    d.h.clear();
    d.feed.send(list.get());
    EXPECT_EQ(d.got.size(), 1u);
    EXPECT_EQ(d.h.count("ignoring already decoded section"), 3u);
    EXPECT_FALSE(d.h.saw("error"));
}

TEST(Gather, ChangedKeyFieldRestartsCollectionWithTheNewSection) {
    struct Case {
        const char* what;
        tabrix_psi_section_t* (*changed)();
        const char* message;
        Entries delivered;  // once the changed table's section 1 follows
    } cases[] = {
        {"version", [] { return pat_section(5, 2, 0, 1, {{20, 0x200}}); },
         "derozavid error (PAT decoder): 'version_number' differs whereas no discontinuity has occured",
         {{20, 0x200}, {21, 0x201}}},
        {"ts_id", [] { return pat_section(6, 1, 0, 1, {{20, 0x200}}); },
         "derozavid error (PAT decoder): 'transport_stream_id' differs whereas no TS discontinuity has occured",
         {{20, 0x200}, {21, 0x201}}},
        {"last_section_number", [] { return pat_section(5, 1, 0, 1, {{20, 0x200}}); },
         "derozavid error (PAT decoder): 'last_section_number' differs whereas no discontinuity has occured",
         {{20, 0x200}, {21, 0x201}}},
    };
    // Each case changes one key field while section 0 of 3 is held. The new table has two
    // sections, so its section 0 must be kept as the start of the new collection for a single
    // further section to complete it.
    for (const Case& c : cases) {
        PatDecoder d;
        // Section 0 of a table of 3 (last 2), version 1, ts_id 5.
        d.send(pat_section(5, 1, 0, 2, {{10, 0x100}}));
        d.send(c.changed());
        EXPECT_TRUE(d.h.saw(c.message)) << c.what;
        EXPECT_EQ(d.h.count("differs"), 1u) << c.what;
        ASSERT_NE(d.decoder()->p_building_pat, nullptr) << c.what;
        // Section 1 takes its id and version from the table now being built. In the ts_id case
        // these are 6 and 1, so it matches only if the restart adopted the new fields.
        tabrix_psi_section_t* s1 = pat_section(d.decoder()->p_building_pat->i_ts_id, d.decoder()->p_building_pat->i_version,
                                               1, 1, {{21, 0x201}});
        d.send(s1);
        ASSERT_EQ(d.got.size(), 1u) << c.what;
        EXPECT_EQ(view(d.got[0]).programs, c.delivered) << c.what;
    }
}

TEST(Gather, ChangedFieldsWithTheDeliveredVersionAreIgnored) {
    PatDecoder d;
    d.send(pat_section(5, 1, 0, 0, {{10, 0x100}}));
    ASSERT_EQ(d.got.size(), 1u);
    d.h.clear();
    // With a version delivered and nothing being collected, the repeat check comes before the
    // comparison of key fields. Neither section restarts anything or reports a difference while
    // the version stays 1.
    d.send(pat_section(6, 1, 0, 0, {{20, 0x200}}));  // other ts_id, same version
    d.send(pat_section(5, 1, 0, 3, {{20, 0x200}}));  // other last_section_number
    EXPECT_EQ(d.got.size(), 1u);
    EXPECT_EQ(d.h.count("ignoring already decoded section 0"), 2u);
}

TEST(Gather, RepeatedSectionNumberReplacesTheEarlierCopy) {
    PatDecoder d;
    d.send(pat_section(5, 1, 0, 1, {{10, 0x100}}));
    // The second copy has the same key fields and number but another program, so program 30 in the
    // result proves that the later copy won.
    d.send(pat_section(5, 1, 0, 1, {{30, 0x300}}));
    EXPECT_TRUE(d.h.saw("derozavid debug (PAT decoder): overwrite section number 0"));
    d.send(pat_section(5, 1, 1, 1, {{11, 0x101}}));
    ASSERT_EQ(d.got.size(), 1u);
    EXPECT_EQ(view(d.got[0]).programs, (Entries{{30, 0x300}, {11, 0x101}}));
}

TEST(Gather, TransportDiscontinuityRestartsCollection) {
    PatDecoder d;
    Sections list(three_sections());
    d.feed.send_one(nth(list.get(), 0));
    d.feed.send_one(nth(list.get(), 1));
    // The jump in the counter is seen with the next packet, the one that brings section 2. Without
    // it that section would complete the table.
    d.feed.skip_counter();
    d.feed.send_one(nth(list.get(), 2));
    EXPECT_TRUE(d.h.saw("TS discontinuity"));
    EXPECT_TRUE(d.got.empty());  // sections 0 and 1 were dropped
    // The PAT decoder clears the flag when it restarts, so one gap costs one collection and the
    // sections that follow can gather normally.
    EXPECT_FALSE(d.decoder()->head.b_discontinuity);
    d.feed.send(list.get());
    ASSERT_EQ(d.got.size(), 1u);
    // After a discontinuity the delivered version counts no longer.
    d.feed.skip_counter();
    d.feed.send(list.get());
    EXPECT_EQ(d.got.size(), 2u);
    EXPECT_EQ(view(d.got[1]), view(d.got[0]));
}

TEST(Gather, DetachWhileCollectingReleasesEverything) {
    PatDecoder d;
    Sections list(three_sections());
    // Leaving out section 1 keeps the table incomplete, so both the table under construction and
    // the stored sections exist when the decoder is detached.
    d.feed.send_in_order(list.get(), {0, 2});
    ASSERT_NE(d.decoder()->p_building_pat, nullptr);
    ASSERT_NE(d.decoder()->head.p_sections, nullptr);
    tabrix_pat_detach(d.h);  // the leak checker sees what would stay
    EXPECT_EQ(d.h.get()->p_decoder, nullptr);
}

TEST(Gather, WrongTableIsDropped) {
    PatDecoder d;
    // The payload is a well-formed PAT body, so the table_id is the only reason to refuse the
    // section.
    d.send(build_section({.table_id = 0x02, .extension = 1}, pat_payload({{1, 0x100}})));
    EXPECT_TRUE(d.got.empty());
    EXPECT_TRUE(d.h.saw("derozavid debug (PAT decoder): ignoring section (table_id == 0x02 expected 0x00)"));
    EXPECT_EQ(d.decoder()->p_building_pat, nullptr);
}

// ------------------------------------------------------------ generating

TEST(PatGenerate, ProgramsPerSection) {
    // A section holds at most 253 programs: 9 + 4 * 253 = 1021, the largest section_length a PAT
    // may have. A limit of 0, below 0 or above 253 falls back to that, so 300 programs split into
    // 253 and 47. No programs still gives one empty section.
    struct Case {
        int programs, max_pps;
        std::vector<int> per_section;
    } cases[] = {
        {300, 0, {253, 47}}, {300, 254, {253, 47}}, {300, -1, {253, 47}}, {253, 253, {253}},
        {5, 2, {2, 2, 1}},   {0, 0, {0}},           {3, 1, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        Handle h;
        tabrix_pat_t* pat = tabrix_pat_new(0x1234, 7, true);
        // No program gets PID 0, since the decoder would leave that entry out and the comparison
        // after the round trip would fail.
        for (int i = 0; i < c.programs; ++i) tabrix_pat_program_add(pat, uint16_t(i), uint16_t(i ? 0x20 + i : 0x10));
        Sections list(tabrix_pat_sections_generate(h, pat, c.max_pps));
        ASSERT_EQ(section_count(list.get()), c.per_section.size()) << c.programs << "/" << c.max_pps;
        size_t i = 0;
        for (const tabrix_psi_section_t* s = list.get(); s; s = s->p_next, ++i) {
            EXPECT_EQ(s->i_number, i);
            EXPECT_EQ(s->i_last_number, c.per_section.size() - 1);
            // The 9 counts the five header bytes after the length field and the four of the
            // CRC_32; 47 programs give 9 + 188 = 197.
            EXPECT_EQ(s->i_length, 9 + 4 * c.per_section[i]);
            EXPECT_TRUE(tabrix_ValidPSISection(const_cast<tabrix_psi_section_t*>(s)));
        }
        // Back through packets and the decoder.
        PatDecoder d;
        d.feed.send(list.get());
        // A fresh decoder does not deliver a first table without programs, so here the correct
        // result of the round trip is nothing.
        if (c.programs == 0) {
            EXPECT_TRUE(d.got.empty());
        } else {
            ASSERT_EQ(d.got.size(), 1u);
            EXPECT_EQ(view(d.got[0]), view(*pat));
        }
        EXPECT_TRUE(h.messages.empty());
        tabrix_pat_delete(pat);
    }
}

TEST(PatGenerate, WireLayout) {
    tabrix_pat_t* pat = tabrix_pat_new(0x0437, 3, false);
    tabrix_pat_program_add(pat, 0, 0x0010);
    tabrix_pat_program_add(pat, 0xABCD, 0x1FFF);
    Handle h;
    Sections s(tabrix_pat_sections_generate(h, pat, 0));
    tabrix_pat_delete(pat);
    const Bytes b = section_bytes(s.get());
    // The last four bytes are the CRC_32 and are left out. The length 0x11 is 9 + 4 * 2 = 17, and
    // 0xC6 is two reserved bits, version 3 shifted left by one, and a current_next bit of 0. PID
    // 0x1FFF with its reserved bits fills both bytes with FF.
    EXPECT_EQ(Bytes(b.begin(), b.end() - 4),
              (Bytes{0x00, 0xB0, 0x11, 0x04, 0x37, 0xC6, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x10, 0xAB, 0xCD, 0xFF, 0xFF}));
}

}  // namespace
