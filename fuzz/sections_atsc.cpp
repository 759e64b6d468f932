// Section bodies into the ATSC decoders: the input is read as sections back
// to back (table_id, 12-bit length, then as many bytes of header and body as
// are present); each is rebuilt with a valid CRC_32 under its table_id, or
// one of the ATSC table_ids when it has another, cut into packets and pushed through a demultiplexer whose
// new-subtable callback attaches the ATSC decoders.
#include <tabrix/all.h>

#include <cstdlib>
#include <cstring>

namespace {

template <class T, void (*Delete)(T*)>
void drop(void*, T* table) {
    Delete(table);
}

void attach(tabrix_t* h, uint8_t table_id, uint16_t extension, void*) {
    switch (table_id) {
        case 0xc7:
            tabrix_atsc_AttachMGT(h, table_id, extension, drop<tabrix_atsc_mgt_t, tabrix_atsc_DeleteMGT>, nullptr);
            break;
        case 0xc8:
        case 0xc9:
            tabrix_atsc_AttachVCT(h, table_id, extension, drop<tabrix_atsc_vct_t, tabrix_atsc_DeleteVCT>, nullptr);
            break;
        case 0xcb:
            tabrix_atsc_AttachEIT(h, table_id, extension, drop<tabrix_atsc_eit_t, tabrix_atsc_DeleteEIT>, nullptr);
            break;
        case 0xcc:
            tabrix_atsc_AttachETT(h, table_id, extension, drop<tabrix_atsc_ett_t, tabrix_atsc_DeleteETT>, nullptr);
            break;
        case 0xcd:
            tabrix_atsc_AttachSTT(h, table_id, extension, drop<tabrix_atsc_stt_t, tabrix_atsc_DeleteSTT>, nullptr);
            break;
        default:
            break;
    }
}

const uint8_t kTableIds[] = {0xc7, 0xc8, 0xc9, 0xcb, 0xcc, 0xcd};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tabrix_t* h = tabrix_new(nullptr, TABRIX_MSG_DEBUG);
    tabrix_AttachDemux(h, &attach, nullptr);
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x1ffb);
    size_t at = 0;
    while (at + 3 <= size) {
        const size_t length = size_t(data[at + 1] & 0x0f) << 8 | data[at + 2];
        const size_t avail = size - at - 3 < length ? size - at - 3 : length;
        const uint8_t* sec = data + at + 3;
        // Long header fields from the input where present; body up to the CRC_32.
        const size_t header = avail < 5 ? avail : 5;
        uint8_t fields[5] = {0, 0, 0, 0, 0};
        std::memcpy(fields, sec, header);
        size_t body = avail > 9 ? avail - 9 : 0;
        if (body > 4096 - 12) body = 4096 - 12;
        tabrix_psi_section_t* s = tabrix_NewPSISection(4096);
        if (!s) break;
        s->i_table_id = kTableIds[data[at] % sizeof kTableIds];
        for (uint8_t id : kTableIds)
            if (data[at] == id) s->i_table_id = id;
        s->b_syntax_indicator = true;
        s->i_extension = uint16_t(fields[0] << 8 | fields[1]);
        s->i_version = (fields[2] >> 1) & 0x1f;
        s->b_current_next = fields[2] & 1;
        s->i_number = fields[3];
        s->i_last_number = fields[4];
        s->p_payload_start = s->p_data + 8;
        std::memcpy(s->p_payload_start, sec + header, body);
        s->p_payload_end = s->p_payload_start + body;
        s->i_length = uint16_t(5 + body + 4);
        tabrix_BuildPSISection(h, s);
        size_t n = 0;
        uint8_t* ts = tabrix_packetize_alloc(&pz, s, &n);
        for (size_t i = 0; i < n; ++i) tabrix_packet_push(h, ts + 188 * i);
        std::free(ts);
        tabrix_DeletePSISections(s);
        at += 3 + avail;
    }
    tabrix_DetachDemux(h);
    tabrix_delete(h);
    return 0;
}
