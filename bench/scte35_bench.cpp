// SCTE 35 cues per second: decoded from section bytes and from base64 text,
// and generated as bytes and as base64, by tabrix; and GStreamer's
// gst_mpegts_section_get_scte_sit on the same cues, from bytes and from
// base64 (g_base64_decode), where this build has it. Each iteration handles
// every cue once; items_per_second counts cues. Before GStreamer is timed,
// it and tabrix must read the same values in every field GStreamer has.
#include <benchmark/benchmark.h>
#include <tabrix/scte35.h>

#include <cstdio>
#include <vector>

#include "compare/scte35_cues.h"

namespace {

using bench::scte35_cues;

// Times the handling of a whole set of SCTE 35 cues by tabrix and, if present, by GStreamer. Each
// benchmark passes per_cue() a callable that handles the cue at an index and tells whether it
// succeeded; per_cue() owns the timed loop and the counters. Registration happens during static
// initialisation. The GStreamer benchmarks first consult a comparison of both parsers, made once
// and cached, and skip themselves if it found a difference.
template <class Each>
void per_cue(benchmark::State& state, Each&& each) {
    const auto& cues = scte35_cues();
    // Without cues the loop would measure nothing, so the benchmark is marked as skipped before it
    // starts.
    if (cues.bytes.empty()) {
        state.SkipWithError("the SCTE 35 captures are not available");
        return;
    }
    size_t ok = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < cues.bytes.size(); ++i) ok += each(i);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(cues.bytes.size()));
    state.counters["cues"] = double(cues.bytes.size());
    // ok adds up over all iterations, so dividing gives successes per pass: 38000 over 1000
    // iterations is 38, and a value below cues shows that some cues failed.
    state.counters["handled"] = double(ok) / double(state.iterations());
}

void decode_bytes(benchmark::State& state) {
    const auto& cues = scte35_cues();
    per_cue(state, [&](size_t i) {
        tabrix_scte35_t* x = tabrix_scte35_decode(nullptr, cues.bytes[i].data(), cues.bytes[i].size());
        const bool ok = x != nullptr;
        // The record is freed inside the timed loop, so the figure covers decoding and release
        // together.
        tabrix_scte35_delete(x);
        return ok;
    });
}

void decode_base64(benchmark::State& state) {
    const auto& cues = scte35_cues();
    per_cue(state, [&](size_t i) {
        tabrix_scte35_t* x = tabrix_scte35_decode_cue(nullptr, cues.base64[i].c_str());
        const bool ok = x != nullptr;
        tabrix_scte35_delete(x);
        return ok;
    });
}

// The records, decoded once.
const std::vector<tabrix_scte35_t*>& records() {
    // One entry is pushed for each cue, in order, so that index i means the same cue here as in
    // per_cue(). The records are kept for the life of the process, as each generator run reads
    // them again.
    static const std::vector<tabrix_scte35_t*> r = [] {
        std::vector<tabrix_scte35_t*> v;
        for (const auto& b : scte35_cues().bytes) v.push_back(tabrix_scte35_decode(nullptr, b.data(), b.size()));
        return v;
    }();
    return r;
}

void generate_bytes(benchmark::State& state) {
    uint8_t out[TABRIX_SCTE35_SECTION_MAX];
    per_cue(state, [&](size_t i) { return tabrix_scte35_generate(nullptr, records()[i], out, sizeof out) != 0; });
}

void generate_base64(benchmark::State& state) {
    char out[TABRIX_SCTE35_BASE64_MAX];
    per_cue(state, [&](size_t i) {
        return tabrix_scte35_generate_base64(nullptr, records()[i], out, sizeof out) != 0;
    });
}

// GStreamer and tabrix on every cue, once: what differs, or empty.
std::string gst_disagreement() {
    // Kept in a static because both GStreamer benchmarks ask for it and the library may call each
    // of them several times; the comparison and its messages then happen once.
    static const std::string result = [] {
        std::string all;
        const auto& cues = scte35_cues();
        size_t refused = 0;
        for (size_t i = 0; i < cues.bytes.size(); ++i) {
            bool r = false;
            const std::string d = bench::scte35_gst()->agree(cues.bytes[i].data(), cues.bytes[i].size(), &r);
            refused += r;
            // Byte 13 is the splice command type: 3 bytes of section header, 1 of protocol
            // version, 5 of encryption and PTS adjustment, 1 of cw_index and 3 of tier and command
            // length come before it.
            if (r) std::fprintf(stderr, "scte35: GStreamer refuses cue %zu (command 0x%02x)\n", i, cues.bytes[i][13]);
            if (!d.empty()) all += "cue " + std::to_string(i) + ": " + d + "\n";
        }
        std::fprintf(stderr, "scte35: GStreamer parses %zu of %zu cues; %s\n", cues.bytes.size() - refused,
                     cues.bytes.size(), all.empty() ? "every field it has agrees with tabrix" : all.c_str());
        return all;
    }();
    return result;
}

void gst_bytes(benchmark::State& state) {
    // Asked before per_cue() starts the loop, so the comparison is not part of the measured time.
    if (!gst_disagreement().empty()) return state.SkipWithError("GStreamer and tabrix disagree");
    const auto& cues = scte35_cues();
    per_cue(state, [&](size_t i) { return bench::scte35_gst()->bytes(cues.bytes[i].data(), cues.bytes[i].size()); });
}

void gst_base64(benchmark::State& state) {
    if (!gst_disagreement().empty()) return state.SkipWithError("GStreamer and tabrix disagree");
    const auto& cues = scte35_cues();
    per_cue(state, [&](size_t i) { return bench::scte35_gst()->base64(cues.base64[i].c_str()); });
}

int register_all() {
    benchmark::RegisterBenchmark("scte35/decode_bytes/tabrix", decode_bytes);
    benchmark::RegisterBenchmark("scte35/decode_base64/tabrix", decode_base64);
    benchmark::RegisterBenchmark("scte35/generate_bytes/tabrix", generate_bytes);
    benchmark::RegisterBenchmark("scte35/generate_base64/tabrix", generate_base64);
    // The pointer is null in a build without GStreamer; gst_bytes and gst_base64 use it unchecked,
    // so they may be registered only under this test.
    if (bench::scte35_gst()) {
        benchmark::RegisterBenchmark("scte35/decode_bytes/gst", gst_bytes);
        benchmark::RegisterBenchmark("scte35/decode_base64/gst", gst_base64);
    }
    return 0;
}
// Initialising this variable is what runs the registration, before main; its value does not
// matter.
const int registered = register_all();

}  // namespace
