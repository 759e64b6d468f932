// Splice information: generation, decoding through the demultiplexer, the
// delivery of every cue message, the CRC_32 test, command types and
// malformed sections.
#include <gtest/gtest.h>

#include "support/eit_tot_sis.h"

using namespace tabrix::test;

namespace {

// The body of a cue message from protocol_version onwards, without CRC_32.
struct Cue {
    // The defaults describe a cue message with command type 0 and no command body or descriptors,
    // so each test sets just the fields it is about.
    uint8_t protocol_version = 0;
    bool encrypted = false;
    uint8_t algorithm = 0;
    uint64_t pts = 0;
    uint8_t cw_index = 0;
    uint16_t tier = 0xfff;
    uint16_t command_length = 0;
    uint8_t command_type = 0;
    Bytes command;
    int loop_length = -1;  // the size of descriptors when negative; none at all when -2
    Bytes descriptors;

    Bytes body() const {
        // Bit 7 holds the encrypted flag, bits 6 to 1 the algorithm and bit 0 the top bit of the
        // 33-bit pts. Encrypted, with algorithm 0x2a and that bit set, gives 0x80 | 0x54 | 1 =
        // 0xd5.
        Bytes b = {protocol_version, uint8_t((encrypted ? 0x80 : 0) | (algorithm & 0x3f) << 1 | (pts >> 32 & 1))};
        for (int k = 3; k >= 0; --k) b.push_back(uint8_t(pts >> (8 * k)));
        b.push_back(cw_index);
        b.push_back(uint8_t(tier >> 4));
        // Two 12-bit fields share three bytes, and this middle one takes the low half of tier and
        // the high half of command_length. Tier 0xfff with length 5 gives ff f0 05.
        b.push_back(uint8_t((tier & 0x0f) << 4 | (command_length >> 8 & 0x0f)));
        b.push_back(uint8_t(command_length));
        b.push_back(command_type);
        // The bytes go in as given, whatever command_length says, so that a test can make the two
        // disagree.
        b.insert(b.end(), command.begin(), command.end());
        if (loop_length == -2) return b;
        // A loop_length of zero or more is written as it stands, even when it differs from the
        // bytes that follow.
        const unsigned len = loop_length < 0 ? unsigned(descriptors.size()) : unsigned(loop_length);
        b.push_back(uint8_t(len >> 8));
        b.push_back(uint8_t(len));
        b.insert(b.end(), descriptors.begin(), descriptors.end());
        return b;
    }
};

// Owns a table for the generator and empties it on destruction, which also covers tests that leave
// early through an ASSERT.
struct SisTable {
    tabrix_sis_t t;
    SisTable() { tabrix_sis_init(&t, 0xfc, 0, 0, true, 0); }
    ~SisTable() { tabrix_sis_empty(&t); }
    void add(uint8_t tag, const Bytes& body) {
        ASSERT_NE(tabrix_sis_descriptor_add(&t, tag, uint8_t(body.size()), body.data()), nullptr);
        // The generator asserts that this field equals the size of the descriptor list, so it must
        // grow with every descriptor: 2 header bytes plus the body.
        t.i_descriptors_length = uint16_t(t.i_descriptors_length + 2 + body.size());
    }
};

}  // namespace

TEST(Sis, RoundTripThroughTheDemultiplexer) {
    // Without command body or descriptors: 3 + 11 + 2 + 4 bytes.
    {
        SisTable src;
        DemuxRig rig;
        Sections s(tabrix_sis_sections_generate(rig.h, &src.t));
        ASSERT_NE(s, nullptr);
        const Bytes b = section_bytes(s.get());
        ASSERT_EQ(b.size(), 20u);
        // The length counts what follows the three header bytes: 11 + 2 + 4 = 17. The 0x3 in the
        // second byte means both indicator bits are clear and the two reserved bits are set.
        EXPECT_EQ(Bytes(b.begin(), b.begin() + 3), (Bytes{0xfc, 0x30, 17}));
        EXPECT_TRUE(tabrix_ValidPSISection(s.get()));  // the CRC_32 of the rest, at the end
        // The payload of a generated section stops before the CRC_32: 20 - 4 = 16.
        EXPECT_EQ(s->p_payload_end, s->p_data + 16);
        rig.push(s.get());
        ASSERT_EQ(rig.siss.size(), 1u);
        EXPECT_EQ(rig.siss[0]->i_splice_command_type, 0);
        EXPECT_EQ(rig.siss[0]->i_descriptors_length, 0);
    }
    // A splice_insert of 20 bytes with descriptors, pts_adjustment with bit
    // 32 set, an encrypted packet.
    SisTable src;
    // Set directly because tabrix_sis_init asserts that the version it is given is 0.
    src.t.i_protocol_version = 4;
    src.t.b_encrypted_packet = true;
    src.t.i_encryption_algorithm = 0x2a;
    src.t.i_pts_adjustment = 0x123456789ull;
    src.t.i_cw_index = 7;
    // Only the length and type of a command are kept in the table, so the generator has to reserve
    // these 20 bytes without knowing their content.
    src.t.i_splice_command_length = 20;
    src.t.i_splice_command_type = 0x05;
    src.add(0x00, {'C', 'U', 'E', 'I', 0x00, 0x01, 0x02, 0x03});
    src.add(0x02, Bytes(20, 0x5a));
    DemuxRig rig;
    Sections s(tabrix_sis_sections_generate(rig.h, &src.t));
    ASSERT_NE(s, nullptr);
    const Bytes b = section_bytes(s.get());
    // The 32 descriptor bytes are (2 + 8) + (2 + 20), which makes 72 in all.
    ASSERT_EQ(b.size(), 3u + 11 + 20 + 2 + 32 + 4);
    EXPECT_EQ(b[4], 0x80 | 0x2a << 1 | 1);
    // From left to right: the low 32 bits of the pts, cw_index, tier 0 packed with the command
    // length 20, then the command type.
    EXPECT_EQ(Bytes(b.begin() + 5, b.begin() + 14), (Bytes{0x23, 0x45, 0x67, 0x89, 7, 0x00, 0x00, 20, 0x05}));
    EXPECT_EQ(Bytes(b.begin() + 14, b.begin() + 34), Bytes(20, 0));  // the command body is not held
    rig.push(s.get());
    ASSERT_EQ(rig.siss.size(), 1u);
    const tabrix_sis_t& got = *rig.siss[0];
    EXPECT_EQ(got.i_table_id, 0xfc);
    EXPECT_EQ(got.i_protocol_version, 4);
    EXPECT_TRUE(got.b_encrypted_packet);
    EXPECT_EQ(got.i_encryption_algorithm, 0x2a);
    EXPECT_EQ(got.i_pts_adjustment, 0x123456789ull);
    EXPECT_EQ(got.i_cw_index, 7);
    EXPECT_EQ(got.i_splice_command_length, 20);
    EXPECT_EQ(got.i_splice_command_type, 0x05);
    EXPECT_EQ(got.i_descriptors_length, 32);
    EXPECT_EQ(descriptor_list_bytes(got.p_first_descriptor), descriptor_list_bytes(src.t.p_first_descriptor));
    EXPECT_FALSE(rig.h.saw("error"));
}

TEST(Sis, EveryCueMessageIsDelivered) {
    DemuxRig rig;
    Cue a;
    a.command_type = 0x06;
    a.command_length = 5;
    a.command = {0xfe, 0x00, 0x00, 0x10, 0x00};
    Cue b = a;
    b.pts = 90000;
    Sections first(cue_section(a.body())), second(cue_section(b.body()));
    rig.push(first.get());
    // The very same section again must give a second delivery, which puts the message with pts
    // 90000 at index 2.
    rig.push(first.get());
    rig.push(second.get());
    // After a discontinuity too.
    tabrix_packetizer_t gap;
    tabrix_packetizer_init(&gap, 0x12);
    gap.i_continuity_counter = 9;
    rig.push_ts(packetize(gap, first.get()));
    ASSERT_EQ(rig.siss.size(), 4u);
    EXPECT_EQ(rig.siss[2]->i_pts_adjustment, 90000u);
    EXPECT_FALSE(rig.h.saw("ignoring already decoded"));
}

TEST(Sis, CorruptedOrPrivateCueMessagesAreDropped) {
    DemuxRig rig;
    Sections good(cue_section(Cue{}.body()));
    Bytes ts = packetize(good.get());
    // Skips 4 bytes of packet header, the pointer_field and 6 bytes of section, landing on bits 23
    // to 16 of the pts. Had the section been accepted, its pts would read 0x10000 instead of 0.
    ts[4 + 1 + 6] ^= 0x01;  // a pts_adjustment byte of the first packet
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x100);
    // The section fits in one packet, so the intact copy carries on with counter 1 and the CRC_32
    // stays the only thing wrong in the stream.
    pz.i_continuity_counter = 1;
    const Bytes next = packetize(pz, good.get());
    ts.insert(ts.end(), next.begin(), next.end());
    rig.push_ts(ts);
    EXPECT_TRUE(rig.h.saw("derozavid error (misc PSI): Bad CRC_32 table 0xfc !!!"));
    ASSERT_EQ(rig.siss.size(), 1u);
    // Zero shows that the one delivery is the intact copy, and that a bad section does not stop
    // the decoder.
    EXPECT_EQ(rig.siss[0]->i_pts_adjustment, 0u);

    Sections priv(cue_section(Cue{}.body(), true));
    rig.push(priv.get());
    EXPECT_TRUE(rig.h.saw(
        "derozavid error (SIS decoder): invalid private section (private_syntax_indicator != false)"));
    EXPECT_EQ(rig.siss.size(), 1u);
}

TEST(Sis, CommandTypes) {
    // Reserved: 0x01 to 0x03 and 0x08 to 0xfe; private_command (0xff) is a command.
    for (const uint8_t type : {0x00, 0x04, 0x05, 0x06, 0x07, 0xff, 0x01, 0x02, 0x03, 0x08, 0x80, 0xfe}) {
        SCOPED_TRACE(int(type));
        const bool known = type == 0x00 || (type >= 0x04 && type <= 0x07) || type == 0xff;
        DemuxRig rig;
        Cue c;
        c.command_type = type;
        c.command_length = 4;
        // As long as command_length says, so the descriptor loop is found right behind it for
        // every type.
        c.command = {1, 2, 3, 4};
        c.descriptors = {0x01, 0x04, 'C', 'U', 'E', 'I'};
        Sections s(cue_section(c.body()));
        rig.push(s.get());
        ASSERT_EQ(rig.siss.size(), 1u);
        EXPECT_EQ(rig.siss[0]->i_splice_command_type, type);
        EXPECT_EQ(tags(rig.siss[0]->p_first_descriptor), std::vector<int>{0x01});
        // Checks both directions: reserved types must log the error and known ones must not.
        // Either way the message is delivered with its descriptor.
        EXPECT_EQ(rig.h.saw("derozavid error (SIS decoder): invalid SIS Command found"), !known);
    }
}

TEST(Sis, LengthsBeyondTheSection) {
    // The last two members are expectations: the i_descriptors_length the decoder reports and the
    // tags of the descriptors it keeps.
    struct Case {
        const char* name;
        Cue cue;
        uint16_t descriptors_length;
        std::vector<int> tags;
    };
    auto cue = [](uint16_t command_length, Bytes command, int loop_length, Bytes descriptors) {
        Cue c;
        c.command_type = 0x05;
        // All 33 bits are set, to show that the fields ahead of the command survive whatever the
        // lengths after them claim.
        c.pts = 0x1ffffffffull;
        c.command_length = command_length;
        c.command = std::move(command);
        c.loop_length = loop_length;
        c.descriptors = std::move(descriptors);
        return c;
    };
    Bytes long_descriptor = {0x00, 255};
    long_descriptor.resize(257, 0x11);
    Bytes after_long = long_descriptor;
    // 257 + 4 = 261 bytes of loop. Finding tag 0x01 proves that the walk steps over the long
    // descriptor instead of stopping there.
    after_long.insert(after_long.end(), {0x01, 0x02, 0xaa, 0xbb});
    const Case cases[] = {
        // A command length of 0xfff (not given) leaves no room for the loop.
        {"command length 0xfff", cue(0xfff, Bytes(10, 0), -1, {0x01, 0x00}), 0, {}},
        {"command past the section", cue(100, Bytes(10, 0), -1, {0x01, 0x00}), 0, {}},
        // The payload of a cue message runs to its last byte: here one byte of
        // the CRC_32 is left after the command, too few for the loop length.
        {"no room for the loop length", cue(5, {1, 2}, -2, {}), 0, {}},
        {"loop past the section", cue(0, {}, 50, {0x01, 0x00, 0x02, 0x00}), 50, {}},
        {"descriptor past its loop", cue(0, {}, 8, {0x00, 0x04, 1, 2, 3, 4, 0x02, 0x09, 1, 2}), 8, {0x00}},
        // A descriptor of length 255 is never stored.
        {"descriptor of 255 bytes", cue(0, {}, -1, after_long), 261, {0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemuxRig rig;
        Sections s(cue_section(c.cue.body()));
        rig.push(s.get());
        ASSERT_EQ(rig.siss.size(), 1u);
        const tabrix_sis_t& got = *rig.siss[0];
        EXPECT_EQ(got.i_pts_adjustment, 0x1ffffffffull);
        EXPECT_EQ(got.i_splice_command_type, 0x05);
        // The length is reported as it was sent, even 0xfff or 100 with only 10 command bytes
        // present.
        EXPECT_EQ(got.i_splice_command_length, c.cue.command_length);
        // This too is the value from the section when it could be read: a loop claiming 50 bytes
        // reports 50 though no descriptor is kept.
        EXPECT_EQ(got.i_descriptors_length, c.descriptors_length);
        // In the loop of 8 bytes the first descriptor takes 6. The second has just its header
        // inside, claims 9 more bytes and is dropped.
        EXPECT_EQ(tags(got.p_first_descriptor), c.tags);
    }
    // A section of 13 bytes is too short for the fields up to
    // splice_command_type: delivered empty.
    DemuxRig rig;
    // 3 + 6 + 4 = 13 bytes. Even with the CRC_32 counted in, the payload has 10 bytes, one fewer
    // than the 11 of the fixed fields.
    Sections s(cue_section({4, 0x81, 2, 3, 4, 5}));
    rig.push(s.get());
    ASSERT_EQ(rig.siss.size(), 1u);
    // The version byte 4 is present in the section, yet nothing is filled in partially.
    EXPECT_EQ(rig.siss[0]->i_protocol_version, 0);
    EXPECT_EQ(rig.siss[0]->i_pts_adjustment, 0u);
}

TEST(Sis, GeneratorLimits) {
    // A command that cannot fit in one section.
    SisTable big;
    // 3 + 11 + 1010 + 2 + 4 = 1030 bytes, 6 over the limit of 1024. The generator returns null
    // rather than a shortened section.
    big.t.i_splice_command_length = 1010;
    Handle h;
    EXPECT_EQ(tabrix_sis_sections_generate(h, &big.t), nullptr);
    EXPECT_TRUE(h.saw("derozavid error (SIS generator): splice command does not fit into one section"));
    // The largest command that fits: the section is exactly 1024 bytes.
    big.t.i_splice_command_length = 1024 - 3 - 11 - 2 - 4;
    Sections s(tabrix_sis_sections_generate(h, &big.t));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(section_bytes(s.get()).size(), 1024u);
}

// Each statement runs in a child process that must die, with the failed condition on its stderr.
// The null handle is harmless only because the assertion comes first.
TEST(SisDeathTest, GeneratorPreconditions) {
    EXPECT_DEATH(
        {
            SisTable t;
            t.t.i_splice_command_length = 0xfff;
            tabrix_sis_sections_generate(nullptr, &t.t);
        },
        "p_sis->i_splice_command_length != 0xfff");
    // The descriptor really takes 2 + 3 = 5 bytes, so overwriting the length with 4 breaks the
    // match.
    EXPECT_DEATH(
        {
            SisTable t;
            t.add(0x00, {1, 2, 3});
            t.t.i_descriptors_length = 4;
            tabrix_sis_sections_generate(nullptr, &t.t);
        },
        "i_desc_length == p_sis->i_descriptors_length");
    EXPECT_DEATH(
        {
            tabrix_sis_t t;
            tabrix_sis_init(&t, 0xfc, 0, 0, true, 1);
        },
        "i_protocol_version == 0");
}

// The extension passed in is replaced by 0, so 7 and 8 name the same decoder and the second attach
// is refused.
TEST(Sis, KeyedWithExtensionZero) {
    DemuxRig rig(false);
    ASSERT_TRUE(rig.attach_sis(0xfc, 7));
    EXPECT_FALSE(rig.attach_sis(0xfc, 8));
    EXPECT_TRUE(rig.h.saw("derozavid error (SIS decoder): Already a decoder for (table_id == 0xfc,extension == 0x00)"));
    tabrix_sis_detach(rig.h, 0xfc, 99);
    // Nothing is left to detach by now, which is reported as an error, again with extension 0x00
    // rather than 99.
    tabrix_sis_detach(rig.h, 0xfc, 99);
    EXPECT_TRUE(rig.h.saw("derozavid error (SIS Decoder): No such SIS decoder (table_id == 0xfc,extension == 0x00)"));
}
