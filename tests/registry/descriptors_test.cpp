// The descriptor registry states each fact once, so what it states must be
// right: one entry per tag and context, the tag of each entry the one its
// codec takes, entry_of finding a codec's entry, and the record shapes that
// the fuzz targets rely on.
#include <gtest/gtest.h>
#include <tabrix/all.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "registry/descriptors.h"
#include "descriptors/codecs.h"

namespace tabrix::test {
namespace {

using registry::Descriptor;
using registry::Shape;

std::string label(const Descriptor& d) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "tag 0x%02x (%s, contexts %u)", d.tag, d.name, d.contexts);
    return buf;
}

TEST(DescriptorRegistry, OneEntryPerTagAndContext) {
    std::set<std::pair<unsigned, unsigned>> claimed;
    for (const Descriptor& d : registry::descriptors()) {
        EXPECT_NE(d.contexts, 0) << label(d);
        EXPECT_NE(std::string(d.name), "") << label(d);
        for (unsigned bit = 1; bit <= registry::kSplice; bit <<= 1)
            if (d.contexts & bit) {
                EXPECT_TRUE(claimed.insert({d.tag, bit}).second) << label(d) << " claimed twice";
            }
        EXPECT_EQ(registry::descriptor(d.tag, uint8_t(d.contexts & -d.contexts)), &d) << label(d);
        // A codec comes whole: decoder, record and description.
        EXPECT_EQ(d.decode != nullptr, d.describe != nullptr) << label(d);
        EXPECT_EQ(d.decode != nullptr, d.shape != Shape::none) << label(d);
        EXPECT_EQ(d.decode != nullptr, d.record_size != 0) << label(d);
        if (!d.decode) {
            EXPECT_EQ(d.generate, nullptr) << label(d);
        }
    }
    EXPECT_EQ(registry::descriptor(0x48, registry::kSplice), nullptr);
}

TEST(DescriptorRegistry, EntryOfFindsTheCodecUnderTheTagItGenerates) {
    const Descriptor& service = registry::entry_of<tabrix_DecodeServiceDr>();
    EXPECT_EQ(service.tag, 0x48);
    EXPECT_EQ(service.record_size, sizeof(tabrix_service_dr_t));
    EXPECT_EQ(service.shape, Shape::zero_filled);
    EXPECT_NE(service.generate, nullptr);
    // The teletext codec decodes 0x46 too, and generates 0x56.
    EXPECT_EQ(registry::entry_of<tabrix_DecodeTeletextDr>().tag, 0x56);
    EXPECT_TRUE(registry::descriptor(0x46, registry::kDvb)->second_tag);
    EXPECT_EQ(registry::entry_of<tabrix_DecodeCarouselIdDr>().generate, nullptr);
}

// Payloads that some decoder of every codec takes: zeros of each length,
// and a few patterns.
std::vector<Bytes> probes() {
    std::vector<Bytes> v;
    for (size_t n = 0; n <= 32; ++n) v.push_back(Bytes(n, 0));
    for (size_t n = 1; n <= 16; ++n) v.push_back(Bytes(n, 0xff));
    v.push_back({0x01, 'e', 'n', 'g', 0x01, 0x00, 0x00, 0x01, 'A'});
    return v;
}

// Each codec entry's tag is the one its codec takes: some payload decodes
// under it, and no payload under a tag that no entry of that codec names.
TEST(DescriptorRegistry, EveryCodecTakesTheTagOfItsEntries) {
    for (const Descriptor& d : registry::descriptors()) {
        if (!d.decode) continue;
        std::set<unsigned> tags;
        for (const Descriptor& e : registry::descriptors())
            if (e.decode == d.decode) tags.insert(e.tag);
        bool decoded = false;
        for (const Bytes& p : probes()) {
            ExactDescriptor right(d.tag, p);
            decoded = decoded || d.decode(right) != nullptr;
            for (unsigned other : {d.tag ^ 0x01u, d.tag ^ 0x10u, d.tag ^ 0x80u}) {
                if (tags.count(other)) continue;
                ExactDescriptor wrong(uint8_t(other), p);
                EXPECT_EQ(d.decode(wrong), nullptr) << label(d) << " decodes tag " << other;
            }
        }
        EXPECT_TRUE(decoded) << label(d) << ": no probe decodes";
    }
}

// What the shapes promise: a flat record's attached copy holds its bytes,
// a zero-filled record decodes back to the same bytes, and the generator
// writes the entry's tag.
TEST(DescriptorRegistry, ShapesHoldOnWhatTheCodecsGenerate) {
    for (const Descriptor& d : registry::descriptors()) {
        if (!d.generate) continue;
        size_t checked = 0;
        for (const Bytes& p : probes()) {
            ExactDescriptor raw(d.tag, p);
            void* x = d.decode(raw);
            if (!x) continue;
            Generated g(d.generate(x, true));
            if (!g) continue;
            ++checked;
            if (!d.second_tag) {
                EXPECT_EQ(g->i_tag, d.tag) << label(d);
            }
            ASSERT_NE(g->p_decoded, nullptr) << label(d);
            if (d.shape == Shape::flat || d.shape == Shape::zero_filled) {
                EXPECT_EQ(std::memcmp(g->p_decoded, x, d.record_size), 0) << label(d) << ": the copy differs";
            }
            // (an empty descriptor may be refused)
            if (d.shape == Shape::zero_filled && g->i_length > 0) {
                ExactDescriptor again(g->i_tag, payload(g.get()));
                const void* y = d.decode(again);
                ASSERT_NE(y, nullptr) << label(d);
                EXPECT_EQ(std::memcmp(x, y, d.record_size), 0) << label(d) << ": decodes to other bytes";
            }
        }
        EXPECT_GT(checked, 0u) << label(d);
    }
}

}  // namespace
}  // namespace tabrix::test
