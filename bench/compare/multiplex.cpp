// The generated multiplex: tables built with the library's generators, cut
// into packets by its packetizer.
#include "compare/multiplex.h"

#include <tabrix/all.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace bench {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kNetworkId = 0x013e;
constexpr uint16_t kOrigNetworkId = 0x0001;
// Also bounds the service list: 20 services of 3 bytes make 60, well within the one-byte length of
// a descriptor.
constexpr unsigned kPerTs = 20;
constexpr unsigned kMjd = 60310;  // 2024-01-01

// Appends a string behind a one-byte length, so s may have at most 255 characters.
void text(Bytes& b, const std::string& s) {
    b.push_back(uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}

// Gives the body alone; tag and length are supplied where the descriptor is added. For n = 9 the
// strings are "Provider 2" and "Service number 9".
Bytes service_dr(unsigned n) {
    Bytes b{0x01};
    text(b, "Provider " + std::to_string(n % 7));
    text(b, "Service number " + std::to_string(n));
    return b;
}
// The sections of one PID, and the packets they make.
struct Pid {
    // Holds the continuity_counter between calls of Builder::add, so tables added one after
    // another on a PID form one unbroken sequence.
    tabrix_packetizer_t pz;
    std::vector<Bytes> packets;
};

// Collects packets by PID while the tables are generated and orders them only at the end. The
// handle is borrowed for the generators; interleave() does not use it, so it may be deleted before
// that call.
class Builder {
public:
    explicit Builder(tabrix_t* h) : h_(h) {}

    // Takes over the section chain and frees it once it is packetized; the caller must not touch
    // it afterwards. A null chain adds nothing, so a generator's result can be passed straight in.
    void add(uint16_t pid, tabrix_psi_section_t* sections) {
        if (!sections) return;
        auto it = pids_.find(pid);
        if (it == pids_.end()) {
            it = pids_.emplace(pid, Pid{}).first;
            // Initialized once, in place: a second initialization would restart the counter in the
            // middle of the PID's packets.
            tabrix_packetizer_init(&it->second.pz, pid);
        }
        size_t count = 0;
        uint8_t* p = tabrix_packetize_alloc(&it->second.pz, sections, &count);
        for (size_t i = 0; i < count; ++i) it->second.packets.emplace_back(p + i * 188, p + (i + 1) * 188);
        // The packets were copied out one by one above, so the block from the packetizer can go.
        std::free(p);
        tabrix_DeletePSISections(sections);
    }

    // Every PID's packets spread evenly over the stream.
    Bytes interleave() const {
        // The key is the packet's place in the stream as a fraction from 0 to 1. A PID with two
        // packets gets 0.25 and 0.75, a PID with one gets 0.5, so the single packet falls between
        // the two. The pointer refers into pids_, which stays unchanged during the call.
        struct Slot {
            double key;
            const Bytes* packet;
        };
        std::vector<Slot> slots;
        for (const auto& [pid, p] : pids_)
            for (size_t k = 0; k < p.packets.size(); ++k)
                slots.push_back({(double(k) + 0.5) / double(p.packets.size()), &p.packets[k]});
        // Within a PID the keys rise with k, which keeps its packets in continuity order. Equal
        // keys of different PIDs stay in PID order because the sort is stable, so the same tables
        // give the same stream.
        std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.key < b.key; });
        Bytes ts;
        ts.reserve(slots.size() * 188);
        for (const Slot& s : slots) ts.insert(ts.end(), s.packet->begin(), s.packet->end());
        return ts;
    }

    tabrix_t* handle() const { return h_; }

private:
    tabrix_t* h_;
    std::map<uint16_t, Pid> pids_;
};

// Services 0 to 19 get transport stream 1, 20 to 39 get 2, and so on. The SDT, NIT and BAT loops
// number their streams 1 + t to match.
uint16_t ts_id_of(unsigned service) { return uint16_t(1 + service / kPerTs); }
uint16_t service_id_of(unsigned service) { return uint16_t(0x100 + service); }

// Only the first transport stream, at most 20 services, gets a PAT and PMTs; the others appear
// only in the SI tables.
void psi(Builder& b, unsigned services) {
    tabrix_pat_t* pat = tabrix_pat_new(ts_id_of(0), 1, true);
    // Program 0 does not name a service: its entry gives the PID of the NIT, the 0x10 used in
    // sdt_nit_bat.
    tabrix_pat_program_add(pat, 0, 0x10);
    for (unsigned s = 0; s < kPerTs && s < services; ++s)
        tabrix_pat_program_add(pat, service_id_of(s), uint16_t(0x100 + s));
    b.add(0x0000, tabrix_pat_sections_generate(b.handle(), pat, 253));
    tabrix_pat_delete(pat);
    for (unsigned s = 0; s < kPerTs && s < services; ++s) {
        // Each service has a block of 16 PIDs and uses the first four: video and PCR on base, two
        // audio streams on base + 1 and base + 2, teletext on base + 3. Service 19 starts at
        // 0x1130. The PMTs lie on 0x100 to 0x113, clear of these blocks.
        const uint16_t base = uint16_t(0x1000 + 16 * s);
        tabrix_pmt_t* pmt = tabrix_pmt_new(service_id_of(s), 1, true, base);
        const uint8_t ca[] = {0x05, 0x00, 0xe0 | 0x07, 0xd0};
        tabrix_pmt_descriptor_add(pmt, 0x09, sizeof ca, ca);
        tabrix_pmt_es_t* v = tabrix_pmt_es_add(pmt, 0x1b, base);
        const uint8_t sid[] = {0x01};
        tabrix_pmt_es_descriptor_add(v, 0x52, 1, sid);
        for (unsigned a = 0; a < 2; ++a) {
            tabrix_pmt_es_t* es = tabrix_pmt_es_add(pmt, 0x03, uint16_t(base + 1 + a));
            // The first audio stream gets the code "fra", the second "fre".
            const uint8_t lang[] = {'f', 'r', a ? uint8_t('e') : uint8_t('a'), 0x00};
            tabrix_pmt_es_descriptor_add(es, 0x0a, sizeof lang, lang);
            // Gives 2 and 3, following the 1 of the video stream, so the values differ within a
            // program.
            const uint8_t tag[] = {uint8_t(2 + a)};
            tabrix_pmt_es_descriptor_add(es, 0x52, 1, tag);
        }
        tabrix_pmt_es_t* tt = tabrix_pmt_es_add(pmt, 0x06, uint16_t(base + 3));
        const uint8_t teletext[] = {'f', 'r', 'a', 0x09, 0x00};
        tabrix_pmt_es_descriptor_add(tt, 0x56, sizeof teletext, teletext);
        b.add(uint16_t(0x100 + s), tabrix_pmt_sections_generate(b.handle(), pmt));
        tabrix_pmt_delete(pmt);
    }
}

// The service list descriptor of transport stream t: its services, all
// digital television.
Bytes service_list_dr(unsigned t, unsigned services) {
    // The last stream may be short: with 3 services in all, stream 0 lists three entries, 9 bytes.
    // NIT and BAT both call this, so their lists agree.
    Bytes list;
    for (unsigned s = t * kPerTs; s < (t + 1) * kPerTs && s < services; ++s) {
        list.push_back(uint8_t(service_id_of(s) >> 8));
        list.push_back(uint8_t(service_id_of(s)));
        list.push_back(0x01);
    }
    return list;
}

void sdt_nit_bat(Builder& b, unsigned services) {
    // Rounds up, so a partly filled stream counts: 3 services give 1 stream, 300 give 15, 1000
    // give 50.
    const unsigned streams = (services + kPerTs - 1) / kPerTs;
    for (unsigned t = 0; t < streams; ++t) {
        // Table 0x42 describes the actual transport stream, 0x46 the others. Stream 0 is the
        // actual one, the same that psi() describes.
        tabrix_sdt_t* sdt = tabrix_sdt_new(t == 0 ? 0x42 : 0x46, uint16_t(1 + t), 1, true, kOrigNetworkId);
        for (unsigned s = t * kPerTs; s < (t + 1) * kPerTs && s < services; ++s) {
            tabrix_sdt_service_t* sv = tabrix_sdt_service_add(sdt, service_id_of(s), true, true, 4, s % 3 == 0);
            const Bytes d = service_dr(s);
            tabrix_sdt_service_descriptor_add(sv, 0x48, uint8_t(d.size()), d.data());
        }
        b.add(0x0011, tabrix_sdt_sections_generate(b.handle(), sdt));
        tabrix_sdt_delete(sdt);
    }

    tabrix_nit_t* nit = tabrix_nit_new(0x40, kNetworkId, kNetworkId, 1, true);
    const std::string name = "Generated network";
    tabrix_nit_descriptor_add(nit, 0x40, uint8_t(name.size()), reinterpret_cast<const uint8_t*>(name.data()));
    for (unsigned t = 0; t < streams; ++t) {
        tabrix_nit_ts_t* ts = tabrix_nit_ts_add(nit, uint16_t(1 + t), kOrigNetworkId);
        // The same bytes for every stream; only the service list tells one entry from another.
        const uint8_t sat[] = {0x01, 0x17, 0x66, 0x00, 0x01, 0x30, 0xa1, 0x02, 0x75, 0x00, 0x03};
        tabrix_nit_ts_descriptor_add(ts, 0x43, sizeof sat, sat);
        const Bytes list = service_list_dr(t, services);
        tabrix_nit_ts_descriptor_add(ts, 0x41, uint8_t(list.size()), list.data());
    }
    b.add(0x0010, tabrix_nit_sections_generate(b.handle(), nit, 0x40));
    tabrix_nit_delete(nit);

    tabrix_bat_t* bat = tabrix_bat_new(0x4a, 0x1001, 1, true);
    const std::string bouquet = "Everything";
    tabrix_bat_bouquet_descriptor_add(bat, 0x47, uint8_t(bouquet.size()),
                                      reinterpret_cast<const uint8_t*>(bouquet.data()));
    for (unsigned t = 0; t < streams; ++t) {
        tabrix_bat_ts_t* ts = tabrix_bat_ts_add(bat, uint16_t(1 + t), kOrigNetworkId);
        const Bytes list = service_list_dr(t, services);
        tabrix_bat_ts_descriptor_add(ts, 0x41, uint8_t(list.size()), list.data());
    }
    // Shares PID 0x11 with the SDTs, and so their packetizer: the BAT's packets follow theirs with
    // the counter running on.
    b.add(0x0011, tabrix_bat_sections_generate(b.handle(), bat));
    tabrix_bat_delete(bat);
}

// The language code comes first, then title and summary, each behind its own length byte. The
// running number makes the texts differ from event to event.
Bytes short_event_dr(unsigned n) {
    Bytes b{'e', 'n', 'g'};
    text(b, "Programme title " + std::to_string(n));
    text(b, "A short summary of what happens in programme " + std::to_string(n) + ", told in a line or two.");
    return b;
}
Bytes extended_event_dr(unsigned n) {
    // The zero after the language is the length of the item list; being empty, it lets the text
    // follow at once.
    Bytes b{0x00, 'e', 'n', 'g', 0x00};
    text(b, "The longer description of programme " + std::to_string(n) +
                ": cast, crew, the plot without its end, where it was filmed and what the critics said about it.");
    return b;
}
Bytes content_dr(unsigned n) { return {uint8_t(0x10 + (n % 8)), 0x00, 0x20, 0x00}; }
Bytes parental_dr(unsigned n) { return {'F', 'R', 'A', uint8_t(n % 16)}; }
Bytes component_dr() { return {0xF1, 0x03, 0x00, 'f', 'r', 'a'}; }

// For 0 to 99, one decimal digit per half byte: 45 becomes 0x45.
uint8_t bcd(unsigned v) { return uint8_t((v / 10) << 4 | (v % 10)); }

// Events of one service from a given hour on, every 90 minutes.
void events(tabrix_eit_t* eit, unsigned service, unsigned first, unsigned count) {
    // The index e counts 90-minute steps from midnight of kMjd and serves as event_id too, so one
    // service's events agree in id and time across calls.
    for (unsigned e = first; e < first + count; ++e) {
        const unsigned minutes = e * 90;
        // Event 17 starts after 1530 minutes, which is day 1 at 01:30.
        const unsigned day = minutes / 1440, hh = (minutes % 1440) / 60, mm = minutes % 60;
        // The 40-bit DVB start time: the date in the upper 16 bits, then hours, minutes and
        // seconds in BCD. Seconds stay zero.
        const uint64_t start = uint64_t(kMjd + day) << 24 | uint64_t(bcd(hh)) << 16 | uint64_t(bcd(mm)) << 8;
        // Keeps the texts of different services apart as long as e stays below 1000; 32 days need
        // 512 events.
        const unsigned n = service * 1000 + e;
        // The duration is 01:30:00 in BCD, equal to the step between starts, so events follow each
        // other without gap or overlap.
        tabrix_eit_event_t* ev = tabrix_eit_event_add(eit, uint16_t(e), start, 0x013000, e == 0 ? 4 : 1, false, 0);
        const Bytes se = short_event_dr(n), ee = extended_event_dr(n), ct = content_dr(n), pr = parental_dr(n),
                    cp = component_dr();
        tabrix_eit_event_descriptor_add(ev, 0x4d, uint8_t(se.size()), se.data());
        tabrix_eit_event_descriptor_add(ev, 0x4e, uint8_t(ee.size()), ee.data());
        tabrix_eit_event_descriptor_add(ev, 0x54, uint8_t(ct.size()), ct.data());
        tabrix_eit_event_descriptor_add(ev, 0x55, uint8_t(pr.size()), pr.data());
        tabrix_eit_event_descriptor_add(ev, 0x50, uint8_t(cp.size()), cp.data());
    }
}

// EIT present/following of every service, then its schedule: `days` days
// from table 0x50 (0x60 for the other transport streams) on, four days a
// table, one section a segment of three hours (section numbers 0, 8, 16 …,
// each segment's segment_last_section_number its own number). The schedule
// goes out segment by segment as broadcasters send it: the first segment of
// every service, then the second, and so on, so that every schedule table
// of the multiplex is under way at once.
void eit(Builder& b, unsigned services, unsigned days) {
    // Two events of 90 minutes fill a three-hour segment, eight segments make a day, and 32 make
    // the four days of a table. Changing the event length in events() means changing these too.
    constexpr unsigned kPerSegment = 2, kSegmentsPerTable = 32, kSegmentsPerDay = 8;
    for (unsigned s = 0; s < services; ++s) {
        const bool actual = s < kPerTs;
        const uint8_t pf = actual ? 0x4e : 0x4f;
        tabrix_eit_t* p = tabrix_eit_new(pf, service_id_of(s), 1, true, ts_id_of(s), kOrigNetworkId, 0, pf);
        // Events 0 and 1 are also the first two of the schedule, with the same ids, times and
        // texts.
        events(p, s, 0, 2);
        b.add(0x0012, tabrix_eit_sections_generate(b.handle(), p, pf));
        tabrix_eit_delete(p);
    }
    const unsigned segments = days * kSegmentsPerDay;
    // Rounded up: 8 days are 64 segments in 2 tables, 32 days are 256 segments in 8 tables. Up to
    // 64 days, 16 tables, the ids stay within 0x50 to 0x5f and 0x60 to 0x6f.
    const unsigned tables = (segments + kSegmentsPerTable - 1) / kSegmentsPerTable;
    for (unsigned g = 0; g < segments; ++g) {
        // Segment 37 is segment 5 of table 1: id 0x51 or 0x61, section number 40, events 74 and
        // 75.
        const unsigned k = g / kSegmentsPerTable, in_table = g % kSegmentsPerTable;
        // The last table may be partly filled: 5 days are 40 segments, so table 1 has 8 and its
        // last section number is 56. A full table ends at 248, which still fits a byte.
        const unsigned table_segments = std::min(kSegmentsPerTable, segments - k * kSegmentsPerTable);
        for (unsigned s = 0; s < services; ++s) {
            const uint8_t first_schedule = s < kPerTs ? 0x50 : 0x60;
            const uint8_t id = uint8_t(first_schedule + k);
            const uint8_t number = uint8_t(8 * in_table);
            tabrix_eit_t* e = tabrix_eit_new(id, service_id_of(s), 1, true, ts_id_of(s), kOrigNetworkId, number,
                                             uint8_t(first_schedule + tables - 1));
            events(e, s, g * kPerSegment, kPerSegment);
            // The table's split, fixed: its events in this segment's one
            // section, every segment's segment_last_section_number its own
            // number; of the sections the generator writes, only this
            // segment's goes out now.
            e->b_fixed_split = true;
            e->i_last_section_number = uint8_t(8 * (table_segments - 1));
            for (unsigned j = 0; j < kSegmentsPerTable; ++j) e->i_segment_last_section_numbers[j] = uint8_t(8 * j);
            // Ties both events to this segment's section number, the one looked for in the loop
            // below.
            for (tabrix_eit_event_t* ev = e->p_first_event; ev; ev = ev->p_next) ev->i_section_number = number;
            tabrix_psi_section_t* sections = tabrix_eit_sections_generate(b.handle(), e, id);
            tabrix_eit_delete(e);
            tabrix_psi_section_t* mine = nullptr;
            while (sections) {
                // The successor is saved and the link cut first, so that the section kept or freed
                // is a chain of one and does not take the rest along.
                tabrix_psi_section_t* next = sections->p_next;
                sections->p_next = nullptr;
                if (sections->i_number == number && !mine)
                    mine = sections;
                else
                    tabrix_DeletePSISections(sections);
                sections = next;
            }
            // Builder::add frees the section. Since this runs service by service within a segment,
            // PID 0x12 carries the segments in sending order.
            if (mine) b.add(0x0012, mine);
        }
    }
}

}  // namespace

std::vector<uint8_t> make_multiplex(unsigned services, unsigned days) {
    tabrix_t* h = tabrix_new(nullptr, TABRIX_MSG_NONE);
    Builder b(h);
    psi(b, services);
    sdt_nit_bat(b, services);
    eit(b, services, days);
    // The packets are already copied into the builder, so the handle is no longer needed for the
    // interleaving.
    tabrix_delete(h);
    return b.interleave();
}

}  // namespace bench
