// Descriptors of one byte: scrambling (0x65, scrambling_mode), ancillary
// data (0x6b, ancillary_data_identifier) and adaptation field data (0x70,
// adaptation_field_data_identifier). Bytes after it are ignored.
#include <tabrix/descriptors/adaptation_field_data.h>
#include <tabrix/descriptors/ancillary_data.h>
#include <tabrix/descriptors/scrambling.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// One template serves the three descriptors, which differ only in record type, tag and the field
// that the member pointer Field selects. parse stores the first payload byte there and write puts
// it back, so a new descriptor of this shape needs just an alias and an entry point line.
template <class R, uint8_t Tag, uint8_t R::*Field>
struct OneByte {
    using record_t = R;
    static constexpr uint8_t tag = Tag;
    static constexpr bool zero_filled = true;

    // An empty payload is refused here, so the read in parse has its byte.
    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<1>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.*Field = r.u8();
        return true;
    }
    // Fixed at 1 even when the parsed payload was longer: extra bytes are not kept in the record.
    static size_t length(record_t&) { return 1; }
    static void write(Writer& w, const record_t& x) { w.u8(x.*Field); }
};

using Scrambling = OneByte<tabrix_scrambling_dr_t, 0x65, &tabrix_scrambling_dr_t::i_scrambling_mode>;
using AncillaryData =
    OneByte<tabrix_ancillary_data_dr_t, 0x6b, &tabrix_ancillary_data_dr_t::i_ancillary_data_identifier>;
using AdaptationFieldData = OneByte<tabrix_adaptation_field_data_dr_t, 0x70,
                                    &tabrix_adaptation_field_data_dr_t::i_adaptation_field_data_identifier>;

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(Scrambling, Scrambling)
TABRIX_CODEC_ENTRY_POINTS(AncillaryData, AncillaryData)
TABRIX_CODEC_ENTRY_POINTS(AdaptationFieldData, AdaptationFieldData)
