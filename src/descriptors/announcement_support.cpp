// announcement_support_descriptor, tag 0x6e: the announcement support
// indicator, then announcements of a 4-bit type, a reserved bit and a 3-bit
// reference type, followed for reference types 1 to 3 by the service and
// component that carry them.
#include <tabrix/descriptors/announcement_support.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Converts between the announcement payload and its record. accept() asks for the two indicator
// bytes, parse() then reads announcements until the payload is used up, and length() and write()
// go the other way. Both directions choose between a 1-byte and an 8-byte announcement with
// has_reference(), so a change there alters reading, sizing and writing together. length() has to
// come before write(), because write() loops on the stored count without a bound of its own.
struct AnnouncementSupport {
    using record_t = tabrix_announcement_support_dr_t;
    static constexpr uint8_t tag = 0x6e;
    // parse() leaves the four reference fields unset for an announcement without a reference, so
    // they keep the zeros the record starts with.
    static constexpr bool zero_filled = true;
    // The indicator takes 2 of at most 255 bytes, which leaves room for 253 announcements of the
    // shortest form, 1 byte.
    static constexpr uint8_t capacity = 253;

    static bool has_reference(unsigned reference_type) { return reference_type >= 1 && reference_type <= 3; }
    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<2>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.i_announcement_support_indicator = r.u16();
        x.i_announcements_number = 0;
        while (!r.empty()) {
            tabrix_announcement_t& a = x.announcement[x.i_announcements_number++];
            a.i_announcement_type = uint8_t(r.bits(4));
            r.skip_bits(1);
            a.i_reference_type = uint8_t(r.bits(3));
            if (has_reference(a.i_reference_type)) {
                a.i_original_network_id = r.u16();
                a.i_transport_stream_id = r.u16();
                a.i_service_id = r.u16();
                a.i_component_tag = r.u8();
            }
        }
        // The loop reads a reference without checking that its 7 bytes are there, so a last
        // announcement that is cut short is left to r.ok().
        return r.ok();
    }
    // Keeps the 3 bits that go on the wire, so that length() and write() judge the value a reader
    // will see: a stored 9 is written as 1 and so needs a reference.
    static unsigned reference(const tabrix_announcement_t& a) { return a.i_reference_type & 7u; }
    static size_t length(record_t& x) {
        size_t n = 2;
        // With reference types 0 and 2 the sum is 2 + 1 + 8 = 11 bytes.
        for (unsigned i = 0; i < codec::lower(x.i_announcements_number, capacity); ++i)
            n += has_reference(reference(x.announcement[i])) ? 8 : 1;
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        w.u16(x.i_announcement_support_indicator);
        for (unsigned i = 0; i < x.i_announcements_number; ++i) {
            const tabrix_announcement_t& a = x.announcement[i];
            w.bits(4, a.i_announcement_type).ones(1).bits(3, reference(a));
            if (has_reference(reference(a)))
                w.u16(a.i_original_network_id).u16(a.i_transport_stream_id).u16(a.i_service_id).u8(a.i_component_tag);
        }
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(AnnouncementSupport, AnnouncementSupport)
