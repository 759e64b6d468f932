// Codecs of descriptors whose whole payload is one byte string kept as it
// stands: a record of a length and a 255-byte array, any length accepted.
#pragma once

#include "descriptors/codec.h"

namespace tabrix::codec {

template <class R, uint8_t Tag, uint8_t R::*Length, uint8_t (R::*Bytes)[255], bool ZeroFilled = false>
struct ByteString {
    using record_t = R;
    static constexpr uint8_t tag = Tag;
    static constexpr bool zero_filled = ZeroFilled;

    static bool accept(const tabrix_descriptor_t&) { return true; }
    static bool parse(Reader& r, record_t& x) {
        read_rest(r, x.*Length, x.*Bytes);
        return true;
    }
    static size_t length(record_t& x) { return x.*Length; }
    static void write(Writer& w, const record_t& x) { w.bytes(x.*Bytes, x.*Length); }
};

}  // namespace tabrix::codec
