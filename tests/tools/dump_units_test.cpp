// The dumper's own pieces: text conversion, times, the field tree and its
// two renderings, the descriptor loop, and the packet reader.
#ifdef TABRIX_WITH_TOOLS

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "input.h"
#include "registry/describe.h"
#include "registry/node.h"
#include "registry/text.h"
#include "registry/timefmt.h"
#include "support/support.h"
#include "tools/run.h"

namespace tabrix::test {
namespace {

using registry::Obj;

std::string dvb(const std::string& bytes) {
    return registry::dvb_text(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The dumper's text is the library's (tests/text): here only what the
// registry adds, a table through the C library on the converter of the run or
// of the thread, and how ATSC strings are shown.
TEST(DumpText, DvbTextWithAndWithoutAScope) {
    EXPECT_EQ(dvb(""), "");
    EXPECT_EQ(dvb("Cin\xc2" "ema"), "Cin\xc3\xa9ma");
    EXPECT_EQ(dvb("\x12\xc7\xd1"), "\xed\x95\x9c");
    registry::TextConverter run;
    const registry::TextScope scope(run);
    EXPECT_EQ(dvb("\x13\xc4\xe3"), "\xe4\xbd\xa0");
    EXPECT_EQ(dvb("one\x8atwo"), "one\ntwo");
}

TEST(DumpText, AtscMultipleStrings) {
    const std::string two = std::string("\x02", 1) + "eng" + std::string("\x01\x00\x00\x05", 4) + "Hello" + "fra" +
                            std::string("\x02\x00\x00\x02", 4) + "Sa" + std::string("\x00\x3f\x04\x00\xe9\x00\x21", 7);
    const auto v = registry::atsc_strings(reinterpret_cast<const uint8_t*>(two.data()), two.size());
    ASSERT_TRUE(v);
    ASSERT_EQ(v->size(), 2u);
    EXPECT_EQ((*v)[0].lang, "eng");
    EXPECT_EQ((*v)[0].text, "Hello");
    EXPECT_EQ((*v)[1].lang, "fra");
    EXPECT_EQ((*v)[1].text, "Sa\xc3\xa9!");
    // Cut in the middle of a segment: refused, and the field is null with a note.
    EXPECT_FALSE(registry::atsc_strings(reinterpret_cast<const uint8_t*>(two.data()), 12));
    registry::Node n;
    n.kind = registry::Kind::Obj;
    Obj o(n);
    registry::strings_field(o, "title", reinterpret_cast<const uint8_t*>(two.data()), 12);
    registry::strings_field(o, "name", reinterpret_cast<const uint8_t*>(two.data()), two.size());
    std::string json;
    registry::write_json(n, json);
    EXPECT_EQ(json, "{\"title\":null,\"name\":[{\"language\":\"eng\",\"text\":\"Hello\"},"
                    "{\"language\":\"fra\",\"text\":\"Sa\xc3\xa9!\"}]}");
    // A compressed segment between plain ones is named in its place, not decoded.
    const std::string z = std::string("\x01", 1) + "eng" + std::string("\x03\x00\x00\x01", 4) + "A" +
                          std::string("\x01\x01\x02\xab\xcd\x00\x00\x01", 8) + "B";
    const auto c = registry::atsc_strings(reinterpret_cast<const uint8_t*>(z.data()), z.size());
    ASSERT_TRUE(c);
    ASSERT_EQ(c->size(), 1u);
    EXPECT_EQ((*c)[0].text, "A[2 bytes, compression 0x01, mode 0x01]B");
    // Short names: UTF-16 with zero padding.
    const uint8_t name[14] = {0, 'K', 0, 'Q', 0, 'E', 0, 'D', 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(registry::utf16be_text(name, sizeof name), "KQED");
}

TEST(DumpTime, DvbAndGpsTimes) {
    struct Case {
        uint64_t in;
        const char* out;
    } dvb_cases[] = {
        {0xC079124500ull, "1993-10-13T12:45:00Z"},
        {0xFFFF235959ull, "2038-04-22T23:59:59Z"},  // the last day before the 16-bit MJD wraps
        {0x0000000000ull, "2038-04-23T00:00:00Z"},  // MJD 0 after the wrap
        {uint64_t(19153) << 24 | 0x120000, "2090-09-30T12:00:00Z"},
        {0xFFFFFFFFFFull, ""},                      // undefined
        {0xC0791A0000ull, ""},                      // hour digit is not decimal
    };
    for (const auto& c : dvb_cases) {
        EXPECT_EQ(registry::dvb_utc(c.in), c.out) << std::hex << c.in;
        // The compiler reads each written time back to its 40 bits.
        uint64_t back = 0;
        if (*c.out) {
            EXPECT_TRUE(registry::parse_dvb_utc(c.out, back) && back == c.in) << c.out;
        }
    }
    // Forms the compiler refuses: a day that does not exist, hours past 23,
    // dates the 16-bit MJD cannot hold, other spellings.
    for (const char* bad : {"2024-02-30T00:00:00Z", "2023-02-29T00:00:00Z", "2024-01-01T24:00:00Z",
                            "1969-12-31T23:59:59Z", "2149-06-07T00:00:00Z", "2024-01-01 00:00:00Z",
                            "2024-01-01T00:00:00", "2024-1-01T00:00:00Z"}) {
        uint64_t t = 0;
        EXPECT_FALSE(registry::parse_dvb_utc(bad, t)) << bad;
    }
    uint64_t leap = 0, last = 0;
    EXPECT_TRUE(registry::parse_dvb_utc("2024-02-29T12:00:00Z", leap));
    EXPECT_TRUE(registry::parse_dvb_utc("2149-06-06T23:59:59Z", last));  // the last day after the wrap
    EXPECT_EQ(registry::dvb_utc(last), "2149-06-06T23:59:59Z");
    uint32_t d = 0;
    EXPECT_TRUE(registry::parse_bcd_hms("01:45:30", d) && d == 0x014530);
    EXPECT_TRUE(registry::parse_bcd_hms("99:59:59", d) && d == 0x995959);
    for (const char* bad : {"1:45:30", "01:60:00", "01:45:60", "01-45-30", "01:45:3a"})
        EXPECT_FALSE(registry::parse_bcd_hms(bad, d)) << bad;
    EXPECT_EQ(registry::bcd_hms(0x014530), "01:45:30");
    EXPECT_EQ(registry::bcd_hms(0x01F530), "");
    EXPECT_EQ(registry::bcd_hm(0x0130), "01:30");
    EXPECT_EQ(registry::gps_date(0), "1980-01-06T00:00:00Z");
    EXPECT_EQ(registry::iso_utc(0x7fffffff), "2038-01-19T03:14:07Z");
    EXPECT_EQ(registry::iso_utc(int64_t(0x80000000)), "2038-01-19T03:14:08Z");
    EXPECT_EQ(registry::seconds_hms(3725), "01:02:05");
}

TEST(DumpNode, OneDescriptionTwoRenderings) {
    registry::Node t;
    Obj o(t);
    o.plain("type", "table").plain("table", "XYZ").pid("pid", 0x12).hex("table_id", 0x4e, 2).u("table_id_extension", 7);
    o.u("version", 3).flag("current_next", true);
    o.u("count", 42).note("meaning").text("name", "a\"b\nc\x01\xff").null("nothing");
    registry::Arr list = o.arr("items");
    list.obj().u("id", 1).hex("kind", 0xab, 2);
    list.obj().u("id", 2).bytes("data", reinterpret_cast<const uint8_t*>("\x01\x02"), 2);
    o.arr("numbers").u(1).u(2);
    o.arr("empty");

    std::string json;
    registry::write_json(t, json);
    EXPECT_EQ(json,
              "{\"type\":\"table\",\"table\":\"XYZ\",\"pid\":18,\"table_id\":78,\"table_id_extension\":7,"
              "\"version\":3,\"current_next\":true,\"count\":42,\"name\":\"a\\\"b\\nc\\u0001\xef\xbf\xbd\","
              "\"nothing\":null,\"items\":[{\"id\":1,\"kind\":171},{\"id\":2,\"data\":\"0102\"}],"
              "\"numbers\":[1,2],\"empty\":[]}");
    EXPECT_TRUE(nlohmann::json::accept(json));

    std::string text;
    registry::write_text_table(t, text);
    EXPECT_EQ(text,
              "XYZ (table_id 0x4e) on PID 0x0012, version 3, current\n"
              "  count: 42 (meaning)\n"
              "  name: \"a\\\"b\\nc\\x01\xef\xbf\xbd\"\n"
              "  nothing: none\n"
              "  items (2):\n"
              "    - id: 1\n"
              "      kind: 0xab\n"
              "    - id: 2\n"
              "      data: 01 02\n"
              "  numbers: 1, 2\n"
              "  empty: none\n");
}

// Frequencies and symbol rates: the coded count, its value in the unit as
// the text form's note and, in JSON only, as a number under key_mhz or
// key_msymbols; a count that means "not specified" gives null.
TEST(DumpNode, QuantitiesInTheirUnits) {
    struct Case {
        const char* what;
        std::function<void(Obj&)> add;
        std::string json, text;
    };
    const std::vector<Case> cases = {
        {"satellite, 10 kHz", [](Obj& o) { registry::frequency_field(o, "frequency", 1175000, 10000); },
         R"({"frequency":1175000,"frequency_mhz":11750.00})", "frequency: 1175000 (11750.00 MHz)"},
        {"cable, 100 Hz", [](Obj& o) { registry::frequency_field(o, "frequency", 3120000, 100); },
         R"({"frequency":3120000,"frequency_mhz":312.0000})", "frequency: 3120000 (312.0000 MHz)"},
        {"terrestrial, 10 Hz", [](Obj& o) { registry::frequency_field(o, "centre_frequency", 47400001, 10, 0xffffffff); },
         R"({"centre_frequency":47400001,"centre_frequency_mhz":474.00001})", "centre_frequency: 47400001 (474.00001 MHz)"},
        {"not specified", [](Obj& o) { registry::frequency_field(o, "centre_frequency", 0xffffffff, 10, 0xffffffff); },
         R"({"centre_frequency":4294967295,"centre_frequency_mhz":null})", "centre_frequency: 4294967295 (not specified)"},
        {"C2, 1 Hz", [](Obj& o) { registry::frequency_field(o, "f", 474000000, 1); }, R"({"f":474000000,"f_mhz":474.000000})",
         "f: 474000000 (474.000000 MHz)"},
        {"symbol rate, 100 symbol/s", [](Obj& o) { registry::symbol_rate_field(o, "symbol_rate", 275000, 100); },
         R"({"symbol_rate":275000,"symbol_rate_msymbols":27.5000})", "symbol_rate: 275000 (27.5000 Msymbol/s)"},
        {"a list",
         [](Obj& o) {
             registry::FrequencyList list(o, "centre_frequencies", 10, 0xffffffff);
             list.add(47400000), list.add(0xffffffff);
         },
         R"({"centre_frequencies":[47400000,4294967295],"centre_frequencies_mhz":[474.00000,null]})",
         "centre_frequencies: 47400000 (474.00000 MHz), 4294967295 (not specified)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        registry::Node n;
        Obj o(n);
        c.add(o);
        std::string json, text;
        registry::write_json(n, json);
        EXPECT_EQ(json, c.json);
        EXPECT_TRUE(nlohmann::json::accept(json));
        registry::write_text_fields(n, 0, text);
        EXPECT_EQ(text, c.text + "\n");
    }
}

// Descriptors keep their raw bytes beside the decoded form; a tag without a
// printer, or one its codec refuses, is shown as bytes.
TEST(DumpNode, DescriptorLoop) {
    const uint8_t lang[] = {'f', 'r', 'a', 0x01};
    const uint8_t odd[] = {'f', 'r', 'a'};
    const uint8_t priv[] = {0xde, 0xad};
    tabrix_descriptor_t* list = tabrix_NewDescriptor(0x0a, 4, lang);
    list = tabrix_AddDescriptor(list, tabrix_NewDescriptor(0x0a, 3, odd));
    list = tabrix_AddDescriptor(list, tabrix_NewDescriptor(0x90, 2, priv));
    registry::Node n;
    Obj o(n);
    registry::describe_descriptors(o, "descriptors", list, registry::kMpeg);
    std::string json;
    registry::write_json(n, json);
    auto j = nlohmann::json::parse(json)["descriptors"];
    ASSERT_EQ(j.size(), 3u);
    EXPECT_EQ(j[0]["tag"], 10);
    EXPECT_EQ(j[0]["name"], "ISO_639_language");
    EXPECT_EQ(j[0]["raw"], "66726101");
    EXPECT_EQ(j[0]["decoded"]["languages"][0]["iso_639_language_code"], "fra");
    EXPECT_EQ(j[0]["decoded"]["languages"][0]["audio_type"], 1);
    EXPECT_TRUE(j[1]["decoded"].is_null());  // length 3 is not a multiple of 4
    EXPECT_EQ(j[2]["name"], "user_private");
    EXPECT_EQ(j[2]["raw"], "dead");
    EXPECT_TRUE(j[2]["decoded"].is_null());

    std::string text;
    registry::write_text_fields(n, 0, text);
    EXPECT_EQ(text,
              "descriptors (3):\n"
              "  - ISO_639_language (tag 0x0a, 4 bytes)\n"
              "    languages (1):\n"
              "      - iso_639_language_code: fra\n"
              "        audio_type: 1\n"
              "  - ISO_639_language (tag 0x0a, 3 bytes)\n"
              "    data: 66 72 61\n"
              "  - user_private (tag 0x90, 2 bytes)\n"
              "    data: de ad\n");
    tabrix_DeleteDescriptors(list);
}

// ------------------------------------------------------------ reading packets

struct Read {
    tdump::InputResult result;
    tdump::InputStats stats;
    std::vector<std::string> packets;
    std::string error;
};

Read read_ts(const std::string& bytes) {
    const std::string path = temp_path("input.ts");
    write_bytes(path, bytes);
    Read r;
    tdump::TsInput in;
    EXPECT_TRUE(in.open(path, r.error));
    r.result = in.run([&](const uint8_t* p) { r.packets.emplace_back(reinterpret_cast<const char*>(p), 188); },
                      [](uint64_t) {}, r.error);
    r.stats = in.stats();
    std::remove(path.c_str());
    return r;
}

std::string capture(const char* name) {
    Bytes b = read_file(stream_path(name));
    return std::string(b.begin(), b.end());
}

// Every packet of `ts` with `before` bytes in front and `after` bytes behind.
std::string reframe(const std::string& ts, size_t before, size_t after) {
    std::string out;
    for (size_t i = 0; i + 188 <= ts.size(); i += 188)
        out += std::string(before, '\x11') + ts.substr(i, 188) + std::string(after, '\x22');
    return out;
}

TEST(DumpInput, PacketSizesGarbageAndResync) {
    const std::string ts = capture("dvb-si-set.ts");
    const size_t n = ts.size() / 188;
    std::vector<std::string> originals;
    for (size_t i = 0; i < n; ++i) originals.push_back(ts.substr(i * 188, 188));
    std::string junk(500, '\0');
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = char(i * 7 % 71);  // no 0x47 in it
    struct Case {
        const char* what;
        std::string bytes;
        unsigned size;
        uint64_t skipped, losses;
    } cases[] = {
        {"188-byte packets", ts, 188, 0, 0},
        {"192-byte packets (M2TS)", reframe(ts, 4, 0), 192, 4, 0},
        {"204-byte packets", reframe(ts, 0, 16), 204, 0, 0},
        {"garbage before the first packet", junk + ts, 188, 500, 0},
        {"garbage between two packets", ts.substr(0, 5 * 188) + junk.substr(0, 77) + ts.substr(5 * 188), 188, 77, 1},
        {"trailing garbage", ts + junk.substr(0, 100), 188, 100, 1},
    };
    for (const auto& c : cases) {
        Read r = read_ts(c.bytes);
        EXPECT_EQ(r.result, tdump::InputResult::ok) << c.what << ": " << r.error;
        EXPECT_EQ(r.packets, originals) << c.what;
        EXPECT_EQ(r.stats.packet_size, c.size) << c.what;
        EXPECT_EQ(r.stats.skipped, c.skipped) << c.what;
        EXPECT_EQ(r.stats.sync_losses, c.losses) << c.what;
        EXPECT_EQ(r.stats.bytes, c.bytes.size()) << c.what;
    }
}

// A packet cut short by lost bytes is dropped where the next lock starts
// inside it, and the packet that starts there is kept.
TEST(DumpInput, TruncatedPacketInsideTheStream) {
    const std::string ts = capture("dvb-si-set.ts");
    const std::string damaged = ts.substr(0, 4 * 188 + 60) + ts.substr(5 * 188);
    Read r = read_ts(damaged);
    EXPECT_EQ(r.result, tdump::InputResult::ok);
    ASSERT_EQ(r.packets.size(), ts.size() / 188 - 1);
    EXPECT_EQ(r.packets[4], ts.substr(5 * 188, 188));
    EXPECT_EQ(r.stats.skipped, 60u);
    EXPECT_EQ(r.stats.sync_losses, 1u);
}

TEST(DumpInput, Errors) {
    const std::string ts = capture("dvb-si-set.ts");
    Read truncated = read_ts(ts + ts.substr(0, 100));
    EXPECT_EQ(truncated.result, tdump::InputResult::truncated);
    EXPECT_EQ(truncated.packets.size(), ts.size() / 188);  // everything before it was read
    EXPECT_NE(truncated.error.find("truncated last packet (100 of 188 bytes"), std::string::npos) << truncated.error;

    EXPECT_EQ(read_ts("").result, tdump::InputResult::empty);
    EXPECT_EQ(read_ts("This is a text file, not a transport stream.\n").result, tdump::InputResult::not_ts);
    // Sync bytes that do not repeat a packet apart are not a stream.
    std::string spaced(5000, 'x');
    for (size_t i = 0; i < spaced.size(); i += 100) spaced[i] = 0x47;
    EXPECT_EQ(read_ts(spaced).result, tdump::InputResult::not_ts);
    // A single packet is a stream.
    Read one = read_ts(ts.substr(0, 188));
    EXPECT_EQ(one.result, tdump::InputResult::ok);
    EXPECT_EQ(one.packets.size(), 1u);

    tdump::TsInput missing;
    std::string error;
    EXPECT_FALSE(missing.open(temp_path("does-not-exist.ts"), error));
    EXPECT_FALSE(error.empty());
    tdump::TsInput dir;
    EXPECT_FALSE(dir.open("/", error));
    EXPECT_EQ(error, "is a directory");
}

}  // namespace
}  // namespace tabrix::test

#endif  // TABRIX_WITH_TOOLS
