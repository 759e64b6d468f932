// ATSC ETT: the text is copied whole, zeros included, its length given by
// the section and not by a terminator.
#include <gtest/gtest.h>

#include "support/atsc.h"

using namespace tabrix::test;

namespace {

// A table without text has a null p_etm and gives an empty result; otherwise i_etm_length alone
// decides how much is taken.
Bytes text_of(const tabrix_atsc_ett_t& ett) {
    return ett.p_etm ? Bytes(ett.p_etm, ett.p_etm + ett.i_etm_length) : Bytes{};
}

TEST(AtscEtt, TextWithEmbeddedZeros) {
    // A multiple string structure: one string, "eng", one segment, no
    // compression, mode 0, 5 bytes holding zeros.
    const Bytes text = {1, 'e', 'n', 'g', 1, 0, 0, 5, 'a', 0, 'b', 0, 0};
    AtscDemux d;
    tabrix_psi_section_t* s = atsc_section(0xcc, 0xcdef, 2, ett_body(1, 0x12345678, text));
    // The 14 are 5 header bytes after the length field, protocol_version, 4 bytes of ETM_id and
    // the 4 of the CRC_32. With 13 bytes of text the sum is 27.
    EXPECT_EQ(s->i_length, 14 + text.size());
    d.push(s);
    ASSERT_EQ(d.ett.size(), 1u);
    const tabrix_atsc_ett_t& ett = *d.ett[0];
    EXPECT_EQ(ett.i_table_id, 0xcc);
    EXPECT_EQ(ett.i_extension, 0xcdef);
    EXPECT_EQ(ett.i_version, 2);
    EXPECT_EQ(ett.i_protocol_version, 1);
    EXPECT_EQ(ett.i_etm_id, 0x12345678u);
    EXPECT_EQ(ett.i_etm_length, text.size());
    // A copy that stopped at a zero would end after 5 of the 13 bytes.
    EXPECT_EQ(text_of(ett), text);
    EXPECT_EQ(ett.p_first_descriptor, nullptr);
}

// A table is delivered even when the body is too short. An ETM_id with 2 of its 4 bytes present
// reads as 0, not as a partial value, and missing text leaves p_etm null.
TEST(AtscEtt, ShortBodies) {
    struct Case {
        const char* what;
        Bytes body;
        uint32_t etm_id;
    } cases[] = {
        {"no text: section_length 14", ett_body(0, 0x01020304, {}), 0x01020304},
        {"ETM_id cut short", Body().u8(0).u16(0x0102), 0},
        {"empty payload", {}, 0},
    };
    for (const Case& c : cases) {
        AtscDemux d;
        d.push(atsc_section(0xcc, 1, 0, c.body));
        ASSERT_EQ(d.ett.size(), 1u) << c.what;
        EXPECT_EQ(d.ett[0]->i_etm_id, c.etm_id) << c.what;
        EXPECT_EQ(d.ett[0]->i_etm_length, 0u) << c.what;
        EXPECT_EQ(d.ett[0]->p_etm, nullptr) << c.what;
    }
}

// A table holds one text: that of the first section; ETM_id comes from the
// section that started the table.
TEST(AtscEtt, TwoSectionsKeepTheFirstText) {
    AtscDemux d;
    // Section 1 arrives before section 0, which separates the two rules: the ETM_id 0x22 comes
    // from the first to arrive, the text from the lowest number.
    d.push(atsc_section(0xcc, 1, 0, ett_body(0, 0x22, {2, 2}), 1, 1));
    d.push(atsc_section(0xcc, 1, 0, ett_body(0, 0x11, {1, 1, 1}), 0, 1));
    ASSERT_EQ(d.ett.size(), 1u);
    EXPECT_EQ(text_of(*d.ett[0]), (Bytes{1, 1, 1}));
    EXPECT_EQ(d.ett[0]->i_etm_id, 0x22u);
}

TEST(AtscEtt, EmptyReleasesTheText) {
    AtscDemux d;
    d.push(atsc_section(0xcc, 1, 0, ett_body(0, 1, {1, 2, 3})));
    ASSERT_EQ(d.ett.size(), 1u);
    // Only borrowed: d.ett still owns the table, so the test empties it but must not delete it.
    tabrix_atsc_ett_t* ett = d.ett[0].get();
    ett->p_first_descriptor = tabrix_NewDescriptor(0x80, 0, nullptr);
    tabrix_atsc_EmptyETT(ett);
    EXPECT_EQ(ett->p_etm, nullptr);
    EXPECT_EQ(ett->i_etm_length, 0u);
    EXPECT_EQ(ett->p_first_descriptor, nullptr);
    // Emptying a table that is already empty must work too.
    tabrix_atsc_EmptyETT(ett);

    // Each number is different, so an argument stored in the wrong field shows.
    tabrix_atsc_ett_t* fresh = tabrix_atsc_NewETT(0xcc, 2, 3, 4, 0xabcdef01, false);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->i_extension, 2);
    EXPECT_EQ(fresh->i_version, 3);
    EXPECT_EQ(fresh->i_protocol_version, 4);
    EXPECT_EQ(fresh->i_etm_id, 0xabcdef01u);
    EXPECT_FALSE(fresh->b_current_next);
    EXPECT_EQ(fresh->p_etm, nullptr);
    tabrix_atsc_DeleteETT(fresh);
    tabrix_atsc_DeleteETT(nullptr);
    // Unlike deleting, emptying null must end the process, with p_ett named in the error output.
    EXPECT_DEATH(tabrix_atsc_EmptyETT(nullptr), "p_ett");
}

}  // namespace
