// The text converter object and the conversions through the C library's
// iconv.
#include "text/converter.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>

namespace tabrix::text {

namespace {

// Turns multi-byte text into code points through iconv, keeping one descriptor per table in the
// converter object. convert gets its descriptor from open, which creates it on first use; deleting
// the converter closes them. Since convert resets and reuses that descriptor, one converter must
// not serve two threads at once.
const char* const kNames[] = {"EUC-KR", "GB2312", "BIG5", "EUC-JP"};
// Checks the count only; the names must also follow the order of Iconv, whose values index them.
static_assert(sizeof kNames / sizeof kNames[0] == size_t(Iconv::count));

const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

iconv_t open(tabrix_text_converter_t* c, Iconv table) {
    const size_t i = size_t(table);
    // A failed open is remembered too, as tried with a null cd, so iconv_open is not repeated for
    // each string.
    if (!c->tried[i]) {
        c->tried[i] = true;
        iconv_t cd = iconv_open("UTF-32BE", kNames[i]);
        c->cd[i] = cd == kNone ? nullptr : cd;
    }
    return c->cd[i] ? static_cast<iconv_t>(c->cd[i]) : kNone;
}

}  // namespace

void convert(tabrix_text_converter_t* c, Iconv table, const uint8_t* p, size_t n, size_t unit, Emit emit,
             void* context) {
    constexpr uint32_t kReplacement = 0xfffd;
    iconv_t cd = c ? open(c, table) : kNone;
    if (cd == kNone) {
        for (size_t i = 0; i < n;) {
            const bool ascii = p[i] < 0x80;
            emit(context, ascii ? p[i] : kReplacement);
            // With unit 2, the bytes 41 B0 A1 give 'A' and one U+FFFD; i may pass n, which ends
            // the loop.
            i += ascii ? 1 : unit;
        }
        return;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // (iconv does not write through its input pointer)
    char* src = reinterpret_cast<char*>(const_cast<uint8_t*>(p));
    size_t left = n;
    uint8_t buf[256];
    while (left > 0) {
        char* dst = reinterpret_cast<char*>(buf);
        size_t room = sizeof buf;
        const size_t r = iconv(cd, &src, &left, &dst, &room);
        // Saved before emit runs, which could change errno.
        const int err = errno;
        const size_t got = sizeof buf - room;
        // What was converted before an error goes out first, so U+FFFD lands in its place.
        for (size_t k = 0; k + 4 <= got; k += 4)
            emit(context, uint32_t(buf[k]) << 24 | uint32_t(buf[k + 1]) << 16 | uint32_t(buf[k + 2]) << 8 | buf[k + 3]);
        if (r != size_t(-1)) break;
        if (err == E2BIG) continue;
        emit(context, kReplacement);
        if (err != EILSEQ) break;  // EINVAL: incomplete at the end
        const size_t skip = unit < left ? unit : left;
        src += skip;
        left -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

}  // namespace tabrix::text

using tabrix::text::Iconv;

extern "C" {

tabrix_text_converter_t* tabrix_text_converter_new(unsigned i_flags) {
    // The zeroed memory means no descriptor and nothing tried.
    auto* c = static_cast<tabrix_text_converter_t*>(std::calloc(1, sizeof(tabrix_text_converter_t)));
    if (c) c->i_flags = i_flags;
    return c;
}

void tabrix_text_converter_delete(tabrix_text_converter_t* p_converter) {
    if (!p_converter) return;
    for (void* cd : p_converter->cd)
        if (cd) iconv_close(static_cast<iconv_t>(cd));
    std::free(p_converter);
}

}  // extern "C"
