// The descriptor codecs of the library, by tag: the registry entry that reads
// a tag where no private_data_specifier is in force, without extension tag
// (what tabrix::registry::descriptor(tag, ctx) gives). A private tag goes to
// the one codec the library has for it there, whatever table it comes in.
// Entries bound to a specifier (0x83 of NorDig or Eutelsat, 0x87 of NorDig...)
// and extension descriptors keyed by extension tag are left out: the table
// has one codec per tag, and the last such entry would otherwise take the
// tag for every loop (NorDig's 0x87 on each ATSC content advisory descriptor,
// Eutelsat's 0x83 on every logical channel descriptor, one extension codec
// on every 0x7f).
#include "compare/codecs.h"

#include "registry/descriptors.h"

namespace bench {

Codecs::Codecs() {
    for (Decode& d : by_tag) d = nullptr;
    for (const tabrix::registry::Descriptor& e : tabrix::registry::descriptors()) {
        if (!e.decode || e.specifier || e.extension != tabrix::registry::kNoExtension) continue;
        by_tag[e.tag] = e.decode;
        ++count;
    }
}

}  // namespace bench
