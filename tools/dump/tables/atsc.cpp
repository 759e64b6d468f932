// The ATSC PSIP tables: MGT, VCT (terrestrial and cable), STT, EIT and ETT.
// The MGT names the PIDs of the EITs and ETTs, which are routed from here.
#include "family.h"

#if __has_include(<tabrix/tables/atsc_mgt.h>)
#include <tabrix/tables/atsc_mgt.h>
// A feature macro is set only when the table's header is found. The same macro guards the callback
// with its attach function and the matching block in register_atsc, so a build without that header
// drops both together and no family is registered without its decoder.
#define TDUMP_HAVE_MGT 1
#endif
#if __has_include(<tabrix/tables/atsc_vct.h>)
#include <tabrix/tables/atsc_vct.h>
#define TDUMP_HAVE_VCT 1
#endif
#if __has_include(<tabrix/tables/atsc_stt.h>)
#include <tabrix/tables/atsc_stt.h>
#define TDUMP_HAVE_STT 1
#endif
#if __has_include(<tabrix/tables/atsc_eit.h>)
#include <tabrix/tables/atsc_eit.h>
#define TDUMP_HAVE_AEIT 1
#endif
#if __has_include(<tabrix/tables/atsc_ett.h>)
#include <tabrix/tables/atsc_ett.h>
#define TDUMP_HAVE_ETT 1
#endif

namespace tdump {

namespace {

// A multiple string structure as a list of {language, text}.
[[maybe_unused]] void strings_field(Obj& o, const char* key, const uint8_t* p, size_t n) {
    // The list is opened once, before the loop, so that all the strings of the structure land in
    // the same array. Each entry has its own object, with the language code as a plain value and
    // the decoded text beside it.
    Arr list = o.arr(key);
    for (auto& s : atsc_strings(p, n)) list.obj().plain("language", s.lang).text("text", s.text);
}

#ifdef TDUMP_HAVE_MGT
// Called by the library with a complete MGT. `data` is the Slot given to attach_mgt. The table is
// written into a node and delivered, then walked again to request the PIDs it names, and freed at
// the end because both walks follow its linked lists.
void on_mgt(void* data, tabrix_atsc_mgt_t* mgt) {
    Slot& s = slot_of(data);
    Node n = table_node(s, "MGT", mgt->i_table_id, mgt->i_extension, mgt->i_version, mgt->b_current_next);
    // `o` writes into `n`. It is `n` that is handed over at the end, so every field must be added
    // before the move in deliver.
    Obj o(n);
    o.u("protocol_version", mgt->i_protocol_version);
    Arr tables = o.arr("tables");
    for (tabrix_atsc_mgt_table_t* t = mgt->p_first_table; t; t = t->p_next) {
        Obj e = tables.obj();
        e.hex("table_type", t->i_table_type, 4)
            .note(atsc_table_type_name(t->i_table_type))
            .pid("pid", t->i_table_type_pid)
            .u("version", t->i_table_type_version)
            .u("number_bytes", t->i_number_bytes);
        describe_descriptors(e, "descriptors", t->p_first_descriptor, kAtsc);
    }
    describe_descriptors(o, "descriptors", mgt->p_first_descriptor, kAtsc);
    // The key is made of family, table id and extension, which keeps sub-tables with different
    // extensions apart. `n` is moved from here and must not be used below.
    s.dumper->deliver(s, {kMgt, mgt->i_table_id, mgt->i_extension}, std::move(n));
    // The requests come after delivery, so the MGT is passed on before any table it points to is
    // asked for.
    for (tabrix_atsc_mgt_table_t* t = mgt->p_first_table; t; t = t->p_next) {
        const unsigned type = t->i_table_type;
        // The table type decides the family: 0x0100 to 0x017f are the 128 possible EITs, while
        // 0x0004 (the channel ETT) and 0x0200 to 0x027f (the event ETTs) go to the ETT family.
        // Type 0x0103 therefore requests kAtscEit on its PID, 0x0203 requests kEtt, and a type
        // such as 0x0000 is listed in the output but routes nothing.
        if (type >= 0x0100 && type <= 0x017f) s.dumper->want_family(t->i_table_type_pid, kAtscEit);
        if (type == 0x0004 || (type >= 0x0200 && type <= 0x027f)) s.dumper->want_family(t->i_table_type_pid, kEtt);
    }
    tabrix_atsc_DeleteMGT(mgt);
}

bool attach_mgt(tabrix_t* h, uint8_t table_id, uint16_t extension, Slot* s) {
    return tabrix_atsc_AttachMGT(h, table_id, extension, &on_mgt, s);
}
#endif

#ifdef TDUMP_HAVE_VCT
// One callback serves both kinds of VCT. The cable flag only selects the printed name. The
// delivery key uses the table id, so 0xc8 and 0xc9 stay separate even with the same extension.
void on_vct(void* data, tabrix_atsc_vct_t* vct) {
    Slot& s = slot_of(data);
    Node n = table_node(s, vct->b_cable_vct ? "CVCT" : "TVCT", vct->i_table_id, vct->i_extension, vct->i_version,
                        vct->b_current_next);
    Obj o(n);
    o.u("transport_stream_id", vct->i_extension).u("protocol_version", vct->i_protocol_version);
    Arr channels = o.arr("channels");
    for (tabrix_atsc_vct_channel_t* c = vct->p_first_channel; c; c = c->p_next) {
        Obj e = channels.obj();
        // The short name is a fixed-size UTF-16BE field with no length of its own, so the size of
        // the whole member is passed. `sizeof` gives that byte count only while the member is an
        // array.
        e.text("short_name", utf16be_text(c->i_short_name, sizeof c->i_short_name))
            .u("major_channel_number", c->i_major_number)
            .u("minor_channel_number", c->i_minor_number)
            .hex("modulation_mode", c->i_modulation, 2)
            .note(atsc_modulation_name(c->i_modulation))
            .u("carrier_frequency", c->i_carrier_freq)
            .u("channel_tsid", c->i_channel_tsid)
            .u("program_number", c->i_program_number)
            .u("etm_location", c->i_etm_location)
            .flag("access_controlled", c->b_access_controlled)
            .flag("hidden", c->b_hidden)
            .flag("path_select", c->b_path_select)
            .flag("out_of_band", c->b_out_of_band)
            .flag("hide_guide", c->b_hide_guide)
            .hex("service_type", c->i_service_type, 2)
            .note(atsc_service_type_name(c->i_service_type))
            .u("source_id", c->i_source_id);
        describe_descriptors(e, "descriptors", c->p_first_descriptor, kAtsc);
    }
    describe_descriptors(o, "descriptors", vct->p_first_descriptor, kAtsc);
    s.dumper->deliver(s, {kVct, vct->i_table_id, vct->i_extension}, std::move(n));
    tabrix_atsc_DeleteVCT(vct);
}

bool attach_vct(tabrix_t* h, uint8_t table_id, uint16_t extension, Slot* s) {
    return tabrix_atsc_AttachVCT(h, table_id, extension, &on_vct, s);
}
#endif

#ifdef TDUMP_HAVE_STT
// Writes the system time both raw and as UTC, then splits the packed daylight saving word into its
// parts before delivering and freeing the table.
void on_stt(void* data, tabrix_atsc_stt_t* stt) {
    Slot& s = slot_of(data);
    Node n = table_node(s, "STT", stt->i_table_id, stt->i_extension, stt->i_version, stt->b_current_next);
    Obj o(n);
    // Bit 15 is the status, bits 8 to 12 the day of the month and bits 0 to 7 the hour; bits 13
    // and 14 are not printed. A value of 0x8e02 gives status 1, day 14 and hour 2.
    const unsigned ds = stt->i_daylight_savings;
    // 315964800 is the Unix time of the GPS epoch, 6 January 1980. Adding the GPS seconds and
    // taking off the leap second offset gives Unix time: 1000000000 with an offset of 15 becomes
    // 1315964785, or 2011-09-14 01:46:25 UTC. The sum is done in 64 bits because a large 32-bit
    // system time plus the epoch would not fit in 32 bits.
    o.u("system_time", stt->i_system_time)
        .u("gps_utc_offset", stt->i_gps_utc_offset)
        .plain("utc_time", iso_utc(int64_t(315964800) + int64_t(stt->i_system_time) - stt->i_gps_utc_offset))
        .flag("ds_status", (ds >> 15) & 1)
        .u("ds_day_of_month", (ds >> 8) & 0x1f)
        .u("ds_hour", ds & 0xff);
    describe_descriptors(o, "descriptors", stt->p_first_descriptor, kAtsc);
    // The extension in the key is fixed at 0, so successive STTs share one key whatever extension
    // the section carries.
    s.dumper->deliver(s, {kStt, stt->i_table_id, 0}, std::move(n));
    tabrix_atsc_DeleteSTT(stt);
}

bool attach_stt(tabrix_t* h, uint8_t table_id, uint16_t extension, Slot* s) {
    return tabrix_atsc_AttachSTT(h, table_id, extension, &on_stt, s);
}
#endif

#ifdef TDUMP_HAVE_AEIT
// Start times are printed twice, as a date and as raw GPS seconds. The EIT carries no GPS to UTC
// offset (that is in the STT), so the date is left uncorrected and the note says so.
void on_atsc_eit(void* data, tabrix_atsc_eit_t* eit) {
    Slot& s = slot_of(data);
    Node n = table_node(s, "ATSC_EIT", eit->i_table_id, eit->i_extension, eit->i_version, eit->b_current_next);
    Obj o(n);
    o.u("source_id", eit->i_source_id).u("protocol_version", eit->i_protocol_version);
    Arr events = o.arr("events");
    for (tabrix_atsc_eit_event_t* ev = eit->p_first_event; ev; ev = ev->p_next) {
        Obj e = events.obj();
        e.u("event_id", ev->i_event_id)
            .plain("start_time", gps_date(ev->i_start_time))
            .note("GPS time, no leap seconds")
            .u("start_time_gps", ev->i_start_time)
            .u("etm_location", ev->i_etm_location)
            .u("length_in_seconds", ev->i_length_seconds)
            .note(seconds_hms(ev->i_length_seconds));
        strings_field(e, "title", ev->i_title, ev->i_title_length);
        describe_descriptors(e, "descriptors", ev->p_first_descriptor, kAtsc);
    }
    s.dumper->deliver(s, {kAtscEit, eit->i_table_id, eit->i_extension}, std::move(n));
    tabrix_atsc_DeleteEIT(eit);
}

bool attach_atsc_eit(tabrix_t* h, uint8_t table_id, uint16_t extension, Slot* s) {
    return tabrix_atsc_AttachEIT(h, table_id, extension, &on_atsc_eit, s);
}
#endif

#ifdef TDUMP_HAVE_ETT
void on_ett(void* data, tabrix_atsc_ett_t* ett) {
    Slot& s = slot_of(data);
    Node n = table_node(s, "ETT", ett->i_table_id, ett->i_extension, ett->i_version, ett->b_current_next);
    Obj o(n);
    o.u("protocol_version", ett->i_protocol_version).hex("etm_id", ett->i_etm_id, 8);
    // Without a message pointer the length is forced to 0, so the string decoder is not told to
    // read bytes through a null pointer.
    strings_field(o, "text", ett->p_etm, ett->p_etm ? ett->i_etm_length : 0);
    s.dumper->deliver(s, {kEtt, ett->i_table_id, ett->i_extension}, std::move(n));
    tabrix_atsc_DeleteETT(ett);
}

bool attach_ett(tabrix_t* h, uint8_t table_id, uint16_t extension, Slot* s) {
    return tabrix_atsc_AttachETT(h, table_id, extension, &on_ett, s);
}
#endif

}  // namespace

// Each family pairs a table id test with an attach function. The ATSC tables are attached per
// table id and extension, so `attach_sub` is set and `attach`, `detach` and `gather` are left
// alone. The parameter is marked as possibly unused because every block below can be compiled out.
void register_atsc([[maybe_unused]] Registry& r) {
#ifdef TDUMP_HAVE_MGT
    TableFamily mgt{kMgt, "mgt", [](uint8_t t) { return t == 0xc7; }, false, false, false};
    mgt.attach_sub = &attach_mgt;
    r.add(mgt);
#endif
#ifdef TDUMP_HAVE_VCT
    TableFamily vct{kVct, "tvct,cvct", [](uint8_t t) { return t == 0xc8 || t == 0xc9; }, false, false, false};
    vct.attach_sub = &attach_vct;
    r.add(vct);
#endif
#ifdef TDUMP_HAVE_STT
    TableFamily stt{kStt, "stt", [](uint8_t t) { return t == 0xcd; }, false, true, true};
    stt.attach_sub = &attach_stt;
    r.add(stt);
#endif
#ifdef TDUMP_HAVE_AEIT
    TableFamily eit{kAtscEit, "atsc_eit", [](uint8_t t) { return t == 0xcb; }, false, false, false};
    eit.attach_sub = &attach_atsc_eit;
    r.add(eit);
#endif
#ifdef TDUMP_HAVE_ETT
    TableFamily ett{kEtt, "ett", [](uint8_t t) { return t == 0xcc; }, false, false, false};
    ett.attach_sub = &attach_ett;
    r.add(ett);
#endif
}

}  // namespace tdump
