// The descriptor entries of every file as one list, their index by tag, and
// a descriptor loop as the dumper shows it.
#include "registry/descriptors.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "registry/describe.h"

namespace tabrix::registry {

namespace detail {
// One per file of registry/descriptors/.
std::span<const Descriptor> mpeg_descriptors();
std::span<const Descriptor> dvb_descriptors();
std::span<const Descriptor> atsc_descriptors();
std::span<const Descriptor> isdb_descriptors();
std::span<const Descriptor> dvb_extension_descriptors();
std::span<const Descriptor> dvb_private_descriptors();
}  // namespace detail

namespace {

struct Index {
    std::vector<Descriptor> all;
    std::array<std::vector<const Descriptor*>, 256> by_tag;
};

const Index& index() {
    static const Index x = [] {
        Index i;
        for (auto part : {detail::mpeg_descriptors(), detail::dvb_descriptors(), detail::atsc_descriptors(), detail::isdb_descriptors(),
                          detail::dvb_extension_descriptors(), detail::dvb_private_descriptors()})
            i.all.insert(i.all.end(), part.begin(), part.end());
        for (const Descriptor& d : i.all) i.by_tag[d.tag].push_back(&d);
        return i;
    }();
    return x;
}

}  // namespace

std::span<const Descriptor> descriptors() { return index().all; }

const char* system_name(uint8_t system) {
    switch (system) {
    case kAtscSystem: return "ATSC";
    case kIsdbSystem: return "ISDB";
    default: return "";
    }
}

const Descriptor* descriptor(uint8_t tag, uint8_t ctx) { return descriptor(tag, ctx, 0, nullptr, 0); }

const Descriptor* descriptor(uint8_t tag, uint8_t ctx, uint32_t specifier, const uint8_t* payload, size_t length,
                             uint8_t system) {
    const int extension = payload && length ? payload[0] : kNoExtension;
    if (tag < 0x80) specifier = 0;  // a specifier binds the private range only
    if (ctx & kAtsc) system = kAtscSystem;
    const Descriptor* plain = nullptr;  // read in every stream
    const Descriptor* own = nullptr;    // of the stream's system
    for (const Descriptor* d : index().by_tag[tag]) {
        if (!(d->contexts & ctx) || d->specifier != specifier) continue;
        if (d->system != kNoSystem) {
            if (d->system == system && !own) own = d;
        } else if (d->extension == kNoExtension) {
            if (!plain) plain = d;
        } else if (d->extension == extension) {
            return d;
        }
    }
    return own ? own : plain;
}

const Descriptor* descriptor(const tabrix_descriptor_t& d, uint8_t ctx, uint32_t specifier, uint8_t system) {
    return descriptor(d.i_tag, ctx, specifier, d.p_data, d.p_data ? d.i_length : 0, system);
}

void StreamSystem::loop(uint8_t ctx) {
    if (system_ == kNoSystem && (ctx & kAtsc)) system_ = kAtscSystem;
}

namespace {
// The ARIB STD-B10 descriptors that tell an ISDB stream when they decode in
// an SI loop without a private_data_specifier: those of the tables every
// ISDB stream sends (the NIT's TS information, terrestrial delivery system,
// partial reception and system management; the SDT's and EIT's digital copy
// control, logo transmission, audio component, data content and event
// group), whose layouts leave a DVB stream's user-private bytes little
// chance to pass. Other ARIB codecs accept almost any payload (a broadcaster
// name is any text), so that a DVB stream's private descriptor could pass
// for them: they are read on ISDB streams but teach nothing.
bool teaches_isdb(uint8_t tag) {
    switch (tag) {
    case 0xc1: case 0xc4: case 0xc7: case 0xcd: case 0xcf: case 0xd6: case 0xfa: case 0xfb: case 0xfe:
        return true;
    default:
        return false;
    }
}
}  // namespace

void StreamSystem::descriptor(tabrix_descriptor_t& d, uint8_t ctx, uint32_t specifier) {
    if (system_ != kNoSystem || !d.p_data) return;
    if (d.i_tag == 0x05 && d.i_length >= 4 && std::memcmp(d.p_data, "GA94", 4) == 0) {
        system_ = kAtscSystem;
        return;
    }
    if (!(ctx & kDvb) || specifier || !teaches_isdb(d.i_tag)) return;
    const Descriptor* e = registry::descriptor(d, ctx, 0, kIsdbSystem);
    if (e && e->system == kIsdbSystem && e->decode && e->decode(&d)) system_ = kIsdbSystem;
}

uint32_t specifier_after(uint32_t in_force, uint8_t tag, const uint8_t* p, size_t length) {
    if (tag != 0x5f || length != 4 || !p) return in_force;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

const Descriptor& detail::by_decoder(void* (*decode)(tabrix_descriptor_t*)) {
    for (const Descriptor& d : index().all)
        if (d.decode == decode && !d.second_tag) return d;
    std::fprintf(stderr, "tabrix registry: a decoder without entry\n");
    std::abort();
}

void describe_descriptors(Obj& o, const char* key, tabrix_descriptor_t* first, uint8_t ctx, StreamSystem& system) {
    Arr list = o.arr(key);
    uint32_t specifier = 0;  // the private_data_specifier in force in this loop
    system.loop(ctx);
    for (tabrix_descriptor_t* d = first; d; d = d->p_next) {
        Obj e = list.obj();
        e.node().style = Style::Descriptor;
        system.descriptor(*d, ctx, specifier);
        const Descriptor* p = descriptor(*d, ctx, specifier, system.system());
        // A private tag under a specifier that no entry knows is the specifier's own.
        const std::string name = p ? p->name : d->i_tag >= 0x80 && specifier ? "user_private" : descriptor_name(d->i_tag, ctx);
        specifier = specifier_after(specifier, d->i_tag, d->p_data, d->i_length);
        e.hex("tag", d->i_tag, 2).plain("name", name);
        // The system whose meaning of a private-range tag was read.
        if (p && p->system != kNoSystem) e.plain("system", system_name(p->system));
        e.u("length", d->i_length);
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
