// Received sections of every size class: reassembly keeps small sections in
// a first block and moves a section to its decoder's full size once its
// header announces more. Sections on both sides of that limit, and at the
// decoder's own limit, arrive byte for byte with their payload bounds, in
// order, however they are cut into packets.
#include <gtest/gtest.h>
#include <tabrix/all.h>

#include <vector>

#include "received_section.h"
#include "support/support.h"

namespace {

using namespace tabrix::test;

struct Collect {
    std::vector<Bytes> sections;
    static void gather(tabrix_t* t, tabrix_psi_section_t* s) {
        auto* self = static_cast<Collect*>(static_cast<Handle*>(t->p_sys)->user);
        // Every byte of the section is there to be read and written.
        const size_t total = 3u + s->i_length;
        Bytes bytes(s->p_data, s->p_data + total);
        for (size_t i = 0; i < total; ++i) s->p_data[i] = uint8_t(~s->p_data[i]);
        EXPECT_EQ(s->p_payload_start, s->p_data + 8);
        EXPECT_EQ(s->p_payload_end, s->p_data + total - 4);
        self->sections.push_back(bytes);
        tabrix_DeletePSISections(s);
    }
};

// A long section of `total` bytes with a recognisable payload.
tabrix_psi_section_t* sized(size_t total, uint8_t seed) {
    Bytes payload(total - 12);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(seed + i * 7);
    return build_section({.table_id = 0x42, .extension = seed}, payload);
}

TEST(ReceivedSizes, SectionsAroundTheFirstRoomAndTheLimitArriveWhole) {
    const size_t room = tabrix::kReceivedRoom;
    struct Case {
        int max_size;
        std::vector<size_t> totals;
    };
    const Case cases[] = {
        {4096, {12, room - 1, room, room + 1, 2000, 4096, 16, 4095, room + 1}},
        {1024, {room, room + 1, 1024, 12, 1023, room - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max_size);
        std::vector<tabrix_psi_section_t*> list;
        for (size_t i = 0; i < c.totals.size(); ++i) list.push_back(sized(c.totals[i], uint8_t(i)));
        for (size_t i = 0; i + 1 < list.size(); ++i) list[i]->p_next = list[i + 1];
        Sections all(list.front());
        std::vector<Bytes> expected;
        for (const tabrix_psi_section_t* s = all.get(); s; s = s->p_next) expected.push_back(section_bytes(s));
        const Bytes ts = packetize(all.get());

        Handle h(TABRIX_MSG_ERROR);
        Collect got;
        h.user = &got;
        h.get()->p_decoder = tabrix_decoder_new(&Collect::gather, c.max_size, true, sizeof(tabrix_decoder_t));
        push_all(h, ts);
        tabrix_decoder_delete(h.get()->p_decoder);
        h.get()->p_decoder = nullptr;

        EXPECT_TRUE(h.messages.empty()) << h.messages.front().text;
        EXPECT_EQ(got.sections, expected);
    }
}

}  // namespace
