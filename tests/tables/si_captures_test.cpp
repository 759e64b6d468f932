// Every SDT, NIT and BAT of the real captures, pushed packet by packet
// through a demultiplexer that attaches a decoder for each new subtable,
// against the facts of the capture.
#include <gtest/gtest.h>

#include <map>

#include "support/si.h"

using namespace tabrix::test;

namespace {

bool is_si(const nlohmann::json& t) {
    const std::string name = t.value("table", "");
    return name == "SDT" || name == "NIT" || name == "BAT";
}

// The facts of a table restricted to the keys a decoded table has.
nlohmann::json projected(const nlohmann::json& facts, const nlohmann::json& like) {
    nlohmann::json out;
    for (auto it = like.begin(); it != like.end(); ++it)
        if (facts.contains(it.key())) out[it.key()] = facts[it.key()];
    return out;
}

TEST(SiCaptures, EveryTableAsTheFactsSay) {
    size_t checked = 0;
    for (const std::string& name : stream_names()) {
        const nlohmann::json facts = load_facts(name);
        // Expected tables per PID, in completion order. A table that came as
        // a short section must be refused by the decoder.
        std::map<int, std::vector<nlohmann::json>> expected;
        std::map<int, size_t> refused;
        for (const nlohmann::json& t : facts["tables"]) {
            if (!is_si(t)) continue;
            ASSERT_TRUE(t["pid"].is_number()) << name;
            if (t.value("short_section", false))
                ++refused[t["pid"].get<int>()];
            else
                expected[t["pid"].get<int>()].push_back(t);
        }
        if (expected.empty() && refused.empty()) continue;
        SCOPED_TRACE(name);
        const Bytes ts = read_file(stream_path(name + ".ts"));
        std::set<int> pids;
        for (auto& [pid, tables] : expected) pids.insert(pid);
        for (auto& [pid, n] : refused) pids.insert(pid);

        for (int pid : pids) {
            SCOPED_TRACE("pid " + std::to_string(pid));
            SiDemux d(TABRIX_MSG_DEBUG);
            EXPECT_GT(push_pid(d, ts, uint16_t(pid)), 0u);
            const std::vector<nlohmann::json>& want = expected[pid];
            ASSERT_EQ(d.facts.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(d.facts[i], projected(want[i], d.facts[i])) << "table " << i;
                ++checked;
            }
            if (refused[pid]) {
                EXPECT_EQ(d.h.count("derozavid error (NIT decoder): invalid section (section_syntax_indicator == 0)"),
                          refused[pid]);
            }
        }
    }
    EXPECT_GT(checked, 0u);
}

}  // namespace
