// The descriptor entries of every file as one list, their index by tag, and
// a descriptor loop as the dumper shows it.
#include "registry/descriptors.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "registry/describe.h"

namespace tabrix::registry {

namespace detail {
// One per file of registry/descriptors/.
std::span<const Descriptor> mpeg_descriptors();
std::span<const Descriptor> dvb_descriptors();
std::span<const Descriptor> atsc_descriptors();
}  // namespace detail

namespace {

struct Index {
    std::vector<Descriptor> all;
    std::array<std::vector<const Descriptor*>, 256> by_tag;
};

const Index& index() {
    static const Index x = [] {
        Index i;
        for (auto part : {detail::mpeg_descriptors(), detail::dvb_descriptors(), detail::atsc_descriptors()})
            i.all.insert(i.all.end(), part.begin(), part.end());
        for (const Descriptor& d : i.all) i.by_tag[d.tag].push_back(&d);
        return i;
    }();
    return x;
}

}  // namespace

std::span<const Descriptor> descriptors() { return index().all; }

const Descriptor* descriptor(uint8_t tag, uint8_t ctx) {
    for (const Descriptor* d : index().by_tag[tag])
        if (d->contexts & ctx) return d;
    return nullptr;
}

const Descriptor& detail::by_decoder(void* (*decode)(tabrix_descriptor_t*)) {
    for (const Descriptor& d : index().all)
        if (d.decode == decode && !d.second_tag) return d;
    std::fprintf(stderr, "tabrix registry: a decoder without entry\n");
    std::abort();
}

void describe_descriptors(Obj& o, const char* key, tabrix_descriptor_t* first, uint8_t ctx) {
    Arr list = o.arr(key);
    for (tabrix_descriptor_t* d = first; d; d = d->p_next) {
        Obj e = list.obj();
        e.node().style = Style::Descriptor;
        const Descriptor* p = descriptor(d->i_tag, ctx);
        e.hex("tag", d->i_tag, 2).plain("name", descriptor_name(d->i_tag, ctx)).u("length", d->i_length);
        if (d->i_length && d->p_data)
            e.bytes("raw", d->p_data, d->i_length);
        else
            e.bytes("raw", nullptr, 0);
        Obj dec = e.obj("decoded");
        if (!p || !p->describe || !p->describe(d, dec)) {
            dec.node().kind = Kind::Null;
            dec.node().kids.clear();
        }
    }
}

}  // namespace tabrix::registry
