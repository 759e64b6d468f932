// The rows of the ISDB codecs of ARIB STD-B10 that isdb.cpp's registry
// entries bind to ISDB streams. The wire rows are the payloads of
// isdbt-live and isdbt-download-live where they carry the descriptor.
#include <cstring>

#include "descriptors/codecs.h"

namespace tabrix::test {

static void fields(Fields& f, const tabrix_isdb_data_component_dr_t& x) {
    // The info length is not on the wire; it is what the payload leaves after the two id bytes, so
    // a payload of exactly two bytes has length 0.
    f("i_data_component_id", x.i_data_component_id).bytes("info", x.i_additional_data_component_info, x.i_info_length);
}
static void fields(Fields& f, const tabrix_isdb_system_management_dr_t& x) {
    f("i_system_management_id", x.i_system_management_id).bytes("info", x.i_additional_identification_info, x.i_info_length);
}
static void fields(Fields& f, const tabrix_isdb_digital_copy_control_dr_t& x) {
    // The two flags are listed before the parts that depend on them, so a wrong flag shows as
    // itself and not just as a missing part.
    f("drcd", x.i_digital_recording_control_data)("mbf", x.b_maximum_bitrate_flag)("ccf", x.b_component_control_flag);
    f("user", x.i_user_defined);
    // The bit rate has a byte of its own only when its flag is set; without it the member means
    // nothing and is left out of the comparison.
    if (x.b_maximum_bitrate_flag) f("max", x.i_maximum_bitrate);
    if (x.b_component_control_flag)
        f.list("component", x.component, x.i_component_count, [](Fields& f, const tabrix_isdb_copy_control_component_t& c) {
            f("tag", c.i_component_tag)("drcd", c.i_digital_recording_control_data)("mbf", c.b_maximum_bitrate_flag);
            f("user", c.i_user_defined);
            // The same rule inside the loop: a component takes two bytes, or three with its
            // maximum bit rate.
            if (c.b_maximum_bitrate_flag) f("max", c.i_maximum_bitrate);
        });
}
// Access control and conditional playback.
template <class R>
static void ca_pid_fields(Fields& f, const R& x) {
    // One template serves two distinct record types with the same member names. The type takes the
    // top 3 bits and the PID the other 13 of one 16-bit word.
    f("i_ca_system_id", x.i_ca_system_id)("i_transmission_type", x.i_transmission_type)("i_pid", x.i_pid);
    f.bytes("private", x.i_private_data, x.i_private_data_length);
}
static void fields(Fields& f, const tabrix_isdb_access_control_dr_t& x) { ca_pid_fields(f, x); }
static void fields(Fields& f, const tabrix_isdb_conditional_playback_dr_t& x) { ca_pid_fields(f, x); }
static void fields(Fields& f, const tabrix_isdb_audio_component_dr_t& x) {
    f("content", x.i_stream_content)("type", x.i_component_type)("tag", x.i_component_tag)("stream_type", x.i_stream_type);
    f("simulcast", x.i_simulcast_group_tag)("multi", x.b_es_multi_lingual_flag)("main", x.b_main_component_flag);
    f("quality", x.i_quality_indicator)("rate", x.i_sampling_rate)("lang", x.i_iso_639_language_code);
    // The second language is on the wire only with the multilingual flag, and then stands between
    // the first language and the text.
    if (x.b_es_multi_lingual_flag) f("lang2", x.i_iso_639_language_code_2);
    f.bytes("text", x.i_text, x.i_text_length);
}
static void fields(Fields& f, const tabrix_isdb_data_content_dr_t& x) {
    // The selector and the component references have length bytes of their own, so either may be
    // empty while the parts after it remain.
    f("id", x.i_data_component_id)("entry", x.i_entry_component).bytes("selector", x.i_selector, x.i_selector_length);
    f.bytes("refs", x.i_component_ref, x.i_num_of_component_ref)("lang", x.i_iso_639_language_code);
    f.bytes("text", x.i_text, x.i_text_length);
}
static void fields(Fields& f, const tabrix_isdb_event_group_dr_t& x) {
    f("i_group_type", x.i_group_type);
    f.list("event", x.event, x.i_event_count, [](Fields& f, const tabrix_isdb_group_event_t& e) {
        f("sid", e.i_service_id)("eid", e.i_event_id);
    });
    // Group types 4 and 5 fill the rest of the payload with events of other networks, the other
    // types with private data. The two tails exclude each other, so just the one that applies is
    // listed.
    if (x.i_group_type == 4 || x.i_group_type == 5)
        f.list("other", x.other_network_event, x.i_other_network_count, [](Fields& f, const tabrix_isdb_other_network_event_t& e) {
            f("onid", e.i_original_network_id)("tsid", e.i_transport_stream_id)("sid", e.i_service_id)("eid", e.i_event_id);
        });
    else
        f.bytes("private", x.i_private_data, x.i_private_data_length);
}
static void fields(Fields& f, const tabrix_isdb_logo_transmission_dr_t& x) {
    // The type picks the layout: 1 has a logo id, a version and a download data id, 2 has the logo
    // id alone, and any other type has free bytes.
    const uint8_t t = x.i_logo_transmission_type;
    f("type", t);
    if (t == 1 || t == 2) f("logo_id", x.i_logo_id);
    if (t == 1) f("version", x.i_logo_version)("download_data_id", x.i_download_data_id);
    if (t != 1 && t != 2) f.bytes("data", x.i_data, x.i_length);
}
static void fields(Fields& f, const tabrix_isdb_video_decode_control_dr_t& x) {
    f("still", x.b_still_picture_flag)("sequence_end", x.b_sequence_end_code_flag)("format", x.i_video_encode_format);
}
static void fields(Fields& f, const tabrix_isdb_ts_information_dr_t& x) {
    f("key", x.i_remote_control_key_id).bytes("name", x.i_ts_name, x.i_ts_name_length);
    // The types share one service array, and each refers to a range of it, hence the captured
    // record. In isdbt-live's payload the second type starts at index 3, after the three services
    // of the first.
    f.list("type", x.type, x.i_transmission_type_count, [&x](Fields& f, const tabrix_isdb_ts_transmission_type_t& t) {
        f("info", t.i_transmission_type_info)("services", t.i_num_of_service);
        // The end is computed in size_t, so first plus count cannot wrap in a narrow type, and the
        // bound of 126 stops a wrong range from reading on.
        for (size_t k = t.i_first_service; k < size_t(t.i_first_service) + t.i_num_of_service && k < 126; ++k)
            f("sid", x.i_service_id[k]);
    });
}
static void fields(Fields& f, const tabrix_isdb_terrestrial_delivery_dr_t& x) {
    f("area", x.i_area_code)("guard", x.i_guard_interval)("mode", x.i_transmission_mode);
    // 126 frequencies are the most that fit: the two head bytes and 126 pairs make 254 bytes. The
    // bound also holds off a wrong count.
    for (size_t i = 0; i < x.i_frequency_count && i < 126; ++i) f("frequency", x.i_frequency[i]);
}
static void fields(Fields& f, const tabrix_isdb_partial_reception_dr_t& x) {
    // There is no head here, so 127 pairs fit in 254 bytes, one more than in the terrestrial
    // delivery system above.
    for (size_t i = 0; i < x.i_service_count && i < 127; ++i) f("sid", x.i_service_id[i]);
}

static void fields(Fields& f, const tabrix_isdb_series_dr_t& x) {
    // The label (4 bits), the pattern (3 bits) and the valid flag share one byte; the two episode
    // numbers share three, at 12 bits each.
    f("id", x.i_series_id)("repeat", x.i_repeat_label)("pattern", x.i_program_pattern)("valid", x.b_expire_date_valid_flag);
    f("expire", x.i_expire_date)("episode", x.i_episode_number)("last", x.i_last_episode_number);
    f.bytes("name", x.i_series_name, x.i_series_name_length);
}
static void fields(Fields& f, const tabrix_isdb_broadcaster_name_dr_t& x) { f.bytes("name", x.i_name, x.i_length); }

static void fill(tabrix_isdb_broadcaster_name_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_length = uint8_t(n);
    // Fills the whole array, not just n bytes. What lies past the length is noise that a
    // comparison through fields() does not see.
    r.bytes(x.i_name);
}
static void fill(tabrix_isdb_data_component_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_data_component_id = uint16_t(r.bits(16)), x.i_info_length = uint8_t(n);
    r.bytes(x.i_additional_data_component_info);
}
static void fill(tabrix_isdb_system_management_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_system_management_id = uint16_t(r.bits(16)), x.i_info_length = uint8_t(n);
    r.bytes(x.i_additional_identification_info);
}
// n components, flags at random.
static void fill(tabrix_isdb_digital_copy_control_dr_t& x, Rand& r, unsigned n, Texts&) {
    // Clears the components from n on and the parts that a clear flag leaves out, as the code
    // below writes just the first n components.
    std::memset(&x, 0, sizeof x);
    x.i_digital_recording_control_data = uint8_t(r.bits(2)), x.b_maximum_bitrate_flag = r.bits(1);
    // Components need the flag, so n > 0 forces it. With n = 0 it is drawn at random, which gives
    // both a payload without a loop and one with an empty loop.
    x.b_component_control_flag = n > 0 || r.bits(1), x.i_user_defined = uint8_t(r.bits(4)), x.i_maximum_bitrate = r.byte();
    // The byte is not sent when the flag is clear, so a value kept here could not come back from
    // the wire.
    if (!x.b_maximum_bitrate_flag) x.i_maximum_bitrate = 0;
    x.i_component_count = uint8_t(n);
    // At 80 components with a bit rate each, the loop takes 240 bytes; with the control byte, the
    // bit rate and the loop length that is 243.
    for (unsigned i = 0; i < n; ++i) {
        auto& c = x.component[i];
        c.i_component_tag = r.byte(), c.i_digital_recording_control_data = uint8_t(r.bits(2));
        c.b_maximum_bitrate_flag = r.bits(1), c.i_user_defined = uint8_t(r.bits(4));
        c.i_maximum_bitrate = c.b_maximum_bitrate_flag ? r.byte() : 0;
    }
}
template <class R>
static void fill_ca_pid(R& x, Rand& r, unsigned n) {
    // 3 bits and 13 bits fill the word after the system id exactly, so there is no reserved bit to
    // set and no as_generated in either row.
    x.i_ca_system_id = uint16_t(r.bits(16)), x.i_transmission_type = uint8_t(r.bits(3)), x.i_pid = uint16_t(r.bits(13));
    x.i_private_data_length = uint8_t(n);
    r.bytes(x.i_private_data);
}
static void fill(tabrix_isdb_access_control_dr_t& x, Rand& r, unsigned n, Texts&) { fill_ca_pid(x, r, n); }
static void fill(tabrix_isdb_conditional_playback_dr_t& x, Rand& r, unsigned n, Texts&) { fill_ca_pid(x, r, n); }
static void fill(tabrix_isdb_terrestrial_delivery_dr_t& x, Rand& r, unsigned n, Texts&) {
    // 12 + 2 + 2 bits make the two head bytes. Wider random values would not survive a round trip.
    x.i_area_code = uint16_t(r.bits(12)), x.i_guard_interval = uint8_t(r.bits(2)), x.i_transmission_mode = uint8_t(r.bits(2));
    x.i_frequency_count = uint8_t(n);
    for (auto& v : x.i_frequency) v = uint16_t(r.bits(16));
}
static void fill(tabrix_isdb_partial_reception_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_service_count = uint8_t(n);
    for (auto& v : x.i_service_id) v = uint16_t(r.bits(16));
}

static void fields(Fields& f, const tabrix_isdb_hierarchical_transmission_dr_t& x) {
    // The quality level is one bit under seven reserved ones, and the 13-bit PID has three
    // reserved bits above it; the row's reserved_set masks 0xfe and 0xe0 are these.
    f("quality", x.b_quality_level)("pid", x.i_reference_pid);
}
static void fields(Fields& f, const tabrix_isdb_network_identification_dr_t& x) {
    f("country", x.i_country_code)("media", x.i_media_type)("nid", x.i_network_id);
    f.bytes("private", x.i_private_data, x.i_private_data_length);
}
static void fields(Fields& f, const tabrix_isdb_partial_ts_time_dr_t& x) {
    f("version", x.i_event_version_number)("start", x.i_event_start_time)("duration", x.i_duration)("offset", x.i_offset);
    f("offset_flag", x.b_offset_flag)("other", x.b_other_descriptor_status)("jst_flag", x.b_jst_time_flag);
    // The JST time adds five bytes to the fixed thirteen, and is there exactly when its flag is
    // set.
    if (x.b_jst_time_flag) f("jst", x.i_jst_time);
}
static void fields(Fields& f, const tabrix_isdb_hyperlink_dr_t& x) {
    f("linkage", x.i_hyper_linkage_type)("destination", x.i_link_destination_type);
    // The selector has a length byte, while the private data runs to the end of the payload and
    // needs none.
    f.bytes("selector", x.i_selector, x.i_selector_length).bytes("private", x.i_private_data, x.i_private_data_length);
}
static void fields(Fields& f, const tabrix_isdb_target_region_dr_t& x) {
    f("type", x.i_region_spec_type).bytes("spec", x.i_target_region_spec, x.i_length);
}
static void fields(Fields& f, const tabrix_isdb_download_content_dr_t& x) {
    f("reboot", x.b_reboot)("add_on", x.b_add_on)("compatibility", x.b_compatibility_flag)("modules", x.b_module_info_flag);
    f("text_info", x.b_text_info_flag)("size", x.i_component_size)("id", x.i_download_id)("time_out", x.i_time_out_value_dii);
    f("leak", x.i_leak_rate)("tag", x.i_component_tag);
    // The optional parts are listed in wire order, each under its own flag. The private data
    // further down has no flag: its length byte is there even in a download with no optional part.
    if (x.b_compatibility_flag) f.bytes("compatibility", x.i_compatibility_descriptor, x.i_compatibility_length);
    if (x.b_module_info_flag)
        f.list("module", x.module, x.i_module_count, [&x](Fields& f, const tabrix_isdb_download_module_t& m) {
            f("id", m.i_module_id)("size", m.i_module_size);
            // The sum is made in size_t so that it cannot wrap and seem to lie inside the pool.
            const size_t end = size_t(m.i_first_info) + m.i_module_info_length;
            // An end outside the pool is listed as a field of its own, so that a bad index shows
            // up in the comparison instead of being read or quietly cut.
            if (end > sizeof x.i_module_info)
                f("info_end_outside_the_pool", end);
            else
                f.text("info", x.i_module_info + m.i_first_info, m.i_module_info_length);
        });
    f.bytes("private", x.i_private_data, x.i_private_data_length);
    // The language belongs to the text: one flag brings both.
    if (x.b_text_info_flag) f("lang", x.i_iso_639_language_code).bytes("text", x.i_text, x.i_text_length);
}
static void fields(Fields& f, const tabrix_isdb_ca_emm_ts_dr_t& x) {
    f("ca", x.i_ca_system_id)("tsid", x.i_transport_stream_id)("onid", x.i_original_network_id)("power", x.i_power_supply_period);
}
static void fields(Fields& f, const tabrix_isdb_ca_contract_info_dr_t& x) {
    f("ca", x.i_ca_system_id)("unit", x.i_ca_unit_id).bytes("components", x.i_component_tag, x.i_num_of_component);
    f.bytes("verification", x.i_contract_verification_info, x.i_contract_verification_info_length);
    f.bytes("fee", x.i_fee_name, x.i_fee_name_length);
}
static void fields(Fields& f, const tabrix_isdb_ca_service_dr_t& x) {
    f("ca", x.i_ca_system_id)("group", x.i_ca_broadcaster_group_id)("message", x.i_message_control);
    // 125 services are the most that fit: 4 head bytes and 125 pairs make 254.
    for (size_t i = 0; i < x.i_service_count && i < 125; ++i) f("sid", x.i_service_id[i]);
}
static void fields(Fields& f, const tabrix_isdb_extended_broadcaster_dr_t& x) {
    f("type", x.i_broadcaster_type);
    // Types 1 and 2 have a broadcaster id and two lists, whose counts share one byte. For other
    // types the private data follows the type byte at once.
    if (x.i_broadcaster_type == 1 || x.i_broadcaster_type == 2) {
        f("id", x.i_terrestrial_broadcaster_id).bytes("affiliations", x.i_affiliation_id, x.i_affiliation_count);
        f.list("broadcaster", x.broadcaster, x.i_broadcaster_count, [](Fields& f, const tabrix_isdb_extended_broadcaster_entry_t& b) {
            f("onid", b.i_original_network_id)("id", b.i_broadcaster_id);
        });
    }
    f.bytes("private", x.i_private_data, x.i_private_data_length);
}
static void fields(Fields& f, const tabrix_isdb_basic_local_event_dr_t& x) {
    // The mode decides how the segmentation info is read: 1 as two NPT values, 2 to 5 as a start
    // time and duration, the rest, 0 included, as plain bytes.
    const uint8_t mode = x.i_segmentation_mode;
    f("mode", mode)("info_length", x.i_segmentation_info_length);
    if (mode == 1) {
        f("start_npt", x.i_start_time_npt)("end_npt", x.i_end_time_npt);
    } else if (mode >= 2 && mode <= 5) {
        f("start", x.i_start_time)("duration", x.i_duration);
        // Times take 6 bytes, or 10 with both 12-bit extensions, so the length tells whether the
        // extensions are there.
        if (x.i_segmentation_info_length == 10) f("start_ext", x.i_start_time_extension)("duration_ext", x.i_duration_extension);
    } else {
        f.bytes("info", x.i_segmentation_info, x.i_segmentation_info_length);
    }
    // The component tags are whatever follows the segmentation info, up to the end of the payload,
    // in any mode.
    f.bytes("components", x.i_component_tag, x.i_component_count);
}
static void fields(Fields& f, const tabrix_isdb_reference_dr_t& x) {
    f("provider", x.i_information_provider_id)("relation", x.i_event_relation_id);
    f.list("node", x.node, x.i_node_count, [](Fields& f, const tabrix_isdb_reference_node_t& n) {
        f("id", n.i_reference_node_id)("number", n.i_reference_number)("last", n.i_last_reference_number);
    });
}
static void fields(Fields& f, const tabrix_isdb_node_relation_dr_t& x) {
    f("type", x.i_reference_type)("external", x.b_external_reference_flag);
    // The external flag adds the provider and relation ids, which takes the descriptor from 4
    // bytes to 8.
    if (x.b_external_reference_flag) f("provider", x.i_information_provider_id)("relation", x.i_event_relation_id);
    f("node", x.i_reference_node_id)("number", x.i_reference_number);
}

// The record has no part that repeats, so the size goes unnamed and unused; it is there to keep
// the signature common to the fill() overloads.
static void fill(tabrix_isdb_hierarchical_transmission_dr_t& x, Rand& r, unsigned, Texts&) {
    x.b_quality_level = r.bits(1), x.i_reference_pid = uint16_t(r.bits(13));
}
static void fill(tabrix_isdb_network_identification_dr_t& x, Rand& r, unsigned n, Texts&) {
    // The commas join whole statements, evaluated left to right, so the order of the random draws
    // is fixed.
    r.bytes(x.i_country_code), x.i_media_type = uint16_t(r.bits(16)), x.i_network_id = uint16_t(r.bits(16));
    x.i_private_data_length = uint8_t(n);
    r.bytes(x.i_private_data);
}
static void fill(tabrix_isdb_target_region_dr_t& x, Rand& r, unsigned n, Texts&) {
    // One type byte comes before the spec, which leaves at most 254 bytes for n.
    x.i_region_spec_type = r.byte(), x.i_length = uint8_t(n);
    r.bytes(x.i_target_region_spec);
}
static void fill(tabrix_isdb_ca_emm_ts_dr_t& x, Rand& r, unsigned, Texts&) {
    x.i_ca_system_id = uint16_t(r.bits(16)), x.i_transport_stream_id = uint16_t(r.bits(16));
    x.i_original_network_id = uint16_t(r.bits(16)), x.i_power_supply_period = r.byte();
}
static void fill(tabrix_isdb_ca_service_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_ca_system_id = uint16_t(r.bits(16)), x.i_ca_broadcaster_group_id = r.byte(), x.i_message_control = r.byte();
    x.i_service_count = uint8_t(n);
    for (auto& v : x.i_service_id) v = uint16_t(r.bits(16));
}
static void fill(tabrix_isdb_reference_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_information_provider_id = uint16_t(r.bits(16)), x.i_event_relation_id = uint16_t(r.bits(16));
    x.i_node_count = uint8_t(n);
    // Braced initialisers are evaluated left to right, so the draws for a node come in a fixed
    // order. A node takes 4 bytes: 62 of them after the 4 head bytes make 252.
    for (auto& e : x.node) e = {uint16_t(r.bits(16)), r.byte(), r.byte()};
}

// The n entries of an array from `first`, within it (a record's indexes
// into its shared arrays).
template <class E, size_t N>
static size_t within(const E (&)[N], size_t first, size_t n) {
    // Clips a range to the array. With N = 10, first = 8 and n = 5 it gives 2, and with first = 12
    // it gives 0. Comparing n with N - first instead of adding first to n leaves nothing to
    // overflow.
    return first >= N ? 0 : n < N - first ? n : N - first;
}
template <class E, size_t N>
static const E* from(const E (&a)[N], size_t first) {
    // The start that goes with within(). An index outside gives the one-past-the-end pointer,
    // which may be formed but not read; within() returns 0 for the same index, so use the two with
    // the same array and index.
    return a + (first < N ? first : N);
}

static void fields(Fields& f, const tabrix_isdb_short_node_information_dr_t& x) {
    // Both texts have a length byte, so a name of 250 bytes is the longest: 3 + 1 + 250 + 1 make
    // 255.
    f("lang", x.i_iso_639_language_code).bytes("name", x.i_node_name, x.i_node_name_length);
    f.bytes("text", x.i_text, x.i_text_length);
}
static void fields(Fields& f, const tabrix_isdb_board_information_dr_t& x) {
    f.bytes("title", x.i_title, x.i_title_length).bytes("text", x.i_text, x.i_text_length);
}
static void fields(Fields& f, const tabrix_isdb_stc_reference_dr_t& x) {
    // Mode 0 has nothing after the head. Mode 1 has an NPT and an STC, modes 3 and 5 a time of day
    // and an STC, and other modes have free bytes.
    const uint8_t mode = x.i_stc_reference_mode;
    f("external", x.b_external_event_flag)("mode", mode);
    // The three ids take six bytes between the head byte and the mode's own fields, so they shift
    // what follows whatever the mode is.
    if (x.b_external_event_flag) f("eid", x.i_external_event_id)("sid", x.i_external_service_id)("nid", x.i_external_network_id);
    if (mode == 1) f("npt", x.i_npt_reference);
    if (mode == 3 || mode == 5) f("time", x.i_time_reference)("ms", x.i_time_reference_extension);
    if (mode == 1 || mode == 3 || mode == 5)
        f("stc", x.i_stc_reference);
    else if (mode != 0)
        f.bytes("reserved", x.i_reserved, x.i_reserved_length);
}
static void si_tables(Fields& f, const tabrix_isdb_si_tables_t& t) {
    // Shared by the SI parameter and SI prime TS descriptors, which differ in what stands before
    // the tables. The descriptions lie end to end in one array, and a table has its start and
    // length there.
    f.list("table", t.table, t.i_table_count, [&t](Fields& f, const tabrix_isdb_si_table_t& e) {
        f("id", e.i_table_id).text("description", from(t.i_description, e.i_first), within(t.i_description, e.i_first, e.i_length));
    });
}
static void fields(Fields& f, const tabrix_isdb_si_parameter_dr_t& x) {
    f("version", x.i_parameter_version)("update", x.i_update_time);
    si_tables(f, x.tables);
}
static void fields(Fields& f, const tabrix_isdb_si_prime_ts_dr_t& x) {
    // The network and transport stream ids are what this head has beyond that of the SI parameter
    // descriptor: 7 bytes instead of 3, hence two tables fewer at most.
    f("version", x.i_parameter_version)("update", x.i_update_time)("nid", x.i_si_prime_ts_network_id);
    f("tsid", x.i_si_prime_transport_stream_id);
    si_tables(f, x.tables);
}
static void fields(Fields& f, const tabrix_isdb_component_group_dr_t& x) {
    f("type", x.i_component_group_type)("rate_flag", x.b_total_bit_rate_flag);
    // Three levels are resolved through shared arrays: a group points to a range of CA units, a
    // unit to a range of component tags, and the group also to a range of text bytes.
    f.list("group", x.group, x.i_num_of_group, [&x](Fields& f, const tabrix_isdb_component_group_t& g) {
        f("id", g.i_component_group_id)("units", g.i_num_of_ca_unit);
        // The group's unit count is listed as it stands, but the loop runs over the clipped range,
        // so a wrong count shows in the comparison without a read outside the array.
        for (size_t u = 0; u < within(x.ca_unit, g.i_first_ca_unit, g.i_num_of_ca_unit); ++u) {
            const tabrix_isdb_ca_unit_t& unit = x.ca_unit[g.i_first_ca_unit + u];
            f("unit", unit.i_ca_unit_id).text("tags", from(x.i_component_tag, unit.i_first_component),
                                            within(x.i_component_tag, unit.i_first_component, unit.i_num_of_component));
        }
        // One flag for the whole descriptor, not one per group: either all groups carry a rate
        // byte or none does.
        if (x.b_total_bit_rate_flag) f("rate", g.i_total_bit_rate);
        f.text("text", from(x.i_text, g.i_first_text), within(x.i_text, g.i_first_text, g.i_text_length));
    });
}
static void fields(Fields& f, const tabrix_isdb_ldt_linkage_dr_t& x) {
    f("sid", x.i_original_service_id)("tsid", x.i_transport_stream_id)("onid", x.i_original_network_id);
    f.list("description", x.description, x.i_description_count, [](Fields& f, const tabrix_isdb_ldt_description_t& e) {
        // The type has 4 bits with 4 reserved ones above it, so a description is 2 + 1 + 1 bytes.
        f("id", e.i_description_id)("type", e.i_description_type)("user", e.i_user_defined);
    });
}
static void fields(Fields& f, const tabrix_isdb_connected_transmission_dr_t& x) {
    // Four 2-bit values share one byte: the segment type on top, then a, b and c.
    f("group", x.i_connected_transmission_group_id)("segment", x.i_segment_type)("a", x.i_modulation_type_a);
    f("b", x.i_modulation_type_b)("c", x.i_modulation_type_c);
    f.bytes("info", x.i_additional_connected_transmission_info, x.i_info_length);
}
static void fields(Fields& f, const tabrix_isdb_content_availability_dr_t& x) {
    f("copy", x.b_copy_restriction_mode)("image", x.b_image_constraint_token)("retention", x.b_retention_mode);
    f("state", x.i_retention_state)("encryption", x.b_encryption_mode);
    f.bytes("reserved", x.i_reserved_future_use, x.i_reserved_length);
}
static void fields(Fields& f, const tabrix_isdb_carousel_compatible_composite_dr_t& x) {
    // A sub-descriptor is a type, a length and that many bytes. The bytes of all of them lie in
    // one array, so an empty one still has a valid start.
    f.list("sub", x.sub_descriptor, x.i_sub_descriptor_count, [&x](Fields& f, const tabrix_isdb_sub_descriptor_t& s) {
        f("type", s.i_type).text("bytes", from(x.i_bytes, s.i_first), within(x.i_bytes, s.i_first, s.i_length));
    });
}
static void fields(Fields& f, const tabrix_isdb_cable_ts_division_dr_t& x) {
    f.list("ts", x.ts, x.i_ts_count, [&x](Fields& f, const tabrix_isdb_cable_ts_t& t) {
        f("frequency", t.i_frequency)("future_flag", t.b_future_use_data_flag)("frame", t.i_frame_type)("outer", t.i_fec_outer);
        f("modulation", t.i_modulation)("rate", t.i_symbol_rate)("inner", t.i_fec_inner);
        // The flag works in reverse: when set, the transport stream ends after its 11 fixed bytes,
        // with neither future use data nor a service list. What the record holds for those parts
        // then is not compared.
        if (t.b_future_use_data_flag) return;
        f.text("future", from(x.i_future_use_data, t.i_first_future_use_data),
               within(x.i_future_use_data, t.i_first_future_use_data, t.i_future_use_data_length));
        f("services", t.i_number_of_services);
        // The service ids of the transport streams follow each other in one array, so index k is
        // relative to this stream's first service.
        for (size_t k = 0; k < within(x.i_service_id, t.i_first_service, t.i_number_of_services); ++k)
            f("sid", x.i_service_id[t.i_first_service + k]);
    });
}
static void fields(Fields& f, const tabrix_isdb_emergency_information_dr_t& x) {
    f.list("service", x.service, x.i_service_count, [&x](Fields& f, const tabrix_isdb_emergency_service_t& s) {
        // The count here is of area codes, whereas the length byte on the wire counts bytes: two
        // codes are sent as 4.
        f("sid", s.i_service_id)("start", s.b_start_end_flag)("level", s.b_signal_level)("codes", s.i_num_of_area_code);
        for (size_t k = 0; k < within(x.i_area_code, s.i_first_area_code, s.i_num_of_area_code); ++k)
            f("area", x.i_area_code[s.i_first_area_code + k]);
    });
}

// A title of n bytes and a text of what is left, at random.
static void fill(tabrix_isdb_board_information_dr_t& x, Rand& r, unsigned n, Texts&) {
    // The text gets 0 to 253 - n bytes, so that the two length bytes, the title and the text stay
    // within 255. With n = 100 the remainder is taken by 154, giving at most 153. n must not
    // exceed 253, as 254 would divide by zero.
    x.i_title_length = uint8_t(n), x.i_text_length = uint8_t(r.bits(8) % (254 - n));
    r.bytes(x.i_title), r.bytes(x.i_text);
}
static void fill(tabrix_isdb_ldt_linkage_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_original_service_id = uint16_t(r.bits(16)), x.i_transport_stream_id = uint16_t(r.bits(16));
    x.i_original_network_id = uint16_t(r.bits(16)), x.i_description_count = uint8_t(n);
    // The type is kept to 4 bits. After a head of 6 bytes, 62 descriptions of 4 bytes fill 254.
    for (auto& e : x.description) e = {uint16_t(r.bits(16)), uint8_t(r.bits(4)), r.byte()};
}
static void fill(tabrix_isdb_connected_transmission_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_connected_transmission_group_id = uint16_t(r.bits(16)), x.i_segment_type = uint8_t(r.bits(2));
    // Two bits for each type, as they share a byte with the segment type; the info after these 3
    // head bytes can take the other 252.
    x.i_modulation_type_a = uint8_t(r.bits(2)), x.i_modulation_type_b = uint8_t(r.bits(2));
    x.i_modulation_type_c = uint8_t(r.bits(2)), x.i_info_length = uint8_t(n);
    r.bytes(x.i_additional_connected_transmission_info);
}
static void fill(tabrix_isdb_content_availability_dr_t& x, Rand& r, unsigned n, Texts&) {
    // The flags and the 3-bit state take seven bits of the first byte. The eighth, 0x80, is
    // reserved, and as_generated sets it.
    x.b_copy_restriction_mode = r.bits(1), x.b_image_constraint_token = r.bits(1), x.b_retention_mode = r.bits(1);
    x.i_retention_state = uint8_t(r.bits(3)), x.b_encryption_mode = r.bits(1), x.i_reserved_length = uint8_t(n);
    r.bytes(x.i_reserved_future_use);
}

namespace {

// (functions: the table is built while other files' statics may not be)
// isdbt-live's TS information: remote control key 1, a 16-byte name, two
// transmission types (three services, then one).
const Bytes& ts_information() {
    // The second byte holds two values: 0x42 is a name length of 16 in the upper six bits and a
    // type count of 2 in the lower two. The name starts at byte 2, where the wire row copies it
    // from.
    static const Bytes b = {0x01, 0x42, 0x23, 0x4e, 0x23, 0x48, 0x23, 0x4b, 0x41, 0x6d, 0x39, 0x67, 0x21, 0x26, 0x3d,
                            0x29, 0x45, 0x44, 0x0f, 0x03, 0x48, 0x00, 0x48, 0x01, 0xff, 0xf0, 0xaf, 0x01, 0x49, 0x80};
    return b;
}
// isdbt-live's terrestrial delivery system: area 0xac6, 25 frequencies.
const Bytes& terrestrial_delivery() {
    // The first word 0xac6a is the area 0xac6, then guard interval 2 and transmission mode 2 in
    // two bits each. The other 50 bytes are the frequencies, high byte first.
    static const Bytes b = {0xac, 0x6a, 0x0d, 0x1a, 0x0d, 0x44, 0x0d, 0x6e, 0x0e, 0x40, 0x0e, 0x94, 0x0e, 0xbe, 0x0e, 0xe8,
                            0x0f, 0x12, 0x0f, 0x3c, 0x0f, 0x66, 0x0f, 0xba, 0x10, 0xb6, 0x10, 0xe0, 0x11, 0x0a, 0x11, 0x34,
                            0x11, 0x5e, 0x11, 0xb2, 0x11, 0xdc, 0x12, 0x06, 0x12, 0x30, 0x12, 0x5a, 0x12, 0x84, 0x12, 0xae,
                            0x13, 0x2c, 0x13, 0x56};
    return b;
}

// The fixed fields of a download (flags 0x3f: every part follows),
// component size 0x12345, download id 1, DII time-out 10000, leak rate
// 0x100, component tag 0x40.
Bytes download(uint8_t flags) {
    // 17 bytes. The leak rate takes 22 bits and two reserved ones: 0x100 shifted left by 2 is
    // 0x400, sent as 00 04 03. In the flags, 0x80 is the reboot, 0x40 the add-on, 0x20
    // compatibility, 0x10 modules, 0x08 the text, and the low three bits are reserved.
    return {flags, 0x00, 0x01, 0x23, 0x45, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x27, 0x10, 0x00, 0x04, 0x03, 0x40};
}
// The left side comes by value and is extended, so a payload can be put together from download()
// and a literal tail. Both sides must be spelled as Bytes, as a bare braced list is no operand of
// +.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// The record side of download(): the same numbers as fields. The two have to change together, or
// the wire rows that use both no longer agree. The flags are left to the row.
void download_fields(tabrix_isdb_download_content_dr_t& x) {
    x.i_component_size = 0x12345, x.i_download_id = 1, x.i_time_out_value_dii = 10000, x.i_leak_rate = 0x100;
    x.i_component_tag = 0x40;
}

// The reserved bits of the loops as the generators write them (1s): those of
// each LDT linkage description, of each cable transport stream, of each
// emergency service and its area codes.
Bytes ldt_linkage_generated(Bytes b) {
    // Byte 8 is the third byte of the first description, after the 6 head bytes. A payload of 14
    // bytes has its two type bytes at 8 and 12; the upper half of each is reserved.
    for (size_t p = 8; p < b.size(); p += 4) b[p] |= 0xf0;
    return b;
}
Bytes cable_ts_generated(Bytes b) {
    // The streams differ in length, so the walk follows their own length bytes. Each turn moves on
    // by at least 11 bytes, so it ends; a cut stream at the end is left alone.
    for (size_t p = 0; p + 11 <= b.size();) {
        b[p + 4] |= 0xfe;
        // Reading the flag after the OR is sound because 0xfe leaves bit 0 as it was.
        const bool flag = b[p + 4] & 1;
        p += 11;
        // With the flag set the next stream starts right here. Without it two length-prefixed
        // parts follow, unless the payload ends first.
        if (flag || p >= b.size()) continue;
        p += 1 + b[p];
        // In the row with two streams, p goes from 11 over one byte of future use data to 13, then
        // over the count and two services to 18, where the second stream starts.
        if (p < b.size()) p += 1 + 2u * b[p];
    }
    return b;
}
Bytes emergency_generated(Bytes b) {
    // An entry is 4 bytes and as many more as its last head byte says, so the step is read from
    // the payload. With a length of 4 the next entry is at byte 8.
    for (size_t p = 0; p + 4 <= b.size(); p += 4u + b[p + 3]) {
        // The top two bits are the start flag and the signal level; the six below are reserved.
        b[p + 2] |= 0x3f;
        // A 12-bit area code leaves the low half of its second byte reserved. Both the payload's
        // end and the entry's end bound the loop, so a length that promises too much does no harm.
        for (size_t q = p + 4; q + 1 < b.size() && q < p + 4u + b[p + 3]; q += 2) b[q + 1] |= 0x0f;
    }
    return b;
}
// Those of the STC reference's head and of its modes 1, 3 and 5.
Bytes stc_reference_generated(Bytes b) {
    if (b.empty()) return b;
    // This sets the reserved top three bits and leaves the external flag (0x10) and the mode
    // (0x0f), which are read next, untouched.
    b[0] |= 0xe0;
    // The mode's fields start after the head byte, or six bytes later when the ids of an external
    // event come between.
    const size_t h = b[0] & 0x10 ? 7 : 1;
    const uint8_t mode = b[0] & 0x0f;
    // Modes 1, 3 and 5 have 10 bytes after the head. At any other size there are no such fields to
    // patch, so the fixed indexes below stay within the payload.
    if (b.size() != h + 10) return b;
    // The NPT and the STC have 33 bits in five bytes each, so the upper seven bits of their first
    // bytes, h and h + 5, are reserved.
    if (mode == 1) b[h] |= 0xfe, b[h + 5] |= 0xfe;
    // Here three bytes of time and a 12-bit extension come first, which leaves the low half of
    // byte h + 4 reserved; the STC follows at h + 5 as in mode 1.
    if (mode == 3 || mode == 5) b[h + 4] |= 0x0f, b[h + 5] |= 0xfe;
    return b;
}

}  // namespace

// The rows set just the members that differ from zero and give the bytes that belong to them. The
// rules are payloads with the verdict expected of the decoder, mostly a length that disagrees with
// the bytes present.
std::vector<Codec> isdb_codecs() {
    return {
        codec<tabrix_DecodeIsdbDataComponentDr>({
            .accepts = by_length(at_least(2)),
            .whole = true,
            .captured = 20,
            .wire = {{"no info (isdbt-live's caption)", [](auto& x) { x.i_data_component_id = 0x0009; }, {0x00, 0x09}},
                     {"info (isdbt-live's carousel)",
                      [](auto& x) {
                          x.i_data_component_id = 0x000c, x.i_info_length = 3;
                          // The explicit count of 3 keeps the literal's closing null out of the
                          // record.
                          std::memcpy(x.i_additional_data_component_info, "\x1f\xff\xbf", 3);
                      },
                      {0x00, 0x0c, 0x1f, 0xff, 0xbf}}},
            .records = {{"random", nullptr, {0, 1, 253}, 2}},
        }),
        codec<tabrix_DecodeIsdbDigitalCopyControlDr>({
            .captured = 10,
            .wire = {{"isdbt-live's service", [](auto& x) { x.i_digital_recording_control_data = 2, x.i_user_defined = 4; }, {0x84}},
                     {"isdbt-download-live's", [](auto& x) { x.i_user_defined = 0x0f; }, {0x0f}},
                     {"a maximum bit rate and two components",
                      [](auto& x) {
                          // The control byte packs these as 01 1 1 0000, which is 0x70; the bit
                          // rate 0x40 and the loop length follow it.
                          x.i_digital_recording_control_data = 1, x.b_maximum_bitrate_flag = 1, x.b_component_control_flag = 1;
                          x.i_maximum_bitrate = 0x40, x.i_component_count = 2;
                          // The members are tag, control data, flag, user bits and bit rate. The
                          // byte after the tag is 11 1 1 0101, or 0xf5, where the fourth bit is
                          // reserved and sent as 1.
                          x.component[0] = {0x10, 3, 1, 5, 0x20};
                          // Without a bit rate this component takes two bytes, 11 1a, so the loop
                          // length is 3 + 2 = 5.
                          x.component[1] = {0x11, 0, 0, 0xa, 0};
                      },
                      {0x70, 0x40, 0x05, 0x10, 0xf5, 0x20, 0x11, 0x1a}}},
            .records = {{"random", nullptr, {0, 1, 80}, 4}},
            .rules = {{"empty", {}, false},
                      {"a maximum bit rate missing", {0x60}, false},
                      {"a component loop past the end", {0x10, 0x03, 0x10, 0x00}, false},
                      {"a component's maximum bit rate missing", {0x10, 0x02, 0x10, 0x20}, false},
                      {"bytes after the loop", {0x10, 0x00, 0x00}, false},
                      {"a maximum bit rate before the loop", {0x30, 0x40, 0x00}, true},
                      {"bytes after the control byte", {0x00, 0x00}, false}},
        }),
        codec<tabrix_DecodeIsdbAccessControlDr>({
            .accepts = by_length(at_least(4)),
            .whole = true,
            .captured = 6,
            .wire = {{"isdbt-live's, no PID", [](auto& x) { x.i_ca_system_id = 0x000e, x.i_transmission_type = 7, x.i_pid = 0x1fff; },
                      {0x00, 0x0e, 0xff, 0xff}},
                     {"isdbt-live's, private data",
                      [](auto& x) {
                          // Type 7 goes into the top three bits above PID 0x0900, which gives e9
                          // 00.
                          x.i_ca_system_id = 0x000e, x.i_transmission_type = 7, x.i_pid = 0x0900;
                          x.i_private_data_length = 1, x.i_private_data[0] = 0x01;
                      },
                      {0x00, 0x0e, 0xe9, 0x00, 0x01}}},
            .records = {{"random", nullptr, {0, 1, 251}, 2}},
        }),
        codec<tabrix_DecodeIsdbAudioComponentDr>({
            .as_generated = [](Bytes b) {
                // The comma keeps both assignments under the one condition, so a payload of five
                // bytes or less is left as it is. Reserved are the upper half of byte 0 and the
                // lowest bit of byte 5.
                if (b.size() > 5) b[0] |= 0xf0, b[5] |= 0x01;
                return b;
            },
            .whole = true,
            .captured = 6,
            .wire = {{"isdbt-live's, Japanese",
                      [](auto& x) {
                          x.i_stream_content = 2, x.i_component_type = 3, x.i_component_tag = 0x10, x.i_stream_type = 0x0f;
                          // Byte 5 comes out as 0x6f: 0 for one language, 1 for the main
                          // component, 10 for quality 2, 111 for rate 7, and the reserved 1.
                          x.i_simulcast_group_tag = 0xff, x.b_main_component_flag = 1, x.i_quality_indicator = 2;
                          x.i_sampling_rate = 7, std::memcpy(x.i_iso_639_language_code, "jpn", 3);
                          x.i_text_length = 6, std::memcpy(x.i_text, "\x46\x7c\x4b\x5c\x38\x6c", 6);
                      },
                      {0xf2, 0x03, 0x10, 0x0f, 0xff, 0x6f, 'j', 'p', 'n', 0x46, 0x7c, 0x4b, 0x5c, 0x38, 0x6c}},
                     {"isdbt-live's, two languages",
                      [](auto& x) {
                          x.i_stream_content = 2, x.i_component_type = 2, x.i_component_tag = 0x10, x.i_stream_type = 0x0f;
                          // The multilingual flag is the top bit of byte 5, which turns the 0x6f
                          // of the row before into 0xef.
                          x.i_simulcast_group_tag = 0xff, x.b_es_multi_lingual_flag = 1, x.b_main_component_flag = 1;
                          x.i_quality_indicator = 2, x.i_sampling_rate = 7;
                          // The second code is on the wire right after the first, ahead of the
                          // text, so the text starts at byte 12 and not at byte 9.
                          std::memcpy(x.i_iso_639_language_code, "jpn", 3), std::memcpy(x.i_iso_639_language_code_2, "eng", 3);
                          x.i_text_length = 11, std::memcpy(x.i_text, "\x46\x7c\x4b\x5c\x38\x6c\x0d\x31\x51\x38\x6c", 11);
                      },
                      {0xf2, 0x02, 0x10, 0x0f, 0xff, 0xef, 'j', 'p', 'n', 'e', 'n', 'g', 0x46, 0x7c, 0x4b, 0x5c, 0x38, 0x6c,
                       0x0d, 0x31, 0x51, 0x38, 0x6c}}},
            .records = {{"a long text, one language", [](auto& x) {
                x.i_stream_content = 0xf, x.i_component_type = 0x09, x.i_quality_indicator = 3, x.i_sampling_rate = 5;
                // 246 is the longest text with one language: 6 head bytes, 3 for the language and
                // 246 make 255.
                std::memcpy(x.i_iso_639_language_code, "por", 3), x.i_text_length = 246;
                std::memset(x.i_text, 0x21, 246);
            }}},
            .rules = {{"eight bytes", {0xf2, 0x03, 0x10, 0x0f, 0xff, 0x6f, 'j', 'p'}, false},
                      {"a second language cut", {0xf2, 0x03, 0x10, 0x0f, 0xff, 0xef, 'j', 'p', 'n', 'e', 'n'}, false}},
        }),
        codec<tabrix_DecodeIsdbDataContentDr>({
            .whole = true,
            .captured = 2,
            .wire = {{"isdbt-live's",
                      [](auto& x) {
                          x.i_data_component_id = 0x0008, x.i_entry_component = 0x30, x.i_selector_length = 5;
                          // The escape \x13 ends before the j, which is no hexadecimal digit, so
                          // the literal has the five bytes 01 13 6a 70 6e.
                          std::memcpy(x.i_selector, "\x01\x13jpn", 5), std::memcpy(x.i_iso_639_language_code, "jpn", 3);
                      },
                      {0x00, 0x08, 0x30, 0x05, 0x01, 0x13, 0x6a, 0x70, 0x6e, 0x00, 0x6a, 0x70, 0x6e, 0x00}},
                     {"references and a text",
                      [](auto& x) {
                          x.i_data_component_id = 0x000c, x.i_entry_component = 0x40, x.i_num_of_component_ref = 2;
                          // The references are single bytes after their own count; the empty
                          // selector before them still takes its length byte.
                          x.i_component_ref[0] = 0x41, x.i_component_ref[1] = 0x42;
                          std::memcpy(x.i_iso_639_language_code, "eng", 3), x.i_text_length = 2, std::memcpy(x.i_text, "\x23\x41", 2);
                      },
                      {0x00, 0x0c, 0x40, 0x00, 0x02, 0x41, 0x42, 'e', 'n', 'g', 0x02, 0x23, 0x41}}},
            .records = {{"every part", [](auto& x) {
                // Only the last selector byte is set, and further on only some of the references
                // and text bytes, so a part that is shifted by one byte does not compare equal.
                x.i_data_component_id = 0xffff, x.i_entry_component = 0xff, x.i_selector_length = 3, x.i_selector[2] = 7;
                x.i_num_of_component_ref = 3, x.i_component_ref[1] = 9, x.i_text_length = 4, x.i_text[3] = 0x1b;
            }}},
            .rules = {{"a selector past the end", {0x00, 0x08, 0x30, 0x09, 0x01, 0x13, 0x6a, 0x70, 0x6e, 0x00, 0x6a}, false},
                      {"references past the end", {0x00, 0x08, 0x30, 0x00, 0x05, 0x01, 'j', 'p', 'n', 0x00}, false},
                      {"a text short of the end", {0x00, 0x08, 0x30, 0x00, 0x00, 'j', 'p', 'n', 0x00, 0x00}, false},
                      {"a text past the end", {0x00, 0x08, 0x30, 0x00, 0x00, 'j', 'p', 'n', 0x02, 0x00}, false}},
        }),
        codec<tabrix_DecodeIsdbEventGroupDr>({
            .whole = true,
            .captured = 4,
            .wire = {{"isdbt-live's, one event", [](auto& x) { x.i_group_type = 1, x.i_event_count = 1, x.event[0] = {0x4800, 0x0edd}; },
                      {0x11, 0x48, 0x00, 0x0e, 0xdd}},
                     {"isdbt-live's, two events",
                      [](auto& x) { x.i_group_type = 1, x.i_event_count = 2, x.event[0] = {0x4800, 0x0edd}, x.event[1] = {0x4801, 0x0edd}; },
                      {0x12, 0x48, 0x00, 0x0e, 0xdd, 0x48, 0x01, 0x0e, 0xdd}},
                     {"a move to another network",
                      [](auto& x) {
                          // The members are network, transport stream, service and event id, 8
                          // bytes in all. The first byte is 0x50: group type 5, and a count of 0
                          // because the count covers just the events of the first list.
                          x.i_group_type = 5, x.i_other_network_count = 1, x.other_network_event[0] = {0x7fe0, 0x7fe1, 0x0400, 0x1234};
                      },
                      {0x50, 0x7f, 0xe0, 0x7f, 0xe1, 0x04, 0x00, 0x12, 0x34}},
                     {"private data after the events",
                      [](auto& x) { x.i_group_type = 2, x.i_private_data_length = 2, x.i_private_data[0] = 0xaa, x.i_private_data[1] = 0x55; },
                      {0x20, 0xaa, 0x55}}},
            .records = {{"fifteen events", [](auto& x) {
                            // 15 is the largest count that the lower half of the first byte can
                            // hold.
                            x.i_group_type = 3, x.i_event_count = 15;
                            for (uint16_t i = 0; i < 15; ++i) x.event[i] = {uint16_t(0x100 + i), uint16_t(0xf000 | i)};
                        }},
                        {"a relay to thirty other events", [](auto& x) {
                            // Both lists at once: 1 head byte, 4 for the event and 240 for the
                            // other networks make 245. The number of the latter is not sent; it
                            // follows from the bytes left over.
                            x.i_group_type = 4, x.i_event_count = 1, x.event[0] = {1, 2}, x.i_other_network_count = 30;
                            // Four consecutive values per event, so that swapped members show.
                            for (uint16_t i = 0; i < 30; ++i) x.other_network_event[i] = {i, uint16_t(i + 1), uint16_t(i + 2), uint16_t(i + 3)};
                        }}},
            .rules = {{"empty", {}, false},
                      {"an event cut", {0x12, 0x48, 0x00, 0x0e, 0xdd, 0x48}, false},
                      {"another network's event cut", {0x40, 0x7f, 0xe0, 0x7f, 0xe1}, false}},
        }),
        codec<tabrix_DecodeIsdbLogoTransmissionDr>({
            .as_generated = [](Bytes b) {
                // Types 1 and 2 have a 9-bit logo id, with seven reserved bits above it in byte 1.
                // Other types have free bytes there, which must not be changed.
                if (!b.empty() && (b[0] == 1 || b[0] == 2) && b.size() > 1) b[1] |= 0xfe;
                // Type 1 goes on with a 12-bit version, so the upper half of byte 3 is reserved
                // too.
                if (!b.empty() && b[0] == 1 && b.size() > 3) b[3] |= 0xf0;
                return b;
            },
            .whole = true,
            .captured = 3,
            .wire = {{"isdbt-live's type 1",
                      [](auto& x) { x.i_logo_transmission_type = 1, x.i_logo_version = 1, x.i_download_data_id = 0x4800; },
                      {0x01, 0xfe, 0x00, 0xf0, 0x01, 0x48, 0x00}},
                     {"isdbt-live's type 2", [](auto& x) { x.i_logo_transmission_type = 2; }, {0x02, 0xfe, 0x00}},
                     {"a logo id of nine bits", [](auto& x) { x.i_logo_transmission_type = 2, x.i_logo_id = 0x1a5; }, {0x02, 0xff, 0xa5}},
                     {"isdbt-live's type 3",
                      [](auto& x) { x.i_logo_transmission_type = 3, x.i_length = 9, std::memcpy(x.i_data, "\x0e\x4e\x48\x4b\x0f\x21\x5d\x0e\x47", 9); },
                      {0x03, 0x0e, 0x4e, 0x48, 0x4b, 0x0f, 0x21, 0x5d, 0x0e, 0x47}},
                     {"a reserved type", [](auto& x) { x.i_logo_transmission_type = 9, x.i_length = 1, x.i_data[0] = 0x77; }, {0x09, 0x77}}},
            .records = {{"type 1 at the widths", [](auto& x) {
                            // Each field with all its bits set: 9, 12 and 16 of them. A mask too
                            // narrow by one bit would show here.
                            x.i_logo_transmission_type = 1, x.i_logo_id = 0x1ff, x.i_logo_version = 0xfff, x.i_download_data_id = 0xffff;
                        }},
                        {"type 3, a long name", [](auto& x) { x.i_logo_transmission_type = 3, x.i_length = 254, std::memset(x.i_data, 0x41, 254); }}},
            .rules = {{"empty", {}, false},
                      {"type 1 cut", {0x01, 0xfe, 0x00, 0xf0, 0x01, 0x48}, false},
                      {"type 2 with a byte more", {0x02, 0xfe, 0x00, 0x00}, false}},
        }),
        codec<tabrix_DecodeIsdbVideoDecodeControlDr>({
            .accepts = by_length(exactly(1)),
            .as_generated = reserved_set({0x03}),
            .whole = true,
            .captured = 2,
            .wire = {{"isdbt-live's", [](auto& x) { x.b_sequence_end_code_flag = 1, x.i_video_encode_format = 1; }, {0x47}},
                     {"a still picture", [](auto& x) { x.b_still_picture_flag = 1, x.i_video_encode_format = 0xf; }, {0xbf}}},
            .records = {{"every bit", [](auto& x) { x.b_still_picture_flag = x.b_sequence_end_code_flag = 1, x.i_video_encode_format = 0xa; }}},
        }),
        codec<tabrix_DecodeIsdbTsInformationDr>({
            .whole = true,
            .captured = 1,
            .wire = {{"isdbt-live's",
                      [](auto& x) {
                          x.i_remote_control_key_id = 1, x.i_ts_name_length = 16, x.i_transmission_type_count = 2;
                          // The name is copied from the payload itself, behind its two head bytes,
                          // so the record and the wire cannot drift apart.
                          std::memcpy(x.i_ts_name, ts_information().data() + 2, 16);
                          // The members are info, number of services and first index. The second
                          // type starts at 3 because the first took three, and the total below is
                          // 3 + 1.
                          x.type[0] = {0x0f, 3, 0}, x.type[1] = {0xaf, 1, 3};
                          x.i_service_count = 4, x.i_service_id[0] = 0x4800, x.i_service_id[1] = 0x4801;
                          x.i_service_id[2] = 0xfff0, x.i_service_id[3] = 0x4980;
                      },
                      ts_information()},
                     {"no name, no type", [](auto& x) { x.i_remote_control_key_id = 12; }, {0x0c, 0x00}}},
            .records = {{"three types, a long name", [](auto& x) {
                // 63 and 3 are the largest values of the 6-bit name length and the 2-bit type
                // count.
                x.i_ts_name_length = 63, std::memset(x.i_ts_name, 0x23, 63), x.i_transmission_type_count = 3;
                // The middle type has no service, so its first index, 2, is also that of the type
                // after it.
                x.type[0] = {1, 2, 0}, x.type[1] = {2, 0, 2}, x.type[2] = {3, 1, 2}, x.i_service_count = 3;
                x.i_service_id[0] = 1, x.i_service_id[1] = 0xffff, x.i_service_id[2] = 0x1234;
            }}},
            .rules = {{"a name past the end", {0x01, 0x0c, 0x23}, false},
                      {"a service cut", {0x01, 0x01, 0x0f, 0x02, 0x48, 0x00, 0x48}, false},
                      {"bytes after the types", {0x01, 0x00, 0x00}, false}},
        }),
        codec<tabrix_DecodeIsdbTerrestrialDeliveryDr>({
            .accepts = by_length(multiple_of(2, 2, 254)),
            .whole = true,
            .captured = 1,
            .wire = {{"isdbt-live's",
                      [](auto& x) {
                          // The two 2s share the second byte's lower half with each other: 10 and
                          // 10 give 0xa behind the area's last digit 6, that is 0x6a.
                          x.i_area_code = 0xac6, x.i_guard_interval = 2, x.i_transmission_mode = 2, x.i_frequency_count = 25;
                          // The frequencies start at byte 2 and are read high byte first; the
                          // first one is 0d 1a, or 0x0d1a.
                          for (size_t i = 0; i < 25; ++i)
                              x.i_frequency[i] = uint16_t(terrestrial_delivery()[2 + 2 * i] << 8 | terrestrial_delivery()[3 + 2 * i]);
                      },
                      terrestrial_delivery()}},
            .records = {{"random", nullptr, {0, 1, 126}, 2}},
        }),
        codec<tabrix_DecodeIsdbPartialReceptionDr>({
            .accepts = by_length(multiple_of(2, 0, 254)),
            .whole = true,
            .captured = 1,
            .wire = {{"isdbt-live's", [](auto& x) { x.i_service_count = 1, x.i_service_id[0] = 0x4980; }, {0x49, 0x80}},
                     {"none", [](auto&) {}, {}}},
            .records = {{"random", nullptr, {0, 2, 127}, 2}},
        }),
        codec<tabrix_DecodeIsdbSystemManagementDr>({
            .accepts = by_length(at_least(2)),
            .whole = true,
            .captured = 1,
            .wire = {{"isdbt-live's", [](auto& x) { x.i_system_management_id = 0x0301; }, {0x03, 0x01}},
                     {"additional information",
                      [](auto& x) { x.i_system_management_id = 0x8102, x.i_info_length = 2, x.i_additional_identification_info[0] = 0xab; },
                      {0x81, 0x02, 0xab, 0x00}}},
            .records = {{"random", nullptr, {0, 1, 253}, 2}},
        }),
        codec<tabrix_DecodeIsdbSeriesDr>({
            .accepts = by_length(at_least(8)),
            .whole = true,
            .wire = {{"an episode with its name",
                      [](auto& x) {
                          // Label 1, pattern 2 and the valid flag pack as 0001 010 1, which is
                          // 0x15.
                          x.i_series_id = 0x1234, x.i_repeat_label = 1, x.i_program_pattern = 2, x.b_expire_date_valid_flag = 1;
                          // Twelve bits each for the episode, 0x00c, and the last episode, 0xfff:
                          // together the three bytes 00 cf ff.
                          x.i_expire_date = 0xe4c1, x.i_episode_number = 12, x.i_last_episode_number = 0xfff;
                          x.i_series_name_length = 2, x.i_series_name[0] = 0x23, x.i_series_name[1] = 0x41;
                      },
                      {0x12, 0x34, 0x15, 0xe4, 0xc1, 0x00, 0xcf, 0xff, 0x23, 0x41}}},
            .records = {{"a long name", [](auto& x) {
                // 0xf and 7 are the largest label and pattern. The 8 fixed bytes and a name of 247
                // fill the 255 of a descriptor.
                x.i_repeat_label = 0xf, x.i_program_pattern = 7, x.i_series_name_length = 247;
                std::memset(x.i_series_name, 0x30, 247);
            }}},
            .rules = {{"seven bytes", {0x12, 0x34, 0x15, 0xe4, 0xc1, 0x00, 0xcf}, false}},
        }),
        codec<tabrix_DecodeIsdbBroadcasterNameDr>({
            .accepts = by_length(any_length()),
            .whole = true,
            .wire = {{"a name", [](auto& x) { x.i_length = 4, std::memcpy(x.i_name, "\x0e\x4e\x48\x4b", 4); }, {0x0e, 0x4e, 0x48, 0x4b}},
                     {"empty", [](auto&) {}, {}}},
            .records = {{"random", nullptr, {0, 1, 255}, 2}},
        }),
        codec<tabrix_DecodeIsdbHierarchicalTransmissionDr>({
            .accepts = by_length(exactly(3)),
            .as_generated = reserved_set({0xfe, 0xe0}),
            .whole = true,
            .wire = {{"the high quality layer", [](auto& x) { x.b_quality_level = 1, x.i_reference_pid = 0x1011; }, {0xff, 0xf0, 0x11}},
                     {"the low quality layer, no PID", [](auto& x) { x.i_reference_pid = 0x1fff; }, {0xfe, 0xff, 0xff}},
                     {"reserved bits as zeros", [](auto& x) { x.i_reference_pid = 0x0100; }, {0x00, 0x01, 0x00}, Way::decode}},
            .records = {{"random", nullptr, {0}, 8}},
        }),
        codec<tabrix_DecodeIsdbNetworkIdentificationDr>({
            .accepts = by_length(at_least(7)),
            .whole = true,
            .wire = {{"a terrestrial network",
                      [](auto& x) { std::memcpy(x.i_country_code, "JPN", 3), x.i_media_type = 0x5442, x.i_network_id = 0x7fe0; },
                      {'J', 'P', 'N', 0x54, 0x42, 0x7f, 0xe0}},
                     {"private data",
                      [](auto& x) {
                          // A country code is three plain characters without a terminator, so
                          // exactly 3 bytes are copied.
                          std::memcpy(x.i_country_code, "BRA", 3), x.i_media_type = 0x4253, x.i_network_id = 4;
                          x.i_private_data_length = 2, x.i_private_data[0] = 0xde, x.i_private_data[1] = 0xad;
                      },
                      {'B', 'R', 'A', 0x42, 0x53, 0x00, 0x04, 0xde, 0xad}}},
            .records = {{"random", nullptr, {0, 1, 248}, 2}},
        }),
        codec<tabrix_DecodeIsdbPartialTsTimeDr>({
            .as_generated = [](Bytes b) {
                // Byte 12 holds the three flags in its low bits: 0x04 for the offset, 0x02 for the
                // other descriptors, 0x01 for the JST time. The five above are reserved.
                if (b.size() > 12) b[12] |= 0xf8;
                return b;
            },
            .whole = true,
            .wire = {{"no JST time",
                      [](auto& x) {
                          // Five bytes of start time, then three each for the duration and the
                          // offset. With the version byte these come to 12, so the flags are at
                          // byte 12.
                          x.i_event_version_number = 3, x.i_event_start_time = 0xe4c1123000, x.i_duration = 0x013000;
                          x.i_offset = 0x000010, x.b_other_descriptor_status = 1;
                      },
                      {0x03, 0xe4, 0xc1, 0x12, 0x30, 0x00, 0x01, 0x30, 0x00, 0x00, 0x00, 0x10, 0xfa}},
                     {"a JST time, the offset subtracted",
                      [](auto& x) {
                          x.i_event_version_number = 0xff, x.i_event_start_time = 0xffffffffff, x.i_duration = 0xffffff;
                          // The offset flag and the JST flag give 0x05 and, with the reserved
                          // bits, 0xfd. The JST time brings the payload from 13 to 18 bytes.
                          x.b_offset_flag = 1, x.b_jst_time_flag = 1, x.i_jst_time = 0xe4c2000059;
                      },
                      {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0xfd, 0xe4, 0xc2, 0x00, 0x00, 0x59}}},
            .records = {{"every field", [](auto& x) {
                x.i_event_version_number = 0x80, x.i_event_start_time = 0xe4c1235959, x.i_duration = 0x240000;
                x.i_offset = 0x595959, x.b_offset_flag = x.b_other_descriptor_status = x.b_jst_time_flag = 1;
                // Only the lowest bit is set, in the last of the five bytes, which tells a value
                // read at full width from one that lost its end.
                x.i_jst_time = 0x0000000001;
            }}},
            .rules = {{"twelve bytes", Bytes(12, 0xf8), false},
                      {"the JST flag without its time", Bytes(12, 0) + Bytes{0x01}, false},
                      {"a JST time without its flag", Bytes(18, 0), false},
                      {"the JST flag and its time", Bytes(12, 0) + Bytes{0x01} + Bytes(5, 0), true}},
        }),
        codec<tabrix_DecodeIsdbHyperlinkDr>({
            .whole = true,
            .wire = {{"a link to an event",
                      [](auto& x) {
                          // The length of 8 is sent ahead of the selector. There is no private
                          // data, so the payload ends with the selector.
                          x.i_hyper_linkage_type = 0x01, x.i_link_destination_type = 0x02, x.i_selector_length = 8;
                          std::memcpy(x.i_selector, "\x7f\xe0\x7f\xe1\x04\x00\x12\x34", 8);
                      },
                      {0x01, 0x02, 0x08, 0x7f, 0xe0, 0x7f, 0xe1, 0x04, 0x00, 0x12, 0x34}},
                     {"private data, no selector",
                      [](auto& x) { x.i_hyper_linkage_type = 0x02, x.i_link_destination_type = 0x07, x.i_private_data_length = 1, x.i_private_data[0] = 0x5a; },
                      {0x02, 0x07, 0x00, 0x5a}}},
            .records = {{"both at length", [](auto& x) {
                // 3 head bytes, 200 of selector and 52 of private data come to 255, a full
                // descriptor.
                x.i_selector_length = 200, std::memset(x.i_selector, 0x33, 200), x.i_private_data_length = 52;
                std::memset(x.i_private_data, 0xcc, 52);
            }}},
            .rules = {{"two bytes", {0x01, 0x02}, false},
                      {"a selector past the end", {0x01, 0x02, 0x03, 0xaa, 0xbb}, false},
                      {"an empty selector", {0x01, 0x02, 0x00}, true}},
        }),
        codec<tabrix_DecodeIsdbTargetRegionDr>({
            .accepts = by_length(at_least(1)),
            .whole = true,
            .wire = {{"a prefecture bitmap",
                      [](auto& x) { x.i_region_spec_type = 1, x.i_length = 7, std::memcpy(x.i_target_region_spec, "\x80\x00\x00\x00\x00\x00\x01", 7); },
                      {0x01, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}}},
            .records = {{"random", nullptr, {0, 1, 254}, 2}},
        }),
        codec<tabrix_DecodeIsdbDownloadContentDr>({
            .as_generated = [](Bytes b) {
                // One test guards both bytes: the reserved low bits of the flags and the two below
                // the leak rate in byte 15.
                if (b.size() > 15) b[0] |= 0x07, b[15] |= 0x03;
                return b;
            },
            .whole = true,
            .wire = {{"a reboot, no optional part",
                      [](auto& x) { download_fields(x), x.b_reboot = 1; },
                      download(0x87) + Bytes{0x00}},
                     {"every part",
                      [](auto& x) {
                          // The three flags that bring optional parts; with the reserved low bits
                          // they give the 0x3f passed to download().
                          download_fields(x), x.b_compatibility_flag = x.b_module_info_flag = x.b_text_info_flag = 1;
                          x.i_compatibility_length = 3, std::memcpy(x.i_compatibility_descriptor, "\xaa\xbb\xcc", 3);
                          // The members are id, size, info length and first info. The second
                          // module has no info, and its start is 2, where the first one's info
                          // ends.
                          x.i_module_count = 2, x.module[0] = {1, 0x100, 2, 0}, x.module[1] = {2, 0x200, 0, 2};
                          // The pool holds the info of the modules one after the other, and its
                          // size is the sum of their lengths, 2 + 0.
                          x.i_module_info_size = 2, x.i_module_info[0] = 0x11, x.i_module_info[1] = 0x22;
                          // The private data comes after the modules and before the language,
                          // behind a length of its own.
                          x.i_private_data_length = 1, x.i_private_data[0] = 0xff;
                          std::memcpy(x.i_iso_639_language_code, "jpn", 3), x.i_text_length = 2;
                          x.i_text[0] = 0x23, x.i_text[1] = 0x41;
                      },
                      download(0x3f) + Bytes{0x00, 0x03, 0xaa, 0xbb, 0xcc, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x02,
                                             0x11, 0x22, 0x00, 0x02, 0x00, 0x00, 0x02, 0x00, 0x00, 0x01, 0xff, 'j', 'p', 'n',
                                             0x02, 0x23, 0x41}}},
            .records = {{"thirty-three modules", [](auto& x) {
                            // 33 modules are chosen to fill a descriptor: 17 fixed bytes, 2 for
                            // the count, 33 times 7, the private data length and 4 private bytes
                            // make 255.
                            x.b_module_info_flag = 1, x.i_module_count = 33;
                            // The sizes count down from the largest 32-bit value, so a size cut to
                            // fewer bits does not pass.
                            for (uint8_t i = 0; i < 33; ++i) x.module[i] = {i, 0xffffffffu - i, 0, 0};
                            x.i_private_data_length = 4;
                        }},
                        {"a long compatibility descriptor and text", [](auto& x) {
                            // 0x3fffff is the largest leak rate, with all 22 bits set.
                            x.b_add_on = x.b_compatibility_flag = x.b_text_info_flag = 1, x.i_leak_rate = 0x3fffff;
                            // With its 2-byte length this part takes 202 bytes. The 17 fixed ones,
                            // the empty private data, the language and the text bring the total to
                            // 254.
                            x.i_compatibility_length = 200, std::memset(x.i_compatibility_descriptor, 0x01, 200);
                            x.i_text_length = 30, std::memset(x.i_text, 0x21, 30);
                        }}},
            .rules = {{"no private data length", download(0x07), false},
                      {"a compatibility descriptor past the end", download(0x27) + Bytes{0x00, 0x05, 0x01, 0x00}, false},
                      {"a module cut", download(0x17) + Bytes{0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01}, false},
                      {"module info past the end", download(0x17) + Bytes{0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x09, 0x00}, false},
                      {"private data past the end", download(0x07) + Bytes{0x02, 0x00}, false},
                      {"a text past the end", download(0x0f) + Bytes{0x00, 'j', 'p', 'n', 0x03, 0x23}, false},
                      {"bytes after the private data", download(0x07) + Bytes{0x00, 0x00}, false}},
        }),
        codec<tabrix_DecodeIsdbCaEmmTsDr>({
            .accepts = by_length(exactly(7)),
            .whole = true,
            .wire = {{"a power supply of ten minutes",
                      [](auto& x) { x.i_ca_system_id = 0x0005, x.i_transport_stream_id = 0x4031, x.i_original_network_id = 4, x.i_power_supply_period = 10; },
                      {0x00, 0x05, 0x40, 0x31, 0x00, 0x04, 0x0a}}},
            .records = {{"random", nullptr, {0}, 4}},
        }),
        codec<tabrix_DecodeIsdbCaContractInfoDr>({
            .whole = true,
            .wire = {{"two components, a fee name",
                      [](auto& x) {
                          // The unit and the number of components share a byte, 0x12. The first
                          // tag stays 0 and is sent all the same, so the tags on the wire are 00
                          // 10.
                          x.i_ca_system_id = 0x0005, x.i_ca_unit_id = 1, x.i_num_of_component = 2, x.i_component_tag[1] = 0x10;
                          x.i_contract_verification_info_length = 2, x.i_contract_verification_info[0] = 0xab;
                          x.i_contract_verification_info[1] = 0xcd, x.i_fee_name_length = 4;
                          std::memcpy(x.i_fee_name, "\x23\x41\x23\x42", 4);
                      },
                      {0x00, 0x05, 0x12, 0x00, 0x10, 0x02, 0xab, 0xcd, 0x04, 0x23, 0x41, 0x23, 0x42}},
                     {"nothing after the CA system", [](auto& x) { x.i_ca_system_id = 0x000e, x.i_ca_unit_id = 0xf; }, {0x00, 0x0e, 0xf0, 0x00, 0x00}}},
            .records = {{"fifteen components, long fields", [](auto& x) {
                // 15 is the most components that four bits can count. The sizes add up to a full
                // descriptor: 3 + 15 + 1 + 100 + 1 + 135 = 255.
                x.i_num_of_component = 15, std::memset(x.i_component_tag, 0x77, 15), x.i_contract_verification_info_length = 100;
                std::memset(x.i_contract_verification_info, 0x01, 100), x.i_fee_name_length = 135, std::memset(x.i_fee_name, 0x21, 135);
            }}},
            .rules = {{"four bytes", {0x00, 0x05, 0x10, 0x00}, false},
                      {"components past the end", {0x00, 0x05, 0x14, 0x10, 0x11, 0x00, 0x00}, false},
                      {"verification info past the end", {0x00, 0x05, 0x10, 0x03, 0xab, 0x00}, false},
                      {"a fee name short of the end", {0x00, 0x05, 0x10, 0x00, 0x01, 0x23, 0x41}, false},
                      {"a fee name past the end", {0x00, 0x05, 0x10, 0x00, 0x02, 0x23}, false}},
        }),
        codec<tabrix_DecodeIsdbCaServiceDr>({
            .accepts = by_length(multiple_of(2, 4, 254)),
            .whole = true,
            .wire = {{"two services",
                      [](auto& x) {
                          x.i_ca_system_id = 0x0005, x.i_ca_broadcaster_group_id = 1, x.i_message_control = 2;
                          // The number of services is not on the wire; it follows from the length,
                          // (8 - 4) / 2 = 2.
                          x.i_service_count = 2, x.i_service_id[0] = 0x0400, x.i_service_id[1] = 0x0401;
                      },
                      {0x00, 0x05, 0x01, 0x02, 0x04, 0x00, 0x04, 0x01}}},
            .records = {{"random", nullptr, {0, 1, 125}, 2}},
        }),
        codec<tabrix_DecodeIsdbExtendedBroadcasterDr>({
            .as_generated = [](Bytes b) {
                // The lower half of the type byte is reserved, so type 1 is sent as 0x1f. The
                // counts further on use a whole byte and have nothing to set.
                if (!b.empty()) b[0] |= 0x0f;
                return b;
            },
            .whole = true,
            .wire = {{"a terrestrial broadcaster",
                      [](auto& x) {
                          x.i_broadcaster_type = 1, x.i_terrestrial_broadcaster_id = 0x0010, x.i_affiliation_count = 1;
                          // The two counts share a byte, affiliations first: 1 and 2 give 0x12.
                          // The affiliation ids take one byte each, the broadcasters three.
                          x.i_affiliation_id[0] = 5, x.i_broadcaster_count = 2, x.broadcaster[0] = {0x7fe0, 1};
                          x.broadcaster[1] = {0x7fe1, 2}, x.i_private_data_length = 1, x.i_private_data[0] = 0xee;
                      },
                      {0x1f, 0x00, 0x10, 0x12, 0x05, 0x7f, 0xe0, 0x01, 0x7f, 0xe1, 0x02, 0xee}},
                     {"a sound broadcaster, no lists", [](auto& x) { x.i_broadcaster_type = 2, x.i_terrestrial_broadcaster_id = 0x0020; },
                      {0x2f, 0x00, 0x20, 0x00}},
                     {"a reserved type",
                      [](auto& x) { x.i_broadcaster_type = 3, x.i_private_data_length = 2, x.i_private_data[0] = 1, x.i_private_data[1] = 2; },
                      {0x3f, 0x01, 0x02}}},
            .records = {{"fifteen of each", [](auto& x) {
                            // Both counts at the largest value of their four bits, which gives a
                            // count byte of 0xff.
                            x.i_broadcaster_type = 1, x.i_affiliation_count = 15, x.i_broadcaster_count = 15;
                            for (uint8_t i = 0; i < 15; ++i) x.i_affiliation_id[i] = i, x.broadcaster[i] = {uint16_t(0x7fe0 + i), i};
                            // The private bytes stay zero; what is tested is that the rest of the
                            // payload is taken as private data after 64 bytes of ids and lists.
                            x.i_private_data_length = 100;
                        }},
                        {"a reserved type at length", [](auto& x) { x.i_broadcaster_type = 0xf, x.i_private_data_length = 254; }}},
            .rules = {{"empty", {}, false},
                      {"a terrestrial broadcaster cut", {0x1f, 0x00, 0x10}, false},
                      {"a broadcaster cut", {0x1f, 0x00, 0x10, 0x01, 0x7f, 0xe0}, false},
                      {"type 0 alone", {0x0f}, true}},
        }),
        codec<tabrix_DecodeIsdbBasicLocalEventDr>({
            .as_generated = [](Bytes b) {
                // Byte 1, the info length, is read below, so a shorter payload has to leave here.
                if (b.size() < 2) return b;
                const uint8_t mode = b[0] & 0x0f;
                b[0] |= 0xf0;
                // Two 33-bit NPT values of five bytes start at 2 and 7, each with seven reserved
                // bits on top.
                if (mode == 1 && b.size() >= 12) b[2] |= 0xfe, b[7] |= 0xfe;
                // Just the long form has reserved bits: the 12-bit extensions end in bytes 9 and
                // 11 and leave the lower halves free. With an info length of 6 those places may
                // hold component tags.
                if (mode >= 2 && mode <= 5 && b[1] == 10 && b.size() >= 12) b[9] |= 0x0f, b[11] |= 0x0f;
                return b;
            },
            .whole = true,
            .wire = {{"NPT times and two components",
                      [](auto& x) {
                          // 0x123456789 needs the 33rd bit, so its first byte is 0xfe with that
                          // bit, 0xff, followed by 23 45 67 89.
                          x.i_segmentation_mode = 1, x.i_segmentation_info_length = 10, x.i_start_time_npt = 0x123456789;
                          x.i_end_time_npt = 0x10, x.i_component_count = 2, x.i_component_tag[0] = 0x10, x.i_component_tag[1] = 0x11;
                      },
                      {0xf1, 0x0a, 0xff, 0x23, 0x45, 0x67, 0x89, 0xfe, 0x00, 0x00, 0x00, 0x10, 0x10, 0x11}},
                     {"a start time and duration",
                      [](auto& x) {
                          // The short form: three bytes of start and three of duration make the
                          // length of 6, and the tag 0x40 comes right behind.
                          x.i_segmentation_mode = 2, x.i_segmentation_info_length = 6, x.i_start_time = 0x123000;
                          x.i_duration = 0x001500, x.i_component_count = 1, x.i_component_tag[0] = 0x40;
                      },
                      {0xf2, 0x06, 0x12, 0x30, 0x00, 0x00, 0x15, 0x00, 0x40}},
                     {"times with their extensions",
                      [](auto& x) {
                          x.i_segmentation_mode = 5, x.i_segmentation_info_length = 10, x.i_start_time = 0x123000;
                          // The extensions end in a reserved half byte: 0x123 is sent as 12 3f and
                          // 0x456 as 45 6f.
                          x.i_duration = 0x001500, x.i_start_time_extension = 0x123, x.i_duration_extension = 0x456;
                      },
                      {0xf5, 0x0a, 0x12, 0x30, 0x00, 0x00, 0x15, 0x00, 0x12, 0x3f, 0x45, 0x6f}},
                     {"the whole event", [](auto&) {}, {0xf0, 0x00}},
                     {"a reserved mode",
                      [](auto& x) {
                          // In a reserved mode the two info bytes stay as they are, and the length
                          // still separates them from the component tag.
                          x.i_segmentation_mode = 7, x.i_segmentation_info_length = 2, x.i_segmentation_info[0] = 0xaa;
                          x.i_segmentation_info[1] = 0xbb, x.i_component_count = 1, x.i_component_tag[0] = 0x30;
                      },
                      {0xf7, 0x02, 0xaa, 0xbb, 0x30}}},
            .records = {{"NPT at the widths", [](auto& x) {
                            x.i_segmentation_mode = 1, x.i_segmentation_info_length = 10, x.i_start_time_npt = 0x1ffffffff;
                            // 243 tags are the most that fit after the 2 head bytes and the 10 of
                            // info: 255 in all.
                            x.i_end_time_npt = 0x1ffffffff, x.i_component_count = 243, std::memset(x.i_component_tag, 0x12, 243);
                        }},
                        {"a reserved mode at length", [](auto& x) {
                            x.i_segmentation_mode = 0xf, x.i_segmentation_info_length = 253, std::memset(x.i_segmentation_info, 0x5a, 253);
                        }}},
            .rules = {{"one byte", {0xf0}, false},
                      {"information past the end", {0xf0, 0x03, 0x00, 0x00}, false},
                      {"NPT times of six bytes", {0xf1, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, false},
                      {"times of eight bytes", {0xf3, 0x08, 0, 0, 0, 0, 0, 0, 0, 0}, false}},
        }),
        codec<tabrix_DecodeIsdbReferenceDr>({
            .accepts = by_length(multiple_of(4, 4, 252)),
            .whole = true,
            .wire = {{"one node",
                      [](auto& x) {
                          x.i_information_provider_id = 1, x.i_event_relation_id = 2, x.i_node_count = 1;
                          // The members are node id, number and last number, 2 + 1 + 1 bytes. The
                          // node count comes from the length and is not sent.
                          x.node[0] = {0x0010, 1, 3};
                      },
                      {0x00, 0x01, 0x00, 0x02, 0x00, 0x10, 0x01, 0x03}},
                     {"no node", [](auto& x) { x.i_information_provider_id = 0xffff; }, {0xff, 0xff, 0x00, 0x00}}},
            .records = {{"random", nullptr, {0, 1, 62}, 2}},
        }),
        codec<tabrix_DecodeIsdbNodeRelationDr>({
            .as_generated = reserved_set({0x07}),
            .whole = true,
            .wire = {{"a node of this event", [](auto& x) { x.i_reference_type = 2, x.i_reference_node_id = 0x0010, x.i_reference_number = 1; },
                      {0x27, 0x00, 0x10, 0x01}},
                     {"an external node",
                      [](auto& x) {
                          // The first byte is type 1 in the upper half, the external flag 0x08,
                          // and three reserved 1s: 0x1f.
                          x.i_reference_type = 1, x.b_external_reference_flag = 1, x.i_information_provider_id = 1;
                          x.i_event_relation_id = 2, x.i_reference_node_id = 3, x.i_reference_number = 4;
                      },
                      {0x1f, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x04}}},
            .records = {{"every field", [](auto& x) {
                // The values differ from field to field, ffff, fffe, fffd and fc, so two fields
                // read in the wrong order cannot compare equal.
                x.i_reference_type = 0xf, x.b_external_reference_flag = 1, x.i_information_provider_id = 0xffff;
                x.i_event_relation_id = 0xfffe, x.i_reference_node_id = 0xfffd, x.i_reference_number = 0xfc;
            }}},
            .rules = {{"empty", {}, false},
                      {"the external flag on four bytes", {0x1f, 0x00, 0x01, 0x00}, false},
                      {"eight bytes without the flag", {0x27, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x04}, false}},
        }),
        codec<tabrix_DecodeIsdbShortNodeInformationDr>({
            .whole = true,
            .wire = {{"a name, no text",
                      [](auto& x) {
                          // The text length is sent even though the text is empty, which is why
                          // the payload ends in 00.
                          std::memcpy(x.i_iso_639_language_code, "jpn", 3), x.i_node_name_length = 2;
                          x.i_node_name[0] = 0x23, x.i_node_name[1] = 0x41;
                      },
                      {'j', 'p', 'n', 0x02, 0x23, 0x41, 0x00}},
                     {"a name and a text",
                      [](auto& x) {
                          std::memcpy(x.i_iso_639_language_code, "eng", 3), x.i_node_name_length = 1, x.i_node_name[0] = 0x41;
                          x.i_text_length = 2, x.i_text[0] = 0x42, x.i_text[1] = 0x43;
                      },
                      {'e', 'n', 'g', 0x01, 0x41, 0x02, 0x42, 0x43}}},
            .records = {{"the longest name", [](auto& x) { x.i_node_name_length = 250, std::memset(x.i_node_name, 0x30, 250); }},
                        {"name and text halves", [](auto& x) {
                            // The two halves share what the five fixed bytes leave of a
                            // descriptor: 3 + 1 + 125 + 1 + 125 = 255.
                            x.i_node_name_length = 125, x.i_text_length = 125;
                            std::memset(x.i_node_name, 0x31, 125), std::memset(x.i_text, 0x32, 125);
                        }}},
            .rules = {{"four bytes", {'j', 'p', 'n', 0x00}, false},
                      {"a name past the end", {'j', 'p', 'n', 0x03, 0x23, 0x41, 0x00}, false},
                      {"a text past the end", {'j', 'p', 'n', 0x00, 0x02, 0x23}, false},
                      {"bytes after the text", {'j', 'p', 'n', 0x00, 0x00, 0x41}, false}},
        }),
        codec<tabrix_DecodeIsdbStcReferenceDr>({
            .as_generated = stc_reference_generated,
            .whole = true,
            .wire = {{"mode 0", [](auto&) {}, {0xe0}},
                     {"an external event, NPT and STC",
                      [](auto& x) {
                          x.b_external_event_flag = 1, x.i_stc_reference_mode = 1;
                          x.i_external_event_id = 0x1234, x.i_external_service_id = 0x5678, x.i_external_network_id = 0x9abc;
                          // The NPT has its 33rd bit set and so starts with ff; the STC has it
                          // clear and starts with fe.
                          x.i_npt_reference = 0x100000001, x.i_stc_reference = 0x012345678;
                      },
                      {0xf1, 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xff, 0x00, 0x00, 0x00, 0x01, 0xfe, 0x12, 0x34, 0x56, 0x78}},
                     {"a time of day and STC",
                      [](auto& x) {
                          // The extension 0x789 follows the three time bytes as 78 9f, with the
                          // reserved half byte set.
                          x.i_stc_reference_mode = 3, x.i_time_reference = 0x123456, x.i_time_reference_extension = 0x789;
                          // The top bit set and the lowest clear: ff, then ff ff ff fe. An STC cut
                          // to 32 bits would lose the first.
                          x.i_stc_reference = 0x1fffffffe;
                      },
                      {0xe3, 0x12, 0x34, 0x56, 0x78, 0x9f, 0xff, 0xff, 0xff, 0xff, 0xfe}},
                     {"a reserved mode's bytes",
                      [](auto& x) { x.i_stc_reference_mode = 7, x.i_reserved_length = 2, x.i_reserved[0] = 0xaa, x.i_reserved[1] = 0xbb; },
                      {0xe7, 0xaa, 0xbb}}},
            .records = {{"mode 5 at the widths", [](auto& x) {
                            // Mode 5 has the same layout as mode 3, and with the external event it
                            // makes the longest payload of these modes, 1 + 6 + 10 = 17 bytes.
                            x.b_external_event_flag = 1, x.i_stc_reference_mode = 5, x.i_external_event_id = 0xffff;
                            x.i_time_reference = 0xffffff, x.i_time_reference_extension = 0xfff, x.i_stc_reference = 0x1ffffffff;
                        }},
                        {"a reserved mode, the longest", [](auto& x) {
                            // 254 bytes are what the head byte leaves of a descriptor.
                            x.i_stc_reference_mode = 0xf, x.i_reserved_length = 254, std::memset(x.i_reserved, 0x5a, 254);
                        }}},
            .rules = {{"empty", {}, false},
                      {"mode 0 and a byte more", {0xe0, 0x00}, false},
                      {"mode 1 cut", {0xe1, 0xfe, 0x00, 0x00, 0x00, 0x00, 0xfe, 0x00, 0x00, 0x00}, false},
                      {"mode 3 and a byte more", {0xe3, 0x12, 0x34, 0x56, 0x78, 0x9f, 0xff, 0xff, 0xff, 0xff, 0xfe, 0x00}, false},
                      {"the external event cut", {0xf0, 0x12, 0x34, 0x56}, false},
                      {"a reserved mode, no bytes", {0xe9}, true}},
        }),
        codec<tabrix_DecodeIsdbSiParameterDr>({
            .whole = true,
            .wire = {{"two tables",
                      [](auto& x) {
                          x.i_parameter_version = 5, x.i_update_time = 0xe4c1, x.tables.i_table_count = 2;
                          // The members are table id, description length and first byte. The
                          // second table is empty, and its start is 3, the end of the first
                          // description.
                          x.tables.table[0] = {0x40, 3, 0}, x.tables.table[1] = {0xc4, 0, 3};
                          x.tables.i_description_length = 3, std::memcpy(x.tables.i_description, "\x01\x02\x03", 3);
                      },
                      {0x05, 0xe4, 0xc1, 0x40, 0x03, 0x01, 0x02, 0x03, 0xc4, 0x00}},
                     {"no table", [](auto& x) { x.i_parameter_version = 0xff; }, {0xff, 0x00, 0x00}}},
            .records = {{"126 tables", [](auto& x) {
                            // A table without a description takes 2 bytes, so 126 of them and the
                            // 3 head bytes make exactly 255.
                            x.tables.i_table_count = 126;
                            for (uint8_t i = 0; i < 126; ++i) x.tables.table[i] = {i, 0, 0};
                        }},
                        {"a description of 250 bytes", [](auto& x) {
                            // The other extreme, a single table: 3 head bytes, 2 for the table and
                            // 250 for its description.
                            x.tables.i_table_count = 1, x.tables.table[0] = {0x4e, 250, 0};
                            x.tables.i_description_length = 250, std::memset(x.tables.i_description, 0x77, 250);
                        }}},
            .rules = {{"two bytes", {0x05, 0xe4}, false},
                      {"a table id alone", {0x05, 0xe4, 0xc1, 0x40}, false},
                      {"a description past the end", {0x05, 0xe4, 0xc1, 0x40, 0x03, 0x01, 0x02}, false}},
        }),
        codec<tabrix_DecodeIsdbComponentGroupDr>({
            .whole = true,
            .wire = {{"two groups with bit rates",
                      [](auto& x) {
                          x.b_total_bit_rate_flag = 1, x.i_num_of_group = 2;
                          // The members are group id, number of units, first unit, bit rate, text
                          // length and first text byte. The second group starts at unit 1 and at
                          // text byte 2, behind those of the first.
                          x.group[0] = {0, 1, 0, 0x20, 2, 0}, x.group[1] = {1, 1, 1, 0x10, 0, 2};
                          // Unit id, number of components and first component: the first unit
                          // takes tags 0 and 1, the second starts at tag 2. Both have id 1, as ids
                          // need not differ between groups.
                          x.i_ca_unit_count = 2, x.ca_unit[0] = {1, 2, 0}, x.ca_unit[1] = {1, 1, 2};
                          x.i_component_count = 3, x.i_component_tag[0] = 0x00, x.i_component_tag[1] = 0x10, x.i_component_tag[2] = 0x01;
                          x.i_text_bytes = 2, x.i_text[0] = 0x23, x.i_text[1] = 0x41;
                      },
                      {0x12, 0x01, 0x12, 0x00, 0x10, 0x20, 0x02, 0x23, 0x41, 0x11, 0x11, 0x01, 0x10, 0x00}},
                     {"a group without units", [](auto& x) { x.i_component_group_type = 2, x.i_num_of_group = 1; }, {0x41, 0x00, 0x00}},
                     {"no group", [](auto&) {}, {0x00}}},
            .records = {{"fifteen groups of ten components", [](auto& x) {
                // A group here takes 15 bytes: its head, one unit head, ten tags, the rate, the
                // text length and one text byte. Fifteen of them and the first byte make 226.
                x.b_total_bit_rate_flag = 1, x.i_num_of_group = 15, x.i_ca_unit_count = 15, x.i_component_count = 150;
                x.i_text_bytes = 15;
                for (uint8_t g = 0; g < 15; ++g) {
                    x.group[g] = {g, 1, g, uint8_t(g * 3), 1, g};
                    // Unit g owns the tags from 10 * g to 10 * g + 9. Its id runs down from 15 to
                    // 1, which keeps to four bits and differs from the group's own id.
                    x.ca_unit[g] = {uint8_t(15 - g), 10, uint8_t(10 * g)};
                    x.i_text[g] = uint8_t(0x21 + g);
                }
                // A tag's value is its index, so a unit that starts at the wrong place shows at
                // once. 150 still fits the 8-bit counter.
                for (uint8_t k = 0; k < 150; ++k) x.i_component_tag[k] = k;
            }}},
            .rules = {{"empty", {}, false},
                      {"a unit's components cut", {0x11, 0x01, 0x12, 0x00}, false},
                      {"a bit rate missing", {0x11, 0x00}, false},
                      {"a text past the end", {0x01, 0x00, 0x03, 0x23}, false},
                      {"bytes after the groups", {0x00, 0x00}, false}},
        }),
        codec<tabrix_DecodeIsdbSiPrimeTsDr>({
            .whole = true,
            .wire = {{"one table",
                      [](auto& x) {
                          x.i_parameter_version = 3, x.i_update_time = 0xe4c1, x.i_si_prime_ts_network_id = 0x0004;
                          // The table's description starts at 0 of the shared array; the 7 head
                          // bytes before the table are not part of it.
                          x.i_si_prime_transport_stream_id = 0x7fe0, x.tables.i_table_count = 1, x.tables.table[0] = {0x42, 2, 0};
                          x.tables.i_description_length = 2, x.tables.i_description[0] = 0xaa, x.tables.i_description[1] = 0xbb;
                      },
                      {0x03, 0xe4, 0xc1, 0x00, 0x04, 0x7f, 0xe0, 0x42, 0x02, 0xaa, 0xbb}}},
            .records = {{"124 tables", [](auto& x) {
                            // With a head of 7 bytes, 124 tables of 2 bytes reach 255.
                            x.tables.i_table_count = 124;
                            for (uint8_t i = 0; i < 124; ++i) x.tables.table[i] = {uint8_t(0xff - i), 0, 0};
                        }},
                        {"a description of 246 bytes", [](auto& x) {
                            // 7 + 2 + 246 is again a full descriptor of 255 bytes.
                            x.tables.i_table_count = 1, x.tables.table[0] = {0x4e, 246, 0};
                            x.tables.i_description_length = 246, std::memset(x.tables.i_description, 0x66, 246);
                        }}},
            .rules = {{"six bytes", {0x03, 0xe4, 0xc1, 0x00, 0x04, 0x7f}, false},
                      {"a description past the end", {0x03, 0xe4, 0xc1, 0x00, 0x04, 0x7f, 0xe0, 0x42, 0x03, 0xaa, 0xbb}, false}},
        }),
        codec<tabrix_DecodeIsdbBoardInformationDr>({
            .whole = true,
            .wire = {{"a title and a text",
                      [](auto& x) { x.i_title_length = 2, x.i_title[0] = 0x23, x.i_title[1] = 0x41, x.i_text_length = 1, x.i_text[0] = 0x21; },
                      {0x02, 0x23, 0x41, 0x01, 0x21}},
                     {"empty texts", [](auto&) {}, {0x00, 0x00}}},
            .records = {{"random", nullptr, {0, 1, 128, 253}, 2}},
            .rules = {{"one byte", {0x00}, false},
                      {"a title past the end", {0x03, 0x23, 0x41, 0x00}, false},
                      {"bytes after the text", {0x00, 0x01, 0x21, 0x21}, false}},
        }),
        codec<tabrix_DecodeIsdbLdtLinkageDr>({
            .accepts = by_length([](size_t n) { return n >= 6 && (n - 6) % 4 == 0; }),
            .as_generated = ldt_linkage_generated,
            .whole = true,
            .wire = {{"two descriptions",
                      [](auto& x) {
                          x.i_original_service_id = 0x0400, x.i_transport_stream_id = 0x7fe1, x.i_original_network_id = 0x7fe0;
                          // The type goes below four reserved 1s: 3 is sent as f3 and 0 as f0.
                          x.i_description_count = 2, x.description[0] = {0x0001, 3, 0xff}, x.description[1] = {0x1234, 0, 0x00};
                      },
                      {0x04, 0x00, 0x7f, 0xe1, 0x7f, 0xe0, 0x00, 0x01, 0xf3, 0xff, 0x12, 0x34, 0xf0, 0x00}}},
            .records = {{"random", nullptr, {0, 1, 62}, 2}},
        }),
        codec<tabrix_DecodeIsdbConnectedTransmissionDr>({
            .accepts = by_length(at_least(3)),
            .whole = true,
            .wire = {{"layers and additional information",
                      [](auto& x) {
                          // Segment 1, a 2, b 3 and c left at 0 pack as 01 10 11 00, which is
                          // 0x6c.
                          x.i_connected_transmission_group_id = 0x0001, x.i_segment_type = 1, x.i_modulation_type_a = 2;
                          x.i_modulation_type_b = 3, x.i_info_length = 1, x.i_additional_connected_transmission_info[0] = 0xaa;
                      },
                      {0x00, 0x01, 0x6c, 0xaa}}},
            .records = {{"random", nullptr, {0, 1, 252}, 2}},
        }),
        codec<tabrix_DecodeIsdbContentAvailabilityDr>({
            .accepts = by_length(at_least(1)),
            .as_generated = reserved_set({0x80}),
            .whole = true,
            .wire = {{"retention and encryption",
                      [](auto& x) { x.b_image_constraint_token = 1, x.i_retention_state = 3, x.b_encryption_mode = 1; },
                      {0xa7}},
                     {"copy restriction and reserved bytes",
                      [](auto& x) {
                          // The byte is the reserved 1, copy restriction 1, image constraint 0,
                          // retention 1, state 110 and encryption 0, that is 0xdc.
                          x.b_copy_restriction_mode = 1, x.b_retention_mode = 1, x.i_retention_state = 6;
                          x.i_reserved_length = 2, x.i_reserved_future_use[0] = 0xff, x.i_reserved_future_use[1] = 0xff;
                      },
                      {0xdc, 0xff, 0xff}}},
            .records = {{"random", nullptr, {0, 1, 254}, 2}},
        }),
        codec<tabrix_DecodeIsdbCarouselCompatibleCompositeDr>({
            .whole = true,
            .wire = {{"a type and a CRC",
                      [](auto& x) {
                          // The members are type, length and first byte. The second starts at 3,
                          // behind the three letters of the first.
                          x.i_sub_descriptor_count = 2, x.sub_descriptor[0] = {0x01, 3, 0}, x.sub_descriptor[1] = {0x05, 4, 3};
                          // 3 + 4 bytes. The count is given because the array is plain data, and
                          // the literal's closing null does not belong to it.
                          x.i_bytes_length = 7, std::memcpy(x.i_bytes, "bml\xde\xad\xbe\xef", 7);
                      },
                      {0x01, 0x03, 'b', 'm', 'l', 0x05, 0x04, 0xde, 0xad, 0xbe, 0xef}},
                     {"none", [](auto&) {}, {}}},
            .records = {{"127 empty sub-descriptors", [](auto& x) {
                            // Two bytes each for type and length make 254; there is no head, so
                            // 127 is the most that a descriptor holds.
                            x.i_sub_descriptor_count = 127;
                            for (uint8_t i = 0; i < 127; ++i) x.sub_descriptor[i] = {i, 0, 0};
                        }},
                        {"one of 253 bytes", [](auto& x) {
                            x.i_sub_descriptor_count = 1, x.sub_descriptor[0] = {0xc2, 253, 0};
                            x.i_bytes_length = 253, std::memset(x.i_bytes, 0x44, 253);
                        }}},
            .rules = {{"a lone byte", {0x01}, false}, {"a sub-descriptor cut", {0x01, 0x03, 'b'}, false}},
        }),
        codec<tabrix_DecodeIsdbConditionalPlaybackDr>({
            .accepts = by_length(at_least(4)),
            .whole = true,
            .wire = {{"a PID and private data",
                      [](auto& x) {
                          // The same word as in access control: type 7 above PID 0x0901 gives e9
                          // 01.
                          x.i_ca_system_id = 0x0005, x.i_transmission_type = 7, x.i_pid = 0x0901;
                          x.i_private_data_length = 2, x.i_private_data[0] = 0x01, x.i_private_data[1] = 0x02;
                      },
                      {0x00, 0x05, 0xe9, 0x01, 0x01, 0x02}}},
            .records = {{"random", nullptr, {0, 1, 251}, 2}},
        }),
        codec<tabrix_DecodeIsdbCableTsDivisionDr>({
            .as_generated = cable_ts_generated,
            .whole = true,
            .wire = {{"with services, then without",
                      [](auto& x) {
                          x.i_ts_count = 2;
                          // The last four members are the length and start of the future use data,
                          // then the number and start of the services. The 28-bit symbol rate and
                          // the 4-bit inner FEC share four bytes: 00 52 74 0f.
                          x.ts[0] = {0x06210000, 0, 1, 2, 5, 0x0052740, 0xf, 1, 0, 2, 0};
                          // With the flag set neither list is sent, but the starts still hold the
                          // running totals, 1 byte and 2 services, as left by the stream before.
                          x.ts[1] = {0x06270000, 1, 1, 2, 5, 0x0052740, 0xf, 0, 1, 0, 2};
                          x.i_future_use_data_bytes = 1, x.i_future_use_data[0] = 0xaa;
                          x.i_service_count = 2, x.i_service_id[0] = 0x0400, x.i_service_id[1] = 0x0401;
                      },
                      {0x06, 0x21, 0x00, 0x00, 0xfe, 0x12, 0x05, 0x00, 0x52, 0x74, 0x0f, 0x01, 0xaa, 0x02, 0x04, 0x00, 0x04, 0x01,
                       0x06, 0x27, 0x00, 0x00, 0xff, 0x12, 0x05, 0x00, 0x52, 0x74, 0x0f}},
                     {"none", [](auto&) {}, {}}},
            .records = {{"23 transport streams", [](auto& x) {
                            x.i_ts_count = 23;
                            // The flag is set so that a stream takes just its 11 bytes: 23 of them
                            // make 253. The symbol rate has all its 28 bits set.
                            for (uint8_t i = 0; i < 23; ++i) x.ts[i] = {0x1234u * i, 1, 0xf, 0xf, i, 0xfffffff, 0xf, 0, 0, 0, 0};
                        }},
                        {"121 services", [](auto& x) {
                            // The flag stays clear, so both length bytes are sent: 11 + 1 + 1 and
                            // 121 services of 2 bytes make 255.
                            x.i_ts_count = 1, x.ts[0].i_number_of_services = 121, x.i_service_count = 121;
                            for (uint16_t k = 0; k < 121; ++k) x.i_service_id[k] = uint16_t(0x8000 + k);
                        }}},
            .rules = {{"a transport stream cut", {0x06, 0x21, 0x00, 0x00, 0xff, 0x12, 0x05, 0x00, 0x52, 0x74}, false},
                      {"the future use data length missing", {0x06, 0x21, 0x00, 0x00, 0xfe, 0x12, 0x05, 0x00, 0x52, 0x74, 0x0f}, false},
                      {"the service count missing", {0x06, 0x21, 0x00, 0x00, 0xfe, 0x12, 0x05, 0x00, 0x52, 0x74, 0x0f, 0x00}, false},
                      {"services past the end",
                       {0x06, 0x21, 0x00, 0x00, 0xfe, 0x12, 0x05, 0x00, 0x52, 0x74, 0x0f, 0x00, 0x02, 0x04, 0x00, 0x04},
                       false}},
        }),
        codec<tabrix_DecodeIsdbEmergencyInformationDr>({
            .as_generated = emergency_generated,
            .whole = true,
            .wire = {{"a start in two areas, an end",
                      [](auto& x) {
                          // The members are service id, start flag, signal level, number of codes
                          // and first code. The flag bytes come out as 10 and 01 above six
                          // reserved 1s: bf and 7f.
                          x.i_service_count = 2, x.service[0] = {0x0400, 1, 0, 2, 0}, x.service[1] = {0x0401, 0, 1, 0, 2};
                          // The codes have 12 bits and end in a reserved half byte, so 0xac6 is
                          // sent as ac 6f and 0x123 as 12 3f.
                          x.i_area_code_count = 2, x.i_area_code[0] = 0xac6, x.i_area_code[1] = 0x123;
                      },
                      {0x04, 0x00, 0xbf, 0x04, 0xac, 0x6f, 0x12, 0x3f, 0x04, 0x01, 0x7f, 0x00}},
                     {"none", [](auto&) {}, {}}},
            .records = {{"63 services", [](auto& x) {
                            x.i_service_count = 63;
                            // The low two bits of i run through the four combinations of the
                            // flags. An entry without areas takes 4 bytes, so 63 of them make 252.
                            for (uint8_t i = 0; i < 63; ++i) x.service[i] = {uint16_t(0x100 * i), bool(i & 1), bool(i & 2), 0, 0};
                        }},
                        {"125 areas", [](auto& x) {
                            // 125 codes of 2 bytes give a length byte of 250, and with the 4 head
                            // bytes a payload of 254.
                            x.i_service_count = 1, x.service[0] = {0xffff, 1, 1, 125, 0}, x.i_area_code_count = 125;
                            // Counting down from 0xfff keeps the values within 12 bits, the last
                            // being 0xf83, and makes each of them different.
                            for (uint16_t k = 0; k < 125; ++k) x.i_area_code[k] = uint16_t(0xfff - k);
                        }}},
            .rules = {{"a service cut", {0x04, 0x00, 0xbf}, false},
                      {"an odd area code length", {0x04, 0x00, 0xbf, 0x01, 0xac}, false},
                      {"area codes past the end", {0x04, 0x00, 0xbf, 0x04, 0xac, 0x6f}, false}},
        }),
    };
}

}  // namespace tabrix::test
