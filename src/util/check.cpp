#include "util/check.h"

#include <cstdio>
#include <cstdlib>

#if defined(__GLIBC__)
#include <assert.h>
#endif

namespace tabrix {

void assert_fail(const char* text, const char* file, unsigned line, const char* function) {
#if defined(__GLIBC__)
    __assert_fail(text, file, line, function);
#else
    std::fprintf(stderr, "%s:%u: %s: Assertion `%s' failed.\n", file, line, function, text);
    std::abort();
#endif
}

}  // namespace tabrix
