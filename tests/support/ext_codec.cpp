/*
 * Wraps raw bytes as a descriptor held in malloc memory, and makes repeatable test data.
 */
#include "support/ext_codec.h"

#include <cstring>

namespace tabrix::test {

ExactDescriptor::ExactDescriptor(uint8_t tag, const Bytes& body) {
    d_.i_tag = tag;
    // The length field is one byte, so a body has at most 255 bytes.
    d_.i_length = uint8_t(body.size());
    if (!body.empty()) {
        d_.p_data = static_cast<uint8_t*>(std::malloc(body.size()));
        std::memcpy(d_.p_data, body.data(), body.size());
    }
}

ExactDescriptor::~ExactDescriptor() {
    std::free(d_.p_data);
    std::free(d_.p_decoded);
}

Bytes payload(const tabrix_descriptor_t* d) { return Bytes(d->p_data, d->p_data + d->i_length); }

Bytes noise(uint32_t seed, size_t n) {
    Bytes out(n);
    // Adding 1 keeps seed 0 from giving a zero state, which the shifts would never leave.
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : out) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        b = uint8_t(x >> 24);
    }
    return out;
}

}  // namespace tabrix::test
