// The library keeps no global state: handles on different threads decode at
// the same time exactly as each would alone. Eight threads decode eight
// different captures at once, with every table family, a few rounds each;
// every thread gets what a decode on one thread gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "support/families.h"
#include "support/support.h"

namespace tabrix::test {
namespace {

std::string hex(const Bytes& b) {
    std::string s;
    char byte[3];
    for (uint8_t v : b) {
        std::snprintf(byte, sizeof byte, "%02x", v);
        s += byte;
    }
    return s;
}

// One line per delivered table: its family, PID, table_id and extension, the
// sections it was decoded from, and the sections generated back from it (by
// a handle of the same thread).
std::vector<std::string> decode(const Bytes& ts) {
    std::vector<std::string> lines;
    tabrix_t* h = tabrix_new(nullptr, TABRIX_MSG_NONE);
    {
        Families families([&](const Delivery& d) {
            char head[96];
            std::snprintf(head, sizeof head, "%s PID %u table_id %u extension %u:", d.by.family->name,
                          unsigned(d.by.pid), unsigned(d.by.table_id), unsigned(d.by.extension));
            std::string line = head;
            const auto add = [&line](const tabrix_psi_section_t* s) {
                line += ' ';
                line += hex(section_bytes(s));
            };
            for (const tabrix_psi_section_t* s = d.sections; s; s = s->p_next) add(s);
            const Family& f = *d.by.family;
            if (f.generate && (!f.generable || f.generable(d.table))) {
                Sections back(f.generate(h, d.table));
                line += " ->";
                for (const tabrix_psi_section_t* s = back.get(); s; s = s->p_next) add(s);
            }
            lines.push_back(std::move(line));
        });
        families.push(ts.data(), ts.size());
    }
    tabrix_delete(h);
    return lines;
}

TEST(Threads, EightCapturesDecodedAtOnceGiveWhatEachGivesAlone) {
    constexpr size_t kThreads = 8;
    constexpr int kRounds = 3;
    // The eight largest captures that carry tables, each decoded alone first.
    std::vector<std::pair<size_t, std::string>> by_size;
    for (const std::string& name : stream_names())
        if (stream_exists(name + ".ts")) by_size.emplace_back(read_file(stream_path(name + ".ts")).size(), name);
    std::sort(by_size.rbegin(), by_size.rend());
    std::vector<std::string> names;
    std::vector<Bytes> captures;
    std::vector<std::vector<std::string>> alone;
    for (const auto& [size, name] : by_size) {
        if (names.size() == kThreads) break;
        Bytes ts = read_file(stream_path(name + ".ts"));
        std::vector<std::string> tables = decode(ts);
        if (tables.empty()) continue;
        names.push_back(name);
        captures.push_back(std::move(ts));
        alone.push_back(std::move(tables));
    }
    ASSERT_EQ(names.size(), kThreads);

    std::vector<std::vector<std::vector<std::string>>> together(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round) together[i].push_back(decode(captures[i]));
        });
    for (auto& t : threads) t.join();

    for (size_t i = 0; i < kThreads; ++i)
        for (int round = 0; round < kRounds; ++round)
            EXPECT_TRUE(together[i][size_t(round)] == alone[i])
                << names[i] << ", round " << round << ": " << together[i][size_t(round)].size()
                << " tables on its thread, " << alone[i].size() << " alone";
}

}  // namespace
}  // namespace tabrix::test
