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

struct tabrix_scte35_descriptor_s;

namespace tabrix::registry {

class Obj;
class Reader;

// Where a descriptor loop sits; tags above 0x7f mean different things there.
enum DescCtx : uint8_t {
    kMpeg = 1,    // PAT, CAT, PMT loops
    kDvb = 2,     // NIT, SDT, BAT, EIT, TOT loops
    kAtsc = 4,    // PSIP tables
    kSplice = 8,  // splice_descriptor loop of a splice information section
    kAnyCtx = kMpeg | kDvb | kAtsc,
};

// The broadcasting system of a stream: whose standard gives the private-range
// tags (0x80 to 0xfe) of its PMT, CAT and SI loops their meaning. A PSIP loop
// is ATSC's whatever the stream.
enum System : uint8_t {
    kNoSystem = 0,    // DVB, or nothing tells: the MPEG-2 and DVB meanings
    kAtscSystem = 1,  // ATSC (A/65, A/52)
    kIsdbSystem = 2,  // ISDB (ARIB STD-B10)
};
// "ATSC", "ISDB"; "" for kNoSystem.
const char* system_name(uint8_t system);

// How two decoded records of a codec compare.
enum class Shape : uint8_t {
    none,         // no codec
    flat,         // no pointer: an attached copy holds the bytes of the record (bytes the
                  // payload does not carry may be unset: records compare through what they generate)
    zero_filled,  // flat, and it starts zero-filled: equal records are equal bytes
    pointers,     // it points into its own block: records compare through what they generate
};

// An entry without extension tag.
inline constexpr int16_t kNoExtension = -1;
// The tag of the DVB extension descriptor (EN 300 468 §6.4), whose entries
// are keyed by extension tag too.
inline constexpr uint8_t kDvbExtensionTag = 0x7f;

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
    // A splice descriptor (context kSplice), decoded with its cue
    // (tabrix/scte35.h): adds the decoded fields after the identifier.
    void (*describe_splice)(const tabrix_scte35_descriptor_s*, Obj& o) = nullptr;
    // Fills a zeroed record (record_size bytes) from the decoded form's
    // object (registry/fields.h; null when the entry's fields are described
    // for the dumper only); the reader keeps the first problem.
    void (*read)(Reader& reader, void* record) = nullptr;
    // The extension tag of an extension descriptor's entry (the first byte
    // of its payload), kNoExtension for the others.
    int16_t extension = kNoExtension;
    // The private_data_specifier under which a private-range tag means this
    // descriptor; 0 for one read where no specifier is in force.
    uint32_t specifier = 0;
    // The System in whose streams a private-range tag means this descriptor;
    // kNoSystem for one read in every stream.
    uint8_t system = kNoSystem;
};

// Every entry: the MPEG-2 ones, the DVB ones, then the ATSC, SCTE and
// private ones, each group by tag (a second tag right after its first).
std::span<const Descriptor> descriptors();
// The entry of a tag in a loop of context ctx (one DescCtx bit) where no
// private_data_specifier is in force, without extension tag; or null.
const Descriptor* descriptor(uint8_t tag, uint8_t ctx);
// The entry that reads a descriptor of that tag and payload in a loop of
// context ctx, the private_data_specifier `specifier` in force there (0:
// none). Each entry is keyed by
//   - its tag and contexts;
//   - for a tag of an extension descriptor (0x7f): its extension tag, the
//     first payload byte; an extension tag without an entry of its own (or
//     an empty payload) gets the tag's entry without extension;
//   - for a private-range tag (0x80 to 0xfe): the specifier that binds it
//     (0 for the entries read where none is); a tag under a specifier
//     without an entry of its own has none;
//   - for a private-range tag: the System of the stream (a PSIP loop is
//     ATSC's): an entry of that system comes before one read in every
//     stream, an entry of another system is not read.
// This is the one lookup of a descriptor loop: the dumper's and the tests'.
const Descriptor* descriptor(uint8_t tag, uint8_t ctx, uint32_t specifier, const uint8_t* payload, size_t length,
                             uint8_t system = kNoSystem);
const Descriptor* descriptor(const tabrix_descriptor_t& d, uint8_t ctx, uint32_t specifier,
                             uint8_t system = kNoSystem);

// What tells the System of a stream, met as its tables are read; the first
// sign decides, and the stream keeps that system:
//   - an ATSC PSIP table (its descriptor loops), or a registration
//     descriptor (0x05) of format_identifier "GA94" (ATSC A/53): ATSC;
//   - in a NIT, SDT, BAT or EIT loop where no private_data_specifier is in
//     force, a tag of ARIB's range (0xc0 to 0xfe) that the ISDB codec of the
//     tag decodes: ISDB.
class StreamSystem {
public:
    uint8_t system() const { return system_; }
    // A descriptor loop of context ctx (one DescCtx bit) is met.
    void loop(uint8_t ctx);
    // A descriptor of a loop of context ctx, `specifier` in force there.
    void descriptor(tabrix_descriptor_t& d, uint8_t ctx, uint32_t specifier);

private:
    uint8_t system_ = kNoSystem;
};
// The private_data_specifier in force after a descriptor of a loop, `in_force`
// the one before it (0 at the start of the loop): a private_data_specifier
// descriptor (0x5f, 4 bytes) sets it, every other descriptor keeps it.
uint32_t specifier_after(uint32_t in_force, uint8_t tag, const uint8_t* payload, size_t length);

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
