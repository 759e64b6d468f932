// The fields of every table the library generates, described once for both
// directions (registry/fields.h): the dumper writes them with the Writer,
// the compiler reads them with a Reader. Each description is
// fields(d, table) for its record type; T is the record, const when written.
// new_table<R>() is the blank record the compiler fills.
#pragma once

#include <tabrix/all.h>

#include <concepts>
#include <optional>
#include <type_traits>

#include "registry/fields.h"

namespace tabrix::registry {

template <class T, class R>
concept record = std::same_as<std::remove_const_t<T>, R>;

template <class R>
R* new_table();
// A cue's record for the compiler (registry/scte35.cpp).
template <>
tabrix_scte35_t* new_table();

// ------------------------------------------------------------ MPEG-2

// PAT: the programs and their PMT PIDs, and the network PID (program 0,
// shown as network_pid and not among the programs).
template <class D, record<tabrix_pat_t> T>
void fields(D& d, T* pat) {
    uint8_t table_id = 0x00;
    d.head("PAT", table_id, pat->i_ts_id).version(pat->i_version).current_next(pat->b_current_next);
    d.u("transport_stream_id", pat->i_ts_id, 16);
    d.nullable_pid(
        "network_pid",
        [pat]() -> std::optional<uint16_t> {
            for (auto* p = pat->p_first_program; p; p = p->p_next)
                if (p->i_number == 0) return p->i_pid;
            return std::nullopt;
        },
        [pat](auto pid) { return tabrix_pat_program_add(pat, 0, pid) != nullptr; });
    d.list(
        "programs", pat->p_first_program,
        [](auto& e, auto* p) { e.u("program_number", p->i_number, 16).pid("pid", p->i_pid); },
        [pat](auto& p) { return tabrix_pat_program_add(pat, p.i_number, p.i_pid) != nullptr; },
        [](const tabrix_pat_program_t& p) { return p.i_number != 0; });
}
template <>
inline tabrix_pat_t* new_table() {
    return tabrix_pat_new(0, 0, true);
}

// CAT: the conditional access descriptors of the transport stream.
template <class D, record<tabrix_cat_t> T>
void fields(D& d, T* cat) {
    uint8_t table_id = 0x01;
    d.head("CAT", table_id, -1).version(cat->i_version).current_next(cat->b_current_next);
    d.descriptors("descriptors", cat->p_first_descriptor, kMpeg);
}
template <>
inline tabrix_cat_t* new_table() {
    return tabrix_cat_new(0, true);
}

// PMT: one program's PCR PID, descriptors and elementary streams.
template <class D, record<tabrix_pmt_t> T>
void fields(D& d, T* pmt) {
    uint8_t table_id = 0x02;
    d.head("PMT", table_id, pmt->i_program_number).version(pmt->i_version).current_next(pmt->b_current_next);
    d.u("program_number", pmt->i_program_number, 16).pid("pcr_pid", pmt->i_pcr_pid);
    d.descriptors("descriptors", pmt->p_first_descriptor, kMpeg);
    d.list(
        "streams", pmt->p_first_es,
        [](auto& e, auto* es) {
            e.hex("stream_type", es->i_type, 2, 8).note([es] { return stream_type_name(es->i_type); });
            e.pid("pid", es->i_pid).descriptors("descriptors", es->p_first_descriptor, kMpeg);
        },
        [pmt](auto& es) { return adopt(tabrix_pmt_es_add(pmt, es.i_type, es.i_pid), es); });
}
template <>
inline tabrix_pmt_t* new_table() {
    return tabrix_pmt_new(0, 0, true, 0x1fff);
}

// ------------------------------------------------------------ DVB

// RST: running status updates of individual events.
template <class D, record<tabrix_rst_t> T>
void fields(D& d, T* rst) {
    uint8_t table_id = 0x71;
    d.head("RST", table_id, -1).null_field("version").null_field("current_next");
    d.list(
        "events", rst->p_first_event,
        [](auto& e, auto* ev) {
            e.u("transport_stream_id", ev->i_ts_id, 16)
                .u("original_network_id", ev->i_orig_network_id, 16)
                .u("service_id", ev->i_service_id, 16)
                .u("event_id", ev->i_event_id, 16)
                .u("running_status", ev->i_running_status, 3)
                .note([ev] { return running_status_name(ev->i_running_status); });
        },
        [rst](auto& ev) {
            return tabrix_rst_event_add(rst, ev.i_ts_id, ev.i_orig_network_id, ev.i_service_id, ev.i_event_id,
                                        ev.i_running_status) != nullptr;
        });
}
template <>
inline tabrix_rst_t* new_table() {
    return tabrix_rst_new();
}

// The NIT and the BAT, alike but for the name of their identifier: a
// descriptor loop, then the transport streams (add appends one:
// tabrix_nit_ts_add or tabrix_bat_ts_add).
template <class D, class T, class Id, class Add>
void network_fields(D& d, const char* name, T* t, const char* id_key, Id& id, Add add) {
    d.head(name, t->i_table_id, t->i_extension).version(t->i_version).current_next(t->b_current_next);
    d.u(id_key, id, 16);
    d.descriptors("descriptors", t->p_first_descriptor, kDvb);
    d.list(
        "transport_streams", t->p_first_ts,
        [](auto& e, auto* ts) {
            e.u("transport_stream_id", ts->i_ts_id, 16).u("original_network_id", ts->i_orig_network_id, 16);
            e.descriptors("descriptors", ts->p_first_descriptor, kDvb);
        },
        [add](auto& ts) { return adopt(add(ts.i_ts_id, ts.i_orig_network_id), ts); });
}

// NIT: one descriptor loop for the network, then the transport streams.
template <class D, record<tabrix_nit_t> T>
void fields(D& d, T* nit) {
    network_fields(d, "NIT", nit, "network_id", nit->i_network_id,
                   [nit](auto ts, auto onid) { return tabrix_nit_ts_add(nit, ts, onid); });
}
template <>
inline tabrix_nit_t* new_table() {
    return tabrix_nit_new(0x40, 0, 0, 0, true);
}

// SDT: the services of a transport stream.
template <class D, record<tabrix_sdt_t> T>
void fields(D& d, T* sdt) {
    d.head("SDT", sdt->i_table_id, sdt->i_extension).version(sdt->i_version).current_next(sdt->b_current_next);
    d.u("transport_stream_id", sdt->i_extension, 16).u("original_network_id", sdt->i_network_id, 16);
    d.list(
        "services", sdt->p_first_service,
        [](auto& e, auto* sv) {
            e.u("service_id", sv->i_service_id, 16)
                .flag("eit_schedule", sv->b_eit_schedule)
                .flag("eit_present_following", sv->b_eit_present)
                .u("running_status", sv->i_running_status, 3)
                .note([sv] { return running_status_name(sv->i_running_status); })
                .flag("free_ca_mode", sv->b_free_ca);
            e.descriptors("descriptors", sv->p_first_descriptor, kDvb);
        },
        [sdt](auto& sv) {
            return adopt(tabrix_sdt_service_add(sdt, sv.i_service_id, sv.b_eit_schedule, sv.b_eit_present,
                                                sv.i_running_status, sv.b_free_ca),
                         sv);
        });
}
template <>
inline tabrix_sdt_t* new_table() {
    return tabrix_sdt_new(0x42, 0, 0, true, 0);
}

// BAT: one descriptor loop for the bouquet, then the transport streams.
template <class D, record<tabrix_bat_t> T>
void fields(D& d, T* bat) {
    network_fields(d, "BAT", bat, "bouquet_id", bat->i_extension,
                   [bat](auto ts, auto onid) { return tabrix_bat_ts_add(bat, ts, onid); });
}
template <>
inline tabrix_bat_t* new_table() {
    return tabrix_bat_new(0x4a, 0, 0, true);
}

// EIT: the events of one service, present/following or schedule. The
// generator numbers the sections and sets segment_last_section_number;
// nvod_reference follows from the start time and running status, and
// complete from the sections a decoder saw.
template <class D, record<tabrix_eit_t> T>
void fields(D& d, T* eit) {
    d.head("EIT", eit->i_table_id, eit->i_extension).version(eit->i_version).current_next(eit->b_current_next);
    d.u("service_id", eit->i_extension, 16)
        .u("transport_stream_id", eit->i_ts_id, 16)
        .u("original_network_id", eit->i_network_id, 16)
        .computed("segment_last_section_number", eit->i_segment_last_section_number)
        .hex("last_table_id", eit->i_last_table_id, 2, 8);
    // Whether every section its headers announce was in; an incomplete
    // version comes again once they are.
    d.computed_flag("complete", eit->b_complete);
    if (!eit->b_complete) d.note([] { return "sections missing"; });
    // The broadcaster's split, as decoded: the last section, each
    // segment's segment_last_section_number and the section of every
    // event. A table given without "segments" is laid out by the generator
    // (three-hour segments by start time).
    bool fixed = eit->b_fixed_split;
    d.peek("segments", fixed);
    if constexpr (D::reading) eit->b_fixed_split = fixed;
    if (fixed) {
        d.u("last_section_number", eit->i_last_section_number, 8);
        unsigned segments = eit->i_last_section_number / 8u + 1;
        d.items_in("segments", eit->i_segment_last_section_numbers, segments,
                   [](auto& g, auto* last) { g.u("segment_last_section_number", *last, 8); });
    }
    d.list(
        "events", eit->p_first_event,
        [fixed](auto& e, auto* ev) {
            e.u("event_id", ev->i_event_id, 16).dvb_time("start_time", ev->i_start_time);
            if (fixed) e.u("section_number", ev->i_section_number, 8);
            e.bcd_duration("duration", ev->i_duration)
                .u("running_status", ev->i_running_status, 3)
                .note([ev] { return running_status_name(ev->i_running_status); })
                .flag("free_ca_mode", ev->b_free_ca)
                .computed_flag("nvod_reference", ev->b_nvod);
            e.descriptors("descriptors", ev->p_first_descriptor, kDvb);
        },
        [eit](auto& ev) {
            tabrix_eit_event_t* added = tabrix_eit_event_add(eit, ev.i_event_id, ev.i_start_time, ev.i_duration,
                                                             ev.i_running_status, ev.b_free_ca, 0);
            if (added) added->i_section_number = ev.i_section_number;
            return adopt(added, ev);
        });
}
template <>
inline tabrix_eit_t* new_table() {
    tabrix_eit_t* eit = tabrix_eit_new(0x4e, 0, 0, true, 0, 0, 0, 0x4e);
    if (eit) eit->b_complete = true;
    return eit;
}

// TDT and TOT: the UTC time, and for the TOT the local time offsets. The
// generator writes a TOT when there are descriptors, a TDT otherwise.
template <class D, record<tabrix_tot_t> T>
void fields(D& d, T* tot) {
    d.head(tot->i_table_id == 0x73 ? "TOT" : "TDT", tot->i_table_id, -1)
        .null_field("version")
        .null_field("current_next");
    d.dvb_time("utc_time", tot->i_utc_time);
    if (tot->i_table_id == 0x73) d.descriptors("descriptors", tot->p_first_descriptor, kDvb);
}
template <>
inline tabrix_tot_t* new_table() {
    return tabrix_tot_new(0x70, 0, 0, true, 0);
}

}  // namespace tabrix::registry
