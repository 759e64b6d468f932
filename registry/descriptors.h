// What each descriptor is: one entry per tag (and context) stating its tag,
// where it may appear, its name and, when the library has a codec for it,
// the decoder and generator, the size of the decoded record, how two
// records compare, and how the dumper describes the decoded form.
//
// The entries are written in registry/descriptors/*.cpp, one macro each
// (registry/describe.h); the dumper, the fuzz targets, the benchmarks and
// the test tables read them from here.
#pragma once

#include <tabrix/descriptor.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace tabrix::registry {

class Obj;

// Where a descriptor loop sits; tags above 0x7f mean different things there.
enum DescCtx : uint8_t {
    kMpeg = 1,    // PAT, CAT, PMT loops
    kDvb = 2,     // NIT, SDT, BAT, EIT, TOT loops
    kAtsc = 4,    // PSIP tables
    kSplice = 8,  // splice_descriptor loop of a splice information section
    kAnyCtx = kMpeg | kDvb | kAtsc,
};

// How two decoded records of a codec compare.
enum class Shape : uint8_t {
    none,         // no codec
    flat,         // no pointer: an attached copy holds the bytes of the record (bytes the
                  // payload does not carry may be unset: records compare through what they generate)
    zero_filled,  // flat, and it starts zero-filled: equal records are equal bytes
    pointers,     // it points into its own block: records compare through what they generate
};

struct Descriptor {
    uint8_t tag = 0;
    uint8_t contexts = 0;    // DescCtx bits where the tag means this descriptor
    const char* name = "";   // the descriptor's name ("service", "ISO_639_language")
    // The codec, type-erased: null for a descriptor the library has no codec for.
    void* (*decode)(tabrix_descriptor_t*) = nullptr;
    tabrix_descriptor_t* (*generate)(void* record, bool duplicate) = nullptr;  // null: no generator
    size_t record_size = 0;  // the decoded record (its fixed part)
    Shape shape = Shape::none;
    // A second tag that the codec decodes too; it generates under its first.
    bool second_tag = false;
    // Decodes and adds the decoded fields to o; false when the codec refuses
    // the descriptor.
    bool (*describe)(tabrix_descriptor_t*, Obj& o) = nullptr;
};

// Every entry: the MPEG-2 ones, the DVB ones, then the ATSC, SCTE and
// private ones, each group by tag (a second tag right after its first).
std::span<const Descriptor> descriptors();
// The entry of a tag in a loop of context ctx (one DescCtx bit), or null.
const Descriptor* descriptor(uint8_t tag, uint8_t ctx);

// The record type a decoder returns.
template <auto Decode>
using record_of = std::remove_pointer_t<decltype(Decode(nullptr))>;

namespace detail {
// The type-erased decoder of an entry: one per decoder, which identifies it.
template <auto Decode>
void* decode(tabrix_descriptor_t* d) {
    return Decode(d);
}
// The entry of a decoder under its first tag; stops the program when no
// entry has it.
const Descriptor& by_decoder(void* (*decode)(tabrix_descriptor_t*));
}  // namespace detail

// The entry of a decoder (under the tag it generates), for typed tables
// that name the decoder: entry_of<tabrix_DecodeServiceDr>().tag is 0x48.
template <auto Decode>
const Descriptor& entry_of() {
    static const Descriptor& e = detail::by_decoder(&detail::decode<Decode>);
    return e;
}

}  // namespace tabrix::registry
