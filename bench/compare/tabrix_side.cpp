// tabrix end to end: one handle per PID of the input, every packet pushed,
// every table decoded and delivered, then (in one mode) every descriptor of
// every delivered table decoded by the codec of its tag.
//
// PAT, CAT and PMT PIDs get their decoders directly (one PMT handle per
// program the PID carries); every other PID a demultiplexer whose
// new-subtable callback attaches the family of the table_id, for every
// family of the library. A family is one walk over its descriptor lists,
// one delete, and one line in Families below.
#include <tabrix/all.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "compare/codecs.h"
#include "compare/compare.h"

namespace bench {
namespace {

// What every callback receives as its data pointer. It and the Tally it points to are locals of
// TabrixSide::run, so no handle may deliver a table after that call returns.
struct Ctx {
    bool decode;
    Tally* t;
    const Codecs* codecs;

    // Counting and summing happen in both modes, so the two runs differ by the codec calls alone.
    // A tag without a codec has a null entry and is skipped; a codec that returns null leaves the
    // descriptor out of decoded.
    void walk(tabrix_descriptor_t* d) {
        for (; d; d = d->p_next) {
            ++t->descriptors;
            t->sum += d->i_length;
            if (!decode) continue;
            if (Codecs::Decode f = codecs->by_tag[d->i_tag]; f && f(d)) ++t->decoded;
        }
    }
};

// The walk over every descriptor list of a table, and its release, by family.
void walk(Ctx& c, tabrix_pat_t* t) {
    // A PAT has no descriptors, so the PIDs go into the sum to make the result depend on its
    // contents.
    for (auto* p = t->p_first_program; p; p = p->p_next) c.t->sum += p->i_pid;
}
// The walk and destroy overloads are picked by table type in delivered(), so a new family needs
// one of each.
void destroy(tabrix_pat_t* t) { tabrix_pat_delete(t); }
void walk(Ctx& c, tabrix_cat_t* t) { c.walk(t->p_first_descriptor); }
void destroy(tabrix_cat_t* t) { tabrix_cat_delete(t); }
void walk(Ctx& c, tabrix_pmt_t* t) {
    c.walk(t->p_first_descriptor);
    for (auto* es = t->p_first_es; es; es = es->p_next) c.walk(es->p_first_descriptor);
}
void destroy(tabrix_pmt_t* t) { tabrix_pmt_delete(t); }
void walk(Ctx& c, tabrix_rst_t* t) {
    // Entries of this table have no descriptor list here; each adds one to the sum instead.
    for (auto* e = t->p_first_event; e; e = e->p_next) ++c.t->sum;
}
void destroy(tabrix_rst_t* t) { tabrix_rst_delete(t); }
void walk(Ctx& c, tabrix_sdt_t* t) {
    for (auto* s = t->p_first_service; s; s = s->p_next) c.walk(s->p_first_descriptor);
}
void destroy(tabrix_sdt_t* t) { tabrix_sdt_delete(t); }
void walk(Ctx& c, tabrix_nit_t* t) {
    c.walk(t->p_first_descriptor);
    for (auto* ts = t->p_first_ts; ts; ts = ts->p_next) c.walk(ts->p_first_descriptor);
}
void destroy(tabrix_nit_t* t) { tabrix_nit_delete(t); }
void walk(Ctx& c, tabrix_bat_t* t) {
    c.walk(t->p_first_descriptor);
    for (auto* ts = t->p_first_ts; ts; ts = ts->p_next) c.walk(ts->p_first_descriptor);
}
void destroy(tabrix_bat_t* t) { tabrix_bat_delete(t); }
void walk(Ctx& c, tabrix_eit_t* t) {
    // Descriptors hang on the events alone; the table itself has no list to walk.
    for (auto* e = t->p_first_event; e; e = e->p_next) c.walk(e->p_first_descriptor);
}
void destroy(tabrix_eit_t* t) { tabrix_eit_delete(t); }
void walk(Ctx& c, tabrix_tot_t* t) { c.walk(t->p_first_descriptor); }
void destroy(tabrix_tot_t* t) { tabrix_tot_delete(t); }
// Splice descriptors have tags of their own, which no codec of the
// library decodes: they are counted only.
void walk(Ctx& c, tabrix_sis_t* t) {
    for (auto* d = t->p_first_descriptor; d; d = d->p_next) ++c.t->descriptors;
}
void destroy(tabrix_sis_t* t) { tabrix_sis_delete(t); }
void walk(Ctx& c, tabrix_atsc_mgt_t* t) {
    c.walk(t->p_first_descriptor);
    for (auto* e = t->p_first_table; e; e = e->p_next) c.walk(e->p_first_descriptor);
}
void destroy(tabrix_atsc_mgt_t* t) { tabrix_atsc_DeleteMGT(t); }
void walk(Ctx& c, tabrix_atsc_vct_t* t) {
    c.walk(t->p_first_descriptor);
    for (auto* ch = t->p_first_channel; ch; ch = ch->p_next) c.walk(ch->p_first_descriptor);
}
void destroy(tabrix_atsc_vct_t* t) { tabrix_atsc_DeleteVCT(t); }
void walk(Ctx& c, tabrix_atsc_eit_t* t) {
    c.walk(t->p_first_descriptor);
    for (auto* e = t->p_first_event; e; e = e->p_next) c.walk(e->p_first_descriptor);
}
void destroy(tabrix_atsc_eit_t* t) { tabrix_atsc_DeleteEIT(t); }
void walk(Ctx& c, tabrix_atsc_ett_t* t) { c.walk(t->p_first_descriptor); }
void destroy(tabrix_atsc_ett_t* t) { tabrix_atsc_DeleteETT(t); }
void walk(Ctx& c, tabrix_atsc_stt_t* t) { c.walk(t->p_first_descriptor); }
void destroy(tabrix_atsc_stt_t* t) { tabrix_atsc_DeleteSTT(t); }

// The callback of every family: count, walk, release.
template <class T>
void delivered(void* data, T* table) {
    Ctx& c = *static_cast<Ctx*>(data);
    // Counts whole tables: one delivered from several sections adds one.
    ++c.t->sections;
    walk(c, table);
    // The callback owns the table and has to release it, after the walk, since the walk follows
    // pointers into it.
    destroy(table);
}

// A subtable attach function of the demultiplexer form.
using Attach = bool (*)(tabrix_t*, uint8_t, uint16_t, void*);

// The attach functions differ in the callback type they take, so each gets its own lambda that
// fits them to Attach. It captures nothing, which is what lets it convert to a plain function
// pointer. The table type named must be the one the attach function delivers.
#define TABRIX_BENCH_SUB(attach_fn, table_t) \
    [](tabrix_t* h, uint8_t id, uint16_t ext, void* c) { return attach_fn(h, id, ext, &delivered<table_t>, c); }

// table_id -> the subtable family that decodes it.
struct Families {
    // Null means no family; new_subtable then attaches nothing for that table_id.
    Attach by_table_id[256] = {};
    std::vector<std::string> names;

    // Takes an inclusive range of ids. A name already listed is not repeated, so SDT and TDT/TOT,
    // added twice for separate ids, appear once in the report.
    void add(const char* name, unsigned first, unsigned last, Attach a) {
        for (unsigned id = first; id <= last; ++id) by_table_id[id] = a;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }

    Families() {
        // These four are attached directly by attach() and have no demultiplexer form here, so
        // they enter the names but leave by_table_id null for their ids.
        names.push_back("PAT");
        names.push_back("CAT");
        names.push_back("PMT");
        names.push_back("RST");
        add("NIT", 0x40, 0x41, TABRIX_BENCH_SUB(tabrix_nit_attach, tabrix_nit_t));
        add("SDT", 0x42, 0x42, TABRIX_BENCH_SUB(tabrix_sdt_attach, tabrix_sdt_t));
        add("SDT", 0x46, 0x46, TABRIX_BENCH_SUB(tabrix_sdt_attach, tabrix_sdt_t));
        add("BAT", 0x4a, 0x4a, TABRIX_BENCH_SUB(tabrix_bat_attach, tabrix_bat_t));
        // One range for present/following and schedule, of the actual and the other transport
        // streams.
        add("EIT", 0x4e, 0x6f, TABRIX_BENCH_SUB(tabrix_eit_attach, tabrix_eit_t));
        add("TDT/TOT", 0x70, 0x70, TABRIX_BENCH_SUB(tabrix_tot_attach, tabrix_tot_t));
        add("TDT/TOT", 0x73, 0x73, TABRIX_BENCH_SUB(tabrix_tot_attach, tabrix_tot_t));
        add("splice info", 0xfc, 0xfc, TABRIX_BENCH_SUB(tabrix_sis_attach, tabrix_sis_t));
        add("MGT", 0xc7, 0xc7, TABRIX_BENCH_SUB(tabrix_atsc_AttachMGT, tabrix_atsc_mgt_t));
        add("VCT", 0xc8, 0xc9, TABRIX_BENCH_SUB(tabrix_atsc_AttachVCT, tabrix_atsc_vct_t));
        add("ATSC EIT", 0xcb, 0xcb, TABRIX_BENCH_SUB(tabrix_atsc_AttachEIT, tabrix_atsc_eit_t));
        add("ETT", 0xcc, 0xcc, TABRIX_BENCH_SUB(tabrix_atsc_AttachETT, tabrix_atsc_ett_t));
        add("STT", 0xcd, 0xcd, TABRIX_BENCH_SUB(tabrix_atsc_AttachSTT, tabrix_atsc_stt_t));
    }
};

const Families& families() {
    static const Families f;
    return f;
}
const Codecs& codecs() {
    static const Codecs c;
    return c;
}

// Runs while packets are being pushed, when the demultiplexer meets a new subtable. The data
// pointer is the Ctx given to tabrix_AttachDemux, passed on so that delivered() gets the same one.
void new_subtable(tabrix_t* h, uint8_t table_id, uint16_t extension, void* data) {
    if (Attach a = families().by_table_id[table_id]) a(h, table_id, extension, data);
}

// What each PID of an input gets.
struct PidPlan {
    enum Kind { pat, cat, pmt, rst, demux } kind;
    uint16_t pid;
    uint16_t program;  // pmt
};

// Works from the extracted sections, so a PID without a complete section gets no entry and run()
// skips its packets. The ordered maps make the order of entries the same each time.
std::vector<PidPlan> plan(const Input& in) {
    std::map<uint16_t, std::set<uint8_t>> ids;
    std::map<uint16_t, std::set<uint16_t>> programs;
    for (const SectionRef& s : in.sections) {
        const uint8_t* b = in.section(s);
        ids[s.pid].insert(b[0]);
        // Bytes 3 and 4 hold the program_number of a PMT section; the length check keeps the read
        // inside the section. The set lists a program once however often its PMT repeats.
        if (b[0] == 0x02 && s.length >= 5) programs[s.pid].insert(uint16_t(b[3] << 8 | b[4]));
    }
    std::vector<PidPlan> out;
    for (const auto& [pid, set] : ids) {
        // A direct decoder is chosen only when the PID carries a single table_id. A PID with 0x70
        // and 0x73, for instance, goes to the demultiplexer.
        const bool only = set.size() == 1;
        const uint8_t id = *set.begin();
        if (only && id == 0x00) {
            out.push_back({PidPlan::pat, pid, 0});
            continue;
        }
        if (only && id == 0x01) {
            out.push_back({PidPlan::cat, pid, 0});
            continue;
        }
        if (only && id == 0x02) {
            // Two programs on one PID give two entries with the same pid, and run() makes a handle
            // for each.
            for (uint16_t p : programs[pid]) out.push_back({PidPlan::pmt, pid, p});
            continue;
        }
        if (only && id == 0x71) {
            out.push_back({PidPlan::rst, pid, 0});
            continue;
        }
        out.push_back({PidPlan::demux, pid, 0});
    }
    return out;
}

// False means that nothing was attached, and run() then deletes the handle.
bool attach(tabrix_t* h, const PidPlan& p, Ctx* c) {
    switch (p.kind) {
    case PidPlan::pat: return tabrix_pat_attach(h, &delivered<tabrix_pat_t>, c);
    case PidPlan::cat: return tabrix_cat_attach(h, &delivered<tabrix_cat_t>, c);
    case PidPlan::pmt: return tabrix_pmt_attach(h, p.program, &delivered<tabrix_pmt_t>, c);
    case PidPlan::rst: return tabrix_rst_attach(h, &delivered<tabrix_rst_t>, c);
    case PidPlan::demux: return tabrix_AttachDemux(h, &new_subtable, c);
    default: return false;
    }
}

// Must mirror attach(): a kind added there needs its own case here, as the default does nothing.
void detach(tabrix_t* h, const PidPlan& p) {
    switch (p.kind) {
    case PidPlan::pat: tabrix_pat_detach(h); break;
    case PidPlan::cat: tabrix_cat_detach(h); break;
    case PidPlan::pmt: tabrix_pmt_detach(h); break;
    case PidPlan::rst: tabrix_rst_detach(h); break;
    case PidPlan::demux: tabrix_DetachDemux(h); break;
    default: break;
    }
}

}  // namespace

// Lets the header declare the plan without knowing PidPlan, which is local to this file.
struct TabrixSide::Plan : std::vector<PidPlan> {};

TabrixSide::TabrixSide() {
    // run() takes a null slot to mean a PID without a handle. It relies on finding all slots null
    // at its start, which this does for the first run and the teardown loop for later ones.
    for (auto& h : first_) h = nullptr;
}
// Defined here, where Plan is complete, because the unique_ptr has to delete one.
TabrixSide::~TabrixSide() = default;

Tally TabrixSide::run(const Input& in, bool descriptors) {
    // The plan is kept between runs and recognized by the address of the input, so repeated runs
    // on one input do not plan again. The input must stay alive and unchanged meanwhile.
    if (planned_ != &in) {
        plan_ = std::make_unique<Plan>();
        static_cast<std::vector<PidPlan>&>(*plan_) = plan(in);
        planned_ = &in;
    }
    Tally t;
    Ctx ctx{descriptors, &t, &codecs()};
    // Clearing keeps the capacity, so later runs of the same input need not allocate these lists
    // again.
    attached_.clear();
    extra_.clear();
    for (size_t i = 0; i < plan_->size(); ++i) {
        const PidPlan& p = (*plan_)[i];
        tabrix_t* h = tabrix_new(nullptr, TABRIX_MSG_NONE);
        if (!h) continue;
        if (!attach(h, p, &ctx)) {
            tabrix_delete(h);
            continue;
        }
        attached_.push_back({i, h});
        // The first handle of a PID is found by index; further ones go to the list that is
        // searched per packet, which stays empty unless a PID has several PMT programs.
        if (!first_[p.pid]) first_[p.pid] = h;
        else extra_.push_back({p.pid, h});
    }
    const uint8_t* ts = in.ts.data();
    const size_t n = in.ts.size();
    for (size_t i = 0; i + 188 <= n; i += 188) {
        const uint8_t* p = ts + i;
        const unsigned pid = unsigned(p[1] & 0x1f) << 8 | p[2];
        tabrix_t* h = first_[pid];
        // A PID gets an extra handle only after its first slot is filled, so an empty slot means
        // there are none to look for.
        if (!h) continue;
        tabrix_packet_push(h, p);
        // PIDs that carry the PMTs of several programs: one handle each.
        for (const auto& [xpid, xh] : extra_)
            if (xpid == pid) tabrix_packet_push(xh, p);
    }
    // Each handle is detached by the kind it was attached with, then deleted. Handles are made
    // anew in every run, so decoders start without state from the run before. A PID with several
    // handles has its slot cleared more than once, which does no harm.
    for (const auto& [i, h] : attached_) {
        first_[(*plan_)[i].pid] = nullptr;
        detach(h, (*plan_)[i]);
        tabrix_delete(h);
    }
    return t;
}

std::string tabrix_families() {
    std::string s;
    for (const std::string& n : families().names) s += (s.empty() ? "" : ", ") + n;
    return s;
}
size_t tabrix_codecs() { return codecs().count; }

}  // namespace bench
