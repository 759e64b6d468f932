// The later DVB descriptors: private data specifier, frequency list (with
// the BCD conversion), data broadcast id, PDC, default authority, content
// identifier and AAC.
#include <gtest/gtest.h>
#include <tabrix/descriptors/aac.h>
#include <tabrix/descriptors/content_id.h>
#include <tabrix/descriptors/data_broadcast_id.h>
#include <tabrix/descriptors/default_authority.h>
#include <tabrix/descriptors/frequency_list.h>
#include <tabrix/descriptors/pdc.h>
#include <tabrix/descriptors/private_data_specifier.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "support/ext_codec.h"

namespace tabrix::test {
namespace {

// The cast to unsigned makes the stream print a number instead of a character, and the zero is
// added by hand for values below 16: 0x0a gives "0a".
std::string hex(const uint8_t* p, size_t n) {
    std::ostringstream o;
    o << std::hex;
    for (size_t i = 0; i < n; ++i) o << (p[i] < 16 ? "0" : "") << unsigned(p[i]);
    return o.str();
}

// ------------------------------------------------------------ private data specifier

std::string show_pds(const tabrix_private_data_specifier_dr_t& x) { return std::to_string(x.i_private_data_specifier); }
// Groups the decoder, the generator and the text form that expect_round_trip works with; the text
// stands for the record when an expected value is given.
const CodecUnderTest<tabrix_private_data_specifier_dr_t> pds{tabrix_DecodePrivateDataSpecifierDr,
                                                             tabrix_GenPrivateDataSpecifierDr, show_pds};

// Checks the byte order in both directions. With the order reversed, the bytes 12 34 56 78 would
// read as 0x78563412 and the value 0x28 would be written as 28 00 00 00.
TEST(PrivateDataSpecifierDescriptor, ThirtyTwoBitsFirstByteMostSignificant) {
    ExactDescriptor d(0x5f, {0x12, 0x34, 0x56, 0x78});
    auto* x = tabrix_DecodePrivateDataSpecifierDr(d);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->i_private_data_specifier, 0x12345678u);
    tabrix_private_data_specifier_dr_t eacem{0x00000028};
    Generated g(tabrix_GenPrivateDataSpecifierDr(&eacem, false));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->i_tag, 0x5f);
    EXPECT_EQ(payload(g.get()), (Bytes{0x00, 0x00, 0x00, 0x28}));
}

TEST(PrivateDataSpecifierDescriptor, RoundTrip) {
    // Besides both extremes, 0x80000001 sets only the top and bottom bits, which would expose a
    // lost end bit or a sign extension when the bytes are joined.
    for (uint32_t v : {0x00000000u, 0x00000002u, 0x00000028u, 0x80000001u, 0xffffffffu})
        expect_round_trip(pds, tabrix_private_data_specifier_dr_t{v}, show_pds({v}));
}

// ------------------------------------------------------------ BCD, frequency list

TEST(Bcd8ToUint32, EachNibbleIsOneDecimalDigit) {
    // A nibble is weighted by its decimal place and not checked for range: 0x123 gives 1 x 100 + 2
    // x 10 + 3 = 123, and 0xa0 gives 10 x 10 = 100. Even eight nibbles of 15 fit in 32 bits.
    const struct { uint32_t bcd, value; } cases[] = {
        {0x0, 0},
        {0x99, 99},
        {0x123, 123},
        {0x12345678, 12345678},
        {0x99999999, 99999999},
        {0x10000000, 10000000},     // the most significant nibble first
        {0x00000001, 1},
        {0x01175000, 1175000},      // 11.75 GHz in 10 kHz units
        {0x0000000a, 10},           // a nibble above 9 counts with its own value
        {0x000000a0, 100},
        {0xffffffff, 166666665},    // 15 x 11111111
    };
    for (const auto& c : cases) EXPECT_EQ(tabrix_Bcd8ToUint32(c.bcd), c.value) << std::hex << c.bcd;
}

// The same four bytes 00 00 01 23 are read in two ways: coding types 1 and 2 give decimal 123,
// types 0 and 3 give 0x123, which is 291. Byte 0xfd ends in the bits 01, so it counts as type 1.
TEST(FrequencyListDescriptor, BcdForSatelliteAndCablePlainOtherwise) {
    // coding_type in bits 1-0 of byte 0; the reserved bits above are ignored.
    const struct { uint8_t byte0; uint32_t frequency; } cases[] = {
        {0x01, 123}, {0xfd, 123}, {0x02, 123}, {0x03, 0x123}, {0x00, 0x123}, {0xff, 0x123},
    };
    for (const auto& c : cases) {
        ExactDescriptor d(0x62, {c.byte0, 0x00, 0x00, 0x01, 0x23});
        auto* x = tabrix_DecodeFrequencyListDr(d);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->i_coding_type, c.byte0 & 3);
        ASSERT_EQ(x->i_number_of_frequencies, 1);
        EXPECT_EQ(x->i_centre_frequencies[0], c.frequency) << std::hex << unsigned(c.byte0);
    }
}

// The upper bound follows from the length byte: 1 + 63 x 4 = 253 bytes fit, while 64 frequencies
// would need 257. A payload with byte 0 alone is a valid empty list, not an error.
TEST(FrequencyListDescriptor, FromNoneTo63Frequencies) {
    {
        ExactDescriptor d(0x62, {0xfe});
        auto* x = tabrix_DecodeFrequencyListDr(d);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->i_number_of_frequencies, 0);
    }
    Bytes body{0xfc};  // terrestrial: plain values
    // Multiplying keeps the four bytes in the ratio 1:2:3:4 without a carry, since 4 x 63 = 252
    // still fits in a byte. The last entry is 3f 7e bd fc, so swapped bytes or shifted entries
    // show up.
    for (uint32_t i = 0; i < 63; ++i)
        for (int s = 24; s >= 0; s -= 8) body.push_back(uint8_t((0x01020304u * (i + 1)) >> s));
    ExactDescriptor d(0x62, body);
    auto* x = tabrix_DecodeFrequencyListDr(d);
    ASSERT_NE(x, nullptr);
    ASSERT_EQ(x->i_number_of_frequencies, 63);
    for (uint32_t i = 0; i < 63; ++i) EXPECT_EQ(x->i_centre_frequencies[i], 0x01020304u * (i + 1));
}

// ------------------------------------------------------------ data broadcast id

// The id alone, as a multiprotocol encapsulation stream of a real capture
// (dvbs-mpe-data) carries it.
TEST(DataBroadcastIdDescriptor, IdWithoutSelector) {
    ExactDescriptor d(0x66, {0x00, 0x05});
    auto* x = tabrix_DecodeDataBroadcastIdDr(d);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->i_data_broadcast_id, 0x0005);
    EXPECT_EQ(x->i_id_selector_len, 0);
    // Without selector bytes the pointer is null, so a reader can't rely on it pointing past the
    // record in that case.
    EXPECT_EQ(x->p_id_selector, nullptr);
}

TEST(DataBroadcastIdDescriptor, SelectorBytesLiveInTheRecordsBlock) {
    // 253 is the largest selector, 255 payload bytes less the two of the id.
    for (size_t selector : {1, 2, 253}) {
        Bytes body{0x01, 0x23};
        Bytes bytes = noise(uint32_t(selector), selector);
        body.insert(body.end(), bytes.begin(), bytes.end());
        ExactDescriptor d(0x66, body);
        auto* x = tabrix_DecodeDataBroadcastIdDr(d);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->i_data_broadcast_id, 0x0123);
        ASSERT_EQ(x->i_id_selector_len, selector);
        // The selector lies directly behind the record in the same allocation. It has no lifetime
        // of its own: it goes when the record goes and must not be freed separately.
        EXPECT_EQ(x->p_id_selector, reinterpret_cast<uint8_t*>(x) + sizeof(*x));
        EXPECT_EQ(Bytes(x->p_id_selector, x->p_id_selector + selector), bytes);
    }
}

// ------------------------------------------------------------ PDC

std::string show_pdc(const tabrix_pdc_dr_t& x) {
    // The fields are cast because a stream would print byte-sized integers as characters. Nothing
    // is padded, so 1 January at midnight reads "1/1 0:0".
    std::ostringstream o;
    o << unsigned(x.i_day) << "/" << unsigned(x.i_month) << " " << unsigned(x.i_hour) << ":" << unsigned(x.i_minute);
    return o.str();
}
const CodecUnderTest<tabrix_pdc_dr_t> pdc{tabrix_DecodePDCDr, tabrix_GenPDCDr, show_pdc};

TEST(PdcDescriptor, LabelBitsAndReservedBits) {
    // 31 December, 23:59: day 11111, month 1100, hour 10111, minute 111011.
    ExactDescriptor d(0x69, {0x0f, 0xe5, 0xfb});
    // The 24 bits are 0000 11111 1100 10111 111011, four reserved bits first. Day and hour cross
    // byte boundaries, so this label checks the joins as well as the widths.
    auto* x = tabrix_DecodePDCDr(d);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(show_pdc(*x), "31/12 23:59");
    tabrix_pdc_dr_t copy = *x;
    Generated g(tabrix_GenPDCDr(&copy, false));
    ASSERT_NE(g, nullptr);
    // The reserved top four bits are written as ones whatever the input had, so 0x0f comes back as
    // 0xff while the label bits stay the same.
    EXPECT_EQ(payload(g.get()), (Bytes{0xff, 0xe5, 0xfb}));
}

TEST(PdcDescriptor, RoundTrip) {
    // The fields hold 5, 4, 5 and 6 bits. The rows set none, all, only the lowest or highest, and
    // all but the highest, so a wrong shift spills into a neighbour. Month 15 and day 0 pass
    // because the codec does not check the calendar.
    const tabrix_pdc_dr_t cases[] = {{0, 0, 0, 0}, {31, 15, 31, 63}, {1, 1, 0, 0}, {16, 8, 16, 32}, {15, 7, 15, 31}};
    for (const auto& x : cases) expect_round_trip(pdc, x, show_pdc(x));
}

// ------------------------------------------------------------ default authority

TEST(DefaultAuthorityDescriptor, PayloadFollowedByAZero) {
    // 254 is the longest payload the decoder accepts. Length 0 also decodes and leaves an empty
    // string.
    for (size_t n : {0, 1, 12, 254}) {
        Bytes body = noise(uint32_t(n), n);
        ExactDescriptor d(0x73, body);
        auto* x = tabrix_DecodeDefaultAuthorityDr(d);
        ASSERT_NE(x, nullptr) << n;
        EXPECT_EQ(Bytes(x->i_authority, x->i_authority + n), body);
        EXPECT_EQ(x->i_authority[n], 0) << n;
    }
}

// ------------------------------------------------------------ content identifier

std::string show_content_id(const tabrix_content_id_dr_t& x) {
    // The location decides which member is read. Text is printed up to its zero, so this relies on
    // the decoder ending it; a reference is printed in decimal, 0x1234 as 4660.
    std::ostringstream o;
    for (unsigned i = 0; i < x.i_number_of_entries; ++i) {
        const tabrix_crid_entry_t& e = x.entry[i];
        o << "[" << unsigned(e.i_crid_type) << "/" << unsigned(e.i_crid_location) << " ";
        if (e.i_crid_location == 0)
            o << "'" << reinterpret_cast<const char*>(e.i_crid_bytes) << "'";
        else
            o << "ref " << e.i_crid_ref;
        o << "]";
    }
    return o.str();
}

// Byte 0 has the type in its upper six bits and location 0 in the lower two, byte 1 the text
// length: crid(1, "abc") gives 04 03 and then the three letters.
Bytes crid(uint8_t type, const std::string& text) {
    Bytes b(2 + text.size());
    b[0] = uint8_t(type << 2);
    b[1] = uint8_t(text.size());
    std::copy(text.begin(), text.end(), b.begin() + 2);
    return b;
}
// The shift binds tighter than the or, so the type lands above the location bits, here 1.
// crid_ref(2, 0x1234) gives 09 12 34.
Bytes crid_ref(uint8_t type, uint16_t ref) { return {uint8_t(type << 2 | 1), uint8_t(ref >> 8), uint8_t(ref)}; }

TEST(ContentIdDescriptor, Entries) {
    // The first entry takes 2 + 80 = 82 bytes, so the second starts at byte 82 and its text runs
    // on past byte 85.
    const std::string long_a(80, 'a'), long_b(90, 'b');
    // A null shown marks the row whose expected text has to be joined at run time from the two
    // long strings.
    const struct { const char* what; Bytes body; const char* shown; } cases[] = {
        {"empty", {}, ""},
        {"one CRID", crid(1, "abc"), "[1/0 'abc']"},
        {"empty CRID", crid(0x3f, ""), "[63/0 '']"},
        {"a reference", crid_ref(2, 0x1234), "[2/1 ref 4660]"},
        {"mixed", cat({crid(1, "/a"), crid_ref(0x31, 7), crid(2, "/b/c")}), "[1/0 '/a'][49/1 ref 7][2/0 '/b/c']"},
        // Entries past payload byte 85 are read like the others.
        {"past byte 85", cat({crid(1, long_a), crid(2, long_b)}), nullptr},
        // An entry cut short by the end of the payload ends the list.
        {"cut CRID", cat({crid(1, "ok"), Bytes{0x08, 0x05, 'x'}}), "[1/0 'ok']"},
        {"cut reference", cat({crid_ref(1, 9), Bytes{0x05, 0x00}}), "[1/1 ref 9]"},
        {"no length byte", Bytes{0x04}, ""},
    };
    for (const auto& c : cases) {
        ExactDescriptor d(0x76, c.body);
        auto* x = tabrix_DecodeContentIdDr(d);
        ASSERT_NE(x, nullptr) << c.what;
        const std::string expected =
            c.shown ? c.shown : "[1/0 '" + long_a + "'][2/0 '" + long_b + "']";
        EXPECT_EQ(show_content_id(*x), expected) << c.what;
    }
}

TEST(ContentIdDescriptor, EightyFiveReferencesFillTheRecord) {
    Bytes body;
    // The type has six bits, hence i % 64: entry 84 gets type 20. The largest reference, 84 x 771
    // = 64764, still fits in 16 bits.
    for (unsigned i = 0; i < 85; ++i) {
        Bytes e = crid_ref(uint8_t(i % 64), uint16_t(i * 771));
        body.insert(body.end(), e.begin(), e.end());
    }
    // Confirms that 85 entries of 3 bytes use up the whole length byte, so no longer list of
    // references can occur.
    ASSERT_EQ(body.size(), 255u);
    ExactDescriptor d(0x76, body);
    auto* x = tabrix_DecodeContentIdDr(d);
    ASSERT_NE(x, nullptr);
    ASSERT_EQ(x->i_number_of_entries, 85);
    EXPECT_EQ(x->entry[84].i_crid_ref, 84 * 771);
    EXPECT_EQ(x->entry[84].i_crid_type, 84 % 64);
}

// An unknown location is treated more strictly than a cut entry: the good entry ahead of it is
// dropped too. The bad entry has three bytes, so a lack of data is not what refuses it.
TEST(ContentIdDescriptor, LocationTwoOrThreeRefusesTheWholeDescriptor) {
    for (uint8_t location : {2, 3}) {
        ExactDescriptor d(0x76, cat({crid(1, "abc"), Bytes{uint8_t(0x04 | location), 0x00, 0x00}}));
        EXPECT_EQ(tabrix_DecodeContentIdDr(d), nullptr);
        EXPECT_EQ(d->p_decoded, nullptr);
    }
}

// ------------------------------------------------------------ AAC

std::string show_aac(const tabrix_aac_dr_t& x) {
    // The type appears only when its flag is set, so two records that differ in an unused type
    // compare as equal. The info length is shown even where the pointer is null.
    std::ostringstream o;
    o << std::hex << "pl " << unsigned(x.i_profile_and_level);
    if (x.b_type) o << " type " << unsigned(x.i_type);
    o << " info " << std::dec << unsigned(x.i_additional_info_length) << ":";
    if (x.p_additional_info) o << hex(x.p_additional_info, x.i_additional_info_length);
    return o.str();
}
const CodecUnderTest<tabrix_aac_dr_t> aac{tabrix_DecodeAACDr, tabrix_GenAACDr, show_aac};

// The ranges include both ends and hold 1 + 5 + 4 + 2 + 3 + 20 + 6 + 4 + 4 + 4 + 1 = 54 values.
// ProfileAndLevelMapping checks that sum, so a change to the table has to change it there too.
constexpr bool listed_profile(unsigned b) {
    const unsigned ranges[][2] = {{0x00, 0x00}, {0x0f, 0x13}, {0x18, 0x1b}, {0x20, 0x21}, {0x28, 0x2a}, {0x30, 0x43},
                                  {0x48, 0x4d}, {0x50, 0x53}, {0x58, 0x5b}, {0x60, 0x63}, {0xff, 0xff}};
    for (const auto& r : ranges)
        if (b >= r[0] && b <= r[1]) return true;
    return false;
}

TEST(AacDescriptor, ProfileAndLevelMapping) {
    unsigned members = 0;
    for (unsigned b = 0; b < 256; ++b) {
        ExactDescriptor d(0x7c, {uint8_t(b)});
        auto* x = tabrix_DecodeAACDr(d);
        ASSERT_NE(x, nullptr);
        // An unlisted byte still decodes but gives 0, the same as byte 0x00, so the original byte
        // can't be recovered from the record.
        EXPECT_EQ(unsigned(x->i_profile_and_level), listed_profile(b) ? b : 0) << std::hex << b;
        members += listed_profile(b);
        // Back: a listed member as its byte, 0 as 0x56, anything else as 0x00.
        tabrix_aac_dr_t y{};
        y.i_profile_and_level = tabrix_aac_profile_and_level_t(b);
        Generated g(tabrix_GenAACDr(&y, false));
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->i_length, 2);
        // 0x56 lies between the listed ranges 0x50 to 0x53 and 0x58 to 0x5b, so it decodes to 0
        // again and a record with profile 0 survives a round trip.
        EXPECT_EQ(g->p_data[0], b == 0 ? 0x56 : listed_profile(b) ? b : 0x00) << std::hex << b;
    }
    EXPECT_EQ(members, 54u);
}

TEST(AacDescriptor, TypeMapping) {
    for (unsigned b = 0; b < 256; ++b) {
        // Three ranges collapse to their first byte: 0x20 gives 0x06, 0x80 gives 0x4b and 0xc0
        // gives 0xb0. Bytes outside them, such as 0x40 or 0xff, keep their own value.
        const unsigned member = b >= 0x06 && b <= 0x3f   ? 0x06
                                : b >= 0x4b && b <= 0xaf ? 0x4b
                                : b >= 0xb0 && b <= 0xfe ? 0xb0
                                                         : b;
        ExactDescriptor d(0x7c, {0x50, 0x80, uint8_t(b)});
        auto* x = tabrix_DecodeAACDr(d);
        ASSERT_NE(x, nullptr);
        EXPECT_TRUE(x->b_type);
        EXPECT_EQ(unsigned(x->i_type), member) << std::hex << b;
        EXPECT_EQ(x->i_additional_info_length, 0);
        // Back: a member as its own value (a range as its first byte), any
        // other value as 0x00.
        tabrix_aac_dr_t y{};
        y.b_type = true;
        y.i_type = tabrix_aac_type_t(b);
        Generated g(tabrix_GenAACDr(&y, false));
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->i_length, 3);
        // Inside a range only the first byte is a member: 0x06 is written as 0x06, but 0x07
        // becomes 0. The leading 0x56 comes from the profile left at 0.
        EXPECT_EQ(payload(g.get()), (Bytes{0x56, 0x80, uint8_t(member == b ? b : 0)})) << std::hex << b;
    }
}

TEST(AacDescriptor, Layouts) {
    // Only bit 7 of byte 1 announces the type: 0x7f leaves it clear, 0xff sets it. The last column
    // says whether the info pointer is set, which depends on a second byte being there, not on
    // info being present.
    const struct { const char* what; Bytes body; const char* shown; bool info_pointer; } cases[] = {
        {"profile only", {0x50}, "pl 50 info 0:", false},
        {"unlisted profile", {0x14}, "pl 0 info 0:", false},
        {"flag clear, no info", {0x51, 0x7f}, "pl 51 info 0:", true},
        {"type", {0x52, 0x80, 0x20}, "pl 52 type 6 info 0:", true},
        {"type and info", {0x52, 0xff, 0xc0, 0xaa, 0xbb}, "pl 52 type b0 info 2:aabb", true},
        {"info from byte 2 without the flag", {0x58, 0x00, 0x01, 0x02, 0x03}, "pl 58 info 3:010203", true},
        // The flag set but no room for AAC_type: nothing is read past the payload.
        {"flag without type byte", {0x59, 0x80}, "pl 59 type 0 info 0:", true},
    };
    for (const auto& c : cases) {
        ExactDescriptor d(0x7c, c.body);
        auto* x = tabrix_DecodeAACDr(d);
        ASSERT_NE(x, nullptr) << c.what;
        EXPECT_EQ(show_aac(*x), c.shown) << c.what;
        if (c.info_pointer) {
            EXPECT_EQ(x->p_additional_info, reinterpret_cast<uint8_t*>(x) + sizeof(*x)) << c.what;
        } else {
            EXPECT_EQ(x->p_additional_info, nullptr) << c.what;
        }
    }
}

TEST(AacDescriptor, RoundTrip) {
    const Bytes info = noise(7, 255);
    const struct { tabrix_aac_profile_and_level_t pl; bool b_type; tabrix_aac_type_t type; uint8_t info; } cases[] = {
        {TABRIX_AAC_PL_00, false, TABRIX_AAC_TYPE_00, 0},   // written as 0x56, read back as 0
        {TABRIX_AAC_PL_50, true, TABRIX_AAC_TYPE_01, 0},
        {TABRIX_AAC_PL_2A, true, TABRIX_AAC_TYPE_B0, 5},
        {TABRIX_AAC_PL_63, false, TABRIX_AAC_TYPE_00, 1},
        {TABRIX_AAC_PL_FF, true, TABRIX_AAC_TYPE_4B, 252},  // the most info with AAC_type
        {TABRIX_AAC_PL_0F, false, TABRIX_AAC_TYPE_00, 253}, // the most info without
    };
    for (const auto& c : cases) {
        Bytes bytes(info.begin(), info.begin() + c.info);
        tabrix_aac_dr_t x{};
        x.i_profile_and_level = c.pl;
        x.b_type = c.b_type;
        x.i_type = c.type;
        x.i_additional_info_length = c.info;
        // The record only borrows these bytes, so the vector has to live until the round trip is
        // done.
        x.p_additional_info = bytes.data();
        expect_round_trip(aac, x, show_aac(x));
    }
}

TEST(AacDescriptor, GeneratedLengths) {
    const Bytes info = noise(8, 255);
    // The length is the header of 2 or 3 bytes plus the info, cut to 255: asking for 255 info
    // bytes keeps 252 with a type and 253 without.
    const struct { bool b_type; uint8_t info; bool null_info; uint8_t length; } cases[] = {
        {false, 0, false, 2},     // the flag byte, as broadcasters send it
        {false, 3, false, 5},
        {false, 3, true, 2},      // no bytes to read: no additional info
        {true, 0, false, 3},
        {true, 252, false, 255},
        {true, 255, false, 255},  // cut to what the descriptor holds
        {false, 255, false, 255},
    };
    for (const auto& c : cases) {
        tabrix_aac_dr_t x{};
        x.i_profile_and_level = TABRIX_AAC_PL_50;
        x.b_type = c.b_type;
        x.i_type = TABRIX_AAC_TYPE_05;
        x.i_additional_info_length = c.info;
        // The field is a pointer to non-const bytes, but info is const, so the generator may only
        // read through it.
        x.p_additional_info = c.null_info ? nullptr : const_cast<uint8_t*>(info.data());
        Generated g(tabrix_GenAACDr(&x, true));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->i_length, c.length) << int(c.b_type) << " " << int(c.info);
        EXPECT_EQ(x.i_additional_info_length, c.info) << "the caller's record is left as it was";
        const size_t header = c.b_type ? 3 : 2;
        EXPECT_EQ(Bytes(g->p_data + header, g->p_data + g->i_length),
                  Bytes(info.begin(), info.begin() + (g->i_length - header)));
        // The attached copy reads as the descriptor does.
        auto* copy = static_cast<tabrix_aac_dr_t*>(g->p_decoded);
        ASSERT_NE(copy, nullptr);
        // The copy has to carry the length after cutting, not the caller's: for 255 requested
        // bytes with a type it says 252.
        EXPECT_EQ(copy->i_additional_info_length, g->i_length - header);
        // A new descriptor has no cached record, so its decoder really parses the bytes and gives
        // an independent value to compare the attached copy with.
        ExactDescriptor again(0x7c, payload(g.get()));
        EXPECT_EQ(show_aac(*copy), show_aac(*tabrix_DecodeAACDr(again)));
    }
}

// The copy a generator attaches carries its own additional info, released
// with the descriptor: the caller's bytes may go at once.
TEST(AacDescriptor, DuplicateOwnsItsAdditionalInfo) {
    // The bytes are on the heap so that they can be freed right after generating. A copy that
    // still pointed at them would then be a use after free, which AddressSanitizer reports.
    auto* bytes = static_cast<uint8_t*>(std::malloc(4));
    std::memcpy(bytes, "\x11\x22\x33\x44", 4);
    tabrix_aac_dr_t x{};
    x.i_profile_and_level = TABRIX_AAC_PL_51;
    x.b_type = true;
    x.i_type = TABRIX_AAC_TYPE_03;
    x.i_additional_info_length = 4;
    x.p_additional_info = bytes;
    Generated g(tabrix_GenAACDr(&x, true));
    std::free(bytes);
    x.p_additional_info = nullptr;
    ASSERT_NE(g, nullptr);
    auto* copy = static_cast<tabrix_aac_dr_t*>(g->p_decoded);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->p_additional_info, reinterpret_cast<uint8_t*>(copy) + sizeof(*copy));
    // The attached copy sits where a decoder caches its record, so decoding returns that very
    // pointer and allocates no second one.
    EXPECT_EQ(tabrix_DecodeAACDr(g.get()), copy);
    EXPECT_EQ(show_aac(*copy), "pl 51 type 3 info 4:11223344");

    // The same from a decoded record, whose bytes go with its descriptor.
    Generated again;
    {
        ExactDescriptor d(0x7c, {0x52, 0x00, 0xde, 0xad});
        auto* decoded = tabrix_DecodeAACDr(d);
        ASSERT_NE(decoded, nullptr);
        // The decoded record belongs to d and goes with it at the end of this block, so the check
        // after the block reads only what the new descriptor owns.
        again.reset(tabrix_GenAACDr(decoded, true));
    }
    ASSERT_NE(again, nullptr);
    // The flag byte is 0x00, so there is no type and both de and ad count as info.
    EXPECT_EQ(show_aac(*tabrix_DecodeAACDr(again.get())), "pl 52 info 2:dead");
}

}  // namespace
}  // namespace tabrix::test
