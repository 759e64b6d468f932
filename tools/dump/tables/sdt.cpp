// SDT: the services of a transport stream.
#include "family.h"

#if __has_include(<tabrix/tables/sdt.h>)
#include <tabrix/tables/sdt.h>

namespace tdump {

namespace {

// Builds one entry per service, with its EIT flags, status and descriptors. The table is freed
// last, since the service list and the descriptor loops belong to it.
void on_sdt(void* data, tabrix_sdt_t* sdt) {
    Slot& s = slot_of(data);
    Node n = table_node(s, "SDT", sdt->i_table_id, sdt->i_extension, sdt->i_version, sdt->b_current_next);
    Obj o(n);
    // For an SDT the extension is the transport stream id, so the same value is printed here and
    // used in the key.
    o.u("transport_stream_id", sdt->i_extension).u("original_network_id", sdt->i_network_id);
    Arr services = o.arr("services");
    for (tabrix_sdt_service_t* sv = sdt->p_first_service; sv; sv = sv->p_next) {
        Obj e = services.obj();
        e.u("service_id", sv->i_service_id)
            .flag("eit_schedule", sv->b_eit_schedule)
            .flag("eit_present_following", sv->b_eit_present)
            .u("running_status", sv->i_running_status)
            .note(running_status_name(sv->i_running_status))
            .flag("free_ca_mode", sv->b_free_ca);
        describe_descriptors(e, "descriptors", sv->p_first_descriptor, kDvb);
    }
    s.dumper->deliver(s, {kSdt, sdt->i_table_id, sdt->i_extension}, std::move(n));
    tabrix_sdt_delete(sdt);
}

bool attach(tabrix_t* h, uint8_t table_id, uint16_t extension, Slot* s) {
    return tabrix_sdt_attach(h, table_id, extension, &on_sdt, s);
}

}  // namespace

void register_sdt(Registry& r) {
    // 0x42 describes the actual transport stream and 0x46 another one. Both reach the same
    // callback, and their keys differ in the table id even if the extension were equal.
    TableFamily f{kSdt, "sdt", [](uint8_t t) { return t == 0x42 || t == 0x46; }, false, false, false};
    f.attach_sub = &attach;
    r.add(f);
}

}  // namespace tdump

#else
void tdump::register_sdt(Registry&) {}
#endif
