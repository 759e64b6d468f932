// The descriptor entries of every file as one list, and their index by tag.
#include "registry/descriptors.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

}  // namespace tabrix::registry
