// Real captures: every EIT, TDT, TOT and splice information table that the
// facts of a stream list is delivered by the decoders under a
// demultiplexer, with the content the facts give.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <tuple>

#include "support/eit_tot_sis.h"

using namespace tabrix::test;
using nlohmann::json;

namespace {

bool ours(const json& t) {
    const std::string name = t["table"];
    return name == "EIT" || name == "TDT" || name == "TOT" || name == "splice_information_table";
}

std::string text_or_empty(const json& v) { return v.is_null() ? std::string() : v.get<std::string>(); }

void expect_eit(const json& f, const tabrix_eit_t& t, bool first_section_known) {
    EXPECT_EQ(t.i_table_id, f["table_id"].get<int>());
    EXPECT_EQ(t.i_extension, f["service_id"].get<int>());
    EXPECT_EQ(t.i_version, f["version"].get<int>());
    EXPECT_EQ(t.b_current_next, f["current_next"].get<int>() == 1);
    EXPECT_EQ(t.i_ts_id, f["transport_stream_id"].get<int>());
    EXPECT_EQ(t.i_network_id, f["original_network_id"].get<int>());
    EXPECT_EQ(t.i_last_table_id, f["last_table_id"].get<int>());
    if (first_section_known) {
        EXPECT_EQ(t.i_segment_last_section_number, f["segment_last_section_numbers"][0].get<int>());
    }
    std::vector<const tabrix_eit_event_t*> events;
    for (const tabrix_eit_event_t* e = t.p_first_event; e; e = e->p_next) events.push_back(e);
    ASSERT_EQ(events.size(), f["events"].size());
    for (size_t i = 0; i < events.size(); ++i) {
        const json& fe = f["events"][i];
        const tabrix_eit_event_t& e = *events[i];
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(e.i_event_id, fe["event_id"].get<int>());
        EXPECT_EQ(dvb_time(e.i_start_time), text_or_empty(fe["start_time"]));
        EXPECT_EQ(bcd_duration(e.i_duration), fe["duration"].get<std::string>());
        EXPECT_EQ(e.i_running_status, fe["running_status"].get<int>());
        EXPECT_EQ(e.b_free_ca, fe["free_ca_mode"].get<int>() == 1);
        EXPECT_EQ(tags(e.p_first_descriptor), fe["descriptors"].get<std::vector<int>>());
    }
}

void expect_tot(const json& f, const tabrix_tot_t& t) {
    EXPECT_EQ(t.i_table_id, f["table_id"].get<int>());
    EXPECT_EQ(dvb_time(t.i_utc_time), f["utc_time"].get<std::string>());
    const std::vector<int> want = f.contains("descriptors") ? f["descriptors"].get<std::vector<int>>() : std::vector<int>{};
    EXPECT_EQ(tags(t.p_first_descriptor), want);
}

void expect_sis(const json& f, const tabrix_sis_t& t) {
    EXPECT_EQ(t.i_table_id, 0xfc);
    EXPECT_EQ(t.i_protocol_version, f["protocol_version"].get<int>());
    EXPECT_EQ(t.i_pts_adjustment, f["pts_adjustment"].get<uint64_t>());
    EXPECT_EQ(t.i_splice_command_length, f["splice_command_length"].get<int>());
    EXPECT_EQ(t.i_splice_command_type, f["splice_command_type"].get<int>());
    EXPECT_FALSE(t.b_encrypted_packet);
    EXPECT_EQ(tags(t.p_first_descriptor), f["descriptors"].get<std::vector<int>>());
}

// One delivery of the rig, in arrival order.
struct Delivery {
    char kind;  // 'E', 'T' (TDT or TOT), 'S'
    size_t index;
};

std::vector<Delivery> deliveries(const DemuxRig& rig) {
    std::vector<Delivery> out;
    size_t e = 0, t = 0, s = 0;
    for (uint8_t id : rig.order) {
        if (id >= 0x4e && id <= 0x6f)
            out.push_back({'E', e++});
        else if (id == 0x70 || id == 0x73)
            out.push_back({'T', t++});
        else
            out.push_back({'S', s++});
    }
    return out;
}

char kind_of(const json& f) {
    const std::string name = f["table"];
    if (name == "EIT") return 'E';
    if (name == "splice_information_table") return 'S';
    return 'T';
}

}  // namespace

TEST(EitTotSisStreams, EveryListedTableDecodesToItsFacts) {
    size_t streams = 0;
    bool gapped_schedule = false;
    for (const std::string& name : stream_names()) {
        const json facts = load_facts(name);
        std::map<int, std::vector<json>> by_pid;
        for (const json& t : facts["tables"])
            if (ours(t) && !t["pid"].is_null()) by_pid[t["pid"].get<int>()].push_back(t);
        if (by_pid.empty()) continue;
        ++streams;
        const bool raw = facts["reference"]["sections_file_kind"] == "raw capture";
        const Bytes ts = read_file(stream_path(name + ".ts"));

        for (const auto& [pid, listed] : by_pid) {
            SCOPED_TRACE(name + " PID " + std::to_string(pid));
            DemuxRig rig(true, TABRIX_MSG_ERROR);
            push_pid(rig.h, ts, uint16_t(pid));
            EXPECT_FALSE(rig.h.saw("Bad CRC_32"));
            const std::vector<Delivery> got = deliveries(rig);

            if (!raw) {
                // Each table once, in the order the facts list them.
                ASSERT_EQ(got.size(), listed.size());
                for (size_t i = 0; i < listed.size(); ++i) {
                    SCOPED_TRACE("table " + std::to_string(i));
                    const json& f = listed[i];
                    ASSERT_EQ(got[i].kind, kind_of(f));
                    if (got[i].kind == 'E')
                        expect_eit(f, *rig.eits[got[i].index], true);
                    else if (got[i].kind == 'T')
                        expect_tot(f, *rig.tots[got[i].index]);
                    else
                        expect_sis(f, *rig.siss[got[i].index]);
                }
                continue;
            }

            // A raw capture repeats its sections: the first delivery of each
            // (table_id, service_id, version) is compared.
            std::map<std::tuple<int, int, int>, const tabrix_eit_t*> first;
            for (const Eit& e : rig.eits)
                first.emplace(std::make_tuple(int(e->i_table_id), int(e->i_extension), int(e->i_version)), e.get());
            for (const json& f : listed) {
                ASSERT_EQ(kind_of(f), 'E');
                const auto key = std::make_tuple(f["table_id"].get<int>(), f["service_id"].get<int>(),
                                                 f["version"].get<int>());
                SCOPED_TRACE("EIT table_id " + std::to_string(std::get<0>(key)) + " service " +
                             std::to_string(std::get<1>(key)) + " version " + std::to_string(std::get<2>(key)));
                auto it = first.find(key);
                ASSERT_NE(it, first.end()) << "not delivered";
                expect_eit(f, *it->second, false);
                if (!f["complete"].get<bool>()) gapped_schedule = true;
                first.erase(it);
            }
            // Nothing else is delivered but the versions the notes name as
            // missing from the reference ("0x50/259/v24").
            std::set<std::tuple<int, int, int>> unlisted;
            if (facts.contains("notes")) {
                const std::regex version_ref("0x([0-9a-fA-F]+)/([0-9]+)/v([0-9]+)");
                for (const json& note : facts["notes"]) {
                    const std::string text = note.get<std::string>();
                    for (std::sregex_iterator m(text.begin(), text.end(), version_ref), end; m != end; ++m)
                        unlisted.emplace(std::stoi((*m)[1].str(), nullptr, 16), std::stoi((*m)[2].str()),
                                         std::stoi((*m)[3].str()));
                }
            }
            for (const auto& [key, table] : first)
                EXPECT_TRUE(unlisted.count(key)) << "unlisted EIT delivered: table_id " << std::get<0>(key)
                                                 << " service " << std::get<1>(key) << " version "
                                                 << std::get<2>(key);
        }
    }
    EXPECT_GT(streams, 0u);
    // dvb-eit-czech-raw: schedules whose section numbers have gaps.
    EXPECT_TRUE(gapped_schedule);
}

namespace {

// Everything an event carries on the wire, as bytes.
Bytes event_bytes(const tabrix_eit_t& t) {
    Bytes out;
    for (const tabrix_eit_event_t* e = t.p_first_event; e; e = e->p_next) {
        out.insert(out.end(), {uint8_t(e->i_event_id >> 8), uint8_t(e->i_event_id)});
        for (int k = 4; k >= 0; --k) out.push_back(uint8_t(e->i_start_time >> (8 * k)));
        for (int k = 2; k >= 0; --k) out.push_back(uint8_t(e->i_duration >> (8 * k)));
        out.push_back(uint8_t(e->i_running_status << 1 | e->b_free_ca));
        const Bytes d = descriptor_list_bytes(e->p_first_descriptor);
        out.insert(out.end(), d.begin(), d.end());
    }
    return out;
}

}  // namespace

TEST(EitTotSisStreams, RealTablesRegenerateToTheSameContent) {
    for (const std::string& name : stream_names()) {
        std::set<int> pids;
        const json facts = load_facts(name);
        for (const json& t : facts["tables"])
            if (ours(t) && !t["pid"].is_null() && t["table"] != "splice_information_table") pids.insert(t["pid"].get<int>());
        if (pids.empty()) continue;
        const Bytes ts = read_file(stream_path(name + ".ts"));
        for (int pid : pids) {
            SCOPED_TRACE(name + " PID " + std::to_string(pid));
            DemuxRig rig(true, TABRIX_MSG_ERROR);
            push_pid(rig.h, ts, uint16_t(pid));
            DemuxRig again(true, TABRIX_MSG_ERROR);
            for (const Eit& e : rig.eits) {
                Sections s(tabrix_eit_sections_generate(again.h, e.get(), e->i_table_id));
                again.push(s.get());
            }
            for (const Tot& t : rig.tots) {
                Sections s(tabrix_tot_sections_generate(again.h, t.get()));
                again.push(s.get());
            }
            EXPECT_TRUE(again.h.messages.empty()) << again.h.messages[0].text;
            ASSERT_EQ(again.eits.size(), rig.eits.size());
            for (size_t i = 0; i < rig.eits.size(); ++i) {
                EXPECT_EQ(again.eits[i]->i_extension, rig.eits[i]->i_extension);
                EXPECT_EQ(again.eits[i]->i_version, rig.eits[i]->i_version);
                EXPECT_EQ(event_bytes(*again.eits[i]), event_bytes(*rig.eits[i]));
            }
            ASSERT_EQ(again.tots.size(), rig.tots.size());
            for (size_t i = 0; i < rig.tots.size(); ++i) {
                EXPECT_EQ(again.tots[i]->i_table_id, rig.tots[i]->i_table_id);
                EXPECT_EQ(again.tots[i]->i_utc_time, rig.tots[i]->i_utc_time);
                EXPECT_EQ(descriptor_list_bytes(again.tots[i]->p_first_descriptor),
                          descriptor_list_bytes(rig.tots[i]->p_first_descriptor));
            }
        }
    }
}

namespace {

using Version = std::tuple<int, int, int>;  // table_id, service_id, version

std::map<Version, std::vector<const tabrix_eit_t*>> by_version(const DemuxRig& rig) {
    std::map<Version, std::vector<const tabrix_eit_t*>> out;
    for (const Eit& e : rig.eits)
        out[{e->i_table_id, e->i_extension, e->i_version}].push_back(e.get());
    return out;
}

}  // namespace

// Sections lost in the first pass of a carousel come back in the second:
// every version is then delivered with every event of the intact
// carousel, a version delivered with sections missing once more when they
// are in, a version delivered complete only once.
TEST(EitTotSisStreams, SectionsLostInTheFirstPassAreDeliveredFromTheSecond) {
    for (const char* name : {"dvbs-hotbird-live", "dvb-eit-czech-raw"}) {
        const std::vector<Bytes> dump = split_sections(read_file(stream_path(std::string(name) + ".sections.bin")));
        DemuxRig intact(true, TABRIX_MSG_ERROR);
        intact.push_ts(eit_carousel(dump, {}));
        const auto want = by_version(intact);
        ASSERT_FALSE(want.empty());
        for (const bool keep_continuity : {true, false}) {
            SCOPED_TRACE(std::string(name) + (keep_continuity ? ", continuity kept" : ", continuity broken"));
            DemuxRig rig(true, TABRIX_MSG_ERROR);
            rig.push_ts(eit_carousel(dump, {.lose = true, .keep_continuity = keep_continuity}));
            EXPECT_FALSE(rig.h.saw("Bad CRC_32"));
            const auto got = by_version(rig);
            size_t again = 0;
            for (const auto& [key, tables] : want) {
                SCOPED_TRACE("EIT table_id " + std::to_string(std::get<0>(key)) + " service " +
                             std::to_string(std::get<1>(key)) + " version " + std::to_string(std::get<2>(key)));
                ASSERT_EQ(tables.size(), 1u);  // the intact carousel: each version once, complete
                EXPECT_TRUE(tables[0]->b_complete);
                auto it = got.find(key);
                ASSERT_NE(it, got.end()) << "not delivered";
                const std::vector<const tabrix_eit_t*>& delivered = it->second;
                EXPECT_EQ(event_bytes(*delivered.back()), event_bytes(*tables[0]));
                EXPECT_TRUE(delivered.back()->b_complete);
                if (keep_continuity) {
                    // Once complete, or first incomplete and then complete.
                    ASSERT_LE(delivered.size(), 2u);
                    if (delivered.size() == 2) {
                        EXPECT_FALSE(delivered[0]->b_complete);
                        ++again;
                    }
                }
            }
            EXPECT_EQ(got.size(), want.size());
            // The schedules of the Czech capture are delivered incomplete
            // from the first pass, then again.
            if (keep_continuity && std::string(name) == "dvb-eit-czech-raw") {
                EXPECT_GT(again, 0u);
            }
        }
    }
}

// The broadcaster's split kept: every complete EIT decoded from the
// capture and generated again gives the capture's sections, the same
// numbers and the same bytes. (An EIT delivered before its missing
// sections came is left out: its split is not known whole.) The same
// tables laid out afresh (the split not fixed) give the sections a
// receiver expects; where the broadcaster followed the same layout, these
// are its bytes too.
TEST(EitTotSisStreams, DecodedSchedulesRegenerateAsBroadcast) {
    struct Case {
        const char* name;
        size_t tables, sections;          // complete EITs delivered, and their sections
        size_t laid_out, laid_identical;  // sections of the default layout, and those as broadcast
    };
    const Case cases[] = {
        // Service 3000's present/following holds two NVOD reference
        // events in section 0 and an empty section 1: the default layout
        // puts the second event in section 1.
        {"dvbs-hotbird-live", 19, 37, 38, 36},
        // Present/following one event to a section, and schedules from
        // segment 5 or 6 of their first day on, segmented as TS 101 211
        // lays them out.
        {"dvb-eit-czech-raw", 48, 327, 327, 327},
    };
    using Key = std::tuple<int, int, int, int>;  // table_id, service_id, version, section_number
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<Key, Bytes> on_air;
        for (const Bytes& s : split_sections(read_file(stream_path(std::string(c.name) + ".sections.bin"))))
            if (s[0] >= 0x4e && s[0] <= 0x6f) on_air[{s[0], s[3] << 8 | s[4], s[5] >> 1 & 0x1f, s[6]}] = s;
        DemuxRig rig(true, TABRIX_MSG_ERROR);
        push_pid(rig.h, read_file(stream_path(std::string(c.name) + ".ts")), 0x12);
        size_t tables = 0, sections = 0, laid_out = 0, laid_identical = 0;
        for (const Eit& e : rig.eits) {
            if (!e->b_complete) continue;
            ++tables;
            const int table_id = e->i_table_id, service = e->i_extension, version = e->i_version;
            SCOPED_TRACE("table_id " + std::to_string(table_id) + " service " + std::to_string(service));
            auto as_broadcast = [&](const tabrix_psi_section_t* p) {
                const auto it = on_air.find({table_id, service, version, p->i_number});
                return it != on_air.end() && it->second == section_bytes(p);
            };
            Sections kept(tabrix_eit_sections_generate(rig.h, e.get(), e->i_table_id));
            ASSERT_NE(kept.get(), nullptr);
            std::set<int> numbers, want;
            for (const tabrix_psi_section_t* p = kept.get(); p; p = p->p_next) {
                ++sections;
                numbers.insert(p->i_number);
                EXPECT_TRUE(as_broadcast(p)) << "section " << int(p->i_number);
            }
            for (auto it = on_air.lower_bound({table_id, service, version, 0});
                 it != on_air.end() && it->first <= Key{table_id, service, version, 255}; ++it)
                want.insert(std::get<3>(it->first));
            EXPECT_EQ(numbers, want);

            e->b_fixed_split = false;
            Sections fresh(tabrix_eit_sections_generate(rig.h, e.get(), e->i_table_id));
            ASSERT_NE(fresh.get(), nullptr);
            for (const tabrix_psi_section_t* p = fresh.get(); p; p = p->p_next) {
                ++laid_out;
                laid_identical += as_broadcast(p);
            }
        }
        EXPECT_EQ(tables, c.tables);
        EXPECT_EQ(sections, c.sections);
        EXPECT_EQ(laid_out, c.laid_out);
        EXPECT_EQ(laid_identical, c.laid_identical);
        EXPECT_TRUE(rig.h.messages.empty()) << rig.h.messages[0].text;
    }
}
