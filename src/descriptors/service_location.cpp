// service_location_descriptor, tag 0xa1 of ATSC: the PCR PID, then 6-byte
// elements of a stream type, a PID and a language.
#include <tabrix/descriptors/service_location.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct ServiceLocation {
    using record_t = tabrix_service_location_dr_t;
    static constexpr uint8_t tag = 0xa1;
    static constexpr bool zero_filled = true;
    static constexpr uint8_t fits = 42;  // 3 + 6 x 42 = 255

    // 3 + 6n bytes.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 3 && (d.i_length - 3) % 6 == 0; }
    static bool parse(Reader& r, record_t& x) {
        x.i_pcr_pid = uint16_t(r.u16() & 0x1fff);
        const unsigned count = r.u8();
        const unsigned present = unsigned(r.remaining() / 6);
        // A count beyond the elements present keeps those present.
        x.i_number_elements = uint8_t(count < present ? count : present);
        for (unsigned i = 0; i < x.i_number_elements; ++i) {
            tabrix_service_location_element_t& e = x.element[i];
            e.i_stream_type = r.u8();
            e.i_elementary_pid = uint16_t(r.u16() & 0x1fff);
            r.copy(e.i_iso_639_code, 3);
        }
        return true;
    }
    static size_t length(record_t& x) { return 3u + 6u * codec::lower(x.i_number_elements, fits); }
    // The reserved bits above the PIDs are written as 0.
    static void write(Writer& w, const record_t& x) {
        w.u16(x.i_pcr_pid & 0x1fff).u8(x.i_number_elements);
        for (unsigned i = 0; i < x.i_number_elements; ++i) {
            const tabrix_service_location_element_t& e = x.element[i];
            w.u8(e.i_stream_type).u16(e.i_elementary_pid & 0x1fff).bytes(e.i_iso_639_code, 3);
        }
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(ServiceLocation, ServiceLocation)
