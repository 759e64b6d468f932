// The rows of the DVB descriptor codecs (tags 0x40 to 0x7f): the fields of
// each record, a filler of random values within the field widths where the
// record has a generator, and the codec's data: length rules, payloads
// written out by hand, records for the round trip, payloads to refuse.
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>

#include "descriptors/codecs.h"

namespace tabrix::test {

namespace {

// The string's bytes go over one for one, with no length byte in front and no zero behind:
// text("eng") gives 65 6e 67. Payload rows therefore write each length byte by hand next to the
// text it counts.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Takes the array by reference so that N is its real size, which a plain pointer would lose. Wire
// rows use it to set a text field of a record; the length field beside it is set separately.
template <size_t N>
void put(uint8_t (&dst)[N], const std::string& s) {
    // Copies the shorter of text and array: "FRA" into a three-byte code fills it exactly, and a
    // longer text would be cut at N. No zero is added, and bytes of the array behind a shorter
    // text keep the value they had.
    std::memcpy(dst, s.data(), s.size() < N ? s.size() : N);
}
// For the records whose lengths are signed. A length below zero counts as no bytes: converted
// straight to size_t, -1 would become the largest size there is and the comparison would run far
// outside the text.
size_t length_of(int32_t n) { return n > 0 ? size_t(n) : 0; }

}  // namespace

// ------------------------------------------------------------ fields

static void fields(Fields& f, const tabrix_network_name_dr_t& x) {
    // The length is listed as a field of its own, then only that many bytes. The random filler
    // writes the whole array whatever the length, so bytes behind the name differ between a record
    // and its decoded copy and must stay out of the comparison.
    f("i_name_length", x.i_name_length).bytes("i_name_byte", x.i_name_byte, x.i_name_length);
}
static void fields(Fields& f, const tabrix_bouquet_name_dr_t& x) {
    f("i_name_length", x.i_name_length).bytes("i_name_byte", x.i_name_byte, x.i_name_length);
}
static void fields(Fields& f, const tabrix_stuffing_dr_t& x) {
    f("i_stuffing_length", x.i_stuffing_length).bytes("i_stuffing_byte", x.i_stuffing_byte, x.i_stuffing_length);
}
static void fields(Fields& f, const tabrix_service_list_dr_t& x) {
    // The count is compared as well as the entries. Without it, two records whose listed entries
    // agree but whose counts differ could not be told apart by a field of their own.
    f("i_service_count", x.i_service_count);
    // The lambda captures nothing, so its parameter f, which hides the outer one, is the only one
    // it can write to. Entries past the count are left out: the filler draws the whole array, and
    // the payload carries only the counted part.
    f.list("service", x.service, x.i_service_count, [](Fields& f, const tabrix_service_list_entry_t& e) {
        f("i_service_id", e.i_service_id)("i_service_type", e.i_service_type);
    });
}
static void fields(Fields& f, const tabrix_sat_deliv_sys_dr_t& x) {
    // A record of fixed size has neither count nor optional part, so its fields are listed without
    // conditions. A new member of such a record must be added here and to its filler, or the round
    // trip will not notice when it is lost.
    f("i_frequency", x.i_frequency)("i_orbital_position", x.i_orbital_position)("i_west_east_flag", x.i_west_east_flag);
    f("i_polarization", x.i_polarization)("i_roll_off", x.i_roll_off)("i_modulation_system", x.i_modulation_system);
    f("i_modulation_type", x.i_modulation_type)("i_symbol_rate", x.i_symbol_rate)("i_fec_inner", x.i_fec_inner);
}
static void fields(Fields& f, const tabrix_cable_deliv_sys_dr_t& x) {
    f("i_frequency", x.i_frequency)("i_modulation", x.i_modulation)("i_symbol_rate", x.i_symbol_rate);
    f("i_fec_inner", x.i_fec_inner)("i_fec_outer", x.i_fec_outer);
}
static void fields(Fields& f, const tabrix_terr_deliv_sys_dr_t& x) {
    f("i_centre_frequency", x.i_centre_frequency)("i_bandwidth", x.i_bandwidth)("i_priority", x.i_priority);
    f("i_time_slice_indicator", x.i_time_slice_indicator)("i_mpe_fec_indicator", x.i_mpe_fec_indicator);
    f("i_constellation", x.i_constellation)("i_hierarchy_information", x.i_hierarchy_information);
    f("i_code_rate_hp_stream", x.i_code_rate_hp_stream)("i_code_rate_lp_stream", x.i_code_rate_lp_stream);
    f("i_guard_interval", x.i_guard_interval)("i_transmission_mode", x.i_transmission_mode);
    f("i_other_frequency_flag", x.i_other_frequency_flag);
}
// Only the services of ids 1 to 7 carry lines.
static bool vbi_has_lines(uint8_t id) { return id >= 1 && id <= 7; }
// A service's line count is compared for any id, its lines only for ids 1 to 7. For id 8 with one
// line, i_lines must come back as 1, while the line itself is not kept by the decoder and goes out
// as 0xff.
static void fields(Fields& f, const tabrix_vbi_dr_t& x) {
    f("i_services_number", x.i_services_number);
    f.list("service", x.service, x.i_services_number, [](Fields& f, const tabrix_vbi_service_t& s) {
        f("i_data_service_id", s.i_data_service_id)("i_lines", s.i_lines);
        // The filler draws lines for services of any id, so listing them here for an id without
        // lines would fail a correct round trip. The test must stay in front of the list call and
        // use the same rule the wire rows assume.
        if (!vbi_has_lines(s.i_data_service_id)) return;
        f.list("line", s.line, s.i_lines, [](Fields& f, const tabrix_vbi_line_t& l) {
            f("b_field_parity", l.b_field_parity)("i_line_offset", l.i_line_offset);
        });
    });
}
static void fields(Fields& f, const tabrix_service_dr_t& x) {
    // Both lengths come before both names, although the payload has each length right in front of
    // its name. The order here only decides the order of comparison.
    f("i_service_type", x.i_service_type)("i_service_provider_name_length", x.i_service_provider_name_length);
    f("i_service_name_length", x.i_service_name_length);
    f.bytes("i_service_provider_name", x.i_service_provider_name, x.i_service_provider_name_length);
    f.bytes("i_service_name", x.i_service_name, x.i_service_name_length);
}
static void fields(Fields& f, const tabrix_country_availability_dr_t& x) {
    f("b_country_availability", x.b_country_availability)("i_code_count", x.i_code_count);
    // An entry is an array of three bytes, taken by reference so that its size is part of the type
    // and the three bytes are compared as one value.
    f.list("code", x.code, x.i_code_count, [](Fields& f, const uint8_t (&c)[3]) { f("", c); });
}
// The fields are listed for any linkage type, also those the type does not carry. A record for the
// round trip must therefore leave such fields alone: a value set in i_network_id under an ordinary
// type never reaches the payload and would differ after decoding. The filler keeps to this rule,
// unlike those of AC-3 and S2, whose optional fields are compared only when present.
static void fields(Fields& f, const tabrix_linkage_dr_t& x) {
    f("i_transport_stream_id", x.i_transport_stream_id)("i_original_network_id", x.i_original_network_id);
    f("i_service_id", x.i_service_id)("i_linkage_type", x.i_linkage_type)("i_handover_type", x.i_handover_type);
    f("i_origin_type", x.i_origin_type)("i_network_id", x.i_network_id)("i_initial_service_id", x.i_initial_service_id);
    f("i_target_event_id", x.i_target_event_id)("b_target_listed", x.b_target_listed);
    f("b_event_simulcast", x.b_event_simulcast)("i_private_data_length", x.i_private_data_length);
    f.bytes("i_private_data", x.i_private_data, x.i_private_data_length);
}
static void fields(Fields& f, const tabrix_nvod_ref_dr_t& x) {
    f("i_references_number", x.i_references_number);
    f.list("reference", x.reference, x.i_references_number, [](Fields& f, const tabrix_nvod_ref_entry_t& e) {
        f("i_transport_stream_id", e.i_transport_stream_id)("i_original_network_id", e.i_original_network_id);
        f("i_service_id", e.i_service_id);
    });
}
static void fields(Fields& f, const tabrix_tshifted_service_dr_t& x) { f("i_ref_service_id", x.i_ref_service_id); }
static void fields(Fields& f, const tabrix_tshifted_event_dr_t& x) {
    f("i_ref_service_id", x.i_ref_service_id)("i_ref_event_id", x.i_ref_event_id);
}
static void fields(Fields& f, const tabrix_short_event_dr_t& x) {
    // Both lengths are signed, so they are compared as they stand but go through length_of before
    // they count bytes.
    f("i_iso_639_code", x.i_iso_639_code)("i_event_name_length", x.i_event_name_length);
    f("i_text_length", x.i_text_length);
    f.bytes("i_event_name", x.i_event_name, length_of(x.i_event_name_length));
    f.bytes("i_text", x.i_text, length_of(x.i_text_length));
}
// Items and text are compared through the pointers, whatever they point into.
static void fields(Fields& f, const tabrix_extended_event_dr_t& x) {
    f("i_descriptor_number", x.i_descriptor_number)("i_last_descriptor_number", x.i_last_descriptor_number);
    f("i_iso_639_code", x.i_iso_639_code)("i_entry_count", x.i_entry_count)("i_text_length", x.i_text_length);
    // The loop runs to the result of within, given the count and the 126 entries of the arrays,
    // and not to i_entry_count itself. That count is signed and, in records of random bytes, can
    // hold a value that has nothing to do with the arrays.
    const size_t n = f.within("item", x.i_entry_count, 126);
    for (size_t i = 0; i < n; ++i) {
        std::string at = "[";  // (built in steps: g++ 12 at -O3 warns falsely of "[" + string)
        at += std::to_string(i) + "]";
        f("i_item_description_length" + at, x.i_item_description_length[i])("i_item_length" + at, x.i_item_length[i]);
        // Text is compared by content because the pointers can't agree: a record made by hand
        // points at arrays of the test, a decoded one into its own buffer.
        f.text("p_item_description" + at, x.p_item_description[i], x.i_item_description_length[i]);
        f.text("p_item" + at, x.p_item[i], x.i_item_length[i]);
    }
    f.text("p_text", x.p_text, length_of(x.i_text_length));
}
static void fields(Fields& f, const tabrix_component_dr_t& x) {
    // The text has no length byte in the payload, it is whatever follows the six fixed bytes, so
    // i_text_length here checks the decoder's own subtraction. For a payload of 12 bytes it must
    // be 6.
    f("i_stream_content", x.i_stream_content)("i_component_type", x.i_component_type);
    f("i_component_tag", x.i_component_tag)("i_iso_639_code", x.i_iso_639_code)("i_text_length", x.i_text_length);
    f.text("p_text", x.p_text, length_of(x.i_text_length));
}
static void fields(Fields& f, const tabrix_stream_identifier_dr_t& x) { f("i_component_tag", x.i_component_tag); }
static void fields(Fields& f, const tabrix_ca_identifier_dr_t& x) {
    f("i_number", x.i_number);
    f.list("system", x.system, x.i_number,
           [](Fields& f, const tabrix_ca_system_t& s) { f("i_ca_system_id", s.i_ca_system_id); });
}
static void fields(Fields& f, const tabrix_content_dr_t& x) {
    f("i_contents_number", x.i_contents_number);
    f.list("content", x.content, x.i_contents_number, [](Fields& f, const tabrix_content_entry_t& e) {
        f("i_type", e.i_type)("i_user_byte", e.i_user_byte);
    });
}
static void fields(Fields& f, const tabrix_parental_rating_dr_t& x) {
    f("i_ratings_number", x.i_ratings_number);
    // The country code is compared as one number here, where other records of this family hold
    // three separate bytes. "FRA" is 0x465241, first letter in the highest of the three bytes.
    f.list("rating", x.rating, x.i_ratings_number, [](Fields& f, const tabrix_parental_rating_t& e) {
        f("i_country_code", e.i_country_code)("i_rating", e.i_rating);
    });
}
static void fields(Fields& f, const tabrix_teletext_dr_t& x) {
    f("i_pages_number", x.i_pages_number);
    f.list("page", x.page, x.i_pages_number, [](Fields& f, const tabrix_teletext_page_t& p) {
        f("i_iso_639_code", p.i_iso_639_code)("i_teletext_type", p.i_teletext_type);
        f("i_teletext_magazine_number", p.i_teletext_magazine_number)("i_teletext_page_number", p.i_teletext_page_number);
    });
}
static void fields(Fields& f, const tabrix_local_time_offset_dr_t& x) {
    f("i_local_time_offsets_number", x.i_local_time_offsets_number);
    f.list("local_time_offset", x.local_time_offset, x.i_local_time_offsets_number,
           [](Fields& f, const tabrix_local_time_offset_t& e) {
               f("i_country_code", e.i_country_code)("i_country_region_id", e.i_country_region_id);
               f("i_local_time_offset_polarity", e.i_local_time_offset_polarity);
               // The offsets and the time of change are compared as the raw numbers of the
               // payload, without any conversion from their coded form: 0x0130 stays 0x0130.
               f("i_local_time_offset", e.i_local_time_offset)("i_time_of_change", e.i_time_of_change);
               f("i_next_time_offset", e.i_next_time_offset);
           });
}
static void fields(Fields& f, const tabrix_subtitling_dr_t& x) {
    f("i_subtitles_number", x.i_subtitles_number);
    f.list("subtitle", x.subtitle, x.i_subtitles_number, [](Fields& f, const tabrix_subtitle_t& s) {
        f("i_iso_639_code", s.i_iso_639_code)("i_subtitling_type", s.i_subtitling_type);
        f("i_composition_page_id", s.i_composition_page_id)("i_ancillary_page_id", s.i_ancillary_page_id);
    });
}
static void fields(Fields& f, const tabrix_frequency_list_dr_t& x) {
    f("i_coding_type", x.i_coding_type)("i_number_of_frequencies", x.i_number_of_frequencies);
    // The elements are plain 32-bit values and not structures, so the lambda takes a copy and
    // lists that one value.
    f.list("i_centre_frequencies", x.i_centre_frequencies, x.i_number_of_frequencies,
           [](Fields& f, uint32_t v) { f("", v); });
}
static void fields(Fields& f, const tabrix_data_broadcast_id_dr_t& x) {
    f("i_data_broadcast_id", x.i_data_broadcast_id)("i_id_selector_len", x.i_id_selector_len);
    f.text("p_id_selector", x.p_id_selector, x.i_id_selector_len);
}
static void fields(Fields& f, const tabrix_private_data_specifier_dr_t& x) {
    f("i_private_data_specifier", x.i_private_data_specifier);
}
static void fields(Fields& f, const tabrix_pdc_dr_t& x) {
    f("i_day", x.i_day)("i_month", x.i_month)("i_hour", x.i_hour)("i_minute", x.i_minute);
}
// The authority up to its terminating zero.
static void fields(Fields& f, const tabrix_default_authority_dr_t& x) {
    // The record has no length field, so the length is found from the first zero. The bound of 255
    // ends the search when no zero is there. Two authorities that differ only behind their zero
    // count as equal.
    f.bytes("i_authority", x.i_authority, strnlen(reinterpret_cast<const char*>(x.i_authority), 255));
}
static void fields(Fields& f, const tabrix_content_id_dr_t& x) {
    f("i_number_of_entries", x.i_number_of_entries);
    f.list("entry", x.entry, x.i_number_of_entries, [](Fields& f, const tabrix_crid_entry_t& e) {
        f("i_crid_type", e.i_crid_type)("i_crid_location", e.i_crid_location);
        // The location decides which member holds the entry: 0 means the bytes of the CRID in
        // place, up to their zero, otherwise the 16-bit reference. Only that member is compared,
        // since the other has no counterpart in the payload.
        if (e.i_crid_location == 0)
            f.bytes("i_crid_bytes", e.i_crid_bytes, strnlen(reinterpret_cast<const char*>(e.i_crid_bytes), 254));
        else
            f("i_crid_ref", e.i_crid_ref);
    });
}
static void fields(Fields& f, const tabrix_aac_dr_t& x) {
    f("i_profile_and_level", x.i_profile_and_level)("b_type", x.b_type);
    // The type is listed only with its flag, as the payload has a type byte only then. The flag
    // itself is compared in either case, so a lost flag is still seen.
    if (x.b_type) f("i_type", x.i_type);
    f("i_additional_info_length", x.i_additional_info_length);
    f.text("p_additional_info", x.p_additional_info, x.i_additional_info_length);
}

// Multilingual texts through their pointers (a null pointer is an empty text).
static void fields(Fields& f, const tabrix_multilingual_name_dr_t& x) {
    f("i_names_number", x.i_names_number);
    f.list("name", x.name, x.i_names_number, [](Fields& f, const tabrix_multilingual_name_t& e) {
        // The stored length is not listed, only the text that can be reached. A record with length
        // 9 and no pointer is thus equal to one with length 0, which is what the generator makes
        // of it when it writes an empty text.
        f("i_iso_639_code", e.i_iso_639_code).text("p_name", e.p_name, e.p_name ? e.i_name_length : 0);
    });
}
static void fields(Fields& f, const tabrix_multilingual_service_name_dr_t& x) {
    f("i_names_number", x.i_names_number);
    f.list("name", x.name, x.i_names_number, [](Fields& f, const tabrix_multilingual_service_name_t& e) {
        f("i_iso_639_code", e.i_iso_639_code);
        // Each of the two texts is judged by its own pointer, so an entry may have a provider name
        // and no service name, or the other way round.
        f.text("p_service_provider_name", e.p_service_provider_name,
               e.p_service_provider_name ? e.i_service_provider_name_length : 0);
        f.text("p_service_name", e.p_service_name, e.p_service_name ? e.i_service_name_length : 0);
    });
}
static void fields(Fields& f, const tabrix_multilingual_component_dr_t& x) {
    f("i_component_tag", x.i_component_tag)("i_texts_number", x.i_texts_number);
    f.list("text", x.text, x.i_texts_number, [](Fields& f, const tabrix_multilingual_text_t& e) {
        // Same rule as for the names: with a null pointer the length is ignored and the text
        // counts as empty.
        f("i_iso_639_code", e.i_iso_639_code).text("p_text", e.p_text, e.p_text ? e.i_text_length : 0);
    });
}
static void fields(Fields& f, const tabrix_service_move_dr_t& x) {
    f("i_new_original_network_id", x.i_new_original_network_id)("i_new_transport_stream_id", x.i_new_transport_stream_id);
    f("i_new_service_id", x.i_new_service_id);
}
static void fields(Fields& f, const tabrix_short_smoothing_buffer_dr_t& x) {
    f("i_sb_size", x.i_sb_size)("i_sb_leak_rate", x.i_sb_leak_rate)("i_reserved_length", x.i_reserved_length);
    f.bytes("i_reserved", x.i_reserved, x.i_reserved_length);
}
static void fields(Fields& f, const tabrix_partial_ts_dr_t& x) {
    f("i_peak_rate", x.i_peak_rate)("i_minimum_overall_smoothing_rate", x.i_minimum_overall_smoothing_rate);
    f("i_maximum_overall_smoothing_buffer", x.i_maximum_overall_smoothing_buffer);
}
static void fields(Fields& f, const tabrix_data_broadcast_dr_t& x) {
    f("i_data_broadcast_id", x.i_data_broadcast_id)("i_component_tag", x.i_component_tag);
    // The two variable parts are each preceded by their length in this list. The bytes behind the
    // selector and behind the text are random after the filler and are left out.
    f("i_selector_length", x.i_selector_length).bytes("i_selector", x.i_selector, x.i_selector_length);
    f("i_iso_639_code", x.i_iso_639_code)("i_text_length", x.i_text_length).bytes("i_text", x.i_text, x.i_text_length);
}
static void fields(Fields& f, const tabrix_scrambling_dr_t& x) { f("i_scrambling_mode", x.i_scrambling_mode); }
static void fields(Fields& f, const tabrix_ancillary_data_dr_t& x) {
    f("i_ancillary_data_identifier", x.i_ancillary_data_identifier);
}
static void fields(Fields& f, const tabrix_adaptation_field_data_dr_t& x) {
    f("i_adaptation_field_data_identifier", x.i_adaptation_field_data_identifier);
}
// The records that are the whole payload.
template <class R>
void whole_payload_fields(Fields& f, const R& x) {
    // Works for a record that has members i_length and i_bytes. An empty payload is a valid record
    // of length 0 with no bytes to compare.
    f("i_length", x.i_length).bytes("i_bytes", x.i_bytes, x.i_length);
}
// The four records share their members but not their type, so each gets an overload that names its
// type and passes on to the template. Making fields itself a template would let it compete for the
// other records as well.
static void fields(Fields& f, const tabrix_transport_stream_dr_t& x) { whole_payload_fields(f, x); }
static void fields(Fields& f, const tabrix_dsng_dr_t& x) { whole_payload_fields(f, x); }
static void fields(Fields& f, const tabrix_service_identifier_dr_t& x) { whole_payload_fields(f, x); }
static void fields(Fields& f, const tabrix_related_content_dr_t& x) { whole_payload_fields(f, x); }
// An optional field of AC-3 and enhanced AC-3 counts only with its flag.
// The flags and fields both carry; then `more`, then the additional info.
template <class R, class More>
void ac3_common_fields(Fields& f, const R& x, More more) {
    f("b_component_type_flag", x.b_component_type_flag)("b_bsid_flag", x.b_bsid_flag)("b_mainid_flag", x.b_mainid_flag);
    f("b_asvc_flag", x.b_asvc_flag);
    // An optional field whose flag is clear has no byte in the payload. The filler draws a value
    // for it all the same, so listing it without its flag would report a difference after a
    // correct round trip.
    if (x.b_component_type_flag) f("i_component_type", x.i_component_type);
    if (x.b_bsid_flag) f("i_bsid", x.i_bsid);
    if (x.b_mainid_flag) f("i_mainid", x.i_mainid);
    if (x.b_asvc_flag) f("i_asvc", x.i_asvc);
    // The caller's part runs between the shared fields and the additional info, the place where
    // enhanced AC-3 has its substream bytes in the payload.
    more();
    f("i_additional_info_length", x.i_additional_info_length);
    f.bytes("i_additional_info", x.i_additional_info, x.i_additional_info_length);
}
static void fields(Fields& f, const tabrix_ac3_dr_t& x) {
    // The low four bits of the flags byte have no meaning of their own in AC-3 and are kept as one
    // number: flags 0x4f are the bsid flag and reserved bits 0x0f. Enhanced AC-3 uses the same
    // four bits as separate flags.
    ac3_common_fields(f, x, [&] { f("i_reserved_flags", x.i_reserved_flags); });
}
static void fields(Fields& f, const tabrix_eac3_dr_t& x) {
    ac3_common_fields(f, x, [&] {
        // These four flags take the place of the reserved bits of AC-3, from 0x08 for
        // b_mixinfoexists down to 0x01 for the third substream. The first has no field behind it,
        // the other three have one byte each.
        f("b_mixinfoexists", x.b_mixinfoexists)("b_substream1_flag", x.b_substream1_flag);
        f("b_substream2_flag", x.b_substream2_flag)("b_substream3_flag", x.b_substream3_flag);
        if (x.b_substream1_flag) f("i_substream1", x.i_substream1);
        if (x.b_substream2_flag) f("i_substream2", x.i_substream2);
        if (x.b_substream3_flag) f("i_substream3", x.i_substream3);
    });
}
// The subcells the cells count, in the one array.
template <class R, class Cell, class Sub>
void cells_fields(Fields& f, const R& x, Cell cell, Sub sub) {
    f("i_cells_number", x.i_cells_number);
    // The sum is built while the first list call visits the cells and is used as the count of the
    // second, so the calls can't be swapped. With cells of 2 and 3 subcells the second list covers
    // 5 entries, the first 2 of them belonging to the first cell.
    size_t subcells = 0;
    // The parameter is auto because the two cell records have different cell types. Captures are
    // by reference, which the running sum needs.
    f.list("cell", x.cell, x.i_cells_number, [&](Fields& f, const auto& c) {
        cell(f, c);
        f("i_subcells_number", c.i_subcells_number);
        subcells += c.i_subcells_number;
    });
    f.list("subcell", x.subcell, subcells, sub);
}
static void fields(Fields& f, const tabrix_cell_list_dr_t& x) {
    // Only the fields that differ between the two cell records are given here. The subcell count
    // of a cell is listed by cells_fields, so adding it here too would compare it twice.
    cells_fields(
        f, x,
        [](Fields& f, const tabrix_cell_list_cell_t& c) {
            f("i_cell_id", c.i_cell_id)("i_cell_latitude", c.i_cell_latitude)("i_cell_longitude", c.i_cell_longitude);
            f("i_cell_extent_of_latitude", c.i_cell_extent_of_latitude);
            f("i_cell_extent_of_longitude", c.i_cell_extent_of_longitude);
        },
        [](Fields& f, const tabrix_cell_list_subcell_t& s) {
            f("i_cell_id_extension", s.i_cell_id_extension)("i_subcell_latitude", s.i_subcell_latitude);
            f("i_subcell_longitude", s.i_subcell_longitude)("i_subcell_extent_of_latitude", s.i_subcell_extent_of_latitude);
            f("i_subcell_extent_of_longitude", s.i_subcell_extent_of_longitude);
        });
}
static void fields(Fields& f, const tabrix_cell_frequency_link_dr_t& x) {
    // A subcell's transposer frequency stands in a separate array, so the second lambda sees the
    // subcells of one cell after another and has no access to the cell they belong to.
    cells_fields(
        f, x, [](Fields& f, const tabrix_cell_frequency_link_cell_t& c) { f("i_cell_id", c.i_cell_id)("i_frequency", c.i_frequency); },
        [](Fields& f, const tabrix_cell_frequency_link_subcell_t& s) {
            f("i_cell_id_extension", s.i_cell_id_extension)("i_transposer_frequency", s.i_transposer_frequency);
        });
}
// Reference types 1 to 3 carry the service and component.
static bool announcement_has_reference(unsigned type) { return type >= 1 && type <= 3; }
static void fields(Fields& f, const tabrix_announcement_support_dr_t& x) {
    f("i_announcement_support_indicator", x.i_announcement_support_indicator);
    f("i_announcements_number", x.i_announcements_number);
    f.list("announcement", x.announcement, x.i_announcements_number, [](Fields& f, const tabrix_announcement_t& a) {
        f("i_announcement_type", a.i_announcement_type)("i_reference_type", a.i_reference_type);
        // Reference types 0 and 4 to 7 end the announcement after its one byte. The filler has
        // already put random ids into these members, and comparing them would fail a record that
        // was written and read correctly.
        if (!announcement_has_reference(a.i_reference_type)) return;
        f("i_original_network_id", a.i_original_network_id)("i_transport_stream_id", a.i_transport_stream_id);
        f("i_service_id", a.i_service_id)("i_component_tag", a.i_component_tag);
    });
}
static void fields(Fields& f, const tabrix_application_signalling_dr_t& x) {
    f("i_entries_number", x.i_entries_number);
    f.list("entry", x.entry, x.i_entries_number, [](Fields& f, const tabrix_application_signalling_entry_t& e) {
        f("i_application_type", e.i_application_type)("i_ait_version_number", e.i_ait_version_number);
    });
}
static void fields(Fields& f, const tabrix_service_availability_dr_t& x) {
    f("b_availability_flag", x.b_availability_flag)("i_cells_number", x.i_cells_number);
    // The cell ids are bare 16-bit numbers in an array, hence no member names inside the lambda.
    f.list("i_cell_id", x.i_cell_id, x.i_cells_number, [](Fields& f, uint16_t v) { f("", v); });
}
static void fields(Fields& f, const tabrix_tva_id_dr_t& x) {
    f("i_ids_number", x.i_ids_number);
    f.list("id", x.id, x.i_ids_number, [](Fields& f, const tabrix_tva_id_entry_t& e) {
        f("i_tva_id", e.i_tva_id)("i_running_status", e.i_running_status);
    });
}
static void fields(Fields& f, const tabrix_time_slice_fec_id_dr_t& x) {
    f("b_time_slicing", x.b_time_slicing)("i_mpe_fec", x.i_mpe_fec)("i_frame_size", x.i_frame_size);
    f("i_max_burst_duration", x.i_max_burst_duration)("i_max_average_rate", x.i_max_average_rate);
    f("i_time_slice_fec_id", x.i_time_slice_fec_id)("i_id_selector_length", x.i_id_selector_length);
    f.bytes("i_id_selector", x.i_id_selector, x.i_id_selector_length);
}
static void fields(Fields& f, const tabrix_ecm_repetition_rate_dr_t& x) {
    f("i_ca_system_id", x.i_ca_system_id)("i_ecm_repetition_rate", x.i_ecm_repetition_rate);
    f("i_private_data_length", x.i_private_data_length).bytes("i_private_data", x.i_private_data, x.i_private_data_length);
}
static void fields(Fields& f, const tabrix_s2_deliv_sys_dr_t& x) {
    f("b_scrambling_sequence_selector", x.b_scrambling_sequence_selector);
    f("b_multiple_input_stream_flag", x.b_multiple_input_stream_flag);
    f("b_backwards_compatibility_indicator", x.b_backwards_compatibility_indicator);
    f("b_not_timeslice_flag", x.b_not_timeslice_flag)("i_ts_gs_mode", x.i_ts_gs_mode);
    // The flags above are compared without conditions, the three fields below only when the
    // payload carries them. The filler draws the fields in any case, so a missing condition would
    // show up as a false difference.
    if (x.b_scrambling_sequence_selector) f("i_scrambling_sequence_index", x.i_scrambling_sequence_index);
    if (x.b_multiple_input_stream_flag) f("i_input_stream_identifier", x.i_input_stream_identifier);
    // This flag works the other way round from the two before it: the time slice number is there
    // when the flag is clear. Flags 0x1f, with the flag set, are a complete payload of one byte,
    // while 0x0f needs a second byte.
    if (!x.b_not_timeslice_flag) f("i_timeslice_number", x.i_timeslice_number);
}
static void fields(Fields& f, const tabrix_dts_dr_t& x) {
    // The codes are compared as stored in the payload, without turning them into rates or sizes.
    // Seven fields and 40 bits make up the five fixed bytes, and the additional info is what
    // follows them.
    f("i_sample_rate_code", x.i_sample_rate_code)("i_bit_rate_code", x.i_bit_rate_code)("i_nblks", x.i_nblks);
    f("i_fsize", x.i_fsize)("i_surround_mode", x.i_surround_mode)("b_lfe_flag", x.b_lfe_flag);
    f("i_extended_surround_flag", x.i_extended_surround_flag)("i_additional_info_length", x.i_additional_info_length);
    f.bytes("i_additional_info", x.i_additional_info, x.i_additional_info_length);
}
static void fields(Fields& f, const tabrix_xait_location_dr_t& x) {
    f("i_xait_original_network_id", x.i_xait_original_network_id)("i_xait_service_id", x.i_xait_service_id);
    f("i_xait_version_number", x.i_xait_version_number)("i_xait_update_policy", x.i_xait_update_policy);
}
static void fields(Fields& f, const tabrix_fta_content_management_dr_t& x) {
    f("b_user_defined", x.b_user_defined)("b_do_not_scramble", x.b_do_not_scramble);
    f("i_control_remote_access_over_internet", x.i_control_remote_access_over_internet);
    f("b_do_not_apply_revocation", x.b_do_not_apply_revocation);
}

// ------------------------------------------------------------ random records

// Fills a record with random values within their widths; n is the count
// (or length) to use.
static void fill(tabrix_network_name_dr_t& x, Rand& r, unsigned n, Texts&) {
    // The whole array is drawn and not just n bytes. The bytes behind the name then hold random
    // values, so a generator that wrote past the length would give a payload that is too long or
    // wrong.
    x.i_name_length = uint8_t(n), r.bytes(x.i_name_byte);
}
static void fill(tabrix_bouquet_name_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_name_length = uint8_t(n), r.bytes(x.i_name_byte);
}
static void fill(tabrix_stuffing_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_stuffing_length = uint8_t(n), r.bytes(x.i_stuffing_byte);
}
static void fill(tabrix_service_list_dr_t& x, Rand& r, unsigned n, Texts&) {
    // The rows go up to 85 services here, since 85 times 3 bytes is 255, the longest payload a
    // descriptor can have. A larger count in a row would ask for a descriptor that can't be
    // written.
    x.i_service_count = uint8_t(n);
    for (auto& e : x.service) e = {uint16_t(r.bits(16)), r.byte()};
}
static void fill(tabrix_sat_deliv_sys_dr_t& x, Rand& r, unsigned, Texts&) {
    // The count is not named because the record has a fixed size; its row passes 0. Each value is
    // cut to the width the payload gives it, since a wider one would lose its upper bits when
    // written and not compare equal.
    x.i_frequency = r.bits(32), x.i_orbital_position = uint16_t(r.bits(16)), x.i_west_east_flag = uint8_t(r.bits(1));
    x.i_polarization = uint8_t(r.bits(2)), x.i_roll_off = uint8_t(r.bits(2)), x.i_modulation_system = uint8_t(r.bits(1));
    // The symbol rate has 28 bits and shares its last byte with the four bits of i_fec_inner,
    // together 32 bits. One more random bit in either would not survive the round trip.
    x.i_modulation_type = uint8_t(r.bits(2)), x.i_symbol_rate = r.bits(28), x.i_fec_inner = uint8_t(r.bits(4));
}
static void fill(tabrix_cable_deliv_sys_dr_t& x, Rand& r, unsigned, Texts&) {
    // As in the satellite record, 28 bits of symbol rate and 4 bits of i_fec_inner fill the last
    // four bytes.
    x.i_frequency = r.bits(32), x.i_modulation = r.byte(), x.i_symbol_rate = r.bits(28);
    x.i_fec_inner = uint8_t(r.bits(4)), x.i_fec_outer = uint8_t(r.bits(4));
}
static void fill(tabrix_terr_deliv_sys_dr_t& x, Rand& r, unsigned, Texts&) {
    // The widths follow the bits of the three packed bytes. Byte 4 takes 3, 1, 1 and 1 bits and
    // two reserved ones, byte 5 takes 2, 3 and 3, byte 6 takes 3, 2, 2 and 1.
    x.i_centre_frequency = r.bits(32), x.i_bandwidth = uint8_t(r.bits(3)), x.i_priority = uint8_t(r.bits(1));
    x.i_time_slice_indicator = uint8_t(r.bits(1)), x.i_mpe_fec_indicator = uint8_t(r.bits(1));
    x.i_constellation = uint8_t(r.bits(2)), x.i_hierarchy_information = uint8_t(r.bits(3));
    x.i_code_rate_hp_stream = uint8_t(r.bits(3)), x.i_code_rate_lp_stream = uint8_t(r.bits(3));
    x.i_guard_interval = uint8_t(r.bits(2)), x.i_transmission_mode = uint8_t(r.bits(2));
    x.i_other_frequency_flag = uint8_t(r.bits(1));
}
// n services sharing 255 - 2n line bytes at random.
static void fill(tabrix_vbi_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_services_number = uint8_t(n);
    // Each service costs two bytes for its id and its line count, the rest is one byte per line.
    // With 127 services, the most in the rows, 254 bytes are gone and one line is left to share;
    // with none the loop does not run.
    unsigned room = n ? 255 - 2 * n : 0;
    for (unsigned i = 0; i < n; ++i) {
        tabrix_vbi_service_t& s = x.service[i];
        // One time in eight the id is any byte, otherwise it is 1 to 7, from 1 plus a remainder of
        // 7. Most services thus have lines that are kept, and the few others test that lines of an
        // unlisted id are not.
        s.i_data_service_id = uint8_t(r.bits(3) == 0 ? r.byte() : 1 + r.bits(8) % 7);
        // The last service takes the whole rest, so the payload comes to exactly 255 bytes. The
        // others take at most a quarter of what is left: for two services the room is 251, the
        // first takes 0 to 62 lines and the second at least 189. The added 1 keeps the divisor
        // above zero.
        s.i_lines = uint8_t(i + 1 == n ? room : r.next() % (room / 4 + 1));
        room -= s.i_lines;
        // Lines are drawn for the whole array, also for services without kept lines. The offset is
        // limited to the five bits it has in a line's byte.
        for (auto& l : s.line) l = {r.bits(1) != 0, uint8_t(r.bits(5))};
    }
}
// n bytes of both names together.
static void fill(tabrix_service_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_service_type = r.byte();
    // The provider name gets 0 to n bytes, the service name what remains, so either can be empty.
    // The rows stop at n = 252 because the type and the two length bytes make up the other 3 of
    // 255.
    x.i_service_provider_name_length = uint8_t(r.next() % (n + 1));
    x.i_service_name_length = uint8_t(n - x.i_service_provider_name_length);
    r.bytes(x.i_service_provider_name), r.bytes(x.i_service_name);
}
static void fill(tabrix_country_availability_dr_t& x, Rand& r, unsigned n, Texts&) {
    // One byte for the flag and three per country: 84 codes, the most in the rows, give a payload
    // of 253 bytes.
    x.b_country_availability = r.bits(1), x.i_code_count = uint8_t(n);
    for (auto& c : x.code) r.bytes(c);
}
// Private data, as much as the linkage type leaves of n.
static void fill(tabrix_linkage_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_transport_stream_id = uint16_t(r.bits(16)), x.i_original_network_id = uint16_t(r.bits(16));
    x.i_service_id = uint16_t(r.bits(16));
    // Eight entries for a three-bit index, so no index misses the table. Types 0x08 and 0x0d come
    // up three and two times in eight because they have extra fields of several shapes; the others
    // count as ordinary.
    const uint8_t types[] = {0x01, 0x04, 0x08, 0x08, 0x08, 0x0d, 0x0d, 0x80};
    x.i_linkage_type = types[r.bits(3)];
    if (x.i_linkage_type == 0x08) {
        x.i_handover_type = uint8_t(r.bits(4)), x.i_origin_type = uint8_t(r.bits(1));
        // The optional ids are set only when the payload will carry them: a network id for
        // hand-over types 1 to 3, an initial service id for origin type 0. The field list compares
        // them without conditions, so a value set in another case would be lost on the way and
        // reported.
        if (x.i_handover_type >= 1 && x.i_handover_type <= 3) x.i_network_id = uint16_t(r.bits(16));
        if (x.i_origin_type == 0) x.i_initial_service_id = uint16_t(r.bits(16));
    } else if (x.i_linkage_type == 0x0d) {
        // Only type 0x0d has the event id and its two flags. For the other types they keep the
        // value the record came with.
        x.i_target_event_id = uint16_t(r.bits(16)), x.b_target_listed = r.bits(1), x.b_event_simulcast = r.bits(1);
    }
    const bool network_id = x.i_handover_type >= 1 && x.i_handover_type <= 3;
    // Byte position of the private data. Three ids and the type take 7 bytes; type 0x08 adds one
    // byte and up to two ids, type 0x0d adds an id and a flags byte. Hand-over 2 with origin 0
    // thus starts at 8 + 2 + 2 = 12.
    const unsigned start = x.i_linkage_type == 0x08   ? 8 + (network_id ? 2 : 0) + (x.i_origin_type == 0 ? 2 : 0)
                           : x.i_linkage_type == 0x0d ? 10
                                                      : 7;
    // Cuts the wished length to what fits in 255 bytes. For n = 248 an ordinary type keeps all
    // 248, while a start of 12 leaves 243. This expression must agree with the fields set above,
    // or the generator is asked for a payload that is too long.
    x.i_private_data_length = uint8_t(n < 255 - start ? n : 255 - start);
    r.bytes(x.i_private_data);
}
static void fill(tabrix_nvod_ref_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_references_number = uint8_t(n);
    for (auto& e : x.reference) e = {uint16_t(r.bits(16)), uint16_t(r.bits(16)), uint16_t(r.bits(16))};
}
static void fill(tabrix_tshifted_service_dr_t& x, Rand& r, unsigned, Texts&) {
    x.i_ref_service_id = uint16_t(r.bits(16));
}
static void fill(tabrix_tshifted_event_dr_t& x, Rand& r, unsigned, Texts&) {
    x.i_ref_service_id = uint16_t(r.bits(16)), x.i_ref_event_id = uint16_t(r.bits(16));
}
// n bytes of name and text together.
static void fill(tabrix_short_event_dr_t& x, Rand& r, unsigned n, Texts&) {
    // Five bytes are fixed, three for the language and two for the lengths, so the largest n in
    // the rows is 250. The name gets 0 to n of these bytes and the text the rest.
    r.bytes(x.i_iso_639_code);
    x.i_event_name_length = int32_t(r.next() % (n + 1));
    x.i_text_length = int32_t(n) - x.i_event_name_length;
    r.bytes(x.i_event_name), r.bytes(x.i_text);
}
// n items sharing, with the text, what a descriptor holds.
static void fill(tabrix_extended_event_dr_t& x, Rand& r, unsigned n, Texts& t) {
    x.i_descriptor_number = uint8_t(r.bits(4)), x.i_last_descriptor_number = uint8_t(r.bits(4));
    r.bytes(x.i_iso_639_code);
    x.i_entry_count = int32_t(n);
    // Of 255 bytes, 6 are fixed: the numbers, three for the language, the length of the item loop
    // and the length of the text. Each item adds two length bytes. For the largest count in the
    // rows, 124, that leaves 249 - 248 = 1 byte; a count of 125 would make the unsigned value
    // wrap.
    unsigned room = 249 - 2 * n;
    for (unsigned i = 0; i < n; ++i) {
        // Description and item each take at most a quarter of the room left at that moment, and
        // the room shrinks after each, so the sum can't exceed it. With a room of 1 the remainder
        // is taken by 1 and the length is 0.
        x.i_item_description_length[i] = uint8_t(r.next() % (room / 4 + 1));
        room -= x.i_item_description_length[i];
        x.i_item_length[i] = uint8_t(r.next() % (room / 4 + 1));
        room -= x.i_item_length[i];
        // The record holds only pointers, so the bytes come from t, which is handed in by the
        // caller. The length has to be fixed first because the text is made to that length.
        x.p_item_description[i] = t.make(r, x.i_item_description_length[i]);
        x.p_item[i] = t.make(r, x.i_item_length[i]);
    }
    // The text takes what the items left over, which brings the payload to exactly 255 bytes for
    // any count, including 0 with a text of 249.
    x.i_text_length = int32_t(room);
    x.p_text = t.make(r, room);
}
// n bytes of text.
static void fill(tabrix_component_dr_t& x, Rand& r, unsigned n, Texts& t) {
    x.i_stream_content = uint8_t(r.bits(4)), x.i_component_type = r.byte(), x.i_component_tag = r.byte();
    r.bytes(x.i_iso_639_code);
    x.i_text_length = int32_t(n);
    // An empty text is given as a null pointer, the same form that component_text_in_its_block
    // expects of a decoded record. The rows go to n = 249, which with six fixed bytes makes 255.
    x.p_text = n ? t.make(r, n) : nullptr;
}
static void fill(tabrix_stream_identifier_dr_t& x, Rand& r, unsigned, Texts&) { x.i_component_tag = r.byte(); }
static void fill(tabrix_ca_identifier_dr_t& x, Rand& r, unsigned n, Texts&) {
    // The count is n and the whole array is drawn. The largest count in the rows is 127, or 254
    // bytes at two bytes a system.
    x.i_number = uint8_t(n);
    for (auto& s : x.system) s.i_ca_system_id = uint16_t(r.bits(16));
}
static void fill(tabrix_content_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_contents_number = uint8_t(n);
    for (auto& c : x.content) c = {r.byte(), r.byte()};
}
static void fill(tabrix_parental_rating_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_ratings_number = uint8_t(n);
    // The code is drawn as a 24-bit number, the three bytes it takes in the payload. Eight more
    // bits would have no place to go.
    for (auto& c : x.rating) c = {r.bits(24), r.byte()};
}
static void fill(tabrix_teletext_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_pages_number = uint8_t(n);
    for (auto& p : x.page) {
        r.bytes(p.i_iso_639_code);
        // Type and magazine number share one byte, five bits above three, so together they may use
        // any value of that byte.
        p.i_teletext_type = uint8_t(r.bits(5)), p.i_teletext_magazine_number = uint8_t(r.bits(3));
        p.i_teletext_page_number = r.byte();
    }
}
static void fill(tabrix_local_time_offset_dr_t& x, Rand& r, unsigned n, Texts&) {
    // An entry is 13 bytes long: 3 for the country, 1 for region and polarity, 2 for the offset, 5
    // for the time and 2 for the next offset. The rows end at 19 entries, 247 bytes, as a
    // twentieth would need 260.
    x.i_local_time_offsets_number = uint8_t(n);
    for (auto& e : x.local_time_offset) {
        r.bytes(e.i_country_code);
        e.i_country_region_id = uint8_t(r.bits(6)), e.i_local_time_offset_polarity = uint8_t(r.bits(1));
        e.i_local_time_offset = uint16_t(r.bits(16));
        // The time has 40 bits, more than one draw is asked for here, so it is put together from 8
        // high and 32 low bits. The cast comes before the shift because a 32-bit value can't be
        // shifted by 32.
        e.i_time_of_change = uint64_t(r.bits(8)) << 32 | r.bits(32);
        e.i_next_time_offset = uint16_t(r.bits(16));
    }
}
static void fill(tabrix_subtitling_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_subtitles_number = uint8_t(n);
    for (auto& s : x.subtitle) {
        r.bytes(s.i_iso_639_code);
        s.i_subtitling_type = r.byte(), s.i_composition_page_id = uint16_t(r.bits(16));
        s.i_ancillary_page_id = uint16_t(r.bits(16));
    }
}

// A share of `room` bytes at random, the rest when last.
static uint8_t share(Rand& r, unsigned& room, bool last) {
    // A share that is not the last is at most a third of the room, so something is left for later
    // texts: with 251 bytes it is 0 to 83. The room is changed through the reference, and the next
    // call starts from the smaller value. One is added so that an empty room gives a share of 0
    // and no division by zero.
    const unsigned n = last ? room : r.next() % (room / 3 + 1);
    room -= n;
    return uint8_t(n);
}
// n names sharing what 255 bytes leave of their 4-byte headers.
static void fill(tabrix_multilingual_name_dr_t& x, Rand& r, unsigned n, Texts& t) {
    x.i_names_number = uint8_t(n);
    // The header is three bytes of language and one of length. At 63 names, the most in the rows,
    // 252 bytes are headers and 3 are left; 64 names would make the unsigned value wrap.
    unsigned room = 255 - 4 * n;
    for (unsigned i = 0; i < n; ++i) {
        r.bytes(x.name[i].i_iso_639_code);
        // The last name takes the rest only half of the time, so the payloads are sometimes
        // exactly 255 bytes long and otherwise shorter.
        x.name[i].i_name_length = share(r, room, i + 1 == n && r.bits(1));
        // An empty name gets a null pointer. In the comparison a null pointer and a length of 0
        // give the same empty text, so the length and the pointer can't contradict each other.
        x.name[i].p_name = x.name[i].i_name_length ? t.make(r, x.name[i].i_name_length) : nullptr;
    }
}
static void fill(tabrix_multilingual_service_name_dr_t& x, Rand& r, unsigned n, Texts& t) {
    x.i_names_number = uint8_t(n);
    // Here the header has 5 bytes, as each entry has two lengths. With 51 entries nothing is left
    // and the names are empty.
    unsigned room = 255 - 5 * n;
    for (unsigned i = 0; i < n; ++i) {
        auto& e = x.name[i];
        r.bytes(e.i_iso_639_code);
        // The provider name never asks for the whole rest, because the service name of the same
        // entry still follows. Only that second text of the last entry may use up the room.
        e.i_service_provider_name_length = share(r, room, false);
        e.i_service_name_length = share(r, room, i + 1 == n && r.bits(1));
        e.p_service_provider_name = e.i_service_provider_name_length ? t.make(r, e.i_service_provider_name_length) : nullptr;
        e.p_service_name = e.i_service_name_length ? t.make(r, e.i_service_name_length) : nullptr;
    }
}
static void fill(tabrix_multilingual_component_dr_t& x, Rand& r, unsigned n, Texts& t) {
    x.i_component_tag = r.byte(), x.i_texts_number = uint8_t(n);
    // One byte less than for the names, since the component tag comes first. For 63 texts the room
    // is 254 - 252 = 2 bytes.
    unsigned room = 254 - 4 * n;
    for (unsigned i = 0; i < n; ++i) {
        r.bytes(x.text[i].i_iso_639_code);
        x.text[i].i_text_length = share(r, room, i + 1 == n && r.bits(1));
        x.text[i].p_text = x.text[i].i_text_length ? t.make(r, x.text[i].i_text_length) : nullptr;
    }
}
static void fill(tabrix_service_move_dr_t& x, Rand& r, unsigned, Texts&) {
    x = {uint16_t(r.bits(16)), uint16_t(r.bits(16)), uint16_t(r.bits(16))};
}
static void fill(tabrix_short_smoothing_buffer_dr_t& x, Rand& r, unsigned n, Texts&) {
    // The two values share one byte, two bits above six. The reserved bytes follow it, up to 254
    // of them.
    x.i_sb_size = uint8_t(r.bits(2)), x.i_sb_leak_rate = uint8_t(r.bits(6)), x.i_reserved_length = uint8_t(n);
    r.bytes(x.i_reserved);
}
static void fill(tabrix_partial_ts_dr_t& x, Rand& r, unsigned, Texts&) {
    // The widths are those left by the reserved bits: each three-byte rate has two, and so has the
    // two-byte buffer size. The reserved bits are not part of the record and are checked by
    // as_generated in the row.
    x = {r.bits(22), r.bits(22), uint16_t(r.bits(14))};
}
// n bytes of selector and text together.
static void fill(tabrix_data_broadcast_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_data_broadcast_id = uint16_t(r.bits(16)), x.i_component_tag = r.byte();
    // The two lengths add up to n. Fixed parts take 8 bytes: the id, the tag, two length bytes and
    // the language, so n may be at most 247.
    x.i_selector_length = uint8_t(r.next() % (n + 1)), x.i_text_length = uint8_t(n - x.i_selector_length);
    r.bytes(x.i_selector), r.bytes(x.i_iso_639_code), r.bytes(x.i_text);
}
static void fill(tabrix_scrambling_dr_t& x, Rand& r, unsigned, Texts&) { x.i_scrambling_mode = r.byte(); }
static void fill(tabrix_ancillary_data_dr_t& x, Rand& r, unsigned, Texts&) { x.i_ancillary_data_identifier = r.byte(); }
static void fill(tabrix_adaptation_field_data_dr_t& x, Rand& r, unsigned, Texts&) {
    x.i_adaptation_field_data_identifier = r.byte();
}
template <class R>
void whole_payload_fill(R& x, Rand& r, unsigned n) {
    // The array is drawn whole, and n may be anything from 0 to 255, because these records have no
    // bytes of their own besides the payload.
    x.i_length = uint8_t(n), r.bytes(x.i_bytes);
}
static void fill(tabrix_transport_stream_dr_t& x, Rand& r, unsigned n, Texts&) { whole_payload_fill(x, r, n); }
static void fill(tabrix_dsng_dr_t& x, Rand& r, unsigned n, Texts&) { whole_payload_fill(x, r, n); }
static void fill(tabrix_service_identifier_dr_t& x, Rand& r, unsigned n, Texts&) { whole_payload_fill(x, r, n); }
static void fill(tabrix_related_content_dr_t& x, Rand& r, unsigned n, Texts&) { whole_payload_fill(x, r, n); }
// Random flags and fields, n bytes of additional info (as many as the
// fields leave).
static void fill(tabrix_ac3_dr_t& x, Rand& r, unsigned n, Texts&) {
    // Each flag is drawn by itself, and the fields below are drawn whether or not their flag is
    // set. A value without its flag must not appear in the payload, and the field list leaves it
    // out.
    x.b_component_type_flag = r.bits(1), x.b_bsid_flag = r.bits(1), x.b_mainid_flag = r.bits(1), x.b_asvc_flag = r.bits(1);
    x.i_reserved_flags = uint8_t(r.bits(4));
    x.i_component_type = r.byte(), x.i_bsid = r.byte(), x.i_mainid = r.byte(), x.i_asvc = r.byte();
    // A flag counts as 0 or 1 in the subtraction, which is the one byte its field takes. The flags
    // byte itself is the 255th. With the four flags set 250 bytes remain, so the row's n of 254 is
    // cut to 250.
    const unsigned room = 254u - x.b_component_type_flag - x.b_bsid_flag - x.b_mainid_flag - x.b_asvc_flag;
    x.i_additional_info_length = uint8_t(n < room ? n : room);
    r.bytes(x.i_additional_info);
}
static void fill(tabrix_eac3_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.b_component_type_flag = r.bits(1), x.b_bsid_flag = r.bits(1), x.b_mainid_flag = r.bits(1), x.b_asvc_flag = r.bits(1);
    x.b_mixinfoexists = r.bits(1), x.b_substream1_flag = r.bits(1), x.b_substream2_flag = r.bits(1);
    x.b_substream3_flag = r.bits(1);
    x.i_component_type = r.byte(), x.i_bsid = r.byte(), x.i_mainid = r.byte(), x.i_asvc = r.byte();
    x.i_substream1 = r.byte(), x.i_substream2 = r.byte(), x.i_substream3 = r.byte();
    // Seven flags bring a byte each, so the room goes down to 247. b_mixinfoexists is left out on
    // purpose of the sum: it has no field, and flags of 0x08 alone are a complete payload.
    const unsigned room = 254u - x.b_component_type_flag - x.b_bsid_flag - x.b_mainid_flag - x.b_asvc_flag -
                          x.b_substream1_flag - x.b_substream2_flag - x.b_substream3_flag;
    x.i_additional_info_length = uint8_t(n < room ? n : room);
    r.bytes(x.i_additional_info);
}
// n cells; the subcells share what the cells leave of 255 bytes and of the
// subcell array.
template <class R>
void cells_fill(R& x, Rand& r, unsigned n, size_t cell_size, size_t subcell_size) {
    x.i_cells_number = uint8_t(n);
    // Both limits count, the bytes and the array. One cell of 10 bytes leaves 245, room for 30
    // subcells of 8; 25 cells leave 5 bytes and no subcell. The product n * cell_size must not
    // exceed 255, or the unsigned subtraction would wrap.
    size_t room = std::min((255 - n * cell_size) / subcell_size, std::size(x.subcell));
    for (unsigned i = 0; i < n; ++i) {
        // A cell that is not the last takes at most half of the subcells left, the last one takes
        // the rest. The sum of the counts is then exactly the starting room, which keeps cells and
        // subcell array in step.
        const size_t k = i + 1 == n ? room : r.next() % (room / 2 + 1);
        x.cell[i].i_subcells_number = uint8_t(k);
        room -= k;
    }
}
static void fill(tabrix_cell_list_dr_t& x, Rand& r, unsigned n, Texts&) {
    // The last member, the subcell count, is set to 0 here and given its value by cells_fill. That
    // call must stay behind this loop, which would otherwise wipe out the counts.
    for (auto& c : x.cell)
        c = {uint16_t(r.bits(16)), uint16_t(r.bits(16)), uint16_t(r.bits(16)), uint16_t(r.bits(12)), uint16_t(r.bits(12)), 0};
    for (auto& s : x.subcell)
        s = {r.byte(), uint16_t(r.bits(16)), uint16_t(r.bits(16)), uint16_t(r.bits(12)), uint16_t(r.bits(12))};
    // Sizes in the payload: a cell has 2 bytes of id, 4 of position, 3 for two 12-bit extents and
    // 1 for the loop length, 10 in all; a subcell has 1 + 4 + 3 = 8.
    cells_fill(x, r, n, 10, 8);
}
static void fill(tabrix_cell_frequency_link_dr_t& x, Rand& r, unsigned n, Texts&) {
    for (auto& c : x.cell) c = {uint16_t(r.bits(16)), r.bits(32), 0};
    for (auto& s : x.subcell) s = {r.byte(), r.bits(32)};
    // A cell has 2 bytes of id, 4 of frequency and 1 for the loop length, a subcell 1 of id and 4
    // of frequency. As above, the counts must be set after the arrays are drawn.
    cells_fill(x, r, n, 7, 5);
}
// n announcements, as many with a reference as 253 bytes leave room for.
static void fill(tabrix_announcement_support_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_announcement_support_indicator = uint16_t(r.bits(16)), x.i_announcements_number = uint8_t(n);
    // The indicator takes 2 of 255 bytes and each announcement 1, the rest can go to references of
    // 7 bytes. For 30 announcements 223 bytes are left, enough for a reference in each; for 253
    // nothing is left.
    unsigned room = 253 - n;
    for (unsigned i = 0; i < n; ++i) {
        auto& a = x.announcement[i];
        a = {uint8_t(r.bits(4)), uint8_t(r.bits(3)), uint16_t(r.bits(16)), uint16_t(r.bits(16)), uint16_t(r.bits(16)), r.byte()};
        // An announcement without a reference has used up only the byte already counted. Its
        // random ids stay in the record but are neither written nor compared.
        if (!announcement_has_reference(a.i_reference_type)) continue;
        if (room >= 7)
            room -= 7;
        else
            a.i_reference_type = uint8_t(a.i_reference_type + 3);  // 4 to 6: none
    }
}
static void fill(tabrix_application_signalling_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_entries_number = uint8_t(n);
    // 15 bits of application type and 5 of version number, because the bits above them are
    // reserved. The generator writes those as ones.
    for (auto& e : x.entry) e = {uint16_t(r.bits(15)), uint8_t(r.bits(5))};
}
static void fill(tabrix_service_availability_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.b_availability_flag = r.bits(1), x.i_cells_number = uint8_t(n);
    for (auto& c : x.i_cell_id) c = uint16_t(r.bits(16));
}
static void fill(tabrix_tva_id_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_ids_number = uint8_t(n);
    for (auto& e : x.id) e = {uint16_t(r.bits(16)), uint8_t(r.bits(3))};
}
static void fill(tabrix_time_slice_fec_id_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.b_time_slicing = r.bits(1), x.i_mpe_fec = uint8_t(r.bits(2)), x.i_frame_size = uint8_t(r.bits(3));
    // Two halves of one byte, four bits each. In the first byte the flag, i_mpe_fec and
    // i_frame_size take 1, 2 and 3 bits, and two reserved bits lie between the last two.
    x.i_max_burst_duration = r.byte(), x.i_max_average_rate = uint8_t(r.bits(4)), x.i_time_slice_fec_id = uint8_t(r.bits(4));
    x.i_id_selector_length = uint8_t(n), r.bytes(x.i_id_selector);
}
static void fill(tabrix_ecm_repetition_rate_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_ca_system_id = uint16_t(r.bits(16)), x.i_ecm_repetition_rate = uint16_t(r.bits(16));
    x.i_private_data_length = uint8_t(n), r.bytes(x.i_private_data);
}
static void fill(tabrix_s2_deliv_sys_dr_t& x, Rand& r, unsigned, Texts&) {
    x.b_scrambling_sequence_selector = r.bits(1), x.b_multiple_input_stream_flag = r.bits(1);
    x.b_backwards_compatibility_indicator = r.bits(1), x.b_not_timeslice_flag = r.bits(1);
    // The index has 18 bits, so it takes three bytes with six reserved bits in front. The three
    // optional values are drawn without regard to their flags, which the field list takes into
    // account.
    x.i_ts_gs_mode = uint8_t(r.bits(2)), x.i_scrambling_sequence_index = r.bits(18);
    x.i_input_stream_identifier = r.byte(), x.i_timeslice_number = r.byte();
}
static void fill(tabrix_dts_dr_t& x, Rand& r, unsigned n, Texts&) {
    // The widths add up to the five fixed bytes: 4 + 6 + 7 + 14 + 6 + 1 + 2 = 40 bits. No bit is
    // reserved, which is why the row needs no as_generated.
    x.i_sample_rate_code = uint8_t(r.bits(4)), x.i_bit_rate_code = uint8_t(r.bits(6)), x.i_nblks = uint8_t(r.bits(7));
    x.i_fsize = uint16_t(r.bits(14)), x.i_surround_mode = uint8_t(r.bits(6)), x.b_lfe_flag = r.bits(1);
    x.i_extended_surround_flag = uint8_t(r.bits(2)), x.i_additional_info_length = uint8_t(n);
    r.bytes(x.i_additional_info);
}
static void fill(tabrix_xait_location_dr_t& x, Rand& r, unsigned, Texts&) {
    // The last two values share the fifth byte, five bits of version above three of policy.
    x = {uint16_t(r.bits(16)), uint16_t(r.bits(16)), uint8_t(r.bits(5)), uint8_t(r.bits(3))};
}
static void fill(tabrix_fta_content_management_dr_t& x, Rand& r, unsigned, Texts&) {
    x = {r.bits(1) != 0, r.bits(1) != 0, uint8_t(r.bits(2)), r.bits(1) != 0};
}

// ------------------------------------------------------------ what decoded records hold

namespace {

// A decoded component's text lies right behind the record, in its block.
testing::AssertionResult component_text_in_its_block(const tabrix_component_dr_t& x, size_t) {
    // The address is taken from x itself, so the record must be the one the decoder returned; a
    // copy would have another tail. A text has to start exactly at the first byte behind the
    // record, and an empty text must have no pointer at all.
    const uint8_t* tail = reinterpret_cast<const uint8_t*>(&x) + sizeof x;
    if (x.i_text_length == 0 ? x.p_text != nullptr : x.p_text != tail)
        return testing::AssertionFailure() << "p_text outside the record";
    return testing::AssertionSuccess();
}

// The items and text of a decoded extended event lie in its own buffer.
testing::AssertionResult extended_event_in_its_buffer(const tabrix_extended_event_dr_t& x, size_t) {
    // A text of n bytes from p is inside when it starts at or behind the buffer's first byte and
    // ends no later than its end. Texts of length 0 are held to this as well, so here an empty
    // text must still have a pointer into the buffer, unlike in the component record.
    auto inside = [&](const uint8_t* p, size_t n) { return p >= x.i_buffer && p + n <= x.i_buffer + sizeof x.i_buffer; };
    for (int i = 0; i < x.i_entry_count; ++i)
        if (!inside(x.p_item_description[i], x.i_item_description_length[i]) || !inside(x.p_item[i], x.i_item_length[i]))
            return testing::AssertionFailure() << "item " << i << " outside the buffer";
    // Checked apart from the items, since the text has a pointer even when there are no items.
    if (!inside(x.p_text, size_t(x.i_text_length))) return testing::AssertionFailure() << "p_text outside the buffer";
    return testing::AssertionSuccess();
}

// Makes a test result with a message from a plain condition. The shift binds tighter than the
// conditional, so the message is attached to the failure only.
testing::AssertionResult check(bool ok, const char* what) {
    return ok ? testing::AssertionSuccess() : testing::AssertionFailure() << what;
}

// ------------------------------------------------------------ records of random bytes

// Booleans read as bytes, kept to 0 and 1.
template <class B>
void as_bool(B& b) {
    // The byte is read as a number because a bool whose byte is neither 0 nor 1 has no defined
    // value. The lowest bit decides: 0x37 becomes true and 0xfe false. The write then stores a
    // proper bool.
    b = (reinterpret_cast<uint8_t&>(b) & 1) != 0;
}
// The common target for pointers of random records, as random bytes make no usable address. A text
// whose length is one byte, at most 255, stays within it.
uint8_t any_text[256];

void any_vbi(tabrix_vbi_dr_t& x, Rand&, int round) {
    // A boolean stands in each line of each service, so the whole nested array is gone through,
    // and not just the counted part.
    for (auto& s : x.service)
        for (auto& l : s.line) as_bool(l.b_field_parity);
    // A random count is mostly too high for a payload of 255 bytes. On odd rounds it is brought
    // down to 0 to 3 so that some records can be written; even rounds keep it as drawn and test
    // the refusal side too.
    if (round % 2) x.i_services_number = uint8_t(x.i_services_number % 4);
}
void any_country_availability(tabrix_country_availability_dr_t& x, Rand&, int) { as_bool(x.b_country_availability); }
void any_linkage(tabrix_linkage_dr_t& x, Rand&, int) {
    // The two flags are the only members that need repair here. Types, ids and the private data
    // length are numbers, for which any bytes are a value.
    as_bool(x.b_target_listed);
    as_bool(x.b_event_simulcast);
}
void any_extended_event(tabrix_extended_event_dr_t& x, Rand& r, int round) {
    // Each of the 126 pairs gets a usable pointer, since the count may still be any value on even
    // rounds and a pointer left as random bytes must not be followed.
    for (int i = 0; i < 126; ++i) x.p_item_description[i] = x.p_item[i] = any_text;
    x.p_text = any_text;
    // Small values on odd rounds, up to 7 items and a text of up to 63 bytes. The item lengths
    // stay random, so such a record may or may not fit in a descriptor.
    if (round % 2) x.i_entry_count = int32_t(r.bits(3)), x.i_text_length = int32_t(r.bits(6));
}
void any_component(tabrix_component_dr_t& x, Rand& r, int round) {
    // One round in three has no text pointer while the length can still be above zero, a
    // combination that a filler never makes.
    x.p_text = round % 3 ? any_text : nullptr;
    // Nine bits give 0 to 511, which covers both sides of the longest text a descriptor can carry,
    // 249 bytes.
    if (round % 2) x.i_text_length = int32_t(r.bits(9));
}
// For records without pointers and booleans, where any bytes make a usable record and nothing has
// to be repaired.
template <class R>
void any_flat(R&, Rand&, int) {}

// ------------------------------------------------------------ payloads

// The frequency list of 63 plain frequencies (terrestrial coding).
Bytes sixty_three_frequencies() {
    // The two low bits of 0xfc are 0, so the coding type is 0 and the reserved bits are ones. Type
    // 0 has its frequencies read as plain numbers, which the row for the undefined type shows as
    // well.
    Bytes body{0xfc};
    for (uint32_t i = 0; i < 63; ++i)
        for (int s = 24; s >= 0; s -= 8) body.push_back(uint8_t((0x01020304u * (i + 1)) >> s));
    return body;
}
// Builds an entry with the CRID in place: six bits of type, two of location, which stay 0, then
// the length and the text. crid(1, "abc") is 04 03 61 62 63. The type may be at most 0x3f, or the
// shift would push bits out of the byte.
Bytes crid(uint8_t type, const std::string& text) {
    Bytes b(2 + text.size());
    b[0] = uint8_t(type << 2);
    b[1] = uint8_t(text.size());
    std::copy(text.begin(), text.end(), b.begin() + 2);
    return b;
}
// The shorter form of an entry, with location 1 in the two low bits and the reference in two
// bytes, high byte first. crid_ref(2, 0x1234) is 09 12 34.
Bytes crid_ref(uint8_t type, uint16_t ref) { return {uint8_t(type << 2 | 1), uint8_t(ref >> 8), uint8_t(ref)}; }
// The counterpart of crid on the record side. It copies the text without a zero, so the array must
// already be zero behind it for the text to end where it should; the text must also be shorter
// than the array.
void set_crid(tabrix_crid_entry_t& e, uint8_t type, const std::string& text) {
    e.i_crid_type = type, e.i_crid_location = 0;
    std::memcpy(e.i_crid_bytes, text.data(), text.size());
}
// The counterpart of crid_ref. A row gives the same type and reference to both, and the two must
// be changed together.
void set_ref(tabrix_crid_entry_t& e, uint8_t type, uint16_t ref) {
    e.i_crid_type = type, e.i_crid_location = 1, e.i_crid_ref = ref;
}
// With their two header bytes these make entries of 82 and 92 bytes. The second one starts before
// byte 85 of the payload and ends far behind it, which is the case its row is about.
const std::string long_a(80, 'a'), long_b(90, 'b');
// 85 entries of 3 bytes fill a payload of 255. The type is taken modulo 64 to stay in its six
// bits, and the largest reference, 84 * 771 = 64764, still fits in 16 bits.
Bytes eighty_five_references() {
    Bytes body;
    for (unsigned i = 0; i < 85; ++i) body = cat({body, crid_ref(uint8_t(i % 64), uint16_t(i * 771))});
    return body;
}
// An empty CRID is the shortest entry, 2 bytes, so 127 of them make 254 bytes and no payload can
// hold more entries than that.
Bytes one_hundred_twenty_seven_crids() {
    Bytes body;
    for (unsigned i = 0; i < 127; ++i) body = cat({body, crid(uint8_t(i % 64), "")});
    return body;
}
// The AAC records keep a pointer into these bytes, so they have to live as long as the records do,
// and a local variable in a row's setter would not. The longest record uses 253 of them.
const Bytes aac_info = noise(7, 255);

// Linkage records share their ids and two private bytes.
void linkage_common(tabrix_linkage_dr_t& x) {
    x.i_transport_stream_id = 1, x.i_original_network_id = 2, x.i_service_id = 3;
    x.i_private_data_length = 2, x.i_private_data[0] = 0xaa, x.i_private_data[1] = 0xbb;
}
// The argument starts with the linkage type, byte 6 of the payload, and goes on with whatever that
// type adds. The private bytes come last, so a decoder that takes the wrong size for the middle
// part finds other bytes there.
Bytes linkage_payload(const Bytes& specific) { return cat({{0x00, 0x01, 0x00, 0x02, 0x00, 0x03}, specific, {0xaa, 0xbb}}); }
// The six bytes before the linkage type, for the rule rows. These build their payloads without
// private data, so that the length ends exactly where the row says.
const Bytes linkage_ids = {0, 1, 0, 2, 0, 3};

// ------------------------------------------------------------ the later DVB descriptors

// The reserved bits of mask set in every entry of mask.size() bytes from
// byte `from` on, as the generator writes them.
std::function<Bytes(Bytes)> reserved_in_entries(size_t from, Bytes mask) {
    // The lambda keeps copies of both arguments, as the mask passed in a row is a temporary that
    // is gone when the function is called later.
    return [from, mask](Bytes b) {
        // The mask repeats from byte `from` on. With {0x80, 0x00, 0xe0} from byte 0, the payload
        // 00 01 01 becomes 80 01 e1, which is what the generator writes for that record. The mask
        // must not be empty, since its size is the divisor.
        for (size_t i = from; i < b.size(); ++i) b[i] |= mask[(i - from) % mask.size()];
        return b;
    };
}
// The reserved bit of each announcement set.
Bytes announcements_as_generated(Bytes b) {
    // Starts behind the two indicator bytes and steps from one announcement to the next, by 8
    // bytes with a reference and by 1 without. The step is read after the bit is set, which does
    // no harm because the type uses only the three bits below. For 00 01 75 the last byte becomes
    // 7d.
    for (size_t i = 2; i < b.size(); i += announcement_has_reference(b[i] & 7u) ? 8 : 1) b[i] |= 0x08;
    return b;
}
// The two reserved bits of the flags byte, and the six before a scrambling
// sequence index.
Bytes s2_as_generated(Bytes b) {
    // The flags byte is touched next, so an empty payload goes back unchanged.
    if (b.empty()) return b;
    b[0] |= 0x0c;
    // The scrambling sequence index follows the flags only when bit 0x80 is set, and its first
    // byte has 2 bits of value under 6 reserved ones. The size is tested because the byte may be
    // missing in a payload that was cut short.
    if (b[0] & 0x80 && b.size() > 1) b[1] |= 0xfc;
    return b;
}

// Each text of a decoded multilingual record lies in its own block, behind
// the record, and only an empty text has no pointer.
testing::AssertionResult text_in_tail(const void* record, size_t size, size_t length, const uint8_t* p, size_t n) {
    // Several texts share the space behind the record, so a text may start anywhere in it, where
    // the component record allows one place only. The end is limited by `length` bytes behind the
    // record, and an empty text must have a null pointer.
    const uint8_t* tail = static_cast<const uint8_t*>(record) + size;
    if (n == 0 ? p != nullptr : (p < tail || p + n > tail + length))
        return testing::AssertionFailure() << "a text outside the record's block";
    return testing::AssertionSuccess();
}
testing::AssertionResult names_in_tail(const tabrix_multilingual_name_dr_t& x, size_t length) {
    // The count is limited by the array as well, so a wrong count makes no read outside it. The
    // first text that fails ends the loop and its message is passed on.
    for (unsigned i = 0; i < x.i_names_number && i < std::size(x.name); ++i)
        if (auto r = text_in_tail(&x, sizeof x, length, x.name[i].p_name, x.name[i].i_name_length); !r) return r;
    return testing::AssertionSuccess();
}
testing::AssertionResult service_names_in_tail(const tabrix_multilingual_service_name_dr_t& x, size_t length) {
    for (unsigned i = 0; i < x.i_names_number && i < std::size(x.name); ++i) {
        const auto& e = x.name[i];
        // The provider name is checked before the service name. Both are measured against the same
        // tail, as an entry's two texts lie in one block with the others.
        if (auto r = text_in_tail(&x, sizeof x, length, e.p_service_provider_name, e.i_service_provider_name_length); !r)
            return r;
        if (auto r = text_in_tail(&x, sizeof x, length, e.p_service_name, e.i_service_name_length); !r) return r;
    }
    return testing::AssertionSuccess();
}
testing::AssertionResult component_texts_in_tail(const tabrix_multilingual_component_dr_t& x, size_t length) {
    // The tag byte is part of `length` but not of a text, so the limit is a little wider than the
    // texts need.
    for (unsigned i = 0; i < x.i_texts_number && i < std::size(x.text); ++i)
        if (auto r = text_in_tail(&x, sizeof x, length, x.text[i].p_text, x.text[i].i_text_length); !r) return r;
    return testing::AssertionSuccess();
}

// Random multilingual records: texts at a buffer of 256 bytes (or none),
// counts kept small every other round so that the lengths fit.
void any_names(tabrix_multilingual_name_dr_t& x, Rand& r, int round) {
    // One entry in eight loses its pointer, whatever its length says. The whole array is treated,
    // because the count may still be any value on even rounds.
    for (auto& e : x.name) e.p_name = r.bits(3) ? any_text : nullptr;
    if (round % 2) x.i_names_number = uint8_t(r.bits(3));
    // One round in four also limits the lengths to 31. Together with a count of at most 7 this
    // gives no more than 7 * (4 + 31) = 245 bytes, so these records do fit in a descriptor.
    for (auto& e : x.name)
        if (round % 4 == 1) e.i_name_length = uint8_t(r.bits(5));
}
void any_service_names(tabrix_multilingual_service_name_dr_t& x, Rand& r, int round) {
    // The two pointers of an entry are drawn apart, so an entry may have one text and lack the
    // other.
    for (auto& e : x.name) {
        e.p_service_provider_name = r.bits(3) ? any_text : nullptr;
        e.p_service_name = r.bits(3) ? any_text : nullptr;
        // Even short lengths don't always fit here: 7 entries of 5 + 31 + 31 bytes would be 469.
        // The records of these rounds fall on both sides of the limit.
        if (round % 4 == 1) e.i_service_provider_name_length = uint8_t(r.bits(5)), e.i_service_name_length = uint8_t(r.bits(5));
    }
    if (round % 2) x.i_names_number = uint8_t(r.bits(3));
}
void any_component_texts(tabrix_multilingual_component_dr_t& x, Rand& r, int round) {
    for (auto& e : x.text) {
        e.p_text = r.bits(3) ? any_text : nullptr;
        // With a count of at most 7, the tag and the texts need no more than 1 + 7 * 35 = 246
        // bytes, so records of these rounds fit.
        if (round % 4 == 1) e.i_text_length = uint8_t(r.bits(5));
    }
    if (round % 2) x.i_texts_number = uint8_t(r.bits(3));
}
void any_ac3(tabrix_ac3_dr_t& x, Rand&, int) {
    // Only the flags are repaired. The fields, the reserved bits and the length of the additional
    // info stay random.
    as_bool(x.b_component_type_flag), as_bool(x.b_bsid_flag), as_bool(x.b_mainid_flag), as_bool(x.b_asvc_flag);
}
void any_eac3(tabrix_eac3_dr_t& x, Rand&, int) {
    as_bool(x.b_component_type_flag), as_bool(x.b_bsid_flag), as_bool(x.b_mainid_flag), as_bool(x.b_asvc_flag);
    as_bool(x.b_mixinfoexists), as_bool(x.b_substream1_flag), as_bool(x.b_substream2_flag), as_bool(x.b_substream3_flag);
}
// Cells of few subcells every other round, so that some fit.
template <class R>
void any_cells(R& x, Rand& r, int round) {
    // On odd rounds there are up to 7 cells of up to 3 subcells. For the cell list that is 70 + 21
    // * 8 = 238 bytes at most, for the frequency link 49 + 21 * 5 = 154, so both fit.
    if (round % 2 == 0) return;
    x.i_cells_number = uint8_t(r.bits(3));
    for (auto& c : x.cell) c.i_subcells_number = uint8_t(r.bits(2));
}
void any_availability(tabrix_service_availability_dr_t& x, Rand&, int) { as_bool(x.b_availability_flag); }
void any_time_slice(tabrix_time_slice_fec_id_dr_t& x, Rand&, int) { as_bool(x.b_time_slicing); }
void any_s2(tabrix_s2_deliv_sys_dr_t& x, Rand&, int) {
    // The four flags decide which optional bytes are written, so they must be proper booleans
    // before the generator sees them. The index keeps its random bits, also those above its 18.
    as_bool(x.b_scrambling_sequence_selector), as_bool(x.b_multiple_input_stream_flag);
    as_bool(x.b_backwards_compatibility_indicator), as_bool(x.b_not_timeslice_flag);
}
void any_dts(tabrix_dts_dr_t& x, Rand&, int) { as_bool(x.b_lfe_flag); }
void any_fta(tabrix_fta_content_management_dr_t& x, Rand&, int) {
    as_bool(x.b_user_defined), as_bool(x.b_do_not_scramble), as_bool(x.b_do_not_apply_revocation);
}

// Texts the wire rows point at.
uint8_t text_net[] = {'N', 'e', 't'}, text_bq[] = {'B', 'q'}, text_pr[] = {'P', 'r'}, text_svc[] = {'S', 'v', 'c'},
        text_audio[] = {'A', 'u', 'd', 'i', 'o'};

}  // namespace

// ------------------------------------------------------------ the rows

std::vector<Codec> dvb_codecs() {
    using L = tabrix_linkage_dr_t;
    // One entry per decoder. A wire row pairs a record, made by its lambda, with the payload that
    // belongs to it; Way::decode or Way::generate limits it to one direction when the payload is
    // not what the generator writes, or not what the decoder starts from. Record rows named
    // "random" have no setter and list the counts for the filler. A rule row gives a payload and
    // whether it is accepted. Designated initializers must keep the order in which the members are
    // declared.
    return {
        codec<tabrix_DecodeNetworkNameDr>({
            .accepts = zeros_by_length(any_length()),
            .valid = Bytes(11, 0),
            .any_record = any_flat,
            .captured = 1,
            .wire = {{"name with a table selector", [](auto& x) { x.i_name_length = 10, put(x.i_name_byte, "Network 1\x05"); },
                      text("Network 1\x05")},
                     {"empty", [](auto&) {}, {}}},
            .records = {{"random", nullptr, {0, 1, 9, 17, 255}, 20}},
        }),
        codec<tabrix_DecodeServiceListDr>({
            .accepts = zeros_by_length(multiple_of(3, 3, 255)),
            .valid = Bytes(12, 0),
            .any_record = any_flat,
            .captured = 1,
            .wire = {{"two services",
                      [](auto& x) { x.i_service_count = 2, x.service[0] = {0x0001, 0x01}, x.service[1] = {0x1234, 0x19}; },
                      {0x00, 0x01, 0x01, 0x12, 0x34, 0x19}}},
            .records = {{"random", nullptr, {1, 2, 30, 63, 64, 85}, 20}},
        }),
        codec<tabrix_DecodeStuffingDr>({
            .accepts = zeros_by_length(any_length()),
            .valid = Bytes(11, 0),
            .any_record = any_flat,
            .wire = {{"two bytes", [](auto& x) { x.i_stuffing_length = 2, x.i_stuffing_byte[0] = x.i_stuffing_byte[1] = 0xff; },
                      {0xff, 0xff}},
                     {"empty", [](auto&) {}, {}}},
            .records = {{"random", nullptr, {0, 1, 17, 255}, 20}},
        }),
        codec<tabrix_DecodeSatDelivSysDr>({
            .accepts = zeros_by_length(at_least(11)),
            .valid = Bytes(11, 0),
            .any_record = any_flat,
            .captured = 1,
            .wire = {{"DVB-S2 at 19.2 E",
                      [](auto& x) {
                          // Byte 6 packs five fields: 0xb6 is 1 01 10 1 10, for flag 1,
                          // polarization 1, roll-off 2, system 1 and type 2. The last four bytes,
                          // 02 75 00 03, hold the symbol rate 0x0275000 in 28 bits and i_fec_inner
                          // 3 in the low four.
                          x = {.i_frequency = 0x01174980, .i_orbital_position = 0x0130, .i_west_east_flag = 1,
                               .i_polarization = 1, .i_roll_off = 2, .i_modulation_system = 1, .i_modulation_type = 2,
                               .i_symbol_rate = 0x0275000, .i_fec_inner = 3};
                      },
                      {0x01, 0x17, 0x49, 0x80, 0x01, 0x30, 0xb6, 0x02, 0x75, 0x00, 0x03}}},
            .records = {{"random", nullptr, {0}, 20}},
        }),
        codec<tabrix_DecodeCableDelivSysDr>({
            .accepts = zeros_by_length(at_least(11)),
            .valid = Bytes(11, 0),
            .any_record = any_flat,
            .captured = 1,
            // The 12 reserved bits go out as ones.
            .wire = {{"reserved bits as ones",
                      [](auto& x) {
                          // The reserved bits fill 0xff and the upper half of 0xf2, whose lower
                          // half is i_fec_outer 2. After the modulation, 00 68 75 05 is the symbol
                          // rate 0x0068750 followed by i_fec_inner 5.
                          x = {.i_frequency = 0x03460000, .i_modulation = 3, .i_symbol_rate = 0x0068750, .i_fec_inner = 5,
                               .i_fec_outer = 2};
                      },
                      {0x03, 0x46, 0x00, 0x00, 0xff, 0xf2, 0x03, 0x00, 0x68, 0x75, 0x05}}},
            .records = {{"random", nullptr, {0}, 20}},
        }),
        codec<tabrix_DecodeVBIDataDr>({
            .accepts = zeros_by_length(multiple_of(2, 0, 255)),  // services of id 0 without lines, two bytes each
            .valid = Bytes(12, 0),
            .any_record = any_vbi,
            .captured = 1,
            .wire = {// A teletext service of two lines, then a service of another id
                     // whose byte is reserved: its line is not kept, and goes out as 0xff.
                     {"teletext lines, then a reserved byte",
                      [](auto& x) {
                          x.i_services_number = 2;
                          x.service[0].i_data_service_id = 1, x.service[0].i_lines = 2;
                          // A line's byte is two reserved ones, the parity and five bits of
                          // offset: {true, 7} is 11 1 00111 or 0xe7, and {false, 21} is 11 0 10101
                          // or 0xd5.
                          x.service[0].line[0] = {true, 7}, x.service[0].line[1] = {false, 21};
                          // The line count of this service is kept although the line is not, so
                          // the generator still knows to write one byte for it.
                          x.service[1].i_data_service_id = 0xff, x.service[1].i_lines = 1;
                      },
                      {0x01, 0x02, 0xe7, 0xd5, 0xff, 0x01, 0xff}},
                     // A line of data_service_id 8 is not kept: the generator writes 0xff.
                     {"line of service 8 not kept",
                      [](auto& x) { x.i_services_number = 1, x.service[0].i_data_service_id = 8, x.service[0].i_lines = 1; },
                      {0x08, 0x01, 0x3f}, Way::decode},
                     {"line of service 8 written as 0xff",
                      [](auto& x) { x.i_services_number = 1, x.service[0].i_data_service_id = 8, x.service[0].i_lines = 1; },
                      {0x08, 0x01, 0xff}},
                     {"empty", [](auto&) {}, {}}},
            .records = {{"random", nullptr, {0, 1, 2, 3, 40, 85, 127}, 20}},
            .rules = {{"service past the end", {0x01, 0x03, 0xff, 0xff}, false},
                      {"one byte left", {0x01, 0x01, 0xff, 0x02}, false}},
        }),
        codec<tabrix_DecodeBouquetNameDr>({
            .accepts = zeros_by_length(any_length()),
            .valid = Bytes(11, 0),
            .any_record = any_flat,
            .captured = 1,
            .wire = {{"name with a table selector", [](auto& x) { x.i_name_length = 3, put(x.i_name_byte, "\x15" "Bq"); },
                      text("\x15" "Bq")},
                     {"empty", [](auto&) {}, {}}},
            .records = {{"random", nullptr, {0, 1, 9, 17, 255}, 20}},
        }),
        codec<tabrix_DecodeServiceDr>({
            .accepts = zeros_by_length(at_least(3)),
            .may_refuse = true,  // names together above 252 bytes
            .valid = Bytes(11, 0),
            .any_record = any_flat,
            .captured = 1,
            .wire =
                {
                    {"provider and name",
                     [](auto& x) {
                         // The provider's length stands before its bytes, and the service name's
                         // length only after them, so the decoder must step over the provider name
                         // to find it.
                         x.i_service_type = 0x01, x.i_service_provider_name_length = 3, put(x.i_service_provider_name, "ABC");
                         x.i_service_name_length = 2, put(x.i_service_name, "XY");
                     },
                     cat({{0x01, 0x03}, text("ABC"), {0x02}, text("XY")})},
                    {"no names", [](auto& x) { x.i_service_type = 0x19; }, {0x19, 0x00, 0x00}},
                    // A name that runs past the payload keeps its length with zero bytes.
                    {"provider past the end",
                     [](auto& x) { x.i_service_type = 0x01, x.i_service_provider_name_length = 5; },
                     {0x01, 0x05, 'A', 'B'}, Way::decode},
                    {"no service name length",
                     [](auto& x) { x.i_service_type = 0x01, x.i_service_provider_name_length = 1, put(x.i_service_provider_name, "A"); },
                     {0x01, 0x01, 'A'}, Way::decode},
                    {"service name past the end",
                     [](auto& x) {
                         x.i_service_type = 0x01, x.i_service_provider_name_length = 1, put(x.i_service_provider_name, "A");
                         // One byte of the four is there, the X, but it is not expected in the
                         // record: the name array is left as it was, and only the length is set.
                         x.i_service_name_length = 4;
                     },
                     {0x01, 0x01, 'A', 0x04, 'X'}, Way::decode},
                    // Longer than the record holds: 252 bytes are kept, and the
                    // service name would follow the whole provider name.
                    {"provider of 253 filling the payload",
                     [](auto& x) {
                         // The provider name takes the rest of the payload, 2 + 253 = 255 bytes.
                         // The record keeps 252 of them and sets its length to match, not to the
                         // 253 that was sent. No byte is left for a service name length, which
                         // stays 0.
                         x.i_service_type = 0x01, x.i_service_provider_name_length = 252;
                         std::memset(x.i_service_provider_name, 'p', 252);
                     },
                     cat({{0x01, 0xfd}, Bytes(253, 'p')}), Way::decode},
                    {"provider of 255 past the end",
                     [](auto& x) { x.i_service_type = 0x01, x.i_service_provider_name_length = 252; },
                     cat({{0x01, 0xff}, Bytes(253, 'p')}), Way::decode},
                },
            .records = {{"random", nullptr, {0, 1, 30, 100, 252}, 20}},  // both names together
        }),
        codec<tabrix_DecodeCountryAvailability>({
            .accepts = zeros_by_length([](size_t l) { return l % 3 == 1; }),
            // The reserved bits of byte 0 go out as 0; broadcasters set them.
            .as_generated =
                [](Bytes b) {
                    // This helper clears the reserved bits where those of the later descriptors
                    // set them. Only the top bit, the availability flag, is left: 0x7f becomes
                    // 0x00.
                    if (!b.empty()) b[0] &= 0x80;
                    return b;
                },
            .valid = Bytes(40, 0),
            .any_record = any_country_availability,
            .captured = 1,
            .wire = {{"two countries",
                      [](auto& x) { x.b_country_availability = true, x.i_code_count = 2, put(x.code[0], "FRA"), put(x.code[1], "DEU"); },
                      cat({{0x80}, text("FRADEU")})},
                     {"none", [](auto&) {}, {0x00}},
                     // A decoder ignores the reserved bits.
                     {"reserved bits set", [](auto&) {}, {0x7f}, Way::decode}},
            .records = {{"random", nullptr, {0, 1, 40, 83, 84}, 20}},
        }),
        codec<tabrix_DecodeLinkageDr>({
            .accepts = zeros_by_length(at_least(7)),  // an ordinary linkage type
            .valid = Bytes(11, 0),
            .any_record = any_linkage,
            .captured = 1,
            .wire =
                {
                    {"ordinary", [](L& x) { linkage_common(x), x.i_linkage_type = 0x04; }, linkage_payload({0x04})},
                    {"hand-over 1, origin 0",
                     [](L& x) {
                         // The byte after the type is 0x1e: hand-over type 1 in the upper half,
                         // three reserved ones, origin type 0 in the lowest bit. This is the
                         // fullest shape, with the network id first and the initial service id
                         // behind it.
                         linkage_common(x), x.i_linkage_type = 0x08, x.i_handover_type = 1, x.i_origin_type = 0;
                         x.i_network_id = 0x1234, x.i_initial_service_id = 0x5678;
                     },
                     linkage_payload({0x08, 0x1e, 0x12, 0x34, 0x56, 0x78})},
                    {"hand-over 4, origin 0",
                     [](L& x) {
                         // Hand-over type 4 is outside 1 to 3, so there is no network id, and the
                         // two bytes after 0x4e are already the initial service id.
                         linkage_common(x), x.i_linkage_type = 0x08, x.i_handover_type = 4, x.i_initial_service_id = 0x5678;
                     },
                     linkage_payload({0x08, 0x4e, 0x56, 0x78})},
                    {"hand-over 3, origin 1",
                     [](L& x) {
                         // The reverse case: type 3 brings a network id, and origin type 1, the
                         // low bit of 0x3f, means no initial service id. The private data follows
                         // right after the network id.
                         linkage_common(x), x.i_linkage_type = 0x08, x.i_handover_type = 3, x.i_origin_type = 1;
                         x.i_network_id = 0x1234;
                     },
                     linkage_payload({0x08, 0x3f, 0x12, 0x34})},
                    {"hand-over 0, origin 1",
                     [](L& x) { linkage_common(x), x.i_linkage_type = 0x08, x.i_origin_type = 1; },
                     linkage_payload({0x08, 0x0f})},
                    {"event, listed",
                     [](L& x) {
                         // The flags are the top two bits of the byte after the event id, the
                         // other six are reserved ones. Listed alone is 10 111111, or 0xbf.
                         linkage_common(x), x.i_linkage_type = 0x0d, x.i_target_event_id = 0xabcd, x.b_target_listed = true;
                     },
                     linkage_payload({0x0d, 0xab, 0xcd, 0xbf})},
                    {"event, simulcast",
                     [](L& x) {
                         // Simulcast alone is 01 111111, or 0x7f. With the row before, this shows
                         // that the two flags are not swapped.
                         linkage_common(x), x.i_linkage_type = 0x0d, x.i_target_event_id = 0x0001, x.b_event_simulcast = true;
                     },
                     linkage_payload({0x0d, 0x00, 0x01, 0x7f})},
                },
            .records = {{"random", nullptr, {0, 1, 100, 248}, 20}},  // private data, as much as the type leaves
            .rules =
                {
                    {"0x08 without byte 7", cat({linkage_ids, {0x08}}), false},
                    {"0x08, hand-over 0, origin 1", cat({linkage_ids, {0x08, 0x0f}}), true},
                    {"0x08, origin 0, no initial_service_id", cat({linkage_ids, {0x08, 0x0e, 0x00}}), false},
                    {"0x08, hand-over 1, origin 1, no network_id", cat({linkage_ids, {0x08, 0x1f, 0x00}}), false},
                    {"0x08, hand-over 1, origin 0, 11 bytes", cat({linkage_ids, {0x08, 0x1e, 0, 0, 0}}), false},
                    {"0x08, hand-over 1, origin 0, 12 bytes", cat({linkage_ids, {0x08, 0x1e, 0, 0, 0, 0}}), true},
                    {"0x0d, 9 bytes", cat({linkage_ids, {0x0d, 0, 0}}), false},
                    {"0x0d, 10 bytes", cat({linkage_ids, {0x0d, 0, 0, 0}}), true},
                    {"ordinary, 255 bytes", cat({linkage_ids, {0x01}, Bytes(248, 0x55)}), true},
                    {"0x0d, 255 bytes", cat({linkage_ids, {0x0d, 0, 0, 0}, Bytes(245, 0x55)}), true},
                },
        }),
        codec<tabrix_DecodeNVODReferenceDr>({
            .accepts = zeros_by_length(multiple_of(6, 6, 252)),
            .valid = Bytes(12, 0),
            .any_record = any_flat,
            .captured = 1,
            .wire = {{"two references",
                      [](auto& x) {
                          x.i_references_number = 2;
                          // The six bytes of the second reference are all different, so a swapped
                          // pair of ids or bytes in either direction would be seen.
                          x.reference[0] = {0x0102, 0x0304, 0x0506}, x.reference[1] = {0xa1a2, 0xb1b2, 0xc1c2};
                      },
                      {1, 2, 3, 4, 5, 6, 0xa1, 0xa2, 0xb1, 0xb2, 0xc1, 0xc2}}},
            .records = {{"random", nullptr, {1, 2, 20, 42}, 20}},
        }),
        codec<tabrix_DecodeTimeShiftedServiceDr>({
            .accepts = zeros_by_length(at_least(2)),
            .valid = Bytes(11, 0),
            .any_record = any_flat,
            .captured = 1,
            .wire = {{"reference service", [](auto& x) { x.i_ref_service_id = 0x1234; }, {0x12, 0x34}}},
            .records = {{"random", nullptr, {0}, 20}},
        }),
        codec<tabrix_DecodeShortEventDr>({
            .accepts = zeros_by_length(at_least(5)),  // empty name and text
            .valid = Bytes(11, 0),
            .any_record = any_flat,
            .captured = 1,
            .wire = {{"name, no text", [](auto& x) { put(x.i_iso_639_code, "eng"), x.i_event_name_length = 2, put(x.i_event_name, "Hi"); },
                      cat({text("eng"), {0x02}, text("Hi"), {0x00}})},
                     {"name and text",
                      [](auto& x) {
                          put(x.i_iso_639_code, "eng"), x.i_event_name_length = 2, put(x.i_event_name, "Hi");
                          // The length counts the selector byte in front of the text too: 0x05 and
                          // four letters make 5. That the first byte and the length are both 5
                          // here is chance.
                          x.i_text_length = 5, put(x.i_text, "\x05text");
                      },
                      cat({text("eng"), {0x02}, text("Hi"), {0x05}, text("\x05text")})}},
            .records = {{"random", nullptr, {0, 1, 100, 250}, 20}},  // name and text together
            .rules = {{"name to the end", {'e', 'n', 'g', 0x02, 'H', 'i'}, false},
                      {"name leaves the text length", {'e', 'n', 'g', 0x01, 'H', 0x00}, true},
                      {"text past the end", {'e', 'n', 'g', 0x01, 'H', 0x02, 'T'}, false},
                      {"bytes after the text", {'e', 'n', 'g', 0x00, 0x01, 'T', 0xff}, true}},
        }),
        codec<tabrix_DecodeExtendedEventDr>({
            .accepts = zeros_by_length(at_least(6)),
            .holds = extended_event_in_its_buffer,
            .valid = Bytes(11, 0),
            .any_record = any_extended_event,
            .captured = 1,
            .wire = {{"no items, no text",
                      [](auto& x) { x.i_descriptor_number = 1, x.i_last_descriptor_number = 2, put(x.i_iso_639_code, "eng"); },
                      cat({{0x12}, text("eng"), {0x00, 0x00}})},
                     {"one item and a text",
                      [](auto& x) {
                          // Static because the record stores only the addresses, which are
                          // followed after this lambda has returned.
                          static uint8_t description[] = {'D'}, item[] = {'I'}, txt[] = {'T', 'X'};
                          x.i_descriptor_number = 1, x.i_last_descriptor_number = 2, put(x.i_iso_639_code, "eng");
                          x.i_entry_count = 1;
                          x.i_item_description_length[0] = 1, x.p_item_description[0] = description;
                          // The item loop length in the payload is 4 and covers both length bytes
                          // as well as the two letters: 01 D 01 I. The text length comes behind
                          // the loop.
                          x.i_item_length[0] = 1, x.p_item[0] = item;
                          x.i_text_length = 2, x.p_text = txt;
                      },
                      cat({{0x12}, text("eng"), {0x04, 0x01, 'D', 0x01, 'I', 0x02, 'T', 'X'}})}},
            .records = {{"random", nullptr, {0, 1, 5, 10, 60, 124}, 20}},  // items
            .rules = {{"items past the payload", {0x00, 'e', 'n', 'g', 0x04, 0x00, 0x00}, false},
                      {"items leave no text length", {0x00, 'e', 'n', 'g', 0x02, 0x00, 0x00}, false},
                      {"item past its loop", {0x00, 'e', 'n', 'g', 0x02, 0x01, 'D', 0x00, 0x00}, false},
                      {"item text past its loop", {0x00, 'e', 'n', 'g', 0x03, 0x01, 'D', 0x01, 'I', 0x00}, false},
                      {"one whole item", {0x00, 'e', 'n', 'g', 0x04, 0x01, 'D', 0x01, 'I', 0x00}, true},
                      {"text past the end", {0x00, 'e', 'n', 'g', 0x00, 0x02, 'T'}, false}},
        }),
        codec<tabrix_DecodeTimeShiftedEventDr>({
            .accepts = zeros_by_length(at_least(4)),
            .valid = Bytes(11, 0),
            .any_record = any_flat,
            .captured = 1,
            .wire = {{"reference event", [](auto& x) { x.i_ref_service_id = 0x1234, x.i_ref_event_id = 0x5678; },
                      {0x12, 0x34, 0x56, 0x78}}},
            .records = {{"random", nullptr, {0}, 20}},
        }),
        codec<tabrix_DecodeComponentDr>({
            .accepts = zeros_by_length(at_least(6)),
            .holds = component_text_in_its_block,
            .valid = Bytes(11, 0),
            .any_record = any_component,
            .captured = 1,
            .wire = {{"no text",
                      [](auto& x) {
                          // The stream content has only the lower half of its byte. The upper half
                          // is reserved and written as ones, so 0x3 goes out as 0xf3.
                          x.i_stream_content = 0x3, x.i_component_type = 0x01, x.i_component_tag = 0x02;
                          put(x.i_iso_639_code, "eng");
                      },
                      cat({{0xf3, 0x01, 0x02}, text("eng")})},
                     {"a text",
                      [](auto& x) {
                          // The payload has no length for this text, which is simply the rest. The
                          // array is static because the record keeps its address.
                          static uint8_t stereo[] = {'S', 't', 'e', 'r', 'e', 'o'};
                          x.i_stream_content = 0x3, x.i_component_type = 0x01, x.i_component_tag = 0x02;
                          put(x.i_iso_639_code, "eng");
                          x.i_text_length = 6, x.p_text = stereo;
                      },
                      cat({{0xf3, 0x01, 0x02}, text("eng"), text("Stereo")})},
                     {"a text read into the record's block",
                      [](auto& x) {
                          static uint8_t ab[] = {'A', 'B'};
                          x.i_stream_content = 1, x.i_component_type = 2, x.i_component_tag = 3;
                          put(x.i_iso_639_code, "eng");
                          x.i_text_length = 2, x.p_text = ab;
                      },
                      {0xf1, 0x02, 0x03, 'e', 'n', 'g', 'A', 'B'}}},
            .records = {{"random", nullptr, {0, 1, 40, 100, 249}, 20}},  // text
        }),
        codec<tabrix_DecodeStreamIdentifierDr>({
            .accepts = zeros_by_length(at_least(1)),
            .valid = Bytes(11, 0),
            .any_record = any_flat,
            .captured = 1,
            .wire = {{"component tag", [](auto& x) { x.i_component_tag = 0x07; }, {0x07}}},
            .records = {{"random", nullptr, {0}, 20}},
        }),
        codec<tabrix_DecodeCAIdentifierDr>({
            .accepts = zeros_by_length(at_least(1)),
            .valid = Bytes(11, 0),
            .any_record = any_flat,
            .captured = 1,
            .wire = {{"two systems",
                      [](auto& x) { x.i_number = 2, x.system[0].i_ca_system_id = 256, x.system[1].i_ca_system_id = 6; },
                      {0x01, 0x00, 0x00, 0x06}}},
            .records = {{"random", nullptr, {1, 2, 60, 127}, 20}},
        }),
        codec<tabrix_DecodeContentDr>({
            .accepts = zeros_by_length(multiple_of(2, 0, 255)),
            .valid = Bytes(12, 0),
            .any_record = any_flat,
            .captured = 1,
            .wire = {{"two entries",
                      [](auto& x) { x.i_contents_number = 2, x.content[0] = {0x10, 0x00}, x.content[1] = {0x23, 0x45}; },
                      {0x10, 0x00, 0x23, 0x45}},
                     {"none", [](auto&) {}, {}}},
            .records = {{"random", nullptr, {0, 1, 20, 64, 65, 127}, 20}},
        }),
        codec<tabrix_DecodeParentalRatingDr>({
            .accepts = zeros_by_length(multiple_of(4, 0, 255)),
            .valid = Bytes(12, 0),
            .any_record = any_flat,
            .captured = 1,
            .wire = {{"two countries",
                      [](auto& x) { x.i_ratings_number = 2, x.rating[0] = {0x465241, 0x05}, x.rating[1] = {0x444555, 0x0c}; },
                      cat({text("FRA"), {0x05}, text("DEU"), {0x0c}})}},
            .records = {{"random", nullptr, {0, 1, 20, 63}, 20}},
        }),
        codec<tabrix_DecodeTeletextDr>({
            .accepts = zeros_by_length(multiple_of(5, 5, 255)),
            .valid = Bytes(40, 0),
            .any_record = any_flat,
            .captured = 1,
            .wire = {{"two pages",
                      [](auto& x) {
                          x.i_pages_number = 2;
                          // The type stands above the three bits of the magazine number: 2 and 1
                          // give 0x11, 5 and 7 give 0x2f. The page number is a byte of its own.
                          x.page[0] = {{'f', 'r', 'a'}, 2, 1, 0x00}, x.page[1] = {{'e', 'n', 'g'}, 5, 7, 0x88};
                      },
                      cat({text("fra"), {0x11, 0x00}, text("eng"), {0x2f, 0x88}})},
                     // Also under the VBI teletext tag, generated under the teletext one.
                     {"one page", [](auto& x) { x.i_pages_number = 1, x.page[0] = {{'d', 'e', 'u'}, 1, 1, 0x50}; },
                      {'d', 'e', 'u', 0x09, 0x50}}},
            .records = {{"random", nullptr, {1, 2, 20, 51}, 20}},
            .rules = {{"6 bytes", Bytes(6, 0), false}},
        }),
        codec<tabrix_DecodeLocalTimeOffsetDr>({
            .accepts = zeros_by_length(any_length()),
            .valid = Bytes(11, 0),
            .any_record = any_flat,
            .captured = 1,
            .wire = {{"two countries",
                      [](auto& x) {
                          x.i_local_time_offsets_number = 2;
                          // The byte after the country is six bits of region, a reserved one and
                          // the polarity: region 1 and polarity 1 give 0x07. The time of change,
                          // five bytes in the payload, is written with its highest byte first.
                          x.local_time_offset[0] = {{'F', 'R', 'A'}, 1, 1, 0x0100, 0xe77d010000ull, 0x0200};
                          // Region 0 and polarity 0 leave only the reserved bit, 0x02. The leading
                          // zero bytes of the time must still be written, so the entry is 13 bytes
                          // long like the first one.
                          x.local_time_offset[1] = {{'E', 'S', 'P'}, 0, 0, 0x0130, 0x0000235959ull, 0x0000};
                      },
                      cat({text("FRA"), {0x07, 0x01, 0x00, 0xe7, 0x7d, 0x01, 0x00, 0x00, 0x02, 0x00}, text("ESP"),
                           {0x02, 0x01, 0x30, 0x00, 0x00, 0x23, 0x59, 0x59, 0x00, 0x00}})},
                     {"none", [](auto&) {}, {}}},
            .records = {{"random", nullptr, {0, 1, 10, 19}, 20}},
        }),
        codec<tabrix_DecodeSubtitlingDr>({
            .accepts = zeros_by_length(multiple_of(8, 8, 248)),
            .valid = Bytes(40, 0),
            .any_record = any_flat,
            .captured = 1,
            .wire = {{"one subtitle",
                      [](auto& x) { x.i_subtitles_number = 1, x.subtitle[0] = {{'e', 'n', 'g'}, 0x10, 0x0100, 0x00ff}; },
                      cat({text("eng"), {0x10, 0x01, 0x00, 0x00, 0xff}})}},
            .records = {{"random", nullptr, {1, 2, 10, 20, 21, 31}, 20}},
        }),
        codec<tabrix_DecodeTerrDelivSysDr>({
            .accepts = zeros_by_length(at_least(7)),
            .valid = Bytes(11, 0),
            .any_record = any_flat,
            .captured = 1,
            .wire = {{"reserved bits as ones",
                      [](auto& x) {
                          // Byte 4, 0x17, is 000 1 0 1 and two reserved ones. Byte 5, 0x8a, is 10
                          // 001 010 for constellation 2, hierarchy 1 and rate 2. Byte 6, 0x33, is
                          // 001 10 01 1. The last four bytes are reserved and go out as ones.
                          x = {.i_centre_frequency = 0x02faf080, .i_bandwidth = 0, .i_priority = 1,
                               .i_time_slice_indicator = 0, .i_mpe_fec_indicator = 1, .i_constellation = 2,
                               .i_hierarchy_information = 1, .i_code_rate_hp_stream = 2, .i_code_rate_lp_stream = 1,
                               .i_guard_interval = 2, .i_transmission_mode = 1, .i_other_frequency_flag = 1};
                      },
                      {0x02, 0xfa, 0xf0, 0x80, 0x17, 0x8a, 0x33, 0xff, 0xff, 0xff, 0xff}}},
            .records = {{"random", nullptr, {0}, 20}},
        }),
        codec<tabrix_DecodeFrequencyListDr>({
            .accepts = by_length([](size_t n) { return n >= 1 && (n - 1) % 4 == 0; }),
            .holds = [](const tabrix_frequency_list_dr_t& x, size_t n) {
                // One byte is the coding type and each frequency takes four, so 5 bytes must give
                // 1 frequency and 253 bytes 63. The division is exact because other lengths are
                // not accepted.
                return check(x.i_number_of_frequencies == (n - 1) / 4, "frequencies of the length");
            },
            .valid = {0x01, 0x01, 0x17, 0x50, 0x00},
            // coding_type in bits 1-0 of byte 0; the reserved bits above are ignored.
            .wire = {{"satellite: BCD", [](auto& x) { x.i_coding_type = 1, x.i_number_of_frequencies = 1, x.i_centre_frequencies[0] = 123; },
                      {0x01, 0x00, 0x00, 0x01, 0x23}, Way::decode},
                     {"satellite, reserved bits set: BCD",
                      [](auto& x) { x.i_coding_type = 1, x.i_number_of_frequencies = 1, x.i_centre_frequencies[0] = 123; },
                      {0xfd, 0x00, 0x00, 0x01, 0x23}, Way::decode},
                     {"cable: BCD", [](auto& x) { x.i_coding_type = 2, x.i_number_of_frequencies = 1, x.i_centre_frequencies[0] = 123; },
                      {0x02, 0x00, 0x00, 0x01, 0x23}, Way::decode},
                     {"terrestrial: plain",
                      [](auto& x) { x.i_coding_type = 3, x.i_number_of_frequencies = 1, x.i_centre_frequencies[0] = 0x123; },
                      {0x03, 0x00, 0x00, 0x01, 0x23}, Way::decode},
                     {"not defined: plain",
                      [](auto& x) { x.i_coding_type = 0, x.i_number_of_frequencies = 1, x.i_centre_frequencies[0] = 0x123; },
                      {0x00, 0x00, 0x00, 0x01, 0x23}, Way::decode},
                     {"terrestrial, reserved bits set: plain",
                      [](auto& x) { x.i_coding_type = 3, x.i_number_of_frequencies = 1, x.i_centre_frequencies[0] = 0x123; },
                      {0xff, 0x00, 0x00, 0x01, 0x23}, Way::decode},
                     {"no frequency", [](auto& x) { x.i_coding_type = 2; }, {0xfe}, Way::decode},
                     {"63 frequencies",
                      [](auto& x) {
                          // The coding type is left at 0, as in the low bits of the payload's
                          // first byte, so the numbers are read as they are and not as BCD.
                          x.i_number_of_frequencies = 63;
                          // The same formula builds the payload in sixty_three_frequencies. The
                          // two have to stay equal.
                          for (uint32_t i = 0; i < 63; ++i) x.i_centre_frequencies[i] = 0x01020304u * (i + 1);
                      },
                      sixty_three_frequencies(), Way::decode}},
        }),
        codec<tabrix_DecodeDataBroadcastIdDr>({
            .accepts = by_length(at_least(2)),
            .holds = [](const tabrix_data_broadcast_id_dr_t& x, size_t n) {
                // The id takes two bytes, so a payload of two has a selector length of 0. Accepted
                // lengths start at 2, and the subtraction can't go below zero.
                return check(x.i_id_selector_len == n - 2, "the selector is the rest of the payload");
            },
            .valid = {0x00, 0x05, 0x01},
            .captured = 1,
            // The id alone, as a multiprotocol encapsulation stream of a real
            // capture (dvbs-mpe-data) carries it.
            .wire = {{"id without selector", [](auto& x) { x.i_data_broadcast_id = 0x0005; }, {0x00, 0x05}, Way::decode},
                     {"a selector byte",
                      [](auto& x) {
                          // The record points at the selector, so the array is static and outlives
                          // the lambda.
                          static uint8_t selector[] = {0x01};
                          x.i_data_broadcast_id = 0x0005, x.i_id_selector_len = 1, x.p_id_selector = selector;
                      },
                      {0x00, 0x05, 0x01}, Way::decode}},
        }),
        codec<tabrix_DecodePrivateDataSpecifierDr>({
            .accepts = zeros_by_length(exactly(4)),
            .valid = {0x00, 0x00, 0x00, 0x28},
            .any_record = any_flat,
            .captured = 1,
            // One 32-bit value, first byte most significant.
            .wire = {{"EACEM", [](auto& x) { x.i_private_data_specifier = 0x00000028; }, {0x00, 0x00, 0x00, 0x28}},
                     {"byte order", [](auto& x) { x.i_private_data_specifier = 0x12345678; }, {0x12, 0x34, 0x56, 0x78}}},
            .records = {{"zero", [](auto& x) { x.i_private_data_specifier = 0; }},
                        {"every bit", [](auto& x) { x.i_private_data_specifier = 0xffffffff; }},
                        {"top and low bits", [](auto& x) { x.i_private_data_specifier = 0x80000001; }}},
        }),
        codec<tabrix_DecodePDCDr>({
            .accepts = by_length(exactly(3)),
            .valid = {0x0f, 0xe5, 0xfb},
            .any_record = any_flat,
            .captured = 1,
            // 31 December, 23:59: day 11111, month 1100, hour 10111, minute
            // 111011; the reserved bits are ignored, then written as ones.
            .wire = {{"31 December 23:59", [](auto& x) { x = {31, 12, 23, 59}; }, {0x0f, 0xe5, 0xfb}, Way::decode},
                     {"31 December 23:59, reserved bits set", [](auto& x) { x = {31, 12, 23, 59}; }, {0xff, 0xe5, 0xfb}}},
            .records = {{"zero", [](auto& x) { x = {0, 0, 0, 0}; }},
                        {"every bit", [](auto& x) { x = {31, 15, 31, 63}; }},
                        {"1 January", [](auto& x) { x = {1, 1, 0, 0}; }},
                        {"top bits", [](auto& x) { x = {16, 8, 16, 32}; }},
                        {"low bits", [](auto& x) { x = {15, 7, 15, 31}; }}},
        }),
        codec<tabrix_DecodeDefaultAuthorityDr>({
            .accepts = by_length([](size_t n) { return n <= 254; }),
            .holds = [](const tabrix_default_authority_dr_t& x, size_t n) { return check(x.i_authority[n] == 0, "zero after the authority"); },
            .valid = {'b', 'b', 'c', '.', 'c', 'o', '.', 'u', 'k'},
            .wire = {{"an authority", [](auto& x) { put(x.i_authority, "bbc.co.uk"); }, text("bbc.co.uk"), Way::decode}},
        }),
        codec<tabrix_DecodeContentIdDr>({
            .holds = [](const tabrix_content_id_dr_t& x, size_t) {
                // An entry must have location 0 or 1. With location 0 a zero has to be found in
                // the 254 bytes, because the field list measures the text by it; a reference has
                // no such text and is not searched.
                for (unsigned i = 0; i < x.i_number_of_entries; ++i)
                    if (x.entry[i].i_crid_location > 1 ||
                        (x.entry[i].i_crid_location == 0 && !std::memchr(x.entry[i].i_crid_bytes, 0, 254)))
                        return testing::AssertionFailure() << "entry " << i;
                // 127 is the most that a payload can give, at two bytes for the shortest entry.
                return check(x.i_number_of_entries <= 127, "entries within the record");
            },
            .valid = {0x04, 0x02, '/', 'a', 0x09, 0x00, 0x01},
            .captured = 1,
            .wire =
                {
                    {"empty", [](auto&) {}, {}, Way::decode},
                    {"one CRID", [](auto& x) { x.i_number_of_entries = 1, set_crid(x.entry[0], 1, "abc"); }, crid(1, "abc"),
                     Way::decode},
                    {"empty CRID", [](auto& x) { x.i_number_of_entries = 1, set_crid(x.entry[0], 0x3f, ""); }, crid(0x3f, ""),
                     Way::decode},
                    {"a reference", [](auto& x) { x.i_number_of_entries = 1, set_ref(x.entry[0], 2, 0x1234); },
                     crid_ref(2, 0x1234), Way::decode},
                    {"mixed",
                     [](auto& x) {
                         x.i_number_of_entries = 3;
                         // The entries have different lengths, 4, 3 and 6 bytes, so a wrong step
                         // over one of them shows in the next. Type 0x31 needs the full width of
                         // its field: shifted by two, with location 1, it is 0xc5.
                         set_crid(x.entry[0], 1, "/a"), set_ref(x.entry[1], 0x31, 7), set_crid(x.entry[2], 2, "/b/c");
                     },
                     cat({crid(1, "/a"), crid_ref(0x31, 7), crid(2, "/b/c")}), Way::decode},
                    // Entries past payload byte 85 are read like the others.
                    {"past byte 85",
                     [](auto& x) { x.i_number_of_entries = 2, set_crid(x.entry[0], 1, long_a), set_crid(x.entry[1], 2, long_b); },
                     cat({crid(1, long_a), crid(2, long_b)}), Way::decode},
                    // An entry cut short by the end of the payload ends the list.
                    {"cut CRID", [](auto& x) { x.i_number_of_entries = 1, set_crid(x.entry[0], 1, "ok"); },
                     cat({crid(1, "ok"), Bytes{0x08, 0x05, 'x'}}), Way::decode},
                    {"cut reference", [](auto& x) { x.i_number_of_entries = 1, set_ref(x.entry[0], 1, 9); },
                     cat({crid_ref(1, 9), Bytes{0x05, 0x00}}), Way::decode},
                    {"no length byte", [](auto&) {}, Bytes{0x04}, Way::decode},
                    {"85 references",
                     [](auto& x) {
                         x.i_number_of_entries = 85;
                         // The same formulas as in eighty_five_references, type modulo 64 and
                         // reference 771 times the index. Entry 2 is type 2 with reference 1542.
                         for (unsigned i = 0; i < 85; ++i) set_ref(x.entry[i], uint8_t(i % 64), uint16_t(i * 771));
                     },
                     eighty_five_references(), Way::decode},
                    {"127 empty CRIDs fill the record",
                     [](auto& x) {
                         x.i_number_of_entries = 127;
                         // Here too the type repeats after 64 entries, as in the payload builder.
                         // The texts are empty, so each of the entries must come back with a zero
                         // as its first byte.
                         for (unsigned i = 0; i < 127; ++i) set_crid(x.entry[i], uint8_t(i % 64), "");
                     },
                     one_hundred_twenty_seven_crids(), Way::decode},
                },
            // Location 2 or 3 refuses the whole descriptor.
            .rules = {{"location 2", cat({crid(1, "abc"), Bytes{0x04 | 2, 0x00, 0x00}}), false},
                      {"location 3", cat({crid(1, "abc"), Bytes{0x04 | 3, 0x00, 0x00}}), false}},
        }),
        codec<tabrix_DecodeAACDr>({
            .accepts = by_length(at_least(1)),
            // Additional info lies behind the record, in its block; a descriptor
            // of the profile byte alone has none.
            .holds = [](const tabrix_aac_dr_t& x, size_t n) {
                // Bytes in front of the info: 1 for the profile alone, 3 when the flag is set and
                // a type byte is there, otherwise 2. For 52 ff c0 aa bb that is 3 and the info has
                // 2 bytes; for 59 80 the flag is set but n is 2, so the header is 2 and the info
                // is empty.
                const unsigned header = n == 1 ? 1 : x.b_type && n > 2 ? 3 : 2;
                const uint8_t* tail = reinterpret_cast<const uint8_t*>(&x) + sizeof x;
                // From two bytes on the pointer must be the tail even when the info is empty. Only
                // the payload of a single byte gives a null pointer.
                return check(x.i_additional_info_length == n - header &&
                                 x.p_additional_info == (n == 1 ? nullptr : tail),
                             "additional info behind the record");
            },
            .valid = {0x50, 0x80, 0x01, 0xff},
            .captured = 1,
            .wire =
                {
                    {"profile only", [](auto& x) { x.i_profile_and_level = TABRIX_AAC_PL_50; }, {0x50}, Way::decode},
                    {"unlisted profile", [](auto&) {}, {0x14}, Way::decode},
                    {"flag clear, no info", [](auto& x) { x.i_profile_and_level = TABRIX_AAC_PL_51; }, {0x51, 0x7f}, Way::decode},
                    {"type", [](auto& x) { x.i_profile_and_level = TABRIX_AAC_PL_52, x.b_type = true, x.i_type = TABRIX_AAC_TYPE_06; },
                     {0x52, 0x80, 0x20}, Way::decode},
                    {"type and info",
                     [](auto& x) {
                         static uint8_t info[] = {0xaa, 0xbb};
                         // The type byte 0xc0 is expected to come out as the same value that the
                         // generator writes as 0xb0, and of 0xff only the flag bit counts. Written
                         // again, the payload would differ in both bytes, so this row is for
                         // decoding only.
                         x.i_profile_and_level = TABRIX_AAC_PL_52, x.b_type = true, x.i_type = TABRIX_AAC_TYPE_B0;
                         x.i_additional_info_length = 2, x.p_additional_info = info;
                     },
                     {0x52, 0xff, 0xc0, 0xaa, 0xbb}, Way::decode},
                    {"info from byte 2 without the flag",
                     [](auto& x) {
                         static uint8_t info[] = {0x01, 0x02, 0x03};
                         // With the flag clear no type byte is expected, so 0x01 at byte 2 is the
                         // first byte of info and not a type.
                         x.i_profile_and_level = TABRIX_AAC_PL_58, x.i_additional_info_length = 3, x.p_additional_info = info;
                     },
                     {0x58, 0x00, 0x01, 0x02, 0x03}, Way::decode},
                    // The flag set but no room for AAC_type: nothing is read past the payload.
                    {"flag without type byte",
                     [](auto& x) { x.i_profile_and_level = TABRIX_AAC_PL_59, x.b_type = true, x.i_type = TABRIX_AAC_TYPE_00; },
                     {0x59, 0x80}, Way::decode},
                    {"type and info, as generated",
                     [](auto& x) {
                         static uint8_t info[] = {0xaa, 0xbb};
                         x.i_profile_and_level = TABRIX_AAC_PL_52, x.b_type = true, x.i_type = TABRIX_AAC_TYPE_B0;
                         // The form the generator writes: 0x80 for the flag with the lower bits
                         // clear, then 0xb0 for the type. This payload holds in both directions.
                         x.i_additional_info_length = 2, x.p_additional_info = info;
                     },
                     {0x52, 0x80, 0xb0, 0xaa, 0xbb}},
                },
            .records =
                {
                    {"profile 0 (written as 0x56, read back as 0)", [](auto& x) { x.p_additional_info = const_cast<uint8_t*>(aac_info.data()); }},
                    {"type",
                     [](auto& x) {
                         x.i_profile_and_level = TABRIX_AAC_PL_50, x.b_type = true, x.i_type = TABRIX_AAC_TYPE_01;
                         // The pointer is set while the length is 0, so no info may be written.
                         // The cast is there because the record's pointer is not const while the
                         // bytes are.
                         x.p_additional_info = const_cast<uint8_t*>(aac_info.data());
                     }},
                    {"type and 5 info bytes",
                     [](auto& x) {
                         x.i_profile_and_level = TABRIX_AAC_PL_2A, x.b_type = true, x.i_type = TABRIX_AAC_TYPE_B0;
                         x.i_additional_info_length = 5, x.p_additional_info = const_cast<uint8_t*>(aac_info.data());
                     }},
                    {"1 info byte",
                     [](auto& x) {
                         x.i_profile_and_level = TABRIX_AAC_PL_63;
                         x.i_additional_info_length = 1, x.p_additional_info = const_cast<uint8_t*>(aac_info.data());
                     }},
                    {"the most info with AAC_type",
                     [](auto& x) {
                         x.i_profile_and_level = TABRIX_AAC_PL_FF, x.b_type = true, x.i_type = TABRIX_AAC_TYPE_4B;
                         // Profile, flag and type take 3 bytes, so 252 bytes of info fill the
                         // payload to exactly 255.
                         x.i_additional_info_length = 252, x.p_additional_info = const_cast<uint8_t*>(aac_info.data());
                     }},
                    {"the most info without",
                     [](auto& x) {
                         x.i_profile_and_level = TABRIX_AAC_PL_0F;
                         // Without the type the header has 2 bytes and one more byte of info fits:
                         // 2 + 253 = 255.
                         x.i_additional_info_length = 253, x.p_additional_info = const_cast<uint8_t*>(aac_info.data());
                     }},
                },
        }),
        codec<tabrix_DecodeMultilingualNetworkNameDr>({
            .accepts = zeros_by_length(multiple_of(4, 0, 252)),  // empty names
            .whole = true,
            .holds = names_in_tail,
            .any_record = any_names,
            .wire = {{"two names, the second empty",
                      [](auto& x) {
                          // Only the language is set for the second name. Its length and pointer
                          // stay empty, and the payload has a single 0 after the language.
                          x.i_names_number = 2, put(x.name[0].i_iso_639_code, "eng"), put(x.name[1].i_iso_639_code, "fra");
                          x.name[0].i_name_length = 3, x.name[0].p_name = text_net;
                      },
                      cat({text("eng"), {3}, text("Net"), text("fra"), {0}})},
                     {"empty", [](auto&) {}, {}},
                     // A length without text is written as an empty text.
                     {"a length without its text",
                      [](auto& x) { x.i_names_number = 1, put(x.name[0].i_iso_639_code, "eng"), x.name[0].i_name_length = 9; },
                      cat({text("eng"), {0}}), Way::generate}},
            .records = {{"random", nullptr, {0, 1, 2, 30, 63}, 20}},
            .rules = {{"name past the end", cat({text("eng"), {4}, text("Net")}), false},
                      {"language cut", text("en"), false},
                      {"no length byte", text("eng"), false}},
        }),
        codec<tabrix_DecodeMultilingualBouquetNameDr>({
            .accepts = zeros_by_length(multiple_of(4, 0, 252)),
            .whole = true,
            .holds = names_in_tail,
            .any_record = any_names,
            .wire = {{"one name",
                      [](auto& x) {
                          x.i_names_number = 1, put(x.name[0].i_iso_639_code, "deu");
                          x.name[0].i_name_length = 2, x.name[0].p_name = text_bq;
                      },
                      cat({text("deu"), {2}, text("Bq")})}},
            .records = {{"random", nullptr, {0, 1, 63}, 20}},
            .rules = {{"name past the end", cat({text("deu"), {3}, text("Bq")}), false}},
        }),
        codec<tabrix_DecodeMultilingualServiceNameDr>({
            .accepts = zeros_by_length(multiple_of(5, 0, 255)),
            .whole = true,
            .holds = service_names_in_tail,
            .any_record = any_service_names,
            .wire = {{"provider and service",
                      [](auto& x) {
                          x.i_names_number = 1, put(x.name[0].i_iso_639_code, "eng");
                          // The lengths and pointers are set in pairs, and the texts are of
                          // different length, 2 and 3, so swapping provider and service name would
                          // be noticed.
                          x.name[0].i_service_provider_name_length = 2, x.name[0].p_service_provider_name = text_pr;
                          x.name[0].i_service_name_length = 3, x.name[0].p_service_name = text_svc;
                      },
                      cat({text("eng"), {2}, text("Pr"), {3}, text("Svc")})},
                     {"empty", [](auto&) {}, {}}},
            .records = {{"random", nullptr, {0, 1, 2, 20, 51}, 20}},
            .rules = {{"service name past the end", cat({text("eng"), {2}, text("Pr"), {4}, text("Svc")}), false},
                      {"no service name length", cat({text("eng"), {2}, text("Pr")}), false}},
        }),
        codec<tabrix_DecodeMultilingualComponentDr>({
            .accepts = zeros_by_length([](size_t n) { return n >= 1 && (n - 1) % 4 == 0; }),
            .whole = true,
            .holds = component_texts_in_tail,
            .any_record = any_component_texts,
            .wire = {{"one description",
                      [](auto& x) {
                          // The tag comes once, before the texts, and is not repeated per
                          // language.
                          x.i_component_tag = 0x05, x.i_texts_number = 1, put(x.text[0].i_iso_639_code, "eng");
                          x.text[0].i_text_length = 5, x.text[0].p_text = text_audio;
                      },
                      cat({{0x05}, text("eng"), {5}, text("Audio")})},
                     {"tag alone", [](auto& x) { x.i_component_tag = 0x07; }, {0x07}}},
            .records = {{"random", nullptr, {0, 1, 2, 30, 63}, 20}},
            .rules = {{"no component_tag", {}, false},
                      {"text past the end", cat({{0x05}, text("eng"), {6}, text("Audio")}), false}},
        }),
        codec<tabrix_DecodeServiceMoveDr>({
            .accepts = by_length(at_least(6)),
            .any_record = any_flat,
            .wire = {{"new ids", [](auto& x) { x = {0x0001, 0x0203, 0x0405}; }, {0x00, 0x01, 0x02, 0x03, 0x04, 0x05}},
                     {"a byte after the ids", [](auto& x) { x = {0x0001, 0x0203, 0x0405}; },
                      {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0xff}, Way::decode}},
            .records = {{"random", nullptr, {0}, 20}},
        }),
        codec<tabrix_DecodeShortSmoothingBufferDr>({
            .accepts = by_length(at_least(1)),
            .whole = true,
            .any_record = any_flat,
            .wire = {{"1536 bytes, reserved bytes kept",
                      [](auto& x) { x.i_sb_size = 1, x.i_sb_leak_rate = 5, x.i_reserved_length = 2, x.i_reserved[0] = 0xaa, x.i_reserved[1] = 0x55; },
                      {0x45, 0xaa, 0x55}},
                     {"every bit", [](auto& x) { x.i_sb_size = 3, x.i_sb_leak_rate = 63; }, {0xff}}},
            .records = {{"random", nullptr, {0, 1, 100, 254}, 20}},
        }),
        codec<tabrix_DecodePartialTSDr>({
            .accepts = by_length(at_least(8)),
            .as_generated = reserved_set({0xc0, 0, 0, 0xc0, 0, 0, 0xc0, 0}),
            .any_record = any_flat,
            .wire = {{"undefined smoothing", [](auto& x) { x = {0x123456, 0x3fffff, 0x3fff}; },
                      {0xd2, 0x34, 0x56, 0xff, 0xff, 0xff, 0xff, 0xff}},
                     {"reserved bits clear", [](auto& x) { x = {0x123456, 0x000001, 0x0102}; },
                      {0x12, 0x34, 0x56, 0x00, 0x00, 0x01, 0x01, 0x02}, Way::decode}},
            .records = {{"random", nullptr, {0}, 20}},
        }),
        codec<tabrix_DecodeDataBroadcastDr>({
            .accepts = zeros_by_length(at_least(8)),
            .any_record = any_flat,
            .wire = {{"multiprotocol encapsulation with a text",
                      [](auto& x) {
                          // The selector length counts only the two selector bytes. Language and
                          // text length follow directly, so a wrong length here would shift both.
                          x.i_data_broadcast_id = 0x0005, x.i_component_tag = 0x01;
                          x.i_selector_length = 2, x.i_selector[0] = 0x01, x.i_selector[1] = 0x02;
                          put(x.i_iso_639_code, "eng"), x.i_text_length = 3, put(x.i_text, "MPE");
                      },
                      cat({{0x00, 0x05, 0x01, 0x02, 0x01, 0x02}, text("eng"), {3}, text("MPE")})},
                     {"the most selector", [](auto& x) { x.i_data_broadcast_id = 0x0123, x.i_selector_length = 247; },
                      cat({{0x01, 0x23, 0x00, 247}, Bytes(247, 0), {0, 0, 0, 0}})}},
            .records = {{"random", nullptr, {0, 1, 100, 247}, 20}},  // selector and text together
            .rules = {{"selector past the end", {0x00, 0x05, 0x01, 0x06, 0, 0, 0, 0, 0}, false},
                      {"text past the end", cat({{0x00, 0x05, 0x01, 0x00}, text("eng"), {2, 'M'}}), false},
                      {"a byte after the text", cat({{0x00, 0x05, 0x01, 0x00}, text("eng"), {1, 'M', 0xff}}), true}},
        }),
        codec<tabrix_DecodeScramblingDr>({
            .accepts = by_length(at_least(1)),
            .any_record = any_flat,
            .wire = {{"DVB-CSA2", [](auto& x) { x.i_scrambling_mode = 0x02; }, {0x02}},
                     {"a byte after the mode", [](auto& x) { x.i_scrambling_mode = 0x10; }, {0x10, 0xff}, Way::decode}},
            .records = {{"random", nullptr, {0}, 20}},
        }),
        codec<tabrix_DecodeTransportStreamDr>({
            .accepts = by_length(any_length()),
            .whole = true,
            .any_record = any_flat,
            .wire = {{"DVB", [](auto& x) { x.i_length = 3, put(x.i_bytes, "DVB"); }, text("DVB")},
                     {"empty", [](auto&) {}, {}}},
            .records = {{"random", nullptr, {0, 1, 255}, 20}},
        }),
        codec<tabrix_DecodeDSNGDr>({
            .accepts = by_length(any_length()),
            .whole = true,
            .any_record = any_flat,
            .wire = {{"a station", [](auto& x) { x.i_length = 5, put(x.i_bytes, "CH-01"); }, text("CH-01")}},
            .records = {{"random", nullptr, {0, 1, 255}, 20}},
        }),
        codec<tabrix_DecodeAC3Dr>({
            .accepts = zeros_by_length(at_least(1)),
            .whole = true,
            .any_record = any_ac3,
            .wire = {{"every field and a byte of info",
                      [](auto& x) {
                          x.b_component_type_flag = x.b_bsid_flag = x.b_mainid_flag = x.b_asvc_flag = true;
                          // The fields follow the flags byte in the order of the flags, from the
                          // highest bit down. The values differ from each other, so a swapped
                          // order shows.
                          x.i_component_type = 0x42, x.i_bsid = 0x08, x.i_mainid = 0x01, x.i_asvc = 0x03;
                          x.i_additional_info_length = 1, x.i_additional_info[0] = 0xaa;
                      },
                      {0xf0, 0x42, 0x08, 0x01, 0x03, 0xaa}},
                     {"bsid alone, reserved bits kept",
                      [](auto& x) { x.b_bsid_flag = true, x.i_bsid = 0x06, x.i_reserved_flags = 0x0f; }, {0x4f, 0x06}},
                     {"flags alone", [](auto&) {}, {0x00}}},
            .records = {{"random", nullptr, {0, 1, 100, 254}, 20}},  // additional info, as much as the fields leave
            .rules = {{"asvc missing", {0xf0, 0x42, 0x08, 0x01}, false}, {"component_type missing", {0x80}, false}},
        }),
        codec<tabrix_DecodeAncillaryDataDr>({
            .accepts = by_length(at_least(1)),
            .any_record = any_flat,
            .wire = {{"DVD-Video and RDS", [](auto& x) { x.i_ancillary_data_identifier = 0x41; }, {0x41}},
                     {"a byte after it", [](auto& x) { x.i_ancillary_data_identifier = 0x01; }, {0x01, 0x00}, Way::decode}},
            .records = {{"random", nullptr, {0}, 20}},
        }),
        codec<tabrix_DecodeCellListDr>({
            .accepts = zeros_by_length(multiple_of(10, 0, 250)),  // cells without subcells
            .whole = true,
            .any_record = any_cells<tabrix_cell_list_dr_t>,
            .wire = {{"a cell and a subcell",
                      [](auto& x) {
                          // The two 12-bit extents are packed into three bytes: abc and def give
                          // ab cd ef. The last member counts subcells, 1, while the payload has
                          // the length of the subcell loop in bytes, 0x08.
                          x.i_cells_number = 1, x.cell[0] = {0x0102, 0x1234, 0x5678, 0xabc, 0xdef, 1};
                          // Packed like the cell's extents: 333 and 444 give 33 34 44.
                          x.subcell[0] = {0x07, 0x1111, 0x2222, 0x333, 0x444};
                      },
                      {0x01, 0x02, 0x12, 0x34, 0x56, 0x78, 0xab, 0xcd, 0xef, 0x08, 0x07, 0x11, 0x11, 0x22, 0x22, 0x33, 0x34,
                       0x44}},
                     {"empty", [](auto&) {}, {}}},
            .records = {{"random", nullptr, {0, 1, 2, 10, 25}, 20}},
            .rules = {{"subcell loop of 7", cat({Bytes(9, 0), {7}, Bytes(7, 0)}), false},
                      {"subcell loop past the end", cat({Bytes(9, 0), {8}, Bytes(7, 0)}), false},
                      {"cell cut", Bytes(9, 0), false},
                      {"30 subcells", cat({Bytes(9, 0), {240}, Bytes(240, 0)}), true}},
        }),
        codec<tabrix_DecodeCellFrequencyLinkDr>({
            .accepts = zeros_by_length(multiple_of(7, 0, 252)),
            .whole = true,
            .any_record = any_cells<tabrix_cell_frequency_link_dr_t>,
            .wire = {{"800 MHz and a transposer",
                      [](auto& x) {
                          // The frequency counts steps of 10 Hz, so 800 MHz is 80000000, or 04 c4
                          // b4 00. As in the cell list, the record's count of 1 appears in the
                          // payload as a loop of 5 bytes.
                          x.i_cells_number = 1, x.cell[0] = {0x0001, 80000000, 1};
                          x.subcell[0] = {0x02, 80800000};
                      },
                      {0x00, 0x01, 0x04, 0xc4, 0xb4, 0x00, 0x05, 0x02, 0x04, 0xd0, 0xe9, 0x00}}},
            .records = {{"random", nullptr, {0, 1, 2, 10, 36}, 20}},
            .rules = {{"subcell loop of 4", cat({Bytes(6, 0), {4}, Bytes(4, 0)}), false},
                      {"subcell loop past the end", cat({Bytes(6, 0), {5}, Bytes(4, 0)}), false},
                      {"49 subcells", cat({Bytes(6, 0), {245}, Bytes(245, 0)}), true}},
        }),
        codec<tabrix_DecodeAnnouncementSupportDr>({
            .accepts = zeros_by_length(at_least(2)),
            .as_generated = announcements_as_generated,
            .whole = true,
            .any_record = any_flat,
            .wire = {{"one in the usual audio, one in another service",
                      [](auto& x) {
                          x.i_announcement_support_indicator = 0x0003, x.i_announcements_number = 2;
                          // An announcement's byte has four bits of type, a reserved one and three
                          // of reference type. Type 1 with reference type 2 is 0001 1 010, or
                          // 0x1a, with its seven bytes behind it; type 0 without a reference is
                          // 0x08 alone.
                          x.announcement[0] = {0, 0, 0, 0, 0, 0}, x.announcement[1] = {1, 2, 0x0001, 0x0002, 0x0003, 0x04};
                      },
                      {0x00, 0x03, 0x08, 0x1a, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x04}},
                     {"reserved bit clear",
                      [](auto& x) {
                          x.i_announcement_support_indicator = 0x0001, x.i_announcements_number = 1;
                          // 0x75 is 0111 0 101: type 7, the reserved bit clear, reference type 5.
                          // That type has no ids, so the payload ends here. The generator would
                          // set the bit and write 0x7d, so the row is for decoding only.
                          x.announcement[0] = {7, 5, 0, 0, 0, 0};
                      },
                      {0x00, 0x01, 0x75}, Way::decode},
                     {"indicator alone", [](auto& x) { x.i_announcement_support_indicator = 0xffff; }, {0xff, 0xff}}},
            .records = {{"random", nullptr, {0, 1, 2, 30, 253}, 20}},
            .rules = {{"reference cut", {0x00, 0x03, 0x19, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03}, false},
                      {"one byte", {0x00}, false}},
        }),
        codec<tabrix_DecodeApplicationSignallingDr>({
            .accepts = by_length(multiple_of(3, 0, 255)),
            .as_generated = reserved_in_entries(0, {0x80, 0x00, 0xe0}),
            .whole = true,
            .any_record = any_flat,
            .wire = {{"two applications",
                      [](auto& x) { x.i_entries_number = 2, x.entry[0] = {0x0010, 5}, x.entry[1] = {0x7fff, 31}; },
                      {0x80, 0x10, 0xe5, 0xff, 0xff, 0xff}},
                     {"reserved bits clear", [](auto& x) { x.i_entries_number = 1, x.entry[0] = {0x0001, 1}; },
                      {0x00, 0x01, 0x01}, Way::decode},
                     {"no entries", [](auto&) {}, {}}},
            .records = {{"random", nullptr, {0, 1, 2, 40, 85}, 20}},
        }),
        codec<tabrix_DecodeAdaptationFieldDataDr>({
            .accepts = by_length(at_least(1)),
            .any_record = any_flat,
            .wire = {{"announcement switching data", [](auto& x) { x.i_adaptation_field_data_identifier = 0x01; }, {0x01}},
                     {"a byte after it", [](auto& x) { x.i_adaptation_field_data_identifier = 0x02; }, {0x02, 0x02}, Way::decode}},
            .records = {{"random", nullptr, {0}, 20}},
        }),
        codec<tabrix_DecodeServiceIdentifierDr>({
            .accepts = by_length(any_length()),
            .whole = true,
            .any_record = any_flat,
            .wire = {{"an identifier", [](auto& x) { x.i_length = 6, put(x.i_bytes, "svc-01"); }, text("svc-01")}},
            .records = {{"random", nullptr, {0, 1, 255}, 20}},
        }),
        codec<tabrix_DecodeServiceAvailabilityDr>({
            .accepts = by_length([](size_t n) { return n % 2 == 1; }),
            .as_generated = reserved_set({0x7f}),
            .whole = true,
            .any_record = any_availability,
            .wire = {{"available in two cells",
                      [](auto& x) { x.b_availability_flag = true, x.i_cells_number = 2, x.i_cell_id[0] = 1, x.i_cell_id[1] = 0x0203; },
                      {0xff, 0x00, 0x01, 0x02, 0x03}},
                     {"not available, reserved bits clear", [](auto&) {}, {0x00}, Way::decode}},
            .records = {{"random", nullptr, {0, 1, 60, 127}, 20}},
        }),
        codec<tabrix_DecodeRelatedContentDr>({
            .accepts = by_length(any_length()),
            .whole = true,
            .any_record = any_flat,
            .wire = {{"empty", [](auto&) {}, {}},
                     {"reserved bytes kept", [](auto& x) { x.i_length = 2, x.i_bytes[0] = 0xff, x.i_bytes[1] = 0x00; }, {0xff, 0x00}}},
            .records = {{"random", nullptr, {0, 1, 255}, 20}},
        }),
        codec<tabrix_DecodeTVAIdDr>({
            .accepts = by_length(multiple_of(3, 0, 255)),
            .as_generated = reserved_in_entries(0, {0x00, 0x00, 0xf8}),
            .whole = true,
            .any_record = any_flat,
            .wire = {{"two ids", [](auto& x) { x.i_ids_number = 2, x.id[0] = {0x1234, 4}, x.id[1] = {0x0001, 1}; },
                      {0x12, 0x34, 0xfc, 0x00, 0x01, 0xf9}},
                     {"reserved bits clear", [](auto& x) { x.i_ids_number = 1, x.id[0] = {0x0102, 7}; }, {0x01, 0x02, 0x07},
                      Way::decode}},
            .records = {{"random", nullptr, {0, 1, 40, 85}, 20}},
        }),
        codec<tabrix_DecodeTimeSliceFecIdDr>({
            .accepts = by_length(at_least(3)),
            .as_generated = reserved_set({0x18}),
            .whole = true,
            .any_record = any_time_slice,
            .wire = {{"time sliced, MPE-FEC, a selector byte",
                      [](auto& x) {
                          // The first byte, 0xbb, is 1 01 11 011: the flag, i_mpe_fec 1, two
                          // reserved ones and i_frame_size 3.
                          x.b_time_slicing = true, x.i_mpe_fec = 1, x.i_frame_size = 3, x.i_max_burst_duration = 0x40;
                          // Average rate and id share the third byte, 0x5a, with the rate in the
                          // upper half.
                          x.i_max_average_rate = 5, x.i_time_slice_fec_id = 0xa, x.i_id_selector_length = 1;
                          x.i_id_selector[0] = 0xaa;
                      },
                      {0xbb, 0x40, 0x5a, 0xaa}}},
            .records = {{"random", nullptr, {0, 1, 252}, 20}},
        }),
        codec<tabrix_DecodeECMRepetitionRateDr>({
            .accepts = by_length(at_least(4)),
            .whole = true,
            .any_record = any_flat,
            .wire = {{"100 ms and a private byte",
                      [](auto& x) { x.i_ca_system_id = 0x0604, x.i_ecm_repetition_rate = 100, x.i_private_data_length = 1, x.i_private_data[0] = 1; },
                      {0x06, 0x04, 0x00, 0x64, 0x01}}},
            .records = {{"random", nullptr, {0, 1, 251}, 20}},
        }),
        codec<tabrix_DecodeS2DelivSysDr>({
            .accepts = zeros_by_length(at_least(2)),  // a time slice number
            .as_generated = s2_as_generated,
            .any_record = any_s2,
            .wire = {{"transport stream, not time sliced",
                      [](auto& x) { x.b_not_timeslice_flag = true, x.i_ts_gs_mode = 3; }, {0x1f}},
                     {"every optional field",
                      [](auto& x) {
                          // b_not_timeslice_flag stays clear, which is what makes the time slice
                          // number appear. The flags byte is 1 1 0 0, two reserved ones and mode
                          // 3, or 0xcf.
                          x.b_scrambling_sequence_selector = x.b_multiple_input_stream_flag = true;
                          // The index 0x12345 takes 18 bits of three bytes. Its top two bits, 01,
                          // stand behind six reserved ones, which gives 0xfd, and 23 45 follow.
                          x.i_ts_gs_mode = 3, x.i_scrambling_sequence_index = 0x12345, x.i_input_stream_identifier = 7;
                          x.i_timeslice_number = 9;
                      },
                      {0xcf, 0xfd, 0x23, 0x45, 0x07, 0x09}},
                     {"reserved bits clear, a byte after the fields",
                      [](auto& x) { x.b_not_timeslice_flag = true, x.b_backwards_compatibility_indicator = true; },
                      {0x30, 0xff}, Way::decode}},
            .records = {{"random", nullptr, {0}, 40}},
            .rules = {{"index cut", {0xdf, 0xfd, 0x23}, false},
                      {"input stream identifier missing", {0x5f}, false},
                      {"time slice number missing", {0x0f}, false}},
        }),
        codec<tabrix_DecodeEAC3Dr>({
            .accepts = zeros_by_length(at_least(1)),
            .whole = true,
            .any_record = any_eac3,
            .wire = {{"every field",
                      [](auto& x) {
                          x.b_component_type_flag = x.b_bsid_flag = x.b_mainid_flag = x.b_asvc_flag = true;
                          x.b_mixinfoexists = x.b_substream1_flag = x.b_substream2_flag = x.b_substream3_flag = true;
                          // i_mainid is 0 and still has its byte, because the flag and not the
                          // value decides whether a field is written.
                          x.i_component_type = 0x44, x.i_bsid = 0x10, x.i_mainid = 0, x.i_asvc = 1;
                          // The substream bytes come after the four shared fields. b_mixinfoexists
                          // is set as well but adds nothing, so eight flags give seven bytes.
                          x.i_substream1 = 0x11, x.i_substream2 = 0x22, x.i_substream3 = 0x33;
                      },
                      {0xff, 0x44, 0x10, 0x00, 0x01, 0x11, 0x22, 0x33}},
                     {"mixing information alone and info",
                      [](auto& x) { x.b_mixinfoexists = true, x.i_additional_info_length = 2, x.i_additional_info[0] = 1, x.i_additional_info[1] = 2; },
                      {0x08, 0x01, 0x02}},
                     {"component type", [](auto& x) { x.b_component_type_flag = true, x.i_component_type = 0x48; }, {0x80, 0x48}}},
            .records = {{"random", nullptr, {0, 1, 100, 254}, 20}},
            .rules = {{"substream1 missing", {0x04}, false}, {"substream3 missing", {0x01}, false}, {"mixinfoexists alone", {0x08}, true}},
        }),
        codec<tabrix_DecodeDTSDr>({
            .accepts = by_length(at_least(5)),
            .whole = true,
            .any_record = any_dts,
            .wire = {{"48 kHz, LFE",
                      [](auto& x) {
                          // The fields run across byte borders. The bits are 1101 001111 0001111
                          // 00011111111111 000010 1 00, cut into eights: d3 c7 8f fe 14. A wrong
                          // width in one field moves those behind it.
                          x.i_sample_rate_code = 0xd, x.i_bit_rate_code = 0x0f, x.i_nblks = 0x0f, x.i_fsize = 0x07ff;
                          x.i_surround_mode = 2, x.b_lfe_flag = true, x.i_extended_surround_flag = 0;
                      },
                      {0xd3, 0xc7, 0x8f, 0xfe, 0x14}}},
            .records = {{"random", nullptr, {0, 1, 250}, 20}},
        }),
        codec<tabrix_DecodeXAITLocationDr>({
            .accepts = by_length(at_least(5)),
            .any_record = any_flat,
            .wire = {{"version 5, policy 2", [](auto& x) { x = {0x0001, 0x0002, 5, 2}; }, {0x00, 0x01, 0x00, 0x02, 0x2a}},
                     {"a byte after it", [](auto& x) { x = {0xffff, 0xfffe, 31, 7}; }, {0xff, 0xff, 0xff, 0xfe, 0xff, 0x00},
                      Way::decode}},
            .records = {{"random", nullptr, {0}, 20}},
        }),
        codec<tabrix_DecodeFTAContentManagementDr>({
            .accepts = by_length(at_least(1)),
            .as_generated = reserved_set({0x70}),
            .any_record = any_fta,
            .wire = {{"every flag, no redistribution", [](auto& x) { x = {true, true, 3, true}; }, {0xff}},
                     {"managed domain", [](auto& x) { x = {false, false, 1, false}; }, {0x72}},
                     {"reserved bits clear", [](auto& x) { x = {false, true, 2, false}; }, {0x0c}, Way::decode}},
            .records = {{"random", nullptr, {0}, 20}},
        }),
    };
}

}  // namespace tabrix::test
