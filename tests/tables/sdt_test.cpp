// SDT: the generator and its fit rules, the round trip through packets on a
// demultiplexed PID, gathering under the demultiplexer, and bad bodies.
#include <gtest/gtest.h>

#include "support/si.h"

using namespace tabrix::test;

namespace {

// A service entry on the wire; loop_length < 0 takes the descriptors' size.
Bytes service_entry(uint16_t id, const Bytes& descriptors, int loop_length = -1) {
    const size_t len = loop_length < 0 ? descriptors.size() : size_t(loop_length);
    return cat({{uint8_t(id >> 8), uint8_t(id), 0xfd, uint8_t(0x80 | (len >> 8)), uint8_t(len)}, descriptors});
}

Bytes sdt_body(uint16_t onid, std::initializer_list<Bytes> parts) {
    Bytes b{uint8_t(onid >> 8), uint8_t(onid), 0xff};
    for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

tabrix_psi_section_t* sdt_section(const Bytes& body, uint8_t number = 0, uint8_t last = 0, uint8_t version = 1,
                                  uint16_t ts_id = 1, uint8_t table_id = 0x42) {
    return build_section({.table_id = table_id, .extension = ts_id, .version = version, .number = number,
                          .last_number = last, .private_indicator = true},
                         body);
}

// A table whose services carry descriptors of the given body sizes.
SdtPtr table_of(const std::vector<std::vector<size_t>>& services, uint16_t ts_id = 1) {
    SdtPtr t(tabrix_sdt_new(0x42, ts_id, 3, true, 0x2222));
    for (size_t i = 0; i < services.size(); ++i) {
        tabrix_sdt_service_t* s =
            tabrix_sdt_service_add(t.get(), uint16_t(100 + i), i % 2 == 0, i % 3 == 0, uint8_t(i % 8), i % 2 == 1);
        for (size_t n : services[i]) {
            const Bytes d = descriptor_bytes(0x48, n, uint8_t(i));
            tabrix_sdt_service_descriptor_add(s, d[0], d[1], d.data() + 2);
        }
    }
    return t;
}

// Decodes one section of a list on its own.
SdtPtr decode_alone(tabrix_psi_section_t* s) {
    SdtPtr t(tabrix_sdt_new(0x42, 0, 0, true, 0));
    tabrix_psi_section_t* next = s->p_next;
    s->p_next = nullptr;
    tabrix_sdt_sections_decode(t.get(), s);
    s->p_next = next;
    return t;
}

void plant_poison(tabrix_psi_section_t* s) {
    // What lies past the payload would read as services with descriptors.
    for (uint8_t* p = s->p_payload_end; p < s->p_data + 64 + 3 + s->i_length; ++p) *p = 0x99;
}

TEST(SdtGenerate, EmptyTableAndEntryLayout) {
    Handle h;
    // i_table_id is not consulted: an SDT other is written as an actual one.
    for (uint8_t table_id : {0x42, 0x46}) {
        tabrix_sdt_t t;
        tabrix_sdt_init(&t, table_id, 0x1234, 5, true, 0xabcd);
        Sections s(tabrix_sdt_sections_generate(h, &t));
        ASSERT_EQ(section_count(s.get()), 1u);
        EXPECT_EQ(s->i_length, 12);
        EXPECT_EQ(section_bytes(s.get()).size(), 15u);
        const Bytes b = section_bytes(s.get());
        EXPECT_EQ(Bytes(b.begin(), b.begin() + 11),
                  (Bytes{0x42, 0xF0, 0x0C, 0x12, 0x34, 0xCB, 0x00, 0x00, 0xab, 0xcd, 0xff}));
        EXPECT_TRUE(tabrix_ValidPSISection(s.get()));
    }
    SdtPtr t(tabrix_sdt_new(0x42, 1, 0, false, 2));
    tabrix_sdt_service_t* svc = tabrix_sdt_service_add(t.get(), 0x0102, true, false, 3, true);
    const uint8_t body[] = {1, 2, 3};
    tabrix_sdt_service_descriptor_add(svc, 0x48, 3, body);
    tabrix_sdt_service_add(t.get(), 0x0304, false, true, 7, false);
    Sections s(tabrix_sdt_sections_generate(h, t.get()));
    const Bytes b = section_bytes(s.get());
    EXPECT_EQ(Bytes(b.begin() + 11, b.end() - 4),
              (Bytes{0x01, 0x02, 0xFE, 0x70, 0x05, 0x48, 0x03, 1, 2, 3, 0x03, 0x04, 0xFD, 0xE0, 0x00}));
    EXPECT_EQ(b[5], 0xC0);  // version 0, not current
    EXPECT_FALSE(h.saw("error"));
}

// Which services each generated section holds, and what is reported.
TEST(SdtGenerate, FitRules) {
    struct Case {
        const char* what;
        std::vector<std::vector<size_t>> services;  // descriptor body sizes
        std::vector<std::vector<int>> sections;     // services per section
        std::vector<size_t> kept;                   // descriptors decoded per service
        size_t errors;
    };
    std::vector<Case> cases = {
        {"all in one", {{10, 20}, {}, {30}}, {{0, 1, 2}}, {2, 0, 1}, 0},
        {"the walk stops before a descriptor", {{255, 255, 255}, {100, 200, 50}}, {{0}, {1}}, {3, 3}, 0},
        // Only the last descriptor passes the end of the section: the service
        // still moves whole to a new section.
        {"the last descriptor does not fit", {{255, 255, 255}, {100, 200}}, {{0}, {1}}, {3, 2}, 0},
        {"a section filled to its last byte", {{255, 255, 255, 231}, {}}, {{0}, {1}}, {4, 0}, 0},
        {"too big for any section, first", {{255, 255, 255, 255, 255}}, {{0}}, {3}, 1},
        {"too big for any section, not first", {{10}, {255, 255, 255, 255, 255}}, {{0, 1}}, {1, 3}, 1},
    };
    Case many{"many services", {}, {}, {}, 0};
    for (int i = 0; i < 100; ++i) {
        many.services.push_back({40, 20});  // 69 bytes each: 14 to a section
        many.kept.push_back(2);
        if (i % 14 == 0) many.sections.emplace_back();
        many.sections.back().push_back(i);
    }
    cases.push_back(many);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Handle h;
        SdtPtr t = table_of(c.services);
        Sections s(tabrix_sdt_sections_generate(h, t.get()));
        ASSERT_EQ(section_count(s.get()), c.sections.size());
        std::vector<size_t> kept;
        size_t number = 0;
        for (tabrix_psi_section_t* p = s.get(); p; p = p->p_next, ++number) {
            EXPECT_LE(section_bytes(p).size(), 1024u);
            EXPECT_TRUE(tabrix_ValidPSISection(p));
            EXPECT_EQ(p->i_number, number);
            EXPECT_EQ(p->i_last_number, c.sections.size() - 1);
            EXPECT_EQ(p->p_data[7], c.sections.size() - 1);
            std::vector<int> ids;
            SdtPtr one = decode_alone(p);
            for (auto* svc = one->p_first_service; svc; svc = svc->p_next) {
                ids.push_back(svc->i_service_id - 100);
                kept.push_back(tags(svc->p_first_descriptor).size());
            }
            EXPECT_EQ(ids, c.sections[number]) << "section " << number;
        }
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(h.count("derozavid debug (SDT generator): create a new section to carry more Service descriptors"),
                  c.sections.size() - 1);
        EXPECT_EQ(h.count("derozavid error (SDT generator): unable to carry all the descriptors"), c.errors);
    }
}

TEST(SdtGenerate, MoreThan256SectionsIsRefused) {
    Handle h;
    SdtPtr t(tabrix_sdt_new(0x42, 1, 0, true, 1));
    for (int i = 0; i < 257 * 4; ++i) {
        tabrix_sdt_service_t* s = tabrix_sdt_service_add(t.get(), uint16_t(i), false, false, 0, false);
        const Bytes d = descriptor_bytes(0x48, 240, 0);
        tabrix_sdt_service_descriptor_add(s, d[0], d[1], d.data() + 2);
    }
    EXPECT_EQ(tabrix_sdt_sections_generate(h, t.get()), nullptr);
    EXPECT_TRUE(h.saw("derozavid error (SDT generator): the table needs more than 256 sections"));
}

// Generated sections of two SDTs, interleaved on one PID with sections
// nobody decodes, come back from packets equal to what was generated.
TEST(SdtRoundTrip, ThroughPacketsOnOneDemultiplexedPid) {
    Handle gen;
    std::vector<std::vector<size_t>> services;
    for (int i = 0; i < 40; ++i) services.push_back({size_t(i % 7) * 9, 30, size_t(i)});
    SdtPtr actual = table_of(services, 0x0101);
    SdtPtr other = table_of({{5}, {}, {200, 1}}, 0x0202);
    other->i_table_id = 0x46;
    Sections a(tabrix_sdt_sections_generate(gen, actual.get()));
    Sections o(tabrix_sdt_sections_generate(gen, other.get()));
    ASSERT_GT(section_count(a.get()), 2u);
    // The generator writes 0x42; the other one is put under 0x46 here.
    o->i_table_id = 0x46;
    tabrix_BuildPSISection(nullptr, o.get());

    // The last section of the actual SDT first, then a section of another
    // table, the other SDT and the rest of the actual one.
    std::vector<tabrix_psi_section_t*> all;
    for (tabrix_psi_section_t* p = a.get(); p; p = p->p_next) all.push_back(p);
    Sections stray(build_section({.table_id = 0x4e, .extension = 9}, {1, 2, 3}));
    std::vector<tabrix_psi_section_t*> order{all.back(), stray.get(), o.get()};
    order.insert(order.end(), all.begin(), all.end() - 1);
    tabrix_packetizer_t pz;
    tabrix_packetizer_init(&pz, 0x11);
    Bytes ts;
    for (tabrix_psi_section_t* s : order) {
        tabrix_psi_section_t single = *s;
        single.p_next = nullptr;
        const Bytes p = packetize(pz, &single);
        ts.insert(ts.end(), p.begin(), p.end());
    }
    SiDemux d;
    push_all(d, ts);
    ASSERT_EQ(d.sdts.size(), 2u);
    EXPECT_EQ(facts_of(*d.sdts[0]), facts_of(*other));
    EXPECT_EQ(descriptor_wire(*d.sdts[0]), descriptor_wire(*other));
    EXPECT_EQ(facts_of(*d.sdts[1]), facts_of(*actual));
    EXPECT_EQ(descriptor_wire(*d.sdts[1]), descriptor_wire(*actual));
    EXPECT_EQ(d.asked, (std::vector<uint32_t>{0x420101, 0x4e0009, 0x460202}));
}

TEST(SdtGather, DeliveredOnceThenIgnored) {
    SiDemux d;
    tabrix_Demux(d, sdt_section(sdt_body(7, {service_entry(1, {})})));
    ASSERT_EQ(d.sdts.size(), 1u);
    EXPECT_EQ(d.sdts[0]->i_network_id, 7);
    d.h.clear();
    tabrix_Demux(d, sdt_section(sdt_body(7, {service_entry(1, {})})));
    EXPECT_EQ(d.sdts.size(), 1u);
    EXPECT_TRUE(d.h.saw("derozavid debug (SDT decoder): ignoring already decoded section 0"));
    // A new version is delivered again; so is the old current_next toggled.
    tabrix_Demux(d, sdt_section(sdt_body(7, {}), 0, 0, 2));
    ASSERT_EQ(d.sdts.size(), 2u);
    EXPECT_EQ(d.sdts[1]->i_version, 2);
}

// A header field that changes while a table is collected restarts the
// collection with the section that differs.
TEST(SdtGather, KeyFieldsRestartCollection) {
    struct Case {
        SectionSpec second;
        const char* message;
    } cases[] = {
        {{.table_id = 0x42, .extension = 5, .version = 1, .number = 1, .last_number = 1},
         "derozavid error (SDT decoder): 'transport_stream_id' differs whereas no TS discontinuity has occured"},
        {{.table_id = 0x42, .extension = 1, .version = 2, .number = 1, .last_number = 1},
         "derozavid error (SDT decoder): 'version_number' differs whereas no discontinuity has occured"},
        {{.table_id = 0x42, .extension = 1, .version = 1, .number = 1, .last_number = 2},
         "derozavid error (SDT decoder): 'last_section_number' differs whereas no discontinuity has occured"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SiDemux d;
        ASSERT_TRUE(tabrix_sdt_attach(d, 0x42, 1, [](void* p, tabrix_sdt_t* t) {
            static_cast<SiDemux*>(p)->sdts.emplace_back(t);
        }, &d));
        tabrix_decoder_t* rec = tabrix_demuxGetSubDec(d.demux(), 0x42, 1)->p_decoder;
        tabrix_sdt_sections_gather(d, rec, sdt_section(sdt_body(1, {service_entry(10, {})}), 0, 1));
        SectionSpec header = c.second;
        header.private_indicator = true;
        tabrix_sdt_sections_gather(d, rec, build_section(header, sdt_body(2, {service_entry(11, {})})));
        EXPECT_TRUE(d.h.saw(c.message));
        EXPECT_TRUE(d.sdts.empty());
        // Section 0 of the new table completes it (but for the table of three
        // sections): the old section 0 is gone.
        header.number = 0;
        tabrix_sdt_sections_gather(d, rec, build_section(header, sdt_body(2, {service_entry(12, {})})));
        if (header.last_number == 2) {
            EXPECT_TRUE(d.sdts.empty());
            continue;
        }
        ASSERT_EQ(d.sdts.size(), 1u);
        EXPECT_EQ(d.sdts[0]->p_first_service->i_service_id, 12);
        EXPECT_EQ(d.sdts[0]->p_first_service->p_next->i_service_id, 11);
        EXPECT_EQ(d.sdts[0]->p_first_service->p_next->p_next, nullptr);
    }
}

TEST(SdtGather, TableIdsAccepted) {
    SiDemux d;
    ASSERT_TRUE(tabrix_sdt_attach(d, 0x42, 1, [](void* p, tabrix_sdt_t* t) {
        static_cast<SiDemux*>(p)->sdts.emplace_back(t);
    }, &d));
    tabrix_decoder_t* rec = tabrix_demuxGetSubDec(d.demux(), 0x42, 1)->p_decoder;
    tabrix_sdt_sections_gather(d, rec, sdt_section(sdt_body(1, {}), 0, 0, 1, 1, 0x4a));
    EXPECT_TRUE(d.h.saw("derozavid debug (SDT decoder): ignoring section (table_id == 0x4a expected 0x42)"));
    EXPECT_TRUE(d.sdts.empty());
    // The decoder takes actual and other sections alike.
    tabrix_sdt_sections_gather(d, rec, sdt_section(sdt_body(1, {}), 0, 0, 1, 1, 0x46));
    ASSERT_EQ(d.sdts.size(), 1u);
    EXPECT_EQ(d.sdts[0]->i_table_id, 0x46);
    // A long-form table_id without the syntax indicator is refused.
    Sections bad(build_section({.table_id = 0x42, .syntax = false}, {0, 1, 0xff}));
    tabrix_sdt_sections_gather(d, rec, bad.release());
    EXPECT_TRUE(d.h.saw("derozavid error (SDT decoder): invalid section (section_syntax_indicator == 0)"));
}

// The demultiplexer's discontinuity flag restarts the first SDT or BAT that
// gets a section after it, and only that one.
TEST(SdtGather, DiscontinuityOfTheDemultiplexer) {
    Sections s0(sdt_section(sdt_body(1, {service_entry(1, {})}), 0, 1, 1, 1));
    Sections s1(sdt_section(sdt_body(1, {service_entry(2, {})}), 1, 1, 1, 1));
    Sections other(sdt_section(sdt_body(1, {service_entry(3, {})}), 0, 0, 1, 2));
    struct Case {
        const char* what;
        std::vector<const tabrix_psi_section_t*> before, after;  // around the lost packet
        std::vector<int> delivered;                              // ts ids, in order
    } cases[] = {
        {"the collection restarts", {s0.get()}, {s1.get()}, {}},
        {"a section 0 after the restart completes it", {s0.get()}, {s1.get(), s0.get()}, {1}},
        {"another subtable took the flag", {s0.get()}, {other.get(), s1.get()}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SiDemux d;
        tabrix_packetizer_t pz;
        tabrix_packetizer_init(&pz, 0x11);
        auto send = [&](const tabrix_psi_section_t* s) {
            tabrix_psi_section_t copy = *s;
            copy.p_next = nullptr;
            push_all(d, packetize(pz, &copy));
        };
        for (auto* s : c.before) send(s);
        pz.i_continuity_counter = uint8_t((pz.i_continuity_counter + 3) & 0x0f);
        for (auto* s : c.after) send(s);
        EXPECT_TRUE(d.h.saw("TS discontinuity"));
        std::vector<int> got;
        for (auto& t : d.sdts) got.push_back(t->i_extension);
        EXPECT_EQ(got, c.delivered);
    }
}

TEST(SdtAttach, MessagesAndPreconditions) {
    SiDemux d;
    auto cb = [](void*, tabrix_sdt_t* t) { tabrix_sdt_delete(t); };
    EXPECT_TRUE(tabrix_sdt_attach(d, 0x42, 0x0102, cb, nullptr));
    EXPECT_FALSE(tabrix_sdt_attach(d, 0x42, 0x0102, cb, nullptr));
    EXPECT_TRUE(d.h.saw("derozavid error (SDT decoder): Already a decoder for (table_id == 0x42,extension == 0x102)"));
    tabrix_sdt_detach(d, 0x46, 0x0102);
    EXPECT_TRUE(d.h.saw("derozavid error (SDT Decoder): No such SDT decoder (table_id == 0x46,extension == 0x102)"));
    // Detaching while a table is half collected releases it (the
    // sanitizers check it).
    tabrix_Demux(d, sdt_section(sdt_body(1, {service_entry(1, descriptor_bytes(0x48, {1}))}), 0, 1, 0, 0x0102));
    tabrix_sdt_detach(d, 0x42, 0x0102);
    EXPECT_EQ(tabrix_demuxGetSubDec(d.demux(), 0x42, 0x0102), nullptr);

    Handle bare;
    EXPECT_DEATH(tabrix_sdt_attach(bare, 0x42, 1, cb, nullptr), "p_tabrix->p_decoder");
    EXPECT_DEATH(tabrix_sdt_init(nullptr, 0, 0, 0, false, 0), "p_sdt");
    EXPECT_DEATH(
        {
            d.refuse = {0x42};
            tabrix_sdt_attach(d, 0x42, 9, nullptr, nullptr);
            tabrix_Demux(d, sdt_section(sdt_body(1, {}), 0, 0, 0, 9));
        },
        "p_sdt_decoder->pf_sdt_callback");
    tabrix_demux_subdec_t* sub = tabrix_demuxGetSubDec(d.demux(), 0x42, 0x0102);
    EXPECT_EQ(sub, nullptr);
}

TEST(SdtDecode, BadBodies) {
    struct Case {
        const char* what;
        Bytes body;
        nlohmann::json services;  // service_id, descriptor tags
    } cases[] = {
        {"a loop past the section ends it",
         sdt_body(1, {service_entry(1, descriptor_bytes(0x48, {1})), service_entry(2, {}, 200),
                      service_entry(3, {})}),
         {{1, {0x48}}, {2, nlohmann::json::array()}}},
        // The descriptor is skipped; the next entry begins where it ends.
        {"a descriptor past its loop",
         sdt_body(1, {service_entry(1, descriptor_bytes(0x48, {1, 2, 3, 4, 5}), 4), service_entry(2, {})}),
         {{1, nlohmann::json::array()}, {2, nlohmann::json::array()}}},
        {"a descriptor past its loop and the section",
         sdt_body(1, {service_entry(1, descriptor_bytes(0x48, {1, 2, 3, 4, 5}), 6)}),
         {{1, nlohmann::json::array()}}},
        {"fewer than 5 bytes of an entry", sdt_body(1, {service_entry(1, {}), {0, 2, 0xfd, 0x80}}),
         {{1, nlohmann::json::array()}}},
        {"no room for the fixed fields", {0x00}, nlohmann::json::array()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sections s(sdt_section(c.body));
        plant_poison(s.get());
        SdtPtr t(tabrix_sdt_new(0x42, 1, 0, true, 0));
        tabrix_sdt_sections_decode(t.get(), s.get());
        nlohmann::json got = nlohmann::json::array();
        for (auto* svc = t->p_first_service; svc; svc = svc->p_next)
            got.push_back({svc->i_service_id, tags(svc->p_first_descriptor)});
        EXPECT_EQ(got, c.services);
    }
}

// A bad section does not disturb the decoder, nor the other subtables of
// the demultiplexer; a payload that ends before it starts is empty.
TEST(SdtDecode, BadSectionsThroughTheDemultiplexer) {
    SiDemux d;
    Sections list(chain({sdt_section(sdt_body(1, {service_entry(1, {}, 4000)}), 0, 0, 1, 1),
                         sdt_section(sdt_body(2, {service_entry(2, descriptor_bytes(0x48, {9}))}), 0, 0, 1, 2)}));
    push_all(d, packetize(list.get(), 0x11));
    tabrix_psi_section_t* tiny = sdt_section({}, 0, 0, 1, 3);
    tiny->p_payload_end = tiny->p_payload_start - 1;
    tabrix_Demux(d, tiny);
    ASSERT_EQ(d.sdts.size(), 3u);
    EXPECT_EQ(facts_of(*d.sdts[0])["services"], R"([{"service_id":1,"eit_schedule":0,"eit_present_following":1,
        "running_status":4,"free_ca_mode":0,"descriptors":[]}])"_json);
    EXPECT_EQ(tags(d.sdts[1]->p_first_service->p_first_descriptor), std::vector<int>{0x48});
    EXPECT_EQ(d.sdts[2]->i_network_id, 0);
    EXPECT_EQ(d.sdts[2]->p_first_service, nullptr);
}

}  // namespace
