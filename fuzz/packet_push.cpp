// Transport packets into the decoders: the input is cut into 188-byte
// packets (sync byte forced on most of them), routed by PID to a PAT
// decoder on PID 0 and to demultiplexers elsewhere.
#include <tabrix/all.h>

#include <cstring>
#include <map>

namespace {

void drop_table(void*, tabrix_pat_t* pat) { tabrix_pat_delete(pat); }

void attach_nothing(tabrix_t*, uint8_t, uint16_t, void*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<unsigned, tabrix_t*> handles;
    uint8_t pkt[188];
    for (size_t i = 0; i + 188 <= size; i += 188) {
        std::memcpy(pkt, data + i, 188);
        if ((i / 188) % 7 != 3) pkt[0] = 0x47;
        const unsigned pid = unsigned(pkt[1] & 0x1f) << 8 | pkt[2];
        tabrix_t*& h = handles[pid];
        if (!h) {
            h = tabrix_new(nullptr, TABRIX_MSG_DEBUG);
            if (pid == 0)
                tabrix_pat_attach(h, &drop_table, nullptr);
            else
                tabrix_AttachDemux(h, &attach_nothing, nullptr);
        }
        tabrix_packet_push(h, pkt);
    }
    for (auto& [pid, h] : handles) {
        if (pid == 0)
            tabrix_pat_detach(h);
        else
            tabrix_DetachDemux(h);
        tabrix_delete(h);
    }
    return 0;
}
