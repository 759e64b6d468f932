// AAC_descriptor, tag 0x7c: profile and level, an optional AAC_type, then
// additional info bytes kept in the record's own block.
#include <tabrix/descriptors/aac.h>

#include <array>
#include <cstring>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// The profile_and_level bytes that have a member of their own.
constexpr std::array<bool, 256> known_profile_and_level = [] {
    std::array<bool, 256> known{};
    auto mark = [&](unsigned first, unsigned last) { for (unsigned b = first; b <= last; ++b) known[b] = true; };
    mark(0x00, 0x00), mark(0x0f, 0x13), mark(0x18, 0x1b), mark(0x20, 0x21), mark(0x28, 0x2a);
    mark(0x30, 0x43), mark(0x48, 0x4d), mark(0x50, 0x53), mark(0x58, 0x5b), mark(0x60, 0x63);
    mark(0xff, 0xff);
    return known;
}();

// The member an AAC_type byte stands for: its own, or the first of its range.
constexpr uint8_t aac_type_member(uint8_t b) {
    if (b >= 0x06 && b <= 0x3f) return 0x06;
    if (b >= 0x4b && b <= 0xaf) return 0x4b;
    if (b >= 0xb0 && b <= 0xfe) return 0xb0;
    return b;
}

// An enumeration field as the caller left it, whatever value it holds.
template <class E>
uint32_t raw(const E& field) {
    static_assert(sizeof(E) == sizeof(uint32_t));
    uint32_t v;
    std::memcpy(&v, &field, sizeof v);
    return v;
}

uint8_t profile_and_level_byte(uint32_t member) {
    if (member == 0) return 0x56;
    return member < 256 && known_profile_and_level[member] ? uint8_t(member) : 0x00;
}

uint8_t aac_type_byte(uint32_t member) {
    return member < 256 && aac_type_member(uint8_t(member)) == member ? uint8_t(member) : 0x00;
}

struct Aac {
    using record_t = tabrix_aac_dr_t;
    static constexpr uint8_t tag = 0x7c;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1; }
    // The additional info is at most everything after byte 1.
    static size_t tail(const tabrix_descriptor_t& d) { return d.i_length > 2 ? d.i_length - 2u : 0; }
    static bool parse(Reader& r, record_t& x) {
        const uint8_t pl = r.u8();
        x.i_profile_and_level = tabrix_aac_profile_and_level_t(known_profile_and_level[pl] ? pl : 0);
        if (r.empty()) return true;  // no additional info, p_additional_info stays null
        x.b_type = r.flag();
        r.align();
        // A 2-byte descriptor with the flag set has no AAC_type byte: i_type
        // stays 0.
        if (x.b_type && !r.empty()) x.i_type = tabrix_aac_type_t(aac_type_member(r.u8()));
        x.i_additional_info_length = uint8_t(r.remaining());
        x.p_additional_info = codec::tail_of(x);
        r.copy(x.p_additional_info, x.i_additional_info_length);
        return true;
    }

    // The additional info written: none without bytes to read, and no more
    // than the descriptor holds after its header.
    static size_t info_room(const record_t& x) { return x.b_type ? 252 : 253; }
    static size_t info_length(const record_t& x) {
        if (!x.p_additional_info) return 0;
        return x.i_additional_info_length < info_room(x) ? x.i_additional_info_length : info_room(x);
    }
    // Without AAC_type the flag byte is written all the same, as
    // broadcasters do: a decoded descriptor is generated back byte for byte.
    static size_t header_length(const record_t& x) { return x.b_type ? 3 : 2; }
    static size_t length(record_t& x) { return header_length(x) + info_length(x); }
    static void write(Writer& w, const record_t& x) {
        w.u8(profile_and_level_byte(raw(x.i_profile_and_level)));
        if (x.b_type)
            w.u8(0x80).u8(aac_type_byte(raw(x.i_type)));
        else
            w.u8(0x00);
        w.bytes(x.p_additional_info, info_length(x));
    }
    // The copy carries its own additional info, in its own block, read back
    // from the bytes just written: the one release of the descriptor frees
    // it and the caller's bytes may go.
    static void duplicate(const record_t& x, tabrix_descriptor_t& d) { codec::duplicate_from_payload<Aac>(x, d); }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(AAC, Aac)
