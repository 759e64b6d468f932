// Stand-in for the descriptor registry (registry/descriptors.h) until it
// lands: the same shape, so that the codec table switches to it by changing
// one include and one namespace alias.
#pragma once

#include <tabrix/all.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace tabrix::test::local_registry {

// Single bits, so a table row can hold several contexts in one mask and a lookup can test it with
// a bitwise and. A new context needs the next free bit.
enum DescCtx : uint8_t {
    kMpeg = 1,
    kDvb = 2,
    kAtsc = 4,
    kSplice = 8,
    // 1 | 2 | 4 = 7: kSplice is left out, so a row marked kAnyCtx is not found when looking up
    // with kSplice alone.
    kAnyCtx = kMpeg | kDvb | kAtsc,
};

enum class Shape { flat, zero_filled, pointers };

// One row of the table: a codec with its types erased, so that decoders returning different
// structs fit one array. Code that walks the table handles records as void* and has only
// record_size and shape to tell it about them.
struct Descriptor {
    uint8_t tag;
    // A mask of DescCtx bits, not a single value.
    uint8_t contexts;
    const char* name;
    void* (*decode)(tabrix_descriptor_t*);
    tabrix_descriptor_t* (*generate)(void*, bool);  // null: a decoder only
    // Size of the struct that decode returns, without anything it points to.
    size_t record_size;
    Shape shape;
};

// Gives each decoder the common signature. Decode is a template argument, so every decoder has an
// instantiation of its own, whose address entry_of() uses to recognise it.
template <auto Decode>
void* erased_decode(tabrix_descriptor_t* d) {
    return Decode(d);
}
// The counterpart for generators: R restores the type that void* lost, so x must point to the
// record type of the same row's decoder. entry() guarantees the pairing by taking R from Decode.
template <auto Generate, class R>
tabrix_descriptor_t* erased_generate(void* x, bool dup) {
    return Generate(static_cast<R*>(x), dup);
}

// Builds a row from the functions themselves. R is read off the return type of Decode inside
// decltype, so the decoder is not called with nullptr, and record_size cannot drift from the
// struct.
template <auto Decode, auto Generate = nullptr>
constexpr Descriptor entry(uint8_t tag, uint8_t contexts, const char* name, Shape shape) {
    using R = std::remove_pointer_t<decltype(Decode(nullptr))>;
    tabrix_descriptor_t* (*generate)(void*, bool) = nullptr;
    // An omitted Generate has type std::nullptr_t. The test must be if constexpr: otherwise
    // erased_generate would be instantiated with a null pointer as its function and fail to
    // compile.
    if constexpr (!std::is_same_v<decltype(Generate), std::nullptr_t>) generate = &erased_generate<Generate, R>;
    return {tag, contexts, name, &erased_decode<Decode>, generate, sizeof(R), shape};
}

// X is pasted into both names: VStream gives tabrix_DecodeVStreamDr and tabrix_GenVStreamDr. A
// codec that breaks the pattern calls entry() directly, as country availability does, its decoder
// having no Dr suffix.
#define TABRIX_LOCAL_FLAT(tag, ctx, name, X) entry<&tabrix_Decode##X##Dr, &tabrix_Gen##X##Dr>(tag, ctx, name, Shape::flat)
#define TABRIX_LOCAL_ZERO(tag, ctx, name, X) \
    entry<&tabrix_Decode##X##Dr, &tabrix_Gen##X##Dr>(tag, ctx, name, Shape::zero_filled)
#define TABRIX_LOCAL_PTRS(tag, ctx, name, X) \
    entry<&tabrix_Decode##X##Dr, &tabrix_Gen##X##Dr>(tag, ctx, name, Shape::pointers)
// Takes the decoder's full name, because nothing is pasted, and the shape as a bare word: flat
// becomes Shape::flat. Generate keeps its default, so the row's generator is null.
#define TABRIX_LOCAL_DECODER(tag, ctx, name, decode, shape) entry<&decode>(tag, ctx, name, Shape::shape)

inline std::span<const Descriptor> descriptors() {
    // Static, so the span returned and the row pointers taken from it stay valid after the call.
    static const Descriptor table[] = {
        TABRIX_LOCAL_FLAT(0x02, kAnyCtx, "video stream", VStream),
        TABRIX_LOCAL_FLAT(0x03, kAnyCtx, "audio stream", AStream),
        TABRIX_LOCAL_FLAT(0x04, kAnyCtx, "hierarchy", Hierarchy),
        TABRIX_LOCAL_FLAT(0x05, kAnyCtx, "registration", Registration),
        TABRIX_LOCAL_FLAT(0x06, kAnyCtx, "data stream alignment", DSAlignment),
        TABRIX_LOCAL_FLAT(0x07, kAnyCtx, "target background grid", TargetBgGrid),
        TABRIX_LOCAL_FLAT(0x08, kAnyCtx, "video window", VWindow),
        TABRIX_LOCAL_FLAT(0x09, kAnyCtx, "CA", CA),
        TABRIX_LOCAL_FLAT(0x0a, kAnyCtx, "ISO 639 language", ISO639),
        TABRIX_LOCAL_FLAT(0x0b, kAnyCtx, "system clock", SystemClock),
        TABRIX_LOCAL_FLAT(0x0c, kAnyCtx, "multiplex buffer utilization", MxBuffUtilization),
        TABRIX_LOCAL_FLAT(0x0d, kAnyCtx, "copyright", Copyright),
        TABRIX_LOCAL_FLAT(0x0e, kAnyCtx, "maximum bitrate", MaxBitrate),
        TABRIX_LOCAL_FLAT(0x0f, kAnyCtx, "private data indicator", PrivateData),
        TABRIX_LOCAL_FLAT(0x10, kAnyCtx, "smoothing buffer", SmoothingBuffer),
        TABRIX_LOCAL_FLAT(0x11, kAnyCtx, "STD", STD),
        TABRIX_LOCAL_FLAT(0x12, kAnyCtx, "IBP", IBP),
        TABRIX_LOCAL_DECODER(0x13, kAnyCtx, "carousel identifier", tabrix_DecodeCarouselIdDr, pointers),
        TABRIX_LOCAL_DECODER(0x14, kAnyCtx, "association tag", tabrix_DecodeAssociationTagDr, pointers),
        TABRIX_LOCAL_FLAT(0x1b, kAnyCtx, "MPEG-4 video", MPEG4Video),
        TABRIX_LOCAL_FLAT(0x1c, kAnyCtx, "MPEG-4 audio", MPEG4Audio),
        TABRIX_LOCAL_ZERO(0x40, kAnyCtx, "network name", NetworkName),
        TABRIX_LOCAL_ZERO(0x41, kAnyCtx, "service list", ServiceList),
        TABRIX_LOCAL_FLAT(0x42, kAnyCtx, "stuffing", Stuffing),
        TABRIX_LOCAL_FLAT(0x43, kAnyCtx, "satellite delivery system", SatDelivSys),
        TABRIX_LOCAL_FLAT(0x44, kAnyCtx, "cable delivery system", CableDelivSys),
        TABRIX_LOCAL_FLAT(0x45, kAnyCtx, "VBI data", VBIData),
        TABRIX_LOCAL_FLAT(0x46, kAnyCtx, "VBI teletext", Teletext),
        TABRIX_LOCAL_FLAT(0x47, kAnyCtx, "bouquet name", BouquetName),
        TABRIX_LOCAL_ZERO(0x48, kAnyCtx, "service", Service),
        entry<&tabrix_DecodeCountryAvailability, &tabrix_GenCountryAvailabilityDr>(0x49, kAnyCtx, "country availability",
                                                                                  Shape::zero_filled),
        TABRIX_LOCAL_ZERO(0x4a, kAnyCtx, "linkage", Linkage),
        TABRIX_LOCAL_ZERO(0x4b, kAnyCtx, "NVOD reference", NVODReference),
        TABRIX_LOCAL_ZERO(0x4c, kAnyCtx, "time shifted service", TimeShiftedService),
        TABRIX_LOCAL_FLAT(0x4d, kAnyCtx, "short event", ShortEvent),
        TABRIX_LOCAL_PTRS(0x4e, kAnyCtx, "extended event", ExtendedEvent),
        TABRIX_LOCAL_ZERO(0x4f, kAnyCtx, "time shifted event", TimeShiftedEvent),
        TABRIX_LOCAL_PTRS(0x50, kAnyCtx, "component", Component),
        TABRIX_LOCAL_FLAT(0x52, kAnyCtx, "stream identifier", StreamIdentifier),
        TABRIX_LOCAL_ZERO(0x53, kAnyCtx, "CA identifier", CAIdentifier),
        TABRIX_LOCAL_FLAT(0x54, kAnyCtx, "content", Content),
        TABRIX_LOCAL_FLAT(0x55, kAnyCtx, "parental rating", ParentalRating),
        TABRIX_LOCAL_FLAT(0x56, kAnyCtx, "teletext", Teletext),
        TABRIX_LOCAL_FLAT(0x58, kAnyCtx, "local time offset", LocalTimeOffset),
        TABRIX_LOCAL_FLAT(0x59, kAnyCtx, "subtitling", Subtitling),
        TABRIX_LOCAL_FLAT(0x5a, kAnyCtx, "terrestrial delivery system", TerrDelivSys),
        TABRIX_LOCAL_DECODER(0x62, kAnyCtx, "frequency list", tabrix_DecodeFrequencyListDr, flat),
        TABRIX_LOCAL_DECODER(0x66, kAnyCtx, "data broadcast id", tabrix_DecodeDataBroadcastIdDr, pointers),
        TABRIX_LOCAL_FLAT(0x69, kAnyCtx, "PDC", PDC),
        TABRIX_LOCAL_DECODER(0x73, kAnyCtx, "default authority", tabrix_DecodeDefaultAuthorityDr, flat),
        TABRIX_LOCAL_DECODER(0x76, kAnyCtx, "content identifier", tabrix_DecodeContentIdDr, flat),
        TABRIX_LOCAL_PTRS(0x7c, kAnyCtx, "AAC", AAC),
        TABRIX_LOCAL_DECODER(0x81, kMpeg | kAtsc, "AC-3 audio", tabrix_DecodeAc3AudioDr, zero_filled),
        TABRIX_LOCAL_FLAT(0x83, kDvb, "logical channel number", LCN),
        TABRIX_LOCAL_DECODER(0x86, kMpeg | kAtsc, "caption service", tabrix_DecodeCaptionServiceDr, flat),
        TABRIX_LOCAL_FLAT(0x8a, kMpeg, "cue identifier", CUEI),
        TABRIX_LOCAL_DECODER(0xa0, kAtsc, "extended channel name", tabrix_ExtendedChannelNameDr, flat),
        TABRIX_LOCAL_ZERO(0xa1, kAtsc, "service location", ServiceLocation),
    };
    return table;
}

// Returns the first row whose tag matches and whose mask shares a bit with ctx, or null. Tag 0x83
// is listed for kDvb only, so asking for it with kMpeg gives 2 & 1 = 0 and null.
inline const Descriptor* descriptor(uint8_t tag, uint8_t ctx) {
    for (const Descriptor& d : descriptors())
        if (d.tag == tag && (d.contexts & ctx)) return &d;
    return nullptr;
}

// The entry of a decoder: the one whose tag its generator writes, where two
// tags share a decoder (the last one listed).
template <auto Decode>
const Descriptor& entry_of() {
    const Descriptor* found = nullptr;
    // The loop runs on after a match, which is what makes the last row win: the Teletext decoder
    // serves 0x46 and 0x56, and the entry returned is that of 0x56. Reordering those rows would
    // change the result.
    for (const Descriptor& d : descriptors())
        if (d.decode == &erased_decode<Decode>) found = &d;
    // Decode must belong to a listed row, as found is dereferenced without a check.
    return *found;
}

}  // namespace tabrix::test::local_registry
