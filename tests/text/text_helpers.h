// Helpers of the text tests: a converter held for a test, and the decoding
// functions of <tabrix/text.h> with std::string in and out. Each call checks
// the buffer contract on the way: the length returned is that of the text
// written into a buffer of TABRIX_TEXT_UTF8_SIZE bytes, and the text is
// valid UTF-8 without a NUL.
#pragma once

#include <gtest/gtest.h>
#include <tabrix/text.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "text/utf8_check.h"

namespace tabrix::test {

struct ConverterDeleter {
    void operator()(tabrix_text_converter_t* c) const { tabrix_text_converter_delete(c); }
};
using Converter = std::unique_ptr<tabrix_text_converter_t, ConverterDeleter>;

inline Converter make_converter(unsigned flags = 0) { return Converter(tabrix_text_converter_new(flags)); }

// UTF-8 of code points, for expected texts.
inline std::string utf8_of(std::initializer_list<uint32_t> cps) {
    std::string s;
    for (uint32_t cp : cps) {
        if (cp < 0x80) {
            s += char(cp);
        } else if (cp < 0x800) {
            s += char(0xc0 | (cp >> 6));
            s += char(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            s += char(0xe0 | (cp >> 12));
            s += char(0x80 | ((cp >> 6) & 0x3f));
            s += char(0x80 | (cp & 0x3f));
        } else {
            s += char(0xf0 | (cp >> 18));
            s += char(0x80 | ((cp >> 12) & 0x3f));
            s += char(0x80 | ((cp >> 6) & 0x3f));
            s += char(0x80 | (cp & 0x3f));
        }
    }
    return s;
}

inline const uint8_t* u8p(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Runs one decoding function of the library (f(out, size) -> length) into a
// buffer of the size the header promises is enough, and checks the result.
template <class F>
std::string decode_checked(size_t input_length, F&& f) {
    std::vector<char> buf(TABRIX_TEXT_UTF8_SIZE(input_length), '\x7f');
    const size_t n = f(buf.data(), buf.size());
    EXPECT_LT(n, buf.size()) << "more than TABRIX_TEXT_UTF8_SIZE";
    if (n >= buf.size()) return {};
    EXPECT_EQ(buf[n], '\0');
    std::string s(buf.data(), n);
    EXPECT_EQ(std::strlen(buf.data()), n) << "a NUL in the text";
    EXPECT_TRUE(valid_utf8(s));
    return s;
}

inline std::string dvb_utf8(tabrix_text_converter_t* c, const std::string& in) {
    return decode_checked(in.size(),
                          [&](char* o, size_t n) { return tabrix_text_dvb_to_utf8(c, u8p(in), in.size(), o, n); });
}
inline std::string arib_utf8(tabrix_text_converter_t* c, const std::string& in) {
    return decode_checked(in.size(),
                          [&](char* o, size_t n) { return tabrix_text_arib_to_utf8(c, u8p(in), in.size(), o, n); });
}
inline std::string utf16_utf8(const std::string& in) {
    return decode_checked(in.size(),
                          [&](char* o, size_t n) { return tabrix_text_utf16be_to_utf8(u8p(in), in.size(), o, n); });
}

// UTF-8 as a DVB text field; "refused" marks a refusal.
inline std::string utf8_dvb(const std::string& in) {
    const size_t n = tabrix_text_utf8_to_dvb(in.data(), in.size(), nullptr, 0);
    if (n == TABRIX_TEXT_REFUSED) return "refused";
    std::string out(n, '\0');
    EXPECT_EQ(tabrix_text_utf8_to_dvb(in.data(), in.size(), reinterpret_cast<uint8_t*>(out.data()), n), n);
    return out;
}

// One string of a multiple_string_structure with its description; text
// "refused" marks a refusal.
struct AtscText {
    std::string lang, text;
    tabrix_atsc_string_t info{};
};
inline AtscText atsc_utf8(const std::string& mss, unsigned i) {
    AtscText t;
    std::vector<char> buf(TABRIX_TEXT_UTF8_SIZE(mss.size()));
    const size_t n = tabrix_text_atsc_to_utf8(u8p(mss), mss.size(), i, &t.info, buf.data(), buf.size());
    if (n == TABRIX_TEXT_REFUSED) {
        t.text = "refused";
        return t;
    }
    EXPECT_LT(n, buf.size());
    t.text.assign(buf.data(), n < buf.size() ? n : 0);
    EXPECT_TRUE(valid_utf8(t.text));
    t.lang.assign(reinterpret_cast<const char*>(t.info.i_iso_639_code), 3);
    return t;
}

}  // namespace tabrix::test
