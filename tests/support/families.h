// Every table family of the library behind one interface, and a whole
// transport stream decoded with all of them at once.
//
// kFamilies has one row per family: where its sections travel (a PID of its
// own, the PIDs a PAT names, or a demultiplexer by table_id), how it is
// attached and detached, how its tables are released and generated. A new
// family is one row.
//
// Families keeps the handles of a stream: at the first packet of a PID it
// attaches the PAT decoder on PID 0, the CAT decoder on 1, the RST decoder on
// 0x13, a PMT decoder per program on the PIDs a delivered PAT names (or that
// the caller names), and a demultiplexer on every other PID whose
// new-subtable callback attaches the family of the table_id. Each delivered
// table goes to the observer together with the sections it was decoded from,
// and is released afterwards.
//
// Header-only on the public API, so that the fuzz targets and the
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

namespace tabrix::test {

struct Family;
class Families;

// One decoder attached by Families; the callback data of its tables.
struct Subtable {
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
inline void deliver(Subtable* s, void* table);
template <class T>
void on_table(void* ctx, T* table) {
    deliver(static_cast<Subtable*>(ctx), table);
}
template <class T>
T* as(void* p) {
    return static_cast<T*>(p);
}
}  // namespace detail

struct Family {
    const char* name;
    // Families attached directly to a handle sit on `pid`, or on the PIDs
    // of programs (kProgramPid: the PMT, `extension` is the program_number);
    // the others take, under a demultiplexer, the table_ids `takes` accepts.
    uint16_t pid;
    bool (*takes)(uint8_t table_id);
    bool (*attach)(tabrix_t*, uint8_t table_id, uint16_t extension, Subtable* ctx);
    void (*detach)(tabrix_t*, uint8_t table_id, uint16_t extension);
    void (*destroy)(void* table);
    // The sections of a table; null for the families without generator.
    tabrix_psi_section_t* (*generate)(tabrix_t*, void* table);
    // Whether a table meets what the generator requires of it (null: any
    // table does). A decoded table need not.
    bool (*generable)(const void* table) = nullptr;

    bool direct() const { return takes == nullptr; }
};

inline constexpr uint16_t kProgramPid = 0xFFFF;

#define TABRIX_FAMILY_CB(T) &detail::on_table<T>, ctx
#define TABRIX_FAMILY_DELETE(T, f) [](void* t) { f(detail::as<T>(t)); }

inline const Family kFamilies[] = {
    {"PAT", 0x0000, nullptr,
     [](tabrix_t* h, uint8_t, uint16_t, Subtable* ctx) { return tabrix_pat_attach(h, TABRIX_FAMILY_CB(tabrix_pat_t)); },
     [](tabrix_t* h, uint8_t, uint16_t) { tabrix_pat_detach(h); }, TABRIX_FAMILY_DELETE(tabrix_pat_t, tabrix_pat_delete),
     [](tabrix_t* h, void* t) { return tabrix_pat_sections_generate(h, detail::as<tabrix_pat_t>(t), 0); }},
    {"PMT", kProgramPid, nullptr,
     [](tabrix_t* h, uint8_t, uint16_t program, Subtable* ctx) {
         return tabrix_pmt_attach(h, program, TABRIX_FAMILY_CB(tabrix_pmt_t));
     },
     [](tabrix_t* h, uint8_t, uint16_t) { tabrix_pmt_detach(h); }, TABRIX_FAMILY_DELETE(tabrix_pmt_t, tabrix_pmt_delete),
     [](tabrix_t* h, void* t) { return tabrix_pmt_sections_generate(h, detail::as<tabrix_pmt_t>(t)); }},
    {"CAT", 0x0001, nullptr,
     [](tabrix_t* h, uint8_t, uint16_t, Subtable* ctx) { return tabrix_cat_attach(h, TABRIX_FAMILY_CB(tabrix_cat_t)); },
     [](tabrix_t* h, uint8_t, uint16_t) { tabrix_cat_detach(h); }, TABRIX_FAMILY_DELETE(tabrix_cat_t, tabrix_cat_delete),
     [](tabrix_t* h, void* t) { return tabrix_cat_sections_generate(h, detail::as<tabrix_cat_t>(t)); }},
    {"RST", 0x0013, nullptr,
     [](tabrix_t* h, uint8_t, uint16_t, Subtable* ctx) { return tabrix_rst_attach(h, TABRIX_FAMILY_CB(tabrix_rst_t)); },
     [](tabrix_t* h, uint8_t, uint16_t) { tabrix_rst_detach(h); }, TABRIX_FAMILY_DELETE(tabrix_rst_t, tabrix_rst_delete),
     [](tabrix_t* h, void* t) { return tabrix_rst_sections_generate(h, detail::as<tabrix_rst_t>(t)); }},
    {"NIT", 0, [](uint8_t id) { return id == 0x40 || id == 0x41; },
     [](tabrix_t* h, uint8_t id, uint16_t ext, Subtable* ctx) {
         return tabrix_nit_attach(h, id, ext, TABRIX_FAMILY_CB(tabrix_nit_t));
     },
     &tabrix_nit_detach, TABRIX_FAMILY_DELETE(tabrix_nit_t, tabrix_nit_delete),
     [](tabrix_t* h, void* t) {
         auto* nit = detail::as<tabrix_nit_t>(t);
         return tabrix_nit_sections_generate(h, nit, nit->i_table_id);
     }},
    {"SDT", 0, [](uint8_t id) { return id == 0x42 || id == 0x46; },
     [](tabrix_t* h, uint8_t id, uint16_t ext, Subtable* ctx) {
         return tabrix_sdt_attach(h, id, ext, TABRIX_FAMILY_CB(tabrix_sdt_t));
     },
     &tabrix_sdt_detach, TABRIX_FAMILY_DELETE(tabrix_sdt_t, tabrix_sdt_delete),
     [](tabrix_t* h, void* t) { return tabrix_sdt_sections_generate(h, detail::as<tabrix_sdt_t>(t)); }},
    {"BAT", 0, [](uint8_t id) { return id == 0x4a; },
     [](tabrix_t* h, uint8_t id, uint16_t ext, Subtable* ctx) {
         return tabrix_bat_attach(h, id, ext, TABRIX_FAMILY_CB(tabrix_bat_t));
     },
     &tabrix_bat_detach, TABRIX_FAMILY_DELETE(tabrix_bat_t, tabrix_bat_delete),
     [](tabrix_t* h, void* t) { return tabrix_bat_sections_generate(h, detail::as<tabrix_bat_t>(t)); }},
    {"EIT", 0, [](uint8_t id) { return id >= 0x4e && id <= 0x6f; },
     [](tabrix_t* h, uint8_t id, uint16_t ext, Subtable* ctx) {
         return tabrix_eit_attach(h, id, ext, TABRIX_FAMILY_CB(tabrix_eit_t));
     },
     &tabrix_eit_detach, TABRIX_FAMILY_DELETE(tabrix_eit_t, tabrix_eit_delete),
     [](tabrix_t* h, void* t) {
         auto* eit = detail::as<tabrix_eit_t>(t);
         return tabrix_eit_sections_generate(h, eit, eit->i_table_id);
     }},
    {"TDT/TOT", 0, [](uint8_t id) { return id == 0x70 || id == 0x73; },
     [](tabrix_t* h, uint8_t id, uint16_t ext, Subtable* ctx) {
         return tabrix_tot_attach(h, id, ext, TABRIX_FAMILY_CB(tabrix_tot_t));
     },
     &tabrix_tot_detach, TABRIX_FAMILY_DELETE(tabrix_tot_t, tabrix_tot_delete),
     [](tabrix_t* h, void* t) { return tabrix_tot_sections_generate(h, detail::as<tabrix_tot_t>(t)); }},
    {"splice_info", 0, [](uint8_t id) { return id == 0xfc; },
     [](tabrix_t* h, uint8_t id, uint16_t ext, Subtable* ctx) {
         return tabrix_sis_attach(h, id, ext, TABRIX_FAMILY_CB(tabrix_sis_t));
     },
     &tabrix_sis_detach, TABRIX_FAMILY_DELETE(tabrix_sis_t, tabrix_sis_delete),
     [](tabrix_t* h, void* t) { return tabrix_sis_sections_generate(h, detail::as<tabrix_sis_t>(t)); },
     // A command length given, and descriptors that add up to the loop
     // length and fit in the one section.
     [](const void* t) {
         auto* sis = static_cast<const tabrix_sis_t*>(t);
         size_t n = 0;
         for (const tabrix_descriptor_t* d = sis->p_first_descriptor; d; d = d->p_next) n += 2u + d->i_length;
         return sis->i_splice_command_length != 0xfff && n == sis->i_descriptors_length &&
                3 + 11 + sis->i_splice_command_length + 2 + n + 4 <= 1024;
     }},
    {"MGT", 0, [](uint8_t id) { return id == 0xc7; },
     [](tabrix_t* h, uint8_t id, uint16_t ext, Subtable* ctx) {
         return tabrix_atsc_AttachMGT(h, id, ext, TABRIX_FAMILY_CB(tabrix_atsc_mgt_t));
     },
     &tabrix_atsc_DetachMGT, TABRIX_FAMILY_DELETE(tabrix_atsc_mgt_t, tabrix_atsc_DeleteMGT), nullptr},
    {"VCT", 0, [](uint8_t id) { return id == 0xc8 || id == 0xc9; },
     [](tabrix_t* h, uint8_t id, uint16_t ext, Subtable* ctx) {
         return tabrix_atsc_AttachVCT(h, id, ext, TABRIX_FAMILY_CB(tabrix_atsc_vct_t));
     },
     &tabrix_atsc_DetachVCT, TABRIX_FAMILY_DELETE(tabrix_atsc_vct_t, tabrix_atsc_DeleteVCT), nullptr},
    {"ATSC EIT", 0, [](uint8_t id) { return id == 0xcb; },
     [](tabrix_t* h, uint8_t id, uint16_t ext, Subtable* ctx) {
         return tabrix_atsc_AttachEIT(h, id, ext, TABRIX_FAMILY_CB(tabrix_atsc_eit_t));
     },
     &tabrix_atsc_DetachEIT, TABRIX_FAMILY_DELETE(tabrix_atsc_eit_t, tabrix_atsc_DeleteEIT), nullptr},
    {"ETT", 0, [](uint8_t id) { return id == 0xcc; },
     [](tabrix_t* h, uint8_t id, uint16_t ext, Subtable* ctx) {
         return tabrix_atsc_AttachETT(h, id, ext, TABRIX_FAMILY_CB(tabrix_atsc_ett_t));
     },
     &tabrix_atsc_DetachETT, TABRIX_FAMILY_DELETE(tabrix_atsc_ett_t, tabrix_atsc_DeleteETT), nullptr},
    {"STT", 0, [](uint8_t id) { return id == 0xcd; },
     [](tabrix_t* h, uint8_t id, uint16_t ext, Subtable* ctx) {
         return tabrix_atsc_AttachSTT(h, id, ext, TABRIX_FAMILY_CB(tabrix_atsc_stt_t));
     },
     &tabrix_atsc_DetachSTT, TABRIX_FAMILY_DELETE(tabrix_atsc_stt_t, tabrix_atsc_DeleteSTT), nullptr},
};

#undef TABRIX_FAMILY_CB
#undef TABRIX_FAMILY_DELETE

// The row of a family by name, or null.
inline const Family* family(const char* name) {
    for (const Family& f : kFamilies)
        if (std::string_view(f.name) == name) return &f;
    return nullptr;
}
// The subtable family that takes a table_id, or null.
inline const Family* family_for(uint8_t table_id) {
    for (const Family& f : kFamilies)
        if (f.takes && f.takes(table_id)) return &f;
    return nullptr;
}
// The direct family of a fixed PID (PAT, CAT, RST), or null.
inline const Family* family_on(uint16_t pid) {
    for (const Family& f : kFamilies)
        if (f.direct() && f.pid == pid) return &f;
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
    friend void detail::deliver(Subtable*, void*);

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
            Subtable& s = h->subs.emplace_back(
                Subtable{this, f, pid, uint8_t(f->pid == kProgramPid ? 0x02 : 0x00), program, nullptr});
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
        Subtable& s = h->subs.emplace_back(Subtable{h->owner, f, h->pid, table_id, extension, nullptr});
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
            if (h->family && h->family->pid == kProgramPid) {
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
        static const Family* const pmt = family("PMT");
        attach(hs, pid, pmt, number);
    }

    // A delivered PAT names the PIDs of the programs' PMTs.
    void on_pat(const tabrix_pat_t& pat) {
        for (const tabrix_pat_program_t* p = pat.p_first_program; p; p = p->p_next) {
            const uint16_t pid = uint16_t(p->i_pid & 0x1fff);
            if (p->i_number == 0 || family_on(pid) || named_.count(pid)) continue;
            add_program(pid, p->i_number);
        }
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

inline void detail::deliver(Subtable* s, void* table) {
    Families& f = *s->owner;
    ++f.deliveries_;
    const Delivery d{*s, table, s->head ? s->head->p_sections : nullptr};
    static const Family* const pat = family("PAT");
    if (s->family == pat) f.on_pat(*static_cast<const tabrix_pat_t*>(table));
    if (f.observer_) f.observer_(d);
    s->family->destroy(table);
}

}  // namespace tabrix::test
