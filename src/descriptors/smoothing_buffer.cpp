// smoothing_buffer_descriptor, tag 0x10: sb_leak_rate and sb_size, each 22
// bits after two reserved bits.
#include <tabrix/descriptors/smoothing_buffer.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Decodes and writes a payload of two equal halves of 24 bits: parse consumes the 48 bits that
// accept lets through, and write lays them out in the same order, filling exactly the 6 bytes of
// length.
struct SmoothingBuffer {
    using record_t = tabrix_smoothing_buffer_dr_t;
    static constexpr uint8_t tag = 0x10;

    static bool accept(const tabrix_descriptor_t& d) { return codec::exactly<6>(d); }
    static bool parse(Reader& r, record_t& x) {
        // Read to move past the reserved bits; their value is dropped.
        r.bits(2);
        x.i_sb_leak_rate = uint32_t(r.bits(22));
        r.bits(2);
        x.i_sb_size = uint32_t(r.bits(22));
        return true;
    }
    static size_t length(record_t&) { return 6; }
    static void write(Writer& w, const record_t& x) {
        w.ones(2).bits(22, x.i_sb_leak_rate).ones(2).bits(22, x.i_sb_size);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(SmoothingBuffer, SmoothingBuffer)
