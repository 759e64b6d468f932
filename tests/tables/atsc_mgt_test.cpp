// ATSC MGT: table entries with descriptors, the table's own descriptors, and
// bodies whose counts and lengths do not fit.
#include <gtest/gtest.h>

#include "support/atsc.h"

using namespace tabrix::test;

namespace {

// Walks the linked list in order and keeps only the table types, so a single comparison checks how
// many entries there are, which ones and in what order. An empty list gives an empty vector.
std::vector<unsigned> types(const tabrix_atsc_mgt_t* mgt) {
    std::vector<unsigned> out;
    for (const tabrix_atsc_mgt_table_t* t = mgt->p_first_table; t; t = t->p_next) out.push_back(t->i_table_type);
    return out;
}

// Entry a fills its fields to their limits: 0x1fff is the largest 13-bit PID and 0x1f the largest
// 5-bit version, while b has version 0 and no descriptors. A wrong mask or a value carried over
// from a to b would show up in one of them.
TEST(AtscMgt, EntriesWithDescriptors) {
    MgtEntry a;
    a.type = 0x0000;
    a.pid = 0x1fff;
    a.version = 0x1f;
    // The four bytes all differ and the top bit is set, so a swapped byte order or a signed
    // reading would change the value.
    a.bytes = 0xfedcba98;
    a.descriptors = Body().descriptor(0xa0, {1}).descriptor(0xa1, {2, 3});
    MgtEntry b;
    b.type = 0x0301;
    b.pid = 0x1ffb;
    b.version = 0;
    AtscDemux d;
    d.push(atsc_section(0xc7, 0, 12, mgt_body({a, b}, Body().descriptor(0xa3, {4}), -1, 3)));
    ASSERT_EQ(d.mgt.size(), 1u);
    const tabrix_atsc_mgt_t& mgt = *d.mgt[0];
    EXPECT_EQ(mgt.i_table_id, 0xc7);
    EXPECT_EQ(mgt.i_extension, 0);
    EXPECT_EQ(mgt.i_version, 12);
    EXPECT_EQ(mgt.i_protocol_version, 3);
    EXPECT_EQ(tags(mgt.p_first_descriptor), std::vector<int>{0xa3});
    ASSERT_EQ(types(&mgt), (std::vector<unsigned>{0x0000, 0x0301}));
    const tabrix_atsc_mgt_table_t* t = mgt.p_first_table;
    EXPECT_EQ(t->i_table_type_pid, 0x1fff);
    EXPECT_EQ(t->i_table_type_version, 0x1f);
    EXPECT_EQ(t->i_number_bytes, 0xfedcba98u);
    EXPECT_EQ(tags(t->p_first_descriptor), (std::vector<int>{0xa0, 0xa1}));
    EXPECT_EQ(Bytes(t->p_first_descriptor->p_next->p_data, t->p_first_descriptor->p_next->p_data + 2), (Bytes{2, 3}));
    t = t->p_next;
    EXPECT_EQ(t->i_table_type_pid, 0x1ffb);
    EXPECT_EQ(t->i_table_type_version, 0);
    EXPECT_EQ(t->p_first_descriptor, nullptr);
}

// Section 1 arrives first and must not be delivered alone. Once section 0 completes the table, its
// entry and its descriptor come before those of section 1, so the order follows section_number and
// not arrival.
TEST(AtscMgt, TwoSectionsInSectionOrder) {
    MgtEntry a, b;
    a.type = 1;
    b.type = 2;
    AtscDemux d;
    d.push(atsc_section(0xc7, 0, 0, mgt_body({b}, Body().descriptor(0xa2, {})), 1, 1));
    EXPECT_TRUE(d.mgt.empty());
    d.push(atsc_section(0xc7, 0, 0, mgt_body({a}, Body().descriptor(0xa1, {})), 0, 1));
    ASSERT_EQ(d.mgt.size(), 1u);
    EXPECT_EQ(types(d.mgt[0].get()), (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(tags(d.mgt[0]->p_first_descriptor), (std::vector<int>{0xa1, 0xa2}));
}

// Each entry has 11 fixed bytes followed by its descriptors, and the table's own loop starts with
// a two-byte length. With a count of 4 and one entry present, the 4 bytes left (length, 0xa3,
// 0x00) are too few for an entry and are read as the table's loop. After the overlong entry no
// further entry is read: the bytes behind its fixed part, 0xf003 and then 0xa5 0x01 0x09, become
// the table's loop, so the last plain entry never appears.
TEST(AtscMgt, BodiesThatDoNotFit) {
    MgtEntry plain;
    plain.descriptors = Body().descriptor(0xa0, {0});
    MgtEntry overlong;  // its loop runs past the section; its bytes then hold the table's loop
    overlong.descriptors = Body().u16(0xf003).descriptor(0xa5, {9});
    overlong.descriptors_length = 0xfff;
    MgtEntry bad_descriptor;
    // The loop is 5 bytes long: 0xa1 with length 0, then 0xa2 claiming 9 bytes where one is left.
    // Only 0xa1 is kept, and the next entry is still found because the loop length itself is
    // right.
    bad_descriptor.descriptors = Body().descriptor(0xa1, {}).u8(0xa2).u8(9).u8(0);
    const Bytes record = mgt_entry(plain);

    struct Case {
        const char* what;
        Bytes body;
        std::vector<size_t> descriptors;  // descriptor count per entry
        std::vector<int> table_descriptors;
    } cases[] = {
        {"no entry: descriptors_length at bytes 3-4", mgt_body({}, Body().descriptor(0xa3, {})), {}, {0xa3}},
        {"count above the entries present", mgt_body({plain}, Body().descriptor(0xa3, {}), 4), {1}, {0xa3}},
        {"descriptor loop past the section", mgt_body({plain, overlong, plain}, {}), {1, 0}, {0xa5}},
        {"descriptor past its loop", mgt_body({bad_descriptor, plain}, {}), {1, 1}, {}},
        // Seven bytes are left where an 11-byte entry would start: the entry
        // would reach into the CRC_32 and is not read.
        {"entry cut by the section end",
         Body().u8(0).u16(2).bytes(record).bytes(Bytes(record.begin(), record.begin() + 7)),
         {1},
         {}},
        {"table loop past the section", Body().u8(0).u16(0).u16(0xf004).descriptor(0xa3, {}), {}, {}},
        {"one byte left for the table loop", Body().u8(0).u16(0).u8(0xf0), {}, {}},
        {"empty payload", {}, {}, {}},
    };
    // Each case needs its own demultiplexer: all bodies use version 0, and a second table of the
    // same version would be ignored as already decoded.
    for (const Case& c : cases) {
        AtscDemux d;
        d.push(atsc_section(0xc7, 0, 0, c.body));
        // Even a malformed or empty body yields one table, holding whatever could be read.
        ASSERT_EQ(d.mgt.size(), 1u) << c.what;
        std::vector<size_t> counts;
        for (const tabrix_atsc_mgt_table_t* t = d.mgt[0]->p_first_table; t; t = t->p_next)
            counts.push_back(tags(t->p_first_descriptor).size());
        EXPECT_EQ(counts, c.descriptors) << c.what;
        EXPECT_EQ(tags(d.mgt[0]->p_first_descriptor), c.table_descriptors) << c.what;
    }
}

TEST(AtscMgt, StructureFunctions) {
    tabrix_atsc_mgt_t* mgt = tabrix_atsc_NewMGT(0xc7, 1, 2, 3, true);
    ASSERT_NE(mgt, nullptr);
    EXPECT_EQ(mgt->i_extension, 1);
    EXPECT_EQ(mgt->i_version, 2);
    EXPECT_EQ(mgt->i_protocol_version, 3);
    EXPECT_TRUE(mgt->b_current_next);
    EXPECT_EQ(mgt->p_first_table, nullptr);
    mgt->p_first_descriptor = tabrix_NewDescriptor(0x80, 0, nullptr);
    // Emptying must also reset the list pointer, because the structure is deleted afterwards and
    // would otherwise release the same descriptor twice.
    tabrix_atsc_EmptyMGT(mgt);
    EXPECT_EQ(mgt->p_first_descriptor, nullptr);
    tabrix_atsc_DeleteMGT(mgt);
    tabrix_atsc_DeleteMGT(nullptr);
}

}  // namespace
