// caption_service_descriptor, tag 0x86 of ATSC: a count byte, then 6-byte
// caption services.
#include <tabrix/descriptors/caption_service.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct CaptionService {
    using record_t = tabrix_caption_service_dr_t;
    static constexpr uint8_t tag = 0x86;

    // 1 + 6n bytes; the 8-bit length holds at most 42 services.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1 && (d.i_length - 1) % 6 == 0; }
    static bool parse(Reader& r, record_t& x) {
        r.skip_bits(3);
        const unsigned count = unsigned(r.bits(5));
        const unsigned present = unsigned(r.remaining() / 6);
        // A count beyond the services present keeps those present.
        x.i_number_of_services = uint8_t(count < present ? count : present);
        for (unsigned i = 0; i < x.i_number_of_services; ++i) {
            tabrix_caption_service_t& s = x.service[i];
            r.copy(s.i_iso_639_code, 3);
            s.b_digital_cc = r.flag();
            r.skip_bits(1);
            // Bits 5-0: the service number of a digital service; bit 0 is
            // also line21_field.
            const unsigned low_bits = unsigned(r.bits(6));
            s.b_line21_field = low_bits & 1;
            s.i_caption_service_number = uint16_t(s.b_digital_cc ? low_bits : 0);
            s.b_easy_reader = r.flag();
            s.b_wide_aspect_ratio = r.flag();
            r.align();
            r.skip(1);  // byte 5, reserved
        }
        return true;
    }
};

}  // namespace

TABRIX_CODEC_DECODER(CaptionService, CaptionService)
