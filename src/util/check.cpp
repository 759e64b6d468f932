#include "util/check.h"

#include <cstdio>
#include <cstdlib>

#if defined(__GLIBC__)
// The C library's assertion handler; declared here since <assert.h> hides it
// when NDEBUG is defined, and the checks stay on in every build.
extern "C" [[noreturn]] void __assert_fail(const char* assertion, const char* file, unsigned int line,
                                           const char* function) noexcept;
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
