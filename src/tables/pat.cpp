// PAT: program_association_section, table_id 0x00.
//
// Body: 4-byte entries of program_number (16) and, after 3 reserved bits,
// the PMT PID (13).
#include <tabrix/tables/pat.h>

#include "tables/gather.h"
#include "tables/table.h"

namespace {

using namespace tabrix;
using tabrix::gather::Key;

// Turns PAT sections into a list of programs and such a list back into sections. The engine calls
// the hooks below to create a table from a section, fill it through tabrix_pat_sections_decode and
// destroy it. Decoding and tabrix_pat_program_add both make their entries with new_program, so the
// same PID rule holds on either path. The generator walks the list in order and opens a new
// section whenever the current one has its share of programs.
struct PatFamily {
    TABRIX_FAMILY_RECORD(tabrix_pat_t, tabrix_pat_decoder_t, pat);
    static constexpr gather::Messages messages{.name = "PAT decoder"};
    static constexpr gather::Rules rules{};
    static constexpr gather::TableIds table_ids{.main = 0x00};
    // There is no accept step as in the NIT, so the section's extension is compared here, with the
    // table's i_ts_id.
    static constexpr std::array<Key<table_t>, 3> keys{{
        gather::key_extension<table_t, &table_t::i_ts_id>(gather::kTsIdDiffers),
        gather::key_version<table_t>(),
        gather::key_last_section<table_t>(),
    }};

    static table_t* create(decoder_t&, const tabrix_psi_section_t& s) {
        return tabrix_pat_new(s.i_extension, s.i_version, s.b_current_next);
    }
    // A PAT counts as delivered only once it holds a program.
    static bool decode(tabrix_t*, table_t* t, tabrix_psi_section_t* s) { return tabrix_pat_sections_decode(t, s); }
    static void destroy(table_t* t) { tabrix_pat_delete(t); }
};

using Engine = gather::Engine<PatFamily>;
constexpr const char* kEncoder = "PAT encoder";

}  // namespace

TABRIX_TABLE_ENTRY_POINTS(pat, Engine)

extern "C" void tabrix_pat_init(tabrix_pat_t* p_pat, uint16_t i_ts_id, uint8_t i_version, bool b_current_next) {
    TABRIX_REQUIRE(p_pat);
    p_pat->i_ts_id = i_ts_id;
    p_pat->i_version = i_version;
    p_pat->b_current_next = b_current_next;
    p_pat->p_first_program = nullptr;
}

extern "C" tabrix_pat_t* tabrix_pat_new(uint16_t i_ts_id, uint8_t i_version, bool b_current_next) {
    return table::new_table(&tabrix_pat_init, i_ts_id, i_version, b_current_next);
}

// A program entry owns no further lists, so releasing the nodes is enough.
extern "C" void tabrix_pat_empty(tabrix_pat_t* p_pat) { table::free_list(p_pat->p_first_program); }

extern "C" void tabrix_pat_delete(tabrix_pat_t* p_pat) {
    table::delete_table(p_pat, &tabrix_pat_empty);
}

namespace {
// A program entry, not linked yet; null when i_pid is 0 or on out of memory.
tabrix_pat_program_t* new_program(Carver* c, uint16_t i_number, uint16_t i_pid) {
    // PID 0 carries the PAT itself and cannot be the PID of a PMT.
    if (i_pid == 0) return nullptr;
    auto* p = table::new_item<tabrix_pat_program_t>(c);
    if (!p) return nullptr;
    p->i_number = i_number;
    p->i_pid = i_pid;
    return p;
}
}  // namespace

extern "C" tabrix_pat_program_t* tabrix_pat_program_add(tabrix_pat_t* p_pat, uint16_t i_number, uint16_t i_pid) {
    tabrix_pat_program_t* p = new_program(nullptr, i_number, i_pid);
    // On null the list stays as it was and the caller gets the null back.
    if (p) table::append(p_pat->p_first_program, p);
    return p;
}

extern "C" bool tabrix_pat_sections_decode(tabrix_pat_t* p_pat, tabrix_psi_section_t* p_section) {
    bool added = false;
    table::ListEnd<tabrix_pat_program_t> programs(p_pat->p_first_program);
    Carver c(table::payload_bytes(p_section));
    for (tabrix_psi_section_t* s = p_section; s; s = s->p_next) {
        Reader r = table::payload(s);
        // A trailing partial entry is not a program.
        while (r.remaining() >= 4) {
            // Example: bytes 00 01 E1 00 give program 1; the top three bits of E1 are dropped and
            // the other 13 give PID 0x100.
            const uint16_t number = r.u16();
            r.bits(3);
            const uint16_t pid = uint16_t(r.bits(13));
            // A refused entry is null and does not set added, but the walk goes on. If every entry
            // is refused the result is false, and the decode hook passes that on to the engine.
            if (programs.push(new_program(&c, number, pid))) added = true;
        }
    }
    return added;
}

extern "C" tabrix_psi_section_t* tabrix_pat_sections_generate(tabrix_t* p_tabrix, tabrix_pat_t* p_pat, int i_max_pps) {
    TABRIX_REQUIRE(p_tabrix);
    TABRIX_REQUIRE(p_pat);
    // 253 is what fits: 1020 bytes before the CRC_32, less 8 header bytes, leave 1012, or 253
    // entries of 4 bytes. Zero, negative and larger values all become 253.
    if (i_max_pps < 1 || i_max_pps > 253) i_max_pps = 253;
    table::SectionChain chain(p_tabrix, kEncoder,
                              {.table_id = 0x00, .extension = p_pat->i_ts_id, .version = p_pat->i_version,
                               .current_next = p_pat->b_current_next});
    // Opened before the loop, so a PAT without programs still yields one section.
    if (!chain.next()) return nullptr;
    int in_section = 0;
    for (const tabrix_pat_program_t* p = p_pat->p_first_program; p; p = p->p_next) {
        // Tested before writing, not after, so a full last section is not followed by an empty
        // one. With a limit of 2, five programs give sections of 2, 2 and 1, while four give
        // exactly two.
        if (in_section == i_max_pps) {
            if (!chain.next()) return nullptr;
            in_section = 0;
        }
        Writer w = chain.writer();
        w.u16(p->i_number).ones(3).bits(13, p->i_pid);
        chain.commit(w);
        ++in_section;
    }
    return chain.finish();
}
