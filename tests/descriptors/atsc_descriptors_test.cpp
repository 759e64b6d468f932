// The ATSC, SCTE and private descriptors: AC-3 audio, logical channel
// number, caption service, cue identifier, extended channel name and
// service location.
#include <gtest/gtest.h>
#include <tabrix/descriptors/ac3_audio.h>
#include <tabrix/descriptors/caption_service.h>
#include <tabrix/descriptors/cuei.h>
#include <tabrix/descriptors/extended_channel_name.h>
#include <tabrix/descriptors/lcn.h>
#include <tabrix/descriptors/service_location.h>

#include <sstream>

#include "support/ext_codec.h"

namespace tabrix::test {
namespace {

// Hand-built payloads go through the descriptor decoders, and the decoded records are mostly
// compared as text, so one string comparison covers a whole record and a failure prints both
// sides. An ExactDescriptor wraps tag and payload, the decoder returns a record pointer that is
// checked for null, and a show function flattens the record. Where a generator exists, its output
// is compared as payload bytes or decoded again, and a CodecUnderTest bundles the three functions
// for the round trips. Generators take a writable record and may lower its element count, so
// decoded records are copied before being passed on.
std::string text3(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p), 3); }

// ------------------------------------------------------------ AC-3 audio

// Every field, in declaration order.
std::string show_ac3(const tabrix_ac3_audio_dr_t& x) {
    std::ostringstream o;
    // The casts matter for byte-sized fields: a uint8_t sent to a stream prints as a character,
    // not a number. The text is cut at i_textlen, so bytes after it do not show here;
    // TextBeyondItsLengthIsZero looks at those.
    o << unsigned(x.i_sample_rate_code) << " " << unsigned(x.i_bsid) << " " << unsigned(x.i_bit_rate_code) << " "
      << unsigned(x.i_surround_mode) << " " << unsigned(x.i_bsmod) << " " << unsigned(x.i_num_channels) << " "
      << x.b_full_svc << " | lang " << unsigned(x.i_langcod) << " " << unsigned(x.i_langcod2) << " | main "
      << unsigned(x.i_mainid) << " " << unsigned(x.i_priority) << " asvc " << unsigned(x.i_asvcflags) << " | text "
      << unsigned(x.i_textlen) << " " << x.b_text_code << " '"
      << std::string(reinterpret_cast<const char*>(x.i_text), x.i_textlen) << "' | " << x.b_language_flag << " "
      << x.b_language_flag_2 << " '" << std::string(reinterpret_cast<const char*>(x.i_language), 3) << "' '"
      << std::string(reinterpret_cast<const char*>(x.i_language_2), 3) << "'";
    return o.str();
}
// Built by count because a std::string made from a literal of NULs would stop at the first one and
// be empty. It stands for a language code that was not filled in.
const std::string zero3(3, '\0');

// After the three fixed bytes the order is langcod, langcod2 if num_channels is 0, one byte read
// as mainid and priority or as asvcflags, the text length byte, the text, a language flag byte,
// then the codes. A payload may end at any of these points and still give a record.
TEST(Ac3AudioDescriptor, OptionalFieldsAsFarAsTheDescriptorGoes) {
    // byte 0: sample_rate_code 5, bsid 8; byte 1: bit_rate_code 0x2a,
    // surround 1; byte 2: bsmod, num_channels, full_svc 1.
    auto fixed = [](uint8_t bsmod, uint8_t channels) {
        // bsmod takes the top three bits, num_channels the next four and full_svc the last, so
        // fixed(2, 2) ends in 0x45.
        return Bytes{0xa8, 0xa9, uint8_t(bsmod << 5 | channels << 1 | 1)};
    };
    // The first argument is taken by value, so each case extends its own copy.
    auto with = [](Bytes b, Bytes more) { b.insert(b.end(), more.begin(), more.end()); return b; };
    const std::string no_lang = " | 0 0 '" + zero3 + "' '" + zero3 + "'";
    // The byte 0xb8 shows how bsmod picks the meaning: as 101 11 000 it is mainid 5 and priority
    // 3, as asvcflags it is 184. A text byte holds the length above a one-bit code: 0x09 is length
    // 4, code 1. In the cut cases 0x0a announces 5 characters but the length drops to the 2
    // present, while a cut language keeps its flag and leaves the code zero.
    const struct { const char* what; Bytes body; std::string shown; } cases[] = {
        {"three bytes", fixed(0, 2), "5 8 42 1 0 2 1 | lang 0 0 | main 0 0 asvc 0 | text 0 0 ''" + no_lang},
        {"langcod, then langcod2 (1+1 mode)", with(fixed(0, 0), {0x11, 0x22}),
         "5 8 42 1 0 0 1 | lang 17 34 | main 0 0 asvc 0 | text 0 0 ''" + no_lang},
        {"mainid and priority (bsmod below 2)", with(fixed(1, 2), {0x11, 0xb8}),
         "5 8 42 1 1 2 1 | lang 17 0 | main 5 3 asvc 0 | text 0 0 ''" + no_lang},
        {"asvcflags (bsmod 2 or more)", with(fixed(2, 2), {0x11, 0xb8}),
         "5 8 42 1 2 2 1 | lang 17 0 | main 0 0 asvc 184 | text 0 0 ''" + no_lang},
        {"text of 4", with(fixed(0, 2), {0x11, 0x00, 0x09, 'a', 'b', 'c', 'd'}),
         "5 8 42 1 0 2 1 | lang 17 0 | main 0 0 asvc 0 | text 4 1 'abcd'" + no_lang},
        {"both languages", with(fixed(0, 2), {0x11, 0x00, 0x04, 'a', 'b', 0xc0, 'e', 'n', 'g', 'f', 'r', 'a'}),
         "5 8 42 1 0 2 1 | lang 17 0 | main 0 0 asvc 0 | text 2 0 'ab' | 1 1 'eng' 'fra'"},
        {"second language only", with(fixed(0, 0), {0x11, 0x22, 0x00, 0x00, 0x40, 's', 'p', 'a', 0xff}),
         "5 8 42 1 0 0 1 | lang 17 34 | main 0 0 asvc 0 | text 0 0 '' | 0 1 '" + zero3 + "' 'spa'"},
        // Cut fields: nothing is read past the payload.
        {"text cut by the end", with(fixed(0, 2), {0x11, 0x00, 0x0a, 'x', 'y'}),
         "5 8 42 1 0 2 1 | lang 17 0 | main 0 0 asvc 0 | text 2 0 'xy'" + no_lang},
        {"language cut by the end", with(fixed(0, 2), {0x11, 0x00, 0x00, 0x80, 'e', 'n'}),
         "5 8 42 1 0 2 1 | lang 17 0 | main 0 0 asvc 0 | text 0 0 '' | 1 0 '" + zero3 + "' '" + zero3 + "'"},
    };
    for (const auto& c : cases) {
        ExactDescriptor d(0x81, c.body);
        auto* x = tabrix_DecodeAc3AudioDr(d);
        ASSERT_NE(x, nullptr) << c.what;
        EXPECT_EQ(show_ac3(*x), c.shown) << c.what;
    }
}

TEST(Ac3AudioDescriptor, TextBeyondItsLengthIsZero) {
    // num_channels is 2 here, so no langcod2 byte comes before the text. The length byte 0x7f << 1
    // gives 127, the most its seven bits can hold, with text code 0.
    Bytes body{0x00, 0x00, 0x04, 0x00, 0x00, 0x7f << 1};
    for (int i = 0; i < 127; ++i) body.push_back(uint8_t('A' + i % 26));
    ExactDescriptor d(0x81, body);
    auto* x = tabrix_DecodeAc3AudioDr(d);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->i_textlen, 127);
    EXPECT_EQ(x->i_text[126], 'A' + 126 % 26);
    EXPECT_EQ(x->i_text[127], 0);

    // A short text decoded after the long one: 0x08 is length 4, and leftovers of the earlier 127
    // characters would show up in the loop below.
    ExactDescriptor four(0x81, {0x00, 0x00, 0x04, 0x00, 0x00, 0x08, 'w', 'x', 'y', 'z'});
    x = tabrix_DecodeAc3AudioDr(four);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(x->i_text), 4), "wxyz");
    for (int i = 4; i < 128; ++i) EXPECT_EQ(x->i_text[i], 0) << i;
}

// ------------------------------------------------------------ logical channel number

std::string show_lcn(const tabrix_lcn_dr_t& x) {
    std::ostringstream o;
    // The count is used as it stands, so it must lie within the entry array before a record is
    // shown.
    for (unsigned i = 0; i < x.i_number_of_entries; ++i)
        o << "[" << x.entry[i].i_service_id << (x.entry[i].b_visible_service_flag ? " visible " : " hidden ")
          << x.entry[i].i_logical_channel_number << "]";
    return o.str();
}
const CodecUnderTest<tabrix_lcn_dr_t> lcn{tabrix_DecodeLCNDr, tabrix_GenLCNDr, show_lcn};

// In 0xfc15 the top bit is the visible flag, the next five are reserved and the low ten give 21.
// Written back with the reserved bits cleared it becomes 0x8015, and 0x7fff becomes 0x03ff.
TEST(LcnDescriptor, ReservedBitsIgnoredThenWrittenAsZero) {
    ExactDescriptor d(0x83, {0x00, 0x01, 0xfc, 0x15, 0x12, 0x34, 0x7f, 0xff});
    auto* x = tabrix_DecodeLCNDr(d);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(show_lcn(*x), "[1 visible 21][4660 hidden 1023]");
    tabrix_lcn_dr_t copy = *x;
    Generated g(tabrix_GenLCNDr(&copy, false));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(payload(g.get()), (Bytes{0x00, 0x01, 0x80, 0x15, 0x12, 0x34, 0x03, 0xff}));
}

tabrix_lcn_dr_t lcn_of(unsigned count) {
    tabrix_lcn_dr_t x{};
    x.i_number_of_entries = uint8_t(count);
    // All 64 entries are filled whatever the count, and each depends only on its index, so
    // lcn_of(63) equals the start of lcn_of(64). The last channel number is 63 * 16 = 1008, which
    // still fits in ten bits.
    for (unsigned i = 0; i < 64; ++i)
        x.entry[i] = {uint16_t(0xffff - i * 1021), int32_t(i % 2), uint16_t(i * 16 % 1024)};
    return x;
}

// An entry takes 4 bytes, so 63 entries make 252 and are the most that fit in a 255-byte payload.
TEST(LcnDescriptor, RoundTrip) {
    for (unsigned count : {0u, 1u, 2u, 62u, 63u}) expect_round_trip(lcn, lcn_of(count), std::to_string(count));
}

TEST(LcnDescriptor, SixtyFourEntriesLoweredToSixtyThree) {
    // 64 entries would need 256 bytes, one too many. A count of 255 also exceeds the 64 entries
    // filled in, so it has to be lowered before the entries are read.
    for (unsigned count : {64u, 255u}) {
        tabrix_lcn_dr_t x = lcn_of(count);
        Generated g(tabrix_GenLCNDr(&x, false));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->i_length, 252);
        EXPECT_EQ(x.i_number_of_entries, 63) << "written back into the caller's record";
        EXPECT_EQ(show_lcn(*tabrix_DecodeLCNDr(g.get())), show_lcn(lcn_of(63)));
    }
}

// ------------------------------------------------------------ caption service

std::string show_caption(const tabrix_caption_service_dr_t& x) {
    std::ostringstream o;
    for (unsigned i = 0; i < x.i_number_of_services; ++i) {
        const tabrix_caption_service_t& s = x.service[i];
        o << "[" << text3(s.i_iso_639_code) << " cc " << s.b_digital_cc << " line21 " << s.b_line21_field << " #"
          << s.i_caption_service_number << " easy " << s.b_easy_reader << " wide " << s.b_wide_aspect_ratio << "]";
    }
    return o.str();
}

TEST(CaptionServiceDescriptor, Services) {
    // 0xc5 has the digital bit set and 5 in its low six bits. The expected text has line21 1 for
    // this entry too, so that field is not cleared for digital services.
    const Bytes digital{'e', 'n', 'g', 0xc5, 0xbf, 0xff};   // service 5, easy reader
    const Bytes line21{'s', 'p', 'a', 0x3f, 0x7f, 0x00};    // analogue, field bit set, wide
    // The count sits in the low five bits below three reserved ones. It is given apart from the
    // services, which lets a case announce more or fewer than it holds.
    auto body = [](uint8_t count, std::initializer_list<Bytes> services) {
        Bytes b{uint8_t(0xe0 | count)};
        for (const Bytes& s : services) b.insert(b.end(), s.begin(), s.end());
        return b;
    };
    // The number of services decoded is the smaller of the count and what is present: 31 announced
    // with one present gives one.
    const struct { const char* what; Bytes body; const char* shown; } cases[] = {
        {"none", body(0, {}), ""},
        {"digital", body(1, {digital}), "[eng cc 1 line21 1 #5 easy 1 wide 0]"},
        {"line 21: no service number", body(1, {line21}), "[spa cc 0 line21 1 #0 easy 0 wide 1]"},
        {"two", body(2, {line21, digital}),
         "[spa cc 0 line21 1 #0 easy 0 wide 1][eng cc 1 line21 1 #5 easy 1 wide 0]"},
        {"count below the services present", body(1, {digital, line21}), "[eng cc 1 line21 1 #5 easy 1 wide 0]"},
        {"count above the services present", body(31, {digital}), "[eng cc 1 line21 1 #5 easy 1 wide 0]"},
    };
    for (const auto& c : cases) {
        ExactDescriptor d(0x86, c.body);
        auto* x = tabrix_DecodeCaptionServiceDr(d);
        ASSERT_NE(x, nullptr) << c.what;
        EXPECT_EQ(show_caption(*x), c.shown) << c.what;
    }
}

TEST(CaptionServiceDescriptor, ThirtyOneServices) {
    Bytes b{0xff};
    // 31 is the largest five-bit count, and the payload is 1 + 31 * 6 = 187 bytes. The third
    // letter and the service number both follow the index, so a misplaced entry would be noticed.
    for (unsigned i = 0; i < 31; ++i) b.insert(b.end(), {'a', 'b', uint8_t('0' + i), uint8_t(0x80 | i), 0x3f, 0xff});
    ExactDescriptor d(0x86, b);
    auto* x = tabrix_DecodeCaptionServiceDr(d);
    ASSERT_NE(x, nullptr);
    // Stops the test here on a lower count, since service[30] is read next.
    ASSERT_EQ(x->i_number_of_services, 31);
    EXPECT_EQ(x->service[30].i_caption_service_number, 30);
    EXPECT_EQ(text3(x->service[30].i_iso_639_code), std::string("ab") + char('0' + 30));
}

// ------------------------------------------------------------ cue identifier

std::string show_cuei(const tabrix_cuei_dr_t& x) { return std::to_string(x.i_cue_stream_type); }
const CodecUnderTest<tabrix_cuei_dr_t> cuei{tabrix_DecodeCUEIDr, tabrix_GenCUEIDr, show_cuei};

TEST(CueiDescriptor, RoundTrip) {
    // The field is a whole byte with no reserved bits, so 0xff must survive as well as 0x00.
    for (uint8_t type : {0x00, 0x01, 0x02, 0x7f, 0xff}) expect_round_trip(cuei, tabrix_cuei_dr_t{type}, show_cuei({type}));
    ExactDescriptor d(0x8a, {0x03});
    ASSERT_NE(tabrix_DecodeCUEIDr(d), nullptr);
    EXPECT_EQ(tabrix_DecodeCUEIDr(d)->i_cue_stream_type, 3);
}

// ------------------------------------------------------------ extended channel name

TEST(ExtendedChannelNameDescriptor, KeepsThePayloadWhole) {
    // 255 is the longest payload a one-byte descriptor length can state. The name length must
    // equal the payload length, as nothing in front of the name is parsed off.
    for (size_t n : {1, 20, 255}) {
        Bytes body = noise(uint32_t(n), n);
        ExactDescriptor d(0xa0, body);
        auto* x = tabrix_ExtendedChannelNameDr(d);
        ASSERT_NE(x, nullptr) << n;
        EXPECT_EQ(x->i_long_channel_name_length, n);
        EXPECT_EQ(Bytes(x->i_long_channel_name, x->i_long_channel_name + n), body);
    }
}

// ------------------------------------------------------------ service location

std::string show_sl(const tabrix_service_location_dr_t& x) {
    std::ostringstream o;
    // The PCR PID comes first and stands outside the loop, so a record without elements still
    // shows as "pcr 8191".
    o << "pcr " << x.i_pcr_pid;
    for (unsigned i = 0; i < x.i_number_elements; ++i)
        o << " [" << unsigned(x.element[i].i_stream_type) << " " << x.element[i].i_elementary_pid << " "
          << text3(x.element[i].i_iso_639_code) << "]";
    return o.str();
}
const CodecUnderTest<tabrix_service_location_dr_t> sl{tabrix_DecodeServiceLocationDr, tabrix_GenServiceLocationDr,
                                                      show_sl};

tabrix_service_location_dr_t sl_of(unsigned count) {
    tabrix_service_location_dr_t x{};
    x.i_pcr_pid = 0x1ffe;
    x.i_number_elements = uint8_t(count);
    // PIDs stay within 13 bits up to index 84; from 85 on the subtraction goes below zero and
    // wraps. Only the first 42 elements can be written, so a larger step or limit needs this
    // checked again.
    for (unsigned i = 0; i < 255; ++i)
        x.element[i] = {uint8_t(i * 7), uint16_t(0x1fff - i * 97), {uint8_t('a' + i % 26), 'n', uint8_t('0' + i % 10)}};
    return x;
}

TEST(ServiceLocationDescriptor, Layout) {
    ExactDescriptor empty(0xa1, {0xff, 0xff, 0x00});
    auto* x = tabrix_DecodeServiceLocationDr(empty);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(show_sl(*x), "pcr 8191");

    // PIDs are the low 13 bits of their two bytes: 0xe100 is 256 and 0xf102 is 0x1102, or 4354.
    ExactDescriptor d(0xa1, {0xe1, 0x00, 0x02, 0x02, 0xe1, 0x01, 0, 0, 0, 0x81, 0xf1, 0x02, 'e', 'n', 'g'});
    x = tabrix_DecodeServiceLocationDr(d);
    ASSERT_NE(x, nullptr);
    // zero3 is joined as a std::string so that its three NULs stay in the expected text.
    EXPECT_EQ(show_sl(*x), std::string("pcr 256 [2 257 ") + zero3 + "] [129 4354 eng]");
    // The reserved bits above the PIDs are written as 0.
    tabrix_service_location_dr_t copy = *x;
    Generated g(tabrix_GenServiceLocationDr(&copy, false));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(payload(g.get()), (Bytes{0x01, 0x00, 0x02, 0x02, 0x01, 0x01, 0, 0, 0, 0x81, 0x11, 0x02, 'e', 'n', 'g'}));

    // A count above the elements present keeps those present.
    ExactDescriptor over(0xa1, {0x01, 0x00, 0x09, 0x02, 0x01, 0x01, 'a', 'b', 'c'});
    // Nine elements are announced and one is there, so the count in the record becomes 1.
    x = tabrix_DecodeServiceLocationDr(over);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(show_sl(*x), "pcr 256 [2 257 abc]");
}

TEST(ServiceLocationDescriptor, RoundTrip) {
    // With 3 leading bytes and 6 per element, 42 elements fill the payload exactly: 3 + 42 * 6 =
    // 255.
    for (unsigned count : {0u, 1u, 2u, 41u, 42u}) expect_round_trip(sl, sl_of(count), std::to_string(count));
}

TEST(ServiceLocationDescriptor, FortyThreeElementsLoweredToFortyTwo) {
    // 43 elements would take 261 bytes. The result must match sl_of(42), so the surplus is dropped
    // from the end and the first 42 stay unchanged.
    for (unsigned count : {43u, 255u}) {
        tabrix_service_location_dr_t x = sl_of(count);
        Generated g(tabrix_GenServiceLocationDr(&x, true));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->i_length, 255);
        EXPECT_EQ(x.i_number_elements, 42) << "written back into the caller's record";
        EXPECT_EQ(show_sl(*tabrix_DecodeServiceLocationDr(g.get())), show_sl(sl_of(42)));
    }
}

}  // namespace
}  // namespace tabrix::test
