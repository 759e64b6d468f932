// Every descriptor codec of the library, by tag.
#pragma once

#include <tabrix/descriptor.h>

#include <cstddef>

namespace bench {

struct Codecs {
    using Decode = void* (*)(tabrix_descriptor_t*);
    Codecs();
    Decode by_tag[256];
    size_t count = 0;  // entries filled (a codec of two tags counts twice)
};

}  // namespace bench
