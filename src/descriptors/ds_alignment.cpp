// data_stream_alignment_descriptor, tag 0x06: the alignment_type byte.
#include <tabrix/descriptors/ds_alignment.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct DsAlignment {
    using record_t = tabrix_ds_alignment_dr_t;
    static constexpr uint8_t tag = 0x06;

    // The exact length is what lets parse() read its byte without a check afterwards.
    static bool accept(const tabrix_descriptor_t& d) { return codec::exactly<1>(d); }
    static bool parse(Reader& r, record_t& x) {
        // The value is kept as it stands, with no range test, so a caller may see numbers it
        // doesn't know.
        x.i_alignment_type = r.u8();
        return true;
    }
    static size_t length(record_t&) { return 1; }
    static void write(Writer& w, const record_t& x) { w.u8(x.i_alignment_type); }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(DSAlignment, DsAlignment)
