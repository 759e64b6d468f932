// Broadcast text through the library's text API.
#include "registry/text.h"

#include <cstdio>

#include "registry/descriptors.h"

namespace tabrix::registry {

namespace {

// Both pointers belong to the thread and change only through TextScope. installed is null outside
// a scope; installed_system may be null inside one as well, and si_text then takes the DVB branch.
thread_local TextConverter* installed = nullptr;
thread_local const StreamSystem* installed_system = nullptr;

// Outside a scope, the thread's own converter is built on the first call and reused until the
// thread ends.
tabrix_text_converter_t* current() {
    if (installed) return installed->get();
    thread_local TextConverter own;
    return own.get();
}

// The UTF-8 text of a decoding function of the library (f(out, size) ->
// length) for n input bytes; empty when it refuses them.
template <class F>
std::string utf8(size_t n, F&& f) {
    // The size comes from the input length alone, so f runs once, with no measuring call before
    // it.
    std::string s(TABRIX_TEXT_UTF8_SIZE(n), '\0');
    const size_t length = f(s.data(), s.size());
    // The refusal value is not a length, so it is tested before resize sees it.
    s.resize(length == TABRIX_TEXT_REFUSED ? 0 : length);
    return s;
}

}  // namespace

TextConverter::TextConverter() : c_(tabrix_text_converter_new(0)) {}
TextConverter::~TextConverter() { tabrix_text_converter_delete(c_); }

// The old pair is saved before the body overwrites it, which lets nested scopes unwind in reverse
// order. Only pointers are kept, so the converter and the system must outlive the scope.
TextScope::TextScope(TextConverter& c, const StreamSystem* system)
    : previous_(installed), previous_system_(installed_system) {
    installed = &c;
    installed_system = system;
}
TextScope::~TextScope() {
    installed = previous_;
    installed_system = previous_system_;
}

std::string si_text(const uint8_t* p, size_t n) {
    // The system is asked again for each string, so a stream that learns it is ISDB during a scope
    // changes the coding of later strings.
    const bool isdb = installed_system && installed_system->system() == kIsdbSystem;
    return isdb ? arib_text(p, n) : dvb_text(p, n);
}

std::string dvb_text(const uint8_t* p, size_t n) {
    return utf8(n, [&](char* out, size_t size) { return tabrix_text_dvb_to_utf8(current(), p, n, out, size); });
}

std::string arib_text(const uint8_t* p, size_t n) {
    return utf8(n, [&](char* out, size_t size) { return tabrix_text_arib_to_utf8(current(), p, n, out, size); });
}

std::string utf16be_text(const uint8_t* p, size_t n) {
    return utf8(n, [&](char* out, size_t size) { return tabrix_text_utf16be_to_utf8(p, n, out, size); });
}

std::string code3(const uint8_t* p) {
    bool printable = true;
    // The caller must supply three readable bytes. "eng" stays as it is; 00 01 02 becomes
    // "000102".
    for (int i = 0; i < 3; ++i) printable = printable && p[i] >= 0x20 && p[i] < 0x7f;
    if (printable) return std::string(reinterpret_cast<const char*>(p), 3);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", p[0], p[1], p[2]);
    return buf;
}

std::optional<std::vector<AtscString>> atsc_strings(const uint8_t* p, size_t n) {
    const int count = tabrix_text_atsc_count(p, n);
    // A negative count gives nullopt, which stays distinct from the empty vector of a structure
    // with no strings.
    if (count < 0) return std::nullopt;
    std::vector<AtscString> strings;
    tabrix_atsc_segment_t seg;
    for (unsigned i = 0; i < unsigned(count); ++i) {
        AtscString s;
        for (unsigned j = 0; tabrix_text_atsc_segment(p, n, i, j, &seg); ++j) {
            // This call has no output buffer and only detects a refusal, which utf8 would
            // otherwise turn into an empty string.
            const size_t length = tabrix_text_atsc_segment_to_utf8(&seg, nullptr, 0);
            if (length == TABRIX_TEXT_REFUSED) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "[%u bytes, compression 0x%02x, mode 0x%02x]",
                              unsigned(seg.i_number_bytes), unsigned(seg.i_compression_type), unsigned(seg.i_mode));
                s.text += buf;
            } else {
                s.text += utf8(seg.i_number_bytes, [&](char* out, size_t size) {
                    return tabrix_text_atsc_segment_to_utf8(&seg, out, size);
                });
            }
        }
        tabrix_atsc_string_t info;
        // Only the language code in info is wanted here; the text has already been built from the
        // segments.
        tabrix_text_atsc_to_utf8(p, n, i, &info, nullptr, 0);
        s.lang = code3(info.i_iso_639_code);
        strings.push_back(std::move(s));
    }
    return strings;
}

}  // namespace tabrix::registry
