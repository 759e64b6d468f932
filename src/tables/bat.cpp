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

struct BatProfile : gather::Profile {
    using table_t = tabrix_bat_t;
    using decoder_t = tabrix_bat_decoder_t;
    static constexpr auto callback = &decoder_t::pf_bat_callback;
    static constexpr auto building = &decoder_t::p_building_bat;
    static constexpr auto current = &decoder_t::current_bat;
    static constexpr const char* name = "BAT decoder";
    static constexpr const char* detach_name = "BAT Decoder";
    static constexpr const char* no_such_message =
        "derozavid error (%s): No such BAT decoder (table_id == 0x%02x,extension == 0x%02x)";
    static constexpr const char* callback_assert = "p_bat_decoder->pf_bat_callback";
    static constexpr const char* sections_assert = "p_bat_decoder->p_sections == NULL";
    static constexpr gather::MissingRecord missing_record = gather::MissingRecord::unchecked;

    static constexpr uint8_t table_id = 0x4a;

    static constexpr gather::Discontinuity discontinuity = gather::Discontinuity::demux;
    static constexpr std::array<Key<table_t>, 3> keys{{
        gather::key_extension<table_t>(
            "derozavid error (%s): 'bouquet_id' differs whereas no TS discontinuity has occured"),
        gather::key_version<table_t>(),
        gather::key_last_section<table_t>(),
    }};

    static table_t* create(const decoder_t&, const tabrix_psi_section_t& s) {
        return tabrix_bat_new(s.i_table_id, s.i_extension, s.i_version, s.b_current_next);
    }
    static bool decode(tabrix_t*, table_t* t, tabrix_psi_section_t* s) {
        tabrix_bat_sections_decode(t, s);
        return true;
    }
    static void destroy(table_t* t) { tabrix_bat_delete(t); }
    static void clear_lists(table_t& t) {
        t.p_first_descriptor = nullptr;
        t.p_first_ts = nullptr;
    }
};

using Engine = gather::Engine<BatProfile>;
constexpr const char* kGenerator = "BAT generator";
// The name under which a section that cannot be made is reported.
constexpr const char* kEncoder = "BAT encoder";

}  // namespace

extern "C" bool tabrix_bat_attach(tabrix_t* p_tabrix, uint8_t i_table_id, uint16_t i_extension,
                                  tabrix_bat_callback pf_callback, void* p_cb_data) {
    return Engine::attach_sub(p_tabrix, i_table_id, i_extension, pf_callback, p_cb_data, &tabrix_bat_sections_gather,
                              &tabrix_bat_detach) != nullptr;
}

extern "C" void tabrix_bat_detach(tabrix_t* p_tabrix, uint8_t i_table_id, uint16_t i_extension) {
    Engine::detach_sub(p_tabrix, i_table_id, i_extension);
}

extern "C" void tabrix_bat_sections_gather(tabrix_t* p_tabrix, tabrix_decoder_t* p_decoder,
                                           tabrix_psi_section_t* p_section) {
    Engine::gather(p_tabrix, reinterpret_cast<tabrix_bat_decoder_t*>(p_decoder), p_section);
}

extern "C" void tabrix_bat_init(tabrix_bat_t* p_bat, uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                bool b_current_next) {
    TABRIX_REQUIRE(p_bat);
    p_bat->i_table_id = i_table_id;
    p_bat->i_extension = i_extension;
    p_bat->i_version = i_version;
    p_bat->b_current_next = b_current_next;
    p_bat->p_first_descriptor = nullptr;
    p_bat->p_first_ts = nullptr;
}

extern "C" tabrix_bat_t* tabrix_bat_new(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                        bool b_current_next) {
    auto* p = table::new_item<tabrix_bat_t>();
    if (p) tabrix_bat_init(p, i_table_id, i_extension, i_version, b_current_next);
    return p;
}

extern "C" void tabrix_bat_empty(tabrix_bat_t* p_bat) {
    TABRIX_REQUIRE(p_bat);
    tabrix_DeleteDescriptors(p_bat->p_first_descriptor);
    p_bat->p_first_descriptor = nullptr;
    table::free_items_with_descriptors(p_bat->p_first_ts);
}

extern "C" void tabrix_bat_delete(tabrix_bat_t* p_bat) {
    if (!p_bat) return;
    tabrix_bat_empty(p_bat);
    std::free(p_bat);
}

extern "C" tabrix_descriptor_t* tabrix_bat_bouquet_descriptor_add(tabrix_bat_t* p_bat, uint8_t i_tag,
                                                                  uint8_t i_length, const uint8_t* p_data) {
    return table::add_descriptor(p_bat->p_first_descriptor, i_tag, i_length, p_data);
}

extern "C" tabrix_bat_ts_t* tabrix_bat_ts_add(tabrix_bat_t* p_bat, uint16_t i_ts_id, uint16_t i_orig_network_id) {
    auto* ts = table::new_item<tabrix_bat_ts_t>();
    if (!ts) return nullptr;
    ts->i_ts_id = i_ts_id;
    ts->i_orig_network_id = i_orig_network_id;
    table::append(p_bat->p_first_ts, ts);
    return ts;
}

extern "C" tabrix_descriptor_t* tabrix_bat_ts_descriptor_add(tabrix_bat_ts_t* p_ts, uint8_t i_tag, uint8_t i_length,
                                                             const uint8_t* p_data) {
    return table::add_descriptor(p_ts->p_first_descriptor, i_tag, i_length, p_data);
}

extern "C" void tabrix_bat_sections_decode(tabrix_bat_t* p_bat, tabrix_psi_section_t* p_section) {
    table::ts_loop::decode(p_bat, p_section,
                           table::ts_loop::Adders<tabrix_bat_t, tabrix_bat_ts_t>{
                               &tabrix_bat_ts_add});
}

extern "C" tabrix_psi_section_t* tabrix_bat_sections_generate(tabrix_t* p_tabrix, tabrix_bat_t* p_bat) {
    TABRIX_REQUIRE(p_bat);
    // i_table_id is not consulted: a BAT is always written as 0x4a.
    table::SectionChain chain(p_tabrix, kEncoder,
                              {.table_id = 0x4a, .extension = p_bat->i_extension, .version = p_bat->i_version,
                               .current_next = p_bat->b_current_next, .private_indicator = true});
    return table::ts_loop::generate(p_tabrix, *p_bat, chain, kGenerator);
}
