// Reading a transport stream from a file or standard input.
//
// Packets are found by their sync bytes: the reader locks onto a position
// where a 0x47 repeats every 188, 192 (M2TS: a 4-byte header before each
// packet) or 204 bytes (16 parity bytes after each packet), and hands over
// the 188 bytes that start at each sync byte. When the expected sync byte is
// missing it counts a sync loss and searches again, byte by byte, for the
// next position that repeats. Memory: one fixed buffer, whatever the input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tdump {

struct InputStats {
    uint64_t bytes = 0;        // bytes read
    uint64_t packets = 0;      // 188-byte packets handed over
    uint64_t skipped = 0;      // bytes outside any packet (garbage, resync)
    uint64_t sync_losses = 0;  // times the expected sync byte was missing
    unsigned packet_size = 0;  // 188, 192 or 204 (the last one locked on)
};

enum class InputResult {
    ok,
    read_error,  // error names the reason
    empty,       // no byte at all
    not_ts,      // no repeating sync byte in the first megabyte
    truncated,   // the last packet stops before its 188th byte
};

class TsInput {
public:
    TsInput() = default;
    ~TsInput();
    TsInput(const TsInput&) = delete;
    TsInput& operator=(const TsInput&) = delete;

    // Opens a file, or standard input for "-". False with a reason in error.
    bool open(const std::string& path, std::string& error);
    // Size of a regular file, 0 when unknown (pipe, terminal).
    uint64_t size() const { return size_; }

    // Reads to the end, calling on_packet for every packet and on_progress
    // with the bytes read so far after every read.
    InputResult run(const std::function<void(const uint8_t*)>& on_packet,
                    const std::function<void(uint64_t)>& on_progress, std::string& error);
    const InputStats& stats() const { return stats_; }
    // Makes run() stop, as at the end, after that many packets (0: none).
    void stop_after(uint64_t packets) { limit_ = packets; }

private:
    // Reads more bytes behind the ones not yet consumed; false at the end.
    bool fill(std::string& error, bool& failed);

    int fd_ = -1;
    bool own_fd_ = false;
    uint64_t size_ = 0;
    std::string buf_;
    size_t begin_ = 0, end_ = 0;
    bool eof_ = false;
    InputStats stats_;
    uint64_t limit_ = 0;
};

}  // namespace tdump
