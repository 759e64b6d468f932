// tabrix-compile, the dumper's inverse: the round trip on every capture, the
// errors it reports, and the forms it writes (packets, sections, text lines,
// repeats and the carousel).
#ifdef TABRIX_WITH_TOOLS

#include <gtest/gtest.h>
#include <tabrix/all.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "dumper.h"
#include "input.h"
#include "registry/descriptors.h"
#include "registry/tables.h"
#include "support/scte35.h"
#include "support/support.h"
#include "tools/run.h"

namespace tabrix::test {
namespace {

using nlohmann::json;
namespace reg = tabrix::registry;

Outcome compile(const std::vector<std::string>& args, const std::string& stdin_path = "") {
    return run(TABRIX_COMPILE_EXE, args, stdin_path);
}

// One table line of the dumper and what the library's generator makes of
// the decoded table behind it (when the compiler reads its family).
struct Line {
    std::string json;
    bool compiled = false;
    std::string generated;  // the generator's sections, back to back
};

std::string sections_of(const reg::Family& f, const void* table) {
    tabrix_t* h = tabrix_new(nullptr, TABRIX_MSG_NONE);
    tabrix_psi_section_t* s = f.generate(h, const_cast<void*>(table));
    std::string bytes;
    for (tabrix_psi_section_t* x = s; x; x = x->p_next)
        bytes.append(reinterpret_cast<const char*>(x->p_data), size_t(x->i_length) + 3);
    tabrix_DeletePSISections(s);
    tabrix_delete(h);
    return bytes;
}

// The dumper run on a capture here, as tabrix-dump --json runs it (a first
// look for the stream's system, then the whole file), with the decoded
// table of every line it prints.
std::vector<Line> dump_here(const std::string& path) {
    tabrix::registry::StreamSystem system;
    {
        tdump::TsInput first;
        std::string ignored;
        tdump::Options look;
        look.tables = false;
        look.quiet = true;
        EXPECT_TRUE(first.open(path, ignored));
        tdump::Dumper probe(look, stdout, stderr, nullptr);
        first.stop_after(100000);
        first.run([&](const uint8_t* p) { probe.packet(p); }, [](uint64_t) {}, ignored);
        system = probe.system();
    }
    std::vector<Line> lines;
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    std::FILE* err = std::fopen("/dev/null", "w");
    {
        tdump::Options opts;
        opts.json = true;
        opts.on_printed = [&](const reg::Family& f, const void* table) {
            Line l;
            l.compiled = f.read && f.generate;
            if (l.compiled) l.generated = sections_of(f, table);
            lines.push_back(std::move(l));
        };
        tdump::TsInput input;
        std::string error;
        EXPECT_TRUE(input.open(path, error)) << error;
        tdump::Dumper dumper(opts, out, err, nullptr);
        dumper.start_as(system);
        input.run([&](const uint8_t* p) { dumper.packet(p); }, [](uint64_t) {}, error);
        dumper.finish(input.stats());
    }
    std::fclose(out);
    std::fclose(err);
    std::string all(text, size);
    std::free(text);
    size_t start = 0, i = 0;
    for (size_t nl; (nl = all.find('\n', start)) != std::string::npos; start = nl + 1, ++i)
        if (i < lines.size()) lines[i].json = all.substr(start, nl - start);
    EXPECT_EQ(i, lines.size()) << path;
    return lines;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> v;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        v.push_back(text.substr(start, nl - start));
    return v;
}

// The keys of a dumped table that the generator works out itself, so that
// the compiled table may show them otherwise than the broadcaster's:
//   segment_last_section_number (EIT): the generator lays the events into
//     its own sections;
//   complete (EIT): a compiled table has every section;
//   table_id (SDT): the SDT generator writes every SDT as an actual one (0x42).
json without_computed(json j) {
    if (j["table"] == "EIT") {
        j.erase("segment_last_section_number");
        j.erase("complete");
    }
    if (j["table"] == "SDT") j.erase("table_id");
    return j;
}

// The names of the descriptors whose decoded form the compiler reads.
const std::set<std::string>& readable_descriptors() {
    static const std::set<std::string> names = [] {
        std::set<std::string> s;
        for (const reg::Descriptor& d : reg::descriptors())
            if (d.read) s.insert(d.name);
        return s;
    }();
    return names;
}

// Every descriptor object (tag, name, length, raw, decoded) of a table,
// changed by f.
template <class F>
void each_descriptor(json& j, F f) {
    if (j.is_object()) {
        if (j.contains("tag") && j.contains("raw") && j.contains("decoded")) f(j);
        for (auto& [k, v] : j.items()) each_descriptor(v, f);
    } else if (j.is_array()) {
        for (auto& v : j) each_descriptor(v, f);
    }
}

// Without raw for the descriptors of these names that have a decoded form
// that stands for their bytes: not one with U+FFFD in its text (bytes that
// no DVB character table gives, as the ARIB texts of an ISDB stream).
json without_raw(json j, const std::set<std::string>& names) {
    each_descriptor(j, [&](json& d) {
        if (!d["decoded"].is_null() && names.count(d["name"].get<std::string>()) &&
            d["decoded"].dump().find("\xef\xbf\xbd") == std::string::npos)
            d.erase("raw");
    });
    return j;
}

// Without the bytes and lengths of the descriptors.
json without_bytes(json j) {
    each_descriptor(j, [](json& d) {
        d.erase("raw");
        d.erase("length");
    });
    return j;
}

// Where two byte strings first differ, for the failure message.
std::string first_difference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
           std::to_string(i);
}

class CompileCapture : public ::testing::TestWithParam<std::string> {};

// tabrix-dump --json X | tabrix-compile --sections S gives the sections the
// generators make of the decoded tables, byte for byte; the dump of the
// compiled packets gives the input back, line for line, but for the keys
// the generator computes.
TEST_P(CompileCapture, RoundTrip) {
    const std::string path = stream_path(GetParam() + ".ts");
    const Outcome dumped = run(TABRIX_DUMP_EXE, {"--json", path});
    const std::vector<Line> lines = dump_here(path);
    const std::vector<std::string> printed = lines_of(dumped.out);
    ASSERT_EQ(printed.size(), lines.size());
    std::string input, expected;
    std::vector<std::string> kept;
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(printed[i], lines[i].json) << "line " << i + 1;
        if (!lines[i].compiled) continue;
        input += lines[i].json + "\n";
        expected += lines[i].generated;
        kept.push_back(lines[i].json);
    }
    const std::string in = temp_path(GetParam() + ".jsonl"), sections = temp_path(GetParam() + ".sections"),
                      ts = temp_path(GetParam() + ".ts");
    write_bytes(in, input);

    const Outcome s = compile({"--sections", sections}, in);
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.err, "");
    const std::string got = slurp(sections);
    EXPECT_TRUE(got == expected) << first_difference(got, expected);

    const Outcome p = compile({in, "-o", ts});
    EXPECT_EQ(p.status, 0) << p.err;
    const std::vector<std::string> back = lines_of(run(TABRIX_DUMP_EXE, {"--json", ts}).out);
    ASSERT_EQ(back.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(without_computed(json::parse(back[i])), without_computed(json::parse(kept[i])))
            << GetParam() << " line " << i + 1;

    // The same tables with the descriptors whose decoded form the compiler
    // reads given by that form alone: compiled and dumped again, every
    // decoded form comes back (their bytes may differ: a text may be
    // written in another character table than the broadcaster's).
    // The library writes DVB text only: on an ISDB stream (its ARIB
    // descriptors say so) the texts are ARIB STD-B24 text, which the
    // compiler cannot write, so the descriptors that hold texts keep their
    // bytes there.
    bool isdb = false;
    for (const std::string& line : kept) isdb = isdb || line.find("\"system\":\"ISDB\"") != std::string::npos;
    std::set<std::string> readable = readable_descriptors();
    if (isdb)
        for (const char* text : {"service", "short_event"}) readable.erase(text);
    std::string decoded_only;
    for (const std::string& line : kept) decoded_only += without_raw(json::parse(line), readable).dump() + "\n";
    write_bytes(in, decoded_only);
    const Outcome d = compile({in, "-o", ts});
    EXPECT_EQ(d.status, 0) << d.err;
    const std::vector<std::string> again = lines_of(run(TABRIX_DUMP_EXE, {"--json", ts}).out);
    ASSERT_EQ(again.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(without_bytes(without_computed(json::parse(again[i]))),
                  without_bytes(without_computed(json::parse(kept[i]))))
            << GetParam() << " line " << i + 1;
    std::remove(in.c_str());
    std::remove(sections.c_str());
    std::remove(ts.c_str());
}

std::vector<std::string> captures() {
    std::vector<std::string> v;
    for (const std::string& n : stream_names())
        if (stream_exists(n + ".ts")) v.push_back(n);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Captures, CompileCapture, ::testing::ValuesIn(captures()),
                         [](const auto& info) {
                             std::string s = info.param;
                             for (char& c : s)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return s;
                         });

// SCTE 35 cues: every cue of the captures and the cues of the standard that
// the SCTE 35 tests read, shown by tabrix-dump --json --cue and compiled
// back with --hex and --base64, give the generator's bytes of the decoded
// cue, which for these cues are the cue itself; a cue has no PID, so it
// goes into no packet.
TEST(Compile, Scte35Cues) {
    std::vector<Bytes> cues;
    for (const CaptureCue& c : capture_cues()) cues.push_back(c.bytes);
    tabrix_t* h = tabrix_new(nullptr, TABRIX_MSG_NONE);
    for (const char* text : {"/DA0AAAAAAAA///wBQb+cr0AUAAeAhxDVUVJSAAAjn/PAAGlmbAICAAAAAAsoKGKNAIAmsnRfg==",
                             "/DAvAAAAAAAA///wFAVIAACPf+/+c2nALv4AUsz1AAAAAAAKAAhDVUVJAAABNWLbowo=",
                             "/DARAAAAAAAAAP/wAAAAAHpPv/8="}) {
        Bytes b(TABRIX_SCTE35_SECTION_MAX);
        b.resize(tabrix_scte35_cue_bytes(text, b.data(), b.size()));
        ASSERT_FALSE(b.empty()) << text;
        cues.push_back(b);
    }
    ASSERT_GT(cues.size(), 10u);
    for (const Bytes& cue : cues) {
        const std::string hex = to_hex(cue);
        SCOPED_TRACE(hex);
        Scte35 x(tabrix_scte35_decode(h, cue.data(), cue.size()));
        ASSERT_TRUE(x);
        const Bytes expected = generated(h, *x);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(expected, cue);
        const Outcome dumped = run(TABRIX_DUMP_EXE, {"--json", "--cue", hex});
        ASSERT_EQ(dumped.status, 0) << dumped.err;
        const std::string in = temp_path("cue.jsonl");
        write_bytes(in, dumped.out);
        const Outcome as_hex = compile({"--hex", in});
        EXPECT_EQ(as_hex.status, 0) << as_hex.err;
        EXPECT_EQ(as_hex.out, to_hex(expected) + "\n");
        const Outcome as_base64 = compile({"--base64", in});
        EXPECT_EQ(as_base64.status, 0) << as_base64.err;
        Bytes back(TABRIX_SCTE35_SECTION_MAX);
        const std::string line = as_base64.out.substr(0, as_base64.out.find('\n'));
        back.resize(tabrix_scte35_cue_bytes(line.c_str(), back.data(), back.size()));
        EXPECT_EQ(back, expected) << line;
        const Outcome packets = compile({in});
        EXPECT_EQ(packets.status, 1);
        EXPECT_NE(packets.err.find("line 1: pid: null, and packets need a PID"), std::string::npos) << packets.err;
        EXPECT_EQ(packets.out, "");
        std::remove(in.c_str());
    }
    tabrix_delete(h);
}

// A PMT line in the dumper's form, the base of the error cases.
const char* const kPmt =
    R"({"type":"table","table":"PMT","pid":4096,"table_id":2,"table_id_extension":1,"version":3,"current_next":true,)"
    R"("program_number":1,"pcr_pid":256,"descriptors":[{"tag":5,"name":"registration","length":4,"raw":"43554549",)"
    R"("decoded":{"format_identifier":"CUEI"}}],"streams":[{"stream_type":27,"pid":256,"descriptors":[]},)"
    R"({"stream_type":134,"pid":500,"descriptors":[]}]})";

std::string pmt_with(const std::string& from, const std::string& to) {
    std::string s = kPmt;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// A PAT with more programs than 256 sections hold (253 a section).
std::string huge_pat() {
    std::string s = R"({"type":"table","table":"PAT","pid":0,"table_id":0,"version":0,"current_next":true,)"
                    R"("transport_stream_id":1,"network_pid":16,"programs":[)";
    for (unsigned i = 1; i <= 253 * 256 + 1; ++i) {
        if (i > 1) s += ',';
        s += R"({"program_number":)";
        s += std::to_string(i);
        s += R"(,"pid":4096})";
    }
    return s + "]}";
}

struct ErrorCase {
    const char* kind;
    std::string line;
    std::string message;  // what standard error says, after "line 1: "
};

// Every kind of error names the line and the key path, writes nothing for
// that table and still compiles the others (a good PMT after it).
TEST(Compile, Errors) {
    const std::string long_raw(2 * 256, 'a');
    const std::vector<ErrorCase> cases = {
        {"wrong type", pmt_with(R"("pcr_pid":256)", R"("pcr_pid":"256")"),
         "pcr_pid: expected an unsigned integer, got string"},
        {"wrong type, a flag", pmt_with(R"("current_next":true)", R"("current_next":1)"),
         "current_next: expected true or false, got number"},
        {"wrong type, a list", pmt_with(R"("descriptors":[]},{)", R"("descriptors":7},{)"),
         "streams[0].descriptors: expected a list, got number"},
        {"unknown key", pmt_with(R"("pcr_pid":256,)", R"("pcr_pid":256,"pcr":1,)"), "pcr: unknown key"},
        {"unknown key in an item", pmt_with(R"("stream_type":27,)", R"("stream_type":27,"lang":"x",)"),
         "streams[0].lang: unknown key"},
        {"out of range", pmt_with(R"("pid":500)", R"("pid":8192)"), "streams[1].pid: 8192 does not fit in 13 bits"},
        {"out of range, version", pmt_with(R"("version":3)", R"("version":32)"), "version: 32 does not fit in 5 bits"},
        {"negative", pmt_with(R"("version":3)", R"("version":-1)"), "version: -1 is negative"},
        {"missing", pmt_with(R"("pcr_pid":256,)", ""), "pcr_pid: missing"},
        {"missing in an item", pmt_with(R"("stream_type":134,)", ""), "streams[1].stream_type: missing"},
        {"descriptor too long", pmt_with(R"("raw":"43554549")", "\"raw\":\"" + long_raw + "\""),
         "descriptors[0].raw: 256 bytes: a descriptor holds at most 255"},
        {"descriptor without raw, no reader of its decoded form",
         pmt_with(R"({"tag":5,"name":"registration","length":4,"raw":"43554549",)",
                  R"({"tag":82,"name":"stream_identifier","length":1,)"),
         "descriptors[0].raw: missing: the stream_identifier descriptor is compiled from its raw bytes"},
        {"extension descriptor without raw or name",
         pmt_with(R"({"tag":5,"name":"registration","length":4,"raw":"43554549",)", R"({"tag":127,)"),
         "descriptors[0].raw: missing: the tag 127 descriptor is compiled from its raw bytes"},
        {"decoded form of the wrong type", pmt_with(R"("raw":"43554549",)", ""),
         "descriptors[0].decoded.format_identifier: expected an unsigned integer, got string"},
        {"decoded form with an unknown key",
         pmt_with(R"("raw":"43554549","decoded":{"format_identifier":"CUEI"})",
                  R"("decoded":{"format_identifier":1129661769,"additional_identification_info":"","x":1})"),
         "descriptors[0].decoded.x: unknown key"},
        {"decoded text too long",
         pmt_with(R"({"tag":5,"name":"registration","length":4,"raw":"43554549","decoded":{"format_identifier":"CUEI"}})",
                  R"({"tag":72,"name":"service","decoded":{"service_type":1,"service_provider_name":")" +
                      std::string(253, 'a') + R"(","service_name":""}})"),
         "descriptors[0].decoded.service_provider_name: takes 253 bytes as a DVB text, more than the field's 252"},
        {"raw not hex", pmt_with(R"("raw":"43554549")", R"("raw":"4355454")"),
         "descriptors[0].raw: not a string of hex digits"},
        {"table_id of another table", pmt_with(R"("table_id":2)", R"("table_id":3)"),
         "table_id: this table does not take table_id 3"},
        {"more than 256 sections", huge_pat(),
         "the generator refuses the table: derozavid error (PAT encoder): the table needs more than 256 sections"},
        {"not JSON", "{\"type\":", "not JSON"},
        {"unknown table", R"({"type":"table","table":"XYZ"})", "table: \"XYZ\" is no table the library knows"},
        {"no generator", R"({"type":"table","table":"STT"})", "table: the compiler does not make STT tables"},
        {"bad time",
         R"({"type":"table","table":"TDT","pid":20,"table_id":112,"table_id_extension":null,"version":null,)"
         R"("current_next":null,"utc_time":"2024-02-30T00:00:00Z"})",
         "utc_time: \"2024-02-30T00:00:00Z\" is not a UTC time"},
    };
    const std::string good = temp_path("good.jsonl"), good_sections = temp_path("good.sections");
    write_bytes(good, std::string(kPmt) + "\n");
    ASSERT_EQ(compile({"--sections", good_sections, good}).status, 0);
    const std::string expected = slurp(good_sections);
    ASSERT_FALSE(expected.empty());
    for (const ErrorCase& c : cases) {
        const std::string in = temp_path("bad.jsonl"), out = temp_path("bad.sections");
        write_bytes(in, c.line + "\n" + kPmt + "\n");
        const Outcome r = compile({"--sections", out, in});
        EXPECT_EQ(r.status, 1) << c.kind;
        EXPECT_NE(r.err.find("tabrix-compile: line 1: " + c.message), std::string::npos) << c.kind << ": " << r.err;
        EXPECT_EQ(r.err.find("line 2"), std::string::npos) << c.kind;
        EXPECT_TRUE(slurp(out) == expected) << c.kind;
        std::remove(in.c_str());
        std::remove(out.c_str());
    }
    // The decoded form alone gives the same descriptor as its raw bytes.
    const std::string in_decoded = temp_path("decoded.jsonl"), out_decoded = temp_path("decoded.sections");
    write_bytes(in_decoded, pmt_with(R"("raw":"43554549","decoded":{"format_identifier":"CUEI"})",
                                     R"("decoded":{"format_identifier":1129661769,"additional_identification_info":""})") +
                                "\n");
    const Outcome decoded = compile({"--sections", out_decoded, in_decoded});
    EXPECT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_TRUE(slurp(out_decoded) == expected);
    std::remove(in_decoded.c_str());
    std::remove(out_decoded.c_str());

    // --strict stops at the first error and writes nothing.
    const std::string in = temp_path("strict.jsonl"), out = temp_path("strict.sections");
    write_bytes(in, cases[0].line + "\n" + kPmt + "\n" + cases[2].line + "\n");
    const Outcome r = compile({"--strict", "--sections", out, in});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 1: "), std::string::npos);
    EXPECT_EQ(r.err.find("line 3: "), std::string::npos);
    EXPECT_EQ(slurp(out), "");
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(good.c_str());
    std::remove(good_sections.c_str());
}

// Extension descriptors (tag 0x7f) given by their decoded form alone: the
// entry is the one of their name (the extension tag is not in the decoded
// form), and the descriptor is the one its raw bytes give (the same sections).
TEST(Compile, DecodedExtensionDescriptors) {
    struct Case {
        const char* raw;
        const char* rest;  // name and decoded form
    };
    const Case cases[] = {
        {"069b7274670165689632",
         R"("name":"supplementary_audio","decoded":{"mix_type":1,"editorial_classification":6,)"
         R"("language_code_present":true,"iso_639_language_code":"rtg","private_data":"0165689632"})"},
        {"0606", R"("name":"supplementary_audio","decoded":{"mix_type":0,"editorial_classification":1,)"
                 R"("language_code_present":false,"private_data":""})"},
        {"11fafcff010203", R"("name":"T2MI","decoded":{"t2mi_stream_id":2,"num_t2mi_streams_minus_one":4,)"
                           R"("pcr_iscr_common_clock_flag":true,"reserved":"010203"})"},
        {"15c02002abcd09", R"("name":"AC-4","decoded":{"ac4_config_flag":true,"ac4_toc_flag":true,)"
                           R"("ac4_dialog_enhancement_enabled":false,"ac4_channel_mode":1,"ac4_dsi":"abcd",)"
                           R"("additional_info":"09"})"},
        {"09676272f9c9", R"("name":"target_region","decoded":{"country_code":"gbr","regions":[{"country_code_flag":false,)"
                         R"("region_depth":1,"primary_region_code":201}]})"},
    };
    const std::string from = R"({"stream_type":134,"pid":500,"descriptors":[])";
    for (const Case& c : cases) {
        const std::string with_raw = pmt_with(from, from.substr(0, from.size() - 1) + R"({"tag":127,"raw":")" + c.raw +
                                                        "\"," + c.rest + "}]");
        const std::string decoded_only = pmt_with(from, from.substr(0, from.size() - 1) + R"({"tag":127,)" + c.rest + "}]");
        const std::string in = temp_path("ext.jsonl"), out_raw = temp_path("ext_raw.sections"),
                          out_decoded = temp_path("ext_decoded.sections");
        write_bytes(in, with_raw + "\n");
        const Outcome a = compile({"--sections", out_raw, in});
        write_bytes(in, decoded_only + "\n");
        const Outcome b = compile({"--sections", out_decoded, in});
        EXPECT_EQ(a.status, 0) << c.raw << ": " << a.err;
        EXPECT_EQ(b.status, 0) << c.raw << ": " << b.err;
        EXPECT_FALSE(slurp(out_raw).empty()) << c.raw;
        EXPECT_TRUE(slurp(out_raw) == slurp(out_decoded)) << c.raw;
        std::remove(in.c_str());
        std::remove(out_raw.c_str());
        std::remove(out_decoded.c_str());
    }
}

// The forms the output takes: packets on each table's PID with continuity
// counters going on across repeats, text lines, and the carousel padded with
// null packets to its rate.
TEST(Compile, OutputForms) {
    const std::string pat =
        R"({"type":"table","table":"PAT","pid":0,"table_id":0,"version":1,"current_next":true,)"
        R"("transport_stream_id":7,"network_pid":null,"programs":[{"program_number":1,"pid":4096}]})";
    const std::string in = temp_path("forms.jsonl");
    write_bytes(in, pat + "\n" + kPmt + "\n");

    const Outcome sections = compile({"--sections", "-", in});
    ASSERT_EQ(sections.status, 0) << sections.err;
    const std::vector<Bytes> split = split_sections(Bytes(sections.out.begin(), sections.out.end()));
    ASSERT_EQ(split.size(), 2u);

    // Three repeats: one packet a table each time, counters 0, 1, 2 per PID.
    const Outcome ts = compile({"--repeat", "3", in});
    ASSERT_EQ(ts.status, 0) << ts.err;
    const Bytes bytes(ts.out.begin(), ts.out.end());
    const std::vector<const uint8_t*> pk = packets(bytes);
    ASSERT_EQ(pk.size(), 6u);
    for (size_t i = 0; i < pk.size(); ++i) {
        EXPECT_EQ(packet_pid(pk[i]), i % 2 ? 4096 : 0) << i;
        EXPECT_EQ(pk[i][3] & 0x0f, i / 2) << i;
    }

    // Text: one line per table, its sections in hex or base64.
    const Outcome hex = compile({"--hex", in});
    ASSERT_EQ(hex.status, 0);
    const std::vector<std::string> hex_lines = lines_of(hex.out);
    ASSERT_EQ(hex_lines.size(), 2u);
    EXPECT_EQ(hex_bytes(hex_lines[0]), split[0]);
    EXPECT_EQ(hex_bytes(hex_lines[1]), split[1]);
    const Outcome b64 = compile({"--base64", in});
    ASSERT_EQ(b64.status, 0);
    // The PAT section: 00 b0 0d 00 07 c3 00 00 00 01 f0 00 + CRC.
    EXPECT_EQ(lines_of(b64.out)[0].substr(0, 16), "ALANAAfDAAAAAfAA");

    // Carousel: 2 s at 150400 bit/s is 200 packets, 100 a period of 1 s, the
    // two tables first in each.
    const Outcome c = compile({"--carousel", "--bitrate", "150400", "--duration", "2", in});
    ASSERT_EQ(c.status, 0) << c.err;
    const Bytes cb(c.out.begin(), c.out.end());
    const std::vector<const uint8_t*> cp = packets(cb);
    ASSERT_EQ(cp.size(), 200u);
    for (size_t i = 0; i < cp.size(); ++i) {
        const size_t k = i % 100;
        EXPECT_EQ(packet_pid(cp[i]), k == 0 ? 0 : k == 1 ? 4096 : 0x1fff) << i;
    }
    EXPECT_EQ(cp[100][3] & 0x0f, 1);  // the second copy of the PAT
    const Outcome slow = compile({"--carousel", "--bitrate", "1504", "--duration", "2", in});
    EXPECT_EQ(slow.status, 1);
    EXPECT_NE(slow.err.find("more than the 1 of a period"), std::string::npos) << slow.err;
    std::remove(in.c_str());
}

}  // namespace
}  // namespace tabrix::test

#endif
