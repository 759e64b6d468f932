// Transport packets into every table decoder: the input is cut into 188-byte
// packets (sync byte forced on most of them) and each goes, by its PID, to
// the decoders a real stream would have there: the PAT on PID 0, the CAT on
// 1, the RST on 0x13, a PMT decoder per program on the PIDs the PAT names,
// and on every other PID a demultiplexer whose new-subtable callback
// attaches the family of the table_id (SDT, NIT, BAT, EIT, TDT/TOT, splice
// information, the ATSC tables). Every message is in the library's form, and
// every table handed over is made of sections that pass their CRC_32.
#include <cstring>

#include "fuzz.h"
#include "support/families.h"

using namespace tabrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::Families all(
        [](const test::Delivery& d) {
            if (!d.sections) fuzz::fail();
            for (const tabrix_psi_section_t* s = d.sections; s; s = s->p_next)
                if (fuzz::carries_crc(s->p_data) && !fuzz::good_crc(s)) fuzz::fail();
        },
        TABRIX_MSG_DEBUG, &fuzz::check_message);
    uint8_t pkt[188];
    for (size_t i = 0; i + 188 <= size; i += 188) {
        std::memcpy(pkt, data + i, 188);
        if ((i / 188) % 7 != 3) pkt[0] = 0x47;
        all.push(pkt);
    }
    return 0;
}
