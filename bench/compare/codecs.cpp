// The descriptor codecs of the library, by tag: every registry entry with a
// codec. Private tags (0x80 and up) go to the one codec the library has for
// them, whatever table they come in.
#include "compare/codecs.h"

#include "registry/descriptors.h"

namespace bench {

Codecs::Codecs() {
    for (Decode& d : by_tag) d = nullptr;
    for (const tabrix::registry::Descriptor& e : tabrix::registry::descriptors()) {
        if (!e.decode) continue;
        by_tag[e.tag] = e.decode;
        ++count;
    }
}

}  // namespace bench
