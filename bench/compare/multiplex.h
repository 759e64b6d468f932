// A large multiplex made with the library's own generators.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

// The signalling of a satellite multiplex with `services` services in
// transport streams of 20: PAT and PMTs of the actual one, SDT actual and
// other, NIT, a BAT, EIT present/following and an EIT schedule of `days`
// days for every service (sent segment by segment across the services),
// each table once, with the usual descriptors. Packets of the different
// PIDs are interleaved evenly.
std::vector<uint8_t> make_multiplex(unsigned services, unsigned days);

}  // namespace bench
