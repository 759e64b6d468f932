// Always-on precondition checks.
//
// A violated precondition is the caller's fault and stops the process in
// every build type, through the C library's assertion handler, with the text
// that names the parameter or field.
#pragma once

namespace tabrix {
[[noreturn]] void assert_fail(const char* text, const char* file, unsigned line, const char* function);
}

#define TABRIX_ASSERT(condition, text)                                              \
    do {                                                                            \
        if (!(condition)) [[unlikely]]                                              \
            ::tabrix::assert_fail(text, __FILE__, __LINE__, __func__);              \
    } while (0)

// The usual case: the text is the condition itself ("p_tabrix", "p_decoder").
#define TABRIX_REQUIRE(condition) TABRIX_ASSERT(condition, #condition)
