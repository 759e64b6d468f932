// ATSC EIT: event_information_table_section, table_id 0xcb, one subtable per
// source_id (the table_id_extension).
//
// Body: protocol_version (8), num_events_in_section (8), then per event
//   reserved (2), event_id (14), start_time (32), reserved (2),
//   ETM_location (2), length_in_seconds (20), title_length (8), title_text,
//   reserved (4), descriptors_length (12), descriptors.
// The table has no descriptors of its own on the wire.
#include <tabrix/tables/atsc_eit.h>

#include <cstdlib>
#include <cstring>

#include "tables/atsc.h"

namespace {

using namespace tabrix;
using tabrix::gather::Key;

// Builds one event and appends it, so the list keeps wire order. Returns null, with the list
// untouched, when no record can be had. The record arrives uncleared, so a field added to the type
// needs an assignment here.
tabrix_atsc_eit_event_t* tabrix_atsc_EITAddEvent(Carver& c, table::ListEnd<tabrix_atsc_eit_event_t>& events,
                                                 uint16_t event_id, uint32_t start_time,
                                                 uint8_t etm_location, uint32_t length_seconds, uint8_t title_length,
                                                 const uint8_t* title) {
    // Not cleared: the title bytes past its length are undefined, and
    // clearing them would double the cost of an event.
    auto* e = take_record<tabrix_atsc_eit_event_t>(&c);
    if (!e) return nullptr;
    // Must be null before the event is linked: when its descriptor loop would pass the payload
    // end, read_records returns without filling this list, and EmptyEIT still frees it.
    e->p_first_descriptor = nullptr;
    e->i_event_id = event_id;
    e->i_start_time = start_time;
    e->i_etm_location = etm_location;
    e->i_length_seconds = length_seconds;
    e->i_title_length = title_length;
    copy_bytes(e->i_title, title, title_length);
    return events.push(e);
}

// The fixed part of an event: 10 bytes, the title and descriptors_length.
size_t event_size(Reader peek) {
    // title_length sits at byte 9, after event_id with its reserved bits (2 bytes), start_time (4)
    // and the 24 bits that end with length_in_seconds (3). A 5-byte title gives 10 + 5 + 2 = 17.
    // With fewer than 10 bytes left the result is still at least 12, so read_records sees that the
    // record does not fit and stops.
    peek.skip(9);
    return 10u + peek.u8() + 2u;
}

// One event without its descriptors_length field.
tabrix_descriptor_t** read_event(Carver& c, table::ListEnd<tabrix_atsc_eit_event_t>& events, Reader& r) {
    r.bits(2);
    const auto event_id = uint16_t(r.bits(14));
    const uint32_t start_time = r.u32();
    // 2 + 2 + 20 bits make three whole bytes, which puts the reader back on a byte boundary for
    // title_length. The reserved bits have to be consumed, or the fields after them shift.
    r.bits(2);
    const auto etm_location = uint8_t(r.bits(2));
    const auto length_seconds = uint32_t(r.bits(20));
    const uint8_t title_length = r.u8();
    const uint8_t* title = r.bytes(title_length);
    // A null return makes read_records step over this record's descriptors and go on with the next
    // one.
    if (!title) return nullptr;
    tabrix_atsc_eit_event_t* e =
        tabrix_atsc_EITAddEvent(c, events, event_id, start_time, etm_location, length_seconds, title_length, title);
    return e ? &e->p_first_descriptor : nullptr;
}

void tabrix_atsc_DecodeEITSections(tabrix_atsc_eit_t* eit, const tabrix_psi_section_t* first) {
    // Made once for the whole chain, so events of later sections follow those of earlier ones in a
    // single list. No trailing list is passed below, so bytes after the last counted event are
    // left unread.
    table::ListEnd<tabrix_atsc_eit_event_t> events(eit->p_first_event);
    atsc::read_record_sections(first, 1, 12, event_size,
                               [&](Reader& rec, Carver& c) { return read_event(c, events, rec); });
}

struct EitFamily {
    TABRIX_FAMILY_RECORD(tabrix_atsc_eit_t, tabrix_atsc_eit_decoder_t, eit);
    static constexpr gather::Messages messages{
        .name = "ATSC EIT decoder",
        .already = atsc::kAlreadyMessage,
        .no_such = "derozavid error (ATSC EIT Decoder): No such EIT decoder (table_id == 0x%02x,extension == 0x%04x)",
        .no_decoder = atsc::kNoDecoderMessage,
    };
    static constexpr gather::Rules rules = atsc::rules();
    static constexpr gather::TableIds table_ids{.main = 0xcb};
    // The extension is checked against i_source_id, which create fills from that same extension.
    // protocol_version is not among the keys; the table keeps the value it was created with.
    static constexpr std::array<Key<table_t>, 3> keys{{
        gather::key_extension<table_t, &table_t::i_source_id>(gather::kTsIdDiffers),
        gather::key_version<table_t>(),
        gather::key_last_section<table_t>(),
    }};

    static table_t* create(decoder_t&, const tabrix_psi_section_t& s) {
        return tabrix_atsc_NewEIT(s.i_table_id, s.i_extension, s.i_version, atsc::protocol_version(s), s.i_extension,
                                  s.b_current_next);
    }
    // True even when the reading stopped early: the table then holds the events read so far.
    static bool decode(tabrix_t*, table_t* t, tabrix_psi_section_t* s) {
        tabrix_atsc_DecodeEITSections(t, s);
        return true;
    }
    static void destroy(table_t* t) { tabrix_atsc_DeleteEIT(t); }
    static void clear_lists(table_t& t) {
        t.p_first_event = nullptr;
        t.p_first_descriptor = nullptr;
    }
};

using Engine = gather::Engine<EitFamily>;

}  // namespace

TABRIX_ATSC_ENTRY_POINTS(EIT, Engine)

extern "C" void tabrix_atsc_InitEIT(tabrix_atsc_eit_t* p_eit, uint8_t i_table_id, uint16_t i_extension,
                                    uint8_t i_version, uint8_t i_protocol_version, uint16_t i_source_id,
                                    bool b_current_next) {
    TABRIX_REQUIRE(p_eit);
    p_eit->i_table_id = i_table_id;
    p_eit->i_extension = i_extension;
    p_eit->i_version = i_version;
    p_eit->i_protocol_version = i_protocol_version;
    p_eit->i_source_id = i_source_id;
    p_eit->b_current_next = b_current_next;
    // The heads are overwritten without freeing, so a table that holds events has to go through
    // EmptyEIT first.
    p_eit->p_first_event = nullptr;
    p_eit->p_first_descriptor = nullptr;
}

extern "C" tabrix_atsc_eit_t* tabrix_atsc_NewEIT(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                                 uint8_t i_protocol_version, uint16_t i_source_id,
                                                 bool b_current_next) {
    return table::new_table(&tabrix_atsc_InitEIT, i_table_id, i_extension, i_version, i_protocol_version, i_source_id,
                            b_current_next);
}

// The decoder leaves p_first_descriptor null; freeing it here covers descriptors put on the table
// by other means.
extern "C" void tabrix_atsc_EmptyEIT(tabrix_atsc_eit_t* p_eit) {
    table::free_items_with_descriptors(p_eit->p_first_event);
    table::free_descriptors(p_eit->p_first_descriptor);
}

extern "C" void tabrix_atsc_DeleteEIT(tabrix_atsc_eit_t* p_eit) {
    table::delete_table(p_eit, &tabrix_atsc_EmptyEIT);
}
