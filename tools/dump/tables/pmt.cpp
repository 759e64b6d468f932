// PMT: one program's PCR PID, descriptors and elementary streams. Streams
// of type 0x86 carry splice information, which is routed from here.
#include "family.h"

#if __has_include(<tabrix/tables/pmt.h>)
#include <tabrix/tables/pmt.h>

namespace tdump {

namespace {

// Writes the program and its streams, delivers the node, then requests splice decoding. The
// program number is both the extension shown in the node and the last part of the key, so the PMTs
// of different programs stay apart even when they share a PID.
void on_pmt(void* data, tabrix_pmt_t* pmt) {
    Slot& s = slot_of(data);
    Node n = table_node(s, "PMT", 0x02, pmt->i_program_number, pmt->i_version, pmt->b_current_next);
    Obj o(n);
    o.u("program_number", pmt->i_program_number).pid("pcr_pid", pmt->i_pcr_pid);
    describe_descriptors(o, "descriptors", pmt->p_first_descriptor, kMpeg);
    Arr streams = o.arr("streams");
    for (tabrix_pmt_es_t* es = pmt->p_first_es; es; es = es->p_next) {
        Obj e = streams.obj();
        e.hex("stream_type", es->i_type, 2).note(stream_type_name(es->i_type)).pid("pid", es->i_pid);
        describe_descriptors(e, "descriptors", es->p_first_descriptor, kMpeg);
    }
    s.dumper->deliver(s, {kPmt, 0x02, pmt->i_program_number}, std::move(n));
    // This second walk runs after delivery and before the delete that frees the list. A stream of
    // type 0x86 on PID 0x1f0 requests kSis on 0x1f0; other types request nothing.
    for (tabrix_pmt_es_t* es = pmt->p_first_es; es; es = es->p_next)
        if (es->i_type == 0x86) s.dumper->want_family(es->i_pid, kSis);
    tabrix_pmt_delete(pmt);
}

// A PMT decoder is bound to one program, so the program number is passed on to the library here.
bool attach(tabrix_t* h, Slot* s, uint16_t program) { return tabrix_pmt_attach(h, program, &on_pmt, s); }

}  // namespace

void register_pmt(Registry& r) {
    TableFamily f{kPmt, "pmt", [](uint8_t t) { return t == 0x02; }, true, false, false};
    f.attach = &attach;
    f.detach = &tabrix_pmt_detach;
    f.gather = &tabrix_pmt_sections_gather;
    r.add(f);
}

}  // namespace tdump

#else
void tdump::register_pmt(Registry&) {}
#endif
