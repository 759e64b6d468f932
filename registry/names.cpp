// Meanings of coded values.
#include "registry/names.h"

#include <cctype>
#include <vector>

namespace tabrix::registry {

// Cuts at every comma and keeps what lies between them as it is, spaces and empty pieces included:
// "a,,b" gives "a", "" and "b". An empty list gives one empty string, not an empty vector, so the
// result has at least one element.
std::vector<std::string> split_names(const std::string& list) {
    std::vector<std::string> v;
    size_t start = 0;
    // start always points just past the last comma found. When find reports npos the loop ends
    // without advancing it, so it still marks the beginning of the unfinished last piece.
    for (size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
        v.push_back(list.substr(start, comma - start));
    // The last piece has no comma after it, so the loop never adds it. After a trailing comma
    // start equals list.size(), which substr accepts and answers with an empty string.
    v.push_back(list.substr(start));
    return v;
}

// Works on its own copy, so the caller's string is unchanged. The folding goes byte by byte under
// the current C locale; it does not treat a multi-byte UTF-8 character as one letter.
std::string lower(std::string s) {
    // Where char is signed, a byte such as 0xc3 would reach tolower as a negative number, for
    // which its behaviour is undefined; the cast keeps it within 0 to 255.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Ids with a name of their own are settled in the switch, and the ranges are tried only for the
// rest. An empty string means that the id has no name here.
std::string table_id_name(uint8_t t) {
    switch (t) {
    case 0x00: return "PAT";
    case 0x01: return "CAT";
    case 0x02: return "PMT";
    case 0x03: return "TSDT";
    case 0x40: return "NIT actual";
    case 0x41: return "NIT other";
    case 0x42: return "SDT actual";
    case 0x46: return "SDT other";
    case 0x4a: return "BAT";
    case 0x4b: return "UNT";
    case 0x4c: return "INT";
    case 0x4e: return "EIT p/f actual";
    case 0x4f: return "EIT p/f other";
    case 0x70: return "TDT";
    case 0x71: return "RST";
    case 0x72: return "ST";
    case 0x73: return "TOT";
    case 0x74: return "AIT";
    case 0x7e: return "DIT";
    case 0x7f: return "SIT";
    case 0xc7: return "MGT";
    case 0xc8: return "TVCT";
    case 0xc9: return "CVCT";
    case 0xca: return "RRT";
    case 0xcb: return "ATSC EIT";
    case 0xcc: return "ETT";
    case 0xcd: return "STT";
    case 0xd3: return "DCCT";
    case 0xd4: return "DCCSCT";
    case 0xd8: return "cable emergency alert";
    case 0xfc: return "splice information";
    default: break;
    }
    if (t >= 0x50 && t <= 0x5f) return "EIT schedule actual";
    if (t >= 0x60 && t <= 0x6f) return "EIT schedule other";
    if (t >= 0x3a && t <= 0x3f) return "DSM-CC";
    // Must come after the switch: 0xc8 lies in this range too but has already returned as TVCT.
    // 0xff is kept out and ends up with the empty string.
    if (t >= 0x80 && t != 0xff) return "user private";
    return {};
}

// The listed values from 0x80 up, such as 0x81, take precedence over the general "user private".
// An unlisted value below 0x80, such as 0x17, gives an empty string.
std::string stream_type_name(uint8_t st) {
    switch (st) {
    case 0x01: return "MPEG-1 video";
    case 0x02: return "MPEG-2 video";
    case 0x03: return "MPEG-1 audio";
    case 0x04: return "MPEG-2 audio";
    case 0x05: return "private sections";
    case 0x06: return "PES private data";
    case 0x07: return "MHEG";
    case 0x08: return "DSM-CC";
    case 0x09: return "H.222.1";
    case 0x0a: return "DSM-CC multiprotocol encapsulation";
    case 0x0b: return "DSM-CC U-N messages";
    case 0x0c: return "DSM-CC stream descriptors";
    case 0x0d: return "DSM-CC sections";
    case 0x0e: return "auxiliary";
    case 0x0f: return "AAC audio (ADTS)";
    case 0x10: return "MPEG-4 visual";
    case 0x11: return "AAC audio (LATM)";
    case 0x12: return "MPEG-4 SL PES";
    case 0x13: return "MPEG-4 SL sections";
    case 0x14: return "DSM-CC synchronized download";
    case 0x15: return "metadata PES";
    case 0x16: return "metadata sections";
    case 0x1b: return "AVC video";
    case 0x1c: return "MPEG-4 audio";
    case 0x24: return "HEVC video";
    case 0x81: return "AC-3 audio";
    case 0x86: return "SCTE 35 splice information";
    case 0x87: return "E-AC-3 audio";
    default: return st >= 0x80 ? "user private" : "";
    }
}

// The field is three bits wide in DVB tables, which leaves 6 and 7 for the default; a larger
// argument lands there too.
std::string running_status_name(uint8_t s) {
    switch (s) {
    case 0: return "undefined";
    case 1: return "not running";
    case 2: return "starts in a few seconds";
    case 3: return "pausing";
    case 4: return "running";
    case 5: return "service off-air";
    default: return "reserved";
    }
}

// Takes both content levels packed in one byte, level 1 in the high nibble and level 2 in the low
// one: 0x14 is row 1, entry 4, "comedy".
std::string content_name(uint8_t nibbles) {
    // EN 300 468 table 28: per level 1, its level 2 names from 0 on.
    static const std::vector<std::vector<const char*>> kLevel2 = {
        {},
        {"movie/drama", "detective/thriller", "adventure/western/war", "science fiction/fantasy/horror", "comedy",
         "soap/melodrama/folklore", "romance", "serious/classical/religious/historical movie/drama", "adult movie/drama"},
        {"news/current affairs", "news/weather report", "news magazine", "documentary", "discussion/interview/debate"},
        {"show/game show", "game show/quiz/contest", "variety show", "talk show"},
        {"sports", "special events (Olympic Games, World Cup, etc.)", "sports magazines", "football/soccer",
         "tennis/squash", "team sports (excluding football)", "athletics", "motor sport", "water sport",
         "winter sports", "equestrian", "martial sports"},
        {"children's/youth programmes", "pre-school children's programmes", "entertainment programmes for 6 to 14",
         "entertainment programmes for 10 to 16", "informational/educational/school programmes", "cartoons/puppets"},
        {"music/ballet/dance", "rock/pop", "serious music/classical music", "folk/traditional music", "jazz",
         "musical/opera", "ballet"},
        {"arts/culture (without music)", "performing arts", "fine arts", "religion", "popular culture/traditional arts",
         "literature", "film/cinema", "experimental film/video", "broadcasting/press", "new media",
         "arts/culture magazines", "fashion"},
        {"social/political issues/economics", "magazines/reports/documentary", "economics/social advisory",
         "remarkable people"},
        {"education/science/factual topics", "nature/animals/environment", "technology/natural sciences",
         "medicine/physiology/psychology", "foreign countries/expeditions", "social/spiritual sciences",
         "further education", "languages"},
        {"leisure hobbies", "tourism/travel", "handicraft", "motoring", "fitness and health", "cooking",
         "advertisement/shopping", "gardening"},
        {"original language", "black and white", "unpublished", "live broadcast", "plano-stereoscopic",
         "local or regional"},
    };
    const unsigned l1 = nibbles >> 4, l2 = nibbles & 15;
    // Decided before the user defined test, so 0x0f is "undefined content" as well. Row 0 of the
    // table is an empty placeholder that lets level 1 index the rows directly.
    if (l1 == 0) return "undefined content";
    if (l1 == 15 || (l2 == 15 && l1 <= 10)) return "user defined";
    // The rows differ in length, so both indexes are checked, level 1 first because the second
    // check already uses it. Row 1 ends at entry 8: 0x18 has a name, 0x19 falls through to
    // "reserved".
    if (l1 < kLevel2.size() && l2 < kLevel2[l1].size()) return kLevel2[l1][l2];
    return "reserved";
}

std::string parental_rating_name(uint8_t rating) {
    if (rating == 0) return "undefined";
    // The coded value is the age minus 3: 0x01 gives "minimum age 4" and 0x0f gives "minimum age
    // 18". Zero has to be handled earlier, or it would read as age 3.
    if (rating <= 0x0f) return "minimum age " + std::to_string(rating + 3);
    return "defined by the broadcaster";
}

// Unlisted types from 0x80 to 0xfe are "user defined"; other unlisted ones, such as 0x09 and 0xff,
// give an empty string.
std::string service_type_name(uint8_t t) {
    switch (t) {
    case 0x01: return "digital television";
    case 0x02: return "digital radio sound";
    case 0x03: return "teletext";
    case 0x04: return "NVOD reference";
    case 0x05: return "NVOD time-shifted";
    case 0x06: return "mosaic";
    case 0x07: return "FM radio";
    case 0x08: return "DVB SRM";
    case 0x0a: return "advanced codec digital radio sound";
    case 0x0b: return "H.264 mosaic";
    case 0x0c: return "data broadcast";
    case 0x0d: return "common interface";
    case 0x0e: return "RCS map";
    case 0x0f: return "RCS FLS";
    case 0x10: return "DVB MHP";
    case 0x11: return "MPEG-2 HD digital television";
    case 0x16: return "H.264 SD digital television";
    case 0x17: return "H.264 SD NVOD time-shifted";
    case 0x18: return "H.264 SD NVOD reference";
    case 0x19: return "H.264 HD digital television";
    case 0x1a: return "H.264 HD NVOD time-shifted";
    case 0x1b: return "H.264 HD NVOD reference";
    case 0x1c: return "H.264 frame-compatible 3D HD television";
    case 0x1f: return "HEVC digital television";
    default: return t >= 0x80 && t != 0xff ? "user defined" : "";
    }
}

// The registered entry for this tag and context supplies the name; the general words below serve
// only tags for which the lookup finds nothing.
std::string descriptor_name(uint8_t tag, uint8_t ctx) {
    if (const Descriptor* d = descriptor(tag, ctx)) return d->name;
    // Comes before the tag ranges, since they do not apply to splice descriptors: an unregistered
    // tag 0x05 would otherwise be called "reserved" there.
    if (ctx & kSplice) return "splice descriptor";
    if (tag < 0x80) return "reserved";
    return tag == 0xff ? "forbidden" : "user_private";
}

// Single values come first, then ranges whose offset from the base becomes part of the name.
// Whatever matches neither is "reserved", never empty.
std::string atsc_table_type_name(uint16_t t) {
    switch (t) {
    case 0x0000: return "terrestrial VCT, current";
    case 0x0001: return "terrestrial VCT, next";
    case 0x0002: return "cable VCT, current";
    case 0x0003: return "cable VCT, next";
    case 0x0004: return "channel ETT";
    case 0x0005: return "DCCSCT";
    default: break;
    }
    // The offset is the table's number: 0x0103 gives "EIT-3", and the range ends with 0x017f as
    // "EIT-127".
    if (t >= 0x0100 && t <= 0x017f) return "EIT-" + std::to_string(t - 0x0100);
    if (t >= 0x0200 && t <= 0x027f) return "event ETT-" + std::to_string(t - 0x0200);
    // Starts at 0x0301, so there is no region 0 and 0x0300 stays "reserved"; 0x0305 gives region
    // 5.
    if (t >= 0x0301 && t <= 0x03ff) return "RRT, rating region " + std::to_string(t - 0x0300);
    if (t >= 0x1400 && t <= 0x14ff) return "DCCT";
    return "reserved";
}

std::string atsc_modulation_name(uint8_t m) {
    switch (m) {
    case 0x01: return "analog";
    case 0x02: return "SCTE mode 1 (64-QAM)";
    case 0x03: return "SCTE mode 2 (256-QAM)";
    case 0x04: return "8-VSB";
    case 0x05: return "16-VSB";
    default: return "reserved";
    }
}

// These codes are separate from those of service_type_name: 0x02 is television here and radio
// there. Unlisted values give "reserved" rather than an empty string.
std::string atsc_service_type_name(uint8_t t) {
    switch (t) {
    case 0x01: return "analog television";
    case 0x02: return "ATSC digital television";
    case 0x03: return "ATSC audio";
    case 0x04: return "ATSC data only";
    case 0x05: return "ATSC software download";
    default: return "reserved";
    }
}

}  // namespace tabrix::registry
