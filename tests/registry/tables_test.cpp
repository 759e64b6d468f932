// The family registry: every table_id and every table name belongs to one
// family at most, each family is attached the way its entry says, and the
// tables that name PIDs name them with the table_ids found there.
#include <gtest/gtest.h>
#include <tabrix/all.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "registry/names.h"
#include "registry/tables.h"

namespace tabrix::test {
namespace {

using registry::Attach;
using registry::Family;

TEST(FamilyRegistry, TableIdsAndNamesBelongToOneFamily) {
    for (unsigned id = 0; id < 256; ++id) {
        size_t n = 0;
        for (const Family& f : registry::families()) n += f.accepts(uint8_t(id));
        EXPECT_LE(n, 1u) << "table_id " << id;
        if (n) {
            EXPECT_TRUE(registry::family_for(uint8_t(id))->accepts(uint8_t(id)));
        }
    }
    std::set<std::string> names, tables;
    for (const Family& f : registry::families()) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        EXPECT_EQ(registry::family(f.name), &f);
        for (const std::string& t : registry::split_names(f.tables)) {
            EXPECT_TRUE(tables.insert(t).second) << t;
        }
        for (const std::string& a : registry::split_names(f.aliases)) {
            EXPECT_TRUE(a.empty() || tables.insert(a).second) << a;
        }
    }
}

TEST(FamilyRegistry, EntriesSayHowTheyAreAttached) {
    size_t programs = 0;
    for (const Family& f : registry::families()) {
        ASSERT_NE(f.attach, nullptr) << f.name;
        ASSERT_NE(f.detach, nullptr) << f.name;
        ASSERT_NE(f.destroy, nullptr) << f.name;
        ASSERT_NE(f.describe, nullptr) << f.name;
        // A decoder of its own takes the sections the dumper's scan finds;
        // one on its own PID sits there.
        EXPECT_EQ(f.direct(), f.gather != nullptr) << f.name;
        if (f.attach_by == Attach::own_handle) {
            EXPECT_NE(f.pid, registry::kNoPid) << f.name;
        }
        if (f.attach_by == Attach::programs) {
            ++programs;
            EXPECT_EQ(f.pid, registry::kNoPid) << f.name;
            EXPECT_TRUE(f.accepts(0x02));
        }
        if (f.direct()) {
            EXPECT_FALSE(f.short_key) << f.name;
        }
        // Attached to a handle, it takes the receiver, and detaches.
        tabrix_t* h = tabrix_new(nullptr, TABRIX_MSG_NONE);
        registry::Receiver r;
        uint8_t id = 0;
        while (!f.accepts(id)) ++id;
        if (f.direct()) {
            ASSERT_TRUE(f.attach(h, id, 1, &r)) << f.name;
            f.detach(h, id, 1);
        } else {
            ASSERT_TRUE(tabrix_AttachDemux(h, [](tabrix_t*, uint8_t, uint16_t, void*) {}, nullptr));
            // A short-keyed decoder sits under (table_id, 0) whatever it was given.
            auto* demux = reinterpret_cast<tabrix_demux_t*>(h->p_decoder);
            const uint16_t key = f.short_key ? 0 : 1;
            ASSERT_TRUE(f.attach(h, id, 1, &r)) << f.name;
            EXPECT_NE(tabrix_demuxGetSubDec(demux, id, key), nullptr) << f.name;
            EXPECT_EQ(tabrix_demuxGetSubDec(demux, id, uint16_t(1 - key)), nullptr) << f.name;
            f.detach(h, id, key);
            EXPECT_EQ(tabrix_demuxGetSubDec(demux, id, key), nullptr) << f.name;
            tabrix_DetachDemux(h);
        }
        EXPECT_EQ(h->p_decoder, nullptr) << f.name;
        tabrix_delete(h);
    }
    EXPECT_EQ(programs, 1u);
}

using Named = std::vector<std::tuple<unsigned, unsigned, unsigned>>;

Named names_of(const Family& f, const void* table) {
    Named v;
    f.names(table, [](void* ctx, uint16_t pid, uint8_t id, uint16_t ext) {
        static_cast<Named*>(ctx)->emplace_back(pid, id, ext);
    }, &v);
    return v;
}

TEST(FamilyRegistry, TablesNameThePidsOfOtherTables) {
    tabrix_pat_t* pat = tabrix_pat_new(1, 0, true);
    tabrix_pat_program_add(pat, 0, 0x0010);
    tabrix_pat_program_add(pat, 7, 0x0100);
    EXPECT_EQ(names_of(*registry::family("PAT"), pat), (Named{{0x0010, 0x40, 0}, {0x0100, 0x02, 7}}));
    tabrix_pat_delete(pat);

    tabrix_pmt_t* pmt = tabrix_pmt_new(7, 0, true, 0x101);
    tabrix_pmt_es_add(pmt, 0x1b, 0x0101);
    tabrix_pmt_es_add(pmt, 0x86, 0x0102);
    EXPECT_EQ(names_of(*registry::family("PMT"), pmt),
              (Named{{0x0101, registry::kElementaryStream, 0}, {0x0102, 0xfc, 0}}));
    // Registered as Blu-ray, 0x86 is DTS-HD audio; registered as SCTE 35 too, splice information.
    const uint8_t hdmv[] = {'H', 'D', 'M', 'V'}, cuei[] = {'C', 'U', 'E', 'I'};
    tabrix_pmt_descriptor_add(pmt, 0x05, 4, hdmv);
    EXPECT_EQ(names_of(*registry::family("PMT"), pmt),
              (Named{{0x0101, registry::kElementaryStream, 0}, {0x0102, registry::kElementaryStream, 0}}));
    tabrix_pmt_es_descriptor_add(pmt->p_first_es->p_next, 0x05, 4, cuei);
    EXPECT_EQ(names_of(*registry::family("PMT"), pmt),
              (Named{{0x0101, registry::kElementaryStream, 0}, {0x0102, 0xfc, 0}}));
    tabrix_pmt_delete(pmt);

    std::set<std::string> naming;
    for (const Family& f : registry::families())
        if (f.names) naming.insert(f.name);
    EXPECT_EQ(naming, (std::set<std::string>{"PAT", "PMT", "MGT"}));
}

}  // namespace
}  // namespace tabrix::test
