// NIT and BAT: one descriptor loop for the network or bouquet, then the
// transport streams with their descriptors.
#include "family.h"

#if __has_include(<tabrix/tables/nit.h>)
#include <tabrix/tables/nit.h>
#define TDUMP_HAVE_NIT 1
#endif
#if __has_include(<tabrix/tables/bat.h>)
#include <tabrix/tables/bat.h>
#define TDUMP_HAVE_BAT 1
#endif

namespace tdump {

namespace {

// The transport stream loop, alike in both tables.
template <class Ts>
void transport_streams(Obj& o, Ts* first) {
    // The template relies only on the member names `p_next`, `i_ts_id`, `i_orig_network_id` and
    // `p_first_descriptor`, which the entry types of both libraries' tables must share. A null
    // `first` simply adds no entries.
    Arr list = o.arr("transport_streams");
    for (Ts* ts = first; ts; ts = ts->p_next) {
        Obj e = list.obj();
        e.u("transport_stream_id", ts->i_ts_id).u("original_network_id", ts->i_orig_network_id);
        describe_descriptors(e, "descriptors", ts->p_first_descriptor, kDvb);
    }
}

#ifdef TDUMP_HAVE_NIT
// Writes the network's own descriptors first, then its transport streams, and delivers the node
// before freeing the table that both loops read from.
void on_nit(void* data, tabrix_nit_t* nit) {
    Slot& s = slot_of(data);
    Node n = table_node(s, "NIT", nit->i_table_id, nit->i_extension, nit->i_version, nit->b_current_next);
    Obj o(n);
    o.u("network_id", nit->i_network_id);
    describe_descriptors(o, "descriptors", nit->p_first_descriptor, kDvb);
    transport_streams(o, nit->p_first_ts);
    s.dumper->deliver(s, {kNit, nit->i_table_id, nit->i_extension}, std::move(n));
    tabrix_nit_delete(nit);
}

bool attach_nit(tabrix_t* h, uint8_t table_id, uint16_t extension, Slot* s) {
    return tabrix_nit_attach(h, table_id, extension, &on_nit, s);
}
#endif

#ifdef TDUMP_HAVE_BAT
// Follows the same steps as on_nit, but the bouquet id is read from the table id extension, which
// is where a BAT section carries it.
void on_bat(void* data, tabrix_bat_t* bat) {
    Slot& s = slot_of(data);
    Node n = table_node(s, "BAT", bat->i_table_id, bat->i_extension, bat->i_version, bat->b_current_next);
    Obj o(n);
    o.u("bouquet_id", bat->i_extension);
    describe_descriptors(o, "descriptors", bat->p_first_descriptor, kDvb);
    transport_streams(o, bat->p_first_ts);
    s.dumper->deliver(s, {kBat, bat->i_table_id, bat->i_extension}, std::move(n));
    tabrix_bat_delete(bat);
}

bool attach_bat(tabrix_t* h, uint8_t table_id, uint16_t extension, Slot* s) {
    return tabrix_bat_attach(h, table_id, extension, &on_bat, s);
}
#endif

}  // namespace

// The two tables depend on separate headers, so either can be registered without the other. If
// neither header is found the function is empty and its parameter unused.
void register_nit_bat([[maybe_unused]] Registry& r) {
#ifdef TDUMP_HAVE_NIT
    // 0x40 is the NIT of the actual network and 0x41 that of another one. Both use the same
    // callback, and the table id in the key keeps them apart.
    TableFamily nit{kNit, "nit", [](uint8_t t) { return t == 0x40 || t == 0x41; }, false, false, false};
    nit.attach_sub = &attach_nit;
    r.add(nit);
#endif
#ifdef TDUMP_HAVE_BAT
    TableFamily bat{kBat, "bat", [](uint8_t t) { return t == 0x4a; }, false, false, false};
    bat.attach_sub = &attach_bat;
    r.add(bat);
#endif
}

}  // namespace tdump
