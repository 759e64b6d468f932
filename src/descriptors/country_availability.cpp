// country_availability_descriptor, tag 0x49: the availability flag, then
// three-byte country codes.
#include <tabrix/descriptors/country_availability.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct CountryAvailability {
    using record_t = tabrix_country_availability_dr_t;
    static constexpr uint8_t tag = 0x49;
    static constexpr bool zero_filled = true;
    static constexpr uint8_t fits = 84;  // 1 + 84 codes fill 253 payload bytes

    static bool accept(const tabrix_descriptor_t& d) {
        return d.i_length != 0 && (d.i_length - 1) % 3 == 0 && (d.i_length - 1) / 3 <= fits;
    }
    static bool parse(Reader& r, record_t& x) {
        x.b_country_availability = (r.u8() & 0x80) != 0;
        x.i_code_count = uint8_t(r.remaining() / 3);
        for (unsigned i = 0; i < x.i_code_count; ++i) r.copy(x.code[i], 3);
        return true;
    }
    static size_t length(record_t& x) { return x.i_code_count > fits ? codec::refused : 1u + 3u * x.i_code_count; }
    // The reserved bits of byte 0 go out as 0 here.
    static void write(Writer& w, const record_t& x) {
        w.u8(x.b_country_availability ? 0x80 : 0x00);
        for (unsigned i = 0; i < x.i_code_count; ++i) w.bytes(x.code[i], 3);
    }
};

}  // namespace

// The decoder's exported name has no "Dr" ending.
extern "C" tabrix_country_availability_dr_t* tabrix_DecodeCountryAvailability(tabrix_descriptor_t* p_descriptor) {
    return tabrix::codec::decode<CountryAvailability>(p_descriptor);
}
extern "C" tabrix_descriptor_t* tabrix_GenCountryAvailabilityDr(tabrix_country_availability_dr_t* p_decoded,
                                                                bool b_duplicate) {
    return tabrix::codec::generate<CountryAvailability>(p_decoded, b_duplicate);
}
