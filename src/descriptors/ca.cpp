// CA_descriptor, tag 0x09: CA_system_ID, the 13-bit CA_PID, then up to 251
// private bytes that run to the end of the payload.
#include <tabrix/descriptors/ca.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct Ca {
    using record_t = tabrix_ca_dr_t;
    static constexpr uint8_t tag = 0x09;
    static constexpr uint8_t capacity = sizeof(record_t::i_private_data);

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<4>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.i_ca_system_id = r.u16();
        r.bits(3);
        x.i_ca_pid = uint16_t(r.bits(13));
        codec::read_rest(r, x.i_private_length, x.i_private_data);
        return true;
    }
    static size_t length(record_t& x) { return 4u + codec::lower(x.i_private_length, capacity); }
    static void write(Writer& w, const record_t& x) {
        w.u16(x.i_ca_system_id).ones(3).bits(13, x.i_ca_pid).bytes(x.i_private_data, x.i_private_length);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(CA, Ca)
