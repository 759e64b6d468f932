// The SCTE 35 captures decoded in full, field by field against their facts
// (and, for what the facts leave out, the reference decoding beside them),
// received through the demultiplexer, and generated back byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "support/scte35.h"

namespace tabrix::test {
namespace {

// The cues a capture delivers, in order, through tabrix_scte35_attach.
std::unique_ptr<CueRig> receive(const std::string& capture) {
    // Returns the whole rig and not just its cues, because the tests keep a reference into
    // rig->cues and also read rig->h.messages; the rig has to outlive both uses.
    auto rig = std::make_unique<CueRig>();
    push_all(rig->h, read_file(stream_path(capture + ".ts")));
    return rig;
}

// A command of the facts against the record, for the fields they give.
void expect_event(const nlohmann::json& f, const tabrix_scte35_event_t& e) {
    EXPECT_EQ(e.i_splice_event_id, f["splice_event_id"].get<uint32_t>());
    EXPECT_EQ(e.b_splice_event_cancel_indicator, f["splice_event_cancel"].get<int>() != 0);
    // A cancelled event is compared by its id and cancel flag alone. Returning here also keeps the
    // lookups below away from keys that its facts may lack: operator[] on a const json object is
    // undefined for an absent key.
    if (e.b_splice_event_cancel_indicator) return;
    EXPECT_EQ(e.b_out_of_network_indicator, f["out_of_network"].get<int>() != 0);
    EXPECT_EQ(e.b_program_splice_flag, f["program_splice"].get<int>() != 0);
    EXPECT_EQ(e.b_splice_immediate_flag, f["splice_immediate"].get<int>() != 0);
    // A null pts_time does not demand a clear flag in every mode. It rules out a program splice
    // that is not immediate and yet has a specified time; for an immediate splice or component
    // mode the event's own splice_time is not looked at.
    if (f["pts_time"].is_null()) {
        EXPECT_FALSE(e.b_program_splice_flag && !e.b_splice_immediate_flag && e.splice_time.b_time_specified_flag);
    } else {
        EXPECT_TRUE(e.splice_time.b_time_specified_flag);
        EXPECT_EQ(e.splice_time.i_pts_time, f["pts_time"].get<uint64_t>());
    }
    // The facts write a missing break as null, so the flag must be set exactly when the value is
    // not null.
    EXPECT_EQ(e.b_duration_flag, !f["break_duration"].is_null());
    if (e.b_duration_flag) {
        EXPECT_EQ(e.break_duration.b_auto_return, f["break_duration"]["auto_return"].get<int>() != 0);
        EXPECT_EQ(e.break_duration.i_duration, f["break_duration"]["duration"].get<uint64_t>());
    }
    const auto& comps = f["components"];
    // Guards the indexing below. An ASSERT in a helper leaves just the helper, so a wrong count
    // skips the program id and avail checks, while the calling test goes on to its next cue.
    ASSERT_EQ(e.i_component_count, comps.size());
    for (size_t i = 0; i < comps.size(); ++i) {
        EXPECT_EQ(e.p_components[i].i_component_tag, comps[i]["component_tag"].get<int>());
        // Each component must have a specified time; there is no branch for null as there is for
        // the event itself, so facts with untimed components would not fit this loop.
        EXPECT_TRUE(e.p_components[i].splice_time.b_time_specified_flag);
        EXPECT_EQ(e.p_components[i].splice_time.i_pts_time, comps[i]["pts_time"].get<uint64_t>());
    }
    EXPECT_EQ(e.i_unique_program_id, f["unique_program_id"].get<int>());
    EXPECT_EQ(e.i_avail_num, f["avail_num"].get<int>());
    EXPECT_EQ(e.i_avails_expected, f["avails_expected"].get<int>());
}

// Checks the header fields, then the union member that belongs to the command type, then the
// descriptors. Where the facts hold no more than a count or a tag, CommandsInDetail looks at the
// contents.
void expect_facts(const nlohmann::json& f, const tabrix_scte35_t& x) {
    EXPECT_EQ(x.i_protocol_version, f["protocol_version"].get<int>());
    EXPECT_EQ(x.i_pts_adjustment, f["pts_adjustment"].get<uint64_t>());
    EXPECT_EQ(x.i_tier, f["tier"].get<int>());
    EXPECT_EQ(x.i_splice_command_length, f["splice_command_length"].get<int>());
    const tabrix_scte35_command_t& c = x.splice_command;
    EXPECT_EQ(c.i_splice_command_type, f["splice_command_type"].get<int>());
    // Both flags matter: a known command with bytes left after its fields is decoded and raw at
    // once, so a clear b_raw shows that the fields account for the whole command.
    EXPECT_TRUE(c.b_decoded);
    EXPECT_FALSE(c.b_raw);
    const auto& cmd = f["command"];
    switch (c.i_splice_command_type) {
    case TABRIX_SCTE35_SPLICE_INSERT:
        expect_event(cmd, c.u.splice_insert);
        break;
    case TABRIX_SCTE35_TIME_SIGNAL:
        // A time_signal may come without a time. The flag then has to be clear, and i_pts_time is
        // not compared.
        EXPECT_EQ(c.u.time_signal.splice_time.b_time_specified_flag, !cmd["pts_time"].is_null());
        if (!cmd["pts_time"].is_null()) {
            EXPECT_EQ(c.u.time_signal.splice_time.i_pts_time, cmd["pts_time"].get<uint64_t>());
        }
        break;
    case TABRIX_SCTE35_PRIVATE_COMMAND:
        EXPECT_EQ(c.u.private_command.i_identifier, cmd["identifier"].get<uint32_t>());
        // The command length includes the 4 bytes of the identifier, so a command of 9 bytes
        // leaves 5 private ones. This needs a length that is given: with 0xfff the subtraction
        // would yield 4091.
        EXPECT_EQ(c.u.private_command.i_private_length, x.i_splice_command_length - 4);
        break;
    case TABRIX_SCTE35_SPLICE_SCHEDULE:
        EXPECT_EQ(c.u.splice_schedule.i_splice_count, cmd["events"].get<int>());
        break;
    default:
        // A type without a case above, such as splice_null, must have no fields in its facts; a
        // type that does have some fails here and does not pass unchecked.
        EXPECT_TRUE(cmd.empty());
    }
    const auto& tags = f["descriptors"];
    ASSERT_EQ(x.i_descriptor_count, tags.size());
    for (size_t i = 0; i < tags.size(); ++i) {
        EXPECT_EQ(x.p_descriptors[i].i_splice_descriptor_tag, tags[i].get<int>());
        EXPECT_TRUE(x.p_descriptors[i].b_decoded);
        EXPECT_FALSE(x.p_descriptors[i].b_raw);
        EXPECT_FALSE(x.p_descriptors[i].b_malformed);
        // Holds for these captures because all their descriptors are SCTE 35's own. A private
        // descriptor with another identifier would fail here and at b_decoded.
        EXPECT_EQ(x.p_descriptors[i].i_identifier, TABRIX_SCTE35_CUEI);
    }
    EXPECT_EQ(x.i_alignment_stuffing_length, 0);
    EXPECT_FALSE(x.b_encrypted_packet);
}

TEST(Scte35Captures, EveryCueMatchesItsFacts) {
    for (const char* capture : {"scte35-commands", "scte35-splice-insert", "scte35-unspecified-length"}) {
        SCOPED_TRACE(capture);
        const auto rig = receive(capture);
        const std::vector<Scte35>& cues = rig->cues;
        // Plain auto copies the tables, so they stay valid whatever becomes of the object
        // load_facts returns.
        const auto facts = load_facts(capture)["tables"];
        // Cues and facts are paired by index, so a lost or doubled cue has to stop the test here;
        // otherwise each later pair would be compared out of step.
        ASSERT_EQ(cues.size(), facts.size());
        for (size_t i = 0; i < cues.size(); ++i) {
            SCOPED_TRACE("cue " + std::to_string(i));
            expect_facts(facts[i], *cues[i]);
        }
        // Messages below the error level are let through; an error fails the test even if the
        // records came out right.
        for (const Message& m : rig->h.messages) EXPECT_NE(m.level, TABRIX_MSG_ERROR) << m.text;
    }
}

// What the facts leave out of scte35-commands, as its reference decoding
// shows it: the private bytes, the splice_schedule events, every descriptor.
TEST(Scte35Captures, CommandsInDetail) {
    const auto rig = receive("scte35-commands");
    const std::vector<Scte35>& cues = rig->cues;
    // The indices 5, 12, 13 and 14 used below rest on this count.
    ASSERT_EQ(cues.size(), 15u);

    const auto& priv = cues[5]->splice_command.u.private_command;
    EXPECT_EQ(Bytes(priv.p_private_byte, priv.p_private_byte + priv.i_private_length), hex_bytes("9876543210"));

    const tabrix_scte35_t& sched = *cues[12];
    const auto& s = sched.splice_command.u.splice_schedule;
    ASSERT_EQ(s.i_splice_count, 3);
    EXPECT_EQ(s.p_events[0].i_splice_event_id, 0x78912305u);
    EXPECT_TRUE(s.p_events[0].b_splice_event_cancel_indicator);
    // The second event is in program mode: one splice time for the whole program, plus a break
    // duration.
    const tabrix_scte35_event_t& e1 = s.p_events[1];
    EXPECT_EQ(e1.i_splice_event_id, 0x78914861u);
    EXPECT_TRUE(e1.b_out_of_network_indicator);
    EXPECT_TRUE(e1.b_program_splice_flag);
    // 2028-05-03 20:14:40 UTC once the 18 leap seconds the count includes are taken off.
    EXPECT_EQ(e1.i_utc_splice_time, 0x5ae627c2u);
    ASSERT_TRUE(e1.b_duration_flag);
    EXPECT_TRUE(e1.break_duration.b_auto_return);
    EXPECT_EQ(e1.break_duration.i_duration, 64565u);
    EXPECT_EQ(e1.i_unique_program_id, 0x4562);
    // The third event is in component mode, so the time sits in each component and not in the
    // event. Its second component, 0x5ae627ce, is 12 seconds after the time of e1.
    const tabrix_scte35_event_t& e2 = s.p_events[2];
    EXPECT_FALSE(e2.b_out_of_network_indicator);
    EXPECT_FALSE(e2.b_program_splice_flag);
    ASSERT_EQ(e2.i_component_count, 2);
    EXPECT_EQ(e2.p_components[0].i_component_tag, 1);
    EXPECT_EQ(e2.p_components[0].i_utc_splice_time, 0x5ae627bbu);
    EXPECT_EQ(e2.p_components[1].i_component_tag, 2);
    EXPECT_EQ(e2.p_components[1].i_utc_splice_time, 0x5ae627ceu);
    EXPECT_EQ(e1.i_utc_splice_time - e2.p_components[0].i_utc_splice_time, 7u);  // 20:14:40 against 20:14:33

    ASSERT_EQ(sched.i_descriptor_count, 6);
    const tabrix_scte35_descriptor_t* d = sched.p_descriptors;
    EXPECT_EQ(d[0].u.avail.i_provider_avail_id, 0x98765432u);
    EXPECT_EQ(d[1].u.dtmf.i_preroll, 8);
    EXPECT_EQ(d[1].u.dtmf.i_dtmf_count, 6);
    // The string compare needs psz_dtmf_char to end with a 0; its six characters agree with
    // i_dtmf_count.
    EXPECT_STREQ(d[1].u.dtmf.psz_dtmf_char, "*1234#");
    // 1525032891 is 0x5ae627bb, the same count of seconds as the first component of the third
    // event above.
    EXPECT_EQ(d[2].u.time.i_tai_seconds, 1525032891u);
    EXPECT_EQ(d[2].u.time.i_tai_ns, 1234u);
    EXPECT_EQ(d[2].u.time.i_utc_offset, 21);

    const tabrix_scte35_segmentation_t& g0 = d[3].u.segmentation;
    EXPECT_EQ(g0.i_segmentation_event_id, 0xdeadbeefu);
    EXPECT_TRUE(g0.b_segmentation_event_cancel_indicator);

    const tabrix_scte35_segmentation_t& g1 = d[4].u.segmentation;
    EXPECT_EQ(g1.i_segmentation_event_id, 0xbeefbeefu);
    EXPECT_FALSE(g1.b_segmentation_event_cancel_indicator);
    EXPECT_TRUE(g1.b_program_segmentation_flag);
    EXPECT_FALSE(g1.b_segmentation_duration_flag);
    // With delivery not restricted the descriptor carries no web, blackout, archive or device
    // fields, so none are compared here; g2 below covers the restricted form.
    EXPECT_TRUE(g1.b_delivery_not_restricted_flag);
    EXPECT_EQ(g1.segmentation_upid.i_segmentation_upid_type, TABRIX_SCTE35_UPID_AD_ID);
    // The type says Ad-ID, though 4 bytes are too few for one. The bytes are kept as they came,
    // whatever the type would call for.
    ASSERT_EQ(g1.segmentation_upid.i_segmentation_upid_length, 4);
    EXPECT_EQ(Bytes(g1.segmentation_upid.p_bytes, g1.segmentation_upid.p_bytes + 4), hex_bytes("01020304"));
    EXPECT_EQ(g1.i_segmentation_type_id, 0x10);
    EXPECT_STREQ(tabrix_scte35_segmentation_type_name(g1.i_segmentation_type_id), "Program Start");
    EXPECT_EQ(g1.i_segment_num, 0);
    EXPECT_EQ(g1.i_segments_expected, 1);
    EXPECT_FALSE(g1.b_sub_segments);

    const tabrix_scte35_segmentation_t& g2 = d[5].u.segmentation;
    EXPECT_EQ(g2.i_segmentation_event_id, 0x36985214u);
    EXPECT_FALSE(g2.b_delivery_not_restricted_flag);
    EXPECT_TRUE(g2.b_web_delivery_allowed_flag);
    EXPECT_FALSE(g2.b_no_regional_blackout_flag);
    EXPECT_FALSE(g2.b_archive_allowed_flag);
    EXPECT_EQ(g2.i_device_restrictions, 1);
    ASSERT_TRUE(g2.b_segmentation_duration_flag);
    // In ticks of the 90 kHz clock: 987654 / 90000 is about 10.97 seconds.
    EXPECT_EQ(g2.i_segmentation_duration, 987654u);
    EXPECT_FALSE(g2.b_program_segmentation_flag);
    ASSERT_EQ(g2.i_component_count, 2);
    EXPECT_EQ(g2.p_components[0].i_component_tag, 1);
    EXPECT_EQ(g2.p_components[0].i_pts_offset, 123u);
    EXPECT_EQ(g2.p_components[1].i_component_tag, 2);
    EXPECT_EQ(g2.p_components[1].i_pts_offset, 456u);
    EXPECT_EQ(g2.segmentation_upid.i_segmentation_upid_type, TABRIX_SCTE35_UPID_ATSC);
    EXPECT_EQ(g2.segmentation_upid.i_segmentation_upid_length, 5);
    EXPECT_EQ(g2.i_segmentation_type_id, 0x34);
    EXPECT_EQ(g2.i_segment_num, 1);
    EXPECT_EQ(g2.i_segments_expected, 7);
    // The sub-segment pair is an optional tail of the descriptor, so the flag must be checked
    // before the two values mean anything.
    ASSERT_TRUE(g2.b_sub_segments);
    EXPECT_EQ(g2.i_sub_segment_num, 2);
    EXPECT_EQ(g2.i_sub_segments_expected, 4);

    EXPECT_EQ(cues[13]->p_descriptors[0].u.avail.i_provider_avail_id, 0x12u);

    const tabrix_scte35_t& audio = *cues[14];
    ASSERT_EQ(audio.i_descriptor_count, 2);
    // An audio descriptor with no channels is valid and still counts as decoded.
    EXPECT_EQ(audio.p_descriptors[0].u.audio.i_audio_count, 0);
    const auto& a = audio.p_descriptors[1].u.audio;
    ASSERT_EQ(a.i_audio_count, 2);
    EXPECT_EQ(a.channels[0].i_component_tag, 137);
    EXPECT_STREQ(a.channels[0].psz_iso_code, "foo");
    // Mode, channel count and full-service flag share one byte as 3, 4 and 1 bits: 6, 14 and 1
    // make 110 1110 1, or 0xdd. The second channel's 2, 3 and 0 make 0x46.
    EXPECT_EQ(a.channels[0].i_bit_stream_mode, 6);
    EXPECT_EQ(a.channels[0].i_num_channels, 14);
    EXPECT_TRUE(a.channels[0].b_full_srvc_audio);
    EXPECT_EQ(a.channels[1].i_component_tag, 18);
    EXPECT_STREQ(a.channels[1].psz_iso_code, "bar");
    EXPECT_EQ(a.channels[1].i_bit_stream_mode, 2);
    EXPECT_EQ(a.channels[1].i_num_channels, 3);
    EXPECT_FALSE(a.channels[1].b_full_srvc_audio);
}

// The command whose length is not given is as long as its syntax reads, and
// is generated with 0xfff again.
TEST(Scte35Captures, UnspecifiedCommandLength) {
    const auto rig = receive("scte35-unspecified-length");
    const std::vector<Scte35>& cues = rig->cues;
    ASSERT_EQ(cues.size(), 1u);
    // The record keeps 0xfff as received; the length found by reading the syntax goes to
    // i_raw_length. Replacing one by the other would change the generated bytes.
    EXPECT_EQ(cues[0]->i_splice_command_length, 0xfff);
    EXPECT_EQ(cues[0]->splice_command.i_raw_length, 20);
    // The loop length is read right after the command, so a wrongly measured command would most
    // likely show here as well.
    EXPECT_EQ(cues[0]->i_descriptor_loop_length, 0);
}

// Decoding every splice section of the captures from its bytes, its section
// record and its base64 text gives the same record, which generates the
// same bytes, base64 and packets.
TEST(Scte35Captures, DecodeGenerateGivesTheSameBytes) {
    // One handle serves all the decoding and generating below, so the check at the end covers
    // every cue. Each CueRig has a handle of its own, whose messages are not part of that check.
    Handle h;
    for (const CaptureCue& c : capture_cues()) {
        SCOPED_TRACE(c.capture + " " + to_hex(c.bytes));
        Scte35 x(tabrix_scte35_decode(h, c.bytes.data(), c.bytes.size()));
        ASSERT_TRUE(x);
        // This comes first because the later routes are compared with the same c.bytes: if it
        // holds, a failure further down points to the text, section or packet route.
        EXPECT_EQ(generated(h, *x), c.bytes);

        char text[TABRIX_SCTE35_BASE64_MAX];
        // The return value is asserted before the text is used, as 0 would mean that nothing was
        // generated.
        ASSERT_GT(tabrix_scte35_generate_base64(h, x.get(), text, sizeof text), 0u);
        Scte35 from_text(tabrix_scte35_decode_cue(h, text));
        ASSERT_TRUE(from_text);
        EXPECT_EQ(generated(h, *from_text), c.bytes);
        Scte35 from_hex(tabrix_scte35_decode_cue(h, ("0x" + to_hex(c.bytes)).c_str()));
        ASSERT_TRUE(from_hex);
        EXPECT_EQ(generated(h, *from_hex), c.bytes);

        // The section stays owned by s until the end of the round, since it is read, decoded and
        // then packetized.
        Sections s(tabrix_scte35_sections_generate(h, x.get()));
        ASSERT_TRUE(s);
        EXPECT_EQ(section_bytes(s.get()), c.bytes);
        Scte35 from_section(tabrix_scte35_decode_section(h, s.get()));
        ASSERT_TRUE(from_section);
        EXPECT_EQ(generated(h, *from_section), c.bytes);

        // Through the packetizer and back through the demultiplexer.
        CueRig rig;
        push_all(rig.h, packetize(s.get(), 0x1fc));
        // The rig is new for each cue, so the single cue expected here can be no other than the
        // one just sent.
        ASSERT_EQ(rig.cues.size(), 1u);
        // The record was received under rig.h but is generated with h, so generating must not
        // depend on the handle that decoded it.
        EXPECT_EQ(generated(h, *rig.cues[0]), c.bytes);
    }
    EXPECT_TRUE(h.messages.empty());
}

}  // namespace
}  // namespace tabrix::test
