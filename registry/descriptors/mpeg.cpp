// The MPEG-2 descriptors (ISO/IEC 13818-1 and 13818-6), tags 0x02 to 0x3f.
#include "registry/describe.h"

namespace tabrix::registry {
namespace {

TABRIX_DESCRIPTOR(vstream, 0x02, kAnyCtx, "video_stream", tabrix_DecodeVStreamDr, tabrix_GenVStreamDr, flat) {
    o.flag("multiple_frame_rate", x->b_multiple_frame_rate)
        .u("frame_rate_code", x->i_frame_rate_code)
        .flag("mpeg2", x->b_mpeg2)
        .flag("constrained_parameter", x->b_constrained_parameter)
        .flag("still_picture", x->b_still_picture);
    if (x->b_mpeg2) {
        o.hex("profile_and_level_indication", x->i_profile_level_indication, 2)
            .u("chroma_format", x->i_chroma_format)
            .flag("frame_rate_extension", x->b_frame_rate_extension);
    }
}

TABRIX_DESCRIPTOR(astream, 0x03, kAnyCtx, "audio_stream", tabrix_DecodeAStreamDr, tabrix_GenAStreamDr, flat) {
    o.flag("free_format", x->b_free_format)
        .u("id", x->i_id)
        .u("layer", x->i_layer)
        .flag("variable_rate_audio_indicator", x->b_variable_rate_audio_indicator);
}

TABRIX_DESCRIPTOR(hierarchy, 0x04, kAnyCtx, "hierarchy", tabrix_DecodeHierarchyDr, tabrix_GenHierarchyDr, flat) {
    o.u("hierarchy_type", x->i_h_type)
        .u("hierarchy_layer_index", x->i_h_layer_index)
        .u("hierarchy_embedded_layer_index", x->i_h_embedded_layer)
        .u("hierarchy_channel", x->i_h_channel);
}

TABRIX_DESCRIPTOR(registration, 0x05, kAnyCtx, "registration", tabrix_DecodeRegistrationDr,
                  tabrix_GenRegistrationDr, flat) {
    o.hex("format_identifier", x->i_format_identifier, 8).note(fourcc(x->i_format_identifier));
    o.bytes("additional_identification_info", x->i_additional_info,
            entries(x->i_additional_length, x->i_additional_info));
}

TABRIX_DESCRIPTOR(ds_alignment, 0x06, kAnyCtx, "data_stream_alignment", tabrix_DecodeDSAlignmentDr,
                  tabrix_GenDSAlignmentDr, flat) { o.u("alignment_type", x->i_alignment_type); }

TABRIX_DESCRIPTOR(target_bg_grid, 0x07, kAnyCtx, "target_background_grid", tabrix_DecodeTargetBgGridDr,
                  tabrix_GenTargetBgGridDr, flat) {
    o.u("horizontal_size", x->i_horizontal_size)
        .u("vertical_size", x->i_vertical_size)
        .u("aspect_ratio_information", x->i_aspect_ratio_info);
}

TABRIX_DESCRIPTOR(vwindow, 0x08, kAnyCtx, "video_window", tabrix_DecodeVWindowDr, tabrix_GenVWindowDr, flat) {
    o.u("horizontal_offset", x->i_horizontal_offset)
        .u("vertical_offset", x->i_vertical_offset)
        .u("window_priority", x->i_window_priority);
}

TABRIX_DESCRIPTOR(ca, 0x09, kAnyCtx, "CA", tabrix_DecodeCADr, tabrix_GenCADr, flat) {
    o.hex("ca_system_id", x->i_ca_system_id, 4).pid("ca_pid", x->i_ca_pid);
    o.bytes("private_data", x->i_private_data, entries(x->i_private_length, x->i_private_data));
}

TABRIX_DESCRIPTOR(iso639, 0x0a, kAnyCtx, "ISO_639_language", tabrix_DecodeISO639Dr, tabrix_GenISO639Dr, flat) {
    Arr list = o.arr("languages");
    for (size_t i = 0; i < entries(x->i_code_count, x->code); ++i)
        list.obj().plain("iso_639_language_code", code3(x->code[i].i_iso_639_code)).u("audio_type", x->code[i].i_audio_type);
}

TABRIX_DESCRIPTOR(system_clock, 0x0b, kAnyCtx, "system_clock", tabrix_DecodeSystemClockDr,
                  tabrix_GenSystemClockDr, flat) {
    o.flag("external_clock_reference_indicator", x->b_external_clock_ref)
        .u("clock_accuracy_integer", x->i_clock_accuracy_integer)
        .u("clock_accuracy_exponent", x->i_clock_accuracy_exponent);
}

TABRIX_DESCRIPTOR(mx_buff_utilization, 0x0c, kAnyCtx, "multiplex_buffer_utilization", tabrix_DecodeMxBuffUtilizationDr,
                  tabrix_GenMxBuffUtilizationDr, flat) {
    o.flag("mdv_valid", x->b_mdv_valid)
        .u("multiplex_delay_variation", x->i_mx_delay_variation)
        .u("multiplex_strategy", x->i_mx_strategy);
}

TABRIX_DESCRIPTOR(copyright, 0x0d, kAnyCtx, "copyright", tabrix_DecodeCopyrightDr, tabrix_GenCopyrightDr, flat) {
    o.hex("copyright_identifier", x->i_copyright_identifier, 8).note(fourcc(x->i_copyright_identifier));
    o.bytes("additional_copyright_info", x->i_additional_info, entries(x->i_additional_length, x->i_additional_info));
}

TABRIX_DESCRIPTOR(max_bitrate, 0x0e, kAnyCtx, "maximum_bitrate", tabrix_DecodeMaxBitrateDr,
                  tabrix_GenMaxBitrateDr, flat) {
    o.u("maximum_bitrate", x->i_max_bitrate).note(std::to_string(uint64_t(x->i_max_bitrate) * 400) + " bit/s");
}

TABRIX_DESCRIPTOR(private_data, 0x0f, kAnyCtx, "private_data_indicator", tabrix_DecodePrivateDataDr,
                  tabrix_GenPrivateDataDr, flat) {
    o.hex("private_data_indicator", x->i_private_data, 8).note(fourcc(x->i_private_data));
}

TABRIX_DESCRIPTOR(smoothing_buffer, 0x10, kAnyCtx, "smoothing_buffer", tabrix_DecodeSmoothingBufferDr,
                  tabrix_GenSmoothingBufferDr, flat) {
    o.u("sb_leak_rate", x->i_sb_leak_rate).note(std::to_string(uint64_t(x->i_sb_leak_rate) * 400) + " bit/s");
    o.u("sb_size", x->i_sb_size);
}

TABRIX_DESCRIPTOR(std_dr, 0x11, kAnyCtx, "STD", tabrix_DecodeSTDDr, tabrix_GenSTDDr, flat) { o.flag("leak_valid", x->b_leak_valid); }

TABRIX_DESCRIPTOR(ibp, 0x12, kAnyCtx, "IBP", tabrix_DecodeIBPDr, tabrix_GenIBPDr, flat) {
    o.flag("closed_gop", x->b_closed_gop).flag("identical_gop", x->b_identical_gop).u("max_gop_length", x->i_max_gop_length);
}

TABRIX_DESCRIPTOR(carousel_id, 0x13, kAnyCtx, "carousel_identifier", tabrix_DecodeCarouselIdDr, nullptr, pointers) {
    o.hex("carousel_id", x->i_carousel_id, 8).bytes("private_data", x->p_private_data, x->i_private_data_len);
}

TABRIX_DESCRIPTOR(association_tag, 0x14, kAnyCtx, "association_tag", tabrix_DecodeAssociationTagDr, nullptr, pointers) {
    o.hex("association_tag", x->i_tag, 4)
        .hex("use", x->i_use, 4)
        .bytes("selector", x->p_selector, x->i_selector_len)
        .bytes("private_data", x->p_private_data, x->i_private_data_len);
}

TABRIX_DESCRIPTOR_NAME(0x15, kAnyCtx, "deferred_association_tags");
TABRIX_DESCRIPTOR_NAME(0x17, kAnyCtx, "NPT_reference");
TABRIX_DESCRIPTOR_NAME(0x18, kAnyCtx, "NPT_endpoint");
TABRIX_DESCRIPTOR_NAME(0x19, kAnyCtx, "stream_mode");
TABRIX_DESCRIPTOR_NAME(0x1a, kAnyCtx, "stream_event");

TABRIX_DESCRIPTOR(mpeg4_video, 0x1b, kAnyCtx, "MPEG-4_video", tabrix_DecodeMPEG4VideoDr, tabrix_GenMPEG4VideoDr, flat) {
    o.hex("mpeg4_visual_profile_and_level", unsigned(x->i_mpeg4_visual_profile_and_level), 2);
}

TABRIX_DESCRIPTOR(mpeg4_audio, 0x1c, kAnyCtx, "MPEG-4_audio", tabrix_DecodeMPEG4AudioDr, tabrix_GenMPEG4AudioDr, flat) {
    o.hex("mpeg4_audio_profile_and_level", unsigned(x->i_mpeg4_audio_profile_and_level), 2);
}

TABRIX_DESCRIPTOR_NAME(0x1d, kAnyCtx, "IOD");
TABRIX_DESCRIPTOR_NAME(0x1e, kAnyCtx, "SL");
TABRIX_DESCRIPTOR_NAME(0x1f, kAnyCtx, "FMC");
TABRIX_DESCRIPTOR_NAME(0x20, kAnyCtx, "external_ES_ID");
TABRIX_DESCRIPTOR_NAME(0x21, kAnyCtx, "MuxCode");
TABRIX_DESCRIPTOR_NAME(0x22, kAnyCtx, "FmxBufferSize");
TABRIX_DESCRIPTOR_NAME(0x23, kAnyCtx, "multiplexBuffer");
TABRIX_DESCRIPTOR_NAME(0x24, kAnyCtx, "content_labeling");
TABRIX_DESCRIPTOR_NAME(0x25, kAnyCtx, "metadata_pointer");
TABRIX_DESCRIPTOR_NAME(0x26, kAnyCtx, "metadata");
TABRIX_DESCRIPTOR_NAME(0x27, kAnyCtx, "metadata_STD");
TABRIX_DESCRIPTOR_NAME(0x28, kAnyCtx, "AVC_video");
TABRIX_DESCRIPTOR_NAME(0x29, kAnyCtx, "IPMP");
TABRIX_DESCRIPTOR_NAME(0x2a, kAnyCtx, "AVC_timing_and_HRD");
TABRIX_DESCRIPTOR_NAME(0x2b, kAnyCtx, "MPEG-2_AAC_audio");
TABRIX_DESCRIPTOR_NAME(0x2c, kAnyCtx, "FlexMuxTiming");
TABRIX_DESCRIPTOR_NAME(0x2d, kAnyCtx, "MPEG-4_text");
TABRIX_DESCRIPTOR_NAME(0x2e, kAnyCtx, "MPEG-4_audio_extension");
TABRIX_DESCRIPTOR_NAME(0x2f, kAnyCtx, "auxiliary_video_stream");
TABRIX_DESCRIPTOR_NAME(0x30, kAnyCtx, "SVC_extension");
TABRIX_DESCRIPTOR_NAME(0x31, kAnyCtx, "MVC_extension");
TABRIX_DESCRIPTOR_NAME(0x32, kAnyCtx, "J2K_video");
TABRIX_DESCRIPTOR_NAME(0x33, kAnyCtx, "MVC_operation_point");
TABRIX_DESCRIPTOR_NAME(0x34, kAnyCtx, "MPEG2_stereoscopic_video_format");
TABRIX_DESCRIPTOR_NAME(0x35, kAnyCtx, "stereoscopic_program_info");
TABRIX_DESCRIPTOR_NAME(0x36, kAnyCtx, "stereoscopic_video_info");
TABRIX_DESCRIPTOR_NAME(0x37, kAnyCtx, "transport_profile");
TABRIX_DESCRIPTOR_NAME(0x38, kAnyCtx, "HEVC_video");
TABRIX_DESCRIPTOR_NAME(0x3f, kAnyCtx, "extension");

}  // namespace

TABRIX_DESCRIPTORS_END(mpeg_descriptors)

}  // namespace tabrix::registry
