// UTF-8 to DVB text: the smallest character table that holds the text, the
// control codes, refusals, the output buffer, and the round trip through the
// decoder.
#include <gtest/gtest.h>

#include <string>

#include "text/text_helpers.h"

namespace tabrix::test {
namespace {

using namespace std::string_literals;

// Encodes UTF-8 and checks first the exact bytes, selection included, then the refusals and the
// use of the output buffer, and last that decoding gives the text back. The exact bytes and the
// round trip go through utf8_dvb, while the two tests in between call tabrix_text_utf8_to_dvb
// directly because they look at what it leaves in the caller's buffer. The round trip compares
// texts and not bytes, since one text can have several encodings.
TEST(DvbEncode, SmallestTable) {
    // The total length with the selection decides. Two CJK characters take 1 + 4 = 5 bytes in the
    // BMP and 1 + 6 = 7 in UTF-8; six ASCII letters and one CJK character take 15 and 10. A lone
    // combining mark takes 3 in both, and UTF-8 wins the tie.
    const struct {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"empty", "", ""},
        {"ASCII: the default table, no selection", "News 24", "News 24"},
        {"letters with diacritics: diacritic and letter", "\xc4\x8c" "esk\xc3\xa1", "\xcf" "Cesk\xc2" "a"},
        {"signs of the upper half", "Stra\xc3\x9f" "e 5\xe2\x82\xac", "Stra\xfb" "e 5\xa4"},
        {"a spacing diacritic: diacritic and space", "\xc2\xb4", "\xc2 "},
        {"a letter and a combining mark without precomposed form", "Q\xcc\x81", "\xc2Q"},
        {"small g with cedilla: the cedilla form", "\xc4\xa3", "\xcbg"},
        {"line feed and private-use control codes", "one\ntwo\xee\x82\x86!", "one\x8atwo\x86!"},
        {"Cyrillic: ISO/IEC 8859-5", "\xd0\x9f\xd1\x80\xd0\xb8", "\x01\xbf\xe0\xd8"},
        {"Arabic: ISO/IEC 8859-6", "\xd8\xa7\xd9\x84", "\x02\xc7\xe4"},
        {"Greek: ISO/IEC 8859-7", "\xce\xa9\xce\xbc", "\x03\xd9\xec"},
        {"Hebrew: ISO/IEC 8859-8", "\xd7\xa9\xd7\x9c", "\x04\xf9\xec"},
        {"capital eth: ISO/IEC 8859-10, the first part with it", "\xc3\x90", "\x06\xd0"},
        {"Thai: ISO/IEC 8859-11", "\xe0\xb8\x81", "\x07\xa1"},
        {"eth and euro: ISO/IEC 8859-15", "\xc3\x90\xe2\x82\xac", "\x0b\xd0\xa4"},
        {"eth and currency sign: ISO/IEC 8859-1 behind 0x10", "\xc3\x90\xc2\xa4", "\x10\x00\x01\xd0\xa4"s},
        {"a C0 code first: not the default table", "\x01" "abc", "\x01\x01" "abc"},
        {"CJK: the BMP is shorter", "\xe4\xb8\xad\xe6\x96\x87", "\x11\x4e\x2d\x65\x87"},
        {"mostly ASCII: UTF-8 is shorter", "abcdef\xe4\xb8\xad", "\x15" "abcdef\xe4\xb8\xad"},
        {"CJK and a line feed: the BMP with its control code", "\xe4\xb8\xad\n", "\x11\x4e\x2d\xe0\x8a"},
        {"ASCII and a line feed in UTF-8: the private-use form", "abcdef\xe4\xb8\xad\n",
         "\x15" "abcdef\xe4\xb8\xad\xee\x82\x8a"},
        {"outside the BMP: UTF-8", "\xf0\x9f\x98\x80", "\x15\xf0\x9f\x98\x80"},
        {"a combining mark alone: UTF-8 (as long as the BMP)", "\xcc\x81", "\x15\xcc\x81"},
        {"a letter and a mark that has a precomposed form: kept as it is, in UTF-8", "a\xcc\x81",
         "\x15" "a\xcc\x81"},
    };
    for (const auto& k : cases) EXPECT_EQ(utf8_dvb(k.in), k.out) << k.what;
}

TEST(DvbEncode, IllFormedUtf8IsRefused) {
    // In order: a byte that never occurs in UTF-8, a sequence cut short, a surrogate, an overlong
    // form, a value above U+10FFFF and a continuation byte alone.
    for (const std::string& bad : {"\xff"s, "a\xc3"s, "\xed\xa0\x80"s, "\xc0\x80"s, "\xf4\x90\x80\x80"s, "\x80"s}) {
        uint8_t out[16] = {};
        EXPECT_EQ(tabrix_text_utf8_to_dvb(bad.data(), bad.size(), out, sizeof out), TABRIX_TEXT_REFUSED);
        // The second input begins with a valid letter, so this also shows that nothing is written
        // before the whole input has been checked.
        EXPECT_EQ(out[0], 0) << "written on a refusal";
    }
}

TEST(DvbEncode, WritesOnlyWhenAllFits) {
    const std::string in = "\xd0\x9f\xd1\x80\xd0\xb8";  // 4 bytes in ISO/IEC 8859-5
    uint8_t out[8];
    std::memset(out, 0xee, sizeof out);
    // One byte short: the needed length comes back and the buffer stays as it was. The decoder
    // differs here, as it writes the whole characters that fit.
    EXPECT_EQ(tabrix_text_utf8_to_dvb(in.data(), in.size(), out, 3), 4u);
    EXPECT_EQ(out[0], 0xee);
    EXPECT_EQ(tabrix_text_utf8_to_dvb(in.data(), in.size(), out, 4), 4u);
    EXPECT_EQ(out[0], 0x01);
    EXPECT_EQ(out[3], 0xd8);
    // No NUL is added after the text.
    EXPECT_EQ(out[4], 0xee);
    EXPECT_EQ(tabrix_text_utf8_to_dvb(in.data(), in.size(), nullptr, 0), 4u);
}

// Text that decodes is written back to bytes that decode to the same text:
// every one- and two-byte string of the default table, every character of
// each ISO/IEC 8859 part, and texts in several scripts.
TEST(DvbEncode, RoundTripThroughTheDecoder) {
    // Without this flag the decoder drops the emphasis codes, and the last text below would come
    // back without its U+E086 and U+E087.
    Converter c = make_converter(TABRIX_TEXT_KEEP_CONTROLS);
    auto round_trip = [&](const std::string& wire) {
        const std::string text = dvb_utf8(c.get(), wire);
        const std::string again = utf8_dvb(text);
        // A failed ASSERT leaves only the lambda, so the loops go on with the next string.
        ASSERT_NE(again, "refused");
        ASSERT_EQ(dvb_utf8(c.get(), again), text) << testing::PrintToString(wire);
    };
    for (unsigned a = 0; a < 256; ++a) {
        round_trip(std::string(1, char(a)));
        // The first byte also runs through the selection codes and the diacritics, so each of
        // these meets every possible next byte.
        for (unsigned b = 0; b < 256; ++b) round_trip(std::string{char(a), char(b)});
    }
    for (unsigned sel = 0x01; sel <= 0x0b; ++sel)
        for (unsigned b = 0x00; b < 256; ++b) round_trip(std::string{char(sel), char(b), 'x'});
    // Parts 1 to 4 have no one-byte selection and are reached only through 0x10 0x00 and the part
    // number.
    for (unsigned part = 1; part <= 4; ++part)
        for (unsigned b = 0x00; b < 256; ++b) round_trip("\x10\x00"s + char(part) + char(b));
    const std::string texts[] = {
         "Ta\xc4\x8d" "ka \xc5\xa1" "e\xc5\xa1\xc3\xa9 \xe2\x80\x93 \xc3\x98l",  // Latin
          "\xd0\x9d\xd0\xbe\xd0\xb2\xd0\xbe\xd1\x81\xd1\x82\xd0\xb8",             // Cyrillic
          "\xe6\x96\xb0\xe9\x97\xbb 24\n\xe5\xa4\xa9\xe6\xb0\x94",               // CJK
          "\xf0\x9f\x93\xba TV \xee\x82\x86" "bold\xee\x82\x87"};           // emoji, emphasis
    // These start from UTF-8, so the text must return exactly, line feed and emphasis codes
    // included.
    for (const std::string& text : texts) {
        const std::string wire = utf8_dvb(text);
        EXPECT_EQ(dvb_utf8(c.get(), wire), text);
    }
}

}  // namespace
}  // namespace tabrix::test
