// Helpers of the descriptor codec tests of the later DVB, ATSC, SCTE and
// private descriptors: raw descriptors sized exactly to their payload,
// ownership of generated ones, pseudo-random payloads and the round trip.
#pragma once

#include <gtest/gtest.h>
#include <tabrix/descriptor.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "support/support.h"

namespace tabrix::test {

// A raw descriptor whose body is a heap block of exactly its length (none
// for an empty one), so that AddressSanitizer reports any read past the
// payload. It releases the body and whatever a codec attached.
class ExactDescriptor {
public:
    ExactDescriptor(uint8_t tag, const Bytes& body);
    ~ExactDescriptor();
    ExactDescriptor(const ExactDescriptor&) = delete;
    ExactDescriptor& operator=(const ExactDescriptor&) = delete;

    tabrix_descriptor_t* get() { return &d_; }
    operator tabrix_descriptor_t*() { return &d_; }
    tabrix_descriptor_t* operator->() { return &d_; }

private:
    tabrix_descriptor_t d_{};
};

// A descriptor list released at scope end (tabrix_DeleteDescriptors).
struct DescriptorListDeleter {
    void operator()(tabrix_descriptor_t* d) const { tabrix_DeleteDescriptors(d); }
};
using Generated = std::unique_ptr<tabrix_descriptor_t, DescriptorListDeleter>;

// The payload of a descriptor.
Bytes payload(const tabrix_descriptor_t* d);

// n pseudo-random bytes, the same for the same seed.
Bytes noise(uint32_t seed, size_t n);

// The generate-then-decode road of one record type, compared through a
// printed form of the record that shows only the fields that mean something.
template <class R>
struct CodecUnderTest {
    R* (*decode)(tabrix_descriptor_t*);
    tabrix_descriptor_t* (*generate)(R*, bool);
    std::string (*show)(const R&);
};

// decode(generate(x)) reads as x, both from the payload (no duplicate) and
// as the attached copy (duplicate: the decoder returns that very copy).
template <class R>
void expect_round_trip(const CodecUnderTest<R>& c, R x, const std::string& what) {
    const std::string expected = c.show(x);
    {
        Generated d(c.generate(&x, false));
        ASSERT_NE(d, nullptr) << what;
        EXPECT_EQ(d->p_decoded, nullptr) << what;
        R* back = c.decode(d.get());
        ASSERT_NE(back, nullptr) << what;
        EXPECT_EQ(c.show(*back), expected) << what << " (from the payload)";
    }
    {
        Generated d(c.generate(&x, true));
        ASSERT_NE(d, nullptr) << what;
        ASSERT_NE(d->p_decoded, nullptr) << what;
        EXPECT_NE(d->p_decoded, static_cast<void*>(&x)) << what;
        // The copy is the descriptor's own: the caller's record may change.
        std::memset(static_cast<void*>(&x), 0x5a, sizeof x);
        R* back = c.decode(d.get());
        EXPECT_EQ(back, d->p_decoded) << what << ": the attached copy is returned";
        EXPECT_EQ(c.show(*back), expected) << what << " (the attached copy)";
    }
}

}  // namespace tabrix::test
