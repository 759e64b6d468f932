// The decoded form a descriptor carries: the record a decode attaches (a
// second decode returns it without reading the payload again), and the copy
// a generator attaches with b_duplicate: a record of its own that the
// decoder hands back without parsing, that stays right when the caller's
// record and texts change or go, and that goes with the one release of its
// descriptor. Records with pointers have copies that point into their own
// block.
#include <cstring>

#include "descriptors/codecs.h"

namespace tabrix::test {
namespace {

// The payload bytes that choose the codec of a cached record: an extension
// descriptor's extension tag (a decoder of another extension tag must not
// take the record for its own).
size_t extension_key(const Codec& c) { return c.facts->extension != reg::kNoExtension ? 1 : 0; }

// The copy of the record x made (make, at count n); overfull: x holds more
// entries than the payload carries, so the copy differs from it and reads
// as the payload.
void duplicate(const Codec& c, const RecordRow& row, unsigned n, Rand& r, bool overfull = false) {
    Texts t;
    Block x = zeroed(c.record_size());
    row.make(x.get(), r, n, t);
    const Fields written = c.fields(x.get());
    const Bytes original(static_cast<uint8_t*>(x.get()), static_cast<uint8_t*>(x.get()) + c.record_size());
    Generated d = c.generate(x.get(), true);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->p_decoded, nullptr);
    const void* copy = d->p_decoded;
    EXPECT_NE(copy, x.get());
    EXPECT_EQ(payload(d.get()), payload(c.generate(x.get(), false).get())) << "the same payload as without a copy";
    if (!overfull) {
        EXPECT_TRUE(c.same(x.get(), copy));
        // A record without pointers is copied whole, entries past its count
        // included.
        if (c.flat()) {
            EXPECT_EQ(std::memcmp(copy, x.get(), c.record_size()), 0);
        }
    }

    // The decoder returns the copy and does not read the payload (but for
    // an extension descriptor's extension tag, which says whose record it is).
    const Bytes wire = payload(d.get());
    const size_t key = extension_key(c);
    std::memset(d->p_data + key, 0xff, d->i_length - key);
    EXPECT_EQ(c.decode(d.get()), copy);
    std::memset(d->p_data + key, 0x00, d->i_length - key);
    EXPECT_EQ(c.decode(d.get()), copy);

    // The caller's record and texts change and go; the copy still reads as
    // the payload that was written.
    std::memset(x.get(), 0xa5, c.record_size());
    t.blocks.clear();
    if (!overfull) {
        EXPECT_TRUE(compare(written, c.fields(copy)));
        if (c.flat()) {
            EXPECT_EQ(std::memcmp(copy, original.data(), original.size()), 0);
        }
    }
    ExactDescriptor fresh(c.tag(), wire);
    const void* y = c.decode(fresh);
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(c.same(y, copy));
}

class DuplicateOf : public testing::TestWithParam<const Codec*> {};

TEST_P(DuplicateOf, CopiesOfTheirOwn) {
    const Codec& c = *GetParam();
    Rand r(c.tag());
    for (const RecordRow& row : c.records)
        for (unsigned n : row.counts)
            for (int round = 0; round < row.rounds; ++round) {
                SCOPED_TRACE(testing::Message() << row.what << ", count " << n << ", round " << round);
                duplicate(c, row, n, r);
            }
}

INSTANTIATE_TEST_SUITE_P(Codecs, DuplicateOf, testing::ValuesIn(generating_codecs()), codec_name);

class DecodedFormOf : public testing::TestWithParam<const Codec*> {};

// A decode attaches its record; a second one returns it without reading the
// payload again, and the record generates what it did.
TEST_P(DecodedFormOf, SecondDecodeReturnsTheCachedRecord) {
    const Codec& c = *GetParam();
    for (uint8_t tag : c.tags) {
        for (const Bytes& p : decodable_payloads(c)) {
            SCOPED_TRACE(testing::Message() << "tag " << +tag << " length " << p.size());
            ExactDescriptor d(tag, p);
            void* first = c.decode(d);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(d->p_decoded, first);
            Bytes before;
            if (c.generates()) before = payload(c.generate(first, false).get());
            for (size_t i = extension_key(c); i < d->i_length; ++i) d->p_data[i] = uint8_t(~d->p_data[i]);
            EXPECT_EQ(c.decode(d), first);
            if (c.generates()) {
                EXPECT_EQ(payload(c.generate(first, false).get()), before);
            }
        }
    }
}

// A record a decode attaches to a descriptor the library made goes with the
// library's one release (the leak checker of the sanitizer build watches).
TEST_P(DecodedFormOf, ReleasedWithTheLibrarysDescriptor) {
    const Codec& c = *GetParam();
    for (const Bytes& p : decodable_payloads(c)) {
        Generated d(tabrix_NewDescriptor(c.tag(), uint8_t(p.size()), p.data()));
        ASSERT_NE(d, nullptr);
        EXPECT_NE(c.decode(d.get()), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, DecodedFormOf, testing::ValuesIn(all_codecs()), codec_name);

// A record holding more entries than one descriptor carries: the entries
// that did not fit are left out of the payload, and the attached copy says
// so, as a decode of that payload does.
TEST(Duplicate, CopyOfAnOverfullRecordReadsAsItsPayload) {
    const RecordRow random{"random", nullptr, {}, 1};
    for (const Codec* c : {&codec_of<tabrix_DecodeNVODReferenceDr>(), &codec_of<tabrix_DecodeParentalRatingDr>()}) {
        RecordRow row = random;
        row.make = c->fill;
        const unsigned overfull = c == &codec_of<tabrix_DecodeNVODReferenceDr>() ? 43 : 64;
        SCOPED_TRACE(testing::Message() << c->name << " count " << overfull);
        Rand r(overfull + c->tag());
        duplicate(*c, row, overfull, r, true);
    }
}

// Without b_duplicate nothing is attached, and a decode parses the payload.
TEST(Duplicate, NoCopyWithoutTheFlag) {
    auto x = record<tabrix_content_dr_t>();
    x->i_contents_number = 1;
    x->content[0] = {0x10, 0x20};
    Generated d = generate(*x, false);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->p_decoded, nullptr);
    x->content[0].i_type = 0x99;
    const tabrix_content_dr_t* y = tabrix_DecodeContentDr(d.get());
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->content[0].i_type, 0x10);
}

const uint8_t* tail(const tabrix_component_dr_t* x) { return reinterpret_cast<const uint8_t*>(x) + sizeof *x; }

// The component copy carries its own text in its block: the caller frees its
// text, the copy still reads it, and the one release of the descriptor frees
// both. The caller's record is left as it was.
TEST(Duplicate, ComponentCopyCarriesItsText) {
    for (size_t n : {size_t(1), size_t(17), size_t(249)}) {
        SCOPED_TRACE(n);
        auto* text = static_cast<uint8_t*>(std::malloc(n));
        for (size_t i = 0; i < n; ++i) text[i] = uint8_t('a' + i % 26);
        const Bytes expected(text, text + n);
        auto c = record<tabrix_component_dr_t>();
        c->i_stream_content = 2;
        c->i_text_length = int32_t(n);
        c->p_text = text;
        Generated d = generate(*c, true);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(c->p_text, text);
        EXPECT_EQ(c->i_text_length, int32_t(n));
        std::free(text);
        c->p_text = nullptr;
        const auto* copy = static_cast<const tabrix_component_dr_t*>(d->p_decoded);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->p_text, tail(copy));
        EXPECT_EQ(copy->i_text_length, int32_t(n));
        EXPECT_EQ(Bytes(copy->p_text, copy->p_text + n), expected);
        EXPECT_EQ(copy->i_stream_content, 2);
    }
    // A text cut at 249 bytes: the copy reads as the descriptor does.
    Bytes long_text(300, 'x');
    auto c = record<tabrix_component_dr_t>();
    c->i_text_length = 300;
    c->p_text = long_text.data();
    Generated d = generate(*c, true);
    ASSERT_NE(d, nullptr);
    const auto* copy = static_cast<const tabrix_component_dr_t*>(d->p_decoded);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->i_text_length, 249);
    EXPECT_EQ(c->i_text_length, 300);
    // No text: a null pointer, also in the copy.
    c->i_text_length = 0;
    Generated bare = generate(*c, true);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(static_cast<const tabrix_component_dr_t*>(bare->p_decoded)->p_text, nullptr);
}

// The extended event copy points into its own buffer, as a decoded record
// does: the caller frees its items and text, the copy still reads them.
TEST(Duplicate, ExtendedEventCopyPointsIntoItsBuffer) {
    auto own = [](const std::string& s) {
        auto* p = static_cast<uint8_t*>(std::malloc(s.size() ? s.size() : 1));
        std::memcpy(p, s.data(), s.size());
        return p;
    };
    const std::string descriptions[] = {"Director", "Cast", ""};
    const std::string items[] = {"Someone", "", "Three"};
    auto e = record<tabrix_extended_event_dr_t>();
    e->i_descriptor_number = 3;
    e->i_last_descriptor_number = 4;
    std::memcpy(e->i_iso_639_code, "deu", 3);
    e->i_entry_count = 3;
    for (int i = 0; i < 3; ++i) {
        e->i_item_description_length[i] = uint8_t(descriptions[i].size());
        e->p_item_description[i] = own(descriptions[i]);
        e->i_item_length[i] = uint8_t(items[i].size());
        e->p_item[i] = own(items[i]);
    }
    uint8_t stray = 0;
    e->p_item[5] = &stray;  // past the count: not carried into the copy
    e->i_text_length = 4;
    e->p_text = own("Text");
    uint8_t* const caller_text = e->p_text;
    Generated d = generate(*e, true);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(e->p_text, caller_text);
    for (int i = 0; i < 3; ++i) std::free(e->p_item_description[i]), std::free(e->p_item[i]);
    std::free(e->p_text);

    const auto* copy = static_cast<const tabrix_extended_event_dr_t*>(d->p_decoded);
    ASSERT_NE(copy, nullptr);
    auto inside = [&](const uint8_t* p) { return p >= copy->i_buffer && p <= copy->i_buffer + sizeof copy->i_buffer; };
    EXPECT_EQ(copy->i_descriptor_number, 3);
    EXPECT_EQ(copy->i_last_descriptor_number, 4);
    ASSERT_EQ(copy->i_entry_count, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(inside(copy->p_item_description[i])) << i;
        EXPECT_TRUE(inside(copy->p_item[i])) << i;
        EXPECT_EQ(std::string(copy->p_item_description[i], copy->p_item_description[i] + copy->i_item_description_length[i]),
                  descriptions[i]);
        EXPECT_EQ(std::string(copy->p_item[i], copy->p_item[i] + copy->i_item_length[i]), items[i]);
    }
    EXPECT_TRUE(inside(copy->p_text));
    EXPECT_EQ(std::string(copy->p_text, copy->p_text + copy->i_text_length), "Text");
    EXPECT_EQ(std::string(copy->i_buffer, copy->i_buffer + 28), "DirectorSomeoneCastThreeText");
}

// The AAC copy carries its own additional info, released with the
// descriptor: the caller's bytes may go at once. So does a copy made from a
// decoded record, whose bytes go with its descriptor.
TEST(Duplicate, AacCopyOwnsItsAdditionalInfo) {
    auto* bytes = static_cast<uint8_t*>(std::malloc(4));
    std::memcpy(bytes, "\x11\x22\x33\x44", 4);
    tabrix_aac_dr_t x{};
    x.i_profile_and_level = TABRIX_AAC_PL_51;
    x.b_type = true;
    x.i_type = TABRIX_AAC_TYPE_03;
    x.i_additional_info_length = 4;
    x.p_additional_info = bytes;
    Generated g(tabrix_GenAACDr(&x, true));
    std::free(bytes);
    x.p_additional_info = nullptr;
    ASSERT_NE(g, nullptr);
    auto* copy = static_cast<tabrix_aac_dr_t*>(g->p_decoded);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->p_additional_info, reinterpret_cast<uint8_t*>(copy) + sizeof(*copy));
    EXPECT_EQ(tabrix_DecodeAACDr(g.get()), copy);
    uint8_t info[] = {0x11, 0x22, 0x33, 0x44};
    tabrix_aac_dr_t expected{TABRIX_AAC_PL_51, true, TABRIX_AAC_TYPE_03, 4, info};
    EXPECT_TRUE(same(expected, *copy));

    Generated again;
    {
        ExactDescriptor d(tag_of<tabrix_DecodeAACDr>(), {0x52, 0x00, 0xde, 0xad});
        auto* decoded = tabrix_DecodeAACDr(d);
        ASSERT_NE(decoded, nullptr);
        again.reset(tabrix_GenAACDr(decoded, true));
    }
    ASSERT_NE(again, nullptr);
    uint8_t dead[] = {0xde, 0xad};
    tabrix_aac_dr_t expected_again{TABRIX_AAC_PL_52, false, TABRIX_AAC_TYPE_00, 2, dead};
    EXPECT_TRUE(same(expected_again, *tabrix_DecodeAACDr(again.get())));
}

}  // namespace
}  // namespace tabrix::test
