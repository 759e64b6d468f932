// The splice information table as the dumper shows it: the cue decoded in
// full, its command as the object splice_command and each splice descriptor
// through its registry entry.
#include "registry/scte35.h"

#include <new>
#include <string>

#include "registry/describe.h"
#include "registry/fields.h"
#include "registry/table_fields.h"

namespace tabrix::registry {

// Multiplying before dividing keeps the precision, and the division rounds down: 90000 ticks are
// 1000000 microseconds, shown as "1 s", and 1 tick is 11 microseconds, "0.000011 s". The field
// itself keeps the tick count; the seconds are only its note.
void ticks_field(Obj& o, const char* key, uint64_t ticks) {
    // Seconds with six decimals, the zeros at the end dropped.
    std::string s = fixed_point(ticks * 100 / 9, 6);  // microseconds, 90 kHz ticks are 100/9 of them
    while (s.back() == '0') s.pop_back();
    // The loop above stops at the decimal point, so zeros of the whole part survive: "10.000000"
    // becomes "10", not "1".
    if (s.back() == '.') s.pop_back();
    o.u(key, ticks).note(s + " s");
}

// The key is added in both cases, so JSON records keep the same set of keys. When present is
// false, value is ignored.
void opt_flag(Obj& o, const char* key, bool present, bool value) {
    if (present)
        o.flag(key, value);
    else
        o.absent(key);
}

// Only the low two bits count, so any argument gets a name and the result is never null.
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
    // The returned count is taken as the length the text needs. A count equal to the buffer size
    // also leads to a second try, with one more byte of room: 300 means a buffer of 301, which is
    // then cut to 300.
    if (n >= s.size()) {
        s.assign(n + 1, '\0');
        n = tabrix_scte35_upid_text(&u, s.data(), s.size());
    }
    s.resize(n);
    return s;
}

// Writes one UPID without looking into nested ones, which upid_fields adds. An unknown type is
// noted as "reserved", and a null byte pointer gives an empty raw field whatever the length says.
void one_upid(Obj& o, const tabrix_scte35_upid_t& u) {
    const char* name = tabrix_scte35_upid_type_name(u.i_segmentation_upid_type);
    o.hex("segmentation_upid_type", u.i_segmentation_upid_type, 2)
        .note(name ? name : "reserved")
        .u("segmentation_upid_length", u.i_segmentation_upid_length)
        .text("segmentation_upid", upid_text(u))
        .bytes("segmentation_upid_raw", u.p_bytes, u.p_bytes ? u.i_segmentation_upid_length : 0);
}

template <class D, class T>
void splice_time_field(D& d, const char* key, T& t) {
    d.object(key, [&t](auto& s) {
        // The flag must be handled before the test below, because on input that test has to see
        // the value just read.
        s.flag("time_specified_flag", t.b_time_specified_flag);
        if (t.b_time_specified_flag)
            s.ticks("pts_time", t.i_pts_time, 33);
        else
            s.absent("pts_time");
    });
}

template <class D, class V>
void utc_splice_time_field(D& d, V& t) {
    // The note is passed as a callable, so the date is built from t when it is asked for.
    d.u("utc_splice_time", t, 32).note([&t] { return gps_date(t) + ", GPS seconds"; });
}

// splice_insert (insert) or one event of a splice_schedule. What a form
// carries follows from the flags before it.
template <class D, class E>
void event_fields(D& d, E& e, bool insert) {
    d.u("splice_event_id", e.i_splice_event_id, 32)
        .flag("splice_event_cancel_indicator", e.b_splice_event_cancel_indicator);
    // A cancelled event carries just its id and the cancel flag. Everything after this point is
    // then marked absent rather than left out, which keeps the keys the same for every event.
    const bool on = !e.b_splice_event_cancel_indicator;
    d.opt_flag("out_of_network_indicator", on, e.b_out_of_network_indicator);
    d.opt_flag("program_splice_flag", on, e.b_program_splice_flag);
    d.opt_flag("duration_flag", on, e.b_duration_flag);
    // The flags above must be handled before these conditions are formed, since on input they
    // decide which fields are looked for next.
    const bool program = on && e.b_program_splice_flag;
    if (insert) {
        d.opt_flag("splice_immediate_flag", on, e.b_splice_immediate_flag);
        d.opt_flag("event_id_compliance_flag", on, e.b_event_id_compliance_flag);
    }
    // A schedule never counts as immediate, whatever the flag holds, because that flag is handled
    // only for splice_insert.
    const bool immediate = insert && on && e.b_splice_immediate_flag;
    // Each form has its own time key: splice_time for an insert, utc_splice_time for a schedule.
    // An insert has a time here only when the whole program is spliced and not immediately.
    if (insert) {
        if (program && !immediate)
            splice_time_field(d, "splice_time", e.splice_time);
        else
            d.absent("splice_time");
    } else if (program) {
        utc_splice_time_field(d, e.i_utc_splice_time);
    } else {
        d.absent("utc_splice_time");
    }
    if (on && !program) {
        d.computed("component_count", e.i_component_count);
        // Without a program splice the time belongs to each component: a UTC time in a schedule,
        // none in an immediate insert, and otherwise a splice_time of its own.
        d.array("components", e.p_components, e.i_component_count, [insert, immediate](auto& one, auto* c) {
            one.u("component_tag", c->i_component_tag, 8);
            if (!insert)
                utc_splice_time_field(one, c->i_utc_splice_time);
            else if (immediate)
                one.absent("splice_time");
            else
                splice_time_field(one, "splice_time", c->splice_time);
        });
    } else {
        d.absent("component_count").absent("components");
    }
    if (on && e.b_duration_flag) {
        d.object("break_duration", [&e](auto& b) {
            b.flag("auto_return", e.break_duration.b_auto_return);
            b.ticks("duration", e.break_duration.i_duration, 33);
        });
    } else {
        d.absent("break_duration");
    }
    if (on)
        d.u("unique_program_id", e.i_unique_program_id, 16)
            .u("avail_num", e.i_avail_num, 8)
            .u("avails_expected", e.i_avails_expected, 8);
    else
        d.absent("unique_program_id").absent("avail_num").absent("avails_expected");
}

// The command: its fields when decoded, its bytes as received when kept
// raw (a type without layout, or bytes after its last field). On input,
// raw bytes are what is written, and the other keys are not read.
template <class D, class C>
void command_fields(D& d, C& c) {
    d.hex("splice_command_type", c.i_splice_command_type, 2, 8).note([&c] {
        const char* name = tabrix_scte35_command_name(c.i_splice_command_type);
        return std::string(name ? name : "reserved");
    });
    if constexpr (D::reading) {
        // The raw key comes last in the object, but whether it is there decides how all the others
        // are treated, so it is looked up ahead of its turn.
        d.peek("raw", c.b_raw);
        // On input exactly one of the two flags is set. The tests of them below are independent,
        // so a record to be written that has both shows its fields and its bytes.
        c.b_decoded = !c.b_raw;
        if (c.b_raw) d.rest_known();
    }
    if (c.b_decoded) {
        // The type picks which member of u is used, so it must be handled first.
        switch (c.i_splice_command_type) {
        case TABRIX_SCTE35_SPLICE_SCHEDULE: {
            auto& s = c.u.splice_schedule;
            d.computed("splice_count", s.i_splice_count);
            d.array("events", s.p_events, s.i_splice_count, [](auto& e, auto* ev) { event_fields(e, *ev, false); });
            break;
        }
        case TABRIX_SCTE35_SPLICE_INSERT: event_fields(d, c.u.splice_insert, true); break;
        case TABRIX_SCTE35_TIME_SIGNAL: splice_time_field(d, "splice_time", c.u.time_signal.splice_time); break;
        case TABRIX_SCTE35_PRIVATE_COMMAND: {
            auto& p = c.u.private_command;
            d.hex("identifier", p.i_identifier, 8, 32).note([&p] { return fourcc(p.i_identifier); });
            d.bytes("private_byte", p.p_private_byte, p.i_private_length);
            break;
        }
        default: break;  // splice_null, bandwidth_reservation: no field
        }
    }
    if (c.b_raw)
        d.bytes("raw", c.p_raw, c.i_raw_length);
    else
        d.absent("raw");
}

void splice_descriptors(Obj& o, const tabrix_scte35_t& x) {
    Arr list = o.arr("descriptors");
    // A count with a null array gives an empty list.
    for (unsigned i = 0; i < x.i_descriptor_count && x.p_descriptors; ++i) {
        const tabrix_scte35_descriptor_t& d = x.p_descriptors[i];
        // A tag has meaning only under its identifier, which takes the first 4 bytes. The registry
        // is therefore asked only for CUEI descriptors, and others get the generic name.
        const bool cuei = d.i_raw_length >= 4 && d.i_identifier == TABRIX_SCTE35_CUEI;
        const Descriptor* entry = cuei ? descriptor(d.i_splice_descriptor_tag, kSplice) : nullptr;
        Obj e = list.obj();
        // This style sends the object to text_descriptor, which looks for the keys filled in
        // below.
        e.node().style = Style::Descriptor;
        e.hex("tag", d.i_splice_descriptor_tag, 2)
            .plain("name", entry ? entry->name : "splice descriptor")
            .u("length", d.i_descriptor_length)
            .bytes("raw", d.p_raw, d.p_raw ? d.i_raw_length : 0);
        // With decoded null, the text form falls back to the raw bytes.
        if (d.b_malformed || d.i_raw_length < 4) {
            e.null("decoded");
            continue;
        }
        Obj dec = e.obj("decoded");
        dec.hex("identifier", d.i_identifier, 8).note(fourcc(d.i_identifier));
        // Without a decoded record and a matching printer, decoded holds the identifier alone.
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
    // Only a MID carries further UPIDs. They go through one_upid, not back through this function,
    // so the list is one level deep.
    Arr list = o.arr("segmentation_upids");
    for (unsigned i = 0; i < u.i_count && u.p_upids; ++i) {
        Obj one = list.obj();
        one_upid(one, u.p_upids[i]);
    }
}

namespace {

// The splice descriptors on input: each one's tag and raw bytes (the
// identifier first), written as they are.
void read_splice_descriptors(Reader& d, tabrix_scte35_t& x) {
    d.array("descriptors", x.p_descriptors, x.i_descriptor_count, [](Reader& e, tabrix_scte35_descriptor_t* sd) {
        e.u("tag", sd->i_splice_descriptor_tag, 8);
        // The name, length and decoded keys are accepted so that printed output can be read back,
        // but their contents are not used: tag and raw define the descriptor.
        e.known("name");
        e.known("length");
        e.known("decoded");
        e.bytes("raw", sd->p_raw, sd->i_raw_length);
        sd->b_raw = true;
        // The length is taken from the bytes actually read, so an edited raw field needs no
        // matching edit of the length.
        sd->i_descriptor_length = sd->i_raw_length;
        // The identifier is big-endian: bytes 43 55 45 49 give 0x43554549, "CUEI". With fewer than
        // 4 bytes it is left as it was.
        if (sd->i_raw_length >= 4 && sd->p_raw)
            sd->i_identifier = uint32_t(sd->p_raw[0]) << 24 | uint32_t(sd->p_raw[1]) << 16 |
                               uint32_t(sd->p_raw[2]) << 8 | sd->p_raw[3];
    });
}

// One description serves both directions, so a field added here is both printed and read. T is
// const when writing and mutable when reading.
template <class D, class T>
void splice_fields(D& d, T* x) {
    // This table has no version or current_next. Being null, they add nothing to the header line
    // of the text form.
    d.head("splice_information_table", x->i_table_id, -1).null_field("version").null_field("current_next");
    d.u("sap_type", x->i_sap_type, 2)
        .note([x] { return x->i_sap_type == 3 ? "not specified" : ""; })
        .u("protocol_version", x->i_protocol_version, 8)
        .flag("encrypted_packet", x->b_encrypted_packet)
        .u("encryption_algorithm", x->i_encryption_algorithm, 6);
    d.ticks("pts_adjustment", x->i_pts_adjustment, 33);
    d.u("cw_index", x->i_cw_index, 8)
        .hex("tier", x->i_tier, 3, 12)
        .note([x] { return x->i_tier == 0xfff ? "no tier" : ""; })
        .opt_u("splice_command_length", x->i_splice_command_length, 12)
        .note([x] { return x->i_splice_command_length == 0xfff ? "not given" : ""; });
    // In an encrypted packet the command and descriptors cannot be told apart, so they are marked
    // absent and the bytes are kept whole. The clear branch marks the two encrypted fields absent
    // in turn.
    if (x->b_encrypted_packet) {
        d.absent("splice_command").absent("descriptor_loop_length").absent("descriptors");
        d.absent("alignment_stuffing");
        d.bytes("encrypted", x->p_encrypted, x->i_encrypted_length);
        d.hex("e_crc_32", x->i_e_crc_32, 8, 32);
        return;
    }
    d.object("splice_command", [x](auto& c) { command_fields(c, x->splice_command); });
    d.computed("descriptor_loop_length", x->i_descriptor_loop_length);
    // The reading lambda takes auto& so that its body is compiled only for a Reader. When writing,
    // x points to a const record, which read_splice_descriptors does not accept.
    d.by_direction([x](Obj& o) { splice_descriptors(o, *x); }, [x](auto& r) { read_splice_descriptors(r, *x); });
    d.bytes("alignment_stuffing", x->p_alignment_stuffing, x->i_alignment_stuffing_length);
    d.absent("encrypted").absent("e_crc_32");
}

}  // namespace

void fields(Writer& d, const tabrix_scte35_t* cue) { splice_fields(d, cue); }
void fields(Reader& d, tabrix_scte35_t* cue) { splice_fields(d, cue); }

// A record of the compiler's: its arrays and bytes are the reader's.
template <>
tabrix_scte35_t* new_table() {
    // The braces zero every field, so only defaults other than zero are set below. The caller must
    // check for null, since a failed allocation does not throw.
    auto* x = new (std::nothrow) tabrix_scte35_t{};
    if (!x) return nullptr;
    x->i_table_id = 0xfc;
    // For sap_type and tier, zero would be a real value; 3 and 0xfff are the ones that
    // splice_fields notes as "not specified" and "no tier".
    x->i_sap_type = 3;
    x->i_tier = 0xfff;
    return x;
}
void discard_table(tabrix_scte35_t* cue) { delete cue; }

// A negative pid means that no PID is known.
Node describe_splice_info(const tabrix_scte35_t* x, int pid) {
    Node n;
    StreamSystem none;
    Writer w(n, uint16_t(pid < 0 ? 0 : pid), none);
    fields(w, x);
    // The Writer takes an unsigned PID, so 0 stands in during the build and the field is turned
    // into a null afterwards. JSON then shows null, and the text header leaves out the PID phrase.
    if (pid < 0)
        for (auto& k : n.kids)
            if (k->key == "pid") k->kind = Kind::Null;
    return n;
}

}  // namespace tabrix::registry
