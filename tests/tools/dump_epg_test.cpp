// tabrix-dump --epg: the events of the captures against their reference
// decodings, and the merge of versions on a small stream.
#ifdef TABRIX_WITH_TOOLS

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "support/reference_xml.h"
#include "support/support.h"
#include "tools/run.h"

namespace tabrix::test {
namespace {

using nlohmann::json;

Outcome dump(const std::vector<std::string>& args) { return run(TABRIX_DUMP_EXE, args); }

// What the EPG test compares of an event.
struct Seen {
    std::string start, duration, title;
    bool operator==(const Seen&) const = default;
};
using EventKey = std::tuple<uint64_t, uint64_t, uint64_t, uint64_t>;  // network, transport stream, service, event

std::ostream& operator<<(std::ostream& o, const Seen& s) {
    return o << s.start << " " << s.duration << " \"" << s.title << "\"";
}

// The reference's events, each as the EIT listed last gives it (the
// reference lists the tables in the order they were delivered).
std::map<EventKey, Seen> reference_events(const std::string& capture, bool titles) {
    const Bytes b = read_file(stream_path(capture + ".reference.xml"));
    const Element root = parse_xml(std::string(b.begin(), b.end()));
    std::map<EventKey, Seen> events;
    for (const Element& top : root.kids)
        for (const Element& eit : top.kids) {
            if (eit.name != "EIT") continue;
            for (const Element& ev : eit.kids) {
                if (ev.name != "event") continue;
                Seen s;
                // An undefined start_time (all ones) is written as the epoch.
                s.start = ev.attrs.at("start_time");
                s.start[10] = 'T';
                s.start = s.start == "1970-01-01T00:00:00" ? std::string() : s.start + 'Z';
                s.duration = ev.attrs.at("duration");
                if (const Element* se = ev.kid("short_event_descriptor"); se && titles)
                    if (const Element* name = se->kid("event_name")) s.title = name->text;
                const EventKey k{std::stoull(eit.attrs.at("original_network_id"), nullptr, 0),
                                 std::stoull(eit.attrs.at("transport_stream_id"), nullptr, 0),
                                 std::stoull(eit.attrs.at("service_id"), nullptr, 0),
                                 std::stoull(ev.attrs.at("event_id"), nullptr, 0)};
                events[k] = s;
            }
        }
    return events;
}

// A time or text of the EPG ("" for null: an undefined time).
std::string str(const json& j) { return j.is_string() ? j.get<std::string>() : std::string(); }

TEST(DumpEpg, CapturesListTheEventsOfTheirReference) {
    struct Case {
        const char* capture;
        bool titles;  // the reference's titles are DVB text (ISDB's ARIB text is not converted)
    };
    for (const Case c : {Case{"dvbs-hotbird-live", true}, Case{"dvb-eit-czech-raw", true}, Case{"isdbt-live", false}}) {
        SCOPED_TRACE(c.capture);
        const std::map<EventKey, Seen> expected = reference_events(c.capture, c.titles);
        ASSERT_FALSE(expected.empty());
        const Outcome r = dump({"--epg", "--json", stream_path(std::string(c.capture) + ".ts")});
        ASSERT_EQ(r.status, 0) << r.err;
        std::map<EventKey, Seen> got;
        for (const json& s : r.json()) {
            ASSERT_EQ(s["type"], "epg_service");
            std::string last;
            for (const json& e : s["events"]) {
                const EventKey k{s["original_network_id"], s["transport_stream_id"], s["service_id"], e["event_id"]};
                EXPECT_FALSE(got.count(k)) << "event listed twice: " << e.dump();
                got[k] = {str(e["start"]), str(e["duration"]), c.titles ? str(e["title"]) : std::string()};
                // Sorted by start time within the service (undefined times last).
                if (!e["start"].is_string()) continue;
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

}  // namespace
}  // namespace tabrix::test

#endif
