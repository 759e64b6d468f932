// Zero-filled heap blocks, released with free().
//
// The C library's calloc bypasses glibc's per-thread block cache, so a
// block that is freed and taken again (items, decoded descriptors, tables:
// thousands per second in a probe) would go through the allocator's slow
// path every time. malloc() followed by a fill uses the cache; the block is
// the same to whoever frees it. (Compilers fold malloc + memset back into
// calloc; the empty asm hides where the pointer came from.)
#pragma once

#include <cstdlib>

#include "util/bytes.h"

namespace tabrix {

inline void* zalloc(size_t size) {
    void* p = std::malloc(size);
    asm("" : "+r"(p));
    if (p) fill_bytes(p, 0, size);
    return p;
}

}  // namespace tabrix
