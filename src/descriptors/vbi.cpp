// VBI_data_descriptor, tag 0x45: data services one after another, each a
// data_service_id, a length and that many bytes. For the services 1 to 7
// every byte is a line: two reserved bits, field_parity, a 5-bit
// line_offset.
#include <tabrix/descriptors/vbi.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct VbiData {
    using record_t = tabrix_vbi_dr_t;
    static constexpr uint8_t tag = 0x45;
    static constexpr uint8_t capacity = 127;  // 127 empty services fill 254 payload bytes

    static bool has_lines(uint8_t data_service_id) { return data_service_id >= 1 && data_service_id <= 7; }

    static bool accept(const tabrix_descriptor_t&) { return true; }
    static bool parse(Reader& r, record_t& x) {
        x.i_services_number = 0;
        while (!r.empty()) {
            const uint8_t id = r.u8();
            const uint8_t n = r.u8();
            if (!r.has(n)) return false;  // a service that passes the payload
            Reader lines = r.sub(n);
            if (x.i_services_number == capacity) continue;
            tabrix_vbi_service_t& s = x.service[x.i_services_number++];
            s.i_data_service_id = id;
            s.i_lines = n;
            if (!has_lines(id)) continue;
            for (unsigned i = 0; i < n; ++i) {
                lines.skip_bits(2);
                s.line[i].b_field_parity = lines.flag();
                s.line[i].i_line_offset = uint8_t(lines.bits(5));
            }
        }
        return r.ok();
    }
    static size_t length(record_t& x) {
        codec::lower(x.i_services_number, capacity);
        size_t n = 0;
        for (unsigned i = 0; i < x.i_services_number; ++i) n += 2u + x.service[i].i_lines;
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_services_number; ++i) {
            const tabrix_vbi_service_t& s = x.service[i];
            w.u8(s.i_data_service_id).u8(s.i_lines);
            if (!has_lines(s.i_data_service_id)) {
                w.fill(0xff, s.i_lines);
                continue;
            }
            for (unsigned l = 0; l < s.i_lines; ++l)
                w.ones(2).flag(s.line[l].b_field_parity).bits(5, s.line[l].i_line_offset);
        }
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(VBIData, VbiData)
