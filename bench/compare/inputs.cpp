// The inputs of the comparison.
#include <tabrix/packetizer.h>
#include <tabrix/psi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>

#include "compare/compare.h"
#include "compare/multiplex.h"
#include "util/crc32.h"

namespace bench {

// The array has no initializer in the class, and state() takes a null entry to mean a PID not met
// yet, so it must be cleared before the first push.
Sectioner::Sectioner() {
    for (Pid*& p : pids_) p = nullptr;
}
Sectioner::~Sectioner() {
    for (Pid* p : pids_) delete p;
}
// Reached from state() only while the entry is null, so a PID enters used_ once. Ownership stays
// with pids_, and the destructor frees it.
Sectioner::Pid* Sectioner::add(unsigned pid) {
    used_.push_back(pid);
    return pids_[pid] = new Pid;
}
// Visits only the PIDs met so far instead of all 8192. With cc at -1 the next packet is accepted
// whatever its counter, and with want at -1 it has to contain a section start before bytes are
// collected.
void Sectioner::reset() {
    for (unsigned pid : used_) {
        pids_[pid]->cc = -1;
        pids_[pid]->want = -1;
        pids_[pid]->have = 0;
    }
}

namespace {

// Fills the section list of an input from its packets.
void extract(Input& in) {
    Sectioner cutter;
    for (size_t i = 0; i + 188 <= in.ts.size(); i += 188) {
        // The bytes passed in lie in the cutter's buffer for that PID, which the next section
        // overwrites, so they are copied out here.
        cutter.push(&in.ts[i], [&](unsigned pid, const uint8_t* s, size_t n) {
            // A CRC-32 run over a whole section, its own CRC_32 field included, comes to 0 when
            // the section is intact.
            if (carries_crc(s) && tabrix::crc32::compute(s, n) != 0) return;
            // The offset is the size of section_data before the bytes are appended, so this line
            // has to come before the insert.
            in.sections.push_back({uint16_t(pid), uint32_t(in.section_data.size()), uint32_t(n)});
            in.section_data.insert(in.section_data.end(), s, s + n);
        });
    }
}

// A section dump whose tables the capture carried on several PIDs, packed
// back onto those PIDs (the "source_pid" of each table in its facts, in dump
// order), so that keys that repeat across PIDs stay apart as they were on
// air. The packed .ts of the item when the facts give no such PIDs.
std::vector<uint8_t> repack_on_source_pids(const std::string& item) {
    const std::vector<uint8_t> bin = read_file(item + ".sections.bin");
    const std::vector<uint8_t> facts = read_file(item + ".facts.json");
    const std::string text(facts.begin(), facts.end());
    std::vector<uint16_t> pids;
    const std::regex source_pid("\"source_pid\":\\s*([0-9]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), source_pid); it != std::sregex_iterator(); ++it)
        pids.push_back(uint16_t(std::stoi((*it)[1])));
    std::vector<std::vector<uint8_t>> sections;
    for (size_t at = 0; at + 3 <= bin.size();) {
        // The low 12 bits of bytes 1 and 2 count what follows the first three bytes: 0xb0 0x0d
        // gives 13, so the section takes 16 bytes.
        const size_t n = 3u + ((bin[at + 1] & 0x0f) << 8 | bin[at + 2]);
        if (at + n > bin.size()) break;
        sections.emplace_back(bin.begin() + long(at), bin.begin() + long(at + n));
        at += n;
    }
    // Sections and PIDs are paired by index below, which works only when there are as many of one
    // as of the other.
    if (sections.empty() || pids.size() != sections.size()) return read_file(item + ".ts");
    std::map<uint16_t, tabrix_packetizer_t> packetizers;
    std::vector<uint8_t> ts;
    for (size_t i = 0; i < sections.size(); ++i) {
        auto it = packetizers.find(pids[i]);
        if (it == packetizers.end()) {
            // One packetizer per PID, kept for the whole loop, so that its continuity_counter runs
            // on from section to section. It is initialized in place in the map node, which later
            // insertions do not move.
            it = packetizers.emplace(pids[i], tabrix_packetizer_t{}).first;
            tabrix_packetizer_init(&it->second, pids[i]);
        }
        tabrix_psi_section_t* s = tabrix_NewPSISection(int(sections[i].size()));
        std::memcpy(s->p_data, sections[i].data(), sections[i].size());
        // The length field leaves out the three bytes up to and including itself, while the
        // allocation above takes the full size.
        s->i_length = uint16_t(sections[i].size() - 3);
        size_t count = 0;
        uint8_t* p = tabrix_packetize_alloc(&it->second, s, &count);
        ts.insert(ts.end(), p, p + count * 188);
        std::free(p);
        tabrix_DeletePSISections(s);
    }
    return ts;
}

// The packets repeated, each PID's continuity_counter running on across
// the repetitions as a multiplexer's would.
std::vector<uint8_t> repeat(const std::vector<uint8_t>& ts, int times) {
    std::vector<uint8_t> out;
    out.reserve(ts.size() * size_t(times));
    // Declared outside the loops so that counting carries over between repetitions. The 8-bit
    // values wrap at 256, a multiple of 16, so the low four bits stay in sequence across the wrap.
    uint8_t cc[8192] = {};
    for (int t = 0; t < times; ++t) {
        for (size_t i = 0; i + 188 <= ts.size(); i += 188) {
            const size_t at = out.size();
            out.insert(out.end(), ts.begin() + long(i), ts.begin() + long(i + 188));
            const unsigned pid = unsigned(out[at + 1] & 0x1f) << 8 | out[at + 2];
            out[at + 3] = uint8_t((out[at + 3] & 0xf0) | (cc[pid] & 0x0f));
            if (out[at + 3] & 0x10) ++cc[pid];
        }
    }
    return out;
}

std::unique_ptr<Input> make(const std::string& name) {
    auto in = std::make_unique<Input>();
    in->name = name;
    // An unknown name matches no branch and leaves ts empty, which gives null below. For
    // "mux-300-8d" the scan yields 300 services and 8 days.
    if (name == "hotbird") in->ts = read_file("dvbs-hotbird-live.ts");
    else if (name == "isdbt") in->ts = read_file("isdbt-live.ts");
    else if (name == "atsc-eit") in->ts = repack_on_source_pids("atsc-eit-live");
    else if (name == "carousel") in->ts = repeat(read_file("dvbs-hotbird-live.ts"), 50);
    else if (unsigned services = 0, days = 0; std::sscanf(name.c_str(), "mux-%u-%ud", &services, &days) == 2)
        in->ts = make_multiplex(services, days);
    if (in->ts.size() < 188) return nullptr;
    // Drops a partial packet at the end: 400 bytes become 376, two packets.
    in->ts.resize(in->ts.size() / 188 * 188);
    extract(*in);
    return in;
}

}  // namespace

std::vector<uint8_t> read_file(const std::string& name) {
    // A file that does not open leaves the stream in a failed state, so both iterators are equal
    // at once and the result is empty.
    std::ifstream in(std::string(TABRIX_STREAMS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> input_names() {
    std::vector<std::string> names{"hotbird", "isdbt", "atsc-eit", "carousel"};
    for (const char* days : {"8d", "32d"})
        for (const char* services : {"3", "300", "1000"}) names.push_back(std::string("mux-") + services + "-" + days);
    return names;
}

const Input* input(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Input>> made;
    auto it = made.find(name);
    // A null result is stored too, so an input that could not be made is not tried again. Each
    // Input sits behind its own pointer and keeps its address, by which TabrixSide::run recognizes
    // an input it has already planned.
    if (it == made.end()) it = made.emplace(name, make(name)).first;
    return it->second.get();
}

}  // namespace bench
