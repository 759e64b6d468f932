// Real captures (tests/data/streams, with their facts and reference
// decodings): every descriptor of every capture whose tag has a codec
// decodes, generates back the broadcast bytes (with the reserved bits as the
// generator writes them) and decodes the same again; the decoded fields
// agree with what the captures say elsewhere.
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "descriptors/codecs.h"
#include "support/atsc.h"
#include "support/descriptor_walk.h"
#include "support/reference.h"

namespace tabrix::test {
namespace {

using Json = nlohmann::json;

// A descriptor of a capture, with the name of its item and the item's
// system (registry/descriptors.h).
struct Found {
    std::string item;
    WalkedDescriptor d;
    uint8_t system = reg::kNoSystem;
};

// The system of a capture, as the dumper learns it from its first look.
uint8_t system_of(const std::vector<WalkedDescriptor>& all) {
    reg::StreamSystem s;
    for (const WalkedDescriptor& d : all) {
        ExactDescriptor e(d.tag, d.bytes);
        s.loop(context_of(d.loop));
        s.descriptor(*e.get(), context_of(d.loop), d.specifier);
    }
    return s.system();
}

// Every descriptor of every capture, walked once.
const std::vector<Found>& all_found() {
    static const std::vector<Found> found = [] {
        std::vector<Found> out;
        for (const std::string& name : stream_names()) {
            std::vector<WalkedDescriptor> all = capture_descriptors(name);
            const uint8_t system = system_of(all);
            for (WalkedDescriptor& d : all) out.push_back({name, std::move(d), system});
        }
        return out;
    }();
    return found;
}

// The system learnt from a capture.
uint8_t capture_system(const std::string& item) {
    for (const Found& f : all_found())
        if (f.item == item) return f.system;
    return reg::kNoSystem;
}

std::vector<const Found*> with_tag(uint8_t tag, const std::string& item = "") {
    std::vector<const Found*> out;
    for (const Found& f : all_found())
        if (f.d.tag == tag && (item.empty() || f.item == item)) out.push_back(&f);
    return out;
}

std::string where(const Found& f) {
    std::ostringstream o;
    o << f.item << ", " << loop_name(f.d.loop) << " of table 0x" << std::hex << unsigned(f.d.table_id) << ", tag 0x"
      << unsigned(f.d.tag) << ", length " << std::dec << f.d.bytes.size() << ", section " << f.d.section;
    return o.str();
}

bool takes(const Codec& c, uint8_t tag) { return std::find(c.tags.begin(), c.tags.end(), tag) != c.tags.end(); }

// The registry's entry for a descriptor where it stands (its loop's
// context, the specifier in force there, its extension tag, the system of
// its stream).
const reg::Descriptor* entry_for(const Found& f) {
    const WalkedDescriptor& d = f.d;
    return reg::descriptor(d.tag, context_of(d.loop), d.specifier, d.bytes.data(), d.bytes.size(), f.system);
}

// Whether a codec reads the descriptor: the one the registry gives where it
// stands; where the registry gives none, every codec of a tag that one codec
// alone takes (private tags of DVB and ISDB streams that mean something
// else there, 0x86 in a NIT or 0x8a in an ISDB SDT, happen to fit these
// layouts, and are read wherever they stand).
bool reads(const Codec& c, const Found& f) {
    if (const reg::Descriptor* e = entry_for(f)) return e->decode == c.facts->decode;
    // (the codecs of a specifier, an extension tag or a system are read only where the registry says)
    if (!takes(c, f.d.tag) || c.facts->specifier || c.facts->extension != reg::kNoExtension || c.facts->system)
        return false;
    for (const Codec& other : codecs())
        if (other.facts->decode != c.facts->decode && takes(other, f.d.tag)) return false;
    return true;
}

// The system each capture's walked descriptors teach: ISDB for the ISDB-T
// captures, ATSC for those with PSIP loops or a GA94 registration, none for
// the others (atsc-rrt-live and the SCTE 18 captures have no walked loop
// that tells; a new ISDB codec must not turn a DVB stream's private
// descriptor into a sign of ISDB).
TEST(DescriptorCaptures, EachCaptureTeachesItsSystem) {
    const std::set<std::string> isdb = {"isdbt-live", "isdbt-download-live"};
    const std::set<std::string> atsc = {"atsc-eit-live", "atsc-pmt-tvct", "atsc-psip-set", "atsc-tvct-pmt"};
    for (const std::string& name : stream_names()) {
        const uint8_t want = isdb.count(name) ? reg::kIsdbSystem : atsc.count(name) ? reg::kAtscSystem : reg::kNoSystem;
        EXPECT_EQ(unsigned(capture_system(name)), unsigned(want)) << name;
    }
}

TEST(DescriptorCaptures, EveryDescriptorDecodesAndComesBack) {
    std::map<const Codec*, size_t> decoded;
    for (const Found& f : all_found()) {
        for (const Codec& c : codecs()) {
            if (!reads(c, f)) continue;
            SCOPED_TRACE(where(f));
            ExactDescriptor d(f.d.tag, f.d.bytes);
            void* x = c.decode(d);
            ASSERT_NE(x, nullptr);
            ++decoded[&c];
            if (!c.generates()) continue;
            Generated g = c.generate(x, false);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(payload(g.get()), c.as_generated(f.d.bytes));
            ExactDescriptor again(c.tag(), payload(g.get()));
            const void* y = c.decode(again);
            ASSERT_NE(y, nullptr);
            EXPECT_TRUE(c.same(x, y));
        }
    }
    // The codecs the captures carry, as often as the table says.
    for (const Codec& c : codecs()) EXPECT_GE(decoded[&c], c.captured) << c.name;

    // Each tag the facts name in the tables walked is found and decoded, by
    // the codecs its capture's system reads (a codec bound to a system only
    // in captures of that system: dvbs-hotbird-live's private 0xc0 is not
    // ISDB's hierarchical transmission).
    std::set<std::pair<int, uint8_t>> in_facts;  // (tag, system of its capture)
    for (const std::string& name : stream_names()) {
        const uint8_t system = capture_system(name);
        std::function<void(const Json&)> walk = [&](const Json& j) {
            if (j.is_object()) {
                for (auto& [k, v] : j.items()) {
                    if (k == "descriptors" && v.is_array()) {
                        for (const Json& t : v)
                            if (t.is_number_integer()) in_facts.emplace(t.get<int>(), system);
                    } else {
                        walk(v);
                    }
                }
            } else if (j.is_array()) {
                for (const Json& v : j) walk(v);
            }
        };
        const Json facts = load_facts(name);
        for (const Json& t : facts["tables"])
            if (is_walked_table(uint8_t(t.value("table_id", 0)))) walk(t);
    }
    // (a tag of several codecs, by extension tag or specifier: one of them)
    size_t with_codec = 0;
    for (const auto& [tag, system] : in_facts) {
        size_t codecs_of_tag = 0, of_tag = 0;
        for (const Codec& c : codecs()) {
            if (!takes(c, uint8_t(tag)) || c.facts->specifier) continue;  // (those of a specifier: their counts)
            if (c.facts->system != reg::kNoSystem && c.facts->system != system) continue;
            ++codecs_of_tag;
            of_tag += decoded[&c];
        }
        if (!codecs_of_tag) continue;
        ++with_codec;
        EXPECT_GT(of_tag, 0u) << "tag " << tag << " in a capture of system \"" << reg::system_name(system) << '"';
    }
    EXPECT_GE(with_codec, 20u);
}

Bytes slice(const Bytes& b, size_t at, size_t n) { return Bytes(b.begin() + long(at), b.begin() + long(at + n)); }
Bytes bytes(const uint8_t* p, size_t n) { return p ? Bytes(p, p + n) : Bytes(); }
std::string text(const uint8_t* p, size_t n) { return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string(); }

// Names and texts are the bytes of the stream, character-table selector
// included.
TEST(DescriptorCaptures, NamesAndTextsAreTheStreamBytes) {
    size_t services = 0, events = 0, extended = 0, components = 0, names = 0;
    std::set<std::pair<std::string, std::string>> hotbird;  // (provider, service) names
    for (const Found& f : all_found()) {
        const WalkedDescriptor& w = f.d;
        SCOPED_TRACE(where(f));
        ExactDescriptor d(w.tag, w.bytes);
        const Bytes& b = w.bytes;
        if (w.tag == tag_of<tabrix_DecodeServiceDr>() && w.loop == Loop::sdt_service) {
            const tabrix_service_dr_t* x = tabrix_DecodeServiceDr(d);
            ASSERT_NE(x, nullptr);
            const size_t pl = b[1], sl = b[2 + pl];
            ASSERT_EQ(3 + pl + sl, b.size());
            EXPECT_EQ(x->i_service_type, b[0]);
            EXPECT_EQ(bytes(x->i_service_provider_name, x->i_service_provider_name_length), slice(b, 2, pl));
            EXPECT_EQ(bytes(x->i_service_name, x->i_service_name_length), slice(b, 3 + pl, sl));
            if (f.item == "dvbs-hotbird-live")
                hotbird.emplace(text(x->i_service_provider_name, x->i_service_provider_name_length),
                                text(x->i_service_name, x->i_service_name_length));
            ++services;
        } else if (w.tag == tag_of<tabrix_DecodeNetworkNameDr>() || w.tag == tag_of<tabrix_DecodeBouquetNameDr>()) {
            const tabrix_network_name_dr_t* n = tabrix_DecodeNetworkNameDr(d);
            const tabrix_bouquet_name_dr_t* q = tabrix_DecodeBouquetNameDr(d);
            EXPECT_EQ(n ? bytes(n->i_name_byte, n->i_name_length) : bytes(q->i_name_byte, q->i_name_length), b);
            ++names;
        } else if (w.tag == tag_of<tabrix_DecodeShortEventDr>()) {
            const tabrix_short_event_dr_t* x = tabrix_DecodeShortEventDr(d);
            ASSERT_NE(x, nullptr);
            const size_t nl = b[3], tl = b[4 + nl];
            EXPECT_EQ(bytes(x->i_iso_639_code, 3), slice(b, 0, 3));
            EXPECT_EQ(bytes(x->i_event_name, size_t(x->i_event_name_length)), slice(b, 4, nl));
            EXPECT_EQ(bytes(x->i_text, size_t(x->i_text_length)), slice(b, 5 + nl, tl));
            ++events;
        } else if (w.tag == tag_of<tabrix_DecodeExtendedEventDr>()) {
            const tabrix_extended_event_dr_t* x = tabrix_DecodeExtendedEventDr(d);
            ASSERT_NE(x, nullptr);
            size_t at = 5;
            int items = 0;
            for (; at < 5u + b[4]; ++items) {
                ASSERT_LT(items, x->i_entry_count);
                const size_t dl = b[at], il = b[at + 1 + dl];
                EXPECT_EQ(bytes(x->p_item_description[items], x->i_item_description_length[items]), slice(b, at + 1, dl));
                EXPECT_EQ(bytes(x->p_item[items], x->i_item_length[items]), slice(b, at + 2 + dl, il));
                at += 2 + dl + il;
            }
            EXPECT_EQ(items, x->i_entry_count);
            EXPECT_EQ(bytes(x->p_text, size_t(x->i_text_length)), slice(b, at + 1, b[at]));
            ++extended;
        } else if (w.tag == tag_of<tabrix_DecodeComponentDr>()) {
            const tabrix_component_dr_t* x = tabrix_DecodeComponentDr(d);
            ASSERT_NE(x, nullptr);
            EXPECT_EQ(bytes(x->p_text, size_t(x->i_text_length)), slice(b, 6, b.size() - 6));
            ++components;
        }
    }
    EXPECT_GT(services, 600u);
    EXPECT_GT(events, 900u);
    EXPECT_GT(extended, 1000u);
    EXPECT_GT(components, 1000u);
    EXPECT_GT(names, 10u);
    // A Hot Bird service, its names behind the 0x05 table selector.
    const std::string provider = "\x05SkyItalia", service = "\x05" "Aljazeera Mubasher";
    EXPECT_TRUE(hotbird.count({provider, service}));
}

// Every service of every SDT that the facts give a service descriptor has
// one that decodes.
TEST(DescriptorCaptures, ServiceDescriptorOfEverySdtService) {
    size_t items = 0;
    for (const std::string& name : stream_names()) {
        const Json facts = load_facts(name);
        if (facts["reference"].is_null() || !stream_exists(name + ".sections.bin") ||
            facts["reference"]["sections_file_kind"] != "complete tables in order")
            continue;
        size_t expected = 0, found = 0;
        for (const Json& t : facts["tables"])
            if (t["table"] == "SDT")
                for (const Json& s : t["services"])
                    for (const Json& tag : s["descriptors"]) expected += tag == tag_of<tabrix_DecodeServiceDr>();
        for (const Found* f : with_tag(tag_of<tabrix_DecodeServiceDr>(), name)) {
            if (f->d.loop != Loop::sdt_service) continue;
            ExactDescriptor d(f->d.tag, f->d.bytes);
            found += tabrix_DecodeServiceDr(d) != nullptr;
        }
        EXPECT_EQ(found, expected) << name;
        items += expected != 0;
    }
    EXPECT_GE(items, 4u);
}

// A few values a correct decoder finds in the MPEG-2 descriptors of the
// captures.
TEST(DescriptorCaptures, MpegValues) {
    std::set<std::string> languages;
    std::set<uint32_t> formats;
    std::set<std::pair<int, int>> ca;
    for (const char* name : {"dvbs-hotbird-live", "hevc-uhd-live", "teletext-colours", "atsc-pmt-tvct"}) {
        for (const Found& f : all_found()) {
            if (f.item != name) continue;
            ExactDescriptor d(f.d.tag, f.d.bytes);
            if (auto* l = tabrix_DecodeISO639Dr(d))
                for (int i = 0; i < l->i_code_count; ++i)
                    languages.insert(std::string(reinterpret_cast<const char*>(l->code[i].i_iso_639_code), 3));
            if (auto* r = tabrix_DecodeRegistrationDr(d)) formats.insert(r->i_format_identifier);
            if (auto* c = tabrix_DecodeCADr(d)) ca.insert({c->i_ca_system_id, c->i_ca_pid});
            if (auto* v = tabrix_DecodeVStreamDr(d)) {
                EXPECT_TRUE(v->b_mpeg2);
                EXPECT_EQ(v->i_frame_rate_code, 7);
                EXPECT_EQ(v->i_profile_level_indication, 0x44);
                EXPECT_EQ(v->i_chroma_format, 1);
            }
            if (auto* m = tabrix_DecodeMaxBitrateDr(d)) {
                EXPECT_EQ(m->i_max_bitrate, 0x507u);
            }
        }
    }
    for (const char* lang : {"ita", "eng", "ger", "qaa", "und"}) EXPECT_TRUE(languages.count(lang)) << lang;
    EXPECT_TRUE(formats.count(0x43554549));  // CUEI
    EXPECT_TRUE(formats.count(0x41432d33));  // AC-3
    EXPECT_TRUE(ca.count({0x0919, 0x0640}));
    EXPECT_TRUE(ca.count({0x0500, 0x0400}));
}

// The descriptors as the library's own ATSC table decoders hand them over:
// every one of a tag with a codec in the MGT, VCT, ATSC EIT and STT that the
// decoders deliver from the captures decodes, and the decoders find as many
// as the walker does.
TEST(DescriptorCaptures, FromTheAtscTableDecoders) {
    std::map<uint8_t, const Codec*> by_tag;  // (PSIP loops are ATSC's: not the codecs of another system)
    for (const Codec& c : codecs())
        if (!c.facts->specifier && c.facts->extension == reg::kNoExtension &&
            (c.facts->system == reg::kNoSystem || c.facts->system == reg::kAtscSystem))
            for (uint8_t tag : c.tags) by_tag[tag] = &c;
    size_t items = 0;
    for (const std::string& name : stream_names()) {
        std::set<int> pids;
        const Json facts = load_facts(name);
        for (const auto& t : facts["tables"])
            if (t.value("table_id", 0) >= 0xc7 && t.value("table_id", 0) <= 0xcd && t["pid"].is_number())
                pids.insert(t["pid"].get<int>());
        if (pids.empty()) continue;
        SCOPED_TRACE(name);
        std::map<int, size_t> walked, delivered;
        for (const Found& f : all_found())
            if (f.item == name && f.d.table_id >= 0xc7 && by_tag.count(f.d.tag)) ++walked[f.d.tag];

        auto decode_list = [&](const tabrix_descriptor_t* list) {
            for (auto* d = const_cast<tabrix_descriptor_t*>(list); d; d = d->p_next) {
                auto codec = by_tag.find(d->i_tag);
                if (codec == by_tag.end()) continue;
                EXPECT_NE(codec->second->decode(d), nullptr) << "tag " << std::hex << unsigned(d->i_tag);
                ++delivered[d->i_tag];
            }
        };
        const Bytes ts = read_file(stream_path(name + ".ts"));
        for (int pid : pids) {
            AtscDemux demux(TABRIX_MSG_ERROR, uint16_t(pid));
            size_t seen = 0;
            for (const uint8_t* p : packets(ts)) {
                if (packet_pid(p) != pid) continue;
                demux.push_packet(p);
                // Tables gathered from several PIDs onto one may repeat a
                // version: each pair gets a fresh decoder after a delivery.
                for (; seen < demux.delivered.size(); ++seen)
                    demux.detach(demux.delivered[seen].table_id, demux.delivered[seen].extension);
            }
            for (const auto& t : demux.mgt) {
                decode_list(t->p_first_descriptor);
                for (auto* e = t->p_first_table; e; e = e->p_next) decode_list(e->p_first_descriptor);
            }
            for (const auto& t : demux.vct) {
                decode_list(t->p_first_descriptor);
                for (auto* c = t->p_first_channel; c; c = c->p_next) decode_list(c->p_first_descriptor);
            }
            for (const auto& t : demux.eit)
                for (auto* e = t->p_first_event; e; e = e->p_next) decode_list(e->p_first_descriptor);
            for (const auto& t : demux.stt) decode_list(t->p_first_descriptor);
        }
        EXPECT_EQ(delivered, walked);
        items += !delivered.empty();
    }
    EXPECT_GE(items, 4u);  // atsc-eit-live, atsc-psip-set, atsc-pmt-tvct, atsc-tvct-pmt
}

bool is_language(const uint8_t* code) {
    return std::islower(code[0]) && std::islower(code[1]) && std::islower(code[2]);
}

// The AC-3 descriptor of the ATSC PMT, field by field: the optional fields
// follow each other up to the language code at the very end.
TEST(DescriptorCaptures, Ac3Audio) {
    for (const char* item : {"atsc-pmt-tvct", "atsc-tvct-pmt"}) {
        SCOPED_TRACE(item);
        for (const Found* f : with_tag(tag_of<tabrix_DecodeAc3AudioDr>(), item)) {
            ExactDescriptor d(f->d.tag, f->d.bytes);
            auto* x = tabrix_DecodeAc3AudioDr(d);
            ASSERT_NE(x, nullptr);
            EXPECT_EQ(x->i_sample_rate_code, 0);  // 48 kHz
            EXPECT_EQ(x->i_bsid, 8);
            EXPECT_EQ(x->i_bit_rate_code, 14);  // 384 kbit/s
            EXPECT_EQ(x->i_bsmod, 0);           // complete main
            EXPECT_EQ(x->i_num_channels, 2);    // 2/0
            EXPECT_EQ(x->b_full_svc, 1);
            EXPECT_EQ(x->i_langcod, 0xff);
            EXPECT_EQ(x->i_priority, 1);
            EXPECT_EQ(x->i_textlen, 0);
            EXPECT_EQ(x->b_language_flag, 1);
            EXPECT_EQ(x->b_language_flag_2, 0);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(x->i_language), 3), "eng");
        }
    }
    // Every AC-3 descriptor of the live EITs names its language the same way.
    size_t live = 0;
    for (const Found* f : with_tag(tag_of<tabrix_DecodeAc3AudioDr>(), "atsc-eit-live")) {
        ExactDescriptor d(f->d.tag, f->d.bytes);
        auto* x = tabrix_DecodeAc3AudioDr(d);
        ASSERT_NE(x, nullptr);
        EXPECT_TRUE(x->b_language_flag && is_language(x->i_language)) << where(*f);
        ++live;
    }
    EXPECT_GT(live, 0u);
}

TEST(DescriptorCaptures, CaptionServices) {
    size_t services = 0;
    for (const Found* f : with_tag(tag_of<tabrix_DecodeCaptionServiceDr>(), "atsc-eit-live")) {
        ExactDescriptor d(f->d.tag, f->d.bytes);
        auto* x = tabrix_DecodeCaptionServiceDr(d);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->i_number_of_services, (f->d.bytes.size() - 1) / 6) << where(*f);
        for (unsigned i = 0; i < x->i_number_of_services; ++i) {
            const tabrix_caption_service_t& s = x->service[i];
            EXPECT_TRUE(is_language(s.i_iso_639_code)) << where(*f);
            // A digital service has a number from 1 to 63; a line 21 one none.
            if (s.b_digital_cc) {
                EXPECT_GE(s.i_caption_service_number, 1) << where(*f);
            } else {
                EXPECT_EQ(s.i_caption_service_number, 0) << where(*f);
            }
            ++services;
        }
    }
    EXPECT_GT(services, 0u);
}

// The service location of the TVCT channel that carries the PMT's program
// names the PMT's PCR PID and each of its streams with its stream type.
TEST(DescriptorCaptures, ServiceLocationAgreesWithThePmt) {
    for (const char* item : {"atsc-pmt-tvct", "atsc-tvct-pmt"}) {
        SCOPED_TRACE(item);
        const Json facts = load_facts(item);
        const Json *pmt = nullptr, *tvct = nullptr;
        for (const auto& t : facts["tables"]) (t["table"] == "PMT" ? pmt : tvct) = &t;
        ASSERT_TRUE(pmt && tvct);
        // The walker gives the channels' descriptors in channel order, one
        // service location each.
        const std::vector<const Found*> locations = with_tag(tag_of<tabrix_DecodeServiceLocationDr>(), item);
        const auto& channels = (*tvct)["channels"];
        ASSERT_EQ(locations.size(), channels.size());
        bool matched = false;
        for (size_t i = 0; i < channels.size(); ++i) {
            ExactDescriptor d(locations[i]->d.tag, locations[i]->d.bytes);
            auto* x = tabrix_DecodeServiceLocationDr(d);
            ASSERT_NE(x, nullptr);
            if (channels[i]["program_number"] != (*pmt)["program_number"]) continue;
            matched = true;
            EXPECT_EQ(x->i_pcr_pid, (*pmt)["pcr_pid"].get<int>());
            for (const auto& stream : (*pmt)["streams"]) {
                bool listed = false;
                for (unsigned e = 0; e < x->i_number_elements; ++e)
                    listed |= x->element[e].i_elementary_pid == stream["pid"].get<int>() &&
                              x->element[e].i_stream_type == stream["stream_type"].get<int>();
                EXPECT_TRUE(listed) << "stream " << stream["pid"];
            }
        }
        EXPECT_TRUE(matched);
    }
}

// PDC labels of the Czech EITs are dates and times of day.
TEST(DescriptorCaptures, PdcLabelsAreCalendarTimes) {
    size_t labels = 0;
    for (const Found* f : with_tag(tag_of<tabrix_DecodePDCDr>())) {
        ExactDescriptor d(f->d.tag, f->d.bytes);
        auto* x = tabrix_DecodePDCDr(d);
        ASSERT_NE(x, nullptr) << where(*f);
        EXPECT_TRUE(x->i_day >= 1 && x->i_day <= 31 && x->i_month >= 1 && x->i_month <= 12 && x->i_hour < 24 &&
                    x->i_minute < 60)
            << where(*f) << ": " << unsigned(x->i_day) << "/" << unsigned(x->i_month) << " " << unsigned(x->i_hour)
            << ":" << unsigned(x->i_minute);
        ++labels;
    }
    EXPECT_GT(labels, 100u);
}

// ------------------------------------------------------------ the reference decodings

std::string hex_value(uint64_t v) {
    std::ostringstream o;
    o << "0x" << std::hex << v;
    return o.str();
}
std::string hex_bytes(const uint8_t* p, size_t n) {
    std::ostringstream o;
    for (size_t i = 0; i < n; ++i) o << std::hex << (p[i] >> 4) << (p[i] & 15);
    return o.str();
}

// A reference value in the form of the fields below: numbers in lower-case
// hex without leading zeros, hex bytes without blanks, other texts as they
// are.
std::string normal(const std::string& v) {
    if (v.size() > 2 && v[0] == '0' && v[1] == 'x') return hex_value(reference_number(v));
    return hex_text(v).value_or(v);
}

// The fields of one descriptor or entry, by name.
using Fieldset = std::map<std::string, std::string>;
using Tuples = std::multiset<std::vector<uint64_t>>;

// One kind of descriptor as the captures' reference decodings show it, and
// the same fields as our decoding gives them. The reference's side is each
// element `element` (or each element `item` inside one): with `numbers`
// empty, every attribute and the text of every child without attributes
// (the hex bytes of the descriptors) as normal() writes them; otherwise the
// attributes `numbers` alone, as numbers (an element without one of them
// gives none). Our side is the descriptors that the registry reads with
// `entry` where they stand, each giving its fieldsets through `ours` (false
// when the decoder refuses it). Compared capture by capture: `capture`
// alone, or (null) every capture whose reference has the element.
struct ReferenceRow {
    const char* element;
    const char* item;
    std::vector<std::string> numbers;
    const char* capture;
    const reg::Descriptor* entry;
    std::function<bool(tabrix_descriptor_t*, std::set<Fieldset>&)> ours;
};

// A descriptor the reference shows whole, in every capture: f gives its
// one fieldset.
template <auto Decode, class F>
ReferenceRow whole(const char* element, F f) {
    return {element, "", {}, nullptr, &reg::entry_of<Decode>(), [f](tabrix_descriptor_t* d, std::set<Fieldset>& out) {
                const auto* x = Decode(d);
                if (!x) return false;
                out.insert(f(*x));
                return true;
            }};
}

// Fields of a descriptor's entries (or of the descriptor, item empty) in
// one capture: f gives the values of `numbers` for each, in that order.
template <auto Decode, class F>
ReferenceRow entries(const char* capture, const char* element, const char* item, std::vector<std::string> numbers, F f) {
    return {element, item, numbers, capture, &reg::entry_of<Decode>(),
            [f, numbers](tabrix_descriptor_t* d, std::set<Fieldset>& out) {
                const auto* x = Decode(d);
                if (!x) return false;
                Tuples tuples;
                f(*x, tuples);
                for (const std::vector<uint64_t>& t : tuples) {
                    Fieldset fields;
                    for (size_t i = 0; i < t.size() && i < numbers.size(); ++i) fields[numbers[i]] = std::to_string(t[i]);
                    out.insert(fields);
                }
                return true;
            }};
}

std::set<Fieldset> reference_fields(const std::string& capture, const ReferenceRow& row) {
    std::set<Fieldset> out;
    const RefElement* reference = reference_of(capture);
    if (!reference) return out;
    for (const RefElement* e : *row.item ? reference->find(row.item, row.element) : reference->find(row.element)) {
        Fieldset f;
        if (row.numbers.empty()) {
            for (const auto& [name, value] : e->attrs) f[name] = normal(value);
            for (const RefElement& k : e->kids)
                if (k.attrs.empty()) f[k.name] = normal(k.text);
        } else {
            for (const std::string& n : row.numbers)
                if (const std::string* a = e->attr(n)) f[n] = std::to_string(reference_number(*a));
            if (f.size() != row.numbers.size()) continue;
        }
        out.insert(f);
    }
    return out;
}

// The optional fields of AC-3 and enhanced AC-3 as the reference names them.
template <class R>
void ac3_reference_fields(Fieldset& f, const R& x) {
    if (x.b_component_type_flag) f["component_type"] = hex_value(x.i_component_type);
    if (x.b_bsid_flag) f["bsid"] = hex_value(x.i_bsid);
    if (x.b_mainid_flag) f["mainid"] = hex_value(x.i_mainid);
    if (x.b_asvc_flag) f["asvc"] = hex_value(x.i_asvc);
    if (x.i_additional_info_length) f["additional_info"] = hex_bytes(x.i_additional_info, x.i_additional_info_length);
}

// An ARIB 8-unit string as UTF-8, through one converter for the run; the
// reference leaves the line feeds (APR) out, so they are left out here.
std::string arib_utf8(const uint8_t* p, size_t n) {
    static const std::unique_ptr<tabrix_text_converter_t, void (*)(tabrix_text_converter_t*)> converter(
        tabrix_text_converter_new(0), tabrix_text_converter_delete);
    std::string s(TABRIX_TEXT_UTF8_SIZE(n), '\0');
    const size_t length = tabrix_text_arib_to_utf8(converter.get(), p, n, s.data(), s.size());
    s.resize(length == TABRIX_TEXT_REFUSED ? 0 : length);
    std::string out;
    for (char c : s)
        if (c != '\n') out += c;
    return out;
}
std::string code3_text(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p), 3); }
const char* truth(bool b) { return b ? "true" : "false"; }

const std::vector<ReferenceRow>& reference_rows() {
    static const std::vector<ReferenceRow> rows = {
        whole<tabrix_DecodeAC3Dr>("DVB_AC3_descriptor", [](const tabrix_ac3_dr_t& x) {
            Fieldset f;
            ac3_reference_fields(f, x);
            return f;
        }),
        whole<tabrix_DecodeEAC3Dr>("DVB_enhanced_AC3_descriptor", [](const tabrix_eac3_dr_t& x) {
            Fieldset f;
            ac3_reference_fields(f, x);
            f["mixinfoexists"] = x.b_mixinfoexists ? "true" : "false";
            if (x.b_substream1_flag) f["substream1"] = hex_value(x.i_substream1);
            if (x.b_substream2_flag) f["substream2"] = hex_value(x.i_substream2);
            if (x.b_substream3_flag) f["substream3"] = hex_value(x.i_substream3);
            return f;
        }),
        whole<tabrix_DecodeDataBroadcastDr>("data_broadcast_descriptor", [](const tabrix_data_broadcast_dr_t& x) {
            Fieldset f{{"data_broadcast_id", hex_value(x.i_data_broadcast_id)},
                       {"component_tag", hex_value(x.i_component_tag)},
                       {"language_code", std::string(reinterpret_cast<const char*>(x.i_iso_639_code), 3)}};
            if (x.i_selector_length) f["selector_bytes"] = hex_bytes(x.i_selector, x.i_selector_length);
            if (x.i_text_length) f["text"] = std::string(reinterpret_cast<const char*>(x.i_text), x.i_text_length);
            return f;
        }),
        whole<tabrix_DecodeS2DelivSysDr>("S2_satellite_delivery_system_descriptor", [](const tabrix_s2_deliv_sys_dr_t& x) {
            Fieldset f;
            char index[16];
            std::snprintf(index, sizeof index, "0x%x", unsigned(x.i_scrambling_sequence_index));
            if (x.b_scrambling_sequence_selector) f["scrambling_sequence_index"] = index;
            if (x.b_multiple_input_stream_flag) f["input_stream_identifier"] = hex_value(x.i_input_stream_identifier);
            if (!x.b_not_timeslice_flag) f["timeslice_number"] = hex_value(x.i_timeslice_number);
            return f;
        }),
        // MPEG-2 systems descriptors of the PMTs' elementary stream loops.
        whole<tabrix_DecodeHEVCVideoDr>("HEVC_video_descriptor", [](const tabrix_hevc_video_dr_t& x) {
            return Fieldset{{"profile_space", hex_value(x.i_profile_space)},
                            {"tier_flag", truth(x.b_tier)},
                            {"profile_idc", hex_value(x.i_profile_idc)},
                            {"profile_compatibility_indication", hex_value(x.i_profile_compatibility_indication)},
                            {"progressive_source_flag", truth(x.b_progressive_source)},
                            {"interlaced_source_flag", truth(x.b_interlaced_source)},
                            {"non_packed_constraint_flag", truth(x.b_non_packed_constraint)},
                            {"frame_only_constraint_flag", truth(x.b_frame_only_constraint)},
                            {"copied_44bits", hex_value(x.i_copied_44bits)},
                            {"level_idc", hex_value(x.i_level_idc)},
                            {"HEVC_still_present_flag", truth(x.b_hevc_still_present)},
                            {"HEVC_24hr_picture_present_flag", truth(x.b_hevc_24hr_picture_present)},
                            {"sub_pic_hrd_params_not_present", truth(x.b_sub_pic_hrd_params_not_present)},
                            {"HDR_WCG_idc", std::to_string(x.i_hdr_wcg_idc)},
                            {"temporal_id_min", std::to_string(x.i_temporal_id_min)},
                            {"temporal_id_max", std::to_string(x.i_temporal_id_max)}};
        }),
        whole<tabrix_DecodeMPEG2AACAudioDr>("MPEG2_AAC_audio_descriptor", [](const tabrix_mpeg2_aac_audio_dr_t& x) {
            return Fieldset{{"MPEG2_AAC_profile", hex_value(x.i_mpeg2_aac_profile)},
                            {"MPEG2_AAC_channel_configuration", hex_value(x.i_mpeg2_aac_channel_configuration)},
                            {"MPEG2_AAC_additional_information", hex_value(x.i_mpeg2_aac_additional_information)}};
        }),
        // The reference names the registered specifiers of its own list (it
        // calls 0x0000055f Eutelsat's).
        whole<tabrix_DecodePrivateDataSpecifierDr>("private_data_specifier_descriptor", [](const tabrix_private_data_specifier_dr_t& x) {
            const uint32_t v = x.i_private_data_specifier;
            const char* name = v == 0x02 ? "BskyB" : v == 0x28 ? "EACEM" : v == 0x55f ? "Eutelsat" : nullptr;
            return Fieldset{{"private_data_specifier", name ? name : hex_value(v)}};
        }),
        // ISDB descriptors of ARIB STD-B10 (isdbt-live, isdbt-download-live).
        whole<tabrix_DecodeIsdbDigitalCopyControlDr>("digital_copy_control_descriptor", [](const tabrix_isdb_digital_copy_control_dr_t& x) {
            Fieldset f{{"digital_recording_control_data", std::to_string(x.i_digital_recording_control_data)},
                       {"user_defined", std::to_string(x.i_user_defined)}};
            if (x.b_maximum_bitrate_flag) f["maximum_bitrate"] = std::to_string(x.i_maximum_bitrate);
            return f;
        }),
        whole<tabrix_DecodeIsdbAccessControlDr>("ISDB_access_control_descriptor", [](const tabrix_isdb_access_control_dr_t& x) {
            Fieldset f{{"CA_system_id", hex_value(x.i_ca_system_id)},
                       {"transmission_type", std::to_string(x.i_transmission_type)},
                       {"PID", hex_value(x.i_pid)}};
            if (x.i_private_data_length) f["private_data"] = hex_bytes(x.i_private_data, x.i_private_data_length);
            return f;
        }),
        whole<tabrix_DecodeIsdbDataComponentDr>("data_component_descriptor", [](const tabrix_isdb_data_component_dr_t& x) {
            Fieldset f{{"data_component_id", hex_value(x.i_data_component_id)}};
            if (x.i_info_length)
                f["additional_data_component_info"] = hex_bytes(x.i_additional_data_component_info, x.i_info_length);
            return f;
        }),
        whole<tabrix_DecodeIsdbAudioComponentDr>("audio_component_descriptor", [](const tabrix_isdb_audio_component_dr_t& x) {
            Fieldset f{{"stream_content", hex_value(x.i_stream_content)},
                       {"component_type", hex_value(x.i_component_type)},
                       {"component_tag", hex_value(x.i_component_tag)},
                       {"stream_type", hex_value(x.i_stream_type)},
                       {"main_component", truth(x.b_main_component_flag)},
                       {"quality_indicator", std::to_string(x.i_quality_indicator)},
                       {"sampling_rate", std::to_string(x.i_sampling_rate)},
                       {"ISO_639_language_code", code3_text(x.i_iso_639_language_code)},
                       {"text", arib_utf8(x.i_text, x.i_text_length)}};
            if (x.b_es_multi_lingual_flag) f["ISO_639_language_code_2"] = code3_text(x.i_iso_639_language_code_2);
            return f;
        }),
        whole<tabrix_DecodeIsdbDataContentDr>("data_content_descriptor", [](const tabrix_isdb_data_content_dr_t& x) {
            Fieldset f{{"data_component_id", hex_value(x.i_data_component_id)},
                       {"entry_component", hex_value(x.i_entry_component)},
                       {"ISO_639_language_code", code3_text(x.i_iso_639_language_code)},
                       {"text", arib_utf8(x.i_text, x.i_text_length)}};
            if (x.i_selector_length) f["selector_bytes"] = hex_bytes(x.i_selector, x.i_selector_length);
            return f;
        }),
        whole<tabrix_DecodeIsdbEventGroupDr>("event_group_descriptor", [](const tabrix_isdb_event_group_dr_t& x) {
            return Fieldset{{"group_type", std::to_string(x.i_group_type)}};
        }),
        whole<tabrix_DecodeIsdbVideoDecodeControlDr>("video_decode_control_descriptor", [](const tabrix_isdb_video_decode_control_dr_t& x) {
            return Fieldset{{"still_picture", truth(x.b_still_picture_flag)},
                            {"sequence_end_code", truth(x.b_sequence_end_code_flag)},
                            {"video_encode_format", std::to_string(x.i_video_encode_format)}};
        }),
        whole<tabrix_DecodeIsdbTsInformationDr>("TS_information_descriptor", [](const tabrix_isdb_ts_information_dr_t& x) {
            return Fieldset{{"remote_control_key_id", hex_value(x.i_remote_control_key_id)},
                            {"ts_name", arib_utf8(x.i_ts_name, x.i_ts_name_length)}};
        }),
        whole<tabrix_DecodeIsdbTerrestrialDeliveryDr>("ISDB_terrestrial_delivery_system_descriptor", [](const tabrix_isdb_terrestrial_delivery_dr_t& x) {
            static const char* const guard[] = {"1/32", "1/16", "1/8", "1/4"};
            static const char* const mode[] = {"2k", "4k", "8k", "undefined"};
            return Fieldset{{"area_code", hex_value(x.i_area_code)},
                            {"guard_interval", guard[x.i_guard_interval & 3]},
                            {"transmission_mode", mode[x.i_transmission_mode & 3]}};
        }),
        whole<tabrix_DecodeIsdbSystemManagementDr>("system_management_descriptor", [](const tabrix_isdb_system_management_dr_t& x) {
            const unsigned id = x.i_system_management_id;
            return Fieldset{{"broadcasting_flag", std::to_string(id >> 14)},
                            {"broadcasting_identifier", hex_value((id >> 8) & 0x3f)},
                            {"additional_broadcasting_identification", hex_value(id & 0xff)}};
        }),
        entries<tabrix_DecodeSkyLCNDr>("dvbs-hotbird-live", "sky_logical_channel_number_descriptor", "service", {"service_id", "service_type", "channel_id", "logical_channel_number", "sky_id"},
            [](const auto& x, Tuples& out) {
                for (unsigned i = 0; i < x.i_number_of_entries; ++i) {
                    const auto& e = x.entry[i];
                    out.insert({e.i_service_id, e.i_service_type, e.i_channel_id, e.i_logical_channel_number, e.i_sky_id});
                }
            }),
        entries<tabrix_DecodeSkyLCNDr>("dvbs-hotbird-live", "sky_logical_channel_number_descriptor", "", {"region_id"},
            [](const auto& x, Tuples& out) { out.insert({x.i_region_id}); }),
        entries<tabrix_DecodeEutelsatChannelNumberDr>("dvb-si-set", "eutelsat_channel_number_descriptor", "service", {"original_network_id", "transport_stream_id", "service_id", "eutelsat_channel_number"},
            [](const auto& x, Tuples& out) {
                for (unsigned i = 0; i < x.i_number_of_entries; ++i) {
                    const auto& e = x.entry[i];
                    out.insert({e.i_original_network_id, e.i_transport_stream_id, e.i_service_id, e.i_eutelsat_channel_number});
                }
            }),
        entries<tabrix_DecodeHDSimulcastLCNDr>("dvb-si-set", "eacem_HD_simulcast_logical_channel_descriptor", "service", {"service_id", "logical_channel_number", "visible_service"},
            [](const auto& x, Tuples& out) {
                for (unsigned i = 0; i < x.i_number_of_entries; ++i)
                    out.insert({x.entry[i].i_service_id, x.entry[i].i_logical_channel_number,
                             uint64_t(x.entry[i].b_visible_service_flag)});
            }),
        entries<tabrix_DecodeT2MIDr>("dvb-si-set", "T2MI_descriptor", "", {"t2mi_stream_id", "num_t2mi_streams_minus_one", "pcr_iscr_common_clock_flag"},
            [](const auto& x, Tuples& out) {
                out.insert({x.i_t2mi_stream_id, x.i_num_t2mi_streams_minus_one, uint64_t(x.b_pcr_iscr_common_clock_flag)});
            }),
        entries<tabrix_DecodeSupplementaryAudioDr>("dvb-si-set", "supplementary_audio_descriptor", "", {"mix_type", "editorial_classification"},
            [](const auto& x, Tuples& out) {
                out.insert({x.i_mix_type, x.i_editorial_classification});
            }),
        entries<tabrix_DecodeMessageDr>("dvb-si-set", "message_descriptor", "", {"message_id"},
            [](const auto& x, Tuples& out) { out.insert({x.i_message_id}); }),
        // The ATSC descriptors of the PSIP captures.
        entries<tabrix_DecodeContentAdvisoryDr>("atsc-eit-live", "content_advisory_descriptor", "region", {"rating_region"},
            [](const auto& x, Tuples& out) {
                for (unsigned i = 0; i < x.i_rating_region_count; ++i) out.insert({x.region[i].i_rating_region});
            }),
        entries<tabrix_DecodeContentAdvisoryDr>("atsc-eit-live", "content_advisory_descriptor", "dimension", {"rating_dimension_j", "rating_value"},
            [](const auto& x, Tuples& out) {
                for (unsigned i = 0; i < x.i_number_of_dimensions; ++i)
                    out.insert({x.dimension[i].i_rating_dimension_j, x.dimension[i].i_rating_value});
            }),
        entries<tabrix_DecodeContentAdvisoryDr>("atsc-psip-set", "content_advisory_descriptor", "dimension", {"rating_dimension_j", "rating_value"},
            [](const auto& x, Tuples& out) {
                for (unsigned i = 0; i < x.i_number_of_dimensions; ++i)
                    out.insert({x.dimension[i].i_rating_dimension_j, x.dimension[i].i_rating_value});
            }),
        entries<tabrix_DecodeAtscTimeShiftedServiceDr>("atsc-psip-set", "ATSC_time_shifted_service_descriptor", "service", {"time_shift", "major_channel_number", "minor_channel_number"},
            [](const auto& x, Tuples& out) {
                for (unsigned i = 0; i < x.i_number_of_services; ++i)
                    out.insert({x.service[i].i_time_shift, x.service[i].i_major_channel_number, x.service[i].i_minor_channel_number});
            }),
        entries<tabrix_DecodeAtscGenreDr>("atsc-psip-set", "genre_descriptor", "attribute", {"value"},
            [](const auto& x, Tuples& out) {
                for (unsigned i = 0; i < x.i_attribute_count; ++i) out.insert({x.i_attribute[i]});
            }),
        entries<tabrix_DecodeDCCDepartingRequestDr>("atsc-psip-set", "dcc_departing_request_descriptor", "", {"dcc_departing_request_type"},
            [](const auto& x, Tuples& out) { out.insert({x.i_request_type}); }),
        entries<tabrix_DecodeDCCArrivingRequestDr>("atsc-psip-set", "dcc_arriving_request_descriptor", "", {"dcc_arriving_request_type"},
            [](const auto& x, Tuples& out) { out.insert({x.i_request_type}); }),
        entries<tabrix_DecodeAtscEac3Dr>("atsc-psip-set", "ATSC_EAC3_audio_descriptor", "", {"audio_service_type", "number_of_channels"},
            [](const auto& x, Tuples& out) {
                out.insert({x.i_audio_service_type, x.i_number_of_channels});
            }),
        entries<tabrix_DecodeAtscEac3Dr>("atsc-psip-set", "ATSC_EAC3_audio_descriptor", "", {"bsid", "priority", "mainid", "asvc"},
            [](const auto& x, Tuples& out) {
                if (x.b_bsid_flag && x.b_mainid_flag && x.b_asvc_flag) out.insert({x.i_bsid, x.i_priority, x.i_mainid, x.i_asvc});
            }),
    };
    return rows;
}

// Where a capture's reference decodes a descriptor of a row, it shows the
// fields our decoder gives: the same set of values, row by row and capture
// by capture (the walker sees each table once per version where the
// reference may repeat it: the same entries, whatever their number). Every
// row compares something.
TEST(DescriptorCaptures, FieldsAgreeWithTheReference) {
    for (const ReferenceRow& row : reference_rows()) {
        SCOPED_TRACE(std::string(row.element) + " " + row.item);
        size_t compared = 0, descriptors = 0;
        for (const std::string& capture : stream_names()) {
            if (row.capture && capture != row.capture) continue;
            const std::set<Fieldset> theirs = reference_fields(capture, row);
            if (theirs.empty()) continue;
            SCOPED_TRACE(capture);
            std::set<Fieldset> ours;
            for (const Found& f : all_found()) {
                if (f.item != capture || entry_for(f) != row.entry) continue;
                ExactDescriptor d(f.d.tag, f.d.bytes);
                EXPECT_TRUE(row.ours(d, ours)) << where(f);
                ++descriptors;
            }
            EXPECT_EQ(ours, theirs);
            compared += theirs.size();
        }
        EXPECT_GT(compared, 0u);
        EXPECT_GT(descriptors, 0u);
    }
}

}  // namespace
}  // namespace tabrix::test
