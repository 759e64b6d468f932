// TDT and TOT: time_date_section (table_id 0x70) and time_offset_section
// (0x73), single short sections under the demultiplexer, keyed (table_id, 0).
//
// Body: UTC_time (40: MJD, BCD hh mm ss); the TOT goes on with 4 reserved
// bits, descriptors_loop_length (12) and the descriptors, and its CRC_32.
// The times are messages, not versioned tables: every section is delivered.
#include <tabrix/tables/tot.h>

#include "tables/gather.h"
#include "tables/table.h"

namespace {

using namespace tabrix;
using tabrix::gather::Key;

constexpr uint8_t kTdt = 0x70;
constexpr uint8_t kTot = 0x73;
constexpr int kTotSectionSize = 4096;
constexpr int kTdtSectionSize = 8;
constexpr size_t kUtcSize = 5;

struct TotFamily {
    TABRIX_FAMILY_RECORD(tabrix_tot_t, tabrix_tot_decoder_t, tot);
    static constexpr gather::Messages messages{
        .name = "TDT/TOT decoder",
        .no_such =
            "derozavid error (TDT/TOT Decoder): No such TDT/TOT decoder (table_id == 0x%02x,extension == 0x%02x)",
        .create_failed = "derozavid error (TOT decoder%.0s): failed decoding section %d",
        .overwrite = "derozavid debug (TOT decoder%.0s): overwrite section number %d",
    };
    // Only the attach raises the decoder's own flag; the first section
    // after it finds nothing to reset. Every TDT and TOT is delivered, a
    // repeated one too.
    static constexpr gather::Rules rules{.ignore_delivered = false, .extension_zero = true};
    static constexpr gather::TableIds table_ids{.main = kTdt, .also = kTot};
    static constexpr std::array<Key<table_t>, 3> keys{{
        gather::key_extension<table_t>(gather::kTsIdDiffers),
        gather::key_version<table_t>(),
        gather::key_last_section<table_t>(),
    }};

    static table_t* create(decoder_t&, const tabrix_psi_section_t& s) {
        // A payload shorter than UTC_time gives time 0.
        Reader r = table::payload(&s);
        const uint64_t utc = r.has(kUtcSize) ? r.u40() : 0;
        return tabrix_tot_new(s.i_table_id, s.i_extension, s.i_version, s.b_current_next, utc);
    }
    static bool decode(tabrix_t* h, table_t* t, tabrix_psi_section_t* s) {
        tabrix_tot_sections_decode(h, t, s);
        return true;
    }
    static void destroy(table_t* t) { tabrix_tot_delete(t); }
    static void clear_lists(table_t& t) { t.p_first_descriptor = nullptr; }
};

using Engine = gather::Engine<TotFamily>;
constexpr const char* kGenerator = "TDT/TOT generator";

// A TDT is exactly its 5 bytes of UTC_time; false after reporting otherwise.
bool tdt_size_ok(tabrix_t* h, const tabrix_psi_section_t& s, const char* name) {
    if (s.i_table_id != kTdt || s.i_length == kUtcSize) return true;
    tabrix_message(h, TABRIX_MSG_ERROR, "derozavid error (%s): TDT has an invalid payload size (%d bytes) !!!", name,
                   int(s.i_length));
    return false;
}

}  // namespace

TABRIX_SUBTABLE_ENTRY_POINTS(tot, Engine)

extern "C" void tabrix_tot_init(tabrix_tot_t* p_tot, uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                bool b_current_next, uint64_t i_utc_time) {
    TABRIX_REQUIRE(p_tot);
    p_tot->i_table_id = i_table_id;
    p_tot->i_extension = i_extension;
    p_tot->i_version = i_version;
    p_tot->b_current_next = b_current_next;
    p_tot->i_utc_time = i_utc_time;
    p_tot->p_first_descriptor = nullptr;
}

extern "C" tabrix_tot_t* tabrix_tot_new(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                        bool b_current_next, uint64_t i_utc_time) {
    return table::new_table(&tabrix_tot_init, i_table_id, i_extension, i_version, b_current_next, i_utc_time);
}

extern "C" void tabrix_tot_empty(tabrix_tot_t* p_tot) {
    TABRIX_REQUIRE(p_tot);
    table::free_descriptors(p_tot->p_first_descriptor);
}

extern "C" void tabrix_tot_delete(tabrix_tot_t* p_tot) {
    table::delete_table(p_tot, &tabrix_tot_empty);
}

extern "C" tabrix_descriptor_t* tabrix_tot_descriptor_add(tabrix_tot_t* p_tot, uint8_t i_tag, uint8_t i_length,
                                                          const uint8_t* p_data) {
    return table::add_table_descriptor(p_tot->p_first_descriptor, i_tag, i_length, p_data, "p_tot->p_first_descriptor");
}

extern "C" void tabrix_tot_sections_decode(tabrix_t* p_tabrix, tabrix_tot_t* p_tot, tabrix_psi_section_t* p_section) {
    if (!p_section) return;
    if (!tdt_size_ok(p_tabrix, *p_section, "TDT decoder")) return;
    Reader r = table::payload(p_section);
    if (r.has(kUtcSize)) p_tot->i_utc_time = r.u40();
    if (p_section->i_table_id != kTot || !r.has(2)) return;
    r.skip_bits(4);
    size_t loop_left = size_t(r.bits(12));
    // A descriptor starts within the loop; it is kept when its body ends
    // within the payload (before the CRC_32).
    table::ListEnd<tabrix_descriptor_t> descriptors(p_tot->p_first_descriptor);
    Carver c(loop_left);
    while (loop_left >= 2 && r.has(2)) {
        const uint8_t tag = r.u8();
        const uint8_t len = r.u8();
        if (!r.has(len)) break;
        table::add_descriptor(descriptors, tag, len, r.bytes(len), c);
        loop_left -= loop_left < 2u + len ? loop_left : 2u + len;
    }
}

extern "C" tabrix_psi_section_t* tabrix_tot_sections_generate(tabrix_t* p_tabrix, tabrix_tot_t* p_tot) {
    const bool tot = p_tot->p_first_descriptor != nullptr;
    const int size = tot ? kTotSectionSize : kTdtSectionSize;
    tabrix_psi_section_t* s = tabrix_NewPSISection(size);
    if (!s) return nullptr;
    // The payload, up to where a TOT's CRC_32 goes.
    Writer w = table::start_short_section(s, tot ? kTot : kTdt, size);
    w.u40(p_tot->i_utc_time);
    if (tot) {
        uint8_t* loop_length = w.reserve(2);
        const table::Written written = table::write_descriptors(w, p_tot->p_first_descriptor);
        if (!written.all)
            tabrix_message(p_tabrix, TABRIX_MSG_ERROR,
                           "derozavid error (%s): TOT does not fit into one section as it ought to be !!!", kGenerator);
        table::put_length(loop_length, written.bytes);
    }
    table::finish_short_section(p_tabrix, s, w);
    s->p_payload_end += section_form(s->i_table_id, false).crc_room();  // a TOT's payload end is left past its CRC_32

    if (!tdt_size_ok(p_tabrix, *s, kGenerator)) {
        static const char* const banner[] = {
            "derozavid error (%s): ********************************************",
            "derozavid error (%s): *  Generated TDT/TOT section is invalid.   *",
            "derozavid error (%s): * THIS IS A BUG, PLEASE REPORT TO THE LIST *",
            "derozavid error (%s): *  ---  tabrix-devel@lists.tabrix.invalid  ---  *",
            "derozavid error (%s): ********************************************",
        };
        for (const char* line : banner) tabrix_message(p_tabrix, TABRIX_MSG_ERROR, line, kGenerator);
    }
    return s;
}
