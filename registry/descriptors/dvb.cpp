// The DVB descriptors (ETSI EN 300 468, TS 102 323), tags 0x40 to 0x7f.
#include <cstring>

#include "registry/describe.h"
#include "registry/fields.h"

namespace tabrix::registry {
namespace {

// The value is an index into the list, so 3 gives 3/4 and 9 gives 9/10. The value 15 is far past
// the end of the list and is handled first. The satellite and the cable entry both use this.
[[maybe_unused]] std::string fec_inner(unsigned v) {
    if (v == 15) return "no convolutional coding";
    return meaning(v, {"not defined", "1/2", "2/3", "3/4", "5/6", "7/8", "8/9", "3/5", "4/5", "9/10"});
}

// A language code as text; null for an empty one (three zero bytes).
void language(Obj& o, const char* key, const uint8_t* code) {
    // One non-zero byte is enough to count as a code. An empty string is what turns into null, so
    // the code is converted only when there is one.
    o.plain_or_null(key, code[0] || code[1] || code[2] ? code3(code) : std::string());
}

// Bytes shown as they stand, as text (no character table applies).
std::string raw_text(const uint8_t* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

// A DVB text of n bytes at p (none when p is null).
std::string text_at(const uint8_t* p, size_t n) { return p ? si_text(p, n) : std::string(); }

// A DVB text held in an array of capacity `cap` with `len` bytes used.
template <class A>
std::string text_of(const A& array, long len) {
    // The length is brought into the range 0 to the array's size: for an array of 8, a length of
    // -1 gives 0, 5 gives 5 and 12 gives 8. The negative case must come first, as the cast to
    // size_t would make it huge. The argument must be a real array of byte-sized elements, because
    // std::size gives the limit.
    const size_t n = len < 0 ? 0 : size_t(len) < std::size(array) ? size_t(len) : std::size(array);
    return si_text(reinterpret_cast<const uint8_t*>(array), n);
}

// kAnyCtx is 1 + 2 + 4 = 7, so the tag is read alike in MPEG, DVB and PSIP loops but not in a
// splice loop (8), where tags have a numbering of their own. The tags of this table lie below
// 0x80, where the lookup ignores any private_data_specifier in force.
TABRIX_DESCRIPTOR(network_name, 0x40, kAnyCtx, "network_name", tabrix_DecodeNetworkNameDr,
                  tabrix_GenNetworkNameDr, zero_filled) { o.text("network_name", text_of(x->i_name_byte, x->i_name_length)); }

// The note belongs to the field written just before it, so the service type's name has to follow
// the type directly.
TABRIX_DESCRIPTOR(service_list, 0x41, kAnyCtx, "service_list", tabrix_DecodeServiceListDr,
                  tabrix_GenServiceListDr, zero_filled) {
    Arr list = o.arr("services");
    for (size_t i = 0; i < entries(x->i_service_count, x->service); ++i)
        list.obj()
            .u("service_id", x->service[i].i_service_id)
            .hex("service_type", x->service[i].i_service_type, 2)
            .note(service_type_name(x->service[i].i_service_type));
}

// Stuffing has no meaning, but its bytes are shown so that the dump accounts for the whole
// payload.
TABRIX_DESCRIPTOR(stuffing, 0x42, kAnyCtx, "stuffing", tabrix_DecodeStuffingDr, tabrix_GenStuffingDr, flat) {
    o.bytes("stuffing", x->i_stuffing_byte, entries(x->i_stuffing_length, x->i_stuffing_byte));
}

TABRIX_DESCRIPTOR(sat_deliv_sys, 0x43, kAnyCtx, "satellite_delivery_system", tabrix_DecodeSatDelivSysDr,
                  tabrix_GenSatDelivSysDr, flat) {
    // The three values are stored as BCD, and the second argument is the number of digits to read.
    // They are turned into plain numbers once here and used below for both value and note.
    const uint64_t f = bcd_value(x->i_frequency, 8);
    const uint64_t pos = bcd_value(x->i_orbital_position, 4);
    const uint64_t rate = bcd_value(x->i_symbol_rate, 7);
    // One unit is 10 kHz: the digits 01175725 become 1175725, times 10000 is 11757250000 Hz, or
    // 11.75725 GHz.
    frequency_field(o, "frequency", f, 10000);
    // The position is in tenths of a degree, so the digits 0192 become 192 and the note reads
    // 19.2, with E when the flag is set and W when it is clear.
    o.u("orbital_position", pos).note(fixed_point(pos, 1) + (x->i_west_east_flag ? " E" : " W"));
    o.u("west_east_flag", x->i_west_east_flag)
        .u("polarization", x->i_polarization)
        .note(meaning(x->i_polarization, {"linear horizontal", "linear vertical", "circular left", "circular right"}))
        .u("roll_off", x->i_roll_off)
        .note(meaning(x->i_roll_off, {"0.35", "0.25", "0.20"}))
        .u("modulation_system", x->i_modulation_system)
        .note(x->i_modulation_system ? "DVB-S2" : "DVB-S")
        .u("modulation_type", x->i_modulation_type)
        .note(meaning(x->i_modulation_type, {"auto", "QPSK", "8PSK", "16-QAM"}));
    // One unit is 100 symbols per second: the digits 0275000 become 275000, which is 27.5 million
    // symbols per second.
    symbol_rate_field(o, "symbol_rate", rate, 100);
    o.u("fec_inner", x->i_fec_inner)
        .note(fec_inner(x->i_fec_inner));
}

TABRIX_DESCRIPTOR(cable_deliv_sys, 0x44, kAnyCtx, "cable_delivery_system", tabrix_DecodeCableDelivSysDr,
                  tabrix_GenCableDelivSysDr, flat) {
    const uint64_t f = bcd_value(x->i_frequency, 8);
    const uint64_t rate = bcd_value(x->i_symbol_rate, 7);
    // Cable uses a finer unit than satellite, 100 Hz and not 10 kHz: the digits 03120000 become
    // 3120000, which is 312 MHz. The symbol rate below has the same unit in both.
    frequency_field(o, "frequency", f, 100);
    o.u("fec_outer", x->i_fec_outer)
        .note(meaning(x->i_fec_outer, {"not defined", "none", "RS(204/188)"}))
        .u("modulation", x->i_modulation)
        .note(meaning(x->i_modulation, {"not defined", "16-QAM", "32-QAM", "64-QAM", "128-QAM", "256-QAM"}));
    symbol_rate_field(o, "symbol_rate", rate, 100);
    o.u("fec_inner", x->i_fec_inner)
        .note(fec_inner(x->i_fec_inner));
}

// Two lists are nested here, services and the lines of each. The lines list is opened for every
// service, so one without line data shows an empty list.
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

// The layout is that of network_name, but the record is flat without being zero-filled. Bytes that
// the payload did not set may differ, so two records must be compared through what they generate
// and not byte by byte.
TABRIX_DESCRIPTOR(bouquet_name, 0x47, kAnyCtx, "bouquet_name", tabrix_DecodeBouquetNameDr,
                  tabrix_GenBouquetNameDr, flat) { o.text("bouquet_name", text_of(x->i_name_byte, x->i_name_length)); }

// The fields are stated on d and name the record's members together with their length members. The
// service type's name is given as a callable, so it is looked up from the record when it is needed
// and not when the field is stated.
TABRIX_DESCRIPTOR_FIELDS(service, 0x48, kAnyCtx, "service", tabrix_DecodeServiceDr, tabrix_GenServiceDr, zero_filled) {
    d.hex("service_type", x->i_service_type, 2, 8).note([x] { return service_type_name(x->i_service_type); });
    d.dvb_text_field("service_provider_name", x->i_service_provider_name, x->i_service_provider_name_length);
    d.dvb_text_field("service_name", x->i_service_name, x->i_service_name_length);
}

TABRIX_DESCRIPTOR(country_availability, 0x49, kAnyCtx, "country_availability", tabrix_DecodeCountryAvailability,
                  tabrix_GenCountryAvailabilityDr, zero_filled) {
    // The flag gives the list its sense: set, the service is meant for the listed countries;
    // clear, it is not available in them.
    o.flag("country_availability", x->b_country_availability);
    Arr list = o.arr("countries");
    // Each code is viewed as its three characters in memory order, so no byte swapping is wanted
    // here, unlike in parental_rating, where the code is a number.
    for (size_t i = 0; i < entries(x->i_code_count, x->code); ++i)
        list.plain(code3(reinterpret_cast<const uint8_t*>(&x->code[i])));
}

TABRIX_DESCRIPTOR(linkage, 0x4a, kAnyCtx, "linkage", tabrix_DecodeLinkageDr, tabrix_GenLinkageDr, zero_filled) {
    o.u("transport_stream_id", x->i_transport_stream_id)
        .u("original_network_id", x->i_original_network_id)
        .u("service_id", x->i_service_id)
        .hex("linkage_type", x->i_linkage_type, 2);
    // The linkage type decides which fields exist. Only the mobile hand-over (0x08) and the event
    // linkage (0x0d) have fields of their own; any other type goes straight to the private data,
    // which all types share.
    if (x->i_linkage_type == 0x08) {
        o.u("handover_type", x->i_handover_type).u("origin_type", x->i_origin_type);
        // The two conditions do not depend on each other: hand-over type 2 with origin 0 shows
        // both ids, and hand-over type 0 with origin 1 shows neither.
        if (x->i_handover_type >= 1 && x->i_handover_type <= 3) o.u("network_id", x->i_network_id);
        if (x->i_origin_type == 0) o.u("initial_service_id", x->i_initial_service_id);
    } else if (x->i_linkage_type == 0x0d) {
        o.u("target_event_id", x->i_target_event_id)
            .flag("target_listed", x->b_target_listed)
            .flag("event_simulcast", x->b_event_simulcast);
    }
    o.bytes("private_data", x->i_private_data, entries(x->i_private_data_length, x->i_private_data));
}

// Each reference needs all three ids, because a service id is unique only within its transport
// stream and network.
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

TABRIX_DESCRIPTOR_FIELDS(short_event, 0x4d, kAnyCtx, "short_event", tabrix_DecodeShortEventDr, tabrix_GenShortEventDr,
                         flat) {
    // Both texts may start with a DVB character table selector, so they go through the DVB text
    // field with their own length and not through a plain text one.
    d.code3_field("iso_639_language_code", x->i_iso_639_code)
        .dvb_text_field("event_name", x->i_event_name, x->i_event_name_length)
        .dvb_text_field("text", x->i_text, x->i_text_length);
}

// A long description may be spread over several of these descriptors, numbered from
// descriptor_number to last_descriptor_number. Each is shown by itself and the parts are not
// joined. The texts are pointers into the record's own block, so records are compared through what
// they generate.
TABRIX_DESCRIPTOR(extended_event, 0x4e, kAnyCtx, "extended_event", tabrix_DecodeExtendedEventDr,
                  tabrix_GenExtendedEventDr, pointers) {
    o.u("descriptor_number", x->i_descriptor_number)
        .u("last_descriptor_number", x->i_last_descriptor_number)
        .plain("iso_639_language_code", code3(x->i_iso_639_code));
    Arr items = o.arr("items");
    // The count is signed. A negative one is made 0 before the cast, since -1 as unsigned would be
    // 4294967295.
    const size_t n = x->i_entry_count < 0 ? 0 : entries(unsigned(x->i_entry_count), x->p_item);
    for (size_t i = 0; i < n; ++i) {
        // Descriptions, items and their lengths are parallel arrays, tied together by the index
        // alone. A null pointer on either side gives an empty text, so the other half of the pair
        // is still shown.
        const auto* d = reinterpret_cast<const uint8_t*>(x->p_item_description[i]);
        const auto* t = reinterpret_cast<const uint8_t*>(x->p_item[i]);
        items.obj()
            .text("item_description", d ? si_text(d, x->i_item_description_length[i]) : std::string())
            .text("item", t ? si_text(t, x->i_item_length[i]) : std::string());
    }
    const auto* t = reinterpret_cast<const uint8_t*>(x->p_text);
    // The length is signed as well and must be above 0 before it is cast to size_t; a null pointer
    // or a length of 0 or less gives an empty text.
    o.text("text", t && x->i_text_length > 0 ? si_text(t, size_t(x->i_text_length)) : std::string());
}

TABRIX_DESCRIPTOR(tshifted_event, 0x4f, kAnyCtx, "time_shifted_event", tabrix_DecodeTimeShiftedEventDr,
                  tabrix_GenTimeShiftedEventDr, zero_filled) {
    o.u("reference_service_id", x->i_ref_service_id).u("reference_event_id", x->i_ref_event_id);
}

// component_tag is the value that ties this description to the elementary stream whose
// stream_identifier descriptor (0x52) carries the same tag.
TABRIX_DESCRIPTOR(component, 0x50, kAnyCtx, "component", tabrix_DecodeComponentDr, tabrix_GenComponentDr, pointers) {
    o.u("stream_content", x->i_stream_content)
        .hex("component_type", x->i_component_type, 2)
        .u("component_tag", x->i_component_tag)
        .plain("iso_639_language_code", code3(x->i_iso_639_code));
    const auto* t = reinterpret_cast<const uint8_t*>(x->p_text);
    o.text("text", t && x->i_text_length > 0 ? si_text(t, size_t(x->i_text_length)) : std::string());
}

// The library has no codec for this tag. The entry only supplies the name, and the dumper shows
// the raw bytes with a null decoded form.
TABRIX_DESCRIPTOR_NAME(0x51, kAnyCtx, "mosaic");

TABRIX_DESCRIPTOR(stream_identifier, 0x52, kAnyCtx, "stream_identifier", tabrix_DecodeStreamIdentifierDr,
                  tabrix_GenStreamIdentifierDr, flat) { o.u("component_tag", x->i_component_tag); }

TABRIX_DESCRIPTOR(ca_identifier, 0x53, kAnyCtx, "CA_identifier", tabrix_DecodeCAIdentifierDr,
                  tabrix_GenCAIdentifierDr, zero_filled) {
    Arr list = o.arr("ca_system_ids");
    // The ids are bare four-digit hex values, the form in which CA system ids are usually listed.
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
        // Here the country code is a number with the first letter in the highest of its three
        // bytes, so it is taken apart by shifts: 0x465241 gives 0x46, 0x52, 0x41, which is FRA.
        // The result does not depend on the byte order of the machine.
        const uint8_t code[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
        const unsigned r = x->rating[i].i_rating;
        // Ratings 1 to 0x0f stand for an age less 3: 9 means a minimum age of 12, and 0x0f means
        // 18. Zero is tested first, or it would read as age 3.
        list.obj().plain("country_code", code3(code)).u("rating", r).note(
            r == 0 ? "undefined" : r <= 0x0f ? "minimum age " + std::to_string(r + 3) : "defined by the broadcaster");
    }
}

TABRIX_DESCRIPTOR(teletext, 0x56, kAnyCtx, "teletext", tabrix_DecodeTeletextDr, tabrix_GenTeletextDr, flat) {
    Arr list = o.arr("pages");
    for (size_t i = 0; i < entries(x->i_pages_number, x->page); ++i) {
        const auto& p = x->page[i];
        char page[8];
        // Magazine 0 on the wire is magazine 8 to the viewer. The page number is BCD, so printing
        // it as hex gives the digits on the screen: magazine 1 with page 0x00 reads 100, and
        // magazine 0 with page 0x88 reads 888.
        std::snprintf(page, sizeof page, "%u%02x", p.i_teletext_magazine_number ? unsigned(p.i_teletext_magazine_number) : 8u,
                      unsigned(p.i_teletext_page_number));
        // The magazine and page fields keep the values of the record; only the note shows the page
        // as a viewer would dial it.
        list.obj()
            .plain("iso_639_language_code", code3(p.i_iso_639_code))
            .u("teletext_type", p.i_teletext_type)
            .note(meaning(p.i_teletext_type, {"reserved", "initial page", "subtitle page", "additional information page",
                                           "programme schedule page", "hearing impaired subtitle page"}))
            .u("magazine_number", p.i_teletext_magazine_number)
            .hex("page_number", p.i_teletext_page_number, 2)
            .note(std::string("page ") + page);
    }
}

// The tag 0x46 is out of numeric order because it borrows the teletext codec and so follows that
// entry. It is marked as a second tag, which by_decoder passes over: the decoder's entry stays
// 0x56, the tag it generates under.
TABRIX_DESCRIPTOR_SECOND_TAG(vbi_teletext, 0x46, kAnyCtx, "VBI_teletext", teletext);
// A name without a codec, as for mosaic.
TABRIX_DESCRIPTOR_NAME(0x57, kAnyCtx, "telephone");

TABRIX_DESCRIPTOR(local_time_offset, 0x58, kAnyCtx, "local_time_offset", tabrix_DecodeLocalTimeOffsetDr,
                  tabrix_GenLocalTimeOffsetDr, flat) {
    Arr list = o.arr("offsets");
    for (size_t i = 0; i < entries(x->i_local_time_offsets_number, x->local_time_offset); ++i) {
        const auto& e = x->local_time_offset[i];
        // One polarity bit serves both the current and the next offset; set means local time is
        // behind UTC.
        const std::string sign = e.i_local_time_offset_polarity ? "-" : "+";
        // An offset is shown with its sign, or as null when it is not BCD.
        auto signed_offset = [&sign](uint32_t bcd) {
            // An empty result must stay empty. With a sign in front it would be a lone + or -,
            // which plain_or_null would no longer turn into null.
            std::string hm = bcd_hm(bcd);
            return hm.empty() ? hm : sign + hm;
        };
        Obj j = list.obj();
        j.plain("country_code", code3(e.i_country_code))
            .u("country_region_id", e.i_country_region_id)
            .u("local_time_offset_polarity", e.i_local_time_offset_polarity)
            .plain_or_null("local_time_offset", signed_offset(e.i_local_time_offset));
        // A time that cannot be shown comes back empty and appears as null, while the offsets on
        // either side are still written.
        const std::string change = dvb_utc(e.i_time_of_change);
        j.plain_or_null("time_of_change", change)
            .plain_or_null("next_time_offset", signed_offset(e.i_next_time_offset));
    }
}

TABRIX_DESCRIPTOR(subtitling, 0x59, kAnyCtx, "subtitling", tabrix_DecodeSubtitlingDr, tabrix_GenSubtitlingDr, flat) {
    Arr list = o.arr("subtitles");
    // The language, type and page ids together select one subtitle stream, and one descriptor may
    // list several of them for the same PID.
    for (size_t i = 0; i < entries(x->i_subtitles_number, x->subtitle); ++i)
        list.obj()
            .plain("iso_639_language_code", code3(x->subtitle[i].i_iso_639_code))
            .hex("subtitling_type", x->subtitle[i].i_subtitling_type, 2)
            .u("composition_page_id", x->subtitle[i].i_composition_page_id)
            .u("ancillary_page_id", x->subtitle[i].i_ancillary_page_id);
}

// A frequency in units of 10 Hz, also in MHz; all ones: not specified.
void frequency_10hz(Obj& o, const char* key, uint32_t v) { frequency_field(o, key, v, 10, 0xffffffff); }

TABRIX_DESCRIPTOR(terr_deliv_sys, 0x5a, kAnyCtx, "terrestrial_delivery_system", tabrix_DecodeTerrDelivSysDr,
                  tabrix_GenTerrDelivSysDr, flat) {
    // Unlike the satellite and cable frequencies this one is plain binary, so there is no BCD
    // step. In units of 10 Hz, 47400000 is 474 MHz, and all ones is the value for not specified.
    frequency_10hz(o, "centre_frequency", x->i_centre_frequency);
    // Each list is in the order of the coded values, so an entry's place is its meaning. This
    // matters for transmission_mode, where 4k was given the value after 8k and the list is not
    // sorted by size.
    o.u("bandwidth", x->i_bandwidth)
        .note(meaning(x->i_bandwidth, {"8 MHz", "7 MHz", "6 MHz", "5 MHz"}))
        .u("priority", x->i_priority)
        .u("time_slicing_indicator", x->i_time_slice_indicator)
        .u("mpe_fec_indicator", x->i_mpe_fec_indicator)
        .u("constellation", x->i_constellation)
        .note(meaning(x->i_constellation, {"QPSK", "16-QAM", "64-QAM"}))
        .u("hierarchy_information", x->i_hierarchy_information)
        .u("code_rate_hp_stream", x->i_code_rate_hp_stream)
        .note(meaning(x->i_code_rate_hp_stream, {"1/2", "2/3", "3/4", "5/6", "7/8"}))
        .u("code_rate_lp_stream", x->i_code_rate_lp_stream)
        .note(meaning(x->i_code_rate_lp_stream, {"1/2", "2/3", "3/4", "5/6", "7/8"}))
        .u("guard_interval", x->i_guard_interval)
        .note(meaning(x->i_guard_interval, {"1/32", "1/16", "1/8", "1/4"}))
        .u("transmission_mode", x->i_transmission_mode)
        .note(meaning(x->i_transmission_mode, {"2k", "8k", "4k"}))
        .u("other_frequency_flag", x->i_other_frequency_flag);
}

// The names of a multilingual network or bouquet name, under `key`.
void multilingual_names(const tabrix_multilingual_name_dr_t* x, Obj& o, const char* key) {
    // The network and the bouquet entry below share this loop, as their records have one type and
    // differ only in the key of the text. An empty language code shows as null and a null name as
    // an empty text, so neither drops the item.
    Arr list = o.arr("names");
    for (size_t i = 0; i < entries(x->i_names_number, x->name); ++i) {
        Obj e = list.obj();
        language(e, "iso_639_language_code", x->name[i].i_iso_639_code);
        e.text(key, text_at(x->name[i].p_name, x->name[i].i_name_length));
    }
}

// The names are pointers into the record's own block, so a plain copy of the record would still
// point into the old one. Records of this shape are compared through what they generate.
TABRIX_DESCRIPTOR(multilingual_network_name, 0x5b, kAnyCtx, "multilingual_network_name",
                  tabrix_DecodeMultilingualNetworkNameDr, tabrix_GenMultilingualNetworkNameDr, pointers) {
    multilingual_names(x, o, "network_name");
}

TABRIX_DESCRIPTOR(multilingual_bouquet_name, 0x5c, kAnyCtx, "multilingual_bouquet_name",
                  tabrix_DecodeMultilingualBouquetNameDr, tabrix_GenMultilingualBouquetNameDr, pointers) {
    multilingual_names(x, o, "bouquet_name");
}

// Each language has two texts here, provider and service, so the shared loop for a single name
// does not fit.
TABRIX_DESCRIPTOR(multilingual_service_name, 0x5d, kAnyCtx, "multilingual_service_name",
                  tabrix_DecodeMultilingualServiceNameDr, tabrix_GenMultilingualServiceNameDr, pointers) {
    Arr list = o.arr("names");
    for (size_t i = 0; i < entries(x->i_names_number, x->name); ++i) {
        const auto& n = x->name[i];
        Obj e = list.obj();
        language(e, "iso_639_language_code", n.i_iso_639_code);
        e.text("service_provider_name", text_at(n.p_service_provider_name, n.i_service_provider_name_length))
            .text("service_name", text_at(n.p_service_name, n.i_service_name_length));
    }
}

// component_tag stands once, outside the list: all the descriptions are translations for the same
// component.
TABRIX_DESCRIPTOR(multilingual_component, 0x5e, kAnyCtx, "multilingual_component",
                  tabrix_DecodeMultilingualComponentDr, tabrix_GenMultilingualComponentDr, pointers) {
    o.u("component_tag", x->i_component_tag);
    Arr list = o.arr("descriptions");
    for (size_t i = 0; i < entries(x->i_texts_number, x->text); ++i) {
        Obj e = list.obj();
        language(e, "iso_639_language_code", x->text[i].i_iso_639_code);
        e.text("text_description", text_at(x->text[i].p_text, x->text[i].i_text_length));
    }
}

// Who registered a private_data_specifier (ETSI TS 101 162): a few
// well-known ones; empty for the others.
std::string private_data_specifier_name(uint32_t v) {
    // A value that is not listed gives an empty name, and the number itself is still shown by the
    // caller. The names serve the dump only; the lookup of private tags goes by number.
    switch (v) {
    case 0x00000002: return "BskyB";
    case 0x00000028: return "EACEM";
    case 0x00000029: return "NorDig";
    case 0x00003200: return "Free TV Australia";
    default: return {};
    }
}

// Besides being shown, this descriptor changes how the rest of its loop is read. The dumper passes
// the payload to specifier_after, which takes four bytes as one number: 00 00 00 28 gives 0x28.
// Later tags from 0x80 up then need an entry with that specifier, until another such descriptor
// replaces it or the loop ends.
TABRIX_DESCRIPTOR(private_data_specifier, 0x5f, kAnyCtx, "private_data_specifier",
                  tabrix_DecodePrivateDataSpecifierDr, tabrix_GenPrivateDataSpecifierDr, zero_filled) {
    o.hex("private_data_specifier", x->i_private_data_specifier, 8)
        .note(private_data_specifier_name(x->i_private_data_specifier));
}

TABRIX_DESCRIPTOR(service_move, 0x60, kAnyCtx, "service_move", tabrix_DecodeServiceMoveDr, tabrix_GenServiceMoveDr,
                  zero_filled) {
    // The three ids together name the service's new place, which may be in another transport
    // stream or network.
    o.u("new_original_network_id", x->i_new_original_network_id)
        .u("new_transport_stream_id", x->i_new_transport_stream_id)
        .u("new_service_id", x->i_new_service_id);
}

TABRIX_DESCRIPTOR(short_smoothing_buffer, 0x61, kAnyCtx, "short_smoothing_buffer",
                  tabrix_DecodeShortSmoothingBufferDr, tabrix_GenShortSmoothingBufferDr, zero_filled) {
    // Just one of the four sizes has a meaning, 1536 bytes for the value 1; the leak rate is left
    // as its code without a note.
    o.u("sb_size", x->i_sb_size)
        .note(meaning(x->i_sb_size, {"DVB reserved", "1536 bytes", "DVB reserved", "DVB reserved"}))
        .u("sb_leak_rate", x->i_sb_leak_rate)
        .bytes("dvb_reserved", x->i_reserved, entries(x->i_reserved_length, x->i_reserved));
}

TABRIX_DESCRIPTOR(frequency_list, 0x62, kAnyCtx, "frequency_list", tabrix_DecodeFrequencyListDr, nullptr, flat) {
    o.u("coding_type", x->i_coding_type).note(meaning(x->i_coding_type, {"not defined", "satellite", "cable", "terrestrial"}));
    const size_t n = entries(x->i_number_of_frequencies, x->i_centre_frequencies);
    // Without a known coding type the numbers have no unit. They are listed bare, and the return
    // keeps them out of the conversion to a frequency below.
    if (x->i_coding_type == 0) {  // no unit
        Arr list = o.arr("centre_frequencies");
        for (size_t i = 0; i < n; ++i) list.u(x->i_centre_frequencies[i]);
        return;
    }
    // Units of 10 kHz (satellite), 100 Hz (cable), 10 Hz (terrestrial).
    FrequencyList list(o, "centre_frequencies", x->i_coding_type == 1 ? 10000 : x->i_coding_type == 2 ? 100 : 10, 0xffffffff);
    // The unit was fixed by the coding type when the list was made, so one stored number can mean
    // different things: 3120000 is 312 MHz as cable (100 Hz units) but 31.2 MHz as terrestrial (10
    // Hz units).
    for (size_t i = 0; i < n; ++i) list.add(x->i_centre_frequencies[i]);
}

// A rate in units of 400 bit/s.
void rate_400(Obj& o, const char* key, uint32_t v) { o.u(key, v).note(fixed_point(uint64_t(v) * 4, 4) + " Mbit/s"); }

TABRIX_DESCRIPTOR(partial_ts, 0x63, kAnyCtx, "partial_transport_stream", tabrix_DecodePartialTSDr,
                  tabrix_GenPartialTSDr, zero_filled) {
    // One unit is 400 bit/s, so the value times 4 is in units of 100 bit/s, four decimals below a
    // Mbit/s: 20000 becomes 80000, which reads as 8 Mbit/s.
    rate_400(o, "peak_rate", x->i_peak_rate);
    // All 22 bits set means undefined. This has to be tested before the conversion, which would
    // otherwise show it as a real rate of 1677.7212 Mbit/s.
    if (x->i_minimum_overall_smoothing_rate == 0x3fffff)
        o.u("minimum_overall_smoothing_rate", x->i_minimum_overall_smoothing_rate).note("undefined");
    else
        rate_400(o, "minimum_overall_smoothing_rate", x->i_minimum_overall_smoothing_rate);
    o.u("maximum_overall_smoothing_buffer", x->i_maximum_overall_smoothing_buffer);
    // All 14 bits set means undefined. The note is attached to the field written last, so nothing
    // may be added between the line above and this one.
    if (x->i_maximum_overall_smoothing_buffer == 0x3fff) o.note("undefined");
}
TABRIX_DESCRIPTOR(data_broadcast, 0x64, kAnyCtx, "data_broadcast", tabrix_DecodeDataBroadcastDr,
                  tabrix_GenDataBroadcastDr, zero_filled) {
    // The meaning of the selector bytes depends on data_broadcast_id, so they are shown raw and
    // not decoded here.
    o.hex("data_broadcast_id", x->i_data_broadcast_id, 4)
        .u("component_tag", x->i_component_tag)
        .bytes("selector", x->i_selector, entries(x->i_selector_length, x->i_selector));
    // An empty language code becomes null, and the text is bounded by the size of its array as
    // well as by its length.
    language(o, "iso_639_language_code", x->i_iso_639_code);
    o.text("text", text_of(x->i_text, x->i_text_length));
}
TABRIX_DESCRIPTOR(scrambling, 0x65, kAnyCtx, "scrambling", tabrix_DecodeScramblingDr, tabrix_GenScramblingDr,
                  zero_filled) {
    o.hex("scrambling_mode", x->i_scrambling_mode, 2);
    // A switch is used and not a list by index, because the known values are not contiguous: 0x01
    // to 0x05, then 0x10. Any other mode is shown as its number without a note.
    switch (x->i_scrambling_mode) {
    case 0x01: o.note("DVB-CSA1"); break;
    case 0x02: o.note("DVB-CSA2"); break;
    case 0x03: o.note("DVB-CSA3, standard mode"); break;
    case 0x04: o.note("DVB-CSA3, minimally enhanced mode"); break;
    case 0x05: o.note("DVB-CSA3, fully enhanced mode"); break;
    case 0x10: o.note("DVB-CISSA version 1"); break;
    default: break;
    }
}

// It has the id and selector of data_broadcast without the language and text. The selector is a
// pointer here and not an array in the record, so its length is taken directly. No generator is
// given.
TABRIX_DESCRIPTOR(data_broadcast_id, 0x66, kAnyCtx, "data_broadcast_id", tabrix_DecodeDataBroadcastIdDr,
                  nullptr, pointers) {
    o.hex("data_broadcast_id", x->i_data_broadcast_id, 4).bytes("id_selector", x->p_id_selector, x->i_id_selector_len);
}

TABRIX_DESCRIPTOR(transport_stream, 0x67, kAnyCtx, "transport_stream", tabrix_DecodeTransportStreamDr,
                  tabrix_GenTransportStreamDr, zero_filled) {
    // The bytes go through raw_text and not si_text: a first byte below 0x20 would be taken for a
    // character table selector in a DVB text, which does not apply here.
    o.text("byte", raw_text(x->i_bytes, x->i_length));
}

TABRIX_DESCRIPTOR(dsng, 0x68, kAnyCtx, "DSNG", tabrix_DecodeDSNGDr, tabrix_GenDSNGDr, zero_filled) {
    // As in transport_stream, the bytes are plain characters without a character table.
    o.text("byte", raw_text(x->i_bytes, x->i_length));
}

TABRIX_DESCRIPTOR(pdc, 0x69, kAnyCtx, "PDC", tabrix_DecodePDCDr, tabrix_GenPDCDr, flat) {
    char label[32];
    // The label is month-day hour:minute with two digits each, so month 4, day 9, 20 hours and 5
    // minutes give 04-09 20:05. There is no year in the descriptor to show.
    std::snprintf(label, sizeof label, "%02u-%02u %02u:%02u", unsigned(x->i_month), unsigned(x->i_day), unsigned(x->i_hour),
                  unsigned(x->i_minute));
    // The label is written last, so it is attached to the minute field although it covers all
    // four.
    o.u("day", x->i_day).u("month", x->i_month).u("hour", x->i_hour).u("minute", x->i_minute).note(label);
}

// The flags and the fields of an AC-3 or enhanced AC-3 descriptor that
// both carry.
template <class R>
void ac3_fields(const R* x, Obj& o) {
    // This is a template because the AC-3 and the enhanced AC-3 record are separate types that
    // merely share these member names. All four flags are written first, then the values whose
    // flags are set, so a missing value can be told from a zero one.
    o.flag("component_type_flag", x->b_component_type_flag)
        .flag("bsid_flag", x->b_bsid_flag)
        .flag("mainid_flag", x->b_mainid_flag)
        .flag("asvc_flag", x->b_asvc_flag);
    if (x->b_component_type_flag) o.hex("component_type", x->i_component_type, 2);
    if (x->b_bsid_flag) o.hex("bsid", x->i_bsid, 2);
    if (x->b_mainid_flag) o.hex("mainid", x->i_mainid, 2);
    if (x->b_asvc_flag) o.hex("asvc", x->i_asvc, 2);
}

TABRIX_DESCRIPTOR(ac3, 0x6a, kAnyCtx, "AC-3", tabrix_DecodeAC3Dr, tabrix_GenAC3Dr, zero_filled) {
    ac3_fields(x, o);
    // Whatever follows the known fields is kept as raw bytes and comes last in the dump.
    o.bytes("additional_info", x->i_additional_info, entries(x->i_additional_info_length, x->i_additional_info));
}
TABRIX_DESCRIPTOR(ancillary_data, 0x6b, kAnyCtx, "ancillary_data", tabrix_DecodeAncillaryDataDr,
                  tabrix_GenAncillaryDataDr, zero_filled) {
    // The identifier is a set of bits, one for each kind of ancillary data, so it is shown in hex
    // and has no single name.
    o.hex("ancillary_data_identifier", x->i_ancillary_data_identifier, 2);
}

TABRIX_DESCRIPTOR(cell_list, 0x6c, kAnyCtx, "cell_list", tabrix_DecodeCellListDr, tabrix_GenCellListDr, zero_filled) {
    Arr cells = o.arr("cells");
    // The subcells of all cells lie in one array of the record, in the order of the cells. This
    // index runs on through the whole list and must not be reset for each cell: cells with 2 and 3
    // subcells take places 0 to 1 and 2 to 4.
    size_t next = 0;
    for (size_t i = 0; i < entries(x->i_cells_number, x->cell); ++i) {
        const auto& c = x->cell[i];
        Obj e = cells.obj();
        e.u("cell_id", c.i_cell_id)
            .u("cell_latitude", c.i_cell_latitude)
            .u("cell_longitude", c.i_cell_longitude)
            .u("cell_extent_of_latitude", c.i_cell_extent_of_latitude)
            .u("cell_extent_of_longitude", c.i_cell_extent_of_longitude);
        Arr subs = e.arr("subcells");
        // k counts within the cell and next within the shared array, so both must advance
        // together. The second test ends the loop at the end of the array, and cells after that
        // show an empty list.
        for (unsigned k = 0; k < c.i_subcells_number && next < std::size(x->subcell); ++k, ++next) {
            const auto& s = x->subcell[next];
            subs.obj()
                .u("cell_id_extension", s.i_cell_id_extension)
                .u("subcell_latitude", s.i_subcell_latitude)
                .u("subcell_longitude", s.i_subcell_longitude)
                .u("subcell_extent_of_latitude", s.i_subcell_extent_of_latitude)
                .u("subcell_extent_of_longitude", s.i_subcell_extent_of_longitude);
        }
    }
}

TABRIX_DESCRIPTOR(cell_frequency_link, 0x6d, kAnyCtx, "cell_frequency_link", tabrix_DecodeCellFrequencyLinkDr,
                  tabrix_GenCellFrequencyLinkDr, zero_filled) {
    Arr cells = o.arr("cells");
    // The subcells are shared out as in cell_list: one array for all cells, with an index that
    // runs on from cell to cell.
    size_t next = 0;
    for (size_t i = 0; i < entries(x->i_cells_number, x->cell); ++i) {
        const auto& c = x->cell[i];
        Obj e = cells.obj();
        e.u("cell_id", c.i_cell_id);
        // The cell's main frequency and the transposer frequencies of its subcells have the same
        // 10 Hz unit, so both go through the same helper.
        frequency_10hz(e, "frequency", c.i_frequency);
        Arr subs = e.arr("subcells");
        for (unsigned k = 0; k < c.i_subcells_number && next < std::size(x->subcell); ++k, ++next) {
            Obj sub = subs.obj();
            sub.u("cell_id_extension", x->subcell[next].i_cell_id_extension);
            frequency_10hz(sub, "transposer_frequency", x->subcell[next].i_transposer_frequency);
        }
    }
}

TABRIX_DESCRIPTOR(announcement_support, 0x6e, kAnyCtx, "announcement_support", tabrix_DecodeAnnouncementSupportDr,
                  tabrix_GenAnnouncementSupportDr, zero_filled) {
    // The indicator is a set of bits for the announcement types supported, while the list below
    // gives the details of each type. Both are shown as the record has them and are not checked
    // against each other.
    o.hex("announcement_support_indicator", x->i_announcement_support_indicator, 4);
    Arr list = o.arr("announcements");
    for (size_t i = 0; i < entries(x->i_announcements_number, x->announcement); ++i) {
        const auto& a = x->announcement[i];
        Obj e = list.obj();
        // Type 1, for example, is a road traffic flash. The list names types 0 to 7, and the
        // number is shown in any case.
        e.u("announcement_type", a.i_announcement_type)
            .note(meaning(a.i_announcement_type, {"emergency alarm", "road traffic flash", "public transport flash",
                                                "warning message", "news flash", "weather flash", "event announcement",
                                                "personal call"}))
            .u("reference_type", a.i_reference_type)
            .note(meaning(a.i_reference_type, {"in the usual audio stream of the service", "in another audio stream of the service",
                                             "in another service of the same transport stream",
                                             "in a service of another transport stream"}));
        // Reference type 0 is the service's usual audio, which needs no address. Types 1 to 3
        // point to another stream or service, and only they bring the three ids and the component
        // tag.
        if (a.i_reference_type >= 1 && a.i_reference_type <= 3)
            e.u("original_network_id", a.i_original_network_id)
                .u("transport_stream_id", a.i_transport_stream_id)
                .u("service_id", a.i_service_id)
                .u("component_tag", a.i_component_tag);
    }
}
// The version number lets a receiver see from the PMT that an application table has changed, so it
// is shown beside each application type.
TABRIX_DESCRIPTOR(application_signalling, 0x6f, kAnyCtx, "application_signalling",
                  tabrix_DecodeApplicationSignallingDr, tabrix_GenApplicationSignallingDr, zero_filled) {
    Arr list = o.arr("applications");
    for (size_t i = 0; i < entries(x->i_entries_number, x->entry); ++i)
        list.obj()
            .hex("application_type", x->entry[i].i_application_type, 4)
            .u("ait_version_number", x->entry[i].i_ait_version_number);
}
TABRIX_DESCRIPTOR(adaptation_field_data, 0x70, kAnyCtx, "adaptation_field_data", tabrix_DecodeAdaptationFieldDataDr,
                  tabrix_GenAdaptationFieldDataDr, zero_filled) {
    // A set of bits like that of ancillary_data, therefore in hex without a name.
    o.hex("adaptation_field_data_identifier", x->i_adaptation_field_data_identifier, 2);
}

TABRIX_DESCRIPTOR(service_identifier, 0x71, kAnyCtx, "service_identifier", tabrix_DecodeServiceIdentifierDr,
                  tabrix_GenServiceIdentifierDr, zero_filled) {
    o.text("textual_service_identifier", raw_text(x->i_bytes, x->i_length));
}

TABRIX_DESCRIPTOR(service_availability, 0x72, kAnyCtx, "service_availability", tabrix_DecodeServiceAvailabilityDr,
                  tabrix_GenServiceAvailabilityDr, zero_filled) {
    // The flag decides how the list is to be read: set, the service is available in the cells
    // listed; clear, it is not available in them.
    o.flag("availability_flag", x->b_availability_flag);
    Arr list = o.arr("cell_ids");
    for (size_t i = 0; i < entries(x->i_cells_number, x->i_cell_id); ++i) list.u(x->i_cell_id[i]);
}

TABRIX_DESCRIPTOR(default_authority, 0x73, kAnyCtx, "default_authority", tabrix_DecodeDefaultAuthorityDr,
                  nullptr, flat) {
    const auto* a = reinterpret_cast<const char*>(x->i_authority);
    // The text ends at the first zero byte or at the end of the array, whichever comes first, so
    // an authority that fills the whole array needs no terminator.
    o.text("default_authority", std::string(a, strnlen(a, std::size(x->i_authority))));
}

TABRIX_DESCRIPTOR(related_content, 0x74, kAnyCtx, "related_content", tabrix_DecodeRelatedContentDr,
                  tabrix_GenRelatedContentDr, zero_filled) {
    // The descriptor has no defined fields; its presence is the message, and any bytes in it are
    // shown raw.
    o.bytes("reserved_future_use", x->i_bytes, x->i_length);
}

TABRIX_DESCRIPTOR(tva_id, 0x75, kAnyCtx, "TVA_id", tabrix_DecodeTVAIdDr, tabrix_GenTVAIdDr, zero_filled) {
    Arr list = o.arr("tva_ids");
    for (size_t i = 0; i < entries(x->i_ids_number, x->id); ++i)
        list.obj()
            .u("tva_id", x->id[i].i_tva_id)
            .u("running_status", x->id[i].i_running_status)
            .note(running_status_name(x->id[i].i_running_status));
}

TABRIX_DESCRIPTOR(content_id, 0x76, kAnyCtx, "content_identifier", tabrix_DecodeContentIdDr, nullptr, flat) {
    Arr list = o.arr("crids");
    for (size_t i = 0; i < entries(x->i_number_of_entries, x->entry); ++i) {
        const auto& e = x->entry[i];
        Obj j = list.obj();
        j.hex("crid_type", e.i_crid_type, 2).u("crid_location", e.i_crid_location);
        // Location 0 means the identifier itself is in the descriptor. Any other value shows the
        // reference number under which it is found elsewhere, so an item has either crid or
        // crid_ref. The text ends at the first zero byte or at the end of its array.
        if (e.i_crid_location == 0) {
            const auto* c = reinterpret_cast<const char*>(e.i_crid_bytes);
            j.text("crid", std::string(c, strnlen(c, std::size(e.i_crid_bytes))));
        } else {
            j.u("crid_ref", e.i_crid_ref);
        }
    }
}

TABRIX_DESCRIPTOR(time_slice_fec_id, 0x77, kAnyCtx, "time_slice_fec_identifier", tabrix_DecodeTimeSliceFecIdDr,
                  tabrix_GenTimeSliceFecIdDr, zero_filled) {
    // The burst duration and the average rate are shown as coded, without a unit, and the selector
    // bytes are left raw.
    o.flag("time_slicing", x->b_time_slicing)
        .u("mpe_fec", x->i_mpe_fec)
        .u("frame_size", x->i_frame_size)
        .u("max_burst_duration", x->i_max_burst_duration)
        .u("max_average_rate", x->i_max_average_rate)
        .u("time_slice_fec_id", x->i_time_slice_fec_id)
        .bytes("id_selector", x->i_id_selector, entries(x->i_id_selector_length, x->i_id_selector));
}

TABRIX_DESCRIPTOR(ecm_repetition_rate, 0x78, kAnyCtx, "ECM_repetition_rate", tabrix_DecodeECMRepetitionRateDr,
                  tabrix_GenECMRepetitionRateDr, zero_filled) {
    // The private data belongs to the CA system named by the id, so it is not interpreted here.
    // The rate is in milliseconds between ECMs and needs no conversion.
    o.hex("ca_system_id", x->i_ca_system_id, 4)
        .u("ecm_repetition_rate", x->i_ecm_repetition_rate)
        .note(std::to_string(x->i_ecm_repetition_rate) + " ms")
        .bytes("private_data", x->i_private_data, entries(x->i_private_data_length, x->i_private_data));
}
TABRIX_DESCRIPTOR(s2_deliv_sys, 0x79, kAnyCtx, "S2_satellite_delivery_system", tabrix_DecodeS2DelivSysDr,
                  tabrix_GenS2DelivSysDr, zero_filled) {
    o.flag("scrambling_sequence_selector", x->b_scrambling_sequence_selector)
        .flag("multiple_input_stream_flag", x->b_multiple_input_stream_flag)
        .flag("backwards_compatibility_indicator", x->b_backwards_compatibility_indicator)
        .flag("not_timeslice_flag", x->b_not_timeslice_flag)
        .u("ts_gs_mode", x->i_ts_gs_mode)
        .note(meaning(x->i_ts_gs_mode, {"generic packetized stream", "generic continuous stream",
                                     "generic encapsulated stream", "transport stream"}));
    // Two of the optional fields appear when their flag is set. The third is the other way round:
    // timeslice_number is shown when not_timeslice_flag is clear.
    if (x->b_scrambling_sequence_selector) o.u("scrambling_sequence_index", x->i_scrambling_sequence_index);
    if (x->b_multiple_input_stream_flag) o.u("input_stream_identifier", x->i_input_stream_identifier);
    if (!x->b_not_timeslice_flag) o.u("timeslice_number", x->i_timeslice_number);
}

TABRIX_DESCRIPTOR(eac3, 0x7a, kAnyCtx, "enhanced_AC-3", tabrix_DecodeEAC3Dr, tabrix_GenEAC3Dr, zero_filled) {
    // The part shared with AC-3 comes first, then the flags that only the enhanced form has, and
    // after them the substream bytes whose flags are set.
    ac3_fields(x, o);
    o.flag("mixinfoexists", x->b_mixinfoexists)
        .flag("substream1_flag", x->b_substream1_flag)
        .flag("substream2_flag", x->b_substream2_flag)
        .flag("substream3_flag", x->b_substream3_flag);
    if (x->b_substream1_flag) o.hex("substream1", x->i_substream1, 2);
    if (x->b_substream2_flag) o.hex("substream2", x->i_substream2, 2);
    if (x->b_substream3_flag) o.hex("substream3", x->i_substream3, 2);
    o.bytes("additional_info", x->i_additional_info, entries(x->i_additional_info_length, x->i_additional_info));
}
TABRIX_DESCRIPTOR(dts, 0x7b, kAnyCtx, "DTS", tabrix_DecodeDTSDr, tabrix_GenDTSDr, zero_filled) {
    // extended_surround_flag is written as a number although its name says flag, while lfe_flag is
    // a true or false. The codes are shown without their meanings.
    o.u("sample_rate_code", x->i_sample_rate_code)
        .u("bit_rate_code", x->i_bit_rate_code)
        .u("nblks", x->i_nblks)
        .u("fsize", x->i_fsize)
        .u("surround_mode", x->i_surround_mode)
        .flag("lfe_flag", x->b_lfe_flag)
        .u("extended_surround_flag", x->i_extended_surround_flag)
        .bytes("additional_info", x->i_additional_info, entries(x->i_additional_info_length, x->i_additional_info));
}

TABRIX_DESCRIPTOR(aac, 0x7c, kAnyCtx, "AAC", tabrix_DecodeAACDr, tabrix_GenAACDr, pointers) {
    o.hex("profile_and_level", unsigned(x->i_profile_and_level), 2).flag("aac_type_flag", x->b_type);
    // aac_type is an optional byte, shown only when its flag is set, so that a zero left in the
    // record is not taken for a type that was sent.
    if (x->b_type) o.hex("aac_type", unsigned(x->i_type), 2);
    // A null pointer forces the length to 0, whatever the record's length member holds.
    o.bytes("additional_info", x->p_additional_info, x->p_additional_info ? x->i_additional_info_length : 0);
}

TABRIX_DESCRIPTOR(xait_location, 0x7d, kAnyCtx, "XAIT_location", tabrix_DecodeXAITLocationDr,
                  tabrix_GenXAITLocationDr, zero_filled) {
    // The two ids name the service that carries the XAIT, and the version lets a receiver tell
    // whether it already has the current table.
    o.u("xait_original_network_id", x->i_xait_original_network_id)
        .u("xait_service_id", x->i_xait_service_id)
        .u("xait_version_number", x->i_xait_version_number)
        .u("xait_update_policy", x->i_xait_update_policy);
}
TABRIX_DESCRIPTOR(fta_content_management, 0x7e, kAnyCtx, "FTA_content_management",
                  tabrix_DecodeFTAContentManagementDr, tabrix_GenFTAContentManagementDr, zero_filled) {
    // The fields state what a receiver may do with free-to-air content. The remote access value
    // has two bits, so the four names cover all of it, from 0 for allowed to 3 for not allowed.
    o.flag("user_defined", x->b_user_defined)
        .flag("do_not_scramble", x->b_do_not_scramble)
        .u("control_remote_access_over_internet", x->i_control_remote_access_over_internet)
        .note(meaning(x->i_control_remote_access_over_internet,
                   {"redistribution allowed", "managed domain only", "managed domain, after a delay", "not allowed"}))
        .flag("do_not_apply_revocation", x->b_do_not_apply_revocation);
}
// This is the fallback for tag 0x7f. The lookup returns an entry with the matching extension tag
// at once; this one has none and is kept aside until the search ends. An extension tag without its
// own entry, or an empty payload, is therefore still named extension and has a null decoded form.
TABRIX_DESCRIPTOR_NAME(0x7f, kAnyCtx, "extension");

}  // namespace

// As in atsc.cpp, this stands outside the unnamed namespace, because the index calls
// dvb_descriptors() from another source file. The DVB entries are joined after the MPEG ones and
// before the ATSC ones.
TABRIX_DESCRIPTORS_END(dvb_descriptors)

}  // namespace tabrix::registry
