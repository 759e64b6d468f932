// Cutting generated sections into transport packets.
#include <tabrix/packetizer.h>

#include <cstdlib>
#include <cstring>

#include "util/bytes.h"

namespace {

constexpr size_t kPayload = TABRIX_TS_PACKET_SIZE - 4;

size_t section_size(const tabrix_psi_section_t* s) { return 3u + s->i_length; }

// Walks the byte stream of a section list packet by packet; with out null
// it only counts. A packet in which a section starts carries
// payload_unit_start_indicator and a pointer_field to the first start; after
// it sections follow back to back. A packet without it can hold no start, so
// the end of a section there is followed by stuffing.
size_t emit(tabrix_packetizer_t* pz, const tabrix_psi_section_t* s, uint8_t* out) {
    size_t packets = 0;
    size_t offset = 0;  // bytes of s already written
    uint8_t cc = pz ? pz->i_continuity_counter : 0;
    while (s) {
        uint8_t* pkt = out ? out + packets * TABRIX_TS_PACKET_SIZE : nullptr;
        const size_t rest = section_size(s) - offset;
        // Room for the rest, the pointer_field and at least one byte of the next.
        const bool pusi = offset == 0 || (s->p_next && rest + 1 < kPayload);
        size_t pos = 4;
        if (pkt) {
            pkt[0] = 0x47;
            pkt[1] = uint8_t((pusi ? 0x40 : 0) | ((pz->i_pid >> 8) & 0x1f));
            pkt[2] = uint8_t(pz->i_pid);
            pkt[3] = uint8_t(0x10 | (cc & 0x0f));
        }
        cc = uint8_t((cc + 1) & 0x0f);
        if (pusi) {
            if (pkt) pkt[4] = uint8_t(offset == 0 ? 0 : rest);
            pos = 5;
        }
        while (s && pos < TABRIX_TS_PACKET_SIZE) {
            const size_t left = section_size(s) - offset;
            const size_t room = TABRIX_TS_PACKET_SIZE - pos;
            const size_t take = left < room ? left : room;
            if (pkt) tabrix::copy_bytes(pkt + pos, s->p_data + offset, take);
            pos += take;
            offset += take;
            if (offset < section_size(s)) break;  // the packet is full
            s = s->p_next;
            offset = 0;
            if (!pusi) break;
        }
        if (pkt && pos < TABRIX_TS_PACKET_SIZE) tabrix::fill_bytes(pkt + pos, 0xFF, TABRIX_TS_PACKET_SIZE - pos);
        ++packets;
    }
    if (pz && out) pz->i_continuity_counter = cc;
    return packets;
}

}  // namespace

extern "C" void tabrix_packetizer_init(tabrix_packetizer_t* p_packetizer, uint16_t i_pid) {
    p_packetizer->i_pid = uint16_t(i_pid & 0x1fff);
    p_packetizer->i_continuity_counter = 0;
}

extern "C" size_t tabrix_packetize_count(const tabrix_psi_section_t* p_sections) {
    return emit(nullptr, p_sections, nullptr);
}

extern "C" size_t tabrix_packetize(tabrix_packetizer_t* p_packetizer, const tabrix_psi_section_t* p_sections,
                                   uint8_t* p_out, size_t i_max_packets) {
    if (!p_sections || !p_out) return 0;
    const size_t n = emit(nullptr, p_sections, nullptr);
    if (n > i_max_packets) return 0;
    return emit(p_packetizer, p_sections, p_out);
}

extern "C" uint8_t* tabrix_packetize_alloc(tabrix_packetizer_t* p_packetizer, const tabrix_psi_section_t* p_sections,
                                           size_t* p_count) {
    if (p_count) *p_count = 0;
    if (!p_sections) return nullptr;
    const size_t n = emit(nullptr, p_sections, nullptr);
    auto* out = static_cast<uint8_t*>(std::malloc(n * TABRIX_TS_PACKET_SIZE));
    if (!out) return nullptr;
    emit(p_packetizer, p_sections, out);
    if (p_count) *p_count = n;
    return out;
}
