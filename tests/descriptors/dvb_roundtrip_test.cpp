// decode(generate(x)) is x for the DVB descriptors 0x40 to 0x5a: records of
// random field values within their widths at every count up to the largest a
// descriptor holds, then the counts a generator lowers in the caller's
// record, cuts or refuses.
#include "descriptors/dvb_fill.h"

namespace tabrix::test::dvb {
namespace {

// Random records at the counts given (the last the largest a descriptor
// holds), a few rounds each.
template <class R>
void trips(std::initializer_list<unsigned> counts, uint32_t seed = 1) {
    Rand r(seed * 2654435761u + Codec<R>::tag);
    for (unsigned n : counts) {
        for (int round = 0; round < 20; ++round) {
            Texts t;
            auto x = record<R>();
            fill(*x, r, n, t);
            EXPECT_TRUE(round_trip(*x)) << "tag " << +Codec<R>::tag << " count " << n << " round " << round;
        }
    }
}

TEST(DvbRoundTrip, RandomRecordsUpToTheLargest) {
    trips<tabrix_network_name_dr_t>({0, 1, 17, 255});
    trips<tabrix_bouquet_name_dr_t>({0, 1, 17, 255});
    trips<tabrix_stuffing_dr_t>({0, 1, 17, 255});
    trips<tabrix_service_list_dr_t>({1, 2, 30, 63});
    trips<tabrix_sat_deliv_sys_dr_t>({0});
    trips<tabrix_cable_deliv_sys_dr_t>({0});
    trips<tabrix_terr_deliv_sys_dr_t>({0});
    trips<tabrix_vbi_dr_t>({0, 1, 2, 40, 85});
    trips<tabrix_service_dr_t>({0, 1, 100, 252});  // both names together
    trips<tabrix_country_availability_dr_t>({0, 1, 40, 83});
    trips<tabrix_linkage_dr_t>({0, 1, 100, 248});  // private data, as much as the type leaves
    trips<tabrix_nvod_ref_dr_t>({1, 2, 20, 42});
    trips<tabrix_tshifted_service_dr_t>({0});
    trips<tabrix_tshifted_event_dr_t>({0});
    trips<tabrix_short_event_dr_t>({0, 1, 100, 250});  // name and text together
    trips<tabrix_extended_event_dr_t>({0, 1, 10, 60, 124});  // items
    trips<tabrix_component_dr_t>({0, 1, 100, 249});  // text
    trips<tabrix_stream_identifier_dr_t>({0});
    trips<tabrix_ca_identifier_dr_t>({1, 2, 60, 127});
    trips<tabrix_content_dr_t>({0, 1, 20, 64});
    trips<tabrix_parental_rating_dr_t>({0, 1, 20, 63});
    trips<tabrix_teletext_dr_t>({1, 2, 20, 51});
    trips<tabrix_local_time_offset_dr_t>({0, 1, 10, 19});
    trips<tabrix_subtitling_dr_t>({1, 2, 10, 20});
}

// Each largest case fills the payload to its last byte.
TEST(DvbRoundTrip, LargestCountsFillTheDescriptor) {
    Rand r(7);
    Texts t;
    auto len = [&](auto* rec, unsigned n) {
        fill(*rec, r, n, t);
        Descriptor d = gen(*rec);
        return d ? size_t(d->i_length) : size_t(0);
    };
    EXPECT_EQ(len(record<tabrix_service_list_dr_t>().get(), 63), 189u);
    EXPECT_EQ(len(record<tabrix_country_availability_dr_t>().get(), 83), 250u);
    EXPECT_EQ(len(record<tabrix_nvod_ref_dr_t>().get(), 42), 252u);
    EXPECT_EQ(len(record<tabrix_service_dr_t>().get(), 252), 255u);
    EXPECT_EQ(len(record<tabrix_short_event_dr_t>().get(), 250), 255u);
    EXPECT_EQ(len(record<tabrix_extended_event_dr_t>().get(), 124), 255u);
    EXPECT_EQ(len(record<tabrix_component_dr_t>().get(), 249), 255u);
    EXPECT_EQ(len(record<tabrix_vbi_dr_t>().get(), 85), 255u);
    EXPECT_EQ(len(record<tabrix_ca_identifier_dr_t>().get(), 127), 254u);
    EXPECT_EQ(len(record<tabrix_parental_rating_dr_t>().get(), 63), 252u);
    EXPECT_EQ(len(record<tabrix_teletext_dr_t>().get(), 51), 255u);
    EXPECT_EQ(len(record<tabrix_local_time_offset_dr_t>().get(), 19), 247u);
    EXPECT_EQ(len(record<tabrix_subtitling_dr_t>().get(), 20), 160u);
    EXPECT_EQ(len(record<tabrix_content_dr_t>().get(), 64), 128u);
}

// A count above what the record holds is lowered in the caller's record
// first; the descriptor then carries what fits: `carried` entries, the
// first ones of the array.
template <class R>
void lowered(uint8_t R::*count, unsigned given, unsigned lowered, unsigned carried) {
    SCOPED_TRACE(testing::Message() << "tag " << +Codec<R>::tag << " count " << given);
    Rand r(given);
    Texts t;
    auto x = record<R>();
    fill(*x, r, lowered, t);
    auto expected = record<R>();
    std::memcpy(static_cast<void*>(expected.get()), x.get(), sizeof(R));
    (*expected).*count = uint8_t(carried);
    (*x).*count = uint8_t(given);
    Descriptor d = gen(*x);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ((*x).*count, lowered);
    const R* y = Codec<R>::decode(d.get());
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(same(*expected, *y));
}

TEST(DvbRoundTrip, CountsLoweredInTheCallersRecord) {
    for (unsigned given : {128u, 255u}) lowered(&tabrix_vbi_dr_t::i_services_number, given, 127, 127);
    for (unsigned given : {43u, 44u, 255u}) lowered(&tabrix_nvod_ref_dr_t::i_references_number, given, 43, 42);
    for (unsigned given : {128u, 255u}) lowered(&tabrix_ca_identifier_dr_t::i_number, given, 127, 127);
    for (unsigned given : {128u, 255u}) lowered(&tabrix_content_dr_t::i_contents_number, given, 127, 127);
    for (unsigned given : {64u, 65u, 255u}) lowered(&tabrix_parental_rating_dr_t::i_ratings_number, given, 64, 63);
    for (unsigned given : {52u, 255u}) lowered(&tabrix_teletext_dr_t::i_pages_number, given, 51, 51);
    for (unsigned given : {20u, 255u})
        lowered(&tabrix_local_time_offset_dr_t::i_local_time_offsets_number, given, 19, 19);
    for (unsigned given : {32u, 255u}) lowered(&tabrix_subtitling_dr_t::i_subtitles_number, given, 31, 31);

    // Name lengths above 252 come down to 252 each.
    auto s = record<tabrix_service_dr_t>();
    s->i_service_provider_name_length = 255;
    std::memset(s->i_service_provider_name, 'p', 252);
    Descriptor d = gen(*s);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(s->i_service_provider_name_length, 252);
    EXPECT_EQ(d->i_length, 255);
    EXPECT_TRUE(round_trip(*s));
    s->i_service_provider_name_length = 0;
    s->i_service_name_length = 253;
    EXPECT_NE(gen(*s), nullptr);
    EXPECT_EQ(s->i_service_name_length, 252);
}

// What no descriptor can carry is refused, and the caller's record is left
// as it was.
TEST(DvbRoundTrip, RefusedGenerations) {
    auto list = record<tabrix_service_list_dr_t>();
    list->i_service_count = 86;
    EXPECT_EQ(gen(*list), nullptr);
    EXPECT_EQ(list->i_service_count, 86);

    auto countries = record<tabrix_country_availability_dr_t>();
    countries->i_code_count = 85;
    EXPECT_EQ(gen(*countries), nullptr);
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
        EXPECT_EQ(gen(*x), nullptr);
    }

    auto service = record<tabrix_service_dr_t>();
    service->i_service_provider_name_length = 100;
    service->i_service_name_length = 153;
    EXPECT_EQ(gen(*service), nullptr);

    auto short_event = record<tabrix_short_event_dr_t>();
    short_event->i_event_name_length = 200;
    short_event->i_text_length = 51;
    EXPECT_EQ(gen(*short_event), nullptr);

    uint8_t bytes[255] = {};
    auto ext = record<tabrix_extended_event_dr_t>();
    ext->i_entry_count = 1;
    ext->i_item_description_length[0] = 200;
    ext->p_item_description[0] = bytes;
    ext->i_item_length[0] = 48;
    ext->p_item[0] = bytes;
    EXPECT_EQ(gen(*ext), nullptr);  // 6 + 250 bytes
    ext->i_item_length[0] = 47;
    EXPECT_TRUE(round_trip(*ext));
    ext->i_text_length = 1;
    ext->p_text = bytes;
    EXPECT_EQ(gen(*ext), nullptr);
    // 126 empty items, the most the record holds, take 258 bytes.
    auto many = record<tabrix_extended_event_dr_t>();
    many->i_entry_count = 200;
    EXPECT_EQ(gen(*many), nullptr);
    many->i_entry_count = 124;
    EXPECT_TRUE(round_trip(*many));
}

// Empty lists make empty descriptors, which the decoders of these lists
// refuse (each wants at least one entry).
// Hand-over and origin types beyond their 4 and 1 bits: the layout follows
// the values the wire carries, so the descriptor decodes to them.
TEST(DvbRoundTrip, LinkageTypesWiderThanTheirBits) {
    struct Case {
        uint8_t handover, origin;
    } cases[] = {{0x11, 2}, {0x13, 3}, {0x24, 0xff}, {0xf0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hand-over " << +c.handover << " origin " << +c.origin);
        auto x = record<tabrix_linkage_dr_t>();
        x->i_linkage_type = 0x08, x->i_handover_type = c.handover, x->i_origin_type = c.origin;
        x->i_network_id = 0x1234, x->i_initial_service_id = 0x5678;
        Descriptor d = gen(*x);
        ASSERT_NE(d, nullptr);
        const tabrix_linkage_dr_t* back = tabrix_DecodeLinkageDr(d.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->i_handover_type, c.handover & 0x0f);
        EXPECT_EQ(back->i_origin_type, c.origin & 1);
        EXPECT_EQ(back->i_private_data_length, 0);
    }
}

TEST(DvbRoundTrip, EmptyListsAreNotDecoded) {
    auto list = record<tabrix_service_list_dr_t>();
    auto nvod = record<tabrix_nvod_ref_dr_t>();
    auto ca = record<tabrix_ca_identifier_dr_t>();
    auto teletext = record<tabrix_teletext_dr_t>();
    auto subtitling = record<tabrix_subtitling_dr_t>();
    Descriptor d[] = {gen(*list), gen(*nvod), gen(*ca), gen(*teletext), gen(*subtitling)};
    for (Descriptor& x : d) {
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
TEST(DvbRoundTrip, TextsCutToTheWire) {
    // A component text above 249 bytes is cut there.
    Bytes long_text(300);
    for (size_t i = 0; i < long_text.size(); ++i) long_text[i] = uint8_t(i);
    auto c = record<tabrix_component_dr_t>();
    c->i_text_length = 300;
    c->p_text = long_text.data();
    Descriptor d = gen(*c);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->i_length, 255);
    EXPECT_EQ(Bytes(d->p_data + 6, d->p_data + 255), Bytes(long_text.begin(), long_text.begin() + 249));
    // No text without a pointer or with a negative length.
    c->p_text = nullptr;
    EXPECT_EQ(gen(*c)->i_length, 6);
    c->p_text = long_text.data();
    c->i_text_length = -5;
    EXPECT_EQ(gen(*c)->i_length, 6);

    // Short event lengths are taken as 8-bit values.
    auto e = record<tabrix_short_event_dr_t>();
    e->i_event_name_length = 0x102;
    e->i_text_length = 0x201;
    std::memcpy(e->i_event_name, "ab", 2);
    e->i_text[0] = 'z';
    Descriptor s = gen(*e);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(payload(s.get()), (Bytes{0, 0, 0, 2, 'a', 'b', 1, 'z'}));

    // Extended event: negative counts and lengths count as 0; a null pointer
    // stands for zero bytes.
    auto x = record<tabrix_extended_event_dr_t>();
    x->i_entry_count = -3;
    x->i_text_length = -1;
    Descriptor empty = gen(*x);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->i_length, 6);
    x->i_entry_count = 1;
    x->i_item_description_length[0] = 2;
    x->i_text_length = 1;
    Descriptor zeros = gen(*x);
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(payload(zeros.get()), (Bytes{0, 0, 0, 0, 4, 2, 0, 0, 0, 1, 0}));
}

}  // namespace
}  // namespace tabrix::test::dvb
