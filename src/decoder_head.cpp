// The decoder head that begins every decoder record: its list of collected
// sections and the reassembly state of the handle's own decoder.
#include <tabrix/psi.h>
#include <tabrix/tabrix.h>

#include <cstdlib>

#include "received_section.h"
#include "util/alloc.h"
#include "util/check.h"

// Creates, resets and frees the record at the front of each decoder, and keeps its sections in a
// linked list sorted by i_number, without duplicates. Adding a section maintains that order, and
// the completeness test relies on it to spot a gap in one pass. A reset drops the list but keeps
// the record for further use.
extern "C" tabrix_decoder_t* tabrix_decoder_new(tabrix_callback_gather_t pf_gather, const int i_section_max_size,
                                                const bool b_discontinuity, const size_t psi_size) {
    TABRIX_ASSERT(psi_size >= sizeof(tabrix_decoder_t), "psi_size >= sizeof(tabrix_decoder_t)");
    // Zeroing covers the caller's larger record too: the demultiplexer's index starts out with no
    // table this way.
    auto* d = static_cast<tabrix_decoder_t*>(tabrix::zalloc(psi_size));
    if (!d) return nullptr;
    d->i_magic[0] = 'p';
    d->i_magic[1] = 's';
    d->i_magic[2] = 'i';
    d->b_discontinuity = b_discontinuity;
    // Outside the 4-bit range of a packet's counter, so no first packet can match it.
    d->i_continuity_counter = 0xFF;
    d->pf_gather = pf_gather;
    d->i_section_max_size = i_section_max_size;
    return d;
}

void tabrix::reset_head(tabrix_t* p_tabrix, tabrix_decoder_t* p_decoder, bool b_force) {
    TABRIX_REQUIRE(p_decoder);
    if (b_force) p_decoder->b_current_valid = false;
    release_sections(p_tabrix, p_decoder->p_sections);
    p_decoder->p_sections = nullptr;
}

extern "C" void tabrix_decoder_reset(tabrix_decoder_t* p_decoder, const bool b_force) {
    tabrix::reset_head(nullptr, p_decoder, b_force);
}

extern "C" bool tabrix_decoder_psi_sections_completed(tabrix_decoder_t* p_decoder) {
    TABRIX_REQUIRE(p_decoder);
    bool complete = false;
    unsigned prev_nr = 0;
    for (tabrix_psi_section_t* s = p_decoder->p_sections; s; s = s->p_next) {
        TABRIX_ASSERT(prev_nr < 256, "prev_nr < 256");
        // Sections 0, 1, 3 stop here at 3, as 2 was due, and the result stays false.
        if (s->i_number != prev_nr) break;
        if (s->i_number == p_decoder->i_last_section_number) complete = true;
        ++prev_nr;
    }
    return complete;
}

// Takes over p_section; true means it replaced one of the same number.
extern "C" bool tabrix_decoder_psi_section_add(tabrix_decoder_t* p_decoder, tabrix_psi_section_t* p_section) {
    TABRIX_REQUIRE(p_decoder);
    TABRIX_REQUIRE(p_section);
    TABRIX_ASSERT(p_section->p_next == nullptr, "p_section->p_next == NULL");

    tabrix_psi_section_t** link = &p_decoder->p_sections;
    while (*link && (*link)->i_number < p_section->i_number) link = &(*link)->p_next;
    tabrix_psi_section_t* here = *link;
    if (here && here->i_number == p_section->i_number) {
        p_section->p_next = here->p_next;
        *link = p_section;
        // Unlinked first, since the delete frees a whole chain and would take the live sections
        // behind it.
        here->p_next = nullptr;
        tabrix_DeletePSISections(here);
        return true;
    }
    p_section->p_next = here;
    *link = p_section;
    return false;
}

extern "C" void tabrix_decoder_delete(tabrix_decoder_t* p_decoder) {
    TABRIX_REQUIRE(p_decoder);
    tabrix_DeletePSISections(p_decoder->p_sections);
    p_decoder->p_sections = nullptr;
    tabrix_DeletePSISections(p_decoder->p_current_section);
    p_decoder->p_current_section = nullptr;
    // Frees the whole block, so anything a larger record owns must be released beforehand.
    std::free(p_decoder);
}

extern "C" bool tabrix_decoder_present(tabrix_t* p_tabrix) {
    return p_tabrix && p_tabrix->p_decoder;
}

