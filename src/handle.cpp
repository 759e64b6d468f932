// The handle and its messages.
#include "handle.h"

#include <tabrix/tabrix.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "util/alloc.h"
#include "util/check.h"

// Creates and frees the handle and delivers formatted messages to the caller's callback. The
// caller gets a pointer to pub, the first member of a larger block, and the same address later
// serves to reach the spare blocks and to free the whole. The decoder pointer must be null again
// before the handle is deleted.
extern "C" tabrix_t* tabrix_new(tabrix_message_cb pf_message, tabrix_msg_level_t i_msg_level) {
    // Zero-filled: no decoder, no spare blocks.
    auto* h = static_cast<tabrix::Handle*>(tabrix::zalloc(sizeof(tabrix::Handle)));
    if (!h) return nullptr;
    h->pub.pf_message = pf_message;
    h->pub.i_msg_level = i_msg_level;
    return &h->pub;
}

extern "C" void tabrix_delete(tabrix_t* p_tabrix) {
    if (!p_tabrix) return;
    TABRIX_ASSERT(p_tabrix->p_decoder == nullptr, "p_tabrix->p_decoder == NULL");
    // The spare blocks are separate allocations listed inside the handle, so they go before the
    // block that holds the list.
    tabrix::handle_of(p_tabrix).spares.free_all();
    std::free(p_tabrix);
}

extern "C" void tabrix_message(tabrix_t* p_tabrix, tabrix_msg_level_t i_level, const char* format, ...) {
    if (!p_tabrix->pf_message || p_tabrix->i_msg_level <= TABRIX_MSG_NONE) return;
    if (i_level > p_tabrix->i_msg_level) return;

    char small[256];
    va_list ap;
    va_start(ap, format);
    int n = std::vsnprintf(small, sizeof small, format, ap);
    va_end(ap);
    if (n < 1) return;
    char* text = small;
    char* heap = nullptr;
    // vsnprintf returns the full text length without the terminator: 255 fits the buffer, 256
    // needs a heap block of 257.
    if (size_t(n) >= sizeof small) {
        heap = static_cast<char*>(std::malloc(size_t(n) + 1));
        if (!heap) return;
        // The first pass used up ap, so the arguments have to be started again.
        va_start(ap, format);
        std::vsnprintf(heap, size_t(n) + 1, format, ap);
        va_end(ap);
        text = heap;
    }
    p_tabrix->pf_message(p_tabrix, i_level, text);
    std::free(heap);
}
