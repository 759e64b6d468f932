// ISDB 8-unit strings: the initial sets, designations and invocations, the
// kana, alphanumeric and kanji sets, the sets that are replaced, the control
// codes with their parameters, and strings cut anywhere.
#include <gtest/gtest.h>

#include <string>

#include "text/text_helpers.h"

namespace tabrix::test {
namespace {

using namespace std::string_literals;

// Feeds hand-written byte strings to arib_utf8 and compares the UTF-8 that comes back with text
// that utf8_of builds from code points. One test runs a table of rows with a converter, the next
// passes a null converter, and the last cuts one long string at every length and compares each
// result with that of the whole. The expected texts take it that each call starts from the initial
// sets, whatever the call before it designated or invoked. U+FFFD marks what could not be decoded,
// and the last test has to tell such a mark made by the cut from one that belongs to the text.
constexpr uint32_t kFffd = 0xfffd;

// The input is a std::string because it may hold NUL bytes. A row with a NUL needs the s suffix on
// its literal, as the control code row has, or the string would end at the first NUL.
struct Case {
    const char* what;
    std::string in, out;
};

TEST(AribText, Sequences) {
    // The first row, traced: 0x0e puts the alphanumerics in GL, so 4e 48 4b is NHK. Each 0x1d
    // takes one katakana and then GL is back, so 1d 39 gives U+30B9 and the next 37 is the digit
    // 7. 0xf9 comes from the hiragana in GR, 0x0f returns GL to element 0, and 1b 24 3b puts the
    // additional symbols there for the last two pairs.
    const Case cases[] = {
        {"a captured event name: alphanumerics by LS1, katakana by SS3, hiragana in GR, additional symbols",
         "\x0e\x4e\x48\x4b\x1d\x4b\x1d\x65\xf9\x1d\x39\x37\x0f\x1b\x24\x3b\x7a\x5a\x7a\x56",
         utf8_of({'N', 'H', 'K', 0x30cb, 0x30e5, 0x30fc, 0x30b9, '7', 0x1f214, 0x1f211})},
        {"kanji in GL from the start", "\x4d\x68", utf8_of({0x6765})},
        {"hiragana in GR from the start", "\xa2\xac", utf8_of({0x3042, 0x304c})},
        {"full-width forms of JIS X 0208", "\x21\x2a\x23\x4e\x23\x30", utf8_of({0xff01, 0xff2e, 0xff10})},
        // JIS X 0208 names row 1 cell 61 MINUS SIGN: U+2212, as the C library's
        // EUC-JP gives it (code page 932 would give U+FF0D).
        {"row 1 cell 61 is the minus sign", "\x21\x5d\x23\x39\x21\x5d", utf8_of({0x2212, 0xff19, 0x2212})},
        {"LS1 to the alphanumerics, LS0 back to kanji", "\x0e" "A1\x0f\x4d\x68", utf8_of({'A', '1', 0x6765})},
        {"alphanumerics: yen sign and overline", "\x0e\x5c\x7e", utf8_of({0xa5, 0x203e})},
        {"SS2: one hiragana in GL", "\x19\x22\x4d\x68", utf8_of({0x3042, 0x6765})},
        {"SS3: one katakana in GL", "\x1d\x22\x4d\x68", utf8_of({0x30a2, 0x6765})},
        {"LS2", "\x1b\x6e\x22\x23", utf8_of({0x3042, 0x3043})},
        {"LS3", "\x1b\x6f\x22\x76", utf8_of({0x30a2, 0x30f6})},
        {"LS1R: alphanumerics in GR", "\x1b\x7e\xc1\xe2", "Ab"},
        {"LS3R: katakana in GR", "\x1b\x7c\xa2", utf8_of({0x30a2})},
        {"the marks at the end of the hiragana set", "\xf7\xf8\xf9\xfa\xfb\xfc\xfd\xfe",
         utf8_of({0x309d, 0x309e, 0x30fc, 0x3002, 0x300c, 0x300d, 0x3001, 0x30fb})},
        {"the iteration marks of the katakana set", "\x1b\x6f\x77\x78", utf8_of({0x30fd, 0x30fe})},
        {"unused positions of the hiragana set", "\xf4\xf6", utf8_of({kFffd, kFffd})},
        {"alphanumerics designated to element 0", "\x1b\x28\x4a" "AB", "AB"},
        {"katakana designated to element 1, invoked by LS1", "\x1b\x29\x31\x0e\x22", utf8_of({0x30a2})},
        {"JIS X 0201 katakana designated to element 3, by SS3", "\x1b\x2b\x49\x1d\x31\x1d\x60",
         utf8_of({0xff71, kFffd})},
        {"kanji designated to element 1", "\x1b\x24\x29\x42\x0e\x4d\x68", utf8_of({0x6765})},
        {"JIS compatible kanji plane 1 to element 0", "\x1b\x24\x39\x4d\x68", utf8_of({0x6765})},
        {"additional symbols to element 0", "\x1b\x24\x3b\x7a\x56\x7a\x50", utf8_of({0x1f211, 0x1f14a})},
        {"the proportional sets", "\x1b\x28\x36" "A\x1b\x28\x37\x22\x1b\x28\x38\x22",
         utf8_of({'A', 0x3042, 0x30a2})},
        {"mosaic: replaced", "\x1b\x28\x32\x21", utf8_of({kFffd})},
        {"one-byte DRCS: replaced", "\x1b\x28\x20\x41\x21", utf8_of({kFffd})},
        {"two-byte DRCS: one replacement a character", "\x1b\x24\x28\x20\x40\x21\x21", utf8_of({kFffd})},
        {"macro set: nothing", "\x1b\x28\x20\x70\x60\x1b\x28\x4a" "A", "A"},
        {"JIS compatible kanji plane 2: replaced", "\x1b\x24\x3a\x21\x21", utf8_of({kFffd})},
        {"SP and APR", "\x0e" "a b\x0d" "c", "a b\nc"},
        {"control codes and their parameters leave nothing",
         "\x0e" "A\x90\x48" "B\x90\x20\x41" "C\x8b\x60" "D\x9b\x31\x3b\x32\x20\x56" "E\x16\x41" "F\x1c\x41\x42"
         "G\x9d\x20\x30" "H\x98\x41" "I\x80\x87\x89\x8a" "J\x95\x40\x41\x42\x95\x4f" "K\x7f" "L\x00\x07\x0c" "M"s,
         "ABCDEFGHIJKLM"},
        {"a kanji that JIS X 0208 lacks", "\x29\x21\x4d\x68", utf8_of({kFffd, 0x6765})},
        {"additional symbols not known", "\x7a\x21\x7e\x7e\x75\x21", utf8_of({kFffd, kFffd, kFffd})},
        {"a kanji cut by the end", "\x4d\x68\x4d", utf8_of({0x6765, kFffd})},
        {"a kanji whose second byte is a control code", "\x4d\x0d\x4d\x68", utf8_of({kFffd, '\n', 0x6765})},
        {"a kanji with a first byte in GL and a second in GR", "\x4d\xe8", utf8_of({kFffd, 0x3088})},
        {"an escape sequence cut by the end", "\x0e" "A\x1b\x24", "A"},
        {"an unknown escape sequence is passed over", "\x0e" "A\x1b\x20\x21\x40" "B", "AB"},
        {"0xA0 and 0xFF", "\xa0\xff", utf8_of({kFffd, kFffd})},
    };
    // All rows share this converter. The mosaic row leaves another set in element 0, yet later
    // rows read 4d 68 as kanji without a designation, so no state may pass from one call to the
    // next.
    Converter c = make_converter();
    for (const Case& k : cases) EXPECT_EQ(arib_utf8(c.get(), k.in), k.out) << k.what;
}

// The two bytes of the kanji give a single U+FFFD, so the decoder must still consume both. The
// hiragana and the alphanumerics after it come out unchanged, which shows that they do not depend
// on the converter.
TEST(AribText, WithoutConverterKanjiAreReplaced) {
    EXPECT_EQ(arib_utf8(nullptr, "\x4d\x68\xa2\x0e" "A"), utf8_of({kFffd, 0x3042, 'A'}));
}

// Every prefix of a string with each kind of sequence decodes within its
// bytes (the sanitizers watch the reads) and only to what the whole string
// starts with, up to the character that the cut breaks.
TEST(AribText, CutAnywhere) {
    const std::string full =
        "\x0e" "A\x1b\x24\x29\x42\x0e\x4d\x68\x90\x20\x41\x9b\x31\x20\x56\x95\x40\x41\x95\x4f\x19\x22\x1b\x28\x20\x41"
        "\x21\x1c\x41\x42\x9d\x29\x31\x40\x1b\x24\x3b\x7a\x56\xa2"s;
    Converter c = make_converter();
    const std::string whole = arib_utf8(c.get(), full);
    // Both ends are included: cut 0 is the empty string and the last cut is the whole one. substr
    // copies, so the decoder does not find the rest of the string behind the cut.
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        const std::string part = arib_utf8(c.get(), full.substr(0, cut));
        const std::string fffd = utf8_of({kFffd});
        std::string expect_prefix = part;
        // A final U+FFFD is dropped only when the result is not already a prefix of the whole,
        // since the whole text may hold replacements of its own. With cut 8 the kanji 4d 68 loses
        // its second byte: the result is A and U+FFFD, the whole goes on with U+6765, and only A
        // is compared.
        if (part.size() >= fffd.size() && part.compare(part.size() - fffd.size(), fffd.size(), fffd) == 0 &&
            whole.compare(0, part.size(), part) != 0)
            expect_prefix = part.substr(0, part.size() - fffd.size());  // the broken character
        EXPECT_EQ(whole.compare(0, expect_prefix.size(), expect_prefix), 0) << cut;
    }
}

}  // namespace
}  // namespace tabrix::test
