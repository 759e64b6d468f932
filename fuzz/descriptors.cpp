// Every descriptor codec of the registry on arbitrary bytes: the first input
// byte is a tag (a tag without codec picks one of the codecs), the rest (at
// most 255 bytes) is the payload of a descriptor under the codec's tag,
// decoded from an exact-size private copy so that a read past the payload
// is seen. What decodes is generated again, with and without an attached
// copy; the generated descriptor must decode (an empty one may be refused),
// to the same record bytes for flat records that start zero-filled, and
// generate the same bytes once more.
#include <tabrix/all.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "fuzz.h"
#include "registry/descriptors.h"

namespace {

using tabrix::fuzz::fail;
using tabrix::registry::Descriptor;
using tabrix::registry::Shape;

bool same_wire(const tabrix_descriptor_t* a, const tabrix_descriptor_t* b) {
    return a->i_tag == b->i_tag && a->i_length == b->i_length &&
           (a->i_length == 0 || std::memcmp(a->p_data, b->p_data, a->i_length) == 0);
}

// The codec of a registry entry on a descriptor of its tag. A flat record
// holds no pointer, so an attached copy has the bytes of the record; a
// zero-filled one starts cleared, so that equal decoded records are equal
// bytes (the others leave unset what the payload does not carry, and
// compare through what they generate).
void check(const Descriptor& c, tabrix_descriptor_t* d) {
    const bool flat = c.shape == Shape::flat || c.shape == Shape::zero_filled;
    const bool cleared = c.shape == Shape::zero_filled;
    void* x = c.decode(d);
    if (!x) return;
    if (c.decode(d) != x) fail();  // the cached form
    if (!c.generate) return;
    for (bool dup : {false, true}) {
        tabrix_descriptor_t* g = c.generate(x, dup);
        if (!g) continue;
        if (dup && g->p_decoded) {
            void* copy = g->p_decoded;
            if (flat && std::memcmp(copy, x, c.record_size) != 0) fail();
            tabrix_descriptor_t* g2 = c.generate(copy, false);
            if (g2 && !same_wire(g, g2)) fail();
            tabrix_DeleteDescriptors(g2);
        }
        tabrix_descriptor_t* again = tabrix_NewDescriptor(g->i_tag, g->i_length, g->p_data);
        if (again) {
            void* y = c.decode(again);
            if (!y && g->i_length != 0) fail();
            if (y) {
                if (cleared && std::memcmp(x, y, c.record_size) != 0) fail();
                tabrix_descriptor_t* g3 = c.generate(y, false);
                if (!g3 || !same_wire(g, g3)) fail();
                tabrix_DeleteDescriptors(g3);
            }
            tabrix_DeleteDescriptors(again);
        }
        tabrix_DeleteDescriptors(g);
    }
}

// The registry's entries that have a codec, by tag.
const std::vector<const Descriptor*>& codecs() {
    static const std::vector<const Descriptor*> v = [] {
        std::vector<const Descriptor*> c;
        for (const Descriptor& e : tabrix::registry::descriptors())
            if (e.decode) c.push_back(&e);
        std::stable_sort(c.begin(), c.end(), [](auto* a, auto* b) { return a->tag < b->tag; });
        return c;
    }();
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const auto& all = codecs();
    const Descriptor* c = all[data[0] % all.size()];
    for (const Descriptor* k : all)
        if (k->tag == data[0]) c = k;
    const size_t len = size - 1 > 255 ? 255 : size - 1;
    tabrix_descriptor_t* d = tabrix_NewDescriptor(c->tag, uint8_t(len), data + 1);
    if (!d) return 0;
    check(*c, d);
    tabrix_DeleteDescriptors(d);
    return 0;
}
