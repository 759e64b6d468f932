// local_time_offset_descriptor, tag 0x58: 13-byte entries of country, region,
// polarity, offset, time of change and next offset.
#include <tabrix/descriptors/local_time_offset.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Translates between the payload and an array of 13-byte entries. parse() takes whole entries
// until the bytes or the array run out, and length() lowers the record's count to the same
// capacity before write() loops over it.
struct LocalTimeOffset {
    using record_t = tabrix_local_time_offset_dr_t;
    static constexpr uint8_t tag = 0x58;
    // 19 entries take 247 bytes, and a 20th would pass the 255 that a one-byte length can express.
    static constexpr uint8_t capacity = 19;

    static bool accept(const tabrix_descriptor_t&) { return true; }
    static bool parse(Reader& r, record_t& x) {
        x.i_local_time_offsets_number = 0;
        // A tail shorter than an entry is ignored, not refused: 30 bytes give two entries and
        // leave 4 unread. This is why accept() can take every length.
        while (r.has(13) && x.i_local_time_offsets_number < capacity) {
            tabrix_local_time_offset_t& e = x.local_time_offset[x.i_local_time_offsets_number++];
            r.copy(e.i_country_code, 3);
            e.i_country_region_id = uint8_t(r.bits(6));
            r.skip_bits(1);
            e.i_local_time_offset_polarity = uint8_t(r.bits(1));
            e.i_local_time_offset = r.u16();
            e.i_time_of_change = r.u40();
            e.i_next_time_offset = r.u16();
        }
        return true;
    }
    static size_t length(record_t& x) { return 13u * codec::lower(x.i_local_time_offsets_number, capacity); }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_local_time_offsets_number; ++i) {
            const tabrix_local_time_offset_t& e = x.local_time_offset[i];
            w.bytes(e.i_country_code, 3).bits(6, e.i_country_region_id).ones(1).bits(1, e.i_local_time_offset_polarity);
            w.u16(e.i_local_time_offset).u40(e.i_time_of_change).u16(e.i_next_time_offset);
        }
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(LocalTimeOffset, LocalTimeOffset)
