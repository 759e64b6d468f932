/*
 * Builds ATSC table bodies byte by byte and runs a demultiplexer that collects what is decoded
 * from them. The record functions feed the body functions, and atsc_section wraps the result into
 * a section that AtscDemux::push packetizes and sends through the handle. There on_new attaches a
 * decoder for a new subtable, and deliver stores each table it hands over. The callbacks find the
 * AtscDemux through a raw pointer, so the object must stay in place while attached.
 */
#include "support/atsc.h"

#include <cstdio>

namespace tabrix::test {

tabrix_psi_section_t* atsc_section(uint8_t table_id, uint16_t extension, uint8_t version, const Bytes& payload,
                                   uint8_t number, uint8_t last_number, bool current_next) {
    return build_section({.table_id = table_id,
                          .extension = extension,
                          .version = version,
                          .current_next = current_next,
                          .number = number,
                          .last_number = last_number},
                         payload);
}

Bytes vct_channel(const VctChannel& c) {
    Body b;
    // Exactly seven 16-bit units: a shorter name is padded with zeros, a longer one loses its
    // tail.
    for (size_t i = 0; i < 7; ++i) b.u16(i < c.name.size() ? uint8_t(c.name[i]) : 0);
    // Four reserved bits, then 10 bits each of major and minor: 10 and 1 give 0xf02801.
    b.u24(0xf00000 | (c.major & 0x3ff) << 10 | (c.minor & 0x3ff));
    b.u8(c.modulation).u32(c.carrier).u16(c.tsid).u16(c.program);
    b.u8((c.etm & 3) << 6 | c.access << 5 | c.hidden << 4 | c.path << 3 | c.oob << 2 | c.hide_guide << 1 | 1);
    b.u8(0xc0 | (c.service_type & 0x3f)).u16(c.source_id);
    // A negative descriptors_length stands for the real size; any other value is written as given,
    // even if it disagrees with the bytes that follow, so malformed records can be built.
    const unsigned len = c.descriptors_length < 0 ? unsigned(c.descriptors.size()) : unsigned(c.descriptors_length);
    b.u16(0xfc00 | len).bytes(c.descriptors);
    return b;
}

Bytes vct_body(const std::vector<VctChannel>& channels, const Bytes& additional, int count, uint8_t pv) {
    Body b;
    b.u8(pv).u8(count < 0 ? unsigned(channels.size()) : unsigned(count));
    for (const VctChannel& c : channels) b.bytes(vct_channel(c));
    b.u16(0xfc00 | unsigned(additional.size())).bytes(additional);
    return b;
}

Bytes atsc_text(const std::string& text) {
    return Body().u8(1).u8('e').u8('n').u8('g').u8(1).u8(0).u8(0).u8(unsigned(text.size())).bytes(Bytes(text.begin(), text.end()));
}

Bytes atsc_event(const AtscEvent& e) {
    Body b;
    b.u16(0xc000 | e.event_id).u32(e.start);
    // Two reserved bits, two of etm, 20 of length: etm 1 and length 1800 give 0xd00708.
    b.u24(0xc00000 | (e.etm & 3) << 20 | (e.length & 0xfffff));
    b.u8(unsigned(e.title.size())).bytes(e.title);
    const unsigned len = e.descriptors_length < 0 ? unsigned(e.descriptors.size()) : unsigned(e.descriptors_length);
    b.u16(0xf000 | len).bytes(e.descriptors);
    return b;
}

Bytes atsc_eit_body(const std::vector<AtscEvent>& events, int count, uint8_t pv) {
    Body b;
    b.u8(pv).u8(count < 0 ? unsigned(events.size()) : unsigned(count));
    for (const AtscEvent& e : events) b.bytes(atsc_event(e));
    return b;
}

Bytes mgt_entry(const MgtEntry& e) {
    Body b;
    b.u16(e.type).u16(0xe000 | e.pid).u8(0xe0 | e.version).u32(e.bytes);
    const unsigned len = e.descriptors_length < 0 ? unsigned(e.descriptors.size()) : unsigned(e.descriptors_length);
    return b.u16(0xf000 | len).bytes(e.descriptors);
}

Bytes mgt_body(const std::vector<MgtEntry>& entries, const Bytes& descriptors, int count, uint8_t pv) {
    Body b;
    b.u8(pv).u16(count < 0 ? unsigned(entries.size()) : unsigned(count));
    for (const MgtEntry& e : entries) b.bytes(mgt_entry(e));
    return b.u16(0xf000 | unsigned(descriptors.size())).bytes(descriptors);
}

Body stt_body(uint32_t system_time, uint8_t gps_utc_offset, uint16_t daylight_savings) {
    // The chain yields a Body&, which would be copied into the result; std::move makes it a move.
    // Returning Body lets the caller append descriptors.
    return std::move(Body().u8(0).u32(system_time).u8(gps_utc_offset).u16(daylight_savings));
}

Bytes ett_body(uint8_t pv, uint32_t etm_id, const Bytes& text) { return Body().u8(pv).u32(etm_id).bytes(text); }

std::string short_name_text(const uint8_t (&name)[14]) {
    std::string s;
    for (int i = 0; i < 14; i += 2) {
        const unsigned unit = unsigned(name[i]) << 8 | name[i + 1];
        if (unit == 0) break;
        s.push_back(unit < 0x80 ? char(unit) : '?');
    }
    return s;
}

std::string gps_time(uint32_t seconds) {
    // Days from 1970-01-01 to 1980-01-06: 3657.
    int64_t days = 3657 + seconds / 86400;
    const unsigned rest = seconds % 86400;
    // Civil date from days since 1970-01-01.
    days += 719468;
    // Adding 719468 moved day 0 to 0000-03-01, which puts a leap day at the end of its year; an
    // era is 400 years or 146097 days. For 1236846618 seconds, days is now 737440: era 5, doe
    // 6955, yoe 19, doy 16, mp 0, hence 2019-03-17 08:30:18.
    const int64_t era = days / 146097;
    const unsigned doe = unsigned(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Years counted from March leave January and February (mp 10 and 11) to the next calendar
    // year.
    const int64_t y = int64_t(yoe) + era * 400 + (m <= 2);
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02u-%02u %02u:%02u:%02u", int(y), m, d, rest / 3600, rest / 60 % 60,
                  rest % 60);
    return out;
}

namespace {

AtscDemux* self(void* data) { return static_cast<AtscDemux*>(data); }

void on_new(tabrix_t*, uint8_t table_id, uint16_t extension, void* data) {
    if (self(data)->auto_attach.count(table_id)) self(data)->attach(table_id, extension);
}

template <class Ptr, class T>
void deliver(void* data, std::vector<Ptr>& list, T* table) {
    // The list's unique_ptr takes ownership; delivered keeps a plain pointer, valid only while
    // that entry lives. Growth of the list moves the owners, not the tables.
    list.emplace_back(table);
    self(data)->delivered.push_back({table->i_table_id, table->i_extension, table});
}

}  // namespace

AtscDemux::AtscDemux(int level, uint16_t pid) : h(level) {
    tabrix_packetizer_init(&pz_, pid);
    tabrix_AttachDemux(h, on_new, this);
}

// Runs before the members are destroyed, so h is still open for the detach.
AtscDemux::~AtscDemux() { tabrix_DetachDemux(h); }

void AtscDemux::push(tabrix_psi_section_t* sections) {
    // Takes over the list, which is freed on return, after its packets were pushed. pz_ carries
    // the continuity counter into the next call.
    Sections owned(sections);
    push_all(h, packetize(pz_, sections));
}

// The lambdas capture nothing, so they convert to C function pointers, and reach the object
// through d. An id outside the five families gives false.
bool AtscDemux::attach(uint8_t table_id, uint16_t extension) {
    switch (table_id) {
        case 0xc7:
            return tabrix_atsc_AttachMGT(
                h, table_id, extension, [](void* d, tabrix_atsc_mgt_t* t) { deliver(d, self(d)->mgt, t); }, this);
        case 0xc8:
        case 0xc9:
            return tabrix_atsc_AttachVCT(
                h, table_id, extension, [](void* d, tabrix_atsc_vct_t* t) { deliver(d, self(d)->vct, t); }, this);
        case 0xcb:
            return tabrix_atsc_AttachEIT(
                h, table_id, extension, [](void* d, tabrix_atsc_eit_t* t) { deliver(d, self(d)->eit, t); }, this);
        case 0xcc:
            return tabrix_atsc_AttachETT(
                h, table_id, extension, [](void* d, tabrix_atsc_ett_t* t) { deliver(d, self(d)->ett, t); }, this);
        case 0xcd:
            return tabrix_atsc_AttachSTT(
                h, table_id, extension, [](void* d, tabrix_atsc_stt_t* t) { deliver(d, self(d)->stt, t); }, this);
        default:
            return false;
    }
}

void AtscDemux::detach(uint8_t table_id, uint16_t extension) {
    switch (table_id) {
        case 0xc7:
            tabrix_atsc_DetachMGT(h, table_id, extension);
            break;
        case 0xc8:
        case 0xc9:
            tabrix_atsc_DetachVCT(h, table_id, extension);
            break;
        case 0xcb:
            tabrix_atsc_DetachEIT(h, table_id, extension);
            break;
        case 0xcc:
            tabrix_atsc_DetachETT(h, table_id, extension);
            break;
        case 0xcd:
            tabrix_atsc_DetachSTT(h, table_id, extension);
            break;
        default:
            break;
    }
}

}  // namespace tabrix::test
