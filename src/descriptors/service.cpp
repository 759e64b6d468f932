// service_descriptor, tag 0x48: service_type, then the provider name and the
// service name, each behind its length byte.
#include <tabrix/descriptors/service.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct Service {
    using record_t = tabrix_service_dr_t;
    static constexpr uint8_t tag = 0x48;
    static constexpr bool zero_filled = true;
    static constexpr uint8_t capacity = 252;

    // A name of length n on the wire: at most `capacity` of its bytes are
    // kept, and the reader moves past all n. False when it runs past the
    // payload (the length is kept, the name stays zero).
    static bool read_name(Reader& r, uint8_t& length, uint8_t* name) {
        const uint8_t n = r.u8();
        length = n > capacity ? capacity : n;
        if (!r.has(n)) return false;
        r.copy(name, length);
        r.skip(n - length);
        return true;
    }

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<3>(d); }
    // A name that runs past the payload keeps its length and stays zero,
    // and what follows it stays unread: the record is returned as far as it
    // could be read.
    static bool parse(Reader& r, record_t& x) {
        x.i_service_type = r.u8();
        if (!read_name(r, x.i_service_provider_name_length, x.i_service_provider_name) || r.empty()) return true;
        read_name(r, x.i_service_name_length, x.i_service_name);
        return true;
    }
    static size_t length(record_t& x) {
        return 3u + codec::lower(x.i_service_provider_name_length, capacity) +
               codec::lower(x.i_service_name_length, capacity);
    }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_service_type);
        w.u8(x.i_service_provider_name_length).bytes(x.i_service_provider_name, x.i_service_provider_name_length);
        w.u8(x.i_service_name_length).bytes(x.i_service_name, x.i_service_name_length);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(Service, Service)
