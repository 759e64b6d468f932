// The splice commands: splice_null, splice_schedule, splice_insert,
// time_signal, bandwidth_reservation and private_command, read and written.
#include "scte35/cue.h"

namespace tabrix::scte35 {
namespace {

// splice_time(): time_specified_flag, then 6 reserved bits and pts_time, or
// 7 reserved bits.
void parse_splice_time(Reader& r, tabrix_scte35_splice_time_t& t) {
    t.b_time_specified_flag = r.flag();
    if (t.b_time_specified_flag) {
        r.skip_bits(6);
        // 1 + 6 + 33 bits make 5 bytes and the short form makes 1, so the reader is back on a byte
        // boundary either way.
        t.i_pts_time = r.bits(33);
    } else {
        r.skip_bits(7);
        t.i_pts_time = 0;
    }
}
// Reserved bits are written as ones. With the flag clear, i_pts_time is ignored whatever it holds.
void write_splice_time(Writer& w, const tabrix_scte35_splice_time_t& t) {
    if (t.b_time_specified_flag)
        w.flag(true).ones(6).bits(33, t.i_pts_time);
    else
        w.flag(false).ones(7);
}

// Takes 1 + 6 + 33 bits, which is 5 bytes. The caller reads the flag that says whether this
// structure is present.
void parse_break_duration(Reader& r, tabrix_scte35_break_duration_t& b) {
    b.b_auto_return = r.flag();
    r.skip_bits(6);
    b.i_duration = r.bits(33);
}
void write_break_duration(Writer& w, const tabrix_scte35_break_duration_t& b) {
    w.flag(b.b_auto_return).ones(6).bits(33, b.i_duration);
}

// One event: splice_insert (insert) or an event of splice_schedule.
bool parse_event(Reader& r, tabrix_scte35_event_t& e, bool insert, Cue& cue) {
    const char* what = insert ? "splice_insert" : "splice_schedule event";
    e.i_splice_event_id = r.u32();
    e.b_splice_event_cancel_indicator = r.flag();
    r.skip_bits(7);
    // A cancelled event ends after its id and this byte. The reads above are not tested one by
    // one; fits() reports an overrun for them together.
    if (e.b_splice_event_cancel_indicator) return fits(cue, r, what);
    e.b_out_of_network_indicator = r.flag();
    e.b_program_splice_flag = r.flag();
    e.b_duration_flag = r.flag();
    // Both forms fill the byte begun by the three flags: two more flags and 3 reserved bits for
    // splice_insert, 5 reserved bits for a scheduled event.
    if (insert) {
        e.b_splice_immediate_flag = r.flag();
        e.b_event_id_compliance_flag = r.flag();
        r.skip_bits(3);
    } else {
        r.skip_bits(5);
    }
    // One time for the whole program, or a list with a time per component. An immediate
    // splice_insert has no time in either case.
    if (e.b_program_splice_flag) {
        if (!insert)
            e.i_utc_splice_time = r.u32();
        else if (!e.b_splice_immediate_flag)
            parse_splice_time(r, e.splice_time);
    } else {
        e.i_component_count = r.u8();
        // The smallest component is its tag alone (splice_insert, immediate).
        const size_t smallest = !insert ? 5 : e.b_splice_immediate_flag ? 1 : 2;
        // Tested before storage is taken, so a count that the bytes cannot back is refused early.
        // Ten timed splice_insert components need at least 20 bytes: a tag and a one-byte
        // splice_time apiece. In a schedule they need 50, for a tag and a 32-bit time.
        if (!r.has(e.i_component_count * smallest))
            return cue.fail("%s: component_count %u runs past the command (%zu bytes left)", what,
                            unsigned(e.i_component_count), r.remaining());
        e.p_components = cue.take_array<tabrix_scte35_component_t>(e.i_component_count);
        // take_array() also returns null for a count of 0, so the count has to tell an empty list
        // from exhausted memory.
        if (e.i_component_count && !e.p_components) return false;
        for (unsigned i = 0; i < e.i_component_count; ++i) {
            tabrix_scte35_component_t& c = e.p_components[i];
            // Fields that this form does not read, such as the time of an immediate splice, are
            // left zero.
            c = {};
            c.i_component_tag = r.u8();
            if (!insert)
                c.i_utc_splice_time = r.u32();
            else if (!e.b_splice_immediate_flag)
                parse_splice_time(r, c.splice_time);
        }
    }
    if (e.b_duration_flag) parse_break_duration(r, e.break_duration);
    e.i_unique_program_id = r.u16();
    e.i_avail_num = r.u8();
    e.i_avails_expected = r.u8();
    return fits(cue, r, what);
}

// Mirrors parse_event() field by field, so a change of layout has to be made in both. p_components
// must hold i_component_count entries unless the event is cancelled or has the program flag set.
void write_event(Writer& w, const tabrix_scte35_event_t& e, bool insert) {
    w.u32(e.i_splice_event_id).flag(e.b_splice_event_cancel_indicator).ones(7);
    // The parser stops at the same point, so a cancelled event is 5 bytes and its other fields are
    // not written.
    if (e.b_splice_event_cancel_indicator) return;
    w.flag(e.b_out_of_network_indicator).flag(e.b_program_splice_flag).flag(e.b_duration_flag);
    if (insert)
        w.flag(e.b_splice_immediate_flag).flag(e.b_event_id_compliance_flag).ones(3);
    else
        w.ones(5);
    if (e.b_program_splice_flag) {
        if (!insert)
            w.u32(e.i_utc_splice_time);
        else if (!e.b_splice_immediate_flag)
            write_splice_time(w, e.splice_time);
    } else {
        w.u8(e.i_component_count);
        for (unsigned i = 0; i < e.i_component_count; ++i) {
            const tabrix_scte35_component_t& c = e.p_components[i];
            w.u8(c.i_component_tag);
            if (!insert)
                w.u32(c.i_utc_splice_time);
            else if (!e.b_splice_immediate_flag)
                write_splice_time(w, c.splice_time);
        }
    }
    if (e.b_duration_flag) write_break_duration(w, e.break_duration);
    w.u16(e.i_unique_program_id).u8(e.i_avail_num).u8(e.i_avails_expected);
}

}  // namespace

// The caller sets i_splice_command_type beforehand, as it selects the union member that is filled.
// After false, cue holds the problem or has out_of_memory set.
bool parse_command(Reader& r, tabrix_scte35_command_t& c, Cue& cue) {
    switch (c.i_splice_command_type) {
    case TABRIX_SCTE35_SPLICE_NULL:
    case TABRIX_SCTE35_BANDWIDTH_RESERVATION:
        return true;
    case TABRIX_SCTE35_SPLICE_SCHEDULE: {
        auto& s = c.u.splice_schedule;
        s.i_splice_count = r.u8();
        // The smallest event is a cancelled one: 5 bytes.
        if (!r.has(size_t(s.i_splice_count) * 5))
            return cue.fail("splice_schedule: splice_count %u runs past the command (%zu bytes left)",
                            unsigned(s.i_splice_count), r.remaining());
        s.p_events = cue.take_array<tabrix_scte35_event_t>(s.i_splice_count);
        // An empty schedule is valid and leaves p_events null.
        if (s.i_splice_count && !s.p_events) return false;
        for (unsigned i = 0; i < s.i_splice_count; ++i) {
            s.p_events[i] = {};
            // The first event that does not fit ends the parse, with the reason already recorded
            // in cue.
            if (!parse_event(r, s.p_events[i], false, cue)) return false;
        }
        // With a count of 0 no event was parsed, so this is the one test that notices a missing
        // count byte.
        return fits(cue, r, "splice_schedule");
    }
    case TABRIX_SCTE35_SPLICE_INSERT:
        return parse_event(r, c.u.splice_insert, true, cue);
    case TABRIX_SCTE35_TIME_SIGNAL:
        parse_splice_time(r, c.u.time_signal.splice_time);
        return fits(cue, r, "time_signal");
    case TABRIX_SCTE35_PRIVATE_COMMAND: {
        auto& p = c.u.private_command;
        p.i_identifier = r.u32();
        // Must come before remaining() is used: what is left counts as private bytes only once the
        // identifier itself was there.
        if (!fits(cue, r, "private_command")) return false;
        p.i_private_length = uint16_t(r.remaining());
        p.p_private_byte = r.bytes(p.i_private_length);
        return true;
    }
    default:
        return true;  // kept raw by the caller
    }
}

// p_events must hold i_splice_count entries, and p_private_byte i_private_length bytes; neither is
// checked here.
void write_command(Writer& w, const tabrix_scte35_command_t& c) {
    switch (c.i_splice_command_type) {
    case TABRIX_SCTE35_SPLICE_SCHEDULE: {
        const auto& s = c.u.splice_schedule;
        w.u8(s.i_splice_count);
        for (unsigned i = 0; i < s.i_splice_count; ++i) write_event(w, s.p_events[i], false);
        break;
    }
    case TABRIX_SCTE35_SPLICE_INSERT:
        write_event(w, c.u.splice_insert, true);
        break;
    case TABRIX_SCTE35_TIME_SIGNAL:
        write_splice_time(w, c.u.time_signal.splice_time);
        break;
    case TABRIX_SCTE35_PRIVATE_COMMAND:
        w.u32(c.u.private_command.i_identifier);
        // With a length of 0 only the identifier is written and p_private_byte is not used, so it
        // may be null.
        if (c.u.private_command.i_private_length)
            w.bytes(c.u.private_command.p_private_byte, c.u.private_command.i_private_length);
        break;
    default:
        break;  // no fields (splice_null, bandwidth_reservation), or written raw by the caller
    }
}

}  // namespace tabrix::scte35
