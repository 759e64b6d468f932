// A progress bar on standard error, for long inputs read from a file.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace tdump {

class Progress {
public:
    // Shown only when enabled, err is a terminal and total is at least
    // kMinBytes.
    Progress(std::FILE* err, uint64_t total, bool enabled);
    // Redraws (at most ten times a second) for the bytes read so far.
    void update(uint64_t done);
    // Erases the bar, so that other output can go to the terminal.
    void hide();
    // Erases the bar for good.
    void finish();
    bool active() const { return active_; }

    static constexpr uint64_t kMinBytes = uint64_t(4) << 20;

private:
    std::FILE* err_;
    uint64_t total_;
    bool active_;
    bool shown_ = false;
    int last_permille_ = -1;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace tdump
