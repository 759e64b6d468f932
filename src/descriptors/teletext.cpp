// teletext_descriptor, tag 0x56, and VBI_teletext_descriptor, tag 0x46, of
// the same layout: five-byte pages of language, type, magazine and page
// number. Both decode here; the generator writes tag 0x56.
#include <tabrix/descriptors/teletext.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct Teletext {
    using record_t = tabrix_teletext_dr_t;
    static constexpr uint8_t tag = 0x56;
    static constexpr uint8_t also_tag = 0x46;
    static constexpr uint8_t capacity = 51;

    static bool accept(const tabrix_descriptor_t& d) { return d.i_length != 0 && d.i_length % 5 == 0; }
    static bool parse(Reader& r, record_t& x) {
        x.i_pages_number = uint8_t(r.remaining() / 5);
        for (unsigned i = 0; i < x.i_pages_number; ++i) {
            tabrix_teletext_page_t& p = x.page[i];
            r.copy(p.i_iso_639_code, 3);
            p.i_teletext_type = uint8_t(r.bits(5));
            p.i_teletext_magazine_number = uint8_t(r.bits(3));
            p.i_teletext_page_number = r.u8();
        }
        return true;
    }
    static size_t length(record_t& x) { return 5u * codec::lower(x.i_pages_number, capacity); }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_pages_number; ++i) {
            const tabrix_teletext_page_t& p = x.page[i];
            w.bytes(p.i_iso_639_code, 3).bits(5, p.i_teletext_type).bits(3, p.i_teletext_magazine_number);
            w.u8(p.i_teletext_page_number);
        }
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(Teletext, Teletext)
