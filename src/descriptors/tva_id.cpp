// TVA_id_descriptor, tag 0x75: three-byte entries of a 16-bit TVA_id, five
// reserved bits and a 3-bit running_status.
#include <tabrix/descriptors/tva_id.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Converts between a payload of three-byte entries and an array of ids with their status. The
// count is the payload length divided by 3, so accept lets in multiples of 3, among them 0, which
// gives an empty list.
struct TvaId {
    using record_t = tabrix_tva_id_dr_t;
    static constexpr uint8_t tag = 0x75;
    static constexpr bool zero_filled = true;
    // 85 entries of 3 bytes make 255, the most a one-byte length can state.
    static constexpr uint8_t capacity = 85;

    static bool accept(const tabrix_descriptor_t& d) { return d.i_length % 3 == 0; }
    static bool parse(Reader& r, record_t& x) {
        x.i_ids_number = uint8_t(r.remaining() / 3);
        for (unsigned i = 0; i < x.i_ids_number; ++i) {
            x.id[i].i_tva_id = r.u16();
            r.skip_bits(5);
            x.id[i].i_running_status = uint8_t(r.bits(3));
        }
        return true;
    }
    // Has to run before write, which loops on the count that is capped here.
    static size_t length(record_t& x) { return 3u * codec::lower(x.i_ids_number, capacity); }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_ids_number; ++i) w.u16(x.id[i].i_tva_id).ones(5).bits(3, x.id[i].i_running_status);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(TVAId, TvaId)
