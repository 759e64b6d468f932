// Shared helpers of the test suite: captures, facts, message capture,
// section building and the generate-packetize-push road.
#pragma once

#include <tabrix/all.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <initializer_list>
#include <vector>

namespace tabrix::test {

using Bytes = std::vector<uint8_t>;

// Byte strings in order, for sets of them. The order is std::vector's, its
// comparison made out of line: inlined, g++ 12 at -O3 warns falsely of the
// memcmp in it (-Wstringop-overread).
struct BytesLess {
    bool operator()(const Bytes& a, const Bytes& b) const;
};
using ByteSet = std::set<Bytes, BytesLess>;
using ByteMultiset = std::multiset<Bytes, BytesLess>;

// ------------------------------------------------------------ files

Bytes read_file(const std::string& path);
// Path of an item of the captures folder (tests/data/streams), e.g. stream_path("dvb-si-set.ts").
std::string stream_path(const std::string& file);
bool stream_exists(const std::string& file);
// Names (without extension) of every item that has a facts file.
std::vector<std::string> stream_names();
nlohmann::json load_facts(const std::string& name);
// The 188-byte packets of a capture (a trailing partial packet is dropped).
std::vector<const uint8_t*> packets(const Bytes& ts);
inline uint16_t packet_pid(const uint8_t* p) { return uint16_t((p[1] & 0x1f) << 8 | p[2]); }
// Complete sections of a .sections.bin file, each as its bytes.
std::vector<Bytes> split_sections(const Bytes& bin);

// ------------------------------------------------------------ messages

struct Message {
    int level;
    std::string text;
};

// A handle whose messages are kept. Detach whatever is attached before it
// goes (it detaches nothing itself and asserts, like tabrix_delete).
class Handle {
public:
    explicit Handle(int level = TABRIX_MSG_DEBUG);
    ~Handle();
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    tabrix_t* get() const { return h_; }
    operator tabrix_t*() const { return h_; }

    std::vector<Message> messages;
    void* user = nullptr;  // for a test's own gather functions (p_sys holds the Handle)
    bool saw(const std::string& fragment) const;
    size_t count(const std::string& fragment) const;
    void clear() { messages.clear(); }

private:
    tabrix_t* h_;
};

// ------------------------------------------------------------ sections

// Releases a section list at scope end.
struct SectionsDeleter {
    void operator()(tabrix_psi_section_t* s) const { tabrix_DeletePSISections(s); }
};
using Sections = std::unique_ptr<tabrix_psi_section_t, SectionsDeleter>;

size_t section_count(const tabrix_psi_section_t* s);
// The wire bytes of one section (3 + i_length bytes).
Bytes section_bytes(const tabrix_psi_section_t* s);
// The parts one after the other.
Bytes cat(std::initializer_list<Bytes> parts);
// The wire bytes of a descriptor list: tag, length and body of each.
Bytes descriptor_list_bytes(const tabrix_descriptor_t* first);

// A long section with the given header and payload, header and CRC_32
// written by tabrix_BuildPSISection.
struct SectionSpec {
    uint8_t table_id = 0;
    uint16_t extension = 0;
    uint8_t version = 0;
    bool current_next = true;
    uint8_t number = 0;
    uint8_t last_number = 0;
    bool syntax = true;
    bool private_indicator = false;
};
tabrix_psi_section_t* build_section(const SectionSpec& spec, const Bytes& payload);
// Several into one list.
tabrix_psi_section_t* chain(std::initializer_list<tabrix_psi_section_t*> sections);

// Packetizes a list on a PID (continuity kept by the packetizer).
Bytes packetize(tabrix_packetizer_t& pz, const tabrix_psi_section_t* sections);
Bytes packetize(const tabrix_psi_section_t* sections, uint16_t pid = 0x100);
// Packetizes one whole section given as its bytes (a dump's, say).
Bytes packetize_bytes(tabrix_packetizer_t& pz, const Bytes& section);
// Pushes every 188-byte packet of ts into the handle; returns how many were accepted.
size_t push_all(tabrix_t* h, const Bytes& ts);
// Pushes the packets of one PID of a capture.
size_t push_pid(tabrix_t* h, const Bytes& ts, uint16_t pid);

// Raw descriptor tags of a list, in order.
std::vector<int> tags(const tabrix_descriptor_t* d);

// DVB 40-bit MJD+BCD time as "YYYY-MM-DD hh:mm:ss" with the facts' MJD
// wrap rule (null-ish "" when all ones); BCD duration as "hh:mm:ss".
std::string dvb_time(uint64_t mjd_utc);
std::string bcd_duration(uint32_t bcd);

}  // namespace tabrix::test
