// Damaged input at the packet level: real section dumps, packetized, then
// packets dropped, duplicated, corrupted and truncated. Nothing crashes, no
// section that fails its CRC_32 is handed over, and every section whose
// packets all arrive untouched is still handed over.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>

#include "support/support.h"

using namespace tabrix::test;

namespace {

// Feeds damaged transport packets to bare section decoders and checks what comes out. In the first
// test layout() turns recorded sections into packets that remember their section, some packets are
// damaged, and the rest go in order to one Collected per PID. Its gather callback stores the bytes
// of each section handed over. crc_ok() then judges every result, and sections without a damaged
// packet must be among them. The second test garbles raw captures, where no list of intact
// sections exists, and checks the CRC alone.
struct Collected {
    Handle h{TABRIX_MSG_ERROR};
    ByteMultiset sections;
    Collected() {
        // gather is static and finds its collector through this pointer, so a Collected must not
        // move once built; the maps below therefore hold it by unique_ptr.
        h.user = this;
        h.get()->p_decoder = tabrix_decoder_new(&gather, 4096, true, sizeof(tabrix_decoder_t));
    }
    // Runs before the member h is destroyed, so the handle no longer has a decoder by then;
    // tabrix_delete asserts that.
    ~Collected() {
        tabrix_decoder_delete(h.get()->p_decoder);
        h.get()->p_decoder = nullptr;
    }
    // The section belongs to this callback: its bytes are copied out first, then it is deleted.
    static void gather(tabrix_t* t, tabrix_psi_section_t* s) {
        auto* self = static_cast<Collected*>(static_cast<Handle*>(t->p_sys)->user);
        // A table decoder clears the flag once it has started over.
        t->p_decoder->b_discontinuity = false;
        self->sections.insert(section_bytes(s));
        tabrix_DeletePSISections(s);
    }
};

struct Packet {
    Bytes bytes;
    size_t section;  // index of the section it carries
    bool damaged;
};

// Needs at least one byte, the table_id. Tables that share a PID in DVB share one here, such as
// 0x42, 0x46 and 0x4A on 0x11. A PMT has no fixed PID, so 0x100 is this test's choice, and 0x1FF0
// takes all remaining tables.
uint16_t pid_of(const Bytes& sec) {
    const uint8_t id = sec[0];
    if (id == 0x00) return 0;
    if (id == 0x01) return 1;
    if (id == 0x02) return 0x100;
    if (id == 0x40 || id == 0x41) return 0x10;
    if (id == 0x42 || id == 0x46 || id == 0x4A) return 0x11;
    if (id >= 0x4E && id <= 0x6F) return 0x12;
    if (id == 0x70 || id == 0x73) return 0x14;
    return 0x1FF0;
}

// Each section on packets of its own (the packetizer, one call per
// section, keeps the counter of the PID).
std::vector<Packet> layout(const std::vector<Bytes>& sections) {
    std::map<uint16_t, tabrix_packetizer_t> pz;
    std::vector<Packet> out;
    for (size_t i = 0; i < sections.size(); ++i) {
        const uint16_t pid = pid_of(sections[i]);
        // Set up only once per PID: starting over for each section would restart the continuity
        // counter and look like packet loss.
        if (!pz.count(pid)) tabrix_packetizer_init(&pz[pid], pid);
        tabrix_psi_section_t* s = tabrix_NewPSISection(4096);
        std::copy(sections[i].begin(), sections[i].end(), s->p_data);
        // i_length leaves out the first 3 bytes, so a section of 1024 bytes gets 1021.
        s->i_length = uint16_t(sections[i].size() - 3);
        Bytes ts = packetize(pz[pid], s);
        tabrix_DeletePSISections(s);
        for (size_t k = 0; k < ts.size(); k += 188) out.push_back({Bytes(ts.begin() + long(k), ts.begin() + long(k + 188)), i, false});
    }
    return out;
}

// Computes the CRC bit by bit without the library's own code, so an error there cannot hide
// itself. Running it over a section including its CRC_32 field leaves 0 when the section is
// intact.
bool crc_ok(const Bytes& s) {
    const uint8_t id = s[0];
    const bool syntax = s[1] & 0x80;
    // Short sections carry a CRC only for 0xFC and 0x73, long ones do unless the id is 0x70, 0x71,
    // 0x72 or 0x7E. Sections without one pass, as there is nothing to check.
    const bool has = (id == 0xFC && !syntax) ||
                     (!(id == 0x70 || id == 0x71 || id == 0x72 || id == 0x7E) && (syntax || id == 0x73));
    if (!has) return true;
    uint32_t crc = 0xFFFFFFFF;
    for (uint8_t b : s) {
        crc ^= uint32_t(b) << 24;
        for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc == 0;
}

TEST(Damage, DroppedDuplicatedCorruptedPacketsLoseOnlyTheirSections) {
    size_t checked = 0;
    for (const std::string& name : stream_names()) {
        if (!stream_exists(name + ".sections.bin")) continue;
        const std::vector<Bytes> sections = split_sections(read_file(stream_path(name + ".sections.bin")));
        for (double rate : {0.01, 0.05, 0.2}) {
            for (unsigned seed = 1; seed <= 3; ++seed) {
                // A fixed seed for each combination makes a failure repeatable: seed 1 at rate 0.2
                // gives 7919 + 200 = 8119.
                std::mt19937 rng(seed * 7919u + unsigned(rate * 1000));
                std::uniform_real_distribution<double> u(0, 1);
                std::vector<Packet> clean = layout(sections), damaged;
                std::vector<bool> section_damaged(sections.size(), false);
                for (Packet p : clean) {
                    if (u(rng) >= rate) {
                        damaged.push_back(p);
                        continue;
                    }
                    // Set for every kind of damage, even a duplicate the decoder may cope with.
                    // Such a section may arrive or not; it only has to pass the CRC check if it
                    // does.
                    section_damaged[p.section] = true;
                    switch (rng() % 5) {
                        case 0:  // dropped
                            break;
                        case 1:  // duplicated
                            damaged.push_back(p);
                            damaged.push_back(p);
                            break;
                        case 2:  // a bit of the header flags, counter or sync byte
                            // Byte 0 is the sync byte, byte 3 holds the flags and the counter.
                            // Bytes 1 and 2 stay as they are because they hold the PID, and a
                            // change there would send the packet to another collector.
                            p.bytes[(rng() % 2) ? 3 : 0] ^= uint8_t(1u << (rng() % 8));
                            damaged.push_back(p);
                            break;
                        case 3:  // a bit of the payload
                            // The offset runs from 4 to 187, so the 4 header bytes are spared.
                            p.bytes[4 + rng() % 184] ^= uint8_t(1u << (rng() % 8));
                            damaged.push_back(p);
                            break;
                        default: {  // truncated: the tail replaced by stuffing
                            // At 4 the whole payload is overwritten, at 187 only the last byte.
                            const size_t at = 4 + rng() % 184;
                            std::fill(p.bytes.begin() + long(at), p.bytes.end(), 0xFF);
                            damaged.push_back(p);
                        }
                    }
                }
                std::map<uint16_t, std::unique_ptr<Collected>> by_pid;
                for (const Packet& p : damaged) {
                    // Counters and partly gathered sections belong to one PID, so each PID gets a
                    // decoder of its own on its first packet.
                    auto& c = by_pid[packet_pid(p.bytes.data())];
                    if (!c) c = std::make_unique<Collected>();
                    tabrix_packet_push(c->h, p.bytes.data());
                }
                ByteMultiset got;
                for (auto& [pid, c] : by_pid) got.insert(c->sections.begin(), c->sections.end());
                for (const Bytes& s : got) EXPECT_TRUE(crc_ok(s)) << name << ": a section that fails its CRC_32";
                for (size_t i = 0; i < sections.size(); ++i) {
                    if (section_damaged[i]) continue;
                    EXPECT_TRUE(got.count(sections[i])) << name << " rate " << rate << " seed " << seed
                                                         << ": intact section " << i << " lost";
                    ++checked;
                }
            }
        }
    }
    // Keeps the test from passing without having compared anything, for instance when no section
    // dumps are found.
    EXPECT_GT(checked, 1000u);
}

TEST(Damage, RawCapturesWithInjectedGarbage) {
    // Every capture, with random bytes over whole packets at a few places:
    // no crash and no bad section handed over.
    for (const std::string& name : stream_names()) {
        Bytes ts = read_file(stream_path(name + ".ts"));
        std::mt19937 rng(42);
        // About one packet in 23 is overwritten from byte 1 on. The sync byte stays, but the PID
        // becomes random too, so garbage also reaches the decoders of other PIDs. An incomplete
        // packet at the end is left alone.
        for (size_t i = 0; i + 188 <= ts.size(); i += 188)
            if (rng() % 23 == 0)
                for (size_t k = 1; k < 188; ++k) ts[i + k] = uint8_t(rng());
        std::map<uint16_t, std::unique_ptr<Collected>> by_pid;
        for (const uint8_t* p : packets(ts)) {
            auto& c = by_pid[packet_pid(p)];
            if (!c) c = std::make_unique<Collected>();
            tabrix_packet_push(c->h, p);
        }
        for (auto& [pid, c] : by_pid)
            for (const Bytes& s : c->sections) EXPECT_TRUE(crc_ok(s)) << name << " PID " << pid;
    }
}

}  // namespace
