// BAT: bouquet_association_section, table_id 0x4a, a subtable of the
// demultiplexer keyed by (table_id, bouquet_id).
//
// Body: the bouquet descriptors, then the transport stream loop (the layout
// shared with the NIT, tables/ts_loop.h).
#include <tabrix/tables/bat.h>

#include "tables/gather.h"
#include "tables/table.h"
#include "tables/ts_loop.h"

namespace {

using namespace tabrix;
using tabrix::gather::Key;

// Connects the BAT to the gathering engine. Creation, decoding and deletion go through the public
// functions below, so a received table and one built by hand share their setup and release code.
struct BatFamily {
    TABRIX_FAMILY_RECORD(tabrix_bat_t, tabrix_bat_decoder_t, bat);
    static constexpr gather::Messages messages{
        .name = "BAT decoder",
        .no_such = "derozavid error (BAT Decoder): No such BAT decoder (table_id == 0x%02x,extension == 0x%02x)",
    };
    static constexpr gather::Rules rules{.discontinuity = gather::Discontinuity::transport,
                                         .missing_record = gather::MissingRecord::unchecked};
    static constexpr gather::TableIds table_ids{.main = 0x4a};
    // The extension key has its own text because table_id_extension carries the bouquet_id here,
    // where the VCT has a transport_stream_id.
    static constexpr std::array<Key<table_t>, 3> keys{{
        gather::key_extension<table_t>(
            "derozavid error (%s): 'bouquet_id' differs whereas no TS discontinuity has occured"),
        gather::key_version<table_t>(),
        gather::key_last_section<table_t>(),
    }};

    // Uses header fields only; the body is left to tabrix_bat_sections_decode.
    static table_t* create(decoder_t&, const tabrix_psi_section_t& s) {
        return tabrix_bat_new(s.i_table_id, s.i_extension, s.i_version, s.b_current_next);
    }
    static bool decode(tabrix_t*, table_t* t, tabrix_psi_section_t* s) {
        tabrix_bat_sections_decode(t, s);
        return true;
    }
    static void destroy(table_t* t) { tabrix_bat_delete(t); }
    // Resets the heads without releasing the entries, unlike tabrix_bat_empty.
    static void clear_lists(table_t& t) {
        t.p_first_descriptor = nullptr;
        t.p_first_ts = nullptr;
    }
};

using Engine = gather::Engine<BatFamily>;
// Given to ts_loop::generate, while the section chain gets kEncoder, so the two report under
// different names.
constexpr const char* kGenerator = "BAT generator";
// The name under which a section that cannot be made is reported.
constexpr const char* kEncoder = "BAT encoder";

}  // namespace

TABRIX_SUBTABLE_ENTRY_POINTS(bat, Engine)

extern "C" void tabrix_bat_init(tabrix_bat_t* p_bat, uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                bool b_current_next) {
    TABRIX_REQUIRE(p_bat);
    p_bat->i_table_id = i_table_id;
    p_bat->i_extension = i_extension;
    p_bat->i_version = i_version;
    p_bat->b_current_next = b_current_next;
    // Both lists must start out null, since the add, decode and empty functions all work from
    // these heads.
    p_bat->p_first_descriptor = nullptr;
    p_bat->p_first_ts = nullptr;
}

extern "C" tabrix_bat_t* tabrix_bat_new(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                        bool b_current_next) {
    return table::new_table(&tabrix_bat_init, i_table_id, i_extension, i_version, b_current_next);
}

// Releases the bouquet descriptors, then the transport streams with their own descriptors. The
// table structure remains and is released by tabrix_bat_delete.
extern "C" void tabrix_bat_empty(tabrix_bat_t* p_bat) {
    TABRIX_REQUIRE(p_bat);
    table::free_descriptors(p_bat->p_first_descriptor);
    table::free_items_with_descriptors(p_bat->p_first_ts);
}

extern "C" void tabrix_bat_delete(tabrix_bat_t* p_bat) {
    table::delete_table(p_bat, &tabrix_bat_empty);
}

// Adds to the bouquet loop, which applies to the table as a whole; descriptors of one transport
// stream go through tabrix_bat_ts_descriptor_add.
extern "C" tabrix_descriptor_t* tabrix_bat_bouquet_descriptor_add(tabrix_bat_t* p_bat, uint8_t i_tag,
                                                                  uint8_t i_length, const uint8_t* p_data) {
    return table::add_descriptor(p_bat->p_first_descriptor, i_tag, i_length, p_data);
}

// The entry belongs to the table's list and goes when the table is emptied, so callers must not
// keep using the pointer after that.
extern "C" tabrix_bat_ts_t* tabrix_bat_ts_add(tabrix_bat_t* p_bat, uint16_t i_ts_id, uint16_t i_orig_network_id) {
    return table::ts_loop::add_ts(p_bat->p_first_ts, i_ts_id, i_orig_network_id);
}

extern "C" tabrix_descriptor_t* tabrix_bat_ts_descriptor_add(tabrix_bat_ts_t* p_ts, uint8_t i_tag, uint8_t i_length,
                                                             const uint8_t* p_data) {
    return table::add_descriptor(p_ts->p_first_descriptor, i_tag, i_length, p_data);
}

// Expects a table already set up by tabrix_bat_init or tabrix_bat_new, because decoding starts
// from its list heads.
extern "C" void tabrix_bat_sections_decode(tabrix_bat_t* p_bat, tabrix_psi_section_t* p_section) {
    table::ts_loop::decode(p_bat, p_section);
}

extern "C" tabrix_psi_section_t* tabrix_bat_sections_generate(tabrix_t* p_tabrix, tabrix_bat_t* p_bat) {
    // Has to come before the chain, whose header values are read through p_bat.
    TABRIX_REQUIRE(p_bat);
    // i_table_id is not consulted: a BAT is always written as 0x4a.
    table::SectionChain chain(p_tabrix, kEncoder,
                              {.table_id = 0x4a, .extension = p_bat->i_extension, .version = p_bat->i_version,
                               .current_next = p_bat->b_current_next, .private_indicator = true});
    // The chain so far knows only the header values; both loops of the body are written through it
    // here, in the layout shared with the NIT.
    return table::ts_loop::generate(p_tabrix, *p_bat, chain, kGenerator);
}
