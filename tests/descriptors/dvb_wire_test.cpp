// DVB descriptors 0x40 to 0x5a against hand-made payloads: each decodes into
// the record written beside it and that record generates the same bytes;
// then the length rules, the tag check and the cached decoded form.
#include <functional>

#include "descriptors/dvb_codecs.h"

namespace tabrix::test::dvb {
namespace {

// Bytes of a string without its terminator. A literal reaches the std::string only up to its first
// zero byte, so payloads that hold 0x00 are written as byte lists and joined with cat.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
template <size_t N>
void put(uint8_t (&dst)[N], const std::string& s) {
    // Copies at most N bytes and writes no terminator. A shorter string leaves the rest of dst as
    // it was, so the callers rely on a fresh record, or set the length field beside it.
    std::memcpy(dst, s.data(), s.size() < N ? s.size() : N);
}

TEST(DvbWire, NamesAndStuffing) {
    auto n = record<tabrix_network_name_dr_t>();
    n->i_name_length = 10;
    // Nine characters and the control byte 0x05 make the length of 10. The control byte is carried
    // as part of the name, neither stripped nor interpreted.
    put(n->i_name_byte, "Network 1\x05");
    EXPECT_TRUE(wire(*n, text("Network 1\x05")));
    // The record of a decoded name is zero past the name.
    Descriptor d = raw(0x40, text("Network 1\x05"));
    const tabrix_network_name_dr_t* x = tabrix_DecodeNetworkNameDr(d.get());
    // ASSERT leaves the test here when the decode fails, so the reads through x below cannot go
    // through a null pointer.
    ASSERT_NE(x, nullptr);
    for (size_t i = 10; i < 255; ++i) ASSERT_EQ(x->i_name_byte[i], 0) << i;

    auto b = record<tabrix_bouquet_name_dr_t>();
    b->i_name_length = 3;
    // The literal is split because a \x escape takes every hex digit after it: "\x15Bq" would be
    // read as \x15B, which does not fit in a char.
    put(b->i_name_byte, "\x15" "Bq");
    EXPECT_TRUE(wire(*b, text("\x15" "Bq")));
    auto s = record<tabrix_stuffing_dr_t>();
    s->i_stuffing_length = 2;
    s->i_stuffing_byte[0] = s->i_stuffing_byte[1] = 0xff;
    EXPECT_TRUE(wire(*s, {0xff, 0xff}));

    // Empty ones are kept as empty records.
    auto n0 = record<tabrix_network_name_dr_t>();
    auto b0 = record<tabrix_bouquet_name_dr_t>();
    auto s0 = record<tabrix_stuffing_dr_t>();
    EXPECT_TRUE(wire(*n0, {}));
    EXPECT_TRUE(wire(*b0, {}));
    EXPECT_TRUE(wire(*s0, {}));
}

TEST(DvbWire, ServiceListAndNvodReference) {
    auto l = record<tabrix_service_list_dr_t>();
    l->i_service_count = 2;
    // An entry takes three bytes, the 16-bit id with its high byte first and then the type: 0x1234
    // and 0x19 go out as 12 34 19.
    l->service[0] = {0x0001, 0x01};
    l->service[1] = {0x1234, 0x19};
    EXPECT_TRUE(wire(*l, {0x00, 0x01, 0x01, 0x12, 0x34, 0x19}));

    auto r = record<tabrix_nvod_ref_dr_t>();
    r->i_references_number = 2;
    // Three 16-bit values per entry, high byte first, so two entries take 12 bytes. Distinct bytes
    // throughout make a swapped field or byte order show up.
    r->reference[0] = {0x0102, 0x0304, 0x0506};
    r->reference[1] = {0xa1a2, 0xb1b2, 0xc1c2};
    EXPECT_TRUE(wire(*r, {1, 2, 3, 4, 5, 6, 0xa1, 0xa2, 0xb1, 0xb2, 0xc1, 0xc2}));
}

TEST(DvbWire, DeliverySystems) {
    tabrix_sat_deliv_sys_dr_t sat{.i_frequency = 0x01174980, .i_orbital_position = 0x0130, .i_west_east_flag = 1,
                                  .i_polarization = 1, .i_roll_off = 2, .i_modulation_system = 1,
                                  .i_modulation_type = 2, .i_symbol_rate = 0x0275000, .i_fec_inner = 3};
    // Byte 6 packs five fields from the top bit down: 1, 01, 10, 1, 10 give 1011 0110, or 0xb6.
    // The last four bytes are the 28-bit symbol rate shifted left by 4 with the inner FEC in the
    // low bits: 0x0275000 and 3 give 02 75 00 03.
    EXPECT_TRUE(wire(sat, {0x01, 0x17, 0x49, 0x80, 0x01, 0x30, 0xb6, 0x02, 0x75, 0x00, 0x03}));

    // The 12 reserved bits go out as ones.
    tabrix_cable_deliv_sys_dr_t cable{.i_frequency = 0x03460000, .i_modulation = 3, .i_symbol_rate = 0x0068750,
                                      .i_fec_inner = 5, .i_fec_outer = 2};
    // Bytes 4 and 5 hold the reserved bits and then the 4-bit outer FEC, so 2 gives ff f2. The
    // modulation has byte 6 to itself, and 0x0068750 with inner FEC 5 packs into 00 68 75 05.
    EXPECT_TRUE(wire(cable, {0x03, 0x46, 0x00, 0x00, 0xff, 0xf2, 0x03, 0x00, 0x68, 0x75, 0x05}));

    tabrix_terr_deliv_sys_dr_t terr{.i_centre_frequency = 0x02faf080, .i_bandwidth = 0, .i_priority = 1,
                                    .i_time_slice_indicator = 0, .i_mpe_fec_indicator = 1, .i_constellation = 2,
                                    .i_hierarchy_information = 1, .i_code_rate_hp_stream = 2,
                                    .i_code_rate_lp_stream = 1, .i_guard_interval = 2, .i_transmission_mode = 1,
                                    .i_other_frequency_flag = 1};
    // Byte 4 is bandwidth 000, priority 1, time slice 0, MPE-FEC 1 and two reserved ones: 0x17.
    // Byte 5 is 10, 001, 010: 0x8a. Byte 6 is 001, 10, 01, 1: 0x33. The four bytes after that are
    // reserved and go out as ones.
    EXPECT_TRUE(wire(terr, {0x02, 0xfa, 0xf0, 0x80, 0x17, 0x8a, 0x33, 0xff, 0xff, 0xff, 0xff}));
}

// Random 11-byte payloads: every bit of the satellite one is a field; the
// cable and terrestrial ones come back whole once their reserved bits are 1.
TEST(DvbWire, DeliverySystemPayloadsComeBackWhole) {
    // A fixed seed gives the same payloads in each run, so a failing round can be repeated.
    uint32_t seed = 12345;
    // A linear congruential step that wraps at 32 bits. The result comes from bits 16 to 23
    // because the low bits of such a generator repeat after short periods.
    auto next = [&] { return uint8_t((seed = seed * 1103515245u + 12345u) >> 16); };
    for (int round = 0; round < 200; ++round) {
        Bytes p(11);
        for (uint8_t& b : p) b = next();
        {
            // The decoded record is the one d keeps in p_decoded, so x is used only inside the
            // block where d lives.
            Descriptor d = raw(0x43, p);
            tabrix_sat_deliv_sys_dr_t* x = tabrix_DecodeSatDelivSysDr(d.get());
            ASSERT_NE(x, nullptr);
            // The descriptor made by gen is a temporary that lasts until the end of the full
            // expression, long enough for payload to copy its bytes.
            EXPECT_EQ(payload(gen(*x).get()), p);
        }
        Bytes c = p;
        // Byte 4 and the high half of byte 5 are the 12 reserved bits. The generator writes them
        // as ones whatever was decoded, so random values there would not compare equal; the low
        // half of byte 5 stays random, as it is the outer FEC.
        c[4] = 0xff;
        c[5] |= 0xf0;
        {
            Descriptor d = raw(0x44, c);
            tabrix_cable_deliv_sys_dr_t* x = tabrix_DecodeCableDelivSysDr(d.get());
            ASSERT_NE(x, nullptr);
            EXPECT_EQ(payload(gen(*x).get()), c);
        }
        Bytes t = p;
        // The reserved bits here are the low two of byte 4 and the whole of bytes 7 to 10. Bytes 5
        // and 6 consist of fields only and stay random.
        t[4] |= 0x03;
        for (int i = 7; i < 11; ++i) t[i] = 0xff;
        {
            Descriptor d = raw(0x5a, t);
            tabrix_terr_deliv_sys_dr_t* x = tabrix_DecodeTerrDelivSysDr(d.get());
            ASSERT_NE(x, nullptr);
            EXPECT_EQ(payload(gen(*x).get()), t);
        }
    }
}

TEST(DvbWire, VbiData) {
    // A teletext service of two lines, then a service of another id whose
    // byte is reserved: its line is not kept, and goes out as 0xff.
    auto v = record<tabrix_vbi_dr_t>();
    // A line byte is two reserved ones, the parity bit and a 5-bit offset. {true, 7} gives 11 1
    // 00111, or 0xe7, and {false, 21} gives 11 0 10101, or 0xd5.
    v->i_services_number = 2;
    v->service[0].i_data_service_id = 1;
    v->service[0].i_lines = 2;
    v->service[0].line[0] = {true, 7};
    v->service[0].line[1] = {false, 21};
    v->service[1].i_data_service_id = 0xff;
    v->service[1].i_lines = 1;
    EXPECT_TRUE(wire(*v, {0x01, 0x02, 0xe7, 0xd5, 0xff, 0x01, 0xff}));
    Descriptor d = raw(0x45, {0x08, 0x01, 0x3f});
    const tabrix_vbi_dr_t* x = tabrix_DecodeVBIDataDr(d.get());
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->i_services_number, 1);
    // The line is still counted although its byte is dropped. The count has to survive, or the
    // generated service would be shorter than the one read.
    EXPECT_EQ(x->service[0].i_lines, 1);
    // A line of data_service_id 8 is not kept: the generator writes 0xff.
    auto again = record<tabrix_vbi_dr_t>();
    *again = *x;
    // The copy goes out as 08 01 ff although 08 01 3f was read: for such a service the length
    // comes back, the line byte does not.
    EXPECT_TRUE(wire(*again, {0x08, 0x01, 0xff}));
    auto empty = record<tabrix_vbi_dr_t>();
    EXPECT_TRUE(wire(*empty, {}));
}

TEST(DvbWire, Service) {
    auto s = record<tabrix_service_dr_t>();
    s->i_service_type = 0x01;
    s->i_service_provider_name_length = 3;
    put(s->i_service_provider_name, "ABC");
    s->i_service_name_length = 2;
    put(s->i_service_name, "XY");
    EXPECT_TRUE(wire(*s, cat({{0x01, 0x03}, text("ABC"), {0x02}, text("XY")})));
    auto e = record<tabrix_service_dr_t>();
    e->i_service_type = 0x19;
    // Both length bytes are written even for empty names, so the smallest service payload is three
    // bytes, the minimum the length rules below ask for.
    EXPECT_TRUE(wire(*e, {0x19, 0x00, 0x00}));
}

// A name that runs past the payload keeps its length with zero bytes.
TEST(DvbWire, ServiceReadAsFarAsItGoes) {
    // In the first case the provider name claims 5 bytes and only 'A' and 'B' are left. The length
    // stays 5, but the bytes are five zeros and not the two that were there. Nothing remains for
    // the service name length, which then reads as 0. The provider of 255 goes the same way after
    // its length is lowered to 252.
    struct Case {
        const char* what;
        Bytes payload;
        uint8_t provider_length;
        Bytes provider;
        uint8_t name_length;
        Bytes name;
    } cases[] = {
        {"provider past the end", {0x01, 0x05, 'A', 'B'}, 5, {0, 0, 0, 0, 0}, 0, {}},
        {"no service name length", {0x01, 0x01, 'A'}, 1, {'A'}, 0, {}},
        {"service name past the end", {0x01, 0x01, 'A', 0x04, 'X'}, 1, {'A'}, 4, {0, 0, 0, 0}},
        // Longer than the record holds: 252 bytes are kept, and the service
        // name would follow the whole provider name.
        {"provider of 253 filling the payload", cat({{0x01, 0xfd}, Bytes(253, 'p')}), 252, Bytes(252, 'p'), 0, {}},
        {"provider of 255 past the end", cat({{0x01, 0xff}, Bytes(253, 'p')}), 252, Bytes(252, 0), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Descriptor d = raw(0x48, c.payload);
        const tabrix_service_dr_t* x = tabrix_DecodeServiceDr(d.get());
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->i_service_type, 0x01);
        EXPECT_EQ(x->i_service_provider_name_length, c.provider_length);
        EXPECT_EQ(Bytes(x->i_service_provider_name, x->i_service_provider_name + c.provider.size()), c.provider);
        EXPECT_EQ(x->i_service_name_length, c.name_length);
        EXPECT_EQ(Bytes(x->i_service_name, x->i_service_name + c.name.size()), c.name);
    }
}

TEST(DvbWire, CountryAvailability) {
    auto c = record<tabrix_country_availability_dr_t>();
    c->b_country_availability = true;
    c->i_code_count = 2;
    put(c->code[0], "FRA");
    put(c->code[1], "DEU");
    // The flag is the top bit of byte 0 and the three-byte codes follow with no count on the wire;
    // the decoder takes their number from the payload length, here (7 - 1) / 3 = 2.
    EXPECT_TRUE(wire(*c, cat({{0x80}, text("FRADEU")})));
    // The reserved bits of byte 0 go out as 0; a decoder ignores them.
    auto none = record<tabrix_country_availability_dr_t>();
    EXPECT_TRUE(wire(*none, {0x00}));
    // Every bit but the flag is set, so a decoder that tested the whole byte for non-zero would
    // wrongly report true.
    Descriptor d = raw(0x49, {0x7f});
    ASSERT_NE(tabrix_DecodeCountryAvailability(d.get()), nullptr);
    // The second call returns the record cached by the first.
    EXPECT_FALSE(tabrix_DecodeCountryAvailability(d.get())->b_country_availability);
}

TEST(DvbWire, Linkage) {
    // Transport stream, original network and service id, 16 bits each with the high byte first.
    // The loop below sets the same 1, 2 and 3 in the record.
    const Bytes common = {0x00, 0x01, 0x00, 0x02, 0x00, 0x03};
    using L = tabrix_linkage_dr_t;
    // fill sets only what depends on the linkage type; captureless lambdas convert to the plain
    // function pointer. For type 0x08, byte 7 is the hand-over type, three reserved ones and the
    // origin bit, so 1 and 0 give 0x1e. A network_id follows for hand-over types 1 to 3, and an
    // initial_service_id when the origin is 0. For type 0x0d, the byte after the event id is the
    // listed bit, the simulcast bit and six ones: 0xbf or 0x7f.
    struct Case {
        const char* what;
        void (*fill)(L&);
        Bytes specific;  // from byte 6 (linkage_type) to the private data
    } cases[] = {
        {"ordinary", [](L& x) { x.i_linkage_type = 0x04; }, {0x04}},
        {"hand-over 1, origin 0",
         [](L& x) {
             x.i_linkage_type = 0x08, x.i_handover_type = 1, x.i_origin_type = 0;
             x.i_network_id = 0x1234, x.i_initial_service_id = 0x5678;
         },
         {0x08, 0x1e, 0x12, 0x34, 0x56, 0x78}},
        {"hand-over 4, origin 0",
         [](L& x) { x.i_linkage_type = 0x08, x.i_handover_type = 4, x.i_initial_service_id = 0x5678; },
         {0x08, 0x4e, 0x56, 0x78}},
        {"hand-over 3, origin 1",
         [](L& x) { x.i_linkage_type = 0x08, x.i_handover_type = 3, x.i_origin_type = 1, x.i_network_id = 0x1234; },
         {0x08, 0x3f, 0x12, 0x34}},
        {"hand-over 0, origin 1", [](L& x) { x.i_linkage_type = 0x08, x.i_origin_type = 1; }, {0x08, 0x0f}},
        {"event, listed",
         [](L& x) { x.i_linkage_type = 0x0d, x.i_target_event_id = 0xabcd, x.b_target_listed = true; },
         {0x0d, 0xab, 0xcd, 0xbf}},
        {"event, simulcast",
         [](L& x) { x.i_linkage_type = 0x0d, x.i_target_event_id = 0x0001, x.b_event_simulcast = true; },
         {0x0d, 0x00, 0x01, 0x7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto x = record<L>();
        c.fill(*x);
        x->i_transport_stream_id = 1;
        x->i_original_network_id = 2;
        x->i_service_id = 3;
        x->i_private_data_length = 2;
        x->i_private_data[0] = 0xaa;
        x->i_private_data[1] = 0xbb;
        // The private bytes come straight after the type-specific part, whose size differs from
        // case to case. An optional field wrongly read or skipped would therefore move 0xaa and
        // 0xbb and fail the comparison.
        EXPECT_TRUE(wire(*x, cat({common, c.specific, {0xaa, 0xbb}})));
    }
}

TEST(DvbWire, TimeShifted) {
    tabrix_tshifted_service_dr_t s{.i_ref_service_id = 0x1234};
    EXPECT_TRUE(wire(s, {0x12, 0x34}));
    tabrix_tshifted_event_dr_t e{.i_ref_service_id = 0x1234, .i_ref_event_id = 0x5678};
    EXPECT_TRUE(wire(e, {0x12, 0x34, 0x56, 0x78}));
}

TEST(DvbWire, ShortEvent) {
    auto e = record<tabrix_short_event_dr_t>();
    put(e->i_iso_639_code, "eng");
    e->i_event_name_length = 2;
    put(e->i_event_name, "Hi");
    // An empty text still costs its length byte, the final 0x00.
    EXPECT_TRUE(wire(*e, cat({text("eng"), {0x02}, text("Hi"), {0x00}})));
    put(e->i_text, "\x05text");
    e->i_text_length = 5;
    EXPECT_TRUE(wire(*e, cat({text("eng"), {0x02}, text("Hi"), {0x05}, text("\x05text")})));
}

TEST(DvbWire, ExtendedEvent) {
    // The record stores pointers to these arrays and not their bytes, so they have to live as long
    // as e is generated from.
    uint8_t description[] = {'D'}, item[] = {'I'}, txt[] = {'T', 'X'};
    auto e = record<tabrix_extended_event_dr_t>();
    e->i_descriptor_number = 1;
    e->i_last_descriptor_number = 2;
    put(e->i_iso_639_code, "eng");
    // The two descriptor numbers share byte 0, 1 in the high half and 2 in the low half. The two
    // zeros after the language are the length of the item loop and the length of the text.
    EXPECT_TRUE(wire(*e, cat({{0x12}, text("eng"), {0x00, 0x00}})));
    e->i_entry_count = 1;
    e->i_item_description_length[0] = 1;
    e->p_item_description[0] = description;
    e->i_item_length[0] = 1;
    e->p_item[0] = item;
    e->i_text_length = 2;
    e->p_text = txt;
    // The loop length 0x04 counts bytes and not items: one length byte and one character for the
    // description, and the same for the item. The text length comes after the loop and is not part
    // of it.
    const Bytes p = cat({{0x12}, text("eng"), {0x04, 0x01, 'D', 0x01, 'I', 0x02, 'T', 'X'}});
    EXPECT_TRUE(wire(*e, p));
    // The decoded pointers point into the record's own buffer, in wire order;
    // an empty text points at the next free byte.
    Descriptor d = raw(0x4e, p);
    const tabrix_extended_event_dr_t* x = tabrix_DecodeExtendedEventDr(d.get());
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->p_item_description[0], x->i_buffer);
    EXPECT_EQ(x->p_item[0], x->i_buffer + 1);
    EXPECT_EQ(x->p_text, x->i_buffer + 2);
    EXPECT_EQ(Bytes(x->i_buffer, x->i_buffer + 4), text("DITX"));
    Descriptor d2 = raw(0x4e, cat({{0x12}, text("eng"), {0x04, 0x01, 'D', 0x01, 'I', 0x00}}));
    const tabrix_extended_event_dr_t* y = tabrix_DecodeExtendedEventDr(d2.get());
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->i_text_length, 0);
    // The pointer is not null for an empty text, so callers must go by i_text_length.
    EXPECT_EQ(y->p_text, y->i_buffer + 2);
}

TEST(DvbWire, Component) {
    uint8_t stereo[] = {'S', 't', 'e', 'r', 'e', 'o'};
    auto c = record<tabrix_component_dr_t>();
    c->i_stream_content = 0x3;
    c->i_component_type = 0x01;
    c->i_component_tag = 0x02;
    put(c->i_iso_639_code, "eng");
    // The stream content is the low half of byte 0; the high half is reserved and goes out as
    // ones, hence 0xf3.
    EXPECT_TRUE(wire(*c, cat({{0xf3, 0x01, 0x02}, text("eng")})));
    Descriptor bare = raw(0x50, cat({{0xf3, 0x01, 0x02}, text("eng")}));
    const tabrix_component_dr_t* x = tabrix_DecodeComponentDr(bare.get());
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->i_text_length, 0);
    // The text has no length byte: it is whatever follows the six fixed bytes. With nothing there
    // the pointer is null, unlike the empty text of an extended event.
    EXPECT_EQ(x->p_text, nullptr);
    c->i_text_length = 6;
    c->p_text = stereo;
    EXPECT_TRUE(wire(*c, cat({{0xf3, 0x01, 0x02}, text("eng"), text("Stereo")})));
}

TEST(DvbWire, SmallLists) {
    tabrix_stream_identifier_dr_t si{.i_component_tag = 0x07};
    EXPECT_TRUE(wire(si, {0x07}));

    auto ca = record<tabrix_ca_identifier_dr_t>();
    ca->i_number = 2;
    ca->system[0].i_ca_system_id = 256;
    ca->system[1].i_ca_system_id = 6;
    EXPECT_TRUE(wire(*ca, {0x01, 0x00, 0x00, 0x06}));

    auto content = record<tabrix_content_dr_t>();
    content->i_contents_number = 2;
    content->content[0] = {0x10, 0x00};
    content->content[1] = {0x23, 0x45};
    EXPECT_TRUE(wire(*content, {0x10, 0x00, 0x23, 0x45}));
    auto no_content = record<tabrix_content_dr_t>();
    EXPECT_TRUE(wire(*no_content, {}));

    auto pr = record<tabrix_parental_rating_dr_t>();
    pr->i_ratings_number = 2;
    // The country code is one 24-bit number with its first letter on top: 'F', 'R', 'A' are 0x46,
    // 0x52, 0x41.
    pr->rating[0] = {0x465241, 0x05};
    pr->rating[1] = {0x444555, 0x0c};
    EXPECT_TRUE(wire(*pr, cat({text("FRA"), {0x05}, text("DEU"), {0x0c}})));

    auto tt = record<tabrix_teletext_dr_t>();
    tt->i_pages_number = 2;
    // Type and magazine share a byte, five bits and three: 2 and 1 give 2 * 8 + 1 = 0x11, and 5
    // and 7 give 0x2f.
    tt->page[0] = {{'f', 'r', 'a'}, 2, 1, 0x00};
    tt->page[1] = {{'e', 'n', 'g'}, 5, 7, 0x88};
    EXPECT_TRUE(wire(*tt, cat({text("fra"), {0x11, 0x00}, text("eng"), {0x2f, 0x88}})));

    auto lto = record<tabrix_local_time_offset_dr_t>();
    lto->i_local_time_offsets_number = 2;
    // The two numbers after the code share a byte in which bit 1 is a reserved one: 1 and 1 give
    // 0x07, 0 and 0 give 0x02. The time is a 40-bit value sent as five bytes, which brings an
    // entry to 3 + 1 + 2 + 5 + 2 = 13 bytes.
    lto->local_time_offset[0] = {{'F', 'R', 'A'}, 1, 1, 0x0100, 0xe77d010000ull, 0x0200};
    lto->local_time_offset[1] = {{'E', 'S', 'P'}, 0, 0, 0x0130, 0x0000235959ull, 0x0000};
    EXPECT_TRUE(wire(*lto, cat({text("FRA"), {0x07, 0x01, 0x00, 0xe7, 0x7d, 0x01, 0x00, 0x00, 0x02, 0x00},
                                 text("ESP"), {0x02, 0x01, 0x30, 0x00, 0x00, 0x23, 0x59, 0x59, 0x00, 0x00}})));
    auto no_lto = record<tabrix_local_time_offset_dr_t>();
    EXPECT_TRUE(wire(*no_lto, {}));

    auto sub = record<tabrix_subtitling_dr_t>();
    sub->i_subtitles_number = 1;
    // An entry is eight bytes: the language, a type byte and two 16-bit page ids.
    sub->subtitle[0] = {{'e', 'n', 'g'}, 0x10, 0x0100, 0x00ff};
    EXPECT_TRUE(wire(*sub, cat({text("eng"), {0x10, 0x01, 0x00, 0x00, 0xff}})));
}

// ------------------------------------------------------------ length rules

struct Rule {
    uint8_t tag;
    // Returns void* so that decoders of different record types fit in one list. The tests need
    // only the address, to compare it with null, p_decoded or an earlier result.
    std::function<void*(tabrix_descriptor_t*)> decode;
    // Whether a payload of that many zero bytes is accepted.
    std::function<bool(unsigned)> accepts;
};

template <class R>
Rule rule(std::function<bool(unsigned)> accepts) {
    return {Codec<R>::tag, [](tabrix_descriptor_t* d) -> void* { return Codec<R>::decode(d); }, accepts};
}

// The table holds for zero-filled payloads only, since a non-zero length or type byte inside a
// payload can change what is accepted; PayloadRules covers those.
std::vector<Rule> rules() {
    auto any = [](unsigned) { return true; };
    // The inner lambda copies n because it outlives this call inside a Rule.
    auto at_least = [](unsigned n) { return [n](unsigned l) { return l >= n; }; };
    // Both bounds are included. Zero is a multiple of any k, so lo decides whether an empty list
    // is accepted: 0 lets it through, k refuses it.
    auto multiple = [](unsigned k, unsigned lo, unsigned hi) {
        return [=](unsigned l) { return l % k == 0 && l >= lo && l <= hi; };
    };
    // Some minimums are looser than the full layout. The terrestrial decoder needs 7 bytes and not
    // the 4 reserved ones after them, and the CA and local time decoders accept lengths that are
    // no whole number of entries. Country availability wants one flag byte plus whole codes, so 1,
    // 4, 7 and so on.
    return {
        rule<tabrix_network_name_dr_t>(any),
        rule<tabrix_service_list_dr_t>(multiple(3, 3, 255)),
        rule<tabrix_stuffing_dr_t>(any),
        rule<tabrix_sat_deliv_sys_dr_t>(at_least(11)),
        rule<tabrix_cable_deliv_sys_dr_t>(at_least(11)),
        // zero bytes: services of id 0 without lines, two bytes each
        rule<tabrix_vbi_dr_t>(multiple(2, 0, 255)),
        rule<tabrix_bouquet_name_dr_t>(any),
        rule<tabrix_service_dr_t>(at_least(3)),
        rule<tabrix_country_availability_dr_t>([](unsigned l) { return l % 3 == 1; }),
        // zero bytes: an ordinary linkage type
        rule<tabrix_linkage_dr_t>(at_least(7)),
        rule<tabrix_nvod_ref_dr_t>(multiple(6, 6, 252)),
        rule<tabrix_tshifted_service_dr_t>(at_least(2)),
        // zero bytes: empty name and text
        rule<tabrix_short_event_dr_t>(at_least(5)),
        rule<tabrix_extended_event_dr_t>(at_least(6)),
        rule<tabrix_tshifted_event_dr_t>(at_least(4)),
        rule<tabrix_component_dr_t>(at_least(6)),
        rule<tabrix_stream_identifier_dr_t>(at_least(1)),
        rule<tabrix_ca_identifier_dr_t>(at_least(1)),
        rule<tabrix_content_dr_t>(multiple(2, 0, 255)),
        rule<tabrix_parental_rating_dr_t>(multiple(4, 0, 255)),
        rule<tabrix_teletext_dr_t>(multiple(5, 5, 255)),
        rule<tabrix_local_time_offset_dr_t>(any),
        rule<tabrix_subtitling_dr_t>(multiple(8, 8, 248)),
        rule<tabrix_terr_deliv_sys_dr_t>(at_least(7)),
    };
}

// Every length from 0 to 255 under every tag: accepted exactly where the
// rule says; a refused descriptor keeps no decoded form, so a later call
// tries again.
TEST(DvbRules, LengthRules) {
    for (const Rule& r : rules()) {
        for (unsigned len = 0; len <= 255; ++len) {
            Descriptor d = raw(r.tag, Bytes(len, 0));
            void* x = r.decode(d.get());
            EXPECT_EQ(x != nullptr, r.accepts(len)) << "tag " << +r.tag << " length " << len;
            // One comparison covers both outcomes: the cached record when accepted, null when
            // refused.
            EXPECT_EQ(d->p_decoded, x);
            EXPECT_EQ(r.decode(d.get()), x);
        }
    }
}

// Null, another tag: null, and the descriptor stays undecoded. A second
// decode returns the cached record without reading the payload again.
TEST(DvbRules, TagCheckAndCache) {
    for (const Rule& r : rules()) {
        // The plus turns the 8-bit tag into an int, so the trace shows a number and not a
        // character.
        SCOPED_TRACE(+r.tag);
        EXPECT_EQ(r.decode(nullptr), nullptr);
        // Picks a length this decoder accepts, so that a refusal below can come only from the tag.
        // Most take 11; lists of 2, 3, 4 or 6-byte entries take 12; country availability (40 % 3 =
        // 1), teletext (5 * 8) and subtitling (8 * 5) need 40.
        const unsigned len = r.accepts(11) ? 11 : r.accepts(12) ? 12 : 40;
        ASSERT_TRUE(r.accepts(len));
        // The next tag catches a check that is off by one. The casts give the list a single
        // element type, as r.tag + 1 is an int.
        for (uint8_t other : {uint8_t(r.tag + 1), uint8_t(0x0a), uint8_t(0x46)}) {
            if (r.tag == 0x56 && other == 0x46) continue;  // the VBI teletext tag
            Descriptor d = raw(other, Bytes(len, 0));
            EXPECT_EQ(r.decode(d.get()), nullptr) << +other;
            EXPECT_EQ(d->p_decoded, nullptr);
        }
        Descriptor d = raw(r.tag, Bytes(len, 0));
        void* first = r.decode(d.get());
        ASSERT_NE(first, nullptr);
        // Parsing again would often give another result: in a short event the name length would
        // now be 255 and the decode would be refused.
        for (unsigned i = 0; i < len; ++i) d->p_data[i] = 0xff;
        EXPECT_EQ(r.decode(d.get()), first);
    }
    // The teletext decoder takes the VBI teletext tag too.
    Descriptor vbi_teletext = raw(0x46, {'d', 'e', 'u', 0x09, 0x50});
    const tabrix_teletext_dr_t* t = tabrix_DecodeTeletextDr(vbi_teletext.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->i_pages_number, 1);
    // 0x09 is 00001 001, type 1 and magazine 1.
    EXPECT_EQ(t->page[0].i_teletext_type, 1);
    EXPECT_EQ(t->page[0].i_teletext_magazine_number, 1);
    EXPECT_EQ(t->page[0].i_teletext_page_number, 0x50);
    // The generators take a writable record because they may lower its count; one page is below
    // the limit of 51, so nothing changes here. The tag read is not kept in the output: 0x46 comes
    // back as 0x56 with the same payload.
    Descriptor back(tabrix_GenTeletextDr(const_cast<tabrix_teletext_dr_t*>(t), false));
    EXPECT_EQ(back->i_tag, 0x56);
    EXPECT_EQ(payload(back.get()), payload(vbi_teletext.get()));
}

// Lengths whose acceptance depends on the payload.
TEST(DvbRules, PayloadRules) {
    struct Case {
        const char* what;
        uint8_t tag;
        Bytes payload;
        bool accepted;
    };
    // The three ids that open a linkage payload. With them the type is byte 6, so hand-over 1 with
    // origin 0 needs 6 + 1 + 1 + 2 + 2 = 12 bytes, and 11 are refused.
    const Bytes ids = {0, 1, 0, 2, 0, 3};
    // Several refusals differ from an accepted payload by one byte. An item loop of 2 holding 01
    // 'D' has no room for the item length, even though the payload goes on after it; the items
    // must fit their loop and not just the payload.
    const Case cases[] = {
        {"linkage 0x08 without byte 7", 0x4a, cat({ids, {0x08}}), false},
        {"linkage 0x08, hand-over 0, origin 1", 0x4a, cat({ids, {0x08, 0x0f}}), true},
        {"linkage 0x08, origin 0, no initial_service_id", 0x4a, cat({ids, {0x08, 0x0e, 0x00}}), false},
        {"linkage 0x08, hand-over 1, origin 1, no network_id", 0x4a, cat({ids, {0x08, 0x1f, 0x00}}), false},
        {"linkage 0x08, hand-over 1, origin 0, 11 bytes", 0x4a, cat({ids, {0x08, 0x1e, 0, 0, 0}}), false},
        {"linkage 0x08, hand-over 1, origin 0, 12 bytes", 0x4a, cat({ids, {0x08, 0x1e, 0, 0, 0, 0}}), true},
        {"linkage 0x0d, 9 bytes", 0x4a, cat({ids, {0x0d, 0, 0}}), false},
        {"linkage 0x0d, 10 bytes", 0x4a, cat({ids, {0x0d, 0, 0, 0}}), true},
        {"linkage, ordinary, 255 bytes", 0x4a, cat({ids, {0x01}, Bytes(248, 0x55)}), true},
        {"linkage 0x0d, 255 bytes", 0x4a, cat({ids, {0x0d, 0, 0, 0}, Bytes(245, 0x55)}), true},
        {"short event, name to the end", 0x4d, {'e', 'n', 'g', 0x02, 'H', 'i'}, false},
        {"short event, name leaves the text length", 0x4d, {'e', 'n', 'g', 0x01, 'H', 0x00}, true},
        {"short event, text past the end", 0x4d, {'e', 'n', 'g', 0x01, 'H', 0x02, 'T'}, false},
        {"short event, bytes after the text", 0x4d, {'e', 'n', 'g', 0x00, 0x01, 'T', 0xff}, true},
        {"extended event, items past the payload", 0x4e, {0x00, 'e', 'n', 'g', 0x04, 0x00, 0x00}, false},
        {"extended event, items leave no text length", 0x4e, {0x00, 'e', 'n', 'g', 0x02, 0x00, 0x00}, false},
        {"extended event, item past its loop", 0x4e, {0x00, 'e', 'n', 'g', 0x02, 0x01, 'D', 0x00, 0x00}, false},
        {"extended event, item text past its loop", 0x4e, {0x00, 'e', 'n', 'g', 0x03, 0x01, 'D', 0x01, 'I', 0x00}, false},
        {"extended event, one whole item", 0x4e, {0x00, 'e', 'n', 'g', 0x04, 0x01, 'D', 0x01, 'I', 0x00}, true},
        {"extended event, text past the end", 0x4e, {0x00, 'e', 'n', 'g', 0x00, 0x02, 'T'}, false},
        {"VBI, service past the end", 0x45, {0x01, 0x03, 0xff, 0xff}, false},
        {"VBI, one byte left", 0x45, {0x01, 0x01, 0xff, 0x02}, false},
        {"teletext 0x46 of 6 bytes", 0x46, Bytes(6, 0), false},
    };
    for (const Case& c : cases) {
        Descriptor d = raw(c.tag, c.payload);
        void* x = nullptr;
        for (const Rule& r : rules())
            if (r.tag == c.tag || (c.tag == 0x46 && r.tag == 0x56)) x = r.decode(d.get());
        // Only acceptance is compared here; the decoded values are checked in the DvbWire tests.
        EXPECT_EQ(x != nullptr, c.accepted) << c.what;
    }
}

}  // namespace
}  // namespace tabrix::test::dvb
