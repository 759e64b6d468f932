// The rows of the ATSC codecs of A/65 and A/52 Annex G that atsc.cpp's
// registry entries bind to ATSC streams or PSIP loops: stuffing, content advisory, time-shifted
// service, component name, DCC requests, redistribution control, genre,
// private information, E-AC-3 audio. The wire rows are the payloads of
// atsc-psip-set and atsc-eit-live.
#include <cstring>

#include "descriptors/codecs.h"

namespace tabrix::test {

// These overloads must stay in the namespace of Fields, through which codec<Decoder>() finds them.
// Only the first i_length bytes are listed, so records that differ beyond that count still compare
// equal.
static void fields(Fields& f, const tabrix_atsc_stuffing_dr_t& x) { f.bytes("bytes", x.i_bytes, x.i_length); }
static void fields(Fields& f, const tabrix_content_advisory_dr_t& x) {
    // The regions share two pools, x.dimension and x.i_descriptions, and hold only positions in
    // them, which is why the callback captures x. The prefix that list() sets, such as
    // "region[1].", keeps the entries of different regions apart.
    f.list("region", x.region, x.i_rating_region_count, [&x](Fields& f, const tabrix_atsc_rating_region_t& g) {
        f("i_rating_region", g.i_rating_region)("i_rated_dimensions", g.i_rated_dimensions);
        // Walks this region's slice of the shared dimensions. In the "four regions" row the last
        // region has first 3 and count 3, so entries 3, 4 and 5 are listed. The bound of 126 stops
        // a bad count from running on. The names repeat for each dimension, but compare() goes by
        // position, so the order of the calls tells them apart.
        for (size_t k = g.i_first_dimension; k < size_t(g.i_first_dimension) + g.i_rated_dimensions && k < 126; ++k)
            f("j", x.dimension[k].i_rating_dimension_j)("value", x.dimension[k].i_rating_value);
        // A slice ending beyond 252 is listed as an empty text instead of being read; offset 35
        // with length 16 ends at 51 and passes. text() returns on a zero length before it looks at
        // the pointer.
        const size_t n = g.i_description_offset + g.i_rating_description_length <= 252 ? g.i_rating_description_length : 0;
        f.text("description", x.i_descriptions + g.i_description_offset, n);
    });
}
static void fields(Fields& f, const tabrix_atsc_time_shifted_service_dr_t& x) {
    f.list("service", x.service, x.i_number_of_services, [](Fields& f, const tabrix_atsc_time_shifted_t& s) {
        f("i_time_shift", s.i_time_shift)("i_major", s.i_major_channel_number)("i_minor", s.i_minor_channel_number);
    });
}
static void fields(Fields& f, const tabrix_component_name_dr_t& x) { f.bytes("name", x.i_component_name, x.i_length); }
// i_text_length counts the text alone, without the type and length bytes that precede it in the
// payload.
static void fields(Fields& f, const tabrix_dcc_departing_request_dr_t& x) {
    f("i_request_type", x.i_request_type).bytes("text", x.i_text, x.i_text_length);
}
static void fields(Fields& f, const tabrix_dcc_arriving_request_dr_t& x) {
    f("i_request_type", x.i_request_type).bytes("text", x.i_text, x.i_text_length);
}
static void fields(Fields& f, const tabrix_redistribution_control_dr_t& x) { f.bytes("rc", x.i_rc_information, x.i_length); }
static void fields(Fields& f, const tabrix_atsc_genre_dr_t& x) { f.bytes("attribute", x.i_attribute, x.i_attribute_count); }
// i_length leaves out the four bytes of the identifier: the "data" row has i_length 2 for a
// payload of six bytes.
static void fields(Fields& f, const tabrix_atsc_private_information_dr_t& x) {
    f("i_format_identifier", x.i_format_identifier).bytes("data", x.i_private_data, x.i_length);
}
static void fields(Fields& f, const tabrix_atsc_eac3_dr_t& x) {
    // The flags are listed whatever their values and ahead of the optional parts, so two records
    // that differ in a flag fail at that flag, by name, and not at some part further on.
    f("bsid_flag", x.b_bsid_flag)("mainid_flag", x.b_mainid_flag)("asvc_flag", x.b_asvc_flag)("mix", x.b_mixinfoexists);
    f("s1", x.b_substream1_flag)("s2", x.b_substream2_flag)("s3", x.b_substream3_flag)("full", x.b_full_service_flag);
    f("type", x.i_audio_service_type)("channels", x.i_number_of_channels)("bsid", x.i_bsid);
    f("lf", x.b_language_flag)("lf2", x.b_language_flag_2);
    // From here a part is listed only when its flag is set. With the flag clear the part has no
    // bytes in the payload, so a value left in the record could not come back from a round trip.
    if (x.b_mainid_flag) f("priority", x.i_priority)("mainid", x.i_mainid);
    if (x.b_asvc_flag) f("asvc", x.i_asvc);
    if (x.b_substream1_flag) f("substream1", x.i_substream1)("lang1", x.i_substream1_lang);
    if (x.b_substream2_flag) f("substream2", x.i_substream2)("lang2", x.i_substream2_lang);
    if (x.b_substream3_flag) f("substream3", x.i_substream3)("lang3", x.i_substream3_lang);
    if (x.b_language_flag) f("language", x.i_language);
    if (x.b_language_flag_2) f("language_2", x.i_language_2);
    f.bytes("additional", x.i_additional_info, x.i_additional_info_length);
}

// The count is narrowed to a byte, so n must not exceed 255, the largest the table gives. The
// whole array is drawn whatever n is; bytes past the count are noise that must reach neither the
// payload nor the comparison.
static void fill(tabrix_atsc_stuffing_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_length = uint8_t(n);
    r.bytes(x.i_bytes);
}
static void fill(tabrix_atsc_time_shifted_service_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_number_of_services = uint8_t(n);
    // Three values of 10 bits, 0 to 1023, as wide as the payload carries them. Braced initializers
    // are evaluated left to right, so one seed gives the same services each time. Entries past n
    // are drawn too.
    for (auto& s : x.service) s = {uint16_t(r.bits(10)), uint16_t(r.bits(10)), uint16_t(r.bits(10))};
}
// n goes up to 31 in the table, the most that the low five bits of the first payload byte can
// count.
static void fill(tabrix_atsc_genre_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_attribute_count = uint8_t(n);
    r.bytes(x.i_attribute);
}
// No other field precedes the name in the payload, so n may reach 255, the full length of a
// descriptor.
static void fill(tabrix_component_name_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_length = uint8_t(n);
    r.bytes(x.i_component_name);
}
static void fill(tabrix_redistribution_control_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_length = uint8_t(n);
    r.bytes(x.i_rc_information);
}
// The type and length bytes leave 253 of the 255 payload bytes for the text, hence the largest n
// in the table.
static void fill(tabrix_dcc_departing_request_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_request_type = r.byte(), x.i_text_length = uint8_t(n);
    r.bytes(x.i_text);
}
static void fill(tabrix_dcc_arriving_request_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_request_type = r.byte(), x.i_text_length = uint8_t(n);
    r.bytes(x.i_text);
}
// All 32 bits of the identifier are random. Its four bytes leave 251 for the data, the largest
// count in the table.
static void fill(tabrix_atsc_private_information_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_format_identifier = r.next(), x.i_length = uint8_t(n);
    r.bytes(x.i_private_data);
}
// Flags at random (n: additional bytes), every part they announce set.
static void fill(tabrix_atsc_eac3_dr_t& x, Rand& r, unsigned n, Texts&) {
    // Cleared first, so that a part whose flag comes out 0 holds zeros and not what the record
    // held before.
    std::memset(&x, 0, sizeof x);
    // bits(1) yields 0 or 1. The flags are compared as numbers and take one payload bit, which
    // cannot bring back any other value.
    x.b_bsid_flag = int32_t(r.bits(1)), x.b_mainid_flag = int32_t(r.bits(1)), x.b_asvc_flag = int32_t(r.bits(1));
    x.b_mixinfoexists = int32_t(r.bits(1)), x.b_substream1_flag = int32_t(r.bits(1));
    x.b_substream2_flag = int32_t(r.bits(1)), x.b_substream3_flag = int32_t(r.bits(1));
    x.b_full_service_flag = int32_t(r.bits(1)), x.i_audio_service_type = uint8_t(r.bits(3));
    x.i_number_of_channels = uint8_t(r.bits(3)), x.b_language_flag = int32_t(r.bits(1));
    x.b_language_flag_2 = int32_t(r.bits(1)), x.i_bsid = uint8_t(r.bits(5));
    // The parts follow the flags because they depend on them. A clear flag draws nothing from r,
    // so the later values shift with the flags, yet one seed still gives one record.
    if (x.b_mainid_flag) x.i_priority = uint8_t(r.bits(2)), x.i_mainid = uint8_t(r.bits(3));
    if (x.b_asvc_flag) x.i_asvc = r.byte();
    if (x.b_substream1_flag) x.i_substream1 = r.byte(), r.bytes(x.i_substream1_lang);
    if (x.b_substream2_flag) x.i_substream2 = r.byte(), r.bytes(x.i_substream2_lang);
    if (x.b_substream3_flag) x.i_substream3 = r.byte(), r.bytes(x.i_substream3_lang);
    if (x.b_language_flag) r.bytes(x.i_language);
    if (x.b_language_flag_2) r.bytes(x.i_language_2);
    // The parts other than these bytes take at most 23 bytes, as in the "every part" row (28 in
    // all, 5 of them additional). With the table's largest n of 200 that makes 223, within the 255
    // of a descriptor.
    x.i_additional_info_length = uint8_t(n);
    // Unlike the fills above, this draws just n bytes; the rest of the array stays zero from the
    // memset.
    r.bytes(x.i_additional_info, n);
}

namespace {

// atsc-psip-set's content advisory: four regions, the second and the fourth
// with three dimensions, the third and fourth with descriptions.
// (a function: the table is built while other files' statics may not be)
const Bytes& advisory() {
    // The "four regions" row copies its two descriptions out of this array by position, 35 bytes
    // from 16 and 16 bytes from 60. Adding or removing a byte here means changing those numbers
    // and the offsets in its regions.
    static const Bytes b = {
        0xc4, 0x01, 0x00, 0x00, 0x02, 0x03, 0x0a, 0xf1, 0x14, 0xf2, 0x1e, 0xf3, 0x00, 0x03, 0x00,
        0x23, 0x02, 0x65, 0x6e, 0x67, 0x01, 0x00, 0x00, 0x0c, 0x45, 0x6e, 0x67, 0x6c, 0x69, 0x73,
        0x68, 0x20, 0x74, 0x65, 0x78, 0x74, 0x66, 0x6f, 0x6f, 0x01, 0x00, 0x00, 0x08, 0x46, 0x6f,
        0x6f, 0x20, 0x74, 0x65, 0x78, 0x74, 0x04, 0x03, 0x0c, 0xfa, 0x16, 0xfb, 0x20, 0xfc, 0x10,
        0x01, 0x42, 0x61, 0x72, 0x01, 0x00, 0x00, 0x08, 0x42, 0x61, 0x72, 0x20, 0x74, 0x65, 0x78,
        0x74};
    return b;
}

}  // namespace

// Designated initializers must keep the member order of Data, and a member left out keeps its
// default: with no accepts, as for the content advisory and E-AC-3, the bytes decide. The set
// lambdas capture nothing because Wire and Made hold plain function pointers.
std::vector<Codec> atsc_codecs() {
    return {
        // atsc-psip-set's two, empty and five bytes.
        codec<tabrix_DecodeAtscStuffingDr>({
            .accepts = by_length([](size_t) { return true; }),
            .whole = true,
            .captured = 2,
            .wire = {{"empty", [](auto&) {}, {}},
                     {"five bytes", [](auto& x) { x.i_length = 5, std::memcpy(x.i_bytes, "\x01\x23\x45\x67\x89", 5); },
                      {0x01, 0x23, 0x45, 0x67, 0x89}}},
            .records = {{"random", nullptr, {0, 1, 17, 255}, 4}},
        }),
        codec<tabrix_DecodeContentAdvisoryDr>({
            .as_generated = reserved_set({0xc0}),
            .captured = 30,
            .wire = {{"no region", [](auto&) {}, {0xc0}},
                     // atsc-eit-live's: region 1, dimension 0 at 2, "TV-G".
                     {"one region",
                      [](auto& x) {
                          // The region's values are, in order: region, number of dimensions, first
                          // dimension, description offset, description length. Here one dimension
                          // from index 0 and 12 description bytes from offset 0.
                          x.i_rating_region_count = 1, x.region[0] = {1, 1, 0, 0, 12};
                          x.i_number_of_dimensions = 1, x.dimension[0] = {0, 2}, x.i_descriptions_length = 12;
                          // The literal is split after \x01 because the e of "eng" is a hex digit
                          // and would be read as part of the escape. It holds zero bytes, so it is
                          // copied by length and not as a C string.
                          std::memcpy(x.i_descriptions, "\x01" "eng\x01\x00\x00\x04TV-G", 12);
                      },
                      {0xc1, 0x01, 0x01, 0x00, 0xf2, 0x0c, 0x01, 0x65, 0x6e, 0x67, 0x01, 0x00, 0x00, 0x04, 0x54, 0x56,
                       0x2d, 0x47}},
                     // atsc-psip-set's, as its reference has it.
                     {"four regions", [](auto& x) {
                          x.i_rating_region_count = 4;
                          // The first dimension and the description offset are running totals over
                          // the regions before. They are set even where a region has none of its
                          // own, since a decoded record is compared with this one.
                          x.region[0] = {1, 0, 0, 0, 0}, x.region[1] = {2, 3, 0, 0, 0};
                          // Region 3 has no dimensions but starts at 3, after the three of region
                          // 2. Region 4 starts at 3 as well, and its description at 35, after the
                          // 35 bytes of region 3.
                          x.region[2] = {3, 0, 3, 0, 35}, x.region[3] = {4, 3, 3, 35, 16};
                          x.i_number_of_dimensions = 6;
                          // Pairs of dimension and value, packed without gaps: the first three
                          // belong to region 2, the last three to region 4.
                          const tabrix_atsc_rated_dimension_t d[] = {{10, 1}, {20, 2}, {30, 3}, {12, 10}, {22, 11}, {32, 12}};
                          std::memcpy(x.dimension, d, sizeof d);
                          // The sum of the two descriptions, 35 + 16.
                          x.i_descriptions_length = 51;
                          std::memcpy(x.i_descriptions, advisory().data() + 16, 35);
                          // Between the two texts lie the nine bytes that open region 4: its
                          // number, the dimension count, three pairs and the description length.
                          // So the second text starts at 16 + 35 + 9 = 60.
                          std::memcpy(x.i_descriptions + 35, advisory().data() + 60, 16);
                      }, advisory()}},
            .records = {{"two regions", [](auto& x) {
                // The second region has neither dimensions nor description, yet its positions
                // still move on to 2 and 3, past what the first region used.
                x.i_rating_region_count = 2, x.region[0] = {5, 2, 0, 0, 3}, x.region[1] = {6, 0, 2, 3, 0};
                // Values at the edges: 15 is the largest that fits the four value bits, 255 the
                // largest dimension byte.
                x.i_number_of_dimensions = 2, x.dimension[0] = {1, 15}, x.dimension[1] = {255, 0};
                // The text begins with a zero byte, so code that took it for a C string would lose
                // all three bytes.
                x.i_descriptions_length = 3, x.i_descriptions[0] = 0, x.i_descriptions[1] = 0x61, x.i_descriptions[2] = 0x62;
            }}},
            .rules = {{"empty", {}, false},
                      {"a region cut in its dimensions", {0xc1, 0x01, 0x02, 0x00, 0xf2}, false},
                      {"a description past the end", {0xc1, 0x01, 0x00, 0x05, 0x01}, false},
                      {"bytes after the regions", {0xc0, 0x00}, false}},
        }),
        codec<tabrix_DecodeAtscTimeShiftedServiceDr>({
            .accepts = zeros_by_length([](size_t n) { return n == 1; }),
            .as_generated = [](Bytes b) {
                // Sets the three bits above the five-bit count, so 0x02 becomes 0xe2. An empty
                // payload has no first byte to change.
                if (!b.empty()) b[0] |= 0xe0;
                // A service takes five bytes, the first at index 1. The masks set the six bits
                // above the time shift and the four above the channel numbers. With two services
                // (11 bytes) i is 1 and 6; the i + 4 bound leaves a cut service alone.
                for (size_t i = 1; i + 4 < b.size(); i += 5) b[i] |= 0xfc, b[i + 2] |= 0xf0;
                return b;
            },
            .whole = true,
            .captured = 2,
            .wire = {{"none", [](auto&) {}, {0xe0}},
                     {"two services",
                      [](auto& x) { x.i_number_of_services = 2, x.service[0] = {5, 1, 2}, x.service[1] = {30, 100, 200}; },
                      {0xe2, 0xfc, 0x05, 0xf0, 0x04, 0x02, 0xfc, 0x1e, 0xf1, 0x90, 0xc8}}},
            .records = {{"random", nullptr, {0, 1, 31}, 3}},
            .rules = {{"a count beyond the services", {0xe2, 0xfc, 0x05, 0xf0, 0x04, 0x02}, false},
                      {"a cut service", {0xe1, 0xfc, 0x05}, false}},
        }),
        codec<tabrix_DecodeComponentNameDr>({
            .accepts = by_length([](size_t) { return true; }),
            .whole = true,
            .captured = 4,
            .wire = {{"empty", [](auto&) {}, {}},
                     {"one string", [](auto& x) { x.i_length = 11, std::memcpy(x.i_component_name, "\x01" "eng\x01\x00\x00\x03" "enc", 11); },
                      {0x01, 0x65, 0x6e, 0x67, 0x01, 0x00, 0x00, 0x03, 0x65, 0x6e, 0x63}}},
            .records = {{"random", nullptr, {0, 1, 255}, 2}},
        }),
        codec<tabrix_DecodeDCCDepartingRequestDr>({
            .accepts = [](const Bytes& b) -> std::optional<bool> { return b.size() >= 2 && b[1] == b.size() - 2; },
            .whole = true,
            .captured = 2,
            .wire = {{"no text", [](auto& x) { x.i_request_type = 0x78; }, {0x78, 0x00}},
                     {"a text", [](auto& x) { x.i_request_type = 0xb3, x.i_text_length = 3, std::memcpy(x.i_text, "\x01" "fo", 3); },
                      {0xb3, 0x03, 0x01, 0x66, 0x6f}}},
            .records = {{"random", nullptr, {0, 1, 253}, 2}},
            .rules = {{"a text length past the end", {0x01, 0x05, 0x00}, false}, {"one byte", {0x01}, false}},
        }),
        codec<tabrix_DecodeDCCArrivingRequestDr>({
            .accepts = [](const Bytes& b) -> std::optional<bool> { return b.size() >= 2 && b[1] == b.size() - 2; },
            .whole = true,
            .captured = 2,
            .wire = {{"no text", [](auto& x) { x.i_request_type = 0xf1; }, {0xf1, 0x00}},
                     {"a text", [](auto& x) { x.i_request_type = 0x12, x.i_text_length = 2, std::memcpy(x.i_text, "ab", 2); },
                      {0x12, 0x02, 0x61, 0x62}}},
            .records = {{"random", nullptr, {0, 1, 253}, 2}},
            .rules = {{"a text length short of the end", {0x01, 0x00, 0x00}, false}},
        }),
        codec<tabrix_DecodeRedistributionControlDr>({
            .accepts = by_length([](size_t) { return true; }),
            .whole = true,
            .captured = 2,
            .wire = {{"empty", [](auto&) {}, {}},
                     {"rc information", [](auto& x) { x.i_length = 5, std::memcpy(x.i_rc_information, "\x98\x76\x54\x32\x10", 5); },
                      {0x98, 0x76, 0x54, 0x32, 0x10}}},
            .records = {{"random", nullptr, {0, 1, 255}, 2}},
        }),
        codec<tabrix_DecodeAtscGenreDr>({
            .accepts = [](const Bytes& b) -> std::optional<bool> { return !b.empty() && b.size() - 1 == (b[0] & 0x1fu); },
            .as_generated = reserved_set({0xe0}),
            .whole = true,
            .captured = 2,
            .wire = {{"none", [](auto&) {}, {0xe0}},
                     {"three", [](auto& x) { x.i_attribute_count = 3, x.i_attribute[0] = 0x20, x.i_attribute[1] = 0x7f, x.i_attribute[2] = 0xa3; },
                      {0xe3, 0x20, 0x7f, 0xa3}}},
            .records = {{"random", nullptr, {0, 1, 31}, 3}},
            .rules = {{"a count beyond the attributes", {0xe2, 0x20}, false}, {"empty", {}, false}},
        }),
        codec<tabrix_DecodeAtscPrivateInformationDr>({
            .accepts = by_length(at_least(4)),
            .whole = true,
            .wire = {{"identifier only", [](auto& x) { x.i_format_identifier = 0x47413934; }, {'G', 'A', '9', '4'}},
                     {"data", [](auto& x) { x.i_format_identifier = 1, x.i_length = 2, x.i_private_data[0] = 0xaa, x.i_private_data[1] = 0x55; },
                      {0, 0, 0, 1, 0xaa, 0x55}}},
            .records = {{"random", nullptr, {0, 1, 251}, 2}},
        }),
        codec<tabrix_DecodeAtscEac3Dr>({
            .captured = 2,
            .wire = {{"no parts", [](auto& x) { x.b_full_service_flag = 1, x.i_number_of_channels = 6; }, {0x80, 0xc6, 0x20}},
                     {"every part",
                      [](auto& x) {
                          // Every optional part is switched on, so the row fixes the order of the
                          // parts in the payload: the three substream bytes, then both languages,
                          // then the three substream languages.
                          x.b_bsid_flag = x.b_mainid_flag = x.b_asvc_flag = x.b_mixinfoexists = 1;
                          x.b_substream1_flag = x.b_substream2_flag = x.b_substream3_flag = 1;
                          // Type and channels share the second payload byte, under a set top bit
                          // and a clear full service flag: 0x80 + (5 << 3) + 3 = 0xab.
                          x.i_audio_service_type = 5, x.i_number_of_channels = 3, x.b_language_flag = x.b_language_flag_2 = 1;
                          // Priority and mainid share one byte below three set bits: 0xe0 + (2 <<
                          // 3) + 4 = 0xf4. The 0xef before it carries the language flags and bsid
                          // 15; the 0xef after it is i_asvc.
                          x.i_bsid = 15, x.i_priority = 2, x.i_mainid = 4, x.i_asvc = 0xef;
                          x.i_substream1 = 0x12, x.i_substream2 = 0x34, x.i_substream3 = 0x56;
                          // Language codes are three bytes with no terminator, so the copies stop
                          // before the literal's zero.
                          std::memcpy(x.i_language, "eng", 3), std::memcpy(x.i_language_2, "foo", 3);
                          std::memcpy(x.i_substream1_lang, "s01", 3), std::memcpy(x.i_substream2_lang, "s02", 3);
                          std::memcpy(x.i_substream3_lang, "s03", 3);
                          // The payload has no length byte for the additional bytes: they are
                          // whatever remains after the last announced part.
                          x.i_additional_info_length = 5;
                          std::memcpy(x.i_additional_info, "\x98\x76\x54\x32\x10", 5);
                      },
                      {0xff, 0xab, 0xef, 0xf4, 0xef, 0x12, 0x34, 0x56, 'e', 'n', 'g', 'f', 'o', 'o', 's', '0', '1', 's', '0',
                       '2', 's', '0', '3', 0x98, 0x76, 0x54, 0x32, 0x10}}},
            .records = {{"random", nullptr, {0, 1, 200}, 8}},
            .rules = {{"two bytes", {0x80, 0xc6}, false}, {"a language past the end", {0x80, 0xc6, 0xa0, 'e'}, false}},
        }),
    };
}

}  // namespace tabrix::test
