// Records of decoded tables carved from shared runs: each stays a record of
// its own that can be kept, moved or released apart from the others.
#include <gtest/gtest.h>
#include <tabrix/descriptor.h>
#include <tabrix/psi.h>
#include <tabrix/tables/sdt.h>
#include <tabrix/tabrix.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "util/carve.h"

namespace {

struct Taken {
    unsigned char* p;
    size_t size;
    unsigned char fill;
};

// Records of many sizes, over several runs, hold what was written into
// them until each is released, in any order, some before the carver is
// gone and some after. (Under the sanitizers an overlap, a write past a
// record or a run never freed fails the test.)
TEST(Carver, RecordsAreDisjointAndOutliveTheirCarver) {
    std::mt19937 rng(7);
    for (size_t expected : {size_t(0), size_t(100), size_t(5000)}) {
        std::vector<Taken> taken;
        {
            tabrix::Carver c(expected);
            for (unsigned i = 0; i < 300; ++i) {
                const size_t size = 16 + rng() % 400;
                auto* p = static_cast<unsigned char*>(c.take(size));
                ASSERT_NE(p, nullptr);
                EXPECT_TRUE(tabrix::carve::carved(p));
                EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
                const auto fill = static_cast<unsigned char>(i);
                std::memset(p, fill, size);
                taken.push_back({p, size, fill});
            }
            std::shuffle(taken.begin(), taken.end(), rng);
            for (size_t i = 0; i < taken.size() / 2; ++i) tabrix::release(taken[i].p);
            taken.erase(taken.begin(), taken.begin() + long(taken.size() / 2));
        }
        for (const Taken& t : taken)
            EXPECT_TRUE(std::all_of(t.p, t.p + t.size, [&](unsigned char b) { return b == t.fill; }));
        for (const Taken& t : taken) tabrix::release(t.p);
    }
}

TEST(Carver, MallocedBlocksAreReleasedWithFree) {
    std::vector<void*> blocks;
    for (size_t size = 16; size < 3000; size += 8) {
        void* p = std::malloc(size);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(tabrix::carve::carved(p)) << size;
        blocks.push_back(p);
    }
    for (void* p : blocks) tabrix::release(p);
    tabrix::release(nullptr);
}

// A decoded SDT with `services` services of three descriptors each.
tabrix_sdt_t* decoded_sdt(uint16_t services = 3) {
    tabrix_t* h = tabrix_new(nullptr, TABRIX_MSG_NONE);
    tabrix_sdt_t* src = tabrix_sdt_new(0x42, 1, 3, true, 2);
    for (uint16_t id = 1; id <= services; ++id) {
        tabrix_sdt_service_t* s = tabrix_sdt_service_add(src, id, false, true, 4, false);
        for (uint8_t n = 0; n < 3; ++n) {
            const uint8_t body[] = {uint8_t(id), n, 0xab, 0xcd};
            tabrix_sdt_service_descriptor_add(s, uint8_t(0x80 + n), sizeof body, body);
        }
    }
    tabrix_psi_section_t* sections = tabrix_sdt_sections_generate(h, src);
    tabrix_sdt_t* out = tabrix_sdt_new(0x42, 1, 3, true, 2);
    tabrix_sdt_sections_decode(out, sections);
    tabrix_DeletePSISections(sections);
    tabrix_sdt_delete(src);
    tabrix_delete(h);
    return out;
}

// A caller takes one descriptor and one service out of a decoded table into
// lists of its own, next to records it made itself, and deletes the table:
// what it took keeps its bytes and is released with its new owner.
TEST(Carver, RecordsMovedOutOfADecodedTableOutliveIt) {
    tabrix_sdt_t* sdt = decoded_sdt();
    ASSERT_NE(sdt->p_first_service, nullptr);
    tabrix_sdt_service_t* first = sdt->p_first_service;
    tabrix_descriptor_t* taken = first->p_first_descriptor->p_next;
    first->p_first_descriptor->p_next = taken->p_next;
    taken->p_next = nullptr;
    tabrix_sdt_service_t* second = first->p_next;
    first->p_next = second->p_next;
    second->p_next = nullptr;

    const uint8_t own_body[] = {1, 2, 3};
    tabrix_descriptor_t* mine = tabrix_NewDescriptor(0x99, sizeof own_body, own_body);
    mine = tabrix_AddDescriptor(mine, taken);
    tabrix_sdt_t* kept = tabrix_sdt_new(0x42, 9, 0, true, 2);
    tabrix_sdt_service_add(kept, 77, false, false, 0, false);
    kept->p_first_service->p_next = second;
    tabrix_sdt_delete(sdt);

    ASSERT_EQ(taken->i_length, 4);
    EXPECT_EQ(taken->i_tag, 0x81);
    const uint8_t expected[] = {1, 1, 0xab, 0xcd};
    EXPECT_EQ(std::memcmp(taken->p_data, expected, 4), 0);
    EXPECT_EQ(second->i_service_id, 2);
    size_t descriptors = 0;
    for (const tabrix_descriptor_t* d = second->p_first_descriptor; d; d = d->p_next) ++descriptors;
    EXPECT_EQ(descriptors, 3u);
    tabrix_DeleteDescriptors(mine);
    tabrix_sdt_delete(kept);
}

// A caller-made descriptor record and body, two malloc'ed blocks, put in a
// decoded table's list, are released with the table.
TEST(Carver, CallerMadeRecordsInADecodedTableAreFreed) {
    tabrix_sdt_t* sdt = decoded_sdt();
    auto* d = static_cast<tabrix_descriptor_t*>(std::calloc(1, sizeof(tabrix_descriptor_t)));
    d->i_tag = 0x48;
    d->i_length = 2;
    d->p_data = static_cast<uint8_t*>(std::malloc(2));
    d->p_data[0] = d->p_data[1] = 0;
    tabrix_AddDescriptor(sdt->p_first_service->p_first_descriptor, d);
    tabrix_sdt_delete(sdt);
}

// Half of a decoded table's services go to another table, which another
// thread deletes while this one deletes the first: the records of each run
// are counted down from both threads at once. (A count that is not atomic
// loses a release now and then, which leaks a run or frees one twice.)
TEST(Carver, HalvesOfATableReleasedOnTwoThreads) {
    for (int round = 0; round < 500; ++round) {
        tabrix_sdt_t* sdt = decoded_sdt(40);
        tabrix_sdt_t* other = tabrix_sdt_new(0x42, 2, 0, true, 2);
        // Every other service moves, so that both halves span every run.
        tabrix_sdt_service_t** keep = &sdt->p_first_service;
        tabrix_sdt_service_t** move = &other->p_first_service;
        bool odd = false;
        for (tabrix_sdt_service_t* s = sdt->p_first_service; s;) {
            tabrix_sdt_service_t* next = s->p_next;
            s->p_next = nullptr;
            *(odd ? move : keep) = s;
            (odd ? move : keep) = &s->p_next;
            odd = !odd;
            s = next;
        }
        std::atomic<bool> ready{false}, go{false};
        std::thread t([&] {
            ready.store(true);
            while (!go.load()) {
            }
            tabrix_sdt_delete(other);
        });
        while (!ready.load()) {
        }
        go.store(true);
        tabrix_sdt_delete(sdt);
        t.join();
    }
}

}  // namespace
