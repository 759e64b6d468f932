// The descriptors of real captures, found without the table decoders: a
// small walker over the descriptor loops of PMT, CAT, NIT, BAT, SDT, EIT and
// TOT sections, fed either with a .sections.bin file or with the sections
// reassembled from a .ts by the packet reassembly.
//
// Descriptor codec tests use it to decode every descriptor of a tag that a
// capture carries:
//
//     for (const WalkedDescriptor& d : capture_descriptors("dvbs-hotbird-live"))
//         if (d.tag == 0x0a) ...
#pragma once

#include <tabrix/descriptor.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/support.h"
#include "util/reader.h"

namespace tabrix::test {

// Which loop of its section a descriptor came from.
enum class Loop {
    pmt_program,    // PMT program_info
    pmt_es,         // PMT ES_info
    cat,            // CAT body
    nit_network,    // NIT first loop
    bat_bouquet,    // BAT first loop
    ts,             // NIT or BAT transport stream entry
    sdt_service,    // SDT service entry
    eit_event,      // EIT event entry
    tot,            // TOT descriptor loop
};
const char* loop_name(Loop loop);

// One descriptor as it stands in a section: tag, length and body.
struct WalkedDescriptor {
    uint8_t table_id;
    uint8_t tag;
    uint8_t length;
    Bytes bytes;    // the body, `length` bytes
    Loop loop;
    size_t section; // index of its section in the list walked
};

// Raw descriptor made from a walked one (tag, length, a private copy of the
// body), released at scope end with whatever a codec attached to it.
struct DescriptorDeleter {
    void operator()(tabrix_descriptor_t* d) const { tabrix_DeleteDescriptors(d); }
};
using Descriptor = std::unique_ptr<tabrix_descriptor_t, DescriptorDeleter>;
Descriptor make_descriptor(const WalkedDescriptor& d);

// Walks one raw descriptor loop independently of the library's own walk:
// tag, length and body while two bytes remain; a descriptor that passes the
// end of the loop ends it.
template <class F>
void for_each_raw_descriptor(tabrix::Reader r, F&& f) {
    while (r.remaining() >= 2) {
        const uint8_t tag = r.u8();
        const uint8_t len = r.u8();
        if (!r.has(len)) return;
        const uint8_t* body = r.bytes(len);
        f(tag, len, Bytes(body, body + len));
    }
}

// The descriptors of one whole section (header and CRC_32 included). A
// section of another table, with the wrong syntax indicator or a bad CRC_32
// gives none. A loop length that runs past its enclosing span is cut back to
// it; a descriptor that runs past its loop ends that loop's walk.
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
