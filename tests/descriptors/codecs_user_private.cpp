// The rows of the descriptor codecs of the user private tags (0x80 to 0xfe):
// ATSC (AC-3 audio, caption service, extended channel name, service
// location), SCTE (cue identifier) and private (logical channel number)
// descriptors: the fields of each record, a filler where the round trip
// wants records of every count, and the codec's data.
#include <cstring>
#include <string>

#include "descriptors/codecs.h"

namespace tabrix::test {

// ------------------------------------------------------------ fields

static void fields(Fields& f, const tabrix_ac3_audio_dr_t& x) {
    // A field left out of these lists would not take part in comparisons made through them. The
    // optional AC-3 fields are therefore listed too, and a payload that ends early has to leave
    // them at the values its row expects.
    f("i_sample_rate_code", x.i_sample_rate_code)("i_bsid", x.i_bsid)("i_bit_rate_code", x.i_bit_rate_code);
    f("i_surround_mode", x.i_surround_mode)("i_bsmod", x.i_bsmod)("i_num_channels", x.i_num_channels);
    f("b_full_svc", x.b_full_svc)("i_langcod", x.i_langcod)("i_langcod2", x.i_langcod2)("i_mainid", x.i_mainid);
    // i_mainid and i_priority share one payload byte with i_asvcflags, and bsmod decides which
    // reading applies. Listing all three shows a decode that fills the wrong ones: 0xb8 is mainid
    // 5 and priority 3 at bsmod 1, but asvcflags 0xb8 at bsmod 2.
    f("i_priority", x.i_priority)("i_asvcflags", x.i_asvcflags)("i_textlen", x.i_textlen)("b_text_code", x.b_text_code);
    // Only the counted text is listed. The bytes after it are covered by the codec's holds check,
    // which wants them zero.
    f.bytes("i_text", x.i_text, x.i_textlen);
    f("b_language_flag", x.b_language_flag)("b_language_flag_2", x.b_language_flag_2);
    // Both languages are listed whatever their flags say, so a value left in an unflagged or cut
    // language shows as a difference.
    f("i_language", x.i_language)("i_language_2", x.i_language_2);
}
static void fields(Fields& f, const tabrix_lcn_dr_t& x) {
    f("i_number_of_entries", x.i_number_of_entries);
    // The count bounds the list, so entries past it do not take part. A flat record filled beyond
    // its count can thus still equal its decoded form.
    f.list("entry", x.entry, x.i_number_of_entries, [](Fields& f, const tabrix_lcn_entry_t& e) {
        f("i_service_id", e.i_service_id)("b_visible_service_flag", e.b_visible_service_flag);
        f("i_logical_channel_number", e.i_logical_channel_number);
    });
}
static void fields(Fields& f, const tabrix_caption_service_dr_t& x) {
    f("i_number_of_services", x.i_number_of_services);
    f.list("service", x.service, x.i_number_of_services, [](Fields& f, const tabrix_caption_service_t& s) {
        f("i_iso_639_code", s.i_iso_639_code)("b_digital_cc", s.b_digital_cc)("b_line21_field", s.b_line21_field);
        f("i_caption_service_number", s.i_caption_service_number)("b_easy_reader", s.b_easy_reader);
        f("b_wide_aspect_ratio", s.b_wide_aspect_ratio);
    });
}
static void fields(Fields& f, const tabrix_cuei_dr_t& x) { f("i_cue_stream_type", x.i_cue_stream_type); }
static void fields(Fields& f, const tabrix_extended_channel_name_dr_t& x) {
    f("i_long_channel_name_length", x.i_long_channel_name_length);
    // The length is both a field of its own and the number of bytes read here, so it must be right
    // before the name is looked at.
    f.bytes("i_long_channel_name", x.i_long_channel_name, x.i_long_channel_name_length);
}
static void fields(Fields& f, const tabrix_service_location_dr_t& x) {
    f("i_pcr_pid", x.i_pcr_pid)("i_number_elements", x.i_number_elements);
    f.list("element", x.element, x.i_number_elements, [](Fields& f, const tabrix_service_location_element_t& e) {
        f("i_stream_type", e.i_stream_type)("i_elementary_pid", e.i_elementary_pid)("i_iso_639_code", e.i_iso_639_code);
    });
}

// ------------------------------------------------------------ records of n entries

// Every entry of the record set (a pattern), n of them counted.
static void fill(tabrix_lcn_dr_t& x, Rand&, unsigned n, Texts&) {
    // Only the count depends on n; the 64 entries are the same each time. The largest count in the
    // rows is 63, because 63 * 4 = 252 bytes fit the one-byte descriptor length and 64 * 4 = 256
    // do not.
    x.i_number_of_entries = uint8_t(n);
    // The service ids fall from 0xffff without wrapping (entry 63 has 65535 - 64323 = 1212), the
    // visible flag alternates, and the channel numbers rise by 16 to 1008, within their 10 bits.
    for (unsigned i = 0; i < 64; ++i) x.entry[i] = {uint16_t(0xffff - i * 1021), int32_t(i % 2), uint16_t(i * 16 % 1024)};
}
static void fill(tabrix_service_location_dr_t& x, Rand&, unsigned n, Texts&) {
    // A PID whose lowest bit is 0 and whose other twelve are 1, so both of its bytes carry data.
    x.i_pcr_pid = 0x1ffe;
    x.i_number_elements = uint8_t(n);
    // The rows count at most 42 elements, as 3 + 42 * 6 = 255 bytes fill a descriptor. The last
    // one counted, entry 41, has PID 8191 - 3977 = 4214, inside 13 bits, and a stream type of 287
    // cut to 31.
    for (unsigned i = 0; i < 255; ++i)
        x.element[i] = {uint8_t(i * 7), uint16_t(0x1fff - i * 97), {uint8_t('a' + i % 26), 'n', uint8_t('0' + i % 10)}};
}

// ------------------------------------------------------------ the rows

namespace {

// The message is attached to a failure only; a success carries no text.
testing::AssertionResult check(bool ok, const char* what) {
    return ok ? testing::AssertionSuccess() : testing::AssertionFailure() << what;
}

// The fixed part of the AC-3 payloads below: sample_rate_code 5, bsid 8,
// bit_rate_code 0x2a, surround 1, then bsmod, num_channels, full_svc 1.
Bytes ac3(uint8_t bsmod, uint8_t channels, const Bytes& more) {
    // The third byte holds bsmod in its top three bits, the channels in the next four and full_svc
    // in the lowest. For bsmod 1 and 2 channels that is 0x20 | 0x04 | 1 = 0x25.
    return cat({{0xa8, 0xa9, uint8_t(bsmod << 5 | channels << 1 | 1)}, more});
}
// The record side of ac3: a row must pass the same bsmod and channels to both. It sets the fixed
// fields only, and the row adds the optional ones its payload reaches.
void ac3_fixed(tabrix_ac3_audio_dr_t& x, uint8_t bsmod, uint8_t channels) {
    x.i_sample_rate_code = 5, x.i_bsid = 8, x.i_bit_rate_code = 42, x.i_surround_mode = 1;
    x.i_bsmod = bsmod, x.i_num_channels = channels, x.b_full_svc = 1;
}

const Bytes digital_caption{'e', 'n', 'g', 0xc5, 0xbf, 0xff};  // service 5, easy reader
// The low six bits of 0x3f are all set, yet the expected service number is 0: without the digital
// bit only bit 0 counts, as the field. 0x7f clears easy reader and sets wide aspect.
const Bytes line21_caption{'s', 'p', 'a', 0x3f, 0x7f, 0x00};   // analogue, field bit set, wide
// The count is written as given and not taken from the list, so that rows can claim more or fewer
// services than they carry. It has five bits, so 31 is the most it can say.
Bytes captions(uint8_t count, std::initializer_list<Bytes> services) {
    Bytes b{uint8_t(0xe0 | count)};
    for (const Bytes& s : services) b.insert(b.end(), s.begin(), s.end());
    return b;
}
void digital(tabrix_caption_service_t& s) {
    s = {{'e', 'n', 'g'}, 1, 1, 5, 1, 0};
}
void line21(tabrix_caption_service_t& s) {
    s = {{'s', 'p', 'a'}, 0, 1, 0, 0, 1};
}
// The fullest list the five-bit count allows: 1 + 31 * 6 = 187 bytes. The third language byte runs
// from '0' to 'N', so each service differs from the others.
Bytes thirty_one_captions() {
    Bytes b{0xff};
    for (unsigned i = 0; i < 31; ++i) b.insert(b.end(), {'a', 'b', uint8_t('0' + i), uint8_t(0x80 | i), 0x3f, 0xff});
    return b;
}

template <size_t N>
void set_name(tabrix_extended_channel_name_dr_t& x) {
    // The row's payload is made by the same call, noise(N, N), and the comparison relies on equal
    // arguments giving equal bytes.
    const Bytes b = noise(N, N);
    // N must stay at 255 or below, or the length would be cut while the copy still took all N
    // bytes.
    x.i_long_channel_name_length = uint8_t(N);
    std::memcpy(x.i_long_channel_name, b.data(), N);
}

}  // namespace

// Each entry ties a decoder to its payload lengths, example payloads and expected records. The
// holds checks get only the decoded record and the payload length n, so they may state just what
// is true for any payload of that length.
std::vector<Codec> user_private_codecs() {
    return {
        codec<tabrix_DecodeAc3AudioDr>({
            .accepts = by_length(at_least(3)),
            .holds = [](const tabrix_ac3_audio_dr_t& x, size_t n) {
                // Stale or overread bytes after the text would show here. A length of 128 or more
                // skips the loop and is caught by the check that follows.
                for (unsigned i = x.i_textlen; i < 128; ++i)
                    if (x.i_text[i]) return testing::AssertionFailure() << "text byte " << i << " beyond its length";
                // The length field has seven bits, hence below 128, and the three fixed bytes come
                // before any text, so the text can take at most n - 3.
                return check(x.i_textlen < 128 && x.i_textlen + 3u <= n, "text within the payload");
            },
            .valid = {0x48, 0x3c, 0x0f, 0x10},
            .captured = 1,
            // The optional fields follow each other as far as the descriptor goes.
            .wire =
                {
                    {"three bytes", [](auto& x) { ac3_fixed(x, 0, 2); }, ac3(0, 2, {}), Way::decode},
                    {"langcod, then langcod2 (1+1 mode)", [](auto& x) { ac3_fixed(x, 0, 0), x.i_langcod = 0x11, x.i_langcod2 = 0x22; },
                     ac3(0, 0, {0x11, 0x22}), Way::decode},
                    {"mainid and priority (bsmod below 2)",
                     [](auto& x) { ac3_fixed(x, 1, 2), x.i_langcod = 0x11, x.i_mainid = 5, x.i_priority = 3; },
                     ac3(1, 2, {0x11, 0xb8}), Way::decode},
                    {"asvcflags (bsmod 2 or more)", [](auto& x) { ac3_fixed(x, 2, 2), x.i_langcod = 0x11, x.i_asvcflags = 0xb8; },
                     ac3(2, 2, {0x11, 0xb8}), Way::decode},
                    {"text of 4",
                     [](auto& x) {
                         // The byte 0x09 is 4 << 1 | 1: length 4 and text code 1. The 0x00 before
                         // it is the mainid byte, present though its fields are 0.
                         ac3_fixed(x, 0, 2), x.i_langcod = 0x11, x.i_textlen = 4, x.b_text_code = 1;
                         std::memcpy(x.i_text, "abcd", 4);
                     },
                     ac3(0, 2, {0x11, 0x00, 0x09, 'a', 'b', 'c', 'd'}), Way::decode},
                    {"both languages",
                     [](auto& x) {
                         // 0x04 is length 2 with text code 0. The 0xc0 after the text sets both
                         // language flags, and the two codes follow in that order.
                         ac3_fixed(x, 0, 2), x.i_langcod = 0x11, x.i_textlen = 2, std::memcpy(x.i_text, "ab", 2);
                         x.b_language_flag = 1, x.b_language_flag_2 = 1;
                         std::memcpy(x.i_language, "eng", 3), std::memcpy(x.i_language_2, "fra", 3);
                     },
                     ac3(0, 2, {0x11, 0x00, 0x04, 'a', 'b', 0xc0, 'e', 'n', 'g', 'f', 'r', 'a'}), Way::decode},
                    {"second language only",
                     [](auto& x) {
                         // Zero channels bring in langcod2. With only the second flag set (0x40),
                         // the first three bytes after it belong to i_language_2, and the closing
                         // 0xff changes nothing.
                         ac3_fixed(x, 0, 0), x.i_langcod = 0x11, x.i_langcod2 = 0x22;
                         x.b_language_flag_2 = 1, std::memcpy(x.i_language_2, "spa", 3);
                     },
                     ac3(0, 0, {0x11, 0x22, 0x00, 0x00, 0x40, 's', 'p', 'a', 0xff}), Way::decode},
                    // Cut fields: nothing is read past the payload.
                    {"text cut by the end",
                     [](auto& x) { ac3_fixed(x, 0, 2), x.i_langcod = 0x11, x.i_textlen = 2, std::memcpy(x.i_text, "xy", 2); },
                     ac3(0, 2, {0x11, 0x00, 0x0a, 'x', 'y'}), Way::decode},
                    {"language cut by the end", [](auto& x) { ac3_fixed(x, 0, 2), x.i_langcod = 0x11, x.b_language_flag = 1; },
                     ac3(0, 2, {0x11, 0x00, 0x00, 0x80, 'e', 'n'}), Way::decode},
                },
        }),
        codec<tabrix_DecodeLCNDr>({
            .accepts = by_length([](size_t n) { return n % 4 == 0; }),
            // The reserved bits above each channel number go out as 0.
            .as_generated =
                [](Bytes b) {
                    // Byte 2 of each four-byte entry holds the visible flag in bit 7 and the top
                    // two channel bits in bits 1 and 0. The mask 0x83 keeps those, so 0xfc becomes
                    // 0x80.
                    for (size_t i = 2; i < b.size(); i += 4) b[i] &= 0x83;
                    return b;
                },
            .holds = [](const tabrix_lcn_dr_t& x, size_t n) { return check(x.i_number_of_entries == n / 4, "entries of the length"); },
            .valid = {0x00, 0x01, 0xfc, 0x15},
            .any_record = [](tabrix_lcn_dr_t&, Rand&, int) {},
            .captured = 1,
            .wire = {{"reserved bits ignored",
                      [](auto& x) { x.i_number_of_entries = 2, x.entry[0] = {1, 1, 21}, x.entry[1] = {4660, 0, 1023}; },
                      {0x00, 0x01, 0xfc, 0x15, 0x12, 0x34, 0x7f, 0xff}, Way::decode},
                     {"reserved bits written as zero",
                      [](auto& x) { x.i_number_of_entries = 2, x.entry[0] = {1, 1, 21}, x.entry[1] = {4660, 0, 1023}; },
                      {0x00, 0x01, 0x80, 0x15, 0x12, 0x34, 0x03, 0xff}}},
            .records = {{"entries", nullptr, {0, 1, 2, 62, 63}}},
        }),
        codec<tabrix_DecodeCaptionServiceDr>({
            .accepts = by_length([](size_t n) { return n >= 1 && (n - 1) % 6 == 0; }),
            .holds = [](const tabrix_caption_service_dr_t& x, size_t n) {
                // The count may be below what the payload carries, so this is an upper bound.
                // Accepted lengths start at 1, which keeps n - 1 from wrapping.
                return check(x.i_number_of_services <= (n - 1) / 6, "services within the payload");
            },
            .valid = {0xe1, 'e', 'n', 'g', 0xc1, 0x3f, 0xff},
            .captured = 1,
            .wire =
                {
                    {"none", [](auto&) {}, captions(0, {}), Way::decode},
                    {"digital", [](auto& x) { x.i_number_of_services = 1, digital(x.service[0]); },
                     captions(1, {digital_caption}), Way::decode},
                    {"line 21: no service number", [](auto& x) { x.i_number_of_services = 1, line21(x.service[0]); },
                     captions(1, {line21_caption}), Way::decode},
                    {"two", [](auto& x) { x.i_number_of_services = 2, line21(x.service[0]), digital(x.service[1]); },
                     captions(2, {line21_caption, digital_caption}), Way::decode},
                    {"count below the services present", [](auto& x) { x.i_number_of_services = 1, digital(x.service[0]); },
                     captions(1, {digital_caption, line21_caption}), Way::decode},
                    {"count above the services present", [](auto& x) { x.i_number_of_services = 1, digital(x.service[0]); },
                     captions(31, {digital_caption}), Way::decode},
                    {"thirty-one services",
                     [](auto& x) {
                         x.i_number_of_services = 31;
                         // Mirrors thirty_one_captions: its byte 0x80 | i gives digital 1, number
                         // i and field i & 1. Service 30 is 0x9e, so number 30 and field 0. The
                         // 0x3f that follows clears both display flags.
                         for (unsigned i = 0; i < 31; ++i) x.service[i] = {{'a', 'b', uint8_t('0' + i)}, 1, int32_t(i & 1), uint16_t(i), 0, 0};
                     },
                     thirty_one_captions(), Way::decode},
                },
        }),
        codec<tabrix_DecodeCUEIDr>({
            .accepts = by_length(exactly(1)),
            .valid = {0x01},
            .any_record = [](tabrix_cuei_dr_t&, Rand&, int) {},
            .captured = 1,
            .wire = {{"3", [](auto& x) { x.i_cue_stream_type = 3; }, {0x03}}},
            .records = {{"0x00", [](auto& x) { x.i_cue_stream_type = 0x00; }},
                        {"0x01", [](auto& x) { x.i_cue_stream_type = 0x01; }},
                        {"0x02", [](auto& x) { x.i_cue_stream_type = 0x02; }},
                        {"0x7f", [](auto& x) { x.i_cue_stream_type = 0x7f; }},
                        {"0xff", [](auto& x) { x.i_cue_stream_type = 0xff; }}},
        }),
        codec<tabrix_ExtendedChannelNameDr>({
            .accepts = by_length(at_least(1)),
            .holds = [](const tabrix_extended_channel_name_dr_t& x, size_t n) {
                // The length has to equal n exactly, since no byte of the payload is a header or a
                // count.
                return check(x.i_long_channel_name_length == n, "the whole payload");
            },
            .valid = {0x01, 'e', 'n', 'g', 0x01, 0x00, 0x00, 0x02, 'K', 'Q'},
            .captured = 1,
            // The payload is kept whole.
            .wire = {{"1 byte", [](auto& x) { set_name<1>(x); }, noise(1, 1), Way::decode},
                     {"20 bytes", [](auto& x) { set_name<20>(x); }, noise(20, 20), Way::decode},
                     {"255 bytes", [](auto& x) { set_name<255>(x); }, noise(255, 255), Way::decode}},
        }),
        codec<tabrix_DecodeServiceLocationDr>({
            .accepts = by_length([](size_t n) { return n >= 3 && (n - 3) % 6 == 0; }),
            // The reserved bits above the PIDs go out as 0.
            .as_generated =
                [](Bytes b) {
                    // An empty payload has no first byte to mask, and indexing it would be
                    // undefined. The mask keeps the top five of the 13 PID bits.
                    if (!b.empty()) b[0] &= 0x1f;
                    // Elements start at byte 3 with the stream type, so their PID high bytes are
                    // at 4, 10, 16 and so on. In a payload of 15 bytes, two elements, bytes 4 and
                    // 10 are masked.
                    for (size_t i = 4; i < b.size(); i += 6) b[i] &= 0x1f;
                    return b;
                },
            .holds = [](const tabrix_service_location_dr_t& x, size_t n) {
                // The count byte may claim more than is there: nine bytes hold (9 - 3) / 6 = 1
                // element even when the count says 9.
                return check(x.i_number_elements <= (n - 3) / 6, "elements within the payload");
            },
            .valid = {0xe1, 0x00, 0x01, 0x02, 0xe1, 0x00, 0, 0, 0},
            .any_record = [](tabrix_service_location_dr_t&, Rand&, int) {},
            .captured = 1,
            .wire =
                {
                    {"no element", [](auto& x) { x.i_pcr_pid = 0x1fff; }, {0xff, 0xff, 0x00}, Way::decode},
                    {"two elements",
                     [](auto& x) {
                         // The set reserved bits must not leak into the PIDs: 0xe1 0x00 reads as
                         // 0x0100 = 256, and 0xf1 0x02 as 0x1102 = 4354.
                         x.i_pcr_pid = 256, x.i_number_elements = 2;
                         x.element[0] = {2, 257, {0, 0, 0}}, x.element[1] = {129, 4354, {'e', 'n', 'g'}};
                     },
                     {0xe1, 0x00, 0x02, 0x02, 0xe1, 0x01, 0, 0, 0, 0x81, 0xf1, 0x02, 'e', 'n', 'g'}, Way::decode},
                    {"two elements, reserved bits as written",
                     [](auto& x) {
                         // The same record as in the row before, but its payload has the reserved
                         // bits at 0: 0x01 for 0xe1 and 0x11 for 0xf1, the form as_generated
                         // produces.
                         x.i_pcr_pid = 256, x.i_number_elements = 2;
                         x.element[0] = {2, 257, {0, 0, 0}}, x.element[1] = {129, 4354, {'e', 'n', 'g'}};
                     },
                     {0x01, 0x00, 0x02, 0x02, 0x01, 0x01, 0, 0, 0, 0x81, 0x11, 0x02, 'e', 'n', 'g'}},
                    // A count above the elements present keeps those present.
                    {"count above the elements",
                     [](auto& x) { x.i_pcr_pid = 256, x.i_number_elements = 1, x.element[0] = {2, 257, {'a', 'b', 'c'}}; },
                     {0x01, 0x00, 0x09, 0x02, 0x01, 0x01, 'a', 'b', 'c'}, Way::decode},
                },
            .records = {{"elements", nullptr, {0, 1, 2, 41, 42}}},
        }),
    };
}

}  // namespace tabrix::test
