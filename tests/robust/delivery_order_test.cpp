// Sections reach the decoders in wire order, whether they are packed back
// to back (several in one packet, as the captures made from section dumps
// are) or one to a packet: through packet reassembly alone, and through the
// demultiplexer to its subtable decoders. For a cue stream the order is the
// meaning.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/support.h"

namespace tabrix::test {
namespace {

struct Seen {
    uint16_t pid;
    Bytes bytes;
};

// One handle per PID; every section that completes is recorded, through a
// raw decoder or through a demultiplexer that gives every pair a subdecoder.
class Receiver {
public:
    explicit Receiver(bool demux) : demux_(demux) {}
    ~Receiver() {
        for (auto& [pid, h] : handles_) {
            if (demux_)
                tabrix_DetachDemux(*h);
            else
                tabrix_decoder_delete(h->get()->p_decoder), h->get()->p_decoder = nullptr;
        }
    }

    void push(const uint8_t* packet) {
        const uint16_t pid = packet_pid(packet);
        auto& h = handles_[pid];
        if (!h) {
            h = std::make_unique<Handle>(TABRIX_MSG_ERROR);
            h->user = this;
            if (demux_)
                tabrix_AttachDemux(*h, &on_new, this);
            else
                h->get()->p_decoder = tabrix_decoder_new(&on_raw, 4096, true, sizeof(tabrix_decoder_t));
        }
        tabrix_packet_push(*h, packet);
    }
    std::vector<Seen> seen;

private:
    static Receiver& of(tabrix_t* h) { return *static_cast<Receiver*>(static_cast<Handle*>(h->p_sys)->user); }
    void record(tabrix_t* h, tabrix_psi_section_t* s) {
        uint16_t pid = 0;
        for (auto& [p, handle] : handles_)
            if (handle->get() == h) pid = p;
        seen.push_back({pid, section_bytes(s)});
        tabrix_DeletePSISections(s);
    }
    static void on_raw(tabrix_t* h, tabrix_psi_section_t* s) { of(h).record(h, s); }
    static void on_sub(tabrix_t* h, tabrix_decoder_t*, tabrix_psi_section_t* s) { of(h).record(h, s); }
    static void on_detach(tabrix_t* h, uint8_t table_id, uint16_t extension) {
        auto* demux = reinterpret_cast<tabrix_demux_t*>(h->p_decoder);
        tabrix_demux_subdec_t* sub = tabrix_demuxGetSubDec(demux, table_id, extension);
        tabrix_DetachDemuxSubDecoder(demux, sub);
        tabrix_DeleteDemuxSubDecoder(sub);
    }
    static void on_new(tabrix_t* h, uint8_t table_id, uint16_t extension, void*) {
        tabrix_decoder_t* d = tabrix_decoder_new(nullptr, 0, true, sizeof(tabrix_decoder_t));
        tabrix_demux_subdec_t* sub = tabrix_NewDemuxSubDecoder(table_id, extension, &on_detach, &on_sub, d);
        tabrix_AttachDemuxSubDecoder(reinterpret_cast<tabrix_demux_t*>(h->p_decoder), sub);
    }

    bool demux_;
    std::map<uint16_t, std::unique_ptr<Handle>> handles_;
};

std::vector<Seen> receive(const Bytes& ts, bool demux) {
    Receiver r(demux);
    for (const uint8_t* p : packets(ts)) r.push(p);
    return std::move(r.seen);
}

// The same sections, each starting a packet of its own on its PID.
Bytes one_per_packet(const std::vector<Seen>& sections) {
    std::map<uint16_t, tabrix_packetizer_t> pz;
    Bytes ts;
    for (const Seen& s : sections) {
        if (!pz.count(s.pid)) tabrix_packetizer_init(&pz[s.pid], s.pid);
        tabrix_psi_section_t* one = tabrix_NewPSISection(int(s.bytes.size()));
        std::copy(s.bytes.begin(), s.bytes.end(), one->p_data);
        one->i_length = uint16_t(s.bytes.size() - 3);
        const Bytes b = packetize(pz[s.pid], one);
        tabrix_DeletePSISections(one);
        ts.insert(ts.end(), b.begin(), b.end());
    }
    return ts;
}

TEST(DeliveryOrder, EveryCaptureBothPackings) {
    size_t captures = 0;
    for (const std::string& name : stream_names()) {
        if (!stream_exists(name + ".sections.bin")) continue;
        SCOPED_TRACE(name);
        ++captures;
        // The dump's order is the wire order of its capture (tests/data/streams/README.md).
        const std::vector<Bytes> want = split_sections(read_file(stream_path(name + ".sections.bin")));
        const Bytes packed = read_file(stream_path(name + ".ts"));
        const std::vector<Seen> raw = receive(packed, false);
        const Bytes single = one_per_packet(raw);
        for (const Bytes* ts : {&packed, &single}) {
            for (bool demux : {false, true}) {
                SCOPED_TRACE(std::string(ts == &packed ? "back to back" : "one per packet") +
                             (demux ? ", demultiplexer" : ", reassembly"));
                const std::vector<Seen> got = receive(*ts, demux);
                ASSERT_EQ(got.size(), want.size());
                for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i].bytes, want[i]) << "section " << i;
            }
        }
    }
    EXPECT_GT(captures, 0u);
}

}  // namespace
}  // namespace tabrix::test
