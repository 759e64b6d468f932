// The ATSC capture walker against the facts of every capture: it must find
// the descriptors the reference decoding lists in the MGT, VCT, ATSC EIT
// and STT, before the codec tests can rely on it.
#include "support/atsc_descriptor_walk.h"

#include <gtest/gtest.h>

#include <map>

namespace tabrix::test {
namespace {

using Json = nlohmann::json;

// (table_id, tag) -> how often, from the facts of the tables walked.
std::map<std::pair<int, int>, int> facts_tags(const Json& facts) {
    std::map<std::pair<int, int>, int> out;
    auto add = [&](int id, const Json& tags) {
        for (const Json& t : tags) ++out[{id, t.get<int>()}];
    };
    for (const Json& t : facts["tables"]) {
        const int id = t.value("table_id", 0);
        if (id != 0xc7 && id != 0xc8 && id != 0xc9 && id != 0xcb && id != 0xcd) continue;
        if (t.contains("descriptors")) add(id, t["descriptors"]);
        for (const char* items : {"tables", "channels", "events"})
            if (t.contains(items))
                for (const Json& item : t[items]) add(id, item["descriptors"]);
    }
    return out;
}

TEST(AtscDescriptorWalk, FindsTheDescriptorsOfTheFacts) {
    size_t walked_items = 0;
    for (const std::string& name : stream_names()) {
        SCOPED_TRACE(name);
        const Json facts = load_facts(name);
        if (facts["reference"].is_null()) continue;
        std::map<std::pair<int, int>, int> found;
        for (const AtscWalkedDescriptor& d : atsc_capture_descriptors(name)) ++found[{d.table_id, d.tag}];
        // Every item here is a dump of complete tables in order, or a short
        // capture whose tables come once: the counts agree.
        EXPECT_EQ(found, facts_tags(facts));
        if (!found.empty()) ++walked_items;
    }
    EXPECT_GE(walked_items, 4u);  // atsc-eit-live, atsc-psip-set, atsc-pmt-tvct, atsc-tvct-pmt
}

// Each loop of each table, and lengths cut short: nothing is read past a
// loop or past the payload.
TEST(AtscDescriptorWalk, LoopsAndCutLengths) {
    auto walk = [](uint8_t table_id, const Bytes& body) {
        Sections s(build_section({.table_id = table_id}, body));
        std::vector<std::pair<int, AtscLoop>> out;
        for (const AtscWalkedDescriptor& d : atsc_walk_section(section_bytes(s.get()))) out.push_back({d.tag, d.loop});
        return out;
    };
    using V = std::vector<std::pair<int, AtscLoop>>;

    // MGT: one entry with one descriptor, then one table descriptor.
    Bytes mgt = {0x00, 0x00, 0x01, 0x00, 0x00, 0xe0, 0x10, 0xe0, 0, 0, 0, 1, 0xf0, 0x02, 0x80, 0x00,
                 0xf0, 0x03, 0x81, 0x01, 0x00};
    EXPECT_EQ(walk(0xc7, mgt), (V{{0x80, AtscLoop::mgt_table}, {0x81, AtscLoop::mgt}}));

    // VCT: one channel with a service location descriptor, an additional one.
    Bytes vct(2 + 30, 0x00);  // protocol_version, one channel, its fixed fields
    vct[1] = 0x01;
    const Bytes loops = {0xfc, 0x05, 0xa1, 0x03, 0xe1, 0x00, 0x00, 0xfc, 0x02, 0xa0, 0x00};
    vct.insert(vct.end(), loops.begin(), loops.end());
    EXPECT_EQ(walk(0xc8, vct), (V{{0xa1, AtscLoop::vct_channel}, {0xa0, AtscLoop::vct_additional}}));
    EXPECT_EQ(walk(0xc9, vct), (V{{0xa1, AtscLoop::vct_channel}, {0xa0, AtscLoop::vct_additional}}));
    // A channel loop running past the payload ends the walk of the section.
    vct[2 + 30 + 1] = 0xff;
    EXPECT_EQ(walk(0xc8, vct), V{});

    // ATSC EIT: a title of 2 bytes, then a caption service descriptor; the
    // second event's descriptor runs past its loop.
    Bytes eit = {0x00, 0x02, 0xc0, 0x01, 0, 0, 0, 0, 0xc0, 0x00, 0x3c, 0x02, 'h', 'i', 0xf0, 0x03, 0x86, 0x01, 0xe0,
                 0xc0, 0x02, 0, 0, 0, 0, 0xc0, 0x00, 0x3c, 0x00, 0xf0, 0x03, 0x81, 0x05, 0x00};
    EXPECT_EQ(walk(0xcb, eit), (V{{0x86, AtscLoop::eit_event}}));

    // STT: descriptors up to the payload end.
    EXPECT_EQ(walk(0xcd, {0x00, 0, 0, 0, 0, 0x12, 0x00, 0x00, 0x8a, 0x01, 0x01}), (V{{0x8a, AtscLoop::stt}}));

    // Another table, a bad CRC_32 or the short form give nothing.
    EXPECT_EQ(walk(0xca, mgt), V{});
    Sections s(build_section({.table_id = 0xc7}, mgt));
    Bytes broken = section_bytes(s.get());
    broken.back() ^= 1;
    EXPECT_TRUE(atsc_walk_section(broken).empty());
    Sections short_form(build_section({.table_id = 0xc7, .syntax = false}, mgt));
    EXPECT_TRUE(atsc_walk_section(section_bytes(short_form.get())).empty());
}

}  // namespace
}  // namespace tabrix::test
