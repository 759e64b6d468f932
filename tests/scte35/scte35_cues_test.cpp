// Hand-made cues for every splice command, every splice descriptor and every
// UPID type, written byte by byte from the syntax of SCTE 35, decoded field
// by field and generated back byte for byte; and cues from the examples of
// the standard, given as base64.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "support/scte35.h"

namespace tabrix::test {
namespace {

// protocol_version 0, clear, pts_adjustment 0, cw_index 0, tier 0xfff, the
// splice_command_length (3 hex digits) and the splice_command_type.
std::string head(const char* length, const char* type) { return std::string("00 0000000000 00 fff") + length + type; }
// The body of a cue with a command and a descriptor loop (hex).
std::string body(const char* length, const char* type, const std::string& command, const std::string& loop = "") {
    // The loop length is counted in bytes after hex_bytes has dropped the blanks: "00 08 43554549
    // 00000007" is 10 bytes and gives "000a". The buffer holds four digits and the ending 0.
    char n[5];
    std::snprintf(n, sizeof n, "%04zx", hex_bytes(loop).size());
    // The command length is taken as the caller wrote it and is not checked against the command,
    // which is what lets a test pass "fff". A changed command needs its length changed by hand.
    return head(length, type) + command + n + loop;
}

// Decodes a cue and, if that works, expects the record to generate the same bytes, so each test
// that goes through here checks the round trip too. A refused cue gives a null record without
// failing the test: callers assert on the result, or expect the refusal.
Scte35 decode(Handle& h, const Bytes& b) {
    Scte35 x(tabrix_scte35_decode(h, b.data(), b.size()));
    if (x) {
        EXPECT_EQ(generated(h, *x), b) << to_hex(b);
    }
    return x;
}

TEST(Scte35Cues, SpliceInsertInComponentMode) {
    Handle h;
    // Not immediate: each component carries a splice_time (the second one unspecified).
    Scte35 x = decode(h, cue(body("018", "05", "00000010 7f af 02 01 fe00000010 02 7f fe0000ea60 0042 01 02")));
    // The length 0x018 is 24 bytes: id 4, cancel byte 1, flags 1, count 1, components 6 and 2,
    // break 5, program id 2, avails 2. The flags af are 1010 1111: out of network, not program
    // mode, duration, not immediate, compliance flag set.
    ASSERT_TRUE(x);
    const tabrix_scte35_event_t& e = x->splice_command.u.splice_insert;
    EXPECT_EQ(e.i_splice_event_id, 0x10u);
    EXPECT_TRUE(e.b_out_of_network_indicator);
    EXPECT_FALSE(e.b_program_splice_flag);
    EXPECT_FALSE(e.b_splice_immediate_flag);
    EXPECT_TRUE(e.b_event_id_compliance_flag);
    ASSERT_EQ(e.i_component_count, 2);
    EXPECT_EQ(e.p_components[0].i_component_tag, 1);
    EXPECT_TRUE(e.p_components[0].splice_time.b_time_specified_flag);
    EXPECT_EQ(e.p_components[0].splice_time.i_pts_time, 0x10u);
    // The top bit of the first time byte is the specified flag. 7f has it clear and is the whole
    // splice_time, while fe has it set and four more bytes follow.
    EXPECT_FALSE(e.p_components[1].splice_time.b_time_specified_flag);
    ASSERT_TRUE(e.b_duration_flag);
    EXPECT_TRUE(e.break_duration.b_auto_return);
    // In fe0000ea60 the top bit is auto_return, six bits are reserved and the last 33 are the
    // duration: 0xea60 is 60000.
    EXPECT_EQ(e.break_duration.i_duration, 60000u);
    EXPECT_EQ(e.i_unique_program_id, 0x42);
    EXPECT_EQ(e.i_avail_num, 1);
    EXPECT_EQ(e.i_avails_expected, 2);

    // Immediate: components are their tags alone.
    x = decode(h, cue(body("00e", "05", "00000011 7f 9f 03 0a 0b 0c 0001 00 00")));
    ASSERT_TRUE(x);
    // Assigning to x released the first record, so e must not be read from here on. The flags 9f
    // are 1001 1111: still component mode, now immediate and without a duration, which brings the
    // length to 14 bytes, 0x00e.
    const tabrix_scte35_event_t& i = x->splice_command.u.splice_insert;
    EXPECT_TRUE(i.b_splice_immediate_flag);
    EXPECT_FALSE(i.b_duration_flag);
    ASSERT_EQ(i.i_component_count, 3);
    EXPECT_EQ(i.p_components[2].i_component_tag, 0x0c);
    EXPECT_TRUE(h.messages.empty());
}

TEST(Scte35Cues, CancelledEventsCarryOnlyTheirId) {
    Handle h;
    Scte35 x = decode(h, cue(body("005", "05", "00000012 ff")));
    ASSERT_TRUE(x);
    EXPECT_EQ(x->splice_command.u.splice_insert.i_splice_event_id, 0x12u);
    EXPECT_TRUE(x->splice_command.u.splice_insert.b_splice_event_cancel_indicator);
    // The last byte is ff, yet this flag is clear: after a set cancel bit the other bits are
    // reserved and must not be read as event flags.
    EXPECT_FALSE(x->splice_command.u.splice_insert.b_out_of_network_indicator);

    x = decode(h, cue(body("000", "00", "", "02 09 43554549 00000001 ff")));
    ASSERT_TRUE(x);
    ASSERT_EQ(x->i_descriptor_count, 1);
    // The descriptor length 09 is the identifier, the event id and one byte. In that ff the top
    // bit cancels and the next is the compliance indicator; nothing else of the descriptor
    // follows.
    const tabrix_scte35_segmentation_t& s = x->p_descriptors[0].u.segmentation;
    EXPECT_TRUE(x->p_descriptors[0].b_decoded);
    EXPECT_TRUE(s.b_segmentation_event_cancel_indicator);
    EXPECT_TRUE(s.b_segmentation_event_id_compliance_indicator);
    EXPECT_EQ(s.i_segmentation_event_id, 1u);
    EXPECT_TRUE(h.messages.empty());
}

TEST(Scte35Cues, EveryOtherCommand) {
    Handle h;
    // One command: the name the library should give it, the cue body in hex and the type byte
    // expected in the record.
    struct Case {
        const char* name;
        std::string body;
        uint8_t type;
    };
    // The order matters, as the checks after the loop pick the schedule, the time_signal and the
    // private command by the indices 2, 3 and 4.
    const Case cases[] = {
        {"splice_null", body("000", "00", ""), 0x00},
        {"bandwidth_reservation", body("000", "07", ""), 0x07},
        {"splice_schedule", body("00f", "04", "01 00000001 7f df 5ae627c2 0001 00 00"), 0x04},
        {"time_signal", body("005", "06", "ffffffffff"), 0x06},
        {"private_command", body("007", "ff", "41424344 010203"), 0xff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scte35 x = decode(h, cue(c.body));
        ASSERT_TRUE(x);
        EXPECT_EQ(x->splice_command.i_splice_command_type, c.type);
        EXPECT_STREQ(tabrix_scte35_command_name(c.type), c.name);
        EXPECT_TRUE(x->splice_command.b_decoded);
        EXPECT_FALSE(x->splice_command.b_raw);
    }
    EXPECT_TRUE(h.messages.empty());

    // The records of the loop are gone by now, so the three commands with fields are decoded again
    // to look at their values.
    Scte35 x = decode(h, cue(cases[2].body));
    const tabrix_scte35_event_t& e = x->splice_command.u.splice_schedule.p_events[0];
    EXPECT_TRUE(e.b_program_splice_flag);
    // The flags df are 1101 1111: program mode without a duration, so the four bytes after them
    // are the event's single time.
    EXPECT_EQ(e.i_utc_splice_time, 0x5ae627c2u);
    x = decode(h, cue(cases[3].body));
    // Of the 40 bits in ffffffffff the first is the flag and six are reserved.
    EXPECT_EQ(x->splice_command.u.time_signal.splice_time.i_pts_time, 0x1ffffffffu);  // all 33 bits
    x = decode(h, cue(cases[4].body));
    const auto& p = x->splice_command.u.private_command;
    // The length 007 covers the 4 bytes of the identifier and 3 private bytes.
    EXPECT_EQ(p.i_identifier, 0x41424344u);
    EXPECT_EQ(Bytes(p.p_private_byte, p.p_private_byte + p.i_private_length), hex_bytes("010203"));
}

// A reserved command type, and a known one with bytes after its fields, are
// kept as their bytes and generated so.
TEST(Scte35Cues, CommandsKeptRaw) {
    Handle h;
    Scte35 x = decode(h, cue(body("002", "02", "aabb", "00 08 43554549 00000007")));
    // Knowing the length, 2 bytes, is enough to step over an unknown command and find the
    // descriptor loop behind it.
    ASSERT_TRUE(x);
    EXPECT_FALSE(x->splice_command.b_decoded);
    EXPECT_TRUE(x->splice_command.b_raw);
    EXPECT_EQ(Bytes(x->splice_command.p_raw, x->splice_command.p_raw + 2), hex_bytes("aabb"));
    ASSERT_EQ(x->i_descriptor_count, 1);  // what follows is decoded as usual
    EXPECT_EQ(x->p_descriptors[0].u.avail.i_provider_avail_id, 7u);

    x = decode(h, cue(body("007", "06", "fe00000001 cafe")));
    ASSERT_TRUE(x);
    // The time takes 5 of the 7 bytes and cafe is left over. The fields are still readable, so
    // both flags are set; without the raw bytes cafe would be lost and the comparison in decode
    // would fail.
    EXPECT_TRUE(x->splice_command.b_decoded);
    EXPECT_TRUE(x->splice_command.b_raw);
    EXPECT_EQ(x->splice_command.u.time_signal.splice_time.i_pts_time, 1u);
}

// splice_command_length 0xfff: the command is as long as its syntax; a
// command whose syntax does not tell its length cannot be read.
TEST(Scte35Cues, CommandLengthNotGiven) {
    Handle h;
    // Three commands whose end can be told from their own bytes: a time_signal of 5 bytes, a
    // splice_null of none, and a cancelled splice_insert that stops after its cancel byte.
    for (const std::string& b : {body("fff", "06", "fe00000001", "00 08 43554549 00000009"), body("fff", "00", ""),
                                 body("fff", "05", "00000012 ff")}) {
        Scte35 x = decode(h, cue(b));
        ASSERT_TRUE(x) << b;
        // The record must hold 0xfff and not the measured length, or decode would find other bytes
        // when it generates the cue.
        EXPECT_EQ(x->i_splice_command_length, 0xfff);
    }
    Scte35 x = decode(h, cue(body("fff", "06", "fe00000001", "00 08 43554549 00000009")));
    // The measured length is 5, which puts the descriptor loop where the avail id 9 can be read
    // from it.
    EXPECT_EQ(x->splice_command.i_raw_length, 5);
    EXPECT_EQ(x->p_descriptors[0].u.avail.i_provider_avail_id, 9u);
    EXPECT_TRUE(h.messages.empty());

    // Private bytes run up to the end of the command, and the syntax of a reserved type is
    // unknown, so neither tells where the loop begins.
    for (const char* type : {"ff", "02"}) {
        // Cleared in each round so that saw() cannot find the message of the round before.
        h.clear();
        EXPECT_FALSE(decode(h, cue(body("fff", type, "41424344"))));
        EXPECT_TRUE(h.saw("splice_command_length 0xfff")) << type;
    }
}

// An encrypted cue keeps everything after splice_command_length as bytes.
TEST(Scte35Cues, EncryptedCue) {
    Handle h;
    Scte35 x = decode(h, cue("00 8400000000 05 fff005 1122334455667788 deadbeef"));
    // The byte 84 is 1 000010 0: the encrypted bit, algorithm 2 and the top bit of pts_adjustment.
    // In fff005 the tier is fff and the command length 005.
    ASSERT_TRUE(x);
    EXPECT_TRUE(x->b_encrypted_packet);
    EXPECT_EQ(x->i_encryption_algorithm, 2);
    EXPECT_EQ(x->i_cw_index, 5);
    EXPECT_EQ(x->i_splice_command_length, 5);
    // The command type lies inside the encrypted part, so neither a command nor descriptors can be
    // read, although the command length is in the clear.
    EXPECT_FALSE(x->splice_command.b_decoded);
    // Eight is all that stands between the command length and the four bytes of E_CRC_32; the
    // command length of 5 does not divide it.
    ASSERT_EQ(x->i_encrypted_length, 8);
    EXPECT_EQ(Bytes(x->p_encrypted, x->p_encrypted + 8), hex_bytes("1122334455667788"));
    EXPECT_EQ(x->i_e_crc_32, 0xdeadbeefu);
    EXPECT_EQ(x->i_descriptor_count, 0);
    EXPECT_TRUE(h.messages.empty());
}

TEST(Scte35Cues, AlignmentStuffingIsKept) {
    Handle h;
    Scte35 x = decode(h, cue(body("000", "00", "") + "ffffff"));
    ASSERT_TRUE(x);
    // Whatever lies between the end of the descriptor loop and the CRC counts as stuffing. It has
    // to be kept, since decode compares the generated bytes with the whole cue.
    ASSERT_EQ(x->i_alignment_stuffing_length, 3);
    EXPECT_EQ(x->p_alignment_stuffing[0], 0xff);
}

TEST(Scte35Cues, EveryDescriptor) {
    Handle h;
    // Each entry is a tag, a length that includes the 4 identifier bytes, and the identifier; the
    // time descriptor's 0x10 is 4 + 6 + 4 + 2. The first four are to be decoded and the last two
    // kept raw, and the loops below rely on that order.
    const std::string loop =
        "00 08 43554549 00000123"                  // avail
        "01 09 43554549 3f 7f 313223"              // DTMF, 3 characters
        "03 10 43554549 00005ae627bb 000004d2 0025"  // time
        "04 0a 43554549 1f 05 656e67 4b"          // audio, one channel
        "00 08 41424344 00000001"                  // tag 0 of another identifier: private
        "10 06 43554549 abcd";                     // a tag SCTE 35 does not define
    Scte35 x = decode(h, cue(body("000", "00", "", loop)));
    ASSERT_TRUE(x);
    ASSERT_EQ(x->i_descriptor_count, 6);
    const tabrix_scte35_descriptor_t* d = x->p_descriptors;
    const char* const names[] = {"avail_descriptor", "DTMF_descriptor", "time_descriptor", "audio_descriptor"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(d[i].b_decoded) << i;
        EXPECT_FALSE(d[i].b_raw) << i;
        EXPECT_STREQ(tabrix_scte35_descriptor_name(d[i].i_splice_descriptor_tag), names[i]);
    }
    EXPECT_EQ(d[0].u.avail.i_provider_avail_id, 0x123u);
    EXPECT_EQ(d[1].u.dtmf.i_preroll, 63);
    // The count is the top three bits of its byte: 7f is 011 11111, hence 3.
    EXPECT_EQ(d[1].u.dtmf.i_dtmf_count, 3);
    EXPECT_STREQ(d[1].u.dtmf.psz_dtmf_char, "12#");
    EXPECT_EQ(d[2].u.time.i_tai_seconds, 0x5ae627bbu);
    EXPECT_EQ(d[2].u.time.i_tai_ns, 1234u);
    EXPECT_EQ(d[2].u.time.i_utc_offset, 37);
    ASSERT_EQ(d[3].u.audio.i_audio_count, 1);
    EXPECT_EQ(d[3].u.audio.channels[0].i_component_tag, 5);
    EXPECT_STREQ(d[3].u.audio.channels[0].psz_iso_code, "eng");
    // The byte 4b is 010 0101 1: mode 2, 5 channels, full service.
    EXPECT_EQ(d[3].u.audio.channels[0].i_bit_stream_mode, 2);
    EXPECT_EQ(d[3].u.audio.channels[0].i_num_channels, 5);
    EXPECT_TRUE(d[3].u.audio.channels[0].b_full_srvc_audio);
    // Unknown is not the same as malformed. Both descriptors are well formed, so they are kept raw
    // without a message. The first has the tag of an avail, but its identifier makes it private.
    for (int i = 4; i < 6; ++i) {
        EXPECT_FALSE(d[i].b_decoded) << i;
        EXPECT_TRUE(d[i].b_raw) << i;
        EXPECT_FALSE(d[i].b_malformed) << i;
    }
    EXPECT_EQ(d[4].i_identifier, 0x41424344u);
    EXPECT_EQ(d[5].i_splice_descriptor_tag, 0x10);
    // The raw bytes begin with the identifier and leave out the tag and the length, so there are 6
    // of them.
    EXPECT_EQ(Bytes(d[5].p_raw, d[5].p_raw + d[5].i_raw_length), hex_bytes("43554549abcd"));
    EXPECT_TRUE(h.messages.empty());
}

// A segmentation descriptor with every optional part: component mode, a
// duration, delivery restrictions, a MID of two UPIDs, sub-segments.
TEST(Scte35Cues, SegmentationInFull) {
    Handle h;
    const std::string seg =
        "43554549 00000abc 7f"
        "4c"  // component mode, duration, restricted; web 0, no_regional_blackout 1, archive 1, device 00
        "02 01 fe00000064 02 fe000000c8"
        "0000015f90"                                              // segmentation_duration 90000
        "0d 15 03 0c 414243443031323334353637 0f 05 612e622f63"  // MID: Ad-ID, URI
        "36 02 05 01 03";                                         // Distributor PO Start, 2/5, 1/3
    char loop[8];
    // The descriptor length is worked out from the text, 56 bytes or 0x38 here, so seg can be
    // edited freely as long as it stays below 256 bytes and fits the one length byte. The lengths
    // inside seg, such as that of the MID, are still written by hand.
    std::snprintf(loop, sizeof loop, "02 %02zx ", hex_bytes(seg).size());
    Scte35 x = decode(h, cue(body("000", "00", "", loop + seg)));
    ASSERT_TRUE(x);
    ASSERT_EQ(x->i_descriptor_count, 1);
    ASSERT_TRUE(x->p_descriptors[0].b_decoded);
    const tabrix_scte35_segmentation_t& s = x->p_descriptors[0].u.segmentation;
    EXPECT_EQ(s.i_segmentation_event_id, 0xabcu);
    EXPECT_FALSE(s.b_program_segmentation_flag);
    EXPECT_FALSE(s.b_delivery_not_restricted_flag);
    EXPECT_FALSE(s.b_web_delivery_allowed_flag);
    EXPECT_TRUE(s.b_no_regional_blackout_flag);
    EXPECT_TRUE(s.b_archive_allowed_flag);
    EXPECT_EQ(s.i_device_restrictions, 0);
    ASSERT_EQ(s.i_component_count, 2);
    // Each component is a tag and 5 bytes, seven reserved bits and a 33-bit offset, so fe00000064
    // is 100.
    EXPECT_EQ(s.p_components[0].i_pts_offset, 100u);
    EXPECT_EQ(s.p_components[1].i_component_tag, 2);
    EXPECT_EQ(s.p_components[1].i_pts_offset, 200u);
    ASSERT_TRUE(s.b_segmentation_duration_flag);
    EXPECT_EQ(s.i_segmentation_duration, 90000u);
    const tabrix_scte35_upid_t& u = s.segmentation_upid;
    EXPECT_EQ(u.i_segmentation_upid_type, TABRIX_SCTE35_UPID_MID);
    // 0x15 is 21 bytes: type, length and 12 bytes for the Ad-ID, then type, length and 5 bytes for
    // the URI.
    EXPECT_EQ(u.i_segmentation_upid_length, 0x15);
    ASSERT_EQ(u.i_count, 2);
    EXPECT_EQ(u.p_upids[0].i_segmentation_upid_type, TABRIX_SCTE35_UPID_AD_ID);
    EXPECT_EQ(u.p_upids[1].i_segmentation_upid_type, TABRIX_SCTE35_UPID_URI);
    char text[128];
    tabrix_scte35_upid_text(&u, text, sizeof text);
    // The text of a MID is made of its parts, each led by the name of its type and joined by
    // semicolons.
    EXPECT_STREQ(text, "Ad-ID: ABCD01234567; URI: a.b/c");
    EXPECT_EQ(s.i_segmentation_type_id, 0x36);
    EXPECT_STREQ(tabrix_scte35_segmentation_type_name(0x36), "Distributor Placement Opportunity Start");
    EXPECT_EQ(s.i_segment_num, 2);
    EXPECT_EQ(s.i_segments_expected, 5);
    ASSERT_TRUE(s.b_sub_segments);
    EXPECT_EQ(s.i_sub_segment_num, 1);
    EXPECT_EQ(s.i_sub_segments_expected, 3);
    EXPECT_TRUE(h.messages.empty());
}

// Every UPID type in a segmentation descriptor, with its text form.
TEST(Scte35Cues, EveryUpidType) {
    // One UPID: its type, its bytes in hex, and the exact text expected from
    // tabrix_scte35_upid_text.
    struct Case {
        uint8_t type;
        const char* bytes;
        const char* text;
    };
    // The types run from 0x00 to 0x11, followed by three that fall back to plain hex. Some texts
    // hold more than the bytes do: the Q and X of the ISANs and the last 5 of the EIDR are check
    // characters worked out from the rest. For 0x0b, 5412 is 01 01010 000010010, so end_of_day is
    // 10 and unique_for 18, and the content_id 0 is the character 0x30.
    const Case cases[] = {
        {0x00, "", ""},
        {0x01, "0102", "0x0102"},
        {0x02, "4142434431323334", "ABCD1234"},
        {0x03, "414243443031323334353637", "ABCD01234567"},
        {0x04, "060a2b340101010501010d4313000000cd7b2a6f8d1f05d80800460220e1b9e2",
         "0x060A2B340101010501010D4313000000CD7B2A6F8D1F05D80800460220E1B9E2"},
        {0x05, "00000000d07a0090", "0000-0000-D07A-0090-Q"},
        {0x06, "00000000d07a009000000000", "0000-0000-D07A-0090-Q-0000-0000-X"},
        {0x07, "4d5630303030303030303031", "MV0000000001"},
        {0x08, "000000002ca0a18a", "0x000000002CA0A18A"},
        {0x09, "5052454649583a616263", "PREFIX:abc"},
        {0x0a, "1478779185342c2390308610", "10.5240/7791-8534-2C23-9030-8610-5"},
        {0x0b, "7896541230", "TSID 0x7896, end_of_day 10, unique_for 18, content_id 0"},
        {0x0c, "414243440102", "format_identifier \"ABCD\", private_data 0x0102"},
        {0x0d, "03 0c 414243443031323334353637 10 10 123e4567e89b12d3a456426614174000",
         "Ad-ID: ABCD01234567; UUID: 123e4567-e89b-12d3-a456-426614174000"},
        {0x0e, "616473", "ads"},
        {0x0f, "75726e3a78", "urn:x"},
        {0x10, "123e4567e89b12d3a456426614174000", "123e4567-e89b-12d3-a456-426614174000"},
        {0x11, "736372", "scr"},
        {0x12, "01", "0x01"},            // reserved
        {0x02, "41424344", "0x41424344"},  // ISCI of the wrong length
        {0x0f, "0061", "0x0061"},          // ASCII that is not printable
    };
    Handle h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Bytes upid = hex_bytes(c.bytes);
        char seg[600];
        // The flags bf are 1011 1111: program mode, no duration, delivery not restricted, so the
        // UPID follows at once. Both this length and the descriptor's are counted without blanks,
        // which lets the MID case be written with spaces.
        std::snprintf(seg, sizeof seg, "43554549 00000001 7f bf %02x %02zx %s 30 00 00", unsigned(c.type), upid.size(),
                      c.bytes);
        char loop[620];
        std::snprintf(loop, sizeof loop, "02 %02zx %s", hex_bytes(seg).size(), seg);
        Scte35 x = decode(h, cue(body("000", "00", "", loop)));
        ASSERT_TRUE(x);
        ASSERT_TRUE(x->p_descriptors[0].b_decoded);
        const tabrix_scte35_upid_t& u = x->p_descriptors[0].u.segmentation.segmentation_upid;
        EXPECT_EQ(u.i_segmentation_upid_type, c.type);
        // Must hold before the bytes are compared, as the range below is built from the expected
        // size.
        ASSERT_EQ(u.i_segmentation_upid_length, upid.size());
        EXPECT_EQ(Bytes(u.p_bytes, u.p_bytes + upid.size()), upid);
        char text[200];
        // The return value is the length of the text without its ending 0.
        EXPECT_EQ(tabrix_scte35_upid_text(&u, text, sizeof text), std::strlen(c.text));
        EXPECT_STREQ(text, c.text);
        // The reserved type 0x12 also stands in the table but has no name, which is checked after
        // the loop.
        if (c.type <= 0x11) {
            EXPECT_NE(tabrix_scte35_upid_type_name(c.type), nullptr);
        }
    }
    EXPECT_EQ(tabrix_scte35_upid_type_name(0x12), nullptr);
    EXPECT_TRUE(h.messages.empty());

    // A text cut to the buffer, ended by its 0, and its whole length told.
    const uint8_t uuid[16] = {0x12, 0x3e};
    // Built by hand with no nested UPIDs. The bytes not listed in uuid are zero, so the full text
    // would be 123e0000-0000-0000-0000-000000000000.
    const tabrix_scte35_upid_t u{TABRIX_SCTE35_UPID_UUID, 16, uuid, 0, nullptr};
    char small[9];
    // 32 hex digits and 4 dashes make 36, though just 8 characters and the 0 fit. A caller can
    // compare the result with its buffer size to notice the cut.
    EXPECT_EQ(tabrix_scte35_upid_text(&u, small, sizeof small), 36u);
    EXPECT_STREQ(small, "123e0000");
}

// Cues of the examples in SCTE 35, as the standard gives them in base64.
TEST(Scte35Cues, ExamplesOfTheStandard) {
    Handle h;
    Scte35 x(tabrix_scte35_decode_cue(h, "/DA0AAAAAAAA///wBQb+cr0AUAAeAhxDVUVJSAAAjn/PAAGlmbAICAAAAAAsoKGKNAIAmsnRfg=="));
    ASSERT_TRUE(x);
    EXPECT_EQ(x->splice_command.u.time_signal.splice_time.i_pts_time, 0x072bd0050u);
    ASSERT_EQ(x->i_descriptor_count, 1);
    const tabrix_scte35_segmentation_t& s = x->p_descriptors[0].u.segmentation;
    EXPECT_EQ(s.i_segmentation_event_id, 0x4800008eu);
    // 0x1a599b0 is 27630000 ticks, or 307 seconds at 90 kHz.
    EXPECT_EQ(s.i_segmentation_duration, 0x0001a599b0u);
    EXPECT_EQ(s.segmentation_upid.i_segmentation_upid_type, TABRIX_SCTE35_UPID_TI);
    EXPECT_EQ(s.i_segmentation_type_id, 0x34);
    EXPECT_EQ(s.i_segment_num, 2);
    // An expected count of 0 is kept as sent, even though the segment number is 2.
    EXPECT_EQ(s.i_segments_expected, 0);
    EXPECT_FALSE(s.b_sub_segments);  // the descriptor ends before them
    char text[TABRIX_SCTE35_BASE64_MAX];
    tabrix_scte35_generate_base64(h, x.get(), text, sizeof text);
    // Besides the fields, the text has to come back character for character, which also covers the
    // CRC and the padding.
    EXPECT_STREQ(text, "/DA0AAAAAAAA///wBQb+cr0AUAAeAhxDVUVJSAAAjn/PAAGlmbAICAAAAAAsoKGKNAIAmsnRfg==");

    // reset releases the record before, so s is not to be used below.
    x.reset(tabrix_scte35_decode_cue(h, "/DAvAAAAAAAA///wFAVIAACPf+/+c2nALv4AUsz1AAAAAAAKAAhDVUVJAAABNWLbowo="));
    ASSERT_TRUE(x);
    const tabrix_scte35_event_t& e = x->splice_command.u.splice_insert;
    EXPECT_EQ(e.i_splice_event_id, 0x4800008fu);
    EXPECT_TRUE(e.b_out_of_network_indicator);
    EXPECT_EQ(e.splice_time.i_pts_time, 0x07369c02eu);
    // 0x52ccf5 is 5426421 ticks, about 60.3 seconds.
    EXPECT_EQ(e.break_duration.i_duration, 0x00052ccf5u);
    EXPECT_EQ(x->p_descriptors[0].u.avail.i_provider_avail_id, 0x135u);

    // Two time_signals with several segmentation descriptors each. Their fields are not compared
    // one by one; every descriptor must be decoded and the text must be reproduced.
    for (const char* c : {"/DBIAAAAAAAA///wBQb+ek2ItgAyAhdDVUVJSAAAGH+fCAgAAAAALMvDRBEAAAIXQ1VFSUgAABl/nwgIAAAAACyk26AQAACZcuND",
                          "/DBhAAAAAAAA///wBQb+qM1E7QBLAhdDVUVJSAAArX+fCAgAAAAALLLXnTUCAAIXQ1VFSUgAACZ/nwgIAAAAACyy150RAAACF0NVRUlIAAAnf58ICAAAAAAsstezEAAAihiGnw=="}) {
        x.reset(tabrix_scte35_decode_cue(h, c));
        ASSERT_TRUE(x) << c;
        for (unsigned i = 0; i < x->i_descriptor_count; ++i) EXPECT_TRUE(x->p_descriptors[i].b_decoded);
        tabrix_scte35_generate_base64(h, x.get(), text, sizeof text);
        EXPECT_STREQ(text, c);
    }
    EXPECT_TRUE(h.messages.empty());
}

// Cue text in its forms: base64 with or without padding and blanks, hex
// with or without 0x; anything else is refused.
TEST(Scte35Cues, CueText) {
    const Bytes want = cue(body("000", "00", ""));
    const std::string b64 = "/DARAAAAAAAAAP/wAAAAAHpPv/8=";
    const std::string hex = to_hex(want);
    for (const std::string& text : {b64, std::string("/DARAAAAAAAAAP/wAAAAAHpPv/8"), std::string(" /DARAAAA\nAAAAAP/w AAAAAHpPv/8= "),
                                    hex, "0x" + hex, "0X" + hex, std::string("  fc 30 11 00 00 00 00 00 00 00 ff f0 00 00 00 00 7a 4f bf ff")}) {
        SCOPED_TRACE(text);
        // The buffer is larger than needed and is then cut to the count returned. A refused text
        // returns 0 and leaves out empty, which the comparison catches.
        Bytes out(64);
        out.resize(tabrix_scte35_cue_bytes(text.c_str(), out.data(), out.size()));
        EXPECT_EQ(out, want);
    }
    // The expected bytes are written out as well, so that cue() is not measured by its own output
    // alone. The section length 0x11 is 17, the 20 bytes less the first three.
    EXPECT_EQ(to_hex(want), "fc301100000000000000fff0000000007a4fbfff");
    Handle h;
    // In turn: nothing at all, a prefix without digits, an odd number of digits, a character of
    // neither alphabet, data after the padding, and a last character with a leftover bit set. The
    // 9 ends in 01 where 8 ends in 00; the bytes would be the same, but the text is refused.
    for (const char* bad : {"", "0x", "0xfc3", "fc30!", "/DAR=A", "/DARAAAAAAAAAP/wAAAAAHpPv/9"}) {
        h.clear();
        EXPECT_FALSE(Scte35(tabrix_scte35_decode_cue(h, bad))) << bad;
        // Exactly one message for each refusal, which is why the handle is cleared before every
        // text.
        EXPECT_EQ(h.messages.size(), 1u) << bad;
    }
    Bytes small(4);
    // The cue needs 20 bytes and 4 are given. The result is 0 and not a partial count, unlike
    // tabrix_scte35_upid_text, which cuts its text and tells the full length.
    EXPECT_EQ(tabrix_scte35_cue_bytes(b64.c_str(), small.data(), small.size()), 0u);
}

}  // namespace
}  // namespace tabrix::test
