// The subtable demultiplexer.
//
// Subdecoders live in the public list of the record (most recent first);
// beside it the record keeps a hash index from key to subdecoder, so that a
// PID carrying thousands of subtables costs one lookup per section.
#include <tabrix/demux.h>

#include <cstdlib>

#include "received_section.h"
#include "util/check.h"

namespace {

// Open addressing with linear probing and backward-shift deletion.
struct Index {
    tabrix_demux_subdec_t** slots;
    uint32_t mask;   // capacity - 1, capacity a power of two; 0 when no table yet
    uint32_t count;
    uint32_t duplicates;  // keys registered more than once through the raw list functions
    bool broken;     // growth failed for lack of memory: lookups walk the list
};

struct Demux {
    tabrix_demux_t pub;
    Index index;
    // Full-size section blocks given back, filled again by reassembly.
    tabrix_psi_section_t* spares[tabrix::kSpareSections];
    unsigned spare_count;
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

tabrix_demux_subdec_t* index_find(const Index& x, uint32_t id) {
    if (!x.mask) return nullptr;
    for (uint32_t i = hash(id) & x.mask;; i = (i + 1) & x.mask) {
        tabrix_demux_subdec_t* s = x.slots[i];
        if (!s) return nullptr;
        if (s->i_id == id) return s;
    }
}

// Puts s under its key, replacing an entry with the same key.
void index_put(Index& x, tabrix_demux_subdec_t* s) {
    for (uint32_t i = hash(s->i_id) & x.mask;; i = (i + 1) & x.mask) {
        if (!x.slots[i]) {
            x.slots[i] = s;
            ++x.count;
            return;
        }
        if (x.slots[i]->i_id == s->i_id) {
            x.slots[i] = s;
            ++x.duplicates;
            return;
        }
    }
}

bool index_grow(Index& x) {
    uint32_t cap = x.mask ? (x.mask + 1) * 2 : 16;
    auto** slots = static_cast<tabrix_demux_subdec_t**>(std::calloc(cap, sizeof(tabrix_demux_subdec_t*)));
    if (!slots) return false;
    Index old = x;
    x.slots = slots;
    x.mask = cap - 1;
    x.count = 0;
    for (uint32_t i = 0; old.mask && i <= old.mask; ++i)
        if (old.slots[i]) index_put(x, old.slots[i]);
    x.duplicates = old.duplicates;
    std::free(old.slots);
    return true;
}

void index_add(Index& x, tabrix_demux_subdec_t* s) {
    if (x.broken) return;
    if ((x.count + 1) * 2 > (x.mask ? x.mask + 1 : 0) && !index_grow(x)) {
        x.broken = true;
        return;
    }
    index_put(x, s);
}

void index_remove(Index& x, const tabrix_demux_t& list, tabrix_demux_subdec_t* s) {
    if (x.broken || !x.mask) return;
    uint32_t i = hash(s->i_id) & x.mask;
    for (;; i = (i + 1) & x.mask) {
        if (!x.slots[i]) return;
        if (x.slots[i] == s) break;
    }
    // Another subdecoder with the same key, registered earlier, takes its place.
    if (x.duplicates) {
        for (tabrix_demux_subdec_t* o = list.p_first_subdec; o; o = o->p_next) {
            if (o != s && o->i_id == s->i_id) {
                x.slots[i] = o;
                --x.duplicates;
                return;
            }
        }
    }
    x.slots[i] = nullptr;
    --x.count;
    for (uint32_t j = (i + 1) & x.mask; x.slots[j]; j = (j + 1) & x.mask) {
        uint32_t home = hash(x.slots[j]->i_id) & x.mask;
        // Move the entry back when its home lies cyclically outside (i, j].
        if (((j - home) & x.mask) >= ((j - i) & x.mask)) {
            x.slots[i] = x.slots[j];
            x.slots[j] = nullptr;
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
    while (d->spare_count) tabrix_DeletePSISections(d->spares[--d->spare_count]);
    tabrix_decoder_delete(&d->pub.head);
    p_tabrix->p_decoder = nullptr;
}

extern "C" tabrix_demux_subdec_t* tabrix_demuxGetSubDec(tabrix_demux_t* p_demux, uint8_t i_table_id,
                                                       uint16_t i_extension) {
    const uint32_t id = make_id(i_table_id, i_extension);
    Demux* d = impl(p_demux);
    if (!d->index.broken) return index_find(d->index, id);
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

bool tabrix::keep_spare(tabrix_decoder_t* p_decoder, tabrix_psi_section_t* s) {
    if (p_decoder->pf_gather != &tabrix_Demux) return false;
    Demux* d = reinterpret_cast<Demux*>(p_decoder);
    if (d->spare_count == kSpareSections || received_capacity(s) < size_t(p_decoder->i_section_max_size)) return false;
    d->spares[d->spare_count++] = s;
    return true;
}

tabrix_psi_section_t* tabrix::take_spare(tabrix_decoder_t* p_decoder) {
    if (p_decoder->pf_gather != &tabrix_Demux) return nullptr;
    Demux* d = reinterpret_cast<Demux*>(p_decoder);
    return d->spare_count ? d->spares[--d->spare_count] : nullptr;
}

extern "C" tabrix_demux_subdec_t* tabrix_NewDemuxSubDecoder(const uint8_t i_table_id, const uint16_t i_extension,
                                                           tabrix_demux_detach_cb_t pf_detach,
                                                           tabrix_demux_gather_cb_t pf_gather,
                                                           tabrix_decoder_t* p_decoder) {
    TABRIX_REQUIRE(pf_gather);
    TABRIX_REQUIRE(pf_detach);
    auto* s = static_cast<tabrix_demux_subdec_t*>(std::calloc(1, sizeof(tabrix_demux_subdec_t)));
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
    tabrix_demux_subdec_t** link = &p_demux->p_first_subdec;
    while (*link && *link != p_subdec) link = &(*link)->p_next;
    TABRIX_ASSERT(*link, "p_subdec registered");
    *link = p_subdec->p_next;
    index_remove(impl(p_demux)->index, *p_demux, p_subdec);
    p_subdec->p_next = nullptr;
}
