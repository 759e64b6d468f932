// Transport packets into one demultiplexer carrying EIT, TDT/TOT and splice
// information decoders for whatever pairs appear (the input is cut into
// 188-byte packets, sync byte forced on most of them, PID ignored). Every
// EIT and TDT/TOT delivered is generated again and decoded once more.
#include <tabrix/all.h>

#include <cstdlib>
#include <cstring>

namespace {

struct Rig {
    tabrix_t* again;  // a second handle that decodes what was regenerated
    tabrix_packetizer_t pz;
};

void drop_eit(void*, tabrix_eit_t* t) { tabrix_eit_delete(t); }
void drop_tot(void*, tabrix_tot_t* t) { tabrix_tot_delete(t); }
void drop_sis(void*, tabrix_sis_t* t) { tabrix_sis_delete(t); }

void attach(tabrix_t* h, uint8_t table_id, uint16_t extension, tabrix_eit_callback eit, tabrix_tot_callback tot,
            void* data) {
    if (table_id >= 0x4e && table_id <= 0x6f)
        tabrix_eit_attach(h, table_id, extension, eit, data);
    else if (table_id == 0x70 || table_id == 0x73)
        tabrix_tot_attach(h, table_id, extension, tot, data);
    else if (table_id == 0xfc)
        tabrix_sis_attach(h, table_id, extension, &drop_sis, data);
}

void push_sections(Rig* rig, tabrix_psi_section_t* s) {
    size_t n = 0;
    uint8_t* ts = tabrix_packetize_alloc(&rig->pz, s, &n);
    for (size_t i = 0; i < n; ++i) tabrix_packet_push(rig->again, ts + 188 * i);
    std::free(ts);
    tabrix_DeletePSISections(s);
}

void regenerate_eit(void* data, tabrix_eit_t* t) {
    auto* rig = static_cast<Rig*>(data);
    push_sections(rig, tabrix_eit_sections_generate(rig->again, t, t->i_table_id));
    tabrix_eit_delete(t);
}
void regenerate_tot(void* data, tabrix_tot_t* t) {
    auto* rig = static_cast<Rig*>(data);
    push_sections(rig, tabrix_tot_sections_generate(rig->again, t));
    tabrix_tot_delete(t);
}

void on_new(tabrix_t* h, uint8_t table_id, uint16_t extension, void* data) {
    attach(h, table_id, extension, &regenerate_eit, &regenerate_tot, data);
}
void on_new_again(tabrix_t* h, uint8_t table_id, uint16_t extension, void* data) {
    attach(h, table_id, extension, &drop_eit, &drop_tot, data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Rig rig;
    rig.again = tabrix_new(nullptr, TABRIX_MSG_DEBUG);
    tabrix_packetizer_init(&rig.pz, 0x12);
    tabrix_AttachDemux(rig.again, &on_new_again, nullptr);
    tabrix_t* h = tabrix_new(nullptr, TABRIX_MSG_DEBUG);
    tabrix_AttachDemux(h, &on_new, &rig);
    uint8_t pkt[188];
    for (size_t i = 0; i + 188 <= size; i += 188) {
        std::memcpy(pkt, data + i, 188);
        if ((i / 188) % 7 != 3) pkt[0] = 0x47;
        tabrix_packet_push(h, pkt);
    }
    tabrix_DetachDemux(h);
    tabrix_delete(h);
    tabrix_DetachDemux(rig.again);
    tabrix_delete(rig.again);
    return 0;
}
