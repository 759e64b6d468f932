// The ATSC tables of the real captures decode to what their facts say.
#include <gtest/gtest.h>

#include <set>

#include "support/atsc.h"

using namespace tabrix::test;
using nlohmann::json;

namespace {

// Tables of the facts that the library decodes, by table_id.
const std::set<int> kDecoded = {0xc7, 0xc8, 0xc9, 0xcb, 0xcc, 0xcd};

// The range is wider than kDecoded on purpose of selection: 0xca, for example, makes its PID take
// part in the test, but no delivered table is expected for it.
bool atsc_table_id(int id) { return id >= 0xc7 && id <= 0xdf; }

// The facts list descriptors as plain tag numbers, so only the tags and their order are compared,
// not the payloads. A value that is not an array makes the JSON library throw, which fails the
// test.
std::vector<int> facts_tags(const json& list) { return list.get<std::vector<int>>(); }

// Compares a field that a text reference may leave out.
template <class T>
void expect_field(const json& facts, const char* key, T value) {
    // An absent key is skipped silently, so fields that must be present are compared directly with
    // EXPECT_EQ instead. Callers name T explicitly, which turns flags into 0 or 1 before the
    // comparison.
    if (facts.contains(key)) {
        EXPECT_EQ(facts[key].get<T>(), value) << key;
    }
}

// The compare overloads return void because the ASSERT macros leave the function with a plain
// return. A failed ASSERT therefore ends the comparison of this table only, and the caller goes on
// with the next one.
void compare(const json& f, const tabrix_atsc_mgt_t& t) {
    EXPECT_EQ(f["protocol_version"].get<int>(), t.i_protocol_version);
    const json& entries = f["tables"];
    size_t i = 0;
    for (const tabrix_atsc_mgt_table_t* e = t.p_first_table; e; e = e->p_next, ++i) {
        // This has to stop the loop before entries[i] is used: indexing a constant JSON array past
        // its end is undefined.
        ASSERT_LT(i, entries.size());
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(entries[i]["table_type"].get<int>(), e->i_table_type);
        EXPECT_EQ(entries[i]["pid"].get<int>(), e->i_table_type_pid);
        EXPECT_EQ(entries[i]["version"].get<int>(), e->i_table_type_version);
        EXPECT_EQ(entries[i]["number_bytes"].get<uint32_t>(), e->i_number_bytes);
        EXPECT_EQ(facts_tags(entries[i]["descriptors"]), tags(e->p_first_descriptor));
    }
    // The loop ends with the decoded list, so this is what catches a list shorter than the facts.
    EXPECT_EQ(i, entries.size());
    EXPECT_EQ(facts_tags(f["descriptors"]), tags(t.p_first_descriptor));
}

void compare(const json& f, const tabrix_atsc_vct_t& t) {
    // In a VCT the table_id_extension carries the transport_stream_id.
    EXPECT_EQ(f["transport_stream_id"].get<int>(), t.i_extension);
    // The table name in the facts decides the expected flag: it must be set for "CVCT" and clear
    // for any other name.
    EXPECT_EQ(t.b_cable_vct, f["table"] == "CVCT");
    expect_field<int>(f, "protocol_version", t.i_protocol_version);
    const json& channels = f["channels"];
    size_t i = 0;
    for (const tabrix_atsc_vct_channel_t* c = t.p_first_channel; c; c = c->p_next, ++i) {
        ASSERT_LT(i, channels.size());
        const json& fc = channels[i];
        SCOPED_TRACE("channel " + std::to_string(i));
        EXPECT_EQ(fc["short_name"].get<std::string>(), short_name_text(c->i_short_name));
        EXPECT_EQ(fc["major_channel_number"].get<int>(), c->i_major_number);
        EXPECT_EQ(fc["minor_channel_number"].get<int>(), c->i_minor_number);
        expect_field<int>(fc, "modulation_mode", c->i_modulation);
        expect_field<uint32_t>(fc, "carrier_frequency", c->i_carrier_freq);
        expect_field<int>(fc, "channel_tsid", c->i_channel_tsid);
        expect_field<int>(fc, "program_number", c->i_program_number);
        expect_field<int>(fc, "etm_location", c->i_etm_location);
        expect_field<int>(fc, "access_controlled", c->b_access_controlled);
        expect_field<int>(fc, "hidden", c->b_hidden);
        expect_field<int>(fc, "hide_guide", c->b_hide_guide);
        expect_field<int>(fc, "service_type", c->i_service_type);
        expect_field<int>(fc, "source_id", c->i_source_id);
        EXPECT_EQ(facts_tags(fc["descriptors"]), tags(c->p_first_descriptor));
    }
    EXPECT_EQ(i, channels.size());
    // The table's own descriptors may be missing from the facts, whereas the descriptors of each
    // channel are required.
    if (f.contains("descriptors")) {
        EXPECT_EQ(facts_tags(f["descriptors"]), tags(t.p_first_descriptor));
    }
}

void compare(const json& f, const tabrix_atsc_stt_t& t) {
    EXPECT_EQ(f["system_time"].get<uint32_t>(), t.i_system_time);
    EXPECT_EQ(f["gps_utc_offset"].get<int>(), t.i_gps_utc_offset);
    // The 16-bit field packs three values: bit 15 is the status, bits 8 to 12 the day and the low
    // byte the hour. The shift binds tighter than the mask, so 0xc102 gives status 1, day 0xc1 &
    // 0x1f = 1 and hour 2.
    EXPECT_EQ(f["ds_status"].get<int>(), t.i_daylight_savings >> 15);
    EXPECT_EQ(f["ds_day_of_month"].get<int>(), t.i_daylight_savings >> 8 & 0x1f);
    EXPECT_EQ(f["ds_hour"].get<int>(), t.i_daylight_savings & 0xff);
    EXPECT_EQ(facts_tags(f["descriptors"]), tags(t.p_first_descriptor));
}

void compare(const json& f, const tabrix_atsc_eit_t& t) {
    EXPECT_EQ(f["source_id"].get<int>(), t.i_source_id);
    EXPECT_EQ(f["protocol_version"].get<int>(), t.i_protocol_version);
    const json& events = f["events"];
    size_t i = 0;
    for (const tabrix_atsc_eit_event_t* e = t.p_first_event; e; e = e->p_next, ++i) {
        ASSERT_LT(i, events.size());
        const json& fe = events[i];
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(fe["event_id"].get<int>(), e->i_event_id);
        EXPECT_EQ(fe["start_time_gps"].get<uint32_t>(), e->i_start_time);
        // The same start time is checked twice, as the raw number and as text, so the conversion
        // in gps_time is tested against the facts too.
        EXPECT_EQ(fe["start_time"].get<std::string>(), gps_time(e->i_start_time));
        EXPECT_EQ(fe["etm_location"].get<int>(), e->i_etm_location);
        EXPECT_EQ(fe["length_in_seconds"].get<uint32_t>(), e->i_length_seconds);
        // The title is a multiple string structure: its first byte counts the strings.
        EXPECT_EQ(fe["title_strings"].get<int>(), e->i_title_length ? e->i_title[0] : 0);
        EXPECT_EQ(facts_tags(fe["descriptors"]), tags(e->p_first_descriptor));
    }
    EXPECT_EQ(i, events.size());
}

void compare(const json& f, const tabrix_atsc_ett_t& t) {
    EXPECT_EQ(f["protocol_version"].get<int>(), t.i_protocol_version);
    EXPECT_EQ(f["etm_id"].get<uint32_t>(), t.i_etm_id);
    // The text is also a multiple string structure whose first byte is the string count. The
    // length is tested first so that an empty text counts as 0 strings without reading p_etm.
    EXPECT_EQ(f["text_strings"].get<int>(), t.i_etm_length ? t.p_etm[0] : 0);
}

// The delivered table is an untyped pointer, so table_id alone selects the cast and with it the
// compare overload. An id added to kDecoded needs a case here, in header_of and in items.
void compare(const json& f, const AtscDemux::Delivery& got) {
    switch (got.table_id) {
        case 0xc7:
            return compare(f, *static_cast<const tabrix_atsc_mgt_t*>(got.table));
        case 0xc8:
        case 0xc9:
            return compare(f, *static_cast<const tabrix_atsc_vct_t*>(got.table));
        case 0xcb:
            return compare(f, *static_cast<const tabrix_atsc_eit_t*>(got.table));
        case 0xcc:
            return compare(f, *static_cast<const tabrix_atsc_ett_t*>(got.table));
        case 0xcd:
            return compare(f, *static_cast<const tabrix_atsc_stt_t*>(got.table));
        default:
            FAIL() << "unexpected table_id " << int(got.table_id);
    }
}

// Header fields every delivered table carries, read back by family.
template <class T>
void header(const void* table, int& version, bool& current_next) {
    version = static_cast<const T*>(table)->i_version;
    current_next = static_cast<const T*>(table)->b_current_next;
}
// The STT is the default branch, so any id not listed would be read as an STT. The caller first
// asserts that table_id equals that of an expected table, which comes from kDecoded, and that
// leaves only 0xcd for the default.
void header_of(const AtscDemux::Delivery& got, int& version, bool& current_next) {
    switch (got.table_id) {
        case 0xc7:
            return header<tabrix_atsc_mgt_t>(got.table, version, current_next);
        case 0xc8:
        case 0xc9:
            return header<tabrix_atsc_vct_t>(got.table, version, current_next);
        case 0xcb:
            return header<tabrix_atsc_eit_t>(got.table, version, current_next);
        case 0xcc:
            return header<tabrix_atsc_ett_t>(got.table, version, current_next);
        default:
            return header<tabrix_atsc_stt_t>(got.table, version, current_next);
    }
}

// Every capture that carries ATSC or SCTE tables: the packets of each of
// their PIDs go through a demultiplexer that attaches the five decoders, and
// the tables delivered are those of the facts, in the same order.
TEST(AtscStreams, CapturesDecodeToTheirFacts) {
    // Counts the captures that really took part, for the check at the end of the test.
    size_t streams = 0;
    for (const std::string& name : stream_names()) {
        const json facts = load_facts(name);
        std::set<int> pids;
        bool merged_pids = false;
        for (const json& t : facts["tables"])
            if (t["table"] != "invalid_section" && atsc_table_id(t["table_id"].get<int>()) && t["pid"].is_number()) {
                pids.insert(t["pid"].get<int>());
                // One table with a source_pid is enough to treat the whole capture as merged, and
                // this then applies to every PID tested from it.
                merged_pids = merged_pids || t.contains("source_pid");
            }
        if (pids.empty()) continue;
        ++streams;
        SCOPED_TRACE(name);
        const Bytes ts = read_file(stream_path(name + ".ts"));

        for (int pid : pids) {
            SCOPED_TRACE("pid " + std::to_string(pid));
            // The expected tables keep the order of the facts, since deliveries are later matched
            // by index. Invalid sections and ids outside kDecoded are left out because nothing is
            // delivered for them.
            std::vector<json> expected;
            for (const json& t : facts["tables"])
                if (t["pid"] == pid && t["table"] != "invalid_section" && kDecoded.count(t["table_id"].get<int>()))
                    expected.push_back(t);

            // A new demultiplexer for each PID keeps versions and continuity state of one PID from
            // affecting the next.
            AtscDemux d(TABRIX_MSG_ERROR, uint16_t(pid));
            // Index of the first delivery whose decoder has not been detached yet. One packet can
            // complete several tables, so the loop below catches up with all of them; it stays at
            // 0 when the PIDs were not merged.
            size_t seen = 0;
            for (const uint8_t* p : packets(ts)) {
                if (packet_pid(p) != pid) continue;
                d.push_packet(p);
                // A capture whose tables came from several PIDs carries them
                // all on one: a table of the same version from another PID is
                // a new table there, so each delivering decoder is detached
                // and the next section of its pair gets a fresh one.
                for (; merged_pids && seen < d.delivered.size(); ++seen)
                    d.detach(d.delivered[seen].table_id, d.delivered[seen].extension);
            }
            // Any message recorded during decoding fails the test, even if the tables come out
            // right.
            for (const Message& m : d.h.messages) ADD_FAILURE() << m.text;

            // This must be an ASSERT: the loop below indexes d.delivered with the positions of
            // expected.
            ASSERT_EQ(d.delivered.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                const json& f = expected[i];
                const AtscDemux::Delivery& got = d.delivered[i];
                SCOPED_TRACE(f["table"].get<std::string>() + " #" + std::to_string(i));
                // Checked before header_of and compare, because both cast the table according to
                // its table_id and a mismatch would pair it with the wrong facts.
                ASSERT_EQ(f["table_id"].get<int>(), got.table_id);
                EXPECT_EQ(f["table_id_extension"].get<int>(), got.extension);
                int version = 0;
                bool current_next = false;
                header_of(got, version, current_next);
                EXPECT_EQ(f["version"].get<int>(), version);
                EXPECT_EQ(f["current_next"].get<int>(), current_next);
                compare(f, got);
            }
        }
    }
    // Without a minimum the test would pass with no capture found, since the loop would then check
    // nothing.
    EXPECT_GE(streams, 6u);
}

}  // namespace

namespace {

// Items of a delivered table: channels, entries, events, or text bytes.
size_t items(const AtscDemux::Delivery& got) {
    size_t n = 0;
    switch (got.table_id) {
        case 0xc7:
            for (auto* e = static_cast<const tabrix_atsc_mgt_t*>(got.table)->p_first_table; e; e = e->p_next) ++n;
            return n;
        case 0xc8:
        case 0xc9:
            for (auto* c = static_cast<const tabrix_atsc_vct_t*>(got.table)->p_first_channel; c; c = c->p_next) ++n;
            return n;
        case 0xcb:
            for (auto* e = static_cast<const tabrix_atsc_eit_t*>(got.table)->p_first_event; e; e = e->p_next) ++n;
            return n;
        case 0xcc:
            return static_cast<const tabrix_atsc_ett_t*>(got.table)->i_etm_length;
        default:
            return tags(static_cast<const tabrix_atsc_stt_t*>(got.table)->p_first_descriptor).size();
    }
}

// Every real ATSC section, its body cut short at each length and given a
// fresh CRC_32: counts and lengths then point past the end, and each cut is
// still read within the section and delivered, with no more items than the
// whole body gives.
TEST(AtscStreams, RealSectionsCutShort) {
    size_t sections = 0;
    for (const std::string& name : stream_names()) {
        // Not every capture has a file of separate sections, and those without one are passed
        // over.
        if (!stream_exists(name + ".sections.bin")) continue;
        for (const Bytes& sec : split_sections(read_file(stream_path(name + ".sections.bin")))) {
            // Eight header bytes and the four of the CRC_32 make 12, the least that lets the body
            // be cut out below. A section of exactly 12 bytes has an empty body and is tested
            // once, with n = 0.
            if (!kDecoded.count(sec[0]) || sec.size() < 12) continue;
            ++sections;
            const uint16_t extension = uint16_t(sec[3] << 8 | sec[4]);
            // Byte 5 holds two reserved bits, five bits of version and current_next_indicator. For
            // 0xc7 the shift gives 0x63 and the mask leaves version 3.
            const uint8_t version = (sec[5] >> 1) & 0x1f;
            const Bytes body(sec.begin() + 8, sec.end() - 4);
            size_t whole = 0;
            // Counts down from the full length to 0 inclusive: the test compares n before lowering
            // it, so a body of 2 bytes runs with n = 2, 1, 0 and the unsigned counter never wraps
            // inside the loop. The full length has to come first because it sets whole, the limit
            // for all shorter cuts.
            for (size_t n = body.size() + 1; n-- > 0;) {
                SCOPED_TRACE(name + " table_id " + std::to_string(sec[0]) + " cut at " + std::to_string(n));
                AtscDemux d(TABRIX_MSG_NONE);
                // The section is rebuilt without its original section numbers, as a table of one
                // section. A section taken from a longer table is therefore delivered by itself
                // instead of waiting for the others.
                d.push(atsc_section(sec[0], extension, version, Bytes(body.begin(), body.begin() + n)));
                ASSERT_EQ(d.delivered.size(), 1u);
                if (n == body.size())
                    whole = items(d.delivered[0]);
                else
                    EXPECT_LE(items(d.delivered[0]), whole);
            }
        }
    }
    // Guards against passing with few or no sections read.
    EXPECT_GT(sections, 20u);
}

}  // namespace
