// Copies and fills of run-time sizes through the C library's routines.
//
// Given a size it can bound (a descriptor length is at most 255), the
// compiler expands memcpy and memset inline as `rep movs` / `rep stos`,
// whose start-up on current x86 cores costs more than the whole copy of a
// descriptor-sized block; the C library's versions use vector moves. The
// empty asm hides the bound.
#pragma once

#include <cstddef>
#include <cstring>

namespace tabrix {

inline void copy_bytes(void* to, const void* from, size_t n) {
    asm("" : "+r"(n));
    std::memcpy(to, from, n);
}

inline void fill_bytes(void* to, int value, size_t n) {
    asm("" : "+r"(n));
    std::memset(to, value, n);
}

}  // namespace tabrix
