// The inputs of the comparison.
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "compare/compare.h"
#include "compare/multiplex.h"
#include "util/crc32.h"

namespace bench {

Sectioner::Sectioner() {
    for (Pid*& p : pids_) p = nullptr;
}
Sectioner::~Sectioner() {
    for (Pid* p : pids_) delete p;
}
Sectioner::Pid* Sectioner::add(unsigned pid) {
    used_.push_back(pid);
    return pids_[pid] = new Pid;
}
void Sectioner::reset() {
    for (unsigned pid : used_) {
        pids_[pid]->cc = -1;
        pids_[pid]->want = -1;
        pids_[pid]->have = 0;
    }
}

namespace {

std::vector<uint8_t> read_file(const std::string& name) {
    std::ifstream in(std::string(TABRIX_STREAMS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fills the section list of an input from its packets.
void extract(Input& in) {
    Sectioner cutter;
    for (size_t i = 0; i + 188 <= in.ts.size(); i += 188) {
        cutter.push(&in.ts[i], [&](unsigned pid, const uint8_t* s, size_t n) {
            if (carries_crc(s) && tabrix::crc32::compute(s, n) != 0) return;
            in.sections.push_back({uint16_t(pid), uint32_t(in.section_data.size()), uint32_t(n)});
            in.section_data.insert(in.section_data.end(), s, s + n);
        });
    }
}

// The packets repeated, each PID's continuity_counter running on across
// the repetitions as a multiplexer's would.
std::vector<uint8_t> repeat(const std::vector<uint8_t>& ts, int times) {
    std::vector<uint8_t> out;
    out.reserve(ts.size() * size_t(times));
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
    if (name == "hotbird") in->ts = read_file("dvbs-hotbird-live.ts");
    else if (name == "isdbt") in->ts = read_file("isdbt-live.ts");
    else if (name == "atsc-eit") in->ts = read_file("atsc-eit-live.ts");
    else if (name == "carousel") in->ts = repeat(read_file("dvbs-hotbird-live.ts"), 50);
    else if (name == "mux-500") in->ts = make_multiplex(500);
    else if (name == "mux-1000") in->ts = make_multiplex(1000);
    if (in->ts.size() < 188) return nullptr;
    in->ts.resize(in->ts.size() / 188 * 188);
    extract(*in);
    return in;
}

}  // namespace

std::vector<std::string> input_names() { return {"hotbird", "isdbt", "atsc-eit", "carousel", "mux-500", "mux-1000"}; }

const Input* input(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Input>> made;
    auto it = made.find(name);
    if (it == made.end()) it = made.emplace(name, make(name)).first;
    return it->second.get();
}

}  // namespace bench
