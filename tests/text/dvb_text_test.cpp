// DVB text to UTF-8: every character table of the first-byte selection, the
// control codes, the non-spacing diacritics of the default table, the output
// buffer, and the Latin tables against the C library's converters.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <map>
#include <string>

#include "text/text_helpers.h"

namespace tabrix::test {
namespace {

using namespace std::string_literals;

const std::string kFffd = "\xef\xbf\xbd";

struct Case {
    const char* what;
    std::string in, out;
};

TEST(DvbText, CharacterTables) {
    const Case cases[] = {
        {"empty", "", ""},
        {"ASCII in the default table", "News 24", "News 24"},
        {"default table: acute before its letter", "Cin\xc2" "ema", "Cin\xc3\xa9ma"},
        {"default table: caron on a capital", "\xcf" "Cesk\xc2" "a", "\xc4\x8c" "esk\xc3\xa1"},
        {"default table: every diacritic on a letter",
         "\xc1" "a\xc2" "z\xc3" "w\xc4" "n\xc5" "o\xc6" "g\xc7" "I\xc8" "y\xca" "U\xcb" "t\xcd" "o\xce" "e\xcf" "d",
         "\xc3\xa0\xc5\xba\xc5\xb5\xc3\xb1\xc5\x8d\xc4\x9f\xc4\xb0\xc3\xbf\xc5\xae\xc5\xa3\xc5\x91\xc4\x99\xc4\x8f"},
        {"default table: euro sign at 0xa4, currency sign at 0xa8", "5\xa4 \xa8", "5\xe2\x82\xac \xc2\xa4"},
        {"default table: letters and signs of the upper half", "\xe8\xf5\xfb\xd5\xe0\xa9\xba",
         "\xc5\x81\xc4\xb1\xc3\x9f\xe2\x99\xaa\xe2\x84\xa6\xe2\x80\x98\xe2\x80\x9d"},
        {"a diacritic before a space is its spacing form", "\xc8 \xc2 \xcf ", "\xc2\xa8\xc2\xb4\xcb\x87"},
        {"a diacritic on a letter without a precomposed form: letter and combining mark", "\xc2" "Q\xcf" "a",
         "Q\xcc\x81" "a\xcc\x8c"},
        {"a diacritic at the end, before another or before a control is its spacing form",
         "x\xc1\xc2\xc2" "a\xc3\x8a", "x`\xc2\xb4\xc3\xa1^\n"},
        {"small g with cedilla, in the cedilla and the acute form", "\xcb" "g\xc2" "g", "\xc4\xa3\xc4\xa3"},
        {"unused positions of the default table", "\xc9" "a\xe5\xc0\xd8", kFffd + "a" + kFffd + kFffd + kFffd},
        {"a NUL is left out, other C0 codes are kept", "a\0b\tc"s, "ab\tc"},
        {"0x8a is a line feed", "one\x8atwo", "one\ntwo"},
        {"emphasis and the other control codes are left out", "\x86" "Bold\x87 \x80\x9f" "text", "Bold text"},
        {"0x01: ISO/IEC 8859-5", "\x01\xbf\xd5", "\xd0\x9f\xd0\xb5"},
        {"0x02: ISO/IEC 8859-6", "\x02\xc7\xe4", "\xd8\xa7\xd9\x84"},
        {"0x03: ISO/IEC 8859-7", "\x03\xd9\xec", "\xce\xa9\xce\xbc"},
        {"0x04: ISO/IEC 8859-8", "\x04\xf9\xec", "\xd7\xa9\xd7\x9c"},
        {"0x05: ISO/IEC 8859-9, with its control codes", "\x05\x86\xdd\x87", "\xc4\xb0"},
        {"0x06: ISO/IEC 8859-10", "\x06\xd0\xbd", "\xc3\x90\xe2\x80\x95"},
        {"0x07: ISO/IEC 8859-11", "\x07\xa1\xdf", "\xe0\xb8\x81\xe0\xb8\xbf"},
        {"0x08 is reserved: the ASCII is kept", "\x08" "ab\xe9", "ab" + kFffd},
        {"0x09: ISO/IEC 8859-13", "\x09\xe0", "\xc4\x85"},
        {"0x0a: ISO/IEC 8859-14", "\x0a\xa1", "\xe1\xb8\x82"},
        {"0x0b: ISO/IEC 8859-15", "\x0b\xa4\xbc", "\xe2\x82\xac\xc5\x92"},
        {"an undefined position of an ISO/IEC 8859 part", "\x02\xa1" "a", kFffd + "a"},
        {"0x10 0x00 0x02: ISO/IEC 8859-2", "\x10\x00\x02\xe8"s, "\xc4\x8d"},
        {"0x10 0x00 0x0f: ISO/IEC 8859-15", "\x10\x00\x0f\xa4"s, "\xe2\x82\xac"},
        {"0x10 with part 12: the ASCII is kept", "\x10\x00\x0c" "a\xe8"s, "a" + kFffd},
        {"0x10 with a first byte other than 0: the ASCII is kept", "\x10\x01\x02" "a"s, "a"},
        {"0x10 cut short", "\x10\x00"s, ""},
        {"0x11: the BMP, two bytes a character", "\x11\x04\x1f\x00\x41"s, "\xd0\x9f" "A"},
        {"0x11: 0xe08a is a line feed, 0xe086 is left out", "\x11\x00\x41\xe0\x8a\xe0\x86\x00\x42"s, "A\nB"},
        {"0x11: a surrogate pair", "\x11\xd8\x3d\xde\x00"s, "\xf0\x9f\x98\x80"},
        {"0x11: a lone surrogate and an odd last byte", "\x11\xd8\x3d\x00\x41\x42"s, kFffd + "A" + kFffd},
        {"0x12: KS X 1001", "\x12\xc7\xd1\xe0\x8a\xb1\xb9", "\xed\x95\x9c\n\xea\xb5\xad"},
        {"0x12: a byte that does not convert", "\x12\xc7\xd1\xff" "a", "\xed\x95\x9c" + kFffd + "a"},
        {"0x13: GB 2312", "\x13\xc4\xe3\xba\xc3", "\xe4\xbd\xa0\xe5\xa5\xbd"},
        {"0x14: Big5", "\x14\xa4\xa4\xa4\xe5", "\xe4\xb8\xad\xe6\x96\x87"},
        {"0x14: cut within a character", "\x14\xa4\xa4\xa4", "\xe4\xb8\xad" + kFffd},
        {"0x15: UTF-8", "\x15\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
        {"0x15: the control codes, private-use and C1 forms", "\x15" "a\xee\x82\x8a" "b\xc2\x8a" "c\xee\x82\x86\xc2\x87",
         "a\nb\nc"},
        {"0x15: ill-formed bytes, one U+FFFD for each broken sequence", "\x15" "a\xff" "b\xe2\x82" "c\xed\xa0\x80",
         "a" + kFffd + "b" + kFffd + "c" + kFffd + kFffd + kFffd},
        {"0x1f: encoding_type_id, not a table of the library", "\x1f\x01" "abc\xfe", "abc" + kFffd},
        {"a reserved selection keeps the printable ASCII", "\x0c" "abc\xe9\x01", "abc" + kFffd + kFffd},
        {"a selection without text", "\x15", ""},
    };
    Converter c = make_converter();
    ASSERT_TRUE(c);
    for (const Case& k : cases) EXPECT_EQ(dvb_utf8(c.get(), k.in), k.out) << k.what;
}

TEST(DvbText, ControlCodesKeptOnRequest) {
    const std::string e086 = "\xee\x82\x86", e087 = "\xee\x82\x87", e09f = "\xee\x82\x9f";
    const Case cases[] = {
        {"default table", "\x86" "Bold\x87\x8a\x9f", e086 + "Bold" + e087 + "\n" + e09f},
        {"ISO/IEC 8859-9", "\x05\x86\xdd\x87", e086 + "\xc4\xb0" + e087},
        {"BMP", "\x11\xe0\x86\x00\x41\xe0\x87\xe0\x8a"s, e086 + "A" + e087 + "\n"},
        {"UTF-8", "\x15\xee\x82\x86" "A\xc2\x87", e086 + "A" + e087},
        {"KS X 1001", "\x12\xe0\x86\xc7\xd1\xe0\x87", e086 + "\xed\x95\x9c" + e087},
        {"reserved selection", "\x0c\x86" "a", e086 + "a"},
    };
    Converter c = make_converter(TABRIX_TEXT_KEEP_CONTROLS);
    for (const Case& k : cases) EXPECT_EQ(dvb_utf8(c.get(), k.in), k.out) << k.what;
}

TEST(DvbText, WithoutConverterTheLatinTablesStillDecode) {
    EXPECT_EQ(dvb_utf8(nullptr, "\xcf" "Cesk\xc2" "a"), "\xc4\x8c" "esk\xc3\xa1");
    EXPECT_EQ(dvb_utf8(nullptr, "\x86" "a\x8a"), "a\n");
    EXPECT_EQ(dvb_utf8(nullptr, "\x15\xc3\xa9"), "\xc3\xa9");
    // The tables of the C library: the ASCII, and one U+FFFD for each other byte.
    EXPECT_EQ(dvb_utf8(nullptr, "\x12\xc7\xd1" "a"), kFffd + kFffd + "a");
}

// The buffer works as snprintf's: the whole length is returned, what fits
// of whole characters is written, and the NUL.
TEST(DvbText, OutputBuffer) {
    Converter c = make_converter();
    const std::string in = "\xcf" "Cesk\xc2" "a";  // "Česká", 7 bytes of UTF-8
    EXPECT_EQ(tabrix_text_dvb_to_utf8(c.get(), u8p(in), in.size(), nullptr, 0), 7u);
    const struct {
        size_t size;
        const char* text;
    } fits[] = {{1, ""}, {2, ""}, {3, "\xc4\x8c"}, {4, "\xc4\x8c" "e"}, {7, "\xc4\x8c" "esk"}, {8, "\xc4\x8c" "esk\xc3\xa1"}};
    for (const auto& f : fits) {
        char buf[16];
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(tabrix_text_dvb_to_utf8(c.get(), u8p(in), in.size(), buf, f.size), 7u) << f.size;
        EXPECT_STREQ(buf, f.text) << f.size;
        EXPECT_EQ(buf[f.size], 'x') << "written past the size " << f.size;
    }
}

// The expansion of each table at its largest stays within TABRIX_TEXT_UTF8_SIZE
// (the helper checks it).
TEST(DvbText, LargestExpansionFitsTheDocumentedSize) {
    Converter c = make_converter(TABRIX_TEXT_KEEP_CONTROLS);
    const std::string body255(254, '\xa4'), odd(254, '\xff');
    for (const std::string& s : {std::string(255, '\xa4'), std::string(255, '\x86'), "\xc2" + std::string(254, 'Q'),
                                 "\x0c" + odd, "\x15" + odd, "\x11" + odd + "\xd8", "\x12" + odd, "\x10\x00\x00"s + odd,
                                 "\x01" + body255, "\x14" + odd}) {
        const std::string out = dvb_utf8(c.get(), s);
        EXPECT_FALSE(out.empty());
    }
}

TEST(DvbText, CharsetNames) {
    const struct {
        std::string in;
        const char* name;
    } cases[] = {
        {"", "ISO6937"},          {"abc", "ISO6937"},          {"\x01", "ISO-8859-5"},
        {"\x0b", "ISO-8859-15"},  {"\x08", nullptr},           {"\x10\x00\x01"s, "ISO-8859-1"},
        {"\x10\x00\x0c"s, nullptr}, {"\x10\x00"s, nullptr},    {"\x11", "UCS-2BE"},
        {"\x12", "EUC-KR"},       {"\x13", "GB2312"},          {"\x14", "BIG5"},
        {"\x15", "UTF-8"},        {"\x1f\x01", nullptr},       {"\x0c", nullptr},
    };
    for (const auto& k : cases) {
        const char* got = tabrix_text_dvb_charset(u8p(k.in), k.in.size());
        if (k.name)
            EXPECT_STREQ(got, k.name) << k.in.size();
        else
            EXPECT_EQ(got, nullptr) << k.name;
    }
}

// ------------------------------------------------------------ against the C library

// The C library's conversion of some bytes to UTF-8; empty when it refuses
// any of them.
std::string iconv_utf8(const char* charset, const std::string& in) {
    iconv_t cd = iconv_open("UTF-8", charset);
    if (cd == reinterpret_cast<iconv_t>(-1)) return "no converter";
    char out[64];
    char* src = const_cast<char*>(in.data());
    size_t left = in.size(), room = sizeof out;
    char* dst = out;
    const size_t r = iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    if (r == size_t(-1)) return {};
    return std::string(out, sizeof out - room);
}

TEST(DvbText, Iso8859PartsAgreeWithTheCLibrary) {
    Converter c = make_converter();
    for (unsigned part = 1; part <= 15; ++part) {
        if (part == 12) continue;
        const std::string name = "ISO-8859-" + std::to_string(part);
        for (unsigned b = 0xa0; b <= 0xff; ++b) {
            const std::string byte(1, char(b));
            std::string want = iconv_utf8(name.c_str(), byte);
            if (want.empty()) want = kFffd;
            EXPECT_EQ(dvb_utf8(c.get(), "\x10\x00"s + char(part) + byte), want) << name << " byte " << b;
        }
    }
}

// The default table against the C library's ISO 6937. Where they differ the
// DVB table is followed: the euro sign at 0xA4 and the number sign at 0xA6
// (the C library has neither), 0xC9 and 0xCC unused (the C library takes
// them for diacritics), 0xD0 the horizontal bar (the C library: em dash),
// 0xE2 capital D with stroke, the capital of 0xF2 (the C library: capital
// eth, drawn the same), the spacing grave, circumflex and tilde (the C library
// refuses them before a space: they are ASCII), small g with cedilla also in
// its acute form, and a diacritic on a letter without precomposed form gives
// the letter and a combining mark (the C library refuses it).
TEST(DvbText, Iso6937AgreesWithTheCLibrary) {
    Converter c = make_converter();
    for (unsigned b = 0x20; b <= 0xff; ++b) {
        if (b >= 0x80 && b < 0xa0) continue;  // control codes
        const std::string byte(1, char(b));
        const std::string ours = dvb_utf8(c.get(), byte);
        const std::string libc = iconv_utf8("ISO6937", byte);
        const std::map<unsigned, std::string> own = {
            {0xa4, "\xe2\x82\xac"}, {0xa6, "#"}, {0xc9, kFffd}, {0xcc, kFffd}, {0xd0, "\xe2\x80\x95"},
            {0xe2, "\xc4\x90"}, {0xc1, "`"}, {0xc3, "^"}, {0xc4, "~"}};
        if (own.count(b))
            EXPECT_EQ(ours, own.at(b)) << "byte " << b;
        else if (b >= 0xc1 && b <= 0xcf)
            EXPECT_EQ(ours, iconv_utf8("ISO6937", byte + " ")) << "spacing form of " << b;
        else
            EXPECT_EQ(ours, libc.empty() ? kFffd : libc) << "byte " << b;
    }
    for (unsigned d = 0xc1; d <= 0xcf; ++d) {
        if (d == 0xc9 || d == 0xcc) continue;
        for (unsigned letter = 0x41; letter <= 0x7a; ++letter) {
            if (letter > 0x5a && letter < 0x61) continue;
            const std::string in{char(d), char(letter)};
            const std::string ours = dvb_utf8(c.get(), in);
            const std::string libc = iconv_utf8("ISO6937", in);
            if (d == 0xc2 && letter == 'g')
                EXPECT_EQ(ours, "\xc4\xa3");
            else if (libc.empty())
                EXPECT_EQ(ours.substr(0, 1), std::string(1, char(letter))) << d << " on " << char(letter);
            else
                EXPECT_EQ(ours, libc) << d << " on " << char(letter);
        }
    }
}

}  // namespace
}  // namespace tabrix::test
