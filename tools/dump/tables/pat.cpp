// PAT: the programs and their PMT PIDs, and the network PID.
#include "family.h"

#if __has_include(<tabrix/tables/pat.h>)
#include <tabrix/tables/pat.h>

namespace tdump {

namespace {

// Program number 0 is not a program: its PID is that of the NIT. With entries 0 on PID 0x10 and 1
// on PID 0x100, `network_pid` is 0x10, the program list holds only number 1, and the requests are
// a NIT on 0x10 and program 1 on 0x100.
void on_pat(void* data, tabrix_pat_t* pat) {
    Slot& s = slot_of(data);
    Node n = table_node(s, "PAT", 0x00, pat->i_ts_id, pat->i_version, pat->b_current_next);
    Obj o(n);
    o.u("transport_stream_id", pat->i_ts_id);
    // If number 0 occurs more than once, the first entry is printed; with none, the field is
    // written as null.
    const tabrix_pat_program_t* network = nullptr;
    for (auto* p = pat->p_first_program; p; p = p->p_next)
        if (p->i_number == 0 && !network) network = p;
    if (network)
        o.pid("network_pid", network->i_pid);
    else
        o.null("network_pid");
    Arr programs = o.arr("programs");
    for (auto* p = pat->p_first_program; p; p = p->p_next)
        if (p->i_number != 0) programs.obj().u("program_number", p->i_number).pid("pid", p->i_pid);
    s.dumper->deliver(s, {kPat, 0x00, 0}, std::move(n));
    // Unlike the printed field, this loop requests the NIT family for every entry numbered 0. It
    // has to run before the PAT is freed.
    for (auto* p = pat->p_first_program; p; p = p->p_next) {
        if (p->i_number == 0)
            s.dumper->want_family(p->i_pid, kNit);
        else
            s.dumper->want_program(p->i_pid, p->i_number);
    }
    tabrix_pat_delete(pat);
}

bool attach(tabrix_t* h, Slot* s, uint16_t) { return tabrix_pat_attach(h, &on_pat, s); }

}  // namespace

void register_pat(Registry& r) {
    TableFamily f{kPat, "pat", [](uint8_t t) { return t == 0x00; }, true, false, false};
    f.attach = &attach;
    f.detach = &tabrix_pat_detach;
    f.gather = &tabrix_pat_sections_gather;
    r.add(f);
}

}  // namespace tdump

#else
void tdump::register_pat(Registry&) {}
#endif
