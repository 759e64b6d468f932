// logical_channel_number descriptor, tag 0x83: 4-byte entries of a service
// id, a visibility flag and a 10-bit channel number.
#include <tabrix/descriptors/lcn.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Translates between the payload and an array of 4-byte entries whose count is not stored on the
// wire but follows from the payload length. length() lowers the count in the record to 63, and
// write() loops over that count without a check of its own, so length() has to run first.
struct Lcn {
    using record_t = tabrix_lcn_dr_t;
    static constexpr uint8_t tag = 0x83;
    static constexpr uint8_t fits = 63;  // 63 entries fill 252 payload bytes

    // An empty payload passes and gives zero entries; 6 bytes would leave half an entry and are
    // refused.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length % 4 == 0; }
    static bool parse(Reader& r, record_t& x) {
        x.i_number_of_entries = uint8_t(r.remaining() / 4);
        for (unsigned i = 0; i < x.i_number_of_entries; ++i) {
            tabrix_lcn_entry_t& e = x.entry[i];
            e.i_service_id = r.u16();
            e.b_visible_service_flag = r.flag();
            r.skip_bits(5);
            e.i_logical_channel_number = uint16_t(r.bits(10));
        }
        return true;
    }
    static size_t length(record_t& x) { return 4u * codec::lower(x.i_number_of_entries, fits); }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_number_of_entries; ++i) {
            const tabrix_lcn_entry_t& e = x.entry[i];
            w.u16(e.i_service_id).flag(e.b_visible_service_flag != 0).bits(5, 0).bits(10, e.i_logical_channel_number);
        }
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(LCN, Lcn)
