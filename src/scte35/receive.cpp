// Cue messages received on a PID: a subtable decoder of the demultiplexer
// that delivers every splice_info_section as a full record.
//
// Every cue is a section of its own: each one that decodes is delivered at
// once, in the order received; one that does not is reported and dropped.
#include "scte35/cue.h"
#include "tables/gather.h"

namespace {

using namespace tabrix;
using namespace tabrix::scte35;

struct Scte35Decoder {
    tabrix_decoder_t head;
    tabrix_scte35_callback pf_scte35_callback;
    void* p_cb_data;
    tabrix_scte35_t current_scte35;  // header of the last record delivered (its arrays cleared)
    tabrix_scte35_t* p_building_scte35;
};

struct Scte35Family {
    TABRIX_FAMILY_RECORD(tabrix_scte35_t, Scte35Decoder, scte35);
    static constexpr gather::Messages messages{
        .name = kDecoder,
        .no_such = "derozavid error (SCTE 35 decoder): No such SCTE 35 decoder (table_id == 0x%02x,extension == 0x%02x)",
    };
    static constexpr gather::Rules rules{.discontinuity = gather::Discontinuity::transport,
                                         .ignore_delivered = false,
                                         .extension_zero = true};
    static constexpr gather::TableIds table_ids{.main = TABRIX_SCTE35_TABLE_ID};
    // Nothing is collected across sections.
    static constexpr std::array<gather::Key<table_t>, 0> keys{};

    // Each record is delivered on its own decode alone: the cue that
    // begins here is not valid until it decodes.
    static table_t* create(decoder_t& d, const tabrix_psi_section_t& s) {
        d.head.b_current_valid = false;
        return new_record(3u + s.i_length);
    }
    static bool decode(tabrix_t* h, table_t* x, tabrix_psi_section_t* s) {
        Cue cue{h, static_cast<Storage*>(x->p_storage)};
        if (parse_cue(*x, s->p_data, 3u + s->i_length, cue)) return true;
        report(h, cue);
        return false;
    }
    static void destroy(table_t* x) { delete_record(x); }
    static void clear_lists(table_t& t) {
        t.splice_command = {};
        t.p_descriptors = nullptr;
        t.p_alignment_stuffing = nullptr;
        t.p_encrypted = nullptr;
        t.p_storage = nullptr;
    }
};

using Engine = gather::Engine<Scte35Family>;

}  // namespace

TABRIX_SUBTABLE_ENTRY_POINTS(scte35, Engine)
