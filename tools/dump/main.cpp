// tabrix-dump: shows the signalling tables a transport stream carries.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "dumper.h"
#include "input.h"
#include "progress.h"
#include "registry/descriptors.h"
#include "registry/names.h"
#include "registry/node.h"
#include "registry/scte35.h"
#include "registry/tables.h"

namespace {

constexpr int kExitInput = 1;
// The packets read for what tells a stream's system (about 10 s of a
// 15 Mbit/s multiplex: every NIT and VCT is repeated more often).
constexpr uint64_t kFirstLook = 100000;  // the input could not be read as a transport stream
constexpr int kExitUsage = 2;  // bad command line

// The tables a --table name means (lower case): a table's own name, or an
// alias of a family for all of its tables. False when no family knows it.
bool tables_named(const std::string& name, std::set<std::string>& out) {
    using namespace tabrix::registry;
    bool known = false;
    for (const Family& f : families()) {
        const std::vector<std::string> tables = split_names(f.tables);
        for (const std::string& t : tables) {
            if (t != name) continue;
            out.insert(t);
            known = true;
        }
        for (const std::string& a : split_names(f.aliases)) {
            if (a != name) continue;
            out.insert(tables.begin(), tables.end());
            known = true;
        }
    }
    return known;
}

bool parse_number(const std::string& s, unsigned max, unsigned& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(s.c_str(), &end, 0);
    if (*end != '\0' || v > max) return false;
    out = unsigned(v);
    return true;
}

// The library's messages about the cue being read, on standard error.
void cue_message(tabrix_t* h, tabrix_msg_level_t, const char* text) {
    std::fprintf(stderr, "tabrix-dump: cue %s: %s\n", static_cast<const char*>(h->p_sys), text);
}

// Each cue (base64 or hex) as the splice information table it holds, in
// the form of the tables of a stream. Non-zero when one is no valid cue.
int dump_cues(const std::vector<std::string>& cues, bool json) {
    int status = 0;
    bool first = true;
    for (const std::string& cue : cues) {
        tabrix_t* h = tabrix_new(&cue_message, TABRIX_MSG_ERROR);
        if (!h) return kExitInput;
        h->p_sys = const_cast<char*>(cue.c_str());
        tabrix_scte35_t* x = tabrix_scte35_decode_cue(h, cue.c_str());
        if (!x) {
            std::fprintf(stderr, "tabrix-dump: cue %s: not a valid cue\n", cue.c_str());
            status = kExitInput;
        } else {
            const tabrix::registry::Node n = tabrix::registry::describe_splice_info(x, -1);
            std::string out;
            if (json) {
                tabrix::registry::write_json(n, out);
                out += '\n';
            } else {
                if (!first) out += '\n';
                tabrix::registry::write_text_table(n, out);
            }
            first = false;
            std::fwrite(out.data(), 1, out.size(), stdout);
            tabrix_scte35_delete(x);
        }
        tabrix_delete(h);
    }
    return status;
}

int usage_error(const std::string& message) {
    std::fprintf(stderr, "tabrix-dump: %s\nRun with --help for more information.\n", message.c_str());
    return kExitUsage;
}

// The descriptors with a codec, by context: a line naming the loops, then
// one line per tag ("  0x48 service").
void list_decoded_descriptors() {
    namespace reg = tabrix::registry;
    const struct {
        uint8_t ctx;
        const char* loops;
    } contexts[] = {{reg::kMpeg, "mpeg (PAT, CAT, PMT)"},
                    {reg::kDvb, "dvb (NIT, BAT, SDT, EIT, TOT)"},
                    {reg::kAtsc, "atsc (PSIP tables)"},
                    {reg::kSplice, "splice (splice information sections)"}};
    for (const auto& c : contexts) {
        std::printf("%s:\n", c.loops);
        for (const reg::Descriptor& d : reg::descriptors())
            if (d.describe && (d.contexts & c.ctx) && reg::descriptor(d.tag, c.ctx) == &d)
                std::printf("  0x%02x %s\n", unsigned(d.tag), d.name);
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"tabrix-dump: shows the PSI/SI tables of an MPEG transport stream (188, 192 or 204-byte packets)",
                 "tabrix-dump"};
    std::string path;
    std::vector<std::string> pid_args, table_args, cues;
    tdump::Options opts;
    bool no_tables = false, no_progress = false, list_tables = false, list_descriptors = false;
    app.add_option("file", path, "transport stream file, or - for standard input");
    app.add_flag("--json", opts.json, "one JSON object per table (JSON Lines), see man tabrix-dump");
    app.add_flag("--all-versions", opts.all_versions, "print every repetition of a table, not only each new version");
    app.add_option("--pid", pid_args, "print only the tables of these PIDs (decimal or 0x hex)")
        ->delimiter(',')
        ->allow_extra_args(false);
    app.add_option("--table", table_args, "print only these tables (pat, pmt, sdt, eit, tot, ... or a table_id)")
        ->delimiter(',')
        ->allow_extra_args(false);
    app.add_option("--cue", cues, "show this SCTE 35 cue (base64, or hex with or without 0x) instead of a stream")
        ->allow_extra_args(false);
    app.add_flag("--epg", opts.epg,
                 "print the events of every service (EIT, SDT, TOT) instead of the tables, see man tabrix-dump");
    app.add_option("--xmltv", opts.xmltv, "also write the events of every service to this file as XMLTV")
        ->allow_extra_args(false);
    app.add_flag("--summary", opts.summary, "print packet counts, errors and the tables seen at the end");
    app.add_flag("--no-tables", no_tables, "do not print the tables (with --summary: the summary alone)");
    app.add_flag("--scan", opts.scan, "also decode tables found on PIDs the signalling does not name");
    app.add_flag("-v,--verbose", opts.verbose, "show the library's debug messages too");
    app.add_flag("-q,--quiet", opts.quiet, "do not show the library's error messages");
    app.add_flag("--no-progress", no_progress, "never show a progress bar");
    app.add_flag("--list-tables", list_tables, "list the tables this build decodes, and exit");
    app.add_flag("--list-descriptors", list_descriptors,
                 "list the descriptors this build decodes, by the loops they are read in, and exit");
    app.footer("See man tabrix-dump.");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help prints through the parser; its errors get our prefix.
        if (e.get_exit_code() == 0) return app.exit(e);
        return usage_error(e.what());
    }
    if (list_tables) {
        for (const auto& f : tabrix::registry::families())
            for (const std::string& n : tdump::split_names(f.tables)) std::printf("%s\n", n.c_str());
        return 0;
    }
    if (list_descriptors) {
        list_decoded_descriptors();
        return 0;
    }
    if (!cues.empty()) {
        if (!path.empty()) return usage_error("--cue takes no input file");
        const int status = dump_cues(cues, opts.json);
        std::fflush(stdout);
        return status;
    }
    if (path.empty()) return usage_error("no input file (use - for standard input)");
    opts.tables = !no_tables && !opts.epg;
    for (const auto& a : pid_args) {
        unsigned pid;
        if (!parse_number(a, 0x1fff, pid)) return usage_error("--pid: not a PID: " + a);
        opts.pids.insert(pid);
    }
    for (const auto& a : table_args) {
        unsigned tid;
        if (parse_number(a, 0xff, tid)) {
            opts.table_ids.insert(tid);
            continue;
        }
        if (!tables_named(tdump::lower(a), opts.names)) return usage_error("--table: unknown table: " + a);
    }

    const std::string shown = path == "-" ? std::string("standard input") : path;
    tdump::TsInput input;
    std::string error;
    if (!input.open(path, error)) {
        std::fprintf(stderr, "tabrix-dump: %s: cannot open: %s\n", shown.c_str(), error.c_str());
        return kExitInput;
    }
    // A file's first packets are read once beforehand, silently, for what
    // tells the stream's system: the PMTs often come before the NIT or the
    // VCT that tell it, and their private tags are read by it.
    tabrix::registry::StreamSystem system;
    if (path != "-" && input.size()) {
        tdump::TsInput first;
        std::string ignored;
        tdump::Options look;
        look.tables = false;
        look.quiet = true;
        if (first.open(path, ignored)) {
            tdump::Dumper probe(look, stdout, stderr, nullptr);
            first.stop_after(kFirstLook);
            first.run([&](const uint8_t* p) { probe.packet(p); }, [](uint64_t) {}, ignored);
            system = probe.system();
        }
    }
    int status = 0;
    {
        tdump::Progress progress(stderr, input.size(), !no_progress);
        tdump::Dumper dumper(opts, stdout, stderr, &progress);
        dumper.start_as(system);
        const tdump::InputResult r = input.run([&](const uint8_t* p) { dumper.packet(p); },
                                               [&](uint64_t n) { progress.update(n); }, error);
        progress.finish();
        if ((r == tdump::InputResult::ok || r == tdump::InputResult::truncated) && !dumper.finish(input.stats()))
            status = kExitInput;
        std::fflush(stdout);
        if (r != tdump::InputResult::ok) {
            std::fprintf(stderr, "tabrix-dump: %s: %s%s\n", shown.c_str(),
                         r == tdump::InputResult::read_error ? "read error: " : "", error.c_str());
            status = kExitInput;
        }
    }
    if (std::ferror(stdout)) {
        std::fprintf(stderr, "tabrix-dump: error writing the output\n");
        status = kExitInput;
    }
    return status;
}
