// BAT: the round trip through packets on the PID it shares with the SDTs,
// and what its gathering does of its own: one table_id, the bouquet_id as a
// key field, the demultiplexer's discontinuity flag.
#include <gtest/gtest.h>

#include "support/si.h"

using namespace tabrix::test;

namespace {

// Exercises BAT generation, gathering and attachment on a demultiplexer that also receives SDT
// sections. Hand-made sections go in by three routes: as packets through a packetizer, as sections
// through tabrix_Demux, or straight into the gather function when the demultiplexer's own routing
// would get in the way. Completed tables end up in the bats vector of SiDemux. As a section's
// transport stream id is derived from its number, the ids in a delivered table tell which sections
// it was built from and in what order.
Bytes bat_body(uint16_t ts_id) {
    // F0 03 announces 3 bytes of bouquet descriptors (47 01 'b'). F0 06 announces a 6-byte
    // transport stream loop: the id, the original network id 1, and F0 00 for no descriptors.
    // Changing the contents means adjusting both lengths.
    return {0xF0, 0x03, 0x47, 0x01, 'b', 0xF0, 0x06, uint8_t(ts_id >> 8), uint8_t(ts_id), 0x00, 0x01, 0xF0, 0x00};
}

tabrix_psi_section_t* bat_section(uint16_t bouquet_id, uint8_t number, uint8_t last, uint8_t version = 1,
                                  uint8_t table_id = 0x4a) {
    // Section 0 carries ts_id 10, section 1 carries 11, and so on.
    return build_section({.table_id = table_id, .extension = bouquet_id, .version = version, .number = number,
                          .last_number = last, .private_indicator = true},
                         bat_body(uint16_t(10 + number)));
}

// The callback data has to point to a SiDemux, since the cast is unchecked.
void keep(void* p, tabrix_bat_t* t) { static_cast<SiDemux*>(p)->bats.emplace_back(t); }

std::vector<int> ts_ids(const tabrix_bat_t& t) {
    std::vector<int> out;
    for (auto* ts = t.p_first_ts; ts; ts = ts->p_next) out.push_back(ts->i_ts_id);
    return out;
}

TEST(BatRoundTrip, ThroughPacketsOnTheSdtPid) {
    Handle gen;
    BatPtr bat(tabrix_bat_new(0x4a, 0x5005, 17, false));
    const Bytes name = descriptor_bytes(0x47, {'b', 'q'});
    tabrix_bat_bouquet_descriptor_add(bat.get(), name[0], name[1], name.data() + 2);
    // Each entry takes 6 fixed bytes, a 2-byte descriptor header and i % 13 body bytes. That makes
    // 120 * 8 + 705 = 1665 bytes, too many for one section of at most 1024.
    for (int i = 0; i < 120; ++i) {
        tabrix_bat_ts_t* ts = tabrix_bat_ts_add(bat.get(), uint16_t(i), uint16_t(i * 3));
        const Bytes d = descriptor_bytes(0x41, size_t(i % 13), uint8_t(i));
        tabrix_bat_ts_descriptor_add(ts, d[0], d[1], d.data() + 2);
    }
    Sections b(tabrix_bat_sections_generate(gen, bat.get()));
    // The interleaving below needs a second section, or there would be nothing to send after the
    // SDT.
    ASSERT_GT(section_count(b.get()), 1u);
    SdtPtr sdt(tabrix_sdt_new(0x42, 0x0101, 2, true, 9));
    tabrix_sdt_service_add(sdt.get(), 1, true, true, 4, false);
    Sections s(tabrix_sdt_sections_generate(gen, sdt.get()));
    // An SDT section between the BAT's sections.
    tabrix_psi_section_t* rest = b->p_next;
    // Cuts the list after its first section, so that packetizing b stops there and the SDT can go
    // in between.
    b->p_next = nullptr;
    tabrix_packetizer_t pz;
    // One packetizer serves all three lists, which keeps the continuity counter running across
    // them; separate ones would look like lost packets on the shared PID.
    tabrix_packetizer_init(&pz, 0x11);
    Bytes ts;
    for (const tabrix_psi_section_t* list : {b.get(), s.get(), rest}) {
        const Bytes p = packetize(pz, list);
        ts.insert(ts.end(), p.begin(), p.end());
    }
    // Joined again so that b owns the whole list and releases the rest with it.
    b->p_next = rest;
    SiDemux d;
    push_all(d, ts);
    ASSERT_EQ(d.bats.size(), 1u);
    ASSERT_EQ(d.sdts.size(), 1u);
    EXPECT_EQ(facts_of(*d.bats[0]), facts_of(*bat));
    EXPECT_EQ(descriptor_wire(*d.bats[0]), descriptor_wire(*bat));
    EXPECT_EQ(facts_of(*d.sdts[0]), facts_of(*sdt));
    EXPECT_EQ(d.facts[0]["table"], "SDT");  // complete before the BAT
}

TEST(BatGather, DeliveredOnceThenIgnored) {
    SiDemux d;
    tabrix_Demux(d, bat_section(7, 0, 0));
    ASSERT_EQ(d.bats.size(), 1u);
    EXPECT_EQ(d.bats[0]->i_extension, 7);
    tabrix_Demux(d, bat_section(7, 0, 0));
    EXPECT_EQ(d.bats.size(), 1u);
    EXPECT_TRUE(d.h.saw("derozavid debug (BAT decoder): ignoring already decoded section 0"));
    // One table_id only, whatever the key the decoder was attached under.
    tabrix_decoder_t* rec = tabrix_demuxGetSubDec(d.demux(), 0x4a, 7)->p_decoder;
    // Calls the gather function directly, because the demultiplexer would route table_id 0x42
    // elsewhere. Version 2 has not been decoded yet, so the table_id is the reason for the
    // refusal.
    tabrix_bat_sections_gather(d, rec, bat_section(7, 0, 0, 2, 0x42));
    EXPECT_TRUE(d.h.saw("derozavid debug (BAT decoder): ignoring section (table_id == 0x42 expected 0x4a)"));
    EXPECT_EQ(d.bats.size(), 1u);
}

TEST(BatGather, KeyFieldsRestartCollection) {
    struct Case {
        uint16_t bouquet_id;
        uint8_t version, last;
        const char* message;
    } cases[] = {
        {8, 1, 1, "derozavid error (BAT decoder): 'bouquet_id' differs whereas no TS discontinuity has occured"},
        {7, 2, 1, "derozavid error (BAT decoder): 'version_number' differs whereas no discontinuity has occured"},
        {7, 1, 2, "derozavid error (BAT decoder): 'last_section_number' differs whereas no discontinuity has occured"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SiDemux d;
        ASSERT_TRUE(tabrix_bat_attach(d, 0x4a, 7, &keep, &d));
        tabrix_decoder_t* rec = tabrix_demuxGetSubDec(d.demux(), 0x4a, 7)->p_decoder;
        // The gather function is called directly here too: a section with bouquet_id 8 would not
        // be routed to the decoder attached under 7.
        tabrix_bat_sections_gather(d, rec, bat_section(7, 0, 1));
        tabrix_bat_sections_gather(d, rec, bat_section(c.bouquet_id, 1, c.last, c.version));
        EXPECT_TRUE(d.h.saw(c.message));
        // The old section 0 is gone: the new one completes the new table.
        tabrix_bat_sections_gather(d, rec, bat_section(c.bouquet_id, 0, c.last, c.version));
        // With last section 1, the new sections 1 and 0 make a whole table. With last section 2,
        // section 2 is still outstanding and nothing may be delivered.
        if (c.last == 1) {
            ASSERT_EQ(d.bats.size(), 1u);
            EXPECT_EQ(d.bats[0]->i_extension, c.bouquet_id);
            EXPECT_EQ(d.bats[0]->i_version, c.version);
            EXPECT_EQ(ts_ids(*d.bats[0]), (std::vector<int>{10, 11}));
        } else {
            EXPECT_TRUE(d.bats.empty());
        }
    }
}

// The BAT follows the demultiplexer's flag: a lost packet restarts the
// collection of the first subtable that gets a section after it.
TEST(BatGather, DiscontinuityOfTheDemultiplexer) {
    SiDemux d;
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x11);
    push_all(d, packetize(pz, Sections(bat_section(7, 0, 1)).get()));
    // Moves the 4-bit counter on by two, modulo 16, so the next packet does not follow the
    // previous one.
    pz.i_continuity_counter = uint8_t((pz.i_continuity_counter + 2) & 0x0f);
    push_all(d, packetize(pz, Sections(bat_section(7, 1, 1)).get()));
    EXPECT_TRUE(d.bats.empty());
    // The flag is down again once a section has gone through, so a later subtable does not restart
    // for the same loss.
    EXPECT_FALSE(d.demux()->head.b_discontinuity);
    // Section 1 was kept when the collection restarted, so repeating section 0 is enough to
    // complete the table.
    push_all(d, packetize(pz, Sections(bat_section(7, 0, 1)).get()));
    ASSERT_EQ(d.bats.size(), 1u);
    EXPECT_EQ(ts_ids(*d.bats[0]), (std::vector<int>{10, 11}));
}

TEST(BatAttach, MessagesAndPreconditions) {
    SiDemux d;
    EXPECT_TRUE(tabrix_bat_attach(d, 0x4a, 0x0102, &keep, &d));
    EXPECT_FALSE(tabrix_bat_attach(d, 0x4a, 0x0102, &keep, &d));
    EXPECT_TRUE(d.h.saw("derozavid error (BAT decoder): Already a decoder for (table_id == 0x4a,extension == 0x102)"));
    tabrix_bat_detach(d, 0x4a, 0x0103);
    EXPECT_TRUE(d.h.saw("derozavid error (BAT Decoder): No such BAT decoder (table_id == 0x4a,extension == 0x103)"));
    // Section 0 of 0..1 leaves the decoder holding an unfinished table when it is detached.
    tabrix_Demux(d, bat_section(0x0102, 0, 1));
    tabrix_bat_detach(d, 0x4a, 0x0102);  // with a table half collected
    EXPECT_EQ(tabrix_demuxGetSubDec(d.demux(), 0x4a, 0x0102), nullptr);

    Handle bare;
    EXPECT_DEATH(tabrix_bat_attach(bare, 0x4a, 1, &keep, nullptr), "p_tabrix->p_decoder");
    EXPECT_DEATH(tabrix_bat_init(nullptr, 0, 0, 0, false), "p_bat");
    // The death test runs its block in a child process, so the changes to d do not reach this one.
    // Section 0 of 0 completes a table at once, which calls for the callback that was given as
    // null.
    EXPECT_DEATH(
        {
            d.refuse = {0x4a};
            tabrix_bat_attach(d, 0x4a, 9, nullptr, nullptr);
            tabrix_Demux(d, bat_section(9, 0, 0));
        },
        "p_bat_decoder->pf_bat_callback");
}

}  // namespace
