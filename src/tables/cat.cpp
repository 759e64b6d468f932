// CAT: CA_section, table_id 0x01.
//
// Body: descriptors up to the CRC_32. table_id_extension is written as 0
// and not read.
#include <tabrix/tables/cat.h>

#include "tables/gather.h"
#include "tables/table.h"

namespace {

using namespace tabrix;
using tabrix::gather::Key;

// Connects the CAT to the gathering engine. The CAT is a single table rather than a set of
// subtables, so creation needs only the version and the current/next flag.
struct CatFamily {
    TABRIX_FAMILY_RECORD(tabrix_cat_t, tabrix_cat_decoder_t, cat);
    static constexpr gather::Messages messages{.name = "CAT decoder"};
    static constexpr gather::Rules rules{};
    static constexpr gather::TableIds table_ids{.main = 0x01};
    // There is no extension key: table_id_extension is not read for a CAT, so a change in it alone
    // does not count as a difference here.
    static constexpr std::array<Key<table_t>, 2> keys{{
        gather::key_version<table_t>(),
        gather::key_last_section<table_t>(),
    }};

    static table_t* create(decoder_t&, const tabrix_psi_section_t& s) {
        return tabrix_cat_new(s.i_version, s.b_current_next);
    }
    static bool decode(tabrix_t*, table_t* t, tabrix_psi_section_t* s) {
        tabrix_cat_sections_decode(t, s);
        return true;
    }
    static void destroy(table_t* t) { tabrix_cat_delete(t); }
};

using Engine = gather::Engine<CatFamily>;
// The generator's name, in the messages of its section chain.
constexpr const char* kGenerator = "CAT generator";

}  // namespace

TABRIX_TABLE_ENTRY_POINTS(cat, Engine)

extern "C" void tabrix_cat_init(tabrix_cat_t* p_cat, uint8_t i_version, bool b_current_next) {
    TABRIX_REQUIRE(p_cat);
    p_cat->i_version = i_version;
    p_cat->b_current_next = b_current_next;
    p_cat->p_first_descriptor = nullptr;
}

extern "C" tabrix_cat_t* tabrix_cat_new(uint8_t i_version, bool b_current_next) {
    return table::new_table(&tabrix_cat_init, i_version, b_current_next);
}

// Releases the descriptors only; tabrix_cat_delete also releases the table.
extern "C" void tabrix_cat_empty(tabrix_cat_t* p_cat) {
    table::free_descriptors(p_cat->p_first_descriptor);
}

extern "C" void tabrix_cat_delete(tabrix_cat_t* p_cat) {
    table::delete_table(p_cat, &tabrix_cat_empty);
}

extern "C" tabrix_descriptor_t* tabrix_cat_descriptor_add(tabrix_cat_t* p_cat, uint8_t i_tag, uint8_t i_length,
                                                          const uint8_t* p_data) {
    return table::add_table_descriptor(p_cat->p_first_descriptor, i_tag, i_length, p_data, "p_cat->p_first_descriptor");
}

// One list end and one carver serve the whole chain, so descriptors of later sections follow those
// of earlier ones in a single list. The carver is sized from the payload of the chain before any
// section is read.
extern "C" void tabrix_cat_sections_decode(tabrix_cat_t* p_cat, tabrix_psi_section_t* p_section) {
    table::ListEnd<tabrix_descriptor_t> descriptors(p_cat->p_first_descriptor);
    Carver c(table::payload_bytes(p_section));
    for (tabrix_psi_section_t* s = p_section; s; s = s->p_next) table::read_descriptors(table::payload(s), descriptors, c);
}

extern "C" tabrix_psi_section_t* tabrix_cat_sections_generate(tabrix_t* p_tabrix, tabrix_cat_t* p_cat) {
    TABRIX_REQUIRE(p_tabrix);
    TABRIX_REQUIRE(p_cat);
    table::SectionChain chain(p_tabrix, kGenerator,
                              {.table_id = 0x01, .extension = 0, .version = p_cat->i_version,
                               .current_next = p_cat->b_current_next});
    // Opened before the loop so that a CAT without descriptors still yields one section.
    if (!chain.next()) return nullptr;
    for (const tabrix_descriptor_t* d = p_cat->p_first_descriptor; d; d = d->p_next) {
        // A descriptor takes its length plus 2 bytes for tag and length, and is never split
        // between sections. With i_length 10 it needs 12 bytes: it stays if the room is 12, and
        // starts a new section if the room is 11.
        if (2u + d->i_length > chain.room() && !chain.next()) return nullptr;
        table::write_descriptor(chain, d);
    }
    // Sections are handed out only here; when a section cannot be started, the caller gets null
    // instead of a partial table.
    return chain.finish();
}
