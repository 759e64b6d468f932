// Section dumps into every table decoder, past the CRC_32: the input is read
// as sections back to back (table_id, 12-bit section_length, then the bytes
// that are there, the length cut to them); a table_id that no family
// decodes is replaced by one that some family does. Each section gets a
// good CRC_32 where it carries one and travels as packets on the PID of its
// table (a PMT on a PID of its program) to the decoders of Families.
//
// Every delivered table of a family with a generator is generated again:
// those sections, packetized and pushed into fresh decoders, must come back
// as one table that generates the same bytes.
#include <algorithm>
#include <cstring>

#include "fuzz.h"
#include "support/families.h"

namespace {

using namespace tabrix::test;
using tabrix::fuzz::carries_crc;
using tabrix::fuzz::fail;
using tabrix::fuzz::same_sections;

// The table_ids some family decodes.
bool decoded(uint8_t id) { return id <= 0x02 || id == 0x71 || family_for(id); }
uint8_t some_decoded_id(uint8_t id) {
    static const uint8_t ids[] = {0x00, 0x01, 0x02, 0x71, 0x40, 0x41, 0x42, 0x46, 0x4a, 0x4e, 0x50,
                                  0x60, 0x70, 0x73, 0xfc, 0xc7, 0xc8, 0xc9, 0xcb, 0xcc, 0xcd};
    return decoded(id) ? id : ids[id % sizeof ids];
}

void regenerate(tabrix_t* h, const Delivery& d) {
    const Family& f = *d.by.family;
    if (!f.generate || (f.generable && !f.generable(d.table))) return;
    tabrix_psi_section_t* first = f.generate(h, d.table);
    if (!first) return;
    size_t back = 0;
    Families again([&](const Delivery& e) {
        ++back;
        if (f.generable && !f.generable(e.table)) fail();
        tabrix_psi_section_t* second = e.by.family->generate(h, e.table);
        if (e.by.family != &f || !same_sections(first, second)) fail();
        tabrix_DeletePSISections(second);
    });
    if (f.attach_by == Attach::programs) again.program(d.by.pid, d.by.extension);
    again.send(d.by.pid, first);
    // (a PAT without programs is never delivered)
    const bool empty_pat = &f == family("PAT") && !static_cast<tabrix_pat_t*>(d.table)->p_first_program;
    if (back != (empty_pat ? 0u : 1u)) fail();
    tabrix_DeletePSISections(first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tabrix_t* h = tabrix_new(&tabrix::fuzz::check_message, TABRIX_MSG_DEBUG);
    {
        Families all([h](const Delivery& d) { regenerate(h, d); }, TABRIX_MSG_DEBUG, &tabrix::fuzz::check_message);
        size_t at = 0;
        while (at + 3 <= size) {
            const size_t length = size_t(data[at + 1] & 0x0f) << 8 | data[at + 2];
            const size_t total = std::min<size_t>({3 + length, size - at, 4096});
            tabrix_psi_section_t* s = tabrix_NewPSISection(4096);
            if (!s) break;
            uint8_t* b = s->p_data;
            std::memcpy(b, data + at, total);
            b[0] = some_decoded_id(b[0]);
            b[1] = uint8_t((b[1] & 0xf0) | ((total - 3) >> 8));
            b[2] = uint8_t(total - 3);
            s->i_length = uint16_t(total - 3);
            if (carries_crc(b) && total >= 7) {
                s->p_payload_end = b + total - 4;
                tabrix_CalculateCRC32(s);
            }
            uint16_t pid = dump_pid(b[0]);
            if (b[0] == 0x02) {
                const uint16_t program = total >= 5 ? uint16_t(b[3] << 8 | b[4]) : 0;
                pid = pmt_pid(program);
                all.program(pid, program);
            }
            all.send(pid, s);
            tabrix_DeletePSISections(s);
            at += total;
        }
    }
    tabrix_delete(h);
    return 0;
}
