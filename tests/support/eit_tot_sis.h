// Test helpers for the EIT, TDT/TOT and splice information families: a
// handle with a demultiplexer that collects what their decoders deliver,
// and section builders for the cases their generators cannot make.
#pragma once

#include <memory>
#include <vector>

#include "support/support.h"

namespace tabrix::test {

struct EitDelete {
    void operator()(tabrix_eit_t* p) const { tabrix_eit_delete(p); }
};
struct TotDelete {
    void operator()(tabrix_tot_t* p) const { tabrix_tot_delete(p); }
};
struct SisDelete {
    void operator()(tabrix_sis_t* p) const { tabrix_sis_delete(p); }
};
using Eit = std::unique_ptr<tabrix_eit_t, EitDelete>;
using Tot = std::unique_ptr<tabrix_tot_t, TotDelete>;
using Sis = std::unique_ptr<tabrix_sis_t, SisDelete>;

// A handle carrying a demultiplexer. With auto_attach its new-subtable
// callback attaches the matching decoder for every EIT (0x4e..0x6f), TDT,
// TOT and splice information (0xfc) pair it is offered; otherwise the test
// attaches what it wants. Deliveries are kept in arrival order.
class DemuxRig {
public:
    explicit DemuxRig(bool auto_attach = true, int level = TABRIX_MSG_DEBUG);
    ~DemuxRig();
    DemuxRig(const DemuxRig&) = delete;
    DemuxRig& operator=(const DemuxRig&) = delete;

    bool attach_eit(uint8_t table_id, uint16_t service_id);
    bool attach_tot(uint8_t table_id, uint16_t extension = 0);
    bool attach_sis(uint8_t table_id = 0xfc, uint16_t extension = 0);

    // Packetizes the list on this rig's PID (continuity kept across calls)
    // and pushes it.
    void push(const tabrix_psi_section_t* sections);
    void push_ts(const Bytes& ts) { push_all(h, ts); }
    size_t deliveries() const { return order.size(); }

    Handle h;
    std::vector<Eit> eits;
    std::vector<Tot> tots;
    std::vector<Sis> siss;
    std::vector<uint8_t> order;      // table_id of each delivery
    std::vector<uint32_t> offered;   // pairs offered to the new-subtable callback, table_id << 16 | extension

private:
    static void on_new(tabrix_t*, uint8_t table_id, uint16_t extension, void* self);
    static void on_eit(void* self, tabrix_eit_t* t);
    static void on_tot(void* self, tabrix_tot_t* t);
    static void on_sis(void* self, tabrix_sis_t* t);

    bool auto_attach_;
    tabrix_packetizer_t pz_;
};

// A splice_info_section around the given body (protocol_version onwards),
// with its CRC_32; private_indicator as asked.
tabrix_psi_section_t* cue_section(const Bytes& body, bool private_indicator = false);

// The body of an EIT section: the fixed fields, then raw event bytes.
Bytes eit_body(uint16_t ts_id, uint16_t network_id, uint8_t segment_last, uint8_t last_table_id,
               const Bytes& events = {});
// One event entry with its descriptor bytes; loop_length defaults to their size.
Bytes eit_event(uint16_t event_id, uint64_t start, uint32_t duration, uint8_t running_status, bool free_ca,
                const Bytes& descriptors = {}, int loop_length = -1);

// The EIT sections of a capture's dump (table_ids 0x4e to 0x6f) on PID
// 0x12 as a carousel sends them: each version of a subtable in dump order,
// and a second pass of the version's sections just before its next version
// begins (or at the end).
struct CarouselDamage {
    bool lose = false;             // the first pass of every fifth section is lost
    bool keep_continuity = true;   // their packets are taken out as if never sent (as a section lost to a
                                   // bad CRC_32 leaves the counter); else the counter jumps where they were
    bool second_pass = true;
};
Bytes eit_carousel(const std::vector<Bytes>& dump, const CarouselDamage& damage);

}  // namespace tabrix::test
