// The text converter object: its flags and the C library's converters it
// opened, one per multi-byte table, each opened when a string first needs it.
#pragma once

#include <tabrix/text.h>

#include <cstddef>
#include <cstdint>


namespace tabrix::text {

// The tables converted through the C library.
enum class Iconv { euc_kr, gb2312, big5, euc_jp, count };

}  // namespace tabrix::text

struct tabrix_text_converter_s {
    unsigned i_flags;
    void* cd[size_t(tabrix::text::Iconv::count)];  // iconv_t, null until opened
    bool tried[size_t(tabrix::text::Iconv::count)];
};

namespace tabrix::text {

// Receives the characters of a conversion, one at a time.
using Emit = void (*)(void* context, uint32_t cp);

// Converts n bytes of the table through the C library and hands each
// character to emit. A sequence that does not convert becomes U+FFFD and
// conversion goes on `unit` bytes further; an incomplete one at the end is
// one U+FFFD. Without a converter object (null), or when the C library's
// cannot be opened, ASCII bytes are kept and each unit of others is a
// U+FFFD.
void convert(tabrix_text_converter_t* c, Iconv table, const uint8_t* p, size_t n, size_t unit, Emit emit,
             void* context);

}  // namespace tabrix::text
