/*
 * Runs sections through a packetizer and a demultiplexer and collects the decoded tables, and
 * assembles section bytes for such runs. A push turns sections into packets for the handle; the
 * demultiplexer reports a pair to on_new, which may attach a decoder, and that decoder's callback
 * stores the table. The callbacks carry the rig's own address, so it must stay in place while
 * attached.
 */
#include "support/eit_tot_sis.h"

#include <algorithm>
#include <map>

namespace tabrix::test {

DemuxRig::DemuxRig(bool auto_attach, int level) : h(level), auto_attach_(auto_attach) {
    tabrix_packetizer_init(&pz_, 0x12);
    tabrix_AttachDemux(h, &on_new, this);
}

DemuxRig::~DemuxRig() { tabrix_DetachDemux(h); }

bool DemuxRig::attach_eit(uint8_t table_id, uint16_t service_id) {
    return tabrix_eit_attach(h, table_id, service_id, &on_eit, this);
}
bool DemuxRig::attach_tot(uint8_t table_id, uint16_t extension) {
    return tabrix_tot_attach(h, table_id, extension, &on_tot, this);
}
bool DemuxRig::attach_sis(uint8_t table_id, uint16_t extension) {
    return tabrix_sis_attach(h, table_id, extension, &on_sis, this);
}

void DemuxRig::push(const tabrix_psi_section_t* sections) { push_all(h, packetize(pz_, sections)); }

void DemuxRig::on_new(tabrix_t*, uint8_t table_id, uint16_t extension, void* p) {
    auto* self = static_cast<DemuxRig*>(p);
    // Recorded before the auto_attach_ test, so rigs attached by hand see the offers too; table_id
    // 0x4e with extension 1 is kept as 0x4e0001.
    self->offered.push_back(uint32_t(table_id) << 16 | extension);
    if (!self->auto_attach_) return;
    if (table_id >= 0x4e && table_id <= 0x6f)
        self->attach_eit(table_id, extension);
    else if (table_id == 0x70 || table_id == 0x73)
        self->attach_tot(table_id, extension);
    else if (table_id == 0xfc)
        self->attach_sis(table_id, extension);
}

void DemuxRig::on_eit(void* p, tabrix_eit_t* t) {
    auto* self = static_cast<DemuxRig*>(p);
    self->order.push_back(t->i_table_id);
    self->eits.emplace_back(t);
}
void DemuxRig::on_tot(void* p, tabrix_tot_t* t) {
    auto* self = static_cast<DemuxRig*>(p);
    self->order.push_back(t->i_table_id);
    self->tots.emplace_back(t);
}
void DemuxRig::on_sis(void* p, tabrix_sis_t* t) {
    auto* self = static_cast<DemuxRig*>(p);
    self->order.push_back(t->i_table_id);
    self->siss.emplace_back(t);
}

tabrix_psi_section_t* cue_section(const Bytes& body, bool private_indicator) {
    tabrix_psi_section_t* s = tabrix_NewPSISection(4096);
    s->i_table_id = 0xfc;
    s->b_syntax_indicator = false;
    s->b_private_indicator = private_indicator;
    // The short form has no extension or version fields, so the body follows the 3-byte header
    // directly.
    s->p_payload_start = s->p_data + 3;
    std::copy(body.begin(), body.end(), s->p_payload_start);
    s->p_payload_end = s->p_payload_start + body.size();
    // The 4 added bytes are the CRC_32: a 20-byte body gives a length of 24.
    s->i_length = uint16_t(body.size() + 4);
    tabrix_BuildPSISection(nullptr, s);
    // Comes last because the CRC_32 also covers the header bytes.
    tabrix_CalculateCRC32(s);
    return s;
}

Bytes eit_body(uint16_t ts_id, uint16_t network_id, uint8_t segment_last, uint8_t last_table_id, const Bytes& events) {
    return cat({{uint8_t(ts_id >> 8), uint8_t(ts_id), uint8_t(network_id >> 8), uint8_t(network_id), segment_last,
                 last_table_id},
                events});
}

Bytes eit_event(uint16_t event_id, uint64_t start, uint32_t duration, uint8_t running_status, bool free_ca,
                const Bytes& descriptors, int loop_length) {
    // An explicit loop_length may disagree with the bytes appended, which lets a test declare a
    // loop that overruns its event.
    const unsigned len = loop_length < 0 ? unsigned(descriptors.size()) : unsigned(loop_length);
    Bytes b = {uint8_t(event_id >> 8), uint8_t(event_id)};
    for (int k = 4; k >= 0; --k) b.push_back(uint8_t(start >> (8 * k)));
    for (int k = 2; k >= 0; --k) b.push_back(uint8_t(duration >> (8 * k)));
    // A running_status of 4, free_ca set and len 0x123 give 0x91 here and 0x23 in the next byte.
    b.push_back(uint8_t(running_status << 5 | (free_ca ? 0x10 : 0) | ((len >> 8) & 0x0f)));
    b.push_back(uint8_t(len));
    b.insert(b.end(), descriptors.begin(), descriptors.end());
    return b;
}

Bytes eit_carousel(const std::vector<Bytes>& dump, const CarouselDamage& damage) {
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x12);
    Bytes ts;
    // A lost section either skips the packetizer, leaving the counter untouched, or is packetized
    // and dropped, so the counter advances without it.
    auto send = [&](const Bytes& s, bool on_air) {
        if (!on_air && damage.keep_continuity) return;
        const Bytes b = packetize_bytes(pz, s);
        if (on_air) ts.insert(ts.end(), b.begin(), b.end());
    };
    // (table_id, service_id) -> the version on air and its sections.
    std::map<std::pair<int, int>, std::pair<int, std::vector<Bytes>>> live;
    auto second_pass = [&](std::vector<Bytes>& sections) {
        if (damage.second_pass)
            for (const Bytes& s : sections) send(s, true);
        sections.clear();
    };
    size_t n = 0;
    for (const Bytes& s : dump) {
        if (s[0] < 0x4e || s[0] > 0x6f) continue;
        auto& [version, sections] = live[{s[0], s[3] << 8 | s[4]}];
        const int v = s[5] >> 1 & 0x1f;
        if (!sections.empty() && version != v) second_pass(sections);
        version = v;
        sections.push_back(s);
        // With n starting at 0, the third, eighth and thirteenth EIT sections are lost; already
        // stored above, they still go out in the second pass.
        send(s, !(damage.lose && n++ % 5 == 2));
    }
    for (auto& [key, live_version] : live) second_pass(live_version.second);
    return ts;
}

}  // namespace tabrix::test
