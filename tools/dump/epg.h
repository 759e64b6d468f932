// The EPG view (tabrix-dump --epg): the events of every service gathered
// from the tables the dumper delivers (Dumper::on_table hands each one over
// before releasing it), printed once the stream ends.
//
// DVB: every EIT (present/following and schedule, actual and other) gives
// events keyed by (original_network_id, transport_stream_id, service_id,
// event_id); the table delivered last that lists an event wins. The SDT
// names the services; the TOT's first local time offset (and its change at
// time_of_change) gives the local times.
//
// ISDB: the same tables, but their times are Japan Standard Time (ARIB
// STD-B10): the events of an ISDB stream's EITs are turned into UTC (JST
// less 9 hours), their local times are JST, and their services are marked
// "isdb".
//
// ATSC: every ATSC EIT gives the events of a source_id (keyed by source_id
// and event_id, the table delivered last winning likewise), each ETT the
// extended text of the event or channel its ETM_id names, the VCT the
// channel of each source_id (short name, major.minor, program_number), and
// the STT the GPS_UTC_offset that turns GPS seconds into UTC (without an STT
// the GPS count is shown uncorrected). PSIP carries no time zone: ATSC
// events have no local time.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "registry/node.h"
#include "registry/tables.h"

namespace tdump {

class Epg {
public:
    // A table of any family, read in a stream of that system
    // (tabrix::registry::System); the EPG keeps what it uses from it.
    void take(const tabrix::registry::Family& f, const void* table, uint8_t system);
    // Every service with its events, sorted by service then start time.
    tabrix::registry::Node describe() const;
    // The EPG in text, or one JSON object per service (JSON Lines).
    std::string render(bool json) const;
    // The EPG as an XMLTV listing: a channel per service with its name, a
    // programme per event that has a start time (times in UTC).
    std::string xmltv() const;

private:
    // DVB: false, network, transport stream, service; ATSC: true, 0, 0, source_id.
    using ServiceKey = std::tuple<bool, uint16_t, uint16_t, uint16_t>;
    struct Component {
        uint8_t stream_content, component_type, component_tag;
        std::string language, text;
    };
    struct Event {
        uint16_t event_id = 0;
        bool timed = false;  // start_time is defined
        int64_t start = 0;   // seconds since 1970, UTC (ATSC: GPS seconds)
        int64_t duration = -1;
        uint8_t running_status = 0;
        bool free_ca = false;
        std::string language, title, short_text, extended_text;
        std::vector<std::pair<std::string, std::string>> items;  // extended event items
        std::vector<uint8_t> genres;                              // content nibbles
        std::vector<std::pair<std::string, uint8_t>> ratings;     // country, rating
        std::vector<Component> components;
    };
    struct Service {
        std::string name, provider;
        bool from_eit = false;
        bool isdb = false;     // events from an ISDB stream's EITs: in UTC, local time JST
        bool channel = false;  // ATSC: a VCT lists the source
        uint16_t major = 0, minor = 0, program_number = 0, channel_tsid = 0;
        std::map<uint16_t, Event> events;
    };
    struct Offset {  // local time offset of the TOT, in minutes
        bool known = false;
        std::string country;
        int minutes = 0, next_minutes = 0;
        bool changes = false;
        int64_t change = 0;
    };

    void take_eit(const void* table, bool isdb);
    void take_sdt(const void* table);
    void take_tot(const void* table);
    void take_atsc_eit(const void* table);
    void take_ett(const void* table);
    void take_vct(const void* table);
    void take_stt(const void* table);
    int offset_at(int64_t t) const;

    std::map<ServiceKey, Service> services_;
    Offset offset_;
    std::map<uint32_t, std::string> etts_;  // ATSC extended texts by ETM_id
    bool stt_ = false;
    int64_t gps_utc_offset_ = 0;
};

}  // namespace tdump
