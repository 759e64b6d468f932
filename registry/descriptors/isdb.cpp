// The ISDB descriptors of ARIB STD-B10, read in ISDB streams only: the
// program map and SI loops carry them. Texts (ARIB STD-B24 8-unit strings)
// show as UTF-8 beside their bytes.
#include "registry/describe.h"
#include "registry/text.h"

namespace tabrix::registry {
namespace {

// An 8-unit string field as its UTF-8 text.
void arib_field(Obj& o, const char* key, const uint8_t* p, size_t n) { o.text(key, arib_text(p, n)); }

TABRIX_SYSTEM_DESCRIPTOR(isdb_digital_copy_control, 0xc1, kMpeg | kDvb, kIsdbSystem, "digital_copy_control",
                         tabrix_DecodeIsdbDigitalCopyControlDr, tabrix_GenIsdbDigitalCopyControlDr, zero_filled) {
    o.u("digital_recording_control_data", x->i_digital_recording_control_data).u("user_defined", x->i_user_defined);
    if (x->b_maximum_bitrate_flag)
        o.u("maximum_bitrate", x->i_maximum_bitrate).note(fixed_point(uint64_t(x->i_maximum_bitrate) * 25, 2) + " Mbit/s");
    if (!x->b_component_control_flag) return;
    Arr list = o.arr("components");
    for (size_t i = 0; i < entries(x->i_component_count, x->component); ++i) {
        const auto& c = x->component[i];
        Obj e = list.obj();
        e.u("component_tag", c.i_component_tag)
            .u("digital_recording_control_data", c.i_digital_recording_control_data)
            .u("user_defined", c.i_user_defined);
        if (c.b_maximum_bitrate_flag) e.u("maximum_bitrate", c.i_maximum_bitrate);
    }
}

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
    if (x->b_es_multi_lingual_flag) o.plain("language_2", code3(x->i_iso_639_language_code_2));
    arib_field(o, "text", x->i_text, entries(x->i_text_length, x->i_text));
}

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
        for (size_t k = t.i_first_service; k < size_t(t.i_first_service) + t.i_num_of_service && k < std::size(x->i_service_id); ++k)
            ids.u(x->i_service_id[k]);
    }
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_logo_transmission, 0xcf, kMpeg | kDvb, kIsdbSystem, "logo_transmission",
                         tabrix_DecodeIsdbLogoTransmissionDr, tabrix_GenIsdbLogoTransmissionDr, zero_filled) {
    o.hex("logo_transmission_type", x->i_logo_transmission_type, 2);
    if (x->i_logo_transmission_type == 1 || x->i_logo_transmission_type == 2) o.u("logo_id", x->i_logo_id);
    if (x->i_logo_transmission_type == 1)
        o.u("logo_version", x->i_logo_version).hex("download_data_id", x->i_download_data_id, 4);
    else if (x->i_logo_transmission_type == 3)
        arib_field(o, "logo_char", x->i_data, entries(x->i_length, x->i_data));
    else if (x->i_logo_transmission_type != 2)
        o.bytes("reserved_future_use", x->i_data, entries(x->i_length, x->i_data));
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_series, 0xd5, kMpeg | kDvb, kIsdbSystem, "series", tabrix_DecodeIsdbSeriesDr,
                         tabrix_GenIsdbSeriesDr, zero_filled) {
    o.hex("series_id", x->i_series_id, 4)
        .u("repeat_label", x->i_repeat_label)
        .u("program_pattern", x->i_program_pattern);
    if (x->b_expire_date_valid_flag) o.u("expire_date", x->i_expire_date);
    o.u("episode_number", x->i_episode_number).u("last_episode_number", x->i_last_episode_number);
    arib_field(o, "series_name", x->i_series_name, entries(x->i_series_name_length, x->i_series_name));
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_event_group, 0xd6, kMpeg | kDvb, kIsdbSystem, "event_group", tabrix_DecodeIsdbEventGroupDr,
                         tabrix_GenIsdbEventGroupDr, zero_filled) {
    o.u("group_type", x->i_group_type);
    Arr events = o.arr("events");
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
    o.hex("CA_system_id", x->i_ca_system_id, 4)
        .u("transmission_type", x->i_transmission_type)
        .pid("pid", x->i_pid)
        .bytes("private_data", x->i_private_data, entries(x->i_private_data_length, x->i_private_data));
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_terrestrial_delivery, 0xfa, kMpeg | kDvb, kIsdbSystem, "terrestrial_delivery_system",
                         tabrix_DecodeIsdbTerrestrialDeliveryDr, tabrix_GenIsdbTerrestrialDeliveryDr, zero_filled) {
    o.hex("area_code", x->i_area_code, 3).u("guard_interval", x->i_guard_interval).u("transmission_mode", x->i_transmission_mode);
    Arr list = o.arr("frequencies");
    for (size_t i = 0; i < entries(x->i_frequency_count, x->i_frequency); ++i)
        list.u(x->i_frequency[i]).note(fixed_point(uint64_t(x->i_frequency[i]) * 1000000 / 7, 6) + " MHz");
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_partial_reception, 0xfb, kMpeg | kDvb, kIsdbSystem, "partial_reception",
                         tabrix_DecodeIsdbPartialReceptionDr, tabrix_GenIsdbPartialReceptionDr, zero_filled) {
    Arr list = o.arr("service_ids");
    for (size_t i = 0; i < entries(x->i_service_count, x->i_service_id); ++i) list.u(x->i_service_id[i]);
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_data_component, 0xfd, kMpeg | kDvb, kIsdbSystem, "data_component",
                         tabrix_DecodeIsdbDataComponentDr, tabrix_GenIsdbDataComponentDr, zero_filled) {
    o.hex("data_component_id", x->i_data_component_id, 4)
        .bytes("additional_data_component_info", x->i_additional_data_component_info,
               entries(x->i_info_length, x->i_additional_data_component_info));
}

TABRIX_SYSTEM_DESCRIPTOR(isdb_system_management, 0xfe, kMpeg | kDvb, kIsdbSystem, "system_management",
                         tabrix_DecodeIsdbSystemManagementDr, tabrix_GenIsdbSystemManagementDr, zero_filled) {
    o.hex("system_management_id", x->i_system_management_id, 4)
        .u("broadcasting_flag", x->i_system_management_id >> 14)
        .u("broadcasting_identifier", (x->i_system_management_id >> 8) & 0x3f)
        .u("additional_broadcasting_identification", x->i_system_management_id & 0xff)
        .bytes("additional_identification_info", x->i_additional_identification_info,
               entries(x->i_info_length, x->i_additional_identification_info));
}

}  // namespace

TABRIX_DESCRIPTORS_END(isdb_descriptors)

}  // namespace tabrix::registry
