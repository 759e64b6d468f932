// The copy a DVB descriptor generator attaches with b_duplicate: a record of
// its own that the decoder hands back without parsing, that stays right when
// the caller's record and texts change or go, and that goes with the one
// release of its descriptor. The component and extended event records carry
// pointers: their copies point into their own block.
#include "descriptors/dvb_fill.h"

namespace tabrix::test::dvb {
namespace {

template <class R>
constexpr bool has_pointers =
    std::is_same_v<R, tabrix_component_dr_t> || std::is_same_v<R, tabrix_extended_event_dr_t>;

// overfull: n is more entries than the payload carries, so the copy differs
// from the caller's record (and reads as the payload).
template <class R>
void duplicate(unsigned n, bool overfull = false) {
    SCOPED_TRACE(testing::Message() << "tag " << +Codec<R>::tag << " count " << n);
    Rand r(n + Codec<R>::tag);
    Texts t;
    auto x = record<R>();
    fill(*x, r, n, t);
    Descriptor d = gen(*x, true);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->p_decoded, nullptr);
    const R* copy = static_cast<const R*>(d->p_decoded);
    EXPECT_NE(copy, x.get());
    if (!overfull) {
        EXPECT_TRUE(same(*x, *copy));
        // A flat record is copied whole, entries past its count included.
        if constexpr (!has_pointers<R>) {
            EXPECT_EQ(std::memcmp(copy, x.get(), sizeof(R)), 0);
        }
    }

    // The decoder returns the copy and does not read the payload.
    const Bytes wire = payload(d.get());
    std::memset(d->p_data, 0xff, d->i_length);
    EXPECT_EQ(Codec<R>::decode(d.get()), copy);

    // The caller's record and texts change and go; the copy still reads as
    // the payload that was written.
    std::memset(static_cast<void*>(x.get()), 0xa5, sizeof(R));
    t.blocks.clear();
    Descriptor fresh = raw(Codec<R>::tag, wire);
    const R* y = Codec<R>::decode(fresh.get());
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(same(*y, *copy));
}

template <class R>
void duplicates(std::initializer_list<unsigned> counts) {
    for (unsigned n : counts) duplicate<R>(n);
}

TEST(DvbDuplicate, CopiesOfTheirOwn) {
    duplicates<tabrix_network_name_dr_t>({0, 9, 255});
    duplicates<tabrix_bouquet_name_dr_t>({0, 9, 255});
    duplicates<tabrix_stuffing_dr_t>({0, 255});
    duplicates<tabrix_service_list_dr_t>({1, 63});
    duplicates<tabrix_sat_deliv_sys_dr_t>({0});
    duplicates<tabrix_cable_deliv_sys_dr_t>({0});
    duplicates<tabrix_terr_deliv_sys_dr_t>({0});
    duplicates<tabrix_vbi_dr_t>({0, 3, 85});
    duplicates<tabrix_service_dr_t>({0, 30, 252});
    duplicates<tabrix_country_availability_dr_t>({0, 83});
    duplicates<tabrix_linkage_dr_t>({0, 248});
    duplicates<tabrix_nvod_ref_dr_t>({1, 42});
    duplicates<tabrix_tshifted_service_dr_t>({0});
    duplicates<tabrix_tshifted_event_dr_t>({0});
    duplicates<tabrix_short_event_dr_t>({0, 250});
    duplicates<tabrix_extended_event_dr_t>({0, 1, 5, 124});
    duplicates<tabrix_component_dr_t>({0, 1, 40, 249});
    duplicates<tabrix_stream_identifier_dr_t>({0});
    duplicates<tabrix_ca_identifier_dr_t>({1, 127});
    duplicates<tabrix_content_dr_t>({0, 64});
    duplicates<tabrix_parental_rating_dr_t>({0, 63});
    duplicates<tabrix_teletext_dr_t>({1, 51});
    duplicates<tabrix_local_time_offset_dr_t>({0, 19});
    duplicates<tabrix_subtitling_dr_t>({1, 20});
}

// A record holding more entries than one descriptor carries: the entries
// that did not fit are left out of the payload, and the attached copy says
// so, as a decode of that payload does.
TEST(DvbDuplicate, CopyOfAnOverfullRecordReadsAsItsPayload) {
    duplicate<tabrix_nvod_ref_dr_t>(43, true);
    duplicate<tabrix_parental_rating_dr_t>(64, true);
}

// Without b_duplicate nothing is attached, and a decode parses the payload.
TEST(DvbDuplicate, NoCopyWithoutTheFlag) {
    auto x = record<tabrix_content_dr_t>();
    x->i_contents_number = 1;
    x->content[0] = {0x10, 0x20};
    Descriptor d = gen(*x, false);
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
TEST(DvbDuplicate, ComponentCopyCarriesItsText) {
    for (size_t n : {size_t(1), size_t(17), size_t(249)}) {
        SCOPED_TRACE(n);
        auto* text = static_cast<uint8_t*>(std::malloc(n));
        for (size_t i = 0; i < n; ++i) text[i] = uint8_t('a' + i % 26);
        const Bytes expected(text, text + n);
        auto c = record<tabrix_component_dr_t>();
        c->i_stream_content = 2;
        c->i_text_length = int32_t(n);
        c->p_text = text;
        Descriptor d = gen(*c, true);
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
    Descriptor d = gen(*c, true);
    ASSERT_NE(d, nullptr);
    const auto* copy = static_cast<const tabrix_component_dr_t*>(d->p_decoded);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->i_text_length, 249);
    EXPECT_EQ(c->i_text_length, 300);
    // No text: a null pointer, also in the copy.
    c->i_text_length = 0;
    Descriptor bare = gen(*c, true);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(static_cast<const tabrix_component_dr_t*>(bare->p_decoded)->p_text, nullptr);
}

// A decoded component keeps its text in its own block too.
TEST(DvbDuplicate, DecodedComponentTextInItsBlock) {
    Descriptor d = raw(0x50, {0xf1, 0x02, 0x03, 'e', 'n', 'g', 'A', 'B'});
    const tabrix_component_dr_t* x = tabrix_DecodeComponentDr(d.get());
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->p_text, tail(x));
    EXPECT_EQ(x->i_text_length, 2);
    EXPECT_EQ(Bytes(x->p_text, x->p_text + 2), (Bytes{'A', 'B'}));
}

// The extended event copy points into its own buffer, as a decoded record
// does: the caller frees its items and text, the copy still reads them.
TEST(DvbDuplicate, ExtendedEventCopyPointsIntoItsBuffer) {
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
    Descriptor d = gen(*e, true);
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

}  // namespace
}  // namespace tabrix::test::dvb
