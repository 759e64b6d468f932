// hierarchy_descriptor, tag 0x04: hierarchy_type, then the layer index,
// the embedded layer index and the channel, each in the low 6 bits of a
// byte.
#include <tabrix/descriptors/hierarchy.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct Hierarchy {
    using record_t = tabrix_hierarchy_dr_t;
    static constexpr uint8_t tag = 0x04;

    static bool accept(const tabrix_descriptor_t& d) { return codec::exactly<4>(d); }
    static bool parse(Reader& r, record_t& x) {
        r.bits(4);
        x.i_h_type = uint8_t(r.bits(4));
        r.bits(2);
        x.i_h_layer_index = uint8_t(r.bits(6));
        r.bits(2);
        x.i_h_embedded_layer = uint8_t(r.bits(6));
        r.bits(2);
        x.i_h_channel = uint8_t(r.bits(6));
        return true;
    }
    static size_t length(record_t&) { return 4; }
    static void write(Writer& w, const record_t& x) {
        w.ones(4).bits(4, x.i_h_type);
        w.ones(2).bits(6, x.i_h_layer_index);
        w.ones(2).bits(6, x.i_h_embedded_layer);
        w.ones(2).bits(6, x.i_h_channel);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(Hierarchy, Hierarchy)
