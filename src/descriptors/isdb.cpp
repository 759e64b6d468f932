// The ISDB descriptors of ARIB STD-B10: digital copy control 0xc1, audio
// component 0xc4, data content 0xc7, video decode control 0xc8, TS
// information 0xcd, logo transmission 0xcf, event group 0xd6, access control
// 0xf6, terrestrial delivery system 0xfa, partial reception 0xfb, data
// component 0xfd, system management 0xfe, series 0xd5, broadcaster name
// 0xd8. Texts are kept as bytes.
#include <tabrix/descriptors/isdb.h>

#include <iterator>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// The rest of the payload into a byte array; its count.
template <size_t N>
bool rest(Reader& r, uint8_t& count, uint8_t (&bytes)[N]) {
    if (r.remaining() > N) return false;
    count = uint8_t(r.remaining());
    return count == 0 || r.copy(bytes, count);
}

// A 16-bit identifier and the bytes after it (data component 0xfd, system
// management 0xfe): the record's id field `Id`, count `Count` and array `Bytes`.
template <class R, uint8_t Tag, uint16_t R::*Id, uint8_t R::*Count, uint8_t (R::*Bytes)[253]>
struct IdAndBytes {
    using record_t = R;
    static constexpr uint8_t tag = Tag;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 2; }
    static bool parse(Reader& r, record_t& x) {
        x.*Id = r.u16();
        return rest(r, x.*Count, x.*Bytes);
    }
    static size_t length(record_t& x) { return x.*Count > 253 ? codec::refused : 2u + x.*Count; }
    static void write(Writer& w, const record_t& x) { w.u16(x.*Id).bytes(x.*Bytes, x.*Count); }
};
using DataComponent =
    IdAndBytes<tabrix_isdb_data_component_dr_t, 0xfd, &tabrix_isdb_data_component_dr_t::i_data_component_id,
               &tabrix_isdb_data_component_dr_t::i_info_length,
               &tabrix_isdb_data_component_dr_t::i_additional_data_component_info>;
using SystemManagement =
    IdAndBytes<tabrix_isdb_system_management_dr_t, 0xfe, &tabrix_isdb_system_management_dr_t::i_system_management_id,
               &tabrix_isdb_system_management_dr_t::i_info_length,
               &tabrix_isdb_system_management_dr_t::i_additional_identification_info>;

// digital_copy_control_descriptor: the control byte,
// the maximum bit rate when flagged, and the components when flagged (a
// length, then per component its tag, control byte and maximum bit rate
// when flagged).
struct DigitalCopyControl {
    using record_t = tabrix_isdb_digital_copy_control_dr_t;
    static constexpr uint8_t tag = 0xc1;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1; }
    static bool parse(Reader& r, record_t& x) {
        x.i_digital_recording_control_data = uint8_t(r.bits(2));
        x.b_maximum_bitrate_flag = r.flag();
        x.b_component_control_flag = r.flag();
        x.i_user_defined = uint8_t(r.bits(4));
        if (x.b_maximum_bitrate_flag) {
            if (!r.has(1)) return false;
            x.i_maximum_bitrate = r.u8();
        }
        if (x.b_component_control_flag) {
            if (!r.has(1)) return false;
            Reader loop = r.sub(r.u8());
            if (!r.ok()) return false;
            while (!loop.empty()) {
                if (!loop.has(2) || x.i_component_count >= std::size(x.component)) return false;
                tabrix_isdb_copy_control_component_t& c = x.component[x.i_component_count++];
                c.i_component_tag = loop.u8();
                c.i_digital_recording_control_data = uint8_t(loop.bits(2));
                c.b_maximum_bitrate_flag = loop.flag();
                loop.skip_bits(1);
                c.i_user_defined = uint8_t(loop.bits(4));
                if (c.b_maximum_bitrate_flag) {
                    if (!loop.has(1)) return false;
                    c.i_maximum_bitrate = loop.u8();
                }
            }
        }
        return r.ok() && r.empty();
    }
    static size_t components(const record_t& x) {
        size_t n = 0;
        for (unsigned i = 0; i < x.i_component_count; ++i) n += x.component[i].b_maximum_bitrate_flag ? 3 : 2;
        return n;
    }
    static size_t length(record_t& x) {
        if (!x.b_component_control_flag) return x.b_maximum_bitrate_flag ? 2 : 1;
        if (x.i_component_count > std::size(x.component)) return codec::refused;
        const size_t loop = components(x);
        return loop > 255 ? codec::refused : (x.b_maximum_bitrate_flag ? 3 : 2) + loop;
    }
    static void write(Writer& w, const record_t& x) {
        w.bits(2, x.i_digital_recording_control_data)
            .flag(x.b_maximum_bitrate_flag)
            .flag(x.b_component_control_flag)
            .bits(4, x.i_user_defined);
        if (x.b_maximum_bitrate_flag) w.u8(x.i_maximum_bitrate);
        if (!x.b_component_control_flag) return;
        w.u8(components(x));
        for (unsigned i = 0; i < x.i_component_count; ++i) {
            const tabrix_isdb_copy_control_component_t& c = x.component[i];
            w.u8(c.i_component_tag).bits(2, c.i_digital_recording_control_data).flag(c.b_maximum_bitrate_flag).ones(1);
            w.bits(4, c.i_user_defined);
            if (c.b_maximum_bitrate_flag) w.u8(c.i_maximum_bitrate);
        }
    }
};

// access_control_descriptor: CA system, transmission
// type and PID, then private data.
struct AccessControl {
    using record_t = tabrix_isdb_access_control_dr_t;
    static constexpr uint8_t tag = 0xf6;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 4; }
    static bool parse(Reader& r, record_t& x) {
        x.i_ca_system_id = r.u16();
        x.i_transmission_type = uint8_t(r.bits(3));
        x.i_pid = uint16_t(r.bits(13));
        return rest(r, x.i_private_data_length, x.i_private_data);
    }
    static size_t length(record_t& x) {
        return x.i_private_data_length > std::size(x.i_private_data) ? codec::refused : 4u + x.i_private_data_length;
    }
    static void write(Writer& w, const record_t& x) {
        w.u16(x.i_ca_system_id).bits(3, x.i_transmission_type).bits(13, x.i_pid);
        w.bytes(x.i_private_data, x.i_private_data_length);
    }
};

// audio_component_descriptor: nine bytes, a second
// language when the stream is multilingual, then the text.
struct AudioComponent {
    using record_t = tabrix_isdb_audio_component_dr_t;
    static constexpr uint8_t tag = 0xc4;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 9 && (d.p_data[5] & 0x80 ? d.i_length >= 12 : true); }
    static bool parse(Reader& r, record_t& x) {
        r.skip_bits(4);
        x.i_stream_content = uint8_t(r.bits(4));
        x.i_component_type = r.u8();
        x.i_component_tag = r.u8();
        x.i_stream_type = r.u8();
        x.i_simulcast_group_tag = r.u8();
        x.b_es_multi_lingual_flag = r.flag();
        x.b_main_component_flag = r.flag();
        x.i_quality_indicator = uint8_t(r.bits(2));
        x.i_sampling_rate = uint8_t(r.bits(3));
        r.skip_bits(1);
        r.copy(x.i_iso_639_language_code, 3);
        if (x.b_es_multi_lingual_flag) r.copy(x.i_iso_639_language_code_2, 3);
        return r.ok() && rest(r, x.i_text_length, x.i_text);
    }
    static size_t length(record_t& x) {
        const size_t head = x.b_es_multi_lingual_flag ? 12 : 9;
        return x.i_text_length > 255 - head ? codec::refused : head + x.i_text_length;
    }
    static void write(Writer& w, const record_t& x) {
        w.ones(4).bits(4, x.i_stream_content).u8(x.i_component_type).u8(x.i_component_tag).u8(x.i_stream_type);
        w.u8(x.i_simulcast_group_tag).flag(x.b_es_multi_lingual_flag).flag(x.b_main_component_flag);
        w.bits(2, x.i_quality_indicator).bits(3, x.i_sampling_rate).ones(1).bytes(x.i_iso_639_language_code, 3);
        if (x.b_es_multi_lingual_flag) w.bytes(x.i_iso_639_language_code_2, 3);
        w.bytes(x.i_text, x.i_text_length);
    }
};

// data_content_descriptor: a selector, component
// references, a language and a text, each after its length or count.
struct DataContent {
    using record_t = tabrix_isdb_data_content_dr_t;
    static constexpr uint8_t tag = 0xc7;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 9; }
    static bool parse(Reader& r, record_t& x) {
        x.i_data_component_id = r.u16();
        x.i_entry_component = r.u8();
        x.i_selector_length = r.u8();
        if (x.i_selector_length > r.remaining() || x.i_selector_length > std::size(x.i_selector)) return false;
        r.copy(x.i_selector, x.i_selector_length);
        if (!r.has(1)) return false;
        x.i_num_of_component_ref = r.u8();
        if (x.i_num_of_component_ref > r.remaining()) return false;
        r.copy(x.i_component_ref, x.i_num_of_component_ref);
        if (!r.has(4)) return false;
        r.copy(x.i_iso_639_language_code, 3);
        x.i_text_length = r.u8();
        if (x.i_text_length != r.remaining()) return false;
        r.copy(x.i_text, x.i_text_length);
        return r.ok();
    }
    static size_t length(record_t& x) {
        if (x.i_selector_length > 245 || x.i_num_of_component_ref > 245 || x.i_text_length > 245) return codec::refused;
        return 9u + x.i_selector_length + x.i_num_of_component_ref + x.i_text_length;
    }
    static void write(Writer& w, const record_t& x) {
        w.u16(x.i_data_component_id).u8(x.i_entry_component).u8(x.i_selector_length).bytes(x.i_selector, x.i_selector_length);
        w.u8(x.i_num_of_component_ref).bytes(x.i_component_ref, x.i_num_of_component_ref);
        w.bytes(x.i_iso_639_language_code, 3).u8(x.i_text_length).bytes(x.i_text, x.i_text_length);
    }
};

// event_group_descriptor: type and count, the events,
// then events of other networks (types 4 and 5) or private data.
struct EventGroup {
    using record_t = tabrix_isdb_event_group_dr_t;
    static constexpr uint8_t tag = 0xd6;
    static constexpr bool zero_filled = true;
    static bool other_networks(uint8_t type) { return type == 4 || type == 5; }
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1 && d.i_length >= 1 + 4 * (d.p_data[0] & 0x0f); }
    static bool parse(Reader& r, record_t& x) {
        x.i_group_type = uint8_t(r.bits(4));
        x.i_event_count = uint8_t(r.bits(4));
        for (unsigned i = 0; i < x.i_event_count; ++i) x.event[i] = {r.u16(), r.u16()};
        if (!r.ok()) return false;
        if (!other_networks(x.i_group_type)) return rest(r, x.i_private_data_length, x.i_private_data);
        if (r.remaining() % 8) return false;
        x.i_other_network_count = uint8_t(r.remaining() / 8);
        for (unsigned i = 0; i < x.i_other_network_count; ++i)
            x.other_network_event[i] = {r.u16(), r.u16(), r.u16(), r.u16()};
        return r.ok();
    }
    static size_t length(record_t& x) {
        if (x.i_event_count > 15) return codec::refused;
        const size_t head = 1 + 4u * x.i_event_count;
        if (other_networks(x.i_group_type))
            return x.i_other_network_count > 31 || head + 8u * x.i_other_network_count > 255 ? codec::refused
                                                                                            : head + 8u * x.i_other_network_count;
        return x.i_private_data_length > 254 || head + x.i_private_data_length > 255 ? codec::refused
                                                                                       : head + x.i_private_data_length;
    }
    static void write(Writer& w, const record_t& x) {
        w.bits(4, x.i_group_type).bits(4, x.i_event_count);
        for (unsigned i = 0; i < x.i_event_count; ++i) w.u16(x.event[i].i_service_id).u16(x.event[i].i_event_id);
        if (!other_networks(x.i_group_type)) {
            w.bytes(x.i_private_data, x.i_private_data_length);
            return;
        }
        for (unsigned i = 0; i < x.i_other_network_count; ++i) {
            const tabrix_isdb_other_network_event_t& e = x.other_network_event[i];
            w.u16(e.i_original_network_id).u16(e.i_transport_stream_id).u16(e.i_service_id).u16(e.i_event_id);
        }
    }
};

// logo_transmission_descriptor: by its type, the logo
// id, version and download data id (1), the logo id (2), or bytes.
struct LogoTransmission {
    using record_t = tabrix_isdb_logo_transmission_dr_t;
    static constexpr uint8_t tag = 0xcf;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) {
        if (d.i_length < 1) return false;
        return d.p_data[0] == 1 ? d.i_length >= 7 : d.p_data[0] == 2 ? d.i_length >= 3 : true;
    }
    static bool parse(Reader& r, record_t& x) {
        x.i_logo_transmission_type = r.u8();
        if (x.i_logo_transmission_type == 1 || x.i_logo_transmission_type == 2) {
            r.skip_bits(7);
            x.i_logo_id = uint16_t(r.bits(9));
            if (x.i_logo_transmission_type == 1) {
                r.skip_bits(4);
                x.i_logo_version = uint16_t(r.bits(12));
                x.i_download_data_id = r.u16();
            }
            return r.ok() && r.empty();
        }
        return rest(r, x.i_length, x.i_data);
    }
    static size_t length(record_t& x) {
        if (x.i_logo_transmission_type == 1) return 7;
        if (x.i_logo_transmission_type == 2) return 3;
        return x.i_length > 254 ? codec::refused : 1u + x.i_length;
    }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_logo_transmission_type);
        if (x.i_logo_transmission_type == 1 || x.i_logo_transmission_type == 2) {
            w.ones(7).bits(9, x.i_logo_id);
            if (x.i_logo_transmission_type == 1) w.ones(4).bits(12, x.i_logo_version).u16(x.i_download_data_id);
            return;
        }
        w.bytes(x.i_data, x.i_length);
    }
};

// video_decode_control_descriptor: one byte.
struct VideoDecodeControl {
    using record_t = tabrix_isdb_video_decode_control_dr_t;
    static constexpr uint8_t tag = 0xc8;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length == 1; }
    static bool parse(Reader& r, record_t& x) {
        x.b_still_picture_flag = r.flag();
        x.b_sequence_end_code_flag = r.flag();
        x.i_video_encode_format = uint8_t(r.bits(4));
        r.skip_bits(2);
        return r.ok();
    }
    static size_t length(record_t&) { return 1; }
    static void write(Writer& w, const record_t& x) {
        w.flag(x.b_still_picture_flag).flag(x.b_sequence_end_code_flag).bits(4, x.i_video_encode_format).ones(2);
    }
};

// TS_information_descriptor: key id, name length and
// type count, the name, then per transmission type its services.
struct TsInformation {
    using record_t = tabrix_isdb_ts_information_dr_t;
    static constexpr uint8_t tag = 0xcd;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 2 && d.i_length >= 2 + (d.p_data[1] >> 2); }
    static bool parse(Reader& r, record_t& x) {
        x.i_remote_control_key_id = r.u8();
        x.i_ts_name_length = uint8_t(r.bits(6));
        x.i_transmission_type_count = uint8_t(r.bits(2));
        r.copy(x.i_ts_name, x.i_ts_name_length);
        for (unsigned i = 0; i < x.i_transmission_type_count; ++i) {
            tabrix_isdb_ts_transmission_type_t& t = x.type[i];
            if (!r.has(2)) return false;
            t.i_transmission_type_info = r.u8();
            t.i_num_of_service = r.u8();
            t.i_first_service = x.i_service_count;
            if (!r.has(2u * t.i_num_of_service) || x.i_service_count + t.i_num_of_service > std::size(x.i_service_id))
                return false;
            for (unsigned k = 0; k < t.i_num_of_service; ++k) x.i_service_id[x.i_service_count++] = r.u16();
        }
        return r.ok() && r.empty();
    }
    static size_t length(record_t& x) {
        if (x.i_ts_name_length > 63 || x.i_transmission_type_count > 3) return codec::refused;
        size_t n = 2u + x.i_ts_name_length;
        for (unsigned i = 0; i < x.i_transmission_type_count; ++i) {
            const tabrix_isdb_ts_transmission_type_t& t = x.type[i];
            if (t.i_first_service + t.i_num_of_service > std::size(x.i_service_id)) return codec::refused;
            n += 2u + 2u * t.i_num_of_service;
        }
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_remote_control_key_id).bits(6, x.i_ts_name_length).bits(2, x.i_transmission_type_count);
        w.bytes(x.i_ts_name, x.i_ts_name_length);
        for (unsigned i = 0; i < x.i_transmission_type_count; ++i) {
            const tabrix_isdb_ts_transmission_type_t& t = x.type[i];
            w.u8(t.i_transmission_type_info).u8(t.i_num_of_service);
            for (unsigned k = 0; k < t.i_num_of_service; ++k) w.u16(x.i_service_id[t.i_first_service + k]);
        }
    }
};

// terrestrial_delivery_system_descriptor: area code,
// guard interval and mode, then 16-bit frequencies.
struct TerrestrialDelivery {
    using record_t = tabrix_isdb_terrestrial_delivery_dr_t;
    static constexpr uint8_t tag = 0xfa;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 2 && d.i_length % 2 == 0; }
    static bool parse(Reader& r, record_t& x) {
        x.i_area_code = uint16_t(r.bits(12));
        x.i_guard_interval = uint8_t(r.bits(2));
        x.i_transmission_mode = uint8_t(r.bits(2));
        x.i_frequency_count = uint8_t(r.remaining() / 2);
        for (unsigned i = 0; i < x.i_frequency_count; ++i) x.i_frequency[i] = r.u16();
        return r.ok();
    }
    static size_t length(record_t& x) { return x.i_frequency_count > 126 ? codec::refused : 2u + 2u * x.i_frequency_count; }
    static void write(Writer& w, const record_t& x) {
        w.bits(12, x.i_area_code).bits(2, x.i_guard_interval).bits(2, x.i_transmission_mode);
        for (unsigned i = 0; i < x.i_frequency_count; ++i) w.u16(x.i_frequency[i]);
    }
};

// partial_reception_descriptor: service ids.
struct PartialReception {
    using record_t = tabrix_isdb_partial_reception_dr_t;
    static constexpr uint8_t tag = 0xfb;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length % 2 == 0; }
    static bool parse(Reader& r, record_t& x) {
        x.i_service_count = uint8_t(r.remaining() / 2);
        for (unsigned i = 0; i < x.i_service_count; ++i) x.i_service_id[i] = r.u16();
        return r.ok();
    }
    static size_t length(record_t& x) { return x.i_service_count > 127 ? codec::refused : 2u * x.i_service_count; }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_service_count; ++i) w.u16(x.i_service_id[i]);
    }
};

// series_descriptor: eight bytes, then the series name.
struct Series {
    using record_t = tabrix_isdb_series_dr_t;
    static constexpr uint8_t tag = 0xd5;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 8; }
    static bool parse(Reader& r, record_t& x) {
        x.i_series_id = r.u16();
        x.i_repeat_label = uint8_t(r.bits(4));
        x.i_program_pattern = uint8_t(r.bits(3));
        x.b_expire_date_valid_flag = r.flag();
        x.i_expire_date = r.u16();
        x.i_episode_number = uint16_t(r.bits(12));
        x.i_last_episode_number = uint16_t(r.bits(12));
        return r.ok() && rest(r, x.i_series_name_length, x.i_series_name);
    }
    static size_t length(record_t& x) { return x.i_series_name_length > 247 ? codec::refused : 8u + x.i_series_name_length; }
    static void write(Writer& w, const record_t& x) {
        w.u16(x.i_series_id).bits(4, x.i_repeat_label).bits(3, x.i_program_pattern).flag(x.b_expire_date_valid_flag);
        w.u16(x.i_expire_date).bits(12, x.i_episode_number).bits(12, x.i_last_episode_number);
        w.bytes(x.i_series_name, x.i_series_name_length);
    }
};

// broadcaster_name_descriptor: the whole payload is the name.
struct BroadcasterName {
    using record_t = tabrix_isdb_broadcaster_name_dr_t;
    static constexpr uint8_t tag = 0xd8;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t&) { return true; }
    static bool parse(Reader& r, record_t& x) { return rest(r, x.i_length, x.i_name); }
    static size_t length(record_t& x) { return x.i_length; }
    static void write(Writer& w, const record_t& x) { w.bytes(x.i_name, x.i_length); }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(IsdbDataComponent, DataComponent)
TABRIX_CODEC_ENTRY_POINTS(IsdbDigitalCopyControl, DigitalCopyControl)
TABRIX_CODEC_ENTRY_POINTS(IsdbAccessControl, AccessControl)
TABRIX_CODEC_ENTRY_POINTS(IsdbAudioComponent, AudioComponent)
TABRIX_CODEC_ENTRY_POINTS(IsdbDataContent, DataContent)
TABRIX_CODEC_ENTRY_POINTS(IsdbEventGroup, EventGroup)
TABRIX_CODEC_ENTRY_POINTS(IsdbLogoTransmission, LogoTransmission)
TABRIX_CODEC_ENTRY_POINTS(IsdbVideoDecodeControl, VideoDecodeControl)
TABRIX_CODEC_ENTRY_POINTS(IsdbTsInformation, TsInformation)
TABRIX_CODEC_ENTRY_POINTS(IsdbTerrestrialDelivery, TerrestrialDelivery)
TABRIX_CODEC_ENTRY_POINTS(IsdbPartialReception, PartialReception)
TABRIX_CODEC_ENTRY_POINTS(IsdbSystemManagement, SystemManagement)
TABRIX_CODEC_ENTRY_POINTS(IsdbSeries, Series)
TABRIX_CODEC_ENTRY_POINTS(IsdbBroadcasterName, BroadcasterName)
