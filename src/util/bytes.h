// Copies and fills of run-time sizes through the C library's routines.
//
// Given a size it can bound (a descriptor length is at most 255), the
// compiler expands memcpy and memset inline as `rep movs` / `rep stos`,
// whose start-up on current x86 cores costs more than the whole copy of a
// descriptor-sized block; the C library's versions use vector moves. The
// empty asm hides the bound. Small sizes known at compile time are left to
// the compiler, which does best with those (a few plain moves).
#pragma once

#include <cstddef>
#include <cstring>

namespace tabrix {

namespace bytes {
inline constexpr size_t kInlineUpTo = 64;
}

inline void copy_bytes(void* to, const void* from, size_t n) {
    if (!(__builtin_constant_p(n) && n <= bytes::kInlineUpTo)) asm("" : "+r"(n));
    std::memcpy(to, from, n);
}

inline void fill_bytes(void* to, int value, size_t n) {
    if (!(__builtin_constant_p(n) && n <= bytes::kInlineUpTo)) asm("" : "+r"(n));
    std::memset(to, value, n);
}

}  // namespace tabrix
