// The EIT, TDT/TOT and splice information decoders side by side on one
// demultiplexed PID, with sections of other tables and faulty ones among
// theirs.
#include <gtest/gtest.h>

#include "support/eit_tot_sis.h"

using namespace tabrix::test;

// Builds each table with the library's own generators, chains the sections into one list with
// foreign and damaged ones between them, then pushes that list through one rig and checks what
// each decoder delivered and in which order.
TEST(EitTotSisDemux, AllFamiliesOnOnePid) {
    DemuxRig rig;

    tabrix_eit_t pf;
    tabrix_eit_init(&pf, 0x4e, 0x0101, 2, true, 0x0111, 0x20cb, 1, 0x4e);
    // Short event payload of 8 bytes: language, name length 3, "New", then text length 0.
    const uint8_t name[] = {'d', 'e', 'u', 3, 'N', 'e', 'w', 0};
    // Start times hold a 16-bit MJD followed by BCD hhmmss: 0xE5E3 is 58851, or 2020-01-03, and
    // 190000 is 19:00:00.
    tabrix_eit_event_descriptor_add(tabrix_eit_event_add(&pf, 10, 0xE5E3190000ull, 0x003000, 4, false, 0), 0x4d, 8,
                                    name);
    tabrix_eit_t schedule;
    tabrix_eit_init(&schedule, 0x50, 0x0101, 5, true, 0x0111, 0x20cb, 0, 0x50);
    tabrix_eit_event_add(&schedule, 11, 0xE5E4060000ull, 0x013000, 1, false, 0);
    tabrix_tot_t time;
    tabrix_tot_init(&time, 0x70, 0, 0, true, 0xE5E3192959ull);
    tabrix_tot_t offset;
    tabrix_tot_init(&offset, 0x73, 0, 0, true, 0xE5E3193000ull);
    // Country, region byte, offset 01:00, a 5-byte time of change, then the next offset 02:00.
    const uint8_t lto[13] = {'D', 'E', 'U', 0x02, 0x01, 0x00, 0xE6, 0x7C, 0x01, 0x00, 0x00, 0x02, 0x00};
    tabrix_tot_descriptor_add(&offset, 0x58, 13, lto);
    tabrix_sis_t cue;
    tabrix_sis_init(&cue, 0xfc, 0, 0, true, 0);
    cue.i_splice_command_type = 0x06;
    cue.i_splice_command_length = 1;

    Sections corrupt_cue(tabrix_sis_sections_generate(rig.h, &cue));
    // Flipping a bit after generation leaves the stored CRC_32 stale, so this copy must be dropped
    // while the intact cue at the end still decodes.
    corrupt_cue->p_data[6] ^= 0x40;
    Sections sections(chain({
        tabrix_eit_sections_generate(rig.h, &pf, 0x4e),
        build_section({.table_id = 0x42, .extension = 0x0111}, {0x20, 0xcb, 0xff}),  // an SDT: no decoder
        tabrix_tot_sections_generate(rig.h, &time),
        corrupt_cue.release(),
        tabrix_eit_sections_generate(rig.h, &schedule, 0x50),
        build_section({.table_id = 0x70, .syntax = false}, {0xE5, 0xE3, 0x19, 0x29, 0x59, 0x00}),  // TDT of 6 bytes
        tabrix_tot_sections_generate(rig.h, &offset),
        tabrix_sis_sections_generate(rig.h, &cue),
    }));
    // The generated sections carry their own bytes, so the tables can be emptied once chain() has
    // its input, but not before.
    tabrix_eit_empty(&pf);
    tabrix_eit_empty(&schedule);
    tabrix_tot_empty(&offset);
    // The schedule's event, at 06:00, lies in segment 2: sections 0 and 8
    // come before it, empty.
    ASSERT_EQ(section_count(sections.get()), 10u);
    rig.push(sections.get());

    // The second 0x70 is the 6-byte TDT: its size is reported as an error, yet it is still
    // delivered.
    EXPECT_EQ(rig.order, (std::vector<uint8_t>{0x4e, 0x70, 0x50, 0x70, 0x73, 0xfc}));
    // The key is table_id << 16 | extension: 0x42 and 0x0111 give 0x420111.
    EXPECT_TRUE(std::find(rig.offered.begin(), rig.offered.end(), 0x420111u) != rig.offered.end());
    EXPECT_TRUE(rig.h.saw("Bad CRC_32 table 0xfc"));
    EXPECT_TRUE(rig.h.saw("derozavid error (TDT decoder): TDT has an invalid payload size (6 bytes) !!!"));

    ASSERT_EQ(rig.eits.size(), 2u);
    EXPECT_EQ(rig.eits[0]->i_version, 2);
    ASSERT_NE(rig.eits[0]->p_first_event, nullptr);
    EXPECT_EQ(tags(rig.eits[0]->p_first_event->p_first_descriptor), std::vector<int>{0x4d});
    EXPECT_EQ(rig.eits[1]->p_first_event->i_event_id, 11);
    ASSERT_EQ(rig.tots.size(), 3u);
    EXPECT_EQ(dvb_time(rig.tots[0]->i_utc_time), "2020-01-03 19:29:59");
    EXPECT_EQ(dvb_time(rig.tots[1]->i_utc_time), "2020-01-03 19:29:59");
    EXPECT_EQ(dvb_time(rig.tots[2]->i_utc_time), "2020-01-03 19:30:00");
    EXPECT_EQ(tags(rig.tots[2]->p_first_descriptor), std::vector<int>{0x58});
    // One, not two: only the undamaged cue arrives.
    ASSERT_EQ(rig.siss.size(), 1u);
    EXPECT_EQ(rig.siss[0]->i_splice_command_type, 0x06);
}
