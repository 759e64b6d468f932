// DVB EIT: the events of one service, present/following or schedule.
#include "family.h"

#if __has_include(<tabrix/tables/eit.h>)
#include <tabrix/tables/eit.h>

namespace tdump {

namespace {

// Turns one EIT sub-table into a node with its events in list order. The extension field of the
// section holds the service id, so it is printed under that name and also forms part of the key.
void on_eit(void* data, tabrix_eit_t* eit) {
    Slot& s = slot_of(data);
    Node n = table_node(s, "EIT", eit->i_table_id, eit->i_extension, eit->i_version, eit->b_current_next);
    Obj o(n);
    o.u("service_id", eit->i_extension)
        .u("transport_stream_id", eit->i_ts_id)
        .u("original_network_id", eit->i_network_id)
        .u("segment_last_section_number", eit->i_segment_last_section_number)
        .hex("last_table_id", eit->i_last_table_id, 2);
    Arr events = o.arr("events");
    for (tabrix_eit_event_t* ev = eit->p_first_event; ev; ev = ev->p_next) {
        Obj e = events.obj();
        e.u("event_id", ev->i_event_id);
        // The start time and duration are packed DVB values, so they go through helpers that take
        // the event object. This is why the chain of fields is broken here and taken up again
        // below.
        dvb_time_field(e, "start_time", ev->i_start_time);
        bcd_duration_field(e, "duration", ev->i_duration);
        e.u("running_status", ev->i_running_status)
            .note(running_status_name(ev->i_running_status))
            .flag("free_ca_mode", ev->b_free_ca)
            .flag("nvod_reference", ev->b_nvod);
        describe_descriptors(e, "descriptors", ev->p_first_descriptor, kDvb);
    }
    // A schedule can be spread over several table ids for one service. With the table id in the
    // key, 0x50 and 0x51 for the same service are delivered as separate tables.
    s.dumper->deliver(s, {kEit, eit->i_table_id, eit->i_extension}, std::move(n));
    tabrix_eit_delete(eit);
}

bool attach(tabrix_t* h, uint8_t table_id, uint16_t extension, Slot* s) {
    return tabrix_eit_attach(h, table_id, extension, &on_eit, s);
}

}  // namespace

void register_eit(Registry& r) {
    // The range covers present/following (0x4e and 0x4f) and schedule (0x50 to 0x6f), each for the
    // actual and for other transport streams.
    TableFamily f{kEit, "eit", [](uint8_t t) { return t >= 0x4e && t <= 0x6f; }, false, false, false};
    f.attach_sub = &attach;
    r.add(f);
}

}  // namespace tdump

#else
void tdump::register_eit(Registry&) {}
#endif
