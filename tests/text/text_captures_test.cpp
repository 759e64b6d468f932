// The text fields of every capture through the library, beside the names
// and texts of the captures' reference decodings.
//
// The fields: service, provider, network and bouquet names, event names and
// texts (short and extended event, with the items), component texts; ATSC
// short names (UTF-16) and multiple string structures (event titles, extended
// texts, rating regions, dimensions and values, content advisory
// descriptions, component and long channel names); on ISDB captures the same
// DVB descriptors in ARIB 8-unit text, and the TS name, audio component and
// data content texts and the logo characters.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "support/descriptor_walk.h"
#include "support/reference.h"
#include "support/support.h"
#include "text/text_helpers.h"
#include "util/reader.h"


namespace tabrix::test {
namespace {

// One text field as on the wire, with what it is.
struct Field {
    std::string kind;
    Bytes bytes;
};

bool is_isdb(const std::string& capture) { return capture.rfind("isdb", 0) == 0; }

// ------------------------------------------------------------ DVB and ISDB descriptors

// A length byte and the bytes behind it, within r.
Bytes counted(Reader& r) {
    const size_t n = r.u8();
    const uint8_t* p = r.bytes(n);
    return p ? Bytes(p, p + n) : Bytes();
}
Bytes rest(Reader& r) {
    const size_t n = r.remaining();
    const uint8_t* p = r.bytes(n);
    return p ? Bytes(p, p + n) : Bytes();
}

void descriptor_fields(uint8_t tag, const Bytes& body, bool isdb, std::vector<Field>& out) {
    Reader r(body.data(), body.size());
    auto add = [&](const char* kind, Bytes b) {
        if (r.ok()) out.push_back({kind, std::move(b)});
    };
    switch (tag) {
    case 0x40: add("network_name", rest(r)); break;
    case 0x47: add("bouquet_name", rest(r)); break;
    case 0x48: {
        r.skip(1);
        Bytes provider = counted(r);
        Bytes name = counted(r);
        add("service_provider_name", std::move(provider));
        add("service_name", std::move(name));
        break;
    }
    case 0x4d: {
        r.skip(3);
        Bytes name = counted(r);
        Bytes text = counted(r);
        add("event_name", std::move(name));
        add("event_text", std::move(text));
        break;
    }
    case 0x4e: {
        r.skip(4);
        Reader items = r.sub(r.u8());
        while (items.remaining() >= 2) {
            Bytes description = counted(items);
            Bytes item = counted(items);
            if (items.ok()) {
                add("item_description", std::move(description));
                add("item", std::move(item));
            }
        }
        add("extended_text", counted(r));
        break;
    }
    case 0x50:
        r.skip(6);
        add("component_text", rest(r));
        break;
    case 0xc4:  // ISDB audio component
        if (!isdb) break;
        {
            r.skip(5);
            const bool two_languages = (r.u8() & 0x80) != 0;
            r.skip(two_languages ? 6 : 3);
            add("audio_component_text", rest(r));
        }
        break;
    case 0xc7:  // ISDB data content
        if (!isdb) break;
        r.skip(3);
        r.skip(r.u8());
        r.skip(r.u8());
        r.skip(3);
        add("data_content_text", counted(r));
        break;
    case 0xcf:  // ISDB logo transmission: type 3 carries the logo's characters
        if (isdb && r.u8() == 0x03) add("logo_char", rest(r));
        break;
    case 0xcd:  // ISDB TS information
        if (!isdb) break;
        r.skip(1);
        {
            const size_t n = r.u8() >> 2;
            const uint8_t* p = r.bytes(n);
            if (p) add("ts_name", Bytes(p, p + n));
        }
        break;
    default: break;
    }
}

// ------------------------------------------------------------ ATSC

// The payload of a long section (after the 8-byte header, before the CRC_32).
Reader payload(const Bytes& s) {
    if (s.size() < 12) return Reader();
    return Reader(s.data() + 8, s.size() - 12);
}

void atsc_table_fields(const Bytes& s, std::vector<Field>& out) {
    Reader r = payload(s);
    auto add = [&](const char* kind, Bytes b) {
        if (r.ok()) out.push_back({kind, std::move(b)});
    };
    switch (s[0]) {
    case 0xc8:
    case 0xc9: {  // VCT: the short names
        r.skip(1);
        const unsigned channels = r.u8();
        for (unsigned i = 0; i < channels && r.ok(); ++i) {
            const uint8_t* name = r.bytes(14);
            if (name) add("short_name", Bytes(name, name + 14));
            r.skip(16);
            r.skip(r.u16() & 0x3ff);
        }
        break;
    }
    case 0xca: {  // RRT
        r.skip(1);
        add("rating_region_name", counted(r));
        const unsigned dimensions = r.u8();
        for (unsigned i = 0; i < dimensions && r.ok(); ++i) {
            add("dimension_name", counted(r));
            const unsigned values = r.u8() & 0x0f;
            for (unsigned j = 0; j < values && r.ok(); ++j) {
                add("abbrev_rating_value", counted(r));
                add("rating_value", counted(r));
            }
        }
        break;
    }
    case 0xcb: {  // EIT: the titles
        r.skip(1);
        const unsigned events = r.u8();
        for (unsigned i = 0; i < events && r.ok(); ++i) {
            r.skip(9);
            add("title", counted(r));
            r.skip(r.u16() & 0x0fff);
        }
        break;
    }
    case 0xcc:  // ETT
        r.skip(5);
        add("extended_text_message", rest(r));
        break;
    case 0xd4: {  // DCCSCT: the names of new genres, states and counties
        r.skip(1);
        const unsigned updates = r.u8();
        for (unsigned i = 0; i < updates && r.ok(); ++i) {
            const uint8_t type = r.u8();
            Reader data = r.sub(r.u8());
            data.skip(type == 3 ? 3 : 1);
            if (type >= 1 && type <= 3) add(type == 1 ? "genre_category_name" : "location_name", rest(data));
            r.skip(r.u16() & 0x3ff);
        }
        break;
    }
    default: break;
    }
}

void atsc_descriptor_fields(const WalkedDescriptor& d, std::vector<Field>& out) {
    Reader r(d.bytes.data(), d.bytes.size());
    switch (d.tag) {
    case 0x87: {  // content advisory
        const unsigned regions = r.u8() & 0x3f;
        for (unsigned i = 0; i < regions && r.ok(); ++i) {
            r.skip(1);
            r.skip(2 * size_t(r.u8()));
            Bytes text = counted(r);
            if (r.ok()) out.push_back({"rating_description", std::move(text)});
        }
        break;
    }
    case 0xa0: out.push_back({"long_channel_name", d.bytes}); break;
    case 0xa3: out.push_back({"component_name", d.bytes}); break;
    default: break;
    }
}

bool is_mss(const std::string& kind) { return kind != "short_name"; }

// ------------------------------------------------------------ the library's text

struct Decoded {
    std::string lang;  // ATSC strings only
    std::string text;
};
using Texts = std::vector<Decoded>;

Texts library_text(tabrix_text_converter_t* c, const Field& f, bool atsc, bool isdb) {
    const std::string in(f.bytes.begin(), f.bytes.end());
    if (!atsc) return {{"", isdb ? arib_utf8(c, in) : dvb_utf8(c, in)}};
    if (!is_mss(f.kind)) return {{"", utf16_utf8(in)}};
    Texts out;
    const int n = tabrix_text_atsc_count(u8p(in), in.size());
    for (int i = 0; i < n; ++i) {
        const AtscText t = atsc_utf8(in, unsigned(i));
        out.push_back({t.lang, t.text});
    }
    return out;
}

struct Capture {
    std::string name;
    bool isdb = false;
    std::vector<Field> dvb, atsc;
};

std::vector<Capture> captures() {
    std::vector<Capture> all;
    for (const std::string& name : stream_names()) {
        Capture c;
        c.name = name;
        c.isdb = is_isdb(name);
        const std::vector<Bytes> sections = capture_sections(name);
        for (const WalkedDescriptor& d : walk_sections(sections)) {
            if (is_atsc_table(d.table_id))
                atsc_descriptor_fields(d, c.atsc);
            else
                descriptor_fields(d.tag, d.bytes, c.isdb, c.dvb);
        }
        for (const Bytes& s : sections)  // the TSDT, which the walk leaves out
            if (s[0] == 0x03)
                for (Reader r = payload(s); r.remaining() >= 2;) {
                    const uint8_t tag = r.u8();
                    const size_t length = r.u8();
                    const uint8_t* body = r.bytes(length);
                    if (!body) break;
                    descriptor_fields(tag, Bytes(body, body + length), c.isdb, c.dvb);
                }
        for (const Bytes& s : sections) atsc_table_fields(s, c.atsc);
        all.push_back(std::move(c));
    }
    return all;
}

// ------------------------------------------------------------ the reference decodings

// Where a reference shows a kind of name or text: an attribute of its
// elements of a name, or the text of their child of that name.
struct TextSource {
    const char* kind;
    const char* element;
    const char* field;
    bool child;
};
const TextSource atsc_sources[] = {
    {"atsc_string", "string", "text", false},
    {"short_name", "channel", "short_name", false},
};
const TextSource dvb_sources[] = {
    {"service_provider_name", "service_descriptor", "service_provider_name", false},
    {"service_name", "service_descriptor", "service_name", false},
    {"network_name", "network_name_descriptor", "network_name", false},
    {"bouquet_name", "bouquet_name_descriptor", "bouquet_name", false},
    {"event_name", "short_event_descriptor", "event_name", true},
    {"event_text", "short_event_descriptor", "text", true},
    {"extended_text", "extended_event_descriptor", "text", true},
    {"item_description", "item", "description", true},
    {"item", "item", "name", true},
    {"component_text", "component_descriptor", "text", false},
    {"ts_name", "TS_information_descriptor", "ts_name", false},
    {"audio_component_text", "audio_component_descriptor", "text", false},
    {"data_content_text", "data_content_descriptor", "text", false},
    {"logo_char", "logo_transmission_descriptor", "logo_char", false},
};

// The names and texts of a reference decoding, by the kind of field they
// are; each kind the reference shows.
std::map<std::string, std::multiset<std::string>> reference_texts(const std::string& capture, bool atsc) {
    std::map<std::string, std::multiset<std::string>> out;
    const RefElement* reference = reference_of(capture);
    if (!reference) return out;
    const std::span<const TextSource> sources = atsc ? std::span<const TextSource>(atsc_sources) : dvb_sources;
    for (const TextSource& s : sources) {
        std::multiset<std::string> texts;
        for (const RefElement* e : reference->find(s.element)) {
            if (!s.child) {
                if (const std::string* v = e->attr(s.field)) texts.insert(*v);
            } else if (const RefElement* k = e->child(s.field)) {
                texts.insert(k->text);
            }
        }
        if (!texts.empty()) out[s.kind] = std::move(texts);
    }
    return out;
}

const std::vector<Capture>& all_captures() {
    static const std::vector<Capture> c = captures();
    return c;
}

// The names and texts of each reference decoding against the library's text
// of the same capture, kind by kind (the distinct texts of each).
TEST(TextCaptures, NamesAndTextsOfTheReferences) {
    // (capture, kind) -> the texts that the reference shows otherwise, and why.
    struct Known {
        std::string reference, library;
        const char* why;
    };
    const std::map<std::pair<std::string, std::string>, Known> known = {
        {{"isdbt-live", "audio_component_text"},
         {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe8\x8b\xb1\xe8\xaa\x9e",
          "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\n\xe8\x8b\xb1\xe8\xaa\x9e",
          "the two languages of a dual-mono component on two lines: APR is a line feed (the reference leaves it out)"}},
        {{"isdbt-live", "logo_char"},
         {"NHK\xef\xbc\x8d" "G", "NHK\xe2\x88\x92" "G",
          "JIS X 0208 row 1 cell 61 is MINUS SIGN, U+2212 (the C library's EUC-JP); the reference gives code page "
          "932's U+FF0D FULLWIDTH HYPHEN-MINUS"}},
    };
    Converter conv = make_converter();
    size_t kinds = 0;
    for (const Capture& c : all_captures()) {
        std::map<std::string, std::set<std::string>> ours;
        for (bool atsc : {false, true})
            for (const Field& f : atsc ? c.atsc : c.dvb)
                for (const Decoded& d : library_text(conv.get(), f, atsc, c.isdb))
                    ours[atsc && is_mss(f.kind) ? "atsc_string" : f.kind].insert(d.text);
        for (const auto& [kind, texts] : reference_texts(c.name, !c.atsc.empty())) {
            ++kinds;
            std::set<std::string> ref(texts.begin(), texts.end());
            std::set<std::string> lib = ours[kind];
            if (const auto it = known.find({c.name, kind}); it != known.end()) {
                EXPECT_EQ(ref.erase(it->second.reference), 1u) << it->second.why;
                EXPECT_EQ(lib.erase(it->second.library), 1u) << it->second.why;
            }
            EXPECT_EQ(lib, ref) << c.name << " " << kind;
        }
    }
    EXPECT_GT(kinds, 40u);
}

}  // namespace
}  // namespace tabrix::test
