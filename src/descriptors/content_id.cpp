// content_identifier_descriptor, tag 0x76: CRID entries, each carried in the
// descriptor (location 0) or by a 16-bit reference (location 1).
#include <tabrix/descriptors/content_id.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct ContentId {
    using record_t = tabrix_content_id_dr_t;
    static constexpr uint8_t tag = 0x76;
    static constexpr unsigned capacity = 127;  // 127 empty CRIDs of 2 bytes fill 254
    static constexpr unsigned crid_max = sizeof(tabrix_crid_entry_t::i_crid_bytes) - 1;

    static bool accept(const tabrix_descriptor_t&) { return true; }
    static bool parse(Reader& r, record_t& x) {
        x.i_number_of_entries = 0;
        while (!r.empty() && x.i_number_of_entries < capacity) {
            tabrix_crid_entry_t& e = x.entry[x.i_number_of_entries];
            e.i_crid_type = uint8_t(r.bits(6));
            e.i_crid_location = uint8_t(r.bits(2));
            if (e.i_crid_location == 0) {
                // At most 253 bytes follow a type and a length in 255: a
                // longer CRID runs past the payload like any cut entry.
                const size_t crid_length = r.u8();
                if (crid_length > crid_max || !r.copy(e.i_crid_bytes, crid_length)) break;
                e.i_crid_bytes[crid_length] = 0;
            } else if (e.i_crid_location == 1) {
                e.i_crid_ref = r.u16();
            } else {
                return false;
            }
            // An entry cut short by the end of the payload ends the list.
            if (r.overrun()) break;
            ++x.i_number_of_entries;
        }
        return true;
    }
};

}  // namespace

TABRIX_CODEC_DECODER(ContentId, ContentId)
