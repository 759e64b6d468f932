// Wire layout: every codec against the payloads written out by hand in its
// rows (each decodes, under every tag its decoder takes, into the record
// written beside it, and that record generates the same bytes), then the
// layouts no row shows: where decoded records keep their texts, the value
// mappings of the AAC and frequency list fields, payloads that come back
// whole.
#include <algorithm>
#include <sstream>

#include "descriptors/codecs.h"

namespace tabrix::test {
namespace {

class WireOf : public testing::TestWithParam<const Codec*> {};

TEST_P(WireOf, HandWrittenPayloads) {
    const Codec& c = *GetParam();
    for (const WireRow& w : c.wire) {
        SCOPED_TRACE(w.what);
        Block x = zeroed(c.record_size());
        w.set(x.get());
        if (w.way != Way::generate) {
            for (uint8_t tag : c.tags) {
                SCOPED_TRACE(testing::Message() << "tag " << +tag);
                ExactDescriptor d(tag, w.payload);
                void* y = c.decode(d);
                ASSERT_NE(y, nullptr) << "decoder refused the payload";
                EXPECT_TRUE(c.same(x.get(), y));
                if (c.holds) {
                    EXPECT_TRUE(c.holds(y, w.payload.size()));
                }
                // What the decoded record generates.
                if (w.way == Way::both) {
                    Generated g = c.generate(y, false);
                    ASSERT_NE(g, nullptr);
                    EXPECT_EQ(g->i_tag, c.tag());
                    EXPECT_EQ(payload(g.get()), w.payload);
                }
            }
        }
        if (w.way != Way::decode) {
            Generated g = c.generate(x.get(), false);
            ASSERT_NE(g, nullptr) << "generator refused";
            EXPECT_EQ(g->i_tag, c.tag());
            EXPECT_EQ(payload(g.get()), w.payload) << "generated payload differs";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, WireOf, testing::ValuesIn(all_codecs()), codec_name);

// Every descriptor of the registry has its rows: payloads that decode, and
// for a codec with a generator, payloads it generates and records for the
// round trip. This is where a new descriptor's author learns to add them.
TEST(Wire, EveryDescriptorOfTheRegistryHasRows) {
    for (const reg::Descriptor& d : reg::descriptors()) {
        if (!d.decode) continue;  // a name without codec
        SCOPED_TRACE(d.name);
        const Codec* codec = nullptr;
        for (const Codec& c : codecs())
            if (c.facts->decode == d.decode) codec = &c;
        ASSERT_NE(codec, nullptr) << "no row in the codec table (tests/descriptors/codecs_<family>.cpp)";
        EXPECT_NE(std::find(codec->tags.begin(), codec->tags.end(), d.tag), codec->tags.end());
        auto rows = [&](Way way) {
            return std::count_if(codec->wire.begin(), codec->wire.end(), [&](const WireRow& w) { return w.way != way; });
        };
        EXPECT_GT(rows(Way::generate), 0) << "no payload to decode in its wire rows";
        if (d.generate) {
            EXPECT_GT(rows(Way::decode), 0) << "no payload to generate in its wire rows";
            EXPECT_FALSE(codec->records.empty()) << "no record rows for the round trip";
        }
    }
}

// ------------------------------------------------------------ MPEG-2

// The private parts of the carousel identifier and association tag
// descriptors are copies behind the record, in its one block.
TEST(Wire, CarouselIdAndAssociationTagCopiesBehindTheRecord) {
    ExactDescriptor car(tag_of<tabrix_DecodeCarouselIdDr>(), {0x00, 0x00, 0x00, 0x07, 0xaa, 0xbb});
    const auto* k = tabrix_DecodeCarouselIdDr(car);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->p_private_data, reinterpret_cast<const uint8_t*>(k + 1));
    EXPECT_NE(k->p_private_data, car->p_data);

    for (const WireRow& w : codec_of<tabrix_DecodeAssociationTagDr>().wire) {
        SCOPED_TRACE(w.what);
        ExactDescriptor d(tag_of<tabrix_DecodeAssociationTagDr>(), w.payload);
        const auto* a = tabrix_DecodeAssociationTagDr(d);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->p_selector, reinterpret_cast<const uint8_t*>(a + 1));
        EXPECT_EQ(a->p_private_data, a->p_selector + a->i_selector_len);
    }
}

// ------------------------------------------------------------ DVB

// The record of a decoded name is zero past the name.
TEST(Wire, DecodedNameIsZeroPastItsLength) {
    ExactDescriptor d(tag_of<tabrix_DecodeNetworkNameDr>(), {'N', 'e', 't', 'w', 'o', 'r', 'k', ' ', '1', 0x05});
    const tabrix_network_name_dr_t* x = tabrix_DecodeNetworkNameDr(d);
    ASSERT_NE(x, nullptr);
    for (size_t i = 10; i < 255; ++i) ASSERT_EQ(x->i_name_byte[i], 0) << i;
}

// Random 11-byte payloads: every bit of the satellite one is a field; the
// cable and terrestrial ones come back whole once their reserved bits are 1.
TEST(Wire, DeliverySystemPayloadsComeBackWhole) {
    const Codec& sat = codec_of<tabrix_DecodeSatDelivSysDr>();
    const Codec& cable = codec_of<tabrix_DecodeCableDelivSysDr>();
    const Codec& terr = codec_of<tabrix_DecodeTerrDelivSysDr>();
    auto comes_back = [](const Codec& c, const Bytes& p) {
        ExactDescriptor d(c.tag(), p);
        void* x = c.decode(d);
        ASSERT_NE(x, nullptr);
        Generated g = c.generate(x, false);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(payload(g.get()), p);
    };
    Rand r(12345);
    for (int round = 0; round < 200; ++round) {
        Bytes p(11);
        r.bytes(p.data(), p.size());
        comes_back(sat, p);
        Bytes c = p;
        c[4] = 0xff;
        c[5] |= 0xf0;
        comes_back(cable, c);
        Bytes t = p;
        t[4] |= 0x03;
        for (int i = 7; i < 11; ++i) t[i] = 0xff;
        comes_back(terr, t);
    }
}

// The decoded pointers of an extended event point into the record's own
// buffer, in wire order; an empty text points at the next free byte.
TEST(Wire, ExtendedEventPointersInWireOrder) {
    const uint8_t tag = tag_of<tabrix_DecodeExtendedEventDr>();
    ExactDescriptor d(tag, {0x12, 'e', 'n', 'g', 0x04, 0x01, 'D', 0x01, 'I', 0x02, 'T', 'X'});
    const tabrix_extended_event_dr_t* x = tabrix_DecodeExtendedEventDr(d);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->p_item_description[0], x->i_buffer);
    EXPECT_EQ(x->p_item[0], x->i_buffer + 1);
    EXPECT_EQ(x->p_text, x->i_buffer + 2);
    EXPECT_EQ(Bytes(x->i_buffer, x->i_buffer + 4), (Bytes{'D', 'I', 'T', 'X'}));
    ExactDescriptor d2(tag, {0x12, 'e', 'n', 'g', 0x04, 0x01, 'D', 0x01, 'I', 0x00});
    const tabrix_extended_event_dr_t* y = tabrix_DecodeExtendedEventDr(d2);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->i_text_length, 0);
    EXPECT_EQ(y->p_text, y->i_buffer + 2);
}

// A component without text has no text pointer.
TEST(Wire, ComponentWithoutTextHasNoPointer) {
    ExactDescriptor bare(tag_of<tabrix_DecodeComponentDr>(), {0xf3, 0x01, 0x02, 'e', 'n', 'g'});
    const tabrix_component_dr_t* x = tabrix_DecodeComponentDr(bare);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->i_text_length, 0);
    EXPECT_EQ(x->p_text, nullptr);
}

// ------------------------------------------------------------ later DVB

TEST(Wire, Bcd8ToUint32EachNibbleIsOneDecimalDigit) {
    const struct {
        uint32_t bcd, value;
    } cases[] = {
        {0x0, 0},
        {0x99, 99},
        {0x123, 123},
        {0x12345678, 12345678},
        {0x99999999, 99999999},
        {0x10000000, 10000000},   // the most significant nibble first
        {0x00000001, 1},
        {0x01175000, 1175000},    // 11.75 GHz in 10 kHz units
        {0x0000000a, 10},         // a nibble above 9 counts with its own value
        {0x000000a0, 100},
        {0xffffffff, 166666665},  // 15 x 11111111
    };
    for (const auto& c : cases) EXPECT_EQ(tabrix_Bcd8ToUint32(c.bcd), c.value) << std::hex << c.bcd;
}

// The selector bytes of a data broadcast id live in the record's block; an
// id alone has no selector pointer.
TEST(Wire, DataBroadcastIdSelectorInTheRecordsBlock) {
    const uint8_t tag = tag_of<tabrix_DecodeDataBroadcastIdDr>();
    {
        ExactDescriptor d(tag, {0x00, 0x05});
        auto* x = tabrix_DecodeDataBroadcastIdDr(d);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->p_id_selector, nullptr);
    }
    for (size_t selector : {1, 2, 253}) {
        Bytes body{0x01, 0x23};
        Bytes bytes = noise(uint32_t(selector), selector);
        body.insert(body.end(), bytes.begin(), bytes.end());
        ExactDescriptor d(tag, body);
        auto* x = tabrix_DecodeDataBroadcastIdDr(d);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->i_data_broadcast_id, 0x0123);
        ASSERT_EQ(x->i_id_selector_len, selector);
        EXPECT_EQ(x->p_id_selector, reinterpret_cast<uint8_t*>(x) + sizeof(*x));
        EXPECT_EQ(Bytes(x->p_id_selector, x->p_id_selector + selector), bytes);
    }
}

TEST(Wire, DefaultAuthorityPayloadFollowedByAZero) {
    for (size_t n : {0, 1, 12, 254}) {
        Bytes body = noise(uint32_t(n), n);
        ExactDescriptor d(tag_of<tabrix_DecodeDefaultAuthorityDr>(), body);
        auto* x = tabrix_DecodeDefaultAuthorityDr(d);
        ASSERT_NE(x, nullptr) << n;
        EXPECT_EQ(Bytes(x->i_authority, x->i_authority + n), body);
        EXPECT_EQ(x->i_authority[n], 0) << n;
    }
}

constexpr bool listed_profile(unsigned b) {
    const unsigned ranges[][2] = {{0x00, 0x00}, {0x0f, 0x13}, {0x18, 0x1b}, {0x20, 0x21}, {0x28, 0x2a}, {0x30, 0x43},
                                  {0x48, 0x4d}, {0x50, 0x53}, {0x58, 0x5b}, {0x60, 0x63}, {0xff, 0xff}};
    for (const auto& r : ranges)
        if (b >= r[0] && b <= r[1]) return true;
    return false;
}

TEST(Wire, AacProfileAndLevelMapping) {
    unsigned members = 0;
    for (unsigned b = 0; b < 256; ++b) {
        ExactDescriptor d(tag_of<tabrix_DecodeAACDr>(), {uint8_t(b)});
        auto* x = tabrix_DecodeAACDr(d);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(unsigned(x->i_profile_and_level), listed_profile(b) ? b : 0) << std::hex << b;
        members += listed_profile(b);
        // Back: a listed member as its byte, 0 as 0x56, anything else as 0x00.
        tabrix_aac_dr_t y{};
        y.i_profile_and_level = tabrix_aac_profile_and_level_t(b);
        Generated g(tabrix_GenAACDr(&y, false));
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->i_length, 2);
        EXPECT_EQ(g->p_data[0], b == 0 ? 0x56 : listed_profile(b) ? b : 0x00) << std::hex << b;
    }
    EXPECT_EQ(members, 54u);
}

TEST(Wire, AacTypeMapping) {
    for (unsigned b = 0; b < 256; ++b) {
        const unsigned member = b >= 0x06 && b <= 0x3f   ? 0x06
                                : b >= 0x4b && b <= 0xaf ? 0x4b
                                : b >= 0xb0 && b <= 0xfe ? 0xb0
                                                         : b;
        ExactDescriptor d(tag_of<tabrix_DecodeAACDr>(), {0x50, 0x80, uint8_t(b)});
        auto* x = tabrix_DecodeAACDr(d);
        ASSERT_NE(x, nullptr);
        EXPECT_TRUE(x->b_type);
        EXPECT_EQ(unsigned(x->i_type), member) << std::hex << b;
        EXPECT_EQ(x->i_additional_info_length, 0);
        // Back: a member as its own value (a range as its first byte), any
        // other value as 0x00.
        tabrix_aac_dr_t y{};
        y.b_type = true;
        y.i_type = tabrix_aac_type_t(b);
        Generated g(tabrix_GenAACDr(&y, false));
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->i_length, 3);
        EXPECT_EQ(payload(g.get()), (Bytes{0x56, 0x80, uint8_t(member == b ? b : 0)})) << std::hex << b;
    }
}

// ------------------------------------------------------------ user private

TEST(Wire, Ac3TextBeyondItsLengthIsZero) {
    const uint8_t tag = tag_of<tabrix_DecodeAc3AudioDr>();
    Bytes body{0x00, 0x00, 0x04, 0x00, 0x00, 0x7f << 1};
    for (int i = 0; i < 127; ++i) body.push_back(uint8_t('A' + i % 26));
    ExactDescriptor d(tag, body);
    auto* x = tabrix_DecodeAc3AudioDr(d);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->i_textlen, 127);
    EXPECT_EQ(x->i_text[126], 'A' + 126 % 26);
    EXPECT_EQ(x->i_text[127], 0);

    ExactDescriptor four(tag, {0x00, 0x00, 0x04, 0x00, 0x00, 0x08, 'w', 'x', 'y', 'z'});
    x = tabrix_DecodeAc3AudioDr(four);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(x->i_text), 4), "wxyz");
    for (int i = 4; i < 128; ++i) EXPECT_EQ(x->i_text[i], 0) << i;
}

}  // namespace
}  // namespace tabrix::test
