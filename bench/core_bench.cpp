// Packet reassembly and CRC-32 throughput.
#include <benchmark/benchmark.h>
#include <tabrix/all.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "compare/compare.h"
#include "util/crc32.h"

namespace {

// Decoder callback. p_sys must point to a size_t counter that outlives the handle, and the section
// is the callback's to delete.
void count_and_drop(tabrix_t* h, tabrix_psi_section_t* s) {
    ++*static_cast<size_t*>(h->p_sys);
    tabrix_DeletePSISections(s);
}

// Every packet of a capture pushed into one handle per PID whose decoder
// head only counts the sections: reassembly and CRC check alone.
void BM_PacketPushReassembly(benchmark::State& state, const char* file) {
    const std::vector<uint8_t> ts = bench::read_file(file);
    // Less than one whole packet leaves nothing to measure.
    if (ts.size() < 188) {
        state.SkipWithError("capture not found");
        return;
    }
    size_t sections = 0;
    // One slot for each value of the 13-bit PID, so the lookup below needs no range check.
    std::vector<tabrix_t*> handles(8192, nullptr);
    for (auto _ : state) {
        // The bound leaves out an incomplete packet at the end of the capture.
        for (size_t i = 0; i + 188 <= ts.size(); i += 188) {
            const uint8_t* p = &ts[i];
            // The PID is the low five bits of byte 1 followed by byte 2: 0x41 0x00 gives 0x100,
            // the upper three bits being flags.
            const unsigned pid = unsigned(p[1] & 0x1f) << 8 | p[2];
            tabrix_t*& h = handles[pid];
            // Handles are made when their PID first turns up, so the first iteration pays for
            // them. Later iterations reuse them, with whatever reassembly state the end of the
            // capture left.
            if (!h) {
                h = tabrix_new(nullptr, TABRIX_MSG_NONE);
                h->p_sys = &sections;
                h->p_decoder = tabrix_decoder_new(&count_and_drop, 4096, true, sizeof(tabrix_decoder_t));
            }
            tabrix_packet_push(h, p);
        }
    }
    for (tabrix_t* h : handles) {
        if (!h) continue;
        // The decoder is deleted by itself first, and the pointer cleared so that the handle does
        // not keep a dangling one when it is deleted.
        tabrix_decoder_delete(h->p_decoder);
        h->p_decoder = nullptr;
        tabrix_delete(h);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(ts.size()));
    // The callback has been counting across all iterations, so unlike the byte count this total
    // needs no multiplying.
    state.counters["sections"] = benchmark::Counter(double(sections), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_PacketPushReassembly, dvbs_hotbird, "dvbs-hotbird-live.ts");
BENCHMARK_CAPTURE(BM_PacketPushReassembly, dvb_eit_czech, "dvb-eit-czech-raw.ts");

void BM_Crc32(benchmark::State& state) {
    std::vector<uint8_t> buf(size_t(state.range(0)));
    // A fixed pattern (1, 8, 15, ...) keeps runs comparable; since 7 is odd, it goes through all
    // 256 byte values before it repeats.
    for (size_t i = 0; i < buf.size(); ++i) buf[i] = uint8_t(i * 7 + 1);
    for (auto _ : state) benchmark::DoNotOptimize(tabrix::crc32::compute(buf.data(), buf.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetLabel(tabrix::crc32::method());
}
BENCHMARK(BM_Crc32)->Arg(184)->Arg(1024)->Arg(4096);

// Uses the same buffer pattern as BM_Crc32, so the results for 4096 bytes compare directly.
void BM_Crc32Bytewise(benchmark::State& state) {
    std::vector<uint8_t> buf(size_t(state.range(0)));
    for (size_t i = 0; i < buf.size(); ++i) buf[i] = uint8_t(i * 7 + 1);
    for (auto _ : state) benchmark::DoNotOptimize(tabrix::crc32::bytewise(buf.data(), buf.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc32Bytewise)->Arg(4096);

}  // namespace
