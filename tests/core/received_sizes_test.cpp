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
#include "util/crc32.h"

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
tabrix_psi_section_t* sized_as(size_t total, const SectionSpec& spec) {
    Bytes payload(total - 12);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(spec.extension + total + i * 7);
    return build_section(spec, payload);
}
tabrix_psi_section_t* sized(size_t total, uint8_t seed) { return sized_as(total, {.table_id = 0x42, .extension = seed}); }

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

namespace {

// Full-size blocks that the library releases on a handle's behalf (here:
// sections of a key nobody decodes) are kept by the handle and filled again
// with later sections, whatever decoder it has. Those arrive whole, and a
// section too short for its long header reads the missing header bytes as
// zeros, not as what the block held before.
struct SubCollect {
    std::vector<Bytes> sections;
    std::vector<tabrix_psi_section_t> headers;
    void take(tabrix_psi_section_t* s) {
        sections.push_back(section_bytes(s));
        headers.push_back(*s);
        tabrix_DeletePSISections(s);
    }
    static SubCollect& of(tabrix_t* t) { return *static_cast<SubCollect*>(static_cast<Handle*>(t->p_sys)->user); }
    static void gather(tabrix_t* t, tabrix_decoder_t*, tabrix_psi_section_t* s) { of(t).take(s); }
    static void detach(tabrix_t*, uint8_t, uint16_t) {}
    // As the handle's own decoder: table 0x50 is kept, the rest released.
    static void gather_own(tabrix_t* t, tabrix_psi_section_t* s) {
        if (s->i_table_id == 0x50)
            of(t).take(s);
        else
            tabrix::release_sections(t, s);
    }
};

void no_new_subtable(tabrix_t*, uint8_t, uint16_t, void*) {}

// Pushes the stream through a demultiplexer whose only subtables are
// (0x50, each of extensions).
void push_under_demux(Handle& h, const Bytes& ts, std::initializer_list<uint16_t> extensions) {
    ASSERT_TRUE(tabrix_AttachDemux(h, &no_new_subtable, nullptr));
    auto* demux = reinterpret_cast<tabrix_demux_t*>(h.get()->p_decoder);
    for (uint16_t ext : extensions) {
        tabrix_decoder_t* d = tabrix_decoder_new(nullptr, 0, true, sizeof(tabrix_decoder_t));
        tabrix_AttachDemuxSubDecoder(demux,
                                     tabrix_NewDemuxSubDecoder(0x50, ext, &SubCollect::detach, &SubCollect::gather, d));
    }
    push_all(h, ts);
    while (tabrix_demux_subdec_t* s = demux->p_first_subdec) {
        tabrix_DetachDemuxSubDecoder(demux, s);
        tabrix_DeleteDemuxSubDecoder(s);
    }
    tabrix_DetachDemux(h);
}

void push_to_own_decoder(Handle& h, const Bytes& ts) {
    h.get()->p_decoder = tabrix_decoder_new(&SubCollect::gather_own, 4096, true, sizeof(tabrix_decoder_t));
    push_all(h, ts);
    tabrix_decoder_delete(h.get()->p_decoder);
    h.get()->p_decoder = nullptr;
}

TEST(ReceivedSizes, BlocksTheHandleFillsAgainStartAfresh) {
    // A 7-byte long section: its 4 trailing bytes are its CRC_32, and they
    // stand where table_id_extension, version and section_number are read;
    // last_section_number lies past its end.
    Bytes tiny = {0x50, 0xB0, 0x04};
    const uint32_t crc = tabrix::crc32::compute(tiny.data(), tiny.size());
    for (int k = 3; k >= 0; --k) tiny.push_back(uint8_t(crc >> (8 * k)));
    const uint16_t tiny_extension = uint16_t(tiny[3] << 8 | tiny[4]);

    std::vector<tabrix_psi_section_t*> list;
    std::vector<Bytes> expected;
    auto add = [&](tabrix_psi_section_t* s, bool kept) {
        if (kept) expected.push_back(section_bytes(s));
        list.push_back(s);
    };
    for (int round = 0; round < 3; ++round) {
        // Dropped, and so given back: sections of the full size, whose
        // last_section_number byte is not zero.
        for (size_t total : {size_t(4096), size_t(3000), tabrix::kReceivedRoom + 1})
            add(sized_as(total, {.table_id = 0x42, .extension = 7, .last_number = 0xAB}), false);
        add(sized_as(2000, {.table_id = 0x50, .extension = 1, .number = 0, .last_number = 0}), true);
        tabrix_psi_section_t* t = tabrix_NewPSISection(int(tiny.size()));
        std::copy(tiny.begin(), tiny.end(), t->p_data);
        t->i_length = uint16_t(tiny.size() - 3);
        add(t, true);
        add(sized_as(40, {.table_id = 0x50, .extension = 1}), true);
    }
    for (size_t i = 0; i + 1 < list.size(); ++i) list[i]->p_next = list[i + 1];
    Sections all(list.front());
    const Bytes ts = packetize(all.get(), 0x12);

    for (bool demux : {true, false}) {
        SCOPED_TRACE(demux ? "under a demultiplexer" : "the handle's own decoder");
        Handle h(TABRIX_MSG_ERROR);
        SubCollect got;
        h.user = &got;
        if (demux)
            push_under_demux(h, ts, {1, tiny_extension});
        else
            push_to_own_decoder(h, ts);

        EXPECT_TRUE(h.messages.empty()) << h.messages.front().text;
        EXPECT_EQ(got.sections, expected);
        for (size_t i = 1; i < got.headers.size(); i += 3) {
            const tabrix_psi_section_t& s = got.headers[i];
            EXPECT_EQ(s.i_extension, tiny_extension);
            EXPECT_EQ(s.i_number, tiny[6]);
            EXPECT_EQ(s.i_last_number, 0) << "round " << i / 3;
        }
    }
}

}  // namespace
