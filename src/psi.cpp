// Section records, the section check and the writing of generated sections.
#include <tabrix/psi.h>

#include <cstdlib>
#include <cstring>

#include "handle.h"
#include "received_section.h"
#include "section_form.h"
#include "util/alloc.h"
#include "util/check.h"
#include "util/crc32.h"

namespace {
// A received block: this header, the record, the buffer.
struct alignas(16) Block {
    // Bytes of buffer behind the record, with neither this header nor the record counted in.
    // make_room() compares against it and release_sections() uses it to recognise a full-size
    // block.
    size_t capacity;
};
// The record is found by stepping one Block past the header, so this size is also the record's
// offset: at 16 the record is as well aligned as the block itself.
static_assert(sizeof(Block) == 16);

// Valid for a received section alone: a record from tabrix_NewPSISection has no header in front of
// it, so check is_received() before reading through the result.
Block* block_of(const tabrix_psi_section_t* s) {
    return reinterpret_cast<Block*>(const_cast<tabrix_psi_section_t*>(s)) - 1;
}
uint8_t* inline_buffer(const tabrix_psi_section_t* s) {
    return reinterpret_cast<uint8_t*>(const_cast<tabrix_psi_section_t*>(s) + 1);
}
tabrix_psi_section_t* section_of(Block* b) { return reinterpret_cast<tabrix_psi_section_t*>(b + 1); }

// A block, new or a spare, made an empty section with the capacity it has.
tabrix_psi_section_t* start_afresh(Block* b) {
    tabrix_psi_section_t* s = section_of(b);
    // Wipes the link and fields a spare block still has from its last use. The capacity lies in
    // front of the record and survives.
    std::memset(s, 0, sizeof *s);
    s->p_data = inline_buffer(s);
    std::memset(s->p_data, 0, tabrix::kReceivedZeroed);
    s->p_payload_end = s->p_data;
    return s;
}

// A received block is the one record whose p_data is its own inline buffer.
bool is_received(const tabrix_psi_section_t* s) { return s->p_data == inline_buffer(s); }

// Frees one record without following p_next. A received section is a single allocation that starts
// at its header, while the other kind owns its buffer as a second allocation.
void delete_one(tabrix_psi_section_t* s) {
    if (is_received(s)) {
        std::free(block_of(s));
    } else {
        std::free(s->p_data);
        std::free(s);
    }
}
}  // namespace

tabrix_psi_section_t* tabrix::new_received_section(tabrix_t* p_tabrix) {
    if (void* spare = handle_of(p_tabrix).spares.take()) return start_afresh(static_cast<Block*>(spare));
    auto* b = static_cast<Block*>(std::malloc(sizeof(Block) + sizeof(tabrix_psi_section_t) + kReceivedRoom));
    if (!b) return nullptr;
    b->capacity = kReceivedRoom;
    return start_afresh(b);
}

// `needed` counts from p_data, 3-byte header included, and `size` must be at least as large. With
// room for 928 bytes, a need of 900 returns s unchanged, while 1000 moves the section into a block
// with room for `size` bytes.
tabrix_psi_section_t* tabrix::make_room(tabrix_psi_section_t* s, size_t needed, size_t size) {
    if (needed <= block_of(s)->capacity) return s;
    // Taken before realloc, because afterwards the old pointers may refer to freed memory.
    const size_t filled = size_t(s->p_payload_end - s->p_data);
    auto* b = static_cast<Block*>(std::realloc(block_of(s), sizeof(Block) + sizeof(tabrix_psi_section_t) + size));
    if (!b) return nullptr;
    b->capacity = size;
    tabrix_psi_section_t* r = section_of(b);
    // realloc copies the record with pointers into the old place. Setting p_data anew also keeps
    // is_received() true for the moved block, on which its correct release depends.
    r->p_data = inline_buffer(r);
    r->p_payload_end = r->p_data + filled;
    return r;
}

void tabrix::release_sections(tabrix_t* p_tabrix, tabrix_psi_section_t* list) {
    while (list) {
        // Read first, since the record may be freed or become a spare further down.
        tabrix_psi_section_t* next = list->p_next;
        list->p_next = nullptr;
        // The order of the tests matters: the capacity may be read only once is_received() has
        // shown that a header exists. With a decoder limit of 4096 a 928-byte block is deleted;
        // with a limit of 928 or less it qualifies as a spare.
        const bool full_size = p_tabrix && p_tabrix->p_decoder && is_received(list) &&
                               block_of(list)->capacity >= size_t(p_tabrix->p_decoder->i_section_max_size);
        if (!(full_size && handle_of(p_tabrix).spares.keep(block_of(list)))) delete_one(list);
        list = next;
    }
}

// The record does not note i_max_size, so the caller has to keep to it, and must include the 4
// bytes that tabrix_CalculateCRC32 writes behind the payload.
extern "C" tabrix_psi_section_t* tabrix_NewPSISection(int i_max_size) {
    if (i_max_size < 0) return nullptr;
    auto* s = static_cast<tabrix_psi_section_t*>(tabrix::zalloc(sizeof(tabrix_psi_section_t)));
    if (!s) return nullptr;
    // A size of 0 still asks for one byte, so a null result can be taken as exhausted memory.
    s->p_data = static_cast<uint8_t*>(tabrix::zalloc(i_max_size > 0 ? size_t(i_max_size) : 1));
    if (!s->p_data) {
        std::free(s);
        return nullptr;
    }
    s->p_payload_end = s->p_data;
    return s;
}

extern "C" void tabrix_DeletePSISections(tabrix_psi_section_t* p_section) {
    while (p_section) {
        tabrix_psi_section_t* next = p_section->p_next;
        delete_one(p_section);
        p_section = next;
    }
}

extern "C" bool tabrix_CheckPSISection(tabrix_t* p_tabrix, tabrix_psi_section_t* p_section, const uint8_t i_table_id,
                                       const char* p_decoder_name) {
    TABRIX_REQUIRE(p_tabrix);
    TABRIX_REQUIRE(p_section);
    if (p_section->i_table_id != i_table_id) {
        tabrix_message(p_tabrix, TABRIX_MSG_DEBUG,
                       "derozavid debug (%s): ignoring section (table_id == 0x%02x expected 0x%02x)", p_decoder_name,
                       unsigned(p_section->i_table_id), unsigned(i_table_id));
        return false;
    }
    // The two ids are equal here, so the lookup concerns the section's own table: its short form
    // passes only where section_form() marks it short_checked.
    if (!p_section->b_syntax_indicator && !tabrix::section_form(i_table_id, false).short_checked) {
        tabrix_message(p_tabrix, TABRIX_MSG_ERROR, "derozavid error (%s): invalid section (section_syntax_indicator == 0)",
                       p_decoder_name);
        return false;
    }
    tabrix_message(p_tabrix, TABRIX_MSG_DEBUG,
                   "derozavid debug (%s): Table version %2d, i_extension %5d, section %3d up to %3d, current %1d",
                   p_decoder_name, int(p_section->i_version), int(p_section->i_extension), int(p_section->i_number),
                   int(p_section->i_last_number), int(p_section->b_current_next));
    return true;
}

extern "C" bool tabrix_ValidPSISection(tabrix_psi_section_t* p_section) {
    if (!p_section || !p_section->p_data || !p_section->p_payload_end) return false;
    if (p_section->p_payload_end < p_section->p_data) return false;
    // The extra 4 bytes are the stored CRC_32, which must lie in the buffer behind p_payload_end.
    // A CRC run over data followed by its own CRC, high byte first, comes to 0.
    const size_t n = size_t(p_section->p_payload_end - p_section->p_data) + 4;
    return tabrix::crc32::compute(p_section->p_data, n) == 0;
}

extern "C" void tabrix_CalculateCRC32(tabrix_psi_section_t* p_section) {
    TABRIX_REQUIRE(p_section);
    uint8_t* end = p_section->p_payload_end;
    const size_t n = end > p_section->p_data ? size_t(end - p_section->p_data) : 0;
    const uint32_t crc = tabrix::crc32::compute(p_section->p_data, n);
    p_section->i_crc = crc;
    // High byte first, as the check expects: 0x12345678 is stored as 12 34 56 78. p_payload_end
    // stays in front of these bytes.
    end[0] = uint8_t(crc >> 24);
    end[1] = uint8_t(crc >> 16);
    end[2] = uint8_t(crc >> 8);
    end[3] = uint8_t(crc);
}

// Writes just the header and, where the form has one, the CRC_32. The payload, i_length and
// p_payload_end must be in place before the call.
extern "C" void tabrix_BuildPSISection(tabrix_t* p_tabrix, tabrix_psi_section_t* p_section) {
    TABRIX_REQUIRE(p_section);
    uint8_t* d = p_section->p_data;
    d[0] = p_section->i_table_id;
    // With the syntax bit set, the private bit clear and i_length 0x12D, d[1] becomes 0x80 | 0x30
    // | 0x01 = 0xB1 and d[2] becomes 0x2D.
    d[1] = uint8_t((p_section->b_syntax_indicator ? 0x80 : 0) | (p_section->b_private_indicator ? 0x40 : 0) | 0x30 |
                   ((p_section->i_length >> 8) & 0x0f));
    d[2] = uint8_t(p_section->i_length & 0xff);
    if (p_section->b_syntax_indicator) {
        d[3] = uint8_t(p_section->i_extension >> 8);
        d[4] = uint8_t(p_section->i_extension);
        d[5] = uint8_t(0xC0 | ((p_section->i_version & 0x1f) << 1) | (p_section->b_current_next ? 1 : 0));
        d[6] = p_section->i_number;
        d[7] = p_section->i_last_number;
    }
    // A CRC_32 that the payload runs over is the payload's own.
    if (tabrix::section_form(p_section->i_table_id, p_section->b_syntax_indicator).crc != tabrix::Crc::after_payload)
        return;
    // Has to follow the header writes, because the CRC covers those bytes too.
    tabrix_CalculateCRC32(p_section);
    if (!tabrix_ValidPSISection(p_section) && p_tabrix) {
        // Each line is used as a format string and takes the one reporter name, so a line added
        // here needs exactly one %s.
        static const char* const banner[] = {
            "derozavid error (%s): ********************************************",
            "derozavid error (%s): * Generated PSI section has a bad CRC_32.  *",
            "derozavid error (%s): * THIS IS A BUG, PLEASE REPORT TO THE LIST *",
            "derozavid error (%s): *  ---  tabrix-devel@lists.tabrix.invalid  ---  *",
            "derozavid error (%s): ********************************************",
        };
        for (const char* line : banner) tabrix_message(p_tabrix, TABRIX_MSG_ERROR, line, tabrix::kCrcReporter);
    }
}
