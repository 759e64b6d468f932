// CAT: delivery, the descriptor walk, and the generator's spreading of
// descriptors over sections.
#include <gtest/gtest.h>

#include "support/tables.h"

using namespace tabrix::test;

namespace {

// Runs CAT sections through a decoder on PID 1, the PID reserved for this table, and checks what
// is delivered and which messages are logged. The decoding tests send hand-built sections, while
// the generator test builds a table, checks the layout of its sections and feeds them back to a
// new decoder. Collection state lives in the decoder, so the order in which sections are sent
// matters within a test.
struct CatDecoder : Decoder<tabrix_cat_t> {
    CatDecoder() : Decoder(1, tabrix_cat_attach, tabrix_cat_detach) {}
};

TEST(Cat, DeliversItsDescriptorsOnceInOrder) {
    CatDecoder d;
    const Bytes payload = {0x09, 0x04, 0x06, 0x04, 0xE1, 0x00,  // CA_system 0x0604 on PID 0x100
                           0x09, 0x06, 0x01, 0x00, 0xE2, 0x00, 0xAA, 0xBB};
    d.send(build_section({.table_id = 0x01, .extension = 0xFFFF, .version = 29}, payload));
    ASSERT_EQ(d.got.size(), 1u);
    EXPECT_EQ(view(d.got[0]), (CatView{29, true,
                                       {{0x09, {0x06, 0x04, 0xE1, 0x00}}, {0x09, {0x01, 0x00, 0xE2, 0x00, 0xAA, 0xBB}}}}));
    d.h.clear();
    // Same version and number as the table just delivered, so it is ignored and the count stays at
    // one.
    d.send(build_section({.table_id = 0x01, .extension = 0xFFFF, .version = 29}, payload));
    EXPECT_EQ(d.got.size(), 1u);
    EXPECT_TRUE(d.h.saw("derozavid debug (CAT decoder): ignoring already decoded section 0"));
    // A table of two sections whose header changes half way.
    d.h.clear();
    d.send(build_section({.table_id = 0x01, .version = 30, .number = 0, .last_number = 1}, payload));
    // The changed last_section_number drops section 0 and restarts with this section. The next one
    // changes the version and restarts again, so no table is ever whole and the count below stays
    // at one.
    d.send(build_section({.table_id = 0x01, .version = 30, .number = 1, .last_number = 2}, payload));
    EXPECT_TRUE(d.h.saw("derozavid error (CAT decoder): 'last_section_number' differs whereas no discontinuity has occured"));
    d.send(build_section({.table_id = 0x01, .version = 31, .number = 0, .last_number = 2}, payload));
    EXPECT_TRUE(d.h.saw("derozavid error (CAT decoder): 'version_number' differs whereas no discontinuity has occured"));
    EXPECT_EQ(d.got.size(), 1u);
}

TEST(Cat, DescriptorOverrunningThePayloadEndsTheWalk) {
    // In the first case the second descriptor announces 9 body bytes and 3 follow, so the walk
    // stops after tag 0x09. A zero-length descriptor is complete with its two header bytes, as the
    // third case shows.
    struct Case {
        Bytes payload;
        std::vector<int> tags;
    } cases[] = {
        {{0x09, 0x02, 0x01, 0x02, 0x0A, 0x09, 0x01, 0x02, 0x03}, {0x09}},  // second needs 11 bytes, has 4
        {{0x09, 0x00, 0x0A}, {0x09}},                                      // a lone byte is no descriptor
        {{0x09, 0x00, 0x0A, 0x00}, {0x09, 0x0A}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        CatDecoder d;
        d.send(build_section({.table_id = 0x01}, c.payload));
        ASSERT_EQ(d.got.size(), 1u);
        EXPECT_EQ(tags(d.got[0].p_first_descriptor), c.tags);
    }
}

TEST(CatGenerate, DescriptorsFillSectionsOfAtMost1024Bytes) {
    struct Case {
        // i_length counts 5 header bytes after the length field, the descriptors and 4 bytes of
        // CRC, hence the 9 for an empty table. The whole section is 3 bytes longer, so 1021 is the
        // limit for 1024. Five descriptors of 202 bytes give 1019 and a sixth would not fit.
        std::vector<int> lengths;  // descriptor bodies
        std::vector<int> sizes;    // i_length of each section
    } cases[] = {
        {{}, {9}},
        {{4, 6}, {9 + 6 + 8}},
        {std::vector<int>(10, 200), {9 + 5 * 202, 9 + 5 * 202}},
        // 8 + 3 x 257 + 233 + 8 = 1020 bytes: exactly full; one more opens a section.
        {{255, 255, 255, 231, 6, 0}, {1021, 11}},
    };
    for (const Case& c : cases) {
        tabrix_cat_t* cat = tabrix_cat_new(12, true);
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            // The fill byte depends on the index, so descriptors that were swapped or lost between
            // sections would show in the final comparison.
            const Bytes body(size_t(c.lengths[i]), uint8_t(0x30 + i));
            tabrix_cat_descriptor_add(cat, 0x09, uint8_t(c.lengths[i]), body.data());
        }
        Handle h;
        Sections list(tabrix_cat_sections_generate(h, cat));
        std::vector<int> sizes;
        size_t i = 0;
        for (const tabrix_psi_section_t* s = list.get(); s; s = s->p_next, ++i) {
            sizes.push_back(s->i_length);
            EXPECT_EQ(s->i_number, i);
            EXPECT_EQ(s->i_last_number, c.sizes.size() - 1);
            EXPECT_EQ(s->i_extension, 0);
            // Bytes 3 and 4 of the section are where the extension goes on the wire; they are
            // checked apart from the struct field.
            EXPECT_EQ(s->p_data[3], 0x00);
            EXPECT_EQ(s->p_data[4], 0x00);
        }
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_TRUE(h.messages.empty());

        CatDecoder d;
        d.feed.send(list.get());
        ASSERT_EQ(d.got.size(), 1u);
        // Compares with the source table, which is why cat is deleted after this and not right
        // after generation.
        EXPECT_EQ(view(d.got[0]), view(*cat));
        tabrix_cat_delete(cat);
    }
}

}  // namespace
