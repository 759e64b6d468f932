// Handle, messages, decoder head and sections.
#include <gtest/gtest.h>

#include "support/support.h"
#include "util/crc32.h"

using namespace tabrix::test;

namespace {

// Checks the core pieces that table decoders build on: message filtering, CRC-32, section building
// and validation, the decoder head with its ordered section list, and descriptor lists. The tests
// share no state, and each sets up the objects it needs. Objects made with the plain C calls are
// released by hand with the matching delete call, unless a decoder or list has taken them over.
// For the decoder head tests, numbered() makes sections to hand over and numbers() reads the
// resulting list back in order.
TEST(Handle, LevelFilter) {
    struct Case {
        int level;
        bool errors, debug;
    } cases[] = {{TABRIX_MSG_NONE, false, false}, {-5, false, false}, {0, true, false}, {1, true, false}, {2, true, true}};
    // The level is a ceiling: 0 and 1 let the error through but not the debug message, 2 lets both
    // through, and -5 silences even errors.
    for (const Case& c : cases) {
        Handle h(c.level);
        tabrix_message(h, TABRIX_MSG_ERROR, "derozavid error (%s): e", "X");
        tabrix_message(h, TABRIX_MSG_DEBUG, "derozavid debug (%s): d", "X");
        EXPECT_EQ(h.saw("derozavid error (X): e"), c.errors) << c.level;
        EXPECT_EQ(h.saw("derozavid debug (X): d"), c.debug) << c.level;
    }
}

TEST(Handle, EmptyAndLongMessages) {
    Handle h;
    // An empty text is not delivered at all, so the count of 1 further down belongs to the long
    // message alone.
    tabrix_message(h, 0, "%s", "");
    EXPECT_TRUE(h.messages.empty());
    // A formatter that cut the text at a smaller fixed buffer would fail the comparison of all
    // 1000 characters.
    std::string long_text(1000, 'x');
    tabrix_message(h, 0, "%s", long_text.c_str());
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].text, long_text);
    tabrix_delete(nullptr);
}

TEST(Handle, DeleteWithDecoderStops) {
    // The decoder has to be detached before its handle is deleted. The block runs in a child
    // process, so the abort and the abandoned handle do not touch this one.
    EXPECT_DEATH(
        {
            tabrix_t* h = tabrix_new(nullptr, 0);
            tabrix_pat_attach(h, [](void*, tabrix_pat_t*) {}, nullptr);
            tabrix_delete(h);
        },
        "p_tabrix->p_decoder == NULL");
}

TEST(Crc32, KnownValuesAndMethods) {
    // "123456789" under the MPEG-2 CRC-32 is 0x0376E6E7.
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(tabrix::crc32::bytewise(check, 9), 0x0376E6E7u);
    EXPECT_EQ(tabrix::crc32::compute(check, 9), 0x0376E6E7u);
    std::vector<uint8_t> big(5000);
    // 131 is odd, so the bytes run through all 256 values before they repeat: 7, 138, 13 and so
    // on.
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 131 + 7);
    // Every method agrees with the byte-wise definition, at every length and
    // start value, across the block sizes of the fast paths.
    for (size_t n = 0; n <= 300; ++n) {
        for (uint32_t init : {0xFFFFFFFFu, 0u, 0x12345678u}) {
            // The offset of 3 moves the start off the buffer's alignment, which tests word-sized
            // loads on unaligned data; n = 0 covers empty input.
            const uint32_t want = tabrix::crc32::bytewise(big.data() + 3, n, init);
            ASSERT_EQ(tabrix::crc32::compute(big.data() + 3, n, init), want) << n;
            ASSERT_EQ(tabrix::crc32::portable(big.data() + 3, n, init), want) << n;
        }
    }
    // Lengths at and just below 1024 and 4096, where an error in the handling of the last partial
    // block would show.
    for (size_t n : {1023u, 1024u, 4093u, 4096u, 4999u})
        EXPECT_EQ(tabrix::crc32::compute(big.data(), n), tabrix::crc32::bytewise(big.data(), n)) << n;
}

TEST(Section, NewCrcAndValidity) {
    tabrix_psi_section_t* s = tabrix_NewPSISection(1024);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(s->p_data[i], 0);
    // A new section is zeroed and has no content yet: its end pointer stands at the start of the
    // data.
    EXPECT_EQ(s->p_payload_end, s->p_data);
    EXPECT_EQ(s->p_payload_start, nullptr);
    // With no bytes to cover, the CRC keeps its start value 0xFFFFFFFF. It is written at
    // p_payload_end, here the start of the buffer, so p_data[0] turns from 0 to 0xFF.
    tabrix_CalculateCRC32(s);
    EXPECT_EQ(s->i_crc, 0xFFFFFFFFu);
    EXPECT_EQ(s->p_data[0], 0xFF);
    tabrix_DeletePSISections(s);
    tabrix_DeletePSISections(nullptr);
}

TEST(Section, BuildLongHeader) {
    Sections s(build_section({.table_id = 0x00, .extension = 0x1234, .version = 5, .current_next = true}, {}));
    const Bytes b = section_bytes(s.get());
    ASSERT_EQ(b.size(), 12u);
    // The length field is 9, the 12 bytes less the first 3. 0xCB is 11 00101 1 in binary: two
    // reserved bits, version 5, current_next set.
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), (Bytes{0x00, 0xB0, 0x09, 0x12, 0x34, 0xCB, 0x00, 0x00}));
    EXPECT_TRUE(tabrix_ValidPSISection(s.get()));
    for (size_t bit = 0; bit < b.size() * 8; ++bit) {
        // The same XOR after the check restores the bit, so exactly one of the 96 bits, CRC
        // included, is wrong at a time.
        s->p_data[bit / 8] ^= uint8_t(1u << (bit % 8));
        EXPECT_FALSE(tabrix_ValidPSISection(s.get())) << bit;
        s->p_data[bit / 8] ^= uint8_t(1u << (bit % 8));
    }
}

TEST(Section, CrcRuleWhenBuilding) {
    struct Case {
        uint8_t id;
        bool syntax;
        size_t size;  // bytes on the wire with an empty payload
    } cases[] = {{0x70, false, 3}, {0x73, false, 7}, {0x72, true, 8}, {0x42, true, 12}, {0x7E, true, 8}};
    // A short header takes 3 bytes, a long one 8, and a CRC adds 4: table 0x73 gives 3 + 4 = 7
    // although it is short, while 0x72 gives 8 although it is long.
    for (const Case& c : cases) {
        Sections s(build_section({.table_id = c.id, .syntax = c.syntax}, {}));
        EXPECT_EQ(3u + s->i_length, c.size) << int(c.id);
    }
}

TEST(Section, Check) {
    Handle h;
    Sections s(build_section({.table_id = 0x02}, {}));
    EXPECT_FALSE(tabrix_CheckPSISection(h, s.get(), 0x00, "T"));
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].text, "derozavid debug (T): ignoring section (table_id == 0x02 expected 0x00)");
    h.clear();
    EXPECT_TRUE(tabrix_CheckPSISection(h, s.get(), 0x02, "T"));
    EXPECT_TRUE(h.saw("Table version  0, i_extension     0, section   0 up to   0, current 1"));
    // Short sections pass for the TDT, the TOT and splice_info only; the
    // other short tables (RST, ST, DIT) are refused like any long one.
    const struct {
        uint8_t id;
        bool passes;
    } shorts[] = {{0x70, true}, {0x73, true}, {0xFC, true}, {0x42, false},
                  {0x71, false}, {0x72, false}, {0x7E, false}};
    for (const auto& c : shorts) {
        // The section's own id is also the expected one, so a refusal can only come from the
        // syntax indicator, not from a table_id mismatch.
        Sections shrt(build_section({.table_id = c.id, .syntax = false}, {}));
        // Without this, the message of a table refused earlier would hide a missing one for the
        // current table.
        h.clear();
        EXPECT_EQ(tabrix_CheckPSISection(h, shrt.get(), c.id, "T"), c.passes) << int(c.id);
        EXPECT_EQ(h.saw("invalid section (section_syntax_indicator == 0)"), !c.passes) << int(c.id);
    }
}

TEST(DecoderHead, FreshState) {
    // The 16 extra bytes stand for the fields a table decoder adds behind the common head.
    tabrix_decoder_t* d = tabrix_decoder_new(nullptr, 1024, true, sizeof(tabrix_decoder_t) + 16);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(d->i_magic), 3), "psi");
    // Real counters have four bits, 0 to 15, so 0xFF equals none of them.
    EXPECT_EQ(d->i_continuity_counter, 0xFF);
    EXPECT_TRUE(d->b_discontinuity);
    EXPECT_FALSE(d->b_current_valid);
    EXPECT_FALSE(d->b_complete_header);
    EXPECT_EQ(d->p_sections, nullptr);
    EXPECT_EQ(d->i_need, 0);
    EXPECT_EQ(d->i_section_max_size, 1024);
    tabrix_decoder_delete(d);
    // A size of 4 cannot hold the head. The parentheses are escaped because the expected text is a
    // regular expression.
    EXPECT_DEATH(tabrix_decoder_new(nullptr, 0, false, 4), "psi_size >= sizeof\\(tabrix_decoder_t\\)");
    EXPECT_FALSE(tabrix_decoder_present(nullptr));
}

tabrix_psi_section_t* numbered(uint8_t n) { return build_section({.table_id = 0x42, .number = n}, {}); }

std::vector<int> numbers(const tabrix_decoder_t* d) {
    std::vector<int> v;
    for (auto* s = d->p_sections; s; s = s->p_next) v.push_back(s->i_number);
    return v;
}

TEST(DecoderHead, OrderedInsertAndCompleteness) {
    tabrix_decoder_t* d = tabrix_decoder_new(nullptr, 0, false, sizeof(tabrix_decoder_t));
    EXPECT_FALSE(tabrix_decoder_psi_sections_completed(d));
    EXPECT_FALSE(tabrix_decoder_psi_section_add(d, numbered(2)));
    EXPECT_FALSE(tabrix_decoder_psi_section_add(d, numbered(0)));
    EXPECT_FALSE(tabrix_decoder_psi_section_add(d, numbered(1)));
    EXPECT_EQ(numbers(d), (std::vector<int>{0, 1, 2}));
    // True reports that the number was already in the list; the list still has one section 1
    // afterwards.
    EXPECT_TRUE(tabrix_decoder_psi_section_add(d, numbered(1)));
    EXPECT_EQ(numbers(d), (std::vector<int>{0, 1, 2}));

    // A list is complete when it runs from 0 to the last number without a gap: {0, 2} lacks 1, {1,
    // 2} lacks 0, and the 5 after last section 2 does no harm. An empty list is incomplete even if
    // the last number is 0.
    struct Case {
        std::vector<int> list;
        int last;
        bool complete;
    } cases[] = {{{0, 1, 2}, 2, true}, {{0, 2}, 2, false}, {{1, 2}, 2, false}, {{0, 1}, 2, false},
                 {{0, 1, 2, 5}, 2, true}, {{0}, 0, true}, {{}, 0, false}};
    for (const Case& c : cases) {
        // Empties the list left by the previous case; otherwise its sections would fill the gaps
        // of this one.
        tabrix_decoder_reset(d, false);
        for (int n : c.list) tabrix_decoder_psi_section_add(d, numbered(uint8_t(n)));
        d->i_last_section_number = uint8_t(c.last);
        EXPECT_EQ(tabrix_decoder_psi_sections_completed(d), c.complete);
    }
    d->b_current_valid = true;
    // The second argument decides whether b_current_valid is cleared as well; false leaves it
    // alone.
    tabrix_decoder_reset(d, false);
    EXPECT_TRUE(d->b_current_valid);
    tabrix_decoder_reset(d, true);
    EXPECT_FALSE(d->b_current_valid);
    tabrix_decoder_psi_section_add(d, numbered(0));
    d->p_current_section = numbered(3);
    tabrix_decoder_delete(d);  // releases both (checked by the sanitizers)
}

TEST(Descriptor, List) {
    uint8_t body[] = {1, 2, 3};
    tabrix_descriptor_t* a = tabrix_NewDescriptor(0x0a, 3, body);
    // The descriptor holds its own copy of the body, so a later change to the source does not
    // reach it.
    body[0] = 9;
    EXPECT_EQ(a->p_data[0], 1);
    // Adding to a null list makes the new descriptor the head, which is why the result is always
    // assigned back.
    tabrix_descriptor_t* first = tabrix_AddDescriptor(nullptr, a);
    first = tabrix_AddDescriptor(first, tabrix_NewDescriptor(0x0b, 0, nullptr));
    first = tabrix_AddDescriptor(first, tabrix_NewDescriptor(0x0c, 1, body));
    EXPECT_EQ(tags(first), (std::vector<int>{0x0a, 0x0b, 0x0c}));
    first->p_next->p_decoded = tabrix_DuplicateDecodedDescriptor(body, 3);
    EXPECT_TRUE(tabrix_IsDescriptorDecoded(first->p_next));
    // Both a null descriptor and a tag other than the expected one (0x0a against 0x0b) are
    // refused.
    EXPECT_FALSE(tabrix_CanDecodeAsDescriptor(nullptr, 0x0a));
    EXPECT_FALSE(tabrix_CanDecodeAsDescriptor(first, 0x0b));
    EXPECT_EQ(tabrix_DuplicateDecodedDescriptor(nullptr, 4), nullptr);
    tabrix_DeleteDescriptors(first);
    tabrix_DeleteDescriptors(nullptr);
}

}  // namespace
