// private_data_specifier_descriptor, tag 0x5f: a 32-bit private_data_specifier.
#include <tabrix/descriptors/private_data_specifier.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Carries a single 32-bit value in each direction, with no state beyond the record. Payloads of
// any length but 4 are refused in accept, which is why parse can return true without asking the
// Reader whether its read succeeded.
struct PrivateDataSpecifier {
    using record_t = tabrix_private_data_specifier_dr_t;
    static constexpr uint8_t tag = 0x5f;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return codec::exactly<4>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.i_private_data_specifier = r.u32();
        return true;
    }
    static size_t length(record_t&) { return 4; }
    static void write(Writer& w, const record_t& x) { w.u32(x.i_private_data_specifier); }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(PrivateDataSpecifier, PrivateDataSpecifier)
