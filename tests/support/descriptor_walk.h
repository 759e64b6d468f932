// The descriptors of real captures, found without the table decoders: a
// small walker over the descriptor loops of the MPEG-2 and DVB tables (PMT,
// CAT, NIT, BAT, SDT, EIT, TOT) and of the ATSC PSIP tables (MGT, terrestrial
// and cable VCT, ATSC EIT, STT), fed either with a .sections.bin file or with
// the sections reassembled from a .ts by the packet reassembly.
//
// Descriptor codec tests use it to decode every descriptor of a tag that a
// capture carries:
//
//     for (const WalkedDescriptor& d : capture_descriptors("dvbs-hotbird-live"))
//         if (d.tag == 0x0a) ...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/support.h"

namespace tabrix::test {

// Which loop of its section a descriptor came from.
enum class Loop {
    pmt_program,     // PMT program_info
    pmt_es,          // PMT ES_info
    cat,             // CAT body
    nit_network,     // NIT first loop
    bat_bouquet,     // BAT first loop
    ts,              // NIT or BAT transport stream entry
    sdt_service,     // SDT service entry
    eit_event,       // EIT event entry
    tot,             // TOT descriptor loop
    mgt_table,       // MGT table entry
    mgt,             // MGT descriptors after the entries
    vct_channel,     // VCT virtual channel
    vct_additional,  // VCT additional descriptors
    atsc_eit_event,  // ATSC EIT event
    stt,             // STT descriptors
};
const char* loop_name(Loop loop);

// Whether the walker reads the descriptor loops of a table, and whether it
// is one of the ATSC PSIP tables among them (MGT to STT).
bool is_walked_table(uint8_t table_id);
bool is_atsc_table(uint8_t table_id);

// One descriptor as it stands in a section.
struct WalkedDescriptor {
    uint8_t table_id;
    uint8_t tag;
    Bytes bytes;     // the body, descriptor_length bytes
    Loop loop;
    size_t section;  // index of its section in the list walked
    // The private_data_specifier in force where it stands (0: none), as the
    // registry follows it through a loop.
    uint32_t specifier;
};
// The descriptor context (registry DescCtx bit) of a loop.
uint8_t context_of(Loop loop);

// The descriptors of one whole section (header and CRC_32 included). A
// section of another table, with the wrong syntax indicator or a bad CRC_32
// gives none. A descriptor that runs past its loop ends that loop's walk.
// The loop lengths of the MPEG-2 and DVB tables that run past their
// enclosing span are cut back to it; in the ATSC tables, a fixed part or a
// loop that runs past the payload ends the walk of the section there.
std::vector<WalkedDescriptor> walk_section(const Bytes& section, size_t index = 0);
std::vector<WalkedDescriptor> walk_sections(const std::vector<Bytes>& sections);

// Every complete section of a transport stream, PID by PID through
// tabrix_packet_push (CRC_32 checked where the section carries one), in the
// order in which they complete; a section seen before (same bytes) is left
// out.
std::vector<Bytes> ts_sections(const Bytes& ts);

// The sections of a capture item: its .sections.bin when there is one,
// otherwise those reassembled from its .ts.
std::vector<Bytes> capture_sections(const std::string& name);
// walk_sections(capture_sections(name)).
std::vector<WalkedDescriptor> capture_descriptors(const std::string& name);

}  // namespace tabrix::test
