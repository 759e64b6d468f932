// The progress bar.
#include "progress.h"

#include <unistd.h>

namespace tdump {

Progress::Progress(std::FILE* err, uint64_t total, bool enabled)
    : err_(err), total_(total), active_(enabled && total >= kMinBytes && isatty(fileno(err))) {}

void Progress::update(uint64_t done) {
    if (!active_) return;
    const auto now = std::chrono::steady_clock::now();
    // The clamp keeps the bar at 100% if more bytes arrive than the size taken at the start. With
    // 1,500,000 of 4,194,304 bytes this gives 357, drawn as 14 of 40 marks and 35.7%.
    const int permille = int(done >= total_ ? 1000 : done * 1000 / total_);
    // The 100 ms limit counts from the last drawing and holds only while the bar is visible, so it
    // comes back at once after hide().
    if (permille == last_permille_ || (shown_ && now - last_ < std::chrono::milliseconds(100))) return;
    last_permille_ = permille;
    last_ = now;
    constexpr int kWidth = 40;
    const int fill = permille * kWidth / 1000;
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i) bar[i] = i < fill ? '#' : '.';
    bar[kWidth] = '\0';
    std::fprintf(err_, "\r[%s] %3d.%d%%  %.1f/%.1f MB", bar, permille / 10, permille % 10, double(done) / 1e6,
                 double(total_) / 1e6);
    std::fflush(err_);
    shown_ = true;
}

void Progress::hide() {
    if (!shown_) return;
    std::fputs("\r\033[K", err_);
    std::fflush(err_);
    shown_ = false;
    // No permille equals -1, so the next update() redraws even without progress.
    last_permille_ = -1;
}

void Progress::finish() {
    hide();
    active_ = false;
}

}  // namespace tdump
