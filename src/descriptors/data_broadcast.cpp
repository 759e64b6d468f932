// data_broadcast_descriptor, tag 0x64: data_broadcast_id, component_tag,
// the selector behind its length byte, a language code, then the text
// behind its length byte.
#include <tabrix/descriptors/data_broadcast.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct DataBroadcast {
    using record_t = tabrix_data_broadcast_dr_t;
    static constexpr uint8_t tag = 0x64;
    static constexpr bool zero_filled = true;
    static constexpr uint8_t room = 247;  // what the fixed 8 bytes leave

    // A length of at most 247 that r holds: copied into bytes.
    static bool read_sized(Reader& r, uint8_t& n, uint8_t (&bytes)[room]) {
        n = r.u8();
        return r.ok() && n <= room && r.copy(bytes, n);
    }
    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<8>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.i_data_broadcast_id = r.u16();
        x.i_component_tag = r.u8();
        return read_sized(r, x.i_selector_length, x.i_selector) && r.copy(x.i_iso_639_code, 3) &&
               read_sized(r, x.i_text_length, x.i_text);
    }
    static size_t length(record_t& x) {
        return 8u + codec::lower(x.i_selector_length, room) + codec::lower(x.i_text_length, room);
    }
    static void write(Writer& w, const record_t& x) {
        w.u16(x.i_data_broadcast_id).u8(x.i_component_tag);
        w.u8(x.i_selector_length).bytes(x.i_selector, x.i_selector_length);
        w.bytes(x.i_iso_639_code, 3);
        w.u8(x.i_text_length).bytes(x.i_text, x.i_text_length);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(DataBroadcast, DataBroadcast)
