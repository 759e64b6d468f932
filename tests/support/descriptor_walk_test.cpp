// The capture walker against the facts of every capture: it must find the
// descriptors the reference decoding lists, loop by loop, in the MPEG-2 and
// DVB tables and in the ATSC MGT, VCT, ATSC EIT and STT, before codec tests
// can rely on it.
#include "support/descriptor_walk.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tabrix::test {
namespace {

using Json = nlohmann::json;
using Tags = std::map<std::pair<int, int>, int>;  // (table_id, tag) -> how often

// The tags of the facts, of the MPEG-2 and DVB tables the walker covers and
// of its ATSC tables.
struct FactsTags {
    Tags dvb, atsc;
};
FactsTags facts_tags(const Json& facts) {
    FactsTags out;
    auto add = [](Tags& to, int id, const Json& tags) {
        for (const Json& t : tags) ++to[{id, t.get<int>()}];
    };
    for (const Json& t : facts["tables"]) {
        const uint8_t id = uint8_t(t.value("table_id", 0));
        if (is_walked_table(id) && !is_atsc_table(id) && t["table"] != "invalid_section" &&
            !t.value("short_section", false)) {
            if (t.contains("descriptors")) add(out.dvb, id, t["descriptors"]);
            for (const char* items : {"streams", "services", "events", "transport_streams"})
                if (t.contains(items))
                    for (const Json& item : t[items]) add(out.dvb, id, item["descriptors"]);
        } else if (is_atsc_table(id)) {
            if (t.contains("descriptors")) add(out.atsc, id, t["descriptors"]);
            for (const char* items : {"tables", "channels", "events"})
                if (t.contains(items))
                    for (const Json& item : t[items]) add(out.atsc, id, item["descriptors"]);
        }
    }
    return out;
}

template <class M>
std::set<typename M::key_type> keys(const M& m) {
    std::set<typename M::key_type> out;
    for (const auto& [k, v] : m) out.insert(k);
    return out;
}

// MPEG-2 and DVB tables: a dump of complete tables in order gives each
// descriptor once, as the facts do: the counts agree. A raw capture repeats
// sections and a .ts-only item is read through the reassembly with repeats
// left out (and may carry tables the reference did not collect, such as a
// TOT): the tags agree. ATSC tables: every item is a dump of complete tables
// in order, or a short capture whose tables come once: the counts agree.
TEST(DescriptorWalk, FindsTheDescriptorsOfTheFacts) {
    size_t walked_items = 0, atsc_items = 0;
    for (const std::string& name : stream_names()) {
        SCOPED_TRACE(name);
        const Json facts = load_facts(name);
        if (facts["reference"].is_null()) continue;
        const FactsTags expected = facts_tags(facts);
        FactsTags found;
        for (const WalkedDescriptor& d : capture_descriptors(name))
            ++(is_atsc_table(d.table_id) ? found.atsc : found.dvb)[{d.table_id, d.tag}];
        const bool exact = stream_exists(name + ".sections.bin") &&
                           facts["reference"]["sections_file_kind"] == "complete tables in order";
        if (exact) {
            EXPECT_EQ(found.dvb, expected.dvb);
        } else {
            // Every tag of the facts is found; a TOT (PID 0x14, often left out of
            // the reference's collection) may add tags of its own.
            std::set<std::pair<int, int>> f = keys(found.dvb), e = keys(expected.dvb);
            for (auto it = f.begin(); it != f.end();)
                it = (it->first == 0x73 && !e.count(*it)) ? f.erase(it) : std::next(it);
            EXPECT_EQ(f, e);
        }
        EXPECT_EQ(found.atsc, expected.atsc);
        if (!found.dvb.empty()) ++walked_items;
        if (!found.atsc.empty()) ++atsc_items;
    }
    EXPECT_GT(walked_items, 10u);
    EXPECT_GE(atsc_items, 4u);  // atsc-eit-live, atsc-psip-set, atsc-pmt-tvct, atsc-tvct-pmt
}

// Loops cut short by their lengths: nothing is read past a loop or past the
// payload, and a descriptor that overruns its loop ends that loop only.
TEST(DescriptorWalk, KeepsWithinTheLoops) {
    // PMT: program_info_length 4 holding one 2-byte descriptor and a
    // descriptor that overruns the loop; one stream whose ES_info_length (0xfff)
    // runs past the payload and holds one whole descriptor.
    const Bytes pmt = {0xe1, 0x00, 0xf0, 0x04, 0x0e, 0x00, 0x05, 0x09,
                       0x02, 0xe1, 0x01, 0xff, 0xff, 0x0a, 0x04, 'f', 'r', 'a', 0x00, 0x52};
    Sections s(build_section({.table_id = 0x02, .extension = 1}, pmt));
    const auto ds = walk_section(section_bytes(s.get()));
    ASSERT_EQ(ds.size(), 2u);
    EXPECT_EQ(ds[0].tag, 0x0e);
    EXPECT_EQ(ds[0].loop, Loop::pmt_program);
    EXPECT_EQ(ds[1].tag, 0x0a);
    EXPECT_EQ(ds[1].loop, Loop::pmt_es);
    EXPECT_EQ(ds[1].bytes, (Bytes{'f', 'r', 'a', 0x00}));

    // A bad CRC_32 or a short form of a long table gives nothing.
    Bytes broken = section_bytes(s.get());
    broken.back() ^= 1;
    EXPECT_TRUE(walk_section(broken).empty());
    Sections short_form(build_section({.table_id = 0x02, .syntax = false}, pmt));
    EXPECT_TRUE(walk_section(section_bytes(short_form.get())).empty());
}

// Each loop of each ATSC table, and lengths cut short: nothing is read past
// a loop or past the payload.
TEST(DescriptorWalk, AtscLoopsAndCutLengths) {
    auto walk = [](uint8_t table_id, const Bytes& body) {
        Sections s(build_section({.table_id = table_id}, body));
        std::vector<std::pair<int, Loop>> out;
        for (const WalkedDescriptor& d : walk_section(section_bytes(s.get()))) out.push_back({d.tag, d.loop});
        return out;
    };
    using V = std::vector<std::pair<int, Loop>>;

    // MGT: one entry with one descriptor, then one table descriptor.
    Bytes mgt = {0x00, 0x00, 0x01, 0x00, 0x00, 0xe0, 0x10, 0xe0, 0, 0, 0, 1, 0xf0, 0x02, 0x80, 0x00,
                 0xf0, 0x03, 0x81, 0x01, 0x00};
    EXPECT_EQ(walk(0xc7, mgt), (V{{0x80, Loop::mgt_table}, {0x81, Loop::mgt}}));

    // VCT: one channel with a service location descriptor, an additional one.
    Bytes vct(2 + 30, 0x00);  // protocol_version, one channel, its fixed fields
    vct[1] = 0x01;
    const Bytes loops = {0xfc, 0x05, 0xa1, 0x03, 0xe1, 0x00, 0x00, 0xfc, 0x02, 0xa0, 0x00};
    vct.insert(vct.end(), loops.begin(), loops.end());
    EXPECT_EQ(walk(0xc8, vct), (V{{0xa1, Loop::vct_channel}, {0xa0, Loop::vct_additional}}));
    EXPECT_EQ(walk(0xc9, vct), (V{{0xa1, Loop::vct_channel}, {0xa0, Loop::vct_additional}}));
    // A channel loop running past the payload ends the walk of the section.
    vct[2 + 30 + 1] = 0xff;
    EXPECT_EQ(walk(0xc8, vct), V{});

    // ATSC EIT: a title of 2 bytes, then a caption service descriptor; the
    // second event's descriptor runs past its loop.
    Bytes eit = {0x00, 0x02, 0xc0, 0x01, 0, 0, 0, 0, 0xc0, 0x00, 0x3c, 0x02, 'h', 'i', 0xf0, 0x03, 0x86, 0x01, 0xe0,
                 0xc0, 0x02, 0, 0, 0, 0, 0xc0, 0x00, 0x3c, 0x00, 0xf0, 0x03, 0x81, 0x05, 0x00};
    EXPECT_EQ(walk(0xcb, eit), (V{{0x86, Loop::atsc_eit_event}}));

    // STT: descriptors up to the payload end.
    EXPECT_EQ(walk(0xcd, {0x00, 0, 0, 0, 0, 0x12, 0x00, 0x00, 0x8a, 0x01, 0x01}), (V{{0x8a, Loop::stt}}));

    // Another table, a bad CRC_32 or the short form give nothing.
    EXPECT_EQ(walk(0xca, mgt), V{});
    Sections s(build_section({.table_id = 0xc7}, mgt));
    Bytes broken = section_bytes(s.get());
    broken.back() ^= 1;
    EXPECT_TRUE(walk_section(broken).empty());
    Sections short_form(build_section({.table_id = 0xc7, .syntax = false}, mgt));
    EXPECT_TRUE(walk_section(section_bytes(short_form.get())).empty());
}

// The reassembly road gives the same sections as the dump the .ts was
// packed from.
TEST(DescriptorWalk, TsSectionsMatchTheDump) {
    for (const char* name : {"dvb-si-set", "hevc-uhd-live", "isdbt-live"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ts_sections(read_file(stream_path(std::string(name) + ".ts"))),
                  split_sections(read_file(stream_path(std::string(name) + ".sections.bin"))));
    }
}

}  // namespace
}  // namespace tabrix::test
