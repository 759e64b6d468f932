// TDT and TOT: the UTC time, and for the TOT the local time offsets.
#include "family.h"

#if __has_include(<tabrix/tables/tot.h>)
#include <tabrix/tables/tot.h>

namespace tdump {

namespace {

// One callback serves both time tables, which the library reports in the same structure. Neither
// has an extension or version, hence the -1 arguments.
void on_tot(void* data, tabrix_tot_t* tot) {
    Slot& s = slot_of(data);
    const bool is_tot = tot->i_table_id == 0x73;
    Node n = table_node(s, is_tot ? "TOT" : "TDT", tot->i_table_id, -1, -1, -1);
    Obj o(n);
    dvb_time_field(o, "utc_time", tot->i_utc_time);
    // A TDT holds only the time, so the descriptor field is written for table id 0x73 alone and is
    // absent for 0x70.
    if (is_tot) describe_descriptors(o, "descriptors", tot->p_first_descriptor, kDvb);
    s.dumper->deliver(s, {kTot, tot->i_table_id, 0}, std::move(n));
    tabrix_tot_delete(tot);
}

bool attach(tabrix_t* h, uint8_t table_id, uint16_t extension, Slot* s) {
    return tabrix_tot_attach(h, table_id, extension, &on_tot, s);
}

}  // namespace

void register_tot(Registry& r) {
    TableFamily f{kTot, "tdt,tot", [](uint8_t t) { return t == 0x70 || t == 0x73; }, false, true, false};
    f.attach_sub = &attach;
    r.add(f);
}

}  // namespace tdump

#else
void tdump::register_tot(Registry&) {}
#endif
