// docs/dump.md lists the keys of every decoded descriptor: each registry
// entry with a codec has its row there, under its tag and name, and the
// table lists nothing else.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "registry/descriptors.h"

namespace tabrix::test {
namespace {

std::vector<std::string> split(const std::string& s, const std::string& by) {
    std::vector<std::string> v;
    size_t start = 0;
    for (size_t at; (at = s.find(by, start)) != std::string::npos; start = at + by.size())
        v.push_back(s.substr(start, at - start));
    v.push_back(s.substr(start));
    return v;
}

// The (tag, name) pairs of the descriptor table: rows "| 0x46, 0x56 |
// VBI_teletext, teletext | keys |", a name possibly followed by the
// standard in parentheses.
std::map<unsigned, std::string> documented() {
    std::ifstream in(TABRIX_DOCS_DIR "/dump.md");
    std::map<unsigned, std::string> rows;
    const std::regex row(R"(^\| (0x[0-9a-f]{2}(?:, 0x[0-9a-f]{2})*) \| ([^|]+) \| .*\|$)");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        const auto tags = split(m[1], ", ");
        const auto names = split(m[2], ", ");
        EXPECT_EQ(tags.size(), names.size()) << line;
        for (size_t i = 0; i < tags.size() && i < names.size(); ++i) {
            std::string name = names[i].substr(0, names[i].find(" ("));
            EXPECT_TRUE(rows.emplace(std::stoul(tags[i], nullptr, 16), name).second) << "twice: " << tags[i];
        }
    }
    return rows;
}

TEST(DumpDocs, ListEveryDescriptorTheDumperDecodes) {
    const auto rows = documented();
    ASSERT_FALSE(rows.empty()) << "no descriptor table in docs/dump.md";
    std::set<unsigned> codecs;
    for (const registry::Descriptor& d : registry::descriptors()) {
        if (!d.describe) continue;
        codecs.insert(d.tag);
        auto it = rows.find(d.tag);
        if (it == rows.end()) {
            ADD_FAILURE() << "docs/dump.md has no row for " << d.name << " (tag " << unsigned(d.tag) << ")";
            continue;
        }
        EXPECT_EQ(it->second, d.name) << "tag " << unsigned(d.tag);
    }
    for (const auto& [tag, name] : rows) EXPECT_TRUE(codecs.count(tag)) << name << ": documented without codec";
}

}  // namespace
}  // namespace tabrix::test
