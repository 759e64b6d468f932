// The handle as tabrix_new makes it: the caller's record, then what the
// library keeps on the handle's behalf.
//
// Every handle comes from tabrix_new and goes back through tabrix_delete,
// so the record the caller sees is the first member of a larger block.
#pragma once

#include <tabrix/tabrix.h>

#include <cstddef>
#include <cstdlib>

namespace tabrix {

// A few blocks from malloc kept for reuse, freed with the handle. Which
// blocks are worth keeping, and what they hold, is for the layer that
// fills them to say (packet reassembly keeps full-size section blocks).
class SpareBlocks {
public:
    static constexpr unsigned kCapacity = 8;

    // Takes a block while there is room for it; false leaves it with the caller.
    bool keep(void* block) {
        if (count_ == kCapacity) return false;
        blocks_[count_++] = block;
        return true;
    }
    // A kept block, or null.
    void* take() { return count_ ? blocks_[--count_] : nullptr; }
    void free_all() {
        while (count_) std::free(blocks_[--count_]);
    }

private:
    void* blocks_[kCapacity];
    unsigned count_;
};

struct Handle {
    tabrix_t pub;
    SpareBlocks spares;
};
static_assert(offsetof(Handle, pub) == 0);

inline Handle& handle_of(tabrix_t* p_tabrix) { return *reinterpret_cast<Handle*>(p_tabrix); }

}  // namespace tabrix
