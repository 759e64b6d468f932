// RST: its own section check, every section delivered by itself, the entry
// layout, and the one-section generator.
#include <gtest/gtest.h>

#include "support/tables.h"

using namespace tabrix::test;

namespace {

// The attach call needs no extra argument here, so it is handed to the base class directly, with
// PID 0x13.
struct RstDecoder : Decoder<tabrix_rst_t> {
    RstDecoder() : Decoder(0x13, tabrix_rst_attach, tabrix_rst_detach) {}
};

// The last byte is passed whole, reserved bits included. The decoder keeps its low 3 bits: 0xFA
// reads as status 2, 0xFC as 4.
Bytes entry(uint16_t ts, uint16_t onid, uint16_t sid, uint16_t eid, uint8_t status_byte) {
    return {uint8_t(ts >> 8), uint8_t(ts),   uint8_t(onid >> 8), uint8_t(onid), uint8_t(sid >> 8),
            uint8_t(sid),     uint8_t(eid >> 8), uint8_t(eid),   status_byte};
}
tabrix_psi_section_t* rst_section(const Bytes& payload) {
    return build_section({.table_id = 0x71, .syntax = false}, payload);
}

TEST(Rst, EntriesInWireOrderAndPartialTailIgnored) {
    // An entry takes 9 bytes, so the 8-byte tail in the second case is one short and yields no
    // event. An empty payload still delivers a table, without events.
    struct Case {
        Bytes payload;
        std::vector<RstEventView> events;
    } cases[] = {
        {cat({entry(0x1238, 0x5493, 0x5634, 0xA673, 0xFA), entry(1, 2, 3, 4, 0x01)}),
         {{0x1238, 0x5493, 0x5634, 0xA673, 2}, {1, 2, 3, 4, 1}}},
        {cat({entry(1, 2, 3, 4, 0xFC), Bytes(8, 0x55)}), {{1, 2, 3, 4, 4}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        RstDecoder d;
        d.send(rst_section(c.payload));
        ASSERT_EQ(d.got.size(), 1u);
        EXPECT_EQ(view(d.got[0]), c.events);
    }
}

TEST(Rst, EverySectionIsDeliveredEvenRepeatedOrAfterAGap) {
    RstDecoder d;
    const Bytes payload = entry(1, 2, 3, 4, 0xFC);
    // These sections use the short form, which has no version field to tell a repeat from news, so
    // identical bytes must be delivered each time.
    d.send(rst_section(payload));
    d.send(rst_section(payload));
    d.feed.skip_counter();
    d.send(rst_section(payload));
    ASSERT_EQ(d.got.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(view(d.got[i]), (std::vector<RstEventView>{{1, 2, 3, 4, 4}}));
    EXPECT_FALSE(d.h.saw("ignoring already decoded"));
}

TEST(Rst, OwnSectionCheck) {
    RstDecoder d;
    d.send(build_section({.table_id = 0x71, .syntax = true}, entry(1, 2, 3, 4, 0xFC)));
    EXPECT_TRUE(d.h.saw("derozavid error (RST decoder): invalid section (section_syntax_indicator != 0)"));
    d.send(build_section({.table_id = 0x70, .syntax = false}, entry(1, 2, 3, 4, 0xFC)));
    // The two table_id values are searched for separately, which leaves the wording between them
    // free.
    ASSERT_TRUE(d.h.saw("derozavid error (RST decoder): "));
    EXPECT_TRUE(d.h.saw("0x70"));
    EXPECT_TRUE(d.h.saw("0x71"));
    EXPECT_TRUE(d.got.empty());
    // Clearing the log keeps the refusals out of the last check. The decoder must still work after
    // them; the header fields a short section lacks are logged as 0, with current as 1.
    d.h.clear();
    d.send(rst_section(entry(1, 2, 3, 4, 0xFC)));
    EXPECT_EQ(d.got.size(), 1u);
    EXPECT_TRUE(d.h.saw("derozavid debug (RST decoder): Table version  0, i_extension     0, section   0 up to   0, current 1"));
}

TEST(RstGenerate, OneShortSectionOfAtMost113Entries) {
    // 113 entries take 1017 bytes, or 1020 with the 3-byte header. One more would make 1029, over
    // 1024.
    struct Case {
        int entries;
        int written;
    } cases[] = {{0, 0}, {1, 1}, {113, 113}, {114, 113}, {300, 113}};
    for (const Case& c : cases) {
        tabrix_rst_t* rst = tabrix_rst_new();
        for (int i = 0; i < c.entries; ++i)
            tabrix_rst_event_add(rst, uint16_t(i), uint16_t(i + 1), uint16_t(i + 2), uint16_t(i + 3), uint8_t(i % 8));
        Handle h;
        Sections s(tabrix_rst_sections_generate(h, rst));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->p_next, nullptr);
        EXPECT_EQ(s->i_length, 9 * c.written);
        const Bytes b = section_bytes(s.get());
        EXPECT_EQ(b.size(), size_t(3 + 9 * c.written));
        EXPECT_EQ(b[0], 0x71);
        EXPECT_EQ(b[1] & 0xF0, 0x30);  // syntax and private indicators 0, reserved 11
        // Entries beyond the limit are dropped without a message, so the log stays empty for 114
        // and 300 too.
        EXPECT_TRUE(h.messages.empty());

        RstDecoder d;
        d.feed.send(s.get());
        ASSERT_EQ(d.got.size(), 1u);
        std::vector<RstEventView> expected = view(*rst);
        // Entries are kept from the front, so the expected list is cut to its first ones.
        expected.resize(size_t(c.written));
        EXPECT_EQ(view(d.got[0]), expected);
        tabrix_rst_delete(rst);
    }
}

TEST(RstGenerate, EntryLayout) {
    tabrix_rst_t* rst = tabrix_rst_new();
    tabrix_rst_event_add(rst, 0x1238, 0x5493, 0x5634, 0xA673, 4);
    // Out of range: only its 3 bits go out, the reserved bits stay ones.
    tabrix_rst_event_add(rst, 1, 2, 3, 4, 9);
    Handle h;
    Sections s(tabrix_rst_sections_generate(h, rst));
    // The sections are read after the table is deleted, so they must not refer to its memory.
    tabrix_rst_delete(rst);
    // The length 0x12 is 18, two entries with no CRC. Status 9 is 1001 in binary; its low 3 bits
    // give 1, hence 0xF8 | 1 = 0xF9.
    EXPECT_EQ(section_bytes(s.get()), (Bytes{0x71, 0x30, 0x12, 0x12, 0x38, 0x54, 0x93, 0x56, 0x34, 0xA6, 0x73, 0xFC,
                                             0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0xF9}));
}

}  // namespace
