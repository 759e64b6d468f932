// The picture and timing information that the AVC and HEVC timing and HRD
// descriptors share: a 90 kHz flag, N and K when the time base is not
// 90 kHz, and num_units_in_tick. A record names its fields b_90khz, i_n,
// i_k and i_num_units_in_tick.
#pragma once

#include "util/reader.h"
#include "util/writer.h"

namespace tabrix::codec {

template <class R>
void read_picture_timing(Reader& r, R& x) {
    x.b_90khz = r.flag();
    r.skip_bits(7);
    if (!x.b_90khz) {
        x.i_n = r.u32();
        x.i_k = r.u32();
    }
    x.i_num_units_in_tick = r.u32();
}

template <class R>
size_t picture_timing_length(const R& x) {
    return x.b_90khz ? 5 : 13;
}

template <class R>
void write_picture_timing(Writer& w, const R& x) {
    w.flag(x.b_90khz).ones(7);
    if (!x.b_90khz) w.u32(x.i_n).u32(x.i_k);
    w.u32(x.i_num_units_in_tick);
}

}  // namespace tabrix::codec
