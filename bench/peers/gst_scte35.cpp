// GStreamer's SCTE 35 parser through its public API, on single cues: the
// benchmark's peer, and the check that it and tabrix read the same fields.
#define GST_USE_UNSTABLE_API 1
#include <gst/gst.h>
#include <gst/mpegts/mpegts.h>
#include <tabrix/scte35.h>

#include <cstdio>

#include "compare/scte35_cues.h"

namespace bench {
namespace {

// Runs single SCTE 35 cues through GStreamer, either for its result alone or to compare that
// result with tabrix. Callers get a table of three functions from gst_scte35(), which starts
// GStreamer first; the two parsing functions rely on that and do no start-up of their own. Both
// wrap the cue in a section that owns its bytes, ask for the splice information and release the
// section. The comparing function decodes the cue with both libraries and gathers differing fields
// as text in a Diff, leaving splice events to event().
void init() {
    static const bool ready = [] {
        gst_init(nullptr, nullptr);
        gst_mpegts_initialize();
        return true;
    }();
    (void)ready;
}

// The section takes the bytes over and releases them with itself.
GstMpegtsSection* section(const uint8_t* p, size_t n) {
    // p stays the caller's, so the section gets a copy of its own, and a timed from_bytes()
    // includes that copy.
    return gst_mpegts_section_new(0x1fc, static_cast<guint8*>(g_memdup2(p, n)), n);
}

bool parse(GstMpegtsSection* s) {
    if (!s) return false;
    // The parsed structure belongs to the section, so the null test has to come before the unref.
    const bool ok = gst_mpegts_section_get_scte_sit(s) != nullptr;
    gst_mpegts_section_unref(s);
    return ok;
}

bool from_bytes(const uint8_t* p, size_t n) { return parse(section(p, n)); }

// g_base64_decode returns a fresh buffer, which goes straight into the section without the copy
// that section() makes; b must not be freed here.
bool from_base64(const char* text) {
    gsize n = 0;
    guchar* b = g_base64_decode(text, &n);
    return parse(gst_mpegts_section_new(0x1fc, b, n));
}

struct Diff {
    std::string out;
    template <class A, class B>
    void check(const char* what, A a, B b) {
        // The two libraries hold a field in different types, a gboolean against a bool for
        // instance, so both are widened before they are compared.
        if (static_cast<unsigned long long>(a) == static_cast<unsigned long long>(b)) return;
        char line[160];
        // The longest label has 29 characters and a 64-bit number at most 20 digits, so a line
        // needs at most 86 characters and fits.
        std::snprintf(line, sizeof line, "%s: gst %llu, tabrix %llu; ", what, static_cast<unsigned long long>(a),
                      static_cast<unsigned long long>(b));
        out += line;
    }
};

// Compares one event, with tabrix's flags deciding which fields count as present. insert is true
// for a splice_insert, which gives times as PTS, and false for a splice_schedule entry, which
// gives them as UTC.
void event(Diff& d, const GstMpegtsSCTESpliceEvent& g, const tabrix_scte35_event_t& e, bool insert) {
    d.check("splice_event_id", g.splice_event_id, e.i_splice_event_id);
    d.check("splice_event_cancel_indicator", g.splice_event_cancel_indicator, e.b_splice_event_cancel_indicator);
    // A cancelled event carries nothing after this indicator, so the remaining fields have no
    // values to compare.
    if (e.b_splice_event_cancel_indicator) return;
    d.check("out_of_network_indicator", g.out_of_network_indicator, e.b_out_of_network_indicator);
    d.check("program_splice_flag", g.program_splice_flag, e.b_program_splice_flag);
    d.check("duration_flag", g.duration_flag, e.b_duration_flag);
    if (insert) d.check("splice_immediate_flag", g.splice_immediate_flag, e.b_splice_immediate_flag);
    if (e.b_program_splice_flag && insert && !e.b_splice_immediate_flag) {
        d.check("time_specified_flag", g.program_splice_time_specified, e.splice_time.b_time_specified_flag);
        if (e.splice_time.b_time_specified_flag) d.check("pts_time", g.program_splice_time, e.splice_time.i_pts_time);
    }
    if (e.b_program_splice_flag && !insert) d.check("utc_splice_time", g.utc_splice_time, e.i_utc_splice_time);
    if (!e.b_program_splice_flag) {
        d.check("component_count", g.components ? g.components->len : 0, e.i_component_count);
        // Bounded by both counts: with 3 components against 2, the count is reported above and
        // only the first 2 pairs are read.
        for (guint i = 0; g.components && i < g.components->len && i < e.i_component_count; ++i) {
            const auto* c = static_cast<const GstMpegtsSCTESpliceComponent*>(g_ptr_array_index(g.components, i));
            const tabrix_scte35_component_t& t = e.p_components[i];
            d.check("component_tag", c->tag, t.i_component_tag);
            if (!insert) {
                d.check("component utc_splice_time", c->utc_splice_time, t.i_utc_splice_time);
            } else if (!e.b_splice_immediate_flag) {
                d.check("component time_specified_flag", c->splice_time_specified, t.splice_time.b_time_specified_flag);
                if (t.splice_time.b_time_specified_flag)
                    d.check("component pts_time", c->splice_time, t.splice_time.i_pts_time);
            }
        }
    }
    if (e.b_duration_flag) {
        d.check("auto_return", g.break_duration_auto_return, e.break_duration.b_auto_return);
        d.check("duration", g.break_duration, e.break_duration.i_duration);
    }
    d.check("unique_program_id", g.unique_program_id, e.i_unique_program_id);
    d.check("avail_num", g.avail_num, e.i_avail_num);
    d.check("avails_expected", g.avails_expected, e.i_avails_expected);
}

// Returns the differences, empty when there are none. An empty result with *refused set means that
// GStreamer gave no structure, so nothing was compared.
std::string agree(const uint8_t* p, size_t n, bool* refused) {
    init();
    *refused = false;
    tabrix_scte35_t* x = tabrix_scte35_decode(nullptr, p, n);
    // Leaves before the GStreamer section is made, so there is nothing to release yet.
    if (!x) return "tabrix refuses the cue";
    GstMpegtsSection* s = section(p, n);
    const GstMpegtsSCTESIT* sit = s ? gst_mpegts_section_get_scte_sit(s) : nullptr;
    Diff d;
    if (!sit) {
        *refused = true;
    } else {
        d.check("encrypted_packet", sit->encrypted_packet, x->b_encrypted_packet);
        d.check("encryption_algorithm", sit->encryption_algorithm, x->i_encryption_algorithm);
        d.check("pts_adjustment", sit->pts_adjustment, x->i_pts_adjustment);
        d.check("cw_index", sit->cw_index, x->i_cw_index);
        d.check("tier", sit->tier, x->i_tier);
        // (GStreamer gives 0 for a length not given, 0xfff on the wire)
        if (x->i_splice_command_length != 0xfff)
            d.check("splice_command_length", sit->splice_command_length, x->i_splice_command_length);
        const tabrix_scte35_command_t& c = x->splice_command;
        d.check("splice_command_type", sit->splice_command_type, c.i_splice_command_type);
        if (c.i_splice_command_type == TABRIX_SCTE35_TIME_SIGNAL) {
            d.check("time_specified_flag", sit->splice_time_specified, c.u.time_signal.splice_time.b_time_specified_flag);
            if (c.u.time_signal.splice_time.b_time_specified_flag)
                d.check("pts_time", sit->splice_time, c.u.time_signal.splice_time.i_pts_time);
        }
        const guint splices = sit->splices ? sit->splices->len : 0;
        if (c.i_splice_command_type == TABRIX_SCTE35_SPLICE_INSERT) {
            d.check("splice_insert events", splices, 1);
            // Any other number of events is already noted as a difference, and with none there
            // would be no element 0 to read.
            if (splices == 1)
                event(d, *static_cast<const GstMpegtsSCTESpliceEvent*>(g_ptr_array_index(sit->splices, 0)),
                      c.u.splice_insert, true);
        }
        if (c.i_splice_command_type == TABRIX_SCTE35_SPLICE_SCHEDULE) {
            d.check("splice_count", splices, c.u.splice_schedule.i_splice_count);
            for (guint i = 0; i < splices && i < c.u.splice_schedule.i_splice_count; ++i)
                event(d, *static_cast<const GstMpegtsSCTESpliceEvent*>(g_ptr_array_index(sit->splices, i)),
                      c.u.splice_schedule.p_events[i], false);
        }
        // A missing array counts as zero descriptors, which also keeps the loop below from
        // touching it.
        const guint descriptors = sit->descriptors ? sit->descriptors->len : 0;
        d.check("descriptors", descriptors, x->i_descriptor_count);
        for (guint i = 0; i < descriptors && i < x->i_descriptor_count; ++i) {
            const auto* g = static_cast<const GstMpegtsDescriptor*>(g_ptr_array_index(sit->descriptors, i));
            d.check("splice_descriptor_tag", g->tag, x->p_descriptors[i].i_splice_descriptor_tag);
            d.check("descriptor_length", g->length, x->p_descriptors[i].i_descriptor_length);
        }
    }
    // Released only now because sit and its events and descriptors live inside the section; the
    // text in d is a copy of its own.
    if (s) gst_mpegts_section_unref(s);
    tabrix_scte35_delete(x);
    return d.out;
}

const Scte35Gst kGst = {&from_bytes, &from_base64, &agree};

}  // namespace

// Starting GStreamer here keeps its set-up out of the first timed parse. The table is static, so
// the caller must not free it.
const Scte35Gst* gst_scte35() {
    init();
    return &kGst;
}

}  // namespace bench
