// PMT: the program filter, the body with its malformed loops, and the
// generator's spreading of descriptors and streams over sections.
#include <gtest/gtest.h>

#include "support/tables.h"

using namespace tabrix::test;

namespace {

// PCR_PID and program_info_length.
Bytes head(uint16_t pcr_pid, uint16_t program_info_length) {
    // 0xE0 and 0xF0 set the reserved bits above a 13-bit PID and a 12-bit length. Nothing is
    // masked, so a larger value would spill into them. A length of 0x3FF becomes 0xF3 0xFF.
    return {uint8_t(0xE0 | pcr_pid >> 8), uint8_t(pcr_pid), uint8_t(0xF0 | program_info_length >> 8),
            uint8_t(program_info_length)};
}
// A stream's fixed 5 bytes.
Bytes stream(uint8_t type, uint16_t pid, uint16_t es_info_length) {
    // es_info_length is written as given, not derived from the bytes that follow, so a case can
    // declare a length that disagrees with its descriptors.
    return {type, uint8_t(0xE0 | pid >> 8), uint8_t(pid), uint8_t(0xF0 | es_info_length >> 8), uint8_t(es_info_length)};
}
Bytes desc(uint8_t tag, const Bytes& body) { return cat({{tag, uint8_t(body.size())}, body}); }

tabrix_psi_section_t* pmt_section(uint16_t program, uint8_t version, const Bytes& payload, uint8_t number = 0,
                                  uint8_t last = 0) {
    return build_section({.table_id = 0x02, .extension = program, .version = version, .number = number,
                          .last_number = last},
                         payload);
}

// tabrix_pmt_attach takes the program number between the handle and the callback, so a capturing
// lambda supplies it and gives the base class an attach call without that argument.
struct PmtDecoder : Decoder<tabrix_pmt_t> {
    explicit PmtDecoder(uint16_t program)
        : Decoder(
              0x100,
              [program](tabrix_t* h, tabrix_pmt_callback cb, void* data) { return tabrix_pmt_attach(h, program, cb, data); },
              tabrix_pmt_detach) {}
    // Exposes the decoder's internal state. The cast holds only while a PMT decoder is what is
    // attached to this handle.
    tabrix_pmt_decoder_t* decoder() const { return reinterpret_cast<tabrix_pmt_decoder_t*>(h.get()->p_decoder); }
};

// What a generated list decodes to, through packets and the decoder.
PmtView round_trip(const tabrix_psi_section_t* list, uint16_t program) {
    // A fresh decoder per call keeps earlier tables from affecting the result. gtest's fatal
    // ASSERTs need a void function, so these are EXPECTs and the empty case is handled before
    // last() is called.
    PmtDecoder d(program);
    d.feed.send(list);
    EXPECT_EQ(d.got.size(), 1u);
    EXPECT_FALSE(d.h.saw("error"));
    return d.got.empty() ? PmtView{} : view(d.got.last());
}

// Eight header bytes and two of PCR_PID come before this field, and the top four bits of byte 10
// are reserved. 0xF3 0x03 reads as 771.
uint16_t program_info_length(const tabrix_psi_section_t* s) { return uint16_t((s->p_data[10] & 0x0f) << 8 | s->p_data[11]); }

// ------------------------------------------------------------ decoding

TEST(Pmt, OtherProgramsAreIgnored) {
    PmtDecoder d(1);
    d.send(pmt_section(5, 0, cat({head(0x100, 0), stream(2, 0x101, 0)})));
    EXPECT_TRUE(d.got.empty());
    EXPECT_TRUE(d.h.saw("derozavid debug (PMT decoder): ignoring section 5 not belonging to 'program_number' 1"));
    EXPECT_FALSE(d.h.saw("error"));
    // A foreign section must leave nothing behind: no table under construction and no stored
    // section. The same decoder must then still accept its own program.
    EXPECT_EQ(d.decoder()->p_building_pmt, nullptr);
    EXPECT_EQ(d.decoder()->head.p_sections, nullptr);
    d.send(pmt_section(1, 0, cat({head(0x100, 0), stream(2, 0x101, 0)})));
    ASSERT_EQ(d.got.size(), 1u);
    EXPECT_EQ(view(d.got[0]), (PmtView{1, 0, true, 0x100, {}, {{2, 0x101, {}}}}));
}

TEST(Pmt, OtherProgramDoesNotTakeAPendingDiscontinuity) {
    PmtDecoder d(1);
    Sections own(chain({pmt_section(1, 3, cat({head(0x100, 0), stream(2, 0x101, 0)}), 0, 1),
                        pmt_section(1, 3, cat({head(0x100, 0), stream(4, 0x102, 0)}), 1, 1)}));
    d.feed.send_one(nth(own.get(), 0));
    d.feed.skip_counter();
    d.send(pmt_section(5, 0, head(0x200, 0)));  // after the gap, for another program
    // The section of program 5 is dropped without clearing the flag. If it were cleared here,
    // section 1 below would complete the table with the section 0 from before the gap.
    EXPECT_TRUE(d.decoder()->head.b_discontinuity);
    // The discontinuity is handled by the next section of this program: the
    // collection restarts, section 0 is gone.
    d.feed.send_one(nth(own.get(), 1));
    EXPECT_TRUE(d.got.empty());
    // Section 0 completes the table although it arrives after section 1. The streams come out in
    // section order, 0x101 before 0x102, not in order of arrival.
    d.feed.send_one(nth(own.get(), 0));
    ASSERT_EQ(d.got.size(), 1u);
    EXPECT_EQ(view(d.got[0]).streams, (std::vector<EsView>{{2, 0x101, {}}, {4, 0x102, {}}}));
}

TEST(Pmt, PcrPidComesFromTheFirstSection) {
    PmtDecoder d(9);
    d.send(pmt_section(9, 1, cat({head(0x1FFF, 0), stream(2, 0x101, 0)}), 0, 1));
    d.send(pmt_section(9, 1, cat({head(0x0123, 0), stream(3, 0x102, 0)}), 1, 1));
    ASSERT_EQ(d.got.size(), 1u);
    EXPECT_EQ(d.got[0].i_pcr_pid, 0x1FFF);
    EXPECT_EQ(view(d.got[0]).streams.size(), 2u);
}

TEST(Pmt, MalformedLoopsAreSkippedAndNothingIsReadBeyondThePayload) {
    const Bytes d3 = desc(0x0A, {'f', 'r', 'a'});
    // In the first case 1023 bytes are declared but 10 follow. After the descriptor, the stream's
    // bytes 0x02 0xE2 read as the start of a 226-byte descriptor, which does not fit, so no stream
    // comes out. In the second the descriptor claims 5 bytes of a 4-byte area, yet the stream is
    // still found where the area ends.
    struct Case {
        const char* what;
        Bytes payload;
        std::vector<Desc> descriptors;
        std::vector<EsView> streams;
    } cases[] = {
        {"program_info_length past the payload",
         cat({head(0x100, 0x3FF), d3, stream(2, 0x200, 0)}),
         {{0x0A, {'f', 'r', 'a'}}},
         {}},
        {"program descriptor overrunning program_info_length",
         cat({head(0x100, 4), {0x52, 0x03, 0xAA, 0xBB}, stream(2, 0x200, 0)}),
         {},
         {{2, 0x200, {}}}},
        // The walk of the stream's descriptors moves 5 bytes on, 2 past the
        // area; the next stream is read from there.
        {"stream descriptor overrunning ES_info_length",
         cat({head(0x100, 0), stream(2, 0x100, 3), {0x52, 0x03, 0xAA, 0xBB, 0xBB}, stream(4, 0x101, 0)}),
         {},
         {{2, 0x100, {}}, {4, 0x101, {}}}},
        {"ES_info_length past the payload",
         cat({head(0x100, 0), stream(2, 0x100, 0x20), d3}),
         {},
         {{2, 0x100, {{0x0A, {'f', 'r', 'a'}}}}}},
        {"stream header cut short",
         cat({head(0x100, 0), stream(2, 0x100, 0), {0x02, 0xE1, 0x01, 0xF0}}),
         {},
         {{2, 0x100, {}}}},
        {"payload shorter than its fixed fields", {0xE1, 0x00, 0xF0}, {}, {}},
    };
    for (const Case& c : cases) {
        PmtDecoder d(7);
        d.send(pmt_section(7, 0, c.payload));
        // A malformed body still yields a table, even when the payload has 3 of the 4 fixed bytes;
        // only the damaged parts are missing.
        ASSERT_EQ(d.got.size(), 1u) << c.what;
        EXPECT_EQ(view(d.got[0]).descriptors, c.descriptors) << c.what;
        EXPECT_EQ(view(d.got[0]).streams, c.streams) << c.what;
    }
}

// ------------------------------------------------------------ generating

TEST(PmtGenerate, SmallTableIsOneSectionAndComesBack) {
    tabrix_pmt_t* pmt = tabrix_pmt_new(0x0102, 5, true, 0x1FFF);
    const uint8_t body[3] = {'e', 'n', 'g'};
    tabrix_pmt_es_descriptor_add(tabrix_pmt_es_add(pmt, 0x02, 0x100), 0x0A, 3, body);
    tabrix_pmt_es_descriptor_add(tabrix_pmt_es_add(pmt, 0x04, 0x101), 0x0A, 3, body);
    Handle h;
    Sections list(tabrix_pmt_sections_generate(h, pmt));
    ASSERT_EQ(section_count(list.get()), 1u);
    // 13 bytes are fixed: 5 of header after the length field, 4 of PCR_PID and
    // program_info_length, 4 of CRC. Each stream adds 5 + 2 + 3 = 10, which gives 33, the 0x21 in
    // the bytes below.
    EXPECT_EQ(list->i_length, 33);
    const Bytes b = section_bytes(list.get());
    // The last 4 bytes, the CRC, are left out. 0xCB is two reserved ones, version 5 and the
    // current flag: 0xC0 | 5 << 1 | 1.
    EXPECT_EQ(Bytes(b.begin(), b.end() - 4),
              (Bytes{0x02, 0xB0, 0x21, 0x01, 0x02, 0xCB, 0x00, 0x00, 0xFF, 0xFF, 0xF0, 0x00,  //
                     0x02, 0xE1, 0x00, 0xF0, 0x05, 0x0A, 0x03, 'e', 'n', 'g',                 //
                     0x04, 0xE1, 0x01, 0xF0, 0x05, 0x0A, 0x03, 'e', 'n', 'g'}));
    EXPECT_EQ(round_trip(list.get(), 0x0102), view(*pmt));
    EXPECT_TRUE(h.messages.empty());
    tabrix_pmt_delete(pmt);
}

TEST(PmtGenerate, ProgramDescriptorsContinueInNewSections) {
    // In the first case three descriptors of 257 bytes end at 12 + 771 = 783. A fourth would end
    // at 1040, past the 1020 bytes that leave room for the CRC in a 1024-byte section, so the last
    // two go to the next one.
    struct Case {
        std::vector<int> lengths;      // program descriptor bodies
        std::vector<int> shares;       // program_info_length of each section
    } cases[] = {
        {{255, 255, 255, 255, 255}, {771, 514}},
        // 783 + 235 + 2 = 1020 bytes: the section is exactly full, the
        // next empty descriptor opens another.
        {{255, 255, 255, 233, 0, 0}, {1008, 2}},
        {{}, {0}},
    };
    for (const Case& c : cases) {
        tabrix_pmt_t* pmt = tabrix_pmt_new(3, 1, true, 0x100);
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            // The parentheses matter: they make lengths[i] bytes of value i, where braces would
            // list two bytes. Distinct values and tags let the round trip notice swapped
            // descriptors.
            const Bytes body(size_t(c.lengths[i]), uint8_t(i));
            tabrix_pmt_descriptor_add(pmt, uint8_t(0x80 + i), uint8_t(c.lengths[i]), body.data());
        }
        tabrix_pmt_es_add(pmt, 0x1B, 0x101);
        tabrix_pmt_es_add(pmt, 0x0F, 0x102);
        Handle h;
        Sections list(tabrix_pmt_sections_generate(h, pmt));
        ASSERT_EQ(section_count(list.get()), c.shares.size());
        size_t i = 0;
        for (const tabrix_psi_section_t* s = list.get(); s; s = s->p_next, ++i) {
            EXPECT_EQ(program_info_length(s), c.shares[i]) << i;
            EXPECT_EQ(s->i_last_number, c.shares.size() - 1);
            EXPECT_LE(3 + s->i_length, 1024);
            // The streams follow in the last section.
            const int streams = s->p_next ? 0 : 10;
            // The two streams without descriptors take 10 bytes, so the first case gives 13 + 771
            // = 784 and 13 + 514 + 10 = 537.
            EXPECT_EQ(s->i_length, 13 + c.shares[i] + streams) << i;
        }
        EXPECT_EQ(round_trip(list.get(), 3), view(*pmt));
        tabrix_pmt_delete(pmt);
    }
}

TEST(PmtGenerate, StreamsMoveToANewSectionWhenTheyDoNotFit) {
    // In the second case 150 streams end at 762 and the last needs 519 more, past 1020. In the
    // third 200 end at 1012 and the last would end at 1029. In the fourth three descriptors end at
    // 12 + 5 + 771 = 788 and a fourth would end at 1045.
    struct Case {
        const char* what;
        int plain_streams;          // streams without descriptors first
        std::vector<int> lengths;   // descriptors of the last stream
        std::vector<int> sizes;     // i_length of each section
        size_t kept;                // descriptors of the last stream that are carried
    } cases[] = {
        // 12 + 201 x 5 = 1017 bytes; a 202nd stream would end at 1022.
        {"250 streams", 249, {}, {13 + 201 * 5, 13 + 49 * 5}, 0},
        // The estimate stops with a descriptor left uncounted.
        {"descriptors left uncounted", 150, {255, 255}, {13 + 150 * 5, 13 + 5 + 514}, 2},
        // Every descriptor counted, yet the stream passes the end of the
        // section: it still moves, whole.
        {"counted but too long", 200, {10}, {13 + 200 * 5, 13 + 5 + 12}, 1},
        // More than any section holds: written where it is, cut.
        {"too long for any section", 0, {255, 255, 255, 255, 255}, {13 + 5 + 3 * 257}, 3},
    };
    for (const Case& c : cases) {
        tabrix_pmt_t* pmt = tabrix_pmt_new(4, 2, true, 0x100);
        for (int i = 0; i < c.plain_streams; ++i) tabrix_pmt_es_add(pmt, 0x03, uint16_t(0x200 + i));
        tabrix_pmt_es_t* last = tabrix_pmt_es_add(pmt, 0x06, 0x1000);
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            const Bytes body(size_t(c.lengths[i]), uint8_t(i));
            tabrix_pmt_es_descriptor_add(last, uint8_t(0x40 + i), uint8_t(c.lengths[i]), body.data());
        }
        Handle h;
        Sections list(tabrix_pmt_sections_generate(h, pmt));
        std::vector<int> sizes;
        for (const tabrix_psi_section_t* s = list.get(); s; s = s->p_next) sizes.push_back(s->i_length);
        EXPECT_EQ(sizes, c.sizes) << c.what;
        const bool moved = c.sizes.size() > 1;
        EXPECT_EQ(h.count("derozavid debug (PMT generator): create a new section to carry more ES descriptors"),
                  moved ? 1u : 0u)
            << c.what;
        // One error is expected for a cut stream, however many descriptors it loses: the last case
        // drops two.
        const bool cut = c.kept < c.lengths.size();
        EXPECT_EQ(h.count("derozavid error (PMT generator): unable to carry all the ES descriptors"), cut ? 1u : 0u)
            << c.what;

        PmtView expected = view(*pmt);
        // Only the tail of the last stream's descriptors may differ from the source table. When
        // nothing is cut, kept equals their number and the resize changes nothing.
        expected.streams.back().descriptors.resize(c.kept);
        EXPECT_EQ(round_trip(list.get(), 4), expected) << c.what;
        tabrix_pmt_delete(pmt);
    }
}

// The first stream keeps three of its five descriptors and ends at byte 788, which leaves room for
// the 9 bytes of the second. The round trip also checks that the cut stream's ES_info_length
// counts just what was written; otherwise the decoder would look for the second stream in the
// wrong place.
TEST(PmtGenerate, StreamAfterACutOneIsWrittenNormally) {
    tabrix_pmt_t* pmt = tabrix_pmt_new(4, 2, true, 0x100);
    const Bytes big(255, 0x11), small = {1, 2};
    tabrix_pmt_es_t* first = tabrix_pmt_es_add(pmt, 0x06, 0x101);
    for (int i = 0; i < 5; ++i) tabrix_pmt_es_descriptor_add(first, 0x59, 255, big.data());
    tabrix_pmt_es_descriptor_add(tabrix_pmt_es_add(pmt, 0x02, 0x102), 0x52, 2, small.data());
    Handle h;
    Sections list(tabrix_pmt_sections_generate(h, pmt));
    EXPECT_EQ(h.count("unable to carry all the ES descriptors"), 1u);
    PmtView expected = view(*pmt);
    expected.streams[0].descriptors.resize(3);
    EXPECT_EQ(round_trip(list.get(), 4), expected);
    tabrix_pmt_delete(pmt);
}

}  // namespace
