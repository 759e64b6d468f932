// tabrix-dump's texts against the captures' reference decodings: on ISDB
// streams the texts of SI tables and descriptors read as ARIB STD-B24 text
// (and DVB text elsewhere); the rating descriptions of ATSC content
// advisories.
#ifdef TABRIX_WITH_TOOLS

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "support/reference.h"
#include "support/support.h"
#include "tools/run.h"

namespace tabrix::test {
namespace {

using nlohmann::json;

Outcome dump(const std::vector<std::string>& args) { return run(TABRIX_DUMP_EXE, args); }

// A text field of a descriptor: where the dumper's JSON has it (the
// descriptor's name, the field of its decoded form, or of each of its items)
// and where the reference shows it (an attribute of its element, or the text
// of a child).
struct TextField {
    const char* descriptor;
    const char* field;
    bool item;  // a field of the extended event's items
    const char* element;
    const char* ref_field;
    bool child;
};
const TextField kFields[] = {
    {"service", "service_name", false, "service_descriptor", "service_name", false},
    {"service", "service_provider_name", false, "service_descriptor", "service_provider_name", false},
    {"network_name", "network_name", false, "network_name_descriptor", "network_name", false},
    {"short_event", "event_name", false, "short_event_descriptor", "event_name", true},
    {"short_event", "text", false, "short_event_descriptor", "text", true},
    {"extended_event", "text", false, "extended_event_descriptor", "text", true},
    {"extended_event", "item_description", true, "item", "description", true},
    {"extended_event", "item", true, "item", "name", true},
    {"component", "text", false, "component_descriptor", "text", false},
};

// Every decoded descriptor below j, by name.
void descriptors_of(const json& j, std::multimap<std::string, const json*>& out) {
    if (j.is_object()) {
        if (j.contains("tag") && j.contains("name") && j.contains("decoded") && j["decoded"].is_object())
            out.emplace(j["name"].get<std::string>(), &j["decoded"]);
        for (const auto& [k, v] : j.items()) descriptors_of(v, out);
    } else if (j.is_array()) {
        for (const json& v : j) descriptors_of(v, out);
    }
}

// The names and texts of the descriptors the dumper shows in a capture
// equal those of its reference decoding, field by field (distinct texts):
// ARIB text on the ISDB captures, DVB text on a DVB one. isdbt-download-live
// names its services only in broadcaster-defined tags (0x82): neither side
// has a name there.
TEST(DumpText, DescriptorTextsFollowTheStreamSystem) {
    for (const char* capture : {"isdbt-live", "isdbt-download-live", "dvbs-hotbird-live"}) {
        SCOPED_TRACE(capture);
        const RefElement* root = reference_of(capture);
        ASSERT_NE(root, nullptr);
        const Outcome r = dump({"--json", stream_path(std::string(capture) + ".ts")});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<json> tables = r.json();
        std::multimap<std::string, const json*> decoded;
        for (const json& t : tables) descriptors_of(t, decoded);
        for (const TextField& f : kFields) {
            SCOPED_TRACE(std::string(f.descriptor) + " " + f.field);
            std::set<std::string> ours, theirs;
            const auto [from, to] = decoded.equal_range(f.descriptor);
            for (auto it = from; it != to; ++it) {
                const json& d = *it->second;
                if (!f.item) {
                    ours.insert(d[f.field].get<std::string>());
                    continue;
                }
                for (const json& item : d["items"]) ours.insert(item[f.field].get<std::string>());
            }
            for (const RefElement* e : root->find(f.element)) {
                if (!f.child) {
                    if (const std::string* v = e->attr(f.ref_field)) theirs.insert(*v);
                } else if (const RefElement* k = e->child(f.ref_field)) {
                    theirs.insert(k->text);
                }
            }
            EXPECT_EQ(ours, theirs);
        }
    }
}

// The rating descriptions of the content advisories (multiple string
// structures) as text with their language, region by region.
TEST(DumpText, ContentAdvisoryDescriptions) {
    using Line = std::tuple<uint64_t, std::string, std::string>;  // rating_region, language, text
    for (const char* capture : {"atsc-eit-live", "atsc-psip-set"}) {
        SCOPED_TRACE(capture);
        const RefElement* root = reference_of(capture);
        ASSERT_NE(root, nullptr);
        std::set<Line> theirs;
        for (const RefElement* region : root->find("region", "content_advisory_descriptor"))
            if (const RefElement* d = region->child("rating_description"))
                for (const RefElement& s : d->kids)
                    theirs.insert({reference_number(region->attrs.at("rating_region")), s.attrs.at("language"),
                                   s.attrs.at("text")});
        ASSERT_FALSE(theirs.empty());
        // Every version: atsc-eit-live carries its EIT-k on one PID with one
        // version, whose tables come as versions of one another.
        const Outcome r = dump({"--json", "--all-versions", stream_path(std::string(capture) + ".ts")});
        ASSERT_EQ(r.status, 0) << r.err;
        std::multimap<std::string, const json*> decoded;
        const std::vector<json> tables = r.json();
        for (const json& t : tables) descriptors_of(t, decoded);
        std::set<Line> ours;
        const auto [from, to] = decoded.equal_range("content_advisory");
        for (auto it = from; it != to; ++it)
            for (const json& region : (*it->second)["rating_regions"])
                for (const json& s : region["rating_description"])
                    ours.insert({region["rating_region"].get<uint64_t>(), s["language"].get<std::string>(),
                                 s["text"].get<std::string>()});
        EXPECT_EQ(ours, theirs);
        // The text form shows them quoted.
        const Outcome text = dump({"--all-versions", stream_path(std::string(capture) + ".ts")});
        EXPECT_NE(text.out.find("text: \"" + std::get<2>(*theirs.begin()) + "\""), std::string::npos);
    }
}

}  // namespace
}  // namespace tabrix::test

#endif
