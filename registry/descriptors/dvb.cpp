// The DVB descriptors (ETSI EN 300 468, TS 102 323), tags 0x40 to 0x7f.
#include <cstring>

#include "registry/describe.h"

namespace tabrix::registry {
namespace {

[[maybe_unused]] std::string pick(unsigned v, std::initializer_list<const char*> names) {
    return v < names.size() ? names.begin()[v] : "reserved";
}

[[maybe_unused]] std::string fec_inner(unsigned v) {
    if (v == 15) return "no convolutional coding";
    return pick(v, {"not defined", "1/2", "2/3", "3/4", "5/6", "7/8", "8/9", "3/5", "4/5", "9/10"});
}

// A DVB text held in an array of capacity `cap` with `len` bytes used.
template <class A>
std::string text_of(const A& array, long len) {
    const size_t n = len < 0 ? 0 : size_t(len) < std::size(array) ? size_t(len) : std::size(array);
    return dvb_text(reinterpret_cast<const uint8_t*>(array), n);
}

TABRIX_DESCRIPTOR(network_name, 0x40, kAnyCtx, "network_name", tabrix_DecodeNetworkNameDr,
                  tabrix_GenNetworkNameDr, zero_filled) { o.text("network_name", text_of(x->i_name_byte, x->i_name_length)); }

TABRIX_DESCRIPTOR(service_list, 0x41, kAnyCtx, "service_list", tabrix_DecodeServiceListDr,
                  tabrix_GenServiceListDr, zero_filled) {
    Arr list = o.arr("services");
    for (size_t i = 0; i < entries(x->i_service_count, x->service); ++i)
        list.obj()
            .u("service_id", x->service[i].i_service_id)
            .hex("service_type", x->service[i].i_service_type, 2)
            .note(service_type_name(x->service[i].i_service_type));
}

TABRIX_DESCRIPTOR(stuffing, 0x42, kAnyCtx, "stuffing", tabrix_DecodeStuffingDr, tabrix_GenStuffingDr, flat) {
    o.bytes("stuffing", x->i_stuffing_byte, entries(x->i_stuffing_length, x->i_stuffing_byte));
}

TABRIX_DESCRIPTOR(sat_deliv_sys, 0x43, kAnyCtx, "satellite_delivery_system", tabrix_DecodeSatDelivSysDr,
                  tabrix_GenSatDelivSysDr, flat) {
    const uint64_t f = bcd_value(x->i_frequency, 8);
    const uint64_t pos = bcd_value(x->i_orbital_position, 4);
    const uint64_t rate = bcd_value(x->i_symbol_rate, 7);
    o.u("frequency", f).note(fixed_point(f, 5) + " GHz");
    o.u("orbital_position", pos).note(fixed_point(pos, 1) + (x->i_west_east_flag ? " E" : " W"));
    o.u("west_east_flag", x->i_west_east_flag)
        .u("polarization", x->i_polarization)
        .note(pick(x->i_polarization, {"linear horizontal", "linear vertical", "circular left", "circular right"}))
        .u("roll_off", x->i_roll_off)
        .note(pick(x->i_roll_off, {"0.35", "0.25", "0.20"}))
        .u("modulation_system", x->i_modulation_system)
        .note(x->i_modulation_system ? "DVB-S2" : "DVB-S")
        .u("modulation_type", x->i_modulation_type)
        .note(pick(x->i_modulation_type, {"auto", "QPSK", "8PSK", "16-QAM"}))
        .u("symbol_rate", rate)
        .note(fixed_point(rate, 4) + " Msymbol/s")
        .u("fec_inner", x->i_fec_inner)
        .note(fec_inner(x->i_fec_inner));
}

TABRIX_DESCRIPTOR(cable_deliv_sys, 0x44, kAnyCtx, "cable_delivery_system", tabrix_DecodeCableDelivSysDr,
                  tabrix_GenCableDelivSysDr, flat) {
    const uint64_t f = bcd_value(x->i_frequency, 8);
    const uint64_t rate = bcd_value(x->i_symbol_rate, 7);
    o.u("frequency", f).note(fixed_point(f, 4) + " MHz");
    o.u("fec_outer", x->i_fec_outer)
        .note(pick(x->i_fec_outer, {"not defined", "none", "RS(204/188)"}))
        .u("modulation", x->i_modulation)
        .note(pick(x->i_modulation, {"not defined", "16-QAM", "32-QAM", "64-QAM", "128-QAM", "256-QAM"}))
        .u("symbol_rate", rate)
        .note(fixed_point(rate, 4) + " Msymbol/s")
        .u("fec_inner", x->i_fec_inner)
        .note(fec_inner(x->i_fec_inner));
}

TABRIX_DESCRIPTOR(vbi_data, 0x45, kAnyCtx, "VBI_data", tabrix_DecodeVBIDataDr, tabrix_GenVBIDataDr, flat) {
    Arr list = o.arr("services");
    for (size_t i = 0; i < entries(x->i_services_number, x->service); ++i) {
        const auto& s = x->service[i];
        Obj e = list.obj();
        e.u("data_service_id", s.i_data_service_id);
        Arr lines = e.arr("lines");
        for (size_t k = 0; k < entries(s.i_lines, s.line); ++k)
            lines.obj().flag("field_parity", s.line[k].b_field_parity).u("line_offset", s.line[k].i_line_offset);
    }
}

TABRIX_DESCRIPTOR(bouquet_name, 0x47, kAnyCtx, "bouquet_name", tabrix_DecodeBouquetNameDr,
                  tabrix_GenBouquetNameDr, flat) { o.text("bouquet_name", text_of(x->i_name_byte, x->i_name_length)); }

TABRIX_DESCRIPTOR(service, 0x48, kAnyCtx, "service", tabrix_DecodeServiceDr, tabrix_GenServiceDr, zero_filled) {
    o.hex("service_type", x->i_service_type, 2).note(service_type_name(x->i_service_type));
    o.text("service_provider_name", text_of(x->i_service_provider_name, x->i_service_provider_name_length));
    o.text("service_name", text_of(x->i_service_name, x->i_service_name_length));
}

TABRIX_DESCRIPTOR(country_availability, 0x49, kAnyCtx, "country_availability", tabrix_DecodeCountryAvailability,
                  tabrix_GenCountryAvailabilityDr, zero_filled) {
    o.flag("country_availability", x->b_country_availability);
    Arr list = o.arr("countries");
    for (size_t i = 0; i < entries(x->i_code_count, x->code); ++i)
        list.plain(code3(reinterpret_cast<const uint8_t*>(&x->code[i])));
}

TABRIX_DESCRIPTOR(linkage, 0x4a, kAnyCtx, "linkage", tabrix_DecodeLinkageDr, tabrix_GenLinkageDr, zero_filled) {
    o.u("transport_stream_id", x->i_transport_stream_id)
        .u("original_network_id", x->i_original_network_id)
        .u("service_id", x->i_service_id)
        .hex("linkage_type", x->i_linkage_type, 2);
    if (x->i_linkage_type == 0x08) {
        o.u("handover_type", x->i_handover_type).u("origin_type", x->i_origin_type);
        if (x->i_handover_type >= 1 && x->i_handover_type <= 3) o.u("network_id", x->i_network_id);
        if (x->i_origin_type == 0) o.u("initial_service_id", x->i_initial_service_id);
    } else if (x->i_linkage_type == 0x0d) {
        o.u("target_event_id", x->i_target_event_id)
            .flag("target_listed", x->b_target_listed)
            .flag("event_simulcast", x->b_event_simulcast);
    }
    o.bytes("private_data", x->i_private_data, entries(x->i_private_data_length, x->i_private_data));
}

TABRIX_DESCRIPTOR(nvod_ref, 0x4b, kAnyCtx, "NVOD_reference", tabrix_DecodeNVODReferenceDr,
                  tabrix_GenNVODReferenceDr, zero_filled) {
    Arr list = o.arr("references");
    for (size_t i = 0; i < entries(x->i_references_number, x->reference); ++i)
        list.obj()
            .u("transport_stream_id", x->reference[i].i_transport_stream_id)
            .u("original_network_id", x->reference[i].i_original_network_id)
            .u("service_id", x->reference[i].i_service_id);
}

TABRIX_DESCRIPTOR(tshifted_service, 0x4c, kAnyCtx, "time_shifted_service", tabrix_DecodeTimeShiftedServiceDr,
                  tabrix_GenTimeShiftedServiceDr, zero_filled) { o.u("reference_service_id", x->i_ref_service_id); }

TABRIX_DESCRIPTOR(short_event, 0x4d, kAnyCtx, "short_event", tabrix_DecodeShortEventDr, tabrix_GenShortEventDr, flat) {
    o.plain("iso_639_language_code", code3(x->i_iso_639_code))
        .text("event_name", text_of(x->i_event_name, x->i_event_name_length))
        .text("text", text_of(x->i_text, x->i_text_length));
}

TABRIX_DESCRIPTOR(extended_event, 0x4e, kAnyCtx, "extended_event", tabrix_DecodeExtendedEventDr,
                  tabrix_GenExtendedEventDr, pointers) {
    o.u("descriptor_number", x->i_descriptor_number)
        .u("last_descriptor_number", x->i_last_descriptor_number)
        .plain("iso_639_language_code", code3(x->i_iso_639_code));
    Arr items = o.arr("items");
    const size_t n = x->i_entry_count < 0 ? 0 : entries(unsigned(x->i_entry_count), x->p_item);
    for (size_t i = 0; i < n; ++i) {
        const auto* d = reinterpret_cast<const uint8_t*>(x->p_item_description[i]);
        const auto* t = reinterpret_cast<const uint8_t*>(x->p_item[i]);
        items.obj()
            .text("item_description", d ? dvb_text(d, x->i_item_description_length[i]) : std::string())
            .text("item", t ? dvb_text(t, x->i_item_length[i]) : std::string());
    }
    const auto* t = reinterpret_cast<const uint8_t*>(x->p_text);
    o.text("text", t && x->i_text_length > 0 ? dvb_text(t, size_t(x->i_text_length)) : std::string());
}

TABRIX_DESCRIPTOR(tshifted_event, 0x4f, kAnyCtx, "time_shifted_event", tabrix_DecodeTimeShiftedEventDr,
                  tabrix_GenTimeShiftedEventDr, zero_filled) {
    o.u("reference_service_id", x->i_ref_service_id).u("reference_event_id", x->i_ref_event_id);
}

TABRIX_DESCRIPTOR(component, 0x50, kAnyCtx, "component", tabrix_DecodeComponentDr, tabrix_GenComponentDr, pointers) {
    o.u("stream_content", x->i_stream_content)
        .hex("component_type", x->i_component_type, 2)
        .u("component_tag", x->i_component_tag)
        .plain("iso_639_language_code", code3(x->i_iso_639_code));
    const auto* t = reinterpret_cast<const uint8_t*>(x->p_text);
    o.text("text", t && x->i_text_length > 0 ? dvb_text(t, size_t(x->i_text_length)) : std::string());
}

TABRIX_DESCRIPTOR_NAME(0x51, kAnyCtx, "mosaic");

TABRIX_DESCRIPTOR(stream_identifier, 0x52, kAnyCtx, "stream_identifier", tabrix_DecodeStreamIdentifierDr,
                  tabrix_GenStreamIdentifierDr, flat) { o.u("component_tag", x->i_component_tag); }

TABRIX_DESCRIPTOR(ca_identifier, 0x53, kAnyCtx, "CA_identifier", tabrix_DecodeCAIdentifierDr,
                  tabrix_GenCAIdentifierDr, zero_filled) {
    Arr list = o.arr("ca_system_ids");
    for (size_t i = 0; i < entries(x->i_number, x->system); ++i) list.hex(x->system[i].i_ca_system_id, 4);
}

TABRIX_DESCRIPTOR(content, 0x54, kAnyCtx, "content", tabrix_DecodeContentDr, tabrix_GenContentDr, flat) {
    Arr list = o.arr("contents");
    for (size_t i = 0; i < entries(x->i_contents_number, x->content); ++i)
        list.obj()
            .u("content_nibble_level_1", x->content[i].i_type >> 4)
            .u("content_nibble_level_2", x->content[i].i_type & 15)
            .hex("user_byte", x->content[i].i_user_byte, 2);
}

TABRIX_DESCRIPTOR(parental_rating, 0x55, kAnyCtx, "parental_rating", tabrix_DecodeParentalRatingDr,
                  tabrix_GenParentalRatingDr, flat) {
    Arr list = o.arr("ratings");
    for (size_t i = 0; i < entries(x->i_ratings_number, x->rating); ++i) {
        const uint32_t c = x->rating[i].i_country_code;
        const uint8_t code[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
        const unsigned r = x->rating[i].i_rating;
        list.obj().plain("country_code", code3(code)).u("rating", r).note(
            r == 0 ? "undefined" : r <= 0x0f ? "minimum age " + std::to_string(r + 3) : "defined by the broadcaster");
    }
}

TABRIX_DESCRIPTOR(teletext, 0x56, kAnyCtx, "teletext", tabrix_DecodeTeletextDr, tabrix_GenTeletextDr, flat) {
    Arr list = o.arr("pages");
    for (size_t i = 0; i < entries(x->i_pages_number, x->page); ++i) {
        const auto& p = x->page[i];
        char page[8];
        std::snprintf(page, sizeof page, "%u%02x", p.i_teletext_magazine_number ? unsigned(p.i_teletext_magazine_number) : 8u,
                      unsigned(p.i_teletext_page_number));
        list.obj()
            .plain("iso_639_language_code", code3(p.i_iso_639_code))
            .u("teletext_type", p.i_teletext_type)
            .note(pick(p.i_teletext_type, {"reserved", "initial page", "subtitle page", "additional information page",
                                           "programme schedule page", "hearing impaired subtitle page"}))
            .u("magazine_number", p.i_teletext_magazine_number)
            .hex("page_number", p.i_teletext_page_number, 2)
            .note(std::string("page ") + page);
    }
}

TABRIX_DESCRIPTOR_SECOND_TAG(vbi_teletext, 0x46, kAnyCtx, "VBI_teletext", teletext);
TABRIX_DESCRIPTOR_NAME(0x57, kAnyCtx, "telephone");

TABRIX_DESCRIPTOR(local_time_offset, 0x58, kAnyCtx, "local_time_offset", tabrix_DecodeLocalTimeOffsetDr,
                  tabrix_GenLocalTimeOffsetDr, flat) {
    Arr list = o.arr("offsets");
    for (size_t i = 0; i < entries(x->i_local_time_offsets_number, x->local_time_offset); ++i) {
        const auto& e = x->local_time_offset[i];
        const std::string sign = e.i_local_time_offset_polarity ? "-" : "+";
        // An offset is shown with its sign, or as null when it is not BCD.
        auto signed_offset = [&sign](uint32_t bcd) {
            std::string hm = bcd_hm(bcd);
            return hm.empty() ? hm : sign + hm;
        };
        Obj j = list.obj();
        j.plain("country_code", code3(e.i_country_code))
            .u("country_region_id", e.i_country_region_id)
            .u("local_time_offset_polarity", e.i_local_time_offset_polarity)
            .plain_or_null("local_time_offset", signed_offset(e.i_local_time_offset));
        const std::string change = dvb_utc(e.i_time_of_change);
        j.plain_or_null("time_of_change", change)
            .plain_or_null("next_time_offset", signed_offset(e.i_next_time_offset));
    }
}

TABRIX_DESCRIPTOR(subtitling, 0x59, kAnyCtx, "subtitling", tabrix_DecodeSubtitlingDr, tabrix_GenSubtitlingDr, flat) {
    Arr list = o.arr("subtitles");
    for (size_t i = 0; i < entries(x->i_subtitles_number, x->subtitle); ++i)
        list.obj()
            .plain("iso_639_language_code", code3(x->subtitle[i].i_iso_639_code))
            .hex("subtitling_type", x->subtitle[i].i_subtitling_type, 2)
            .u("composition_page_id", x->subtitle[i].i_composition_page_id)
            .u("ancillary_page_id", x->subtitle[i].i_ancillary_page_id);
}

TABRIX_DESCRIPTOR(terr_deliv_sys, 0x5a, kAnyCtx, "terrestrial_delivery_system", tabrix_DecodeTerrDelivSysDr,
                  tabrix_GenTerrDelivSysDr, flat) {
    o.u("centre_frequency", x->i_centre_frequency).note(fixed_point(x->i_centre_frequency, 5) + " MHz");
    o.u("bandwidth", x->i_bandwidth)
        .note(pick(x->i_bandwidth, {"8 MHz", "7 MHz", "6 MHz", "5 MHz"}))
        .u("priority", x->i_priority)
        .u("time_slicing_indicator", x->i_time_slice_indicator)
        .u("mpe_fec_indicator", x->i_mpe_fec_indicator)
        .u("constellation", x->i_constellation)
        .note(pick(x->i_constellation, {"QPSK", "16-QAM", "64-QAM"}))
        .u("hierarchy_information", x->i_hierarchy_information)
        .u("code_rate_hp_stream", x->i_code_rate_hp_stream)
        .note(pick(x->i_code_rate_hp_stream, {"1/2", "2/3", "3/4", "5/6", "7/8"}))
        .u("code_rate_lp_stream", x->i_code_rate_lp_stream)
        .note(pick(x->i_code_rate_lp_stream, {"1/2", "2/3", "3/4", "5/6", "7/8"}))
        .u("guard_interval", x->i_guard_interval)
        .note(pick(x->i_guard_interval, {"1/32", "1/16", "1/8", "1/4"}))
        .u("transmission_mode", x->i_transmission_mode)
        .note(pick(x->i_transmission_mode, {"2k", "8k", "4k"}))
        .u("other_frequency_flag", x->i_other_frequency_flag);
}

TABRIX_DESCRIPTOR_NAME(0x5b, kAnyCtx, "multilingual_network_name");
TABRIX_DESCRIPTOR_NAME(0x5c, kAnyCtx, "multilingual_bouquet_name");
TABRIX_DESCRIPTOR_NAME(0x5d, kAnyCtx, "multilingual_service_name");
TABRIX_DESCRIPTOR_NAME(0x5e, kAnyCtx, "multilingual_component");

// Who registered a private_data_specifier (ETSI TS 101 162): a few
// well-known ones; empty for the others.
std::string private_data_specifier_name(uint32_t v) {
    switch (v) {
    case 0x00000002: return "BskyB";
    case 0x00000028: return "EACEM";
    case 0x00000029: return "NorDig";
    default: return {};
    }
}

TABRIX_DESCRIPTOR(private_data_specifier, 0x5f, kAnyCtx, "private_data_specifier",
                  tabrix_DecodePrivateDataSpecifierDr, tabrix_GenPrivateDataSpecifierDr, zero_filled) {
    o.hex("private_data_specifier", x->i_private_data_specifier, 8)
        .note(private_data_specifier_name(x->i_private_data_specifier));
}

TABRIX_DESCRIPTOR_NAME(0x60, kAnyCtx, "service_move");
TABRIX_DESCRIPTOR_NAME(0x61, kAnyCtx, "short_smoothing_buffer");

TABRIX_DESCRIPTOR(frequency_list, 0x62, kAnyCtx, "frequency_list", tabrix_DecodeFrequencyListDr, nullptr, flat) {
    o.u("coding_type", x->i_coding_type).note(pick(x->i_coding_type, {"not defined", "satellite", "cable", "terrestrial"}));
    Arr list = o.arr("centre_frequencies");
    for (size_t i = 0; i < entries(x->i_number_of_frequencies, x->i_centre_frequencies); ++i)
        list.u(x->i_centre_frequencies[i]);
}

TABRIX_DESCRIPTOR_NAME(0x63, kAnyCtx, "partial_transport_stream");
TABRIX_DESCRIPTOR_NAME(0x64, kAnyCtx, "data_broadcast");
TABRIX_DESCRIPTOR_NAME(0x65, kAnyCtx, "scrambling");

TABRIX_DESCRIPTOR(data_broadcast_id, 0x66, kAnyCtx, "data_broadcast_id", tabrix_DecodeDataBroadcastIdDr,
                  nullptr, pointers) {
    o.hex("data_broadcast_id", x->i_data_broadcast_id, 4).bytes("id_selector", x->p_id_selector, x->i_id_selector_len);
}

TABRIX_DESCRIPTOR_NAME(0x67, kAnyCtx, "transport_stream");
TABRIX_DESCRIPTOR_NAME(0x68, kAnyCtx, "DSNG");

TABRIX_DESCRIPTOR(pdc, 0x69, kAnyCtx, "PDC", tabrix_DecodePDCDr, tabrix_GenPDCDr, flat) {
    char label[32];
    std::snprintf(label, sizeof label, "%02u-%02u %02u:%02u", unsigned(x->i_month), unsigned(x->i_day), unsigned(x->i_hour),
                  unsigned(x->i_minute));
    o.u("day", x->i_day).u("month", x->i_month).u("hour", x->i_hour).u("minute", x->i_minute).note(label);
}

TABRIX_DESCRIPTOR_NAME(0x6a, kAnyCtx, "AC-3");
TABRIX_DESCRIPTOR_NAME(0x6b, kAnyCtx, "ancillary_data");
TABRIX_DESCRIPTOR_NAME(0x6c, kAnyCtx, "cell_list");
TABRIX_DESCRIPTOR_NAME(0x6d, kAnyCtx, "cell_frequency_link");
TABRIX_DESCRIPTOR_NAME(0x6e, kAnyCtx, "announcement_support");
TABRIX_DESCRIPTOR_NAME(0x6f, kAnyCtx, "application_signalling");
TABRIX_DESCRIPTOR_NAME(0x70, kAnyCtx, "adaptation_field_data");
TABRIX_DESCRIPTOR_NAME(0x71, kAnyCtx, "service_identifier");
TABRIX_DESCRIPTOR_NAME(0x72, kAnyCtx, "service_availability");

TABRIX_DESCRIPTOR(default_authority, 0x73, kAnyCtx, "default_authority", tabrix_DecodeDefaultAuthorityDr,
                  nullptr, flat) {
    const auto* a = reinterpret_cast<const char*>(x->i_authority);
    o.text("default_authority", std::string(a, strnlen(a, std::size(x->i_authority))));
}

TABRIX_DESCRIPTOR_NAME(0x74, kAnyCtx, "related_content");
TABRIX_DESCRIPTOR_NAME(0x75, kAnyCtx, "TVA_id");

TABRIX_DESCRIPTOR(content_id, 0x76, kAnyCtx, "content_identifier", tabrix_DecodeContentIdDr, nullptr, flat) {
    Arr list = o.arr("crids");
    for (size_t i = 0; i < entries(x->i_number_of_entries, x->entry); ++i) {
        const auto& e = x->entry[i];
        Obj j = list.obj();
        j.hex("crid_type", e.i_crid_type, 2).u("crid_location", e.i_crid_location);
        if (e.i_crid_location == 0) {
            const auto* c = reinterpret_cast<const char*>(e.i_crid_bytes);
            j.text("crid", std::string(c, strnlen(c, std::size(e.i_crid_bytes))));
        } else {
            j.u("crid_ref", e.i_crid_ref);
        }
    }
}

TABRIX_DESCRIPTOR_NAME(0x77, kAnyCtx, "time_slice_fec_identifier");
TABRIX_DESCRIPTOR_NAME(0x78, kAnyCtx, "ECM_repetition_rate");
TABRIX_DESCRIPTOR_NAME(0x79, kAnyCtx, "S2_satellite_delivery_system");
TABRIX_DESCRIPTOR_NAME(0x7a, kAnyCtx, "enhanced_AC-3");
TABRIX_DESCRIPTOR_NAME(0x7b, kAnyCtx, "DTS");

TABRIX_DESCRIPTOR(aac, 0x7c, kAnyCtx, "AAC", tabrix_DecodeAACDr, tabrix_GenAACDr, pointers) {
    o.hex("profile_and_level", unsigned(x->i_profile_and_level), 2).flag("aac_type_flag", x->b_type);
    if (x->b_type) o.hex("aac_type", unsigned(x->i_type), 2);
    o.bytes("additional_info", x->p_additional_info, x->p_additional_info ? x->i_additional_info_length : 0);
}

TABRIX_DESCRIPTOR_NAME(0x7d, kAnyCtx, "XAIT_location");
TABRIX_DESCRIPTOR_NAME(0x7e, kAnyCtx, "FTA_content_management");
TABRIX_DESCRIPTOR_NAME(0x7f, kAnyCtx, "extension");

}  // namespace

TABRIX_DESCRIPTORS_END(dvb_descriptors)

}  // namespace tabrix::registry
