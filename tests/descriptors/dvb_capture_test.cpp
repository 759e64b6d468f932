// The DVB descriptors 0x40 to 0x5a of the real captures: every one decodes,
// names and texts come out as the bytes of the stream, and each decoded
// record generates a descriptor that decodes the same (and, where the
// broadcaster wrote what the generator writes, the same bytes).
#include <functional>
#include <map>
#include <set>

#include "descriptors/dvb_codecs.h"

namespace tabrix::test::dvb {
namespace {

using Json = nlohmann::json;

// The flags are filled in the order of the fields and start false, so an early return from check
// leaves the later ones false: a refused payload gives three times false, a refused record only
// ok.
struct Decoded {
    bool ok = false;          // the decoder took it
    bool same_again = false;  // decode(generate(x)) is x
    bool same_bytes = false;  // generate(x) is the payload
};

// Runs one captured descriptor through decoder, generator and decoder again. The decoded records x
// and y belong to d and g, so both descriptors have to stay alive until the comparison is done.
template <class R>
Decoded check(const WalkedDescriptor& w) {
    Decoded out;
    Descriptor d = make_descriptor(w);
    R* x = Codec<R>::decode(d.get());
    if (!x) return out;
    out.ok = true;
    // No copy is asked for (dup is false), so the second decode has to work from the generated
    // payload and not from an attached record.
    Descriptor g(Codec<R>::gen(x, false));
    if (!g) return out;
    out.same_bytes = payload(g.get()) == w.bytes;
    const R* y = Codec<R>::decode(g.get());
    // The null test comes first because same takes references. A generated descriptor that the
    // decoder refuses counts as not coming back.
    out.same_again = y && same(*x, *y);
    return out;
}

// Turns the tag, known only at run time, into the record type that check needs at compile time.
// Tags 0x46 and 0x56 share the teletext record; the generator writes 0x56 for both, which does no
// harm here since check compares payloads and not tags. The default leaves ok false, so a tag that
// ours accepts but that has no case fails the test instead of being skipped.
Decoded check_any(const WalkedDescriptor& w) {
    switch (w.tag) {
        case 0x40: return check<tabrix_network_name_dr_t>(w);
        case 0x41: return check<tabrix_service_list_dr_t>(w);
        case 0x42: return check<tabrix_stuffing_dr_t>(w);
        case 0x43: return check<tabrix_sat_deliv_sys_dr_t>(w);
        case 0x44: return check<tabrix_cable_deliv_sys_dr_t>(w);
        case 0x45: return check<tabrix_vbi_dr_t>(w);
        case 0x46:
        case 0x56: return check<tabrix_teletext_dr_t>(w);
        case 0x47: return check<tabrix_bouquet_name_dr_t>(w);
        case 0x48: return check<tabrix_service_dr_t>(w);
        case 0x49: return check<tabrix_country_availability_dr_t>(w);
        case 0x4a: return check<tabrix_linkage_dr_t>(w);
        case 0x4b: return check<tabrix_nvod_ref_dr_t>(w);
        case 0x4c: return check<tabrix_tshifted_service_dr_t>(w);
        case 0x4d: return check<tabrix_short_event_dr_t>(w);
        case 0x4e: return check<tabrix_extended_event_dr_t>(w);
        case 0x4f: return check<tabrix_tshifted_event_dr_t>(w);
        case 0x50: return check<tabrix_component_dr_t>(w);
        case 0x52: return check<tabrix_stream_identifier_dr_t>(w);
        case 0x53: return check<tabrix_ca_identifier_dr_t>(w);
        case 0x54: return check<tabrix_content_dr_t>(w);
        case 0x55: return check<tabrix_parental_rating_dr_t>(w);
        case 0x58: return check<tabrix_local_time_offset_dr_t>(w);
        case 0x59: return check<tabrix_subtitling_dr_t>(w);
        case 0x5a: return check<tabrix_terr_deliv_sys_dr_t>(w);
        default: return {};
    }
}

// Must accept exactly the tags that have a case in check_any: the 27 values from 0x40 to 0x5a less
// 0x51 and 0x57, which have no codec, so 25.
bool ours(uint8_t tag) { return tag >= 0x40 && tag <= 0x5a && tag != 0x51 && tag != 0x57; }

// Every descriptor of these tags in every capture decodes and comes back:
// decode(generate(x)) is x, and generate(x) is the broadcast payload, but
// for the reserved bits of the country availability flag byte, which the
// generator writes as 0 and broadcasters as 1.
TEST(DvbCapture, EveryDescriptorDecodesAndComesBack) {
    // Descriptors decoded per tag, summed over the captures and held against the facts at the end.
    std::map<int, int> decoded;
    for (const std::string& name : stream_names()) {
        for (const WalkedDescriptor& w : capture_descriptors(name)) {
            if (!ours(w.tag)) continue;
            SCOPED_TRACE(testing::Message() << name << ": tag " << +w.tag << " of length " << +w.length << " in "
                                            << loop_name(w.loop));
            const Decoded r = check_any(w);
            // An assertion, so the first refused descriptor ends the whole test; the checks below
            // only record a failure and go on.
            ASSERT_TRUE(r.ok);
            ++decoded[w.tag];
            EXPECT_TRUE(r.same_again);
            if (w.tag != 0x49) {
                EXPECT_TRUE(r.same_bytes);
                continue;
            }
            Descriptor d = make_descriptor(w);
            // The decoded record belongs to d, which is why d is a named variable that outlives
            // the generator call.
            Descriptor g(tabrix_GenCountryAvailabilityDr(tabrix_DecodeCountryAvailability(d.get()), false));
            ASSERT_NE(g, nullptr);
            Bytes expected = w.bytes;
            // Only the top bit of the first byte is the flag: a broadcast 0xff becomes 0x80 and
            // 0x7f becomes 0x00. The country codes after it must match unchanged.
            expected[0] &= 0x80;
            EXPECT_EQ(payload(g.get()), expected);
        }
    }
    // Each tag the facts name is found and decoded.
    std::set<int> in_facts;
    for (const std::string& name : stream_names()) {
        // A std::function and not a plain auto lambda, because the lambda calls itself by name. It
        // collects our tags from each array called "descriptors" at any depth of the tables;
        // entries that are not integers are passed over.
        std::function<void(const Json&)> walk = [&](const Json& j) {
            if (j.is_object()) {
                for (auto& [k, v] : j.items()) {
                    if (k == "descriptors" && v.is_array()) {
                        for (const Json& t : v)
                            if (t.is_number_integer() && ours(uint8_t(t.get<int>()))) in_facts.insert(t.get<int>());
                    } else {
                        walk(v);
                    }
                }
            } else if (j.is_array()) {
                for (const Json& v : j) walk(v);
            }
        };
        walk(load_facts(name)["tables"]);
    }
    // Keeps the loop below from passing with nothing to check, should the walk find no tags in the
    // facts.
    EXPECT_GE(in_facts.size(), 20u);
    // Indexing the map adds a 0 for a tag that was never decoded, so such a tag fails here.
    for (int tag : in_facts) EXPECT_GT(decoded[tag], 0) << "tag " << tag;
}

// The caller must make sure that at + n does not exceed b.size(); nothing is checked here.
Bytes slice(const Bytes& b, size_t at, size_t n) { return Bytes(b.begin() + long(at), b.begin() + long(at + n)); }
// A null pointer gives an empty result whatever n is, so a text of length 0 with a null pointer
// equals an empty slice of the payload.
Bytes bytes(const uint8_t* p, size_t n) { return p ? Bytes(p, p + n) : Bytes(); }
std::string text(const uint8_t* p, size_t n) { return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string(); }

// Names and texts are the bytes of the stream, character-table selector
// included.
TEST(DvbCapture, NamesAndTextsAreTheStreamBytes) {
    // Counted so that the minimums at the end fail when a kind of descriptor is no longer found,
    // which would otherwise pass unnoticed.
    size_t services = 0, events = 0, extended = 0, components = 0, names = 0;
    std::set<std::pair<std::string, std::string>> hotbird;  // (provider, service) names
    for (const std::string& name : stream_names()) {
        for (const WalkedDescriptor& w : capture_descriptors(name)) {
            SCOPED_TRACE(testing::Message() << name << ": tag " << +w.tag << " in " << loop_name(w.loop));
            Descriptor d = make_descriptor(w);
            const Bytes& b = w.bytes;
            if (w.tag == 0x48 && w.loop == Loop::sdt_service) {
                const tabrix_service_dr_t* x = tabrix_DecodeServiceDr(d.get());
                ASSERT_NE(x, nullptr);
                // The second length byte follows the first name. With a provider name of 10 bytes,
                // it lies at b[12] and the service name starts at b[13], which is 3 + pl.
                const size_t pl = b[1], sl = b[2 + pl];
                // Both names and the 3 other bytes must fill the payload exactly; this also keeps
                // the slices below within b.
                ASSERT_EQ(3 + pl + sl, b.size());
                EXPECT_EQ(x->i_service_type, b[0]);
                EXPECT_EQ(bytes(x->i_service_provider_name, x->i_service_provider_name_length), slice(b, 2, pl));
                EXPECT_EQ(bytes(x->i_service_name, x->i_service_name_length), slice(b, 3 + pl, sl));
                if (name == "dvbs-hotbird-live")
                    hotbird.emplace(text(x->i_service_provider_name, x->i_service_provider_name_length),
                                    text(x->i_service_name, x->i_service_name_length));
                ++services;
            } else if (w.tag == 0x40 || w.tag == 0x47) {
                const tabrix_network_name_dr_t* n = w.tag == 0x40 ? tabrix_DecodeNetworkNameDr(d.get()) : nullptr;
                const tabrix_bouquet_name_dr_t* q = w.tag == 0x47 ? tabrix_DecodeBouquetNameDr(d.get()) : nullptr;
                // These payloads are nothing but the name, so it is compared with all of b. The
                // two records are distinct types, hence one pointer for each, of which the tag
                // selects one.
                EXPECT_EQ(n ? bytes(n->i_name_byte, n->i_name_length) : bytes(q->i_name_byte, q->i_name_length), b);
                ++names;
            } else if (w.tag == 0x4d) {
                const tabrix_short_event_dr_t* x = tabrix_DecodeShortEventDr(d.get());
                ASSERT_NE(x, nullptr);
                // The name starts at b[4] after the language code and its length byte. With nl = 5
                // the text length is b[9] and the text starts at b[10], which is 5 + nl.
                const size_t nl = b[3], tl = b[4 + nl];
                EXPECT_EQ(bytes(x->i_iso_639_code, 3), slice(b, 0, 3));
                EXPECT_EQ(bytes(x->i_event_name, size_t(x->i_event_name_length)), slice(b, 4, nl));
                EXPECT_EQ(bytes(x->i_text, size_t(x->i_text_length)), slice(b, 5 + nl, tl));
                ++events;
            } else if (w.tag == 0x4e) {
                const tabrix_extended_event_dr_t* x = tabrix_DecodeExtendedEventDr(d.get());
                ASSERT_NE(x, nullptr);
                // b[4] is the byte length of the item list, which starts at b[5]. With b[4] = 9
                // and one item of dl = 3 and il = 4, at moves by 2 + 3 + 4 to 14, where the loop
                // ends; b[14] is then the text length and the text starts at b[15].
                size_t at = 5;
                int items = 0;
                for (; at < 5u + b[4]; ++items) {
                    // Stops before the record's arrays are read past the decoded entries. The
                    // equality after the loop catches the opposite case, a record with more
                    // entries than the payload.
                    ASSERT_LT(items, x->i_entry_count);
                    const size_t dl = b[at], il = b[at + 1 + dl];
                    EXPECT_EQ(bytes(x->p_item_description[items], x->i_item_description_length[items]), slice(b, at + 1, dl));
                    EXPECT_EQ(bytes(x->p_item[items], x->i_item_length[items]), slice(b, at + 2 + dl, il));
                    at += 2 + dl + il;
                }
                EXPECT_EQ(items, x->i_entry_count);
                EXPECT_EQ(bytes(x->p_text, size_t(x->i_text_length)), slice(b, at + 1, b[at]));
                ++extended;
            } else if (w.tag == 0x50) {
                const tabrix_component_dr_t* x = tabrix_DecodeComponentDr(d.get());
                ASSERT_NE(x, nullptr);
                // This text has no length byte: it is whatever follows the first 6 bytes. A
                // payload of exactly 6 bytes has an empty text.
                EXPECT_EQ(bytes(x->p_text, size_t(x->i_text_length)), slice(b, 6, b.size() - 6));
                ++components;
            }
        }
    }
    EXPECT_GT(services, 600u);
    EXPECT_GT(events, 900u);
    EXPECT_GT(extended, 1000u);
    EXPECT_GT(components, 1000u);
    EXPECT_GT(names, 10u);
    // A Hot Bird service, its names behind the 0x05 table selector.
    const std::string provider = "\x05SkyItalia", service = "\x05" "Aljazeera Mubasher";
    // The service literal above is split after \x05 because a hex escape takes all hex digits that
    // follow, and the A of the name is one. The S of the provider is not, so that literal needs no
    // split.
    EXPECT_TRUE(hotbird.count({provider, service}));
}

// Every service of every SDT that the facts give a service descriptor has
// one that decodes.
TEST(DvbCapture, ServiceDescriptorOfEverySdtService) {
    // Counts the captures that expect at least one service descriptor, not the descriptors
    // themselves.
    size_t items = 0;
    for (const std::string& name : stream_names()) {
        const Json facts = load_facts(name);
        // The counts can only agree when the sections file holds complete tables, so other
        // captures are left out. The null test has to come before the lookup inside the reference.
        if (facts["reference"].is_null() || !stream_exists(name + ".sections.bin") ||
            facts["reference"]["sections_file_kind"] != "complete tables in order")
            continue;
        size_t expected = 0, found = 0;
        for (const Json& t : facts["tables"])
            if (t["table"] == "SDT")
                for (const Json& s : t["services"])
                    for (const Json& tag : s["descriptors"]) expected += tag == 0x48;
        for (const WalkedDescriptor& w : capture_descriptors(name)) {
            // The facts are counted from the SDT alone, so a service descriptor in another loop
            // must not count as found.
            if (w.tag != 0x48 || w.loop != Loop::sdt_service) continue;
            Descriptor d = make_descriptor(w);
            found += tabrix_DecodeServiceDr(d.get()) != nullptr;
        }
        // Equality catches both a service descriptor that is missing or refused and one that the
        // facts do not list.
        EXPECT_EQ(found, expected) << name;
        items += expected != 0;
    }
    EXPECT_GE(items, 4u);
}

}  // namespace
}  // namespace tabrix::test::dvb
