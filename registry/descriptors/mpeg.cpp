// The MPEG-2 descriptors (ISO/IEC 13818-1 and 13818-6), tags 0x02 to 0x3f.
#include "registry/describe.h"
#include "registry/fields.h"

namespace tabrix::registry {
namespace {

// The names of AVC's profile_idc values.
std::string avc_profile_name(unsigned idc) {
    // The codes are sparse, from 44 to 244, so they are matched by a switch and not by position as
    // in hevc_profile_name. A value with no case gives an empty string, and callers pass that on
    // to note() as it is.
    switch (idc) {
    case 44: return "CAVLC 4:4:4 Intra";
    case 66: return "Baseline";
    case 77: return "Main";
    case 83: return "Scalable Baseline";
    case 86: return "Scalable High";
    case 88: return "Extended";
    case 100: return "High";
    case 110: return "High 10";
    case 118: return "Multiview High";
    case 122: return "High 4:2:2";
    case 128: return "Stereo High";
    case 244: return "High 4:4:4 Predictive";
    default: return {};
    }
}

// The general_profile_idc values of HEVC.
std::string hevc_profile_name(unsigned idc) {
    // The list below has twelve entries, for 0 to 11, and this test keeps idc inside it. The HEVC
    // video entry carries profile_idc in 5 bits, so values up to 31 can arrive; 12 to 31 get no
    // name.
    if (idc == 0 || idc > 11) return {};
    // The position in the list is the value: 2 picks "Main 10", 9 picks the screen content coding
    // name. The empty first entry holds the place of 0, so removing it would shift the others. A
    // name added at the end also needs the limit in the test above raised.
    return meaning(idc, {"", "Main", "Main 10", "Main Still Picture", "format range extensions", "high throughput",
                      "multiview Main", "scalable Main", "3D Main", "screen content coding extensions",
                      "scalable format range extensions", "high throughput screen content coding extensions"});
}

// level_idc is ten times the AVC level, thirty times the HEVC level.
std::string avc_level(unsigned idc) { return "level " + fixed_point(idc, 1); }
// Dividing by 3 first brings the value to the AVC scale of tenths: 93 gives 31 and then "level
// 3.1". A value that is no multiple of 3, such as 100, matches no tenth of a level and gives an
// empty string instead of a rounded one.
std::string hevc_level(unsigned idc) { return idc % 3 ? std::string() : "level " + fixed_point(idc / 3, 1); }

// The picture and timing information of the AVC and HEVC timing and HRD
// descriptors, in both directions; describe_picture_timing shows it for the
// one-way entries.
template <class D, class R>
void picture_timing_fields(D& d, R* x) {
    // The flag has to be handled before n and k, because it decides whether they are there: when
    // it is set the two 32-bit numbers are left out and num_units_in_tick follows at once. Since d
    // may also fill x, testing the flag any earlier would test a value not yet set.
    d.flag("90khz_flag", x->b_90khz);
    if (!x->b_90khz) d.u("n", x->i_n, 32).u("k", x->i_k, 32);
    d.u("num_units_in_tick", x->i_num_units_in_tick, 32);
}
// Lets an entry that only has a const record and an Obj use the same field list as the two-way
// entries, by wrapping the Obj in a Writer. The fields are thus listed once, and a change to
// picture_timing_fields shows in both kinds of entry.
template <class R>
void describe_picture_timing(const R* x, Obj& o) {
    // The Writer needs a StreamSystem to be built; an empty one is enough here, as the fields
    // written are a flag and plain numbers. It is declared before the Writer so that it is
    // destroyed after it.
    StreamSystem none;
    Writer w(o, 0, none);
    // R is deduced as a const type in this call, so picture_timing_fields must keep compiling for
    // a record it can't change.
    picture_timing_fields(w, x);
}

// The metadata application format, and its identifier after 0xffff; the
// metadata format, its identifier after 0xff, and the service id.
template <class R>
void describe_application_format(const R* x, Obj& o) {
    // Four hex digits show the full 16 bits, so the value 0xffff that brings in the identifier is
    // easy to see in the output.
    o.hex("metadata_application_format", x->i_metadata_application_format, 4);
    // Only 0xffff says that a 32-bit identifier stands in for the format. For any other value the
    // identifier is left out, whatever the record holds in that member.
    if (x->i_metadata_application_format == 0xffff)
        o.hex("metadata_application_format_identifier", x->i_metadata_application_format_identifier, 8)
            .note(fourcc(x->i_metadata_application_format_identifier));
}
// This is kept apart from describe_application_format because content_labeling shows the
// application format alone, while metadata_pointer and metadata call both, application format
// first.
template <class R>
void describe_metadata_format(const R* x, Obj& o) {
    o.hex("metadata_format", x->i_metadata_format, 2);
    // The same escape as for the application format, but one byte wide: 0xff brings in the
    // identifier. The service id below doesn't depend on it and is shown either way.
    if (x->i_metadata_format == 0xff)
        o.hex("metadata_format_identifier", x->i_metadata_format_identifier, 8).note(fourcc(x->i_metadata_format_identifier));
    o.u("metadata_service_id", x->i_metadata_service_id);
}

// The profile and constraint flags of the AVC video and MVC operation point
// descriptors.
template <class D, class R>
void avc_profile_fields(D& d, R* x) {
    // The note is a lambda, so the name is looked up when d calls it and from the value x holds at
    // that moment. The one-way entries, which write to an Obj, pass finished strings to note()
    // instead.
    d.u("profile_idc", x->i_profile_idc, 8).note([x] { return avc_profile_name(x->i_profile_idc); })
        .flag("constraint_set0_flag", x->b_constraint_set0)
        .flag("constraint_set1_flag", x->b_constraint_set1)
        .flag("constraint_set2_flag", x->b_constraint_set2)
        .flag("constraint_set3_flag", x->b_constraint_set3)
        .flag("constraint_set4_flag", x->b_constraint_set4)
        .flag("constraint_set5_flag", x->b_constraint_set5)
        .u("avc_compatible_flags", x->i_avc_compatible_flags, 2);
}
// The one-way counterpart of avc_profile_fields, built like describe_picture_timing. The MVC
// operation point entry uses it because it has an Obj and no d; the AVC video entry calls
// avc_profile_fields directly.
template <class R>
void describe_avc_profile(const R* x, Obj& o) {
    StreamSystem none;
    Writer w(o, 0, none);
    avc_profile_fields(w, x);
}

TABRIX_DESCRIPTOR_FIELDS(vstream, 0x02, kAnyCtx, "video_stream", tabrix_DecodeVStreamDr, tabrix_GenVStreamDr, flat) {
    d.flag("multiple_frame_rate", x->b_multiple_frame_rate)
        .u("frame_rate_code", x->i_frame_rate_code, 4)
        .flag("mpeg2", x->b_mpeg2)
        .flag("constrained_parameter", x->b_constrained_parameter)
        .flag("still_picture", x->b_still_picture);
    // The three fields below exist only when the mpeg2 flag is set, so that flag must be handled
    // first. With it clear, the descriptor ends after still_picture.
    if (x->b_mpeg2) {
        // In the field lists, hex() takes the number of digits to show and then the width in bits,
        // here 2 digits for 8 bits. The hex() of an Obj, used in the one-way entries, takes only
        // the digits.
        d.hex("profile_and_level_indication", x->i_profile_level_indication, 2, 8)
            .u("chroma_format", x->i_chroma_format, 2)
            .flag("frame_rate_extension", x->b_frame_rate_extension);
    }
}

TABRIX_DESCRIPTOR_FIELDS(astream, 0x03, kAnyCtx, "audio_stream", tabrix_DecodeAStreamDr, tabrix_GenAStreamDr, flat) {
    d.flag("free_format", x->b_free_format)
        .u("id", x->i_id, 1)
        .u("layer", x->i_layer, 2)
        .flag("variable_rate_audio_indicator", x->b_variable_rate_audio_indicator);
}

TABRIX_DESCRIPTOR_FIELDS(hierarchy, 0x04, kAnyCtx, "hierarchy", tabrix_DecodeHierarchyDr, tabrix_GenHierarchyDr, flat) {
    d.u("hierarchy_type", x->i_h_type, 4)
        .u("hierarchy_layer_index", x->i_h_layer_index, 6)
        .u("hierarchy_embedded_layer_index", x->i_h_embedded_layer, 6)
        .u("hierarchy_channel", x->i_h_channel, 6);
}

TABRIX_DESCRIPTOR_FIELDS(registration, 0x05, kAnyCtx, "registration", tabrix_DecodeRegistrationDr,
                         tabrix_GenRegistrationDr, flat) {
    // The identifier is given as 8 hex digits, which is exact for its 32 bits, and the note adds
    // its reading as four characters. The number carries the value; the note is only an aid to the
    // reader.
    d.hex("format_identifier", x->i_format_identifier, 8, 32).note([x] { return fourcc(x->i_format_identifier); });
    // The array and its length member go in together, so that one line serves both directions. The
    // bytes are not interpreted, since their meaning depends on the format identifier.
    d.bytes_in("additional_identification_info", x->i_additional_info, x->i_additional_length);
}

TABRIX_DESCRIPTOR_FIELDS(ds_alignment, 0x06, kAnyCtx, "data_stream_alignment", tabrix_DecodeDSAlignmentDr,
                         tabrix_GenDSAlignmentDr, flat) {
    d.u("alignment_type", x->i_alignment_type, 8);
}

TABRIX_DESCRIPTOR_FIELDS(target_bg_grid, 0x07, kAnyCtx, "target_background_grid", tabrix_DecodeTargetBgGridDr,
                         tabrix_GenTargetBgGridDr, flat) {
    // The widths add up to 14 + 14 + 4 = 32 bits. Each size can therefore be at most 16383, and
    // changing one width would move the fields behind it.
    d.u("horizontal_size", x->i_horizontal_size, 14)
        .u("vertical_size", x->i_vertical_size, 14)
        .u("aspect_ratio_information", x->i_aspect_ratio_info, 4);
}

TABRIX_DESCRIPTOR_FIELDS(vwindow, 0x08, kAnyCtx, "video_window", tabrix_DecodeVWindowDr, tabrix_GenVWindowDr, flat) {
    d.u("horizontal_offset", x->i_horizontal_offset, 14)
        .u("vertical_offset", x->i_vertical_offset, 14)
        .u("window_priority", x->i_window_priority, 4);
}

TABRIX_DESCRIPTOR_FIELDS(ca, 0x09, kAnyCtx, "CA", tabrix_DecodeCADr, tabrix_GenCADr, flat) {
    // The PID goes through pid() and not u(), unlike the plain numbers, so it is treated as a PID
    // and not just as a 13-bit count.
    d.hex("ca_system_id", x->i_ca_system_id, 4, 16).pid("ca_pid", x->i_ca_pid);
    d.bytes_in("private_data", x->i_private_data, x->i_private_length);
}

TABRIX_DESCRIPTOR_FIELDS(iso639, 0x0a, kAnyCtx, "ISO_639_language", tabrix_DecodeISO639Dr, tabrix_GenISO639Dr, flat) {
    // The lambda handles one language: e is the element being described and c points to its entry
    // in the code array. Both parameters are auto, so one body fits the types used in either
    // direction.
    d.items_in("languages", x->code, x->i_code_count, [](auto& e, auto* c) {
        e.code3_field("iso_639_language_code", c->i_iso_639_code).u("audio_type", c->i_audio_type, 8);
    });
}

TABRIX_DESCRIPTOR_FIELDS(system_clock, 0x0b, kAnyCtx, "system_clock", tabrix_DecodeSystemClockDr,
                         tabrix_GenSystemClockDr, flat) {
    // Integer and exponent are kept as two raw numbers, 6 and 3 bits wide. They are not combined
    // into one accuracy value, so what is shown can be turned back into the same fields.
    d.flag("external_clock_reference_indicator", x->b_external_clock_ref)
        .u("clock_accuracy_integer", x->i_clock_accuracy_integer, 6)
        .u("clock_accuracy_exponent", x->i_clock_accuracy_exponent, 3);
}

TABRIX_DESCRIPTOR_FIELDS(mx_buff_utilization, 0x0c, kAnyCtx, "multiplex_buffer_utilization",
                         tabrix_DecodeMxBuffUtilizationDr, tabrix_GenMxBuffUtilizationDr, flat) {
    // The flag does not gate the field after it: multiplex_delay_variation is handled whether
    // mdv_valid is set or not, so a reader of the output must check the flag before using the
    // number.
    d.flag("mdv_valid", x->b_mdv_valid)
        .u("multiplex_delay_variation", x->i_mx_delay_variation, 15)
        .u("multiplex_strategy", x->i_mx_strategy, 3);
}

TABRIX_DESCRIPTOR_FIELDS(copyright, 0x0d, kAnyCtx, "copyright", tabrix_DecodeCopyrightDr, tabrix_GenCopyrightDr, flat) {
    d.hex("copyright_identifier", x->i_copyright_identifier, 8, 32).note([x] { return fourcc(x->i_copyright_identifier); });
    d.bytes_in("additional_copyright_info", x->i_additional_info, x->i_additional_length);
}

// A rate in units of 50 bytes per second, in bit/s.
std::string bits_per_second(uint32_t units) { return std::to_string(uint64_t(units) * 400) + " bit/s"; }

TABRIX_DESCRIPTOR_FIELDS(max_bitrate, 0x0e, kAnyCtx, "maximum_bitrate", tabrix_DecodeMaxBitrateDr,
                         tabrix_GenMaxBitrateDr, flat) {
    // The field counts units of 50 bytes per second, which is 400 bit/s: 25000 is noted as
    // "10000000 bit/s". The number itself stays in the units of the descriptor and only the note
    // is converted.
    d.u("maximum_bitrate", x->i_max_bitrate, 22).note([x] { return bits_per_second(x->i_max_bitrate); });
}

TABRIX_DESCRIPTOR_FIELDS(private_data, 0x0f, kAnyCtx, "private_data_indicator", tabrix_DecodePrivateDataDr,
                         tabrix_GenPrivateDataDr, flat) {
    d.hex("private_data_indicator", x->i_private_data, 8, 32).note([x] { return fourcc(x->i_private_data); });
}

TABRIX_DESCRIPTOR_FIELDS(smoothing_buffer, 0x10, kAnyCtx, "smoothing_buffer", tabrix_DecodeSmoothingBufferDr,
                         tabrix_GenSmoothingBufferDr, flat) {
    // The leak rate uses the same 400 bit/s unit as maximum_bitrate and so shares its note. The
    // size below is no rate and is left as a bare number.
    d.u("sb_leak_rate", x->i_sb_leak_rate, 22).note([x] { return bits_per_second(x->i_sb_leak_rate); });
    d.u("sb_size", x->i_sb_size, 22);
}

TABRIX_DESCRIPTOR_FIELDS(std_dr, 0x11, kAnyCtx, "STD", tabrix_DecodeSTDDr, tabrix_GenSTDDr, flat) {
    d.flag("leak_valid", x->b_leak_valid);
}

TABRIX_DESCRIPTOR_FIELDS(ibp, 0x12, kAnyCtx, "IBP", tabrix_DecodeIBPDr, tabrix_GenIBPDr, flat) {
    d.flag("closed_gop", x->b_closed_gop).flag("identical_gop", x->b_identical_gop).u("max_gop_length", x->i_max_gop_length, 14);
}

// The private bytes are reached through a pointer and a separate length, not through an array
// inside the record, which is why this entry and the next are marked pointers. The nullptr stands
// where other entries name their tabrix_Gen function, so these two name a decoder only.
TABRIX_DESCRIPTOR(carousel_id, 0x13, kAnyCtx, "carousel_identifier", tabrix_DecodeCarouselIdDr, nullptr, pointers) {
    o.hex("carousel_id", x->i_carousel_id, 8).bytes("private_data", x->p_private_data, x->i_private_data_len);
}

TABRIX_DESCRIPTOR(association_tag, 0x14, kAnyCtx, "association_tag", tabrix_DecodeAssociationTagDr, nullptr, pointers) {
    // Tag and use are both 16-bit values, shown with 4 hex digits. The selector and the private
    // data are two separate runs of bytes, each with its own pointer and length, so neither length
    // may be used for the other.
    o.hex("association_tag", x->i_tag, 4)
        .hex("use", x->i_use, 4)
        .bytes("selector", x->p_selector, x->i_selector_len)
        .bytes("private_data", x->p_private_data, x->i_private_data_len);
}

// These five tags are entered by name alone. They name no decode function and list no fields, so
// there is nothing here to show beyond the name. The list has no line for 0x16.
TABRIX_DESCRIPTOR_NAME(0x15, kAnyCtx, "deferred_association_tags");
TABRIX_DESCRIPTOR_NAME(0x17, kAnyCtx, "NPT_reference");
TABRIX_DESCRIPTOR_NAME(0x18, kAnyCtx, "NPT_endpoint");
TABRIX_DESCRIPTOR_NAME(0x19, kAnyCtx, "stream_mode");
TABRIX_DESCRIPTOR_NAME(0x1a, kAnyCtx, "stream_event");

TABRIX_DESCRIPTOR_FIELDS(mpeg4_video, 0x1b, kAnyCtx, "MPEG-4_video", tabrix_DecodeMPEG4VideoDr, tabrix_GenMPEG4VideoDr,
                         flat) {
    d.hex("mpeg4_visual_profile_and_level", x->i_mpeg4_visual_profile_and_level, 2, 8);
}

TABRIX_DESCRIPTOR_FIELDS(mpeg4_audio, 0x1c, kAnyCtx, "MPEG-4_audio", tabrix_DecodeMPEG4AudioDr, tabrix_GenMPEG4AudioDr,
                         flat) {
    d.hex("mpeg4_audio_profile_and_level", x->i_mpeg4_audio_profile_and_level, 2, 8);
}

TABRIX_DESCRIPTOR_FIELDS(iod, 0x1d, kAnyCtx, "IOD", tabrix_DecodeIODDr, tabrix_GenIODDr, zero_filled) {
    // The label's scope is explained for two values only, 0x10 and 0x11. For the rest the lambda
    // returns an empty string, and the hex value has to speak for itself.
    d.hex("scope_of_iod_label", x->i_scope_of_iod_label, 2, 8).note([x] {
        const unsigned scope = x->i_scope_of_iod_label;
        return scope == 0x10 ? "unique in the program" : scope == 0x11 ? "unique in the transport stream" : "";
    });
    // The initial object descriptor is carried as bytes with its length. It has a structure of its
    // own, which this entry doesn't open up.
    d.u("iod_label", x->i_iod_label, 8)
        .bytes_in("initial_object_descriptor", x->i_initial_object_descriptor, x->i_initial_object_descriptor_length);
}
TABRIX_DESCRIPTOR_FIELDS(sl, 0x1e, kAnyCtx, "SL", tabrix_DecodeSLDr, tabrix_GenSLDr, zero_filled) {
    d.u("es_id", x->i_es_id, 16);
}
TABRIX_DESCRIPTOR_FIELDS(fmc, 0x1f, kAnyCtx, "FMC", tabrix_DecodeFMCDr, tabrix_GenFMCDr, flat) {
    // One entry is 16 + 8 = 24 bits, so three entries take nine bytes. The count comes from
    // i_entry_count, and e and c have the same roles as in the ISO 639 entry.
    d.items_in("entries", x->entry, x->i_entry_count, [](auto& e, auto* c) {
        e.u("es_id", c->i_es_id, 16).u("flexmux_channel", c->i_flexmux_channel, 8);
    });
}
TABRIX_DESCRIPTOR_FIELDS(external_es_id, 0x20, kAnyCtx, "external_ES_ID", tabrix_DecodeExternalESIDDr,
                         tabrix_GenExternalESIDDr, zero_filled) {
    d.u("external_es_id", x->i_external_es_id, 16);
}
TABRIX_DESCRIPTOR_FIELDS(muxcode, 0x21, kAnyCtx, "MuxCode", tabrix_DecodeMuxCodeDr, tabrix_GenMuxCodeDr, flat) {
    // The table stays in one piece as raw bytes, so its inner entries are neither checked nor
    // named. The FmxBufferSize entry below does the same with its buffer descriptors.
    d.bytes_in("mux_code_table_entries", x->i_mux_code_table_entry, x->i_length);
}
TABRIX_DESCRIPTOR_FIELDS(fmx_buffer_size, 0x22, kAnyCtx, "FmxBufferSize", tabrix_DecodeFmxBufferSizeDr,
                         tabrix_GenFmxBufferSizeDr, flat) {
    d.bytes_in("flexmux_buffer_descriptors", x->i_flexmux_buffer_descriptors, x->i_length);
}
TABRIX_DESCRIPTOR_FIELDS(multiplex_buffer, 0x23, kAnyCtx, "multiplexBuffer", tabrix_DecodeMultiplexBufferDr,
                         tabrix_GenMultiplexBufferDr, zero_filled) {
    // The lambda captures nothing because the unit is the same for every value; note() still gets
    // a callable here, as it does in the other field lists.
    d.u("mb_buffer_size", x->i_mb_buffer_size, 24).note([] { return "bytes"; });
    // At 24 bits this is the widest rate given to bits_per_second. The largest value, 16777215,
    // makes 6710886000 bit/s, which is more than 32 bits can hold, so the helper's widening to 64
    // bits before the multiplication is needed here.
    d.u("tb_leak_rate", x->i_tb_leak_rate, 24).note([x] { return bits_per_second(x->i_tb_leak_rate); });
}
TABRIX_DESCRIPTOR(content_labeling, 0x24, kAnyCtx, "content_labeling", tabrix_DecodeContentLabelingDr,
                  tabrix_GenContentLabelingDr, zero_filled) {
    // A one-way entry: it writes to the Obj o, so the conditions below only decide which keys
    // appear, and the order of the calls is the order of the output.
    describe_application_format(x, o);
    o.flag("content_reference_id_record_flag", x->b_content_reference_id_record)
        .u("content_time_base_indicator", x->i_content_time_base_indicator)
        .note(meaning(x->i_content_time_base_indicator, {"no content time base", "STC", "NPT"}));
    // The record is shown only when its flag is set, so a missing key means that the flag was
    // clear, not that the record was empty.
    if (x->b_content_reference_id_record)
        o.bytes("content_reference_id_record", x->i_content_reference_id_record,
                entries(x->i_content_reference_id_record_length, x->i_content_reference_id_record));
    // The indicator selects what follows. With 1 or 2 the two time base values appear, 2 adds
    // content_id, and 3 to 7 give a run of association bytes instead. With 0 none of these keys is
    // written.
    const unsigned indicator = x->i_content_time_base_indicator;
    if (indicator == 1 || indicator == 2)
        o.u("content_time_base_value", x->i_content_time_base_value).u("metadata_time_base_value", x->i_metadata_time_base_value);
    if (indicator == 2) o.u("content_id", x->i_content_id);
    if (indicator >= 3 && indicator <= 7)
        o.bytes("time_base_association_data", x->i_time_base_association_data,
                entries(x->i_time_base_association_data_length, x->i_time_base_association_data));
    // The private data comes last and has no condition, so it is passed on for every indicator
    // value, also when its length is zero.
    o.bytes("private_data", x->i_private_data, entries(x->i_private_data_length, x->i_private_data));
}
TABRIX_DESCRIPTOR(metadata_pointer, 0x25, kAnyCtx, "metadata_pointer", tabrix_DecodeMetadataPointerDr,
                  tabrix_GenMetadataPointerDr, zero_filled) {
    // The two helpers must run in this order, as the application format comes before the metadata
    // format in the descriptor and the output follows it.
    describe_application_format(x, o);
    describe_metadata_format(x, o);
    o.flag("metadata_locator_record_flag", x->b_metadata_locator_record)
        .u("mpeg_carriage_flags", x->i_mpeg_carriage_flags)
        .note(meaning(x->i_mpeg_carriage_flags, {"this transport stream", "another transport stream", "a program stream",
                                              "private"}));
    if (x->b_metadata_locator_record)
        o.bytes("metadata_locator_record", x->i_metadata_locator_record,
                entries(x->i_metadata_locator_record_length, x->i_metadata_locator_record));
    // The carriage flags decide how the programme is located. With 0 or 2 only program_number is
    // shown, with 1 also the location and id of the other transport stream, and with 3, the
    // private case, none of them.
    if (x->i_mpeg_carriage_flags <= 2) o.u("program_number", x->i_program_number);
    if (x->i_mpeg_carriage_flags == 1)
        o.u("transport_stream_location", x->i_transport_stream_location).u("transport_stream_id", x->i_transport_stream_id);
    o.bytes("private_data", x->i_private_data, entries(x->i_private_data_length, x->i_private_data));
}
TABRIX_DESCRIPTOR(metadata, 0x26, kAnyCtx, "metadata", tabrix_DecodeMetadataDr, tabrix_GenMetadataDr, zero_filled) {
    describe_application_format(x, o);
    describe_metadata_format(x, o);
    // The flags are read once here and then decide which key, if any, the configuration gets. The
    // tests below exclude each other, so at most one of those keys is written; 0 and 2 write none.
    const unsigned flags = x->i_decoder_config_flags;
    o.u("decoder_config_flags", flags).flag("dsm_cc_flag", x->b_dsm_cc);
    // This record depends on the DSM-CC flag alone and not on decoder_config_flags, so it can
    // appear together with any of the configuration keys below.
    if (x->b_dsm_cc)
        o.bytes("service_identification_record", x->i_service_identification_record,
                entries(x->i_service_identification_length, x->i_service_identification_record));
    // One buffer and one length serve three meanings: the configuration itself for 1, the record
    // identifying it for 3, and reserved bytes for 5 and 6. Only the key tells them apart, so the
    // bytes must not be shown without looking at the flags.
    const size_t n = entries(x->i_decoder_config_length, x->i_decoder_config);
    if (flags == 1) o.bytes("decoder_config", x->i_decoder_config, n);
    if (flags == 3) o.bytes("dec_config_identification_record", x->i_decoder_config, n);
    // This case has a member of its own, a service id, and does not touch the shared buffer.
    if (flags == 4) o.u("decoder_config_metadata_service_id", x->i_decoder_config_metadata_service_id);
    if (flags == 5 || flags == 6) o.bytes("reserved_data", x->i_decoder_config, n);
    o.bytes("private_data", x->i_private_data, entries(x->i_private_data_length, x->i_private_data));
}
TABRIX_DESCRIPTOR_FIELDS(metadata_std, 0x27, kAnyCtx, "metadata_STD", tabrix_DecodeMetadataSTDDr, tabrix_GenMetadataSTDDr,
                         zero_filled) {
    // Both leak rates of this entry use the 400 bit/s unit, while the buffer size between them
    // counts units of 1024 bytes, so the three notes can't share one helper.
    d.u("metadata_input_leak_rate", x->i_metadata_input_leak_rate, 22)
        .note([x] { return bits_per_second(x->i_metadata_input_leak_rate); });
    // A size of 100 is noted as "102400 bytes". The largest 22-bit value gives 4294966272, which a
    // signed 32-bit integer can't hold, so the value is widened before it is multiplied.
    d.u("metadata_buffer_size", x->i_metadata_buffer_size, 22)
        .note([x] { return std::to_string(uint64_t(x->i_metadata_buffer_size) * 1024) + " bytes"; });
    d.u("metadata_output_leak_rate", x->i_metadata_output_leak_rate, 22)
        .note([x] { return bits_per_second(x->i_metadata_output_leak_rate); });
}
TABRIX_DESCRIPTOR_FIELDS(avc_video, 0x28, kAnyCtx, "AVC_video", tabrix_DecodeAVCVideoDr, tabrix_GenAVCVideoDr, zero_filled) {
    // The shared fields fill the first two bytes, 8 bits of profile_idc and then six flags and 2
    // bits of compatible flags. The level is the third byte, so this call has to stay ahead of it.
    avc_profile_fields(d, x);
    d.u("level_idc", x->i_level_idc, 8).note([x] { return avc_level(x->i_level_idc); })
        .flag("avc_still_present", x->b_avc_still_present)
        .flag("avc_24_hour_picture_flag", x->b_avc_24_hour_picture)
        .flag("frame_packing_sei_not_present_flag", x->b_frame_packing_sei_not_present);
}
TABRIX_DESCRIPTOR_FIELDS(ipmp, 0x29, kAnyCtx, "IPMP", tabrix_DecodeIPMPDr, tabrix_GenIPMPDr, flat) {
    d.bytes_in("data", x->i_data, x->i_length);  // the fields of ISO/IEC 13818-11
}
TABRIX_DESCRIPTOR_FIELDS(avc_timing_hrd, 0x2a, kAnyCtx, "AVC_timing_and_HRD", tabrix_DecodeAVCTimingHRDDr,
                         tabrix_GenAVCTimingHRDDr, zero_filled) {
    d.flag("hrd_management_valid_flag", x->b_hrd_management_valid)
        .flag("picture_and_timing_info_present", x->b_picture_and_timing_info_present);
    // The timing fields sit between the two groups of flags, so they can't be moved to the end.
    // When the flag is clear, the three flags below follow directly.
    if (x->b_picture_and_timing_info_present) picture_timing_fields(d, x);
    d.flag("fixed_frame_rate_flag", x->b_fixed_frame_rate)
        .flag("temporal_poc_flag", x->b_temporal_poc)
        .flag("picture_to_display_conversion_flag", x->b_picture_to_display_conversion);
}
TABRIX_DESCRIPTOR_FIELDS(mpeg2_aac_audio, 0x2b, kAnyCtx, "MPEG-2_AAC_audio", tabrix_DecodeMPEG2AACAudioDr,
                         tabrix_GenMPEG2AACAudioDr, zero_filled) {
    // Each note belongs to the field just before it in the chain. A field inserted between a value
    // and its note would take the note over.
    d.u("mpeg2_aac_profile", x->i_mpeg2_aac_profile, 8)
        .note([x] { return meaning(x->i_mpeg2_aac_profile, {"Main", "LC", "SSR"}); })
        .u("mpeg2_aac_channel_configuration", x->i_mpeg2_aac_channel_configuration, 8)
        .hex("mpeg2_aac_additional_information", x->i_mpeg2_aac_additional_information, 2, 8)
        .note([x] {
            return meaning(x->i_mpeg2_aac_additional_information, {"AAC data", "AAC data with bandwidth extension"});
        });
}
TABRIX_DESCRIPTOR_FIELDS(flexmux_timing, 0x2c, kAnyCtx, "FlexMuxTiming", tabrix_DecodeFlexMuxTimingDr,
                         tabrix_GenFlexMuxTimingDr, zero_filled) {
    // The widths make 16 + 32 + 8 + 8 = 64 bits. The two length fields are shown as plain numbers
    // and control nothing in this entry.
    d.u("fcr_es_id", x->i_fcr_es_id, 16)
        .u("fcr_resolution", x->i_fcr_resolution, 32)
        .u("fcr_length", x->i_fcr_length, 8)
        .u("fmx_rate_length", x->i_fmx_rate_length, 8);
}
TABRIX_DESCRIPTOR_FIELDS(mpeg4_text, 0x2d, kAnyCtx, "MPEG-4_text", tabrix_DecodeMPEG4TextDr, tabrix_GenMPEG4TextDr, flat) {
    d.bytes_in("text_config", x->i_text_config, x->i_length);
}
TABRIX_DESCRIPTOR(mpeg4_audio_extension, 0x2e, kAnyCtx, "MPEG-4_audio_extension", tabrix_DecodeMPEG4AudioExtensionDr,
                  tabrix_GenMPEG4AudioExtensionDr, zero_filled) {
    o.flag("asc_flag", x->b_asc);
    Arr levels = o.arr("audio_profile_level_indication");
    // The levels are added one at a time, so each becomes an element of its own with 2 hex digits
    // instead of part of one long byte string. With no loops the array was still opened, so the
    // key doesn't depend on the count.
    for (size_t i = 0; i < entries(x->i_num_of_loops, x->i_audio_profile_level_indication); ++i)
        levels.hex(x->i_audio_profile_level_indication[i], 2);
    // The configuration and its size count only when asc_flag is set; otherwise the size member is
    // not looked at.
    if (x->b_asc)
        o.bytes("audio_specific_config", x->i_audio_specific_config, entries(x->i_asc_size, x->i_audio_specific_config));
}
TABRIX_DESCRIPTOR_FIELDS(auxiliary_video_stream, 0x2f, kAnyCtx, "auxiliary_video_stream",
                         tabrix_DecodeAuxiliaryVideoStreamDr, tabrix_GenAuxiliaryVideoStreamDr, zero_filled) {
    d.hex("aux_video_codedstreamtype", x->i_aux_video_codedstreamtype, 2, 8)
        .bytes_in("si_rbsp", x->i_si_rbsp, x->i_si_rbsp_length);
}
TABRIX_DESCRIPTOR_FIELDS(svc_extension, 0x30, kAnyCtx, "SVC_extension", tabrix_DecodeSVCExtensionDr,
                         tabrix_GenSVCExtensionDr, zero_filled) {
    // The frame rate is stored as frames per 256 seconds, so 6400 stands for 25 frames per second.
    // The number is left in that unit and the note says so; the two bit rates are in kbit/s and
    // are not converted either.
    d.u("width", x->i_width, 16)
        .u("height", x->i_height, 16)
        .u("frame_rate", x->i_frame_rate, 16).note([] { return "frames per 256 seconds"; })
        .u("average_bitrate", x->i_average_bitrate, 16).note([] { return "kbit/s"; })
        .u("maximum_bitrate", x->i_maximum_bitrate, 16).note([] { return "kbit/s"; })
        .u("dependency_id", x->i_dependency_id, 3)
        .u("quality_id_start", x->i_quality_id_start, 4)
        .u("quality_id_end", x->i_quality_id_end, 4)
        .u("temporal_id_start", x->i_temporal_id_start, 3)
        .u("temporal_id_end", x->i_temporal_id_end, 3)
        .flag("no_sei_nal_unit_present", x->b_no_sei_nal_unit_present);
}
TABRIX_DESCRIPTOR_FIELDS(mvc_extension, 0x31, kAnyCtx, "MVC_extension", tabrix_DecodeMVCExtensionDr,
                         tabrix_GenMVCExtensionDr, zero_filled) {
    // These rates are in kbit/s as in the SVC entry, not in the 400 bit/s units of the older
    // descriptors, so bits_per_second would be wrong for them.
    d.u("average_bit_rate", x->i_average_bit_rate, 16).note([] { return "kbit/s"; })
        .u("maximum_bitrate", x->i_maximum_bitrate, 16).note([] { return "kbit/s"; })
        .flag("view_association_not_present", x->b_view_association_not_present)
        .flag("base_view_is_left_eyeview", x->b_base_view_is_left_eyeview)
        .u("view_order_index_min", x->i_view_order_index_min, 10)
        .u("view_order_index_max", x->i_view_order_index_max, 10)
        .u("temporal_id_start", x->i_temporal_id_start, 3)
        .u("temporal_id_end", x->i_temporal_id_end, 3)
        .flag("no_sei_nal_unit_present", x->b_no_sei_nal_unit_present)
        .flag("no_prefix_nal_unit_present", x->b_no_prefix_nal_unit_present);
}
TABRIX_DESCRIPTOR(j2k_video, 0x32, kAnyCtx, "J2K_video", tabrix_DecodeJ2KVideoDr, tabrix_GenJ2KVideoDr, zero_filled) {
    // The capability flag comes first because it chooses between two layouts: the extended one
    // with stripe, block and mdm parts, and the plain one with a single colour specification.
    o.flag("extended_capability_flag", x->b_extended_capability)
        .hex("profile_and_level", x->i_profile_and_level, 4)
        .u("horizontal_size", x->i_horizontal_size)
        .u("vertical_size", x->i_vertical_size)
        .u("max_bit_rate", x->i_max_bit_rate)
        .u("max_buffer_size", x->i_max_buffer_size)
        .u("den_frame_rate", x->i_den_frame_rate)
        .u("num_frame_rate", x->i_num_frame_rate);
    // The three flags take the place that color_specification has in the plain layout, so only one
    // of the two forms is ever shown.
    if (x->b_extended_capability)
        o.flag("stripe_flag", x->b_stripe).flag("block_flag", x->b_block).flag("mdm_flag", x->b_mdm);
    else
        o.u("color_specification", x->i_color_specification);
    o.flag("still_mode", x->b_still_mode).flag("interlaced_video", x->b_interlaced_video);
    // The same flag is tested a second time because still_mode and interlaced_video, common to
    // both layouts, stand between the two extended parts. Joining the tests would change the order
    // of the output.
    if (x->b_extended_capability) {
        o.u("colour_primaries", x->i_colour_primaries)
            .u("transfer_characteristics", x->i_transfer_characteristics)
            .u("matrix_coefficients", x->i_matrix_coefficients)
            .flag("video_full_range_flag", x->b_video_full_range);
        // The three optional groups don't depend on each other, so a record with stripe and mdm
        // set but block clear shows the first and the last. They are looked at only in the
        // extended layout; in the plain one the flags are ignored.
        if (x->b_stripe) o.u("strp_max_idx", x->i_strp_max_idx).u("strp_height", x->i_strp_height);
        if (x->b_block)
            o.u("full_horizontal_size", x->i_full_horizontal_size)
                .u("full_vertical_size", x->i_full_vertical_size)
                .u("blk_width", x->i_blk_width)
                .u("blk_height", x->i_blk_height)
                .u("max_blk_idx_h", x->i_max_blk_idx_h)
                .u("max_blk_idx_v", x->i_max_blk_idx_v)
                .u("blk_idx_h", x->i_blk_idx_h)
                .u("blk_idx_v", x->i_blk_idx_v);
        // The twelve numbers are written just as stored, with no unit or scaling noted. They
        // belong together and appear either all or not at all.
        if (x->b_mdm)
            o.u("x_c0", x->i_x_c0).u("y_c0", x->i_y_c0).u("x_c1", x->i_x_c1).u("y_c1", x->i_y_c1)
                .u("x_c2", x->i_x_c2).u("y_c2", x->i_y_c2).u("x_wp", x->i_x_wp).u("y_wp", x->i_y_wp)
                .u("l_max", x->i_l_max).u("l_min", x->i_l_min).u("max_cll", x->i_max_cll).u("max_fall", x->i_max_fall);
    }
    o.bytes("private_data", x->i_private_data, entries(x->i_private_data_length, x->i_private_data));
}
TABRIX_DESCRIPTOR(mvc_operation_point, 0x33, kAnyCtx, "MVC_operation_point", tabrix_DecodeMVCOperationPointDr,
                  tabrix_GenMVCOperationPointDr, zero_filled) {
    // Profile and constraint flags apply to the whole descriptor and come once, ahead of the
    // levels.
    describe_avc_profile(x, o);
    Arr levels = o.arr("levels");
    // The record is flat: a level doesn't hold its operation points but a first index and a count
    // into one table shared by all levels, and a point refers to the elementary stream references
    // in the same way. The three nested loops turn these ranges back into a tree.
    for (size_t i = 0; i < entries(x->i_level_count, x->level); ++i) {
        const tabrix_mvc_level_t& l = x->level[i];
        Obj level = levels.obj();
        // The level name is made at once, as the Obj takes a finished string and not a lambda. For
        // example, 40 is noted as "level 4.0".
        level.u("level_idc", l.i_level_idc).note(avc_level(l.i_level_idc));
        Arr points = level.arr("operation_points");
        // With i_first_point 3 and a count of 2, j takes the values 3 and 4. The cast makes the
        // sum in size_t, and the second condition stops at the end of the table even if first
        // index and count reach beyond it.
        for (size_t j = l.i_first_point; j < size_t(l.i_first_point) + l.i_operation_points_count && j < std::size(x->operation_point); ++j) {
            const tabrix_mvc_op_point_t& p = x->operation_point[j];
            Obj point = points.obj();
            point.u("applicable_temporal_id", p.i_applicable_temporal_id).u("num_target_output_views", p.i_num_target_output_views);
            Arr es = point.arr("es_reference");
            // The same range walk one level down, over the shared stream references. A point with
            // i_es_count 0 still gets its es_reference array, with nothing added to it.
            for (size_t k = p.i_first_es; k < size_t(p.i_first_es) + p.i_es_count && k < std::size(x->i_es_reference); ++k)
                es.u(x->i_es_reference[k]);
        }
    }
}
TABRIX_DESCRIPTOR_FIELDS(mpeg2_stereoscopic_video_format, 0x34, kAnyCtx, "MPEG2_stereoscopic_video_format",
                         tabrix_DecodeMPEG2StereoscopicVideoFormatDr, tabrix_GenMPEG2StereoscopicVideoFormatDr,
                         zero_filled) {
    d.flag("stereo_video_arrangement_type_present", x->b_stereo_video_arrangement_type_present);
    // Flag and arrangement type share one byte, 1 + 7 bits. When the flag is clear the type is not
    // handled at all, so the member must not be taken as meaningful then.
    if (x->b_stereo_video_arrangement_type_present) d.u("arrangement_type", x->i_arrangement_type, 7);
}
TABRIX_DESCRIPTOR_FIELDS(stereoscopic_program_info, 0x35, kAnyCtx, "stereoscopic_program_info",
                         tabrix_DecodeStereoscopicProgramInfoDr, tabrix_GenStereoscopicProgramInfoDr, zero_filled) {
    // Three bits allow values up to 7, but only 0 to 3 have a meaning listed. The number is shown
    // as well as the note, so a higher value is not lost.
    d.u("stereoscopic_service_type", x->i_stereoscopic_service_type, 3).note([x] {
        return meaning(x->i_stereoscopic_service_type, {"unspecified", "2D-only (monoscopic)",
                                                        "frame-compatible stereoscopic 3D",
                                                        "service-compatible stereoscopic 3D"});
    });
}
TABRIX_DESCRIPTOR_FIELDS(stereoscopic_video_info, 0x36, kAnyCtx, "stereoscopic_video_info",
                         tabrix_DecodeStereoscopicVideoInfoDr, tabrix_GenStereoscopicVideoInfoDr, zero_filled) {
    d.flag("base_video_flag", x->b_base_video);
    // The flag selects one of two layouts: a base video says only whether it is the left view, the
    // other video carries the 2D flag and the two upsampling factors. The members of the branch
    // not taken are left alone.
    if (x->b_base_video) {
        d.flag("leftview_flag", x->b_leftview);
    } else {
        d.flag("usable_as_2d", x->b_usable_as_2d)
            .u("horizontal_upsampling_factor", x->i_horizontal_upsampling_factor, 4)
            .u("vertical_upsampling_factor", x->i_vertical_upsampling_factor, 4);
    }
}
TABRIX_DESCRIPTOR_FIELDS(transport_profile, 0x37, kAnyCtx, "transport_profile", tabrix_DecodeTransportProfileDr,
                         tabrix_GenTransportProfileDr, zero_filled) {
    // The empty first entry keeps the list in step with the values, so 1 finds the complete FTI
    // text and 2 "adaptive". The value 0 finds an empty text.
    d.hex("transport_profile", x->i_transport_profile, 2, 8)
        .note([x] { return meaning(x->i_transport_profile, {"", "complete FTI (full transport interface)", "adaptive"}); })
        .bytes_in("private_data", x->i_private_data, x->i_private_data_length);
}
TABRIX_DESCRIPTOR_FIELDS(hevc_video, 0x38, kAnyCtx, "HEVC_video", tabrix_DecodeHEVCVideoDr, tabrix_GenHEVCVideoDr,
                         zero_filled) {
    // The first three fields share a byte, 2 + 1 + 5 bits. Further on, four flags and
    // copied_44bits make 48 bits, and those 44 bits are exactly 11 hex digits, hence the arguments
    // 11 and 44.
    d.u("profile_space", x->i_profile_space, 2)
        .flag("tier_flag", x->b_tier).note([x] { return x->b_tier ? "High tier" : "Main tier"; })
        .u("profile_idc", x->i_profile_idc, 5).note([x] { return hevc_profile_name(x->i_profile_idc); })
        .hex("profile_compatibility_indication", x->i_profile_compatibility_indication, 8, 32)
        .flag("progressive_source_flag", x->b_progressive_source)
        .flag("interlaced_source_flag", x->b_interlaced_source)
        .flag("non_packed_constraint_flag", x->b_non_packed_constraint)
        .flag("frame_only_constraint_flag", x->b_frame_only_constraint)
        .hex("copied_44bits", x->i_copied_44bits, 11, 44)
        .u("level_idc", x->i_level_idc, 8).note([x] { return hevc_level(x->i_level_idc); })
        .flag("temporal_layer_subset_flag", x->b_temporal_layer_subset)
        .flag("hevc_still_present_flag", x->b_hevc_still_present)
        .flag("hevc_24hr_picture_present_flag", x->b_hevc_24hr_picture_present)
        .flag("sub_pic_hrd_params_not_present_flag", x->b_sub_pic_hrd_params_not_present)
        .u("hdr_wcg_idc", x->i_hdr_wcg_idc, 2).note([x] {
            // The field has 2 bits, so these four texts cover every value from 0 to 3. The same
            // list is used in describe_layer_properties and describe_lcevc_video and has to be
            // changed there too.
            return meaning(x->i_hdr_wcg_idc, {"SDR", "WCG only", "HDR and WCG", "no indication"});
        });
    // The temporal ids come at the very end and only with temporal_layer_subset_flag, which is
    // handled well before this test, so that its value is known here in both directions.
    if (x->b_temporal_layer_subset)
        d.u("temporal_id_min", x->i_temporal_id_min, 3).u("temporal_id_max", x->i_temporal_id_max, 3);
}
// The descriptors that an extension_descriptor_tag names.
std::string mpeg_extension_name(unsigned tag) {
    // The list below runs from 0 to 0x1b, and its first two places are empty, so 2 is the first
    // tag with a name. A new name at the end needs this upper limit raised with it.
    if (tag < 2 || tag > 0x1b) return {};
    return meaning(tag, {"", "", "ODUpdate", "HEVC_timing_and_HRD", "af_extensions", "HEVC_operation_point",
                      "HEVC_hierarchy_extension", "green_extension", "MPEG-H_3dAudio", "MPEG-H_3dAudio_config",
                      "MPEG-H_3dAudio_scene", "MPEG-H_3dAudio_text_label", "MPEG-H_3dAudio_multi-stream",
                      "MPEG-H_3dAudio_DRC_loudness", "MPEG-H_3dAudio_command", "quality_extension",
                      "virtual_segmentation", "timed_metadata_extension", "HEVC_tile_substreams", "HEVC_subregion",
                      "JXS_video", "VVC_video", "VVC_timing_and_HRD", "EVC_video", "EVC_timing_and_HRD",
                      "LCEVC_video", "LCEVC_linkage", "media_service_kind"});
}

// The extension entry calls this for the HEVC, VVC and EVC timing descriptors alike, tags 0x03,
// 0x16 and 0x18, so a change here shows in all three.
void describe_hevc_timing_hrd(const tabrix_hevc_timing_hrd_t& x, Obj& o) {
    o.flag("hrd_management_valid_flag", x.b_hrd_management_valid)
        .flag("target_schedule_idx_not_present_flag", x.b_target_schedule_idx_not_present);
    // The flag says "not present", so the test is inverted: the index is shown when the flag is
    // clear.
    if (!x.b_target_schedule_idx_not_present) o.u("target_schedule_idx", x.i_target_schedule_idx);
    o.flag("picture_and_timing_info_present_flag", x.b_picture_and_timing_info_present);
    // The helper takes a pointer, hence the address. It adds its keys straight to o, so the timing
    // fields appear beside the flags and not in an object of their own.
    if (x.b_picture_and_timing_info_present) describe_picture_timing(&x, o);
}

void describe_hevc_operation_point(const tabrix_hevc_operation_point_t& x, Obj& o) {
    Arr ptl = o.arr("profile_tier_level_info");
    // Each profile, tier and level block is 12 bytes and is written as one hex string. The layers
    // further down refer to these blocks by index through ptl_ref_idx, so their order in the array
    // must be kept.
    for (size_t i = 0; i < entries(x.i_num_ptl, x.i_profile_tier_level_info); ++i)
        ptl.plain(hex_compact(x.i_profile_tier_level_info[i], 12));
    Arr points = o.arr("operation_points");
    for (size_t i = 0; i < entries(x.i_operation_points_count, x.operation_point); ++i) {
        // As in the MVC operation point entry, a point holds ranges into tables shared by all
        // points: x.es for its streams and x.layer for its layers.
        const tabrix_hevc_op_point_t& p = x.operation_point[i];
        Obj op = points.obj();
        op.u("target_ols", p.i_target_ols);
        Arr es = op.arr("es");
        // With i_first_es 4 and i_es_count 3 this shows streams 4, 5 and 6. The check against the
        // table size ends the walk early if the range runs past the table.
        for (size_t j = p.i_first_es; j < p.i_first_es + p.i_es_count && j < std::size(x.es); ++j)
            es.obj().flag("prepend_dependencies", x.es[j].b_prepend_dependencies).u("es_reference", x.es[j].i_es_reference);
        Arr layers = op.arr("layers");
        // The layers have a first index and a count of their own, so their number can differ from
        // the number of streams listed above.
        for (size_t k = p.i_first_layer; k < p.i_first_layer + p.i_num_es_in_op && k < std::size(x.layer); ++k)
            layers.obj()
                .flag("necessary_layer_flag", x.layer[k].b_necessary_layer)
                .flag("output_layer_flag", x.layer[k].b_output_layer)
                .u("ptl_ref_idx", x.layer[k].i_ptl_ref_idx);
        op.u("constant_frame_rate_info_idc", p.i_constant_frame_rate_info_idc)
            .u("applicable_temporal_id", p.i_applicable_temporal_id);
        // Only the two lowest bits are tested. With 0 there the frame rate indicator is left out;
        // 1, 2 or 3 shows it.
        if (p.i_constant_frame_rate_info_idc & 3) op.u("frame_rate_indicator", p.i_frame_rate_indicator);
        // The two presence flags are not written themselves. A missing bit rate key is the only
        // sign that the flag was clear, so the rate must not be shown as 0 in its place.
        if (p.b_avg_bit_rate_info) op.u("avg_bit_rate", p.i_avg_bit_rate);
        if (p.b_max_bit_rate_info) op.u("max_bit_rate", p.i_max_bit_rate);
    }
}

void describe_hevc_hierarchy_extension(const tabrix_hevc_hierarchy_extension_t& x, Obj& o) {
    o.hex("extension_dimension_bits", x.i_extension_dimension_bits, 4)
        .u("hierarchy_layer_index", x.i_hierarchy_layer_index)
        .u("temporal_id", x.i_temporal_id)
        .u("nuh_layer_id", x.i_nuh_layer_id)
        .flag("tref_present_flag", x.b_tref_present)
        .u("hierarchy_channel", x.i_hierarchy_channel);
    Arr layers = o.arr("hierarchy_ext_embedded_layer_index");
    // The indexes go out as a list in stored order, and the count itself is not shown, since the
    // length of the list gives it.
    for (size_t i = 0; i < entries(x.i_num_embedded_layers, x.i_hierarchy_ext_embedded_layer_index); ++i)
        layers.u(x.i_hierarchy_ext_embedded_layer_index[i]);
}

void describe_green_extension(const tabrix_green_extension_t& x, Obj& o) {
    Arr intervals = o.arr("constant_backlight_voltage_time_interval");
    // The two lists of this descriptor have separate counts and are walked separately; an element
    // of one is not tied to the element at the same place in the other.
    for (size_t i = 0; i < entries(x.i_num_constant_backlight_voltage_time_intervals,
                                   x.i_constant_backlight_voltage_time_interval); ++i)
        intervals.u(x.i_constant_backlight_voltage_time_interval[i]);
    Arr variations = o.arr("max_variation");
    for (size_t i = 0; i < entries(x.i_num_max_variations, x.i_max_variation); ++i) variations.u(x.i_max_variation[i]);
}

void describe_mpegh_3daudio(const tabrix_mpegh_3daudio_t& x, Obj& o) {
    o.hex("mpegh_3da_profile_level_indication", x.i_mpegh_3da_profile_level_indication, 2)
        .flag("interactivity_enabled", x.b_interactivity_enabled)
        .flag("compatible_profile_sets_present", x.b_compatible_profile_sets_present)
        .u("reference_channel_layout", x.i_reference_channel_layout);
    // The set indications are one byte string at the end, behind the channel layout. Without the
    // flag the key is missing and i_num_compatible_sets is not read.
    if (x.b_compatible_profile_sets_present)
        o.bytes("compatible_set_indication", x.i_compatible_set_indication,
                entries(x.i_num_compatible_sets, x.i_compatible_set_indication));
}

void describe_quality_extension(const tabrix_quality_extension_t& x, Obj& o) {
    o.u("field_size_bytes", x.i_field_size_bytes);
    Arr codes = o.arr("metric_codes");
    // Each metric code is a 32-bit value shown like the registration identifiers, 8 hex digits
    // with a four-character note, so a code that reads badly as text is still exact.
    for (size_t i = 0; i < entries(x.i_metric_count, x.i_metric_code); ++i)
        codes.hex(x.i_metric_code[i], 8).note(fourcc(x.i_metric_code[i]));
}

void describe_mpegh_3daudio_multi_stream(const tabrix_mpegh_3daudio_multi_stream_t& x, Obj& o) {
    o.flag("this_is_main_stream", x.b_this_is_main_stream).u("this_stream_id", x.i_this_stream_id);
    // An auxiliary stream says only that it isn't the main one and which id it has. The group list
    // belongs to the main stream, so the function ends here for the others and the keys below are
    // absent.
    if (!x.b_this_is_main_stream) return;
    o.u("num_auxiliary_streams", x.i_num_auxiliary_streams);
    Arr groups = o.arr("mae_groups");
    for (size_t i = 0; i < entries(x.i_num_mae_groups, x.mae_group); ++i) {
        const auto& g = x.mae_group[i];
        Obj e = groups.obj();
        e.u("mae_group_id", g.i_mae_group_id).flag("is_in_main_stream", g.b_is_in_main_stream);
        // For a group carried in the main stream the two keys would say nothing, so they are
        // written only for a group found elsewhere.
        if (!g.b_is_in_main_stream) e.flag("is_in_ts", g.b_is_in_ts).u("auxiliary_stream_id", g.i_auxiliary_stream_id);
    }
}

void describe_virtual_segmentation(const tabrix_virtual_segmentation_t& x, Obj& o) {
    // With no fields present nothing is written, not even an empty partition list, and the output
    // holds only the extension tag that the caller has already written.
    if (!x.b_fields_present) return;
    // The timescale flag is shown here but acted on only after the partitions, because the fields
    // it controls come behind them.
    o.u("num_partitions", x.i_num_partitions).flag("timescale_flag", x.b_timescale_flag);
    Arr parts = o.arr("partitions");
    for (size_t i = 0; i < entries(x.i_num_partitions, x.partition); ++i) {
        const auto& p = x.partition[i];
        Obj e = parts.obj();
        e.flag("explicit_boundary_flag", p.b_explicit_boundary_flag)
            .u("partition_id", p.i_partition_id)
            .u("sap_type_max", p.i_sap_type_max);
        // The boundary PID is shown only when the explicit flag is clear, the reverse of what most
        // presence flags here do.
        if (!p.b_explicit_boundary_flag) e.pid("boundary_pid", p.i_boundary_pid);
    }
    // Without a timescale there are no ticks and no maximum duration. Even with one,
    // maximum_duration has a presence flag of its own, tested last.
    if (!x.b_timescale_flag) return;
    o.u("ticks_per_second", x.i_ticks_per_second)
        .u("maximum_duration_length_minus_1", x.i_maximum_duration_length_minus_1);
    if (x.b_maximum_duration_present) o.u("maximum_duration", x.i_maximum_duration);
}

void describe_hevc_tile_substream(const tabrix_hevc_tile_substream_t& x, Obj& o) {
    o.flag("reference_flag", x.b_reference_flag).u("substream_id", x.i_substream_id);
    // The reference flag selects between two forms. A reference can carry a preamble flag and a
    // pattern, if they are present, and returns before the list is opened; the other form lists
    // the additional substreams. So the additional_substreams key never appears for a reference.
    if (x.b_reference_flag) {
        if (x.b_pattern_present) o.flag("preamble_flag", x.b_preamble_flag).u("pattern_reference", x.i_pattern_reference);
        return;
    }
    Arr list = o.arr("additional_substreams");
    for (size_t i = 0; i < entries(x.i_num_additional, x.additional); ++i)
        list.obj().flag("flag", x.additional[i].b_flag).u("additional_substream_id", x.additional[i].i_additional_substream_id);
}

void describe_jxs_video(const tabrix_jxs_video_t& x, Obj& o) {
    // Sizes and indexes are written as decimal numbers, while frat, schar, ppih and plev are codes
    // and keep a fixed number of hex digits. The list stops at the range flag; the mpeg_extension
    // entry hands on the bytes behind it as following_fields.
    o.u("descriptor_version", x.i_descriptor_version)
        .u("horizontal_size", x.i_horizontal_size)
        .u("vertical_size", x.i_vertical_size)
        .u("brat", x.i_brat)
        .hex("frat", x.i_frat, 8)
        .hex("schar", x.i_schar, 4)
        .hex("ppih", x.i_ppih, 4)
        .hex("plev", x.i_plev, 4)
        .u("max_buffer_size", x.i_max_buffer_size)
        .u("buffer_model_type", x.i_buffer_model_type)
        .u("colour_primaries", x.i_colour_primaries)
        .u("transfer_characteristics", x.i_transfer_characteristics)
        .u("matrix_coefficients", x.i_matrix_coefficients)
        .flag("video_full_range_flag", x.b_video_full_range_flag);
}

// The source flags come first, the layer flags and the rest after the
// level: the caller puts its own fields between.
void describe_source_flags(const tabrix_video_properties_t& p, Obj& o) {
    // For VVC the level goes between these flags and the layer properties, while for EVC the two
    // helpers run back to back. One helper for both parts couldn't give both orders.
    o.flag("progressive_source_flag", p.b_progressive_source)
        .flag("interlaced_source_flag", p.b_interlaced_source)
        .flag("non_packed_constraint_flag", p.b_non_packed_constraint)
        .flag("frame_only_constraint_flag", p.b_frame_only_constraint);
}
void describe_layer_properties(const tabrix_video_properties_t& p, const char* codec, Obj& o) {
    // The copy as a std::string makes the + below join text, which two plain character pointers
    // can't do. With "vvc" the keys become vvc_still_present_flag and
    // vvc_24hr_picture_present_flag.
    const std::string c = codec;
    o.flag("temporal_layer_subset_flag", p.b_temporal_layer_subset)
        .flag(c + "_still_present_flag", p.b_still_present)
        .flag(c + "_24hr_picture_present_flag", p.b_24hr_picture_present)
        .u("hdr_wcg_idc", p.i_hdr_wcg_idc).note(meaning(p.i_hdr_wcg_idc, {"SDR", "WCG only", "HDR and WCG", "no indication"}))
        .u("video_properties_tag", p.i_video_properties_tag);
    // The temporal ids close the list and are shown only for a temporal layer subset, as in the
    // HEVC video entry.
    if (p.b_temporal_layer_subset) o.u("temporal_id_min", p.i_temporal_id_min).u("temporal_id_max", p.i_temporal_id_max);
}

void describe_vvc_video(const tabrix_vvc_video_t& x, Obj& o) {
    // The tier note is chosen here at once, because o takes a string, where the HEVC entry passes
    // a lambda to d.
    o.u("profile_idc", x.i_profile_idc).flag("tier_flag", x.b_tier).note(x.b_tier ? "High tier" : "Main tier");
    Arr subs = o.arr("sub_profile_idc");
    for (size_t i = 0; i < entries(x.i_num_sub_profiles, x.i_sub_profile_idc); ++i) subs.hex(x.i_sub_profile_idc[i], 8);
    describe_source_flags(x.properties, o);
    // The level must stay between the two property helpers to keep its place in the descriptor. It
    // is shown without a note, as the AVC and HEVC scales are not applied to it.
    o.u("level_idc", x.i_level_idc);
    describe_layer_properties(x.properties, "vvc", o);
}

void describe_evc_video(const tabrix_evc_video_t& x, Obj& o) {
    // Here the level stands next to the profile, ahead of the flags, and the two toolset words are
    // full 32-bit masks with 8 hex digits each.
    o.u("profile_idc", x.i_profile_idc)
        .u("level_idc", x.i_level_idc)
        .hex("toolset_idc_h", x.i_toolset_idc_h, 8)
        .hex("toolset_idc_l", x.i_toolset_idc_l, 8);
    describe_source_flags(x.properties, o);
    describe_layer_properties(x.properties, "evc", o);
}

void describe_lcevc_video(const tabrix_lcevc_video_t& x, Obj& o) {
    // This descriptor has its own hdr_wcg_idc and video_properties_tag and no
    // tabrix_video_properties_t, so the shared helpers don't apply and the two fields are written
    // out.
    o.u("lcevc_stream_tag", x.i_lcevc_stream_tag)
        .u("profile_idc", x.i_profile_idc)
        .u("level_idc", x.i_level_idc)
        .u("sublevel_idc", x.i_sublevel_idc)
        .flag("processed_planes_type_flag", x.b_processed_planes_type_flag)
        .flag("picture_type_bit_flag", x.b_picture_type_bit_flag)
        .flag("field_type_bit_flag", x.b_field_type_bit_flag)
        .u("hdr_wcg_idc", x.i_hdr_wcg_idc).note(meaning(x.i_hdr_wcg_idc, {"SDR", "WCG only", "HDR and WCG", "no indication"}))
        .u("video_properties_tag", x.i_video_properties_tag);
}

void describe_lcevc_linkage(const tabrix_lcevc_linkage_t& x, Obj& o) {
    Arr tags = o.arr("lcevc_stream_tags");
    for (size_t i = 0; i < entries(x.i_num_lcevc_stream_tags, x.i_lcevc_stream_tag); ++i) tags.u(x.i_lcevc_stream_tag[i]);
}

TABRIX_DESCRIPTOR(mpeg_extension, 0x3f, kAnyCtx, "extension", tabrix_DecodeMPEGExtensionDr, tabrix_GenMPEGExtensionDr,
                  zero_filled) {
    // The tag decides which member of the union u may be read. A case must therefore name the
    // member that belongs to its tag, since any other would show the bytes of a different
    // structure.
    const unsigned tag = x->i_extension_descriptor_tag;
    o.hex("extension_descriptor_tag", tag, 2).note(mpeg_extension_name(tag));
    // Stays true for a tag with a case of its own and is cleared only by the default. It decides
    // below under which key the raw bytes are shown.
    bool known = true;
    switch (tag) {
    case 0x03: describe_hevc_timing_hrd(x->u.hevc_timing_hrd, o); break;
    case 0x05: describe_hevc_operation_point(x->u.hevc_operation_point, o); break;
    case 0x06: describe_hevc_hierarchy_extension(x->u.hevc_hierarchy_extension, o); break;
    case 0x07: describe_green_extension(x->u.green_extension, o); break;
    case 0x08: describe_mpegh_3daudio(x->u.mpegh_3daudio, o); break;
    case 0x0d: describe_mpegh_3daudio_multi_stream(x->u.mpegh_3daudio_multi_stream, o); break;
    case 0x0f: describe_quality_extension(x->u.quality_extension, o); break;
    case 0x10: describe_virtual_segmentation(x->u.virtual_segmentation, o); break;
    case 0x12: describe_hevc_tile_substream(x->u.hevc_tile_substream, o); break;
    case 0x14: describe_jxs_video(x->u.jxs_video, o); break;
    case 0x15: describe_vvc_video(x->u.vvc_video, o); break;
    case 0x16: describe_hevc_timing_hrd(x->u.vvc_timing_hrd, o); break;
    case 0x17: describe_evc_video(x->u.evc_video, o); break;
    case 0x18: describe_hevc_timing_hrd(x->u.evc_timing_hrd, o); break;
    case 0x19: describe_lcevc_video(x->u.lcevc_video, o); break;
    case 0x1a: describe_lcevc_linkage(x->u.lcevc_linkage, o); break;
    // An empty case is needed: without it the tag would fall to the default and its bytes would be
    // labelled as unknown data and not as reserved.
    case 0x04: break;  // no fields
    // Tags that have a name but no case, such as 0x02, 0x09 and 0x11, come here too. They are
    // shown with their name and their bytes undecoded.
    default: known = false;
    }
    // For a decoded tag these bytes are what the structure doesn't cover; for an unknown one they
    // are the only content there is to show.
    const size_t n = entries(x->i_data_length, x->i_data);
    // An unknown tag gets the data key even when it is empty, and so does JPEG XS with
    // following_fields. For the other decoded tags, leftover bytes appear as reserved only if
    // there are some, so 0x07 with n equal to 0 adds no key.
    if (!known)
        o.bytes("data", x->i_data, n);
    else if (tag == 0x14)
        o.bytes("following_fields", x->i_data, n);  // still_mode and what follows, not decoded
    else if (n)
        o.bytes("reserved", x->i_data, n);
}

}  // namespace

// This stands behind the end of the unnamed namespace but still inside tabrix::registry, so what
// it defines is not confined to this translation unit by that namespace, as the helpers above are.
TABRIX_DESCRIPTORS_END(mpeg_descriptors)

}  // namespace tabrix::registry
