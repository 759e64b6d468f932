// The time shifted copies: time_shifted_service_descriptor, tag 0x4c
// (reference_service_id), and time_shifted_event_descriptor, tag 0x4f
// (reference_service_id, reference_event_id). Bytes after these fields are
// ignored.
#include <tabrix/descriptors/tshifted_event.h>
#include <tabrix/descriptors/tshifted_service.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Two codecs for references held as 16-bit ids: the service form has one, the event form adds a
// second behind it. In both, accept sets a lower bound that covers what parse reads, and length
// and write deal with the bare fields, so extra bytes taken in on decoding are not written again.
struct TimeShiftedService {
    using record_t = tabrix_tshifted_service_dr_t;
    static constexpr uint8_t tag = 0x4c;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<2>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.i_ref_service_id = r.u16();
        return true;
    }
    static size_t length(record_t&) { return 2; }
    static void write(Writer& w, const record_t& x) { w.u16(x.i_ref_service_id); }
};

struct TimeShiftedEvent {
    using record_t = tabrix_tshifted_event_dr_t;
    static constexpr uint8_t tag = 0x4f;
    static constexpr bool zero_filled = true;

    // Two ids of two bytes; with fewer, the second u16 would pass the end of the payload.
    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<4>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.i_ref_service_id = r.u16();
        x.i_ref_event_id = r.u16();
        return true;
    }
    static size_t length(record_t&) { return 4; }
    // The service id goes first, as parse reads it; swapping the two would still give a payload of
    // the right length.
    static void write(Writer& w, const record_t& x) { w.u16(x.i_ref_service_id).u16(x.i_ref_event_id); }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(TimeShiftedService, TimeShiftedService)
TABRIX_CODEC_ENTRY_POINTS(TimeShiftedEvent, TimeShiftedEvent)
