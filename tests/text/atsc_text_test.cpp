// ATSC multiple_string_structure: strings, languages, the modes that decode,
// compressed and undecoded segments, and every truncated or inconsistent
// structure refused; UTF-16 short names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/text_helpers.h"

namespace tabrix::test {
namespace {

using namespace std::string_literals;

// Builds structures from plain values with mss and reads them back in three ways: the number of
// strings, one string as text by its index, and one segment by its two indices. Since mss derives
// the counts and lengths from its arguments, the valid structures agree with themselves, and the
// malformed ones are made by cutting or overwriting a valid one. A rejected string shows as the
// text "refused" from atsc_utf8, a rejected segment lookup as false, and a segment that does not
// decode as TABRIX_TEXT_REFUSED. The short names at the end are bare UTF-16 and do not pass
// through mss.
struct Segment {
    // Both go into the structure as given, valid or not, which is how the reserved values reach
    // the decoder.
    uint8_t compression, mode;
    std::string bytes;
};
// The language has no length on the wire, so it must be exactly three characters. mss does not
// check this, and another length would shift every field after it.
struct String {
    std::string lang;
    std::vector<Segment> segments;
};

// Layout: the number of strings, then for each string three language bytes and its number of
// segments, then for each segment the compression type, mode, number of bytes and the bytes. One
// "eng" string with the segment "Hello" takes 1 + 3 + 1 + 3 + 5 = 13 bytes.
std::string mss(const std::vector<String>& strings) {
    std::string s(1, char(strings.size()));
    for (const String& str : strings) {
        s += str.lang;
        s += char(str.segments.size());
        for (const Segment& g : str.segments) {
            s += char(g.compression);
            s += char(g.mode);
            // Counts and lengths are one byte each, so a segment can hold at most 255 bytes here;
            // 256 would be written as 0.
            s += char(g.bytes.size());
            s += g.bytes;
        }
    }
    return s;
}

TEST(AtscText, StringsAndLanguages) {
    const std::string two = mss({{"eng", {{0, 0x00, "Hello"}}},
                                 {"fra", {{0, 0x00, "Sa"}, {0, 0x3f, "\x00\xe9\x00\x21"s}}}});
    ASSERT_EQ(tabrix_text_atsc_count(u8p(two), two.size()), 2);
    const AtscText a = atsc_utf8(two, 0), b = atsc_utf8(two, 1);
    EXPECT_EQ(a.lang, "eng");
    EXPECT_EQ(a.text, "Hello");
    EXPECT_EQ(a.info.i_number_segments, 1);
    EXPECT_EQ(a.info.i_decoded_segments, 1);
    EXPECT_EQ(b.lang, "fra");
    EXPECT_EQ(b.text, "Sa\xc3\xa9!");
    EXPECT_EQ(b.info.i_decoded_segments, 2);
    // The index equals the count, the first value out of range.
    EXPECT_EQ(atsc_utf8(two, 2).text, "refused");
    // Bytes after the structure are not part of it.
    const std::string more = two + "xyz";
    EXPECT_EQ(tabrix_text_atsc_count(u8p(more), more.size()), 2);
    EXPECT_EQ(atsc_utf8(more, 1).text, "Sa\xc3\xa9!");
}

// In the one-byte modes that decode, the mode is the high byte of the code point and each text
// byte the low one: mode 0x04 with 0x10 is U+0410, d0 90 in UTF-8. Mode 0x3f takes both bytes from
// the text, high byte first.
TEST(AtscText, Modes) {
    const struct {
        const char* what;
        uint8_t compression, mode;
        std::string bytes;
        std::string text;  // "refused": not decoded
    } cases[] = {
        {"mode 0x00: ISO/IEC 8859-1 range", 0, 0x00, "Caf\xe9", "Caf\xc3\xa9"},
        {"mode 0x00: a NUL is left out", 0, 0x00, "a\0b"s, "ab"},
        {"mode 0x01: Latin Extended-A", 0, 0x01, "\x41", "\xc5\x81"},
        {"mode 0x04: Cyrillic", 0, 0x04, "\x10\x30", "\xd0\x90\xd0\xb0"},
        {"mode 0x06: Arabic", 0, 0x06, "\x27", "\xd8\xa7"},
        {"mode 0x09: Devanagari", 0, 0x09, "\x15", "\xe0\xa4\x95"},
        {"mode 0x10: Georgian", 0, 0x10, "\xd0", "\xe1\x83\x90"},
        {"mode 0x20: general punctuation", 0, 0x20, "\x14", "\xe2\x80\x94"},
        {"mode 0x27: dingbats", 0, 0x27, "\x13", "\xe2\x9c\x93"},
        {"mode 0x30: kana", 0, 0x30, "\x42\xa2", "\xe3\x81\x82\xe3\x82\xa2"},
        {"mode 0x33: CJK compatibility", 0, 0x33, "\x00"s, "\xe3\x8c\x80"},
        {"mode 0x3f: UTF-16 with a surrogate pair", 0, 0x3f, "\xd8\x3d\xde\x00\x00\x41"s, "\xf0\x9f\x98\x80" "A"},
        {"mode 0x3f: an odd last byte", 0, 0x3f, "\x00\x41\x42"s, "A\xef\xbf\xbd"},
        {"mode 0x3f: zero units are left out", 0, 0x3f, "\x00\x41\x00\x00"s, "A"},
        {"mode 0x07 is reserved", 0, 0x07, "a", "refused"},
        {"mode 0x3e: SCSU", 0, 0x3e, "a", "refused"},
        {"mode 0x40: another standard's", 0, 0x40, "a", "refused"},
        {"mode 0xff", 0, 0xff, "a", "refused"},
        {"Huffman compression, title tables", 1, 0xff, "\x12\x34", "refused"},
        {"Huffman compression, description tables", 2, 0xff, "\x12\x34", "refused"},
        {"a reserved compression type", 5, 0x00, "a", "refused"},
    };
    for (const auto& k : cases) {
        const Segment segment{k.compression, k.mode, k.bytes};
        const std::string s = mss({{"eng", {segment}}});
        tabrix_atsc_segment_t seg;
        ASSERT_TRUE(tabrix_text_atsc_segment(u8p(s), s.size(), 0, 0, &seg)) << k.what;
        EXPECT_EQ(seg.i_compression_type, segment.compression);
        EXPECT_EQ(seg.i_mode, segment.mode);
        EXPECT_EQ(seg.i_number_bytes, segment.bytes.size());
        // The offset 8 is one byte for the count of strings, three for the language, one for the
        // count of segments and three for the segment header. The segment points into s and holds
        // no copy, so s must outlive it.
        EXPECT_EQ(seg.p_bytes, u8p(s) + 8);
        // The known content shows whether a refused segment wrote anything, even a terminating
        // NUL.
        char buf[64] = "untouched";
        const size_t n = tabrix_text_atsc_segment_to_utf8(&seg, buf, sizeof buf);
        if (k.text == "refused") {
            EXPECT_EQ(n, TABRIX_TEXT_REFUSED) << k.what;
            EXPECT_STREQ(buf, "untouched") << k.what;
        } else {
            EXPECT_EQ(std::string(buf), k.text) << k.what;
            EXPECT_EQ(n, k.text.size()) << k.what;
        }
        // The string: a segment that does not decode leaves no text.
        const AtscText t = atsc_utf8(s, 0);
        EXPECT_EQ(t.text, k.text == "refused" ? "" : k.text) << k.what;
        EXPECT_EQ(t.info.i_decoded_segments, k.text == "refused" ? 0 : 1) << k.what;
        // Any type other than 0 counts as compressed, the reserved type 5 included.
        EXPECT_EQ(t.info.i_compressed_segments, segment.compression != 0 ? 1 : 0) << k.what;
    }
}

TEST(AtscText, CompressedSegmentBetweenPlainOnes) {
    const std::string s = mss({{"eng", {{0, 0, "A"}, {1, 0xff, "\xff\xfe"}, {0, 0, "B"}}}});
    const AtscText t = atsc_utf8(s, 0);
    EXPECT_EQ(t.text, "AB");
    EXPECT_EQ(t.info.i_number_segments, 3);
    EXPECT_EQ(t.info.i_decoded_segments, 2);
    EXPECT_EQ(t.info.i_compressed_segments, 1);
    tabrix_atsc_segment_t seg;
    // Segment indices count the undecoded segment too, so "B" is index 2 although it is the second
    // one to decode.
    ASSERT_TRUE(tabrix_text_atsc_segment(u8p(s), s.size(), 0, 2, &seg));
    EXPECT_EQ(seg.p_bytes[0], 'B');
    EXPECT_FALSE(tabrix_text_atsc_segment(u8p(s), s.size(), 0, 3, &seg));
    EXPECT_FALSE(tabrix_text_atsc_segment(u8p(s), s.size(), 1, 0, &seg));
}

TEST(AtscText, EmptyStructures) {
    // An empty field, no strings, a string without segments, an empty segment.
    EXPECT_EQ(tabrix_text_atsc_count(nullptr, 0), 0);
    EXPECT_EQ(atsc_utf8("", 0).text, "refused");
    const std::string none = mss({});
    // A structure that says it has no strings counts 0, like an absent field; -1 is kept for
    // malformed ones.
    EXPECT_EQ(tabrix_text_atsc_count(u8p(none), none.size()), 0);
    EXPECT_EQ(atsc_utf8(none, 0).text, "refused");
    const std::string bare = mss({{"spa", {}}, {"eng", {{0, 0, ""}}}});
    EXPECT_EQ(tabrix_text_atsc_count(u8p(bare), bare.size()), 2);
    const AtscText a = atsc_utf8(bare, 0), b = atsc_utf8(bare, 1);
    EXPECT_EQ(a.lang, "spa");
    EXPECT_EQ(a.text, "");
    EXPECT_EQ(a.info.i_number_segments, 0);
    EXPECT_EQ(b.text, "");
    // An empty segment in a mode that decodes counts as decoded, although it adds no text.
    EXPECT_EQ(b.info.i_decoded_segments, 1);
}

// A structure cut anywhere before its end, or announcing more than its bytes
// hold, is refused by every function.
TEST(AtscText, TruncatedOrInconsistentIsRefused) {
    const std::string full = mss({{"eng", {{0, 0, "Hello"}, {0, 0x3f, "\x00\x21"s}}}, {"fra", {{0, 0, "Salut"}}}});
    // Starts at 1 because no bytes at all is an empty field with count 0, not an error. The first
    // string ends after 18 bytes, yet it is refused at cut 18 and beyond: the whole structure must
    // be sound before any part is given out.
    for (size_t cut = 1; cut < full.size(); ++cut) {
        const std::string s = full.substr(0, cut);
        EXPECT_EQ(tabrix_text_atsc_count(u8p(s), s.size()), -1) << cut;
        for (unsigned i = 0; i < 2; ++i) {
            EXPECT_EQ(atsc_utf8(s, i).text, "refused") << cut;
            tabrix_atsc_segment_t seg;
            EXPECT_FALSE(tabrix_text_atsc_segment(u8p(s), s.size(), i, 0, &seg)) << cut;
        }
    }
    std::string more_strings = full;
    more_strings[0] = 3;
    std::string long_segment = full;
    long_segment[4 + 1 + 2] = char(0xff);  // number_bytes of the first segment
    std::string more_segments = full;
    // After the two real segments the walk would take "fra" for a segment header, with 'a' (97) as
    // its length, more than the bytes left.
    more_segments[4] = 9;  // number_segments of the first string
    for (const std::string& s : {more_strings, long_segment, more_segments}) {
        EXPECT_EQ(tabrix_text_atsc_count(u8p(s), s.size()), -1);
        EXPECT_EQ(atsc_utf8(s, 0).text, "refused");
    }
}

// Zero units are dropped wherever they stand, in the padding and between letters alike. A high
// surrogate at the end has no partner and becomes U+FFFD.
TEST(AtscText, ShortNames) {
    EXPECT_EQ(utf16_utf8("\x00K\x00Q\x00" "E\x00" "D\x00\x00\x00\x00\x00\x00"s), "KQED");
    EXPECT_EQ(utf16_utf8("\x00" "A\x00\x00\x00" "B"s), "AB");
    EXPECT_EQ(utf16_utf8("\x30\x42\xdb\xff"s), "\xe3\x81\x82\xef\xbf\xbd");
    EXPECT_EQ(utf16_utf8(""), "");
}

}  // namespace
}  // namespace tabrix::test
