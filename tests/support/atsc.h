// Test helpers for the ATSC PSIP tables: a byte builder for section bodies
// and a demultiplexer on one PID whose new-subtable callback attaches the
// ATSC decoders and keeps every table they deliver.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/support.h"

namespace tabrix::test {

// A section body written field by field, big-endian.
class Body {
public:
    Body& u8(unsigned v) { b_.push_back(uint8_t(v)); return *this; }
    Body& u16(unsigned v) { return u8(v >> 8).u8(v); }
    Body& u24(uint32_t v) { return u8(v >> 16).u16(v); }
    Body& u32(uint32_t v) { return u16(v >> 16).u16(v); }
    Body& bytes(const Bytes& v) { b_.insert(b_.end(), v.begin(), v.end()); return *this; }
    Body& fill(size_t n, uint8_t v) { b_.insert(b_.end(), n, v); return *this; }
    // A descriptor: tag, length, then `length` bytes of body.
    Body& descriptor(uint8_t tag, const Bytes& body) { return u8(tag).u8(unsigned(body.size())).bytes(body); }
    const Bytes& bytes() const { return b_; }
    operator const Bytes&() const { return b_; }
    size_t size() const { return b_.size(); }

private:
    Bytes b_;
};

// Section bodies of the PSIP tables (A/65), field by field, reserved bits
// set. A count or length given as -1 is that of what follows.

// A virtual channel record of a VCT (terrestrial or cable: the same layout).
struct VctChannel {
    std::string name = "KULX";
    unsigned major = 10, minor = 1, modulation = 4;
    uint32_t carrier = 0;
    unsigned tsid = 8161, program = 3, etm = 1;
    bool access = false, hidden = false, path = false, oob = false, hide_guide = false;
    unsigned service_type = 2, source_id = 1;
    Bytes descriptors;
    int descriptors_length = -1;  // the field as sent
};
Bytes vct_channel(const VctChannel& c);
Bytes vct_body(const std::vector<VctChannel>& channels, const Bytes& additional, int count = -1, uint8_t pv = 0);

// A one-string "eng" multiple string structure of one uncompressed segment.
Bytes atsc_text(const std::string& text);

// An event of an ATSC EIT.
struct AtscEvent {
    unsigned event_id = 1;
    uint32_t start = 1236846618;  // GPS seconds
    unsigned etm = 1;
    uint32_t length = 1800;
    Bytes title = atsc_text("New");
    Bytes descriptors;
    int descriptors_length = -1;  // the field as sent
};
Bytes atsc_event(const AtscEvent& e);
Bytes atsc_eit_body(const std::vector<AtscEvent>& events, int count = -1, uint8_t pv = 0);

// A table entry of the MGT.
struct MgtEntry {
    unsigned type = 0x0100, pid = 0x1d00, version = 10;
    uint32_t bytes = 1423;
    Bytes descriptors;
    int descriptors_length = -1;  // the field as sent
};
Bytes mgt_entry(const MgtEntry& e);
Bytes mgt_body(const std::vector<MgtEntry>& entries, const Bytes& descriptors, int count = -1, uint8_t pv = 0);

// An STT without descriptors (add them with Body::descriptor).
Body stt_body(uint32_t system_time, uint8_t gps_utc_offset, uint16_t daylight_savings);
// An ETT: protocol_version, ETM_id, the extended text message.
Bytes ett_body(uint8_t pv, uint32_t etm_id, const Bytes& text);

// A long section of an ATSC table with header and CRC_32.
tabrix_psi_section_t* atsc_section(uint8_t table_id, uint16_t extension, uint8_t version, const Bytes& payload,
                                   uint8_t number = 0, uint8_t last_number = 0, bool current_next = true);

// The seven code units of a short_name as text (ASCII range, up to the first 0).
std::string short_name_text(const uint8_t (&name)[14]);
// GPS seconds as "YYYY-MM-DD hh:mm:ss" from 1980-01-06 00:00:00, no leap seconds.
std::string gps_time(uint32_t seconds);

template <auto Delete>
struct TableDeleter {
    template <class T>
    void operator()(T* t) const { Delete(t); }
};
using Vct = std::unique_ptr<tabrix_atsc_vct_t, TableDeleter<&tabrix_atsc_DeleteVCT>>;
using Stt = std::unique_ptr<tabrix_atsc_stt_t, TableDeleter<&tabrix_atsc_DeleteSTT>>;
using AtscEit = std::unique_ptr<tabrix_atsc_eit_t, TableDeleter<&tabrix_atsc_DeleteEIT>>;
using Ett = std::unique_ptr<tabrix_atsc_ett_t, TableDeleter<&tabrix_atsc_DeleteETT>>;
using Mgt = std::unique_ptr<tabrix_atsc_mgt_t, TableDeleter<&tabrix_atsc_DeleteMGT>>;

// A handle with a demultiplexer. For a pair without subdecoder the
// new-subtable callback attaches the decoder of the family whose table_id is
// in `auto_attach` (all five by default). Delivered tables are kept in
// arrival order, per family and in `delivered` as (table_id, extension).
class AtscDemux {
public:
    explicit AtscDemux(int level = TABRIX_MSG_DEBUG, uint16_t pid = 0x1FFB);
    ~AtscDemux();
    AtscDemux(const AtscDemux&) = delete;
    AtscDemux& operator=(const AtscDemux&) = delete;

    // Packetizes a section list on the PID (continuity kept), pushes the
    // packets and releases the list.
    void push(tabrix_psi_section_t* sections);
    void push_packet(const uint8_t* packet) { tabrix_packet_push(h, packet); }
    // Leaves out one continuity count, so that the next packet reports a
    // discontinuity.
    void skip_packet() { pz_.i_continuity_counter = uint8_t((pz_.i_continuity_counter + 1) & 0x0f); }
    // Attaches / detaches the decoder of a family by table_id.
    bool attach(uint8_t table_id, uint16_t extension);
    void detach(uint8_t table_id, uint16_t extension);
    tabrix_demux_t* demux() const { return reinterpret_cast<tabrix_demux_t*>(h.get()->p_decoder); }

    Handle h;
    std::set<uint8_t> auto_attach{0xc7, 0xc8, 0xc9, 0xcb, 0xcc, 0xcd};
    std::vector<Vct> vct;
    std::vector<Stt> stt;
    std::vector<AtscEit> eit;
    std::vector<Ett> ett;
    std::vector<Mgt> mgt;
    struct Delivery {
        uint8_t table_id;
        uint16_t extension;
        const void* table;   // the table, owned by its family's list
    };
    std::vector<Delivery> delivered;

private:
    tabrix_packetizer_t pz_;
};

}  // namespace tabrix::test
