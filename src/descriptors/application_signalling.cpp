// application_signalling_descriptor, tag 0x6f: three-byte entries of a
// reserved bit, a 15-bit application_type, three reserved bits and a 5-bit
// AIT_version_number.
#include <tabrix/descriptors/application_signalling.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Converts between a run of 3-byte entries and an array of records. No count is sent: parse()
// derives it from the payload length, which accept() has already found to be a multiple of three.
// In the other direction length() bounds the count before write() loops on it.
struct ApplicationSignalling {
    using record_t = tabrix_application_signalling_dr_t;
    static constexpr uint8_t tag = 0x6f;
    static constexpr bool zero_filled = true;
    // 85 entries of 3 bytes fill the 255 bytes that an 8-bit length can express.
    static constexpr uint8_t capacity = 85;

    // An empty payload passes too and gives a record with no entries.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length % 3 == 0; }
    static bool parse(Reader& r, record_t& x) {
        // A 6-byte payload gives 2 entries. The division leaves no remainder after accept(), so
        // the loop cannot run past the payload and parse() needs no check at its end.
        x.i_entries_number = uint8_t(r.remaining() / 3);
        for (unsigned i = 0; i < x.i_entries_number; ++i) {
            r.skip_bits(1);
            x.entry[i].i_application_type = uint16_t(r.bits(15));
            r.skip_bits(3);
            x.entry[i].i_ait_version_number = uint8_t(r.bits(5));
        }
        return true;
    }
    static size_t length(record_t& x) { return 3u * codec::lower(x.i_entries_number, capacity); }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_entries_number; ++i)
            w.ones(1).bits(15, x.entry[i].i_application_type).ones(3).bits(5, x.entry[i].i_ait_version_number);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(ApplicationSignalling, ApplicationSignalling)
