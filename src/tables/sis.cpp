// Splice information: the SCTE 35 splice_info_section, table_id 0xfc, a
// short section under the demultiplexer, keyed (table_id, 0).
//
// Body: protocol_version (8), encrypted_packet (1), encryption_algorithm (6),
// pts_adjustment (33), cw_index (8), tier (12), splice_command_length (12),
// splice_command_type (8), the command (splice_command_length bytes),
// descriptor_loop_length (16) and the splice descriptors, then stuffing and
// E_CRC_32 when encrypted, and the CRC_32. Packet reassembly tests the
// CRC_32 and leaves it inside the payload.
//
// A cue message is a message, not a versioned table: every section that
// passes its checks is delivered, although all carry version 0.
#include <tabrix/tables/sis.h>

#include "tables/gather.h"
#include "tables/table.h"

namespace {

using namespace tabrix;
using tabrix::gather::Key;

constexpr uint8_t kTableId = 0xfc;
constexpr int kSectionSize = 1024;
constexpr size_t kFixedBody = 11;   // protocol_version .. splice_command_type
constexpr uint16_t kLengthNotGiven = 0xfff;

struct SisFamily {
    TABRIX_FAMILY_RECORD(tabrix_sis_t, tabrix_sis_decoder_t, sis);
    static constexpr gather::Messages messages{
        .name = "SIS decoder",
        .no_such = "derozavid error (SIS Decoder): No such SIS decoder (table_id == 0x%02x,extension == 0x%02x)",
    };
    static constexpr gather::Rules rules{.discontinuity = gather::Discontinuity::transport,
                                         .ignore_delivered = false,
                                         .extension_zero = true};
    static constexpr gather::TableIds table_ids{.main = kTableId};
    static constexpr std::array<Key<table_t>, 3> keys{{
        gather::key_extension<table_t>(
            "derozavid error (%s): 'transport_stream_id' differs whereas no discontinuity has occured"),
        gather::key_version<table_t>(),
        gather::key_last_section<table_t>(),
    }};

    static bool accept(tabrix_t* h, decoder_t*, const tabrix_psi_section_t& s) {
        if (!s.b_private_indicator) return true;
        tabrix_message(h, TABRIX_MSG_ERROR,
                       "derozavid error (%s): invalid private section (private_syntax_indicator != false)",
                       messages.name);
        return false;
    }

    static table_t* create(decoder_t&, const tabrix_psi_section_t& s) {
        return tabrix_sis_new(s.i_table_id, s.i_extension, s.i_version, s.b_current_next, 0);
    }
    static bool decode(tabrix_t* h, table_t* t, tabrix_psi_section_t* s) {
        tabrix_sis_sections_decode(h, t, s);
        return true;
    }
    static void destroy(table_t* t) { tabrix_sis_delete(t); }
    static void clear_lists(table_t& t) { t.p_first_descriptor = nullptr; }
};

using Engine = gather::Engine<SisFamily>;
constexpr const char* kGenerator = "SIS generator";

// splice_null, splice_schedule, splice_insert, time_signal,
// bandwidth_reservation and private_command; the others are reserved.
bool known_command(uint8_t type) { return type == 0x00 || (type >= 0x04 && type <= 0x07) || type == 0xff; }

// One section into the table; stops where the section does not hold what
// its lengths announce.
void decode_section(tabrix_t* h, tabrix_sis_t* t, const tabrix_psi_section_t* s) {
    Reader r = table::payload(s);
    if (!r.has(kFixedBody)) return;
    t->i_protocol_version = r.u8();
    t->b_encrypted_packet = r.flag();
    t->i_encryption_algorithm = uint8_t(r.bits(6));
    t->i_pts_adjustment = r.bits(33);
    t->i_cw_index = r.u8();
    r.skip_bits(12);  // tier
    t->i_splice_command_length = uint16_t(r.bits(12));
    t->i_splice_command_type = r.u8();
    if (!known_command(t->i_splice_command_type))
        tabrix_message(h, TABRIX_MSG_ERROR, "derozavid error (%s): invalid SIS Command found",
                       SisFamily::messages.name);

    // The command is not kept; a length of 0xfff (not given) never leaves
    // room for the loop.
    if (!r.has(size_t(t->i_splice_command_length) + 2)) return;
    r.skip(t->i_splice_command_length);
    t->i_descriptors_length = r.u16();
    if (!r.has(t->i_descriptors_length)) return;
    // A descriptor of length 255 is stepped over.
    table::ListEnd<tabrix_descriptor_t> descriptors(t->p_first_descriptor);
    Carver c(t->i_descriptors_length);
    table::for_each_descriptor(r.sub(t->i_descriptors_length), [&](uint8_t tag, uint8_t len, const uint8_t* body) {
        if (len != 255) table::add_descriptor(descriptors, tag, len, body, c);
    });
}

}  // namespace

TABRIX_SUBTABLE_ENTRY_POINTS(sis, Engine)

extern "C" void tabrix_sis_init(tabrix_sis_t* p_sis, uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                bool b_current_next, uint8_t i_protocol_version) {
    TABRIX_REQUIRE(p_sis);
    TABRIX_REQUIRE(i_protocol_version == 0);
    *p_sis = tabrix_sis_t{};
    p_sis->i_table_id = i_table_id;
    p_sis->i_extension = i_extension;
    p_sis->i_version = i_version;
    p_sis->b_current_next = b_current_next;
}

extern "C" tabrix_sis_t* tabrix_sis_new(uint8_t i_table_id, uint16_t i_extension, uint8_t i_version,
                                        bool b_current_next, uint8_t i_protocol_version) {
    return table::new_table(&tabrix_sis_init, i_table_id, i_extension, i_version, b_current_next, i_protocol_version);
}

extern "C" void tabrix_sis_empty(tabrix_sis_t* p_sis) {
    TABRIX_REQUIRE(p_sis);
    table::free_descriptors(p_sis->p_first_descriptor);
}

extern "C" void tabrix_sis_delete(tabrix_sis_t* p_sis) {
    table::delete_table(p_sis, &tabrix_sis_empty);
}

extern "C" tabrix_descriptor_t* tabrix_sis_descriptor_add(tabrix_sis_t* p_sis, uint8_t i_tag, uint8_t i_length,
                                                          const uint8_t* p_data) {
    return table::add_descriptor(p_sis->p_first_descriptor, i_tag, i_length, p_data);
}

extern "C" void tabrix_sis_sections_decode(tabrix_t* p_tabrix, tabrix_sis_t* p_sis, tabrix_psi_section_t* p_section) {
    for (const tabrix_psi_section_t* s = p_section; s; s = s->p_next) decode_section(p_tabrix, p_sis, s);
}

extern "C" tabrix_psi_section_t* tabrix_sis_sections_generate(tabrix_t* p_tabrix, tabrix_sis_t* p_sis) {
    TABRIX_ASSERT(p_sis->i_splice_command_length != kLengthNotGiven, "p_sis->i_splice_command_length != 0xfff");
    tabrix_psi_section_t* s = table::new_section(p_tabrix, kGenerator, kSectionSize);
    if (!s) return nullptr;
    // Everything up to the CRC_32, which must stay free.
    Writer w = table::start_short_section(s, kTableId, kSectionSize);
    w.u8(p_sis->i_protocol_version)
        .flag(p_sis->b_encrypted_packet)
        .bits(6, p_sis->i_encryption_algorithm)
        .bits(33, p_sis->i_pts_adjustment)
        .u8(p_sis->i_cw_index)
        .bits(12, 0)  // tier
        .bits(12, p_sis->i_splice_command_length)
        .u8(p_sis->i_splice_command_type);
    // The command body is not held: it is written as zeros.
    w.fill(0, p_sis->i_splice_command_length).u16(p_sis->i_descriptors_length);
    if (!w.ok()) {
        tabrix_message(p_tabrix, TABRIX_MSG_ERROR, "derozavid error (%s): splice command does not fit into one section",
                       kGenerator);
        tabrix_DeletePSISections(s);
        return nullptr;
    }
    // Descriptors are copied while they fit; all of them must.
    const size_t i_desc_length = table::write_descriptors(w, p_sis->p_first_descriptor).bytes;
    TABRIX_ASSERT(i_desc_length == p_sis->i_descriptors_length, "i_desc_length == p_sis->i_descriptors_length");

    table::finish_short_section(p_tabrix, s, w);
    return s;
}
