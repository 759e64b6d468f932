// Demultiplexer routing cost against the number of registered subtables:
// the time per packet should not grow with it.
#include <benchmark/benchmark.h>
#include <tabrix/all.h>

#include <cstdlib>
#include <vector>

namespace {

// Receives the sections of every subdecoder and counts them in the one size_t behind p_sys; it
// deletes each section after counting.
void count_gather(tabrix_t* h, tabrix_decoder_t*, tabrix_psi_section_t* s) {
    ++*static_cast<size_t*>(h->p_sys);
    tabrix_DeletePSISections(s);
}

// Does nothing, since BM_DemuxRouting takes the subdecoders down itself.
void no_detach(tabrix_t*, uint8_t, uint16_t) {}

// Packets of one short EIT-like section each, for extensions 0..n-1.
std::vector<uint8_t> stream(unsigned n) {
    // n must be from 1 to 65536: it is a divisor below, and the extension has 16 bits. One
    // packetizer serves all sections, so its state runs on from one to the next.
    std::vector<uint8_t> ts;
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x12);
    for (unsigned i = 0; i < 4096; ++i) {
        tabrix_psi_section_t* s = tabrix_NewPSISection(1024);
        s->i_table_id = 0x50;
        s->b_syntax_indicator = true;
        // The product wraps at 32 bits and scatters successive sections over the extensions: with
        // n = 1000, i = 1 gives 761 and i = 2 gives 226. With 4096 sections, a larger n leaves
        // some extensions without any.
        s->i_extension = uint16_t((i * 2654435761u) % n);
        // The payload begins after the 8 header bytes of the long section syntax; the loop below
        // moves its end along.
        s->p_payload_start = s->p_payload_end = s->p_data + 8;
        for (int k = 0; k < 150; ++k) *s->p_payload_end++ = uint8_t(k);
        // The length counts what follows the length field: 5 remaining header bytes, 150 of
        // payload and 4 of CRC, 159 in all. With the first 3 bytes the section takes 162.
        s->i_length = uint16_t(5 + 150 + 4);
        tabrix_BuildPSISection(nullptr, s);
        size_t count = 0;
        uint8_t* p = tabrix_packetize_alloc(&pz, s, &count);
        // count is in packets. The vector copies the bytes, so the allocated block can be freed at
        // once.
        ts.insert(ts.end(), p, p + count * 188);
        std::free(p);
        tabrix_DeletePSISections(s);
    }
    return ts;
}

// Registers n subdecoders for table 0x50, extensions 0 to n-1, matching what stream(n) produces,
// and times only the pushing of packets. Setup and teardown lie outside the loop.
void BM_DemuxRouting(benchmark::State& state) {
    const unsigned n = unsigned(state.range(0));
    const std::vector<uint8_t> ts = stream(n);
    size_t sections = 0;
    tabrix_t* h = tabrix_new(nullptr, TABRIX_MSG_NONE);
    h->p_sys = &sections;
    tabrix_AttachDemux(h, nullptr, nullptr);
    // Attaching the demultiplexer puts it in the handle's p_decoder, hence the cast.
    auto* demux = reinterpret_cast<tabrix_demux_t*>(h->p_decoder);
    for (unsigned e = 0; e < n; ++e) {
        tabrix_decoder_t* d = tabrix_decoder_new(nullptr, 0, true, sizeof(tabrix_decoder_t));
        tabrix_AttachDemuxSubDecoder(demux, tabrix_NewDemuxSubDecoder(0x50, uint16_t(e), &no_detach, &count_gather, d));
    }
    for (auto _ : state)
        for (size_t i = 0; i < ts.size(); i += 188) tabrix_packet_push(h, &ts[i]);
    // Release the subdecoders without detach functions doing it.
    while (tabrix_demux_subdec_t* s = demux->p_first_subdec) {
        // Detaching has to come before deleting: it unlinks the head of the list, which is also
        // what lets the loop reach its end.
        tabrix_DetachDemuxSubDecoder(demux, s);
        tabrix_DeleteDemuxSubDecoder(s);
    }
    tabrix_DetachDemux(h);
    tabrix_delete(h);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ts.size() / 188));
    // The rate is inverted, so the value is seconds per packet: 409,600 packets in 0.04096 s give
    // 1e-7, shown as 100n.
    state.counters["ns_per_packet"] = benchmark::Counter(double(ts.size() / 188) * double(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DemuxRouting)->Arg(1)->Arg(16)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMicrosecond);

}  // namespace
