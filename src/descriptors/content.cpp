// content_descriptor, tag 0x54: two-byte entries of the content nibbles and
// a user byte.
#include <tabrix/descriptors/content.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// The entry count is not on the wire: decoding takes half the payload length.
struct Content {
    using record_t = tabrix_content_dr_t;
    static constexpr uint8_t tag = 0x54;
    static constexpr uint8_t capacity = 127;  // 127 entries fill 254 payload bytes

    // An odd length would leave half an entry; an empty payload passes with a count of 0.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length % 2 == 0; }
    static bool parse(Reader& r, record_t& x) {
        const size_t n = r.remaining() / 2;
        x.i_contents_number = uint8_t(n < capacity ? n : capacity);
        for (unsigned i = 0; i < x.i_contents_number; ++i) {
            x.content[i].i_type = r.u8();
            x.content[i].i_user_byte = r.u8();
        }
        return true;
    }
    // The lowered count in the caller's record is the one write() then loops over: 200 becomes
    // 127, which gives 254 bytes.
    static size_t length(record_t& x) { return 2u * codec::lower(x.i_contents_number, capacity); }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_contents_number; ++i) w.u8(x.content[i].i_type).u8(x.content[i].i_user_byte);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(Content, Content)
