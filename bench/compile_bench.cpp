// The compiler against the dumper on the same data, when the tools are
// built: the generated multiplex (EIT schedule of eight days for every
// service) dumped as JSON Lines, then
//   compile/<input>/dump     tabrix-dump --json's work: every packet to JSON Lines
//   compile/<input>/compile  tabrix-compile's work: those JSON Lines to sections
// bytes_per_second counts the JSON bytes in both, so that the two rates
// compare directly (the compiler should not be the slower). scripts/bench
// builds the tools and runs these with the comparison (its report gives both
// rates); alone:
//   cmake -S . -B build/bench -DTABRIX_BUILD_BENCH=ON -DTABRIX_BUILD_TOOLS=ON -DCMAKE_BUILD_TYPE=Release
//   build/bench/bench/tabrix_bench --benchmark_filter='^compile/'
// The compiler reads each line through nlohmann-json's SAX interface into an
// arena-backed tree (tools/compile/value.h); with the DOM (a std::map and a
// std::string per object and value) it ran at 30 MB/s against the dumper's
// 44 to 49 on mux-500, most of its time in the DOM's allocations.
#ifdef TABRIX_BENCH_TOOLS

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "compare/compare.h"
#include "compiler.h"
#include "dumper.h"

namespace {

// The dump of an input's packets as JSON Lines.
std::string dump_json(const bench::Input& in) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    std::FILE* err = std::fopen("/dev/null", "w");
    {
        tdump::Options opts;
        opts.json = true;
        opts.quiet = true;
        tdump::Dumper d(opts, out, err, nullptr);
        for (size_t i = 0; i + 188 <= in.ts.size(); i += 188) d.packet(in.ts.data() + i);
        d.finish(tdump::InputStats{});
    }
    std::fclose(out);
    std::fclose(err);
    std::string s(text, size);
    std::free(text);
    return s;
}

// Made once per input.
const std::string* json_of(const std::string& name) {
    static std::map<std::string, std::string> made;
    auto it = made.find(name);
    if (it == made.end()) {
        const bench::Input* in = bench::input(name);
        if (!in) return nullptr;
        it = made.emplace(name, dump_json(*in)).first;
    }
    return &it->second;
}

void BM_Dump(benchmark::State& state, const char* name) {
    const bench::Input* in = bench::input(name);
    const std::string* json = json_of(name);
    if (!in || !json) {
        state.SkipWithError("input not available");
        return;
    }
    for (auto _ : state) {
        std::string s = dump_json(*in);
        benchmark::DoNotOptimize(s.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json->size()));
    state.counters["json_bytes"] = double(json->size());
}

void BM_Compile(benchmark::State& state, const char* name) {
    const std::string* json = json_of(name);
    if (!json) {
        state.SkipWithError("input not available");
        return;
    }
    size_t tables = 0, errors = 0;
    for (auto _ : state) {
        std::istringstream in(*json);
        const tabrix::compile::Outcome o = tabrix::compile::compile_lines(in, false);
        tables = o.tables.size();
        errors = o.errors.size();
        benchmark::DoNotOptimize(tables);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json->size()));
    state.counters["json_bytes"] = double(json->size());
    state.counters["tables"] = double(tables);
    state.counters["errors"] = double(errors);
}

BENCHMARK_CAPTURE(BM_Dump, mux_500, "mux-500-8d")->Name("compile/mux-500-8d/dump")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compile, mux_500, "mux-500-8d")->Name("compile/mux-500-8d/compile")->Unit(benchmark::kMillisecond);

}  // namespace

#endif
