// Runs one system of the comparison on one input a given number of times,
// for profilers (callgrind, perf) that want the same work every run:
//   tabrix_bench_profile INPUT SYSTEM [PASSES]
// SYSTEM: floor, floor_bytewise, tabrix, tabrix_nodesc, or a peer's name (gst, gst_nodesc, dvbv5).
//   tabrix_bench_profile INPUT --write FILE
// writes the input's transport stream to FILE (for the dumper, say).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "compare/compare.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s INPUT SYSTEM [PASSES]\n", argv[0]);
        return 2;
    }
    const bench::Input* in = bench::input(argv[1]);
    if (!in) {
        std::fprintf(stderr, "no input %s\n", argv[1]);
        return 1;
    }
    const std::string system = argv[2];
    if (system == "--write" && argc > 3) {
        std::FILE* f = std::fopen(argv[3], "wb");
        const bool written = f && std::fwrite(in->ts.data(), 1, in->ts.size(), f) == in->ts.size();
        if (f) std::fclose(f);
        return written ? 0 : 1;
    }
    const int passes = argc > 3 ? std::atoi(argv[3]) : 1;
    bench::Sectioner cutter;
    bench::TabrixSide side;
    bench::Tally t;
    for (int i = 0; i < passes; ++i) {
        if (system == "floor") t = bench::run_floor(*in, cutter);
        else if (system == "floor_bytewise") t = bench::run_floor(*in, cutter, true);
        else if (system == "tabrix") t = side.run(*in, true);
        else if (system == "tabrix_nodesc") t = side.run(*in, false);
        else {
            bool found = false;
            for (const bench::Peer& p : bench::peers()) {
                const std::string name = p.name;
                if (system == name || system == name + "_nodesc") {
                    t = p.run(*in, system == name);
                    found = true;
                }
            }
            if (!found) {
                std::fprintf(stderr, "no system %s\n", system.c_str());
                return 1;
            }
        }
    }
    std::printf("%s %s: %zu sections, %zu bytes; handled %zu, descriptors %zu, decoded %zu (sum %llu)\n", argv[1],
                system.c_str(), in->sections.size(), in->section_bytes(), t.sections, t.descriptors, t.decoded,
                static_cast<unsigned long long>(t.sum));
    return 0;
}
