// How a descriptor printer is written.
//
//   TDUMP_DESCRIBE(service, tabrix_DecodeServiceDr) {
//       o.hex("service_type", x->i_service_type);
//       ...
//   }
//
// defines print_service<D>(raw, o), which decodes with the codec and, when
// the codec accepts the descriptor, describes the decoded form x into o; and
// has_service<D>, true when this build of the library has that decoder. The
// decoder is called with an argument of the template type, so that it is
// looked up (by argument-dependent lookup, in the global namespace) only
// when the template is used: a printer of a codec the library does not have
// compiles and is simply not registered (TDUMP_REGISTER, used inside a
// function template instantiated with tabrix_descriptor_t).
#pragma once

#include <tabrix/all.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "../names.h"
#include "../node.h"
#include "../registry.h"
#include "../textconv.h"
#include "../timefmt.h"

#define TDUMP_DESCRIBE(NAME, DECODER)                            \
    template <class D>                                           \
    constexpr bool has_##NAME = requires(D* d) { DECODER(d); };  \
    template <class X>                                           \
    void describe_##NAME(const X* x, Obj& o);                    \
    template <class D>                                           \
    bool print_##NAME(tabrix_descriptor_t* raw, Obj& o) {        \
        auto* x = DECODER(static_cast<D*>(raw));                 \
        if (!x) return false;                                    \
        describe_##NAME(x, o);                                   \
        return true;                                             \
    }                                                            \
    template <class X>                                           \
    void describe_##NAME(const X* x, Obj& o)

#define TDUMP_REGISTER(REG, NAME, TAG, CTX) \
    if constexpr (has_##NAME<D>) (REG).add(DescriptorPrinter{TAG, CTX, &print_##NAME<D>})

namespace tdump {

// Number of entries to show: the count field, within the array's capacity.
template <class A>
size_t entries(unsigned count, const A& array) {
    return count < std::size(array) ? count : std::size(array);
}

// Eight (or fewer) BCD digits as a number; nibbles above 9 count as 9s.
inline uint64_t bcd_value(uint64_t v, int digits) {
    uint64_t r = 0;
    for (int i = digits - 1; i >= 0; --i) {
        unsigned d = unsigned(v >> (4 * i)) & 15;
        r = r * 10 + (d > 9 ? 9 : d);
    }
    return r;
}

// A decimal number with `decimals` digits after the point.
inline std::string fixed_point(uint64_t v, int decimals) {
    uint64_t div = 1;
    for (int i = 0; i < decimals; ++i) div *= 10;
    char buf[48];
    if (decimals == 0)
        std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v));
    else
        std::snprintf(buf, sizeof buf, "%llu.%0*llu", static_cast<unsigned long long>(v / div), decimals,
                      static_cast<unsigned long long>(v % div));
    return buf;
}

// A four-character code as text when printable.
inline std::string fourcc(uint32_t v) {
    std::string s;
    for (int i = 3; i >= 0; --i) {
        const char c = char((v >> (8 * i)) & 0xff);
        if (c < 0x20 || c > 0x7e) return {};
        s += c;
    }
    return s;
}

}  // namespace tdump
