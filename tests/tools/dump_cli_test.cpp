// tabrix-dump as a user runs it: every capture, the facts, errors, input
// forms, filters, the summary, the demo stream and the bounds.
#ifdef TABRIX_WITH_TOOLS

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "registry/descriptors.h"
#include "support/eit_tot_sis.h"
#include "support/support.h"
#include "tools/run.h"

namespace tabrix::test {
namespace {

using nlohmann::json;

// Runs the dumper with these arguments and hands back its outcome: exit status and both output
// streams. Each call is a separate process, so nothing carries over from one call to the next;
// stdin_path is given only where the input argument is "-".
Outcome dump(const std::vector<std::string>& args, const std::string& stdin_path = "") {
    return run(TABRIX_DUMP_EXE, args, stdin_path);
}

// Table names this build can decode, one per line of --list-tables. The list is read by a child
// process at the first call and then kept for the life of the test program. Callers look names up
// in lower case. The exit status is not checked: a failed run leaves the set empty, which makes
// JsonAgreesWithTheFacts compare nothing and fail on its final count.
const std::set<std::string>& decodable() {
    static const std::set<std::string> names = [] {
        std::set<std::string> s;
        Outcome r = dump({"--list-tables"});
        size_t start = 0;
        // The condition both finds the next newline and tests for the end, so text after the last
        // newline is not taken as a name.
        for (size_t nl; (nl = r.out.find('\n', start)) != std::string::npos; start = nl + 1)
            s.insert(r.out.substr(start, nl - start));
        return s;
    }();
    return names;
}

std::string lower(std::string s) {
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Keeps the order in which the tables were printed; tests that take element [0] rely on that.
std::vector<json> tables_of(const Outcome& r) {
    std::vector<json> v;
    for (auto& j : r.json())
        if (j["type"] == "table") v.push_back(j);
    return v;
}

// Returns the first summary line, or a null value when the run printed none. Callers that must
// tell the two apart test is_object().
json summary_of(const Outcome& r) {
    for (auto& j : r.json())
        if (j["type"] == "summary") return j;
    return json();
}

// A capture as a string, so that tests can cut, erase and splice packets before writing it back to
// a temporary file.
std::string bytes_of(const std::string& file) {
    Bytes b = read_file(stream_path(file));
    return std::string(b.begin(), b.end());
}

// No sanitizer report, no assertion, no crash text on standard error.
void expect_clean(const Outcome& r, const std::string& what) {
    // The exit status alone would not show a report that a sanitizer prints and then continues
    // from, so the text is searched too. The message is cut at 2000 characters to keep a long
    // report readable.
    for (const char* bad : {"AddressSanitizer", "runtime error", "LeakSanitizer", "Assertion", "terminate"})
        EXPECT_EQ(r.err.find(bad), std::string::npos) << what << ": " << r.err.substr(0, 2000);
}

TEST(DumpCli, EveryCaptureDecodesWithoutFault) {
    for (const auto& name : stream_names()) {
        const std::string path = stream_path(name + ".ts");
        Outcome j = dump({"--scan", "--json", "--summary", "-q", path});
        EXPECT_EQ(j.status, 0) << name << ": " << j.err;
        expect_clean(j, name);
        std::vector<json> lines;
        // Parsing is checked by itself first, so that malformed JSON is reported under the
        // capture's name before summary_of parses the same output again.
        EXPECT_NO_THROW(lines = j.json()) << name;
        json s = summary_of(j);
        ASSERT_TRUE(s.is_object()) << name;
        // The count covers the whole file, including bytes that were skipped while looking for
        // packets.
        EXPECT_EQ(s["bytes"], read_file(path).size()) << name;
        // The text form of the same run.
        Outcome t = dump({"--scan", "--summary", "-q", path});
        EXPECT_EQ(t.status, 0) << name;
        expect_clean(t, name);
        EXPECT_NE(t.out.find("Summary: "), std::string::npos) << name;
    }
}

// ------------------------------------------------------------ the facts

// Our JSON in the shape of the facts: descriptors as their tags, flags as
// 0/1, times as "YYYY-MM-DD hh:mm:ss".
json facts_shape(const json& v) {
    // Works recursively and is applied to both sides of a comparison, so that formatting
    // differences cancel out. Booleans must become numbers because the JSON library does not treat
    // true and 1 as equal.
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // The length is tested first so that positions 10 and 19 exist. Of "YYYY-MM-DDThh:mm:ssZ",
        // characters 0 to 9 are the date and 11 to 18 the time; the T becomes a space and the Z is
        // dropped.
        if (s.size() == 20 && s[10] == 'T' && s[19] == 'Z') return s.substr(0, 10) + " " + s.substr(11, 8);
        return s;
    }
    if (v.is_array()) {
        json out = json::array();
        for (const auto& e : v) {
            // Only array elements holding both "tag" and "raw" are taken as descriptors. A loop
            // such as [{"tag": 72, "raw": ...}, {"tag": 77, "raw": ...}] becomes [72, 77], so the
            // comparison covers which descriptors there are and their order, not their fields.
            if (e.is_object() && e.contains("tag") && e.contains("raw"))
                out.push_back(e["tag"]);
            else
                out.push_back(facts_shape(e));
        }
        return out;
    }
    if (v.is_object()) {
        json out = json::object();
        // The counts below are taken from v, not from the converted copy, and are added beside the
        // original keys. A title list of two strings gives title_strings 2. Extra keys do no harm,
        // since covers ignores keys that only our side has.
        for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = facts_shape(it.value());
        // Counts the facts give for lists of strings.
        if (v.contains("title")) out["title_strings"] = v["title"].size();
        if (v.contains("text") && v["text"].is_array()) out["text_strings"] = v["text"].size();
        return out;
    }
    return v;
}

// Every key of the facts value is in ours with the same value; mismatches
// are described in `why`.
bool covers(const json& ours, const json& fact, const std::string& path, std::string& why) {
    // The test is one-sided for objects: ours may have more keys than the fact, at any depth, but
    // none fewer. It stops at the first mismatch, and path grows on the way down, so why ends up
    // naming the exact place, such as PMT.streams[1].pid.
    if (fact.is_object()) {
        if (!ours.is_object()) {
            why = path + ": not an object";
            return false;
        }
        for (auto it = fact.begin(); it != fact.end(); ++it) {
            // This check must come before the lookup below: ours is const, and operator[] on a
            // const object requires the key to exist.
            if (!ours.contains(it.key())) {
                why = path + "." + it.key() + ": missing";
                return false;
            }
            if (!covers(ours[it.key()], it.value(), path + "." + it.key(), why)) return false;
        }
        return true;
    }
    if (fact.is_array()) {
        // Arrays are strict where objects are not: the lengths must agree and elements are
        // compared in order, so an extra or swapped element on our side is a mismatch.
        if (!ours.is_array() || ours.size() != fact.size()) {
            why = path + ": " + ours.dump().substr(0, 300) + " instead of " + fact.dump().substr(0, 300);
            return false;
        }
        for (size_t i = 0; i < fact.size(); ++i)
            if (!covers(ours[i], fact[i], path + "[" + std::to_string(i) + "]", why)) return false;
        return true;
    }
    // Leaf values, null included. Numbers compare by value whatever their stored type, so 1 equals
    // 1.0, but a number never equals a string.
    if (ours != fact) {
        why = path + ": " + ours.dump() + " instead of " + fact.dump();
        return false;
    }
    return true;
}

// The facts of a table without the keys that describe its sections, and
// without the fields the dumper does not show (the protocol_version of an
// STT) or shows under other names (the splice command: its type is in
// splice_command, its fields are compared in dump_scte35_test.cpp).
json content_of(const json& fact) {
    // Several of these, such as table_id, version and pid, are not lost: the caller uses them to
    // pick the candidate table before it compares contents.
    static const std::set<std::string> skip = {
        "table", "table_id", "table_id_extension", "version", "current_next", "sections", "section_numbers",
        "last_section_number", "segment_last_section_numbers", "complete", "complete_by_segments",
        "bad_crc_sections", "pid", "source_pid", "short_section"};
    // Keyed by table and field together, so a field is dropped for the named table alone:
    // protocol_version is left out for an STT and still compared in any other table that has it.
    static const std::set<std::pair<std::string, std::string>> not_kept = {
        {"splice_information_table", "command"}, {"splice_information_table", "splice_command_type"},
        {"STT", "protocol_version"}};
    json out = json::object();
    for (auto it = fact.begin(); it != fact.end(); ++it)
        if (!skip.count(it.key()) && !not_kept.count({fact["table"].get<std::string>(), it.key()}))
            out[it.key()] = it.value();
    // The command type moves to where the dumper nests it: a fact with splice_command_type 5 asks
    // for "splice_command": {"splice_command_type": 5}. The double braces are needed to build an
    // object holding one key; single braces would not give that nesting.
    if (fact["table"] == "splice_information_table")
        out["splice_command"] = {{"splice_command_type", fact["splice_command_type"]}};
    return out;
}

// Matches each fact to one printed table in two stages: header fields choose the candidates, then
// covers compares their contents. Facts look for output, not the reverse, so a table that only the
// dumper prints passes, except for the short sections checked at the end.
TEST(DumpCli, JsonAgreesWithTheFacts) {
    size_t compared = 0;
    for (const auto& name : stream_names()) {
        json facts = load_facts(name);
        // Captures without reference facts are passed over. A missing key counts as null as well,
        // since operator[] on a non-const object inserts it.
        if (facts["reference"].is_null()) continue;
        Outcome r = dump({"--scan", "--all-versions", "--json", "-q", stream_path(name + ".ts")});
        ASSERT_EQ(r.status, 0) << name;
        std::vector<json> ours = tables_of(r);
        // A printed table can satisfy one fact only. Two equal facts therefore need two printed
        // copies, which is why the run above asks for --all-versions.
        std::vector<bool> used(ours.size(), false);
        for (const auto& fact : facts["tables"]) {
            const std::string table = fact["table"];
            if (!decodable().count(lower(table)) || fact.value("short_section", false)) continue;
            const json want = facts_shape(content_of(fact));
            // Stays in place if no candidate gets past the header tests; otherwise it is replaced
            // by the reason the last candidate failed.
            std::string why = "no table with this header";
            bool found = false;
            for (size_t i = 0; i < ours.size() && !found; ++i) {
                const json& o = ours[i];
                if (used[i] || o["table"] != table || o["table_id"] != fact["table_id"] || o["pid"] != fact["pid"])
                    continue;
                // Where the facts give no version, any version will do. The extension below is
                // looser still: it is compared only when both sides give one.
                if (!fact["version"].is_null() && o["version"] != fact["version"]) continue;
                if (!fact["table_id_extension"].is_null() && !o["table_id_extension"].is_null() &&
                    o["table_id_extension"] != fact["table_id_extension"])
                    continue;
                std::string w;
                if (covers(facts_shape(o), want, table, w)) {
                    used[i] = true;
                    found = true;
                } else {
                    why = w;
                }
            }
            EXPECT_TRUE(found) << name << ": " << table << " table_id " << fact["table_id"] << " extension "
                               << fact["table_id_extension"] << " version " << fact["version"] << ": " << why;
            ++compared;
        }
        // A short section under a long-form table_id is not a table.
        for (const auto& fact : facts["tables"]) {
            if (!fact.value("short_section", false)) continue;
            for (const auto& o : ours) {
                EXPECT_FALSE(o["table"] == fact["table"] && o["table_id"] == fact["table_id"] && o["pid"] == fact["pid"])
                    << name << ": " << o.dump().substr(0, 200);
            }
        }
    }
    // Guards against a pass with nothing compared, as when no capture has reference facts or no
    // table is decodable.
    EXPECT_GT(compared, 0u);
}

// ------------------------------------------------------------ errors

// One line on standard error naming the file, and exit status 1.
void expect_input_error(const Outcome& r, const std::string& path, const std::string& reason) {
    EXPECT_EQ(r.status, 1) << path;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // rfind with position 0 can match only at the very start, so this is a "begins with" test that
    // does not scan the rest of the text. The UsageErrors and ListDescriptorsByContext tests use
    // the same form.
    EXPECT_EQ(r.err.rfind("tabrix-dump: " + path + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
}

// --list-descriptors lists under each kind of loop exactly the registry's
// entries with a codec that the dumper reads there.
TEST(DumpCli, ListDescriptorsByContext) {
    namespace reg = tabrix::registry;
    Outcome r = dump({"--list-descriptors"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::set<std::string>> listed;
    std::string context;
    size_t start = 0;
    // Lines indented by two spaces are entries of the latest heading, stored without the indent.
    // Any other line is a heading, of which the first word is the context name; with no space in
    // it, the whole line is the name.
    for (size_t nl; (nl = r.out.find('\n', start)) != std::string::npos; start = nl + 1) {
        const std::string line = r.out.substr(start, nl - start);
        if (line.rfind("  ", 0) == 0)
            listed[context].insert(line.substr(2));
        else
            context = line.substr(0, line.find(' '));
    }
    const std::pair<const char*, uint8_t> contexts[] = {
        {"mpeg", reg::kMpeg}, {"dvb", reg::kDvb}, {"atsc", reg::kAtsc}, {"splice", reg::kSplice}};
    for (const auto& [name, ctx] : contexts) {
        std::set<std::string> expected;
        for (const reg::Descriptor& d : reg::descriptors()) {
            // One tag can have different entries in different contexts. An entry is expected here
            // only if looking up its tag in this context leads back to that same entry. The
            // comparison is by address, so the loop must go over references; copies would never
            // match.
            if (!d.describe || reg::descriptor(d.tag, ctx) != &d) continue;
            char line[80];
            std::snprintf(line, sizeof line, "0x%02x %s", unsigned(d.tag), d.name);
            expected.insert(line);
        }
        EXPECT_EQ(listed[name], expected) << name;
    }
    // Fixed examples that do not depend on the registry. Both sides of the comparison above follow
    // it, so a wrong entry there could go unnoticed without these.
    EXPECT_TRUE(listed["dvb"].count("0x6a AC-3"));
    EXPECT_TRUE(listed["mpeg"].count("0x7a enhanced_AC-3"));
    EXPECT_FALSE(listed["mpeg"].count("0x83 logical_channel_number"));
}

TEST(DumpCli, InputErrors) {
    const std::string missing = temp_path("missing.ts");
    expect_input_error(dump({missing}), missing, "cannot open");
    expect_input_error(dump({"/"}), "/", "is a directory");

    const std::string empty = temp_path("empty.ts");
    write_bytes(empty, "");
    expect_input_error(dump({empty}), empty, "empty input");

    const std::string text = temp_path("text.ts");
    // None of these bytes is 0x47, the sync byte that starts a transport packet, so the reader has
    // nothing to lock on to however far it looks.
    write_bytes(text, std::string(20000, 'a') + "not a transport stream\n");
    expect_input_error(dump({text}), text, "not an MPEG transport stream");

    // The tables before a truncated last packet are printed.
    const std::string cut = temp_path("cut.ts");
    const std::string ts = bytes_of("dvb-si-set.ts");
    // The capture holds 13 whole packets, 13 * 188 = 2444 bytes, which is the offset expected in
    // the message; the 100 bytes added after it are the start of a fourteenth.
    write_bytes(cut, ts + ts.substr(0, 100));
    Outcome r = dump({"--json", cut});
    expect_input_error(r, cut, "truncated last packet (100 of 188 bytes at offset 2444)");
    EXPECT_FALSE(tables_of(r).empty());
    for (const auto& p : {empty, text, cut}) std::remove(p.c_str());
}

TEST(DumpCli, UsageErrors) {
    // The cases are no input, a PID one above the 13-bit maximum 0x1fff, a PID that is not a
    // number, an unknown table, an unknown option, an option without its value, and two inputs.
    // x.ts need not exist: status 2, not 1, shows that arguments are judged before any file is
    // opened.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"--pid", "0x2000", "x.ts"}, {"--pid", "ten", "x.ts"}, {"--table", "nonsense", "x.ts"}, {"--bogus", "x.ts"},
             {"--pid"}, {"a.ts", "b.ts"}}) {
        Outcome r = dump(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
        // The option parser's errors as well as the dumper's own.
        EXPECT_EQ(r.err.rfind("tabrix-dump: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("Run with --help for more information."), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    Outcome help = dump({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--all-versions"), std::string::npos);
}

// ------------------------------------------------------------ input forms

TEST(DumpCli, StandardInputAndPacketSizesGiveTheSameTables) {
    const std::string path = stream_path("dvb-si-set.ts");
    Outcome file = dump({"--json", path});
    ASSERT_EQ(file.status, 0);
    ASSERT_FALSE(tables_of(file).empty());
    Outcome in = dump({"--json", "-"}, path);
    EXPECT_EQ(in.status, 0) << in.err;
    // The whole output must match byte for byte, so nothing in the JSON may depend on where the
    // input came from.
    EXPECT_EQ(in.out, file.out);

    const std::string ts = bytes_of("dvb-si-set.ts");
    // Bytes added before and after each 188-byte packet, giving packets of 192 and of 204 bytes.
    for (auto [before, after] : {std::pair<size_t, size_t>{4, 0}, {0, 16}}) {
        std::string framed;
        for (size_t i = 0; i + 188 <= ts.size(); i += 188)
            framed += std::string(before, '\0') + ts.substr(i, 188) + std::string(after, '\xff');
        // Garbage in front, and a resync between two packets.
        const size_t half = framed.size() / (188 + before + after) / 2 * (188 + before + after);
        framed = std::string(333, '\x01') + framed.substr(0, half) + "garbage" + framed.substr(half);
        const std::string p = temp_path("framed.ts");
        write_bytes(p, framed);
        Outcome r = dump({"--json", p});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(tables_of(r), tables_of(file)) << "packets of " << 188 + before + after << " bytes";
        std::remove(p.c_str());
    }
}

// ------------------------------------------------------------ options

TEST(DumpCli, PidAndTableFilters) {
    const std::string path = stream_path("dvb-si-set.ts");
    // Names look like "PAT@0", with the PID in decimal. A multiset keeps repeats, so a table
    // printed twice by mistake would show up in the comparisons.
    auto names = [](const Outcome& r) {
        std::multiset<std::string> s;
        for (auto& t : tables_of(r)) s.insert(t["table"].get<std::string>() + "@" + std::to_string(t["pid"].get<int>()));
        return s;
    };
    const auto all = names(dump({"--json", "--scan", path}));
    ASSERT_TRUE(all.count("PAT@0"));
    EXPECT_EQ(names(dump({"--json", "--scan", "--pid", "0", path})), std::multiset<std::string>{"PAT@0"});
    EXPECT_EQ(names(dump({"--json", "--scan", "--table", "pat", path})), std::multiset<std::string>{"PAT@0"});
    EXPECT_EQ(names(dump({"--json", "--scan", "--table", "0x00", path})), std::multiset<std::string>{"PAT@0"});
    // Filters combine: a PID and a table that never meet print nothing.
    EXPECT_TRUE(names(dump({"--json", "--scan", "--pid", "0x11", "--table", "pat", path})).empty());
    // Several values, comma-separated or repeated.
    // (every value counts: exactly the tables of the three PIDs)
    std::multiset<std::string> on_three;
    // The "@" makes the match exact: without it, "0" would also accept PID 10. PIDs 0, 16 and 17
    // are the ones asked for below as 0, 0x10 and 17.
    for (const auto& n : all)
        if (n.ends_with("@0") || n.ends_with("@16") || n.ends_with("@17")) on_three.insert(n);
    ASSERT_TRUE(on_three.count("PAT@0"));
    // There must be tables other than the PAT on these PIDs; otherwise a dumper that heeded only
    // the first value would pass.
    ASSERT_GT(on_three.size(), on_three.count("PAT@0"));
    EXPECT_EQ(names(dump({"--json", "--scan", "--pid", "0,0x10", "--pid", "17", path})), on_three);
}

TEST(DumpCli, EachVersionOnceOrEveryRepetition) {
    const std::string path = stream_path("teletext-fr-live.ts");
    auto count_pat = [](const Outcome& r) {
        size_t n = 0;
        for (auto& t : tables_of(r)) n += t["table"] == "PAT";
        return n;
    };
    Outcome once = dump({"--json", "--table", "pat", path});
    EXPECT_EQ(count_pat(once), 1u);
    Outcome all = dump({"--json", "--all-versions", "--table", "pat", path});
    EXPECT_GE(count_pat(all), 78u);  // the capture repeats its PAT 78 times
    // Repetitions are printed as full tables, each equal to the single copy of the default run.
    for (auto& t : tables_of(all)) EXPECT_EQ(t, tables_of(once)[0]);
}

// An EIT version that came with sections missing is printed marked
// incomplete, then again complete when its second pass brings them; the
// summary names the subtables left incomplete when no second pass comes.
TEST(DumpCli, IncompleteEitVersionsPrintedAgainComplete) {
    const std::vector<Bytes> dump_sections = split_sections(read_file(stream_path("dvb-eit-czech-raw.sections.bin")));
    using Key = std::tuple<int, int, int>;  // table_id, service_id, version
    for (const bool second_pass : {true, false}) {
        SCOPED_TRACE(second_pass ? "second pass" : "first pass only");
        // Both rounds lose sections; they differ only in whether the second pass that supplies
        // them follows.
        const Bytes ts = eit_carousel(dump_sections, {.lose = true, .second_pass = second_pass});
        const std::string path = temp_path("eit-carousel.ts");
        write_bytes(path, std::string(ts.begin(), ts.end()));
        const Outcome r = dump({"--json", "--summary", "-q", path});
        const Outcome text = dump({"--summary", "-q", path});
        std::remove(path.c_str());
        ASSERT_EQ(r.status, 0) << r.err;
        // The copies are kept in printing order, so {false, true} means incomplete first and
        // complete later. last_complete is overwritten by each copy and so ends with the state of
        // the last one, whatever its version.
        std::map<Key, std::vector<bool>> printed;          // complete, per copy printed
        std::map<std::pair<int, int>, bool> last_complete;  // (table_id, service_id): its last copy
        for (const json& t : tables_of(r)) {
            if (t["table"] != "EIT") continue;
            ASSERT_TRUE(t["complete"].is_boolean());
            printed[{t["table_id"], t["service_id"], t["version"]}].push_back(t["complete"].get<bool>());
            last_complete[{t["table_id"], t["service_id"]}] = t["complete"].get<bool>();
        }
        ASSERT_FALSE(printed.empty());
        size_t again = 0, incomplete = 0;
        for (const auto& [key, copies] : printed) {
            if (second_pass) {
                // Complete once, or incomplete and then complete.
                EXPECT_TRUE(copies == std::vector<bool>{true} || copies == (std::vector<bool>{false, true}));
                again += copies.size() == 2;
            } else {
                EXPECT_EQ(copies.size(), 1u);
                incomplete += !copies[0];
            }
        }
        // The expected list is worked out from the tables printed, then compared with what the
        // summary claims. For an EIT the table_id_extension is the service_id, so the two sets
        // hold the same kind of pair.
        std::set<std::pair<int, int>> want_listed;
        for (const auto& [subtable, complete] : last_complete)
            if (!complete) want_listed.insert(subtable);
        std::set<std::pair<int, int>> listed;
        const json summary = summary_of(r);
        // With nothing incomplete the key may be absent, which counts as an empty list. The lookup
        // is on a const object and so needs this check.
        if (summary.contains("incomplete_tables"))
            for (const json& e : summary["incomplete_tables"]) {
                EXPECT_EQ(e["table"], "EIT");
                EXPECT_EQ(e["pid"], 0x12);
                listed.emplace(e["table_id"], e["table_id_extension"]);
            }
        EXPECT_EQ(listed, want_listed);
        if (second_pass) {
            // At least one version must really have been printed twice, or the round would pass
            // without showing the behaviour it is about.
            EXPECT_GT(again, 0u);
            EXPECT_TRUE(listed.empty());
            EXPECT_NE(text.out.find("complete: no (sections missing)"), std::string::npos);
            EXPECT_EQ(text.out.find("Tables still incomplete"), std::string::npos);
        } else {
            EXPECT_GT(incomplete, 0u);
            EXPECT_FALSE(listed.empty());
            EXPECT_NE(text.out.find("Tables still incomplete (PID, table, table_id, extension: version)"),
                      std::string::npos);
        }
    }
}

// With --scan, the ATSC tables of a PID that nothing names are decoded
// there as on 0x1ffb; a TVCT shows no path_select or out_of_band (reserved
// in it).
TEST(DumpCli, ScanFindsAtscTablesOnAnyPid) {
    const std::vector<Bytes> sections = split_sections(read_file(stream_path("atsc-psip-set.sections.bin")));
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x1d00);
    Bytes ts;
    for (const Bytes& s : sections) {
        // s[0] is the table_id. Dropping everything outside this range leaves no PAT or other
        // table in the stream that could point to PID 0x1d00, so only --scan can find these
        // sections.
        if (s[0] < 0xc7 || s[0] > 0xcd) continue;
        const Bytes b = packetize_bytes(pz, s);
        ts.insert(ts.end(), b.begin(), b.end());
    }
    const std::string path = temp_path("atsc-moved.ts");
    write_bytes(path, std::string(ts.begin(), ts.end()));
    const Outcome moved = dump({"--scan", "--json", "--summary", "-q", path});
    std::remove(path.c_str());
    const Outcome home = dump({"--json", "-q", "--table", "mgt,vct,stt,atsc_eit,ett", stream_path("atsc-psip-set.ts")});
    ASSERT_EQ(moved.status, 0) << moved.err;
    auto without_pid = [](const Outcome& r) {
        std::multiset<std::string> out;
        // t is a copy, since its pid is erased. The remaining text is compared as a multiset, so
        // the order in which the two runs print their tables does not matter.
        for (json t : tables_of(r)) {
            t.erase("pid");
            out.insert(t.dump());
        }
        return out;
    };
    std::set<std::string> names;
    for (const json& t : tables_of(moved)) {
        EXPECT_EQ(t["pid"], 0x1d00);
        names.insert(t["table"].get<std::string>());
        if (t["table"] == "TVCT")
            for (const json& c : t["channels"]) {
                EXPECT_FALSE(c.contains("path_select"));
                EXPECT_FALSE(c.contains("out_of_band"));
            }
    }
    EXPECT_EQ(names, (std::set<std::string>{"MGT", "TVCT", "STT", "ATSC_EIT", "ETT"}));
    EXPECT_EQ(without_pid(moved), without_pid(home));
    // Only the RRT, which has no decoder, is left over.
    std::set<int> undecoded;
    const json summary = summary_of(moved);
    for (const json& u : summary["undecoded_sections"]) undecoded.insert(u["table_id"].get<int>());
    EXPECT_EQ(undecoded, std::set<int>{0xca});
}

TEST(DumpCli, SummaryAndMessages) {
    // A damaged capture: the reader regains sync, the library reports the
    // continuity breaks, the summary counts them.
    Outcome r = dump({"--json", "--summary", "--scan", stream_path("corrupted-packets.ts")});
    ASSERT_EQ(r.status, 0) << r.err;
    json s = summary_of(r);
    EXPECT_EQ(s["packets"], 299);
    EXPECT_EQ(s["skipped_bytes"], 188);
    EXPECT_EQ(s["sync_losses"], 2);
    uint64_t breaks = 0;
    // continuity_errors is not a number for some PIDs to which no count applies, so only numbers
    // are added up.
    for (auto& p : s["pids"])
        if (p["continuity_errors"].is_number()) breaks += p["continuity_errors"].get<uint64_t>();
    EXPECT_GT(breaks, 0u);
    EXPECT_EQ(r.err.find("derozavid debug"), std::string::npos);
    Outcome quiet = dump({"--json", "--summary", "--scan", "-q", stream_path("corrupted-packets.ts")});
    EXPECT_TRUE(quiet.err.empty()) << quiet.err;
    // -q silences the messages but must not change what is counted.
    EXPECT_EQ(summary_of(quiet), s);

    // A lost PAT packet: one message however many handles watch PID 0,
    // counted for that PID.
    {
        std::string ts = bytes_of("teletext-fr-live.ts");
        size_t seen = 0;
        for (size_t i = 0; i + 188 <= ts.size(); i += 188) {
            // The PID is 13 bits: the low five of byte 1 and all of byte 2. The conditions run
            // left to right, so seen grows only on packets of PID 0 and the tenth of them is
            // removed. Erasing exactly 188 bytes keeps the later packets aligned, so this is a
            // continuity break and not a sync loss.
            if ((ts[i + 1] & 0x1f) == 0 && ts[i + 2] == 0 && ++seen == 10) {
                ts.erase(i, 188);
                break;
            }
        }
        const std::string lost = temp_path("lost.ts");
        write_bytes(lost, ts);
        Outcome l = dump({"--json", "--summary", "--scan", lost});
        EXPECT_EQ(l.status, 0);
        size_t lines = 0;
        // Counts occurrences: each search resumes one character after the previous hit and ends
        // when nothing more is found.
        for (size_t at = 0; (at = l.err.find("PID 0x0000: derozavid error (PSI decoder): TS discontinuity", at)) != std::string::npos; ++at)
            ++lines;
        EXPECT_EQ(lines, 1u) << l.err;
        EXPECT_EQ(summary_of(l)["pids"][0]["continuity_errors"], 1);
        std::remove(lost.c_str());
    }

    // A CRC error in the PAT: reported once for its PID, counted, and the
    // PAT is not delivered.
    std::string ts = bytes_of("dvb-si-set.ts");
    // One flipped bit in the first packet, inside the PAT section. A CRC detects any single-bit
    // error, so the section must be rejected. The run still ends with status 0: damaged tables are
    // reported, not treated as an input error.
    ts[10] = char(ts[10] ^ 0x01);
    const std::string p = temp_path("badcrc.ts");
    write_bytes(p, ts);
    Outcome bad = dump({"--json", "--summary", p});
    EXPECT_EQ(bad.status, 0);
    EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
    EXPECT_NE(bad.err.find("PID 0x0000: derozavid error (misc PSI): Bad CRC_32 table 0x0 !!!"), std::string::npos) << bad.err;
    json bs = summary_of(bad);
    EXPECT_EQ(bs["pids"][0]["pid"], 0);
    EXPECT_EQ(bs["pids"][0]["crc_errors"], 1);
    for (auto& t : tables_of(bad)) EXPECT_NE(t["table"], "PAT");
    std::remove(p.c_str());

    // Tables are switched off, so standard output must stay empty while the debug messages go to
    // standard error.
    Outcome verbose = dump({"--verbose", "--no-tables", stream_path("dvb-si-set.ts")});
    EXPECT_NE(verbose.err.find("derozavid debug (PAT decoder)"), std::string::npos);
    EXPECT_TRUE(verbose.out.empty());
}

// ------------------------------------------------------------ the demo

TEST(DumpCli, DemoStreamText) {
    const std::string ts = temp_path("demo.ts");
    Outcome made = run(TABRIX_DEMO_EXE, {"-o", ts});
    ASSERT_EQ(made.status, 0) << made.err;
    Outcome r = dump({ts});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    const std::string expected_path = std::string(TABRIX_TEST_DATA_DIR) + "/dump/demo.txt";
    // The file is rewritten before it is read back, so an updating run compares the output with
    // itself; only a run without the variable tests anything here.
    if (std::getenv("TABRIX_UPDATE_EXPECTED")) write_bytes(expected_path, r.out);
    EXPECT_EQ(r.out, slurp(expected_path)) << "set TABRIX_UPDATE_EXPECTED=1 to rewrite " << expected_path
                                           << " after reviewing the new output";
    // The JSON form holds the same tables, one per line.
    Outcome j = dump({"--json", ts});
    EXPECT_EQ(j.status, 0);
    size_t headers = 0;
    // In the text form a table starts with an unindented line and its details are indented.
    // Testing nl > start first skips blank lines, which would otherwise be counted by their
    // newline character.
    for (size_t start = 0, nl; (nl = r.out.find('\n', start)) != std::string::npos; start = nl + 1)
        headers += nl > start && r.out[start] != ' ';
    EXPECT_EQ(tables_of(j).size(), headers);
    std::remove(ts.c_str());
}

// ------------------------------------------------------------ bounds

// Thousands of subtables that never complete: the least recently used
// subtable decoders are dropped, the run ends normally.
TEST(DumpCli, ThousandsOfSubtablesStayBounded) {
    if (!decodable().count("eit")) GTEST_SKIP() << "this build has no EIT decoder";
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x12);
    Bytes ts;
    // Each service_id makes a subtable of its own, and each gets a single section that announces 8
    // as the last, so none of the 10000 can finish and free its place.
    for (unsigned service = 0; service < 10000; ++service) {
        SectionSpec header;
        header.table_id = 0x50;
        header.extension = uint16_t(service);
        header.last_number = 8;  // section 8 never comes
        header.private_indicator = true;
        // An EIT section without events: transport_stream_id 1, original_network_id 1,
        // segment_last_section_number 8 to agree with the header, and last_table_id 0x50.
        Sections s(build_section(header, {0x00, 0x01, 0x00, 0x01, 0x08, 0x50}));
        Bytes p = packetize(pz, s.get());
        ts.insert(ts.end(), p.begin(), p.end());
    }
    const std::string path = temp_path("subtables.ts");
    write_bytes(path, std::string(ts.begin(), ts.end()));
    Outcome r = dump({"--json", "--summary", path});
    EXPECT_EQ(r.status, 0);
    expect_clean(r, "subtables");
    EXPECT_GT(summary_of(r)["subtables_dropped"].get<uint64_t>(), 0u);
    // Dropping is also announced on standard error, which is why this run has no -q.
    EXPECT_NE(r.err.find("subtables"), std::string::npos) << r.err;
    std::remove(path.c_str());
}

TEST(DumpCli, ManyProgramsStayBounded) {
    if (!decodable().count("pmt")) GTEST_SKIP() << "this build has no PMT decoder";
    tabrix_pat_t* pat = tabrix_pat_new(1, 0, true);
    // 400 programs exceed the limit of 256 named in the message below. Each has its own PMT PID,
    // 0x101 to 0x290, and no PMT is ever sent, so none of them can be finished with.
    for (unsigned i = 1; i <= 400; ++i) tabrix_pat_program_add(pat, uint16_t(i), uint16_t(0x100 + i));
    Handle h;
    Sections s(tabrix_pat_sections_generate(h, pat, 0));
    // The sections are generated first and used after this point; the PAT itself is no longer
    // needed.
    tabrix_pat_delete(pat);
    Bytes ts = packetize(s.get(), 0);
    const std::string path = temp_path("programs.ts");
    write_bytes(path, std::string(ts.begin(), ts.end()));
    Outcome r = dump({"--json", "--summary", path});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("more than 256 programs"), std::string::npos) << r.err;
    std::remove(path.c_str());
}

}  // namespace
}  // namespace tabrix::test

#endif  // TABRIX_WITH_TOOLS
