// What the five ATSC families share: how they gather under the
// demultiplexer, their attach and detach messages, and the subdecoder
// set up without a decoder record.
#include <gtest/gtest.h>

#include "support/atsc.h"

using namespace tabrix::test;

namespace {

struct Family {
    const char* name;
    uint8_t table_id;
    uint16_t extension;             // the pair the decoder is keyed by
    Bytes (*body)(uint8_t marker);  // a valid body; marker goes into protocol_version
    const char* gather_name;
    const char* already;  // message for a second attach of (table_id, extension)
    const char* no_such;  // message for a detach of (table_id, 0x0005)
    bool reports_missing_record;
};

Bytes vct_body(uint8_t m) { return Body().u8(m).u8(0).u16(0xfc00); }
Bytes stt_body(uint8_t m) { return Body().u8(m).u32(1000).u8(18).u16(0); }
Bytes eit_body(uint8_t m) { return Body().u8(m).u8(0); }
Bytes ett_body(uint8_t m) { return Body().u8(m).u32(0x01020304).u8(0); }
Bytes mgt_body(uint8_t m) { return Body().u8(m).u16(0).u16(0xf000); }

const Family kFamilies[] = {
    {"VCT", 0xc8, 0x1234, vct_body, "ATSC VCT decoder",
     "derozavid error (ATSC VCT decoder): Already a decoder for (table_id == 0xc8,extension == 0x1234)",
     "derozavid error (ATSC VCT Decoder): No such VCT decoder (table_id == 0xc8,extension == 0x0005)", false},
    {"STT", 0xcd, 0, stt_body, "ATSC STT decoder",
     "derozavid error (ATSC STT decoder): Already a decoder for (table_id == 0xcd)",
     "derozavid error (ATSC STT Decoder): No such STT decoder (table_id == 0xcd,extension == 0x00)", true},
    {"EIT", 0xcb, 0x0042, eit_body, "ATSC EIT decoder",
     "derozavid error (ATSC EIT decoder): Already a decoder for (table_id == 0xcb extension == 0x0042)",
     "derozavid error (ATSC EIT Decoder): No such EIT decoder (table_id == 0xcb,extension == 0x0005)", true},
    {"ETT", 0xcc, 0x0777, ett_body, "ATSC ETT decoder",
     "derozavid error (ATSC ETT decoder): Already a decoder for (table_id == 0xcc extension == 0x0777)",
     "derozavid error (ATSC ETT Decoder): No such ETT decoder (table_id == 0xcc,extension == 0x0005)", true},
    {"MGT", 0xc7, 0, mgt_body, "ATSC MGT decoder",
     "derozavid error (ATSC MGT decoder): Already a decoder for (table_id == 0xc7 extension == 0x0000)",
     "derozavid error (ATSC MGT Decoder): No such MGT decoder (table_id == 0xc7,extension == 0x0005)", true},
};

void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }

class AtscFamily : public testing::TestWithParam<Family> {};

std::string ignoring(const Family& f) {
    return std::string("derozavid debug (") + f.gather_name + "): ignoring already decoded section 0";
}

// A version is delivered once; the discontinuity that packet reassembly
// raises on the demultiplexer makes it deliver again, and so does a new
// version_number.
TEST_P(AtscFamily, DeliversEachVersionOnceAndAgainAfterADiscontinuity) {
    const Family& f = GetParam();
    if (f.table_id == 0xcd) GTEST_SKIP() << "every STT is delivered: AtscStt.EverySttIsDelivered";
    AtscDemux d;
    d.push(atsc_section(f.table_id, f.extension, 3, f.body(0)));
    ASSERT_EQ(d.delivered.size(), 1u);
    EXPECT_EQ(d.delivered[0].table_id, f.table_id);
    EXPECT_EQ(d.delivered[0].extension, f.extension);

    d.h.clear();
    d.push(atsc_section(f.table_id, f.extension, 3, f.body(0)));
    EXPECT_EQ(d.delivered.size(), 1u);
    EXPECT_TRUE(d.h.saw(ignoring(f)));

    d.skip_packet();
    d.push(atsc_section(f.table_id, f.extension, 3, f.body(0)));
    EXPECT_TRUE(d.h.saw("TS discontinuity"));
    EXPECT_EQ(d.delivered.size(), 2u);

    d.push(atsc_section(f.table_id, f.extension, 4, f.body(0)));
    EXPECT_EQ(d.delivered.size(), 3u);
    // current_next_indicator takes part in the comparison too.
    d.push(atsc_section(f.table_id, f.extension, 4, f.body(0), 0, 0, false));
    EXPECT_EQ(d.delivered.size(), 4u);
}

// A version change or a different last_section_number while a table is half
// collected restarts the collection with the new section.
TEST_P(AtscFamily, KeyFieldChangeWhileCollectingRestarts) {
    const Family& f = GetParam();
    struct Case {
        uint8_t version, last;
        const char* message;
    } cases[] = {{6, 1, "'version_number' differs whereas no discontinuity has occured"},
                 {5, 2, "'last_section_number' differs whereas no discontinuity has occured"}};
    for (const Case& c : cases) {
        AtscDemux d;
        d.push(atsc_section(f.table_id, f.extension, 5, f.body(0), 0, 1));
        d.push(atsc_section(f.table_id, f.extension, c.version, f.body(0), 1, c.last));
        EXPECT_TRUE(d.h.saw(std::string("derozavid error (") + f.gather_name + "): " + c.message)) << c.message;
        EXPECT_TRUE(d.delivered.empty());
        // The restarted table is complete once its missing sections arrive.
        for (uint8_t n = 0; n <= c.last; ++n)
            if (n != 1) d.push(atsc_section(f.table_id, f.extension, c.version, f.body(0), n, c.last));
        EXPECT_EQ(d.delivered.size(), 1u) << c.message;
    }
}

TEST_P(AtscFamily, AttachAndDetachMessages) {
    const Family& f = GetParam();
    AtscDemux d;
    ASSERT_TRUE(d.attach(f.table_id, f.extension));
    EXPECT_FALSE(d.attach(f.table_id, f.extension));
    EXPECT_TRUE(d.h.saw(f.already)) << d.h.messages.back().text;
    d.detach(f.table_id, 5);
    // The STT is keyed with extension 0 whatever the caller passes, so its
    // detach with extension 5 finds it; the others report the pair.
    if (f.table_id == 0xcd) {
        EXPECT_FALSE(d.h.saw("No such"));
        EXPECT_EQ(tabrix_demuxGetSubDec(d.demux(), 0xcd, 0), nullptr);
        d.detach(f.table_id, 5);
    }
    EXPECT_TRUE(d.h.saw(f.no_such)) << d.h.messages.back().text;
    EXPECT_EQ(tabrix_demuxGetSubDec(d.demux(), f.table_id, f.extension) != nullptr, f.table_id != 0xcd);
}

// A subdecoder without decoder record: its sections are dropped, with a
// message in every family but the VCT, and its detach leaves it alone.
TEST_P(AtscFamily, SubdecoderWithoutRecord) {
    const Family& f = GetParam();
    AtscDemux d;
    ASSERT_TRUE(d.attach(f.table_id, f.extension));
    tabrix_demux_subdec_t* sub = tabrix_demuxGetSubDec(d.demux(), f.table_id, f.extension);
    ASSERT_NE(sub, nullptr);
    tabrix_decoder_t* record = sub->p_decoder;

    sub->pf_gather(d.h, nullptr, atsc_section(f.table_id, f.extension, 0, f.body(0)));
    const std::string missing = std::string("derozavid error (") + f.gather_name + "): No decoder specified";
    EXPECT_EQ(d.h.saw(missing), f.reports_missing_record);
    EXPECT_TRUE(d.delivered.empty());

    sub->p_decoder = nullptr;
    d.h.clear();
    d.detach(f.table_id, f.extension);
    EXPECT_EQ(tabrix_demuxGetSubDec(d.demux(), f.table_id, f.extension), sub);
    EXPECT_FALSE(d.h.saw("No such"));
    sub->p_decoder = record;
}

// Detaching while a table is half collected releases the partial table and
// its sections (the sanitizer run checks that nothing leaks).
TEST_P(AtscFamily, DetachWhileCollecting) {
    const Family& f = GetParam();
    AtscDemux d;
    d.push(atsc_section(f.table_id, f.extension, 0, f.body(0), 0, 1));
    d.detach(f.table_id, f.extension);
    EXPECT_EQ(tabrix_demuxGetSubDec(d.demux(), f.table_id, f.extension), nullptr);
    d.auto_attach.clear();
    d.push(atsc_section(f.table_id, f.extension, 0, f.body(0), 1, 1));
    EXPECT_TRUE(d.delivered.empty());
}

INSTANTIATE_TEST_SUITE_P(Atsc, AtscFamily, testing::ValuesIn(kFamilies),
                         [](const testing::TestParamInfo<Family>& i) { return std::string(i.param.name); });

// The demultiplexer routes by table_id: a VCT decoder registered under a
// foreign table_id refuses its sections against 0xc8.
TEST(AtscVctGather, ForeignTableIdFailsTheCheck) {
    AtscDemux d;
    d.auto_attach.clear();
    ASSERT_TRUE(tabrix_atsc_AttachVCT(
        d.h, 0xca, 1, [](void*, tabrix_atsc_vct_t* t) { tabrix_atsc_DeleteVCT(t); }, nullptr));
    d.push(atsc_section(0xca, 1, 0, vct_body(0)));
    EXPECT_TRUE(d.h.saw("derozavid debug (ATSC VCT decoder): ignoring section (table_id == 0xca expected 0xc8)"));
}

// The ETT compares protocol_version instead of the extension.
TEST(AtscEttGather, ProtocolVersionChangeRestarts) {
    AtscDemux d;
    d.push(atsc_section(0xcc, 7, 0, ett_body(0), 0, 1));
    d.push(atsc_section(0xcc, 7, 0, ett_body(1), 1, 1));
    EXPECT_TRUE(
        d.h.saw("derozavid error (ATSC ETT decoder): 'protocol version' differs whereas no TS discontinuity "
                "has occured"));
    d.push(atsc_section(0xcc, 7, 0, ett_body(1), 0, 1));
    ASSERT_EQ(d.ett.size(), 1u);
    EXPECT_EQ(d.ett[0]->i_protocol_version, 1);
}

}  // namespace
