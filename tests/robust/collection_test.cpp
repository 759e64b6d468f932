// Section collection of a table decoder, whatever the order of arrival:
// the version is handed over once, when sections 0 to last_section_number
// are all in, with the items of every collected section in section order
// (also a section numbered above last_section_number that came before).
#include <gtest/gtest.h>

#include "support/support.h"

using namespace tabrix::test;

namespace {

struct Delivered {
    size_t after = 0;                   // sections pushed when it came
    std::vector<uint16_t> programs;     // program_numbers in order
};

void keep(void* data, tabrix_pat_t* pat) {
    auto* d = static_cast<std::vector<Delivered>*>(data);
    Delivered got;
    for (const tabrix_pat_program_t* p = pat->p_first_program; p; p = p->p_next) got.programs.push_back(p->i_number);
    d->push_back(got);
    tabrix_pat_delete(pat);
}

TEST(Collection, AnyOrderDeliversOnceWhenTheFirstSectionsAreAllIn) {
    struct Case {
        std::vector<uint8_t> order;  // section numbers as they arrive (last_section_number 2)
        size_t delivered_after;      // sections pushed when the table comes
        std::vector<uint16_t> programs;
    };
    const Case cases[] = {
        {{0, 1, 2}, 3, {100, 101, 102}},
        {{2, 0, 1}, 3, {100, 101, 102}},
        {{1, 2, 0}, 3, {100, 101, 102}},
        {{0, 2, 1}, 3, {100, 101, 102}},
        {{0, 1, 1, 2}, 4, {100, 101, 102}},     // a section again replaces the first copy
        {{0, 4, 1, 2}, 4, {100, 101, 102, 104}},  // beyond last_section_number: kept, neither helps nor hurts
        {{1, 1, 2, 2, 0}, 5, {100, 101, 102}},
    };
    for (const Case& c : cases) {
        std::vector<Delivered> got;
        Handle h(TABRIX_MSG_NONE);
        ASSERT_TRUE(tabrix_pat_attach(h, &keep, &got));
        tabrix_packetizer_t pz;
        tabrix_packetizer_init(&pz, 0);
        size_t pushed = 0;
        for (uint8_t n : c.order) {
            // program n + 100 on PID 0x100 + n
            const Bytes entry{0, uint8_t(100 + n), uint8_t(0xE1), n};
            Sections s(build_section({.table_id = 0x00, .extension = 7, .number = n, .last_number = 2}, entry));
            push_all(h, packetize(pz, s.get()));
            ++pushed;
            if (got.size() == 1 && got[0].after == 0) got[0].after = pushed;
        }
        tabrix_pat_detach(h);
        std::string order;
        for (uint8_t n : c.order) order += std::to_string(n) + " ";
        ASSERT_EQ(got.size(), 1u) << "order " << order;
        EXPECT_EQ(got[0].after, c.delivered_after) << "order " << order;
        EXPECT_EQ(got[0].programs, c.programs) << "order " << order;
    }
}

}  // namespace
