// Records of a decoded table carved from shared runs.
//
// Decoding a table makes one record per item and per descriptor, and a probe
// releases the whole table soon after: one malloc and one free per record
// was most of the cost of decoding. A Carver, which lives for one decode
// call, takes runs of up to 1 KiB from malloc and cuts its records out of
// them. Every record it hands out starts 8 bytes past a multiple of 16,
// which no malloc'ed block of 16 bytes or more can start at (its alignment
// must suit any type of that size), and the word before it points at its
// run. release() therefore tells the two kinds apart: a malloc'ed record
// (made by an add function, or by the caller) is freed, a carved one counts
// down its run, which is freed with its last record. The count is atomic:
// records of one table may be moved into lists that other threads release.
//
// Records stay independent of each other: a caller may keep or move any of
// them and release the rest; the run lives as long as one of them does.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define TABRIX_CARVE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TABRIX_CARVE_ASAN 1
#endif
#endif
#ifdef TABRIX_CARVE_ASAN
#include <sanitizer/asan_interface.h>
#define TABRIX_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TABRIX_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TABRIX_POISON(p, n) ((void)(p), (void)(n))
#define TABRIX_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace tabrix {

namespace carve {
// Where malloc's alignment is less than 16 nothing is carved.
inline constexpr bool enabled = alignof(std::max_align_t) >= 16;

struct alignas(16) Run {
    std::atomic<size_t> live;
};
static_assert(sizeof(Run) == 16);

inline bool carved(const void* p) { return enabled && (reinterpret_cast<uintptr_t>(p) & 15u) == 8u; }

inline Run* run_of(const void* p) {
    Run* r;
    std::memcpy(&r, static_cast<const char*>(p) - sizeof(Run*), sizeof r);
    return r;
}

void drop(Run* r, size_t count);
}  // namespace carve

// Releases records made by a Carver or by malloc (nothing for null), one
// after the other: a stretch of records from the same run (the items and
// descriptors of one table, released in list order) counts the run down
// once.
class Releaser {
public:
    Releaser() = default;
    Releaser(const Releaser&) = delete;
    Releaser& operator=(const Releaser&) = delete;
    ~Releaser() { flush(); }

    void operator()(void* p) {
        if (!carve::carved(p)) {
            std::free(p);
            return;
        }
        carve::Run* r = carve::run_of(p);
        TABRIX_POISON(static_cast<char*>(p) - sizeof(carve::Run*), sizeof(carve::Run*));
        if (r != run_) {
            flush();
            run_ = r;
        }
        ++count_;
    }

private:
    void flush() {
        if (run_) carve::drop(run_, count_);
        run_ = nullptr;
        count_ = 0;
    }

    carve::Run* run_ = nullptr;
    size_t count_ = 0;
};

// One record.
inline void release(void* p) {
    Releaser r;
    r(p);
}

class Carver {
public:
    // wire_bytes: the bytes the decode reads its records from, a hint for
    // the size of the runs (0 when unknown). The records of items and
    // descriptors take about four times their bytes on the wire.
    explicit Carver(size_t wire_bytes = 0) : expected_(4 * wire_bytes) {}
    Carver(const Carver&) = delete;
    Carver& operator=(const Carver&) = delete;
    ~Carver() { leave(); }

    // size bytes for a record (aligned for any record type), uninitialised;
    // null on out of memory.
    void* take(size_t size) {
        if (!carve::enabled) return std::malloc(size);
        const size_t need = (sizeof(carve::Run*) + size + 15u) & ~size_t(15);
        if (size_t(end_ - next_) < need && !refill(need)) return nullptr;
        char* block = next_;
        next_ += need;
        ++carved_;
        TABRIX_UNPOISON(block, sizeof(carve::Run*) + size);
        std::memcpy(block, &run_, sizeof run_);
        return block + sizeof(carve::Run*);
    }

private:
    bool refill(size_t need);
    void leave();

    size_t expected_;
    carve::Run* run_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
    size_t carved_ = 0;
};

// A record of type T from the carver, or from malloc when there is none.
template <class T>
T* take_record(Carver* c, size_t size = sizeof(T)) {
    static_assert(sizeof(T) >= 16 && alignof(T) <= 8, "a carved record must not look like a malloc'ed block");
    return static_cast<T*>(c ? c->take(size) : std::malloc(size));
}

}  // namespace tabrix
