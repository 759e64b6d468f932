// frequency_list_descriptor, tag 0x62: a coding type, then 32-bit centre
// frequencies, BCD-coded for satellite and cable.
#include <tabrix/descriptors/frequency_list.h>

#include "descriptors/codec.h"

extern "C" uint32_t tabrix_Bcd8ToUint32(uint32_t i_bcd) {
    uint32_t value = 0;
    for (int shift = 28; shift >= 0; shift -= 4) value = value * 10 + ((i_bcd >> shift) & 0xf);
    return value;
}

namespace {

using namespace tabrix;

struct FrequencyList {
    using record_t = tabrix_frequency_list_dr_t;
    static constexpr uint8_t tag = 0x62;
    static constexpr uint8_t satellite = 1, cable = 2;

    // 1 + 4n bytes; the 8-bit length holds at most 63 frequencies.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1 && (d.i_length - 1) % 4 == 0; }
    static bool parse(Reader& r, record_t& x) {
        x.i_coding_type = uint8_t(r.u8() & 0x03);
        x.i_number_of_frequencies = uint8_t(r.remaining() / 4);
        const bool bcd = x.i_coding_type == satellite || x.i_coding_type == cable;
        for (unsigned i = 0; i < x.i_number_of_frequencies; ++i) {
            const uint32_t wire = r.u32();
            x.i_centre_frequencies[i] = bcd ? tabrix_Bcd8ToUint32(wire) : wire;
        }
        return true;
    }
};

}  // namespace

TABRIX_CODEC_DECODER(FrequencyList, FrequencyList)
