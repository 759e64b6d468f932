// NIT: the round trip through packets on a demultiplexed PID and what its
// gathering does of its own: the network_id it was attached with, its own
// discontinuity flag, both table_ids.
#include <gtest/gtest.h>

#include "support/si.h"

using namespace tabrix::test;

namespace {

// A body with one network descriptor and one entry.
Bytes nit_body(uint16_t ts_id) {
    // The first F0 03 gives three bytes of network descriptors (tag 0x40, length 1, 'n'), and F0
    // 06 gives one six-byte transport stream entry with an empty descriptor loop. A change to
    // either part must change its length bytes too.
    return {0xF0, 0x03, 0x40, 0x01, 'n', 0xF0, 0x06, uint8_t(ts_id >> 8), uint8_t(ts_id), 0x00, 0x01, 0xF0, 0x00};
}

// The entry's ts_id is 10 + number, so sections 0, 1 and 2 contribute 10, 11 and 12, and a
// delivered table shows which sections it was built from and in what order.
tabrix_psi_section_t* nit_section(uint16_t network_id, uint8_t number, uint8_t last, uint8_t version = 1,
                                  uint8_t table_id = 0x40) {
    return build_section({.table_id = table_id, .extension = network_id, .version = version, .number = number,
                          .last_number = last},
                         nit_body(uint16_t(10 + number)));
}

// The user pointer is cast back without a check, so an attach that uses this callback and gets a
// table delivered must pass the SiDemux itself.
void keep(void* p, tabrix_nit_t* t) { static_cast<SiDemux*>(p)->nits.emplace_back(t); }

// The decoder record of a pair.
tabrix_decoder_t* record(SiDemux& d, uint8_t table_id, uint16_t extension) {
    // The lookup result is dereferenced at once, so the pair must already be attached. Tests that
    // expect no decoder call the lookup themselves.
    return tabrix_demuxGetSubDec(d.demux(), table_id, extension)->p_decoder;
}

std::vector<int> ts_ids(const tabrix_nit_t& t) {
    std::vector<int> out;
    for (auto* ts = t.p_first_ts; ts; ts = ts->p_next) out.push_back(ts->i_ts_id);
    return out;
}

TEST(NitRoundTrip, ThroughPacketsOnOneDemultiplexedPid) {
    Handle gen;
    // The extension is left at 0 here although the network_id is 0x3001. The decoder fills both
    // from the same section field, which is why the test sets the extension before it compares.
    NitPtr actual(tabrix_nit_new(0x40, 0, 0x3001, 9, true));
    // The sizes run from 20 to 49 and add up to 1035 bytes, more than one NIT section of at most
    // 1024 bytes can hold, so the network descriptors alone force a split.
    for (int i = 0; i < 30; ++i) {
        const Bytes name = descriptor_bytes(0x40, size_t(20 + i), uint8_t(i));
        tabrix_nit_descriptor_add(actual.get(), name[0], name[1], name.data() + 2);
    }
    for (int i = 0; i < 60; ++i) {
        tabrix_nit_ts_t* ts = tabrix_nit_ts_add(actual.get(), uint16_t(i), uint16_t(0x3001));
        const Bytes d = descriptor_bytes(0x43, 11, uint8_t(i));
        tabrix_nit_ts_descriptor_add(ts, d[0], d[1], d.data() + 2);
        // A descriptor without payload has to survive the trip as well, next to one that has data.
        tabrix_nit_ts_descriptor_add(ts, 0x41, 0, nullptr);
    }
    NitPtr other(tabrix_nit_new(0x41, 0, 0x3002, 0, false));
    tabrix_nit_ts_add(other.get(), 5, 6);
    Sections a(tabrix_nit_sections_generate(gen, actual.get(), 0x40));
    Sections o(tabrix_nit_sections_generate(gen, other.get(), 0x41));
    ASSERT_GT(section_count(a.get()), 1u);
    // An SDT goes first on the same PID, so the demultiplexer has to route by table_id and not by
    // PID alone.
    Sections sdt(build_section({.table_id = 0x42, .extension = 1, .private_indicator = true}, {0, 1, 0xff}));
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x10);
    Bytes ts = packetize(pz, sdt.get());
    // One packetizer serves all three tables, which keeps the continuity counter running across
    // them. The order here also fixes which table becomes nits[0] and which nits[1].
    for (const tabrix_psi_section_t* list : {a.get(), o.get()}) {
        const Bytes p = packetize(pz, list);
        ts.insert(ts.end(), p.begin(), p.end());
    }
    SiDemux d;
    push_all(d, ts);
    ASSERT_EQ(d.nits.size(), 2u);
    ASSERT_EQ(d.sdts.size(), 1u);
    // What the generator does not write comes from the sections.
    actual->i_extension = 0x3001;
    other->i_extension = 0x3002;
    EXPECT_EQ(facts_of(*d.nits[0]), facts_of(*actual));
    EXPECT_EQ(descriptor_wire(*d.nits[0]), descriptor_wire(*actual));
    EXPECT_EQ(facts_of(*d.nits[1]), facts_of(*other));
}

TEST(NitGather, DeliveredOnceThenIgnored) {
    SiDemux d;
    tabrix_Demux(d, nit_section(7, 0, 0));
    ASSERT_EQ(d.nits.size(), 1u);
    EXPECT_EQ(d.nits[0]->i_network_id, 7);
    EXPECT_EQ(d.nits[0]->i_extension, 7);
    tabrix_Demux(d, nit_section(7, 0, 0));
    EXPECT_EQ(d.nits.size(), 1u);
    EXPECT_TRUE(d.h.saw("derozavid debug (NIT decoder): ignoring already decoded section 0"));
    // Both table_ids reach a NIT decoder; others are refused.
    tabrix_decoder_t* rec = record(d, 0x40, 7);
    // Calling the gathering directly skips the demultiplexer's lookup by table_id. Versions 3 and
    // 4 differ from the delivered version 1, so neither section can be dropped as a repeat and
    // only the table_id decides.
    tabrix_nit_sections_gather(d, rec, nit_section(7, 0, 0, 3, 0x41));
    ASSERT_EQ(d.nits.size(), 2u);
    EXPECT_EQ(d.nits[1]->i_table_id, 0x41);
    tabrix_nit_sections_gather(d, rec, nit_section(7, 0, 0, 4, 0x42));
    EXPECT_TRUE(d.h.saw("derozavid debug (NIT decoder): ignoring section (table_id == 0x42 expected 0x40)"));
    EXPECT_EQ(d.nits.size(), 2u);
}

TEST(NitGather, OtherNetworkIsDropped) {
    SiDemux d;
    ASSERT_TRUE(tabrix_nit_attach(d, 0x40, 1, &keep, &d));
    tabrix_decoder_t* rec = record(d, 0x40, 1);
    tabrix_nit_sections_gather(d, rec, nit_section(1, 0, 1));
    // This section would be number 1 of 1, just what the collection lacks. Its version 5 would
    // raise a "differs" message if it got past the network_id check, so the absence of that
    // message shows that the check comes first.
    tabrix_nit_sections_gather(d, rec, nit_section(2, 1, 1, 5));
    EXPECT_TRUE(d.h.saw("derozavid error (NIT decoder): 'network_id' don't match"));
    EXPECT_FALSE(d.h.saw("differs"));  // the collection goes on undisturbed
    tabrix_nit_sections_gather(d, rec, nit_section(1, 1, 1));
    ASSERT_EQ(d.nits.size(), 1u);
    EXPECT_EQ(ts_ids(*d.nits[0]), (std::vector<int>{10, 11}));
}

TEST(NitGather, KeyFieldsRestartCollection) {
    struct Case {
        uint8_t version, last;
        const char* message;
    } cases[] = {
        {2, 1, "derozavid error (NIT decoder): 'version_number' differs whereas no discontinuity has occured"},
        {1, 2, "derozavid error (NIT decoder): 'last_section_number' differs whereas no discontinuity has occured"},
    };
    // The changed section arrives as number 1 and replaces the collection, so section 0 must be
    // sent again. With version 2 that completes the table; with last_section_number 2, section 2
    // is still lacking and nothing is delivered.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SiDemux d;
        tabrix_Demux(d, nit_section(1, 0, 1));
        tabrix_Demux(d, nit_section(1, 1, c.last, c.version));
        EXPECT_TRUE(d.h.saw(c.message));
        tabrix_Demux(d, nit_section(1, 0, c.last, c.version));
        if (c.last == 1) {
            ASSERT_EQ(d.nits.size(), 1u);
            EXPECT_EQ(d.nits[0]->i_version, c.version);
        } else {
            EXPECT_TRUE(d.nits.empty());
        }
    }
}

// A transport discontinuity is raised on the demultiplexer, which the NIT
// decoder does not consult: a table half collected across it is delivered
// whole. Its own flag, set by the attach, is spent on the first section.
TEST(NitGather, TransportDiscontinuityDoesNotReachIt) {
    SiDemux d;
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x10);
    push_all(d, packetize(pz, Sections(nit_section(1, 0, 2)).get()));
    push_all(d, packetize(pz, Sections(nit_section(1, 1, 2)).get()));
    EXPECT_FALSE(record(d, 0x40, 1)->b_discontinuity);
    // The counter has four bits, so the sum is masked: 2 becomes 7, and 14 wraps to 3.
    pz.i_continuity_counter = uint8_t((pz.i_continuity_counter + 5) & 0x0f);
    push_all(d, packetize(pz, Sections(nit_section(1, 2, 2)).get()));
    EXPECT_TRUE(d.h.saw("TS discontinuity"));
    EXPECT_TRUE(d.demux()->head.b_discontinuity);
    ASSERT_EQ(d.nits.size(), 1u);
    EXPECT_EQ(ts_ids(*d.nits[0]), (std::vector<int>{10, 11, 12}));
}

TEST(NitAttach, MessagesAndPreconditions) {
    SiDemux d;
    EXPECT_TRUE(tabrix_nit_attach(d, 0x41, 0xbeef, &keep, &d));
    EXPECT_FALSE(tabrix_nit_attach(d, 0x41, 0xbeef, &keep, &d));
    EXPECT_TRUE(d.h.saw("derozavid error (NIT decoder): Already a decoder for (table_id == 0x41,extension == 0xbeef)"));
    // The cast relies on the generic decoder record being the start of the NIT decoder's own
    // structure.
    EXPECT_EQ(reinterpret_cast<tabrix_nit_decoder_t*>(record(d, 0x41, 0xbeef))->i_network_id, 0xbeef);
    // The extension is attached, but under 0x41: a decoder is found only by the whole pair.
    tabrix_nit_detach(d, 0x40, 0xbeef);
    EXPECT_TRUE(d.h.saw("derozavid error (NIT Decoder): No such NIT decoder (table_id == 0x40,extension == 0xbeef)"));
    tabrix_Demux(d, nit_section(0xbeef, 0, 1, 0, 0x41));
    tabrix_nit_detach(d, 0x41, 0xbeef);  // with a table half collected
    EXPECT_EQ(tabrix_demuxGetSubDec(d.demux(), 0x41, 0xbeef), nullptr);

    Handle bare;
    EXPECT_DEATH(tabrix_nit_attach(bare, 0x40, 1, &keep, nullptr), "p_tabrix->p_decoder");
    // A death test runs its block in a child process, so the refusal and the attach made in it do
    // not change d in the parent. The section is number 0 of 0, complete by itself, so it takes
    // the decoder as far as delivery.
    EXPECT_DEATH(
        {
            d.refuse = {0x40};
            tabrix_nit_attach(d, 0x40, 9, nullptr, nullptr);
            tabrix_Demux(d, nit_section(9, 0, 0));
        },
        "p_nit_decoder->pf_nit_callback");
}

}  // namespace
