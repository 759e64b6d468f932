// The capture walker against the facts of every capture: it must find the
// descriptors the reference decoding lists, loop by loop, before codec tests
// can rely on it.
#include "support/descriptor_walk.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tabrix::test {
namespace {

using Json = nlohmann::json;

bool walked_table(int table_id) {
    return table_id == 0x01 || table_id == 0x02 || table_id == 0x40 || table_id == 0x41 || table_id == 0x42 ||
           table_id == 0x46 || table_id == 0x4a || (table_id >= 0x4e && table_id <= 0x6f) || table_id == 0x73;
}

// (table_id, tag) -> how often, from the facts of the tables the walker covers.
std::map<std::pair<int, int>, int> facts_tags(const Json& facts) {
    std::map<std::pair<int, int>, int> out;
    auto add = [&](int id, const Json& tags) {
        for (const Json& t : tags) ++out[{id, t.get<int>()}];
    };
    for (const Json& t : facts["tables"]) {
        if (t["table"] == "invalid_section" || t.value("short_section", false)) continue;
        const int id = t["table_id"];
        if (!walked_table(id)) continue;
        if (t.contains("descriptors")) add(id, t["descriptors"]);
        for (const char* items : {"streams", "services", "events", "transport_streams"})
            if (t.contains(items))
                for (const Json& item : t[items]) add(id, item["descriptors"]);
    }
    return out;
}

std::map<std::pair<int, int>, int> walked_tags(const std::vector<WalkedDescriptor>& ds) {
    std::map<std::pair<int, int>, int> out;
    for (const WalkedDescriptor& d : ds) ++out[{d.table_id, d.tag}];
    return out;
}

template <class M>
std::set<typename M::key_type> keys(const M& m) {
    std::set<typename M::key_type> out;
    for (const auto& [k, v] : m) out.insert(k);
    return out;
}

// A dump of complete tables in order gives each descriptor once, as the
// facts do: the counts agree. A raw capture repeats sections and a .ts-only
// item is read through the reassembly with repeats left out (and may carry
// tables the reference did not collect, such as a TOT): the tags agree.
TEST(DescriptorWalk, FindsTheDescriptorsOfTheFacts) {
    size_t walked_items = 0;
    for (const std::string& name : stream_names()) {
        SCOPED_TRACE(name);
        const Json facts = load_facts(name);
        if (facts["reference"].is_null()) continue;
        const auto expected = facts_tags(facts);
        const auto found = walked_tags(capture_descriptors(name));
        const bool exact = stream_exists(name + ".sections.bin") &&
                           facts["reference"]["sections_file_kind"] == "complete tables in order";
        if (exact) {
            EXPECT_EQ(found, expected);
        } else {
            // Every tag of the facts is found; a TOT (PID 0x14, often left out of
            // the reference's collection) may add tags of its own.
            std::set<std::pair<int, int>> f = keys(found), e = keys(expected);
            for (auto it = f.begin(); it != f.end();)
                it = (it->first == 0x73 && !e.count(*it)) ? f.erase(it) : std::next(it);
            EXPECT_EQ(f, e);
        }
        if (!found.empty()) ++walked_items;
    }
    EXPECT_GT(walked_items, 10u);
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
