#include "util/carve.h"

#include <algorithm>
#include <new>

namespace tabrix {
namespace {
// While a carver cuts records from a run, the run's count holds this bias
// plus the records released so far (as a negative); leaving the run takes
// away the bias less the records carved, so that the count is then the
// number of records still alive.
constexpr size_t kBias = size_t(1) << (sizeof(size_t) * 8 - 2);

// Runs: sized to what the decode still expects, at least 256 bytes and at
// most 984, which with the run's header is the largest request the C
// library serves from its small-block bins (the same once the estimate is
// used up).
constexpr size_t kSmallestRun = 256;
constexpr size_t kLargestRun = 984;
constexpr size_t kPlainRun = 984;
}  // namespace

void carve::drop(Run* r, size_t count) {
    if (r->live.fetch_sub(count, std::memory_order_acq_rel) == count) std::free(r);
}

bool Carver::refill(size_t need) {
    leave();
    size_t room = expected_ ? std::clamp(expected_, kSmallestRun, kLargestRun) : kPlainRun;
    room = std::max(room, need);
    void* block = std::malloc(sizeof(carve::Run) + room);
    if (!block) return false;
    run_ = new (block) carve::Run{kBias};
    next_ = reinterpret_cast<char*>(run_ + 1);
    end_ = next_ + room;
    TABRIX_POISON(next_, room);
    expected_ = expected_ > room ? expected_ - room : 0;
    return true;
}

void Carver::leave() {
    if (!run_) return;
    TABRIX_POISON(next_, size_t(end_ - next_));
    carve::drop(run_, kBias - carved_);
    run_ = nullptr;
    next_ = end_ = nullptr;
    carved_ = 0;
}

}  // namespace tabrix
