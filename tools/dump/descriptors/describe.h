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

#include "../registry.h"
#include "registry/describe.h"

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
