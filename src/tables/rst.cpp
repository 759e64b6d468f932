// RST: running_status_section, table_id 0x71, a short section without
// CRC_32 in which every section is a whole table.
//
// Body: 9-byte entries of transport_stream_id, original_network_id,
// service_id, event_id (16 each), 5 reserved bits and running_status (3).
#include <tabrix/tables/rst.h>

#include "tables/gather.h"
#include "tables/table.h"

namespace {

using namespace tabrix;
using tabrix::gather::Key;

// Decodes running status sections into event lists and writes such a list back as one section.
// Because these sections have no version, the engine gets no keys to compare and its check for
// already delivered tables is turned off. check_section stands in for the usual section check;
// then a table is created, filled by tabrix_rst_sections_decode and handed on. Parsed events and
// those added by hand are both built by new_event.
constexpr const char* kDecoder = "RST decoder";
constexpr const char* kEncoder = "RST encoder";
constexpr uint8_t kTableId = 0x71;

struct RstFamily {
    TABRIX_FAMILY_RECORD(tabrix_rst_t, tabrix_rst_decoder_t, rst);
    static constexpr gather::Messages messages{.name = kDecoder};
    // No version: nothing to compare, nothing already delivered; each
    // section is delivered by itself.
    static constexpr gather::Rules rules{.ignore_delivered = false};
    static constexpr gather::TableIds table_ids{.main = kTableId};
    // Empty because a short section has no version, extension or last section number on the wire
    // that could tell one table from another.
    static constexpr std::array<Key<table_t>, 0> keys{};

    // The RST's own section check: a short section of table_id 0x71.
    static bool check_section(tabrix_t* p_tabrix, tabrix_psi_section_t* s) {
        if (s->i_table_id != kTableId) {
            tabrix_message(p_tabrix, TABRIX_MSG_ERROR,
                           "derozavid error (%s): invalid section (table_id == 0x%02x expected 0x%02x)", kDecoder,
                           unsigned(s->i_table_id), unsigned(kTableId));
            return false;
        }
        // The long form puts extra header fields in front of the body and a CRC_32 behind it, so
        // reading it as a short section would misplace the entries.
        if (s->b_syntax_indicator) {
            tabrix_message(p_tabrix, TABRIX_MSG_ERROR,
                           "derozavid error (%s): invalid section (section_syntax_indicator != 0)", kDecoder);
            return false;
        }
        // The version, extension and numbers printed are just what the section structure holds; a
        // short section does not transmit them, so do not base decisions on them.
        tabrix_message(p_tabrix, TABRIX_MSG_DEBUG,
                       "derozavid debug (%s): Table version %2d, i_extension %5d, section %3d up to %3d, current %1d",
                       kDecoder, int(s->i_version), int(s->i_extension), int(s->i_number), int(s->i_last_number),
                       int(s->b_current_next));
        return true;
    }

    // Neither argument is used: an RST table has no header fields, only its event list.
    static table_t* create(decoder_t&, const tabrix_psi_section_t&) { return tabrix_rst_new(); }
    // Returns true even when no event was read, so an RST with an empty body still counts as
    // decoded.
    static bool decode(tabrix_t*, table_t* t, tabrix_psi_section_t* s) {
        tabrix_rst_sections_decode(t, s);
        return true;
    }
    static void destroy(table_t* t) { tabrix_rst_delete(t); }
};

using Engine = gather::Engine<RstFamily>;

// An entry, not linked yet; null on out of memory.
tabrix_rst_event_t* new_event(Carver* c, uint16_t i_ts_id, uint16_t i_orig_network_id, uint16_t i_service_id,
                              uint16_t i_event_id, uint8_t i_running_status) {
    // Decoding passes its Carver for the allocation, while tabrix_rst_event_add passes null for a
    // single entry.
    auto* e = table::new_item<tabrix_rst_event_t>(c);
    if (!e) return nullptr;
    e->i_ts_id = i_ts_id;
    e->i_orig_network_id = i_orig_network_id;
    e->i_service_id = i_service_id;
    e->i_event_id = i_event_id;
    e->i_running_status = i_running_status;
    return e;
}

}  // namespace

TABRIX_TABLE_ENTRY_POINTS(rst, Engine)

extern "C" void tabrix_rst_init(tabrix_rst_t* p_rst) {
    TABRIX_REQUIRE(p_rst);
    // Only the head is set; a list already hanging there would be lost, so empty a used table
    // before running this again.
    p_rst->p_first_event = nullptr;
}

extern "C" tabrix_rst_t* tabrix_rst_new(void) {
    return table::new_table(&tabrix_rst_init);
}

// Events own nothing beyond themselves, so the plain list release is enough. p_rst is read without
// a check and must not be null.
extern "C" void tabrix_rst_empty(tabrix_rst_t* p_rst) { table::free_list(p_rst->p_first_event); }

extern "C" void tabrix_rst_delete(tabrix_rst_t* p_rst) {
    table::delete_table(p_rst, &tabrix_rst_empty);
}

extern "C" tabrix_rst_event_t* tabrix_rst_event_add(tabrix_rst_t* p_rst, uint16_t i_ts_id, uint16_t i_orig_network_id,
                                                    uint16_t i_service_id, uint16_t i_event_id,
                                                    uint8_t i_running_status) {
    tabrix_rst_event_t* e = new_event(nullptr, i_ts_id, i_orig_network_id, i_service_id, i_event_id, i_running_status);
    // When memory runs out the list is left unchanged and the caller sees null.
    if (e) table::append(p_rst->p_first_event, e);
    return e;
}

extern "C" void tabrix_rst_sections_decode(tabrix_rst_t* p_rst, tabrix_psi_section_t* p_section) {
    table::ListEnd<tabrix_rst_event_t> events(p_rst->p_first_event);
    Carver c(table::payload_bytes(p_section));
    for (tabrix_psi_section_t* s = p_section; s; s = s->p_next) {
        Reader r = table::payload(s);
        // Trailing bytes fewer than an entry are not one.
        while (r.remaining() >= 9) {
            const uint16_t ts_id = r.u16();
            const uint16_t network_id = r.u16();
            const uint16_t service_id = r.u16();
            const uint16_t event_id = r.u16();
            // The status sits in the low three bits of the last byte: 0xFC drops five ones and
            // gives status 4.
            r.bits(5);
            const uint8_t running_status = uint8_t(r.bits(3));
            // An event that could not be allocated is skipped and the loop continues. The function
            // returns nothing, so the caller cannot tell a shortened list from a complete one.
            events.push(new_event(&c, ts_id, network_id, service_id, event_id, running_status));
        }
    }
}

extern "C" tabrix_psi_section_t* tabrix_rst_sections_generate(tabrix_t* p_tabrix, tabrix_rst_t* p_rst) {
    TABRIX_REQUIRE(p_tabrix);
    TABRIX_REQUIRE(p_rst);
    // One short section; the entries that do not fit in it are left out.
    table::SectionChain chain(p_tabrix, kEncoder, {.table_id = kTableId, .syntax_indicator = false});
    if (!chain.next()) return nullptr;
    // One writer serves all the events, as there is no second section to move on to; the PAT
    // generator takes a new one for each entry.
    Writer w = chain.writer();
    // Asking for 9 free bytes before each event keeps a partial entry from being written: with 30
    // bytes left, three events go in and 3 bytes stay unused. No message reports the events left
    // out.
    for (const tabrix_rst_event_t* e = p_rst->p_first_event; e && w.room() >= 9; e = e->p_next)
        w.u16(e->i_ts_id).u16(e->i_orig_network_id).u16(e->i_service_id).u16(e->i_event_id).ones(5).bits(
            3, e->i_running_status);
    // Runs once after the loop, also for an empty list, which gives a section without entries.
    chain.commit(w);
    return chain.finish();
}
