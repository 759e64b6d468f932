// The floor of the work: cut the sections out of the packets, check their
// CRC_32 with the library's fastest method (or, for comparison, byte by
// byte with the table method), read every byte once. Nothing is built,
// nothing allocated per section.
#include "compare/compare.h"
#include "util/crc32.h"

namespace bench {

Tally run_floor(const Input& in, Sectioner& cutter, bool bytewise) {
    Tally t;
    cutter.reset();
    const uint8_t* ts = in.ts.data();
    const size_t n = in.ts.size();
    for (size_t i = 0; i + 188 <= n; i += 188) {
        cutter.push(ts + i, [&](unsigned, const uint8_t* s, size_t len) {
            if (carries_crc(s) &&
                (bytewise ? tabrix::crc32::bytewise(s, len) : tabrix::crc32::compute(s, len)) != 0)
                return;
            uint64_t sum = 0;
            for (size_t k = 0; k < len; ++k) sum += s[k];
            t.sum += sum;
            ++t.sections;
        });
    }
    return t;
}

}  // namespace bench
