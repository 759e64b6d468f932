// Damaged captures through the real decoders: every capture, decoded by
// every table family at once, first clean, then with packets dropped,
// duplicated, reordered and corrupted (bit flips in headers and payloads,
// sections cut short, section starts announced in the wrong place) at
// several rates over a first part of it, the rest clean and the whole
// capture once more after it. Nothing
// crashes or leaks; every table a decoder hands over is made of sections
// that pass their CRC_32 and occur as such in the capture (where they carry
// one); every table
// version of the clean run is handed over again by the end of the clean
// repetition; and the clean run finds every complete table of the facts.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "support/descriptor_walk.h"
#include "support/families.h"
#include "support/support.h"

using namespace tabrix::test;

namespace {

// MPEG-2 CRC-32 bit by bit, independent of the library's.
uint32_t crc32(const Bytes& b) {
    uint32_t crc = 0xFFFFFFFF;
    for (uint8_t x : b) {
        crc ^= uint32_t(x) << 24;
        for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}
bool carries_crc(const Bytes& s) {
    const uint8_t id = s[0];
    if (id == 0x70 || id == 0x71 || id == 0x72 || id == 0x7E) return false;
    return (s[1] & 0x80) || id == 0x73 || id == 0xFC;
}

// A table version as the decoders hand it over.
struct Version {
    std::string family;
    uint16_t pid;
    int table_id, extension, version;
    bool current_next;
    auto operator<=>(const Version&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Version& v) {
    return o << v.family << " PID 0x" << std::hex << v.pid << " table_id 0x" << v.table_id << std::dec << " ext "
             << v.extension << " v" << v.version << (v.current_next ? "" : " next");
}

// Every section that completes with a good CRC_32 (or without one) on any
// PID of a capture.
ByteSet sections_of(const Bytes& ts) {
    const std::vector<Bytes> v = ts_sections(ts);
    return {v.begin(), v.end()};
}

// What one decoding of a stream hands over.
struct Decoded {
    std::set<Version> versions;
    std::vector<std::string> faults;  // deliveries made of sections that should never pass
};

// Decodes ts with every family; PMTs also where the facts put them.
Decoded decode(const Bytes& ts, const nlohmann::json& facts, const ByteSet& known) {
    Decoded run;
    Families all([&](const Delivery& d) {
        if (!d.sections) {
            run.faults.push_back(std::string(d.by.family->name) + " delivered without its sections");
            return;
        }
        const tabrix_psi_section_t* s = d.sections;
        run.versions.insert({d.by.family->name, d.by.pid, s->i_table_id, s->i_extension, s->i_version,
                             s->b_current_next});
        for (; s; s = s->p_next) {
            const Bytes b = section_bytes(s);
            // (a TDT carries no CRC_32: damage to it cannot be told)
            if (!carries_crc(b)) continue;
            if (crc32(b) != 0)
                run.faults.push_back(std::string(d.by.family->name) + ": a section that fails its CRC_32");
            else if (!known.count(b))
                run.faults.push_back(std::string(d.by.family->name) + ": a section that is not in the capture");
        }
    });
    for (const auto& t : facts["tables"])
        if (t.value("table", "") == "PMT" && t["pid"].is_number())
            all.program(uint16_t(t["pid"].get<int>()), uint16_t(t["program_number"].get<int>()));
    all.push(ts.data(), ts.size());
    return run;
}

// The facts tables that the families must find: complete, long-form where
// the family needs it, of a table_id some family decodes.
std::vector<Version> expected(const nlohmann::json& facts) {
    std::vector<Version> out;
    for (const auto& t : facts["tables"]) {
        if (!t.contains("table_id") || t.value("table", "") == "invalid_section" || !t["pid"].is_number()) continue;
        if (!t.value("complete", false) && !t.value("complete_by_segments", false)) continue;
        if (t.value("short_section", false)) continue;
        const uint8_t id = uint8_t(t["table_id"].get<int>());
        const Family* f = id == 0x00   ? family("PAT")
                          : id == 0x01 ? family("CAT")
                          : id == 0x02 ? family("PMT")
                          : id == 0x71 ? family("RST")
                                       : family_for(id);
        if (!f) continue;
        auto number = [&](const char* k) { return t[k].is_number() ? t[k].get<int>() : 0; };
        out.push_back({f->name, uint16_t(t["pid"].get<int>()), id, number("table_id_extension"), number("version"),
                       t["current_next"].is_number() ? t["current_next"].get<int>() != 0 : true});
    }
    return out;
}

enum class Harm { drop, duplicate, reorder, header_bit, payload_bit, cut_short, false_start, count };

// The capture with a share `rate` of the packets of a random first part
// harmed and the rest as it was; then the capture again, untouched, its
// continuity counters moved on by one more than the first pass left them,
// so that every PID starts it with a discontinuity.
Bytes damage(const Bytes& ts, double rate, unsigned seed, std::map<Harm, size_t>& harms) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Bytes> pk;
    for (const uint8_t* p : packets(ts)) pk.emplace_back(p, p + 188);
    const size_t harmed = pk.size() / 4 + rng() % (pk.size() / 2 + 1);
    std::vector<Bytes> work = pk, out;
    for (size_t i = 0; i < work.size(); ++i) {
        Bytes p = work[i];
        if (i >= harmed || u(rng) >= rate) {
            out.push_back(p);
            continue;
        }
        const Harm harm = Harm(rng() % unsigned(Harm::count));
        ++harms[harm];
        switch (harm) {
            case Harm::drop:
                break;
            case Harm::duplicate:
                out.push_back(p);
                out.push_back(p);
                break;
            case Harm::reorder:  // swapped with one of the next few packets
                if (i + 1 < work.size()) std::swap(work[i + 1 + rng() % std::min<size_t>(8, work.size() - i - 1)], p);
                out.push_back(p);
                break;
            case Harm::header_bit:  // sync byte, flags, PID or counter
                p[rng() % 4] ^= uint8_t(1u << (rng() % 8));
                out.push_back(p);
                break;
            case Harm::payload_bit:
                p[4 + rng() % 184] ^= uint8_t(1u << (rng() % 8));
                out.push_back(p);
                break;
            case Harm::cut_short:  // the rest of the packet replaced by stuffing
                std::fill(p.begin() + long(4 + rng() % 184), p.end(), 0xFF);
                out.push_back(p);
                break;
            default:  // a section start announced where there is none
                p[1] |= 0x40;
                p[3] = uint8_t((p[3] & 0xCF) | 0x10);
                p[4] = uint8_t(rng() % 200);
                out.push_back(p);
        }
    }
    std::map<uint16_t, int> last;
    for (const Bytes& p : out) last[packet_pid(p.data())] = p[3] & 0x0F;
    std::map<uint16_t, int> shift;
    for (const Bytes& p : pk) {
        const uint16_t pid = packet_pid(p.data());
        if (!shift.count(pid)) shift[pid] = last.count(pid) ? (last[pid] + 2 - (p[3] & 0x0F)) & 0x0F : 0;
        Bytes q = p;
        q[3] = uint8_t((q[3] & 0xF0) | ((q[3] + shift[pid]) & 0x0F));
        out.push_back(q);
    }
    Bytes flat;
    for (const Bytes& p : out) flat.insert(flat.end(), p.begin(), p.end());
    return flat;
}

TEST(StreamDamage, CleanCapturesDeliverEveryCompleteTableOfTheFacts) {
    for (const std::string& name : stream_names()) {
        const Bytes ts = read_file(stream_path(name + ".ts"));
        const nlohmann::json facts = load_facts(name);
        const Decoded run = decode(ts, facts, sections_of(ts));
        EXPECT_TRUE(run.faults.empty()) << name << ": " << run.faults.front();
        for (const Version& v : expected(facts)) EXPECT_TRUE(run.versions.count(v)) << name << ": " << v << " not delivered";
    }
}

TEST(StreamDamage, HarmedPacketsLoseNothingThatArrivesIntactAndPassNothingBroken) {
    std::map<Harm, size_t> harms;
    for (const std::string& name : stream_names()) {
        const Bytes ts = read_file(stream_path(name + ".ts"));
        const nlohmann::json facts = load_facts(name);
        const ByteSet known = sections_of(ts);
        const Decoded clean = decode(ts, facts, known);
        for (double rate : {0.01, 0.05, 0.2, 0.6}) {
            for (unsigned seed = 1; seed <= 2; ++seed) {
                const Decoded run = decode(damage(ts, rate, seed * 1000 + unsigned(rate * 100), harms), facts, known);
                const std::string where = name + " rate " + std::to_string(rate) + " seed " + std::to_string(seed);
                for (const std::string& f : run.faults) ADD_FAILURE() << where << ": " << f;
                for (const Version& v : clean.versions)
                    EXPECT_TRUE(run.versions.count(v)) << where << ": " << v << " lost although it came again intact";
            }
        }
    }
    // Every kind of harm was done somewhere.
    for (int k = 0; k < int(Harm::count); ++k) EXPECT_GT(harms[Harm(k)], 0u) << "harm " << k;
}

}  // namespace

namespace {

// A discontinuity in the middle of a long section: the part already
// gathered is given up, so that it does not swallow the start of the next
// section, which arrives whole.
TEST(StreamDamage, ALostPacketInsideALongSectionCostsOnlyThatSection) {
    std::vector<Bytes> got;
    tabrix_t* h = tabrix_new(nullptr, TABRIX_MSG_NONE);
    h->p_sys = &got;
    h->p_decoder = tabrix_decoder_new(
        [](tabrix_t* t, tabrix_psi_section_t* s) {
            static_cast<std::vector<Bytes>*>(t->p_sys)->push_back(section_bytes(s));
            tabrix_DeletePSISections(s);
        },
        4096, true, sizeof(tabrix_decoder_t));
    Sections a(build_section({.table_id = 0x80, .extension = 1}, Bytes(1000, 0xA5)));
    Sections b(build_section({.table_id = 0x80, .extension = 2}, Bytes(1000, 0x5A)));
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x300);
    const Bytes ta = packetize(pz, a.get());
    pz.i_continuity_counter = uint8_t((pz.i_continuity_counter + 1) & 0x0F);  // a packet lost before b
    const Bytes tb = packetize(pz, b.get());
    for (size_t i = 0; i < 2 * 188; i += 188) tabrix_packet_push(h, &ta[i]);  // a is cut after two packets
    for (size_t i = 0; i < tb.size(); i += 188) tabrix_packet_push(h, &tb[i]);
    tabrix_decoder_delete(h->p_decoder);
    h->p_decoder = nullptr;
    tabrix_delete(h);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], section_bytes(b.get()));
}

}  // namespace
