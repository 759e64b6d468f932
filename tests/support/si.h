// Test helpers for the SDT, NIT and BAT: a demultiplexed handle whose
// new-subtable callback attaches the decoder that fits each
// (table_id, extension), the tables it delivers in order, and their form in
// the vocabulary of the captures' facts.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/support.h"

namespace tabrix::test {

struct SdtDeleter {
    void operator()(tabrix_sdt_t* t) const { tabrix_sdt_delete(t); }
};
struct NitDeleter {
    void operator()(tabrix_nit_t* t) const { tabrix_nit_delete(t); }
};
struct BatDeleter {
    void operator()(tabrix_bat_t* t) const { tabrix_bat_delete(t); }
};
using SdtPtr = std::unique_ptr<tabrix_sdt_t, SdtDeleter>;
using NitPtr = std::unique_ptr<tabrix_nit_t, NitDeleter>;
using BatPtr = std::unique_ptr<tabrix_bat_t, BatDeleter>;

// A handle with a demultiplexer. For a new pair its callback attaches an
// SDT decoder (0x42, 0x46), a NIT decoder (0x40, 0x41) or a BAT decoder
// (0x4a), unless the table_id is in `refuse`. Delivered tables are kept in
// their own lists and, in delivery order, in `facts` as JSON.
class SiDemux {
public:
    explicit SiDemux(int level = TABRIX_MSG_DEBUG);
    ~SiDemux();
    SiDemux(const SiDemux&) = delete;
    SiDemux& operator=(const SiDemux&) = delete;

    tabrix_t* get() const { return h.get(); }
    operator tabrix_t*() const { return h.get(); }
    tabrix_demux_t* demux() const { return reinterpret_cast<tabrix_demux_t*>(h.get()->p_decoder); }

    Handle h;
    std::set<int> refuse;
    // Pairs the new-subtable callback was asked about, as table_id << 16 | extension.
    std::vector<uint32_t> asked;
    std::vector<SdtPtr> sdts;
    std::vector<NitPtr> nits;
    std::vector<BatPtr> bats;
    std::vector<nlohmann::json> facts;
};

// The facts form of a delivered table (keys as in the captures' facts).
nlohmann::json facts_of(const tabrix_sdt_t& t);
nlohmann::json facts_of(const tabrix_nit_t& t);
nlohmann::json facts_of(const tabrix_bat_t& t);

// The wire bytes of every descriptor of a table, items in order, each
// item's list after the table-level one: what a round trip must keep.
Bytes descriptor_wire(const tabrix_sdt_t& t);
Bytes descriptor_wire(const tabrix_nit_t& t);
Bytes descriptor_wire(const tabrix_bat_t& t);

// One raw descriptor's wire bytes (tag, length, body).
Bytes descriptor_bytes(uint8_t tag, const Bytes& body);
// A descriptor of the given tag whose body is n bytes counting up from seed.
Bytes descriptor_bytes(uint8_t tag, size_t n, uint8_t seed);
// Adds the descriptors of a wire list (tag, length, body...) through add.
template <class Add>
void add_descriptors(const Bytes& wire, Add&& add) {
    for (size_t i = 0; i + 2 <= wire.size(); i += 2u + wire[i + 1]) add(wire[i], wire[i + 1], wire.data() + i + 2);
}

}  // namespace tabrix::test
