// service_list_descriptor, tag 0x41: entries of service_id and service_type,
// three bytes each.
#include <tabrix/descriptors/service_list.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Converts between a payload of three-byte entries and the record's array, with the entry count
// taken from the payload length. A record with too many entries is turned down in length as a
// whole, not shortened, so write can loop over the full count.
struct ServiceList {
    using record_t = tabrix_service_list_dr_t;
    static constexpr uint8_t tag = 0x41;
    static constexpr bool zero_filled = true;
    static constexpr uint8_t fits = 85;  // 85 entries fill 255 payload bytes

    static bool accept(const tabrix_descriptor_t& d) {
        // An empty list is refused, as is a length that would cut an entry short: 7 bytes fail, 6
        // give two services.
        return d.i_length != 0 && d.i_length % 3 == 0 && d.i_length / 3 <= fits;
    }
    static bool parse(Reader& r, record_t& x) {
        x.i_service_count = uint8_t(r.remaining() / 3);
        for (unsigned i = 0; i < x.i_service_count; ++i) {
            x.service[i].i_service_id = r.u16();
            x.service[i].i_service_type = r.u8();
        }
        return true;
    }
    // More than 85 services do not fit: refused.
    static size_t length(record_t& x) { return x.i_service_count > fits ? codec::refused : 3u * x.i_service_count; }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_service_count; ++i) w.u16(x.service[i].i_service_id).u8(x.service[i].i_service_type);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(ServiceList, ServiceList)
