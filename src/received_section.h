// The sections that packet reassembly fills: how they are allocated, and
// how the library gives them back when it is done with them.
//
// A received section is one block: a small header holding the capacity of
// its buffer, the record, then the buffer. tabrix_DeletePSISections
// releases it like any section (a record whose p_data is its own inline
// buffer can only be one of these blocks). A new block has room for
// kReceivedRoom bytes, enough for most sections: header, record and room
// stay below 1 KiB, the size from which the C library's allocator treats a
// request as large and first merges every small block freed so far, which a
// decoder that has just released a table holds by the hundred. A section
// whose header announces more gets its decoder's full size, once, when its
// 3-byte header is in and before any other byte of it is copied. Of the
// buffer only the first 8 bytes (the long header, read even from a section
// too short to hold it) are zero-filled: reassembly writes every byte it
// hands over, and nothing reads past a section's last byte.
//
// Full-size blocks are what the allocator serves slowly, so the handle
// keeps a few of them (its spare blocks, handle.h) that the library has
// released on its behalf (a section dropped by reassembly, by the
// demultiplexer or by a gather function, or the sections of a table once it
// is delivered or abandoned), and reassembly fills its next sections into
// them. A block counts as full-size when it holds a section of the size the
// handle's decoder accepts. A section released through
// tabrix_DeletePSISections by anyone is freed.
#pragma once

#include <tabrix/psi.h>
#include <tabrix/tabrix.h>

#include <cstddef>

namespace tabrix {

inline constexpr size_t kReceivedRoom = 928;
inline constexpr size_t kReceivedZeroed = 8;

// A zero-filled record, p_payload_end at the start of its buffer: in one of
// the handle's spare blocks when it has one, else in a new block with
// kReceivedRoom bytes of buffer. Null when memory is exhausted.
tabrix_psi_section_t* new_received_section(tabrix_t* p_tabrix);

// The section with room for `needed` bytes: the same record when its buffer
// holds them, or its new place with room for `size` bytes (the decoder's
// full size). Null when memory is exhausted; the section is then as it was.
tabrix_psi_section_t* make_room(tabrix_psi_section_t* s, size_t needed, size_t size);

// Releases a list of sections on behalf of a handle: full-size blocks
// become its spares while it has room for them, everything else is
// deleted. A null handle, or one without decoder, deletes everything.
void release_sections(tabrix_t* p_tabrix, tabrix_psi_section_t* list);

// tabrix_decoder_reset on behalf of a handle: the collected sections go
// through release_sections().
void reset_head(tabrix_t* p_tabrix, tabrix_decoder_t* p_decoder, bool b_force);

}  // namespace tabrix
