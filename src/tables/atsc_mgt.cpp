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

// Appends one entry in wire order, or returns null with the list untouched when no item can be
// had. p_first_descriptor is not set here, so this counts on new_item to hand it over null.
tabrix_atsc_mgt_table_t* tabrix_atsc_MGTAddTable(Carver& c, table::ListEnd<tabrix_atsc_mgt_table_t>& tables,
                                                 uint16_t table_type, uint16_t table_type_pid,
                                                 uint8_t table_type_version, uint32_t number_bytes) {
    auto* e = table::new_item<tabrix_atsc_mgt_table_t>(&c);
    if (!e) return nullptr;
    e->i_table_type = table_type;
    e->i_table_type_pid = table_type_pid;
    e->i_table_type_version = table_type_version;
    e->i_number_bytes = number_bytes;
    return tables.push(e);
}

// One entry without its table_type_descriptors_length field.
tabrix_descriptor_t** read_entry(Carver& c, table::ListEnd<tabrix_atsc_mgt_table_t>& tables, Reader& r) {
    const uint16_t table_type = r.u16();
    // The three reserved bits share two bytes with the PID: FD 00 gives PID 0x1D00. In the same
    // way a version byte of E3 gives version 3.
    r.bits(3);
    const auto pid = uint16_t(r.bits(13));
    r.bits(3);
    const auto version = uint8_t(r.bits(5));
    const uint32_t number_bytes = r.u32();
    tabrix_atsc_mgt_table_t* e = tabrix_atsc_MGTAddTable(c, tables, table_type, pid, version, number_bytes);
    // The entry is already linked when its descriptors are read through this pointer. If their
    // loop would pass the payload end, the entry stays in the table without descriptors.
    return e ? &e->p_first_descriptor : nullptr;
}

void tabrix_atsc_DecodeMGTSections(tabrix_atsc_mgt_t* mgt, const tabrix_psi_section_t* first) {
    // tables_defined takes two bytes.
    table::ListEnd<tabrix_atsc_mgt_table_t> tables(mgt->p_first_table);
    // An entry's fixed part has no variable field, so the size is constant: 2 + 2 + 1 + 4 bytes
    // read by read_entry, plus 2 for the length field that read_records takes itself. If
    // tables_defined says 3 but two entries are followed by just F0 00, the third does not fit in
    // 2 bytes, the reading stops there, and those bytes are then read as a table descriptor loop
    // of length 0. Table descriptors of later sections are appended to the same list.
    atsc::read_record_sections(
        first, 2, 12, [](const Reader&) { return size_t(11); },
        [&](Reader& rec, Carver& c) { return read_entry(c, tables, rec); },
        &mgt->p_first_descriptor);
}

struct MgtFamily {
    TABRIX_FAMILY_RECORD(tabrix_atsc_mgt_t, tabrix_atsc_mgt_decoder_t, mgt);
    static constexpr gather::Messages messages{
        .name = "ATSC MGT decoder",
        .already = atsc::kAlreadyMessage,
        .no_such = "derozavid error (ATSC MGT Decoder): No such MGT decoder (table_id == 0x%02x,extension == 0x%04x)",
        .no_decoder = atsc::kNoDecoderMessage,
    };
    static constexpr gather::Rules rules = atsc::rules();
    static constexpr gather::TableIds table_ids{.main = 0xc7};
    // protocol_version is not compared here, unlike in the ETT: the table keeps the value it was
    // created with, and the decoding skips that byte in each section.
    static constexpr std::array<Key<table_t>, 3> keys{{
        gather::key_extension<table_t>(gather::kTsIdDiffers),
        gather::key_version<table_t>(),
        gather::key_last_section<table_t>(),
    }};

    static table_t* create(decoder_t&, const tabrix_psi_section_t& s) {
        return tabrix_atsc_NewMGT(s.i_table_id, s.i_extension, s.i_version, atsc::protocol_version(s),
                                  s.b_current_next);
    }
    // Reports success whatever could be read, so a table whose sections were cut short can hold
    // fewer entries than tables_defined says.
    static bool decode(tabrix_t*, table_t* t, tabrix_psi_section_t* s) {
        tabrix_atsc_DecodeMGTSections(t, s);
        return true;
    }
    static void destroy(table_t* t) { tabrix_atsc_DeleteMGT(t); }
    static void clear_lists(table_t& t) {
        // Forgets the lists without freeing them; releasing entries and descriptors is the work of
        // EmptyMGT.
        t.p_first_table = nullptr;
        t.p_first_descriptor = nullptr;
    }
};

using Engine = gather::Engine<MgtFamily>;

}  // namespace

TABRIX_ATSC_ENTRY_POINTS(MGT, Engine)

extern "C" void tabrix_atsc_InitMGT(tabrix_atsc_mgt_t* p_mgt, uint8_t i_table_id, uint16_t i_extension,
                                    uint8_t i_version, uint8_t i_protocol_version, bool b_current_next) {
    TABRIX_REQUIRE(p_mgt);
    p_mgt->i_table_id = i_table_id;
    p_mgt->i_extension = i_extension;
    p_mgt->i_version = i_version;
    p_mgt->i_protocol_version = i_protocol_version;
    p_mgt->b_current_next = b_current_next;
    // Both heads must be null before decoding, which appends to them, and before EmptyMGT, which
    // frees what they lead to.
    p_mgt->p_first_table = nullptr;
    p_mgt->p_first_descriptor = nullptr;
}

extern "C" tabrix_atsc_mgt_t* tabrix_atsc_NewMGT(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                                 uint8_t i_protocol_version, bool b_current_next) {
    return table::new_table(&tabrix_atsc_InitMGT, i_table_id, i_extension, i_version, i_protocol_version,
                            b_current_next);
}

// Entries own their descriptor lists, so these are freed along with the entries; the table's own
// loop is a separate list and needs its own call.
extern "C" void tabrix_atsc_EmptyMGT(tabrix_atsc_mgt_t* p_mgt) {
    table::free_items_with_descriptors(p_mgt->p_first_table);
    table::free_descriptors(p_mgt->p_first_descriptor);
}

extern "C" void tabrix_atsc_DeleteMGT(tabrix_atsc_mgt_t* p_mgt) {
    table::delete_table(p_mgt, &tabrix_atsc_EmptyMGT);
}
