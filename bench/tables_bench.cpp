// The real table decoders at scale, every table a new version so that each
// one is gathered, decoded and handed over: thousands of EIT subtables on
// one demultiplexer, sections up to the largest size, tables of up to 256
// sections. The time per packet (ns_per_packet) should stay flat as the
// count or the size grows. The heap holds what is attached: heap_per_subtable
// is what one EIT subtable costs once set up, and heap_growth, the change
// over the timed loop, stays at zero.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <vector>

#include "support/families.h"

namespace {

using tabrix::test::Families;

size_t heap() { return mallinfo2().uordblks; }

// A handle for the generators' messages (there are none on these tables).
tabrix_t* quiet() {
    static tabrix_t* h = tabrix_new(nullptr, TABRIX_MSG_NONE);
    return h;
}

std::vector<uint8_t> packets(tabrix_packetizer_t& pz, tabrix_psi_section_t* sections) {
    size_t n = 0;
    uint8_t* p = tabrix_packetize_alloc(&pz, sections, &n);
    std::vector<uint8_t> ts(p, p + n * 188);
    std::free(p);
    tabrix_DeletePSISections(sections);
    return ts;
}

// One EIT present/following section for a service: one event whose short
// event descriptor pads the section to about `size` bytes.
tabrix_psi_section_t* eit(uint16_t service, uint8_t version, size_t size) {
    tabrix_eit_t* t = tabrix_eit_new(0x4e, service, version, true, 1, 1, 0, 0x4e);
    tabrix_eit_event_t* e = tabrix_eit_event_add(t, uint16_t(service + 1), 0xe4d3123000ull, 0x013000, 4, false, 0);
    uint8_t body[255] = {};
    for (size_t left = size > 40 ? size - 40 : 0; left > 0;) {
        const uint8_t n = uint8_t(left > 257 ? 255 : left > 2 ? left - 2 : 0);
        tabrix_eit_event_descriptor_add(e, 0x4d, n, body);
        left -= left > 257 ? 257 : left;
    }
    tabrix_psi_section_t* s = tabrix_eit_sections_generate(quiet(), t, 0x4e);
    tabrix_eit_delete(t);
    return s;
}

void finish(benchmark::State& state, size_t packet_count, size_t section_count, size_t before, size_t after) {
    state.counters["ns_per_packet"] = benchmark::Counter(double(packet_count) * double(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_section"] = benchmark::Counter(double(section_count) * double(state.iterations()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["heap_growth"] = double(after) - double(before);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(packet_count));
}

// n EIT subtables on one demultiplexer, attached by its new-subtable
// callback; the stream carries each service's EIT in two versions in turn.
void BM_EitSubtables(benchmark::State& state) {
    const unsigned n = unsigned(state.range(0));
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x12);
    std::vector<uint8_t> ts;
    for (uint8_t version : {0, 1})
        for (unsigned s = 0; s < n; ++s) {
            const std::vector<uint8_t> p = packets(pz, eit(uint16_t(s * 7919u % 65536u), version, 120));
            ts.insert(ts.end(), p.begin(), p.end());
        }
    const size_t start = heap();
    size_t delivered = 0;
    {
        Families all([&](const tabrix::test::Delivery&) { ++delivered; });
        all.push(ts.data(), ts.size());  // attaches every subtable
        const size_t before = heap();
        state.counters["heap_per_subtable"] = double(before - start) / double(n);
        for (auto _ : state) all.push(ts.data(), ts.size());
        finish(state, ts.size() / 188, 2 * n, before, heap());
        state.counters["subtables"] = double(all.subtables());
    }
    if (delivered < ts.size() / 188) state.SkipWithError("tables were not delivered");
}
BENCHMARK(BM_EitSubtables)->Arg(1)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One EIT subtable whose sections are about `size` bytes (4094 is the
// largest an EIT generator writes), two versions in turn.
void BM_SectionSize(benchmark::State& state) {
    const size_t size = size_t(state.range(0));
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x12);
    std::vector<uint8_t> ts = packets(pz, eit(1, 0, size));
    const std::vector<uint8_t> second = packets(pz, eit(1, 1, size));
    ts.insert(ts.end(), second.begin(), second.end());
    Families all;
    all.push(ts.data(), ts.size());
    const size_t before = heap();
    for (auto _ : state) all.push(ts.data(), ts.size());
    finish(state, ts.size() / 188, 2, before, heap());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(ts.size()));
}
BENCHMARK(BM_SectionSize)->Arg(180)->Arg(1024)->Arg(4094)->Unit(benchmark::kMicrosecond);

// An SDT of k full 1024-byte sections (four services of 207 bytes each),
// two versions in turn: a table of 256 sections costs per packet what a
// table of one does.
void BM_SectionsPerTable(benchmark::State& state) {
    const unsigned k = unsigned(state.range(0));
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x11);
    std::vector<uint8_t> ts;
    size_t sections = 0;
    for (uint8_t version : {0, 1}) {
        tabrix_sdt_t* t = tabrix_sdt_new(0x42, 1, version, true, 1);
        const uint8_t body[200] = {};
        for (unsigned s = 0; s < 4 * k; ++s)
            tabrix_sdt_service_descriptor_add(tabrix_sdt_service_add(t, uint16_t(s), false, true, 4, false), 0x48,
                                              200, body);
        tabrix_psi_section_t* list = tabrix_sdt_sections_generate(quiet(), t);
        tabrix_sdt_delete(t);
        for (const tabrix_psi_section_t* s = list; s; s = s->p_next) ++sections;
        const std::vector<uint8_t> p = packets(pz, list);
        ts.insert(ts.end(), p.begin(), p.end());
    }
    size_t delivered = 0;
    Families all([&](const tabrix::test::Delivery&) { ++delivered; });
    all.push(ts.data(), ts.size());
    const size_t before = heap();
    for (auto _ : state) all.push(ts.data(), ts.size());
    finish(state, ts.size() / 188, sections, before, heap());
    state.counters["sections"] = double(sections / 2);
    if (sections != 2 * k || delivered < 2) state.SkipWithError("not the table asked for");
}
BENCHMARK(BM_SectionsPerTable)->Arg(1)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A PAT of k sections on its own decoder, two versions in turn: full
// sections of 253 programs, or (small) sections of one program each, about
// eleven to a packet.
void drop_pat(void* count, tabrix_pat_t* t) {
    ++*static_cast<size_t*>(count);
    tabrix_pat_delete(t);
}
void BM_PatSections(benchmark::State& state, int per_section) {
    const unsigned k = unsigned(state.range(0));
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x00);
    std::vector<uint8_t> ts;
    for (uint8_t version : {0, 1}) {
        tabrix_pat_t* t = tabrix_pat_new(1, version, true);
        // (linked here in order: appending one by one walks the list)
        tabrix_pat_program_t** link = &t->p_first_program;
        for (unsigned p = 0; p < unsigned(per_section) * k; ++p) {
            auto* e = static_cast<tabrix_pat_program_t*>(std::calloc(1, sizeof(tabrix_pat_program_t)));
            e->i_number = uint16_t(p + 1);
            e->i_pid = uint16_t(0x20 + p % 0x1000);
            *link = e;
            link = &e->p_next;
        }
        const std::vector<uint8_t> p = packets(pz, tabrix_pat_sections_generate(quiet(), t, per_section));
        tabrix_pat_delete(t);
        ts.insert(ts.end(), p.begin(), p.end());
    }
    size_t delivered = 0;
    tabrix_t* h = tabrix_new(nullptr, TABRIX_MSG_NONE);
    tabrix_pat_attach(h, &drop_pat, &delivered);
    for (size_t i = 0; i < ts.size(); i += 188) tabrix_packet_push(h, &ts[i]);
    const size_t before = heap();
    for (auto _ : state)
        for (size_t i = 0; i < ts.size(); i += 188) tabrix_packet_push(h, &ts[i]);
    finish(state, ts.size() / 188, 2 * k, before, heap());
    tabrix_pat_detach(h);
    tabrix_delete(h);
    if (delivered < 2) state.SkipWithError("tables were not delivered");
}
BENCHMARK_CAPTURE(BM_PatSections, full, 253)->Arg(1)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PatSections, small, 1)->Arg(1)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A TOT whose descriptor loop holds n empty descriptors (2000 fill its
// largest section); every TOT is handed over, so each one is decoded.
void BM_DescriptorLoop(benchmark::State& state) {
    const unsigned n = unsigned(state.range(0));
    tabrix_tot_t* t = tabrix_tot_new(0x73, 0, 0, true, 0xe4d3123000ull);
    for (unsigned i = 0; i < n; ++i) tabrix_tot_descriptor_add(t, 0x80, 0, nullptr);
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x14);
    const std::vector<uint8_t> ts = packets(pz, tabrix_tot_sections_generate(quiet(), t));
    tabrix_tot_delete(t);
    size_t delivered = 0;
    Families all([&](const tabrix::test::Delivery&) { ++delivered; });
    all.push(ts.data(), ts.size());
    const size_t before = heap();
    for (auto _ : state) all.push(ts.data(), ts.size());
    finish(state, ts.size() / 188, 1, before, heap());
    state.counters["ns_per_descriptor"] = benchmark::Counter(double(n) * double(state.iterations()),
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (delivered < 2) state.SkipWithError("tables were not delivered");
}
BENCHMARK(BM_DescriptorLoop)->Arg(16)->Arg(256)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
