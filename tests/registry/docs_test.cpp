// docs/dump.md lists the keys of every decoded descriptor: each registry
// entry with a codec (or a splice descriptor's description) has its row there, under its tag and name, and the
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

// The (tag, name) pairs of the descriptor tables: rows "| 0x46, 0x56 |
// VBI_teletext, teletext | keys |", a name possibly followed by the
// standard in parentheses; the rows after a "| splice_descriptor_tag |"
// header, up to the next heading, are splice descriptors (their keys start
// with "splice ").
std::map<std::string, std::string> documented() {
    std::ifstream in(TABRIX_DOCS_DIR "/dump.md");
    std::map<std::string, std::string> rows;
    bool splice = false;
    // A tag, an extension descriptor's "0x7f/0x04", a private tag under a
    // specifier "0x83 under 0x00000028" or in a system's streams "0xc1 in ISDB".
    const std::string key = R"(0x[0-9a-f]{2}(?:/0x[0-9a-f]{2}| under 0x[0-9a-f]{8}| in (?:ATSC|ISDB))?)";
    const std::regex row(R"(^\| ()" + key + "(?:, " + key + R"()*) \| ([^|]+) \| .*\|$)");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#", 0) == 0) splice = false;
        if (line.rfind("| splice_descriptor_tag ", 0) == 0) splice = true;
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        const auto tags = split(m[1], ", ");
        const auto names = split(m[2], ", ");
        EXPECT_EQ(tags.size(), names.size()) << line;
        for (size_t i = 0; i < tags.size() && i < names.size(); ++i) {
            std::string name = names[i].substr(0, names[i].find(" ("));
            EXPECT_TRUE(rows.emplace((splice ? "splice " : "") + tags[i], name).second) << "twice: " << tags[i];
        }
    }
    return rows;
}

TEST(DumpDocs, ListEveryDescriptorTheDumperDecodes) {
    const auto rows = documented();
    ASSERT_FALSE(rows.empty()) << "no descriptor table in docs/dump.md";
    std::set<std::string> codecs;
    for (const registry::Descriptor& d : registry::descriptors()) {
        if (!d.describe && !d.describe_splice) continue;
        char key[48];
        int n = std::snprintf(key, sizeof key, "%s0x%02x", d.contexts & registry::kSplice ? "splice " : "",
                              unsigned(d.tag));
        if (d.extension != registry::kNoExtension) n += std::snprintf(key + n, sizeof key - n, "/0x%02x", unsigned(d.extension));
        if (d.specifier) n += std::snprintf(key + n, sizeof key - n, " under 0x%08x", unsigned(d.specifier));
        if (d.system) std::snprintf(key + n, sizeof key - n, " in %s", registry::system_name(d.system));
        codecs.insert(key);
        auto it = rows.find(key);
        if (it == rows.end()) {
            ADD_FAILURE() << "docs/dump.md has no row for " << d.name << " (" << key << ")";
            continue;
        }
        EXPECT_EQ(it->second, d.name) << key;
    }
    for (const auto& [at, name] : rows) EXPECT_TRUE(codecs.count(at)) << name << ": documented without codec";
}

}  // namespace
}  // namespace tabrix::test
