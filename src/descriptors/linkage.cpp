// linkage_descriptor, tag 0x4a: transport_stream_id, original_network_id,
// service_id, linkage_type, the fields of the mobile hand-over (0x08) and
// event (0x0d) linkages, then private data.
#include <tabrix/descriptors/linkage.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct Linkage {
    using record_t = tabrix_linkage_dr_t;
    static constexpr uint8_t tag = 0x4a;
    static constexpr bool zero_filled = true;
    static constexpr uint8_t mobile_hand_over = 0x08;
    static constexpr uint8_t event = 0x0d;

    static bool has_network_id(unsigned handover_type) { return handover_type >= 1 && handover_type <= 3; }
    // Where the type-specific fields end and the private data begins.
    static size_t private_start(uint8_t linkage_type, unsigned handover_type, unsigned origin_type) {
        if (linkage_type == mobile_hand_over)
            return 8u + (has_network_id(handover_type) ? 2u : 0u) + (origin_type == 0 ? 2u : 0u);
        if (linkage_type == event) return 10;
        return 7;
    }

    // Past the first 7 bytes, parse() refuses a descriptor that does not
    // hold the fields its linkage type calls for; the private data that
    // follows always fits the record.
    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<7>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.i_transport_stream_id = r.u16();
        x.i_original_network_id = r.u16();
        x.i_service_id = r.u16();
        x.i_linkage_type = r.u8();
        if (x.i_linkage_type == mobile_hand_over) {
            x.i_handover_type = uint8_t(r.bits(4));
            r.skip_bits(3);
            x.i_origin_type = uint8_t(r.bits(1));
            if (has_network_id(x.i_handover_type)) x.i_network_id = r.u16();
            if (x.i_origin_type == 0) x.i_initial_service_id = r.u16();
        } else if (x.i_linkage_type == event) {
            x.i_target_event_id = r.u16();
            x.b_target_listed = r.flag();
            x.b_event_simulcast = r.flag();
            r.align();
        }
        x.i_private_data_length = uint8_t(r.remaining());
        r.copy(x.i_private_data, x.i_private_data_length);
        return r.ok();
    }
    // The hand-over and origin types as the wire carries them (4 bits, 1 bit).
    static unsigned handover(const record_t& x) { return x.i_handover_type & 0x0fu; }
    static unsigned origin(const record_t& x) { return x.i_origin_type & 1u; }

    static size_t length(record_t& x) {
        return private_start(x.i_linkage_type, handover(x), origin(x)) + x.i_private_data_length;
    }
    static void write(Writer& w, const record_t& x) {
        w.u16(x.i_transport_stream_id).u16(x.i_original_network_id).u16(x.i_service_id).u8(x.i_linkage_type);
        if (x.i_linkage_type == mobile_hand_over) {
            w.u8(handover(x) << 4 | 0x0e | origin(x));
            if (has_network_id(handover(x))) w.u16(x.i_network_id);
            if (origin(x) == 0) w.u16(x.i_initial_service_id);
        } else if (x.i_linkage_type == event) {
            w.u16(x.i_target_event_id).u8((x.b_target_listed ? 0x80 : 0) | (x.b_event_simulcast ? 0x40 : 0) | 0x3f);
        }
        w.bytes(x.i_private_data, x.i_private_data_length);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(Linkage, Linkage)
