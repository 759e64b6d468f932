// Printers of the MPEG-2 descriptors (ISO/IEC 13818-1 and 13818-6).
#include "describe.h"

namespace tdump {

namespace {

// Turns decoded MPEG-2 descriptors into named output fields. Each TDUMP_DESCRIBE block reads one
// decoded struct through x and appends its fields to the output object o, in the order they should
// appear. register_all then ties each block to its descriptor tag, and register_mpeg_descriptors
// is the entry point for the rest of the program. A new descriptor therefore needs both a block
// and a registration line.
TDUMP_DESCRIBE(vstream, tabrix_DecodeVStreamDr) {
    o.flag("multiple_frame_rate", x->b_multiple_frame_rate)
        .u("frame_rate_code", x->i_frame_rate_code)
        .flag("mpeg2", x->b_mpeg2)
        .flag("constrained_parameter", x->b_constrained_parameter)
        .flag("still_picture", x->b_still_picture);
    // The descriptor carries these fields only when it is not limited to MPEG-1, so without the
    // flag there is nothing meaningful to print for them.
    if (x->b_mpeg2) {
        o.hex("profile_and_level_indication", x->i_profile_level_indication, 2)
            .u("chroma_format", x->i_chroma_format)
            .flag("frame_rate_extension", x->b_frame_rate_extension);
    }
}

TDUMP_DESCRIBE(astream, tabrix_DecodeAStreamDr) {
    o.flag("free_format", x->b_free_format)
        .u("id", x->i_id)
        .u("layer", x->i_layer)
        .flag("variable_rate_audio_indicator", x->b_variable_rate_audio_indicator);
}

TDUMP_DESCRIBE(hierarchy, tabrix_DecodeHierarchyDr) {
    o.u("hierarchy_type", x->i_h_type)
        .u("hierarchy_layer_index", x->i_h_layer_index)
        .u("hierarchy_embedded_layer_index", x->i_h_embedded_layer)
        .u("hierarchy_channel", x->i_h_channel);
}

TDUMP_DESCRIBE(registration, tabrix_DecodeRegistrationDr) {
    // The identifier is 32 bits wide, hence eight hex digits. Registered values are often four
    // ASCII letters, so the note adds that reading: 0x43554549 spells CUEI.
    o.hex("format_identifier", x->i_format_identifier, 8).note(fourcc(x->i_format_identifier));
    // The byte count goes through entries, which gets the array as well as the stored length,
    // instead of using the stored length directly.
    o.bytes("additional_identification_info", x->i_additional_info,
            entries(x->i_additional_length, x->i_additional_info));
}

TDUMP_DESCRIBE(ds_alignment, tabrix_DecodeDSAlignmentDr) { o.u("alignment_type", x->i_alignment_type); }

TDUMP_DESCRIBE(target_bg_grid, tabrix_DecodeTargetBgGridDr) {
    o.u("horizontal_size", x->i_horizontal_size)
        .u("vertical_size", x->i_vertical_size)
        .u("aspect_ratio_information", x->i_aspect_ratio_info);
}

TDUMP_DESCRIBE(vwindow, tabrix_DecodeVWindowDr) {
    o.u("horizontal_offset", x->i_horizontal_offset)
        .u("vertical_offset", x->i_vertical_offset)
        .u("window_priority", x->i_window_priority);
}

TDUMP_DESCRIBE(ca, tabrix_DecodeCADr) {
    o.hex("ca_system_id", x->i_ca_system_id, 4).pid("ca_pid", x->i_ca_pid);
    o.bytes("private_data", x->i_private_data, entries(x->i_private_length, x->i_private_data));
}

TDUMP_DESCRIBE(iso639, tabrix_DecodeISO639Dr) {
    // The list is opened before the loop, so a descriptor with a zero code count still gets its
    // languages array, with no objects in it.
    Arr list = o.arr("languages");
    for (size_t i = 0; i < entries(x->i_code_count, x->code); ++i)
        list.obj().plain("iso_639_language_code", code3(x->code[i].i_iso_639_code)).u("audio_type", x->code[i].i_audio_type);
}

TDUMP_DESCRIBE(system_clock, tabrix_DecodeSystemClockDr) {
    o.flag("external_clock_reference_indicator", x->b_external_clock_ref)
        .u("clock_accuracy_integer", x->i_clock_accuracy_integer)
        .u("clock_accuracy_exponent", x->i_clock_accuracy_exponent);
}

TDUMP_DESCRIBE(mx_buff_utilization, tabrix_DecodeMxBuffUtilizationDr) {
    o.flag("mdv_valid", x->b_mdv_valid)
        .u("multiplex_delay_variation", x->i_mx_delay_variation)
        .u("multiplex_strategy", x->i_mx_strategy);
}

TDUMP_DESCRIBE(copyright, tabrix_DecodeCopyrightDr) {
    o.hex("copyright_identifier", x->i_copyright_identifier, 8).note(fourcc(x->i_copyright_identifier));
    o.bytes("additional_copyright_info", x->i_additional_info, entries(x->i_additional_length, x->i_additional_info));
}

TDUMP_DESCRIBE(max_bitrate, tabrix_DecodeMaxBitrateDr) {
    // The field counts units of 400 bit/s, so 37500 gives a note of 15000000 bit/s. The value is
    // widened to 64 bits before the multiplication so that the product cannot wrap in a narrower
    // type.
    o.u("maximum_bitrate", x->i_max_bitrate).note(std::to_string(uint64_t(x->i_max_bitrate) * 400) + " bit/s");
}

TDUMP_DESCRIBE(private_data, tabrix_DecodePrivateDataDr) {
    o.hex("private_data_indicator", x->i_private_data, 8).note(fourcc(x->i_private_data));
}

TDUMP_DESCRIBE(smoothing_buffer, tabrix_DecodeSmoothingBufferDr) {
    // The leak rate uses the same 400 bit/s unit as the maximum bitrate: 2500 becomes 1000000
    // bit/s. The buffer size below is printed as it is, without conversion.
    o.u("sb_leak_rate", x->i_sb_leak_rate).note(std::to_string(uint64_t(x->i_sb_leak_rate) * 400) + " bit/s");
    o.u("sb_size", x->i_sb_size);
}

TDUMP_DESCRIBE(std_dr, tabrix_DecodeSTDDr) { o.flag("leak_valid", x->b_leak_valid); }

TDUMP_DESCRIBE(ibp, tabrix_DecodeIBPDr) {
    o.flag("closed_gop", x->b_closed_gop).flag("identical_gop", x->b_identical_gop).u("max_gop_length", x->i_max_gop_length);
}

TDUMP_DESCRIBE(carousel_id, tabrix_DecodeCarouselIdDr) {
    // Here the private data is reached through a pointer with its own length, so the length is
    // passed on directly and no entries call is made.
    o.hex("carousel_id", x->i_carousel_id, 8).bytes("private_data", x->p_private_data, x->i_private_data_len);
}

TDUMP_DESCRIBE(association_tag, tabrix_DecodeAssociationTagDr) {
    o.hex("association_tag", x->i_tag, 4)
        .hex("use", x->i_use, 4)
        .bytes("selector", x->p_selector, x->i_selector_len)
        .bytes("private_data", x->p_private_data, x->i_private_data_len);
}

TDUMP_DESCRIBE(mpeg4_video, tabrix_DecodeMPEG4VideoDr) {
    // The cast hands hex a plain number whatever type the field is declared with; two digits cover
    // the one-byte code.
    o.hex("mpeg4_visual_profile_and_level", unsigned(x->i_mpeg4_visual_profile_and_level), 2);
}

TDUMP_DESCRIBE(mpeg4_audio, tabrix_DecodeMPEG4AudioDr) {
    o.hex("mpeg4_audio_profile_and_level", unsigned(x->i_mpeg4_audio_profile_and_level), 2);
}

// The number on each line is the descriptor tag as it stands in the stream, and the name before it
// must be that of a TDUMP_DESCRIBE block above. Tags in this range are assigned by MPEG itself, so
// they mean the same in whatever table they occur, which is why each line passes kAnyCtx. Tags
// 0x15 to 0x1a get no printer here.
template <class D>
void register_all(Registry& r) {
    TDUMP_REGISTER(r, vstream, 0x02, kAnyCtx);
    TDUMP_REGISTER(r, astream, 0x03, kAnyCtx);
    TDUMP_REGISTER(r, hierarchy, 0x04, kAnyCtx);
    TDUMP_REGISTER(r, registration, 0x05, kAnyCtx);
    TDUMP_REGISTER(r, ds_alignment, 0x06, kAnyCtx);
    TDUMP_REGISTER(r, target_bg_grid, 0x07, kAnyCtx);
    TDUMP_REGISTER(r, vwindow, 0x08, kAnyCtx);
    TDUMP_REGISTER(r, ca, 0x09, kAnyCtx);
    TDUMP_REGISTER(r, iso639, 0x0a, kAnyCtx);
    TDUMP_REGISTER(r, system_clock, 0x0b, kAnyCtx);
    TDUMP_REGISTER(r, mx_buff_utilization, 0x0c, kAnyCtx);
    TDUMP_REGISTER(r, copyright, 0x0d, kAnyCtx);
    TDUMP_REGISTER(r, max_bitrate, 0x0e, kAnyCtx);
    TDUMP_REGISTER(r, private_data, 0x0f, kAnyCtx);
    TDUMP_REGISTER(r, smoothing_buffer, 0x10, kAnyCtx);
    TDUMP_REGISTER(r, std_dr, 0x11, kAnyCtx);
    TDUMP_REGISTER(r, ibp, 0x12, kAnyCtx);
    TDUMP_REGISTER(r, carousel_id, 0x13, kAnyCtx);
    TDUMP_REGISTER(r, association_tag, 0x14, kAnyCtx);
    TDUMP_REGISTER(r, mpeg4_video, 0x1b, kAnyCtx);
    TDUMP_REGISTER(r, mpeg4_audio, 0x1c, kAnyCtx);
}

}  // namespace

// The blocks and the template sit in an unnamed namespace, so other files can reach them only
// through this call.
void register_mpeg_descriptors(Registry& r) { register_all<tabrix_descriptor_t>(r); }

}  // namespace tdump
