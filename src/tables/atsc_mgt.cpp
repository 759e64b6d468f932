// ATSC MGT: master_guide_table_section, table_id 0xc7.
//
// Body: protocol_version (8), tables_defined (16), then per entry
//   table_type (16), reserved (3), table_type_PID (13), reserved (3),
//   table_type_version_number (5), number_bytes (32), reserved (4),
//   table_type_descriptors_length (12), descriptors;
// then reserved (4), descriptors_length (12) and the table's descriptors.
#include <tabrix/tables/atsc_mgt.h>

#include "tables/atsc.h"

namespace {

using namespace tabrix;
using tabrix::gather::Key;

void tabrix_atsc_GatherMGTSections(tabrix_t*, tabrix_decoder_t*, tabrix_psi_section_t*);

tabrix_atsc_mgt_table_t* tabrix_atsc_MGTAddTable(tabrix_atsc_mgt_t* mgt, uint16_t table_type, uint16_t table_type_pid,
                                                 uint8_t table_type_version, uint32_t number_bytes) {
    auto* e = table::new_item<tabrix_atsc_mgt_table_t>();
    if (!e) return nullptr;
    e->i_table_type = table_type;
    e->i_table_type_pid = table_type_pid;
    e->i_table_type_version = table_type_version;
    e->i_number_bytes = number_bytes;
    table::append(mgt->p_first_table, e);
    return e;
}

// One entry without its table_type_descriptors_length field.
tabrix_descriptor_t** read_entry(tabrix_atsc_mgt_t* mgt, Reader& r) {
    const uint16_t table_type = r.u16();
    r.bits(3);
    const auto pid = uint16_t(r.bits(13));
    r.bits(3);
    const auto version = uint8_t(r.bits(5));
    const uint32_t number_bytes = r.u32();
    tabrix_atsc_mgt_table_t* e = tabrix_atsc_MGTAddTable(mgt, table_type, pid, version, number_bytes);
    return e ? &e->p_first_descriptor : nullptr;
}

void tabrix_atsc_DecodeMGTSections(tabrix_atsc_mgt_t* mgt, const tabrix_psi_section_t* first) {
    for (const tabrix_psi_section_t* s = first; s; s = s->p_next) {
        Reader r = table::payload(s);
        r.skip(1);  // protocol_version, taken from the first section
        const uint16_t tables_defined = r.u16();
        atsc::read_records(
            r, tables_defined, 12, [](const Reader&) { return size_t(11); },
            [&](Reader& rec) { return read_entry(mgt, rec); });
        atsc::read_trailing_descriptors(r, 12, mgt->p_first_descriptor);
    }
}

struct MgtProfile : atsc::Profile, atsc::ReportMissingRecord<MgtProfile> {
    using table_t = tabrix_atsc_mgt_t;
    using decoder_t = tabrix_atsc_mgt_decoder_t;
    static constexpr auto callback = &decoder_t::pf_mgt_callback;
    static constexpr auto building = &decoder_t::p_building_mgt;
    static constexpr auto current = &decoder_t::current_mgt;
    static constexpr const char* name = "ATSC MGT decoder";
    static constexpr const char* detach_name = "ATSC MGT Decoder";
    static constexpr const char* callback_assert = "p_mgt_decoder->pf_mgt_callback";
    static constexpr const char* sections_assert = "p_mgt_decoder->p_sections == NULL";
    static constexpr const char* already_message =
        "derozavid error (%s): Already a decoder for (table_id == 0x%02x extension == 0x%04x)";
    static constexpr const char* no_such_message =
        "derozavid error (%s): No such MGT decoder (table_id == 0x%02x,extension == 0x%04x)";
    static constexpr uint8_t table_id = 0xc7;

    static constexpr std::array<Key<table_t>, 3> keys{{
        gather::key_extension<table_t>(gather::kTsIdDiffers),
        gather::key_version<table_t>(),
        gather::key_last_section<table_t>(),
    }};

    static table_t* create(const decoder_t&, const tabrix_psi_section_t& s) {
        return tabrix_atsc_NewMGT(s.i_table_id, s.i_extension, s.i_version, atsc::protocol_version(s),
                                  s.b_current_next);
    }
    static bool decode(tabrix_t*, table_t* t, tabrix_psi_section_t* s) {
        tabrix_atsc_DecodeMGTSections(t, s);
        return true;
    }
    static void destroy(table_t* t) { tabrix_atsc_DeleteMGT(t); }
    static void clear_lists(table_t& t) {
        t.p_first_table = nullptr;
        t.p_first_descriptor = nullptr;
    }
};

using Engine = gather::Engine<MgtProfile>;

void tabrix_atsc_GatherMGTSections(tabrix_t* p_tabrix, tabrix_decoder_t* p_decoder, tabrix_psi_section_t* p_section) {
    Engine::gather(p_tabrix, reinterpret_cast<tabrix_atsc_mgt_decoder_t*>(p_decoder), p_section);
}

}  // namespace

extern "C" bool tabrix_atsc_AttachMGT(tabrix_t* p_tabrix, uint8_t i_table_id, uint16_t i_extension,
                                      tabrix_atsc_mgt_callback pf_callback, void* p_cb_data) {
    return Engine::attach_sub(p_tabrix, i_table_id, i_extension, pf_callback, p_cb_data, &tabrix_atsc_GatherMGTSections,
                              &tabrix_atsc_DetachMGT) != nullptr;
}

extern "C" void tabrix_atsc_DetachMGT(tabrix_t* p_tabrix, uint8_t i_table_id, uint16_t i_extension) {
    Engine::detach_sub(p_tabrix, i_table_id, i_extension);
}

extern "C" void tabrix_atsc_InitMGT(tabrix_atsc_mgt_t* p_mgt, uint8_t i_table_id, uint16_t i_extension,
                                    uint8_t i_version, uint8_t i_protocol_version, bool b_current_next) {
    TABRIX_REQUIRE(p_mgt);
    p_mgt->i_table_id = i_table_id;
    p_mgt->i_extension = i_extension;
    p_mgt->i_version = i_version;
    p_mgt->i_protocol_version = i_protocol_version;
    p_mgt->b_current_next = b_current_next;
    p_mgt->p_first_table = nullptr;
    p_mgt->p_first_descriptor = nullptr;
}

extern "C" tabrix_atsc_mgt_t* tabrix_atsc_NewMGT(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                                 uint8_t i_protocol_version, bool b_current_next) {
    auto* p = table::new_item<tabrix_atsc_mgt_t>();
    if (p) tabrix_atsc_InitMGT(p, i_table_id, i_extension, i_version, i_protocol_version, b_current_next);
    return p;
}

extern "C" void tabrix_atsc_EmptyMGT(tabrix_atsc_mgt_t* p_mgt) {
    table::free_items_with_descriptors(p_mgt->p_first_table);
    tabrix_DeleteDescriptors(p_mgt->p_first_descriptor);
    p_mgt->p_first_descriptor = nullptr;
}

extern "C" void tabrix_atsc_DeleteMGT(tabrix_atsc_mgt_t* p_mgt) {
    if (!p_mgt) return;
    tabrix_atsc_EmptyMGT(p_mgt);
    std::free(p_mgt);
}
