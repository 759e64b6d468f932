// The EPG view: events gathered from the delivered tables, per service.
#include "epg.h"

#include <tabrix/descriptors/component.h>
#include <tabrix/descriptors/content.h>
#include <tabrix/descriptors/extended_event.h>
#include <tabrix/descriptors/local_time_offset.h>
#include <tabrix/descriptors/parental_rating.h>
#include <tabrix/descriptors/service.h>
#include <tabrix/descriptors/short_event.h>
#include <tabrix/tables/atsc_eit.h>
#include <tabrix/tables/atsc_ett.h>
#include <tabrix/tables/atsc_stt.h>
#include <tabrix/tables/atsc_vct.h>
#include <tabrix/tables/eit.h>
#include <tabrix/tables/sdt.h>
#include <tabrix/tables/tot.h>

#include <algorithm>
#include <string_view>

#include "registry/names.h"
#include "registry/text.h"
#include "registry/timefmt.h"

namespace tdump {

using namespace tabrix::registry;

namespace {

// A zero length gives an empty string without calling si_text, so the pointer is not looked at for
// an empty field.
std::string text_of(const uint8_t* p, size_t n) { return n ? si_text(p, n) : std::string(); }

// Unpacks a code held as one 24-bit integer, first letter in the highest byte, into the three
// bytes code3 expects: 0x474252 becomes 0x47, 0x42, 0x52, which is "GBR". Fields that already are
// byte arrays go to code3 directly.
std::string country_of(uint32_t code) {
    const uint8_t c[3] = {uint8_t(code >> 16), uint8_t(code >> 8), uint8_t(code)};
    return code3(c);
}

// Local time offset in minutes, signed (polarity 1: behind UTC).
int signed_minutes(uint8_t polarity, uint16_t bcd) {
    // A negative result from bcd_minutes counts as no offset at all, so a bad field cannot shift
    // local times. Otherwise polarity only sets the sign: 0x0530 is 330 minutes, and with polarity
    // 1 it becomes -330.
    const int m = bcd_minutes(bcd);
    return m < 0 ? 0 : polarity ? -m : m;
}

// Japan Standard Time, the time of ISDB's tables: UTC+9.
constexpr int kJstMinutes = 9 * 60;

}  // namespace

// The family name alone decides how the untyped pointer is cast, so f must be the family the table
// was decoded as. Names not listed here are ignored, and the system matters only to the EIT, whose
// times are read differently for ISDB.
void Epg::take(const Family& f, const void* table, uint8_t system) {
    const std::string_view name = f.name;
    if (name == "EIT")
        take_eit(table, system == kIsdbSystem);
    else if (name == "SDT")
        take_sdt(table);
    else if (name == "TDT/TOT")
        take_tot(table);
    else if (name == "ATSC EIT")
        take_atsc_eit(table);
    else if (name == "ETT")
        take_ett(table);
    else if (name == "VCT")
        take_vct(table);
    else if (name == "STT")
        take_stt(table);
}

namespace {

// The first string of an ATSC multiple string structure, with its language.
std::pair<std::string, std::string> first_string(const uint8_t* p, size_t n) {
    // Returns language first, then text, the order in which take_atsc_eit ties them. A structure
    // that does not parse and one without strings both give a pair of empty strings.
    const auto strings = atsc_strings(p, n);
    if (!strings || strings->empty()) return {};
    return {strings->front().lang, strings->front().text};
}

// ETM_id of an event's extended text (A/65 table 6.13).
uint32_t event_etm_id(uint16_t source_id, uint16_t event_id) {
    // The event_id is cut to 14 bits so that it cannot spill into the source_id above it. Source 5
    // and event 3 give 0x00050000 | 0x0c | 2 = 0x0005000e. The low bits 2 keep event texts apart
    // from the channel's own text, which describe looks up with the low 16 bits zero.
    return uint32_t(source_id) << 16 | uint32_t(event_id & 0x3fff) << 2 | 2;
}

}  // namespace

void Epg::take_atsc_eit(const void* table) {
    const auto* eit = static_cast<const tabrix_atsc_eit_t*>(table);
    // ATSC services are keyed by source_id alone, with the flag true keeping them apart from DVB
    // keys. take_vct builds the same key, so EIT and VCT may arrive in either order and fill the
    // same entry.
    Service& s = services_[{true, 0, 0, eit->i_source_id}];
    s.from_eit = true;
    for (const tabrix_atsc_eit_event_t* ev = eit->p_first_event; ev; ev = ev->p_next) {
        Event e;
        e.event_id = ev->i_event_id;
        e.timed = true;
        // Kept in GPS seconds as received. The conversion to UTC waits until describe, so an STT
        // that arrives after the EIT still corrects this event.
        e.start = ev->i_start_time;
        e.duration = ev->i_length_seconds;
        std::tie(e.language, e.title) = first_string(ev->i_title, ev->i_title_length);
        // Events accumulate over all the EITs of the source; a repeated event_id replaces the
        // whole earlier event.
        s.events[e.event_id] = std::move(e);
    }
}

void Epg::take_ett(const void* table) {
    const auto* ett = static_cast<const tabrix_atsc_ett_t*>(table);
    // An ETT without text leaves any text stored earlier under the same id in place.
    if (!ett->p_etm) return;
    // Stored under the full ETM id, without asking whether the event or channel is known yet;
    // describe makes the match. Only the text is kept, not its language.
    etts_[ett->i_etm_id] = first_string(ett->p_etm, ett->i_etm_length).second;
}

void Epg::take_vct(const void* table) {
    const auto* vct = static_cast<const tabrix_atsc_vct_t*>(table);
    for (const tabrix_atsc_vct_channel_t* c = vct->p_first_channel; c; c = c->p_next) {
        // This may create the service before any EIT has named it. from_eit stays untouched, so
        // describe leaves the channel out unless an EIT arrives too.
        Service& s = services_[{true, 0, 0, c->i_source_id}];
        s.channel = true;
        // The short name is a fixed-size UTF-16BE field, so its whole size in bytes is passed
        // rather than a length from the table.
        s.name = utf16be_text(c->i_short_name, sizeof c->i_short_name);
        s.major = c->i_major_number;
        s.minor = c->i_minor_number;
        s.program_number = c->i_program_number;
        s.channel_tsid = c->i_channel_tsid;
    }
}

void Epg::take_stt(const void* table) {
    const auto* stt = static_cast<const tabrix_atsc_stt_t*>(table);
    // The flag records that an offset was received, since an offset of 0 would otherwise look the
    // same as none. The latest STT wins, and its value applies to all ATSC events when they are
    // described.
    stt_ = true;
    gps_utc_offset_ = stt->i_gps_utc_offset;
}

void Epg::take_eit(const void* table, bool isdb) {
    const auto* eit = static_cast<const tabrix_eit_t*>(table);
    // In the EIT the table's extension is the service_id, while in the SDT it is the transport
    // stream id. Both functions must put the values in the same key order (original network,
    // transport stream, service), or names and events would land in different entries.
    Service& s = services_[{false, eit->i_network_id, eit->i_ts_id, eit->i_extension}];
    s.from_eit = true;
    s.isdb = isdb;
    for (const tabrix_eit_event_t* ev = eit->p_first_event; ev; ev = ev->p_next) {
        Event e;
        e.event_id = ev->i_event_id;
        e.timed = dvb_seconds(ev->i_start_time, e.start);
        // ISDB sends start times in JST, so nine hours come off here and the stored start is UTC,
        // as for DVB: 19:00 JST is kept as 10:00. describe adds the nine hours again for the local
        // fields.
        if (isdb) e.start -= kJstMinutes * 60;
        // A negative duration means that none is known; describe then writes null for both the
        // duration and the end.
        e.duration = bcd_seconds(ev->i_duration);
        e.running_status = ev->i_running_status;
        e.free_ca = ev->b_free_ca;
        // Extended event text in descriptor_number order, per language: the
        // language of the short event, else the first one met.
        std::vector<const tabrix_extended_event_dr_t*> extended;
        for (tabrix_descriptor_t* d = ev->p_first_descriptor; d; d = d->p_next) {
            switch (d->i_tag) {
            case 0x4d:
                // Language, title and short text come from the same descriptor. Once a title is
                // set, further short events, usually other languages, are passed over; one with an
                // empty title can still be replaced by the next.
                if (const auto* x = tabrix_DecodeShortEventDr(d); x && e.title.empty()) {
                    e.language = code3(x->i_iso_639_code);
                    e.title = text_of(x->i_event_name, size_t(x->i_event_name_length));
                    e.short_text = text_of(x->i_text, size_t(x->i_text_length));
                }
                break;
            case 0x4e:
                // Only collected here, because the text may be spread over several descriptors and
                // the language to pick depends on a short event that may come later in the loop. A
                // descriptor that does not decode is skipped.
                if (const auto* x = tabrix_DecodeExtendedEventDr(d)) extended.push_back(x);
                break;
            case 0x50:
                if (const auto* x = tabrix_DecodeComponentDr(d))
                    e.components.push_back({x->i_stream_content, x->i_component_type, x->i_component_tag,
                                            code3(x->i_iso_639_code), text_of(x->p_text, size_t(x->i_text_length))});
                break;
            case 0x54:
                // Each genre stays one byte with both nibbles in it; describe splits it.
                if (const auto* x = tabrix_DecodeContentDr(d))
                    for (unsigned i = 0; i < x->i_contents_number; ++i) e.genres.push_back(x->content[i].i_type);
                break;
            case 0x55:
                // The country arrives as a packed integer here, hence country_of rather than
                // code3.
                if (const auto* x = tabrix_DecodeParentalRatingDr(d))
                    for (unsigned i = 0; i < x->i_ratings_number; ++i)
                        e.ratings.emplace_back(country_of(x->rating[i].i_country_code), x->rating[i].i_rating);
                break;
            default: break;
            }
        }
        if (!extended.empty()) {
            // Without a short event language, the first extended descriptor in the order received
            // decides. This must be read before the sort below, which may move another descriptor
            // to the front.
            const std::string lang = e.language.empty() ? code3(extended.front()->i_iso_639_code) : e.language;
            // Descriptors of different languages can carry the same number, so the sort is stable
            // and keeps such ties in the order received.
            std::stable_sort(extended.begin(), extended.end(), [](auto* a, auto* b) {
                return a->i_descriptor_number < b->i_descriptor_number;
            });
            for (const auto* x : extended) {
                // Pieces in other languages are dropped; otherwise the joined text would mix
                // languages.
                if (code3(x->i_iso_639_code) != lang) continue;
                for (int i = 0; i < x->i_entry_count; ++i)
                    e.items.emplace_back(text_of(x->p_item_description[i], x->i_item_description_length[i]),
                                         text_of(x->p_item[i], x->i_item_length[i]));
                // The pieces are joined with no separator, since a text may be cut at any point,
                // even inside a word.
                e.extended_text += text_of(x->p_text, size_t(x->i_text_length));
            }
        }
        // The last table to carry an event_id replaces the event as a whole; nothing is merged
        // from the earlier one.
        s.events[e.event_id] = std::move(e);
    }
}

void Epg::take_sdt(const void* table) {
    const auto* sdt = static_cast<const tabrix_sdt_t*>(table);
    for (const tabrix_sdt_service_t* sv = sdt->p_first_service; sv; sv = sv->p_next)
        for (tabrix_descriptor_t* d = sv->p_first_descriptor; d; d = d->p_next) {
            // Tag 0x48 is the service descriptor. The entry is created only after one decodes, so
            // a service without it leaves no trace here, and the break below ends the search at
            // the first that does.
            if (d->i_tag != 0x48) continue;
            const auto* x = tabrix_DecodeServiceDr(d);
            if (!x) continue;
            // from_eit is not set, so the name shows up only if an EIT for the same service is
            // taken as well, before or after.
            Service& s = services_[{false, sdt->i_network_id, sdt->i_extension, sv->i_service_id}];
            s.name = text_of(x->i_service_name, x->i_service_name_length);
            s.provider = text_of(x->i_service_provider_name, x->i_service_provider_name_length);
            break;
        }
}

void Epg::take_tot(const void* table) {
    const auto* tot = static_cast<const tabrix_tot_t*>(table);
    // The TDT and the TOT share one family. Only table_id 0x73, the TOT, carries descriptors, so a
    // TDT is left alone and does not disturb an offset already known.
    if (tot->i_table_id != 0x73) return;
    for (tabrix_descriptor_t* d = tot->p_first_descriptor; d; d = d->p_next) {
        if (d->i_tag != 0x58) continue;
        const auto* x = tabrix_DecodeLocalTimeOffsetDr(d);
        // The first descriptor with at least one entry decides, and only its first region is used.
        // A TOT without such an entry keeps the offset of an earlier one.
        if (!x || x->i_local_time_offsets_number == 0) continue;
        const tabrix_local_time_offset_t& o = x->local_time_offset[0];
        offset_.known = true;
        offset_.country = code3(o.i_country_code);
        offset_.minutes = signed_minutes(o.i_local_time_offset_polarity, o.i_local_time_offset);
        // One polarity covers both the present and the next offset.
        offset_.next_minutes = signed_minutes(o.i_local_time_offset_polarity, o.i_next_time_offset);
        // When the time of change does not convert, changes is false and offset_at stays with the
        // present offset for all times.
        offset_.changes = dvb_seconds(o.i_time_of_change, offset_.change);
        return;
    }
}

// The offset depends on the time asked about, not on the time of the TOT. With 60 minutes now, 120
// next and a change at T, an event at T - 1 gets 60 and one at T gets 120.
int Epg::offset_at(int64_t t) const {
    return offset_.changes && t >= offset_.change ? offset_.next_minutes : offset_.minutes;
}

// Builds the one tree that both render and xmltv read. Whatever depends on several tables is
// settled here rather than on arrival: the GPS correction, the ATSC texts and local time. It
// changes no stored state, so it can be called repeatedly.
Node Epg::describe() const {
    Node n;
    Obj o(n);
    o.plain("type", "epg");
    if (offset_.known)
        o.plain("local_time_country", offset_.country);
    else
        o.null("local_time_country");
    if (stt_)
        o.u("gps_utc_offset", uint64_t(gps_utc_offset_));
    else
        o.null("gps_utc_offset");
    Arr list = o.arr("services");
    for (const auto& [key, s] : services_) {
        // Services known only by name, from an SDT or VCT, are left out; one whose EIT held no
        // events is listed with an empty event array.
        if (!s.from_eit) continue;
        const bool atsc = std::get<0>(key);
        Obj so = list.obj();
        so.plain("standard", atsc ? "atsc" : s.isdb ? "isdb" : "dvb");
        if (atsc) {
            so.u("source_id", std::get<3>(key)).text("service_name", s.name);
            if (s.channel)
                so.u("major_channel_number", s.major)
                    .u("minor_channel_number", s.minor)
                    .u("program_number", s.program_number)
                    .u("channel_tsid", s.channel_tsid);
            else
                so.null("major_channel_number").null("minor_channel_number").null("program_number").null("channel_tsid");
            // A channel's own text has the source_id in the upper half and zeros below: source 5
            // is looked up as 0x00050000.
            if (auto it = etts_.find(uint32_t(std::get<3>(key)) << 16); it != etts_.end())
                so.text("channel_text", it->second);
            else
                so.null("channel_text");
        } else {
            so.u("original_network_id", std::get<1>(key))
                .u("transport_stream_id", std::get<2>(key))
                .u("service_id", std::get<3>(key))
                .text("service_name", s.name)
                .text("provider_name", s.provider);
        }
        std::vector<const Event*> order;
        // The pointers refer to the events inside the service, which do not move while this const
        // method runs.
        for (const auto& [id, e] : s.events) order.push_back(&e);
        // Events with a start time come first, in time order, because false sorts before true;
        // those without follow. The event_id settles equal starts, which makes the output the same
        // on every run.
        std::stable_sort(order.begin(), order.end(), [](const Event* a, const Event* b) {
            return std::make_tuple(!a->timed, a->start, a->event_id) < std::make_tuple(!b->timed, b->start, b->event_id);
        });
        Arr events = so.arr("events");
        // ATSC times count GPS seconds: UTC less the STT's GPS_UTC_offset.
        const int64_t shift = atsc ? 315964800 - gps_utc_offset_ : 0;
        // DVB local time from the TOT; ISDB's is JST.
        const bool isdb = s.isdb;
        // ATSC events get no local times. ISDB gets them even without a TOT, as its offset is
        // fixed.
        const bool local = !atsc && (offset_.known || isdb);
        // Called separately for start and end, so an event that runs across a change of offset
        // shows each end in its own local time.
        auto offset = [this, isdb](int64_t t) { return isdb ? kJstMinutes : offset_at(t); };
        for (const Event* ev : order) {
            // A copy is edited so that the stored event keeps its GPS time and its empty extended
            // text; a later call would otherwise shift it twice. e points at the copy and
            // therefore sees the changes made below.
            Event copy = *ev;
            const Event* e = &copy;
            // For ATSC this moves from the GPS epoch, 1980-01-06, to the Unix one and takes off
            // the leap seconds: with an offset of 18, GPS second 1000 becomes 1000 + 315964800 -
            // 18 = 315965782. For the others the shift is 0.
            copy.start += shift;
            if (atsc)
                if (auto it = etts_.find(event_etm_id(std::get<3>(key), e->event_id)); it != etts_.end())
                    copy.extended_text = it->second;
            Obj eo = events.obj();
            eo.u("event_id", e->event_id);
            // An end needs both a start and a duration; either one alone is still shown.
            const bool ends = e->timed && e->duration >= 0;
            if (e->timed)
                eo.plain("start", iso_utc(e->start));
            else
                eo.null("start");
            if (ends)
                eo.plain("end", iso_utc(e->start + e->duration));
            else
                eo.null("end");
            if (e->timed && local)
                eo.plain("local_start", iso_local(e->start, offset(e->start)));
            else
                eo.null("local_start");
            if (ends && local)
                eo.plain("local_end", iso_local(e->start + e->duration, offset(e->start + e->duration)));
            else
                eo.null("local_end");
            if (e->duration >= 0)
                eo.plain("duration", seconds_hms(uint64_t(e->duration)));
            else
                eo.null("duration");
            if (atsc) {
                // take_atsc_eit fills neither field, so their default values must not be shown as
                // if they had been received.
                eo.absent("running_status").absent("free_ca_mode");
            } else {
                eo.u("running_status", e->running_status).note(running_status_name(e->running_status));
                eo.flag("free_ca_mode", e->free_ca);
            }
            eo.plain("language", e->language).text("title", e->title).text("short_text", e->short_text);
            eo.text("extended_text", e->extended_text);
            Arr items = eo.arr("items");
            for (const auto& [d, v] : e->items) items.obj().text("description", d).text("item", v);
            Arr genres = eo.arr("genres");
            // The byte 0x43 gives level 1 = 4 and level 2 = 3, while the name is looked up with
            // the whole byte.
            for (uint8_t g : e->genres)
                genres.obj()
                    .u("content_nibble_level_1", g >> 4)
                    .u("content_nibble_level_2", g & 15)
                    .text("name", content_name(g));
            Arr ratings = eo.arr("parental_ratings");
            for (const auto& [country, r] : e->ratings)
                ratings.obj().plain("country_code", country).u("rating", r).note(parental_rating_name(r));
            Arr comps = eo.arr("components");
            for (const Component& c : e->components)
                comps.obj()
                    .hex("stream_content", c.stream_content, 1)
                    .hex("component_type", c.component_type, 2)
                    .hex("component_tag", c.component_tag, 2)
                    .plain("language", c.language)
                    .text("text", c.text);
        }
    }
    return n;
}

// Works on its own tree from describe and takes it apart, moving nodes into the output objects, so
// the order of reads and moves matters throughout.
std::string Epg::render(bool json) const {
    Node n = describe();
    Node* services = nullptr;
    std::vector<const Node*> common;  // what every service line repeats
    // Sorts the top level by key: whatever is neither the services nor the type counts as
    // stream-wide. A field newly added at the top of describe therefore appears on each JSON line
    // by itself, but the text heading must be extended by hand.
    for (auto& k : n.kids)
        if (k->key == "services")
            services = k.get();
        else if (k->key != "type")
            common.push_back(k.get());
    std::string out;
    if (json) {
        // One object per service, with the stream-wide fields.
        for (auto& s : services->kids) {
            Node line;
            Obj o(line);
            o.plain("type", "epg_service");
            // Each line needs its own copy, as a node has a single owner. Only the scalar members
            // are copied, so a stream-wide field with children would lose them here.
            for (const Node* c : common) {  // scalars
                auto copy = std::make_unique<Node>();
                copy->kind = c->kind;
                copy->style = c->style;
                copy->i = c->i;
                copy->key = c->key;
                copy->s = c->s;
                line.kids.push_back(std::move(copy));
            }
            // Moving is enough, because each service is written once and the tree is discarded
            // afterwards. With no services the JSON output is empty.
            for (auto& k : s->kids) line.kids.push_back(std::move(k));
            write_json(line, out);
            out += '\n';
        }
        return out;
    }
    // describe writes both fields even when they are unknown, as null, so the lookups succeed and
    // the node's kind tells whether a value was received.
    const Node* country = n.find("local_time_country");
    const Node* gps = n.find("gps_utc_offset");
    out += "EPG: " + std::to_string(services->kids.size()) + " services; DVB local time ";
    out += country->kind == Kind::Str ? "from the TOT (" + country->s + ")" : "unknown (no TOT)";
    bool isdb = false;
    // Has to run before the loop below, which moves the fields out of the services and leaves null
    // pointers behind.
    for (const auto& s : services->kids) isdb = isdb || s->find("standard")->s == "isdb";
    if (isdb) out += "; ISDB times JST (UTC+9), shown in UTC and as local time";
    out += gps->kind == Kind::Int ? "; ATSC GPS_UTC_offset " + std::to_string(gps->i) + " s (STT)\n"
                                  : "; ATSC times uncorrected GPS (no STT)\n";
    for (auto& s : services->kids) {
        Node head;
        head.kind = Kind::Obj;
        Node* events = nullptr;
        // The events stay in the service, where the pointer remains valid, and the other fields
        // move to head, so that they can be printed as a block above the events.
        for (auto& k : s->kids)
            if (k->key == "events")
                events = k.get();
            else
                head.kids.push_back(std::move(k));
        out += "\nService (" + std::to_string(events->kids.size()) + " events)\n";
        write_text_fields(head, 1, out);
        for (auto& e : events->kids) {
            // The id is read first because the loop below empties the event; it goes into the
            // heading and is left out of the fields.
            out += "  event " + std::to_string(e->find("event_id")->i) + "\n";
            Node rest;
            rest.kind = Kind::Obj;
            for (auto& k : e->kids)
                if (k->key != "event_id") rest.kids.push_back(std::move(k));
            write_text_fields(rest, 2, out);
        }
    }
    return out;
}

namespace {

// Text for XML: the markup characters escaped, the control characters that
// XML 1.0 forbids dropped.
std::string xml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // The cast keeps UTF-8 text whole: where char is signed, bytes from 0x80 up would be
            // negative and fail the comparison. A carriage return is dropped along with the other
            // control characters.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t') out += c;
        }
    }
    return out;
}

// "2019-01-19T19:00:00Z" as XMLTV's "20190119190000 +0000".
std::string xmltv_time(const std::string& iso) {
    // Keeping just the digits is enough because the input is UTC with fixed-width fields; the zone
    // is appended as a constant.
    std::string t;
    for (char c : iso)
        if (c >= '0' && c <= '9') t += c;
    return t + " +0000";
}

// Null pointers and nodes that are not strings, such as a start written as null, both become
// empty, so callers need only test for an empty string.
std::string str_of(const Node* n) { return n && n->kind == Kind::Str ? n->s : std::string(); }

// A language attribute, when the event names one.
std::string lang_attr(const std::string& lang) { return lang.empty() ? std::string() : " lang=\"" + xml(lang) + "\""; }

}  // namespace

std::string Epg::xmltv() const {
    const Node n = describe();
    // Gathered apart because XMLTV wants all channel elements before the first programme, while
    // this loop meets each service together with its events.
    std::string channels, programmes;
    for (const auto& s : n.find("services")->kids) {
        const bool atsc = str_of(s->find("standard")) == "atsc";
        std::string id;
        if (atsc) {
            // The standard at the end keeps ids distinct across systems: source 5 is "5.atsc", and
            // service 3 of stream 2 in network 1 is "1.2.3.dvb". Programmes refer to the channel
            // by the same string.
            id = std::to_string(s->find("source_id")->i) + ".atsc";
        } else {
            id = std::to_string(s->find("original_network_id")->i) + "." + std::to_string(s->find("transport_stream_id")->i) +
                 "." + std::to_string(s->find("service_id")->i) + "." + str_of(s->find("standard"));
        }
        std::string name = str_of(s->find("service_name"));
        // A display name is required, so a service whose name never arrived shows its id.
        if (name.empty()) name = id;
        channels += "  <channel id=\"" + xml(id) + "\">\n    <display-name>" + xml(name) + "</display-name>\n  </channel>\n";
        for (const auto& e : s->find("events")->kids) {
            const std::string start = str_of(e->find("start"));
            // XMLTV requires a start, so events without one are left out. The stop is optional and
            // is omitted when the duration is unknown.
            if (start.empty()) continue;
            const std::string end = str_of(e->find("end"));
            const std::string lang = lang_attr(str_of(e->find("language")));
            programmes += "  <programme start=\"" + xmltv_time(start) + "\"";
            if (!end.empty()) programmes += " stop=\"" + xmltv_time(end) + "\"";
            programmes += " channel=\"" + xml(id) + "\">\n";
            // Written even when the title is empty, since each programme must have one. The
            // elements below follow the order of the XMLTV DTD (title, desc, category, language,
            // rating), which a new element has to fit into.
            programmes += "    <title" + lang + ">" + xml(str_of(e->find("title"))) + "</title>\n";
            // Short and extended text become two separate desc elements, each omitted when empty.
            for (const char* key : {"short_text", "extended_text"})
                if (const std::string d = str_of(e->find(key)); !d.empty())
                    programmes += "    <desc" + lang + ">" + xml(d) + "</desc>\n";
            for (const auto& g : e->find("genres")->kids)
                programmes += "    <category lang=\"en\">" + xml(str_of(g->find("name"))) + "</category>\n";
            if (const std::string l = str_of(e->find("language")); !l.empty())
                programmes += "    <language>" + xml(l) + "</language>\n";
            // The country code names the rating system, and the value is the number as it came in
            // the descriptor, without conversion.
            for (const auto& r : e->find("parental_ratings")->kids)
                programmes += "    <rating system=\"" + xml(str_of(r->find("country_code"))) + "\">\n      <value>" +
                              std::to_string(r->find("rating")->i) + "</value>\n    </rating>\n";
            programmes += "  </programme>\n";
        }
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
           "<tv generator-info-name=\"tabrix-dump\">\n" +
           channels + programmes + "</tv>\n";
}

}  // namespace tdump
