// cue_identifier_descriptor, tag 0x8a of SCTE 35: one cue_stream_type byte.
#include <tabrix/descriptors/cuei.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct Cuei {
    using record_t = tabrix_cuei_dr_t;
    static constexpr uint8_t tag = 0x8a;

    // A length other than 1 is refused, so the single read in parse() has its byte and needs no
    // check.
    static bool accept(const tabrix_descriptor_t& d) { return codec::exactly<1>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.i_cue_stream_type = r.u8();
        return true;
    }
    // Has to equal what write() puts out, one byte.
    static size_t length(record_t&) { return 1; }
    static void write(Writer& w, const record_t& x) { w.u8(x.i_cue_stream_type); }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(CUEI, Cuei)
