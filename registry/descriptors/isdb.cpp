// The ISDB descriptors of ARIB STD-B10, read in ISDB streams only: the
// program map and SI loops carry them. Texts (ARIB STD-B24 8-unit strings)
// show as UTF-8 beside their bytes.
#include <vector>

#include "registry/describe.h"
#include "registry/text.h"
#include "registry/timefmt.h"

namespace tabrix::registry {
namespace {

// An 8-unit string field as its UTF-8 text.
void arib_field(Obj& o, const char* key, const uint8_t* p, size_t n) { o.text(key, arib_text(p, n)); }

// The fields of access control (0xf6) and conditional playback (0xf8).
template <class R>
void ca_pid_fields(Obj& o, const R& x) {
    // R is a template parameter because access control and conditional playback decode into
    // separate structures; both must keep these member names for the one body to serve them.
    o.hex("CA_system_id", x.i_ca_system_id, 4)
        .u("transmission_type", x.i_transmission_type)
        .pid("pid", x.i_pid)
        .bytes("private_data", x.i_private_data, entries(x.i_private_data_length, x.i_private_data));
}

// Of the n entries of an array from index `first`, as many as lie within
// it, and where they start.
template <class A>
size_t within(const A& array, size_t first, size_t n) {
    // The bound is tested in two steps so that no sum of first and n is formed and the subtraction
    // runs only once first is known to be below the size. In an array of 10, first 8 and n 5 give
    // 2, first 8 and n 1 give 1, and first 12 gives 0 where size - first would wrap round to a
    // huge count.
    const size_t size = std::size(array);
    return first >= size ? 0 : n < size - first ? n : size - first;
}
template <class E, size_t N>
const E* from(const E (&array)[N], size_t first) {
    // An index past the array becomes the one-past-the-end pointer, which may be formed but not
    // read. Pair it with within() on the same array and index: where this clamps, within() returns
    // 0, so the pointer goes out with an empty length.
    return array + (first < N ? first : N);
}

// The table descriptions of SI parameter (0xd7) and SI prime TS (0xda).
void si_tables_field(Obj& o, const tabrix_isdb_si_tables_t& t) {
    // The tables don't own their descriptions: each entry holds a start and a length into the one
    // byte array t.i_description, which the whole list shares.
    Arr list = o.arr("tables");
    for (size_t i = 0; i < entries(t.i_table_count, t.table); ++i) {
        const tabrix_isdb_si_table_t& e = t.table[i];
        // from() and within() must be given the same array and the same e.i_first, or the start
        // and the length would no longer describe one slice. A slice that runs over the end is
        // shortened, and one that starts beyond it shows as empty.
        list.obj()
            .hex("table_id", e.i_table_id, 2)
            .bytes("table_description", from(t.i_description, e.i_first), within(t.i_description, e.i_first, e.i_length));
    }
}

// A time of ISDB's SI (MJD and BCD of 40 bits, Japan Standard Time) in ISO
// 8601 at +09:00; null with its note, as a DVB time, when it does not read.
void jst_time_field(Obj& o, const char* key, uint64_t mjd_bcd) {
    // Left unset on purpose: s is read only in the branch where dvb_seconds() has succeeded and
    // filled it.
    int64_t s;
    // The field holds Japanese local time but is read as though it were UTC, so nine hours come
    // off to get the true instant, and iso_local() is told the offset of 540 minutes to show it
    // by. A field that reads 21:00 is the instant 12:00 UTC and shows as 21:00 at +09:00. Dropping
    // either half would move the time by nine hours.
    if (dvb_seconds(mjd_bcd, s))
        o.plain(key, iso_local(s - 9 * 3600, 9 * 60));
    else
        dvb_time_field(o, key, mjd_bcd);
}

// In this body and those below, x is the structure that the named decoder fills and o the object
// that receives the fields. Keys come out in the order of the calls, and a note belongs to the
// value written just before it, so the two must stay together when lines are moved.
TABRIX_SYSTEM_DESCRIPTOR(isdb_hierarchical_transmission, 0xc0, kMpeg | kDvb, kIsdbSystem, "hierarchical_transmission",
                         tabrix_DecodeIsdbHierarchicalTransmissionDr, tabrix_GenIsdbHierarchicalTransmissionDr, zero_filled) {
    o.u("quality_level", x->b_quality_level).note(x->b_quality_level ? "high quality" : "low quality");
    o.pid("reference_pid", x->i_reference_pid);
}

// Both levels use the same pattern: the control data comes first, and a bitrate follows only if
// its own flag is set. The descriptor-wide flags decide about the rate for the whole and about the
// component list, while each component has a flag of its own for its rate.
TABRIX_SYSTEM_DESCRIPTOR(isdb_digital_copy_control, 0xc1, kMpeg | kDvb, kIsdbSystem, "digital_copy_control",
                         tabrix_DecodeIsdbDigitalCopyControlDr, tabrix_GenIsdbDigitalCopyControlDr, zero_filled) {
    o.u("digital_recording_control_data", x->i_digital_recording_control_data).u("user_defined", x->i_user_defined);
    // The coded number counts steps of 0.25 Mbit/s, so multiplying by 25 gives hundredths: 68
    // becomes 1700, noted as 17 Mbit/s. The widening to 64 bits comes before the multiplication,
    // so the product isn't formed in the narrower type of the field.
    if (x->b_maximum_bitrate_flag)
        o.u("maximum_bitrate", x->i_maximum_bitrate).note(fixed_point(uint64_t(x->i_maximum_bitrate) * 25, 2) + " Mbit/s");
    // Without component control the key "components" is left out altogether, which a reader can
    // tell from a list that is present but empty. The return is possible only because the list is
    // the last thing written; a field added later for every case has to go above it.
    if (!x->b_component_control_flag) return;
    Arr list = o.arr("components");
    for (size_t i = 0; i < entries(x->i_component_count, x->component); ++i) {
        const auto& c = x->component[i];
        Obj e = list.obj();
        e.u("component_tag", c.i_component_tag)
            .u("digital_recording_control_data", c.i_digital_recording_control_data)
            .u("user_defined", c.i_user_defined);
        // The component's rate is written as the coded number alone, without the Mbit/s note that
        // the descriptor-wide rate gets.
        if (c.b_maximum_bitrate_flag) e.u("maximum_bitrate", c.i_maximum_bitrate);
    }
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_network_identification, 0xc2, kMpeg | kDvb, kIsdbSystem, "network_identification",
                         tabrix_DecodeIsdbNetworkIdentificationDr, tabrix_GenIsdbNetworkIdentificationDr, zero_filled) {
    o.plain("country_code", code3(x->i_country_code))
        .hex("media_type", x->i_media_type, 4)
        .hex("network_id", x->i_network_id, 4)
        .bytes("private_data", x->i_private_data, entries(x->i_private_data_length, x->i_private_data));
}

// Two kinds of time meet here. The start time and the optional jst_time are points in time and go
// through jst_time_field() for the shift to +09:00; the duration and the offset are lengths, so no
// time zone applies to them.
TABRIX_SYSTEM_DESCRIPTOR(isdb_partial_ts_time, 0xc3, kMpeg | kDvb, kIsdbSystem, "partial_TS_time",
                         tabrix_DecodeIsdbPartialTsTimeDr, tabrix_GenIsdbPartialTsTimeDr, zero_filled) {
    o.u("event_version_number", x->i_event_version_number);
    jst_time_field(o, "event_start_time", x->i_event_start_time);
    bcd_duration_field(o, "duration", x->i_duration);
    bcd_duration_field(o, "offset", x->i_offset);
    // The offset itself is written without a sign. This flag alone gives its direction, which is
    // why the note spells it out.
    o.flag("offset_flag", x->b_offset_flag).note(x->b_offset_flag ? "the offset is subtracted" : "the offset is added");
    o.flag("other_descriptor_status", x->b_other_descriptor_status);
    // The key is absent when the flag is clear, so a zero left in the field isn't shown as a date.
    if (x->b_jst_time_flag) jst_time_field(o, "jst_time", x->i_jst_time);
}

// The note on stream_type has to follow that value directly in the chain; placed further down it
// would describe another field.
TABRIX_SYSTEM_DESCRIPTOR(isdb_audio_component, 0xc4, kMpeg | kDvb, kIsdbSystem, "audio_component",
                         tabrix_DecodeIsdbAudioComponentDr, tabrix_GenIsdbAudioComponentDr, zero_filled) {
    o.u("stream_content", x->i_stream_content)
        .hex("component_type", x->i_component_type, 2)
        .u("component_tag", x->i_component_tag)
        .hex("stream_type", x->i_stream_type, 2)
        .note(stream_type_name(x->i_stream_type))
        .hex("simulcast_group_tag", x->i_simulcast_group_tag, 2)
        .flag("main_component_flag", x->b_main_component_flag)
        .u("quality_indicator", x->i_quality_indicator)
        .u("sampling_rate", x->i_sampling_rate)
        .plain("language", code3(x->i_iso_639_language_code));
    // The second language exists only in a multilingual stream. When the flag is clear the key is
    // left out, not written with an empty code.
    if (x->b_es_multi_lingual_flag) o.plain("language_2", code3(x->i_iso_639_language_code_2));
    arib_field(o, "text", x->i_text, entries(x->i_text_length, x->i_text));
}

// The fields of a hyperlink's selector by its link destination type (1 a
// service, 2 an event, 3 a module of an event, 4 a content, 5 a module of a
// content, 6 a node of an event relation): names and byte widths; none for
// the other types.
struct SelectorField {
    // Points to a string literal, as each entry built below does, so copies of the struct may
    // share it and nothing has to free it.
    const char* name;
    // Width in the selector, where the value lies with its most significant byte first. The reader
    // gathers it in 64 bits, so a width above 8 would lose the leading bytes.
    unsigned bytes;
};
// The order of the entries is the order of the bytes in the selector. The widths add up to 6, 8,
// 11, 10, 13 and 6 bytes for types 1 to 6, and the caller compares that sum with the actual
// selector length before it reads a field. To support another type, adding its case here is
// enough.
std::vector<SelectorField> selector_layout(uint8_t type) {
    // The three identifiers that open the layouts of types 1 to 5; type 6 doesn't start from a
    // service and lists its own.
    const SelectorField onid{"original_network_id", 2}, tsid{"transport_stream_id", 2}, sid{"service_id", 2};
    switch (type) {
    case 1: return {onid, tsid, sid};
    case 2: return {onid, tsid, sid, {"event_id", 2}};
    case 3: return {onid, tsid, sid, {"event_id", 2}, {"component_tag", 1}, {"moduleId", 2}};
    case 4: return {onid, tsid, sid, {"content_id", 4}};
    case 5: return {onid, tsid, sid, {"content_id", 4}, {"component_tag", 1}, {"moduleId", 2}};
    case 6: return {{"information_provider_id", 2}, {"event_relation_id", 2}, {"node_id", 2}};
    // An empty layout means that the type has no known fields. The caller tests for it and then
    // shows the raw selector alone.
    default: return {};
    }
}

// The selector is written twice when it can be understood: always as raw bytes, and then as a
// "link" object with named fields if its length fits the destination type. The raw form comes
// first and doesn't depend on the type, so nothing is lost for a type or length that isn't known.
TABRIX_SYSTEM_DESCRIPTOR(isdb_hyperlink, 0xc5, kMpeg | kDvb, kIsdbSystem, "hyperlink", tabrix_DecodeIsdbHyperlinkDr,
                         tabrix_GenIsdbHyperlinkDr, zero_filled) {
    const size_t n = entries(x->i_selector_length, x->i_selector);
    o.hex("hyper_linkage_type", x->i_hyper_linkage_type, 2)
        .hex("link_destination_type", x->i_link_destination_type, 2)
        .bytes("selector", x->i_selector, n);
    // (a selector of the type's length, field by field)
    const std::vector<SelectorField> layout = selector_layout(x->i_link_destination_type);
    // Summed from the layout, not stored beside it, so a field added to a layout can't leave a
    // stale total behind.
    size_t length = 0;
    for (const SelectorField& f : layout) length += f.bytes;
    // The length must match exactly, as a longer or shorter selector can't be split reliably. A
    // type 2 selector needs 8 bytes; with 7 no "link" is written. The test for an empty layout is
    // needed as well: an unknown type with an empty selector would pass 0 == 0 and produce a link
    // without fields.
    if (!layout.empty() && length == n) {
        Obj link = o.obj("link");
        // One pointer runs through all the fields. It moves on by the sum of the widths, which the
        // test above has found equal to n, so it ends exactly at the end of the selector.
        const uint8_t* p = x->i_selector;
        for (const SelectorField& f : layout) {
            uint64_t v = 0;
            // Builds the number from its most significant byte: 0x12 and then 0x34 give 0x12 << 8
            // | 0x34, that is 0x1234 or 4660. The shift binds tighter than the or, so no brackets
            // are needed.
            for (unsigned i = 0; i < f.bytes; ++i) v = v << 8 | *p++;
            link.u(f.name, v);
        }
    }
    o.bytes("private_data", x->i_private_data, entries(x->i_private_data_length, x->i_private_data));
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_target_region, 0xc6, kMpeg | kDvb, kIsdbSystem, "target_region",
                         tabrix_DecodeIsdbTargetRegionDr, tabrix_GenIsdbTargetRegionDr, zero_filled) {
    o.hex("region_spec_type", x->i_region_spec_type, 2);
    const size_t n = entries(x->i_length, x->i_target_region_spec);
    // Only the key depends on the type; the bytes are the same either way. Type 1 is the one whose
    // content is named, as a bitmap of prefectures, and its bits aren't expanded here.
    o.bytes(x->i_region_spec_type == 1 ? "prefecture_bitmap" : "target_region_spec", x->i_target_region_spec, n);
}

// The component references are bare numbers in a list, which is written even when there are none,
// so "component_refs" can be relied on as a key.
TABRIX_SYSTEM_DESCRIPTOR(isdb_data_content, 0xc7, kMpeg | kDvb, kIsdbSystem, "data_content",
                         tabrix_DecodeIsdbDataContentDr, tabrix_GenIsdbDataContentDr, zero_filled) {
    o.hex("data_component_id", x->i_data_component_id, 4)
        .u("entry_component", x->i_entry_component)
        .bytes("selector", x->i_selector, entries(x->i_selector_length, x->i_selector));
    Arr refs = o.arr("component_refs");
    for (size_t i = 0; i < entries(x->i_num_of_component_ref, x->i_component_ref); ++i) refs.u(x->i_component_ref[i]);
    o.plain("language", code3(x->i_iso_639_language_code));
    arib_field(o, "text", x->i_text, entries(x->i_text_length, x->i_text));
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_video_decode_control, 0xc8, kMpeg | kDvb, kIsdbSystem, "video_decode_control",
                         tabrix_DecodeIsdbVideoDecodeControlDr, tabrix_GenIsdbVideoDecodeControlDr, zero_filled) {
    o.flag("still_picture_flag", x->b_still_picture_flag)
        .flag("sequence_end_code_flag", x->b_sequence_end_code_flag)
        .u("video_encode_format", x->i_video_encode_format);
}

// Three flags steer which parts appear: the compatibility bytes, the module list, and the language
// with its text. Each missing part leaves out its keys. The private data depends on none of them
// and stands between the modules and the text.
TABRIX_SYSTEM_DESCRIPTOR(isdb_download_content, 0xc9, kMpeg | kDvb, kIsdbSystem, "download_content",
                         tabrix_DecodeIsdbDownloadContentDr, tabrix_GenIsdbDownloadContentDr, zero_filled) {
    o.flag("reboot", x->b_reboot)
        .flag("add_on", x->b_add_on)
        .u("component_size", x->i_component_size)
        .hex("download_id", x->i_download_id, 8)
        .u("time_out_value_DII", x->i_time_out_value_dii)
        .u("leak_rate", x->i_leak_rate)
        .u("component_tag", x->i_component_tag);
    if (x->b_compatibility_flag)
        o.bytes("compatibility_descriptor", x->i_compatibility_descriptor,
                entries(x->i_compatibility_length, x->i_compatibility_descriptor));
    // With the flag set and no modules the list is present and empty; with the flag clear there is
    // no "modules" key at all.
    if (x->b_module_info_flag) {
        Arr list = o.arr("modules");
        for (size_t i = 0; i < entries(x->i_module_count, x->module); ++i) {
            const auto& m = x->module[i];
            // The info bytes of all modules lie in one shared array, and each module holds its
            // start and length. The start is limited to the array size first, because the next
            // line subtracts it from that size and would wrap round if it were larger.
            const size_t first = m.i_first_info < std::size(x->i_module_info) ? m.i_first_info : std::size(x->i_module_info);
            // Shortens the slice to what is left of the array: with 100 bytes, a start of 90 and a
            // length of 20 give 10. The explicit size_t lets std::min take operands of different
            // types.
            const size_t n = std::min<size_t>(m.i_module_info_length, std::size(x->i_module_info) - first);
            list.obj()
                .hex("module_id", m.i_module_id, 4)
                .u("module_size", m.i_module_size)
                .bytes("module_info", x->i_module_info + first, n);
        }
    }
    o.bytes("private_data", x->i_private_data, entries(x->i_private_data_length, x->i_private_data));
    // The language belongs to the text and is written only together with it.
    if (x->b_text_info_flag) {
        o.plain("language", code3(x->i_iso_639_language_code));
        arib_field(o, "text", x->i_text, entries(x->i_text_length, x->i_text));
    }
}

// The note gives the unit of power_supply_period, the last value in the chain, so a field added at
// the end has to go after the note or before that value.
TABRIX_SYSTEM_DESCRIPTOR(isdb_ca_emm_ts, 0xca, kMpeg | kDvb, kIsdbSystem, "CA_EMM_TS", tabrix_DecodeIsdbCaEmmTsDr,
                         tabrix_GenIsdbCaEmmTsDr, zero_filled) {
    o.hex("CA_system_id", x->i_ca_system_id, 4)
        .u("transport_stream_id", x->i_transport_stream_id)
        .u("original_network_id", x->i_original_network_id)
        .u("power_supply_period", x->i_power_supply_period)
        .note("minutes");
}

// The component tags name the components that the contract covers and come as a list of bare
// numbers. The verification info stays as raw bytes, while the fee name is an 8-unit string and is
// converted to UTF-8.
TABRIX_SYSTEM_DESCRIPTOR(isdb_ca_contract_info, 0xcb, kMpeg | kDvb, kIsdbSystem, "CA_contract_info",
                         tabrix_DecodeIsdbCaContractInfoDr, tabrix_GenIsdbCaContractInfoDr, zero_filled) {
    o.hex("CA_system_id", x->i_ca_system_id, 4).u("CA_unit_id", x->i_ca_unit_id);
    Arr tags = o.arr("component_tags");
    for (size_t i = 0; i < entries(x->i_num_of_component, x->i_component_tag); ++i) tags.u(x->i_component_tag[i]);
    o.bytes("contract_verification_info", x->i_contract_verification_info,
            entries(x->i_contract_verification_info_length, x->i_contract_verification_info));
    arib_field(o, "fee_name", x->i_fee_name, entries(x->i_fee_name_length, x->i_fee_name));
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_ca_service, 0xcc, kMpeg | kDvb, kIsdbSystem, "CA_service", tabrix_DecodeIsdbCaServiceDr,
                         tabrix_GenIsdbCaServiceDr, zero_filled) {
    o.hex("CA_system_id", x->i_ca_system_id, 4)
        .u("ca_broadcaster_group_id", x->i_ca_broadcaster_group_id)
        .u("message_control", x->i_message_control);
    Arr list = o.arr("service_ids");
    for (size_t i = 0; i < entries(x->i_service_count, x->i_service_id); ++i) list.u(x->i_service_id[i]);
}

// The service ids of all transmission types lie in one array of the descriptor. A type holds only
// the index of its first id and a count, and the inner loop picks out its share.
TABRIX_SYSTEM_DESCRIPTOR(isdb_ts_information, 0xcd, kMpeg | kDvb, kIsdbSystem, "TS_information",
                         tabrix_DecodeIsdbTsInformationDr, tabrix_GenIsdbTsInformationDr, zero_filled) {
    o.u("remote_control_key_id", x->i_remote_control_key_id);
    arib_field(o, "ts_name", x->i_ts_name, entries(x->i_ts_name_length, x->i_ts_name));
    Arr types = o.arr("transmission_types");
    for (size_t i = 0; i < entries(x->i_transmission_type_count, x->type); ++i) {
        const auto& t = x->type[i];
        Obj e = types.obj();
        e.hex("transmission_type_info", t.i_transmission_type_info, 2);
        Arr ids = e.arr("service_ids");
        // Two limits hold at once: the end of this type's share and the end of the array. A type
        // with first 3 and count 2 takes the ids at 3 and 4, and one whose start lies beyond the
        // array takes none. The cast makes the sum a size_t, the type of k.
        for (size_t k = t.i_first_service; k < size_t(t.i_first_service) + t.i_num_of_service && k < std::size(x->i_service_id); ++k)
            ids.u(x->i_service_id[k]);
    }
}

// Types 1 and 2 have the same structure and differ only in the names of two keys, so one path
// writes both. For other types the fields have no agreed meaning, and the payload is shown as
// bytes.
TABRIX_SYSTEM_DESCRIPTOR(isdb_extended_broadcaster, 0xce, kMpeg | kDvb, kIsdbSystem, "extended_broadcaster",
                         tabrix_DecodeIsdbExtendedBroadcasterDr, tabrix_GenIsdbExtendedBroadcasterDr, zero_filled) {
    const uint8_t type = x->i_broadcaster_type;
    o.u("broadcaster_type", type).note(meaning(type, {"reserved", "digital terrestrial television", "digital terrestrial sound"}));
    // The same buffer serves two purposes: it is the private data of types 1 and 2 and the whole
    // undecoded payload of the others. The length is therefore worked out before the split.
    const size_t n = entries(x->i_private_data_length, x->i_private_data);
    // Returning here keeps the terrestrial fields from being shown for a type that doesn't have
    // them, where they would look like real ids.
    if (type != 1 && type != 2) {
        o.bytes("reserved_future_use", x->i_private_data, n);
        return;
    }
    // Type 1 selects the television name and, since other values have returned above, the second
    // name can only mean type 2.
    o.hex(type == 1 ? "terrestrial_broadcaster_id" : "terrestrial_sound_broadcaster_id", x->i_terrestrial_broadcaster_id, 4);
    Arr ids = o.arr(type == 1 ? "affiliation_ids" : "sound_broadcast_affiliation_ids");
    for (size_t i = 0; i < entries(x->i_affiliation_count, x->i_affiliation_id); ++i) ids.u(x->i_affiliation_id[i]);
    Arr list = o.arr("broadcasters");
    for (size_t i = 0; i < entries(x->i_broadcaster_count, x->broadcaster); ++i)
        list.obj().u("original_network_id", x->broadcaster[i].i_original_network_id).u("broadcaster_id", x->broadcaster[i].i_broadcaster_id);
    o.bytes("private_data", x->i_private_data, n);
}

// The type decides the fields: 1 has the logo id, version and download data id, 2 the logo id
// only, 3 a string in place of a logo, and other values show their bytes as reserved. The member
// i_data holds the string in one case and the reserved bytes in the other.
TABRIX_SYSTEM_DESCRIPTOR(isdb_logo_transmission, 0xcf, kMpeg | kDvb, kIsdbSystem, "logo_transmission",
                         tabrix_DecodeIsdbLogoTransmissionDr, tabrix_GenIsdbLogoTransmissionDr, zero_filled) {
    o.hex("logo_transmission_type", x->i_logo_transmission_type, 2);
    // Types 1 and 2 share this field, so it is written ahead of the chain below. That chain then
    // has to exclude type 2 explicitly, or a complete type 2 descriptor would also get a
    // "reserved_future_use" key.
    if (x->i_logo_transmission_type == 1 || x->i_logo_transmission_type == 2) o.u("logo_id", x->i_logo_id);
    if (x->i_logo_transmission_type == 1)
        o.u("logo_version", x->i_logo_version).hex("download_data_id", x->i_download_data_id, 4);
    else if (x->i_logo_transmission_type == 3)
        arib_field(o, "logo_char", x->i_data, entries(x->i_length, x->i_data));
    else if (x->i_logo_transmission_type != 2)
        o.bytes("reserved_future_use", x->i_data, entries(x->i_length, x->i_data));
}

// The mode selects how the segment is placed in time: by NPT values in mode 1, by clock-style
// start and duration in modes 2 to 5, and as uninterpreted bytes in mode 0 and from 6 up. The
// component tags follow in every mode.
TABRIX_SYSTEM_DESCRIPTOR(isdb_basic_local_event, 0xd0, kMpeg | kDvb, kIsdbSystem, "basic_local_event",
                         tabrix_DecodeIsdbBasicLocalEventDr, tabrix_GenIsdbBasicLocalEventDr, zero_filled) {
    const uint8_t mode = x->i_segmentation_mode;
    o.u("segmentation_mode", mode);
    if (mode == 1) {
        o.u("start_time_NPT", x->i_start_time_npt).u("end_time_NPT", x->i_end_time_npt);
    } else if (mode >= 2 && mode <= 5) {
        bcd_duration_field(o, "start_time", x->i_start_time);
        bcd_duration_field(o, "duration", x->i_duration);
        // The extensions are present only in the long form of the segmentation info, which is
        // exactly 10 bytes. For other lengths the two keys are left out, so that an absent
        // extension isn't mistaken for one of zero.
        if (x->i_segmentation_info_length == 10)
            o.u("start_time_extension", x->i_start_time_extension).u("duration_extension", x->i_duration_extension);
    } else {
        o.bytes("segmentation_info", x->i_segmentation_info, entries(x->i_segmentation_info_length, x->i_segmentation_info));
    }
    Arr tags = o.arr("component_tags");
    for (size_t i = 0; i < entries(x->i_component_count, x->i_component_tag); ++i) tags.u(x->i_component_tag[i]);
}

// The provider and relation ids apply to the whole list and are written once, ahead of it; each
// entry then needs only its node id and its reference numbers.
TABRIX_SYSTEM_DESCRIPTOR(isdb_reference, 0xd1, kMpeg | kDvb, kIsdbSystem, "reference", tabrix_DecodeIsdbReferenceDr,
                         tabrix_GenIsdbReferenceDr, zero_filled) {
    o.hex("information_provider_id", x->i_information_provider_id, 4).hex("event_relation_id", x->i_event_relation_id, 4);
    Arr list = o.arr("references");
    for (size_t i = 0; i < entries(x->i_node_count, x->node); ++i)
        list.obj()
            .hex("reference_node_id", x->node[i].i_reference_node_id, 4)
            .u("reference_number", x->node[i].i_reference_number)
            .u("last_reference_number", x->node[i].i_last_reference_number);
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_node_relation, 0xd2, kMpeg | kDvb, kIsdbSystem, "node_relation",
                         tabrix_DecodeIsdbNodeRelationDr, tabrix_GenIsdbNodeRelationDr, zero_filled) {
    o.u("reference_type", x->i_reference_type);
    // The two ids are there only for a reference marked as external. Without the flag the keys are
    // missing, and the node id below stands without them.
    if (x->b_external_reference_flag)
        o.hex("information_provider_id", x->i_information_provider_id, 4).hex("event_relation_id", x->i_event_relation_id, 4);
    o.hex("reference_node_id", x->i_reference_node_id, 4).u("reference_number", x->i_reference_number);
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_series, 0xd5, kMpeg | kDvb, kIsdbSystem, "series", tabrix_DecodeIsdbSeriesDr,
                         tabrix_GenIsdbSeriesDr, zero_filled) {
    o.hex("series_id", x->i_series_id, 4)
        .u("repeat_label", x->i_repeat_label)
        .u("program_pattern", x->i_program_pattern);
    // Written as the coded number, not as a calendar date, and only if the descriptor marks it as
    // valid; otherwise the key is missing, so an invalid date can't be taken for a real one.
    if (x->b_expire_date_valid_flag) o.u("expire_date", x->i_expire_date);
    o.u("episode_number", x->i_episode_number).u("last_episode_number", x->i_last_episode_number);
    arib_field(o, "series_name", x->i_series_name, entries(x->i_series_name_length, x->i_series_name));
}

// After the events of the group comes one of two tails. Types 4 and 5 list events of other
// networks with their full identifiers; the remaining types have private data. Exactly one of the
// two keys is therefore present, even if its content is empty.
TABRIX_SYSTEM_DESCRIPTOR(isdb_event_group, 0xd6, kMpeg | kDvb, kIsdbSystem, "event_group", tabrix_DecodeIsdbEventGroupDr,
                         tabrix_GenIsdbEventGroupDr, zero_filled) {
    o.u("group_type", x->i_group_type);
    Arr events = o.arr("events");
    // These entries give just service and event, while those of other networks below also need the
    // network and transport stream to be unambiguous.
    for (size_t i = 0; i < entries(x->i_event_count, x->event); ++i)
        events.obj().u("service_id", x->event[i].i_service_id).u("event_id", x->event[i].i_event_id);
    if (x->i_group_type == 4 || x->i_group_type == 5) {
        Arr others = o.arr("other_network_events");
        for (size_t i = 0; i < entries(x->i_other_network_count, x->other_network_event); ++i) {
            const auto& e = x->other_network_event[i];
            others.obj()
                .u("original_network_id", e.i_original_network_id)
                .u("transport_stream_id", e.i_transport_stream_id)
                .u("service_id", e.i_service_id)
                .u("event_id", e.i_event_id);
        }
    } else {
        o.bytes("private_data", x->i_private_data, entries(x->i_private_data_length, x->i_private_data));
    }
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_broadcaster_name, 0xd8, kMpeg | kDvb, kIsdbSystem, "broadcaster_name",
                         tabrix_DecodeIsdbBroadcasterNameDr, tabrix_GenIsdbBroadcasterNameDr, zero_filled) {
    arib_field(o, "name", x->i_name, x->i_length);
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_access_control, 0xf6, kMpeg | kDvb, kIsdbSystem, "access_control",
                         tabrix_DecodeIsdbAccessControlDr, tabrix_GenIsdbAccessControlDr, zero_filled) {
    ca_pid_fields(o, *x);
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_terrestrial_delivery, 0xfa, kMpeg | kDvb, kIsdbSystem, "terrestrial_delivery_system",
                         tabrix_DecodeIsdbTerrestrialDeliveryDr, tabrix_GenIsdbTerrestrialDeliveryDr, zero_filled) {
    o.hex("area_code", x->i_area_code, 3).u("guard_interval", x->i_guard_interval).u("transmission_mode", x->i_transmission_mode);
    Arr list = o.arr("frequencies");
    // The frequency is coded in steps of 1/7 MHz. Scaling by a million before dividing by 7 keeps
    // six decimals: 3312 gives 473142857, noted as 473.142857 MHz, with the rest cut off. The
    // 64-bit product is needed, since from 4295 upward it no longer fits in 32 bits.
    for (size_t i = 0; i < entries(x->i_frequency_count, x->i_frequency); ++i)
        list.u(x->i_frequency[i]).note(fixed_point(uint64_t(x->i_frequency[i]) * 1000000 / 7, 6) + " MHz");
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_partial_reception, 0xfb, kMpeg | kDvb, kIsdbSystem, "partial_reception",
                         tabrix_DecodeIsdbPartialReceptionDr, tabrix_GenIsdbPartialReceptionDr, zero_filled) {
    Arr list = o.arr("service_ids");
    for (size_t i = 0; i < entries(x->i_service_count, x->i_service_id); ++i) list.u(x->i_service_id[i]);
}

// The additional info is left as raw bytes beside the component id; nothing here interprets it
// according to that id.
TABRIX_SYSTEM_DESCRIPTOR(isdb_data_component, 0xfd, kMpeg | kDvb, kIsdbSystem, "data_component",
                         tabrix_DecodeIsdbDataComponentDr, tabrix_GenIsdbDataComponentDr, zero_filled) {
    o.hex("data_component_id", x->i_data_component_id, 4)
        .bytes("additional_data_component_info", x->i_additional_data_component_info,
               entries(x->i_info_length, x->i_additional_data_component_info));
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_system_management, 0xfe, kMpeg | kDvb, kIsdbSystem, "system_management",
                         tabrix_DecodeIsdbSystemManagementDr, tabrix_GenIsdbSystemManagementDr, zero_filled) {
    // The id is shown whole and then split into its parts: the top 2 bits, the next 6 and the low
    // 8. For 0x4301 that gives a broadcasting flag of 1, an identifier of 3 and an additional
    // identification of 1. The mask 0x3f keeps the two flag bits out of the identifier.
    o.hex("system_management_id", x->i_system_management_id, 4)
        .u("broadcasting_flag", x->i_system_management_id >> 14)
        .u("broadcasting_identifier", (x->i_system_management_id >> 8) & 0x3f)
        .u("additional_broadcasting_identification", x->i_system_management_id & 0xff)
        .bytes("additional_identification_info", x->i_additional_identification_info,
               entries(x->i_info_length, x->i_additional_identification_info));
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_short_node_information, 0xd3, kMpeg | kDvb, kIsdbSystem, "short_node_information",
                         tabrix_DecodeIsdbShortNodeInformationDr, tabrix_GenIsdbShortNodeInformationDr, zero_filled) {
    o.plain("language", code3(x->i_iso_639_language_code));
    arib_field(o, "node_name", x->i_node_name, entries(x->i_node_name_length, x->i_node_name));
    arib_field(o, "text", x->i_text, entries(x->i_text_length, x->i_text));
}

// The external event ids depend on their own flag, whatever the mode. The mode then picks the pair
// of clocks that is related: NPT with STC in mode 1, a time reference with STC in modes 3 and 5.
// Mode 0 writes nothing more, and the other modes show their reserved bytes.
TABRIX_SYSTEM_DESCRIPTOR(isdb_stc_reference, 0xd4, kMpeg | kDvb, kIsdbSystem, "STC_reference",
                         tabrix_DecodeIsdbStcReferenceDr, tabrix_GenIsdbStcReferenceDr, zero_filled) {
    const uint8_t mode = x->i_stc_reference_mode;
    o.u("STC_reference_mode", mode);
    if (x->b_external_event_flag)
        o.u("external_event_id", x->i_external_event_id)
            .u("external_service_id", x->i_external_service_id)
            .u("external_network_id", x->i_external_network_id);
    if (mode == 1) o.u("NPT_reference", x->i_npt_reference);
    if (mode == 3 || mode == 5)
        o.hex("time_reference", x->i_time_reference, 6).hex("time_reference_extension", x->i_time_reference_extension, 3);
    // The STC value is the common half of modes 1, 3 and 5 and so comes after the part that
    // differs. Mode 0 has to be excluded from the second branch because it has no payload, and
    // would otherwise show an empty reserved field.
    if (mode == 1 || mode == 3 || mode == 5) o.u("STC_reference", x->i_stc_reference);
    else if (mode != 0) o.bytes("reserved_future_use", x->i_reserved, entries(x->i_reserved_length, x->i_reserved));
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_si_parameter, 0xd7, kMpeg | kDvb, kIsdbSystem, "SI_parameter",
                         tabrix_DecodeIsdbSiParameterDr, tabrix_GenIsdbSiParameterDr, zero_filled) {
    o.u("parameter_version", x->i_parameter_version).u("update_time", x->i_update_time);
    // The list is passed on as a whole structure, since its entries point into the description
    // bytes stored beside them.
    si_tables_field(o, x->tables);
}

// The nesting of groups, CA units and component tags is stored flat, in arrays of the descriptor:
// a group has a start and count into ca_unit, and a unit has a start and count into
// i_component_tag. The loops rebuild the tree from these ranges.
TABRIX_SYSTEM_DESCRIPTOR(isdb_component_group, 0xd9, kMpeg | kDvb, kIsdbSystem, "component_group",
                         tabrix_DecodeIsdbComponentGroupDr, tabrix_GenIsdbComponentGroupDr, zero_filled) {
    o.u("component_group_type", x->i_component_group_type);
    Arr groups = o.arr("groups");
    for (size_t g = 0; g < entries(x->i_num_of_group, x->group); ++g) {
        const auto& group = x->group[g];
        Obj e = groups.obj();
        e.u("component_group_id", group.i_component_group_id);
        Arr units = e.arr("CA_units");
        // Here u counts from 0 within the group's range, and the start is added on access. A group
        // with first 2 and count 3 reads units 2, 3 and 4. As within() has cut the count to the
        // array, the sum stays below its size.
        for (size_t u = 0; u < within(x->ca_unit, group.i_first_ca_unit, group.i_num_of_ca_unit); ++u) {
            const auto& unit = x->ca_unit[group.i_first_ca_unit + u];
            Obj c = units.obj();
            c.u("CA_unit_id", unit.i_ca_unit_id);
            Arr tags = c.arr("component_tags");
            // The same scheme one level down, with the range taken from the unit and not from the
            // group.
            for (size_t k = 0; k < within(x->i_component_tag, unit.i_first_component, unit.i_num_of_component); ++k)
                tags.u(x->i_component_tag[unit.i_first_component + k]);
        }
        // The flag belongs to the descriptor and not to the group, so the rate is written either
        // for all groups or for none.
        if (x->b_total_bit_rate_flag) e.u("total_bit_rate", group.i_total_bit_rate);
        // The texts of the groups share one array too. Both calls take the same start, so a range
        // that lies outside gives an empty text.
        arib_field(e, "text", from(x->i_text, group.i_first_text), within(x->i_text, group.i_first_text, group.i_text_length));
    }
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_si_prime_ts, 0xda, kMpeg | kDvb, kIsdbSystem, "SI_prime_TS", tabrix_DecodeIsdbSiPrimeTsDr,
                         tabrix_GenIsdbSiPrimeTsDr, zero_filled) {
    o.u("parameter_version", x->i_parameter_version)
        .u("update_time", x->i_update_time)
        .u("SI_prime_TS_network_id", x->i_si_prime_ts_network_id)
        .u("SI_prime_transport_stream_id", x->i_si_prime_transport_stream_id);
    si_tables_field(o, x->tables);
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_board_information, 0xdb, kMpeg | kDvb, kIsdbSystem, "board_information",
                         tabrix_DecodeIsdbBoardInformationDr, tabrix_GenIsdbBoardInformationDr, zero_filled) {
    arib_field(o, "title", x->i_title, entries(x->i_title_length, x->i_title));
    arib_field(o, "text", x->i_text, entries(x->i_text_length, x->i_text));
}

// The three ids name one service and apply to every description in the list, so the entries carry
// only their own id and type.
TABRIX_SYSTEM_DESCRIPTOR(isdb_ldt_linkage, 0xdc, kMpeg | kDvb, kIsdbSystem, "LDT_linkage", tabrix_DecodeIsdbLdtLinkageDr,
                         tabrix_GenIsdbLdtLinkageDr, zero_filled) {
    o.u("original_service_id", x->i_original_service_id)
        .u("transport_stream_id", x->i_transport_stream_id)
        .u("original_network_id", x->i_original_network_id);
    Arr list = o.arr("descriptions");
    for (size_t i = 0; i < entries(x->i_description_count, x->description); ++i) {
        const auto& e = x->description[i];
        list.obj()
            .hex("description_id", e.i_description_id, 4)
            .u("description_type", e.i_description_type)
            .hex("user_defined", e.i_user_defined, 2);
    }
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_connected_transmission, 0xdd, kMpeg | kDvb, kIsdbSystem, "connected_transmission",
                         tabrix_DecodeIsdbConnectedTransmissionDr, tabrix_GenIsdbConnectedTransmissionDr, zero_filled) {
    o.hex("connected_transmission_group_id", x->i_connected_transmission_group_id, 4)
        .u("segment_type", x->i_segment_type)
        .u("modulation_type_A", x->i_modulation_type_a)
        .u("modulation_type_B", x->i_modulation_type_b)
        .u("modulation_type_C", x->i_modulation_type_c)
        .bytes("additional_connected_transmission_info", x->i_additional_connected_transmission_info,
               entries(x->i_info_length, x->i_additional_connected_transmission_info));
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_content_availability, 0xde, kMpeg | kDvb, kIsdbSystem, "content_availability",
                         tabrix_DecodeIsdbContentAvailabilityDr, tabrix_GenIsdbContentAvailabilityDr, zero_filled) {
    // The retention state is written as a number, unlike its neighbours, because it is a value
    // that goes with retention_mode and not a flag itself.
    o.flag("copy_restriction_mode", x->b_copy_restriction_mode)
        .flag("image_constraint_token", x->b_image_constraint_token)
        .flag("retention_mode", x->b_retention_mode)
        .u("retention_state", x->i_retention_state)
        .flag("encryption_mode", x->b_encryption_mode)
        .bytes("reserved_future_use", x->i_reserved_future_use, entries(x->i_reserved_length, x->i_reserved_future_use));
}

// The descriptors packed inside this one are listed by type and raw bytes only; they aren't
// decoded further here. Their bytes lie in one shared array from which each entry takes its slice.
TABRIX_SYSTEM_DESCRIPTOR(isdb_carousel_compatible_composite, 0xf7, kMpeg | kDvb, kIsdbSystem,
                         "carousel_compatible_composite", tabrix_DecodeIsdbCarouselCompatibleCompositeDr,
                         tabrix_GenIsdbCarouselCompatibleCompositeDr, zero_filled) {
    Arr list = o.arr("sub_descriptors");
    for (size_t i = 0; i < entries(x->i_sub_descriptor_count, x->sub_descriptor); ++i) {
        const auto& s = x->sub_descriptor[i];
        list.obj().hex("type", s.i_type, 2).bytes("bytes", from(x->i_bytes, s.i_first),
                                                  within(x->i_bytes, s.i_first, s.i_length));
    }
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_conditional_playback, 0xf8, kMpeg | kDvb, kIsdbSystem, "conditional_playback",
                         tabrix_DecodeIsdbConditionalPlaybackDr, tabrix_GenIsdbConditionalPlaybackDr, zero_filled) {
    ca_pid_fields(o, *x);
}

// Each transport stream has a fixed part, which is always shown, and a variable part that depends
// on its flag. The future-use bytes and service ids of all streams lie in two shared arrays, and
// each stream holds a start and a count for both.
TABRIX_SYSTEM_DESCRIPTOR(isdb_cable_ts_division, 0xf9, kMpeg | kDvb, kIsdbSystem, "cable_TS_division_system",
                         tabrix_DecodeIsdbCableTsDivisionDr, tabrix_GenIsdbCableTsDivisionDr, zero_filled) {
    Arr list = o.arr("transport_streams");
    for (size_t i = 0; i < entries(x->i_ts_count, x->ts); ++i) {
        const auto& t = x->ts[i];
        // The frequency is coded as eight decimal digits, one in each four bits, with the last
        // four after the decimal point of a MHz value. The digits 04730000 read as 4730000, noted
        // as 473.0000 MHz. The symbol rate below isn't converted this way; its seven digits are
        // shown as coded.
        const uint64_t f = bcd_value(t.i_frequency, 8);
        Obj e = list.obj();
        e.u("frequency", f)
            .note(fixed_point(f, 4) + " MHz")
            .u("frame_type", t.i_frame_type)
            .u("FEC_outer", t.i_fec_outer)
            .u("modulation", t.i_modulation)
            .hex("symbol_rate", t.i_symbol_rate, 7)
            .u("FEC_inner", t.i_fec_inner);
        // With the flag set, this entry ends after the fixed part and has neither
        // "future_use_data" nor "service_ids". The entry itself is already in the list, and the
        // loop goes on with the next stream.
        if (t.b_future_use_data_flag) continue;
        e.bytes("future_use_data", from(x->i_future_use_data, t.i_first_future_use_data),
                within(x->i_future_use_data, t.i_first_future_use_data, t.i_future_use_data_length));
        Arr ids = e.arr("service_ids");
        // The index is relative to the stream's own range, and within() limits it to the ids that
        // the array really holds.
        for (size_t k = 0; k < within(x->i_service_id, t.i_first_service, t.i_number_of_services); ++k)
            ids.u(x->i_service_id[t.i_first_service + k]);
    }
}

// The area codes of all services lie in one array, and each service takes its range from it. A
// service without codes still gets an empty "area_codes" list.
TABRIX_SYSTEM_DESCRIPTOR(isdb_emergency_information, 0xfc, kMpeg | kDvb, kIsdbSystem, "emergency_information",
                         tabrix_DecodeIsdbEmergencyInformationDr, tabrix_GenIsdbEmergencyInformationDr, zero_filled) {
    Arr list = o.arr("services");
    for (size_t i = 0; i < entries(x->i_service_count, x->service); ++i) {
        const auto& s = x->service[i];
        Obj e = list.obj();
        e.u("service_id", s.i_service_id).flag("start_end_flag", s.b_start_end_flag).flag("signal_level", s.b_signal_level);
        Arr codes = e.arr("area_codes");
        // Three hexadecimal digits show a code of 12 bits, the same form as area_code in the
        // terrestrial delivery descriptor, so the two can be compared by eye.
        for (size_t k = 0; k < within(x->i_area_code, s.i_first_area_code, s.i_num_of_area_code); ++k)
            codes.hex(x->i_area_code[s.i_first_area_code + k], 3);
    }
}

}  // namespace

// Stands after the end of the unnamed namespace, directly in tabrix::registry, while the
// descriptors themselves stay inside the unnamed one.
TABRIX_DESCRIPTORS_END(isdb_descriptors)

}  // namespace tabrix::registry
