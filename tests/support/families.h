// Every table family of the library behind one interface, and a whole
// transport stream decoded with all of them at once.
//
// The families are the registry's (registry/tables.h): where their sections
// travel (a PID of their own, the PIDs a PAT names, or a demultiplexer by
// table_id), how they are attached and detached, how their tables are
// released and generated. A new family is one entry there.
//
// Families keeps the handles of a stream: at the first packet of a PID it
// attaches the family that has that PID as its own (the PAT decoder on PID
// 0, the CAT decoder on 1, the RST decoder on 0x13), a PMT decoder per
// program on the PIDs a delivered PAT names (or that the caller names), and
// a demultiplexer on every other PID whose new-subtable callback attaches
// the family of the table_id. Each delivered table goes to the observer
// together with the sections it was decoded from, and is released
// afterwards.
//
// Header-only over the registry, so that the fuzz targets and the
// benchmarks use it as well as the tests.
#pragma once

#include <tabrix/all.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "registry/tables.h"

namespace tabrix::test {

using registry::Attach;
using registry::Family;
class Families;

// One decoder attached by Families; the receiver of its tables.
struct Subtable : registry::Receiver {
    Families* owner;
    const Family* family;
    uint16_t pid;
    uint8_t table_id;    // the pair it was attached for (PMT: 0x02 and the program_number)
    uint16_t extension;
    tabrix_decoder_t* head;  // its decoder record
};

// A table handed over by a decoder of Families.
struct Delivery {
    const Subtable& by;
    void* table;                            // the family's tabrix_X_t, released after the observer returns
    const tabrix_psi_section_t* sections;   // the sections it was decoded from, in order
};

namespace detail {
inline void deliver(registry::Receiver& r, const Family& f, void* table);
}  // namespace detail

// The family of a name ("PAT", "splice info"), or null.
inline const Family* family(const char* name) { return registry::family(name); }
// The subtable family that takes a table_id, or null.
inline const Family* family_for(uint8_t table_id) {
    const Family* f = registry::family_for(table_id);
    return f && !f->direct() ? f : nullptr;
}
// The family of its own fixed PID (PAT, CAT, RST), or null.
inline const Family* family_on(uint16_t pid) {
    for (const Family& f : registry::families())
        if (f.attach_by == Attach::own_handle && f.pid == pid) return &f;
    return nullptr;
}

// The PID a section travels on in the captures packed from section dumps
// (PMTs: on the PID of their program, see pmt_pid).
inline uint16_t dump_pid(uint8_t table_id) {
    if (table_id <= 0x01) return table_id;
    if (table_id == 0x40 || table_id == 0x41) return 0x10;
    if (table_id == 0x42 || table_id == 0x46 || table_id == 0x4a) return 0x11;
    if (table_id >= 0x4e && table_id <= 0x6f) return 0x12;
    if (table_id == 0x71) return 0x13;
    if (table_id == 0x70 || table_id == 0x73) return 0x14;
    if (table_id == 0xfc) return 0x1fc;
    if (table_id >= 0xc7 && table_id <= 0xcd) return 0x1ffb;
    return 0x1ff0;
}
// A PID for the PMT of a program, clear of the PIDs above.
inline uint16_t pmt_pid(uint16_t program) { return uint16_t(0x1000 + program % 0xff0); }

// A transport stream decoded by every family.
class Families {
public:
    using Observer = std::function<void(const Delivery&)>;

    explicit Families(Observer observer = {}, tabrix_msg_level_t level = TABRIX_MSG_NONE,
                      tabrix_message_cb message = nullptr)
        : observer_(std::move(observer)), level_(level), message_(message) {}
    ~Families() {
        for (auto& [pid, handles] : pids_)
            for (auto& h : handles) release(*h);
    }
    Families(const Families&) = delete;
    Families& operator=(const Families&) = delete;

    // One packet, to the decoders of its PID.
    void push(const uint8_t* packet) {
        const uint16_t pid = uint16_t((packet[1] & 0x1f) << 8 | packet[2]);
        for (auto& h : handles(pid)) tabrix_packet_push(h->tabrix, packet);
    }
    // Every whole packet of a buffer.
    void push(const uint8_t* ts, size_t size) {
        for (size_t i = 0; i + 188 <= size; i += 188) push(ts + i);
    }
    // A section list as packets of a PID (one continuity counter per PID).
    void send(uint16_t pid, const tabrix_psi_section_t* sections) {
        auto [it, fresh] = packetizers_.try_emplace(pid);
        if (fresh) tabrix_packetizer_init(&it->second, pid);
        size_t n = 0;
        uint8_t* ts = tabrix_packetize_alloc(&it->second, sections, &n);
        push(ts, n * 188);
        std::free(ts);
    }
    // Decodes the PMT of a program on a PID, whatever a PAT says about it.
    void program(uint16_t pid, uint16_t number) {
        named_.insert(pid);
        add_program(pid, number);
    }
    // Programs a PID may carry at most (bounds what a hostile PAT can attach).
    size_t max_programs_per_pid = 8;

    size_t deliveries() const { return deliveries_; }
    size_t subtables() const {
        size_t n = 0;
        for (auto& [pid, handles] : pids_)
            for (auto& h : handles) n += h->subs.size();
        return n;
    }

private:
    friend void detail::deliver(registry::Receiver&, const Family&, void*);

    // One handle with its decoder: a direct family, or a demultiplexer
    // (family null) with its subtables.
    struct Handle {
        Families* owner;
        uint16_t pid;
        tabrix_t* tabrix;
        const Family* family;
        std::list<Subtable> subs;
    };
    using Handles = std::vector<std::unique_ptr<Handle>>;

    Handles& handles(uint16_t pid) {
        auto [it, fresh] = pids_.try_emplace(pid);
        if (fresh) {
            if (const Family* f = family_on(pid))
                attach(it->second, pid, f, 0);
            else
                attach(it->second, pid, nullptr, 0);
        }
        return it->second;
    }

    // A handle with a direct family (PMT: for a program) or, without
    // family, a demultiplexer.
    void attach(Handles& hs, uint16_t pid, const Family* f, uint16_t program) {
        auto h = std::make_unique<Handle>(Handle{this, pid, tabrix_new(message_, level_), f, {}});
        if (!h->tabrix) return;
        bool ok;
        if (f) {
            Subtable& s = h->subs.emplace_back(Subtable{
                {&detail::deliver}, this, f, pid, uint8_t(f->attach_by == Attach::programs ? 0x02 : 0x00), program, nullptr});
            ok = f->attach(h->tabrix, s.table_id, program, &s);
            s.head = h->tabrix->p_decoder;
        } else {
            ok = tabrix_AttachDemux(h->tabrix, &on_new, h.get());
        }
        if (!ok) {
            tabrix_delete(h->tabrix);
            return;
        }
        hs.push_back(std::move(h));
    }

    // The demultiplexer asks for a pair that has no decoder yet.
    static void on_new(tabrix_t* t, uint8_t table_id, uint16_t extension, void* data) {
        auto* h = static_cast<Handle*>(data);
        const Family* f = family_for(table_id);
        if (!f) return;
        Subtable& s = h->subs.emplace_back(Subtable{{&detail::deliver}, h->owner, f, h->pid, table_id, extension, nullptr});
        if (!f->attach(t, table_id, extension, &s)) {
            h->subs.pop_back();
            return;
        }
        // (families keyed with extension 0 whatever the section says)
        auto* demux = reinterpret_cast<tabrix_demux_t*>(t->p_decoder);
        tabrix_demux_subdec_t* sub = tabrix_demuxGetSubDec(demux, table_id, extension);
        if (!sub) sub = tabrix_demuxGetSubDec(demux, table_id, 0);
        s.head = sub ? sub->p_decoder : nullptr;
    }

    void add_program(uint16_t pid, uint16_t number) {
        Handles& hs = pids_[pid];
        size_t programs = 0;
        for (auto& h : hs) {
            if (h->family && h->family->attach_by == Attach::programs) {
                if (h->subs.front().extension == number) return;
                ++programs;
            }
        }
        if (programs >= max_programs_per_pid) return;
        // A PID that turns out to carry a PMT loses its demultiplexer.
        for (auto it = hs.begin(); it != hs.end();) {
            if (!(*it)->family) {
                release(**it);
                it = hs.erase(it);
            } else {
                ++it;
            }
        }
        attach(hs, pid, registry::family_for(0x02), number);
    }

    // A delivered table (the PAT) names the PIDs of the programs' PMTs;
    // the other PIDs it names have their demultiplexer already.
    static void on_named(void* families, uint16_t pid, uint8_t table_id, uint16_t extension) {
        auto& self = *static_cast<Families*>(families);
        const Family* f = registry::family_for(table_id);
        pid &= 0x1fff;
        if (!f || f->attach_by != Attach::programs || family_on(pid) || self.named_.count(pid)) return;
        self.add_program(pid, extension);
    }

    void release(Handle& h) {
        if (!h.tabrix) return;
        if (h.family)
            h.family->detach(h.tabrix, 0, 0);
        else
            tabrix_DetachDemux(h.tabrix);
        tabrix_delete(h.tabrix);
        h.tabrix = nullptr;
    }

    Observer observer_;
    tabrix_msg_level_t level_;
    tabrix_message_cb message_;
    std::map<uint16_t, Handles> pids_;
    std::map<uint16_t, tabrix_packetizer_t> packetizers_;
    std::set<uint16_t> named_;
    size_t deliveries_ = 0;
};

inline void detail::deliver(registry::Receiver& r, const Family& family, void* table) {
    auto& s = static_cast<Subtable&>(r);
    Families& f = *s.owner;
    ++f.deliveries_;
    const Delivery d{s, table, s.head ? s.head->p_sections : nullptr};
    if (family.names) family.names(table, &Families::on_named, &f);
    if (f.observer_) f.observer_(d);
    family.destroy(table);
}

}  // namespace tabrix::test
