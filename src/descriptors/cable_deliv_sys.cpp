// cable_delivery_system_descriptor, tag 0x44: 11 bytes, 12 of their bits
// reserved.
#include <tabrix/descriptors/cable_deliv_sys.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Converts between the record and a fixed run of 11 bytes, with parse() and write() taking the
// fields in the same order.
struct CableDelivSys {
    using record_t = tabrix_cable_deliv_sys_dr_t;
    static constexpr uint8_t tag = 0x44;

    // A longer payload is accepted too. The bytes after the eleventh are not read, and write()
    // does not bring them back.
    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<11>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.i_frequency = r.u32();
        r.skip_bits(12);
        x.i_fec_outer = uint8_t(r.bits(4));
        x.i_modulation = r.u8();
        // The 28-bit symbol rate and the 4-bit inner FEC share 32 bits, which completes the total
        // of 32 + 16 + 8 + 32 = 88 bits.
        x.i_symbol_rate = uint32_t(r.bits(28));
        x.i_fec_inner = uint8_t(r.bits(4));
        return true;
    }
    static size_t length(record_t&) { return 11; }
    static void write(Writer& w, const record_t& x) {
        w.u32(x.i_frequency).ones(12).bits(4, x.i_fec_outer).u8(x.i_modulation);
        w.bits(28, x.i_symbol_rate).bits(4, x.i_fec_inner);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(CableDelivSys, CableDelivSys)
