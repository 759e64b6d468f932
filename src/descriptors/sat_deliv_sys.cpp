// satellite_delivery_system_descriptor, tag 0x43: 11 bytes, every bit a
// field.
#include <tabrix/descriptors/sat_deliv_sys.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Reads and writes a fixed run of bit fields with no reserved bits between them. accept makes sure
// that all 11 bytes are present, so parse needs no check; bytes beyond them are left unread and
// are absent from what write produces.
struct SatDelivSys {
    using record_t = tabrix_sat_deliv_sys_dr_t;
    static constexpr uint8_t tag = 0x43;

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<11>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.i_frequency = r.u32();
        x.i_orbital_position = r.u16();
        // The five fields from here to the modulation type fill one byte: 1 + 2 + 2 + 1 + 2 bits.
        x.i_west_east_flag = uint8_t(r.bits(1));
        x.i_polarization = uint8_t(r.bits(2));
        x.i_roll_off = uint8_t(r.bits(2));
        x.i_modulation_system = uint8_t(r.bits(1));
        x.i_modulation_type = uint8_t(r.bits(2));
        // Shares its last byte with the inner FEC: 28 + 4 bits make four bytes.
        x.i_symbol_rate = uint32_t(r.bits(28));
        x.i_fec_inner = uint8_t(r.bits(4));
        return true;
    }
    static size_t length(record_t&) { return 11; }
    static void write(Writer& w, const record_t& x) {
        w.u32(x.i_frequency).u16(x.i_orbital_position);
        w.bits(1, x.i_west_east_flag).bits(2, x.i_polarization).bits(2, x.i_roll_off);
        w.bits(1, x.i_modulation_system).bits(2, x.i_modulation_type);
        w.bits(28, x.i_symbol_rate).bits(4, x.i_fec_inner);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(SatDelivSys, SatDelivSys)
