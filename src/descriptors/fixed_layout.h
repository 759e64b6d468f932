// Codecs of a fixed run of bit fields: the layout is a list of fields, each
// a record member and its width, and of reserved bits (read past, written
// as ones). The payload is exactly the fields' bytes; the skeleton's record
// starts zero-filled.
//
//   using AvcVideo = codec::FixedLayout<tabrix_avc_video_dr_t, 0x28,
//       codec::Field<&tabrix_avc_video_dr_t::i_profile_idc, 8>, ..., codec::Reserved<5>>;
#pragma once

#include <type_traits>

#include "descriptors/codec.h"

namespace tabrix::codec {

template <auto Member, unsigned Bits>
struct Field {
    static constexpr unsigned bits = Bits;
    template <class R>
    static void read(Reader& r, R& x) {
        using T = std::remove_reference_t<decltype(x.*Member)>;
        x.*Member = static_cast<T>(r.bits(Bits));
    }
    template <class R>
    static void write(Writer& w, const R& x) { w.bits(Bits, uint64_t(x.*Member)); }
};

template <unsigned Bits>
struct Reserved {
    static constexpr unsigned bits = Bits;
    template <class R>
    static void read(Reader& r, R&) { r.skip_bits(Bits); }
    template <class R>
    static void write(Writer& w, const R&) { w.ones(Bits); }
};

template <class R, uint8_t Tag, class... F>
struct FixedLayout {
    using record_t = R;
    static constexpr uint8_t tag = Tag;
    static constexpr bool zero_filled = true;
    static constexpr unsigned bits = (F::bits + ...);
    static_assert(bits % 8 == 0 && bits / 8 <= 255, "a whole number of bytes");

    static bool accept(const tabrix_descriptor_t& d) { return d.i_length == bits / 8; }
    static bool parse(Reader& r, R& x) {
        (F::read(r, x), ...);
        return true;
    }
    static size_t length(R&) { return bits / 8; }
    static void write(Writer& w, const R& x) { (F::write(w, x), ...); }
};

}  // namespace tabrix::codec
