// NVOD_reference_descriptor, tag 0x4b: entries of transport_stream_id,
// original_network_id and service_id, six bytes each.
#include <tabrix/descriptors/nvod_ref.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

struct NvodReference {
    using record_t = tabrix_nvod_ref_dr_t;
    static constexpr uint8_t tag = 0x4b;
    static constexpr bool zero_filled = true;
    static constexpr uint8_t capacity = 43;
    static constexpr uint8_t fits = 42;  // 42 entries fill 252 payload bytes

    static bool accept(const tabrix_descriptor_t& d) { return d.i_length != 0 && d.i_length % 6 == 0; }
    static bool parse(Reader& r, record_t& x) {
        x.i_references_number = uint8_t(r.remaining() / 6);
        for (unsigned i = 0; i < x.i_references_number; ++i) {
            tabrix_nvod_ref_entry_t& e = x.reference[i];
            e.i_transport_stream_id = r.u16();
            e.i_original_network_id = r.u16();
            e.i_service_id = r.u16();
        }
        return true;
    }
    static size_t length(record_t& x) {
        return 6u * codec::written(codec::lower(x.i_references_number, capacity), fits);
    }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < codec::written(x.i_references_number, fits); ++i) {
            const tabrix_nvod_ref_entry_t& e = x.reference[i];
            w.u16(e.i_transport_stream_id).u16(e.i_original_network_id).u16(e.i_service_id);
        }
    }
    // A record with more entries than fit: the copy leaves out the ones
    // that were not written, as a decode of the payload does.
    static void duplicate(const record_t& x, tabrix_descriptor_t& d) { codec::duplicate_from_payload<NvodReference>(x, d); }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(NVODReference, NvodReference)
