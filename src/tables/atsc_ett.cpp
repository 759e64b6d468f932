// ATSC ETT: extended_text_table_section, table_id 0xcc, one subtable per
// ETT_table_id_extension.
//
// Body: protocol_version (8), ETM_id (32), then extended_text_message up to
// the payload end, kept as raw bytes. The table holds one text: that of the
// first section that carries one.
#include <tabrix/tables/atsc_ett.h>

#include <cstdlib>
#include <cstring>

#include "tables/atsc.h"

namespace {

using namespace tabrix;
using tabrix::gather::Key;

// Reads bytes 1 to 4 of the payload, behind protocol_version: 00 00 01 00 0E gives 0x0001000E.
// create takes the table's ETM_id from here; the decoding steps over the field in each section it
// reads.
uint32_t etm_id(const tabrix_psi_section_t& s) {
    Reader r = table::payload(&s);
    r.skip(1);
    return r.u32();
}

// Walks the chain until one section yields a text. A section without text, or one whose buffer
// cannot be allocated, is passed over and the next is tried, so texts are not joined across
// sections.
void tabrix_atsc_DecodeETTSections(tabrix_atsc_ett_t* ett, const tabrix_psi_section_t* first) {
    for (const tabrix_psi_section_t* s = first; s; s = s->p_next) {
        if (ett->p_etm) return;
        Reader r = table::payload(s);
        // One byte of protocol_version and four of ETM_id; a payload of 25 bytes leaves a text of
        // 20.
        r.skip(5);
        const size_t length = r.remaining();
        // malloc(0) may return a non-null pointer, which would count as a text and end the search
        // before a later section that has one.
        if (length == 0) continue;
        // Every byte of the buffer is copied from the payload.
        auto* text = static_cast<uint8_t*>(std::malloc(length));
        if (!text) continue;
        // No terminator is added, so readers must go by i_etm_length. The buffer has to come from
        // malloc because EmptyETT releases it with std::free.
        std::memcpy(text, r.bytes(length), length);
        ett->p_etm = text;
        ett->i_etm_length = uint32_t(length);
    }
}

struct EttFamily {
    TABRIX_FAMILY_RECORD(tabrix_atsc_ett_t, tabrix_atsc_ett_decoder_t, ett);
    static constexpr gather::Messages messages{
        .name = "ATSC ETT decoder",
        .already = atsc::kAlreadyMessage,
        .no_such = "derozavid error (ATSC ETT Decoder): No such ETT decoder (table_id == 0x%02x,extension == 0x%04x)",
        .no_decoder = atsc::kNoDecoderMessage,
    };
    static constexpr gather::Rules rules = atsc::rules();
    static constexpr gather::TableIds table_ids{.main = 0xcc};
    // The table_id_extension is not a key of the ETT.
    static constexpr std::array<Key<table_t>, 3> keys{{
        {[](const table_t& t, const tabrix_decoder_t&, const tabrix_psi_section_t& s) {
             // True means the section does not match the table being gathered. The table's value
             // is the one create took from its section.
             return t.i_protocol_version != atsc::protocol_version(s);
         },
         "derozavid error (%s): 'protocol version' differs whereas no TS discontinuity has occured"},
        gather::key_version<table_t>(),
        gather::key_last_section<table_t>(),
    }};

    static table_t* create(decoder_t&, const tabrix_psi_section_t& s) {
        return tabrix_atsc_NewETT(s.i_table_id, s.i_extension, s.i_version, atsc::protocol_version(s), etm_id(s),
                                  s.b_current_next);
    }
    // True also when no section gave a text; the table then has a null p_etm and a length of 0.
    static bool decode(tabrix_t*, table_t* t, tabrix_psi_section_t* s) {
        tabrix_atsc_DecodeETTSections(t, s);
        return true;
    }
    static void destroy(table_t* t) { tabrix_atsc_DeleteETT(t); }
    // The copy of the last table delivered never points at its text.
    static void clear_lists(table_t& t) {
        t.i_etm_length = 0;
        t.p_etm = nullptr;
        t.p_first_descriptor = nullptr;
    }
};

using Engine = gather::Engine<EttFamily>;

}  // namespace

TABRIX_ATSC_ENTRY_POINTS(ETT, Engine)

extern "C" void tabrix_atsc_InitETT(tabrix_atsc_ett_t* p_ett, uint8_t i_table_id, uint16_t i_extension,
                                    uint8_t i_version, uint8_t i_protocol_version, uint32_t i_etm_id,
                                    bool b_current_next) {
    TABRIX_REQUIRE(p_ett);
    p_ett->i_table_id = i_table_id;
    p_ett->i_extension = i_extension;
    p_ett->i_version = i_version;
    p_ett->i_protocol_version = i_protocol_version;
    p_ett->i_etm_id = i_etm_id;
    p_ett->b_current_next = b_current_next;
    p_ett->i_etm_length = 0;
    p_ett->p_etm = nullptr;
    p_ett->p_first_descriptor = nullptr;
}

extern "C" tabrix_atsc_ett_t* tabrix_atsc_NewETT(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                                 uint8_t i_protocol_version, uint32_t i_etm_id, bool b_current_next) {
    return table::new_table(&tabrix_atsc_InitETT, i_table_id, i_extension, i_version, i_protocol_version, i_etm_id,
                            b_current_next);
}

extern "C" void tabrix_atsc_EmptyETT(tabrix_atsc_ett_t* p_ett) {
    TABRIX_REQUIRE(p_ett);
    table::free_descriptors(p_ett->p_first_descriptor);
    // A table without text passes null, which std::free accepts. Clearing the pointer afterwards
    // keeps a second call from freeing the text twice and lets the decoder store a new one, since
    // it leaves a table with a non-null p_etm alone.
    std::free(p_ett->p_etm);
    p_ett->p_etm = nullptr;
    p_ett->i_etm_length = 0;
}

extern "C" void tabrix_atsc_DeleteETT(tabrix_atsc_ett_t* p_ett) {
    table::delete_table(p_ett, &tabrix_atsc_EmptyETT);
}
