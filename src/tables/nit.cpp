// NIT: network_information_section, table_id 0x40 (actual) or 0x41 (other),
// a subtable of the demultiplexer keyed by (table_id, network_id).
//
// Body: the network descriptors, then the transport stream loop (the layout
// shared with the BAT, tables/ts_loop.h). The decoder keeps the network_id
// it was attached with and drops sections of any other network.
#include <tabrix/tables/nit.h>

#include "tables/gather.h"
#include "tables/table.h"
#include "tables/ts_loop.h"

namespace {

using namespace tabrix;
using tabrix::gather::Key;

// Gathers, decodes, builds and writes NIT tables. The attach records a network_id in the decoder,
// and accept tests incoming sections against it. Sections that pass are gathered by the engine
// with the hooks below, which create a table, decode into it and destroy it. The extern "C"
// functions further down do the actual work and can be called without a decoder. The body, in both
// directions, goes through the ts_loop helpers, so a change of layout there also reaches the BAT.
struct NitFamily {
    TABRIX_FAMILY_RECORD(tabrix_nit_t, tabrix_nit_decoder_t, nit);
    static constexpr gather::Messages messages{
        .name = "NIT decoder",
        .no_such = "derozavid error (NIT Decoder): No such NIT decoder (table_id == 0x%02x,extension == 0x%02x)",
    };
    // The decoder's own discontinuity flag, which only the attach sets:
    // transport discontinuities do not restart a NIT. The gather asserts
    // the handle only.
    static constexpr gather::Rules rules{.require_decoder = false, .missing_record = gather::MissingRecord::unchecked};
    static constexpr gather::TableIds table_ids{.main = 0x40, .also = 0x41};
    // The extension is not a key here, unlike the PAT's, since accept has already compared it with
    // the decoder's network_id.
    static constexpr std::array<Key<table_t>, 2> keys{{
        gather::key_version<table_t>(),
        gather::key_last_section<table_t>(),
    }};

    // Sections of another network are dropped before anything else.
    static bool accept(tabrix_t* p_tabrix, decoder_t* d, const tabrix_psi_section_t& s) {
        // The decoder may be null here because the rules do not require one, so it is tested
        // before i_network_id is read; a null decoder lets the section pass. Example: attached
        // with 0x3001, a section whose extension is 0x3002 is reported and dropped.
        if (d && s.i_extension != d->i_network_id) {
            tabrix_message(p_tabrix, TABRIX_MSG_ERROR, "derozavid error (%s): 'network_id' don't match", messages.name);
            return false;
        }
        return true;
    }

    // The table keeps the section's extension and the decoder's network_id as separate fields.
    // After accept they hold the same value, but a caller of tabrix_nit_new can make them differ.
    static table_t* create(decoder_t& d, const tabrix_psi_section_t& s) {
        return tabrix_nit_new(s.i_table_id, s.i_extension, d.i_network_id, s.i_version, s.b_current_next);
    }
    // Reports success whatever the sections held, so a NIT without descriptors or transport
    // streams still counts, unlike an empty PAT.
    static bool decode(tabrix_t*, table_t* t, tabrix_psi_section_t* s) {
        tabrix_nit_sections_decode(t, s);
        return true;
    }
    static void destroy(table_t* t) { tabrix_nit_delete(t); }
    // Forgets both lists without freeing a node, where tabrix_nit_empty frees them. Use it only
    // when something else owns the nodes or has already released them.
    static void clear_lists(table_t& t) {
        t.p_first_descriptor = nullptr;
        t.p_first_ts = nullptr;
    }
};

using Engine = gather::Engine<NitFamily>;
constexpr const char* kGenerator = "NIT generator";

}  // namespace

extern "C" bool tabrix_nit_attach(tabrix_t* p_tabrix, uint8_t i_table_id, uint16_t i_extension,
                                  tabrix_nit_callback pf_callback, void* p_cb_data) {
    tabrix_nit_decoder_t* d = Engine::attach_sub(p_tabrix, i_table_id, i_extension, pf_callback, p_cb_data,
                                                 &tabrix_nit_sections_gather, &tabrix_nit_detach);
    if (!d) return false;
    // Stored after the attach because the record does not exist before it. accept compares every
    // section with this value, so it must be set before the first section arrives.
    d->i_network_id = i_extension;
    return true;
}

// These two lines define the functions whose addresses the attach above hands to the engine.
extern "C" TABRIX_SUBTABLE_DETACH(tabrix_nit_detach, Engine)
extern "C" TABRIX_SUBTABLE_GATHER(tabrix_nit_sections_gather, Engine)

extern "C" void tabrix_nit_init(tabrix_nit_t* p_nit, uint8_t i_table_id, uint16_t i_extension, uint16_t i_network_id,
                                uint8_t i_version, bool b_current_next) {
    TABRIX_REQUIRE(p_nit);
    p_nit->i_table_id = i_table_id;
    p_nit->i_extension = i_extension;
    p_nit->i_network_id = i_network_id;
    p_nit->i_version = i_version;
    p_nit->b_current_next = b_current_next;
    // Both heads are overwritten, not freed: running this on a table that still holds lists loses
    // them. Empty such a table first.
    p_nit->p_first_descriptor = nullptr;
    p_nit->p_first_ts = nullptr;
}

extern "C" tabrix_nit_t* tabrix_nit_new(uint8_t i_table_id, uint16_t i_extension, uint16_t i_network_id,
                                        uint8_t i_version, bool b_current_next) {
    return table::new_table(&tabrix_nit_init, i_table_id, i_extension, i_network_id, i_version, b_current_next);
}

extern "C" void tabrix_nit_empty(tabrix_nit_t* p_nit) {
    TABRIX_REQUIRE(p_nit);
    table::free_descriptors(p_nit->p_first_descriptor);
    // Each transport stream owns a descriptor list of its own, which has to go with it; a plain
    // list release would leave those descriptors behind.
    table::free_items_with_descriptors(p_nit->p_first_ts);
}

extern "C" void tabrix_nit_delete(tabrix_nit_t* p_nit) {
    table::delete_table(p_nit, &tabrix_nit_empty);
}

extern "C" tabrix_descriptor_t* tabrix_nit_descriptor_add(tabrix_nit_t* p_nit, uint8_t i_tag, uint8_t i_length,
                                                          const uint8_t* p_data) {
    return table::add_descriptor(p_nit->p_first_descriptor, i_tag, i_length, p_data);
}

extern "C" tabrix_nit_ts_t* tabrix_nit_ts_add(tabrix_nit_t* p_nit, uint16_t i_ts_id, uint16_t i_orig_network_id) {
    return table::ts_loop::add_ts(p_nit->p_first_ts, i_ts_id, i_orig_network_id);
}

extern "C" tabrix_descriptor_t* tabrix_nit_ts_descriptor_add(tabrix_nit_ts_t* p_ts, uint8_t i_tag, uint8_t i_length,
                                                             const uint8_t* p_data) {
    // Goes to the list of this one transport stream, not to the network descriptors that
    // tabrix_nit_descriptor_add fills.
    return table::add_descriptor(p_ts->p_first_descriptor, i_tag, i_length, p_data);
}

extern "C" void tabrix_nit_sections_decode(tabrix_nit_t* p_nit, tabrix_psi_section_t* p_section) {
    table::ts_loop::decode(p_nit, p_section);
}

extern "C" tabrix_psi_section_t* tabrix_nit_sections_generate(tabrix_t* p_tabrix, tabrix_nit_t* p_nit,
                                                              uint8_t i_table_id) {
    TABRIX_REQUIRE(p_nit);
    // The extension written is i_network_id, not i_extension, and the table_id comes from the
    // argument, not from the table. A NIT with i_table_id 0x40 can thus be written out as 0x41
    // without changing it.
    table::SectionChain chain(p_tabrix, kGenerator,
                              {.table_id = i_table_id, .extension = p_nit->i_network_id, .version = p_nit->i_version,
                               .current_next = p_nit->b_current_next, .private_indicator = false});
    return table::ts_loop::generate(p_tabrix, *p_nit, chain, kGenerator);
}
