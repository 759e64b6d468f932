// short_event_descriptor, tag 0x4d: language, then the event name and the
// text, each behind its length byte.
#include <tabrix/descriptors/short_event.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct ShortEvent {
    using record_t = tabrix_short_event_dr_t;
    static constexpr uint8_t tag = 0x4d;

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<5>(d); }
    // The name must leave room for the text length byte, and the text must
    // end within the payload.
    static bool parse(Reader& r, record_t& x) {
        r.copy(x.i_iso_639_code, 3);
        x.i_event_name_length = r.u8();
        if (!r.has(size_t(x.i_event_name_length) + 1)) return false;
        r.copy(x.i_event_name, size_t(x.i_event_name_length));
        x.i_text_length = r.u8();
        return r.copy(x.i_text, size_t(x.i_text_length));
    }
    static size_t length(record_t& x) { return 5u + uint8_t(x.i_event_name_length) + uint8_t(x.i_text_length); }
    static void write(Writer& w, const record_t& x) {
        const uint8_t name = uint8_t(x.i_event_name_length), text = uint8_t(x.i_text_length);
        w.bytes(x.i_iso_639_code, 3).u8(name).bytes(x.i_event_name, name).u8(text).bytes(x.i_text, text);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(ShortEvent, ShortEvent)
