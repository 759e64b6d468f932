// tabrix-dump --scan prints cue messages in wire order: a section that was
// under way when the scan attached its decoder comes before those the
// decoder completes in the same packet (the SCTE 35 captures pack their
// sections back to back), and one section to a packet keeps the order too.
#ifdef TABRIX_WITH_TOOLS

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/support.h"
#include "tools/run.h"

namespace tabrix::test {
namespace {

using Row = std::vector<long long>;  // splice_command_type, splice_command_length, pts_adjustment

std::vector<Row> printed(const std::string& path) {
    const Outcome r = run(TABRIX_DUMP_EXE, {"--scan", "--all-versions", "--json", "-q", path});
    EXPECT_EQ(r.status, 0);
    std::vector<Row> rows;
    for (const auto& j : r.json())
        if (j.value("table", "") == "splice_information_table")
            rows.push_back({j["splice_command"]["splice_command_type"].get<long long>(), j["splice_command_length"].get<long long>(),
                            j["pts_adjustment"].get<long long>()});
    return rows;
}

TEST(DumpScanOrder, CuesInWireOrder) {
    for (const char* name : {"scte35-commands", "scte35-splice-insert"}) {
        SCOPED_TRACE(name);
        const std::vector<Bytes> sections = split_sections(read_file(stream_path(std::string(name) + ".sections.bin")));
        std::vector<Row> want;
        tabrix_packetizer_t pz;
        tabrix_packetizer_init(&pz, 0x1fc);
        Bytes single;
        for (const Bytes& s : sections) {
            const long long pts = (long long)(s[4] & 1) << 32 | (long long)s[5] << 24 | s[6] << 16 | s[7] << 8 | s[8];
            want.push_back({s[13], (s[11] & 0x0f) << 8 | s[12], pts});
            const Bytes b = packetize_bytes(pz, s);
            single.insert(single.end(), b.begin(), b.end());
        }
        EXPECT_EQ(printed(stream_path(std::string(name) + ".ts")), want) << "back to back";
        const std::string path = temp_path(std::string(name) + "-single.ts");
        write_bytes(path, std::string(single.begin(), single.end()));
        EXPECT_EQ(printed(path), want) << "one per packet";
        std::remove(path.c_str());
    }
}

}  // namespace
}  // namespace tabrix::test

#endif  // TABRIX_WITH_TOOLS
