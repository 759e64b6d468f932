// ATSC STT: the time fields, the descriptor loop up to the payload end, and
// the reading of section 0 only.
#include <gtest/gtest.h>

#include "support/atsc.h"

using namespace tabrix::test;

namespace {

// The three time fields have different widths and values, so a field read at the wrong offset
// shows. The second descriptor is empty, which checks that a length of 0 at the very end of the
// payload is still accepted.
TEST(AtscStt, TimeFieldsAndDescriptors) {
    AtscDemux d;
    d.push(atsc_section(0xcd, 0, 1, stt_body(0x12345678, 18, 0xc102).descriptor(0xa0, {1, 2}).descriptor(0xa1, {})));
    ASSERT_EQ(d.stt.size(), 1u);
    const tabrix_atsc_stt_t& stt = *d.stt[0];
    EXPECT_EQ(stt.i_table_id, 0xcd);
    EXPECT_EQ(stt.i_extension, 0);
    EXPECT_EQ(stt.i_version, 1);
    EXPECT_EQ(stt.i_system_time, 0x12345678u);
    EXPECT_EQ(stt.i_gps_utc_offset, 18);
    EXPECT_EQ(stt.i_daylight_savings, 0xc102);
    EXPECT_EQ(tags(stt.p_first_descriptor), (std::vector<int>{0xa0, 0xa1}));
}

// The fixed part takes 8 bytes: protocol_version 1, system_time 4, the GPS offset 1 and
// daylight_savings 2. The last case has only 7, so the time stays 0 although the bytes of the
// value 7 are there. Behind the fixed part a descriptor needs its two header bytes and its full
// length; 0xa1 claims 3 bytes with one left and is dropped, while 0xa0 before it is kept.
TEST(AtscStt, DescriptorLoopEdges) {
    struct Case {
        const char* what;
        Bytes body;
        uint32_t time;
        std::vector<int> tags;
    } cases[] = {
        {"payload ends after daylight_savings", stt_body(7, 1, 2), 7, {}},
        {"descriptor past the payload end", stt_body(7, 1, 2).descriptor(0xa0, {}).u8(0xa1).u8(3).u8(0), 7, {0xa0}},
        {"one byte left", stt_body(7, 1, 2).u8(0xa0), 7, {}},
        {"payload shorter than 8 bytes", Body().u8(0).u32(7).u8(1).u8(2), 0, {}},
    };
    for (const Case& c : cases) {
        AtscDemux d;
        d.push(atsc_section(0xcd, 0, 0, c.body));
        ASSERT_EQ(d.stt.size(), 1u) << c.what;
        EXPECT_EQ(d.stt[0]->i_system_time, c.time) << c.what;
        EXPECT_EQ(tags(d.stt[0]->p_first_descriptor), c.tags) << c.what;
    }
}

// The STT is a clock: each one of the same version, with its new time, is
// delivered, also after a discontinuity.
TEST(AtscStt, EverySttIsDelivered) {
    AtscDemux d;
    d.push(atsc_section(0xcd, 0, 0, stt_body(100, 18, 0)));
    d.push(atsc_section(0xcd, 0, 0, stt_body(101, 18, 0)));
    // The other families report a repeated version this way, so the message must not appear here.
    EXPECT_FALSE(d.h.saw("ignoring already decoded section"));
    d.skip_packet();
    d.push(atsc_section(0xcd, 0, 0, stt_body(102, 18, 0)));
    ASSERT_EQ(d.stt.size(), 3u);
    EXPECT_EQ(d.stt[0]->i_system_time, 100u);
    EXPECT_EQ(d.stt[1]->i_system_time, 101u);
    EXPECT_EQ(d.stt[2]->i_system_time, 102u);
}

// With two sections the table waits for both, and only section 0 is read.
TEST(AtscStt, OnlySectionZeroIsDecoded) {
    AtscDemux d;
    // Section 1 comes first and carries different values in every field, so anything taken from it
    // would show in the checks below.
    d.push(atsc_section(0xcd, 0, 0, stt_body(200, 2, 0).descriptor(0xa1, {}), 1, 1));
    EXPECT_TRUE(d.stt.empty());
    d.push(atsc_section(0xcd, 0, 0, stt_body(100, 1, 0).descriptor(0xa0, {}), 0, 1));
    ASSERT_EQ(d.stt.size(), 1u);
    EXPECT_EQ(d.stt[0]->i_system_time, 100u);
    EXPECT_EQ(d.stt[0]->i_gps_utc_offset, 1);
    EXPECT_EQ(tags(d.stt[0]->p_first_descriptor), std::vector<int>{0xa0});
}

TEST(AtscStt, KeyedWithExtensionZero) {
    AtscDemux d;
    d.auto_attach.clear();
    ASSERT_TRUE(d.attach(0xcd, 5));
    EXPECT_NE(tabrix_demuxGetSubDec(d.demux(), 0xcd, 0), nullptr);
    EXPECT_EQ(tabrix_demuxGetSubDec(d.demux(), 0xcd, 5), nullptr);
    // Refused although 9 was never used: both 5 and 9 are replaced by 0, so the second attach
    // meets the decoder of the first.
    EXPECT_FALSE(d.attach(0xcd, 9));
    d.push(atsc_section(0xcd, 0, 0, stt_body(1, 0, 0)));
    EXPECT_EQ(d.stt.size(), 1u);
    // Detaching also ignores the extension passed, so 77 removes the decoder attached with 5.
    d.detach(0xcd, 77);
    EXPECT_EQ(tabrix_demuxGetSubDec(d.demux(), 0xcd, 0), nullptr);
}

TEST(AtscStt, StructureFunctions) {
    tabrix_atsc_stt_t* stt = tabrix_atsc_NewSTT(0xcd, 3, 4, true);
    ASSERT_NE(stt, nullptr);
    EXPECT_EQ(stt->i_extension, 3);
    EXPECT_EQ(stt->i_version, 4);
    EXPECT_EQ(stt->i_system_time, 0u);
    const uint8_t data[] = {1, 2, 3};
    tabrix_descriptor_t* first = tabrix_atsc_STTAddDescriptor(stt, 0xa0, 3, data);
    ASSERT_NE(first, nullptr);
    // The descriptor must hold its own copy: the caller's array is local and may go away before
    // the structure does.
    EXPECT_NE(first->p_data, data);
    EXPECT_EQ(Bytes(first->p_data, first->p_data + 3), (Bytes{1, 2, 3}));
    // A length of 0 goes with a null data pointer, and the new descriptor is appended behind the
    // first.
    tabrix_atsc_STTAddDescriptor(stt, 0xa1, 0, nullptr);
    EXPECT_EQ(tags(stt->p_first_descriptor), (std::vector<int>{0xa0, 0xa1}));
    // The list pointer has to be null afterwards, since the delete that follows would otherwise
    // release the descriptors again.
    tabrix_atsc_EmptySTT(stt);
    EXPECT_EQ(stt->p_first_descriptor, nullptr);
    tabrix_atsc_DeleteSTT(stt);
    tabrix_atsc_DeleteSTT(nullptr);
}

}  // namespace
