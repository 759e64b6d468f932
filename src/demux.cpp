// The subtable demultiplexer.
//
// Subdecoders live in the public list of the record (most recent first);
// beside it the record keeps a hash index from key to subdecoder, so that a
// PID carrying thousands of subtables costs one lookup per section.
#include <tabrix/demux.h>

#include <cstddef>
#include <cstdlib>

#include "received_section.h"
#include "util/alloc.h"
#include "util/check.h"

namespace {

// Open addressing with linear probing and backward-shift deletion. Each slot
// also remembers the subdecoder's predecessor in the public list, so that
// unlinking one does not walk the list either.
struct Slot {
    tabrix_demux_subdec_t* sub;
    tabrix_demux_subdec_t* prev;
    uint32_t prev_id;  // the predecessor is used only while it is still registered under this key
};

struct Index {
    Slot* slots;
    uint32_t mask;   // capacity - 1, capacity a power of two; 0 when no table yet
    uint32_t count;
    uint32_t duplicates;  // keys registered more than once through the raw list functions
    bool broken;          // growth failed for lack of memory: lookups walk the list
    bool prev_unknown;    // a key was registered twice once: unlinking walks the list
};

struct Demux {
    tabrix_demux_t pub;
    Index index;
};

static_assert(offsetof(Demux, pub) == 0);

Demux* impl(tabrix_demux_t* p) { return reinterpret_cast<Demux*>(p); }

uint32_t hash(uint32_t id) {
    id ^= id >> 16;
    id *= 0x7feb352dU;
    id ^= id >> 15;
    id *= 0x846ca68bU;
    id ^= id >> 16;
    return id;
}

Slot* index_slot(const Index& x, uint32_t id) {
    if (x.broken || !x.mask) return nullptr;
    for (uint32_t i = hash(id) & x.mask;; i = (i + 1) & x.mask) {
        Slot& slot = x.slots[i];
        if (!slot.sub) return nullptr;
        if (slot.sub->i_id == id) return &slot;
    }
}

// Puts s under its key, replacing an entry with the same key.
void index_put(Index& x, const Slot& entry) {
    for (uint32_t i = hash(entry.sub->i_id) & x.mask;; i = (i + 1) & x.mask) {
        Slot& slot = x.slots[i];
        if (!slot.sub) {
            slot = entry;
            ++x.count;
            return;
        }
        if (slot.sub->i_id == entry.sub->i_id) {
            slot = entry;
            ++x.duplicates;
            x.prev_unknown = true;
            return;
        }
    }
}

bool index_grow(Index& x) {
    const uint32_t cap = x.mask ? (x.mask + 1) * 2 : 16;
    const size_t bytes = size_t(cap) * sizeof(Slot);
    if (bytes / sizeof(Slot) != cap) return false;
    auto* slots = static_cast<Slot*>(tabrix::zalloc(bytes));
    if (!slots) return false;
    Index old = x;
    x.slots = slots;
    x.mask = cap - 1;
    x.count = 0;
    for (uint32_t i = 0; old.mask && i <= old.mask; ++i)
        if (old.slots[i].sub) index_put(x, old.slots[i]);
    x.duplicates = old.duplicates;
    x.prev_unknown = old.prev_unknown;
    std::free(old.slots);
    return true;
}

// s has just become the first of the list.
void index_add(Index& x, tabrix_demux_subdec_t* s) {
    if (x.broken) return;
    if ((x.count + 1) * 2 > (x.mask ? x.mask + 1 : 0) && !index_grow(x)) {
        x.broken = true;
        return;
    }
    index_put(x, {s, nullptr, 0});
    if (s->p_next)
        if (Slot* next = index_slot(x, s->p_next->i_id); next && next->sub == s->p_next) *next = {s->p_next, s, s->i_id};
}

// Where s stands in the list: its predecessor (null for the first) and the
// link that points at it; the link is null when s is not in the list.
struct Position {
    tabrix_demux_subdec_t* prev;
    tabrix_demux_subdec_t** link;
};

Position find_in_list(Index& x, tabrix_demux_t& list, tabrix_demux_subdec_t* s) {
    if (!x.prev_unknown) {
        if (Slot* slot = index_slot(x, s->i_id); slot && slot->sub == s) {
            const Slot* p = slot->prev ? index_slot(x, slot->prev_id) : nullptr;
            if (!slot->prev || (p && p->sub == slot->prev)) {
                tabrix_demux_subdec_t** link = slot->prev ? &slot->prev->p_next : &list.p_first_subdec;
                if (*link == s) return {slot->prev, link};
            }
        }
    }
    tabrix_demux_subdec_t* prev = nullptr;
    for (tabrix_demux_subdec_t** link = &list.p_first_subdec; *link; prev = *link, link = &(*link)->p_next)
        if (*link == s) return {prev, link};
    return {nullptr, nullptr};
}

// s has just been unlinked; prev was its predecessor.
void index_remove(Index& x, const tabrix_demux_t& list, tabrix_demux_subdec_t* s, tabrix_demux_subdec_t* prev) {
    if (x.broken || !x.mask) return;
    if (s->p_next)
        if (Slot* next = index_slot(x, s->p_next->i_id); next && next->sub == s->p_next)
            *next = {s->p_next, prev, prev ? prev->i_id : 0};
    uint32_t i = hash(s->i_id) & x.mask;
    for (;; i = (i + 1) & x.mask) {
        if (!x.slots[i].sub) return;
        if (x.slots[i].sub == s) break;
    }
    // Another subdecoder with the same key, registered earlier, takes its place.
    if (x.duplicates) {
        for (tabrix_demux_subdec_t* o = list.p_first_subdec; o; o = o->p_next) {
            if (o->i_id == s->i_id) {
                x.slots[i] = {o, nullptr, 0};
                --x.duplicates;
                return;
            }
        }
    }
    x.slots[i] = {nullptr, nullptr, 0};
    --x.count;
    for (uint32_t j = (i + 1) & x.mask; x.slots[j].sub; j = (j + 1) & x.mask) {
        const uint32_t home = hash(x.slots[j].sub->i_id) & x.mask;
        // Move the entry back when its home lies cyclically outside (i, j].
        if (((j - home) & x.mask) >= ((j - i) & x.mask)) {
            x.slots[i] = x.slots[j];
            x.slots[j] = {nullptr, nullptr, 0};
            i = j;
        }
    }
}

uint32_t make_id(uint8_t table_id, uint16_t extension) { return uint32_t(table_id) << 16 | extension; }

}  // namespace

extern "C" bool tabrix_AttachDemux(tabrix_t* p_tabrix, tabrix_demux_new_cb_t pf_new_callback, void* p_new_cb_data) {
    TABRIX_REQUIRE(p_tabrix);
    TABRIX_ASSERT(p_tabrix->p_decoder == nullptr, "p_tabrix->p_decoder == NULL");
    auto* d = reinterpret_cast<Demux*>(tabrix_decoder_new(&tabrix_Demux, 4096, true, sizeof(Demux)));
    if (!d) return false;
    d->pub.p_first_subdec = nullptr;
    d->pub.pf_new_callback = pf_new_callback;
    d->pub.p_new_cb_data = p_new_cb_data;
    p_tabrix->p_decoder = &d->pub.head;
    return true;
}

extern "C" void tabrix_DetachDemux(tabrix_t* p_tabrix) {
    TABRIX_REQUIRE(p_tabrix);
    TABRIX_REQUIRE(p_tabrix->p_decoder);
    auto* d = reinterpret_cast<Demux*>(p_tabrix->p_decoder);
    tabrix_demux_subdec_t* s = d->pub.p_first_subdec;
    while (s) {
        tabrix_demux_subdec_t* next = s->p_next;
        if (s->pf_detach) {
            s->pf_detach(p_tabrix, uint8_t((s->i_id >> 16) & 0xff), uint16_t(s->i_id & 0xffff));
        } else {
            tabrix_DetachDemuxSubDecoder(&d->pub, s);
            std::free(s);
        }
        s = next;
    }
    std::free(d->index.slots);
    d->index = Index{};
    tabrix_decoder_delete(&d->pub.head);
    p_tabrix->p_decoder = nullptr;
}

extern "C" tabrix_demux_subdec_t* tabrix_demuxGetSubDec(tabrix_demux_t* p_demux, uint8_t i_table_id,
                                                       uint16_t i_extension) {
    const uint32_t id = make_id(i_table_id, i_extension);
    Demux* d = impl(p_demux);
    if (!d->index.broken) {
        const Slot* slot = index_slot(d->index, id);
        return slot ? slot->sub : nullptr;
    }
    for (tabrix_demux_subdec_t* s = p_demux->p_first_subdec; s; s = s->p_next)
        if (s->i_id == id) return s;
    return nullptr;
}

extern "C" void tabrix_Demux(tabrix_t* p_tabrix, tabrix_psi_section_t* p_section) {
    TABRIX_REQUIRE(p_tabrix);
    TABRIX_REQUIRE(p_tabrix->p_decoder);
    auto* demux = reinterpret_cast<tabrix_demux_t*>(p_tabrix->p_decoder);
    tabrix_demux_subdec_t* s = tabrix_demuxGetSubDec(demux, p_section->i_table_id, p_section->i_extension);
    if (!s) {
        if (demux->pf_new_callback)
            demux->pf_new_callback(p_tabrix, p_section->i_table_id, p_section->i_extension, demux->p_new_cb_data);
        s = tabrix_demuxGetSubDec(demux, p_section->i_table_id, p_section->i_extension);
    }
    if (s)
        s->pf_gather(p_tabrix, s->p_decoder, p_section);
    else
        tabrix::release_sections(p_tabrix, p_section);
}

extern "C" tabrix_demux_subdec_t* tabrix_NewDemuxSubDecoder(const uint8_t i_table_id, const uint16_t i_extension,
                                                           tabrix_demux_detach_cb_t pf_detach,
                                                           tabrix_demux_gather_cb_t pf_gather,
                                                           tabrix_decoder_t* p_decoder) {
    TABRIX_REQUIRE(pf_gather);
    TABRIX_REQUIRE(pf_detach);
    auto* s = static_cast<tabrix_demux_subdec_t*>(tabrix::zalloc(sizeof(tabrix_demux_subdec_t)));
    if (!s) return nullptr;
    s->i_id = make_id(i_table_id, i_extension);
    s->pf_gather = pf_gather;
    s->p_decoder = p_decoder;
    s->pf_detach = pf_detach;
    return s;
}

extern "C" void tabrix_DeleteDemuxSubDecoder(tabrix_demux_subdec_t* p_subdec) {
    if (!p_subdec) return;
    tabrix_decoder_delete(p_subdec->p_decoder);
    std::free(p_subdec);
}

extern "C" void tabrix_AttachDemuxSubDecoder(tabrix_demux_t* p_demux, tabrix_demux_subdec_t* p_subdec) {
    TABRIX_REQUIRE(p_demux);
    TABRIX_REQUIRE(p_subdec);
    p_subdec->p_next = p_demux->p_first_subdec;
    p_demux->p_first_subdec = p_subdec;
    index_add(impl(p_demux)->index, p_subdec);
}

extern "C" void tabrix_DetachDemuxSubDecoder(tabrix_demux_t* p_demux, tabrix_demux_subdec_t* p_subdec) {
    TABRIX_REQUIRE(p_demux);
    TABRIX_REQUIRE(p_subdec);
    TABRIX_REQUIRE(p_demux->p_first_subdec);
    Index& index = impl(p_demux)->index;
    const Position at = find_in_list(index, *p_demux, p_subdec);
    TABRIX_ASSERT(at.link, "p_subdec registered");
    *at.link = p_subdec->p_next;
    index_remove(index, *p_demux, p_subdec, at.prev);
    p_subdec->p_next = nullptr;
}
