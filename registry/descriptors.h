// What each descriptor is: its tag, where it may appear and its name.
#pragma once

#include <cstdint>

namespace tabrix::registry {

// Where a descriptor loop sits; tags above 0x7f mean different things there.
enum DescCtx : uint8_t {
    kMpeg = 1,    // PAT, CAT, PMT loops
    kDvb = 2,     // NIT, SDT, BAT, EIT, TOT loops
    kAtsc = 4,    // PSIP tables
    kSplice = 8,  // splice_descriptor loop of a splice information section
    kAnyCtx = kMpeg | kDvb | kAtsc,
};

}  // namespace tabrix::registry
