// Test helpers for the DVB descriptor codecs (tags 0x40 to 0x5a): the codec
// of each record type, field-wise comparison of records (only what a record
// carries: arrays up to their count, texts through their pointers) and the
// usual generate/decode steps.
#pragma once

#include <gtest/gtest.h>
#include <tabrix/all.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "support/descriptor_walk.h"

namespace tabrix::test::dvb {

// ------------------------------------------------------------ codecs

template <class R>
struct Codec;

// Gives the differently named library functions one shape, so that the templates can reach them
// through the record type alone. The general Codec is only declared, so using a record type
// without a row below is a compile error. What decode returns belongs to the descriptor and must
// not be freed by the caller.
#define TABRIX_TEST_CODEC(R, Tag, Decode, Gen)                                                \
    template <>                                                                               \
    struct Codec<R> {                                                                         \
        static constexpr uint8_t tag = Tag;                                                   \
        static R* decode(tabrix_descriptor_t* d) { return Decode(d); }                        \
        static tabrix_descriptor_t* gen(R* x, bool dup) { return Gen(x, dup); }               \
    };

// The compiler rejects a row whose functions do not fit the record type, but it cannot see a wrong
// tag; round_trip finds that by comparing with the tag the generator wrote. Teletext stands under
// 0x56 only, so a test of 0x46 has to pass that tag itself.
TABRIX_TEST_CODEC(tabrix_network_name_dr_t, 0x40, tabrix_DecodeNetworkNameDr, tabrix_GenNetworkNameDr)
TABRIX_TEST_CODEC(tabrix_service_list_dr_t, 0x41, tabrix_DecodeServiceListDr, tabrix_GenServiceListDr)
TABRIX_TEST_CODEC(tabrix_stuffing_dr_t, 0x42, tabrix_DecodeStuffingDr, tabrix_GenStuffingDr)
TABRIX_TEST_CODEC(tabrix_sat_deliv_sys_dr_t, 0x43, tabrix_DecodeSatDelivSysDr, tabrix_GenSatDelivSysDr)
TABRIX_TEST_CODEC(tabrix_cable_deliv_sys_dr_t, 0x44, tabrix_DecodeCableDelivSysDr, tabrix_GenCableDelivSysDr)
TABRIX_TEST_CODEC(tabrix_vbi_dr_t, 0x45, tabrix_DecodeVBIDataDr, tabrix_GenVBIDataDr)
TABRIX_TEST_CODEC(tabrix_bouquet_name_dr_t, 0x47, tabrix_DecodeBouquetNameDr, tabrix_GenBouquetNameDr)
TABRIX_TEST_CODEC(tabrix_service_dr_t, 0x48, tabrix_DecodeServiceDr, tabrix_GenServiceDr)
TABRIX_TEST_CODEC(tabrix_country_availability_dr_t, 0x49, tabrix_DecodeCountryAvailability,
                  tabrix_GenCountryAvailabilityDr)
TABRIX_TEST_CODEC(tabrix_linkage_dr_t, 0x4a, tabrix_DecodeLinkageDr, tabrix_GenLinkageDr)
TABRIX_TEST_CODEC(tabrix_nvod_ref_dr_t, 0x4b, tabrix_DecodeNVODReferenceDr, tabrix_GenNVODReferenceDr)
TABRIX_TEST_CODEC(tabrix_tshifted_service_dr_t, 0x4c, tabrix_DecodeTimeShiftedServiceDr,
                  tabrix_GenTimeShiftedServiceDr)
TABRIX_TEST_CODEC(tabrix_short_event_dr_t, 0x4d, tabrix_DecodeShortEventDr, tabrix_GenShortEventDr)
TABRIX_TEST_CODEC(tabrix_extended_event_dr_t, 0x4e, tabrix_DecodeExtendedEventDr, tabrix_GenExtendedEventDr)
TABRIX_TEST_CODEC(tabrix_tshifted_event_dr_t, 0x4f, tabrix_DecodeTimeShiftedEventDr, tabrix_GenTimeShiftedEventDr)
TABRIX_TEST_CODEC(tabrix_component_dr_t, 0x50, tabrix_DecodeComponentDr, tabrix_GenComponentDr)
TABRIX_TEST_CODEC(tabrix_stream_identifier_dr_t, 0x52, tabrix_DecodeStreamIdentifierDr,
                  tabrix_GenStreamIdentifierDr)
TABRIX_TEST_CODEC(tabrix_ca_identifier_dr_t, 0x53, tabrix_DecodeCAIdentifierDr, tabrix_GenCAIdentifierDr)
TABRIX_TEST_CODEC(tabrix_content_dr_t, 0x54, tabrix_DecodeContentDr, tabrix_GenContentDr)
TABRIX_TEST_CODEC(tabrix_parental_rating_dr_t, 0x55, tabrix_DecodeParentalRatingDr, tabrix_GenParentalRatingDr)
TABRIX_TEST_CODEC(tabrix_teletext_dr_t, 0x56, tabrix_DecodeTeletextDr, tabrix_GenTeletextDr)
TABRIX_TEST_CODEC(tabrix_local_time_offset_dr_t, 0x58, tabrix_DecodeLocalTimeOffsetDr,
                  tabrix_GenLocalTimeOffsetDr)
TABRIX_TEST_CODEC(tabrix_subtitling_dr_t, 0x59, tabrix_DecodeSubtitlingDr, tabrix_GenSubtitlingDr)
TABRIX_TEST_CODEC(tabrix_terr_deliv_sys_dr_t, 0x5a, tabrix_DecodeTerrDelivSysDr, tabrix_GenTerrDelivSysDr)
#undef TABRIX_TEST_CODEC

// A zero-filled record on the heap (the one block a decoder would allocate),
// so that reads past its end show under AddressSanitizer.
template <class R>
struct Free {
    // Must stay std::free, since record takes the block from std::calloc and no constructor has
    // run in it.
    void operator()(R* p) const { std::free(p); }
};
// Only for records a test makes itself. A decoded record is released with its descriptor, and
// holding it in a Record as well would free it twice.
template <class R>
using Record = std::unique_ptr<R, Free<R>>;
// All bytes are zero, so counts and lengths start at 0 and a test sets only the fields it needs.
template <class R>
Record<R> record() {
    return Record<R>(static_cast<R*>(std::calloc(1, sizeof(R))));
}

// ------------------------------------------------------------ comparison

// Collects the first field in which two records differ.
class Cmp {
public:
    // Compares one field and returns the object for chaining. Arrays are taken apart element by
    // element, through nested arrays too, over their full declared extent. That fits fixed arrays
    // such as a language code; an array filled only up to a count needs bytes or list, or unused
    // entries would be compared too. Once a difference is stored, later calls leave it as it is.
    template <class V>
    Cmp& f(const std::string& name, const V& a, const V& b) {
        if constexpr (std::is_array_v<V>) {
            for (size_t i = 0; i < std::extent_v<V>; ++i) f(name + "[" + std::to_string(i) + "]", a[i], b[i]);
        } else if (!diff_.empty()) {
        } else if (!(a == b)) {
            // The unary plus turns uint8_t into int, so that the message shows numbers and not
            // characters: a language code "eng" against "ent" gives "i_iso_639_code[2]: 103 !=
            // 116".
            std::ostringstream o;
            o << name << ": " << +a << " != " << +b;
            diff_ = o.str();
        }
        return *this;
    }
    // Takes one length for both sides, so the caller compares the two length fields first. If they
    // differed, diff_ is already set and the call returns before it touches either pointer.
    Cmp& bytes(const std::string& name, const uint8_t* a, const uint8_t* b, size_t n) {
        // With n == 0 the pointers do not matter: null and non-null are equal. With n above 0 a
        // null on either side, or on both, is a difference.
        if (!diff_.empty() || n == 0) return *this;
        if (!a || !b) {
            diff_ = name + ": null";
            return *this;
        }
        // The first unequal byte goes through f, which writes the message with the index of the
        // byte.
        for (size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return f(name + "[" + std::to_string(i) + "]", a[i], b[i]);
        return *this;
    }
    // count entries of two arrays compared with same(ea, eb, cmp, prefix).
    template <class E, class F>
    Cmp& list(const std::string& name, const E* a, const E* b, size_t n, F&& each) {
        // Stops at the first entry that differs. The callback gets the prefix first and then the
        // two entries; for the third service the prefix is "service[2].", to which the callback
        // adds the field name. As in bytes, n has to hold for both arrays.
        for (size_t i = 0; i < n && diff_.empty(); ++i) each(name + "[" + std::to_string(i) + "].", a[i], b[i]);
        return *this;
    }
    // Lets a caller stop before it uses a count or length on which the records may disagree.
    bool failed() const { return !diff_.empty(); }
    testing::AssertionResult result() const {
        if (diff_.empty()) return testing::AssertionSuccess();
        return testing::AssertionFailure() << diff_;
    }

private:
    // Empty as long as no difference was found; it is both the state and the message of the
    // result.
    std::string diff_;
};

// Needs variables named c, a and b in the function that uses it. It expands to an expression that
// yields c, so uses can be joined by commas or followed by another call, and the field's own
// spelling becomes the name in the message.
#define F_(field) c.f(#field, a.field, b.field)

// The length is compared before the bytes. If it differs, bytes does nothing, so a.i_name_length
// is only used as a limit when it holds for both records.
inline testing::AssertionResult same(const tabrix_network_name_dr_t& a, const tabrix_network_name_dr_t& b) {
    Cmp c;
    F_(i_name_length);
    return c.bytes("i_name_byte", a.i_name_byte, b.i_name_byte, a.i_name_length).result();
}
inline testing::AssertionResult same(const tabrix_bouquet_name_dr_t& a, const tabrix_bouquet_name_dr_t& b) {
    Cmp c;
    F_(i_name_length);
    return c.bytes("i_name_byte", a.i_name_byte, b.i_name_byte, a.i_name_length).result();
}
// Bytes past i_stuffing_length are not looked at, so two records with different leftovers there
// are still the same.
inline testing::AssertionResult same(const tabrix_stuffing_dr_t& a, const tabrix_stuffing_dr_t& b) {
    Cmp c;
    F_(i_stuffing_length);
    return c.bytes("i_stuffing_byte", a.i_stuffing_byte, b.i_stuffing_byte, a.i_stuffing_length).result();
}
inline testing::AssertionResult same(const tabrix_service_list_dr_t& a, const tabrix_service_list_dr_t& b) {
    Cmp c;
    F_(i_service_count);
    // The number of entries is taken from a, which is right only because the counts were found
    // equal; after a difference it is 0. The other counted lists below follow the same pattern.
    c.list("service", a.service, b.service, c.failed() ? 0 : a.i_service_count, [&](const std::string& p, auto& x, auto& y) {
        c.f(p + "i_service_id", x.i_service_id, y.i_service_id).f(p + "i_service_type", x.i_service_type, y.i_service_type);
    });
    return c.result();
}
// The fields are compared in the order written, and only the first that differs is reported.
inline testing::AssertionResult same(const tabrix_sat_deliv_sys_dr_t& a, const tabrix_sat_deliv_sys_dr_t& b) {
    Cmp c;
    F_(i_frequency), F_(i_orbital_position), F_(i_west_east_flag), F_(i_polarization), F_(i_roll_off);
    F_(i_modulation_system), F_(i_modulation_type), F_(i_symbol_rate), F_(i_fec_inner);
    return c.result();
}
inline testing::AssertionResult same(const tabrix_cable_deliv_sys_dr_t& a, const tabrix_cable_deliv_sys_dr_t& b) {
    Cmp c;
    F_(i_frequency), F_(i_modulation), F_(i_symbol_rate), F_(i_fec_inner), F_(i_fec_outer);
    return c.result();
}
// True for the ids 1 to 7, both included; for 0 or 8 the comparison below does not look at the
// line entries.
inline bool vbi_has_lines(uint8_t id) { return id >= 1 && id <= 7; }
inline testing::AssertionResult same(const tabrix_vbi_dr_t& a, const tabrix_vbi_dr_t& b) {
    Cmp c;
    F_(i_services_number);
    c.list("service", a.service, b.service, c.failed() ? 0 : a.i_services_number, [&](const std::string& p, auto& x, auto& y) {
        c.f(p + "i_data_service_id", x.i_data_service_id, y.i_data_service_id).f(p + "i_lines", x.i_lines, y.i_lines);
        // i_lines is compared for every id, but the entries only where the id has lines. Leaving
        // after a failure also makes sure that x.i_lines holds for y as well when it limits the
        // inner list.
        if (c.failed() || !vbi_has_lines(x.i_data_service_id)) return;
        c.list(p + "line", x.line, y.line, x.i_lines, [&](const std::string& q, auto& l, auto& m) {
            c.f(q + "b_field_parity", l.b_field_parity, m.b_field_parity).f(q + "i_line_offset", l.i_line_offset, m.i_line_offset);
        });
    });
    return c.result();
}
// Both lengths are checked before either name, so a difference in length is reported as such and
// not as a differing byte.
inline testing::AssertionResult same(const tabrix_service_dr_t& a, const tabrix_service_dr_t& b) {
    Cmp c;
    F_(i_service_type), F_(i_service_provider_name_length), F_(i_service_name_length);
    if (c.failed()) return c.result();
    c.bytes("i_service_provider_name", a.i_service_provider_name, b.i_service_provider_name,
            a.i_service_provider_name_length);
    return c.bytes("i_service_name", a.i_service_name, b.i_service_name, a.i_service_name_length).result();
}
inline testing::AssertionResult same(const tabrix_country_availability_dr_t& a, const tabrix_country_availability_dr_t& b) {
    Cmp c;
    F_(b_country_availability), F_(i_code_count);
    // The codes are arrays of 3 bytes lying one after the other, so they are compared as one run
    // from the first: 2 codes make 6 bytes. An index in the message therefore counts bytes, and
    // code[4] is the second byte of the second country code.
    return c.bytes("code", a.code[0], b.code[0], c.failed() ? 0 : 3u * a.i_code_count).result();
}
// Every field is compared whatever i_linkage_type says. An expected record must therefore also
// agree with the decoder in the fields that its type does not use, which is easiest when it starts
// from the zeros of record.
inline testing::AssertionResult same(const tabrix_linkage_dr_t& a, const tabrix_linkage_dr_t& b) {
    Cmp c;
    F_(i_transport_stream_id), F_(i_original_network_id), F_(i_service_id), F_(i_linkage_type);
    F_(i_handover_type), F_(i_origin_type), F_(i_network_id), F_(i_initial_service_id);
    F_(i_target_event_id), F_(b_target_listed), F_(b_event_simulcast), F_(i_private_data_length);
    return c.bytes("i_private_data", a.i_private_data, b.i_private_data, c.failed() ? 0 : a.i_private_data_length).result();
}
// Entries past i_references_number are not compared, so what they hold makes no difference.
inline testing::AssertionResult same(const tabrix_nvod_ref_dr_t& a, const tabrix_nvod_ref_dr_t& b) {
    Cmp c;
    F_(i_references_number);
    c.list("reference", a.reference, b.reference, c.failed() ? 0 : a.i_references_number, [&](const std::string& p, auto& x, auto& y) {
        c.f(p + "i_transport_stream_id", x.i_transport_stream_id, y.i_transport_stream_id);
        c.f(p + "i_original_network_id", x.i_original_network_id, y.i_original_network_id);
        c.f(p + "i_service_id", x.i_service_id, y.i_service_id);
    });
    return c.result();
}
inline testing::AssertionResult same(const tabrix_tshifted_service_dr_t& a, const tabrix_tshifted_service_dr_t& b) {
    Cmp c;
    // A single field needs no steps of its own: the macro yields c, and result is called on that.
    return F_(i_ref_service_id).result();
}
inline testing::AssertionResult same(const tabrix_tshifted_event_dr_t& a, const tabrix_tshifted_event_dr_t& b) {
    Cmp c;
    return F_(i_ref_service_id).f("i_ref_event_id", a.i_ref_event_id, b.i_ref_event_id).result();
}
inline testing::AssertionResult same(const tabrix_short_event_dr_t& a, const tabrix_short_event_dr_t& b) {
    Cmp c;
    // The language code has a fixed size and goes through f as a whole array, while the name and
    // the text below are read only up to their lengths.
    F_(i_iso_639_code), F_(i_event_name_length), F_(i_text_length);
    if (c.failed()) return c.result();
    c.bytes("i_event_name", a.i_event_name, b.i_event_name, size_t(a.i_event_name_length));
    return c.bytes("i_text", a.i_text, b.i_text, size_t(a.i_text_length)).result();
}
// Items and text are compared through the pointers, whatever they point into.
inline testing::AssertionResult same(const tabrix_extended_event_dr_t& a, const tabrix_extended_event_dr_t& b) {
    Cmp c;
    F_(i_descriptor_number), F_(i_last_descriptor_number), F_(i_iso_639_code), F_(i_entry_count), F_(i_text_length);
    // Written as a loop because the items lie in parallel arrays of pointers and lengths, not in
    // an array of entries that list could walk. The count of a limits it, after F_ has found both
    // counts equal.
    for (int i = 0; i < a.i_entry_count && !c.failed(); ++i) {
        std::string n = "[";
        n += std::to_string(i) + "]";
        c.f("i_item_description_length" + n, a.i_item_description_length[i], b.i_item_description_length[i]);
        c.f("i_item_length" + n, a.i_item_length[i], b.i_item_length[i]);
        // Both lengths of an item must agree before its bytes are read. Leaving here keeps the
        // differing length as the message.
        if (c.failed()) break;
        c.bytes("p_item_description" + n, a.p_item_description[i], b.p_item_description[i], a.i_item_description_length[i]);
        c.bytes("p_item" + n, a.p_item[i], b.p_item[i], a.i_item_length[i]);
    }
    // The pointers themselves are never compared, so a record whose texts lie in a test's own
    // arrays can equal a decoded one that points into its own buffer.
    if (!c.failed()) c.bytes("p_text", a.p_text, b.p_text, size_t(a.i_text_length));
    return c.result();
}
inline testing::AssertionResult same(const tabrix_component_dr_t& a, const tabrix_component_dr_t& b) {
    Cmp c;
    F_(i_stream_content), F_(i_component_type), F_(i_component_tag), F_(i_iso_639_code), F_(i_text_length);
    // A text of length 0 equals another whether its pointer is null or not, since bytes returns
    // before it looks at them.
    return c.bytes("p_text", a.p_text, b.p_text, c.failed() ? 0 : size_t(a.i_text_length)).result();
}
inline testing::AssertionResult same(const tabrix_stream_identifier_dr_t& a, const tabrix_stream_identifier_dr_t& b) {
    Cmp c;
    return F_(i_component_tag).result();
}
// Each entry has only its system id, so the count and the ids are the whole record.
inline testing::AssertionResult same(const tabrix_ca_identifier_dr_t& a, const tabrix_ca_identifier_dr_t& b) {
    Cmp c;
    F_(i_number);
    c.list("system", a.system, b.system, c.failed() ? 0 : a.i_number, [&](const std::string& p, auto& x, auto& y) {
        c.f(p + "i_ca_system_id", x.i_ca_system_id, y.i_ca_system_id);
    });
    return c.result();
}
// The order of the entries counts: the same contents in another order are reported as different at
// the first entry that moved.
inline testing::AssertionResult same(const tabrix_content_dr_t& a, const tabrix_content_dr_t& b) {
    Cmp c;
    F_(i_contents_number);
    c.list("content", a.content, b.content, c.failed() ? 0 : a.i_contents_number, [&](const std::string& p, auto& x, auto& y) {
        c.f(p + "i_type", x.i_type, y.i_type).f(p + "i_user_byte", x.i_user_byte, y.i_user_byte);
    });
    return c.result();
}
inline testing::AssertionResult same(const tabrix_parental_rating_dr_t& a, const tabrix_parental_rating_dr_t& b) {
    Cmp c;
    F_(i_ratings_number);
    c.list("rating", a.rating, b.rating, c.failed() ? 0 : a.i_ratings_number, [&](const std::string& p, auto& x, auto& y) {
        c.f(p + "i_country_code", x.i_country_code, y.i_country_code).f(p + "i_rating", x.i_rating, y.i_rating);
    });
    return c.result();
}
// Serves the tags 0x46 and 0x56 alike, as both decode into this record, which holds no tag to
// compare.
inline testing::AssertionResult same(const tabrix_teletext_dr_t& a, const tabrix_teletext_dr_t& b) {
    Cmp c;
    F_(i_pages_number);
    c.list("page", a.page, b.page, c.failed() ? 0 : a.i_pages_number, [&](const std::string& p, auto& x, auto& y) {
        c.f(p + "i_iso_639_code", x.i_iso_639_code, y.i_iso_639_code);
        c.f(p + "i_teletext_type", x.i_teletext_type, y.i_teletext_type);
        c.f(p + "i_teletext_magazine_number", x.i_teletext_magazine_number, y.i_teletext_magazine_number);
        c.f(p + "i_teletext_page_number", x.i_teletext_page_number, y.i_teletext_page_number);
    });
    return c.result();
}
// Offsets and the time of change are compared as the decoder stores them, without any conversion
// of units, so an expected record has to use the same form.
inline testing::AssertionResult same(const tabrix_local_time_offset_dr_t& a, const tabrix_local_time_offset_dr_t& b) {
    Cmp c;
    F_(i_local_time_offsets_number);
    c.list("local_time_offset", a.local_time_offset, b.local_time_offset, c.failed() ? 0 : a.i_local_time_offsets_number,
           [&](const std::string& p, auto& x, auto& y) {
               c.f(p + "i_country_code", x.i_country_code, y.i_country_code);
               c.f(p + "i_country_region_id", x.i_country_region_id, y.i_country_region_id);
               c.f(p + "i_local_time_offset_polarity", x.i_local_time_offset_polarity, y.i_local_time_offset_polarity);
               c.f(p + "i_local_time_offset", x.i_local_time_offset, y.i_local_time_offset);
               c.f(p + "i_time_of_change", x.i_time_of_change, y.i_time_of_change);
               c.f(p + "i_next_time_offset", x.i_next_time_offset, y.i_next_time_offset);
           });
    return c.result();
}
// The count comes first, so a missing or added subtitle shows up as a difference in
// i_subtitles_number and not in an entry.
inline testing::AssertionResult same(const tabrix_subtitling_dr_t& a, const tabrix_subtitling_dr_t& b) {
    Cmp c;
    F_(i_subtitles_number);
    c.list("subtitle", a.subtitle, b.subtitle, c.failed() ? 0 : a.i_subtitles_number, [&](const std::string& p, auto& x, auto& y) {
        c.f(p + "i_iso_639_code", x.i_iso_639_code, y.i_iso_639_code);
        c.f(p + "i_subtitling_type", x.i_subtitling_type, y.i_subtitling_type);
        c.f(p + "i_composition_page_id", x.i_composition_page_id, y.i_composition_page_id);
        c.f(p + "i_ancillary_page_id", x.i_ancillary_page_id, y.i_ancillary_page_id);
    });
    return c.result();
}
// Each field is compared on its own, so the message names the one that went wrong even where
// several share a byte of the payload.
inline testing::AssertionResult same(const tabrix_terr_deliv_sys_dr_t& a, const tabrix_terr_deliv_sys_dr_t& b) {
    Cmp c;
    F_(i_centre_frequency), F_(i_bandwidth), F_(i_priority), F_(i_time_slice_indicator), F_(i_mpe_fec_indicator);
    F_(i_constellation), F_(i_hierarchy_information), F_(i_code_rate_hp_stream), F_(i_code_rate_lp_stream);
    F_(i_guard_interval), F_(i_transmission_mode), F_(i_other_frequency_flag);
    return c.result();
}
#undef F_

// ------------------------------------------------------------ steps

inline Bytes payload(const tabrix_descriptor_t* d) { return Bytes(d->p_data, d->p_data + d->i_length); }

// A raw descriptor from bytes (released at scope end with its decoded form).
inline Descriptor raw(uint8_t tag, const Bytes& body) {
    // The body may hold at most 255 bytes, because the cast keeps only the low 8 bits of its size:
    // 256 bytes would give a length of 0.
    return Descriptor(tabrix_NewDescriptor(tag, uint8_t(body.size()), body.data()));
}

// Generates x (without copy) and returns the new descriptor.
template <class R>
Descriptor gen(R& x, bool dup = false) {
    // The result is null when the generator refuses the record, so callers test it before use.
    // With dup set, a decoded copy may be attached to the new descriptor.
    return Descriptor(Codec<R>::gen(&x, dup));
}

// decode(generate(x)) is x: the descriptor carries the codec's tag, no
// decoded form, and decodes (parsing its payload) into a record equal to x.
template <class R>
testing::AssertionResult round_trip(R& x) {
    Descriptor d = gen(x);
    if (!d) return testing::AssertionFailure() << "generator refused";
    if (d->i_tag != Codec<R>::tag) return testing::AssertionFailure() << "tag " << +d->i_tag;
    // An attached record could be handed back by the decoder as it is, and the comparison would
    // then say nothing about the generated payload.
    if (d->p_decoded) return testing::AssertionFailure() << "decoded form attached without b_duplicate";
    // y belongs to d and is valid until d goes out of scope at the return, after the comparison is
    // made.
    const R* y = Codec<R>::decode(d.get());
    if (!y) return testing::AssertionFailure() << "generated descriptor refused by the decoder";
    return same(x, *y);
}

// The payload decodes into x and x generates back into the payload.
template <class R>
testing::AssertionResult wire(R& x, const Bytes& body) {
    // Checks decoder and generator apart from each other. round_trip alone would accept a field
    // that both put in the same wrong place; here the payload given by the test fixes where each
    // bit belongs.
    Descriptor d = raw(Codec<R>::tag, body);
    const R* y = Codec<R>::decode(d.get());
    if (!y) return testing::AssertionFailure() << "decoder refused the payload";
    // The difference found by same is passed on, so a failure names the field that was decoded
    // differently.
    if (testing::AssertionResult r = same(x, *y); !r) return r;
    // Generates from the test's x and not from the decoded y, so a fault in the decoder cannot
    // carry over into this half.
    Descriptor g = gen(x);
    if (!g) return testing::AssertionFailure() << "generator refused";
    // The body has to carry reserved bits the way the generator writes them. For country
    // availability, a first byte of 0x80 matches, while 0xff would decode to the same flag and
    // still fail here.
    if (payload(g.get()) != body) return testing::AssertionFailure() << "generated payload differs";
    return testing::AssertionSuccess();
}

}  // namespace tabrix::test::dvb
