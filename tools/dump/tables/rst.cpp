// RST: running status updates of individual events.
#include "family.h"

#if __has_include(<tabrix/tables/rst.h>)
#include <tabrix/tables/rst.h>

namespace tdump {

namespace {

// An RST section has no extension, version or current/next flag, so all three are passed as -1.
// The key is the same for every RST, with 0 standing in for the extension.
void on_rst(void* data, tabrix_rst_t* rst) {
    Slot& s = slot_of(data);
    Node n = table_node(s, "RST", 0x71, -1, -1, -1);
    Obj o(n);
    Arr events = o.arr("events");
    for (tabrix_rst_event_t* e = rst->p_first_event; e; e = e->p_next) {
        // The event object is a temporary that lives until the end of this statement, so all its
        // fields must be added in this one chain.
        events.obj()
            .u("transport_stream_id", e->i_ts_id)
            .u("original_network_id", e->i_orig_network_id)
            .u("service_id", e->i_service_id)
            .u("event_id", e->i_event_id)
            .u("running_status", e->i_running_status)
            .note(running_status_name(e->i_running_status));
    }
    s.dumper->deliver(s, {kRst, 0x71, 0}, std::move(n));
    tabrix_rst_delete(rst);
}

bool attach(tabrix_t* h, Slot* s, uint16_t) { return tabrix_rst_attach(h, &on_rst, s); }

}  // namespace

void register_rst(Registry& r) {
    TableFamily f{kRst, "rst", [](uint8_t t) { return t == 0x71; }, true, false, false};
    // The library attaches this table without a table id or extension, so the `attach`, `detach`
    // and `gather` hooks are set instead of `attach_sub`.
    f.attach = &attach;
    f.detach = &tabrix_rst_detach;
    f.gather = &tabrix_rst_sections_gather;
    r.add(f);
}

}  // namespace tdump

#else
void tdump::register_rst(Registry&) {}
#endif
