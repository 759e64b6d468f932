// The splice information table as the dumper shows it: the cue decoded in
// full, its command as the object splice_command and each splice descriptor
// through its registry entry.
#include "registry/scte35.h"

#include <string>

#include "registry/describe.h"

namespace tabrix::registry {

void ticks_field(Obj& o, const char* key, uint64_t ticks) {
    // Seconds with six decimals, the zeros at the end dropped.
    std::string s = fixed_point(ticks * 100 / 9, 6);  // microseconds, 90 kHz ticks are 100/9 of them
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    o.u(key, ticks).note(s + " s");
}

void opt_flag(Obj& o, const char* key, bool present, bool value) {
    if (present)
        o.flag(key, value);
    else
        o.absent(key);
}

const char* scte35_device_restrictions_name(unsigned v) {
    switch (v & 3) {
    case 0: return "restrict group 0";
    case 1: return "restrict group 1";
    case 2: return "restrict group 2";
    default: return "none";
    }
}

namespace {

std::string upid_text(const tabrix_scte35_upid_t& u) {
    std::string s(256, '\0');
    size_t n = tabrix_scte35_upid_text(&u, s.data(), s.size());
    if (n >= s.size()) {
        s.assign(n + 1, '\0');
        n = tabrix_scte35_upid_text(&u, s.data(), s.size());
    }
    s.resize(n);
    return s;
}

void one_upid(Obj& o, const tabrix_scte35_upid_t& u) {
    const char* name = tabrix_scte35_upid_type_name(u.i_segmentation_upid_type);
    o.hex("segmentation_upid_type", u.i_segmentation_upid_type, 2)
        .note(name ? name : "reserved")
        .u("segmentation_upid_length", u.i_segmentation_upid_length)
        .text("segmentation_upid", upid_text(u))
        .bytes("segmentation_upid_raw", u.p_bytes, u.p_bytes ? u.i_segmentation_upid_length : 0);
}

void splice_time_field(Obj& o, const char* key, const tabrix_scte35_splice_time_t& t) {
    Obj s = o.obj(key);
    s.flag("time_specified_flag", t.b_time_specified_flag);
    if (t.b_time_specified_flag)
        ticks_field(s, "pts_time", t.i_pts_time);
    else
        s.absent("pts_time");
}

void utc_splice_time_field(Obj& o, uint32_t t) {
    o.u("utc_splice_time", t).note(gps_date(t) + ", GPS seconds");
}

// splice_insert (insert) or one event of a splice_schedule.
void event_fields(Obj& o, const tabrix_scte35_event_t& e, bool insert) {
    o.u("splice_event_id", e.i_splice_event_id)
        .flag("splice_event_cancel_indicator", e.b_splice_event_cancel_indicator);
    const bool on = !e.b_splice_event_cancel_indicator;
    const bool program = on && e.b_program_splice_flag;
    const bool immediate = insert && on && e.b_splice_immediate_flag;
    opt_flag(o, "out_of_network_indicator", on, e.b_out_of_network_indicator);
    opt_flag(o, "program_splice_flag", on, e.b_program_splice_flag);
    opt_flag(o, "duration_flag", on, e.b_duration_flag);
    if (insert) {
        opt_flag(o, "splice_immediate_flag", on, e.b_splice_immediate_flag);
        opt_flag(o, "event_id_compliance_flag", on, e.b_event_id_compliance_flag);
        if (program && !immediate)
            splice_time_field(o, "splice_time", e.splice_time);
        else
            o.absent("splice_time");
    } else if (program) {
        utc_splice_time_field(o, e.i_utc_splice_time);
    } else {
        o.absent("utc_splice_time");
    }
    if (on && !program) {
        o.u("component_count", e.i_component_count);
        Arr list = o.arr("components");
        for (unsigned i = 0; i < e.i_component_count && e.p_components; ++i) {
            const tabrix_scte35_component_t& c = e.p_components[i];
            Obj one = list.obj();
            one.u("component_tag", c.i_component_tag);
            if (!insert)
                utc_splice_time_field(one, c.i_utc_splice_time);
            else if (immediate)
                one.absent("splice_time");
            else
                splice_time_field(one, "splice_time", c.splice_time);
        }
    } else {
        o.absent("component_count").absent("components");
    }
    if (on && e.b_duration_flag) {
        Obj b = o.obj("break_duration");
        b.flag("auto_return", e.break_duration.b_auto_return);
        ticks_field(b, "duration", e.break_duration.i_duration);
    } else {
        o.absent("break_duration");
    }
    if (on)
        o.u("unique_program_id", e.i_unique_program_id)
            .u("avail_num", e.i_avail_num)
            .u("avails_expected", e.i_avails_expected);
    else
        o.absent("unique_program_id").absent("avail_num").absent("avails_expected");
}

void command_fields(Obj& o, const tabrix_scte35_command_t& c) {
    const char* name = tabrix_scte35_command_name(c.i_splice_command_type);
    o.hex("splice_command_type", c.i_splice_command_type, 2).note(name ? name : "reserved");
    if (c.b_decoded) {
        switch (c.i_splice_command_type) {
        case TABRIX_SCTE35_SPLICE_SCHEDULE: {
            o.u("splice_count", c.u.splice_schedule.i_splice_count);
            Arr events = o.arr("events");
            for (unsigned i = 0; i < c.u.splice_schedule.i_splice_count && c.u.splice_schedule.p_events; ++i) {
                Obj e = events.obj();
                event_fields(e, c.u.splice_schedule.p_events[i], false);
            }
            break;
        }
        case TABRIX_SCTE35_SPLICE_INSERT: event_fields(o, c.u.splice_insert, true); break;
        case TABRIX_SCTE35_TIME_SIGNAL: splice_time_field(o, "splice_time", c.u.time_signal.splice_time); break;
        case TABRIX_SCTE35_PRIVATE_COMMAND: {
            const auto& p = c.u.private_command;
            o.hex("identifier", p.i_identifier, 8).note(fourcc(p.i_identifier));
            o.bytes("private_byte", p.p_private_byte, p.p_private_byte ? p.i_private_length : 0);
            break;
        }
        default: break;  // splice_null, bandwidth_reservation: no field
        }
    }
    // The bytes of a command kept as received (a type without layout, or
    // bytes after its last field).
    if (c.b_raw)
        o.bytes("raw", c.p_raw, c.p_raw ? c.i_raw_length : 0);
    else
        o.absent("raw");
}

void splice_descriptors(Obj& o, const tabrix_scte35_t& x) {
    Arr list = o.arr("descriptors");
    for (unsigned i = 0; i < x.i_descriptor_count && x.p_descriptors; ++i) {
        const tabrix_scte35_descriptor_t& d = x.p_descriptors[i];
        const bool cuei = d.i_raw_length >= 4 && d.i_identifier == TABRIX_SCTE35_CUEI;
        const Descriptor* entry = cuei ? descriptor(d.i_splice_descriptor_tag, kSplice) : nullptr;
        Obj e = list.obj();
        e.node().style = Style::Descriptor;
        e.hex("tag", d.i_splice_descriptor_tag, 2)
            .plain("name", entry ? entry->name : "splice descriptor")
            .u("length", d.i_descriptor_length)
            .bytes("raw", d.p_raw, d.p_raw ? d.i_raw_length : 0);
        if (d.b_malformed || d.i_raw_length < 4) {
            e.null("decoded");
            continue;
        }
        Obj dec = e.obj("decoded");
        dec.hex("identifier", d.i_identifier, 8).note(fourcc(d.i_identifier));
        if (d.b_decoded && entry && entry->describe_splice) entry->describe_splice(&d, dec);
    }
}

}  // namespace

void upid_fields(Obj& o, const tabrix_scte35_upid_t& u) {
    one_upid(o, u);
    if (u.i_segmentation_upid_type != TABRIX_SCTE35_UPID_MID) {
        o.absent("segmentation_upids");
        return;
    }
    Arr list = o.arr("segmentation_upids");
    for (unsigned i = 0; i < u.i_count && u.p_upids; ++i) {
        Obj one = list.obj();
        one_upid(one, u.p_upids[i]);
    }
}

Node describe_splice_info(const tabrix_scte35_t* x, int pid) {
    Node n = table_node(uint16_t(pid < 0 ? 0 : pid), "splice_information_table", x->i_table_id, -1, -1, -1);
    if (pid < 0)
        for (auto& k : n.kids)
            if (k->key == "pid") k->kind = Kind::Null;
    Obj o(n);
    o.u("sap_type", x->i_sap_type).note(x->i_sap_type == 3 ? "not specified" : "")
        .u("protocol_version", x->i_protocol_version)
        .flag("encrypted_packet", x->b_encrypted_packet)
        .u("encryption_algorithm", x->i_encryption_algorithm);
    ticks_field(o, "pts_adjustment", x->i_pts_adjustment);
    o.u("cw_index", x->i_cw_index)
        .hex("tier", x->i_tier, 3)
        .note(x->i_tier == 0xfff ? "no tier" : "")
        .u("splice_command_length", x->i_splice_command_length)
        .note(x->i_splice_command_length == 0xfff ? "not given" : "");
    if (x->b_encrypted_packet) {
        o.absent("splice_command").absent("descriptor_loop_length").absent("descriptors");
        o.absent("alignment_stuffing");
        o.bytes("encrypted", x->p_encrypted, x->p_encrypted ? x->i_encrypted_length : 0);
        o.hex("e_crc_32", x->i_e_crc_32, 8);
        return n;
    }
    Obj c = o.obj("splice_command");
    command_fields(c, x->splice_command);
    o.u("descriptor_loop_length", x->i_descriptor_loop_length);
    splice_descriptors(o, *x);
    o.bytes("alignment_stuffing", x->p_alignment_stuffing,
            x->p_alignment_stuffing ? x->i_alignment_stuffing_length : 0);
    o.absent("encrypted").absent("e_crc_32");
    return n;
}

}  // namespace tabrix::registry
