// Round trip: decode(generate(x)) is x for every record row of every codec
// with a generator (records written out, or random values within the field
// widths at every count up to the largest a descriptor holds); then the
// counts a generator lowers in the caller's record, cuts or refuses.
#include <cstring>
#include <type_traits>

#include "descriptors/codecs.h"

namespace tabrix::test {
namespace {

class RoundTripOf : public testing::TestWithParam<const Codec*> {};

// The generator leaves the caller's record as it was, writes the reserved
// bits as it always does, attaches nothing; the payload decodes into the
// record, which generates the same payload again.
TEST_P(RoundTripOf, Records) {
    const Codec& c = *GetParam();
    Rand r(2654435761u + c.tag());
    for (const RecordRow& row : c.records) {
        for (unsigned n : row.counts) {
            for (int round = 0; round < row.rounds; ++round) {
                SCOPED_TRACE(testing::Message() << row.what << ", count " << n << ", round " << round);
                Texts t;
                Block x = zeroed(c.record_size());
                row.make(x.get(), r, n, t);
                const Bytes before(static_cast<uint8_t*>(x.get()), static_cast<uint8_t*>(x.get()) + c.record_size());

                Generated d = c.generate(x.get(), false);
                ASSERT_NE(d, nullptr) << "generator refused";
                EXPECT_EQ(d->i_tag, c.tag());
                EXPECT_EQ(d->p_decoded, nullptr) << "decoded form attached without b_duplicate";
                EXPECT_EQ(d->p_next, nullptr);
                EXPECT_EQ(std::memcmp(x.get(), before.data(), before.size()), 0)
                    << "the generator changed a record within capacity";
                const Bytes wire = payload(d.get());
                EXPECT_EQ(c.as_generated(wire), wire) << "a reserved bit not as the generator writes it";

                ExactDescriptor again(c.tag(), wire);
                void* y = c.decode(again);
                ASSERT_NE(y, nullptr) << "generated descriptor refused by the decoder";
                EXPECT_TRUE(c.same(x.get(), y));
                Generated back = c.generate(y, false);
                ASSERT_NE(back, nullptr);
                EXPECT_EQ(payload(back.get()), wire);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, RoundTripOf, testing::ValuesIn(generating_codecs()), codec_name);

// Each largest count fills the payload to its last byte.
TEST(RoundTrip, LargestCountsFillTheDescriptor) {
    struct Case {
        const Codec& codec;
        unsigned count;
        size_t length;
    } cases[] = {
        {codec_of<tabrix_DecodeServiceListDr>(), 85, 255},
        {codec_of<tabrix_DecodeCountryAvailability>(), 84, 253},
        {codec_of<tabrix_DecodeNVODReferenceDr>(), 42, 252},
        {codec_of<tabrix_DecodeServiceDr>(), 252, 255},
        {codec_of<tabrix_DecodeShortEventDr>(), 250, 255},
        {codec_of<tabrix_DecodeExtendedEventDr>(), 124, 255},
        {codec_of<tabrix_DecodeComponentDr>(), 249, 255},
        {codec_of<tabrix_DecodeVBIDataDr>(), 127, 255},
        {codec_of<tabrix_DecodeCAIdentifierDr>(), 127, 254},
        {codec_of<tabrix_DecodeParentalRatingDr>(), 63, 252},
        {codec_of<tabrix_DecodeTeletextDr>(), 51, 255},
        {codec_of<tabrix_DecodeLocalTimeOffsetDr>(), 19, 247},
        {codec_of<tabrix_DecodeSubtitlingDr>(), 31, 248},
        {codec_of<tabrix_DecodeContentDr>(), 127, 254},
    };
    Rand r(7);
    Texts t;
    for (const Case& c : cases) {
        Block x = zeroed(c.codec.record_size());
        c.codec.fill(x.get(), r, c.count, t);
        Generated d = c.codec.generate(x.get(), false);
        ASSERT_NE(d, nullptr) << c.codec.name;
        EXPECT_EQ(d->i_length, c.length) << c.codec.name;
    }
}

// A count above what the record holds is lowered in the caller's record
// first; the descriptor (of `length` bytes, when given) then carries what
// fits: `carried` entries, the first ones of the array, and so does the copy
// attached on request. The record is random (the codec's fill) or set.
template <class R>
void lowered(uint8_t R::*count, unsigned given, unsigned lowered, unsigned carried, size_t length = 0,
             std::type_identity_t<void (*)(R&)> set = nullptr) {
    SCOPED_TRACE(testing::Message() << codec_for<R>().name << " count " << given);
    for (bool dup : {false, true}) {
        Rand r(given);
        Texts t;
        auto x = record<R>();
        if (set)
            set(*x);
        else
            random_record(*x, r, lowered, t);
        auto expected = record<R>();
        std::memcpy(static_cast<void*>(expected.get()), x.get(), sizeof(R));
        (*expected).*count = uint8_t(carried);
        (*x).*count = uint8_t(given);
        Generated d = generate(*x, dup);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ((*x).*count, lowered) << "written back into the caller's record";
        if (length) {
            EXPECT_EQ(d->i_length, length);
        }
        const R* y = decode<R>(d.get());
        ASSERT_NE(y, nullptr);
        EXPECT_TRUE(same(*expected, *y));
    }
}

TEST(RoundTrip, CountsLoweredInTheCallersRecord) {
    for (unsigned given : {128u, 255u}) lowered(&tabrix_vbi_dr_t::i_services_number, given, 127, 127);
    for (unsigned given : {43u, 44u, 255u}) lowered(&tabrix_nvod_ref_dr_t::i_references_number, given, 43, 42);
    for (unsigned given : {128u, 255u}) lowered(&tabrix_ca_identifier_dr_t::i_number, given, 127, 127);
    for (unsigned given : {128u, 255u}) lowered(&tabrix_content_dr_t::i_contents_number, given, 127, 127);
    for (unsigned given : {64u, 65u, 255u}) lowered(&tabrix_parental_rating_dr_t::i_ratings_number, given, 64, 63);
    for (unsigned given : {52u, 255u}) lowered(&tabrix_teletext_dr_t::i_pages_number, given, 51, 51);
    for (unsigned given : {20u, 255u})
        lowered(&tabrix_local_time_offset_dr_t::i_local_time_offsets_number, given, 19, 19);
    for (unsigned given : {32u, 255u}) lowered(&tabrix_subtitling_dr_t::i_subtitles_number, given, 31, 31);
    // Sixty-four LCN entries fill the record, 63 a descriptor.
    for (unsigned given : {64u, 255u}) lowered(&tabrix_lcn_dr_t::i_number_of_entries, given, 63, 63, 252);
    for (unsigned given : {43u, 255u}) lowered(&tabrix_service_location_dr_t::i_number_elements, given, 42, 42, 255);
    // The MPEG-2 private bytes: 251 at the most.
    lowered(&tabrix_registration_dr_t::i_additional_length, 255, 251, 251, 255,
            [](tabrix_registration_dr_t& x) { std::memset(&x, 0x11, sizeof x); });
    lowered(&tabrix_copyright_dr_t::i_additional_length, 252, 251, 251, 255,
            [](tabrix_copyright_dr_t& x) { std::memset(&x, 0x22, sizeof x); });
    lowered(&tabrix_ca_dr_t::i_private_length, 255, 251, 251, 255, [](tabrix_ca_dr_t&) {});
    // 64 languages fill the record, 63 fill a descriptor: the 64th is left
    // out and the descriptor decodes again; a count above 64 becomes 64.
    for (unsigned given : {64u, 200u})
        lowered(&tabrix_iso639_dr_t::i_code_count, given, 64, 63, 252, [](tabrix_iso639_dr_t& x) {
            for (int i = 0; i < 64; ++i) x.code[i] = {{uint8_t('a' + i % 26), 'x', uint8_t(i)}, uint8_t(i)};
        });

    // Name lengths above 252 come down to 252 each.
    auto s = record<tabrix_service_dr_t>();
    s->i_service_provider_name_length = 255;
    std::memset(s->i_service_provider_name, 'p', 252);
    Generated d = generate(*s);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(s->i_service_provider_name_length, 252);
    EXPECT_EQ(d->i_length, 255);
    EXPECT_TRUE(round_trip(*s));
    s->i_service_provider_name_length = 0;
    s->i_service_name_length = 253;
    EXPECT_NE(generate(*s), nullptr);
    EXPECT_EQ(s->i_service_name_length, 252);
}

// What no descriptor can carry is refused, and the caller's record is left
// as it was.
TEST(RoundTrip, RefusedGenerations) {
    auto list = record<tabrix_service_list_dr_t>();
    list->i_service_count = 86;
    EXPECT_EQ(generate(*list), nullptr);
    EXPECT_EQ(list->i_service_count, 86);

    auto countries = record<tabrix_country_availability_dr_t>();
    countries->i_code_count = 85;
    EXPECT_EQ(generate(*countries), nullptr);
    EXPECT_EQ(countries->i_code_count, 85);

    struct Linkage {
        uint8_t type, handover, origin;
        unsigned most;  // private bytes that still fit
    } linkages[] = {{0x01, 0, 0, 248}, {0x08, 1, 0, 243}, {0x08, 2, 1, 245}, {0x08, 0, 0, 245},
                    {0x08, 4, 1, 247}, {0x0d, 0, 0, 245}};
    for (const Linkage& l : linkages) {
        SCOPED_TRACE(testing::Message() << "linkage type " << +l.type << " hand-over " << +l.handover);
        auto x = record<tabrix_linkage_dr_t>();
        x->i_linkage_type = l.type, x->i_handover_type = l.handover, x->i_origin_type = l.origin;
        x->i_private_data_length = uint8_t(l.most);
        EXPECT_TRUE(round_trip(*x));
        x->i_private_data_length = uint8_t(l.most + 1);
        EXPECT_EQ(generate(*x), nullptr);
    }

    auto service = record<tabrix_service_dr_t>();
    service->i_service_provider_name_length = 100;
    service->i_service_name_length = 153;
    EXPECT_EQ(generate(*service), nullptr);

    auto short_event = record<tabrix_short_event_dr_t>();
    short_event->i_event_name_length = 200;
    short_event->i_text_length = 51;
    EXPECT_EQ(generate(*short_event), nullptr);

    uint8_t bytes[255] = {};
    auto ext = record<tabrix_extended_event_dr_t>();
    ext->i_entry_count = 1;
    ext->i_item_description_length[0] = 200;
    ext->p_item_description[0] = bytes;
    ext->i_item_length[0] = 48;
    ext->p_item[0] = bytes;
    EXPECT_EQ(generate(*ext), nullptr);  // 6 + 250 bytes
    ext->i_item_length[0] = 47;
    EXPECT_TRUE(round_trip(*ext));
    ext->i_text_length = 1;
    ext->p_text = bytes;
    EXPECT_EQ(generate(*ext), nullptr);
    // 126 empty items, the most the record holds, take 258 bytes.
    auto many = record<tabrix_extended_event_dr_t>();
    many->i_entry_count = 200;
    EXPECT_EQ(generate(*many), nullptr);
    many->i_entry_count = 124;
    EXPECT_TRUE(round_trip(*many));
}

// Hand-over and origin types beyond their 4 and 1 bits: the layout follows
// the values the wire carries, so the descriptor decodes to them.
TEST(RoundTrip, LinkageTypesWiderThanTheirBits) {
    struct Case {
        uint8_t handover, origin;
    } cases[] = {{0x11, 2}, {0x13, 3}, {0x24, 0xff}, {0xf0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hand-over " << +c.handover << " origin " << +c.origin);
        auto x = record<tabrix_linkage_dr_t>();
        x->i_linkage_type = 0x08, x->i_handover_type = c.handover, x->i_origin_type = c.origin;
        x->i_network_id = 0x1234, x->i_initial_service_id = 0x5678;
        Generated d = generate(*x);
        ASSERT_NE(d, nullptr);
        const tabrix_linkage_dr_t* back = tabrix_DecodeLinkageDr(d.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->i_handover_type, c.handover & 0x0f);
        EXPECT_EQ(back->i_origin_type, c.origin & 1);
        EXPECT_EQ(back->i_private_data_length, 0);
    }
}

// Empty lists make empty descriptors, which the decoders of these lists
// refuse (each wants at least one entry).
TEST(RoundTrip, EmptyListsAreNotDecoded) {
    auto list = record<tabrix_service_list_dr_t>();
    auto nvod = record<tabrix_nvod_ref_dr_t>();
    auto ca = record<tabrix_ca_identifier_dr_t>();
    auto teletext = record<tabrix_teletext_dr_t>();
    auto subtitling = record<tabrix_subtitling_dr_t>();
    Generated d[] = {generate(*list), generate(*nvod), generate(*ca), generate(*teletext), generate(*subtitling)};
    for (Generated& x : d) {
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->i_length, 0);
    }
    EXPECT_EQ(tabrix_DecodeServiceListDr(d[0].get()), nullptr);
    EXPECT_EQ(tabrix_DecodeNVODReferenceDr(d[1].get()), nullptr);
    EXPECT_EQ(tabrix_DecodeCAIdentifierDr(d[2].get()), nullptr);
    EXPECT_EQ(tabrix_DecodeTeletextDr(d[3].get()), nullptr);
    EXPECT_EQ(tabrix_DecodeSubtitlingDr(d[4].get()), nullptr);
}

// Texts that cannot fit are cut or taken as the wire takes them.
TEST(RoundTrip, TextsCutToTheWire) {
    // A component text above 249 bytes is cut there.
    Bytes long_text(300);
    for (size_t i = 0; i < long_text.size(); ++i) long_text[i] = uint8_t(i);
    auto c = record<tabrix_component_dr_t>();
    c->i_text_length = 300;
    c->p_text = long_text.data();
    Generated d = generate(*c);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->i_length, 255);
    EXPECT_EQ(Bytes(d->p_data + 6, d->p_data + 255), Bytes(long_text.begin(), long_text.begin() + 249));
    // No text without a pointer or with a negative length.
    c->p_text = nullptr;
    EXPECT_EQ(generate(*c)->i_length, 6);
    c->p_text = long_text.data();
    c->i_text_length = -5;
    EXPECT_EQ(generate(*c)->i_length, 6);

    // Short event lengths are taken as 8-bit values.
    auto e = record<tabrix_short_event_dr_t>();
    e->i_event_name_length = 0x102;
    e->i_text_length = 0x201;
    std::memcpy(e->i_event_name, "ab", 2);
    e->i_text[0] = 'z';
    Generated s = generate(*e);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(payload(s.get()), (Bytes{0, 0, 0, 2, 'a', 'b', 1, 'z'}));

    // Extended event: negative counts and lengths count as 0; a null pointer
    // stands for zero bytes.
    auto x = record<tabrix_extended_event_dr_t>();
    x->i_entry_count = -3;
    x->i_text_length = -1;
    Generated empty = generate(*x);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->i_length, 6);
    x->i_entry_count = 1;
    x->i_item_description_length[0] = 2;
    x->i_text_length = 1;
    Generated zeros = generate(*x);
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(payload(zeros.get()), (Bytes{0, 0, 0, 0, 4, 2, 0, 0, 0, 1, 0}));
}

// The AAC generator writes the flag byte as broadcasters send it, the
// additional info it has bytes for, cut to what the descriptor holds; the
// caller's record is left as it was, and the attached copy reads as the
// descriptor does.
TEST(RoundTrip, AacGeneratedLengths) {
    const Bytes info = noise(8, 255);
    const struct {
        bool b_type;
        uint8_t info;
        bool null_info;
        uint8_t length;
    } cases[] = {
        {false, 0, false, 2},  // the flag byte, as broadcasters send it
        {false, 3, false, 5},
        {false, 3, true, 2},  // no bytes to read: no additional info
        {true, 0, false, 3},
        {true, 252, false, 255},
        {true, 255, false, 255},  // cut to what the descriptor holds
        {false, 255, false, 255},
    };
    for (const auto& c : cases) {
        tabrix_aac_dr_t x{};
        x.i_profile_and_level = TABRIX_AAC_PL_50;
        x.b_type = c.b_type;
        x.i_type = TABRIX_AAC_TYPE_05;
        x.i_additional_info_length = c.info;
        x.p_additional_info = c.null_info ? nullptr : const_cast<uint8_t*>(info.data());
        Generated g(tabrix_GenAACDr(&x, true));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->i_length, c.length) << int(c.b_type) << " " << int(c.info);
        EXPECT_EQ(x.i_additional_info_length, c.info) << "the caller's record is left as it was";
        const size_t header = c.b_type ? 3 : 2;
        EXPECT_EQ(Bytes(g->p_data + header, g->p_data + g->i_length),
                  Bytes(info.begin(), info.begin() + (g->i_length - header)));
        auto* copy = static_cast<tabrix_aac_dr_t*>(g->p_decoded);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->i_additional_info_length, g->i_length - header);
        ExactDescriptor again(tag_of<tabrix_DecodeAACDr>(), payload(g.get()));
        EXPECT_TRUE(same(*copy, *tabrix_DecodeAACDr(again)));
    }
}

}  // namespace
}  // namespace tabrix::test
