// CA_identifier_descriptor, tag 0x53: 16-bit CA_system_ids.
#include <tabrix/descriptors/ca_identifier.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Converts between a run of 2-byte identifiers and an array. The count is not sent, so parse()
// takes it from the payload length, while length() bounds it before write() loops on it.
struct CaIdentifier {
    using record_t = tabrix_ca_identifier_dr_t;
    static constexpr uint8_t tag = 0x53;
    static constexpr bool zero_filled = true;
    // 127 identifiers take 254 bytes, the most whole pairs that fit in 255.
    static constexpr uint8_t capacity = 127;

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<1>(d); }
    static bool parse(Reader& r, record_t& x) {
        // Rounds down, so an odd last byte is left unread: 5 bytes give 2 identifiers and 1 byte
        // gives none.
        x.i_number = uint8_t(r.remaining() / 2);
        for (unsigned i = 0; i < x.i_number; ++i) x.system[i].i_ca_system_id = r.u16();
        return true;
    }
    static size_t length(record_t& x) { return 2u * codec::lower(x.i_number, capacity); }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_number; ++i) w.u16(x.system[i].i_ca_system_id);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(CAIdentifier, CaIdentifier)
