// The ATSC descriptors of A/65 (PSIP) and A/52 Annex G: stuffing 0x80,
// content advisory 0x87, time-shifted service 0xa2, component name 0xa3, DCC departing and
// arriving request 0xa8/0xa9, redistribution control 0xaa, genre 0xab,
// ATSC private information 0xad, E-AC-3 audio 0xcc.
#include <tabrix/descriptors/atsc_psip.h>

#include "descriptors/byte_string.h"
#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Converts ten kinds of ATSC payload to records and back. In these codecs accept() judges the
// length and sometimes the first bytes, parse() reads the fields, length() gives the payload size
// or codec::refused, and write() puts the fields out in the order parse() reads them. parse()
// relies on accept() having passed, since several parsers read their leading bytes unchecked.
// write() relies on length() in the same way, because counts too large for the wire are refused
// there. The records start zero-filled, and some parsers depend on that.
bool any(const tabrix_descriptor_t&) { return true; }

// stuffing_descriptor of the PSIP tables (A/65, tag 0x80): bytes that fill
// space, kept as they stand.
using Stuffing = codec::ByteString<tabrix_atsc_stuffing_dr_t, 0x80, &tabrix_atsc_stuffing_dr_t::i_length,
                                   &tabrix_atsc_stuffing_dr_t::i_bytes, true>;

// content_advisory_descriptor (A/65 §6.9.1): a 6-bit region count; per
// region its id, its rated dimensions (2 bytes each) and a description of
// rating_description_length bytes.
struct ContentAdvisory {
    using record_t = tabrix_content_advisory_dr_t;
    static constexpr uint8_t tag = 0x87;
    // parse() adds to i_number_of_dimensions and i_descriptions_length without setting them first,
    // so both must start at zero.
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1; }
    // Flattens the nested regions: the dimensions of successive regions go into one array and
    // their descriptions into another, and a region keeps its start index and count in both. With
    // two regions of 2 and 3 dimensions, the second gets i_first_dimension 2 and the total ends at
    // 5.
    static bool parse(Reader& r, record_t& x) {
        r.skip_bits(2);
        x.i_rating_region_count = uint8_t(r.bits(6));
        for (unsigned i = 0; i < x.i_rating_region_count; ++i) {
            tabrix_atsc_rating_region_t& g = x.region[i];
            // Three bytes are the least a region can take: its id, its dimension count and its
            // description length.
            if (!r.has(3)) return false;
            g.i_rating_region = r.u8();
            g.i_rated_dimensions = r.u8();
            g.i_first_dimension = x.i_number_of_dimensions;
            // The extra byte is the description length behind the dimensions, so 3 dimensions need
            // 7 more bytes. Checking here keeps the inner loop from storing dimensions that the
            // payload does not hold.
            if (!r.has(size_t(g.i_rated_dimensions) * 2 + 1)) return false;
            for (unsigned k = 0; k < g.i_rated_dimensions; ++k) {
                tabrix_atsc_rated_dimension_t& e = x.dimension[x.i_number_of_dimensions++];
                e.i_rating_dimension_j = r.u8();
                r.skip_bits(4);
                e.i_rating_value = uint8_t(r.bits(4));
            }
            g.i_rating_description_length = r.u8();
            g.i_description_offset = x.i_descriptions_length;
            // (Reader::copy fills what is missing: the length is checked first)
            if (!r.has(g.i_rating_description_length)) return false;
            if (!r.copy(x.i_descriptions + x.i_descriptions_length, g.i_rating_description_length)) return false;
            // The sum fits a byte: the count byte and one region's 3 fixed bytes leave at most 251
            // bytes for text. By the same reckoning there are at most 125 dimensions.
            x.i_descriptions_length = uint8_t(x.i_descriptions_length + g.i_rating_description_length);
        }
        // Bytes left over after the last counted region make the payload invalid.
        return r.ok() && r.remaining() == 0;
    }
    // Regions, dimensions and descriptions within the arrays.
    static size_t length(record_t& x) {
        // 63 is the largest count that 6 bits can hold.
        if (x.i_rating_region_count > 63) return codec::refused;
        size_t n = 1;
        for (unsigned i = 0; i < x.i_rating_region_count; ++i) {
            const tabrix_atsc_rating_region_t& g = x.region[i];
            // The offsets come from the caller's record when encoding, so a region must end within
            // the 126 dimensions and 252 description bytes before write() follows them.
            if (g.i_first_dimension + g.i_rated_dimensions > 126 ||
                g.i_description_offset + g.i_rating_description_length > 252)
                return codec::refused;
            // A region with 2 dimensions and a 10-byte description adds 3 + 4 + 10 = 17 bytes.
            n += 3 + 2u * g.i_rated_dimensions + g.i_rating_description_length;
        }
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        w.ones(2).bits(6, x.i_rating_region_count);
        for (unsigned i = 0; i < x.i_rating_region_count; ++i) {
            const tabrix_atsc_rating_region_t& g = x.region[i];
            w.u8(g.i_rating_region).u8(g.i_rated_dimensions);
            for (unsigned k = 0; k < g.i_rated_dimensions; ++k) {
                // Dimensions and text are found through the region's own offsets. The record's two
                // totals are not consulted in length() or write(), so a caller who builds a record
                // must set the offsets correctly.
                const tabrix_atsc_rated_dimension_t& e = x.dimension[g.i_first_dimension + k];
                w.u8(e.i_rating_dimension_j).ones(4).bits(4, e.i_rating_value);
            }
            w.u8(g.i_rating_description_length).bytes(x.i_descriptions + g.i_description_offset, g.i_rating_description_length);
        }
    }
};

// time_shifted_service_descriptor (A/65 §6.9.6): a 5-bit count, then 5 bytes
// per service.
struct TimeShiftedService {
    using record_t = tabrix_atsc_time_shifted_service_dr_t;
    static constexpr uint8_t tag = 0xa2;
    static constexpr bool zero_filled = true;
    // The length must be 1 + 5n. Testing for at least 1 first keeps an empty payload out of the
    // subtraction.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1 && (d.i_length - 1) % 5 == 0; }
    static bool parse(Reader& r, record_t& x) {
        r.skip_bits(3);
        const unsigned count = unsigned(r.bits(5));
        // The count must agree with the length: an 11-byte payload holds 2 services, and a count
        // of 3 or 1 is refused.
        if (count != r.remaining() / 5) return false;
        x.i_number_of_services = uint8_t(count);
        for (unsigned i = 0; i < count; ++i) {
            // The fields of a service add up to 6 + 10 + 4 + 10 + 10 = 40 bits, so the next one
            // starts on a byte boundary again.
            r.skip_bits(6);
            x.service[i].i_time_shift = uint16_t(r.bits(10));
            r.skip_bits(4);
            x.service[i].i_major_channel_number = uint16_t(r.bits(10));
            x.service[i].i_minor_channel_number = uint16_t(r.bits(10));
        }
        return r.ok();
    }
    // The count has 5 bits on the wire, so the longest payload is 1 + 5 * 31 = 156 bytes. A larger
    // count is refused rather than cut down.
    static size_t length(record_t& x) { return x.i_number_of_services > 31 ? codec::refused : 1 + 5u * x.i_number_of_services; }
    static void write(Writer& w, const record_t& x) {
        w.ones(3).bits(5, x.i_number_of_services);
        for (unsigned i = 0; i < x.i_number_of_services; ++i)
            w.ones(6)
                .bits(10, x.service[i].i_time_shift)
                .ones(4)
                .bits(10, x.service[i].i_major_channel_number)
                .bits(10, x.service[i].i_minor_channel_number);
    }
};

// Descriptors whose whole payload is kept as bytes: the record's count
// field `Count` and array `Bytes`.
template <class R, uint8_t Tag, uint8_t R::*Count, uint8_t (R::*Bytes)[255]>
struct WholePayload {
    using record_t = R;
    static constexpr uint8_t tag = Tag;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return any(d); }
    static bool parse(Reader& r, record_t& x) {
        x.*Count = uint8_t(r.remaining());
        // An empty payload succeeds without a call to copy().
        return x.*Count == 0 || r.copy(x.*Bytes, x.*Count);
    }
    // No refusal is needed, since an 8-bit count cannot exceed the 255-byte array.
    static size_t length(record_t& x) { return x.*Count; }
    static void write(Writer& w, const record_t& x) { w.bytes(x.*Bytes, x.*Count); }
};
using ComponentName = WholePayload<tabrix_component_name_dr_t, 0xa3, &tabrix_component_name_dr_t::i_length,
                                   &tabrix_component_name_dr_t::i_component_name>;
using RedistributionControl =
    WholePayload<tabrix_redistribution_control_dr_t, 0xaa, &tabrix_redistribution_control_dr_t::i_length,
                 &tabrix_redistribution_control_dr_t::i_rc_information>;

// DCC departing and arriving request (A/65 §6.9.10, §6.9.11): a type, a text
// length and the text.
template <class R, uint8_t Tag>
struct DccRequest {
    using record_t = R;
    static constexpr uint8_t tag = Tag;
    static constexpr bool zero_filled = true;
    // The second byte is the text length and must cover exactly the rest: a 12-byte payload needs
    // a 10 there. The length test comes first so that p_data[1] lies within the payload.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 2 && d.p_data[1] == d.i_length - 2; }
    static bool parse(Reader& r, record_t& x) {
        x.i_request_type = r.u8();
        x.i_text_length = r.u8();
        // Compares the text length with what is left, then copies. An empty text succeeds without
        // a copy.
        return x.i_text_length == r.remaining() && (x.i_text_length == 0 || r.copy(x.i_text, x.i_text_length));
    }
    // The type and length bytes leave 253 of 255 bytes for text.
    static size_t length(record_t& x) { return x.i_text_length > 253 ? codec::refused : 2u + x.i_text_length; }
    static void write(Writer& w, const record_t& x) { w.u8(x.i_request_type).u8(x.i_text_length).bytes(x.i_text, x.i_text_length); }
};
using DccDeparting = DccRequest<tabrix_dcc_departing_request_dr_t, 0xa8>;
using DccArriving = DccRequest<tabrix_dcc_arriving_request_dr_t, 0xa9>;

// genre_descriptor (A/65 §6.9.13): a 5-bit count, then the attributes.
struct Genre {
    using record_t = tabrix_atsc_genre_dr_t;
    static constexpr uint8_t tag = 0xab;
    static constexpr bool zero_filled = true;
    // The low five bits of the first byte hold the count, and the attributes must fill the rest
    // exactly: a 5-byte payload needs a count of 4. The upper three bits are ignored.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1 && d.i_length - 1u == (d.p_data[0] & 0x1fu); }
    static bool parse(Reader& r, record_t& x) {
        r.skip_bits(3);
        x.i_attribute_count = uint8_t(r.bits(5));
        return x.i_attribute_count == r.remaining() && (x.i_attribute_count == 0 || r.copy(x.i_attribute, x.i_attribute_count));
    }
    // 31 is the limit of the 5-bit count, which makes the longest payload 32 bytes.
    static size_t length(record_t& x) { return x.i_attribute_count > 31 ? codec::refused : 1u + x.i_attribute_count; }
    static void write(Writer& w, const record_t& x) { w.ones(3).bits(5, x.i_attribute_count).bytes(x.i_attribute, x.i_attribute_count); }
};

// ATSC_private_information_descriptor (A/53 Part 3 §6.9.3 registers it in
// A/65's tag space): a format_identifier, then private bytes.
struct PrivateInformation {
    using record_t = tabrix_atsc_private_information_dr_t;
    static constexpr uint8_t tag = 0xad;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 4; }
    static bool parse(Reader& r, record_t& x) {
        x.i_format_identifier = r.u32();
        // The number of private bytes is not sent. It is whatever follows the 4-byte identifier,
        // so a 4-byte payload gives 0.
        x.i_length = uint8_t(r.remaining());
        return x.i_length == 0 || r.copy(x.i_private_data, x.i_length);
    }
    // 251 private bytes and the identifier make up the full 255.
    static size_t length(record_t& x) { return x.i_length > 251 ? codec::refused : 4u + x.i_length; }
    static void write(Writer& w, const record_t& x) { w.u32(x.i_format_identifier).bytes(x.i_private_data, x.i_length); }
};

// E-AC-3 audio descriptor (A/52 Annex G, Table G.1): flags, then the parts
// they announce, then additional_info bytes.
struct Eac3 {
    using record_t = tabrix_atsc_eac3_dr_t;
    static constexpr uint8_t tag = 0xcc;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 3; }
    // Reads three fixed bytes, then the optional parts in wire order. Their flags sit in the first
    // and third bytes, so these must be read before any part. A part whose flag is off keeps the
    // zeros of the record.
    static bool parse(Reader& r, record_t& x) {
        r.skip_bits(1);
        x.b_bsid_flag = r.flag();
        x.b_mainid_flag = r.flag();
        x.b_asvc_flag = r.flag();
        x.b_mixinfoexists = r.flag();
        x.b_substream1_flag = r.flag();
        x.b_substream2_flag = r.flag();
        x.b_substream3_flag = r.flag();
        r.skip_bits(1);
        x.b_full_service_flag = r.flag();
        x.i_audio_service_type = uint8_t(r.bits(3));
        x.i_number_of_channels = uint8_t(r.bits(3));
        x.b_language_flag = r.flag();
        x.b_language_flag_2 = r.flag();
        r.skip_bits(1);
        x.i_bsid = uint8_t(r.bits(5));  // (reserved when !b_bsid_flag: kept as sent)
        if (x.b_mainid_flag) {
            r.skip_bits(3);
            x.i_priority = uint8_t(r.bits(2));
            x.i_mainid = uint8_t(r.bits(3));
        }
        if (x.b_asvc_flag) x.i_asvc = r.u8();
        if (x.b_substream1_flag) x.i_substream1 = r.u8();
        if (x.b_substream2_flag) x.i_substream2 = r.u8();
        if (x.b_substream3_flag) x.i_substream3 = r.u8();
        // The language codes come after the whole group of single bytes, so a substream's byte and
        // its language are not adjacent. write() must keep this same split.
        if (x.b_language_flag) r.copy(x.i_language, 3);
        if (x.b_language_flag_2) r.copy(x.i_language_2, 3);
        if (x.b_substream1_flag) r.copy(x.i_substream1_lang, 3);
        if (x.b_substream2_flag) r.copy(x.i_substream2_lang, 3);
        if (x.b_substream3_flag) r.copy(x.i_substream3_lang, 3);
        // The optional parts are read without length checks, so this test must precede the count
        // below: a payload that ends inside an announced part is refused, not taken as one without
        // additional info.
        if (!r.ok()) return false;
        x.i_additional_info_length = uint8_t(r.remaining());
        return x.i_additional_info_length == 0 || r.copy(x.i_additional_info, x.i_additional_info_length);
    }
    static size_t length(record_t& x) {
        // A substream costs 4 bytes, one for its description and three for its language. With main
        // id, substream 1 and the first language present, the sum is 3 + 1 + 4 + 3 = 11.
        const size_t n = 3 + (x.b_mainid_flag ? 1 : 0) + (x.b_asvc_flag ? 1 : 0) + 4u * (x.b_substream1_flag ? 1 : 0) +
                         4u * (x.b_substream2_flag ? 1 : 0) + 4u * (x.b_substream3_flag ? 1 : 0) +
                         3u * (x.b_language_flag ? 1 : 0) + 3u * (x.b_language_flag_2 ? 1 : 0);
        return x.i_additional_info_length > 252 ? codec::refused : n + x.i_additional_info_length;
    }
    static void write(Writer& w, const record_t& x) {
        w.ones(1)
            .flag(x.b_bsid_flag)
            .flag(x.b_mainid_flag)
            .flag(x.b_asvc_flag)
            .flag(x.b_mixinfoexists)
            .flag(x.b_substream1_flag)
            .flag(x.b_substream2_flag)
            .flag(x.b_substream3_flag);
        w.ones(1).flag(x.b_full_service_flag).bits(3, x.i_audio_service_type).bits(3, x.i_number_of_channels);
        // i_bsid is written whatever b_bsid_flag says, which matches parse() keeping the value as
        // sent.
        w.flag(x.b_language_flag).flag(x.b_language_flag_2).ones(1).bits(5, x.i_bsid);
        if (x.b_mainid_flag) w.ones(3).bits(2, x.i_priority).bits(3, x.i_mainid);
        if (x.b_asvc_flag) w.u8(x.i_asvc);
        if (x.b_substream1_flag) w.u8(x.i_substream1);
        if (x.b_substream2_flag) w.u8(x.i_substream2);
        if (x.b_substream3_flag) w.u8(x.i_substream3);
        if (x.b_language_flag) w.bytes(x.i_language, 3);
        if (x.b_language_flag_2) w.bytes(x.i_language_2, 3);
        if (x.b_substream1_flag) w.bytes(x.i_substream1_lang, 3);
        if (x.b_substream2_flag) w.bytes(x.i_substream2_lang, 3);
        if (x.b_substream3_flag) w.bytes(x.i_substream3_lang, 3);
        w.bytes(x.i_additional_info, x.i_additional_info_length);
    }
};

}  // namespace

// The first argument is the public name and the second the codec. They differ where needed:
// AtscStuffing stays apart from the Stuffing that byte_string.cpp registers for tag 0x42.
TABRIX_CODEC_ENTRY_POINTS(AtscStuffing, Stuffing)
TABRIX_CODEC_ENTRY_POINTS(ContentAdvisory, ContentAdvisory)
TABRIX_CODEC_ENTRY_POINTS(AtscTimeShiftedService, TimeShiftedService)
TABRIX_CODEC_ENTRY_POINTS(ComponentName, ComponentName)
TABRIX_CODEC_ENTRY_POINTS(DCCDepartingRequest, DccDeparting)
TABRIX_CODEC_ENTRY_POINTS(DCCArrivingRequest, DccArriving)
TABRIX_CODEC_ENTRY_POINTS(RedistributionControl, RedistributionControl)
TABRIX_CODEC_ENTRY_POINTS(AtscGenre, Genre)
TABRIX_CODEC_ENTRY_POINTS(AtscPrivateInformation, PrivateInformation)
TABRIX_CODEC_ENTRY_POINTS(AtscEac3, Eac3)
