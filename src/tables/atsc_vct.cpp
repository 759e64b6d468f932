// ATSC VCT: virtual_channel_table_section, terrestrial (table_id 0xc8) and
// cable (0xc9), one subtable per transport_stream_id. Both forms share the
// body layout:
//
//   protocol_version (8), num_channels_in_section (8), then per channel
//     short_name (7 x 16), reserved (4), major_channel_number (10),
//     minor_channel_number (10), modulation_mode (8), carrier_frequency (32),
//     channel_TSID (16), program_number (16), ETM_location (2),
//     access_controlled, hidden, path_select, out_of_band, hide_guide (1 each),
//     reserved (3), service_type (6), source_id (16), reserved (6),
//     descriptors_length (10), descriptors;
//   reserved (6), additional_descriptors_length (10), additional descriptors.
#include <tabrix/tables/atsc_vct.h>

#include <cstring>

#include "tables/atsc.h"

namespace {

using namespace tabrix;
using tabrix::gather::Key;

// Allocates a channel from the carver, fills it and only then links it at the end of the list, so
// a failed allocation returns null and leaves the list as it was. The short_name argument must
// point to at least as many bytes as the i_short_name field holds. Several neighbouring parameters
// are plain integers or bools that convert silently, so the argument order has to match the call
// in read_channel.
tabrix_atsc_vct_channel_t* tabrix_atsc_VCTAddChannel(Carver& carver, table::ListEnd<tabrix_atsc_vct_channel_t>& channels,
                                                     const uint8_t* short_name, uint16_t major, uint16_t minor, uint8_t modulation, uint32_t carrier_freq,
                                                     uint16_t channel_tsid, uint16_t program_number,
                                                     uint8_t etm_location, bool access_controlled, bool hidden,
                                                     bool path_select, bool out_of_band, bool hide_guide,
                                                     uint8_t service_type, uint16_t source_id) {
    auto* c = table::new_item<tabrix_atsc_vct_channel_t>(&carver);
    if (!c) return nullptr;
    std::memcpy(c->i_short_name, short_name, sizeof c->i_short_name);
    c->i_major_number = major;
    c->i_minor_number = minor;
    c->i_modulation = modulation;
    c->i_carrier_freq = carrier_freq;
    c->i_channel_tsid = channel_tsid;
    c->i_program_number = program_number;
    c->i_etm_location = etm_location;
    c->b_access_controlled = access_controlled;
    c->b_hidden = hidden;
    c->b_path_select = path_select;
    c->b_out_of_band = out_of_band;
    c->b_hide_guide = hide_guide;
    c->i_service_type = service_type;
    c->i_source_id = source_id;
    return channels.push(c);
}

// One channel record without its descriptors_length field.
tabrix_descriptor_t** read_channel(Carver& carver, table::ListEnd<tabrix_atsc_vct_channel_t>& channels, Reader& r) {
    // Seven 16-bit characters, copied as raw bytes with no change of byte order.
    uint8_t short_name[14];
    r.copy(short_name, sizeof short_name);
    // The 4 reserved bits and the two 10-bit numbers fill exactly three bytes, which puts
    // modulation back on a byte boundary. For example, f0 14 02 gives reserved 1111, major 5 and
    // minor 2. The reserved bits must be consumed even though they are not kept.
    r.bits(4);
    const auto major = uint16_t(r.bits(10));
    const auto minor = uint16_t(r.bits(10));
    const uint8_t modulation = r.u8();
    const uint32_t carrier_freq = r.u32();
    const uint16_t channel_tsid = r.u16();
    const uint16_t program_number = r.u16();
    // From here to service_type the fields take 2 + 5 + 3 + 6 = 16 bits, so source_id starts on a
    // byte boundary again. The flags must be read in this order, because each read moves the
    // reader on.
    const auto etm_location = uint8_t(r.bits(2));
    const bool access_controlled = r.flag();
    const bool hidden = r.flag();
    const bool path_select = r.flag();
    const bool out_of_band = r.flag();
    const bool hide_guide = r.flag();
    r.bits(3);
    const auto service_type = uint8_t(r.bits(6));
    const uint16_t source_id = r.u16();
    tabrix_atsc_vct_channel_t* c = tabrix_atsc_VCTAddChannel(
        carver, channels, short_name, major, minor, modulation, carrier_freq, channel_tsid, program_number, etm_location,
        access_controlled, hidden, path_select, out_of_band, hide_guide, service_type, source_id);
    // Hands back the address of the new channel's descriptor list head, so that the descriptors
    // following the record can be attached to it. Null means that there is no channel to attach
    // them to.
    return c ? &c->p_first_descriptor : nullptr;
}

// The list end is created once, outside the callbacks, so channels from successive sections form
// one list in section order. The size of 32 is the 30 bytes read_channel consumes (14 + 3 + 1 + 4
// + 2 + 2 + 2 + 2) plus the two bytes holding descriptors_length, and must change with the record
// layout. The additional descriptors go to the table's own list, not to a channel.
void tabrix_atsc_DecodeVCTSections(tabrix_atsc_vct_t* vct, const tabrix_psi_section_t* first) {
    table::ListEnd<tabrix_atsc_vct_channel_t> channels(vct->p_first_channel);
    atsc::read_record_sections(
        first, 1, 10, [](const Reader&) { return size_t(32); },
        [&](Reader& rec, Carver& c) { return read_channel(c, channels, rec); },
        &vct->p_first_descriptor);
}

// Tells the gathering engine what is particular to a VCT: its messages, table_ids and keys, and
// how to create, decode and destroy a table. The hooks go through the same New and Delete
// functions that callers use, so both kinds of table are set up and released alike.
struct VctFamily {
    TABRIX_FAMILY_RECORD(tabrix_atsc_vct_t, tabrix_atsc_vct_decoder_t, vct);
    // In create_failed, %.0s consumes the string argument but prints none of it, because the name
    // is already spelled out in the text. Removing it would shift the section number onto the
    // wrong argument.
    static constexpr gather::Messages messages{
        .name = "ATSC VCT decoder",
        .no_such = "derozavid error (ATSC VCT Decoder): No such VCT decoder (table_id == 0x%02x,extension == 0x%04x)",
        .create_failed = "derozavid error (ATSC_VCT decoder%.0s): failed decoding section %d",
    };
    static constexpr gather::Rules rules = atsc::rules();
    // Terrestrial and cable sections both pass; others fail against 0xc8.
    static constexpr gather::TableIds table_ids{.main = 0xc8, .also = 0xc9};
    static constexpr std::array<Key<table_t>, 3> keys{{
        gather::key_extension<table_t>(gather::kTsIdDiffers),
        gather::key_version<table_t>(),
        gather::key_last_section<table_t>(),
    }};

    // The protocol version is taken from the body of the section passed in, the other values from
    // its header. The cable flag follows from the table_id: 0xc9 gives true, 0xc8 gives false.
    static table_t* create(decoder_t&, const tabrix_psi_section_t& s) {
        return tabrix_atsc_NewVCT(s.i_table_id, s.i_extension, atsc::protocol_version(s), s.i_table_id == 0xc9,
                                  s.i_version, s.b_current_next);
    }
    static bool decode(tabrix_t*, table_t* t, tabrix_psi_section_t* s) {
        tabrix_atsc_DecodeVCTSections(t, s);
        return true;
    }
    static void destroy(table_t* t) { tabrix_atsc_DeleteVCT(t); }
    // Only forgets the two lists and releases nothing. A further list in the table would need
    // handling here, in the Init function and in the Empty function.
    static void clear_lists(table_t& t) {
        t.p_first_descriptor = nullptr;
        t.p_first_channel = nullptr;
    }
};

using Engine = gather::Engine<VctFamily>;

}  // namespace

TABRIX_ATSC_ENTRY_POINTS(VCT, Engine)

extern "C" void tabrix_atsc_InitVCT(tabrix_atsc_vct_t* p_vct, uint8_t i_table_id, uint16_t i_extension,
                                    uint8_t i_protocol_version, bool b_cable_vct, uint8_t i_version,
                                    bool b_current_next) {
    TABRIX_REQUIRE(p_vct);
    p_vct->i_table_id = i_table_id;
    p_vct->i_extension = i_extension;
    p_vct->i_protocol_version = i_protocol_version;
    p_vct->b_cable_vct = b_cable_vct;
    p_vct->i_version = i_version;
    p_vct->b_current_next = b_current_next;
    p_vct->p_first_descriptor = nullptr;
    p_vct->p_first_channel = nullptr;
}

extern "C" tabrix_atsc_vct_t* tabrix_atsc_NewVCT(uint8_t i_table_id, uint16_t i_extension, uint8_t i_protocol_version,
                                                 bool b_cable_vct, uint8_t i_version, bool b_current_next) {
    return table::new_table(&tabrix_atsc_InitVCT, i_table_id, i_extension, i_protocol_version, b_cable_vct, i_version,
                            b_current_next);
}

// Releases the contents but not the table itself; each channel's descriptors go together with the
// channel.
extern "C" void tabrix_atsc_EmptyVCT(tabrix_atsc_vct_t* p_vct) {
    table::free_descriptors(p_vct->p_first_descriptor);
    table::free_items_with_descriptors(p_vct->p_first_channel);
}

extern "C" void tabrix_atsc_DeleteVCT(tabrix_atsc_vct_t* p_vct) {
    table::delete_table(p_vct, &tabrix_atsc_EmptyVCT);
}
