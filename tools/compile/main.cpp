// tabrix-compile: signalling tables from JSON Lines in the dumper's schema
// to sections or transport stream packets, the inverse of tabrix-dump --json.
#include <tabrix/packetizer.h>
#include <tabrix/psi.h>

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "compiler.h"

namespace {

constexpr int kExitError = 1;  // a table or the input could not be compiled
constexpr size_t kPacket = TABRIX_TS_PACKET_SIZE;

// A list of sections for the packetizer, made of compiled bytes.
class SectionList {
public:
    // Copies the compiled bytes into a linked list, in order; last_ lets each section be appended
    // without walking the chain.
    explicit SectionList(const std::vector<std::string>& sections) {
        for (const std::string& s : sections) {
            tabrix_psi_section_t* one = tabrix_NewPSISection(int(s.size()));
            if (!one) break;
            std::copy(s.begin(), s.end(), one->p_data);
            // The reverse of the step that copied the sections out of the generator's list: 16
            // bytes give an i_length of 13. A section must hold at least its 3 header bytes, or
            // the subtraction would wrap.
            one->i_length = uint16_t(s.size() - 3);
            one->p_payload_end = one->p_data + s.size();
            if (last_)
                last_->p_next = one;
            else
                first_ = one;
            last_ = one;
        }
    }
    // The list owns its sections. Copying is deleted because two lists would free the same chain.
    ~SectionList() { tabrix_DeletePSISections(first_); }
    SectionList(const SectionList&) = delete;
    SectionList& operator=(const SectionList&) = delete;
    const tabrix_psi_section_t* first() const { return first_; }

private:
    tabrix_psi_section_t* first_ = nullptr;
    tabrix_psi_section_t* last_ = nullptr;
};

// The packets of every table once, on its PID, continuity counters going on
// from the last call.
std::string packets(const std::vector<tabrix::compile::Compiled>& tables,
                    std::map<uint16_t, tabrix_packetizer_t>& counters) {
    std::string out;
    for (const auto& t : tables) {
        // One packetizer per PID, initialised only when the PID is first seen. Tables that share a
        // PID share its continuity counter, and initialising it again would break the count
        // between calls.
        auto [it, added] = counters.try_emplace(t.pid);
        if (added) tabrix_packetizer_init(&it->second, t.pid);
        SectionList list(t.sections);
        size_t count = 0;
        uint8_t* p = tabrix_packetize_alloc(&it->second, list.first(), &count);
        if (p) out.append(reinterpret_cast<const char*>(p), count * kPacket);
        // The packet buffer belongs to the caller, and out has its own copy by now. free accepts
        // null, so a failed call needs no branch.
        std::free(p);
    }
    return out;
}

// A transport stream packet on PID 0x1fff, which receivers discard: the sync byte 0x47, the PID's
// 13 bits across the next two bytes, then 0x10 for "payload only" with a continuity counter of 0.
// The rest stays 0xff.
std::string null_packet() {
    std::string p(kPacket, char(0xff));
    p[0] = 0x47;
    p[1] = 0x1f;
    p[2] = char(0xff);
    p[3] = 0x10;
    return p;
}

std::string hex_text(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    // The unsigned type matters: a byte such as 0xfc held in a signed char would be negative and
    // index before the digits. Here it gives "fc".
    for (unsigned char c : bytes) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

// Joins three bytes into 24 bits and writes them as four 6-bit digits: fc 30 20 becomes "/DAg".
std::string base64_text(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = unsigned(uint8_t(bytes[i])) << 16 | unsigned(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        // v has at most 24 bits, so the top digit needs no mask.
        s += digits[v >> 18];
        s += digits[(v >> 12) & 63];
        s += digits[(v >> 6) & 63];
        s += digits[v & 63];
    }
    // One or two bytes are left over. The missing ones count as zero bits and "=" fills the line
    // up to four characters: 4d gives "TQ==", 4d 61 gives "TWE=".
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const unsigned v = unsigned(uint8_t(bytes[i])) << 16 | (two ? unsigned(uint8_t(bytes[i + 1])) << 8 : 0u);
        s += digits[v >> 18];
        s += digits[(v >> 12) & 63];
        s += two ? digits[(v >> 6) & 63] : '=';
        s += '=';
    }
    return s;
}

bool write_file(const std::string& path, const std::string& bytes) {
    if (path == "-") {
        std::cout.write(bytes.data(), std::streamsize(bytes.size()));
        // Flushed before the state is tested, since a failed write may show only when the buffer
        // is emptied.
        std::cout.flush();
        return bool(std::cout);
    }
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"tabrix-compile: signalling tables from JSON Lines (the schema of tabrix-dump --json) to transport "
                 "stream packets or sections"};
    std::string input = "-", output = "-", sections_file;
    bool hex = false, base64 = false, strict = false, carousel = false;
    unsigned repeat = 1;
    double bitrate = 0, duration = 0, period = 1.0;
    app.add_option("FILE", input, "JSON Lines input, one table per line (- for standard input)");
    app.add_option("-o,--output", output, "Where the packets go (default: standard output)");
    app.add_option("--sections", sections_file, "Write the sections back to back to this file instead of packets");
    auto* hex_opt = app.add_flag("--hex", hex, "Write each table's sections as one line of hex");
    // excludes makes the parser refuse --hex and --base64 together, so the choice between them
    // further down is never ambiguous.
    app.add_flag("--base64", base64, "Write each table's sections as one line of base64 (a cue)")->excludes(hex_opt);
    app.add_option("--repeat", repeat, "Write the tables this many times")->check(CLI::Range(1u, 1000000u));
    auto* carousel_opt = app.add_flag("--carousel", carousel,
                                      "Lay the tables out as a carousel: every --period seconds, padded with null "
                                      "packets to --bitrate, for --duration seconds");
    app.add_option("--bitrate", bitrate, "Carousel rate in bits per second")->needs(carousel_opt);
    app.add_option("--duration", duration, "Carousel length in seconds")->needs(carousel_opt);
    app.add_option("--period", period, "Seconds between two copies of the tables in the carousel (default 1)")
        ->needs(carousel_opt);
    app.add_flag("--strict", strict, "Stop at the first error");
    app.footer("See man tabrix-compile.");
    CLI11_PARSE(app, argc, argv);
    // bitrate and duration start at 0, so leaving either out ends here as well, while period has a
    // usable default. A usage error returns 2, apart from kExitError for bad input.
    if (carousel && (bitrate <= 0 || duration <= 0 || period <= 0)) {
        std::fprintf(stderr, "tabrix-compile: --carousel needs --bitrate and --duration above 0\n");
        return 2;
    }

    tabrix::compile::Outcome result;
    if (input == "-") {
        result = tabrix::compile::compile_lines(std::cin, strict);
    } else {
        std::ifstream in(input);
        if (!in) {
            std::fprintf(stderr, "tabrix-compile: %s: cannot be read\n", input.c_str());
            return kExitError;
        }
        result = tabrix::compile::compile_lines(in, strict);
    }
    // Errors go to standard error because standard output may be carrying the packets.
    for (const std::string& e : result.errors) std::fprintf(stderr, "tabrix-compile: %s\n", e.c_str());
    int status = result.errors.empty() ? 0 : kExitError;
    // With --strict an error means no output is written, although the tables before it were
    // compiled. Without it the good tables are still written and the status stays at kExitError.
    if (strict && status) return status;

    std::string out;
    std::string target = output;
    // Packets need a PID: a table given without one (a cue) is only written
    // as sections or text.
    if (!hex && !base64 && sections_file.empty()) {
        std::vector<tabrix::compile::Compiled> placed;
        for (auto& t : result.tables) {
            if (!t.pid_null) {
                placed.push_back(std::move(t));
                continue;
            }
            std::fprintf(stderr,
                         "tabrix-compile: line %zu: pid: null, and packets need a PID (--sections, --hex and "
                         "--base64 write the table without one)\n",
                         t.line);
            status = kExitError;
            if (strict) return status;
        }
        // The moved-from tables and those without a PID go away here, so the packet branches below
        // see only tables that have a PID.
        result.tables = std::move(placed);
    }
    // The order of the branches settles which form wins: text before --sections, --sections before
    // --carousel, and plain packets last. --repeat counts only for sections and plain packets.
    if (hex || base64) {
        for (const auto& t : result.tables) {
            // The sections are joined before they are encoded. Encoding them one by one could put
            // base64 padding in the middle of the line.
            std::string bytes;
            for (const std::string& s : t.sections) bytes += s;
            out += hex ? hex_text(bytes) : base64_text(bytes);
            out += '\n';
        }
    } else if (!sections_file.empty()) {
        target = sections_file;
        for (unsigned n = 0; n < repeat; ++n)
            for (const auto& t : result.tables)
                for (const std::string& s : t.sections) out += s;
    } else if (carousel) {
        std::map<uint16_t, tabrix_packetizer_t> counters;
        const double bytes_per_second = bitrate / 8;
        // Whole packets only, a remainder being dropped. At 1504000 bits per second there are
        // 188000 bytes, or 1000 packets of 188 bytes, each second: a duration of 10 gives a total
        // of 10000, and a period of 0.5 gives 500 per period.
        const auto total = size_t(std::floor(bytes_per_second * duration / double(kPacket)));
        const auto per_period = size_t(std::floor(bytes_per_second * period / double(kPacket)));
        const std::string null = null_packet();
        // With no packet in a period, the inner loop below would never advance written and the
        // outer one would not end.
        if (per_period == 0) {
            std::fprintf(stderr, "tabrix-compile: a period at this bitrate holds no packet\n");
            return 2;
        }
        size_t written = 0;
        while (written < total) {
            // Packetized afresh for each period, because the continuity counters must go on.
            // Repeating the first period's bytes would repeat their counters.
            const std::string cycle = packets(result.tables, counters);
            const size_t n = cycle.size() / kPacket;
            // Nothing has reached the target yet, since out is written only at the end, so this
            // return leaves no partial output.
            if (n > per_period) {
                std::fprintf(stderr,
                             "tabrix-compile: the tables take %zu packets, more than the %zu of a period at this "
                             "bitrate\n",
                             n, per_period);
                return kExitError;
            }
            // The tables come first in the period and null packets fill the rest: 3 table packets
            // in a period of 500 are followed by 497 null ones. The test against total cuts the
            // last period short.
            for (size_t i = 0; i < per_period && written < total; ++i, ++written)
                out += i < n ? cycle.substr(i * kPacket, kPacket) : null;
        }
    } else {
        // Declared outside the loop so that the second copy of the tables carries on the counters
        // of the first.
        std::map<uint16_t, tabrix_packetizer_t> counters;
        for (unsigned n = 0; n < repeat; ++n) out += packets(result.tables, counters);
    }
    if (!write_file(target, out)) {
        std::fprintf(stderr, "tabrix-compile: %s: cannot be written\n", target.c_str());
        return kExitError;
    }
    return status;
}
