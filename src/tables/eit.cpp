// EIT: event_information_section, table_id 0x4e to 0x6f, one subtable per
// (table_id, service_id) under the demultiplexer.
//
// Body: transport_stream_id (16), original_network_id (16),
// segment_last_section_number (8), last_table_id (8), then event entries:
// event_id (16), start_time (40), duration (24), running_status (3),
// free_CA_mode (1), descriptors_loop_length (12) and the descriptors.
//
// Schedule subtables are sent in segments of 8 section numbers, each filled
// only up to its segment_last_section_number, so the section numbers have
// gaps. A table is complete once its last section has been seen and either
// the carousel has come round to where collection began (at the last
// section when it began at section 0, else when the first section collected
// comes back or the one before it arrives) or every segment holds all its
// sections.
//
// A table found complete by the carousel rule may still lack sections (lost
// in the first pass); it is delivered with b_complete false, and its
// sections are kept: once repetitions of the version have brought in every
// section the headers announce, it is delivered again, complete.
//
// The decoder records the split (each event's section_number, each
// segment's segment_last_section_number, last_section_number) and marks it
// fixed; the generator keeps a fixed split, and otherwise lays a schedule
// into its segments of three hours and a present/following table into its
// sections 0 and 1 (the rules in tabrix/tables/eit.h).
#include <tabrix/tables/eit.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>

#include "tables/gather.h"
#include "tables/table.h"

namespace {

using namespace tabrix;
using tabrix::gather::Key;

constexpr size_t kEventHeader = 12;
constexpr size_t kFixedBody = 6;      // transport_stream_id .. last_table_id
constexpr int kSectionSize = 4094;    // the whole section, CRC_32 included
constexpr size_t kBodyEnd = 4090;     // where the CRC_32 of a full section begins
constexpr size_t kFirstEvent = 14;    // where the first event of a section begins
// A fixed split keeps a broadcaster's sections up to the largest that
// EN 300 468 allows an EIT (section_length 4093).
constexpr int kFixedSectionSize = 4096;
constexpr size_t kFixedBodyEnd = 4092;
constexpr unsigned kSegments = 32;           // of a schedule table, three hours each
constexpr unsigned kSectionsPerSegment = 8;

// The sections collected so far, by number (bit n % 8 of byte n / 8 for
// section n: one byte a segment of 8 sections), with the
// segment_last_section_number of the first one collected in each segment
// (the segment's lowest-numbered section; meaningful where the segment has
// a section). Kept as sections are collected, so that finding a table
// complete never walks its list.
struct Collected {
    std::array<uint8_t, 32> present;
    std::array<uint8_t, 32> segment_last;

    bool has(unsigned n) const { return present[n / 8] >> (n % 8) & 1; }

    void note(const tabrix_psi_section_t& s) {
        const unsigned n = s.i_number, segment = n / 8, bit = n % 8;
        // The segment's first section so far, or the one it replaces.
        if (!(present[segment] & ((1u << bit) - 1))) {
            Reader r = table::payload(&s);
            r.skip(4);
            segment_last[segment] = r.has(1) ? r.u8() : uint8_t(n);
        }
        present[segment] = uint8_t(present[segment] | 1u << bit);
    }

    // Every segment up to the last section holds its sections from its
    // first one to its segment_last_section_number (kept within the segment
    // and the table).
    bool segments_complete(unsigned last) const {
        for (unsigned first = 0; first <= last; first += 8) {
            const unsigned segment = first / 8;
            if (!present[segment]) return false;
            unsigned end = std::max(unsigned(segment_last[segment]), first);
            end = std::min({end, first + 7, last});
            for (unsigned n = first; n <= end; ++n)
                if (!has(n)) return false;
        }
        return true;
    }
};

struct EitFamily {
    TABRIX_FAMILY_RECORD(tabrix_eit_t, tabrix_eit_decoder_t, eit);
    using Collected = ::Collected;
    static constexpr gather::Messages messages{
        .name = "EIT decoder",
        .no_such = "derozavid error (EIT Decoder): No such EIT decoder (table_id == 0x%02x,extension == 0x%02x)",
    };
    static constexpr gather::Rules rules{.discontinuity = gather::Discontinuity::transport,
                                         .missing_record = gather::MissingRecord::unchecked};
    static constexpr gather::TableIds table_ids{.main = 0x4e, .last = 0x6f};
    static constexpr std::array<Key<table_t>, 3> keys{{
        gather::key_extension<table_t>(
            "derozavid error (%s): 'service_id' differs whereas no TS discontinuity has occurred"),
        gather::key_version<table_t>(
            "derozavid error (%s): 'version_number' differs whereas no discontinuity has occurred"),
        gather::key_last_section<table_t>(),
    }};

    // The decoder notes where collection begins.
    static table_t* create(decoder_t& d, const tabrix_psi_section_t& s) {
        d.i_first_received_section_number = s.i_number;
        Reader r = table::payload(&s);
        const uint16_t ts_id = r.u16();
        const uint16_t network_id = r.u16();
        const uint8_t segment_last = r.u8();
        const uint8_t last_table_id = r.u8();
        return tabrix_eit_new(s.i_table_id, s.i_extension, s.i_version, s.b_current_next, ts_id, network_id,
                              segment_last, last_table_id);
    }
    // Segment-aware completion, once the last section has been seen: at the
    // last section when collection began at section 0; otherwise when the
    // carousel is back where collection began (its first section arrives
    // again, replacing the stored copy, or the one before it arrives); or
    // as soon as every segment holds all its sections.
    static bool complete(decoder_t& d, const Collected& got, const tabrix_psi_section_t& s, bool replaced) {
        const uint8_t first = d.i_first_received_section_number;
        const uint8_t last = d.head.i_last_section_number;
        if (first == 0 && s.i_number == last) return true;
        if (!got.has(last)) return false;
        if (first == 0 ? s.i_number == last : (s.i_number == first && replaced) || s.i_number == uint8_t(first - 1))
            return true;
        return got.segments_complete(last);
    }
    // Every section the collected headers announce is in: each segment up
    // to last_section_number holds its sections from its first one to its
    // segment_last_section_number (the sections past it in a segment are
    // never sent, as in a sparse schedule; the first section of a segment
    // always is).
    static bool all_announced(const decoder_t& d, const Collected& got) {
        const uint8_t last = d.head.i_last_section_number;
        return got.has(last) && got.segments_complete(last);
    }
    static constexpr bool table_t::*complete_flag = &table_t::b_complete;
    static bool decode(tabrix_t*, table_t* t, tabrix_psi_section_t* s) {
        tabrix_eit_sections_decode(t, s);
        return true;
    }
    static void destroy(table_t* t) { tabrix_eit_delete(t); }
    static void clear_lists(table_t& t) { t.p_first_event = nullptr; }
};

using Engine = gather::Engine<EitFamily>;
constexpr const char* kGenerator = "EIT generator";

// An event, not linked yet; b_nvod is set when bits 31-12 of the start time
// are all ones (bits 39-32 are not looked at) and the running status is
// "undefined", which makes it an NVOD reference event. Null on out of memory.
tabrix_eit_event_t* new_event(Carver* c, uint16_t i_event_id, uint64_t i_start_time, uint32_t i_duration,
                              uint8_t i_running_status, bool b_free_ca, uint16_t i_descriptors_length) {
    auto* ev = table::new_item<tabrix_eit_event_t>(c);
    if (!ev) return nullptr;
    ev->i_event_id = i_event_id;
    ev->i_start_time = i_start_time;
    ev->i_duration = i_duration;
    ev->i_running_status = i_running_status;
    ev->b_free_ca = b_free_ca;
    ev->b_nvod = (i_start_time & 0xfffff000u) == 0xfffff000u && i_running_status == 0;
    ev->i_descriptors_length = i_descriptors_length;
    return ev;
}

// One event entry at the reader; null when the event cannot be allocated.
tabrix_eit_event_t* decode_event(Carver& c, table::ListEnd<tabrix_eit_event_t>& events, Reader& r) {
    const uint16_t event_id = r.u16();
    const uint64_t start = r.u40();
    const uint32_t duration = r.u24();
    const uint8_t running_status = uint8_t(r.bits(3));
    const bool free_ca = r.flag();
    const uint16_t loop_length = uint16_t(r.bits(12));
    tabrix_eit_event_t* ev = events.push(new_event(&c, event_id, start, duration, running_status, free_ca, loop_length));
    if (!ev) return nullptr;
    table::read_descriptor_loop(r, loop_length, &ev->p_first_descriptor, c);
    return ev;
}

}  // namespace

extern "C" bool tabrix_eit_attach(tabrix_t* p_tabrix, uint8_t i_table_id, uint16_t i_extension,
                                  tabrix_eit_callback pf_callback, void* p_cb_data) {
    tabrix_eit_decoder_t* d = Engine::attach_sub(p_tabrix, i_table_id, i_extension, pf_callback, p_cb_data,
                                                 &tabrix_eit_sections_gather, &tabrix_eit_detach);
    if (!d) return false;
    d->i_first_received_section_number = 0;
    return true;
}

extern "C" TABRIX_SUBTABLE_DETACH(tabrix_eit_detach, Engine)
extern "C" TABRIX_SUBTABLE_GATHER(tabrix_eit_sections_gather, Engine)

extern "C" void tabrix_eit_init(tabrix_eit_t* p_eit, uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                bool b_current_next, uint16_t i_ts_id, uint16_t i_network_id,
                                uint8_t i_segment_last_section_number, uint8_t i_last_table_id) {
    p_eit->i_table_id = i_table_id;
    p_eit->i_extension = i_extension;
    p_eit->i_version = i_version;
    p_eit->b_current_next = b_current_next;
    p_eit->i_ts_id = i_ts_id;
    p_eit->i_network_id = i_network_id;
    p_eit->i_segment_last_section_number = i_segment_last_section_number;
    p_eit->i_last_table_id = i_last_table_id;
    p_eit->p_first_event = nullptr;
    p_eit->b_complete = true;
    p_eit->b_fixed_split = false;
    p_eit->i_last_section_number = 0;
    std::fill(std::begin(p_eit->i_segment_last_section_numbers), std::end(p_eit->i_segment_last_section_numbers), 0);
    p_eit->i_first_day = 0;
}

extern "C" tabrix_eit_t* tabrix_eit_new(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                        bool b_current_next, uint16_t i_ts_id, uint16_t i_network_id,
                                        uint8_t i_segment_last_section_number, uint8_t i_last_table_id) {
    return table::new_table(&tabrix_eit_init, i_table_id, i_extension, i_version, b_current_next, i_ts_id,
                            i_network_id, i_segment_last_section_number, i_last_table_id);
}

extern "C" void tabrix_eit_empty(tabrix_eit_t* p_eit) {
    TABRIX_REQUIRE(p_eit);
    table::free_items_with_descriptors(p_eit->p_first_event);
}

extern "C" void tabrix_eit_delete(tabrix_eit_t* p_eit) {
    table::delete_table(p_eit, &tabrix_eit_empty);
}

extern "C" tabrix_eit_event_t* tabrix_eit_event_add(tabrix_eit_t* p_eit, uint16_t i_event_id, uint64_t i_start_time,
                                                    uint32_t i_duration, uint8_t i_running_status, bool b_free_ca,
                                                    uint16_t i_descriptors_length) {
    tabrix_eit_event_t* ev =
        new_event(nullptr, i_event_id, i_start_time, i_duration, i_running_status, b_free_ca, i_descriptors_length);
    if (ev) table::append(p_eit->p_first_event, ev);
    return ev;
}

extern "C" tabrix_eit_event_t* tabrix_eit_nvod_event_add(tabrix_eit_t* p_eit, uint16_t i_event_id,
                                                         uint32_t i_duration, bool b_free_ca,
                                                         uint16_t i_descriptors_length) {
    return tabrix_eit_event_add(p_eit, i_event_id, 0xfffff000u, i_duration, 0, b_free_ca, i_descriptors_length);
}

extern "C" tabrix_descriptor_t* tabrix_eit_event_descriptor_add(tabrix_eit_event_t* p_event, uint8_t i_tag,
                                                                uint8_t i_length, const uint8_t* p_data) {
    return table::add_descriptor(p_event->p_first_descriptor, i_tag, i_length, p_data);
}

extern "C" void tabrix_eit_sections_decode(tabrix_eit_t* p_eit, tabrix_psi_section_t* p_section) {
    table::ListEnd<tabrix_eit_event_t> events(p_eit->p_first_event);
    Carver c(table::payload_bytes(p_section));
    // The split: each segment's segment_last_section_number from the first
    // of its sections in the list (which the decoder keeps in number order).
    p_eit->b_fixed_split = true;
    std::array<bool, kSegments> seen{};
    for (tabrix_psi_section_t* s = p_section; s; s = s->p_next) {
        Reader r = table::payload(s);
        p_eit->i_last_section_number = s->i_last_number;
        Reader fixed = r;
        fixed.skip(4);
        if (fixed.has(1) && !seen[s->i_number / 8]) {
            seen[s->i_number / 8] = true;
            p_eit->i_segment_last_section_numbers[s->i_number / 8] = fixed.u8();
        }
        r.skip(kFixedBody);
        // Trailing bytes too few for an entry are not an event.
        while (r.remaining() >= kEventHeader) {
            tabrix_eit_event_t* ev = decode_event(c, events, r);
            if (!ev) break;
            ev->i_section_number = s->i_number;
        }
    }
}

namespace {

// The sections of a table being generated, each begun with the fixed body.
class Sections {
public:
    Sections(tabrix_t* p_tabrix, const tabrix_eit_t& eit, uint8_t table_id, int max_size)
        : h_(p_tabrix),
          eit_(eit),
          chain_(p_tabrix, kGenerator,
                 {.table_id = table_id, .extension = eit.i_extension, .version = eit.i_version,
                  .current_next = eit.b_current_next, .private_indicator = true, .max_size = max_size}) {}

    // Begins section `number` with the given segment_last_section_number.
    bool start(uint8_t number, uint8_t segment_last) {
        if (!chain_.next(number)) return false;
        Writer w = chain_.writer();
        w.u16(eit_.i_ts_id).u16(eit_.i_network_id).u8(segment_last).u8(eit_.i_last_table_id);
        chain_.commit(w);
        return true;
    }
    // Sets the segment_last_section_number of the sections from `first` on.
    static void set_segment_last(tabrix_psi_section_t* first, uint8_t segment_last) {
        for (tabrix_psi_section_t* s = first; s; s = s->p_next) Writer(s->p_data + 12, 1).u8(segment_last);
    }
    // Whether the current section holds no event yet.
    bool empty() const { return chain_.used() == kFirstEvent; }
    size_t used() const { return chain_.used(); }
    tabrix_psi_section_t* current() const { return chain_.current(); }

    // Writes an event at the end of the current section with the
    // descriptors that end by body_end; reports those left out.
    void put(const tabrix_eit_event_t* ev, size_t body_end) {
        Writer w = chain_.writer();
        w.u16(ev->i_event_id).u40(ev->i_start_time).u24(ev->i_duration);
        chain_.commit(w);
        uint8_t* status = chain_.reserve(2);
        const table::Written written = table::write_descriptors(chain_, ev->p_first_descriptor, body_end);
        if (!written.all)
            tabrix_message(h_, TABRIX_MSG_ERROR,
                           "derozavid error (%s): too many descriptors in event, unable to carry all the descriptors",
                           kGenerator);
        if (status) Writer(status, 2).bits(3, ev->i_running_status).flag(ev->b_free_ca).bits(12, written.bytes);
    }

    tabrix_psi_section_t* finish(uint8_t last) { return chain_.finish(last); }

private:
    tabrix_t* h_;
    const tabrix_eit_t& eit_;
    table::SectionChain chain_;
};

// Bytes an event takes in a section.
size_t event_size(const tabrix_eit_event_t* ev) { return kEventHeader + table::descriptors_size(ev->p_first_descriptor); }

template <class... A>
tabrix_psi_section_t* refuse(tabrix_t* p_tabrix, const char* format, A... args) {
    tabrix_message(p_tabrix, TABRIX_MSG_ERROR, format, kGenerator, args...);
    return nullptr;
}

// The broadcaster's split: every event in the section it names.
tabrix_psi_section_t* generate_fixed(tabrix_t* p_tabrix, const tabrix_eit_t& eit, uint8_t table_id) {
    const unsigned last = eit.i_last_section_number;
    std::array<bool, 256> written{};
    std::array<size_t, 256> bytes{};
    bool in_order = true;  // the events come section after section, as decoded
    for (const tabrix_eit_event_t* ev = eit.p_first_event; ev; ev = ev->p_next) {
        if (ev->p_next && ev->p_next->i_section_number < ev->i_section_number) in_order = false;
        if (ev->i_section_number > last)
            return refuse(p_tabrix, "derozavid error (%s): event %u goes to section %u, past last_section_number %u",
                          unsigned(ev->i_event_id), unsigned(ev->i_section_number), last);
        written[ev->i_section_number] = true;
        bytes[ev->i_section_number] += event_size(ev);
    }
    for (unsigned first = 0; first <= last; first += kSectionsPerSegment) {
        const unsigned declared = eit.i_segment_last_section_numbers[first / kSectionsPerSegment];
        const unsigned end = std::min({std::max(declared, first), first + kSectionsPerSegment - 1, last});
        for (unsigned n = first; n <= end; ++n) written[n] = true;
    }
    written[last] = true;
    for (unsigned n = 0; n <= last; ++n)
        if (kFirstEvent + bytes[n] > kFixedBodyEnd)
            return refuse(p_tabrix, "derozavid error (%s): section %u cannot hold its events (%zu bytes)", n,
                          bytes[n]);

    Sections out(p_tabrix, eit, table_id, kFixedSectionSize);
    const tabrix_eit_event_t* next = eit.p_first_event;
    for (unsigned n = 0; n <= last; ++n) {
        if (!written[n]) continue;
        if (!out.start(uint8_t(n), eit.i_segment_last_section_numbers[n / kSectionsPerSegment])) return nullptr;
        if (in_order) {
            for (; next && next->i_section_number == n; next = next->p_next) out.put(next, kFixedBodyEnd);
        } else {
            for (const tabrix_eit_event_t* ev = eit.p_first_event; ev; ev = ev->p_next)
                if (ev->i_section_number == n) out.put(ev, kFixedBodyEnd);
        }
    }
    return out.finish(uint8_t(last));
}

// Present/following: the first event in section 0, the second in section 1.
tabrix_psi_section_t* generate_present_following(tabrix_t* p_tabrix, const tabrix_eit_t& eit, uint8_t table_id) {
    const tabrix_eit_event_t* present = eit.p_first_event;
    const tabrix_eit_event_t* following = present ? present->p_next : nullptr;
    if (following && following->p_next)
        return refuse(p_tabrix, "derozavid error (%s): a present/following table carries two events at most");
    const uint8_t last = following ? 1 : 0;
    Sections out(p_tabrix, eit, table_id, kSectionSize);
    if (!out.start(0, last)) return nullptr;
    if (present) out.put(present, kBodyEnd);
    if (following) {
        if (!out.start(1, last)) return nullptr;
        out.put(following, kBodyEnd);
    }
    return out.finish(last);
}

// Whether a start time is a time of day: hours, minutes and seconds in BCD
// within 00:00:00 and 23:59:59.
bool dated(uint64_t start) {
    const unsigned hh = unsigned(start >> 16) & 0xff, mm = unsigned(start >> 8) & 0xff, ss = unsigned(start) & 0xff;
    auto bcd = [](unsigned v, unsigned max) { return (v >> 4) <= 9 && (v & 0xf) <= 9 && (v >> 4) * 10 + (v & 0xf) <= max; };
    return bcd(hh, 23) && bcd(mm, 59) && bcd(ss, 59);
}

uint16_t mjd_of(uint64_t start) { return uint16_t(start >> 24); }
unsigned hour_of(uint64_t start) {
    const unsigned hh = unsigned(start >> 16) & 0xff;
    return (hh >> 4) * 10 + (hh & 0xf);
}

// An event with the segment it goes to.
struct Slot {
    const tabrix_eit_event_t* ev;
    unsigned segment;
    bool dated;
};

// A schedule table: the events laid into segments of three hours by start
// time.
tabrix_psi_section_t* generate_schedule(tabrix_t* p_tabrix, const tabrix_eit_t& eit, uint8_t table_id) {
    size_t count = 0;
    for (const tabrix_eit_event_t* ev = eit.p_first_event; ev; ev = ev->p_next) ++count;
    Slot* slots = static_cast<Slot*>(std::malloc(std::max<size_t>(count, 1) * sizeof(Slot)));
    if (!slots) return refuse(p_tabrix, "derozavid error (%s): out of memory");
    struct Free {
        Slot* p;
        ~Free() { std::free(p); }
    } free_slots{slots};

    // The first day of the table: four days per table_id from the
    // schedule's first day, or the day of the earliest event.
    const unsigned table_index = table_id & 0x0f;
    long first_day = -1;
    if (eit.i_first_day)
        first_day = long(eit.i_first_day) + 4 * long(table_index);
    else
        for (const tabrix_eit_event_t* ev = eit.p_first_event; ev; ev = ev->p_next)
            if (dated(ev->i_start_time) && (first_day < 0 || mjd_of(ev->i_start_time) < first_day))
                first_day = mjd_of(ev->i_start_time);
    size_t n = 0;
    for (const tabrix_eit_event_t* ev = eit.p_first_event; ev; ev = ev->p_next) {
        Slot& slot = slots[n++];
        slot = {ev, 0, dated(ev->i_start_time)};
        if (!slot.dated) continue;
        const long day = long(mjd_of(ev->i_start_time)) - first_day;
        if (day < 0 || day >= 4)
            return refuse(p_tabrix, "derozavid error (%s): event %u starts outside the four days of table_id 0x%02x",
                          unsigned(ev->i_event_id), unsigned(table_id));
        slot.segment = unsigned(day) * 8 + hour_of(ev->i_start_time) / 3;
    }
    // Undated events first in segment 0, then by start time (list order
    // among equals).
    std::stable_sort(slots, slots + count, [](const Slot& a, const Slot& b) {
        if (a.segment != b.segment) return a.segment < b.segment;
        if (a.dated != b.dated) return !a.dated;
        return a.dated && a.ev->i_start_time < b.ev->i_start_time;
    });

    Sections out(p_tabrix, eit, table_id, kSectionSize);
    const unsigned last_segment = count ? slots[count - 1].segment : 0;
    uint8_t last = 0;
    size_t next = 0;
    for (unsigned segment = 0; segment <= last_segment; ++segment) {
        const unsigned first = segment * kSectionsPerSegment;
        unsigned sections = 1;
        if (!out.start(uint8_t(first), uint8_t(first))) return nullptr;
        tabrix_psi_section_t* segment_start = out.current();
        for (; next < count && slots[next].segment == segment; ++next) {
            const tabrix_eit_event_t* ev = slots[next].ev;
            // An event that does not fit in what is left goes to a new
            // section unless this one holds no event yet.
            const size_t size = table::fitting_size(out.used(), kEventHeader, ev->p_first_descriptor, kBodyEnd);
            if (out.used() + size > kBodyEnd && !out.empty()) {
                if (sections == kSectionsPerSegment)
                    return refuse(p_tabrix,
                                  "derozavid error (%s): segment %u of table_id 0x%02x needs more than 8 sections",
                                  segment, unsigned(table_id));
                if (!out.start(uint8_t(first + sections++), 0)) return nullptr;
            }
            out.put(ev, kBodyEnd);
        }
        last = uint8_t(first + sections - 1);
        Sections::set_segment_last(segment_start, last);
    }
    return out.finish(last);
}

}  // namespace

extern "C" tabrix_psi_section_t* tabrix_eit_sections_generate(tabrix_t* p_tabrix, tabrix_eit_t* p_eit,
                                                              uint8_t i_table_id) {
    if (p_eit->b_fixed_split) return generate_fixed(p_tabrix, *p_eit, i_table_id);
    if (i_table_id >= 0x50 && i_table_id <= 0x6f) return generate_schedule(p_tabrix, *p_eit, i_table_id);
    return generate_present_following(p_tabrix, *p_eit, i_table_id);
}
