// The allocation path of the sections that packet reassembly fills.
//
// A received section lives with its record in one block, which
// tabrix_DeletePSISections releases like any section. The block starts with
// room for kReceivedRoom bytes, enough for most sections: record and room
// stay below 1 KiB, the size from which the C library's allocator treats a
// request as large and first merges every small block freed so far, which
// a decoder that has just released a table holds by the hundred. A section
// whose header announces more gets the decoder's full size, once, when its
// 3-byte header is in and before any other byte of it is copied. Of the
// buffer only the first 8 bytes (the long header, which is read even from a
// section too short to hold it) are zero-filled: reassembly writes every
// byte it hands over, and nothing reads past a section's last byte.
#pragma once

#include <tabrix/psi.h>

#include <cstddef>

namespace tabrix {

inline constexpr size_t kReceivedRoom = 944;
inline constexpr size_t kReceivedZeroed = 8;

// A zero-filled record with kReceivedRoom bytes of buffer, p_payload_end at
// its start; null when memory is exhausted.
tabrix_psi_section_t* new_received_section();

// The section with room for `size` bytes when the section needs more than
// kReceivedRoom (`size` is then its decoder's full size): the same record or
// its new place. Null when memory is exhausted; the section is then as it was.
tabrix_psi_section_t* make_room(tabrix_psi_section_t* s, size_t needed, size_t size);

}  // namespace tabrix
