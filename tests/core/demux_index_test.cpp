// The demultiplexer's index beside its public list: lookups and unlinking
// agree with the list under random registration and removal, duplicate
// keys registered through the raw list functions, and a list edited by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/support.h"

using namespace tabrix::test;

namespace {

// Compares tabrix_demuxGetSubDec and unlinking with the public p_next list of a demultiplexer.
// Subdecoders from make() all have table_id 0x50, so the extension alone tells them apart. No
// sections are sent; the callbacks only fill the places the constructor requires. Each test works
// on a Demux, whose destructor detaches and frees whatever is still registered, while subdecoders
// a test has detached are its own to delete.
void no_gather(tabrix_t*, tabrix_decoder_t*, tabrix_psi_section_t* s) { tabrix_DeletePSISections(s); }
void no_detach(tabrix_t*, uint8_t, uint16_t) {}

tabrix_demux_subdec_t* make(uint16_t ext) {
    return tabrix_NewDemuxSubDecoder(0x50, ext, &no_detach, &no_gather,
                                     tabrix_decoder_new(nullptr, 0, true, sizeof(tabrix_decoder_t)));
}

std::vector<tabrix_demux_subdec_t*> list_of(const tabrix_demux_t* d) {
    std::vector<tabrix_demux_subdec_t*> v;
    for (auto* s = d->p_first_subdec; s; s = s->p_next) v.push_back(s);
    return v;
}

struct Demux {
    Handle h;
    tabrix_demux_t* d;
    Demux() {
        tabrix_AttachDemux(h, nullptr, nullptr);
        // The decoder head is the first part of a demultiplexer, so the handle's decoder pointer
        // can be cast back to it.
        d = reinterpret_cast<tabrix_demux_t*>(h.get()->p_decoder);
    }
    ~Demux() {
        // Detaching moves p_first_subdec on, which ends the loop. This has to come before
        // tabrix_DetachDemux, because no_detach neither unlinks nor frees anything.
        while (tabrix_demux_subdec_t* s = d->p_first_subdec) {
            tabrix_DetachDemuxSubDecoder(d, s);
            tabrix_DeleteDemuxSubDecoder(s);
        }
        tabrix_DetachDemux(h);
    }
};

TEST(DemuxIndex, RandomAttachAndDetachKeepListAndLookupsInStep) {
    Demux m;
    std::mt19937 rng(7);
    std::vector<tabrix_demux_subdec_t*> model;  // most recent first
    // At most 20000 values are used, so the 16 bits never wrap and every key stays unique.
    uint16_t next_ext = 0;
    for (int step = 0; step < 20000; ++step) {
        // Two steps in three attach and one detaches, so the list grows to several thousand
        // entries.
        if (model.empty() || rng() % 3 != 0) {
            tabrix_demux_subdec_t* s = make(next_ext++);
            tabrix_AttachDemuxSubDecoder(m.d, s);
            model.insert(model.begin(), s);
        } else {
            const size_t at = rng() % model.size();
            tabrix_demux_subdec_t* s = model[at];
            tabrix_DetachDemuxSubDecoder(m.d, s);
            EXPECT_EQ(s->p_next, nullptr);
            // The low 16 bits of i_id are the extension: 0x500007 gives 7. The lookup has to come
            // before the delete, since it reads s.
            EXPECT_EQ(tabrix_demuxGetSubDec(m.d, 0x50, uint16_t(s->i_id)), nullptr);
            tabrix_DeleteDemuxSubDecoder(s);
            model.erase(model.begin() + long(at));
        }
        // Walking the whole list at every step would be slow, so it is compared now and then, and
        // once more after the loop.
        if (step % 997 == 0) {
            ASSERT_EQ(list_of(m.d), model) << step;
            for (auto* s : model) ASSERT_EQ(tabrix_demuxGetSubDec(m.d, 0x50, uint16_t(s->i_id)), s);
        }
    }
    ASSERT_EQ(list_of(m.d), model);
}

TEST(DemuxIndex, DuplicateKeysAndAHandEditedList) {
    Demux m;
    tabrix_demux_subdec_t* a = make(1);
    tabrix_demux_subdec_t* b = make(1);  // the same key, through the raw function
    tabrix_demux_subdec_t* c = make(2);
    tabrix_AttachDemuxSubDecoder(m.d, a);
    tabrix_AttachDemuxSubDecoder(m.d, c);
    tabrix_AttachDemuxSubDecoder(m.d, b);
    EXPECT_EQ(tabrix_demuxGetSubDec(m.d, 0x50, 1), b);  // the first of the list
    tabrix_DetachDemuxSubDecoder(m.d, b);
    // Removing the newer duplicate must bring the older one back into view, not drop the key
    // altogether.
    EXPECT_EQ(tabrix_demuxGetSubDec(m.d, 0x50, 1), a);
    EXPECT_EQ(list_of(m.d), (std::vector<tabrix_demux_subdec_t*>{c, a}));
    tabrix_DeleteDemuxSubDecoder(b);

    // A caller reorders the public list by hand: unlinking still finds them.
    Demux n;
    tabrix_demux_subdec_t* x = make(10);
    tabrix_demux_subdec_t* y = make(11);
    tabrix_demux_subdec_t* z = make(12);
    for (auto* s : {x, y, z}) tabrix_AttachDemuxSubDecoder(n.d, s);  // list z, y, x
    // The order becomes x, z, y. z was the head and now follows x, so a predecessor remembered
    // from registration would be wrong when z is unlinked.
    n.d->p_first_subdec = x;
    x->p_next = z;
    z->p_next = y;
    y->p_next = nullptr;
    tabrix_DetachDemuxSubDecoder(n.d, z);
    EXPECT_EQ(list_of(n.d), (std::vector<tabrix_demux_subdec_t*>{x, y}));
    tabrix_DeleteDemuxSubDecoder(z);
    tabrix_DetachDemuxSubDecoder(n.d, y);
    EXPECT_EQ(list_of(n.d), (std::vector<tabrix_demux_subdec_t*>{x}));
    tabrix_DeleteDemuxSubDecoder(y);
}

TEST(DemuxIndex, DetachingAnUnregisteredSubdecoderStops) {
    // Only a registered subdecoder may be detached. Everything is built inside the block, so it
    // exists only in the child process that aborts.
    EXPECT_DEATH(
        {
            Demux m;
            tabrix_AttachDemuxSubDecoder(m.d, make(1));
            tabrix_demux_subdec_t* stray = make(2);
            tabrix_DetachDemuxSubDecoder(m.d, stray);
        },
        "p_subdec registered");
}

}  // namespace
