// The descriptors of the ATSC PSIP tables of real captures, found without
// the table decoders: a small walker over the descriptor loops of the MGT
// (0xc7), the terrestrial and cable VCT (0xc8, 0xc9), the ATSC EIT (0xcb)
// and the STT (0xcd). It is the ATSC companion of descriptor_walk.h and
// takes its sections from the same capture_sections().
//
//     for (const AtscWalkedDescriptor& d : atsc_capture_descriptors("atsc-eit-live"))
//         if (d.tag == 0x86) ...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/support.h"

namespace tabrix::test {

// Which loop of its section a descriptor came from.
enum class AtscLoop {
    mgt_table,          // MGT table entry
    mgt,                // MGT descriptors after the entries
    vct_channel,        // VCT virtual channel
    vct_additional,     // VCT additional descriptors
    eit_event,          // ATSC EIT event
    stt,                // STT descriptors
};
const char* atsc_loop_name(AtscLoop loop);

// One descriptor as it stands in a section: tag, length and body.
struct AtscWalkedDescriptor {
    uint8_t table_id;
    uint8_t tag;
    uint8_t length;
    Bytes bytes;        // the body, `length` bytes
    AtscLoop loop;
    size_t section;     // index of its section in the list walked
};

// The descriptors of one whole section (header and CRC_32 included). A
// section of another table, in the short form or with a bad CRC_32 gives
// none. Fixed parts and loops are read only within the payload: a loop
// length that runs past it ends the walk of that section there, and a
// descriptor that runs past its loop ends that loop.
std::vector<AtscWalkedDescriptor> atsc_walk_section(const Bytes& section, size_t index = 0);
std::vector<AtscWalkedDescriptor> atsc_walk_sections(const std::vector<Bytes>& sections);
// atsc_walk_sections(capture_sections(name)).
std::vector<AtscWalkedDescriptor> atsc_capture_descriptors(const std::string& name);

}  // namespace tabrix::test
