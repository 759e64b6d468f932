// Reading a transport stream: sync-byte lock, packet sizes, resync.
#include "input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tdump {

namespace {

constexpr size_t kBuffer = size_t(1) << 20;
constexpr unsigned kSizes[] = {188, 192, 204};
constexpr unsigned kLargest = 204;
// A lock needs this many further sync bytes, one packet apart (fewer only
// where the input ends first).
constexpr int kConfirm = 3;
// The first lock must be found within this many bytes.
constexpr uint64_t kProbe = uint64_t(1) << 20;
constexpr size_t kPacket = 188;

}  // namespace

TsInput::~TsInput() {
    if (own_fd_ && fd_ >= 0) ::close(fd_);
}

bool TsInput::open(const std::string& path, std::string& error) {
    if (path == "-") {
        fd_ = 0;
        own_fd_ = false;
    } else {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            error = std::strerror(errno);
            return false;
        }
        own_fd_ = true;
    }
    struct stat st {};
    if (fstat(fd_, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = "is a directory";
            return false;
        }
        if (S_ISREG(st.st_mode)) size_ = uint64_t(st.st_size);
    }
    return true;
}

bool TsInput::fill(std::string& error, bool& failed) {
    failed = false;
    if (begin_ > 0) {
        std::memmove(buf_.data(), buf_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    for (;;) {
        const ssize_t r = ::read(fd_, buf_.data() + end_, buf_.size() - end_);
        if (r > 0) {
            end_ += size_t(r);
            stats_.bytes += uint64_t(r);
            return true;
        }
        if (r == 0) {
            eof_ = true;
            return false;
        }
        if (errno == EINTR) continue;
        error = std::strerror(errno);
        failed = true;
        return false;
    }
}

InputResult TsInput::run(const std::function<void(const uint8_t*)>& on_packet,
                         const std::function<void(uint64_t)>& on_progress, std::string& error) {
    buf_.assign(kBuffer, '\0');
    bool locked = false, ever_locked = false;
    unsigned size = 0;
    const auto* b = reinterpret_cast<const uint8_t*>(buf_.data());

    // The packet size for a lock at p, 0 when there is none there, -1 when
    // more bytes are needed to decide.
    auto try_lock = [&](size_t p) -> int {
        for (unsigned s : kSizes) {
            int confirmed = 0;
            bool ok = true;
            for (int k = 1; k <= kConfirm; ++k) {
                const size_t q = p + size_t(k) * s;
                if (q >= end_) {
                    if (!eof_) return -1;
                    break;
                }
                if (b[q] != 0x47) {
                    ok = false;
                    break;
                }
                ++confirmed;
            }
            if (!ok) continue;
            if (confirmed == kConfirm) return int(s);
            // The input ends within the confirmation window: one further
            // sync byte, or exactly one packet left, will do.
            if (p + kPacket > end_) continue;
            if (confirmed >= 1 || end_ - p == kPacket || end_ - p == s) return int(s);
        }
        return 0;
    };

    bool failed = false;
    for (;;) {
        const size_t avail = end_ - begin_;
        // Locked, a packet and the look-ahead of a possible resync within it.
        const size_t want = (locked ? size + 1 : 0) + (kConfirm + 1) * kLargest;
        if (avail < want && !eof_) {
            fill(error, failed);
            if (failed) return InputResult::read_error;
            on_progress(stats_.bytes);
            continue;
        }
        if (avail == 0) break;
        if (locked) {
            if (b[begin_] == 0x47) {
                if (avail < kPacket) {
                    error = "truncated last packet (" + std::to_string(avail) + " of 188 bytes at offset " +
                            std::to_string(stats_.bytes - avail) + ")";
                    return InputResult::truncated;
                }
                // The next sync byte is missing: when a lock starts inside
                // this packet, the packet is a truncated one; skip it.
                if (avail > size && b[begin_ + size] != 0x47) {
                    int verdict = 0;
                    size_t q = begin_ + 1;
                    for (; q < begin_ + size; ++q) {
                        if (b[q] != 0x47) continue;
                        verdict = try_lock(q);
                        if (verdict != 0) break;
                    }
                    if (verdict > 0) {
                        stats_.skipped += q - begin_;
                        ++stats_.sync_losses;
                        begin_ = q;
                        size = unsigned(verdict);
                        stats_.packet_size = size;
                        continue;
                    }
                }
                on_packet(b + begin_);
                ++stats_.packets;
                if (limit_ && stats_.packets >= limit_) return InputResult::ok;
                begin_ += avail < size ? avail : size;
                continue;
            }
            locked = false;
            ++stats_.sync_losses;
            continue;
        }
        if (!ever_locked && stats_.skipped >= kProbe) break;
        size_t p = begin_;
        int verdict = 0;
        for (; p < end_; ++p) {
            if (b[p] != 0x47) continue;
            verdict = try_lock(p);
            if (verdict != 0) break;
        }
        stats_.skipped += p - begin_;
        begin_ = p;
        if (verdict > 0) {
            locked = ever_locked = true;
            size = unsigned(verdict);
            stats_.packet_size = size;
            continue;
        }
        if (eof_ && p >= end_) break;
        fill(error, failed);  // more bytes to decide at p, or to search on
        if (failed) return InputResult::read_error;
        on_progress(stats_.bytes);
    }
    if (!ever_locked) {
        if (stats_.bytes == 0) {
            error = "empty input";
            return InputResult::empty;
        }
        error = "not an MPEG transport stream (no repeating sync byte)";
        return InputResult::not_ts;
    }
    return InputResult::ok;
}

}  // namespace tdump
