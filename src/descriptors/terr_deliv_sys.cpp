// terrestrial_delivery_system_descriptor, tag 0x5a: 11 bytes, the fields in
// the first seven, then reserved bytes.
#include <tabrix/descriptors/terr_deliv_sys.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Maps a 32-bit frequency and three bytes of packed bit fields to a record and back. accept asks
// for just the 7 bytes that parse reads, while length and write produce the full 11, so a decoded
// 7-byte payload is written back four bytes longer.
struct TerrDelivSys {
    using record_t = tabrix_terr_deliv_sys_dr_t;
    static constexpr uint8_t tag = 0x5a;

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<7>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.i_centre_frequency = r.u32();
        // From here the fields fill three whole bytes: 3 + 1 + 1 + 1 + 2 reserved, then 2 + 3 + 3,
        // then 3 + 2 + 2 + 1 bits. Changing one width shifts the fields after it.
        x.i_bandwidth = uint8_t(r.bits(3));
        x.i_priority = uint8_t(r.bits(1));
        x.i_time_slice_indicator = uint8_t(r.bits(1));
        x.i_mpe_fec_indicator = uint8_t(r.bits(1));
        r.skip_bits(2);
        x.i_constellation = uint8_t(r.bits(2));
        x.i_hierarchy_information = uint8_t(r.bits(3));
        x.i_code_rate_hp_stream = uint8_t(r.bits(3));
        x.i_code_rate_lp_stream = uint8_t(r.bits(3));
        x.i_guard_interval = uint8_t(r.bits(2));
        x.i_transmission_mode = uint8_t(r.bits(2));
        x.i_other_frequency_flag = uint8_t(r.bits(1));
        return true;
    }
    static size_t length(record_t&) { return 11; }
    static void write(Writer& w, const record_t& x) {
        w.u32(x.i_centre_frequency);
        w.bits(3, x.i_bandwidth).bits(1, x.i_priority).bits(1, x.i_time_slice_indicator).bits(1, x.i_mpe_fec_indicator);
        w.ones(2);
        w.bits(2, x.i_constellation).bits(3, x.i_hierarchy_information).bits(3, x.i_code_rate_hp_stream);
        w.bits(3, x.i_code_rate_lp_stream).bits(2, x.i_guard_interval).bits(2, x.i_transmission_mode);
        w.bits(1, x.i_other_frequency_flag);
        // Seven bytes are out by now; these four bring the payload to the 11 that length states.
        w.fill(0xff, 4);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(TerrDelivSys, TerrDelivSys)
