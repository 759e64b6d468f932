// extended_event_descriptor, tag 0x4e: descriptor numbers, language, a loop
// of items (description and item text, each behind its length byte) behind
// length_of_items, then the text behind its length byte.
//
// The record points into its own buffer: a decoded record, and the copy a
// generator attaches, keep the descriptions, items and text there in wire
// order.
#include <tabrix/descriptors/extended_event.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct ExtendedEvent {
    using record_t = tabrix_extended_event_dr_t;
    static constexpr uint8_t tag = 0x4e;
    static constexpr int capacity = 126;

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<6>(d); }
    // Items or a text that pass their loop or the payload refuse the
    // descriptor.
    static bool parse(Reader& r, record_t& x) {
        x.i_descriptor_number = uint8_t(r.bits(4));
        x.i_last_descriptor_number = uint8_t(r.bits(4));
        r.copy(x.i_iso_639_code, 3);
        const uint8_t length_of_items = r.u8();
        if (!r.has(size_t(length_of_items) + 1)) return false;
        Reader items = r.sub(length_of_items);
        Writer buffer(x.i_buffer, sizeof x.i_buffer);
        auto keep = [&](Reader& from, uint8_t& length) -> uint8_t* {
            length = from.u8();
            uint8_t* at = buffer.pos();
            const uint8_t* bytes = from.bytes(length);
            if (bytes) buffer.bytes(bytes, length);
            return at;
        };
        int n = 0;
        for (; !items.empty() && n < capacity; ++n) {
            x.p_item_description[n] = keep(items, x.i_item_description_length[n]);
            x.p_item[n] = keep(items, x.i_item_length[n]);
        }
        x.i_entry_count = n;
        uint8_t text_length = 0;
        x.p_text = keep(r, text_length);
        x.i_text_length = text_length;
        return items.ok() && items.empty() && r.ok() && buffer.ok();
    }

    static int entries(const record_t& x) {
        return x.i_entry_count < 0 ? 0 : x.i_entry_count > capacity ? capacity : x.i_entry_count;
    }
    static size_t text_length(const record_t& x) { return x.i_text_length < 0 ? 0 : size_t(x.i_text_length); }
    static size_t length_of_items(const record_t& x) {
        size_t n = 0;
        for (int i = 0; i < entries(x); ++i) n += 2u + x.i_item_description_length[i] + x.i_item_length[i];
        return n;
    }
    static size_t length(record_t& x) { return 6u + length_of_items(x) + text_length(x); }
    static void write(Writer& w, const record_t& x) {
        auto put = [&](const uint8_t* bytes, size_t n) {
            w.u8(n);
            if (bytes)
                w.bytes(bytes, n);
            else
                w.fill(0, n);
        };
        w.bits(4, x.i_descriptor_number).bits(4, x.i_last_descriptor_number);
        w.bytes(x.i_iso_639_code, 3).u8(length_of_items(x));
        for (int i = 0; i < entries(x); ++i) {
            put(x.p_item_description[i], x.i_item_description_length[i]);
            put(x.p_item[i], x.i_item_length[i]);
        }
        put(x.p_text, text_length(x));
    }
    static void duplicate(const record_t& x, tabrix_descriptor_t& d) { codec::duplicate_from_payload<ExtendedEvent>(x, d); }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(ExtendedEvent, ExtendedEvent)
