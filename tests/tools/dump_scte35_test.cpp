// tabrix-dump on SCTE 35: the splice information of the captures field by
// field against their reference decodings, --cue on hand-made cues of every
// command kind, and which PIDs get a splice decoder (a PMT's stream type and
// its registrations).
#ifdef TABRIX_WITH_TOOLS

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "support/reference_xml.h"
#include "support/scte35.h"
#include "tools/run.h"

namespace tabrix::test {
namespace {

using nlohmann::json;

// The Outcome holds the tool's exit status, its standard output and its standard error, and the
// tests check all three. Arguments go to the tool as a list, so a cue containing spaces stays one
// argument.
Outcome dump(const std::vector<std::string>& args) { return run(TABRIX_DUMP_EXE, args); }

// Keeps the tool's output order, which the capture test needs because it pairs tables with the
// reference by index. Objects of another type, such as the summary that --summary adds, are left
// out.
std::vector<json> tables_of(const Outcome& r) {
    std::vector<json> v;
    for (auto& j : r.json())
        if (j["type"] == "table") v.push_back(j);
    return v;
}

// ------------------------------------------------------------ reference decodings

std::string compact_hex(const std::string& text) {
    // Keeps hex digits only, in lower case, so line breaks and spaces in the reference's text do
    // not matter: "AB 0C" becomes "ab0c". A "0x" prefix would leave its 0 behind, so the input
    // must be bare digits.
    std::string h;
    // The casts to unsigned char are needed because isxdigit and tolower are undefined for a
    // negative char.
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c))) h += char(std::tolower(static_cast<unsigned char>(c)));
    return h;
}

// The reference's attribute names that differ from the dumper's keys.
std::string key_of(const std::string& a) {
    static const std::map<std::string, std::string> renamed = {
        {"splice_event_cancel", "splice_event_cancel_indicator"},
        {"out_of_network", "out_of_network_indicator"},
        {"splice_immediate", "splice_immediate_flag"},
        {"segmentation_event_cancel", "segmentation_event_cancel_indicator"},
        {"web_delivery_allowed", "web_delivery_allowed_flag"},
        {"no_regional_blackout", "no_regional_blackout_flag"},
        {"archive_allowed", "archive_allowed_flag"},
        {"DTMF", "DTMF_char"},
    };
    // A name that is not in the map is already the dumper's key and passes through unchanged, so
    // only differing names need an entry.
    auto it = renamed.find(a);
    return it == renamed.end() ? a : it->second;
}

// A utc_splice_time as the reference writes it: the count since 1980-01-06
// less the 18 leap seconds it includes.
std::string gps_text(uint64_t gps) {
    // 315964800 is 1980-01-06 00:00:00 UTC in seconds since 1970. A count of 100 gives 00:01:22
    // here, while the dumper's own text form shows the uncorrected 00:01:40 (see the
    // splice_schedule row of cue_rows).
    const std::time_t t = std::time_t(gps + 315964800 - 18);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// Every attribute of e against the field of the same meaning in o (a
// splice_time inside o holds the pts_time).
void expect_attrs(const Element& e, const json& o, const std::string& where) {
    // The check runs from the reference to the dumper: an attribute without a field fails, but a
    // field that the reference lacks is not noticed. The type of the JSON value decides how the
    // attribute's text is read.
    for (const auto& [a, v] : e.attrs) {
        const std::string k = key_of(a);
        // The lookup asks contains first because operator[] on a const json must not be given a
        // key that is absent.
        const json* f = o.contains(k) ? &o[k] : nullptr;
        // The reference puts pts_time directly on the command or component, where the dumper nests
        // it in a splice_time object.
        if (!f && k == "pts_time" && o.contains("splice_time")) f = &o["splice_time"]["pts_time"];
        // A failed ASSERT leaves only this function, so the caller goes on with its remaining
        // comparisons.
        ASSERT_NE(f, nullptr) << where << ": no " << k << " in " << o.dump();
        // The order of the branches matters: utc_splice_time is a number too, so it has to be
        // picked out by its key before the general numeric comparison, which would fail on the
        // reference's date text.
        if (f->is_boolean())
            EXPECT_EQ(*f, v == "true") << where << " " << k;
        else if (f->is_string())
            EXPECT_EQ(f->get<std::string>(), v) << where << " " << k;
        else if (k == "utc_splice_time")
            EXPECT_EQ(gps_text(f->get<uint64_t>()), v) << where << " " << k;
        else
            EXPECT_EQ(f->get<uint64_t>(), reference_number(v)) << where << " " << k;
    }
}

// A command or a splice descriptor with its children.
void expect_element(const Element& e, const json& o, const std::string& where) {
    // Attributes are compared first, then the children. A splice_event child comes back through
    // this same function, so its own components and break_duration are covered as well.
    expect_attrs(e, o, where + "/" + e.name);
    // These count the children of each kind met so far, so the n-th component or event of the
    // reference meets the n-th entry of the dumper's array, whatever other children stand between
    // them.
    size_t component = 0, event = 0;
    for (const Element& k : e.kids) {
        const std::string at = where + "/" + e.name + "/" + k.name;
        if (k.name == "break_duration") {
            expect_attrs(k, o["break_duration"], at);
        } else if (k.name == "component" || k.name == "audio") {
            // The bound is asserted before the index is used, so a dumper that lists too few
            // components gives a failure instead of a read past the array.
            ASSERT_LT(component, o["components"].size()) << at;
            expect_attrs(k, o["components"][component++], at);
        } else if (k.name == "splice_event") {
            ASSERT_LT(event, o["events"].size()) << at;
            expect_element(k, o["events"][event++], at);
        } else if (k.name == "segmentation_upid") {
            // The upid is compared as raw bytes in hex, which works for every upid type without
            // knowing how the dumper renders each as text.
            EXPECT_EQ(o["segmentation_upid_type"], reference_number(k.attrs.at("type"))) << at;
            EXPECT_EQ(o["segmentation_upid_raw"], compact_hex(k.text)) << at;
        } else {
            // An unknown child is a failure, so a reference with a new kind of element cannot pass
            // without being compared.
            ADD_FAILURE() << at << ": not compared";
        }
    }
    // The private bytes are the element's text in the reference, not an attribute, so expect_attrs
    // does not see them.
    if (e.name == "private_command") {
        EXPECT_EQ(o["private_byte"], compact_hex(e.text)) << where;
    }
    // Catches components that the dumper lists beyond those of the reference. A field that is null
    // or absent, as when the command has no component list, is skipped.
    if (o.contains("components") && o["components"].is_array()) {
        EXPECT_EQ(component, o["components"].size()) << where;
    }
}

TEST(DumpScte35, CapturesFieldByFieldAgainstTheReference) {
    for (const std::string capture : {"scte35-commands", "scte35-splice-insert", "scte35-unspecified-length"}) {
        // The reference may hold the same cue more than once, and tables are paired by position,
        // so the dump has to show every section it decodes; --scan finds the splice PID without
        // relying on a PMT.
        const Outcome r = dump({"--scan", "--json", "--all-versions", stream_path(capture + ".ts")});
        EXPECT_EQ(r.status, 0) << capture;
        EXPECT_EQ(r.err, "") << capture;
        const std::vector<json> got = tables_of(r);
        const Element ref = parse_xml(std::string(
            [&] { Bytes b = read_file(stream_path(capture + ".reference.xml")); return std::string(b.begin(), b.end()); }()));
        // The tables are the children of the first element below the root.
        const std::vector<Element>& want = ref.kids.at(0).kids;
        // Sizes must agree before the loop, which indexes both lists with the same i.
        ASSERT_EQ(got.size(), want.size()) << capture;
        for (size_t i = 0; i < want.size(); ++i) {
            const std::string where = capture + " #" + std::to_string(i);
            const json& t = got[i];
            ASSERT_EQ(t["table"], "splice_information_table") << where;
            expect_attrs(want[i], t, where);
            size_t d = 0;
            bool command = false;
            for (const Element& e : want[i].kids) {
                // The PID stands in a metadata child of the reference but directly on the table in
                // the dump.
                if (e.name == "metadata") {
                    EXPECT_EQ(t["pid"], reference_number(e.attrs.at("PID"))) << where;
                } else if (e.name.starts_with("splice_") && e.name.ends_with("_descriptor")) {
                    ASSERT_LT(d, t["descriptors"].size()) << where;
                    const json& one = t["descriptors"][d++];
                    // Strips "splice_" (7 characters) and "_descriptor" (11):
                    // splice_segmentation_descriptor has 30, so 12 are left, "segmentation". A
                    // command such as splice_insert has the prefix but not the suffix and falls to
                    // the last branch.
                    EXPECT_EQ(one["name"], e.name.substr(7, e.name.size() - 7 - 11)) << where;
                    expect_element(e, one["decoded"], where);
                } else {
                    // The command: its element is named as the command.
                    command = true;
                    // The name is looked up from the type number the dumper printed, so a wrong
                    // type fails here even if the command's fields happen to match.
                    EXPECT_EQ(tabrix_scte35_command_name(uint8_t(t["splice_command"]["splice_command_type"])), e.name)
                        << where;
                    expect_element(e, t["splice_command"], where);
                }
            }
            // Without this a reference table with no command element would pass with its command
            // uncompared; the next check catches descriptors that only the dumper lists.
            EXPECT_TRUE(command) << where;
            EXPECT_EQ(d, t["descriptors"].size()) << where;
        }
    }
}

// ------------------------------------------------------------ --cue

std::string base64(const Bytes& b) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    for (size_t i = 0; i < b.size(); i += 3) {
        // Three bytes make one 24-bit group; bytes past the end count as zero.
        uint32_t v = uint32_t(b[i]) << 16 | (i + 1 < b.size() ? b[i + 1] << 8 : 0) | (i + 2 < b.size() ? b[i + 2] : 0);
        // A group with n bytes left gives n + 1 characters and then padding. With 4 bytes the
        // second group starts at i = 3, so j = 0 and 1 satisfy i + j <= 4 and j = 2 and 3 give
        // "==".
        for (size_t j = 0; j < 4; ++j) s += i + j <= b.size() ? k[(v >> (18 - 6 * j)) & 63] : '=';
    }
    return s;
}

// Hand-made cues, one per command kind: the body after section_length
// (protocol_version to the end of the descriptor loop), and the fields the
// dumper must show (JSON pointer: value).
struct CueRow {
    const char* what;
    const char* body;
    // A nullptr value demands a field that is present and null, which is how the dumper shows a
    // field that does not apply.
    std::vector<std::pair<const char*, json>> fields;
    const char* text;  // a line of the text form
};

// When adding a row, keep the lengths in the body right. In fff01c the upper 12 bits are the tier
// and 0x01c = 28 is the count of bytes after the command type; in the time_signal row 0x0022 = 34
// is the descriptor loop, 2 header bytes and 0x20 = 32 of content. Times tick at 90 kHz, so
// 2700000 is 30 s.
const std::vector<CueRow>& cue_rows() {
    static const std::vector<CueRow> rows = {
        {"splice_null", "00 0000000000 00 fff000 00 0000",
         {{"/splice_command/splice_command_type", 0}, {"/tier", 0xfff}, {"/descriptors", json::array()}},
         "splice_command_type: 0x00 (splice_null)"},
        {"splice_schedule, one program event",
         "00 0000000000 00 fff00f 04 01 00000001 7f df 00000064 0001 00 00 0000",
         {{"/splice_command/splice_count", 1},
          {"/splice_command/events/0/splice_event_id", 1},
          {"/splice_command/events/0/program_splice_flag", true},
          {"/splice_command/events/0/utc_splice_time", 100},
          {"/splice_command/events/0/unique_program_id", 1}},
         "utc_splice_time: 100 (1980-01-06T00:01:40Z, GPS seconds)"},
        {"splice_insert, component mode with a break",
         "00 0000000000 00 fff01c 05 00000002 7f af 02 01 fe00000064 02 fe000000c8 fe00015f90 0005 01 02 0000",
         {{"/splice_command/program_splice_flag", false},
          {"/splice_command/component_count", 2},
          {"/splice_command/components/1/component_tag", 2},
          {"/splice_command/components/1/splice_time/pts_time", 200},
          {"/splice_command/break_duration/duration", 90000},
          {"/splice_command/splice_time", nullptr},
          {"/splice_command/avails_expected", 2}},
         "duration: 90000 (1 s)"},
        {"time_signal with a segmentation descriptor",
         "00 0000000000 00 fff005 06 fe00015f90 0022 02 20 43554549 00000010 7f ff 00002932e0 03 0c "
         "414243443030303130303048 30 01 01",
         {{"/splice_command/splice_time/pts_time", 90000},
          {"/descriptors/0/name", "segmentation"},
          {"/descriptors/0/decoded/identifier", 0x43554549},
          {"/descriptors/0/decoded/segmentation_duration", 2700000},
          {"/descriptors/0/decoded/segmentation_upid_type", 3},
          {"/descriptors/0/decoded/segmentation_upid", "ABCD0001000H"},
          {"/descriptors/0/decoded/segmentation_upid_raw", "414243443030303130303048"},
          {"/descriptors/0/decoded/segmentation_type_id", 0x30},
          {"/descriptors/0/decoded/sub_segment_num", nullptr}},
         "segmentation_duration: 2700000 (30 s)"},
        {"bandwidth_reservation", "00 0000000000 00 fff000 07 0000",
         {{"/splice_command/splice_command_type", 7}, {"/splice_command/raw", nullptr}},
         "splice_command_type: 0x07 (bandwidth_reservation)"},
        {"private_command", "00 0000000000 00 fff006 ff 41424344 0102 0000",
         {{"/splice_command/identifier", 0x41424344}, {"/splice_command/private_byte", "0102"}},
         "identifier: 0x41424344 (ABCD)"},
        {"encrypted", "00 8200000000 07 123000 00 0000 deadbeef",
         {{"/encrypted_packet", true},
          {"/encryption_algorithm", 1},
          {"/cw_index", 7},
          {"/tier", 0x123},
          {"/splice_command", nullptr},
          {"/encrypted", "000000"},
          {"/e_crc_32", 0xdeadbeef}},
         "e_crc_32: 0xdeadbeef"},
    };
    return rows;
}

TEST(DumpScte35, CuesOfEveryCommandKind) {
    for (const CueRow& row : cue_rows()) {
        const Bytes c = cue(row.body);
        const std::string hex = to_hex(c);
        // One run takes the same cue as plain hex, as hex with 0x and as base64, and the three
        // tables must come out equal.
        const Outcome j = dump({"--json", "--cue", hex, "--cue", "0x" + hex, "--cue", base64(c)});
        ASSERT_EQ(j.status, 0) << row.what << ": " << j.err;
        EXPECT_EQ(j.err, "") << row.what;
        const std::vector<json> got = tables_of(j);
        ASSERT_EQ(got.size(), 3u) << row.what;
        EXPECT_EQ(got[1], got[0]) << row.what;
        EXPECT_EQ(got[2], got[0]) << row.what;
        // A cue from the command line was not read from any PID.
        EXPECT_TRUE(got[0]["pid"].is_null()) << row.what;
        // The default "missing" separates an absent field from a null one: a row that expects null
        // fails if the key is not there at all.
        for (const auto& [pointer, value] : row.fields)
            EXPECT_EQ(got[0].value(json::json_pointer(pointer), json("missing")), value) << row.what << " " << pointer;
        const Outcome t = dump({"--cue", hex});
        EXPECT_EQ(t.status, 0) << row.what;
        EXPECT_NE(t.out.find("splice_information_table (table_id 0xfc)\n"), std::string::npos) << row.what;
        EXPECT_NE(t.out.find(row.text), std::string::npos) << row.what << ":\n" << t.out;
    }
}

TEST(DumpScte35, BadCuesAreReportedAndTheOthersShown) {
    const std::string good = to_hex(cue("00 0000000000 00 fff000 00 0000"));
    Bytes bad_crc = cue("00 0000000000 00 fff000 00 0000");
    // Flipping one bit of the last byte damages the CRC_32 that closes the section and leaves the
    // fields intact.
    bad_crc.back() ^= 1;
    const Outcome r = dump({"--json", "--cue", "not a cue!", "--cue", to_hex(bad_crc), "--cue", good});
    // One bad cue makes the exit status 1, yet the good cue given after both bad ones is still
    // decoded and printed.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(tables_of(r).size(), 1u);
    EXPECT_NE(r.err.find("cue not a cue!: not a valid cue"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("CRC_32"), std::string::npos) << r.err;
    // A cue and a stream together are refused with status 2, apart from the 1 of a cue that fails
    // to decode.
    EXPECT_EQ(dump({"--cue", good, stream_path("scte35-commands.ts")}).status, 2);
}

// ------------------------------------------------------------ which PIDs get a splice decoder

// A transport stream: a PAT naming program 1 on PID 0x100, its PMT with the
// given program descriptors and one stream, then packets on that stream's PID.
Bytes program_stream(const Bytes& program_descriptors, uint8_t type, uint16_t pid, const Bytes& payload_packets) {
    Handle h;
    tabrix_pat_t* pat = tabrix_pat_new(1, 0, true);
    tabrix_pat_program_add(pat, 1, 0x100);
    Sections pat_s(tabrix_pat_sections_generate(h, pat, 0));
    tabrix_pat_delete(pat);
    tabrix_pmt_t* pmt = tabrix_pmt_new(1, 0, true, 0x1fff);
    // The bytes are one whole descriptor, tag and length included: 05 04 48444d56 adds tag 5 with
    // the 4 bytes from the third on. An empty argument adds none, and a second descriptor would be
    // taken as data of the first.
    if (!program_descriptors.empty())
        tabrix_pmt_descriptor_add(pmt, program_descriptors[0], uint8_t(program_descriptors.size() - 2),
                                  program_descriptors.data() + 2);
    tabrix_pmt_es_add(pmt, type, pid);
    Sections pmt_s(tabrix_pmt_sections_generate(h, pmt));
    tabrix_pmt_delete(pmt);
    // The PAT leads to the PMT and the PMT to the stream's PID, so the payload comes last, when
    // its stream type is already known.
    return cat({packetize(pat_s.get(), 0), packetize(pmt_s.get(), 0x100), payload_packets});
}

// A packet on pid starting a unit with these bytes, the rest 0xff.
Bytes unit_packet(uint16_t pid, uint8_t cc, const Bytes& start) {
    // start may hold at most 184 bytes, the packet less its 4-byte header; the copy does not check
    // this.
    Bytes p(188, 0xff);
    // 0x47 is the sync byte, 0x40 the unit start flag and 0x10 says payload without adaptation
    // field. PID 0x1100 gives the bytes 0x51 and 0x00; the continuity counter wraps at 16.
    p[0] = 0x47, p[1] = uint8_t(0x40 | pid >> 8), p[2] = uint8_t(pid), p[3] = uint8_t(0x10 | (cc & 15));
    std::copy(start.begin(), start.end(), p.begin() + 4);
    return p;
}

// Gives the summary's decoder list for one PID. The fallback text matches no expected value, so an
// equality check shows plainly that the PID was not listed.
std::string pid_decoders(const json& summary, unsigned pid) {
    for (const json& p : summary["pids"])
        if (p["pid"] == pid) return p["decoders"];
    return "(no such PID)";
}

TEST(DumpScte35, StreamType0x86RegisteredAsBluRayIsNoSpliceInformation) {
    // DTS-HD audio: PES packets, one beginning a unit, the others carrying it on.
    Bytes audio;
    for (uint8_t cc = 0; cc < 6; ++cc) {
        Bytes start = cc == 0 ? hex_bytes("000001bd07ec8180052100010001 7ffe8001") : hex_bytes("7ffe8001 fc3c");
        Bytes p = unit_packet(0x1100, cc, start);
        // Turns the 0x51 of unit_packet into 0x11: the unit start bit goes, the upper PID bits of
        // 0x1100 stay.
        if (cc) p[1] = 0x11;  // no unit start
        audio = cat({audio, p});
    }
    // Registration descriptors, tag 5 and length 4, whose identifiers are the ASCII letters HDMV
    // and CUEI.
    const Bytes hdmv = hex_bytes("05 04 48444d56");
    const Bytes cuei = hex_bytes("05 04 43554549");
    struct Case {
        const char* what;
        Bytes registration;
        bool splice;
    };
    // Only the HDMV registration turns stream type 0x86 away from splice information; with CUEI,
    // or with no registration, it keeps that meaning.
    for (const Case& c : {Case{"HDMV", hdmv, false}, Case{"CUEI", cuei, true}, Case{"none", {}, true}}) {
        const std::string path = temp_path(std::string("bd-") + c.what + ".ts");
        const Bytes ts = program_stream(c.registration, 0x86, 0x1100, audio);
        write_bytes(path, std::string(ts.begin(), ts.end()));
        const Outcome r = dump({"--json", "--summary", path});
        std::remove(path.c_str());
        EXPECT_EQ(r.status, 0) << c.what;
        const std::vector<json> lines = r.json();
        ASSERT_FALSE(lines.empty()) << c.what;
        // The summary is the last line of the output. The name is searched for within the decoder
        // list, not compared with the whole of it.
        EXPECT_EQ(pid_decoders(lines.back(), 0x1100).find("splice info") != std::string::npos, c.splice)
            << c.what << ": " << lines.back().dump();
        // Silence is required only where no splice decoder reads the audio; in the other two cases
        // its bytes are handed to one as if they were sections.
        if (!c.splice) {
            EXPECT_EQ(r.err, "") << c.what;
        }
    }
}

TEST(DumpScte35, APidThePmtTypesGetsOnlyThatDecoder) {
    // The PMT names the RST's fixed PID 0x0013 as splice information: no
    // RST decoder there, the cue shown, no complaint.
    const Bytes c = cue("00 0000000000 00 fff000 00 0000");
    // The leading zero is the pointer_field: the section starts right after it.
    Bytes start{0x00};
    start.insert(start.end(), c.begin(), c.end());
    const std::string path = temp_path("pmt-0x13.ts");
    const Bytes ts = program_stream({}, 0x86, 0x0013, unit_packet(0x0013, 0, start));
    write_bytes(path, std::string(ts.begin(), ts.end()));
    const Outcome r = dump({"--json", "--summary", path});
    std::remove(path.c_str());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<json> lines = r.json();
    ASSERT_FALSE(lines.empty());
    // The whole list is compared, so an RST decoder attached beside the splice decoder would fail
    // the test.
    EXPECT_EQ(pid_decoders(lines.back(), 0x0013), "splice info");
    size_t cues = 0;
    // Adds 1 for each table that is a cue on PID 0x13, so both a missing cue and one shown twice
    // are caught.
    for (const json& t : tables_of(r)) cues += t["table"] == "splice_information_table" && t["pid"] == 0x13;
    EXPECT_EQ(cues, 1u);

    // The scan finds splice information on 0x0013 without any PMT: the same.
    const Outcome s = dump({"--scan", "--json", "--summary", stream_path("scte35-unspecified-length.ts")});
    EXPECT_EQ(s.err, "");
    // The added "scan" shows that the decoder came from the scan, not from a PMT; again no RST
    // decoder stands beside it.
    EXPECT_EQ(pid_decoders(s.json().back(), 0x0013), "splice info, scan");
}

}  // namespace
}  // namespace tabrix::test

#endif
