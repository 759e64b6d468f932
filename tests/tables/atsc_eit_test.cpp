// ATSC EIT: events with titles and descriptors, bit fields at their limits,
// and bodies whose counts and lengths do not fit.
#include <gtest/gtest.h>

#include "support/atsc.h"

using namespace tabrix::test;

namespace {

// The ids in list order, so one comparison checks the number of events as well as their sequence.
std::vector<unsigned> event_ids(const tabrix_atsc_eit_t* eit) {
    std::vector<unsigned> out;
    for (const tabrix_atsc_eit_event_t* e = eit->p_first_event; e; e = e->p_next) out.push_back(e->i_event_id);
    return out;
}

Bytes title_of(const tabrix_atsc_eit_event_t* e) { return Bytes(e->i_title, e->i_title + e->i_title_length); }

// One section carries three events that differ in descriptor count (2, 1, 0) and title, so a wrong
// step over one record shows up in the next.
TEST(AtscEit, EventsWithTitles) {
    AtscEvent a;
    a.event_id = 0x3fff;  // with the two reserved bits above it: 0xffff on the wire
    a.start = 0x89abcdef;
    a.etm = 2;
    // The largest value of a 20-bit length; etm 2 sits in the bits just above it, so a wrong mask
    // would spoil one or the other.
    a.length = 0xfffff;
    a.descriptors = Body().descriptor(0x86, {1}).descriptor(0x87, {2, 3});
    AtscEvent b;
    b.event_id = 40;
    b.etm = 1;
    b.length = 0;
    b.title = {};
    b.descriptors = Body().descriptor(0x81, {});
    AtscEvent c;
    c.event_id = 41;
    c.etm = 0;
    c.title.assign(255, 0);
    // The bytes run from 1 to 255, each once, so a lost or shifted byte cannot go unseen.
    for (size_t i = 0; i < 255; ++i) c.title[i] = uint8_t(i + 1);

    AtscDemux d;
    d.push(atsc_section(0xcb, 0x0003, 10, atsc_eit_body({a, b, c}, -1, 4)));
    ASSERT_EQ(d.eit.size(), 1u);
    const tabrix_atsc_eit_t& eit = *d.eit[0];
    EXPECT_EQ(eit.i_table_id, 0xcb);
    EXPECT_EQ(eit.i_extension, 3);
    EXPECT_EQ(eit.i_source_id, 3);
    EXPECT_EQ(eit.i_version, 10);
    EXPECT_EQ(eit.i_protocol_version, 4);
    EXPECT_EQ(eit.p_first_descriptor, nullptr);
    // Stops the test here if an event is missing, because the walk below follows p_next twice
    // without a null check.
    ASSERT_EQ(event_ids(&eit), (std::vector<unsigned>{0x3fff, 40, 41}));

    const tabrix_atsc_eit_event_t* e = eit.p_first_event;
    EXPECT_EQ(e->i_start_time, 0x89abcdefu);
    EXPECT_EQ(e->i_etm_location, 2);
    EXPECT_EQ(e->i_length_seconds, 0xfffffu);
    EXPECT_EQ(title_of(e), a.title);
    EXPECT_EQ(tags(e->p_first_descriptor), (std::vector<int>{0x86, 0x87}));
    e = e->p_next;
    EXPECT_EQ(e->i_etm_location, 1);
    EXPECT_EQ(e->i_length_seconds, 0u);
    EXPECT_EQ(e->i_title_length, 0);
    EXPECT_EQ(tags(e->p_first_descriptor), std::vector<int>{0x81});
    e = e->p_next;
    EXPECT_EQ(e->i_etm_location, 0);
    EXPECT_EQ(title_of(e), c.title);
    EXPECT_EQ(e->p_first_descriptor, nullptr);
}

// Events of every section accumulate in section order; protocol_version is
// that of the section that started the table.
TEST(AtscEit, SectionsAccumulateInOrder) {
    AtscEvent a, b, c;
    a.event_id = 1;
    b.event_id = 2;
    c.event_id = 3;
    AtscDemux d;
    // Sections arrive as 2, 0, 1, yet the ids must come out as 1, 2, 3. The last to arrive carries
    // protocol_version 1, which must not replace the 2 of the first.
    d.push(atsc_section(0xcb, 9, 0, atsc_eit_body({c}, -1, 2), 2, 2));
    d.push(atsc_section(0xcb, 9, 0, atsc_eit_body({a}, -1, 2), 0, 2));
    d.push(atsc_section(0xcb, 9, 0, atsc_eit_body({b}, -1, 1), 1, 2));
    ASSERT_EQ(d.eit.size(), 1u);
    EXPECT_EQ(event_ids(d.eit[0].get()), (std::vector<unsigned>{1, 2, 3}));
    EXPECT_EQ(d.eit[0]->i_protocol_version, 2);
}

// Every body still has to deliver a table, holding the events read before the misfit. A descriptor
// loop that is too long keeps its event without descriptors and hides the one after it; an event
// cut inside its title or descriptors_length is dropped.
TEST(AtscEit, BodiesThatDoNotFit) {
    AtscEvent plain;
    plain.descriptors = Body().descriptor(0x81, {0});
    AtscEvent overlong = plain;
    overlong.descriptors_length = 0xfff;
    AtscEvent bad_descriptor;
    // Tag 0x87 claims 9 bytes where 1 is left in the loop, so only 0x86 counts. The loop's own
    // length is right, so the next event is still found.
    bad_descriptor.descriptors = Body().descriptor(0x86, {}).u8(0x87).u8(9).u8(0);
    const Bytes record = atsc_event(plain);
    // Ten bytes of fixed fields, title_length included, leave two bytes of title.
    const Bytes title_cut(record.begin(), record.begin() + 12);  // title runs past the end
    // The four bytes are the whole descriptor (tag, length, one body byte) and the low half of
    // descriptors_length.
    const Bytes length_cut(record.begin(), record.end() - 4);    // descriptors_length cut in half

    struct Case {
        const char* what;
        Bytes body;
        std::vector<size_t> descriptors;  // descriptor count per event
    } cases[] = {
        {"no event", atsc_eit_body({}), {}},
        {"count above the events present", atsc_eit_body({plain, plain}, 5), {1, 1}},
        {"count below the events present", atsc_eit_body({plain, plain}, 1), {1}},
        {"descriptor loop past the section ends the section", atsc_eit_body({plain, overlong, plain}), {1, 0}},
        {"descriptor past its loop", atsc_eit_body({bad_descriptor, plain}), {1, 1}},
        {"title past the section", Body().u8(0).u8(2).bytes(record).bytes(title_cut), {1}},
        {"descriptors_length past the section", Body().u8(0).u8(2).bytes(record).bytes(length_cut), {1}},
        {"empty payload", {}, {}},
    };
    // A new demultiplexer for each case, as all of them send the same source_id and version.
    for (const Case& c : cases) {
        AtscDemux d;
        d.push(atsc_section(0xcb, 1, 0, c.body));
        ASSERT_EQ(d.eit.size(), 1u) << c.what;
        std::vector<size_t> counts;
        // The length of counts gives the number of events, its values their descriptors.
        for (const tabrix_atsc_eit_event_t* e = d.eit[0]->p_first_event; e; e = e->p_next)
            counts.push_back(tags(e->p_first_descriptor).size());
        EXPECT_EQ(counts, c.descriptors) << c.what;
    }
}

// One decoder per source_id: a subtable without decoder is left to the
// demultiplexer, which drops it.
TEST(AtscEit, OneDecoderPerSourceId) {
    AtscDemux d;
    // Without this a decoder could be attached for source_id 2 as well; only the explicit attach
    // for 1 should count.
    d.auto_attach.clear();
    ASSERT_TRUE(d.attach(0xcb, 1));
    AtscEvent e;
    // The section with no decoder goes first, so dropping it must not disturb the one behind it.
    d.push(chain({atsc_section(0xcb, 2, 0, atsc_eit_body({e})), atsc_section(0xcb, 1, 0, atsc_eit_body({e}))}));
    ASSERT_EQ(d.eit.size(), 1u);
    EXPECT_EQ(d.eit[0]->i_source_id, 1);
}

TEST(AtscEit, StructureFunctions) {
    // Extension 7 and source_id 8 differ here, though they agree in a decoded table, so that
    // swapped arguments would be noticed.
    tabrix_atsc_eit_t* eit = tabrix_atsc_NewEIT(0xcb, 7, 2, 1, 8, true);
    ASSERT_NE(eit, nullptr);
    EXPECT_EQ(eit->i_extension, 7);
    EXPECT_EQ(eit->i_version, 2);
    EXPECT_EQ(eit->i_protocol_version, 1);
    EXPECT_EQ(eit->i_source_id, 8);
    EXPECT_TRUE(eit->b_current_next);
    // Decoding left this list empty in the tests above, so a descriptor is hung in by hand to give
    // the emptying something to release.
    eit->p_first_descriptor = tabrix_NewDescriptor(0x80, 1, nullptr);
    tabrix_atsc_EmptyEIT(eit);
    EXPECT_EQ(eit->p_first_descriptor, nullptr);
    EXPECT_EQ(eit->p_first_event, nullptr);
    tabrix_atsc_DeleteEIT(eit);
    // Deleting null must be accepted.
    tabrix_atsc_DeleteEIT(nullptr);
}

}  // namespace
