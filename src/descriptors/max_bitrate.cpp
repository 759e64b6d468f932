// maximum_bitrate_descriptor, tag 0x0e: a 22-bit maximum_bitrate after two
// reserved bits.
#include <tabrix/descriptors/max_bitrate.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Translates a fixed 3-byte payload to and from one number. accept() insists on exactly 3 bytes,
// which are the 2 + 22 bits parse() reads, so parse() has no failure to report.
struct MaxBitrate {
    using record_t = tabrix_max_bitrate_dr_t;
    static constexpr uint8_t tag = 0x0e;

    static bool accept(const tabrix_descriptor_t& d) { return codec::exactly<3>(d); }
    static bool parse(Reader& r, record_t& x) {
        r.bits(2);
        x.i_max_bitrate = uint32_t(r.bits(22));
        return true;
    }
    static size_t length(record_t&) { return 3; }
    static void write(Writer& w, const record_t& x) { w.ones(2).bits(22, x.i_max_bitrate); }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(MaxBitrate, MaxBitrate)
