/*
 * Builds a generator's sections as a linked list, each stamped from one stored header. A
 * successful next() appends an empty section that the chain's writers then fill, and finish()
 * completes the headers. Until finish() the chain owns the list, so a generator's early return
 * frees it through the destructor.
 */
#include "tables/table.h"

#include "section_form.h"

namespace tabrix::table {

size_t SectionChain::trailer() const { return section_form(header_.table_id, header_.syntax_indicator).crc_room(); }

tabrix_psi_section_t* new_section(tabrix_t* p_tabrix, const char* generator_name, int max_size) {
    tabrix_psi_section_t* s = tabrix_NewPSISection(max_size);
    if (!s)
        tabrix_message(p_tabrix, TABRIX_MSG_ERROR, "derozavid error (%s): failed to allocate new PSI section",
                       generator_name);
    return s;
}

bool SectionChain::next() {
    // The counter is an int, so after section 255 it holds 256 instead of wrapping to 0.
    if (next_number_ == 256) {
        tabrix_message(tabrix_, TABRIX_MSG_ERROR, "derozavid error (%s): the table needs more than 256 sections",
                       name_);
        return false;
    }
    return next(uint8_t(next_number_));
}

bool SectionChain::next(uint8_t number) {
    TABRIX_REQUIRE(number >= next_number_);
    tabrix_psi_section_t* s = new_section(tabrix_, name_, header_.max_size);
    if (!s) return false;
    s->i_table_id = header_.table_id;
    s->b_syntax_indicator = header_.syntax_indicator;
    s->b_private_indicator = header_.private_indicator;
    s->i_extension = header_.extension;
    s->i_version = header_.version;
    s->b_current_next = header_.current_next;
    s->i_number = number;
    const size_t header_size = header_.syntax_indicator ? 8 : 3;
    // Counts the bytes after the first 3: a long header with a 4-byte CRC_32 gives 5 + 4 = 9, and
    // commit() adds the payload.
    s->i_length = uint16_t(header_size - 3 + trailer());
    s->p_payload_start = s->p_data + header_size;
    s->p_payload_end = s->p_payload_start;
    if (current_)
        current_->p_next = s;
    else
        first_ = s;
    current_ = s;
    ++count_;
    next_number_ = number + 1;
    return true;
}

tabrix_psi_section_t* SectionChain::finish() { return finish(current_ ? current_->i_number : 0); }

tabrix_psi_section_t* SectionChain::finish(uint8_t last_number) {
    // Set before building, because the CRC_32 covers this field.
    for (tabrix_psi_section_t* s = first_; s; s = s->p_next) s->i_last_number = last_number;
    for (tabrix_psi_section_t* s = first_; s; s = s->p_next) tabrix_BuildPSISection(tabrix_, s);
    tabrix_psi_section_t* list = first_;
    // Keeps the destructor from deleting the returned list.
    first_ = current_ = nullptr;
    return list;
}

}  // namespace tabrix::table
