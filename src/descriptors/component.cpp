// component_descriptor, tag 0x50: stream_content, component_type,
// component_tag, language, then text to the end of the payload.
//
// The text is kept in the record's own block, after its fields, so that the
// one release of the descriptor frees it.
#include <tabrix/descriptors/component.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct Component {
    using record_t = tabrix_component_dr_t;
    static constexpr uint8_t tag = 0x50;
    static constexpr bool zero_filled = true;
    static constexpr size_t text_room = 255 - 6;

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<6>(d); }
    static size_t tail(const tabrix_descriptor_t& d) { return d.i_length - 6u; }
    static bool parse(Reader& r, record_t& x) {
        r.skip_bits(4);
        x.i_stream_content = uint8_t(r.bits(4));
        x.i_component_type = r.u8();
        x.i_component_tag = r.u8();
        r.copy(x.i_iso_639_code, 3);
        x.i_text_length = int32_t(r.remaining());
        x.p_text = x.i_text_length ? codec::tail_of(x) : nullptr;
        return !x.p_text || r.copy(x.p_text, size_t(x.i_text_length));
    }
    // The text written: what the caller gives, cut to what a descriptor holds.
    static size_t text_length(const record_t& x) {
        if (!x.p_text || x.i_text_length <= 0) return 0;
        return size_t(x.i_text_length) < text_room ? size_t(x.i_text_length) : text_room;
    }
    static size_t length(record_t& x) { return 6u + text_length(x); }
    static void write(Writer& w, const record_t& x) {
        w.ones(4).bits(4, x.i_stream_content).u8(x.i_component_type).u8(x.i_component_tag);
        w.bytes(x.i_iso_639_code, 3);
        if (text_length(x)) w.bytes(x.p_text, text_length(x));
    }
    // The copy carries its own text.
    static void duplicate(const record_t& x, tabrix_descriptor_t& d) { codec::duplicate_from_payload<Component>(x, d); }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(Component, Component)
