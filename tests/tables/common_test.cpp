// What holds for every family attached to a handle: received payloads that
// end before they start, and generators refusing tables of more than 256
// sections.
#include <gtest/gtest.h>

#include "support/tables.h"

using namespace tabrix::test;

namespace {

TEST(Decode, PayloadEndingBeforeItsStartIsEmpty) {
    // A section whose bytes would all read as entries, descriptors and
    // streams, with its payload end 4 bytes before its start.
    tabrix_psi_section_t* s = tabrix_NewPSISection(1024);
    Sections owned(s);
    for (int i = 0; i < 1024; ++i) s->p_data[i] = 0x01;
    s->p_payload_start = s->p_data + 8;
    s->p_payload_end = s->p_data + 4;

    tabrix_pat_t* pat = tabrix_pat_new(0, 0, true);
    EXPECT_FALSE(tabrix_pat_sections_decode(pat, s));
    EXPECT_EQ(pat->p_first_program, nullptr);
    tabrix_pat_delete(pat);

    tabrix_pmt_t* pmt = tabrix_pmt_new(1, 0, true, 0x100);
    tabrix_pmt_sections_decode(pmt, s);
    EXPECT_EQ(pmt->p_first_descriptor, nullptr);
    EXPECT_EQ(pmt->p_first_es, nullptr);
    tabrix_pmt_delete(pmt);

    tabrix_cat_t* cat = tabrix_cat_new(0, true);
    tabrix_cat_sections_decode(cat, s);
    EXPECT_EQ(cat->p_first_descriptor, nullptr);
    tabrix_cat_delete(cat);

    tabrix_rst_t* rst = tabrix_rst_new();
    tabrix_rst_sections_decode(rst, s);
    EXPECT_EQ(rst->p_first_event, nullptr);
    tabrix_rst_delete(rst);
}

TEST(Decode, PmtWithPayloadEndingBeforeItsStartIsDeliveredEmpty) {
    // As packet reassembly hands over a long section whose section_length
    // cannot even hold its CRC_32: the PCR_PID is not read from outside the
    // payload either.
    Decoder<tabrix_pmt_t> d(
        0x100, [](tabrix_t* h, tabrix_pmt_callback cb, void* data) { return tabrix_pmt_attach(h, 0x0102, cb, data); },
        tabrix_pmt_detach);
    tabrix_psi_section_t* s = build_section({.table_id = 0x02, .extension = 0x0102}, Bytes(12, 0x01));
    s->p_payload_end = s->p_data + 4;
    tabrix_pmt_sections_gather(d.h, s);
    ASSERT_EQ(d.got.size(), 1u);
    EXPECT_EQ(view(d.got[0]), (PmtView{0x0102, 0, true, 0, {}, {}}));
}

// A table of n sections for each generator, and what makes one more.
struct Oversize {
    const char* family;
    tabrix_psi_section_t* (*generate)(tabrix_t*, int sections);
    const char* message;
};

tabrix_psi_section_t* pat_of(tabrix_t* h, int sections) {
    tabrix_pat_t* pat = tabrix_pat_new(1, 0, true);
    for (int i = 0; i < sections; ++i) tabrix_pat_program_add(pat, uint16_t(i + 1), 0x100);
    tabrix_psi_section_t* s = tabrix_pat_sections_generate(h, pat, 1);
    tabrix_pat_delete(pat);
    return s;
}
// Three 255-byte descriptors fill a section.
tabrix_psi_section_t* pmt_of(tabrix_t* h, int sections) {
    const Bytes body(255, 0x42);
    tabrix_pmt_t* pmt = tabrix_pmt_new(1, 0, true, 0x100);
    for (int i = 0; i < 3 * sections; ++i) tabrix_pmt_descriptor_add(pmt, 0x80, 255, body.data());
    tabrix_pmt_es_add(pmt, 0x02, 0x101);
    tabrix_psi_section_t* s = tabrix_pmt_sections_generate(h, pmt);
    tabrix_pmt_delete(pmt);
    return s;
}
tabrix_psi_section_t* cat_of(tabrix_t* h, int sections) {
    const Bytes body(255, 0x42);
    tabrix_cat_t* cat = tabrix_cat_new(0, true);
    for (int i = 0; i < 3 * sections; ++i) tabrix_cat_descriptor_add(cat, 0x09, 255, body.data());
    tabrix_psi_section_t* s = tabrix_cat_sections_generate(h, cat);
    tabrix_cat_delete(cat);
    return s;
}

TEST(Generate, TablesOfMoreThan256SectionsAreRefused) {
    const Oversize cases[] = {
        {"PAT", pat_of, "derozavid error (PAT encoder): the table needs more than 256 sections"},
        {"PMT", pmt_of, "derozavid error (PMT generator): the table needs more than 256 sections"},
        {"CAT", cat_of, "derozavid error (CAT generator): the table needs more than 256 sections"},
    };
    for (const Oversize& c : cases) {
        Handle h;
        Sections full(c.generate(h, 256));
        ASSERT_EQ(section_count(full.get()), 256u) << c.family;
        EXPECT_EQ(full->i_last_number, 255) << c.family;
        EXPECT_TRUE(h.messages.empty()) << c.family;
        // One entry more: null, one message; the sections made so far are
        // released (the leak checker watches).
        EXPECT_EQ(c.generate(h, 257), nullptr) << c.family;
        ASSERT_EQ(h.messages.size(), 1u) << c.family;
        EXPECT_EQ(h.messages[0].text, c.message);
        EXPECT_EQ(h.messages[0].level, TABRIX_MSG_ERROR);
    }
}

}  // namespace
