// A large multiplex made with the library's own generators.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

// The signalling of a satellite multiplex with `services` services in
// transport streams of 20: PAT and PMTs of the actual one, SDT actual and
// other, NIT, a BAT, EIT present/following and two schedule tables (eight
// days) for every service, each table once, with the usual descriptors.
// Packets of the different PIDs are interleaved evenly.
std::vector<uint8_t> make_multiplex(unsigned services);

}  // namespace bench
