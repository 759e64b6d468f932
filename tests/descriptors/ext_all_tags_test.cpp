// What every codec of the later DVB, ATSC, SCTE and private descriptors
// shares: the tag check, the cached decoded form, the length rule, and any
// byte string under any of their tags read and written within bounds.
#include <gtest/gtest.h>
#include <tabrix/descriptors/aac.h>
#include <tabrix/descriptors/ac3_audio.h>
#include <tabrix/descriptors/caption_service.h>
#include <tabrix/descriptors/content_id.h>
#include <tabrix/descriptors/cuei.h>
#include <tabrix/descriptors/data_broadcast_id.h>
#include <tabrix/descriptors/default_authority.h>
#include <tabrix/descriptors/extended_channel_name.h>
#include <tabrix/descriptors/frequency_list.h>
#include <tabrix/descriptors/lcn.h>
#include <tabrix/descriptors/pdc.h>
#include <tabrix/descriptors/private_data_specifier.h>
#include <tabrix/descriptors/service_location.h>

#include <cstring>

#include "support/ext_codec.h"

namespace tabrix::test {
namespace {

// One codec seen through untyped pointers.
struct TagCase {
    // Also picks the wrong tag (tag + 1) and varies the noise, so a row needs a decoder that
    // refuses the neighbouring tag: the 0xa0 decoder is tried with 0xa1, which belongs to another
    // row.
    uint8_t tag;
    const char* name;
    // The rows fill this with lambdas that capture nothing, since only those convert to plain
    // function pointers. The lambda wraps the typed codec call and drops the record type.
    void* (*decode)(tabrix_descriptor_t*);
    bool (*accepts)(unsigned length);               // null: the bytes decide
    size_t record_size;                             // the fixed part of the record
    // Called only for a record that decoded, after the length rule held, so a row may compute n -
    // 1 or n - 3 without the unsigned value wrapping.
    bool (*within_capacity)(const void*, unsigned length);
    tabrix_descriptor_t* (*generate)(void*);        // null: no generator
    // Has to satisfy the row's own decoder: under the wrong tag only the tag may then cause the
    // refusal, and the cache test stops if this payload gives null.
    Bytes valid;                                    // a payload that decodes
};

// The cast is unchecked, so R has to be the record type that the same row's decoder returns.
template <class R>
const R& as(const void* p) { return *static_cast<const R*>(p); }

// In the length rules the lower bound comes before the subtraction, because n is unsigned. A
// frequency list has one byte and then groups of four: length 5 gives (5 - 1) / 4 = 1 frequency,
// while length 6 is refused.
const TagCase cases[] = {
    {0x5f, "private data specifier",
     [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodePrivateDataSpecifierDr(d); },
     [](unsigned n) { return n == 4; }, sizeof(tabrix_private_data_specifier_dr_t),
     [](const void*, unsigned) { return true; },
     [](void* p) {
         // The false asks for no attached decoded copy. With one attached, decoding the generated
         // descriptor would return that copy from the cache, and the stability test would no
         // longer read the generated bytes.
         return tabrix_GenPrivateDataSpecifierDr(static_cast<tabrix_private_data_specifier_dr_t*>(p), false);
     },
     {0x00, 0x00, 0x00, 0x28}},
    {0x62, "frequency list", [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeFrequencyListDr(d); },
     [](unsigned n) { return n >= 1 && (n - 1) % 4 == 0; }, sizeof(tabrix_frequency_list_dr_t),
     [](const void* p, unsigned n) { return as<tabrix_frequency_list_dr_t>(p).i_number_of_frequencies == (n - 1) / 4; },
     nullptr, {0x01, 0x01, 0x17, 0x50, 0x00}},
    {0x66, "data broadcast id", [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeDataBroadcastIdDr(d); },
     [](unsigned n) { return n >= 2; }, sizeof(tabrix_data_broadcast_id_dr_t),
     [](const void* p, unsigned n) { return as<tabrix_data_broadcast_id_dr_t>(p).i_id_selector_len == n - 2; },
     nullptr, {0x00, 0x05, 0x01}},
    {0x69, "PDC", [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodePDCDr(d); },
     [](unsigned n) { return n == 3; }, sizeof(tabrix_pdc_dr_t), [](const void*, unsigned) { return true; },
     [](void* p) { return tabrix_GenPDCDr(static_cast<tabrix_pdc_dr_t*>(p), false); }, {0x0f, 0xe5, 0xfb}},
    {0x73, "default authority", [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeDefaultAuthorityDr(d); },
     [](unsigned n) { return n <= 254; }, sizeof(tabrix_default_authority_dr_t),
     [](const void* p, unsigned n) { return as<tabrix_default_authority_dr_t>(p).i_authority[n] == 0; }, nullptr,
     {'b', 'b', 'c', '.', 'c', 'o', '.', 'u', 'k'}},
    {0x76, "content identifier", [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeContentIdDr(d); }, nullptr,
     sizeof(tabrix_content_id_dr_t),
     [](const void* p, unsigned) {
         const auto& x = as<tabrix_content_id_dr_t>(p);
         // Location 0 holds text, which needs its ending zero within 254 bytes: 255 payload bytes
         // less the two ahead of the text leave 253 characters and the zero. Location 1 holds a
         // reference and has no text to check.
         for (unsigned i = 0; i < x.i_number_of_entries; ++i)
             if (x.entry[i].i_crid_location > 1 ||
                 (x.entry[i].i_crid_location == 0 && !std::memchr(x.entry[i].i_crid_bytes, 0, 254)))
                 return false;
         return x.i_number_of_entries <= 85;
     },
     nullptr, {0x04, 0x02, '/', 'a', 0x09, 0x00, 0x01}},
    {0x7c, "AAC", [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeAACDr(d); },
     [](unsigned n) { return n >= 1; }, sizeof(tabrix_aac_dr_t),
     [](const void* p, unsigned n) {
         const auto& x = as<tabrix_aac_dr_t>(p);
         // The bytes ahead of the additional info: the profile, the flag byte and, if flagged and
         // present, the type. The valid payload has 4 bytes with the flag set, so the header is 3
         // and one info byte remains; with only 2 bytes the flag finds no type and the header
         // stays 2.
         const unsigned header = n == 1 ? 1 : x.b_type && n > 2 ? 3 : 2;
         // The pointer is null only for a one-byte payload. From two bytes on it is set even when
         // the info length is 0.
         return x.i_additional_info_length == n - header && (n == 1) == (x.p_additional_info == nullptr);
     },
     [](void* p) { return tabrix_GenAACDr(static_cast<tabrix_aac_dr_t*>(p), false); }, {0x50, 0x80, 0x01, 0xff}},
    {0x81, "AC-3 audio", [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeAc3AudioDr(d); },
     [](unsigned n) { return n >= 3; }, sizeof(tabrix_ac3_audio_dr_t),
     [](const void* p, unsigned n) {
         const auto& x = as<tabrix_ac3_audio_dr_t>(p);
         // The text has to be zero from its end to the end of the 128-byte field, which also
         // terminates it. With a length of 128 or more the loop does not run and the return below
         // refuses the record.
         for (unsigned i = x.i_textlen; i < 128; ++i)
             if (x.i_text[i]) return false;
         return x.i_textlen < 128 && x.i_textlen + 3u <= n;
     },
     nullptr, {0x48, 0x3c, 0x0f, 0x10}},
    {0x83, "logical channel number", [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeLCNDr(d); },
     [](unsigned n) { return n % 4 == 0; }, sizeof(tabrix_lcn_dr_t),
     [](const void* p, unsigned n) { return as<tabrix_lcn_dr_t>(p).i_number_of_entries == n / 4; },
     [](void* p) { return tabrix_GenLCNDr(static_cast<tabrix_lcn_dr_t*>(p), false); }, {0x00, 0x01, 0xfc, 0x15}},
    {0x86, "caption service", [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeCaptionServiceDr(d); },
     [](unsigned n) { return n >= 1 && (n - 1) % 6 == 0; }, sizeof(tabrix_caption_service_dr_t),
     [](const void* p, unsigned n) { return as<tabrix_caption_service_dr_t>(p).i_number_of_services <= (n - 1) / 6; },
     nullptr, {0xe1, 'e', 'n', 'g', 0xc1, 0x3f, 0xff}},
    {0x8a, "cue identifier", [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeCUEIDr(d); },
     [](unsigned n) { return n == 1; }, sizeof(tabrix_cuei_dr_t), [](const void*, unsigned) { return true; },
     [](void* p) { return tabrix_GenCUEIDr(static_cast<tabrix_cuei_dr_t*>(p), false); }, {0x01}},
    {0xa0, "extended channel name", [](tabrix_descriptor_t* d) -> void* { return tabrix_ExtendedChannelNameDr(d); },
     [](unsigned n) { return n >= 1; }, sizeof(tabrix_extended_channel_name_dr_t),
     [](const void* p, unsigned n) { return as<tabrix_extended_channel_name_dr_t>(p).i_long_channel_name_length == n; },
     nullptr, {0x01, 'e', 'n', 'g', 0x01, 0x00, 0x00, 0x02, 'K', 'Q'}},
    {0xa1, "service location", [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeServiceLocationDr(d); },
     [](unsigned n) { return n >= 3 && (n - 3) % 6 == 0; }, sizeof(tabrix_service_location_dr_t),
     [](const void* p, unsigned n) { return as<tabrix_service_location_dr_t>(p).i_number_elements <= (n - 3) / 6; },
     [](void* p) { return tabrix_GenServiceLocationDr(static_cast<tabrix_service_location_dr_t*>(p), false); },
     {0xe1, 0x00, 0x01, 0x02, 0xe1, 0x00, 0, 0, 0}},
};

TEST(LaterDescriptors, OtherTagOrNoDescriptorGivesNull) {
    for (const TagCase& c : cases) {
        EXPECT_EQ(c.decode(nullptr), nullptr) << c.name;
        ExactDescriptor other(uint8_t(c.tag + 1), c.valid);
        EXPECT_EQ(c.decode(other), nullptr) << c.name;
        // A refusal must leave nothing in the cache, or a later call could return it as a decoded
        // record.
        EXPECT_EQ(other->p_decoded, nullptr) << c.name;
    }
}

TEST(LaterDescriptors, SecondDecodeReturnsTheCachedRecord) {
    for (const TagCase& c : cases) {
        ExactDescriptor d(c.tag, c.valid);
        void* first = c.decode(d);
        ASSERT_NE(first, nullptr) << c.name;
        EXPECT_EQ(d->p_decoded, first) << c.name;
        // The payload is not read again: what the record generates stays the
        // same (the record's bytes that its payload does not set have no
        // value to compare).
        Bytes before;
        // The temporary Generated lives until the end of the full expression, so the payload is
        // copied out before the descriptor is released.
        if (c.generate) before = payload(Generated(c.generate(first)).get());
        // An equal pointer alone would not show a record rewritten in place. After this overwrite,
        // a decoder that read the payload again would change what the record generates.
        std::memset(d->p_data, 0xff, d->i_length);
        EXPECT_EQ(c.decode(d), first) << c.name;
        if (c.generate) {
            EXPECT_EQ(payload(Generated(c.generate(first)).get()), before) << c.name;
        }
    }
}

// Every length under every tag, with pseudo-random bytes: the length rule
// decides, the record stays within its capacity, nothing is read past the
// payload or written past the record (AddressSanitizer), and what a
// generator makes from a decoded record is stable: generating again from
// its decoding gives the same bytes.
TEST(LaterDescriptors, AnyBytesUnderAnyTag) {
    for (const TagCase& c : cases) {
        for (unsigned n = 0; n <= 255; ++n) {
            for (uint32_t seed = 0; seed < 8; ++seed) {
                // The seed is fixed by tag, length and round, so a failure can be repeated.
                // Lengths stay below 1000, so no two rounds of one tag share a seed: tag 0x5f,
                // length 4, round 2 gives 2000 + 4 + 7315 = 9319.
                ExactDescriptor d(c.tag, noise(seed * 1000 + n + c.tag * 77, n));
                void* x = c.decode(d);
                // The content identifier has no length rule, since a location of 2 or 3 in its
                // bytes refuses it at lengths that otherwise decode.
                if (c.accepts) {
                    ASSERT_EQ(x != nullptr, c.accepts(n)) << c.name << " length " << n;
                }
                if (!x) {
                    EXPECT_EQ(d->p_decoded, nullptr);
                    continue;
                }
                ASSERT_TRUE(c.within_capacity(x, n)) << c.name << " length " << n << " seed " << seed;
                if (!c.generate) continue;
                // The noise itself is not the reference, because a generator may normalise
                // reserved bits: PDC turns a leading 0x0f into 0xff. Only the first and second
                // generated payloads have to agree.
                Generated once(c.generate(x));
                ASSERT_NE(once, nullptr) << c.name;
                // The record is cached in the descriptor held by once, so once has to outlive its
                // use in the second generation.
                void* back = c.decode(once.get());
                ASSERT_NE(back, nullptr) << c.name << " length " << n;
                Generated twice(c.generate(back));
                ASSERT_NE(twice, nullptr);
                EXPECT_EQ(payload(twice.get()), payload(once.get())) << c.name << " length " << n;
            }
        }
    }
}

}  // namespace
}  // namespace tabrix::test
