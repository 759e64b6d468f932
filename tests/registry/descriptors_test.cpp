// The descriptor registry states each fact once, so what it states must be
// right: one entry per tag and context, the tag of each entry the one its
// codec takes, entry_of finding a codec's entry, and the record shapes that
// the fuzz targets rely on.
#include <gtest/gtest.h>
#include <tabrix/all.h>

#include <cstring>
#include <array>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "registry/describe.h"
#include "registry/descriptors.h"
#include "descriptors/codecs.h"

namespace tabrix::test {
namespace {

using registry::Descriptor;
using registry::Shape;

std::string label(const Descriptor& d) {
    char buf[120];
    std::snprintf(buf, sizeof buf, "tag 0x%02x (%s, contexts %u, extension %d, specifier 0x%08x)", d.tag, d.name,
                  d.contexts, d.extension, d.specifier);
    return buf;
}

// A payload that starts with the entry's extension tag, if it has one.
Bytes keyed(const Descriptor& d, Bytes p) {
    if (d.extension != registry::kNoExtension) p.insert(p.begin(), uint8_t(d.extension));
    return p;
}

TEST(DescriptorRegistry, OneEntryPerTagAndContext) {
    std::set<std::tuple<unsigned, unsigned, int, uint32_t, unsigned>> claimed;
    for (const Descriptor& d : registry::descriptors()) {
        EXPECT_NE(d.contexts, 0) << label(d);
        EXPECT_NE(std::string(d.name), "") << label(d);
        for (unsigned bit = 1; bit <= registry::kSplice; bit <<= 1)
            if (d.contexts & bit) {
                EXPECT_TRUE(claimed.insert({d.tag, bit, d.extension, d.specifier, d.system}).second) << label(d) << " claimed twice";
            }
        // Extension tags key the extension descriptor only, specifiers the private range only.
        EXPECT_TRUE(d.extension == registry::kNoExtension || d.tag == registry::kDvbExtensionTag) << label(d);
        EXPECT_TRUE(d.specifier == 0 || d.tag >= 0x80) << label(d);
        EXPECT_TRUE(d.system == registry::kNoSystem || (d.tag >= 0x80 && d.tag != 0xff)) << label(d);
        const Bytes key = keyed(d, {});
        EXPECT_EQ(registry::descriptor(d.tag, uint8_t(d.contexts & -d.contexts), d.specifier, key.data(), key.size(), d.system), &d)
            << label(d);
        if (d.extension == registry::kNoExtension && d.specifier == 0 && d.system == registry::kNoSystem) {
            EXPECT_EQ(registry::descriptor(d.tag, uint8_t(d.contexts & -d.contexts)), &d) << label(d);
        }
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

// The entry of a loop's descriptor: by extension tag (an unknown one gets
// the tag's own entry), by the specifier in force for a private tag (none
// under a specifier that no entry names; ignored below 0x80).
TEST(DescriptorRegistry, LookupBySpecifierAndExtension) {
    using registry::descriptor;
    using registry::kDvb;
    const uint8_t t2[] = {0x04, 1, 2, 3}, unknown[] = {0xfe, 1};
    EXPECT_EQ(descriptor(0x7f, kDvb, 0, t2, 4), &registry::entry_of<tabrix_DecodeT2DeliverySystemDr>());
    EXPECT_EQ(descriptor(0x7f, kDvb, 0x28, t2, 4), &registry::entry_of<tabrix_DecodeT2DeliverySystemDr>());
    EXPECT_EQ(descriptor(0x7f, kDvb, 0, unknown, 2), descriptor(0x7f, kDvb));
    EXPECT_EQ(descriptor(0x7f, kDvb, 0, nullptr, 0), descriptor(0x7f, kDvb));
    EXPECT_EQ(descriptor(0x7f, kDvb)->decode, nullptr);
    EXPECT_EQ(descriptor(0x83, kDvb, 0, nullptr, 0), &registry::entry_of<tabrix_DecodeLCNDr>());
    EXPECT_EQ(descriptor(0x83, kDvb, 0x28, nullptr, 0)->decode, registry::entry_of<tabrix_DecodeLCNDr>().decode);
    EXPECT_EQ(descriptor(0x83, kDvb, 0x3200, nullptr, 0)->decode, registry::entry_of<tabrix_DecodeLCNDr>().decode);
    EXPECT_EQ(descriptor(0x83, kDvb, 0x3201, nullptr, 0), nullptr);
    EXPECT_EQ(descriptor(0x83, kDvb, 0x29, nullptr, 0), &registry::entry_of<tabrix_DecodeNorDigLCNv1Dr>());
    EXPECT_EQ(descriptor(0x83, kDvb, 0x55f, nullptr, 0), &registry::entry_of<tabrix_DecodeEutelsatChannelNumberDr>());
    EXPECT_EQ(descriptor(0xb1, kDvb, 0x02, nullptr, 0), &registry::entry_of<tabrix_DecodeSkyLCNDr>());
    EXPECT_EQ(descriptor(0xb1, kDvb, 0, nullptr, 0), nullptr);
    EXPECT_EQ(descriptor(0x83, kDvb, 0x12345678, nullptr, 0), nullptr);
    EXPECT_EQ(descriptor(0x48, kDvb, 0x12345678, nullptr, 0), &registry::entry_of<tabrix_DecodeServiceDr>());

    // The specifier in force: set by a whole private_data_specifier descriptor only.
    const uint8_t pds[] = {0x00, 0x00, 0x00, 0x29};
    EXPECT_EQ(registry::specifier_after(0x28, 0x5f, pds, 4), 0x29u);
    EXPECT_EQ(registry::specifier_after(0x28, 0x5f, pds, 3), 0x28u);
    EXPECT_EQ(registry::specifier_after(0x28, 0x83, pds, 4), 0x28u);
    EXPECT_EQ(registry::specifier_after(0x28, 0x5f, nullptr, 0), 0x28u);
}

// The dumper's walk of a loop: a private tag is read as the specifier in
// force before it says, and named as its entry is.
TEST(DescriptorRegistry, LoopWalkFollowsTheSpecifier) {
    auto* list = tabrix_NewDescriptor(0x83, 4, std::array<uint8_t, 4>{0x00, 0x01, 0xfc, 0x15}.data());
    const uint8_t eacem[] = {0, 0, 0, 0x28}, nordig[] = {0, 0, 0, 0x29}, other[] = {0x12, 0x34, 0x56, 0x78};
    const uint8_t lcn[] = {0x00, 0x01, 0xe0, 0x15};
    for (const uint8_t* pds : {eacem, nordig, other}) {
        list = tabrix_AddDescriptor(list, tabrix_NewDescriptor(0x5f, 4, pds));
        list = tabrix_AddDescriptor(list, tabrix_NewDescriptor(0x83, 4, lcn));
    }
    registry::Node root;
    registry::Obj o(root);
    registry::describe_descriptors(o, "descriptors", list, registry::kDvb);
    std::string json;
    registry::write_json(root, json);
    tabrix_DeleteDescriptors(list);
    // No specifier, EACEM: the 10-bit number 21; NorDig: the 14-bit one; another: bytes.
    EXPECT_NE(json.find(R"("name":"logical_channel_number","length":4,"raw":"0001fc15","decoded":{"entries":[{"service_id":1,"visible_service":true,"logical_channel_number":21}]})"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("name":"logical_channel_number","length":4,"raw":"0001e015","decoded":{"entries":[{"service_id":1,"visible_service":true,"logical_channel_number":21}]})"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("name":"NorDig_logical_channel_v1","length":4,"raw":"0001e015","decoded":{"entries":[{"service_id":1,"visible_service":true,"logical_channel_number":8213}]})"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("name":"user_private","length":4,"raw":"0001e015","decoded":null)"), std::string::npos) << json;
}

// A private tag that two systems give meanings (0xcc: ATSC's E-AC-3, ISDB's
// CA service) is read as the stream's system says, and as neither in a DVB
// stream; a PSIP loop is ATSC's in any stream.
TEST(DescriptorRegistry, LookupBySystem) {
    using registry::descriptor;
    const uint8_t p[] = {0x00, 0x05, 0x01, 0x02};
    const Descriptor* eac3 = &registry::entry_of<tabrix_DecodeAtscEac3Dr>();
    const Descriptor* ca_service = &registry::entry_of<tabrix_DecodeIsdbCaServiceDr>();
    struct Case {
        uint8_t tag, ctx, system;
        const Descriptor* entry;
    };
    for (const Case& c : {Case{0xcc, registry::kDvb, registry::kIsdbSystem, ca_service},
                          Case{0xcc, registry::kMpeg, registry::kIsdbSystem, ca_service},
                          Case{0xcc, registry::kMpeg, registry::kAtscSystem, eac3},
                          Case{0xcc, registry::kAtsc, registry::kIsdbSystem, eac3},
                          Case{0xcc, registry::kDvb, registry::kNoSystem, nullptr},
                          Case{0xc0, registry::kDvb, registry::kAtscSystem, nullptr},
                          Case{0xc0, registry::kDvb, registry::kIsdbSystem,
                               &registry::entry_of<tabrix_DecodeIsdbHierarchicalTransmissionDr>()}}) {
        SCOPED_TRACE(testing::Message() << "tag " << unsigned(c.tag) << " ctx " << unsigned(c.ctx) << " system " << unsigned(c.system));
        EXPECT_EQ(descriptor(c.tag, c.ctx, 0, p, sizeof p, c.system), c.entry);
    }
}

// The dumper's walk learns ISDB from an ARIB descriptor of an SI loop where
// no specifier is in force, and reads the private range with ARIB's meaning
// from there on; under a specifier the same bytes are the specifier's and
// teach nothing.
TEST(DescriptorRegistry, LoopWalkLearnsTheSystem) {
    const uint8_t pds[] = {0x00, 0x00, 0x00, 0x02}, hierarchical[] = {0xff, 0xf0, 0x11};
    auto walk = [](tabrix_descriptor_t* list, registry::StreamSystem& system) {
        registry::Node root;
        registry::Obj o(root);
        registry::describe_descriptors(o, "descriptors", list, registry::kDvb, system);
        std::string json;
        registry::write_json(root, json);
        tabrix_DeleteDescriptors(list);
        return json;
    };
    registry::StreamSystem system;
    auto* specified = tabrix_AddDescriptor(tabrix_NewDescriptor(0x5f, 4, pds), tabrix_NewDescriptor(0xc0, 3, hierarchical));
    const std::string dvb = walk(specified, system);
    EXPECT_NE(dvb.find(R"("name":"user_private","length":3,"raw":"fff011","decoded":null)"), std::string::npos) << dvb;
    EXPECT_EQ(system.system(), registry::kNoSystem);

    // A descriptor whose layout passes for almost any bytes teaches nothing
    // (a DVB stream's user-private 0xc0 would pass); one of the tables every
    // ISDB stream sends does, and the loop's next descriptors are read with
    // ISDB's meaning.
    const std::string lone = walk(tabrix_NewDescriptor(0xc0, 3, hierarchical), system);
    EXPECT_EQ(system.system(), registry::kNoSystem);
    EXPECT_NE(lone.find(R"("name":"user_private","length":3,"raw":"fff011","decoded":null)"), std::string::npos) << lone;

    const uint8_t management[] = {0x03, 0x01};
    const std::string isdb = walk(tabrix_AddDescriptor(tabrix_NewDescriptor(0xfe, 2, management),
                                                       tabrix_NewDescriptor(0xc0, 3, hierarchical)),
                                  system);
    EXPECT_EQ(system.system(), registry::kIsdbSystem);
    EXPECT_NE(isdb.find(R"("name":"hierarchical_transmission","system":"ISDB","length":3,"raw":"fff011","decoded":{"quality_level":1,"reference_pid":4113})"), std::string::npos) << isdb;
}

// ARIB's private tags are read with their ISDB meaning once the stream is
// known as ISDB (here by a system management descriptor of its NIT), their
// texts shown as UTF-8; in a stream of no known system the same bytes stay
// bytes.
TEST(DescriptorRegistry, IsdbTagsReadOnlyInIsdbStreams) {
    const uint8_t board[] = {0x04, 0x0e, 'N', 'H', 'K', 0x00};
    const uint8_t emergency[] = {0x04, 0x00, 0xbf, 0x04, 0xac, 0x6f, 0x12, 0x3f};
    const uint8_t playback[] = {0x00, 0x05, 0xe9, 0x01};
    const uint8_t groups[] = {0x12, 0x01, 0x12, 0x00, 0x10, 0x20, 0x02, 0x0e, 0x41, 0x11, 0x11, 0x01, 0x10, 0x00};
    const uint8_t stc[] = {0xe3, 0x12, 0x34, 0x56, 0x78, 0x9f, 0xff, 0xff, 0xff, 0xff, 0xfe};
    auto* list = tabrix_NewDescriptor(0xdb, sizeof board, board);
    list = tabrix_AddDescriptor(list, tabrix_NewDescriptor(0xd9, sizeof groups, groups));
    list = tabrix_AddDescriptor(list, tabrix_NewDescriptor(0xd4, sizeof stc, stc));
    list = tabrix_AddDescriptor(list, tabrix_NewDescriptor(0xfc, sizeof emergency, emergency));
    list = tabrix_AddDescriptor(list, tabrix_NewDescriptor(0xf8, sizeof playback, playback));
    auto* nit = tabrix_NewDescriptor(0xfe, 2, std::array<uint8_t, 2>{0x03, 0x01}.data());
    auto walk = [&](bool isdb) {
        registry::StreamSystem system;
        registry::Node root;
        registry::Obj o(root);
        if (isdb) registry::describe_descriptors(o, "nit", nit, registry::kDvb, system);
        registry::describe_descriptors(o, "pmt", list, registry::kMpeg, system);
        std::string json;
        registry::write_json(root, json);
        return json;
    };
    const std::string isdb = walk(true), none = walk(false);
    tabrix_DeleteDescriptors(list);
    tabrix_DeleteDescriptors(nit);
    EXPECT_NE(isdb.find(R"("name":"board_information","system":"ISDB","length":6,"raw":"040e4e484b00","decoded":{"title":"NHK","text":""})"), std::string::npos) << isdb;
    EXPECT_NE(isdb.find(R"("name":"emergency_information","system":"ISDB","length":8,"raw":"0400bf04ac6f123f","decoded":{"services":[{"service_id":1024,"start_end_flag":true,"signal_level":false,"area_codes":[2758,291]}]})"), std::string::npos) << isdb;
    EXPECT_NE(isdb.find(R"("name":"conditional_playback","system":"ISDB","length":4,"raw":"0005e901","decoded":{"CA_system_id":5,"transmission_type":7,"pid":2305,"private_data":""})"), std::string::npos) << isdb;
    EXPECT_NE(isdb.find(R"("decoded":{"component_group_type":0,"groups":[{"component_group_id":0,"CA_units":[{"CA_unit_id":1,"component_tags":[0,16]}],"total_bit_rate":32,"text":"A"},{"component_group_id":1,"CA_units":[{"CA_unit_id":1,"component_tags":[1]}],"total_bit_rate":16,"text":""}]})"), std::string::npos) << isdb;
    EXPECT_NE(isdb.find(R"("decoded":{"STC_reference_mode":3,"time_reference":1193046,"time_reference_extension":1929,"STC_reference":8589934590})"), std::string::npos) << isdb;
    EXPECT_EQ(none.find("ISDB"), std::string::npos) << none;
    EXPECT_NE(none.find(R"("raw":"0400bf04ac6f123f","decoded":null)"), std::string::npos) << none;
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
            ExactDescriptor right(d.tag, keyed(d, p));
            decoded = decoded || d.decode(right) != nullptr;
            for (unsigned other : {d.tag ^ 0x01u, d.tag ^ 0x10u, d.tag ^ 0x80u}) {
                if (tags.count(other)) continue;
                ExactDescriptor wrong(uint8_t(other), keyed(d, p));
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
            ExactDescriptor raw(d.tag, keyed(d, p));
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
