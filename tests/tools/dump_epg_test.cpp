// tabrix-dump --epg and --xmltv: the events of the captures against their
// reference decodings, and their XMLTV files validated against the DTD.
#ifdef TABRIX_WITH_TOOLS

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "support/atsc.h"
#include "support/eit_tot_sis.h"
#include "support/reference.h"
#include "support/support.h"
#include "tools/run.h"

namespace tabrix::test {
namespace {

using nlohmann::json;

Outcome dump(const std::vector<std::string>& args) { return run(TABRIX_DUMP_EXE, args); }

// Debian's libxml2-utils (scripts/deps) validates the XMLTV files against
// the format's DTD kept in the test data.
const std::string kXmllint = "/usr/bin/xmllint";
const std::string kXmltvDtd = std::string(TABRIX_TEST_DATA_DIR) + "/xmltv/xmltv.dtd";

// What the EPG test compares of an event.
struct Seen {
    std::string start, duration, title;
    bool operator==(const Seen&) const = default;
};
using EventKey = std::tuple<uint64_t, uint64_t, uint64_t, uint64_t>;  // network, transport stream, service, event

std::ostream& operator<<(std::ostream& o, const Seen& s) {
    return o << s.start << " " << s.duration << " \"" << s.title << "\"";
}

// Seconds since 1970 of "YYYY-MM-DD hh:mm:ss" (or with T and Z).
int64_t seconds_of(const std::string& t) {
    std::tm tm{};
    std::sscanf(t.c_str(), "%d-%d-%d%*c%d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min, &tm.tm_sec);
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return int64_t(timegm(&tm));
}

// Japan Standard Time, the time of ISDB's tables, in minutes from UTC.
constexpr int kJst = 9 * 60;

// Seconds since 1970 as "YYYY-MM-DDThh:mm:ssZ".
std::string iso(int64_t t) {
    const std::time_t tt = std::time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// The reference's events, each as the EIT listed last gives it (the
// reference lists the tables in the order they were delivered).
const RefElement& reference(const std::string& capture) {
    const RefElement* root = reference_of(capture);
    if (!root) throw std::runtime_error("no reference decoding of " + capture);
    return *root;
}

// jst: the reference shows the times of ISDB's EITs as coded, in JST
// (UTC+9); the EPG gives them in UTC.
std::map<EventKey, Seen> reference_events(const RefElement& root, bool jst) {
    // The reference shows ATSC times as GPS counts, uncorrected: UTC is
    // that less the STT's GPS_UTC_offset (A/65 6.1).
    int64_t gps_utc_offset = 0;
    for (const RefElement& top : root.kids)
        for (const RefElement& t : top.kids)
            if (t.name == "STT") gps_utc_offset = int64_t(reference_number(t.attrs.at("GPS_UTC_offset")));
    std::map<EventKey, Seen> events;
    for (const RefElement& top : root.kids)
        for (const RefElement& eit : top.kids) {
            const bool atsc = eit.name == "ATSC_EIT";
            if (eit.name != "EIT" && !atsc) continue;
            for (const RefElement& ev : eit.kids) {
                if (ev.name != "event") continue;
                Seen s;
                if (atsc) {
                    // Times as GPS seconds shown as a date, the length in seconds.
                    s.start = iso(seconds_of(ev.attrs.at("start_time")) - gps_utc_offset);
                    const uint64_t len = reference_number(ev.attrs.at("length_in_seconds"));
                    char buf[32];
                    std::snprintf(buf, sizeof buf, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(len / 3600),
                                  static_cast<unsigned long long>(len / 60 % 60), static_cast<unsigned long long>(len % 60));
                    s.duration = buf;
                    if (const RefElement* t = ev.child("title_text"); t)
                        if (const RefElement* str = t->child("string")) s.title = str->attrs.at("text");
                    events[EventKey{0, 0, reference_number(eit.attrs.at("source_id")), reference_number(ev.attrs.at("event_id"))}] = s;
                    continue;
                }
                // An undefined start_time (all ones) is written as the epoch.
                s.start = ev.attrs.at("start_time");
                s.start[10] = 'T';
                s.start = s.start == "1970-01-01T00:00:00" ? std::string() : s.start + 'Z';
                if (jst && !s.start.empty()) s.start = iso(seconds_of(s.start) - kJst * 60);
                s.duration = ev.attrs.at("duration");
                if (const RefElement* se = ev.child("short_event_descriptor"); se)
                    if (const RefElement* name = se->child("event_name")) s.title = name->text;
                const EventKey k{reference_number(eit.attrs.at("original_network_id")), reference_number(eit.attrs.at("transport_stream_id")),
                                 reference_number(eit.attrs.at("service_id")), reference_number(ev.attrs.at("event_id"))};
                events[k] = s;
            }
        }
    return events;
}

// A UTC time at an offset of minutes, in the EPG's form
// "YYYY-MM-DDThh:mm:ss+hh:mm".
std::string local_form(int64_t at, int minutes) {
    const std::time_t local = std::time_t(at + minutes * 60);
    std::tm tm{};
    gmtime_r(&local, &tm);
    char buf[48];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    const int a = std::abs(minutes);
    std::snprintf(buf + 19, sizeof buf - 19, "%c%02d:%02d", minutes < 0 ? '-' : '+', a / 60, a % 60);
    return buf;
}

// Local time at a UTC time as the reference's TOT gives it (its first
// region, the offset in minutes changing at time_of_change); empty without
// a TOT. ISDB's local time is JST.
std::string reference_local(const RefElement& root, const std::string& utc, bool jst) {
    if (jst) return local_form(seconds_of(utc), kJst);
    const RefElement* region = nullptr;
    for (const RefElement& top : root.kids)
        for (const RefElement& t : top.kids)
            if (t.name == "TOT")
                if (const RefElement* lto = t.child("local_time_offset_descriptor")) region = lto->child("region");
    if (!region) return {};
    const int64_t at = seconds_of(utc);
    const int minutes = std::stoi(region->attrs.at(at >= seconds_of(region->attrs.at("time_of_change"))
                                                       ? "next_time_offset"
                                                       : "local_time_offset"));
    return local_form(at, minutes);
}

// A time or text of the EPG ("" for null: an undefined time).
std::string str(const json& j) { return j.is_string() ? j.get<std::string>() : std::string(); }

// The capture's ATSC EITs as the broadcast carried them: EIT-k of every
// source on PID 0x1D00 + k, k the rank of the table among its source's
// tables by the start of its first event (a table begins with its section 0).
// The .ts puts all of them on one PID with one version, which a decoder
// rightly takes for one table.
std::string eit_k_on_own_pids(const std::string& capture) {
    struct Table {
        uint16_t source;
        uint32_t first_start;
        std::vector<Bytes> sections;
    };
    std::vector<Table> tables;
    std::map<uint16_t, size_t> open;  // source_id -> its table being read
    for (const Bytes& sec : split_sections(read_file(stream_path(capture + ".sections.bin")))) {
        if (sec.size() < 16 || sec[0] != 0xcb) continue;
        const uint16_t source = uint16_t(sec[3] << 8 | sec[4]);
        if (sec[6] == 0 || !open.count(source)) {
            const uint32_t start = sec[9] ? uint32_t(sec[12] << 24 | sec[13] << 16 | sec[14] << 8 | sec[15]) : UINT32_MAX;
            open[source] = tables.size();
            tables.push_back({source, start, {}});
        }
        tables[open[source]].sections.push_back(sec);
    }
    std::string ts;
    std::map<size_t, tabrix_packetizer_t> pz;  // by k
    for (const Table& t : tables) {
        size_t k = 0;
        for (const Table& u : tables) k += u.source == t.source && u.first_start < t.first_start;
        if (!pz.count(k)) tabrix_packetizer_init(&pz[k], uint16_t(0x1d00 + k));
        for (const Bytes& sec : t.sections) {
            const Bytes b = packetize_bytes(pz[k], sec);
            ts.append(b.begin(), b.end());
        }
    }
    const std::string path = temp_path(capture + "-eit-k.ts");
    write_bytes(path, ts);
    return path;
}

// The validator rejects what breaks the DTD (a programme without channel),
// and the dumper says so when the file cannot be written.
TEST(DumpEpg, XmltvValidationAndUnwritableFile) {
    const std::string bad = temp_path("bad.xml");
    write_bytes(bad,
                "<?xml version=\"1.0\"?>\n<tv><channel id=\"a\"><display-name>A</display-name></channel>"
                "<programme start=\"20190101000000 +0000\"><title>T</title></programme></tv>\n");
    EXPECT_NE(run(kXmllint, {"--noout", "--dtdvalid", kXmltvDtd, bad}).status, 0);
    std::remove(bad.c_str());
    const Outcome r = dump({"--no-tables", "--xmltv", "/nonexistent/dir/x.xml", stream_path("dvb-si-set.ts")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tabrix-dump: /nonexistent/dir/x.xml: cannot write the XMLTV file"), std::string::npos) << r.err;
}

TEST(DumpEpg, CapturesListTheEventsOfTheirReference) {
    struct Case {
        const char* capture;
        bool atsc;  // read from the EIT-k packed each on its own PID
        bool jst;   // ISDB: times coded in JST
    };
    // dvb-si-set has a TOT: its events have local times. atsc-eit-live has
    // no STT: its times are the GPS count uncorrected; atsc-psip-set's STT
    // puts its UTC 12 s before the GPS count. isdbt-live's titles are ARIB
    // text, its times JST.
    for (const Case c : {Case{"dvbs-hotbird-live", false, false}, Case{"dvb-eit-czech-raw", false, false},
                         Case{"isdbt-live", false, true}, Case{"dvb-si-set", false, false},
                         Case{"atsc-eit-live", true, false}, Case{"atsc-psip-set", false, false}}) {
        SCOPED_TRACE(c.capture);
        const RefElement& root = reference(c.capture);
        const std::map<EventKey, Seen> expected = reference_events(root, c.jst);
        ASSERT_FALSE(expected.empty());
        const std::string input = c.atsc ? eit_k_on_own_pids(c.capture) : stream_path(std::string(c.capture) + ".ts");
        const std::string listing = temp_path(std::string(c.capture) + ".xml");
        const Outcome r = c.atsc ? dump({"--epg", "--json", "--scan", "--xmltv", listing, input})
                                 : dump({"--epg", "--json", "--xmltv", listing, input});
        if (c.atsc) std::remove(input.c_str());
        ASSERT_EQ(r.status, 0) << r.err;
        // The XMLTV file is valid, with a programme per event that has a start.
        const Outcome lint = run(kXmllint, {"--noout", "--dtdvalid", kXmltvDtd, listing});
        EXPECT_EQ(lint.status, 0) << lint.err;
        const std::string xml = slurp(listing);
        std::remove(listing.c_str());
        size_t programmes = 0, timed = 0;
        for (size_t at = 0; (at = xml.find("<programme ", at)) != std::string::npos; ++at) ++programmes;
        for (const json& s : r.json())
            for (const json& e : s["events"]) timed += e["start"].is_string();
        EXPECT_EQ(programmes, timed);
        std::map<EventKey, Seen> got;
        for (const json& s : r.json()) {
            ASSERT_EQ(s["type"], "epg_service");
            std::string last;
            for (const json& e : s["events"]) {
                const EventKey k = s["standard"] == "atsc"
                                       ? EventKey{0, 0, s["source_id"], e["event_id"]}
                                       : EventKey{s["original_network_id"], s["transport_stream_id"], s["service_id"],
                                                  e["event_id"]};
                EXPECT_FALSE(got.count(k)) << "event listed twice: " << e.dump();
                got[k] = {str(e["start"]), str(e["duration"]), str(e["title"])};
                // Sorted by start time within the service (undefined times last).
                if (!e["start"].is_string()) continue;
                EXPECT_EQ(str(e["local_start"]), reference_local(root, str(e["start"]), c.jst)) << e.dump();
                EXPECT_EQ(str(e["local_end"]), reference_local(root, str(e["end"]), c.jst)) << e.dump();
                EXPECT_LE(last, str(e["start"])) << e.dump();
                last = str(e["start"]);
            }
        }
        EXPECT_EQ(got.size(), expected.size());
        for (const auto& [k, s] : expected) {
            auto it = got.find(k);
            if (it == got.end()) {
                ADD_FAILURE() << "missing service " << std::get<2>(k) << " event " << std::get<3>(k);
                continue;
            }
            EXPECT_EQ(it->second, s) << "service " << std::get<2>(k) << " event " << std::get<3>(k);
        }
    }
}

// ISDB's EIT times are JST: the table dump keeps the coded value in JSON and
// marks it as JST in text (no Z); the EPG gives UTC, and JST as local time.
TEST(DumpEpg, IsdbTimesAreJst) {
    const std::string ts = stream_path("isdbt-live.ts");
    const Outcome text = dump({ts});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("start_time: 2020-04-05T19:00:00 (JST, UTC+9)\n"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("start_time: 2020-04-05T19:00:00Z"), std::string::npos);
    const Outcome js = dump({"--json", ts});
    ASSERT_EQ(js.status, 0) << js.err;
    EXPECT_NE(js.out.find("\"start_time\":\"2020-04-05T19:00:00Z\""), std::string::npos);
    const Outcome epg = dump({"--epg", ts});
    ASSERT_EQ(epg.status, 0) << epg.err;
    EXPECT_NE(epg.out.find("; ISDB times JST (UTC+9), shown in UTC and as local time"), std::string::npos) << epg.out;
    EXPECT_NE(epg.out.find("standard: isdb\n"), std::string::npos);
    EXPECT_NE(epg.out.find("start: 2020-04-05T10:00:00Z\n"), std::string::npos);
    EXPECT_NE(epg.out.find("local_start: 2020-04-05T19:00:00+09:00\n"), std::string::npos);
    // A DVB stream keeps its UTC.
    const Outcome dvb = dump({stream_path("dvb-si-set.ts")});
    EXPECT_EQ(dvb.out.find("JST"), std::string::npos);
}

// A small ATSC stream as a broadcast sends it: on the base PID an STT, an
// MGT naming the other tables' PIDs and a TVCT of two channels; EIT-0 of
// both sources on its PID, the events' ETTs on theirs, the channels' ETTs on
// theirs. --epg names each source's channel from the VCT, takes the
// extended texts from the ETTs by ETM_id (an event's and a channel's) and
// turns GPS seconds into UTC by the STT's GPS_UTC_offset.
TEST(DumpEpg, AtscChannelsExtendedTextsAndUtcFromThePsipTables) {
    constexpr uint16_t kBase = 0x1ffb, kEit0 = 0x1d00, kEventEtt = 0x1e00, kChannelEtt = 0x1e80;
    constexpr uint32_t kStart = 1300000000;  // GPS seconds
    constexpr uint8_t kGpsUtc = 18;
    VctChannel a, b;
    a.name = "KAAA", a.major = 5, a.minor = 1, a.tsid = 0x0a0a, a.program = 3, a.source_id = 1, a.etm = 1;
    b.name = "KBBB", b.major = 7, b.minor = 2, b.tsid = 0x0a0a, b.program = 4, b.source_id = 2, b.etm = 0;
    AtscEvent news, weather, cartoons;
    news.event_id = 10, news.start = kStart, news.length = 1800, news.title = atsc_text("News");
    weather.event_id = 11, weather.start = kStart + 1800, weather.length = 600, weather.title = atsc_text("Weather");
    cartoons.event_id = 0x3001, cartoons.start = kStart, cartoons.length = 3600, cartoons.title = atsc_text("Cartoons");
    // ETM_id (A/65 table 6.13): source_id, then event_id and 10 for an event, zeros for a channel.
    auto event_etm = [](uint32_t source, uint32_t event) { return source << 16 | (event & 0x3fff) << 2 | 2; };
    // MGT table types: TVCT, channel ETT, EIT-0, ETT of EIT-0.
    auto entry = [](unsigned type, unsigned pid) {
        MgtEntry e;
        e.type = type, e.pid = pid, e.version = 0;
        return e;
    };
    const MgtEntry tvct = entry(0x0000, kBase), channel_ett = entry(0x0004, kChannelEtt);
    const MgtEntry eit0 = entry(0x0100, kEit0), ett0 = entry(0x0200, kEventEtt);
    struct Pid {
        uint16_t pid;
        tabrix_psi_section_t* sections;
    };
    const Pid pids[] = {
        {kBase, chain({atsc_section(0xcd, 0, 0, stt_body(kStart + 100, kGpsUtc, 0)),
                       atsc_section(0xc7, 0, 0, mgt_body({tvct, channel_ett, eit0, ett0}, {})),
                       atsc_section(0xc8, 0x0a0a, 0, vct_body({a, b}, {}))})},
        {kEit0, chain({atsc_section(0xcb, 1, 0, atsc_eit_body({weather, news})),
                       atsc_section(0xcb, 2, 0, atsc_eit_body({cartoons}))})},
        {kEventEtt, chain({atsc_section(0xcc, 1, 0, ett_body(0, event_etm(1, 10), atsc_text("The news of the day"))),
                           atsc_section(0xcc, 2, 0, ett_body(0, event_etm(2, 0x3001), atsc_text("Old cartoons")))})},
        {kChannelEtt, chain({atsc_section(0xcc, 3, 0, ett_body(0, 1u << 16, atsc_text("Channel A, all news")))})},
    };
    std::string ts;
    for (const Pid& p : pids) {
        const Bytes b = packetize(p.sections, p.pid);
        ts.append(b.begin(), b.end());
        tabrix_DeletePSISections(p.sections);
    }
    const std::string path = temp_path("atsc-epg.ts");
    write_bytes(path, ts);
    const Outcome r = dump({"--epg", "--json", path});
    const Outcome text = dump({"--epg", path});
    std::remove(path.c_str());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<json> services = r.json();
    ASSERT_EQ(services.size(), 2u) << r.out;
    const json& sa = services[0];
    const json& sb = services[1];
    EXPECT_EQ(sa["standard"], "atsc");
    EXPECT_EQ(sa["gps_utc_offset"], kGpsUtc);
    EXPECT_EQ(sa["source_id"], 1);
    EXPECT_EQ(sa["service_name"], "KAAA");
    EXPECT_EQ(sa["major_channel_number"], 5);
    EXPECT_EQ(sa["minor_channel_number"], 1);
    EXPECT_EQ(sa["program_number"], 3);
    EXPECT_EQ(sa["channel_tsid"], 0x0a0a);
    EXPECT_EQ(sa["channel_text"], "Channel A, all news");
    EXPECT_EQ(sb["source_id"], 2);
    EXPECT_EQ(sb["service_name"], "KBBB");
    EXPECT_EQ(sb["major_channel_number"], 7);
    EXPECT_TRUE(sb["channel_text"].is_null());
    // GPS 1300000000 s after 1980-01-06, less 18 s: UTC.
    const std::string utc = iso(315964800 + int64_t(kStart) - kGpsUtc);
    EXPECT_EQ(utc, "2021-03-17T07:06:22Z");
    ASSERT_EQ(sa["events"].size(), 2u);
    const json& e0 = sa["events"][0];
    EXPECT_EQ(e0["event_id"], 10);
    EXPECT_EQ(e0["title"], "News");
    EXPECT_EQ(e0["start"], utc);
    EXPECT_EQ(e0["end"], iso(315964800 + int64_t(kStart) - kGpsUtc + 1800));
    EXPECT_EQ(e0["duration"], "00:30:00");
    EXPECT_EQ(e0["extended_text"], "The news of the day");
    EXPECT_TRUE(e0["local_start"].is_null());
    EXPECT_EQ(sa["events"][1]["title"], "Weather");
    EXPECT_EQ(sa["events"][1]["extended_text"], "");
    ASSERT_EQ(sb["events"].size(), 1u);
    // An event_id of 14 bits in the ETM_id.
    EXPECT_EQ(sb["events"][0]["extended_text"], "Old cartoons");
    // The text form says where the times come from.
    EXPECT_NE(text.out.find("ATSC GPS_UTC_offset 18 s (STT)"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("service_name: \"KAAA\""), std::string::npos) << text.out;
}

// The TOT's time is JST on ISDB streams too: a NIT whose network loop holds
// an ARIB descriptor (system management, as isdbt-live's) tells the system,
// and the TOT's time is then marked as JST; without it the same TOT is UTC.
// Stream made with the library's NIT and TOT generators.
TEST(DumpEpg, IsdbTotTimeIsJst) {
    const uint64_t at = uint64_t(58944) << 24 | 0x190000;  // 2020-04-05 19:00:00
    for (const bool isdb : {true, false}) {
        SCOPED_TRACE(isdb ? "ISDB" : "DVB");
        Handle h;
        tabrix_nit_t* nit = tabrix_nit_new(0x40, 0x7fe0, 0x7fe0, 0, true);
        tabrix_tot_t* tot = tabrix_tot_new(0x73, 0, 0, true, at);
        ASSERT_TRUE(nit && tot);
        const uint8_t system_management[] = {0x03, 0x01};
        if (isdb) {
            ASSERT_NE(tabrix_nit_descriptor_add(nit, 0xfe, 2, system_management), nullptr);
        }
        tabrix_psi_section_t* nit_sections = tabrix_nit_sections_generate(h, nit, 0x40);
        tabrix_psi_section_t* tot_sections = tabrix_tot_sections_generate(h, tot);
        tabrix_nit_delete(nit);
        tabrix_tot_delete(tot);
        const Bytes a = packetize(nit_sections, 0x10), b = packetize(tot_sections, 0x14);
        tabrix_DeletePSISections(nit_sections);
        tabrix_DeletePSISections(tot_sections);
        const std::string path = temp_path("isdb-tot.ts");
        write_bytes(path, std::string(a.begin(), a.end()) + std::string(b.begin(), b.end()));
        const Outcome text = dump({path});
        const Outcome js = dump({"--json", path});
        std::remove(path.c_str());
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_NE(text.out.find(isdb ? "utc_time: 2020-04-05T19:00:00 (JST, UTC+9)\n" : "utc_time: 2020-04-05T19:00:00Z\n"),
                  std::string::npos)
            << text.out;
        EXPECT_NE(js.out.find("\"utc_time\":\"2020-04-05T19:00:00Z\""), std::string::npos) << js.out;
    }
}

// A short event descriptor (English) with a title.
Bytes short_event(const std::string& title) {
    // Byte by byte: g++ 12 at -O3 warns falsely on inserting into a short list.
    Bytes d;
    for (uint8_t b : {uint8_t(0x4d), uint8_t(5 + title.size()), uint8_t('e'), uint8_t('n'), uint8_t('g'),
                      uint8_t(title.size())})
        d.push_back(b);
    for (char c : title) d.push_back(uint8_t(c));
    d.push_back(0);  // no text
    return d;
}

// Versions merge per event, present/following and schedule into one
// service, actual and other apart by transport stream; genre and rating by
// name.
TEST(DumpEpg, TheTableDeliveredLastThatListsAnEventGivesIt) {
    const uint64_t day = uint64_t(58502) << 24;  // 2019-01-19
    auto eit = [&](uint8_t table_id, uint16_t ts_id, uint8_t version, const Bytes& events) {
        return build_section({.table_id = table_id, .extension = 1, .version = version},
                             eit_body(ts_id, 3, 0, table_id, events));
    };
    Bytes v1 = eit_event(10, day | 0x190000, 0x003000, 4, false, short_event("Old"));
    const Bytes kept = eit_event(11, day | 0x200000, 0x003000, 1, false, short_event("Kept"));
    v1.insert(v1.end(), kept.begin(), kept.end());
    Bytes rated = short_event("New");
    const Bytes genre_rating = {0x54, 0x02, 0x14, 0x00, 0x55, 0x04, 'G', 'B', 'R', 0x09};
    rated.insert(rated.end(), genre_rating.begin(), genre_rating.end());
    tabrix_psi_section_t* list = chain({
        eit(0x4e, 2, 1, v1),
        eit(0x4e, 2, 2, eit_event(10, day | 0x190000, 0x003000, 4, false, rated)),
        eit(0x50, 2, 0, eit_event(12, day | 0x180000, 0x010000, 0, false, short_event("Earlier"))),
        eit(0x4f, 7, 0, eit_event(10, day | 0x190000, 0x003000, 4, false, short_event("Other"))),
    });
    const Bytes ts = packetize(list, 0x12);
    tabrix_DeletePSISections(list);
    const std::string path = temp_path("merge.ts");
    write_bytes(path, std::string(ts.begin(), ts.end()));
    const Outcome r = dump({"--epg", "--json", path});
    std::remove(path.c_str());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<json> services = r.json();
    ASSERT_EQ(services.size(), 2u);
    const json& actual = services[0];
    EXPECT_EQ(actual["transport_stream_id"], 2);
    ASSERT_EQ(actual["events"].size(), 3u);
    std::vector<std::string> titles;
    for (const json& e : actual["events"]) titles.push_back(e["title"]);
    EXPECT_EQ(titles, (std::vector<std::string>{"Earlier", "New", "Kept"}));
    const json& now = actual["events"][1];
    EXPECT_EQ(now["start"], "2019-01-19T19:00:00Z");
    EXPECT_EQ(now["end"], "2019-01-19T19:30:00Z");
    EXPECT_EQ(now["duration"], "00:30:00");
    EXPECT_EQ(now["genres"], json::parse(R"([{"content_nibble_level_1":1,"content_nibble_level_2":4,"name":"comedy"}])"));
    EXPECT_EQ(now["parental_ratings"], json::parse(R"([{"country_code":"GBR","rating":9}])"));
    EXPECT_TRUE(now["local_start"].is_null());  // no TOT
    EXPECT_EQ(services[1]["transport_stream_id"], 7);
    EXPECT_EQ(services[1]["events"][0]["title"], "Other");
    // The text form names the genre and the minimum age.
    const std::string path2 = temp_path("merge2.ts");
    write_bytes(path2, std::string(ts.begin(), ts.end()));
    const Outcome text = dump({"--epg", path2});
    std::remove(path2.c_str());
    EXPECT_NE(text.out.find("name: \"comedy\""), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("rating: 9 (minimum age 12)"), std::string::npos) << text.out;
}

}  // namespace
}  // namespace tabrix::test

#endif
