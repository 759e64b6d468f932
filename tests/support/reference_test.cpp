// The reader of the captures' reference decodings: the XML it takes, what it
// refuses, and its numbers and hex texts.
#include "support/reference.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/support.h"

namespace tabrix::test {
namespace {

// The input puts a '>' inside a comment and inside an attribute value, mixes both quote kinds, and
// places one item inside PMT and one outside it, so that the lookups by outer name have something
// to leave out.
TEST(ReferenceReader, ElementsAttributesAndTexts) {
    const RefElement doc = parse_reference(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a <comment> -->\n"
        "<tsduck>\n"
        "  <PMT version=\"3\" note='a &gt; b'>\n"
        "    <component elementary_PID=\"0x0100\" text=\"x > y &amp; &#x263A;&#65;\"/>\n"
        "    <item><name>R&amp;D</name></item>\n"
        "    <private>\n      98 76\n    </private>\n"
        "  </PMT>\n"
        "  <item><name>outside</name></item>\n"
        "</tsduck>\n");
    ASSERT_EQ(doc.kids.size(), 1u);
    const RefElement& top = doc.kids[0];
    EXPECT_EQ(top.name, "tsduck");
    ASSERT_EQ(top.kids.size(), 2u);
    const RefElement& pmt = top.kids[0];
    EXPECT_EQ(pmt.attrs, (std::map<std::string, std::string>{{"version", "3"}, {"note", "a > b"}}));
    ASSERT_NE(pmt.child("component"), nullptr);
    // U+263A is e2 98 ba in UTF-8. The literal is split before "A" because a hex escape takes
    // every hex digit that follows, and "\xbaA" would be read as one oversized escape.
    EXPECT_EQ(*pmt.child("component")->attr("text"), "x > y & \xe2\x98\xba" "A");
    EXPECT_EQ(pmt.child("component")->attr("absent"), nullptr);
    EXPECT_EQ(pmt.child("absent"), nullptr);
    EXPECT_EQ(pmt.child("private")->text, "\n      98 76\n    ");
    EXPECT_EQ(hex_text(pmt.child("private")->text), "9876");

    // Every item of the document, or only those inside a PMT.
    std::vector<std::string> names;
    for (const RefElement* e : doc.find("item")) names.push_back(e->child("name")->text);
    EXPECT_EQ(names, (std::vector<std::string>{"R&D", "outside"}));
    const std::vector<const RefElement*> inside = doc.find("name", "PMT");
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0]->text, "R&D");
    // An element is not inside itself, so PMT within PMT finds nothing.
    EXPECT_EQ(doc.find("PMT", "PMT").size(), 0u);
    EXPECT_EQ(doc.find("PMT", "tsduck").size(), 1u);
}

TEST(ReferenceReader, RefusesWhatItDoesNotRead) {
    // Each text breaks one rule. In <a x="1/> the quote never closes, so the '>' is taken as part
    // of the value and the tag has no end; in <a>&amp</a> the text run stops at '<' before a ';'
    // is found.
    for (const char* xml : {"<a>", "<a></b>", "</a>", "<a><b></a></b>", "<a x=1/>", "<a x=\"1/>", "<a x/>",
                            "<a x=\"1\" x=\"2\"/>", "<a>&nbsp;</a>", "<a>&amp</a>", "<a>&#xzz;</a>",
                            "<a><![CDATA[x]]></a>", "<a", "<!-- open", "<>", "< a/>"}) {
        SCOPED_TRACE(xml);
        EXPECT_THROW(parse_reference(xml), std::runtime_error);
    }
}

TEST(ReferenceReader, NumbersAndHexTexts) {
    // "010" must not be read as octal, and the last entry is the largest value that fits in 64
    // bits.
    const std::pair<const char*, uint64_t> numbers[] = {
        {"0", 0},           {"31", 31},     {"123,456,789", 123456789}, {"0x0FFF", 0xfff}, {"0xdeadbeef", 0xdeadbeef},
        {"true", 1},        {"false", 0},   {"010", 10},                {"0X1f", 0x1f},
        {"18446744073709551615", UINT64_MAX},
    };
    for (const auto& [text, value] : numbers) EXPECT_EQ(reference_number(text), value) << text;
    // The last one is UINT64_MAX plus one, which must throw rather than wrap to 0.
    for (const char* bad : {"", "0x", "12a", "-1", "1.5", " 1", "True", "18446744073709551616"})
        EXPECT_THROW(reference_number(bad), std::invalid_argument) << bad;

    EXPECT_EQ(hex_text(" 0A bC\n 12 "), "0abc12");
    EXPECT_EQ(hex_text(""), "");
    // 'e' is a hex digit but 'n' is not, so the digits gathered so far are discarded.
    EXPECT_EQ(hex_text("eng"), std::nullopt);
}

// Each capture's reference reads, once, and has the toolkit's top element.
TEST(ReferenceReader, EveryCaptureReference) {
    size_t read = 0;
    for (const std::string& name : stream_names()) {
        const RefElement* r = reference_of(name);
        EXPECT_EQ(r != nullptr, stream_exists(name + ".reference.xml")) << name;
        if (!r) continue;
        // The same pointer means that the second call was answered from the cache, not by parsing
        // again.
        EXPECT_EQ(reference_of(name), r) << name;
        ASSERT_EQ(r->kids.size(), 1u) << name;
        EXPECT_EQ(r->kids[0].name, "tsduck") << name;
        ++read;
    }
    // Captures without a reference are skipped above, so without this floor the test would pass
    // even if no reference were found.
    EXPECT_GE(read, 15u);
    EXPECT_EQ(reference_of("no-such-capture"), nullptr);
}

}  // namespace
}  // namespace tabrix::test
