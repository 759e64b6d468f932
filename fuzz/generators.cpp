// Every table generator on tables built from the input: the first byte picks
// a family of the table below, whose builder reads the header fields, the
// items and their descriptors from the rest (values kept within their field
// widths). The table is generated, packetized and pushed into the decoders
// of Families, which must hand back exactly one table: equal to the one
// built (the fields the generator writes; for a generator that leaves out
// what does not fit, a leading part of it) unless the generator reported
// that it could not carry everything, and generating the same bytes again.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz.h"
#include "support/families.h"

namespace {

using namespace tabrix::test;
using tabrix::fuzz::fail;
using tabrix::fuzz::same_sections;

// The input, read from the front; zeros once it runs out.
struct Source {
    // Points into the fuzzer's own buffer, which this struct does not own. It moves only while n
    // is above zero, so at the end of the input it is no longer dereferenced.
    const uint8_t* p;
    size_t n;
    // Reads big-endian, first byte highest: the bytes 0x12 0x34 give 0x1234 for take(2). If only
    // 0x12 is left, the missing byte counts as zero and the result is 0x1200.
    uint64_t take(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            v = v << 8 | (n ? *p : 0);
            if (n) ++p, --n;
        }
        return v;
    }
    uint8_t u8() { return uint8_t(take(1)); }
    uint16_t u16() { return uint16_t(take(2)); }
    // Uses up whole bytes and keeps the low bits: bits(13) takes two bytes, so 0xffff becomes
    // 0x1fff, and bits(33) takes five. n_bits has to stay below 64, because a shift by the full
    // width is undefined.
    uint64_t bits(int n_bits) { return take((n_bits + 7) / 8) & ((uint64_t(1) << n_bits) - 1); }
    bool flag() { return u8() & 1; }
    // A count below `limit`, small while little input is left.
    size_t count(size_t limit) { return n ? u16() % limit : 0; }
};

// The fields of a table that the generator writes, flattened.
using View = std::vector<uint64_t>;
// Each descriptor becomes its tag, its length and its bytes, and the list closes with a value that
// no byte can have. Tag 0x52 with body 01 02 gives 0x52, 2, 1, 2, 0x100, and an empty list gives
// just 0x100. The end mark stops two neighbouring lists from comparing equal when a descriptor has
// moved from one to the other.
void add(View& v, const tabrix_descriptor_t* d) {
    for (; d; d = d->p_next) {
        v.push_back(d->i_tag);
        v.push_back(d->i_length);
        v.insert(v.end(), d->p_data, d->p_data + d->i_length);
    }
    v.push_back(0x100);  // end of a list
}

// Descriptors from the input through an adder, at most `most` of them,
// with bodies of up to `longest` bytes.
template <class Add>
void descriptors(Source& in, Add&& add_one, size_t most = 4, uint8_t longest = 255) {
    // Yields 0 to `most` descriptors. Once the input is used up count() returns 0, so items built
    // after that point have no descriptors.
    for (size_t k = in.count(most + 1); k > 0; --k) {
        const uint8_t tag = in.u8();
        // The modulus is longest + 1, so `longest` itself can occur. With the default 255 it is
        // 256 and the length byte passes unchanged, up to the full size of `body`.
        const uint8_t len = uint8_t(in.u8() % (size_t(longest) + 1));
        uint8_t body[255] = {};
        for (uint8_t i = 0; i < len; ++i) body[i] = in.u8();
        add_one(tag, len, body);
    }
}

// Programs per section of the PAT being generated (0: as many as fit).
int g_programs_per_section;

// One family's way through the target. `build` makes a table from the input, or null when there is
// nothing to test; `view` flattens a table so that the built and the delivered one can be
// compared. Tables travel as void*, so the functions of a row must all agree on the same record
// type.
struct Row {
    const char* family;
    void* (*build)(Source&);
    View (*view)(const void*);
    bool leaves_out_silently;  // a leading part comes back when the rest does not fit
    // The generator call where it takes more than the table (null: the family's).
    tabrix_psi_section_t* (*generate)(tabrix_t*, void*) = nullptr;
};

// The cast is unchecked: T has to be the type that the row's own `build` returns and that its
// family's decoder delivers.
template <class T>
const T& as(const void* p) {
    return *static_cast<const T*>(p);
}

// The first input byte modulo the ten rows picks one, so 13 picks index 3, RST. Reordering or
// inserting rows changes what a saved input builds. The names are looked up in the registry and
// have to match it.
const Row kRows[] = {
    {"PAT",
     [](Source& in) -> void* {
         auto* t = tabrix_pat_new(in.u16(), uint8_t(in.bits(5)), in.flag());
         // Kept in a global because the generate call receives only the handle and the table. Both
         // generations of one input read the same value, without which their bytes could not be
         // expected to match.
         g_programs_per_section = in.u8() % 4;  // a few: a table of many sections
         for (size_t k = in.count(1200); k > 0; --k) tabrix_pat_program_add(t, in.u16(), uint16_t(in.bits(13)));
         return t;
     },
     [](const void* p) {
         auto& t = as<tabrix_pat_t>(p);
         View v{t.i_ts_id, t.i_version, t.b_current_next};
         for (auto* e = t.p_first_program; e; e = e->p_next) v.insert(v.end(), {e->i_number, e->i_pid});
         return v;
     },
     false,
     [](tabrix_t* h, void* t) {
         return tabrix_pat_sections_generate(h, static_cast<tabrix_pat_t*>(t), g_programs_per_section);
     }},
    {"PMT",
     [](Source& in) -> void* {
         auto* t = tabrix_pmt_new(in.u16(), uint8_t(in.bits(5)), in.flag(), uint16_t(in.bits(13)));
         descriptors(in, [&](uint8_t tag, uint8_t len, const uint8_t* b) { tabrix_pmt_descriptor_add(t, tag, len, b); }, 8);
         for (size_t k = in.count(40); k > 0; --k) {
             // One stream can get six descriptors of 257 bytes with their headers, 1542 bytes in
             // all, which is more than the 1024 bytes of a PMT section. The generator then has to
             // report an error if it drops anything, since this row does not accept a silently
             // shortened table.
             tabrix_pmt_es_t* es = tabrix_pmt_es_add(t, in.u8(), uint16_t(in.bits(13)));
             descriptors(in, [&](uint8_t tag, uint8_t len, const uint8_t* b) { tabrix_pmt_es_descriptor_add(es, tag, len, b); }, 6);
         }
         return t;
     },
     [](const void* p) {
         auto& t = as<tabrix_pmt_t>(p);
         View v{t.i_program_number, t.i_version, t.b_current_next, t.i_pcr_pid};
         add(v, t.p_first_descriptor);
         for (auto* e = t.p_first_es; e; e = e->p_next) {
             v.insert(v.end(), {e->i_type, e->i_pid});
             add(v, e->p_first_descriptor);
         }
         return v;
     },
     false},
    {"CAT",
     [](Source& in) -> void* {
         auto* t = tabrix_cat_new(uint8_t(in.bits(5)), in.flag());
         descriptors(in, [&](uint8_t tag, uint8_t len, const uint8_t* b) { tabrix_cat_descriptor_add(t, tag, len, b); }, 12);
         return t;
     },
     [](const void* p) {
         auto& t = as<tabrix_cat_t>(p);
         View v{t.i_version, t.b_current_next};
         add(v, t.p_first_descriptor);
         return v;
     },
     false},
    {"RST",
     [](Source& in) -> void* {
         auto* t = tabrix_rst_new();
         // Up to 199 events of 9 bytes make 1791 bytes, beyond the 1021 that a section_length
         // allows here. This is the case in which the row accepts a leading part of the events.
         for (size_t k = in.count(200); k > 0; --k)
             tabrix_rst_event_add(t, in.u16(), in.u16(), in.u16(), in.u16(), uint8_t(in.bits(3)));
         return t;
     },
     [](const void* p) {
         View v;
         for (auto* e = as<tabrix_rst_t>(p).p_first_event; e; e = e->p_next)
             v.insert(v.end(), {e->i_ts_id, e->i_orig_network_id, e->i_service_id, e->i_event_id, e->i_running_status});
         return v;
     },
     true},
    {"NIT",
     [](Source& in) -> void* {
         const uint8_t id = in.flag() ? 0x41 : 0x40;
         const uint16_t network = in.u16();
         // The network number is passed twice, as table_id_extension and as network id, because a
         // NIT carries it in the extension field. The view therefore compares only i_network_id.
         auto* t = tabrix_nit_new(id, network, network, uint8_t(in.bits(5)), in.flag());
         descriptors(in, [&](uint8_t tag, uint8_t len, const uint8_t* b) { tabrix_nit_descriptor_add(t, tag, len, b); }, 6);
         for (size_t k = in.count(60); k > 0; --k) {
             tabrix_nit_ts_t* ts = tabrix_nit_ts_add(t, in.u16(), in.u16());
             descriptors(in, [&](uint8_t tag, uint8_t len, const uint8_t* b) { tabrix_nit_ts_descriptor_add(ts, tag, len, b); }, 6);
         }
         return t;
     },
     [](const void* p) {
         auto& t = as<tabrix_nit_t>(p);
         View v{t.i_table_id, t.i_network_id, t.i_version, t.b_current_next};
         add(v, t.p_first_descriptor);
         for (auto* e = t.p_first_ts; e; e = e->p_next) {
             v.insert(v.end(), {e->i_ts_id, e->i_orig_network_id});
             add(v, e->p_first_descriptor);
         }
         return v;
     },
     false},
    {"SDT",
     [](Source& in) -> void* {
         auto* t = tabrix_sdt_new(0x42, in.u16(), uint8_t(in.bits(5)), in.flag(), in.u16());
         for (size_t k = in.count(60); k > 0; --k) {
             tabrix_sdt_service_t* s = tabrix_sdt_service_add(t, in.u16(), in.flag(), in.flag(), uint8_t(in.bits(3)), in.flag());
             descriptors(in, [&](uint8_t tag, uint8_t len, const uint8_t* b) { tabrix_sdt_service_descriptor_add(s, tag, len, b); }, 6);
         }
         return t;
     },
     [](const void* p) {
         auto& t = as<tabrix_sdt_t>(p);
         // The table_id is left out since `build` fixes it at 0x42. The BAT row does the same with
         // 0x4a.
         View v{t.i_extension, t.i_version, t.b_current_next, t.i_network_id};
         for (auto* s = t.p_first_service; s; s = s->p_next) {
             v.insert(v.end(), {s->i_service_id, s->b_eit_schedule, s->b_eit_present, s->i_running_status, s->b_free_ca});
             add(v, s->p_first_descriptor);
         }
         return v;
     },
     false},
    {"BAT",
     [](Source& in) -> void* {
         auto* t = tabrix_bat_new(0x4a, in.u16(), uint8_t(in.bits(5)), in.flag());
         descriptors(in, [&](uint8_t tag, uint8_t len, const uint8_t* b) { tabrix_bat_bouquet_descriptor_add(t, tag, len, b); }, 6);
         for (size_t k = in.count(60); k > 0; --k) {
             tabrix_bat_ts_t* ts = tabrix_bat_ts_add(t, in.u16(), in.u16());
             descriptors(in, [&](uint8_t tag, uint8_t len, const uint8_t* b) { tabrix_bat_ts_descriptor_add(ts, tag, len, b); }, 6);
         }
         return t;
     },
     [](const void* p) {
         auto& t = as<tabrix_bat_t>(p);
         View v{t.i_extension, t.i_version, t.b_current_next};
         add(v, t.p_first_descriptor);
         for (auto* e = t.p_first_ts; e; e = e->p_next) {
             v.insert(v.end(), {e->i_ts_id, e->i_orig_network_id});
             add(v, e->p_first_descriptor);
         }
         return v;
     },
     false},
    {"EIT",
     [](Source& in) -> void* {
         // 0x22 is 34, so the result covers 0x4e to 0x6f, the whole EIT range: a byte of 33 gives
         // 0x6f and 34 wraps round to 0x4e.
         const uint8_t id = uint8_t(0x4e + in.u8() % 0x22);
         auto* t = tabrix_eit_new(id, in.u16(), uint8_t(in.bits(5)), in.flag(), in.u16(), in.u16(), 0, in.u8());
         for (size_t k = in.count(80); k > 0; --k) {
             // One byte value in eight makes an NVOD event, which is added without a start time or
             // running status. Zero is among them, so when the input runs out the remaining events
             // all become NVOD events with id 0, duration 0 and no descriptors.
             tabrix_eit_event_t* e = in.u8() % 8 == 0
                                         ? tabrix_eit_nvod_event_add(t, in.u16(), uint32_t(in.bits(24)), in.flag(), 0)
                                         : tabrix_eit_event_add(t, in.u16(), in.bits(40), uint32_t(in.bits(24)),
                                                                uint8_t(in.bits(3)), in.flag(), 0);
             descriptors(in, [&](uint8_t tag, uint8_t len, const uint8_t* b) { tabrix_eit_event_descriptor_add(e, tag, len, b); }, 20);
         }
         return t;
     },
     [](const void* p) {
         auto& t = as<tabrix_eit_t>(p);
         View v{t.i_table_id, t.i_extension, t.i_version, t.b_current_next, t.i_ts_id, t.i_network_id, t.i_last_table_id};
         // The events in any order: the generator lays a table's events out
         // by start time, so they come back in the order it wrote them.
         std::vector<View> events;
         for (auto* e = t.p_first_event; e; e = e->p_next) {
             View ev{e->i_event_id, e->i_start_time, e->i_duration, e->i_running_status, e->b_free_ca};
             add(ev, e->p_first_descriptor);
             events.push_back(std::move(ev));
         }
         // Both the built and the delivered table pass through this sort, so any fixed order would
         // do. Events that compare equal are identical in every value, so their relative order
         // does not matter, while a lost or doubled event still shows in the length.
         std::sort(events.begin(), events.end());
         for (const View& ev : events) v.insert(v.end(), ev.begin(), ev.end());
         return v;
     },
     false},
    {"TDT/TOT",
     [](Source& in) -> void* {
         // Only the TOT id 0x73 is built, as a TDT has no room for descriptors. The 40 bits of
         // time are arbitrary and need not form a valid date or BCD digits.
         auto* t = tabrix_tot_new(0x73, 0, 0, true, in.bits(40));
         descriptors(in, [&](uint8_t tag, uint8_t len, const uint8_t* b) { tabrix_tot_descriptor_add(t, tag, len, b); }, 20);
         return t;
     },
     [](const void* p) {
         auto& t = as<tabrix_tot_t>(p);
         View v{t.i_utc_time};
         add(v, t.p_first_descriptor);
         return v;
     },
     false},
    {"splice info",
     [](Source& in) -> void* {
         // A cue of a command and splice descriptors from the input, made
         // into a record of the library's through its bytes.
         tabrix_scte35_t x{};
         x.i_table_id = 0xfc;
         x.i_sap_type = uint8_t(in.bits(2));
         x.i_pts_adjustment = in.bits(33);
         x.i_cw_index = in.u8();
         x.i_tier = uint16_t(in.bits(12));
         // SCTE 35 keeps 0xfff for a command length that is not stated, so both header forms are
         // tried.
         x.i_splice_command_length = in.flag() ? 0xfff : 0;
         tabrix_scte35_command_t& c = x.splice_command;
         c.i_splice_command_type = in.u8();
         c.b_decoded = true;
         uint8_t raw[64];
         if (c.i_splice_command_type == TABRIX_SCTE35_TIME_SIGNAL) {
             c.u.time_signal.splice_time.b_time_specified_flag = in.flag();
             // Read even when the flag is clear, so the bytes used do not depend on it.
             c.u.time_signal.splice_time.i_pts_time = in.bits(33);
         } else if (c.i_splice_command_type != TABRIX_SCTE35_SPLICE_NULL &&
                    c.i_splice_command_type != TABRIX_SCTE35_BANDWIDTH_RESERVATION) {
             // Every other command type gets 0 to 63 arbitrary bytes as its body. These may not
             // parse as that command, in which case the decode at the end can return null and the
             // input is dropped.
             c.b_raw = true;
             c.i_raw_length = uint16_t(in.count(sizeof raw));
             for (size_t i = 0; i < c.i_raw_length; ++i) raw[i] = in.u8();
             c.p_raw = raw;
         }
         tabrix_scte35_descriptor_t d[4]{};
         uint8_t bodies[4][64];
         // Gives 0 to 4, matching the four slots of `d` and `bodies`. Each body is likewise at
         // most 63 bytes, within its 64.
         x.i_descriptor_count = uint16_t(in.count(5));
         for (size_t k = 0; k < x.i_descriptor_count; ++k) {
             d[k].i_splice_descriptor_tag = in.u8();
             d[k].b_raw = true;
             d[k].i_raw_length = uint8_t(in.count(sizeof bodies[k]));
             for (size_t i = 0; i < d[k].i_raw_length; ++i) bodies[k][i] = in.u8();
             d[k].p_raw = bodies[k];
         }
         x.p_descriptors = d;
         uint8_t bytes[TABRIX_SCTE35_SECTION_MAX];
         const size_t n = tabrix_scte35_generate(nullptr, &x, bytes, sizeof bytes);
         // x points into arrays on this stack frame, so it cannot be handed out itself. The record
         // returned is the one decoded from its bytes, and null ends the run before anything else
         // is allocated.
         return n ? tabrix_scte35_decode(nullptr, bytes, n) : nullptr;
     },
     [](const void* p) {
         // What the generator writes: the section's bytes.
         uint8_t bytes[TABRIX_SCTE35_SECTION_MAX];
         const size_t n = tabrix_scte35_generate(nullptr, &as<tabrix_scte35_t>(p), bytes, sizeof bytes);
         return View(bytes, bytes + n);
     },
     false},
};

size_t g_errors;
// Only errors are counted, because they are what excuses a delivered table from being equal to the
// built one.
void count_errors(tabrix_t* h, tabrix_msg_level_t level, const char* text) {
    tabrix::fuzz::check_message(h, level, text);
    if (level == TABRIX_MSG_ERROR) ++g_errors;
}

}  // namespace

// Every family of the registry that has a generator has its row.
bool every_generator_has_a_row() {
    // Rows and families are matched by the address of the registry entry. A generator added to the
    // registry without a row here makes the target trap on its first input.
    for (const Family& f : tabrix::registry::families()) {
        bool found = false;
        for (const Row& row : kRows) found = found || family(row.family) == &f;
        if (f.generate && !found) return false;
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool complete = every_generator_has_a_row();
    if (!complete) fail();
    if (size < 1) return 0;
    const Row& row = kRows[data[0] % (sizeof kRows / sizeof kRows[0])];
    const Family& f = *family(row.family);
    Source in{data + 1, size - 1};
    void* built = row.build(in);
    if (!built) return 0;
    tabrix_t* h = tabrix_new(&count_errors, TABRIX_MSG_ERROR);
    // Reset for each input, since the counter outlives the call in the fuzzer's process.
    g_errors = 0;
    auto generate = row.generate ? row.generate : f.generate;
    // A family may have a test for tables it cannot generate. If that says no, or the generator
    // returns null, all the checks are skipped and only the clean-up runs.
    tabrix_psi_section_t* first = f.generable && !f.generable(built) ? nullptr : generate(h, built);
    // Saved now because the callback below generates on the same handle and may raise the counter
    // again. Only errors of the first generation may relax the comparison.
    const size_t errors = g_errors;
    if (first) {
        const View expected = row.view(built);
        size_t back = 0;
        Families again([&](const Delivery& d) {
            ++back;
            if (d.by.family != &f) fail();
            const View got = row.view(d.table);
            if (errors == 0) {
                // The size test comes first and keeps std::equal from running past the end of
                // `expected`. For RST, 199 built events flatten to 995 values; if 100 come back,
                // their 500 values must equal the first 500.
                if (row.leaves_out_silently ? got.size() > expected.size() || !std::equal(got.begin(), got.end(), expected.begin())
                                            : got != expected)
                    fail();
            }
            tabrix_psi_section_t* second = generate(h, d.table);
            // Holds even when errors were reported: what did come back has to generate the same
            // sections. A null second list also fails, as `first` is not null here.
            if (!same_sections(first, second)) fail();
            tabrix_DeletePSISections(second);
        });
        uint16_t pid = f.direct() ? f.pid : dump_pid(first->i_table_id);
        // A PMT decoder has to be told its program before the sections arrive. The cast relies on
        // PMT being the only family here that attaches by programs.
        if (f.attach_by == Attach::programs) {
            const uint16_t program = static_cast<tabrix_pmt_t*>(built)->i_program_number;
            pid = pmt_pid(program);
            again.program(pid, program);
        }
        again.send(pid, first);
        // (a PAT without programs is never delivered)
        const bool empty_pat = &f == family("PAT") && !static_cast<tabrix_pat_t*>(built)->p_first_program;
        // `back` is read straight after send(), so the delivery has to happen inside that call.
        // Two deliveries fail just as none does.
        if (back != (empty_pat ? 0u : 1u)) fail();
        // `first` has to live until here, as the callback compares against it during send().
        tabrix_DeletePSISections(first);
    }
    f.destroy(built);
    tabrix_delete(h);
    return 0;
}
