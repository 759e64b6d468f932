// The subtable demultiplexer: the new-subtable callback, routing by
// (table_id, extension), the subdecoder list and the detach of everything.
#include <gtest/gtest.h>

#include "support/support.h"

using namespace tabrix::test;

namespace {

// A test subdecoder: a decoder record that remembers its own number.
struct Probe {
    tabrix_decoder_t head;
    int id;
};

struct Event {
    std::string what;  // "new", "gather" or "detach"
    int id;            // subdecoder number (gather), -1 otherwise
    int table_id, extension;
    bool operator==(const Event&) const = default;
};

// A handle with a demultiplexer whose new-subtable callback attaches a
// probe for the pairs listed in `attach_on_new`.
struct Fixture {
    Handle h;
    std::vector<Event> events;
    std::vector<std::pair<int, int>> attach_on_new;
    int next_id = 1;

    Fixture() {
        h.user = this;
        EXPECT_TRUE(tabrix_AttachDemux(h, &on_new, this));
    }
    ~Fixture() {
        if (h.get()->p_decoder) tabrix_DetachDemux(h);
    }
    tabrix_demux_t* demux() const { return reinterpret_cast<tabrix_demux_t*>(h.get()->p_decoder); }
    static Fixture& of(tabrix_t* t) { return *static_cast<Fixture*>(static_cast<Handle*>(t->p_sys)->user); }

    tabrix_demux_subdec_t* attach(int table_id, int extension) {
        auto* p = reinterpret_cast<Probe*>(tabrix_decoder_new(nullptr, 0, true, sizeof(Probe)));
        p->id = next_id++;
        tabrix_demux_subdec_t* s =
            tabrix_NewDemuxSubDecoder(uint8_t(table_id), uint16_t(extension), &detach, &gather, &p->head);
        tabrix_AttachDemuxSubDecoder(demux(), s);
        return s;
    }
    void send(int table_id, int extension) {
        tabrix_Demux(h, build_section({.table_id = uint8_t(table_id), .extension = uint16_t(extension)}, {1, 2}));
    }
    std::vector<uint32_t> keys() const {
        std::vector<uint32_t> out;
        for (auto* s = demux()->p_first_subdec; s; s = s->p_next) out.push_back(s->i_id);
        return out;
    }

    static void on_new(tabrix_t* t, uint8_t table_id, uint16_t extension, void* data) {
        auto& f = *static_cast<Fixture*>(data);
        f.events.push_back({"new", -1, table_id, extension});
        for (auto [id, ext] : f.attach_on_new)
            if (id == table_id && ext == extension) f.attach(id, ext);
        EXPECT_EQ(t, f.h.get());
    }
    static void gather(tabrix_t* t, tabrix_decoder_t* d, tabrix_psi_section_t* s) {
        of(t).events.push_back({"gather", reinterpret_cast<Probe*>(d)->id, s->i_table_id, s->i_extension});
        tabrix_DeletePSISections(s);
    }
    static void detach(tabrix_t* t, uint8_t table_id, uint16_t extension) {
        of(t).events.push_back({"detach", -1, table_id, extension});
        auto* demux = reinterpret_cast<tabrix_demux_t*>(t->p_decoder);
        tabrix_demux_subdec_t* s = tabrix_demuxGetSubDec(demux, table_id, extension);
        ASSERT_NE(s, nullptr);
        tabrix_DetachDemuxSubDecoder(demux, s);
        tabrix_DeleteDemuxSubDecoder(s);
    }
};

TEST(Demux, AttachState) {
    Fixture f;
    tabrix_demux_t* d = f.demux();
    EXPECT_EQ(d->head.pf_gather, &tabrix_Demux);
    EXPECT_EQ(d->head.i_section_max_size, 4096);
    EXPECT_TRUE(d->head.b_discontinuity);
    EXPECT_EQ(d->p_first_subdec, nullptr);
    EXPECT_EQ(d->p_new_cb_data, &f);
    EXPECT_DEATH(tabrix_AttachDemux(f.h, &Fixture::on_new, nullptr), "p_tabrix->p_decoder == NULL");
}

TEST(Demux, NewSubtableCallback) {
    Fixture f;
    // Nothing attached: the callback is asked for every section of the pair
    // and the section is released (the sanitizers check it).
    f.send(0x42, 1);
    f.send(0x42, 1);
    EXPECT_EQ(f.events, (std::vector<Event>{{"new", -1, 0x42, 1}, {"new", -1, 0x42, 1}}));
    // A decoder attached from the callback gets the section that asked.
    f.events.clear();
    f.attach_on_new = {{0x42, 1}};
    f.send(0x42, 1);
    f.send(0x42, 1);
    EXPECT_EQ(f.events, (std::vector<Event>{{"new", -1, 0x42, 1}, {"gather", 1, 0x42, 1}, {"gather", 1, 0x42, 1}}));
}

TEST(Demux, RoutesByTableIdAndExtension) {
    Fixture f;
    f.attach(0x42, 7);  // 1
    f.attach(0x46, 7);  // 2
    f.attach(0x42, 8);  // 3
    f.send(0x46, 7);
    f.send(0x42, 8);
    f.send(0x42, 7);
    f.send(0x4a, 7);
    EXPECT_EQ(f.events, (std::vector<Event>{{"gather", 2, 0x46, 7},
                                            {"gather", 3, 0x42, 8},
                                            {"gather", 1, 0x42, 7},
                                            {"new", -1, 0x4a, 7}}));
    EXPECT_EQ(tabrix_demuxGetSubDec(f.demux(), 0x42, 9), nullptr);
    EXPECT_EQ(tabrix_demuxGetSubDec(f.demux(), 0x46, 8), nullptr);
    EXPECT_EQ(tabrix_demuxGetSubDec(f.demux(), 0x42, 8)->i_id, 0x420008u);
}

TEST(Demux, SubdecoderList) {
    Fixture f;
    tabrix_demux_subdec_t* a = f.attach(0x42, 1);
    tabrix_demux_subdec_t* b = f.attach(0x42, 2);
    tabrix_demux_subdec_t* c = f.attach(0x42, 3);
    tabrix_demux_subdec_t* d = f.attach(0x42, 4);
    tabrix_demux_subdec_t* e = f.attach(0x42, 5);
    EXPECT_EQ(f.keys(), (std::vector<uint32_t>{0x420005, 0x420004, 0x420003, 0x420002, 0x420001}));
    // First, middle and last of the list; the others stay reachable, in order.
    struct Step {
        tabrix_demux_subdec_t* gone;
        std::vector<uint32_t> left;
    } steps[] = {{e, {0x420004, 0x420003, 0x420002, 0x420001}},
                 {c, {0x420004, 0x420002, 0x420001}},
                 {a, {0x420004, 0x420002}}};
    for (const Step& s : steps) {
        const uint32_t key = s.gone->i_id;
        tabrix_DetachDemuxSubDecoder(f.demux(), s.gone);
        tabrix_DeleteDemuxSubDecoder(s.gone);
        EXPECT_EQ(f.keys(), s.left);
        EXPECT_EQ(tabrix_demuxGetSubDec(f.demux(), uint8_t(key >> 16), uint16_t(key)), nullptr);
        for (uint32_t k : s.left) EXPECT_NE(tabrix_demuxGetSubDec(f.demux(), uint8_t(k >> 16), uint16_t(k)), nullptr);
    }
    // The sections of the survivors still reach them; a detached pair is
    // offered to the callback again.
    f.send(0x42, 2);
    f.send(0x42, 4);
    f.send(0x42, 3);
    EXPECT_EQ(f.events, (std::vector<Event>{{"gather", 2, 0x42, 2}, {"gather", 4, 0x42, 4}, {"new", -1, 0x42, 3}}));
    (void)b;
    (void)d;
    tabrix_DeleteDemuxSubDecoder(nullptr);
    EXPECT_DEATH(tabrix_AttachDemuxSubDecoder(nullptr, a), "p_demux");
    EXPECT_DEATH(tabrix_DetachDemuxSubDecoder(f.demux(), nullptr), "p_subdec");
    EXPECT_DEATH(tabrix_NewDemuxSubDecoder(0, 0, &Fixture::detach, nullptr, nullptr), "pf_gather");
    EXPECT_DEATH(tabrix_NewDemuxSubDecoder(0, 0, nullptr, &Fixture::gather, nullptr), "pf_detach");
}

TEST(Demux, DetachDemuxDetachesEverySubdecoder) {
    Fixture f;
    f.attach(0x42, 1);
    f.attach(0x46, 0x1234);
    f.attach(0x4a, 0xffff);
    // A subdecoder without detach function is released as a bare record.
    tabrix_demux_subdec_t* bare = tabrix_NewDemuxSubDecoder(0x40, 2, &Fixture::detach, &Fixture::gather, nullptr);
    bare->pf_detach = nullptr;
    tabrix_AttachDemuxSubDecoder(f.demux(), bare);
    tabrix_DetachDemux(f.h);
    EXPECT_EQ(f.h.get()->p_decoder, nullptr);
    EXPECT_EQ(f.events, (std::vector<Event>{{"detach", -1, 0x4a, 0xffff},
                                            {"detach", -1, 0x46, 0x1234},
                                            {"detach", -1, 0x42, 1}}));
}

// Through packets: sections of several subtables on one PID, among them a
// table nobody wants, each reach their own decoder.
TEST(Demux, PacketsOfOnePid) {
    Fixture f;
    f.attach_on_new = {{0x42, 1}, {0x46, 1}};
    Sections list(chain({build_section({.table_id = 0x42, .extension = 1}, {1}),
                         build_section({.table_id = 0x70, .syntax = false}, {1, 2, 3, 4, 5}),
                         build_section({.table_id = 0x46, .extension = 1}, {2}),
                         build_section({.table_id = 0x42, .extension = 1}, {3})}));
    push_all(f.h, packetize(list.get(), 0x11));
    EXPECT_EQ(f.events, (std::vector<Event>{{"new", -1, 0x42, 1},
                                            {"gather", 1, 0x42, 1},
                                            {"new", -1, 0x70, 0},
                                            {"new", -1, 0x46, 1},
                                            {"gather", 2, 0x46, 1},
                                            {"gather", 1, 0x42, 1}}));
}

}  // namespace
