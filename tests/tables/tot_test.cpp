// TDT and TOT: generation, decoding through the demultiplexer, the
// delivery of every section, sizes and malformed sections.
#include <gtest/gtest.h>

#include "support/eit_tot_sis.h"

using namespace tabrix::test;

namespace {

constexpr uint64_t kUtc = 0xC079124500ull;  // an MJD, then 12:45:00

Bytes lto_body(uint8_t len) {
    Bytes b;
    for (unsigned i = 0; i < len; ++i) b.push_back(uint8_t(0x30 + i));
    return b;
}

// A short section of the given table_id around body bytes; a TOT gets its
// CRC_32 from the build.
tabrix_psi_section_t* short_section(uint8_t table_id, const Bytes& body) {
    return build_section({.table_id = table_id, .syntax = false}, body);
}

}  // namespace

TEST(Tot, TdtDeliveredEveryTime) {
    DemuxRig rig;
    Sections tdt(short_section(0x70, {0xC0, 0x79, 0x12, 0x45, 0x00}));
    rig.push(tdt.get());
    rig.push(tdt.get());
    ASSERT_EQ(rig.tots.size(), 2u);
    for (const Tot& t : rig.tots) {
        EXPECT_EQ(t->i_table_id, 0x70);
        EXPECT_EQ(t->i_utc_time, kUtc);
        EXPECT_EQ(t->p_first_descriptor, nullptr);
    }
    EXPECT_FALSE(rig.h.saw("ignoring already decoded"));
}

TEST(Tot, GeneratedSections) {
    struct Case {
        const char* name;
        std::vector<uint8_t> descriptor_lengths;
        Bytes head;  // the first bytes of the section
    };
    const Case cases[] = {
        {"TDT", {}, {0x70, 0x30, 0x05, 0xC0, 0x79, 0x12, 0x45, 0x00}},
        // 7 + 15 + 4 = 26; loop length 15.
        {"TOT with one local time offset descriptor", {13}, {0x73, 0x30, 26, 0xC0, 0x79, 0x12, 0x45, 0x00, 0xf0, 15}},
        // 300 descriptor bytes: section_length 311 = 0x137, loop length 0x12c.
        {"TOT with 300 descriptor bytes", {148, 148}, {0x73, 0x31, 0x37, 0xC0, 0x79, 0x12, 0x45, 0x00, 0xf1, 0x2c}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tabrix_tot_t src;
        tabrix_tot_init(&src, 0x42 /* not consulted */, 0, 0, true, kUtc);
        for (uint8_t len : c.descriptor_lengths) {
            const Bytes body = lto_body(len);
            ASSERT_NE(tabrix_tot_descriptor_add(&src, 0x58, len, body.data()), nullptr);
        }
        DemuxRig rig;
        Sections s(tabrix_tot_sections_generate(rig.h, &src));
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(section_count(s.get()), 1u);
        const Bytes b = section_bytes(s.get());
        ASSERT_GE(b.size(), c.head.size());
        EXPECT_EQ(Bytes(b.begin(), b.begin() + long(c.head.size())), c.head);
        if (!c.descriptor_lengths.empty()) {
            EXPECT_EQ(s->p_payload_end, s->p_data + b.size());  // past the CRC_32
            s->p_payload_end -= 4;
            EXPECT_TRUE(tabrix_ValidPSISection(s.get()));
            s->p_payload_end += 4;
        }
        EXPECT_FALSE(rig.h.saw("error"));

        rig.push(s.get());
        ASSERT_EQ(rig.tots.size(), 1u);
        const tabrix_tot_t& got = *rig.tots[0];
        EXPECT_EQ(got.i_table_id, c.descriptor_lengths.empty() ? 0x70 : 0x73);
        EXPECT_EQ(got.i_utc_time, kUtc);
        size_t i = 0;
        for (const tabrix_descriptor_t* d = got.p_first_descriptor; d; d = d->p_next, ++i) {
            ASSERT_LT(i, c.descriptor_lengths.size());
            EXPECT_EQ(d->i_tag, 0x58);
            EXPECT_EQ(Bytes(d->p_data, d->p_data + d->i_length), lto_body(c.descriptor_lengths[i]));
        }
        EXPECT_EQ(i, c.descriptor_lengths.size());
        tabrix_tot_empty(&src);
    }
}

TEST(Tot, DescriptorsBeyondOneSectionAreLeftOut) {
    // Header, time, loop length and CRC_32 take 14 of the 4096 bytes; 15
    // descriptors of 257 bytes and one of 225 leave 2. The next one (3
    // bytes) ends the copying: it and the empty one after it, which would
    // fit, are left out.
    tabrix_tot_t src;
    tabrix_tot_init(&src, 0x73, 0, 0, true, kUtc);
    const Bytes body = lto_body(255);
    for (int k = 0; k < 15; ++k) tabrix_tot_descriptor_add(&src, 0x58, 255, body.data());
    tabrix_tot_descriptor_add(&src, 0x59, 223, body.data());
    tabrix_tot_descriptor_add(&src, 0x5a, 1, body.data());
    tabrix_tot_descriptor_add(&src, 0x5b, 0, body.data());
    DemuxRig rig;
    Sections s(tabrix_tot_sections_generate(rig.h, &src));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(section_bytes(s.get()).size(), 4094u);
    EXPECT_TRUE(rig.h.saw("derozavid error (TDT/TOT generator): TOT does not fit into one section as it ought to be !!!"));
    rig.push(s.get());
    ASSERT_EQ(rig.tots.size(), 1u);
    std::vector<int> want(15, 0x58);
    want.push_back(0x59);
    EXPECT_EQ(tags(rig.tots[0]->p_first_descriptor), want);
    tabrix_tot_empty(&src);
}

TEST(Tot, MalformedSections) {
    struct Case {
        const char* name;
        uint8_t table_id;
        Bytes body;
        uint64_t utc;
        std::vector<int> tags;
        const char* message;  // null: no error
    };
    const Case cases[] = {
        // section_length 9: the size message; the time is that of the first
        // five payload bytes.
        {"TDT too long", 0x70, {0xC0, 0x79, 0x12, 0x45, 0x00, 1, 2, 3, 4}, kUtc, {},
         "derozavid error (TDT decoder): TDT has an invalid payload size (9 bytes) !!!"},
        // Too short to hold a time: nothing outside the section is read.
        {"TDT too short", 0x70, {0xC0, 0x79}, 0, {},
         "derozavid error (TDT decoder): TDT has an invalid payload size (2 bytes) !!!"},
        {"TOT whose last descriptor is empty and ends the loop", 0x73,
         {0xC0, 0x79, 0x12, 0x45, 0x00, 0xf0, 0x05, 0x58, 0x01, 0xaa, 0x59, 0x00}, kUtc, {0x58, 0x59}, nullptr},
        {"TOT descriptor past the payload", 0x73, {0xC0, 0x79, 0x12, 0x45, 0x00, 0xf0, 0x06, 0x58, 0x01, 0xaa, 0x59, 0x09, 1},
         kUtc, {0x58}, nullptr},
        {"TOT loop past the payload", 0x73, {0xC0, 0x79, 0x12, 0x45, 0x00, 0xff, 0xff, 0x58, 0x01, 0xaa}, kUtc, {0x58},
         nullptr},
        {"TOT without loop length", 0x73, {0xC0, 0x79, 0x12, 0x45, 0x00, 0xf0}, kUtc, {}, nullptr},
        {"TOT too short for a time", 0x73, {0xC0, 0x79, 0x12}, 0, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemuxRig rig;
        Sections s(short_section(c.table_id, c.body));
        rig.push(s.get());
        ASSERT_EQ(rig.tots.size(), 1u);
        EXPECT_EQ(rig.tots[0]->i_table_id, c.table_id);
        EXPECT_EQ(rig.tots[0]->i_utc_time, c.utc);
        EXPECT_EQ(tags(rig.tots[0]->p_first_descriptor), c.tags);
        if (c.message)
            EXPECT_TRUE(rig.h.saw(c.message));
        else
            EXPECT_FALSE(rig.h.saw("error"));
    }
}

TEST(Tot, KeyedWithExtensionZero) {
    DemuxRig rig(false);
    ASSERT_TRUE(rig.attach_tot(0x73, 5));
    EXPECT_FALSE(rig.attach_tot(0x73, 9));
    EXPECT_TRUE(
        rig.h.saw("derozavid error (TDT/TOT decoder): Already a decoder for (table_id == 0x73,extension == 0x00)"));
    // Only the TOT decoder is attached: a TDT on the PID goes nowhere, a TOT
    // reaches it.
    Sections tdt(short_section(0x70, {0xC0, 0x79, 0x12, 0x45, 0x00}));
    Sections tot(short_section(0x73, {0xC0, 0x79, 0x12, 0x45, 0x01, 0xf0, 0x00}));
    rig.push(tdt.get());
    rig.push(tot.get());
    ASSERT_EQ(rig.tots.size(), 1u);
    EXPECT_EQ(rig.tots[0]->i_utc_time, kUtc + 1);
    tabrix_tot_detach(rig.h, 0x73, 1234);
    EXPECT_FALSE(rig.h.saw("No such"));
    tabrix_tot_detach(rig.h, 0x73, 5);
    EXPECT_TRUE(
        rig.h.saw("derozavid error (TDT/TOT Decoder): No such TDT/TOT decoder (table_id == 0x73,extension == 0x00)"));
}
