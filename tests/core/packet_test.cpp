// Packet reassembly: continuity, payload, section starts, CRC, and the
// sections it hands over; and the packetizer that feeds it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

#include "support/eit_tot_sis.h"
#include "support/support.h"

using namespace tabrix::test;

namespace {

// A handle with a bare decoder head whose gather function keeps every
// section it receives.
struct Feed {
    Handle h;
    std::vector<Bytes> sections;
    std::vector<tabrix_psi_section_t> headers;  // header fields; pointers cleared
    std::vector<Bytes> payloads;

    explicit Feed(int max_size = 1024) {
        h.user = this;
        h.get()->p_decoder = tabrix_decoder_new(&gather, max_size, true, sizeof(tabrix_decoder_t));
    }
    ~Feed() {
        tabrix_decoder_delete(h.get()->p_decoder);
        h.get()->p_decoder = nullptr;
    }
    static void gather(tabrix_t* t, tabrix_psi_section_t* s) {
        auto* self = static_cast<Feed*>(static_cast<Handle*>(t->p_sys)->user);
        const uint8_t* end = s->p_data + 3 + s->i_length;
        EXPECT_GE(s->p_payload_end, s->p_data);
        EXPECT_LE(s->p_payload_end, end);
        self->sections.push_back(section_bytes(s));
        self->payloads.push_back(s->p_payload_end > s->p_payload_start ? Bytes(s->p_payload_start, s->p_payload_end)
                                                                        : Bytes{});
        tabrix_psi_section_t copy = *s;
        copy.p_data = copy.p_payload_start = copy.p_payload_end = nullptr;
        copy.p_next = nullptr;
        self->headers.push_back(copy);
        tabrix_DeletePSISections(s);
    }
    bool push(const Bytes& pkt) { return tabrix_packet_push(h, pkt.data()); }
    tabrix_decoder_t* head() const { return h.get()->p_decoder; }
};

// A packet with the given flags and payload bytes, padded with 0xFF.
Bytes packet(uint8_t cc, bool pusi, const Bytes& payload, uint16_t pid = 0x100) {
    Bytes p(188, 0xFF);
    p[0] = 0x47;
    p[1] = uint8_t((pusi ? 0x40 : 0) | (pid >> 8));
    p[2] = uint8_t(pid);
    p[3] = uint8_t(0x10 | (cc & 0x0f));
    std::copy(payload.begin(), payload.begin() + long(std::min<size_t>(payload.size(), 184)), p.begin() + 4);
    return p;
}


// Wire bytes of a long section with a payload of n bytes of value v.
Bytes long_section(uint8_t table_id, size_t n, uint8_t v = 0xAB, uint8_t number = 0) {
    Sections s(build_section({.table_id = table_id, .extension = 7, .number = number}, Bytes(n, v)));
    return section_bytes(s.get());
}

TEST(PacketPush, SyncAndNoPayload) {
    Feed f;
    Bytes p = packet(0, true, cat({{0}, long_section(0x42, 4)}));
    p[0] = 0x46;
    EXPECT_FALSE(f.push(p));
    EXPECT_TRUE(f.h.saw("derozavid error (PSI decoder): not a TS packet"));
    EXPECT_EQ(f.head()->i_continuity_counter, 0xFF);  // nothing else changed

    Bytes af = packet(0, false, {});
    af[3] = 0x20;  // adaptation field only
    af[4] = 183;
    EXPECT_FALSE(f.push(af));
    EXPECT_EQ(f.head()->i_continuity_counter, 0);
    // Payload flag set but the adaptation field fills the packet: nothing
    // past the 188 bytes is read, not even a pointer_field.
    for (uint8_t len : {183, 184, 255}) {
        Bytes full = packet(1, true, {});
        full[3] = 0x31;
        full[4] = len;
        f.head()->b_discontinuity = true;
        EXPECT_FALSE(f.push(full)) << int(len);
    }
    EXPECT_TRUE(f.sections.empty());
}

TEST(PacketPush, Continuity) {
    const Bytes sec = long_section(0x42, 10);
    Feed f;
    EXPECT_TRUE(f.push(packet(5, true, cat({{0}, sec}))));  // first packet: never a discontinuity
    EXPECT_FALSE(f.h.saw("discontinuity"));
    f.head()->b_discontinuity = false;
    EXPECT_FALSE(f.push(packet(5, true, cat({{0}, sec}))));
    EXPECT_TRUE(f.h.saw("derozavid error (PSI decoder): TS duplicate (received 5, expected 6) for PID 256"));
    EXPECT_TRUE(f.push(packet(6, true, cat({{0}, sec}))));
    f.h.clear();
    // 6 then 8: reported, the packet is still used.
    EXPECT_TRUE(f.push(packet(8, true, cat({{0}, sec}))));
    EXPECT_TRUE(f.h.saw("derozavid error (PSI decoder): TS discontinuity (received 8, expected 7) for PID 256"));
    EXPECT_TRUE(f.head()->b_discontinuity);
    // While the flag is set a repeated counter is a discontinuity too.
    f.h.clear();
    EXPECT_TRUE(f.push(packet(8, true, cat({{0}, sec}))));
    EXPECT_TRUE(f.h.saw("TS discontinuity (received 8, expected 9)"));
    EXPECT_EQ(f.sections.size(), 4u);
    // Wrap: 15 then 0 is in sequence.
    Feed g;
    g.push(packet(15, false, {}));
    g.h.clear();
    g.push(packet(0, false, {}));
    EXPECT_TRUE(g.h.messages.empty());
}

TEST(PacketPush, DiscontinuityDropsSectionInProgress) {
    const Bytes sec = long_section(0x42, 300);
    Feed f;
    f.push(packet(0, true, cat({{0}, sec})));
    // A new section starts in the packet after the gap and is still gathered.
    const Bytes small = long_section(0x46, 5);
    f.push(packet(2, true, cat({{0}, small})));
    ASSERT_EQ(f.sections.size(), 1u);
    EXPECT_EQ(f.sections[0], small);
}

TEST(PacketPush, SectionsBackToBackAndAcrossPackets) {
    const Bytes a = long_section(0x42, 5, 1), b = long_section(0x46, 7, 2), c = long_section(0x4A, 400, 3);
    Bytes stream = cat({a, b, c});
    Feed f;
    f.push(packet(0, true, cat({{0}, Bytes(stream.begin(), stream.begin() + 183)})));
    EXPECT_EQ(f.sections.size(), 2u);
    f.push(packet(1, false, Bytes(stream.begin() + 183, stream.begin() + 183 + 184)));
    EXPECT_EQ(f.sections.size(), 2u);
    f.push(packet(2, false, Bytes(stream.begin() + 367, stream.end())));
    ASSERT_EQ(f.sections.size(), 3u);
    EXPECT_EQ(f.sections[0], a);
    EXPECT_EQ(f.sections[1], b);
    EXPECT_EQ(f.sections[2], c);
    EXPECT_EQ(f.payloads[2], Bytes(400, 3));  // payload from byte 8, CRC_32 outside
    EXPECT_EQ(f.headers[2].i_extension, 7);
}

TEST(PacketPush, PointerFieldSkipsTailAndCanPointPastThePacket) {
    const Bytes sec = long_section(0x42, 5);
    Feed f;
    // No section in progress: the 10 bytes after pointer_field are skipped.
    f.push(packet(0, true, cat({{10}, Bytes(10, 0x55), sec})));
    ASSERT_EQ(f.sections.size(), 1u);
    EXPECT_EQ(f.sections[0], sec);
    // A pointer_field past the end opens a section that gets nothing here.
    EXPECT_TRUE(f.push(packet(1, true, {200})));
    EXPECT_NE(f.head()->p_current_section, nullptr);
    EXPECT_EQ(f.head()->p_current_section->p_payload_end, f.head()->p_current_section->p_data);
}

TEST(PacketPush, SectionInProgressAndPointerField) {
    const Bytes big = long_section(0x42, 300, 1), next = long_section(0x46, 9, 2);
    // Exactly: the rest of the section is what pointer_field announces.
    {
        Feed f;
        f.push(packet(0, true, cat({{0}, Bytes(big.begin(), big.begin() + 183)})));
        const size_t rest = big.size() - 183;
        f.push(packet(1, true, cat({{uint8_t(rest)}, Bytes(big.begin() + 183, big.end()), next})));
        ASSERT_EQ(f.sections.size(), 2u);
        EXPECT_EQ(f.sections[0], big);
        EXPECT_EQ(f.sections[1], next);
    }
    // The section in progress needs more than pointer_field gives: it cannot
    // be whole; it is dropped with a message and the announced section is kept.
    {
        Feed f;
        f.push(packet(0, true, cat({{0}, Bytes(big.begin(), big.begin() + 183)})));
        f.push(packet(1, true, cat({{4}, Bytes(big.begin() + 183, big.begin() + 187), next})));
        ASSERT_EQ(f.sections.size(), 1u);
        EXPECT_EQ(f.sections[0], next);
        EXPECT_TRUE(f.h.saw("derozavid error (PSI decoder): PSI section cut short by the start of the next section"));
    }
    // The same with the header itself split over the packets.
    {
        Feed f;
        const Bytes filler = long_section(0x42, 183 - 2 - 12);  // 181 bytes
        const Bytes first = cat({{0}, filler, Bytes(big.begin(), big.begin() + 2)});
        f.push(packet(0, true, first));
        ASSERT_EQ(f.sections.size(), 1u);
        f.push(packet(1, true, cat({{0}, next})));
        ASSERT_EQ(f.sections.size(), 2u);
        EXPECT_EQ(f.sections[1], next);
        EXPECT_TRUE(f.h.saw("cut short"));
    }
}

TEST(PacketPush, TooLongAndMaximumSize) {
    Feed f;
    // section_length 1021: 1024 bytes, accepted.
    Bytes max = long_section(0x42, 1021 - 9);
    ASSERT_EQ(max.size(), 1024u);
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x100);
    Sections s(build_section({.table_id = 0x42, .extension = 7}, Bytes(1012, 0xAB)));
    push_all(f.h, packetize(pz, s.get()));
    ASSERT_EQ(f.sections.size(), 1u);
    EXPECT_EQ(f.sections[0], max);
    // One byte more is refused. Here its header is split over two packets;
    // the section that pointer_field announces after it is still used.
    Feed g;
    const Bytes filler = long_section(0x4A, 183 - 2 - 12);
    g.push(packet(0, true, cat({{0}, filler, {0x42, 0xB3}})));
    g.push(packet(1, true, cat({{1}, {0xFE}, long_section(0x46, 4)})));
    EXPECT_TRUE(g.h.saw("derozavid error (PSI decoder): PSI section too long"));
    ASSERT_EQ(g.sections.size(), 2u);
    EXPECT_EQ(g.sections[1], long_section(0x46, 4));
}

TEST(PacketPush, BadCrcIsDroppedAndNextSectionKept) {
    Bytes bad = long_section(0x42, 20);
    bad[12] ^= 0x01;
    const Bytes good = long_section(0x46, 3);
    Feed f;
    EXPECT_TRUE(f.push(packet(0, true, cat({{0}, bad, good}))));
    EXPECT_TRUE(f.h.saw("derozavid error (misc PSI): Bad CRC_32 table 0x42 !!!"));
    ASSERT_EQ(f.sections.size(), 1u);
    EXPECT_EQ(f.sections[0], good);
}

TEST(PacketPush, ShortSections) {
    // A TDT: no CRC, payload to the last byte, short-form header fields.
    const Bytes tdt = {0x70, 0x70, 0x05, 0xE9, 0x53, 0x12, 0x34, 0x56};
    Feed f;
    f.push(packet(0, true, cat({{0}, tdt})));
    ASSERT_EQ(f.sections.size(), 1u);
    EXPECT_EQ(f.payloads[0], Bytes(tdt.begin() + 3, tdt.end()));
    EXPECT_TRUE(f.headers[0].b_current_next);
    EXPECT_EQ(f.headers[0].i_number, 0);
    // A splice_info_section ends in a CRC_32, which is checked; its payload
    // still runs to its last byte.
    Sections sis(cue_section(Bytes(12, 0x11)));
    const Bytes cue = section_bytes(sis.get());
    Feed g;
    g.push(packet(0, true, cat({{0}, cue})));
    ASSERT_EQ(g.sections.size(), 1u);
    EXPECT_EQ(g.payloads[0].size(), 16u);
    Bytes corrupt = cue;
    corrupt[5] ^= 0x80;
    g.push(packet(1, true, cat({{0}, corrupt})));
    EXPECT_EQ(g.sections.size(), 1u);
    EXPECT_TRUE(g.h.saw("Bad CRC_32 table 0xfc"));
}

TEST(PacketPush, LongSectionsShorterThanTheirHeader) {
    // A section_length below 4 cannot hold its CRC_32: its payload is empty
    // and nothing points outside its data. Table 0x72 carries no CRC, so
    // such sections are handed over.
    for (uint8_t len : {0, 1, 2, 3, 4, 5, 8}) {
        Feed f;
        Bytes sec = {0x72, uint8_t(0xB0), len};
        sec.resize(3 + len, 0x00);
        f.push(packet(0, true, cat({{0}, sec})));
        ASSERT_EQ(f.sections.size(), 1u) << int(len);
        EXPECT_TRUE(f.payloads[0].empty()) << int(len);
    }
}

// ---------------------------------------------------------------- packetizer

TEST(Packetizer, PacksSectionsAndKeepsTheCounter) {
    struct Case {
        std::vector<size_t> payloads;  // section payload sizes
    } cases[] = {{{0}}, {{1, 2, 3}}, {{171}}, {{172}}, {{170, 0}}, {{171, 0}}, {{500, 10, 2000, 3}}, {{4000}}};
    for (const Case& c : cases) {
        tabrix_psi_section_t* list = nullptr;
        tabrix_psi_section_t** link = &list;
        for (size_t i = 0; i < c.payloads.size(); ++i) {
            *link = build_section({.table_id = 0x4E, .extension = uint16_t(i)}, Bytes(c.payloads[i], uint8_t(i)));
            link = &(*link)->p_next;
        }
        Sections owned(list);
        tabrix_packetizer_t pz;
        tabrix_packetizer_init(&pz, 0x1234);
        pz.i_continuity_counter = 14;
        Bytes ts = packetize(pz, list);
        ASSERT_EQ(ts.size() % 188, 0u);
        EXPECT_EQ(ts.size() / 188, tabrix_packetize_count(list));
        EXPECT_EQ(pz.i_continuity_counter, (14 + ts.size() / 188) % 16);
        for (size_t i = 0; i < ts.size() / 188; ++i) {
            EXPECT_EQ(packet_pid(&ts[i * 188]), 0x1234);
            EXPECT_EQ(ts[i * 188 + 3] & 0x0f, (14 + i) % 16);
        }
        Feed f(4096);
        push_all(f.h, ts);
        ASSERT_EQ(f.sections.size(), c.payloads.size());
        size_t i = 0;
        for (const tabrix_psi_section_t* s = list; s; s = s->p_next, ++i) EXPECT_EQ(f.sections[i], section_bytes(s));
        EXPECT_FALSE(f.h.saw("error"));
    }
    uint8_t small[188];
    Sections one(build_section({.table_id = 0x42}, Bytes(400, 1)));
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 1);
    EXPECT_EQ(tabrix_packetize(&pz, one.get(), small, 1), 0u);
    EXPECT_EQ(pz.i_continuity_counter, 0);
}

TEST(Packetizer, SeveralShortSectionsShareOnePacket) {
    Sections list(chain({build_section({.table_id = 0x42}, Bytes(10, 1)), build_section({.table_id = 0x46}, Bytes(10, 2)),
                         build_section({.table_id = 0x4A}, Bytes(10, 3))}));
    Bytes ts = packetize(list.get());
    ASSERT_EQ(ts.size(), 188u);
    EXPECT_EQ(ts[1] & 0x40, 0x40);
    EXPECT_EQ(ts[4], 0);  // pointer_field
    EXPECT_EQ(ts[5 + 3 * 22], 0xFF);
}

// ---------------------------------------------------------------- real data

TEST(PacketPush, EverySectionOfTheDumpsComesBackFromTheirPackets) {
    for (const std::string& name : stream_names()) {
        if (!stream_exists(name + ".sections.bin")) continue;
        const std::vector<Bytes> dump = split_sections(read_file(stream_path(name + ".sections.bin")));
        const Bytes ts = read_file(stream_path(name + ".ts"));
        std::map<uint16_t, std::unique_ptr<Feed>> feeds;
        std::vector<std::pair<uint16_t, size_t>> order;  // completion order across PIDs
        for (const uint8_t* p : packets(ts)) {
            auto& feed = feeds[packet_pid(p)];
            if (!feed) feed = std::make_unique<Feed>(4096);
            size_t before = feed->sections.size();
            tabrix_packet_push(feed->h, p);
            for (size_t i = before; i < feed->sections.size(); ++i) order.push_back({packet_pid(p), i});
        }
        ASSERT_EQ(order.size(), dump.size()) << name;
        for (size_t i = 0; i < dump.size(); ++i)
            EXPECT_EQ(feeds[order[i].first]->sections[order[i].second], dump[i]) << name << " section " << i;
    }
}

}  // namespace
