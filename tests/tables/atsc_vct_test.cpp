// ATSC VCT: channel records of both forms, descriptors, and bodies whose
// counts and lengths do not fit.
#include <gtest/gtest.h>

#include "support/atsc.h"

using namespace tabrix::test;

namespace {

// Checks how the VCT decoder turns section payloads into a table, and the calls that create, empty
// and delete one. VctChannel records are serialised by vct_body, wrapped by atsc_section and
// pushed into an AtscDemux, whose vct vector holds the tables delivered. The tests then walk the
// linked channel and descriptor lists, with this helper reducing the channel list to its names so
// that number and order are compared in one step. The last test calls the table functions
// directly, without a demultiplexer.
std::vector<std::string> names(const tabrix_atsc_vct_t* vct) {
    std::vector<std::string> out;
    for (const tabrix_atsc_vct_channel_t* c = vct->p_first_channel; c; c = c->p_next)
        out.push_back(short_name_text(c->i_short_name));
    return out;
}

// Both forms decode the same body into the same channels; only b_cable_vct
// and the table_id differ. The two channels set complementary flags, so that
// each flag is seen to come from its own bit.
TEST(AtscVct, TerrestrialAndCableChannels) {
    VctChannel a;
    a.name = "KULX";
    // 0x3ff sets all ten bits of both channel numbers, so a mask that is too narrow would show as
    // a value below 1023. The second channel's 0x200 and 0x001 set just the top bit of one field
    // and the bottom bit of the other, which shows a wrong shift between the two.
    a.major = 0x3ff;
    a.minor = 0x3ff;
    a.modulation = 0x05;
    a.carrier = 0x12345678;
    a.tsid = 0xabcd;
    a.program = 0x0102;
    a.etm = 2;
    a.access = a.path = a.hide_guide = true;
    a.service_type = 0x3f;
    a.source_id = 0xfedc;
    a.descriptors = Body().descriptor(0xa1, {1, 2, 3}).descriptor(0x80, {});
    VctChannel b;
    b.name = "TelXito";
    b.major = 0x200;
    b.minor = 0x001;
    b.etm = 1;
    b.hidden = b.oob = true;
    b.service_type = 0;

    // The third argument is the channel count to write, as the mismatch cases further down use it;
    // with -1 both records are read. The 7 comes back as i_protocol_version.
    const Bytes body = vct_body({a, b}, Body().descriptor(0xa3, {9}), -1, 7);
    AtscDemux d;
    // The two sections share extension and version and differ in table_id alone, yet each must
    // yield a table of its own.
    d.push(atsc_section(0xc8, 0x1fe1, 11, body));
    d.push(atsc_section(0xc9, 0x1fe1, 11, body));
    ASSERT_EQ(d.vct.size(), 2u);
    for (const Vct& vct : d.vct) {
        const bool cable = vct->i_table_id == 0xc9;
        EXPECT_EQ(vct->b_cable_vct, cable);
        EXPECT_EQ(vct->i_extension, 0x1fe1);
        EXPECT_EQ(vct->i_version, 11);
        EXPECT_TRUE(vct->b_current_next);
        EXPECT_EQ(vct->i_protocol_version, 7);
        EXPECT_EQ(tags(vct->p_first_descriptor), std::vector<int>{0xa3});
        // An assertion, because the code below dereferences the first channel and its successor.
        // "TelXito" has seven characters, which fill the 14-byte name field with no room for a
        // terminator, so the name has to be bounded by the field's length.
        ASSERT_EQ(names(vct.get()), (std::vector<std::string>{"KULX", "TelXito"}));

        const tabrix_atsc_vct_channel_t* c = vct->p_first_channel;
        // The name is kept as it is on the wire: two bytes per character, high byte first. "KULX"
        // takes 8 bytes and the other 6 are zero.
        const uint8_t raw[14] = {0, 'K', 0, 'U', 0, 'L', 0, 'X', 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(Bytes(c->i_short_name, c->i_short_name + 14), Bytes(raw, raw + 14));
        EXPECT_EQ(c->i_major_number, 1023);
        EXPECT_EQ(c->i_minor_number, 1023);
        EXPECT_EQ(c->i_modulation, 0x05);
        EXPECT_EQ(c->i_carrier_freq, 0x12345678u);
        EXPECT_EQ(c->i_channel_tsid, 0xabcd);
        EXPECT_EQ(c->i_program_number, 0x0102);
        EXPECT_EQ(c->i_etm_location, 2);
        EXPECT_EQ((std::vector<bool>{c->b_access_controlled, c->b_hidden, c->b_path_select, c->b_out_of_band,
                                     c->b_hide_guide}),
                  (std::vector<bool>{true, false, true, false, true}));
        EXPECT_EQ(c->i_service_type, 0x3f);
        EXPECT_EQ(c->i_source_id, 0xfedc);
        // The 0x80 descriptor has an empty body and must still be listed as an entry of its own.
        EXPECT_EQ(tags(c->p_first_descriptor), (std::vector<int>{0xa1, 0x80}));
        EXPECT_EQ(Bytes(c->p_first_descriptor->p_data, c->p_first_descriptor->p_data + 3), (Bytes{1, 2, 3}));

        c = c->p_next;
        EXPECT_EQ(c->i_major_number, 0x200);
        EXPECT_EQ(c->i_minor_number, 1);
        EXPECT_EQ(c->i_etm_location, 1);
        EXPECT_EQ((std::vector<bool>{c->b_access_controlled, c->b_hidden, c->b_path_select, c->b_out_of_band,
                                     c->b_hide_guide}),
                  (std::vector<bool>{false, true, false, true, false}));
        EXPECT_EQ(c->i_service_type, 0);
        // A channel whose descriptor loop is empty has a null list.
        EXPECT_EQ(c->p_first_descriptor, nullptr);
        EXPECT_EQ(c->p_next, nullptr);
    }
}

// Sections received out of order are decoded in section order; channels and
// additional descriptors of every section accumulate.
TEST(AtscVct, SectionsAccumulateInOrder) {
    VctChannel a, b, c;
    a.name = "ONE";
    b.name = "TWO";
    c.name = "THREE";
    AtscDemux d;
    // Section 1 of 0..1 arrives first, so nothing may be delivered until section 0 follows.
    d.push(atsc_section(0xc8, 1, 0, vct_body({c}, Body().descriptor(0xa2, {})), 1, 1));
    EXPECT_TRUE(d.vct.empty());
    d.push(atsc_section(0xc8, 1, 0, vct_body({a, b}, Body().descriptor(0xa1, {})), 0, 1));
    ASSERT_EQ(d.vct.size(), 1u);
    // THREE arrived first but stands last, because its section number is 1; the additional
    // descriptors follow the same order.
    EXPECT_EQ(names(d.vct[0].get()), (std::vector<std::string>{"ONE", "TWO", "THREE"}));
    EXPECT_EQ(tags(d.vct[0]->p_first_descriptor), (std::vector<int>{0xa1, 0xa2}));
}

// Counts and lengths that do not fit: only what lies within the section is
// read, and the table is delivered with it.
TEST(AtscVct, BodiesThatDoNotFit) {
    VctChannel plain;
    plain.descriptors = Body().descriptor(0xa1, {0});
    VctChannel overlong;  // its loop runs past the section; its bytes then hold the additional loop
    // These four payload bytes do double duty. The channel announces 0x3ff bytes of descriptors,
    // more than the section has, so it gets none and reading goes on right after the length field.
    // There 0xfc04 is taken as the additional loop's length, 0xfc04 & 0x3ff = 4, which covers
    // exactly a0 02 07 07. The record placed after it is therefore not read as a channel.
    overlong.descriptors = Body().u16(0xfc04).descriptor(0xa0, {7, 7});
    overlong.descriptors_length = 0x3ff;
    VctChannel bad_descriptor;  // a descriptor that runs past its loop
    // The loop is 5 bytes long: the empty 0x81, then 0x82 announcing 9 body bytes where one is
    // left. 0x81 is kept and 0x82 dropped, and the next record still starts at the loop's end, so
    // the channel after it decodes normally.
    bad_descriptor.descriptors = Body().descriptor(0x81, {}).u8(0x82).u8(9).u8(0);

    const Bytes record = vct_channel(plain);
    // The fixed part of a channel record is 32 bytes, the last two being the descriptor length.
    // With 31 that length is cut in half, so the record is not added at all.
    const Bytes cut(record.begin(), record.begin() + 31);

    // An additional loop that overruns the section is dropped whole, not clipped: 0xfc05 announces
    // 5 bytes, 2 follow, and the 0xa3 that would fit is still not reported. When the count is
    // below the records present, the bytes after the last counted record are read as the
    // additional length, so the real 0xa3 is not found.
    struct Case {
        const char* what;
        Bytes body;
        std::vector<size_t> channels_descriptors;  // descriptor count per channel
        std::vector<int> additional;
    } cases[] = {
        {"no channel: additional descriptors at bytes 2-3", vct_body({}, Body().descriptor(0xa3, {1})), {}, {0xa3}},
        {"count above the records present", vct_body({plain}, Body().descriptor(0xa3, {}), 3), {1}, {0xa3}},
        {"count below the records present", vct_body({plain, plain}, Body().descriptor(0xa3, {}), 1), {1}, {}},
        {"descriptor loop past the section", vct_body({plain, overlong, plain}, {}), {1, 0}, {0xa0}},
        {"descriptor past its loop", vct_body({bad_descriptor, plain}, {}), {1, 1}, {}},
        {"record cut by the section end", Body().u8(0).u8(1).bytes(cut), {}, {}},
        {"additional loop past the section", Body().u8(0).u8(0).u16(0xfc05).descriptor(0xa3, {}), {}, {}},
        {"one byte left for the additional length", Body().u8(0).u8(0).u8(0xfc), {}, {}},
        {"empty payload", {}, {}, {}},
    };
    for (const Case& c : cases) {
        AtscDemux d;
        d.push(atsc_section(0xc8, 1, 0, c.body));
        // Even the empty payload must produce a table; malformed content shortens the lists but
        // does not suppress delivery.
        ASSERT_EQ(d.vct.size(), 1u) << c.what;
        std::vector<size_t> counts;
        for (const tabrix_atsc_vct_channel_t* ch = d.vct[0]->p_first_channel; ch; ch = ch->p_next)
            counts.push_back(tags(ch->p_first_descriptor).size());
        EXPECT_EQ(counts, c.channels_descriptors) << c.what;
        EXPECT_EQ(tags(d.vct[0]->p_first_descriptor), c.additional) << c.what;
    }
}

TEST(AtscVct, EmptyAndDelete) {
    // Extension 5, protocol version 1 and version 2 are all different, so two swapped arguments
    // would show in the checks below.
    tabrix_atsc_vct_t* vct = tabrix_atsc_NewVCT(0xc9, 5, 1, true, 2, false);
    ASSERT_NE(vct, nullptr);
    EXPECT_EQ(vct->i_table_id, 0xc9);
    EXPECT_EQ(vct->i_extension, 5);
    EXPECT_EQ(vct->i_protocol_version, 1);
    EXPECT_TRUE(vct->b_cable_vct);
    EXPECT_EQ(vct->i_version, 2);
    EXPECT_FALSE(vct->b_current_next);
    EXPECT_EQ(vct->p_first_channel, nullptr);
    vct->p_first_descriptor = tabrix_NewDescriptor(0xa3, 0, nullptr);
    tabrix_atsc_EmptyVCT(vct);
    EXPECT_EQ(vct->p_first_descriptor, nullptr);
    // The second call finds the lists already null, so emptying has to reset the pointers as well
    // as release what they point to.
    tabrix_atsc_EmptyVCT(vct);
    tabrix_atsc_DeleteVCT(vct);
    tabrix_atsc_DeleteVCT(nullptr);
}

}  // namespace
