// The descriptor codec skeleton, written once.
//
// A codec is a struct naming its decoded record, its tag and its byte
// layout:
//
//   using record_t = tabrix_X_dr_t;
//   static constexpr uint8_t tag = 0x..;
//   static bool accept(const tabrix_descriptor_t&);   length rule (may look at the payload)
//   static bool parse(Reader&, record_t&);            fill the record; false refuses the descriptor
//   static size_t length(record_t&);                  payload length to generate; may lower a
//                                                     count in the caller's record first; above
//                                                     255 refuses the generation
//   static void write(Writer&, const record_t&);      the payload bytes
//
// and, where it needs one, a duplicate(const record_t&, tabrix_descriptor_t&)
// hook that makes the copy attached on request (for records whose pointers
// must point into the copy itself, or that hold more entries than one
// payload carries), and a tail(const tabrix_descriptor_t&)
// hook giving a number of bytes to allocate right after the record, in the
// same block, for records that point at a copy of variable payload bytes
// (tail_of(record) is where those bytes go). A codec that also decodes a
// second tag (and generates under its own) names it as also_tag. A codec
// whose records start zero-filled (every byte the payload does not set reads
// 0) says so with `static constexpr bool zero_filled = true`; the others get
// an uncleared block, and parse() sets every field the payload carries (the
// tail of an array beyond its count stays unset). A codec of an extension
// descriptor (tag 0x7f) names its extension tag as `extension`: it takes
// only the descriptors whose payload starts with it, parse() and write()
// see the bytes after it (the selector), length() counts them, and accept()
// still sees the whole descriptor. The skeleton does the tag check, returns
// the cached decoded form, allocates the one flat block, and attaches the
// duplicate.
#pragma once

#include <tabrix/descriptor.h>

#include <concepts>
#include <cstdlib>
#include <cstring>

#include "util/alloc.h"
#include "util/reader.h"
#include "util/writer.h"

namespace tabrix::codec {

template <class C>
concept has_duplicate = requires(const typename C::record_t& r, tabrix_descriptor_t& d) { C::duplicate(r, d); };
template <class C>
concept has_write = requires(Writer& w, const typename C::record_t& r) { C::write(w, r); };
template <class C>
concept has_tail = requires(const tabrix_descriptor_t& d) { { C::tail(d) } -> std::convertible_to<size_t>; };
template <class C>
concept has_also_tag = requires { { C::also_tag } -> std::convertible_to<uint8_t>; };
template <class C>
concept is_zero_filled = requires { requires C::zero_filled; };
template <class C>
concept has_extension = requires { { C::extension } -> std::convertible_to<uint8_t>; };

// The bytes allocated right after a record by a codec with a tail hook.
template <class R>
uint8_t* tail_of(R& record) {
    return reinterpret_cast<uint8_t*>(&record) + sizeof(R);
}

template <class C>
bool takes_tag(const tabrix_descriptor_t* p_descriptor) {
    if constexpr (has_extension<C>)
        return tabrix_CanDecodeAsDescriptor(p_descriptor, C::tag) && p_descriptor->i_length >= 1 &&
               p_descriptor->p_data && p_descriptor->p_data[0] == C::extension;
    if (tabrix_CanDecodeAsDescriptor(p_descriptor, C::tag)) return true;
    if constexpr (has_also_tag<C>) return tabrix_CanDecodeAsDescriptor(p_descriptor, C::also_tag);
    return false;
}

// A new block for the record of an accepted descriptor, filled from its
// payload over a copy of `base` (or over zeros); null when parse() refuses
// the payload or on out of memory.
template <class C>
typename C::record_t* parse_new(const tabrix_descriptor_t& d, const typename C::record_t* base = nullptr) {
    using record_t = typename C::record_t;
    size_t tail = 0;
    if constexpr (has_tail<C>) tail = C::tail(d);
    const size_t size = sizeof(record_t) + tail;
    // Clearing the large records (an extended event is 2.5 KiB) would cost
    // more than the rest of their decoding: only records that promise zeros
    // get them. Debug builds fill the others with a pattern, so that a parse
    // that forgets a field shows in the tests.
    void* block = is_zero_filled<C> ? zalloc(size) : std::malloc(size);
    if (!block) return nullptr;
#ifndef NDEBUG
    if constexpr (!is_zero_filled<C>) std::memset(block, 0xa5, size);
#endif
    auto* record = static_cast<record_t*>(block);
    if (base) copy_bytes(record, base, sizeof(record_t));
    Reader r(d.p_data, d.i_length);
    if constexpr (has_extension<C>) r.skip(1);
    if (!C::parse(r, *record)) {
        std::free(record);
        return nullptr;
    }
    return record;
}

template <class C>
typename C::record_t* decode(tabrix_descriptor_t* p_descriptor) {
    using record_t = typename C::record_t;
    if (!takes_tag<C>(p_descriptor)) return nullptr;
    if (tabrix_IsDescriptorDecoded(p_descriptor)) return static_cast<record_t*>(p_descriptor->p_decoded);
    if (!C::accept(*p_descriptor)) return nullptr;
    record_t* record = parse_new<C>(*p_descriptor);
    if (!record) return nullptr;
    p_descriptor->p_decoded = record;
    return record;
}

// For a duplicate hook of a record with pointers: the copy is the caller's
// record with everything the new payload carries read back from it, so that
// its pointers point into its own block as a decoded record's do and it reads
// as the bytes that were written. No copy on out of memory.
template <class C>
void duplicate_from_payload(const typename C::record_t& x, tabrix_descriptor_t& d) {
    d.p_decoded = parse_new<C>(d, &x);
}

template <class C>
tabrix_descriptor_t* generate(typename C::record_t* p_decoded, bool b_duplicate) {
    using record_t = typename C::record_t;
    constexpr size_t head = has_extension<C> ? 1 : 0;  // the extension tag
    const size_t length = head + C::length(*p_decoded);
    if (length > 255) return nullptr;
    tabrix_descriptor_t* d = tabrix_NewDescriptor(C::tag, uint8_t(length), nullptr);
    if (!d) return nullptr;
    Writer w(d->p_data, length);
    if constexpr (has_extension<C>) w.u8(C::extension);
    C::write(w, *p_decoded);
    // A layout that wrote less than it announced leaves no byte undefined.
    if (w.size() < length) w.fill(0xff, length - w.size());
    if (b_duplicate) {
        if constexpr (has_duplicate<C>)
            C::duplicate(*p_decoded, *d);
        else
            d->p_decoded = tabrix_DuplicateDecodedDescriptor(p_decoded, sizeof(record_t));
    }
    return d;
}

// What length() returns for a record that cannot be generated.
inline constexpr size_t refused = 256;

// Length rules the codecs share.
template <uint8_t N>
bool exactly(const tabrix_descriptor_t& d) { return d.i_length == N; }
template <uint8_t N>
bool at_least(const tabrix_descriptor_t& d) { return d.i_length >= N; }

// Bytes that run to the end of the payload, kept in a fixed array beside
// their count: at most N are copied.
template <size_t N>
void read_rest(Reader& r, uint8_t& count, uint8_t (&bytes)[N]) {
    count = uint8_t(r.remaining() < N ? r.remaining() : N);
    r.copy(bytes, count);
}
// Bytes behind their length byte, kept in a fixed array beside their count;
// false when they run past the payload or would not fit the array.
template <size_t N>
bool read_prefixed(Reader& r, uint8_t& count, uint8_t (&bytes)[N]) {
    const uint8_t n = r.u8();
    if (!r.ok() || n > N || !r.has(n)) return false;
    count = n;
    return r.copy(bytes, n);
}
// A count above its array's capacity is lowered in the caller's record
// before generation; returns the count to write.
// The entries of a count that one payload carries.
inline unsigned written(unsigned count, unsigned fits) { return count < fits ? count : fits; }

inline uint8_t lower(uint8_t& count, uint8_t capacity) {
    if (count > capacity) count = capacity;
    return count;
}

}  // namespace tabrix::codec

// The two exported functions of a codec.
#define TABRIX_CODEC_ENTRY_POINTS(Name, C)                                                          \
    extern "C" C::record_t* tabrix_Decode##Name##Dr(tabrix_descriptor_t* p_descriptor) {             \
        return ::tabrix::codec::decode<C>(p_descriptor);                                            \
    }                                                                                               \
    extern "C" tabrix_descriptor_t* tabrix_Gen##Name##Dr(C::record_t* p_decoded, bool b_duplicate) { \
        return ::tabrix::codec::generate<C>(p_decoded, b_duplicate);                                \
    }

// A codec without generator.
#define TABRIX_CODEC_DECODER(Name, C)                                                   \
    extern "C" C::record_t* tabrix_Decode##Name##Dr(tabrix_descriptor_t* p_descriptor) { \
        return ::tabrix::codec::decode<C>(p_descriptor);                                \
    }
