// The side-by-side comparison, one benchmark per input and system:
//   compare/<input>/floor          reassembly, the library's fastest CRC-32, one read of every byte
//   compare/<input>/floor_bytewise the same with the byte-wise CRC-32
//   compare/<input>/tabrix         every packet pushed, every table delivered, every descriptor decoded
//   compare/<input>/tabrix_nodesc  the same without descriptor decoding
//   compare/<input>/<peer>[_nodesc] a peer's parser on every section of the input, once
// bytes_per_second counts section bytes; ts_bytes_per_second transport
// stream bytes; sections_per_second the input's sections.
#include <benchmark/benchmark.h>

#include <string>

#include "compare/compare.h"

namespace {

using bench::Input;
using bench::Tally;

// Times one system on one input. run is called once per iteration and returns a whole Tally, which
// replaces the last one, so the counters set after the loop describe a single pass over the input.
// A run that kept adding to an earlier tally would inflate handled, descriptors and coverage.
template <class Run>
void measure(benchmark::State& state, const std::string& name, Run&& run) {
    const Input* in = bench::input(name);
    if (!in) {
        // The benchmark is reported as skipped with this message; the return keeps the null input
        // from being dereferenced below.
        state.SkipWithError("input not available");
        return;
    }
    Tally t;
    for (auto _ : state) {
        t = run(*in);
        // Using the sum keeps the compiler from dropping the reads that produced it.
        benchmark::DoNotOptimize(t.sum);
    }
    const double iterations = double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in->section_bytes()));
    // kIsRate divides by the measured time, so the value has to be the total over all iterations:
    // 1000 passes over 1,880,000 bytes in 2 s give 940 MB/s.
    state.counters["ts_bytes_per_second"] = benchmark::Counter(iterations * double(in->ts.size()),
                                                               benchmark::Counter::kIsRate);
    state.counters["sections_per_second"] = benchmark::Counter(iterations * double(in->sections.size()),
                                                               benchmark::Counter::kIsRate);
    // From here on the counters are plain values of one pass, so they are not multiplied by the
    // iterations.
    state.counters["input_sections"] = double(in->sections.size());
    state.counters["input_section_bytes"] = double(in->section_bytes());
    state.counters["handled"] = double(t.sections);
    state.counters["descriptors"] = double(t.descriptors);
    state.counters["decoded"] = double(t.decoded);
    // A run that leaves covered at zero gets no coverage counter at all. Otherwise it is a
    // fraction: 750 bytes covered of 1000 give 0.75.
    if (t.covered) state.counters["coverage"] = double(t.covered) / double(in->section_bytes());
}

// Only names are gathered here; measure looks an input up when its benchmark runs. The lambdas
// capture name and the mode by value because the loop variables are gone by then.
int register_all() {
    for (const std::string& name : bench::input_names()) {
        const std::string base = "compare/" + name + "/";
        for (bool bytewise : {false, true}) {
            benchmark::RegisterBenchmark((base + (bytewise ? "floor_bytewise" : "floor")).c_str(),
                                         [name, bytewise](benchmark::State& s) {
                                             // Built outside the timed loop and reused by every
                                             // iteration of this call.
                                             bench::Sectioner cutter;
                                             measure(s, name, [&](const Input& in) {
                                                 return bench::run_floor(in, cutter, bytewise);
                                             });
                                         })
                ->Unit(benchmark::kMicrosecond);
        }
        for (bool descriptors : {true, false}) {
            benchmark::RegisterBenchmark((base + (descriptors ? "tabrix" : "tabrix_nodesc")).c_str(),
                                         [name, descriptors](benchmark::State& s) {
                                             bench::TabrixSide side;
                                             s.SetLabel(bench::tabrix_families() + "; " +
                                                        std::to_string(bench::tabrix_codecs()) + " codec tags");
                                             measure(s, name, [&](const Input& in) { return side.run(in, descriptors); });
                                         })
                ->Unit(benchmark::kMicrosecond);
        }
        for (const bench::Peer& peer : bench::peers()) {
            for (bool descriptors : {true, false}) {
                // A peer without a separate descriptor mode is registered once, under its plain
                // name, with descriptors true.
                if (!descriptors && !peer.has_descriptor_mode) continue;
                const std::string system = std::string(peer.name) + (descriptors ? "" : "_nodesc");
                // peer is captured as a copy, so the benchmark does not depend on the loop's
                // reference.
                benchmark::RegisterBenchmark((base + system).c_str(), [name, peer, descriptors](benchmark::State& s) {
                    measure(s, name, [&](const Input& in) { return peer.run(in, descriptors); });
                })->Unit(benchmark::kMicrosecond);
            }
        }
    }
    return 0;
}
// The initialiser is what registers the benchmarks, during static initialisation; the value itself
// carries nothing.
const int registered = register_all();

}  // namespace
