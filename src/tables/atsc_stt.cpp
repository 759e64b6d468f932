// ATSC STT: system_time_table_section, table_id 0xcd, always under
// table_id_extension 0.
//
// Body: protocol_version (8, not kept), system_time (32), GPS_UTC_offset (8),
// daylight_savings (16, kept whole), then descriptors up to the payload end.
// Only section 0 is read.
#include <tabrix/tables/atsc_stt.h>

#include "tables/atsc.h"

namespace {

using namespace tabrix;

void tabrix_atsc_DecodeSTTSections(tabrix_atsc_stt_t* stt, const tabrix_psi_section_t* first) {
    Reader r = table::payload(first);
    if (!r.has(8)) return;
    r.skip(1);
    stt->i_system_time = r.u32();
    stt->i_gps_utc_offset = r.u8();
    stt->i_daylight_savings = r.u16();
    Carver c(r.remaining());
    table::read_descriptors(r, stt->p_first_descriptor, c);
}

struct SttFamily {
    TABRIX_FAMILY_RECORD(tabrix_atsc_stt_t, tabrix_atsc_stt_decoder_t, stt);
    static constexpr gather::Messages messages{
        .name = "ATSC STT decoder",
        .already = "derozavid error (%s): Already a decoder for (table_id == 0x%02x)",
        // The extension is always 0 here, so this reads "extension == 0x00".
        .no_such = "derozavid error (ATSC STT Decoder): No such STT decoder (table_id == 0x%02x,extension == 0x%02x)",
        .no_decoder = atsc::kNoDecoderMessage,
    };
    // The STT is a clock: every one carries a new system_time under the same
    // version, and every one that passes its checks is delivered, as the
    // TDT/TOT are.
    static constexpr gather::Rules rules = atsc::rules({.ignore_delivered = false, .extension_zero = true});
    static constexpr gather::TableIds table_ids{.main = 0xcd};
    static constexpr std::array<gather::Key<table_t>, 2> keys{{
        gather::key_version<table_t>(),
        gather::key_last_section<table_t>(),
    }};

    static table_t* create(decoder_t&, const tabrix_psi_section_t& s) {
        return tabrix_atsc_NewSTT(s.i_table_id, s.i_extension, s.i_version, s.b_current_next);
    }
    static bool decode(tabrix_t*, table_t* t, tabrix_psi_section_t* s) {
        tabrix_atsc_DecodeSTTSections(t, s);
        return true;
    }
    static void destroy(table_t* t) { tabrix_atsc_DeleteSTT(t); }
    static void clear_lists(table_t& t) { t.p_first_descriptor = nullptr; }
};

using Engine = gather::Engine<SttFamily>;

}  // namespace

TABRIX_ATSC_ENTRY_POINTS(STT, Engine)

extern "C" void tabrix_atsc_InitSTT(tabrix_atsc_stt_t* p_stt, uint8_t i_table_id, uint16_t i_extension,
                                    uint8_t i_version, bool b_current_next) {
    TABRIX_REQUIRE(p_stt);
    p_stt->i_table_id = i_table_id;
    p_stt->i_extension = i_extension;
    p_stt->i_version = i_version;
    p_stt->b_current_next = b_current_next;
    p_stt->p_first_descriptor = nullptr;
}

extern "C" tabrix_atsc_stt_t* tabrix_atsc_NewSTT(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                                 bool b_current_next) {
    return table::new_table(&tabrix_atsc_InitSTT, i_table_id, i_extension, i_version, b_current_next);
}

extern "C" void tabrix_atsc_EmptySTT(tabrix_atsc_stt_t* p_stt) {
    table::free_descriptors(p_stt->p_first_descriptor);
}

extern "C" void tabrix_atsc_DeleteSTT(tabrix_atsc_stt_t* p_stt) {
    table::delete_table(p_stt, &tabrix_atsc_EmptySTT);
}

extern "C" tabrix_descriptor_t* tabrix_atsc_STTAddDescriptor(tabrix_atsc_stt_t* p_stt, uint8_t i_tag, uint8_t i_length,
                                                             const uint8_t* p_data) {
    return table::add_descriptor(p_stt->p_first_descriptor, i_tag, i_length, p_data);
}
