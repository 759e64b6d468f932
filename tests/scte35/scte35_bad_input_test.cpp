// Cues that do not hold what their lengths announce: a message and a null
// result, never a read outside the bytes (the suite runs under ASan); a bad
// descriptor is kept raw and the others stay decoded. And records the
// generator refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/scte35.h"
#include "util/crc32.h"

namespace tabrix::test {
namespace {

// Every cue the tests make by hand, beside those of the captures.
std::vector<Bytes> all_cues() {
    std::vector<Bytes> v;
    for (const CaptureCue& c : capture_cues()) v.push_back(c.bytes);
    // The text begins at protocol_version: cue() puts the three header bytes in front and the
    // CRC_32 behind, so the lengths inside must be kept right by hand. In the first cue fff018
    // announces a 24-byte command, which is what stands between the type 05 and the final 0000, an
    // empty descriptor loop. The cue with ffffff leaves its splice_command_length unspecified, and
    // the one with 84 after the first byte has the encrypted bit set.
    for (const char* b : {
             "00 0000000000 00 fff018 05 00000010 7f af 02 01 fe00000010 02 7f fe0000ea60 0042 01 02 0000",
             "00 0000000000 00 fff00e 05 00000011 7f 9f 03 0a 0b 0c 0001 00 00 0000",
             "00 0000000000 00 fff00f 04 01 00000001 7f df 5ae627c2 0001 00 00 0000",
             "00 0000000000 00 ffffff 06 fe00000001 0008 00 08 43554549 00000009",
             "00 8400000000 05 fff005 1122334455667788 deadbeef",
             "00 0000000000 00 fff000 00 0039 02 37 43554549 00000abc 4c 02 01 fe00000064 02 fe000000c8 0000015f90"
             " 0d 15 03 0c 414243443031323334353637 0f 05 612e622f63 36 02 05 01 03",
             "00 0000000000 00 fff000 00 001f 01 09 43554549 3f 7f 313223 04 0a 43554549 1f 05 656e67 4b"
             " 10 06 43554549 abcd",
         })
        v.push_back(cue(b));
    return v;
}

// The section cut to its first n bytes, with section_length and CRC_32
// made right for the cut: the lengths inside are what fails.
Bytes cut(const Bytes& s, size_t n) {
    // n must be at least 3, since the bytes at 1 and 2 are rewritten below.
    Bytes c(s.begin(), s.begin() + n);
    // section_length counts what follows the first three bytes, the CRC_32 included: for n = 16 it
    // is 17, in a section of 20 bytes.
    const size_t length = n + 4 - 3;
    c[1] = uint8_t((c[1] & 0xf0) | (length >> 8));
    c[2] = uint8_t(length);
    // Taken after the new length is in place, because the CRC_32 covers the header too; it is then
    // appended with its highest byte first.
    const uint32_t crc = crc32::bytewise(c.data(), c.size());
    for (int k = 3; k >= 0; --k) c.push_back(uint8_t(crc >> (8 * k)));
    return c;
}

TEST(Scte35BadInput, TruncationAtEveryLength) {
    for (const Bytes& s : all_cues()) {
        SCOPED_TRACE(to_hex(s));
        for (size_t n = 0; n < s.size(); ++n) {
            // A copy of exactly n bytes, so that ASan sees any read past them.
            const Bytes prefix(s.begin(), s.begin() + n);
            // A new handle for each length, so that the count of one below belongs to this decode
            // alone.
            Handle h;
            EXPECT_FALSE(Scte35(tabrix_scte35_decode(h, prefix.data(), prefix.size()))) << n;
            EXPECT_EQ(h.count("SCTE 35 decoder"), 1u) << n;
        }
        // Cut inside the body, the section made whole again around the cut.
        // (An encrypted cue's lengths after splice_command_length are
        // encrypted too: any cut that leaves room for the command is a cue.)
        const bool encrypted = s[4] & 0x80;
        // First length that is no longer a failure. A clear cue cut at s.size() - 4 would just get
        // its own CRC_32 back. An encrypted one needs 14 bytes up to and including
        // splice_command_type, the command, 2 bytes of descriptor_loop_length and 4 of the inner
        // CRC: with the hand-made cue's command of 5 bytes that is 25.
        const size_t room = encrypted ? 3 + 10 + 1 + ((s[11] & 0x0f) << 8 | s[12]) + 2 + 4 : s.size() - 4;
        for (size_t n = 3; n < room; ++n) {
            const Bytes c = cut(s, n);
            Handle h;
            EXPECT_FALSE(Scte35(tabrix_scte35_decode(h, c.data(), c.size()))) << n;
            EXPECT_EQ(h.count("SCTE 35 decoder"), 1u) << n;
        }
    }
}

TEST(Scte35BadInput, ClearMessages) {
    struct Case {
        Bytes bytes;
        const char* message;
    };
    Bytes bad_crc = cue("00 0000000000 00 fff000 00 0000");
    bad_crc.back() ^= 1;
    // The 20-byte section has section_length 0x011; with 0x3f in its second byte that reads 0xf11,
    // which is 3857.
    Bytes long_section = cue("00 0000000000 00 fff000 00 0000");
    long_section[1] = 0x3f;
    Bytes syntax = cue("00 0000000000 00 fff000 00 0000");
    // The CRC_32 is not made again, so this section fails that check as well. The message expected
    // is the one about the indicator, which therefore has to be looked at first.
    syntax[1] |= 0x80;
    // Each cue breaks one length and leaves the enclosing ones right, so that the message names
    // the innermost culprit. With fff007 the command really has 7 bytes: 4 of event id, two of
    // flags and the component_count ff, after which nothing is left for 255 components. With
    // fff0ff it is the command itself that does not fit into the section.
    const Case cases[] = {
        {{0xfc, 0x30}, "hold no section header"},
        {hex_bytes("0030110000"), "table_id 0x00 is not a splice_info_section"},
        {bad_crc, "CRC_32 does not match"},
        {long_section, "section_length 3857 runs past the 20 bytes given"},
        {syntax, "section_syntax_indicator is 1"},
        {cue("00 0000000000 00 fff000"), "too short"},
        {cue("00 0000000000 00 fff0ff 05 00000000 ff 0000"), "splice_command_length 255 runs past the section"},
        {cue("00 0000000000 00 fff005 05 00000000 7f"), "splice_insert runs past its end"},
        {cue("00 0000000000 00 fff007 05 00000000 7f 1f ff"), "component_count 255 runs past the command"},
        {cue("00 0000000000 00 fff002 04 40 00 0000"), "splice_count 64 runs past the command"},
        {cue("00 0000000000 00 fff000 00 0010 00 08 43554549"), "descriptor_loop_length 16 runs past the section"},
        {cue("00 0000000000 00 fff000 00 0004 00 08 4355"), "descriptor_length 8 runs past the descriptor loop"},
        {cue("00 0000000000 00 fff008 00 0000"), "splice_command_length 8 runs past the section"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Handle h;
        EXPECT_FALSE(Scte35(tabrix_scte35_decode(h, c.bytes.data(), c.bytes.size())));
        // Decoding stops at the first fault: one message, not a chain of them.
        ASSERT_EQ(h.messages.size(), 1u);
        EXPECT_NE(h.messages[0].text.find(c.message), std::string::npos) << h.messages[0].text;
        EXPECT_EQ(h.messages[0].level, TABRIX_MSG_ERROR);
    }
    // Without a handle: the same null, and no message to give.
    EXPECT_FALSE(Scte35(tabrix_scte35_decode(nullptr, cases[1].bytes.data(), cases[1].bytes.size())));
    EXPECT_FALSE(Scte35(tabrix_scte35_decode(nullptr, nullptr, 0)));
    EXPECT_FALSE(Scte35(tabrix_scte35_decode_cue(nullptr, nullptr)));
}

// A segmentation descriptor whose UPID length runs past it, between good
// descriptors: kept raw and flagged, with a message; the others decoded; the
// cue generated as it came.
TEST(Scte35BadInput, BadDescriptorsKeepTheOthers) {
    struct Case {
        const char* descriptor;
        const char* message;
    };
    // Every descriptor_length here is true, so the decoder can step over the bad descriptor to the
    // next one. In the first, 0x13 is 19 bytes, but the UPID announces 0x40 = 64 where 7 are left.
    // In the DTMF one the count is the top three bits of ff, which is 7, with a single character
    // behind it.
    const Case cases[] = {
        {"02 13 43554549 00000001 7f bf 03 40 41424344 30 00 00", "segmentation_upid_length 64 runs past the descriptor"},
        {"02 0d 43554549 00000001 7f 3f 09 0000", "component_count 9 runs past the descriptor"},
        {"02 13 43554549 00000001 7f bf 0d 04 03 05 4142 30 00 00", "MID UPID 0 of length 5 runs past the MID"},
        {"01 07 43554549 3f ff 31", "dtmf_count 7 runs past the descriptor"},
        {"04 06 43554549 2f 05", "audio_count 2 runs past the descriptor"},
        {"03 08 43554549 00000000", "time_descriptor: its fields run past its descriptor_length"},
        {"00 02 4355", "has no identifier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The avail descriptor in front and the time descriptor behind carry the values 1 and 3,
        // by which they are recognised below.
        const std::string loop = std::string("00 08 43554549 00000001 ") + c.descriptor + " 03 10 43554549 000000000001 00000002 0003";
        // Four hex digits and the terminating null. The first case makes 10 + 21 + 18 = 49 bytes,
        // written as 0031.
        char length[5];
        std::snprintf(length, sizeof length, "%04zx", hex_bytes(loop).size());
        const Bytes s = cue(std::string("00 0000000000 00 fff000 00 ") + length + loop);
        Handle h;
        Scte35 x(tabrix_scte35_decode(h, s.data(), s.size()));
        ASSERT_TRUE(x);
        ASSERT_EQ(x->i_descriptor_count, 3);
        EXPECT_TRUE(x->p_descriptors[0].b_decoded);
        EXPECT_EQ(x->p_descriptors[0].u.avail.i_provider_avail_id, 1u);
        const tabrix_scte35_descriptor_t& bad = x->p_descriptors[1];
        EXPECT_TRUE(bad.b_malformed);
        EXPECT_TRUE(bad.b_raw);
        EXPECT_FALSE(bad.b_decoded);
        // The raw bytes are everything after descriptor_length, the identifier included.
        EXPECT_EQ(bad.i_raw_length, bad.i_descriptor_length);
        EXPECT_TRUE(x->p_descriptors[2].b_decoded);
        EXPECT_EQ(x->p_descriptors[2].u.time.i_utc_offset, 3);
        ASSERT_EQ(h.messages.size(), 1u);
        EXPECT_NE(h.messages[0].text.find(c.message), std::string::npos) << h.messages[0].text;
        EXPECT_NE(h.messages[0].text.find("kept raw"), std::string::npos);
        // Byte for byte the same, wrong inner length and all, as the raw bytes are written back
        // and not the fields.
        EXPECT_EQ(generated(h, *x), s);
    }
}

// A descriptor with bytes after its last field is decoded, and generated
// with them.
TEST(Scte35BadInput, DescriptorWithMoreBytes) {
    // descriptor_length 0a covers the identifier and the provider_avail_id, 8 bytes, and leaves
    // abcd over.
    const Bytes s = cue("00 0000000000 00 fff000 00 000c 00 0a 43554549 00000001 abcd");
    Handle h;
    Scte35 x(tabrix_scte35_decode(h, s.data(), s.size()));
    ASSERT_TRUE(x);
    EXPECT_TRUE(x->p_descriptors[0].b_decoded);
    // Decoded and raw at once: the fields can be read, but the generator writes the raw bytes as
    // long as this flag stands.
    EXPECT_TRUE(x->p_descriptors[0].b_raw);
    EXPECT_FALSE(x->p_descriptors[0].b_malformed);
    EXPECT_EQ(x->p_descriptors[0].u.avail.i_provider_avail_id, 1u);
    EXPECT_EQ(generated(h, *x), s);
    EXPECT_TRUE(h.saw("2 bytes after its fields"));
    // Cleared, the raw flag gives the fields alone.
    x->p_descriptors[0].b_raw = false;
    // Both lengths shrink by the two bytes dropped: the descriptor from 0a to 08, the loop from 0c
    // to 0a.
    EXPECT_EQ(generated(h, *x), cue("00 0000000000 00 fff000 00 000a 00 08 43554549 00000001"));
}

// A record made by the caller: every length comes from what is written.
TEST(Scte35Generate, RecordMadeByTheCaller) {
    tabrix_scte35_component_t comps[2] = {};
    comps[0].i_component_tag = 1;
    comps[1].i_component_tag = 2;
    tabrix_scte35_t x{};
    x.i_sap_type = 3;
    x.i_tier = 0xfff;
    // The largest value of the 33-bit field; its top bit ends up in the byte before ffffffff.
    x.i_pts_adjustment = 0x1ffffffff;
    x.splice_command.i_splice_command_type = TABRIX_SCTE35_SPLICE_INSERT;
    tabrix_scte35_event_t& e = x.splice_command.u.splice_insert;
    e.i_splice_event_id = 7;
    e.b_out_of_network_indicator = true;
    e.b_splice_immediate_flag = true;
    e.i_component_count = 2;
    e.p_components = comps;
    e.b_duration_flag = true;
    e.break_duration.i_duration = 2700000;
    tabrix_scte35_upid_t nested[2] = {};
    // The array has 13 bytes with its terminating null; the length 12 given below keeps that out
    // of the UPID.
    const uint8_t adid[] = "ABCD01234567";
    nested[0] = {TABRIX_SCTE35_UPID_AD_ID, 12, adid, 0, nullptr};
    nested[1] = {TABRIX_SCTE35_UPID_AD_ID, 12, adid, 0, nullptr};
    tabrix_scte35_descriptor_t d[2] = {};
    d[0].i_splice_descriptor_tag = TABRIX_SCTE35_SEGMENTATION_DESCRIPTOR;
    d[0].i_identifier = TABRIX_SCTE35_CUEI;
    tabrix_scte35_segmentation_t& s = d[0].u.segmentation;
    s.b_program_segmentation_flag = true;
    s.b_delivery_not_restricted_flag = true;
    // A MID is given by its nested UPIDs, with its own length left 0. The generator works it out:
    // 2 * (2 + 12) = 28, the 1c in the expected bytes.
    s.segmentation_upid = {TABRIX_SCTE35_UPID_MID, 0, nullptr, 2, nested};
    s.i_segmentation_type_id = 0x22;
    d[1].i_splice_descriptor_tag = TABRIX_SCTE35_DTMF_DESCRIPTOR;
    d[1].i_identifier = TABRIX_SCTE35_CUEI;
    d[1].u.dtmf.i_dtmf_count = 2;
    d[1].u.dtmf.psz_dtmf_char[0] = '4';
    d[1].u.dtmf.psz_dtmf_char[1] = '#';
    x.i_descriptor_count = 2;
    x.p_descriptors = d;

    Handle h;
    const Bytes b = generated(h, x);
    // b7 has the out-of-network, duration and immediate bits set and the program splice bit clear,
    // so the component tags 01 and 02 follow without splice times. The command comes to 18 bytes
    // (012) and the loop to 45 + 10 = 55 (0037).
    EXPECT_EQ(to_hex(b), to_hex(cue("00 01ffffffff 00 fff012 05"
                                    "00000007 7f b7 02 01 02 7e002932e0 0000 00 00"
                                    "0037"
                                    "02 2b 43554549 00000000 3f bf 0d 1c 030c414243443031323334353637"
                                    "030c414243443031323334353637 22 00 00"
                                    "01 08 43554549 00 5f 3423")));
    Scte35 back(tabrix_scte35_decode(h, b.data(), b.size()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->splice_command.u.splice_insert.break_duration.i_duration, 2700000u);
    EXPECT_EQ(back->p_descriptors[0].u.segmentation.segmentation_upid.i_count, 2);
    EXPECT_STREQ(back->p_descriptors[1].u.dtmf.psz_dtmf_char, "4#");
    // Covers both directions, as the same handle generated and decoded.
    EXPECT_TRUE(h.messages.empty());
}

TEST(Scte35Generate, Refusals) {
    Handle h;
    tabrix_scte35_t x{};
    uint8_t big[300] = {};
    // Each nested UPID fits its own length byte, but together they need 2 * 202 = 404 bytes.
    tabrix_scte35_upid_t nested[2] = {{TABRIX_SCTE35_UPID_URI, 200, big, 0, nullptr},
                                      {TABRIX_SCTE35_UPID_URI, 200, big, 0, nullptr}};
    tabrix_scte35_descriptor_t d{};
    d.i_splice_descriptor_tag = TABRIX_SCTE35_SEGMENTATION_DESCRIPTOR;
    d.i_identifier = TABRIX_SCTE35_CUEI;
    d.u.segmentation.b_program_segmentation_flag = true;
    d.u.segmentation.segmentation_upid = {TABRIX_SCTE35_UPID_MID, 0, nullptr, 2, nested};
    x.i_descriptor_count = 1;
    x.p_descriptors = &d;
    EXPECT_TRUE(generated(h, x).empty());
    EXPECT_TRUE(h.saw("a MID is longer than 255 bytes"));

    h.clear();
    // 250 fits the UPID's length byte, yet the descriptor adds 15 bytes of other fields and
    // reaches 265.
    d.u.segmentation.segmentation_upid = {TABRIX_SCTE35_UPID_URI, 250, big, 0, nullptr};
    EXPECT_TRUE(generated(h, x).empty());
    EXPECT_TRUE(h.saw("a splice descriptor is longer than 255 bytes"));

    h.clear();
    // Now each descriptor is within its limit, at 215 bytes plus 2 of tag and length, but twenty
    // of them make 4340. The copies share the bytes of big, so only the length is changed.
    std::vector<tabrix_scte35_descriptor_t> many(20, d);
    for (auto& m : many) m.u.segmentation.segmentation_upid.i_segmentation_upid_length = 200;
    x.i_descriptor_count = uint16_t(many.size());
    x.p_descriptors = many.data();
    EXPECT_TRUE(generated(h, x).empty());
    EXPECT_TRUE(h.saw("longer than 4096 bytes"));
    EXPECT_FALSE(Sections(tabrix_scte35_sections_generate(h, &x)));

    h.clear();
    // With no descriptors the record is a valid 20-byte cue, so what is refused from here on is
    // the size of the buffer; a result of 0 says that nothing was generated.
    x.i_descriptor_count = 0;
    uint8_t small[10];
    EXPECT_EQ(tabrix_scte35_generate(h, &x, small, sizeof small), 0u);
    EXPECT_TRUE(h.saw("does not fit into the buffer"));
    char text[8];
    EXPECT_EQ(tabrix_scte35_generate_base64(h, &x, text, sizeof text), 0u);
    EXPECT_TRUE(h.saw("base64 text does not fit"));
}

}  // namespace
}  // namespace tabrix::test
