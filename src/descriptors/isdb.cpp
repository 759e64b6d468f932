// The ISDB descriptors of ARIB STD-B10: digital copy control 0xc1, audio
// component 0xc4, data content 0xc7, video decode control 0xc8, TS
// information 0xcd, logo transmission 0xcf, event group 0xd6, access control
// 0xf6, terrestrial delivery system 0xfa, partial reception 0xfb, data
// component 0xfd, system management 0xfe, series 0xd5, broadcaster name
// 0xd8, hierarchical transmission 0xc0, network identification 0xc2, partial
// TS time 0xc3, hyperlink 0xc5, target region 0xc6, download content 0xc9,
// CA EMM TS 0xca, CA contract information 0xcb, CA service 0xcc, extended
// broadcaster 0xce, basic local event 0xd0, reference 0xd1, node relation
// 0xd2, short node information 0xd3, STC reference 0xd4, SI parameter 0xd7,
// component group 0xd9, SI prime TS 0xda, board information 0xdb, LDT
// linkage 0xdc, connected transmission 0xdd, content availability 0xde,
// carousel compatible composite 0xf7, conditional playback 0xf8, cable TS
// division system 0xf9, emergency information 0xfc. Texts are kept as bytes.
#include <tabrix/descriptors/isdb.h>

#include <iterator>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// The rest of the payload into a byte array; its count.
template <size_t N>
bool rest(Reader& r, uint8_t& count, uint8_t (&bytes)[N]) {
    // Refuses instead of truncating: a rest longer than the array fails the whole parse. The test
    // comes before the cast and the copy, so count is left alone on failure.
    if (r.remaining() > N) return false;
    // Takes all that is left, so a parse that ends in rest has no trailing bytes to look for. The
    // fields in front must have been read by then.
    count = uint8_t(r.remaining());
    // Nothing left is a valid result with a count of 0, and the copy is skipped.
    return count == 0 || r.copy(bytes, count);
}

// A 16-bit identifier and the bytes after it (data component 0xfd, system
// management 0xfe): the record's id field `Id`, count `Count` and array `Bytes`.
template <class R, uint8_t Tag, uint16_t R::*Id, uint8_t R::*Count, uint8_t (R::*Bytes)[253]>
struct IdAndBytes {
    using record_t = R;
    static constexpr uint8_t tag = Tag;
    static constexpr bool zero_filled = true;
    // The id is the least that parse reads; a payload of exactly 2 bytes gives a byte count of 0.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 2; }
    static bool parse(Reader& r, record_t& x) {
        x.*Id = r.u16();
        // The members are template arguments, so x.*Count and x.*Bytes pick the fields of
        // whichever record is bound. The array type in the parameter list fixes the size at 253 =
        // 255 - 2, the most that can follow the id.
        return rest(r, x.*Count, x.*Bytes);
    }
    // An 8-bit count in a record filled by hand may say 254 or 255. Those are refused here, since
    // write would read past the 253-byte array.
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
    // Only the control byte is certain to be there. The other parts depend on its flags, and parse
    // checks for each as it gets to it.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1; }
    static bool parse(Reader& r, record_t& x) {
        // The control byte is 2 + 1 + 1 + 4 bits from the top: 0xb5 = 1011 0101 gives recording
        // control 2, both flags set and user_defined 5.
        x.i_digital_recording_control_data = uint8_t(r.bits(2));
        x.b_maximum_bitrate_flag = r.flag();
        x.b_component_control_flag = r.flag();
        x.i_user_defined = uint8_t(r.bits(4));
        // The flag decides whether the byte exists. When it is clear the field is left as it was,
        // and the next byte, if there is one, is the length of the component loop.
        if (x.b_maximum_bitrate_flag) {
            if (!r.has(1)) return false;
            x.i_maximum_bitrate = r.u8();
        }
        if (x.b_component_control_flag) {
            if (!r.has(1)) return false;
            // The loop gets a reader of its own, limited by the length byte, so a component cannot
            // run on into bytes behind the loop. The reader r moves past the loop, which lets the
            // last line ask whether anything follows. The ok test comes before the loop is used
            // because the length byte may claim more than the payload holds.
            Reader loop = r.sub(r.u8());
            if (!r.ok()) return false;
            while (!loop.empty()) {
                // A component has 2 bytes, or 3 with its own bit rate. The array bound is tested
                // before the count goes up, so the slot taken next exists.
                if (!loop.has(2) || x.i_component_count >= std::size(x.component)) return false;
                // The count is raised from what the record holds and is not set to 0 here, so the
                // parse depends on a record that starts out zeroed. If the component then proves
                // to be cut short, it stays counted in the failed record.
                tabrix_isdb_copy_control_component_t& c = x.component[x.i_component_count++];
                c.i_component_tag = loop.u8();
                c.i_digital_recording_control_data = uint8_t(loop.bits(2));
                c.b_maximum_bitrate_flag = loop.flag();
                loop.skip_bits(1);
                c.i_user_defined = uint8_t(loop.bits(4));
                if (c.b_maximum_bitrate_flag) {
                    // The has(2) above does not cover this third byte, so a loop that ends right
                    // after a set flag fails here.
                    if (!loop.has(1)) return false;
                    c.i_maximum_bitrate = loop.u8();
                }
            }
        }
        // Bytes left over after the announced parts fail the parse; they are not dropped silently.
        return r.ok() && r.empty();
    }
    // Size of the component loop in bytes. Both length and write use it, so the loop's length byte
    // and the bytes behind it agree. Three components, one of them with a bit rate, give 2 + 2 + 3
    // = 7.
    static size_t components(const record_t& x) {
        size_t n = 0;
        for (unsigned i = 0; i < x.i_component_count; ++i) n += x.component[i].b_maximum_bitrate_flag ? 3 : 2;
        return n;
    }
    static size_t length(record_t& x) {
        // With the component flag clear there is no loop and no length byte for it, and
        // i_component_count is not looked at. A record that has components but a clear flag is
        // sized and written without them.
        if (!x.b_component_control_flag) return x.b_maximum_bitrate_flag ? 2 : 1;
        // Must come before the call to components, which walks the array up to this count.
        if (x.i_component_count > std::size(x.component)) return codec::refused;
        const size_t loop = components(x);
        // The loop size has to fit its one length byte, hence 255. In front of it stand the
        // control byte, the length byte and perhaps the bit rate: a flagged rate and a 7-byte loop
        // give 3 + 7 = 10.
        return loop > 255 ? codec::refused : (x.b_maximum_bitrate_flag ? 3 : 2) + loop;
    }
    static void write(Writer& w, const record_t& x) {
        w.bits(2, x.i_digital_recording_control_data)
            .flag(x.b_maximum_bitrate_flag)
            .flag(x.b_component_control_flag)
            .bits(4, x.i_user_defined);
        if (x.b_maximum_bitrate_flag) w.u8(x.i_maximum_bitrate);
        // Matches the early return in length: without the flag not even a zero length byte goes
        // out.
        if (!x.b_component_control_flag) return;
        w.u8(components(x));
        for (unsigned i = 0; i < x.i_component_count; ++i) {
            const tabrix_isdb_copy_control_component_t& c = x.component[i];
            // Tag, 2 bits of control, the flag and one reserved bit; the user_defined bits on the
            // next line complete the second byte.
            w.u8(c.i_component_tag).bits(2, c.i_digital_recording_control_data).flag(c.b_maximum_bitrate_flag).ones(1);
            w.bits(4, c.i_user_defined);
            if (c.b_maximum_bitrate_flag) w.u8(c.i_maximum_bitrate);
        }
    }
};

// access_control_descriptor (0xf6) and conditional_playback_descriptor
// (0xf8): CA system, transmission type and PID, then private data.
template <class R, uint8_t Tag>
struct CaPidAndData {
    using record_t = R;
    static constexpr uint8_t tag = Tag;
    static constexpr bool zero_filled = true;
    // Two bytes of CA system, then type and PID in two more. The private data may be absent.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 4; }
    static bool parse(Reader& r, record_t& x) {
        x.i_ca_system_id = r.u16();
        // Type and PID share 16 bits with the type on top: the bytes 0xe1 0x23 give type 7 and PID
        // 0x0123.
        x.i_transmission_type = uint8_t(r.bits(3));
        x.i_pid = uint16_t(r.bits(13));
        return rest(r, x.i_private_data_length, x.i_private_data);
    }
    static size_t length(record_t& x) {
        // The limit is the array's own size, so it follows the record type given as R and needs no
        // change when the template is used for another one.
        return x.i_private_data_length > std::size(x.i_private_data) ? codec::refused : 4u + x.i_private_data_length;
    }
    static void write(Writer& w, const record_t& x) {
        // The 3 and 13 bits together end on a byte boundary, where the private data has to start.
        w.u16(x.i_ca_system_id).bits(3, x.i_transmission_type).bits(13, x.i_pid);
        w.bytes(x.i_private_data, x.i_private_data_length);
    }
};
using AccessControl = CaPidAndData<tabrix_isdb_access_control_dr_t, 0xf6>;
using ConditionalPlayback = CaPidAndData<tabrix_isdb_conditional_playback_dr_t, 0xf8>;

// audio_component_descriptor: nine bytes, a second
// language when the stream is multilingual, then the text.
struct AudioComponent {
    using record_t = tabrix_isdb_audio_component_dr_t;
    static constexpr uint8_t tag = 0xc4;
    static constexpr bool zero_filled = true;
    // Byte 5 has the multilingual flag in its top bit, and it is read only when the length is at
    // least 9. With the flag set three more bytes of language are required: a payload of 10 bytes
    // passes with 0x40 in byte 5 and fails with 0xc0.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 9 && (d.p_data[5] & 0x80 ? d.i_length >= 12 : true); }
    static bool parse(Reader& r, record_t& x) {
        // The upper half of the first byte is reserved; write fills it with ones.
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
        // The second language stands between the first one and the text, so the flag decides where
        // the text begins, at byte 9 or at byte 12.
        if (x.b_es_multi_lingual_flag) r.copy(x.i_iso_639_language_code_2, 3);
        // The text has no length byte on the wire. Its length is what remains after the languages,
        // so they must be consumed first.
        return r.ok() && rest(r, x.i_text_length, x.i_text);
    }
    static size_t length(record_t& x) {
        // The second language adds 3 bytes to the head, which lowers the longest text from 255 - 9
        // = 246 bytes to 255 - 12 = 243.
        const size_t head = x.b_es_multi_lingual_flag ? 12 : 9;
        return x.i_text_length > 255 - head ? codec::refused : head + x.i_text_length;
    }
    static void write(Writer& w, const record_t& x) {
        w.ones(4).bits(4, x.i_stream_content).u8(x.i_component_type).u8(x.i_component_tag).u8(x.i_stream_type);
        w.u8(x.i_simulcast_group_tag).flag(x.b_es_multi_lingual_flag).flag(x.b_main_component_flag);
        w.bits(2, x.i_quality_indicator).bits(3, x.i_sampling_rate).ones(1).bytes(x.i_iso_639_language_code, 3);
        // Has to go by the same flag as length, or the text would be shifted by three bytes
        // against the announced size.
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
    // Nine bytes is the payload with selector, references and text all empty: 2 for the data
    // component id, 1 for the entry component, 1 + 1 + 1 for the lengths and the count, 3 for the
    // language.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 9; }
    static bool parse(Reader& r, record_t& x) {
        x.i_data_component_id = r.u16();
        x.i_entry_component = r.u8();
        x.i_selector_length = r.u8();
        // The length comes off the wire, so it is held against the bytes left as well as the array
        // before anything is copied.
        if (x.i_selector_length > r.remaining() || x.i_selector_length > std::size(x.i_selector)) return false;
        r.copy(x.i_selector, x.i_selector_length);
        // The nine bytes asked for by accept do not cover this one: a long selector can use up the
        // payload and leave no byte for the count.
        if (!r.has(1)) return false;
        x.i_num_of_component_ref = r.u8();
        if (x.i_num_of_component_ref > r.remaining()) return false;
        r.copy(x.i_component_ref, x.i_num_of_component_ref);
        // Four bytes are the language and the text's length byte.
        if (!r.has(4)) return false;
        r.copy(x.i_iso_639_language_code, 3);
        x.i_text_length = r.u8();
        // This is an equality, not an upper bound, because the text must end the payload. With 6
        // bytes left, a length of 5 fails just as 7 does.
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
    // Group types whose tail is a list of 8-byte events of other networks; for other types the
    // tail is private data. The functions below all ask this same question, so reading, sizing and
    // writing choose the same tail.
    static bool other_networks(uint8_t type) { return type == 4 || type == 5; }
    // The low 4 bits of byte 0 are the event count, and an event takes 4 bytes: 0x13 announces 3
    // events and needs 1 + 12 = 13 bytes. The first test guards the read of byte 0.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1 && d.i_length >= 1 + 4 * (d.p_data[0] & 0x0f); }
    static bool parse(Reader& r, record_t& x) {
        x.i_group_type = uint8_t(r.bits(4));
        x.i_event_count = uint8_t(r.bits(4));
        // The elements of a braced list are evaluated from left to right, so the two reads happen
        // in wire order. Function call arguments would carry no such promise.
        for (unsigned i = 0; i < x.i_event_count; ++i) x.event[i] = {r.u16(), r.u16()};
        if (!r.ok()) return false;
        if (!other_networks(x.i_group_type)) return rest(r, x.i_private_data_length, x.i_private_data);
        // The wire has no count for these entries; it comes from the bytes left. 24 bytes give 3
        // entries, while a remainder means that one is cut short.
        if (r.remaining() % 8) return false;
        x.i_other_network_count = uint8_t(r.remaining() / 8);
        // The four reads in braces run in wire order, for the same reason as with the events
        // above.
        for (unsigned i = 0; i < x.i_other_network_count; ++i)
            x.other_network_event[i] = {r.u16(), r.u16(), r.u16(), r.u16()};
        return r.ok();
    }
    static size_t length(record_t& x) {
        // The count has 4 bits on the wire, so 16 events or more cannot be expressed.
        if (x.i_event_count > 15) return codec::refused;
        const size_t head = 1 + 4u * x.i_event_count;
        // With no events in front, 31 entries fit, as 1 + 31 * 8 = 249. With 3 events the head is
        // 13 bytes; then 30 entries still fit at 253, but 31 would come to 261.
        if (other_networks(x.i_group_type))
            return x.i_other_network_count > 31 || head + 8u * x.i_other_network_count > 255 ? codec::refused
                                                                                            : head + 8u * x.i_other_network_count;
        // The private data shares the 255 bytes with the events: behind 3 events, 255 - 13 = 242
        // bytes are left for it.
        return x.i_private_data_length > 254 || head + x.i_private_data_length > 255 ? codec::refused
                                                                                       : head + x.i_private_data_length;
    }
    static void write(Writer& w, const record_t& x) {
        w.bits(4, x.i_group_type).bits(4, x.i_event_count);
        for (unsigned i = 0; i < x.i_event_count; ++i) w.u16(x.event[i].i_service_id).u16(x.event[i].i_event_id);
        // Just one of the two tails goes out. Fields that belong to the other kind of group type
        // are ignored, as they are in length.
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
        // The least size by type: 1 needs 1 + 2 + 2 + 2 = 7 bytes, 2 needs 1 + 2 = 3, and others
        // just the type byte. Longer payloads of types 1 and 2 pass here but fail in parse, which
        // wants nothing left over.
        return d.p_data[0] == 1 ? d.i_length >= 7 : d.p_data[0] == 2 ? d.i_length >= 3 : true;
    }
    static bool parse(Reader& r, record_t& x) {
        x.i_logo_transmission_type = r.u8();
        if (x.i_logo_transmission_type == 1 || x.i_logo_transmission_type == 2) {
            // The logo id has 9 bits, so 7 reserved bits fill up its two bytes.
            r.skip_bits(7);
            x.i_logo_id = uint16_t(r.bits(9));
            // Type 2 ends with the logo id; the version and the download data id then keep the
            // values they had in the record.
            if (x.i_logo_transmission_type == 1) {
                r.skip_bits(4);
                x.i_logo_version = uint16_t(r.bits(12));
                x.i_download_data_id = r.u16();
            }
            return r.ok() && r.empty();
        }
        // For other types the bytes after the type are kept as they are, without a reading of
        // their layout.
        return rest(r, x.i_length, x.i_data);
    }
    static size_t length(record_t& x) {
        // Types 1 and 2 have fixed sizes and do not look at i_length, which counts the raw bytes
        // of the other types.
        if (x.i_logo_transmission_type == 1) return 7;
        if (x.i_logo_transmission_type == 2) return 3;
        // The type byte leaves 254 of the 255 bytes.
        return x.i_length > 254 ? codec::refused : 1u + x.i_length;
    }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_logo_transmission_type);
        if (x.i_logo_transmission_type == 1 || x.i_logo_transmission_type == 2) {
            // The reserved bits are ones, so logo id 5 goes out as 0xfe 0x05.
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
    // An exact size, since the fields and the two reserved bits fill the single byte.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length == 1; }
    static bool parse(Reader& r, record_t& x) {
        // From the top the byte is 1 + 1 + 4 + 2 bits: 0x47 = 0100 0111 gives still picture 0,
        // sequence end code 1 and encode format 1.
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
    // Byte 1 has the name length in its upper 6 bits and the type count in the lower 2: 0x2a gives
    // 10 and 2, so at least 2 + 10 = 12 bytes are needed. The test on the left makes sure byte 1
    // is there.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 2 && d.i_length >= 2 + (d.p_data[1] >> 2); }
    static bool parse(Reader& r, record_t& x) {
        x.i_remote_control_key_id = r.u8();
        x.i_ts_name_length = uint8_t(r.bits(6));
        x.i_transmission_type_count = uint8_t(r.bits(2));
        // No test stands here because accept has already compared the name length with the
        // payload.
        r.copy(x.i_ts_name, x.i_ts_name_length);
        for (unsigned i = 0; i < x.i_transmission_type_count; ++i) {
            tabrix_isdb_ts_transmission_type_t& t = x.type[i];
            if (!r.has(2)) return false;
            t.i_transmission_type_info = r.u8();
            t.i_num_of_service = r.u8();
            // The transmission types share one array of service ids, and each keeps the index of
            // its first. Types with 2 and 3 services get the indexes 0 and 2, and i_service_count
            // ends at 5. That total is not reset here, so it has to be 0 when parse begins.
            t.i_first_service = x.i_service_count;
            // Both limits are tested before the loop below, which stores ids without checks of its
            // own. A service id takes two bytes on the wire, hence the doubled count.
            if (!r.has(2u * t.i_num_of_service) || x.i_service_count + t.i_num_of_service > std::size(x.i_service_id))
                return false;
            for (unsigned k = 0; k < t.i_num_of_service; ++k) x.i_service_id[x.i_service_count++] = r.u16();
        }
        // The loop is ended by the type count and not by the end of the payload, so leftover bytes
        // have to be ruled out here.
        return r.ok() && r.empty();
    }
    static size_t length(record_t& x) {
        // 63 and 3 are the largest values the 6-bit and 2-bit fields can carry.
        if (x.i_ts_name_length > 63 || x.i_transmission_type_count > 3) return codec::refused;
        size_t n = 2u + x.i_ts_name_length;
        for (unsigned i = 0; i < x.i_transmission_type_count; ++i) {
            const tabrix_isdb_ts_transmission_type_t& t = x.type[i];
            // Start and count come from the record, so the range they span is checked here; write
            // then indexes the shared array without looking again.
            if (t.i_first_service + t.i_num_of_service > std::size(x.i_service_id)) return codec::refused;
            // Two bytes for the type and its service count, then the ids: a type with 3 services
            // adds 8.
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
            // Goes by i_first_service and not by a running index, so a record built by hand may
            // list the ids in another order or let two types share them.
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
    // Two bytes of head and whole 16-bit frequencies make the length even; an odd one would cut a
    // frequency in half.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 2 && d.i_length % 2 == 0; }
    static bool parse(Reader& r, record_t& x) {
        // The first two bytes are 12 + 2 + 2 bits: 0x5a 0xb9 gives area code 0x5ab, guard interval
        // 2 and mode 1.
        x.i_area_code = uint16_t(r.bits(12));
        x.i_guard_interval = uint8_t(r.bits(2));
        x.i_transmission_mode = uint8_t(r.bits(2));
        // The wire carries no count; it follows from the length. A payload of 8 bytes has 6 after
        // the head and so 3 frequencies. The head must be read first for this to come out right.
        x.i_frequency_count = uint8_t(r.remaining() / 2);
        for (unsigned i = 0; i < x.i_frequency_count; ++i) x.i_frequency[i] = r.u16();
        return r.ok();
    }
    // 126 frequencies give 2 + 252 = 254 bytes; one more would need 256, over the limit of the
    // 8-bit length.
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
    // An empty payload is even too, so it passes and gives a count of 0.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length % 2 == 0; }
    static bool parse(Reader& r, record_t& x) {
        // The whole payload is ids, so the count is half its length; accept has ruled out a half
        // id at the end.
        x.i_service_count = uint8_t(r.remaining() / 2);
        for (unsigned i = 0; i < x.i_service_count; ++i) x.i_service_id[i] = r.u16();
        return r.ok();
    }
    // 127 ids take 254 bytes, and one more would not fit in 255.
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
        // Label, pattern and flag fill one byte as 4 + 3 + 1 bits.
        x.i_repeat_label = uint8_t(r.bits(4));
        x.i_program_pattern = uint8_t(r.bits(3));
        x.b_expire_date_valid_flag = r.flag();
        // Read whether or not the valid flag is set, because the two bytes are on the wire in both
        // cases. Whoever uses the record has to look at the flag.
        x.i_expire_date = r.u16();
        // Two 12-bit numbers are packed into three bytes: 0x01 0x20 0x34 gives episode 0x012 = 18
        // and last episode 0x034 = 52. They have to be read one after the other, since the middle
        // byte belongs to both.
        x.i_episode_number = uint16_t(r.bits(12));
        x.i_last_episode_number = uint16_t(r.bits(12));
        return r.ok() && rest(r, x.i_series_name_length, x.i_series_name);
    }
    // The eight bytes in front leave 255 - 8 = 247 for the name.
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
    // There is no least size: an empty payload stands for an empty name.
    static bool accept(const tabrix_descriptor_t&) { return true; }
    static bool parse(Reader& r, record_t& x) { return rest(r, x.i_length, x.i_name); }
    // The count has 8 bits, so the size cannot exceed the 255 bytes of a payload, and no upper
    // limit is tested.
    static size_t length(record_t& x) { return x.i_length; }
    static void write(Writer& w, const record_t& x) { w.bytes(x.i_name, x.i_length); }
};

// hierarchical_transmission_descriptor: the quality level and the PID of
// the other layer, between reserved bits.
struct HierarchicalTransmission {
    using record_t = tabrix_isdb_hierarchical_transmission_dr_t;
    static constexpr uint8_t tag = 0xc0;
    static constexpr bool zero_filled = true;
    // 7 + 1 + 3 + 13 bits make 24, so the payload is three bytes exactly.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length == 3; }
    static bool parse(Reader& r, record_t& x) {
        r.skip_bits(7);
        x.b_quality_level = r.flag();
        r.skip_bits(3);
        x.i_reference_pid = uint16_t(r.bits(13));
        return r.ok();
    }
    static size_t length(record_t&) { return 3; }
    // With the reserved bits as ones, quality level 1 and PID 0x0100 go out as 0xff 0xe1 0x00.
    static void write(Writer& w, const record_t& x) { w.ones(7).flag(x.b_quality_level).ones(3).bits(13, x.i_reference_pid); }
};

// network_identification_descriptor: country, media type and network id,
// then private data.
struct NetworkIdentification {
    using record_t = tabrix_isdb_network_identification_dr_t;
    static constexpr uint8_t tag = 0xc2;
    static constexpr bool zero_filled = true;
    // 3 + 2 + 2 bytes come before the private data, which may be empty.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 7; }
    static bool parse(Reader& r, record_t& x) {
        // Three raw bytes are copied and no terminating zero is added, so the code cannot be
        // handled as a C string on the strength of this parse.
        r.copy(x.i_country_code, 3);
        x.i_media_type = r.u16();
        x.i_network_id = r.u16();
        return r.ok() && rest(r, x.i_private_data_length, x.i_private_data);
    }
    static size_t length(record_t& x) {
        // Refuses a count that goes beyond the array, because write hands the count on as it is.
        return x.i_private_data_length > std::size(x.i_private_data) ? codec::refused : 7u + x.i_private_data_length;
    }
    static void write(Writer& w, const record_t& x) {
        w.bytes(x.i_country_code, 3).u16(x.i_media_type).u16(x.i_network_id).bytes(x.i_private_data, x.i_private_data_length);
    }
};

// partial_TS_time_descriptor: thirteen bytes, five more of JST time when
// its flag (the last bit of the thirteenth) is set.
struct PartialTsTime {
    using record_t = tabrix_isdb_partial_ts_time_dr_t;
    static constexpr uint8_t tag = 0xc3;
    static constexpr bool zero_filled = true;
    // The flag byte has index 12, as 1 + 5 + 3 + 3 bytes come before it. Its last bit chooses
    // between 18 and 13, and the length must match: 18 bytes with the bit clear are refused, as
    // are 13 with it set.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 13 && d.i_length == (d.p_data[12] & 0x01 ? 18 : 13); }
    static bool parse(Reader& r, record_t& x) {
        x.i_event_version_number = r.u8();
        // Times, duration and offset are stored as the plain integers found on the wire. Neither
        // parse nor write converts them, so a caller has to supply and expect the coded form.
        x.i_event_start_time = r.u40();
        x.i_duration = r.u24();
        x.i_offset = r.u24();
        r.skip_bits(5);
        x.b_offset_flag = r.flag();
        x.b_other_descriptor_status = r.flag();
        x.b_jst_time_flag = r.flag();
        // The five bytes are known to be there, since accept derived the length from this same
        // bit.
        if (x.b_jst_time_flag) x.i_jst_time = r.u40();
        return r.ok();
    }
    // The JST time adds its 5 bytes to 13. With the flag clear, a value left in i_jst_time is
    // neither counted nor written.
    static size_t length(record_t& x) { return x.b_jst_time_flag ? 18 : 13; }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_event_version_number).u40(x.i_event_start_time).u24(x.i_duration).u24(x.i_offset);
        w.ones(5).flag(x.b_offset_flag).flag(x.b_other_descriptor_status).flag(x.b_jst_time_flag);
        if (x.b_jst_time_flag) w.u40(x.i_jst_time);
    }
};

// hyperlink_descriptor: the two types, the selector after its length, then
// private data.
struct Hyperlink {
    using record_t = tabrix_isdb_hyperlink_dr_t;
    static constexpr uint8_t tag = 0xc5;
    static constexpr bool zero_filled = true;
    // Byte 2 is the selector's length and is compared with what follows it: in a payload of 8
    // bytes it may be 5 at most. The test on the left keeps the subtraction from going below 0.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 3 && d.p_data[2] <= d.i_length - 3; }
    static bool parse(Reader& r, record_t& x) {
        x.i_hyper_linkage_type = r.u8();
        x.i_link_destination_type = r.u8();
        x.i_selector_length = r.u8();
        // The order matters: copying the selector brings the reader to the private data, and &&
        // keeps rest from running when that copy fails.
        return r.copy(x.i_selector, x.i_selector_length) && rest(r, x.i_private_data_length, x.i_private_data);
    }
    static size_t length(record_t& x) {
        if (x.i_selector_length > std::size(x.i_selector) || x.i_private_data_length > std::size(x.i_private_data))
            return codec::refused;
        // Three bytes of head, not four, because the private data has no length byte of its own. A
        // reader recovers its count from the payload length.
        return 3u + x.i_selector_length + x.i_private_data_length;
    }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_hyper_linkage_type).u8(x.i_link_destination_type).u8(x.i_selector_length);
        w.bytes(x.i_selector, x.i_selector_length).bytes(x.i_private_data, x.i_private_data_length);
    }
};

// target_region_descriptor: the region spec type, then its spec.
struct TargetRegion {
    using record_t = tabrix_isdb_target_region_dr_t;
    static constexpr uint8_t tag = 0xc6;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1; }
    static bool parse(Reader& r, record_t& x) {
        // The type is stored but not acted on: the spec behind it is kept as bytes for whatever
        // value it has.
        x.i_region_spec_type = r.u8();
        return rest(r, x.i_length, x.i_target_region_spec);
    }
    // The bound is the array's size, checked here because write copies i_length bytes without a
    // test.
    static size_t length(record_t& x) { return x.i_length > std::size(x.i_target_region_spec) ? codec::refused : 1u + x.i_length; }
    static void write(Writer& w, const record_t& x) { w.u8(x.i_region_spec_type).bytes(x.i_target_region_spec, x.i_length); }
};

// download_content_descriptor: flags and the download's fixed fields (16
// bytes), then by the flags the compatibility descriptor and the modules,
// the private data after its length, and a language and text.
struct DownloadContent {
    using record_t = tabrix_isdb_download_content_dr_t;
    static constexpr uint8_t tag = 0xc9;
    static constexpr bool zero_filled = true;
    // The sum is 1 byte of flags, 4 + 4 + 4 for component size, download id and time-out, 3 for
    // the leak rate with its two reserved bits, and 1 for the component tag.
    static constexpr size_t head = 17;  // the flags to the component tag
    // The one byte more is the private data length, which is there whatever the flags say.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= head + 1; }
    // n bytes after a length already read, into an array of its own.
    template <size_t N>
    static bool counted(Reader& r, size_t n, uint8_t (&out)[N]) {
        // The length n is tested against the bytes left and against the array, and && keeps copy
        // from being reached when either test fails.
        return n <= r.remaining() && n <= N && r.copy(out, n);
    }
    static bool parse(Reader& r, record_t& x) {
        // The flags are kept in the record because parse, length and write each use them to decide
        // which optional parts exist.
        x.b_reboot = r.flag();
        x.b_add_on = r.flag();
        x.b_compatibility_flag = r.flag();
        x.b_module_info_flag = r.flag();
        x.b_text_info_flag = r.flag();
        r.skip_bits(3);
        x.i_component_size = r.u32();
        x.i_download_id = r.u32();
        x.i_time_out_value_dii = r.u32();
        // 22 bits and 2 reserved ones fill three bytes, so the component tag starts on a byte
        // boundary.
        x.i_leak_rate = uint32_t(r.bits(22));
        r.skip_bits(2);
        x.i_component_tag = r.u8();
        if (x.b_compatibility_flag) {
            if (!r.has(2)) return false;
            // The length has 16 bits on the wire but is kept in 8. It is narrowed only after
            // counted has held it to the bytes left in a payload of at most 255, so 0x0100 is
            // refused and not stored as 0.
            const uint16_t n = r.u16();
            if (!counted(r, n, x.i_compatibility_descriptor)) return false;
            x.i_compatibility_length = uint8_t(n);
        }
        if (x.b_module_info_flag) {
            if (!r.has(2)) return false;
            const uint16_t modules = r.u16();
            // Tested on the full 16-bit value, before the narrowing to i_module_count below.
            if (modules > std::size(x.module)) return false;
            for (unsigned i = 0; i < modules; ++i) {
                // Seven bytes are the fixed part of a module: 2 for the id, 4 for the size and 1
                // for the info length.
                if (!r.has(7)) return false;
                tabrix_isdb_download_module_t& m = x.module[i];
                m.i_module_id = r.u16();
                m.i_module_size = r.u32();
                m.i_module_info_length = r.u8();
                // The infos of the modules lie back to back in i_module_info. Modules with 4 and 3
                // bytes of info get i_first_info 0 and 4, and i_module_info_size ends at 7. It is
                // a running total that must be 0 when parse begins.
                m.i_first_info = x.i_module_info_size;
                if (m.i_module_info_length > r.remaining() ||
                    x.i_module_info_size + m.i_module_info_length > std::size(x.i_module_info))
                    return false;
                // The copy goes to the old end of the shared bytes, so it has to come before the
                // total is moved on.
                r.copy(x.i_module_info + x.i_module_info_size, m.i_module_info_length);
                x.i_module_info_size = uint8_t(x.i_module_info_size + m.i_module_info_length);
            }
            // Stored after the loop, so a parse that fails inside a module does not set the count.
            x.i_module_count = uint8_t(modules);
        }
        // The optional parts may have used up the byte that accept asked for, so its presence is
        // tested again.
        if (!r.has(1)) return false;
        x.i_private_data_length = r.u8();
        if (!counted(r, x.i_private_data_length, x.i_private_data)) return false;
        if (x.b_text_info_flag) {
            // The language takes 3 bytes and the text length 1; the text is then checked by
            // counted.
            if (!r.has(4)) return false;
            r.copy(x.i_iso_639_language_code, 3);
            x.i_text_length = r.u8();
            if (!counted(r, x.i_text_length, x.i_text)) return false;
        }
        // The parts here carry their own lengths and none takes up the rest, so leftover bytes
        // have to be ruled out at the end.
        return r.ok() && r.empty();
    }
    static size_t length(record_t& x) {
        // Starts with the head and the private data length byte; the optional parts are added
        // under the same flags that write goes by.
        size_t n = head + 1;
        if (x.b_compatibility_flag) {
            if (x.i_compatibility_length > std::size(x.i_compatibility_descriptor)) return codec::refused;
            n += 2u + x.i_compatibility_length;
        }
        if (x.b_module_info_flag) {
            // Must precede the loop, which indexes x.module up to the count.
            if (x.i_module_count > std::size(x.module)) return codec::refused;
            n += 2;
            for (unsigned i = 0; i < x.i_module_count; ++i) {
                const tabrix_isdb_download_module_t& m = x.module[i];
                // The sum is tested and not the length alone, so that a short info starting near
                // the end of the shared bytes is caught too.
                if (m.i_first_info + m.i_module_info_length > std::size(x.i_module_info)) return codec::refused;
                // A module with 4 bytes of info adds 7 + 4 = 11.
                n += 7u + m.i_module_info_length;
            }
        }
        if (x.i_private_data_length > std::size(x.i_private_data)) return codec::refused;
        n += x.i_private_data_length;
        if (x.b_text_info_flag) {
            if (x.i_text_length > std::size(x.i_text)) return codec::refused;
            // The 4 is the language and the text's length byte, which go out even when the text is
            // empty.
            n += 4u + x.i_text_length;
        }
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        w.flag(x.b_reboot).flag(x.b_add_on).flag(x.b_compatibility_flag).flag(x.b_module_info_flag).flag(x.b_text_info_flag);
        w.ones(3).u32(x.i_component_size).u32(x.i_download_id).u32(x.i_time_out_value_dii);
        w.bits(22, x.i_leak_rate).ones(2).u8(x.i_component_tag);
        // The 8-bit length of the record goes out in the 16-bit field that parse reads.
        if (x.b_compatibility_flag) w.u16(x.i_compatibility_length).bytes(x.i_compatibility_descriptor, x.i_compatibility_length);
        if (x.b_module_info_flag) {
            w.u16(x.i_module_count);
            for (unsigned i = 0; i < x.i_module_count; ++i) {
                const tabrix_isdb_download_module_t& m = x.module[i];
                w.u16(m.i_module_id).u32(m.i_module_size).u8(m.i_module_info_length);
                // Each module finds its info through its own start index, so the infos need not
                // lie in module order in the record.
                w.bytes(x.i_module_info + m.i_first_info, m.i_module_info_length);
            }
        }
        // Goes out under no flag: without private data this is a single 0 byte, as parse expects.
        w.u8(x.i_private_data_length).bytes(x.i_private_data, x.i_private_data_length);
        if (x.b_text_info_flag) w.bytes(x.i_iso_639_language_code, 3).u8(x.i_text_length).bytes(x.i_text, x.i_text_length);
    }
};

// CA_EMM_TS_descriptor: seven bytes.
struct CaEmmTs {
    using record_t = tabrix_isdb_ca_emm_ts_dr_t;
    static constexpr uint8_t tag = 0xca;
    static constexpr bool zero_filled = true;
    // Three 16-bit ids and one byte make exactly 7, so nothing may follow.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length == 7; }
    static bool parse(Reader& r, record_t& x) {
        x.i_ca_system_id = r.u16();
        x.i_transport_stream_id = r.u16();
        x.i_original_network_id = r.u16();
        x.i_power_supply_period = r.u8();
        return r.ok();
    }
    static size_t length(record_t&) { return 7; }
    static void write(Writer& w, const record_t& x) {
        w.u16(x.i_ca_system_id).u16(x.i_transport_stream_id).u16(x.i_original_network_id).u8(x.i_power_supply_period);
    }
};

// CA_contract_info_descriptor: CA system, unit and component tags, then
// the verification information and the fee name, each after its length.
struct CaContractInfo {
    using record_t = tabrix_isdb_ca_contract_info_dr_t;
    static constexpr uint8_t tag = 0xcb;
    static constexpr bool zero_filled = true;
    // With all variable parts empty there are 2 bytes of CA system, 1 of unit id and component
    // count, and the 2 length bytes.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 5; }
    static bool parse(Reader& r, record_t& x) {
        x.i_ca_system_id = r.u16();
        x.i_ca_unit_id = uint8_t(r.bits(4));
        x.i_num_of_component = uint8_t(r.bits(4));
        // The 1 stands for the length byte after the tags, so this one test covers the copy and
        // the u8 that follows it. Three tags need 4 bytes here. The verification information below
        // is tested the same way.
        if (!r.has(x.i_num_of_component + 1u)) return false;
        r.copy(x.i_component_tag, x.i_num_of_component);
        x.i_contract_verification_info_length = r.u8();
        if (!r.has(x.i_contract_verification_info_length + 1u)) return false;
        r.copy(x.i_contract_verification_info, x.i_contract_verification_info_length);
        x.i_fee_name_length = r.u8();
        // The fee name has to end the payload exactly; a length that leaves bytes over is refused
        // like one that asks for too many.
        if (x.i_fee_name_length != r.remaining()) return false;
        return r.copy(x.i_fee_name, x.i_fee_name_length);
    }
    static size_t length(record_t& x) {
        // Each count is held to its own array, since write passes the counts straight on to bytes.
        if (x.i_num_of_component > std::size(x.i_component_tag) ||
            x.i_contract_verification_info_length > std::size(x.i_contract_verification_info) ||
            x.i_fee_name_length > std::size(x.i_fee_name))
            return codec::refused;
        // The 5 is the fixed part that accept asks for as well: 2 tags, 4 bytes of verification
        // and a 6-byte name give 17.
        return 5u + x.i_num_of_component + x.i_contract_verification_info_length + x.i_fee_name_length;
    }
    static void write(Writer& w, const record_t& x) {
        w.u16(x.i_ca_system_id).bits(4, x.i_ca_unit_id).bits(4, x.i_num_of_component).bytes(x.i_component_tag, x.i_num_of_component);
        w.u8(x.i_contract_verification_info_length).bytes(x.i_contract_verification_info, x.i_contract_verification_info_length);
        w.u8(x.i_fee_name_length).bytes(x.i_fee_name, x.i_fee_name_length);
    }
};

// CA_service_descriptor: four bytes, then service ids.
struct CaService {
    using record_t = tabrix_isdb_ca_service_dr_t;
    static constexpr uint8_t tag = 0xcc;
    static constexpr bool zero_filled = true;
    // Head and ids both have even sizes, so an odd length would cut an id.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 4 && d.i_length % 2 == 0; }
    static bool parse(Reader& r, record_t& x) {
        x.i_ca_system_id = r.u16();
        x.i_ca_broadcaster_group_id = r.u8();
        x.i_message_control = r.u8();
        // Taken once the 4 bytes of head are consumed: a payload of 10 bytes has 6 left and so 3
        // services.
        x.i_service_count = uint8_t(r.remaining() / 2);
        for (unsigned i = 0; i < x.i_service_count; ++i) x.i_service_id[i] = r.u16();
        return r.ok();
    }
    static size_t length(record_t& x) {
        // The count is refused when it exceeds the array that write walks.
        return x.i_service_count > std::size(x.i_service_id) ? codec::refused : 4u + 2u * x.i_service_count;
    }
    static void write(Writer& w, const record_t& x) {
        w.u16(x.i_ca_system_id).u8(x.i_ca_broadcaster_group_id).u8(x.i_message_control);
        for (unsigned i = 0; i < x.i_service_count; ++i) w.u16(x.i_service_id[i]);
    }
};

// extended_broadcaster_descriptor: the broadcaster type; for the
// terrestrial types (1 and 2) the broadcaster id, the two counts, the
// affiliation ids and broadcasters, then private data; for the others
// reserved bytes.
struct ExtendedBroadcaster {
    using record_t = tabrix_isdb_extended_broadcaster_dr_t;
    static constexpr uint8_t tag = 0xce;
    static constexpr bool zero_filled = true;
    // Chooses the layout after the first byte for reading, sizing and writing alike. A change here
    // changes the wire format in all three.
    static bool terrestrial(uint8_t type) { return type == 1 || type == 2; }
    // The type is the upper half of byte 0. The terrestrial types go on with a 2-byte id and a
    // byte of counts, hence at least 4 bytes; for other types the first byte is enough.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1 && (!terrestrial(d.p_data[0] >> 4) || d.i_length >= 4); }
    static bool parse(Reader& r, record_t& x) {
        x.i_broadcaster_type = uint8_t(r.bits(4));
        r.skip_bits(4);
        if (terrestrial(x.i_broadcaster_type)) {
            x.i_terrestrial_broadcaster_id = r.u16();
            x.i_affiliation_count = uint8_t(r.bits(4));
            x.i_broadcaster_count = uint8_t(r.bits(4));
            // One test covers both lists: a counts byte of 0x21 means 2 affiliation ids of 1 byte
            // and 1 broadcaster of 3, so 5 bytes. With 4 bits per count neither list is longer
            // than 15.
            if (!r.has(x.i_affiliation_count + 3u * x.i_broadcaster_count)) return false;
            for (unsigned i = 0; i < x.i_affiliation_count; ++i) x.i_affiliation_id[i] = r.u8();
            // The braces make the two-byte read happen before the one-byte read.
            for (unsigned i = 0; i < x.i_broadcaster_count; ++i) x.broadcaster[i] = {r.u16(), r.u8()};
        }
        // Both layouts end here. For the terrestrial types this is the private data; for the
        // others the reserved bytes land in the same field, so the type tells how to take them.
        return r.ok() && rest(r, x.i_private_data_length, x.i_private_data);
    }
    static size_t length(record_t& x) {
        if (x.i_private_data_length > std::size(x.i_private_data)) return codec::refused;
        // Ids and counts do not go out for the other types, so they are neither checked nor
        // counted.
        if (!terrestrial(x.i_broadcaster_type)) return 1u + x.i_private_data_length;
        // 15 is the largest value of a 4-bit count. Both lists at that size take 4 + 15 + 45 = 64
        // bytes with the head.
        if (x.i_affiliation_count > 15 || x.i_broadcaster_count > 15) return codec::refused;
        return 4u + x.i_affiliation_count + 3u * x.i_broadcaster_count + x.i_private_data_length;
    }
    static void write(Writer& w, const record_t& x) {
        w.bits(4, x.i_broadcaster_type).ones(4);
        if (terrestrial(x.i_broadcaster_type)) {
            w.u16(x.i_terrestrial_broadcaster_id).bits(4, x.i_affiliation_count).bits(4, x.i_broadcaster_count);
            w.bytes(x.i_affiliation_id, x.i_affiliation_count);
            for (unsigned i = 0; i < x.i_broadcaster_count; ++i)
                w.u16(x.broadcaster[i].i_original_network_id).u8(x.broadcaster[i].i_broadcaster_id);
        }
        w.bytes(x.i_private_data, x.i_private_data_length);
    }
};

// basic_local_event_descriptor: the segmentation mode, its information
// after its length (laid out by the mode), then component tags.
struct BasicLocalEvent {
    using record_t = tabrix_isdb_basic_local_event_dr_t;
    static constexpr uint8_t tag = 0xd0;
    static constexpr bool zero_filled = true;
    // Mode 1 has two 33-bit NPT values, and the modes of times below have a 24-bit start and
    // duration. Other modes have no layout here and keep their information as bytes.
    static bool npt(uint8_t mode) { return mode == 1; }
    static bool times(uint8_t mode) { return mode >= 2 && mode <= 5; }
    // Whether the information's length fits the mode's layout.
    static bool fits(uint8_t mode, size_t length) {
        // 7 reserved bits and 33 of value, twice, make 80 bits.
        if (npt(mode)) return length == 10;
        // Two 24-bit fields are 6 bytes. The optional extensions add 12 + 4 bits twice, so 4 bytes
        // more.
        if (times(mode)) return length == 6 || length == 10;
        return true;
    }
    static bool accept(const tabrix_descriptor_t& d) {
        // The mode is the low half of byte 0 and the information's length is byte 1. The payload
        // 0x02 0x06 followed by 6 bytes passes; 0x01 0x06 fails in fits, as mode 1 wants 10. The
        // subtraction relies on the first test.
        return d.i_length >= 2 && d.p_data[1] <= d.i_length - 2 && fits(d.p_data[0] & 0x0f, d.p_data[1]);
    }
    static bool parse(Reader& r, record_t& x) {
        r.skip_bits(4);
        x.i_segmentation_mode = uint8_t(r.bits(4));
        x.i_segmentation_info_length = r.u8();
        // A reader of its own bounds the information by its announced length, while r moves on
        // behind it to the component tags.
        Reader info = r.sub(x.i_segmentation_info_length);
        if (npt(x.i_segmentation_mode)) {
            // Skipping 7 bits puts the 33-bit value at the end of a 5-byte group; the end time has
            // the same form.
            info.skip_bits(7);
            x.i_start_time_npt = info.bits(33);
            info.skip_bits(7);
            x.i_end_time_npt = info.bits(33);
        } else if (times(x.i_segmentation_mode)) {
            x.i_start_time = info.u24();
            x.i_duration = info.u24();
            // Since accept has run fits, the length is 6 or 10 here, so this comparison alone
            // tells whether the extensions are present.
            if (x.i_segmentation_info_length == 10) {
                x.i_start_time_extension = uint16_t(info.bits(12));
                info.skip_bits(4);
                x.i_duration_extension = uint16_t(info.bits(12));
                info.skip_bits(4);
            }
        } else if (!info.copy(x.i_segmentation_info, x.i_segmentation_info_length)) {
            return false;
        }
        // Both readers are asked, info for the fields and r for cutting the information out. The
        // bytes after the information are the component tags, one each, with no count on the wire.
        return info.ok() && r.ok() && rest(r, x.i_component_count, x.i_component_tag);
    }
    static size_t length(record_t& x) {
        // Here write chooses its fields by mode but puts out the length as the record has it. A
        // length that does not suit the mode would announce a wrong number of bytes, so it is
        // refused.
        if (!fits(x.i_segmentation_mode, x.i_segmentation_info_length)) return codec::refused;
        if (x.i_segmentation_info_length > std::size(x.i_segmentation_info) || x.i_component_count > std::size(x.i_component_tag))
            return codec::refused;
        // The mode byte and the length byte, then the information and one byte per tag: mode 2
        // with a length of 10 and 3 tags gives 15.
        return 2u + x.i_segmentation_info_length + x.i_component_count;
    }
    static void write(Writer& w, const record_t& x) {
        w.ones(4).bits(4, x.i_segmentation_mode).u8(x.i_segmentation_info_length);
        if (npt(x.i_segmentation_mode)) {
            w.ones(7).bits(33, x.i_start_time_npt).ones(7).bits(33, x.i_end_time_npt);
        } else if (times(x.i_segmentation_mode)) {
            w.u24(x.i_start_time).u24(x.i_duration);
            // The same test as in parse, so the extensions go out only when the length written
            // above has counted them.
            if (x.i_segmentation_info_length == 10)
                w.bits(12, x.i_start_time_extension).ones(4).bits(12, x.i_duration_extension).ones(4);
        } else {
            w.bytes(x.i_segmentation_info, x.i_segmentation_info_length);
        }
        w.bytes(x.i_component_tag, x.i_component_count);
    }
};

// reference_descriptor: the event relation, then four bytes per node.
struct Reference {
    using record_t = tabrix_isdb_reference_dr_t;
    static constexpr uint8_t tag = 0xd1;
    static constexpr bool zero_filled = true;
    // The two ids in front take 4 bytes, the same as a node, so with whole nodes the length is a
    // multiple of 4. Twelve bytes hold 2 nodes.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 4 && d.i_length % 4 == 0; }
    static bool parse(Reader& r, record_t& x) {
        x.i_information_provider_id = r.u16();
        x.i_event_relation_id = r.u16();
        x.i_node_count = uint8_t(r.remaining() / 4);
        // Within the braces the reads go from left to right, so the 16-bit node id is taken before
        // the two single bytes.
        for (unsigned i = 0; i < x.i_node_count; ++i) x.node[i] = {r.u16(), r.u8(), r.u8()};
        return r.ok();
    }
    // Four bytes of ids and four per node; the count is held to the array because write walks it
    // unchecked.
    static size_t length(record_t& x) { return x.i_node_count > std::size(x.node) ? codec::refused : 4u + 4u * x.i_node_count; }
    static void write(Writer& w, const record_t& x) {
        w.u16(x.i_information_provider_id).u16(x.i_event_relation_id);
        for (unsigned i = 0; i < x.i_node_count; ++i)
            w.u16(x.node[i].i_reference_node_id).u8(x.node[i].i_reference_number).u8(x.node[i].i_last_reference_number);
    }
};

// node_relation_descriptor: the reference type and flag, the event
// relation when the reference is external, then the node and number.
struct NodeRelation {
    using record_t = tabrix_isdb_node_relation_dr_t;
    static constexpr uint8_t tag = 0xd2;
    static constexpr bool zero_filled = true;
    // Bit 0x08 of byte 0 is the external flag, right below the 4-bit type. It adds the provider
    // and relation ids, 4 bytes: a first byte of 0x18 needs a length of 8, and 0x10 needs 4. The
    // length test on the left allows the read of byte 0.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1 && d.i_length == (d.p_data[0] & 0x08 ? 8 : 4); }
    static bool parse(Reader& r, record_t& x) {
        x.i_reference_type = uint8_t(r.bits(4));
        x.b_external_reference_flag = r.flag();
        r.skip_bits(3);
        if (x.b_external_reference_flag) {
            x.i_information_provider_id = r.u16();
            x.i_event_relation_id = r.u16();
        }
        // Starts at byte 5 with the external ids and at byte 1 without them.
        x.i_reference_node_id = r.u16();
        x.i_reference_number = r.u8();
        return r.ok();
    }
    // The size follows the flag alone, as in accept, so what write puts out has a length that
    // accept lets in.
    static size_t length(record_t& x) { return x.b_external_reference_flag ? 8 : 4; }
    static void write(Writer& w, const record_t& x) {
        w.bits(4, x.i_reference_type).flag(x.b_external_reference_flag).ones(3);
        // Both ids go out or neither does; with the flag clear their values in the record are
        // ignored.
        if (x.b_external_reference_flag) w.u16(x.i_information_provider_id).u16(x.i_event_relation_id);
        w.u16(x.i_reference_node_id).u8(x.i_reference_number);
    }
};

// Two texts, each after its length byte, that end the payload (board
// information 0xdb, and short node information 0xd3 after its language).
template <size_t N>
bool two_texts(Reader& r, uint8_t& a_length, uint8_t (&a)[N], uint8_t& b_length, uint8_t (&b)[N]) {
    // The calls run from left to right and stop at the first failure, so the second length is read
    // where the first text ends. The final test makes the second text close the payload. Both
    // arrays must have the same size, because N is deduced from the two of them.
    return codec::read_prefixed(r, a_length, a) && codec::read_prefixed(r, b_length, b) && r.empty();
}

// short_node_information_descriptor: a language, the node name and a text.
struct ShortNodeInformation {
    using record_t = tabrix_isdb_short_node_information_dr_t;
    static constexpr uint8_t tag = 0xd3;
    static constexpr bool zero_filled = true;
    // Three bytes of language and one length byte for each text, which may both be empty.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 5; }
    static bool parse(Reader& r, record_t& x) {
        // The result is not tested, since accept has asked for at least 5 bytes.
        r.copy(x.i_iso_639_language_code, 3);
        return two_texts(r, x.i_node_name_length, x.i_node_name, x.i_text_length, x.i_text);
    }
    static size_t length(record_t& x) {
        // The sum is tested as well as the two parts: a name of 200 bytes and a text of 100 are
        // each within 250, but together they would need 305.
        const size_t n = 5u + x.i_node_name_length + x.i_text_length;
        return x.i_node_name_length > 250 || x.i_text_length > 250 || n > 255 ? codec::refused : n;
    }
    static void write(Writer& w, const record_t& x) {
        w.bytes(x.i_iso_639_language_code, 3).u8(x.i_node_name_length).bytes(x.i_node_name, x.i_node_name_length);
        w.u8(x.i_text_length).bytes(x.i_text, x.i_text_length);
    }
};

// board_information_descriptor: a title and a text.
struct BoardInformation {
    using record_t = tabrix_isdb_board_information_dr_t;
    static constexpr uint8_t tag = 0xdb;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 2; }
    // The two length bytes that accept asks for are enough when both texts are empty; the checks
    // of longer ones are made in two_texts.
    static bool parse(Reader& r, record_t& x) { return two_texts(r, x.i_title_length, x.i_title, x.i_text_length, x.i_text); }
    static size_t length(record_t& x) {
        const size_t n = 2u + x.i_title_length + x.i_text_length;
        // The two length bytes leave 253, which one text can use up only if the other is empty.
        return x.i_title_length > 253 || x.i_text_length > 253 || n > 255 ? codec::refused : n;
    }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_title_length).bytes(x.i_title, x.i_title_length).u8(x.i_text_length).bytes(x.i_text, x.i_text_length);
    }
};

// STC_reference_descriptor: the flag and mode byte, the external event when
// flagged, then by mode an NPT and an STC (1), a time and an STC (3, 5),
// nothing (0), or reserved bytes.
struct StcReference {
    using record_t = tabrix_isdb_stc_reference_dr_t;
    static constexpr uint8_t tag = 0xd4;
    static constexpr bool zero_filled = true;
    // Modes with a time and its extension, where mode 1 has an NPT.
    static bool timed(uint8_t mode) { return mode == 3 || mode == 5; }
    // Modes that have a layout below. The bytes of other modes are kept in i_reserved, so such a
    // descriptor is still read and not refused.
    static bool known(uint8_t mode) { return mode == 0 || mode == 1 || timed(mode); }
    // Only the first byte is certain; what has to follow depends on its flag and mode, and parse
    // checks that.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1; }
    static bool parse(Reader& r, record_t& x) {
        r.skip_bits(3);
        x.b_external_event_flag = r.flag();
        x.i_stc_reference_mode = uint8_t(r.bits(4));
        if (x.b_external_event_flag) {
            // Three 16-bit ids. The test is needed because accept promises no more than one byte.
            if (!r.has(6)) return false;
            x.i_external_event_id = r.u16();
            x.i_external_service_id = r.u16();
            x.i_external_network_id = r.u16();
        }
        const uint8_t mode = x.i_stc_reference_mode;
        // Has to come after the external event, which is present by its flag in whatever mode; the
        // reserved bytes are what follows it.
        if (!known(mode)) return rest(r, x.i_reserved_length, x.i_reserved);
        // Mode 0 has no fields, so a byte left over here is refused.
        if (mode == 0) return r.empty();
        // Both layouts come to 80 bits with the STC: 7 + 33 + 7 + 33 for mode 1, and 24 + 12 + 11
        // + 33 for modes 3 and 5. The external event has already been read and is not part of the
        // 10.
        if (r.remaining() != 10) return false;
        if (mode == 1) {
            r.skip_bits(7);
            x.i_npt_reference = r.bits(33);
            r.skip_bits(7);
        } else {
            x.i_time_reference = r.u24();
            x.i_time_reference_extension = uint16_t(r.bits(12));
            r.skip_bits(11);
        }
        // The STC closes both layouts; the reserved bits skipped in either branch bring the reader
        // to the last 33 bits.
        x.i_stc_reference = r.bits(33);
        return r.ok();
    }
    static size_t length(record_t& x) {
        // The flag byte alone, or with the three ids of the external event.
        const size_t head = x.b_external_event_flag ? 7 : 1;
        const uint8_t mode = x.i_stc_reference_mode;
        // The mode has 4 bits on the wire, so a larger one is refused before a layout is chosen
        // from it.
        if (mode > 15) return codec::refused;
        if (mode == 0) return head;
        // The modes left here are 1, 3 and 5, which share the size of 10 bytes.
        if (known(mode)) return head + 10;
        // Heads of 1 and 7 bytes leave 254 and 248 for the reserved bytes.
        return x.i_reserved_length > 255 - head ? codec::refused : head + x.i_reserved_length;
    }
    static void write(Writer& w, const record_t& x) {
        w.ones(3).flag(x.b_external_event_flag).bits(4, x.i_stc_reference_mode);
        if (x.b_external_event_flag) w.u16(x.i_external_event_id).u16(x.i_external_service_id).u16(x.i_external_network_id);
        const uint8_t mode = x.i_stc_reference_mode;
        // The cases are taken in the same order as in parse, and the external event has gone out
        // before them in each.
        if (!known(mode)) {
            w.bytes(x.i_reserved, x.i_reserved_length);
            return;
        }
        if (mode == 0) return;
        if (mode == 1)
            w.ones(7).bits(33, x.i_npt_reference).ones(7);
        else
            w.u24(x.i_time_reference).bits(12, x.i_time_reference_extension).ones(11);
        // Written after either branch and ends on a byte boundary, as the bits before it come to
        // 47 in both.
        w.bits(33, x.i_stc_reference);
    }
};

// Entries of an id byte and a length byte followed by that many bytes, to
// the end of the payload, their bytes back to back in one array of the
// record (the table descriptions of SI parameter 0xd7 and SI prime TS 0xda,
// the sub-descriptors of carousel compatible composite 0xf7): `Id` is the
// entry's id field; each entry has i_length and i_first.
template <auto Id, class E, size_t N, size_t M>
bool read_entries(Reader& r, uint8_t& count, E (&entries)[N], uint8_t& used, uint8_t (&bytes)[M]) {
    // The wire has no entry count, so the loop runs to the end of the payload; an empty payload
    // gives no entries and succeeds.
    while (!r.empty()) {
        if (!r.has(2) || count >= N) return false;
        // Both count and used go on from the caller's values, so they must be 0 on entry. The
        // entry is counted before its bytes are checked and stays counted if that check fails.
        E& e = entries[count++];
        e.*Id = r.u8();
        e.i_length = r.u8();
        // The bytes 05 02 aa bb 06 00 give two entries: id 5 with i_first 0 and length 2, then id
        // 6 with i_first 2 and length 0. At the end used is 2.
        e.i_first = used;
        // The first test is about the payload, the second about the shared array. The sum is made
        // in int, so it does not wrap at 256 before it is compared.
        if (!r.has(e.i_length) || used + e.i_length > M) return false;
        r.copy(bytes + used, e.i_length);
        used = uint8_t(used + e.i_length);
    }
    return r.ok();
}
// Gives the size of what write_entries puts out, or codec::refused. The byte array is passed only
// so that its size M can be deduced, which is why it has no name.
template <class E, size_t N, size_t M>
size_t entries_length(uint8_t count, const E (&entries)[N], const uint8_t (&)[M]) {
    // Comes first, because the loop indexes the entries up to count.
    if (count > N) return codec::refused;
    size_t n = 0;
    for (unsigned i = 0; i < count; ++i) {
        // Start and length are tested together, since a record filled by hand can point anywhere
        // in the shared bytes.
        if (entries[i].i_first + entries[i].i_length > M) return codec::refused;
        // Two bytes for id and length, then the bytes. Two entries that point at the same bytes
        // count them twice, just as they are written twice.
        n += 2u + entries[i].i_length;
    }
    return n;
}
// Makes no checks, so the entries must have passed entries_length first. The bytes are found
// through i_first and need not lie in entry order.
template <auto Id, class E, size_t N, size_t M>
void write_entries(Writer& w, uint8_t count, const E (&entries)[N], const uint8_t (&bytes)[M]) {
    for (unsigned i = 0; i < count; ++i)
        w.u8(entries[i].*Id).u8(entries[i].i_length).bytes(bytes + entries[i].i_first, entries[i].i_length);
}

// The table descriptions that end the SI parameter and SI prime TS
// descriptors.
constexpr auto table_id = &tabrix_isdb_si_table_t::i_table_id;
// Binds the generic reader to the block of tables that both SI descriptors hold. The field
// i_description_length is the running total of i_description. As the tables take up the payload to
// its end, this has to be the last read.
bool read_si_tables(Reader& r, tabrix_isdb_si_tables_t& t) {
    return read_entries<table_id>(r, t.i_table_count, t.table, t.i_description_length, t.i_description);
}
size_t si_tables_length(const tabrix_isdb_si_tables_t& t) { return entries_length(t.i_table_count, t.table, t.i_description); }
// The constant table_id can be a template argument because it is a constexpr pointer to member;
// reader and writer take the same one and so use the same id field.
void write_si_tables(Writer& w, const tabrix_isdb_si_tables_t& t) {
    write_entries<table_id>(w, t.i_table_count, t.table, t.i_description);
}

// SI_parameter_descriptor: version and update time, then the tables.
struct SiParameter {
    using record_t = tabrix_isdb_si_parameter_dr_t;
    static constexpr uint8_t tag = 0xd7;
    static constexpr bool zero_filled = true;
    // One byte of version and two of update time; with exactly 3 bytes there are no tables.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 3; }
    static bool parse(Reader& r, record_t& x) {
        x.i_parameter_version = r.u8();
        x.i_update_time = r.u16();
        // The result also covers the two reads above, as read_entries ends by asking r.ok().
        return read_si_tables(r, x.tables);
    }
    static size_t length(record_t& x) { return 3 + si_tables_length(x.tables); }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_parameter_version).u16(x.i_update_time);
        write_si_tables(w, x.tables);
    }
};

// SI_prime_TS_descriptor: version, update time and the SI prime TS, then
// the tables.
struct SiPrimeTs {
    using record_t = tabrix_isdb_si_prime_ts_dr_t;
    static constexpr uint8_t tag = 0xda;
    static constexpr bool zero_filled = true;
    // Version 1, update time 2, network id 2 and transport stream id 2 make the 7 bytes before the
    // first table.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 7; }
    static bool parse(Reader& r, record_t& x) {
        x.i_parameter_version = r.u8();
        x.i_update_time = r.u16();
        x.i_si_prime_ts_network_id = r.u16();
        x.i_si_prime_transport_stream_id = r.u16();
        return read_si_tables(r, x.tables);
    }
    static size_t length(record_t& x) { return 7 + si_tables_length(x.tables); }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_parameter_version).u16(x.i_update_time).u16(x.i_si_prime_ts_network_id).u16(x.i_si_prime_transport_stream_id);
        write_si_tables(w, x.tables);
    }
};

// component_group_descriptor: type, flag and group count, then per group
// its id and CA units (each with its component tags), its total bit rate
// when flagged, and its text.
struct ComponentGroup {
    using record_t = tabrix_isdb_component_group_dr_t;
    static constexpr uint8_t tag = 0xd9;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1; }
    static bool parse(Reader& r, record_t& x) {
        // The first byte is 3 + 1 + 4 bits: 0x32 = 0011 0010 gives type 1, the bit rate flag set
        // and 2 groups.
        x.i_component_group_type = uint8_t(r.bits(3));
        x.b_total_bit_rate_flag = r.flag();
        x.i_num_of_group = uint8_t(r.bits(4));
        // The nesting is flattened: groups point into one array of CA units, units into one array
        // of component tags, and groups also into one array of text bytes, each by a start index
        // and a count. The running totals in the record mark the ends of these arrays and must be
        // 0 when parse begins.
        for (unsigned g = 0; g < x.i_num_of_group; ++g) {
            tabrix_isdb_component_group_t& group = x.group[g];
            if (!r.has(1)) return false;
            group.i_component_group_id = uint8_t(r.bits(4));
            group.i_num_of_ca_unit = uint8_t(r.bits(4));
            // Taken before the units are read: after a first group with 2 units, the second group
            // starts at unit 2.
            group.i_first_ca_unit = x.i_ca_unit_count;
            for (unsigned u = 0; u < group.i_num_of_ca_unit; ++u) {
                // A 4-bit count bounds the units of one group but not their total, as up to 15
                // groups can have 15 each. So the array is checked for each unit.
                if (!r.has(1) || x.i_ca_unit_count >= std::size(x.ca_unit)) return false;
                tabrix_isdb_ca_unit_t& unit = x.ca_unit[x.i_ca_unit_count++];
                unit.i_ca_unit_id = uint8_t(r.bits(4));
                unit.i_num_of_component = uint8_t(r.bits(4));
                unit.i_first_component = x.i_component_count;
                // The tags are tested against the payload and the shared array before the copy.
                // Units with 3 and 2 tags start at 0 and 3, and the total then stands at 5.
                if (!r.has(unit.i_num_of_component) ||
                    x.i_component_count + unit.i_num_of_component > std::size(x.i_component_tag))
                    return false;
                r.copy(x.i_component_tag + x.i_component_count, unit.i_num_of_component);
                x.i_component_count = uint8_t(x.i_component_count + unit.i_num_of_component);
            }
            // The flag is in the first byte and applies to the whole descriptor, so a rate byte
            // follows the units of each group or of none.
            if (x.b_total_bit_rate_flag) {
                if (!r.has(1)) return false;
                group.i_total_bit_rate = r.u8();
            }
            if (!r.has(1)) return false;
            group.i_text_length = r.u8();
            // Set even when the text is empty, so that start and length describe a valid, empty
            // range.
            group.i_first_text = x.i_text_bytes;
            if (!r.has(group.i_text_length) || x.i_text_bytes + group.i_text_length > std::size(x.i_text)) return false;
            r.copy(x.i_text + x.i_text_bytes, group.i_text_length);
            x.i_text_bytes = uint8_t(x.i_text_bytes + group.i_text_length);
        }
        // The group count ends the loop, not the end of the payload; bytes after the last group
        // fail the parse.
        return r.ok() && r.empty();
    }
    static size_t length(record_t& x) {
        // The limits of the 3-bit type and the 4-bit count in the first byte.
        if (x.i_component_group_type > 7 || x.i_num_of_group > 15) return codec::refused;
        size_t n = 1;
        for (unsigned g = 0; g < x.i_num_of_group; ++g) {
            const tabrix_isdb_component_group_t& group = x.group[g];
            // The range of units is checked before the inner loop follows it, and the range of
            // text because write will.
            if (group.i_num_of_ca_unit > 15 || group.i_first_ca_unit + group.i_num_of_ca_unit > std::size(x.ca_unit) ||
                group.i_first_text + group.i_text_length > std::size(x.i_text))
                return codec::refused;
            // The two bytes are the one with id and unit count and the text's length byte. A group
            // with a rate, 5 bytes of text and one unit of 2 tags adds 2 + 1 + 5 + 1 + 2 = 11.
            n += 2u + (x.b_total_bit_rate_flag ? 1 : 0) + group.i_text_length;
            for (unsigned u = 0; u < group.i_num_of_ca_unit; ++u) {
                const tabrix_isdb_ca_unit_t& unit = x.ca_unit[group.i_first_ca_unit + u];
                if (unit.i_num_of_component > 15 ||
                    unit.i_first_component + unit.i_num_of_component > std::size(x.i_component_tag))
                    return codec::refused;
                n += 1u + unit.i_num_of_component;
            }
        }
        return n;
    }
    // Follows the start indexes and not the running totals, so a record built by hand need not set
    // the totals. Makes no checks, so length has to accept the record first.
    static void write(Writer& w, const record_t& x) {
        w.bits(3, x.i_component_group_type).flag(x.b_total_bit_rate_flag).bits(4, x.i_num_of_group);
        for (unsigned g = 0; g < x.i_num_of_group; ++g) {
            const tabrix_isdb_component_group_t& group = x.group[g];
            w.bits(4, group.i_component_group_id).bits(4, group.i_num_of_ca_unit);
            for (unsigned u = 0; u < group.i_num_of_ca_unit; ++u) {
                const tabrix_isdb_ca_unit_t& unit = x.ca_unit[group.i_first_ca_unit + u];
                w.bits(4, unit.i_ca_unit_id).bits(4, unit.i_num_of_component);
                w.bytes(x.i_component_tag + unit.i_first_component, unit.i_num_of_component);
            }
            if (x.b_total_bit_rate_flag) w.u8(group.i_total_bit_rate);
            w.u8(group.i_text_length).bytes(x.i_text + group.i_first_text, group.i_text_length);
        }
    }
};

// LDT_linkage_descriptor: the service, then four bytes per description.
struct LdtLinkage {
    using record_t = tabrix_isdb_ldt_linkage_dr_t;
    static constexpr uint8_t tag = 0xdc;
    static constexpr bool zero_filled = true;
    // Six bytes of ids, then whole descriptions of 4 bytes: 14 bytes hold 2 of them, while 15 are
    // refused.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 6 && (d.i_length - 6) % 4 == 0; }
    static bool parse(Reader& r, record_t& x) {
        x.i_original_service_id = r.u16();
        x.i_transport_stream_id = r.u16();
        x.i_original_network_id = r.u16();
        // Counts what is left after the three ids, so it has to stand after them.
        x.i_description_count = uint8_t(r.remaining() / 4);
        for (unsigned i = 0; i < x.i_description_count; ++i) {
            tabrix_isdb_ldt_description_t& e = x.description[i];
            e.i_description_id = r.u16();
            // The description type is the low half of the third byte; the upper half is reserved
            // and goes out as ones.
            r.skip_bits(4);
            e.i_description_type = uint8_t(r.bits(4));
            e.i_user_defined = r.u8();
        }
        return r.ok();
    }
    static size_t length(record_t& x) {
        // At most 62 descriptions fit the 8-bit length, as 6 + 248 = 254; the array's own size is
        // what is tested here.
        return x.i_description_count > std::size(x.description) ? codec::refused : 6u + 4u * x.i_description_count;
    }
    static void write(Writer& w, const record_t& x) {
        w.u16(x.i_original_service_id).u16(x.i_transport_stream_id).u16(x.i_original_network_id);
        for (unsigned i = 0; i < x.i_description_count; ++i) {
            const tabrix_isdb_ldt_description_t& e = x.description[i];
            w.u16(e.i_description_id).ones(4).bits(4, e.i_description_type).u8(e.i_user_defined);
        }
    }
};

// connected_transmission_descriptor: the group id, the segment type and the
// layers' modulations, then additional bytes.
struct ConnectedTransmission {
    using record_t = tabrix_isdb_connected_transmission_dr_t;
    static constexpr uint8_t tag = 0xdd;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 3; }
    static bool parse(Reader& r, record_t& x) {
        x.i_connected_transmission_group_id = r.u16();
        // Four 2-bit fields from the top of the byte: 0x1b = 00 01 10 11 gives segment type 0 and
        // the modulations 1, 2 and 3 for a, b and c.
        x.i_segment_type = uint8_t(r.bits(2));
        x.i_modulation_type_a = uint8_t(r.bits(2));
        x.i_modulation_type_b = uint8_t(r.bits(2));
        x.i_modulation_type_c = uint8_t(r.bits(2));
        return rest(r, x.i_info_length, x.i_additional_connected_transmission_info);
    }
    // Three bytes in front leave 252 for the additional bytes.
    static size_t length(record_t& x) { return x.i_info_length > 252 ? codec::refused : 3u + x.i_info_length; }
    static void write(Writer& w, const record_t& x) {
        w.u16(x.i_connected_transmission_group_id).bits(2, x.i_segment_type).bits(2, x.i_modulation_type_a);
        w.bits(2, x.i_modulation_type_b).bits(2, x.i_modulation_type_c);
        w.bytes(x.i_additional_connected_transmission_info, x.i_info_length);
    }
};

// content_availability_descriptor: one byte of flags, then reserved bytes.
struct ContentAvailability {
    using record_t = tabrix_isdb_content_availability_dr_t;
    static constexpr uint8_t tag = 0xde;
    static constexpr bool zero_filled = true;
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1; }
    static bool parse(Reader& r, record_t& x) {
        // The byte starts with a reserved bit: 0xd7 = 1101 0111 gives copy restriction 1, image
        // constraint 0, retention mode 1, retention state 3 and encryption mode 1.
        r.skip_bits(1);
        x.b_copy_restriction_mode = r.flag();
        x.b_image_constraint_token = r.flag();
        x.b_retention_mode = r.flag();
        x.i_retention_state = uint8_t(r.bits(3));
        x.b_encryption_mode = r.flag();
        // The bytes after the flags are kept and written back, whereas the reserved bit in front
        // is dropped and goes out as 1.
        return rest(r, x.i_reserved_length, x.i_reserved_future_use);
    }
    static size_t length(record_t& x) { return x.i_reserved_length > 254 ? codec::refused : 1u + x.i_reserved_length; }
    static void write(Writer& w, const record_t& x) {
        w.ones(1).flag(x.b_copy_restriction_mode).flag(x.b_image_constraint_token).flag(x.b_retention_mode);
        w.bits(3, x.i_retention_state).flag(x.b_encryption_mode).bytes(x.i_reserved_future_use, x.i_reserved_length);
    }
};

// carousel_compatible_composite_descriptor: sub-descriptors, each a type, a
// length and its bytes.
struct CarouselCompatibleComposite {
    using record_t = tabrix_isdb_carousel_compatible_composite_dr_t;
    static constexpr uint8_t tag = 0xf7;
    static constexpr bool zero_filled = true;
    // An empty payload is a composite without sub-descriptors. Faults in longer ones are found by
    // read_entries on the way.
    static bool accept(const tabrix_descriptor_t&) { return true; }
    // The entry's id field for the shared templates; it has to be constexpr to be a template
    // argument.
    static constexpr auto type = &tabrix_isdb_sub_descriptor_t::i_type;
    static bool parse(Reader& r, record_t& x) {
        // The sub-descriptors are split but not decoded: their bytes stay raw in i_bytes, and
        // i_bytes_length is the running total.
        return read_entries<type>(r, x.i_sub_descriptor_count, x.sub_descriptor, x.i_bytes_length, x.i_bytes);
    }
    static size_t length(record_t& x) { return entries_length(x.i_sub_descriptor_count, x.sub_descriptor, x.i_bytes); }
    static void write(Writer& w, const record_t& x) {
        write_entries<type>(w, x.i_sub_descriptor_count, x.sub_descriptor, x.i_bytes);
    }
};

// cable_TS_division_system_descriptor: per transport stream eleven bytes
// of delivery parameters, then, unless its future_use_data_flag is set, the
// future use data and the service ids, each after its length or count.
struct CableTsDivision {
    using record_t = tabrix_isdb_cable_ts_division_dr_t;
    static constexpr uint8_t tag = 0xf9;
    static constexpr bool zero_filled = true;
    // The size depends on the flag of each transport stream, so no length is ruled out here. An
    // empty payload gives a count of 0.
    static bool accept(const tabrix_descriptor_t&) { return true; }
    static bool parse(Reader& r, record_t& x) {
        while (!r.empty()) {
            // The fixed part is 4 bytes of frequency, 2 with the flag, frame type and outer FEC, 1
            // of modulation and 4 with symbol rate and inner FEC.
            if (!r.has(11) || x.i_ts_count >= std::size(x.ts)) return false;
            tabrix_isdb_cable_ts_t& t = x.ts[x.i_ts_count++];
            t.i_frequency = r.u32();
            r.skip_bits(7);
            t.b_future_use_data_flag = r.flag();
            t.i_frame_type = uint8_t(r.bits(4));
            t.i_fec_outer = uint8_t(r.bits(4));
            t.i_modulation = r.u8();
            // 28 and 4 bits share four bytes: 0x00 0x52 0x74 0x3f gives symbol rate 0x0052743 and
            // inner FEC 15.
            t.i_symbol_rate = uint32_t(r.bits(28));
            t.i_fec_inner = uint8_t(r.bits(4));
            // Both starts are set before the flag is looked at, so an entry that ends early has
            // valid start indexes too. Its counts are not set here and stay 0 in a record that
            // began zeroed.
            t.i_first_future_use_data = x.i_future_use_data_bytes;
            t.i_first_service = x.i_service_count;
            // A set flag means that data and services are absent, so the next byte is already the
            // next transport stream. With the flag clear at least two more bytes follow, the data
            // length and the service count.
            if (t.b_future_use_data_flag) continue;
            if (!r.has(1)) return false;
            t.i_future_use_data_length = r.u8();
            // Tested against the payload and the array shared by the transport streams, before the
            // copy to its current end.
            if (!r.has(t.i_future_use_data_length) ||
                x.i_future_use_data_bytes + t.i_future_use_data_length > std::size(x.i_future_use_data))
                return false;
            r.copy(x.i_future_use_data + x.i_future_use_data_bytes, t.i_future_use_data_length);
            x.i_future_use_data_bytes = uint8_t(x.i_future_use_data_bytes + t.i_future_use_data_length);
            // The data may have ended the payload, so the count byte needs a test of its own.
            if (!r.has(1)) return false;
            t.i_number_of_services = r.u8();
            if (!r.has(2u * t.i_number_of_services) || x.i_service_count + t.i_number_of_services > std::size(x.i_service_id))
                return false;
            // Appends to the ids shared by the transport streams: if the first has 2 services, the
            // second begins at index 2, as i_first_service recorded.
            for (unsigned k = 0; k < t.i_number_of_services; ++k) x.i_service_id[x.i_service_count++] = r.u16();
        }
        return r.ok();
    }
    static size_t length(record_t& x) {
        if (x.i_ts_count > std::size(x.ts)) return codec::refused;
        size_t n = 0;
        for (unsigned i = 0; i < x.i_ts_count; ++i) {
            const tabrix_isdb_cable_ts_t& t = x.ts[i];
            n += 11;
            // The ranges of a flagged entry are not checked because write does not use them.
            if (t.b_future_use_data_flag) continue;
            if (t.i_first_future_use_data + t.i_future_use_data_length > std::size(x.i_future_use_data) ||
                t.i_first_service + t.i_number_of_services > std::size(x.i_service_id))
                return codec::refused;
            // The 2 stands for the data length and the service count: 3 bytes of data and 2
            // services make the entry 11 + 2 + 3 + 4 = 20 bytes.
            n += 2u + t.i_future_use_data_length + 2u * t.i_number_of_services;
        }
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_ts_count; ++i) {
            const tabrix_isdb_cable_ts_t& t = x.ts[i];
            w.u32(t.i_frequency).ones(7).flag(t.b_future_use_data_flag).bits(4, t.i_frame_type).bits(4, t.i_fec_outer);
            w.u8(t.i_modulation).bits(28, t.i_symbol_rate).bits(4, t.i_fec_inner);
            // Skips the same parts as length and parse, so not even zero counts go out.
            if (t.b_future_use_data_flag) continue;
            w.u8(t.i_future_use_data_length).bytes(x.i_future_use_data + t.i_first_future_use_data, t.i_future_use_data_length);
            w.u8(t.i_number_of_services);
            for (unsigned k = 0; k < t.i_number_of_services; ++k) w.u16(x.i_service_id[t.i_first_service + k]);
        }
    }
};

// emergency_information_descriptor: per service its id, flags and the
// length of its area codes, then the codes (12 bits and 4 reserved each).
struct EmergencyInformation {
    using record_t = tabrix_isdb_emergency_information_dr_t;
    static constexpr uint8_t tag = 0xfc;
    static constexpr bool zero_filled = true;
    // Entries vary in size, so parse checks them one at a time. No bytes at all means no services.
    static bool accept(const tabrix_descriptor_t&) { return true; }
    static bool parse(Reader& r, record_t& x) {
        while (!r.empty()) {
            // The fixed part is 2 bytes of service id, 1 of flags and 1 for the length of the area
            // codes.
            if (!r.has(4) || x.i_service_count >= std::size(x.service)) return false;
            tabrix_isdb_emergency_service_t& s = x.service[x.i_service_count++];
            s.i_service_id = r.u16();
            s.b_start_end_flag = r.flag();
            s.b_signal_level = r.flag();
            r.skip_bits(6);
            const uint8_t length = r.u8();
            // The wire gives a length in bytes and the record keeps a count of codes: 6 becomes 3.
            // An odd length is rounded down here and refused below.
            s.i_num_of_area_code = uint8_t(length / 2);
            s.i_first_area_code = x.i_area_code_count;
            // Covers the odd length, the bytes left and the room in the array shared by the
            // services, so the loop needs no tests of its own.
            if (length % 2 || !r.has(length) || x.i_area_code_count + s.i_num_of_area_code > std::size(x.i_area_code))
                return false;
            for (unsigned k = 0; k < s.i_num_of_area_code; ++k) {
                // A code is the upper 12 bits of two bytes: 0x12 0x3f gives 0x123.
                x.i_area_code[x.i_area_code_count++] = uint16_t(r.bits(12));
                r.skip_bits(4);
            }
        }
        return r.ok();
    }
    static size_t length(record_t& x) {
        if (x.i_service_count > std::size(x.service)) return codec::refused;
        size_t n = 0;
        for (unsigned i = 0; i < x.i_service_count; ++i) {
            const tabrix_isdb_emergency_service_t& s = x.service[i];
            // Twice the count has to fit the length byte: 127 codes give 254, but 128 would give
            // 256. The second test keeps the range inside the shared codes.
            if (s.i_num_of_area_code > 127 || s.i_first_area_code + s.i_num_of_area_code > std::size(x.i_area_code))
                return codec::refused;
            n += 4u + 2u * s.i_num_of_area_code;
        }
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_service_count; ++i) {
            const tabrix_isdb_emergency_service_t& s = x.service[i];
            // The count of codes is turned back into a length in bytes, and the six reserved bits
            // go out as ones.
            w.u16(s.i_service_id).flag(s.b_start_end_flag).flag(s.b_signal_level).ones(6).u8(2u * s.i_num_of_area_code);
            for (unsigned k = 0; k < s.i_num_of_area_code; ++k) w.bits(12, x.i_area_code[s.i_first_area_code + k]).ones(4);
        }
    }
};

}  // namespace

// Each line pairs a public name with a codec struct from above. These structs are in the unnamed
// namespace, so the lines have to stay in this source file. The template codecs are passed through
// their aliases, such as DataComponent, because the preprocessor would split a written-out
// argument list at its commas.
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
TABRIX_CODEC_ENTRY_POINTS(IsdbHierarchicalTransmission, HierarchicalTransmission)
TABRIX_CODEC_ENTRY_POINTS(IsdbNetworkIdentification, NetworkIdentification)
TABRIX_CODEC_ENTRY_POINTS(IsdbPartialTsTime, PartialTsTime)
TABRIX_CODEC_ENTRY_POINTS(IsdbHyperlink, Hyperlink)
TABRIX_CODEC_ENTRY_POINTS(IsdbTargetRegion, TargetRegion)
TABRIX_CODEC_ENTRY_POINTS(IsdbDownloadContent, DownloadContent)
TABRIX_CODEC_ENTRY_POINTS(IsdbCaEmmTs, CaEmmTs)
TABRIX_CODEC_ENTRY_POINTS(IsdbCaContractInfo, CaContractInfo)
TABRIX_CODEC_ENTRY_POINTS(IsdbCaService, CaService)
TABRIX_CODEC_ENTRY_POINTS(IsdbExtendedBroadcaster, ExtendedBroadcaster)
TABRIX_CODEC_ENTRY_POINTS(IsdbBasicLocalEvent, BasicLocalEvent)
TABRIX_CODEC_ENTRY_POINTS(IsdbReference, Reference)
TABRIX_CODEC_ENTRY_POINTS(IsdbNodeRelation, NodeRelation)
TABRIX_CODEC_ENTRY_POINTS(IsdbShortNodeInformation, ShortNodeInformation)
TABRIX_CODEC_ENTRY_POINTS(IsdbStcReference, StcReference)
TABRIX_CODEC_ENTRY_POINTS(IsdbSiParameter, SiParameter)
TABRIX_CODEC_ENTRY_POINTS(IsdbComponentGroup, ComponentGroup)
TABRIX_CODEC_ENTRY_POINTS(IsdbSiPrimeTs, SiPrimeTs)
TABRIX_CODEC_ENTRY_POINTS(IsdbBoardInformation, BoardInformation)
TABRIX_CODEC_ENTRY_POINTS(IsdbLdtLinkage, LdtLinkage)
TABRIX_CODEC_ENTRY_POINTS(IsdbConnectedTransmission, ConnectedTransmission)
TABRIX_CODEC_ENTRY_POINTS(IsdbContentAvailability, ContentAvailability)
TABRIX_CODEC_ENTRY_POINTS(IsdbCarouselCompatibleComposite, CarouselCompatibleComposite)
TABRIX_CODEC_ENTRY_POINTS(IsdbConditionalPlayback, ConditionalPlayback)
TABRIX_CODEC_ENTRY_POINTS(IsdbCableTsDivision, CableTsDivision)
TABRIX_CODEC_ENTRY_POINTS(IsdbEmergencyInformation, EmergencyInformation)
