// The rows of the MPEG-2 descriptor codecs (tags 0x02 to 0x3f): the fields
// of each record and the codec's data: its length rule (which may look at
// the bytes), the reserved bits its generator sets (every payload these
// decoders accept comes back whole with them set), payloads written out by
// hand, records within their field widths (the largest counts among them)
// and payloads to refuse.
#include <cstring>

#include "descriptors/codecs.h"
#include "support/scte35.h"

namespace tabrix::test {

// ------------------------------------------------------------ fields

// The MPEG-2 fields of an MPEG-1 only stream are not carried.
static void fields(Fields& f, const tabrix_vstream_dr_t& x) {
    // The call on f takes a member's name and its value and returns something that takes the next
    // pair, so members are named in the order written. The strings repeat the member names by hand
    // and have to be kept in step with the record. A member left out here is one that a row built
    // on this overload cannot look at.
    f("b_multiple_frame_rate", x.b_multiple_frame_rate)("i_frame_rate_code", x.i_frame_rate_code);
    f("b_mpeg2", x.b_mpeg2)("b_constrained_parameter", x.b_constrained_parameter)("b_still_picture", x.b_still_picture);
    // An MPEG-1 only stream is a single byte, {0x04} for the record with nothing set, and the
    // members below have no bits in it. Naming them would hold a record to values its payload
    // cannot carry.
    if (!x.b_mpeg2) return;
    f("i_profile_level_indication", x.i_profile_level_indication)("i_chroma_format", x.i_chroma_format);
    f("b_frame_rate_extension", x.b_frame_rate_extension);
}
// One byte holds all four members, from the top bit down: free format, ID, two bits of layer, the
// variable rate flag, then three reserved bits. Free format with ID 1 and layer 1 is 1 1 01 0 111,
// the 0xd7 of the wire row.
static void fields(Fields& f, const tabrix_astream_dr_t& x) {
    f("b_free_format", x.b_free_format)("i_id", x.i_id)("i_layer", x.i_layer);
    f("b_variable_rate_audio_indicator", x.b_variable_rate_audio_indicator);
}
// Each member has the low end of a byte to itself, four bits for the type and six for the other
// three, and the reserved bits above are set. The values 1, 2, 3 and 4 therefore go out as f1 c2
// c3 c4.
static void fields(Fields& f, const tabrix_hierarchy_dr_t& x) {
    f("i_h_type", x.i_h_type)("i_h_layer_index", x.i_h_layer_index)("i_h_embedded_layer", x.i_h_embedded_layer);
    f("i_h_channel", x.i_h_channel);
}
// The length is named first and then bounds the bytes, so whatever lies behind them in the array
// does not count. The identifier takes 4 bytes of the payload, which leaves 251 of the 255 a
// descriptor can hold.
static void fields(Fields& f, const tabrix_registration_dr_t& x) {
    f("i_format_identifier", x.i_format_identifier)("i_additional_length", x.i_additional_length);
    f.bytes("i_additional_info", x.i_additional_info, x.i_additional_length);
}
static void fields(Fields& f, const tabrix_ds_alignment_dr_t& x) { f("i_alignment_type", x.i_alignment_type); }
// Two 14-bit sizes and a 4-bit ratio share 32 bits with none reserved. For 720 x 576 and ratio 2,
// 0x2d0 shifted up by 18 and 0x240 shifted up by 4, with 2 added, make 0x0b402402, the four bytes
// of the wire row.
static void fields(Fields& f, const tabrix_target_bg_grid_dr_t& x) {
    f("i_horizontal_size", x.i_horizontal_size)("i_vertical_size", x.i_vertical_size);
    f("i_aspect_ratio_info", x.i_aspect_ratio_info);
}
// The 14, 14 and 4 bit split of the background grid comes back here: offsets 1 and 2 with priority
// 3 are 0x00040000, 0x20 and 0x03, together 00 04 00 23.
static void fields(Fields& f, const tabrix_vwindow_dr_t& x) {
    f("i_horizontal_offset", x.i_horizontal_offset)("i_vertical_offset", x.i_vertical_offset);
    f("i_window_priority", x.i_window_priority);
}
// The PID has 13 bits and shares its two bytes with three reserved bits, which the generator sets.
// PID 0x0640 becomes 0xe640 and PID 0x1fff becomes 0xffff. Private bytes follow these first four,
// up to 251 of them.
static void fields(Fields& f, const tabrix_ca_dr_t& x) {
    f("i_ca_system_id", x.i_ca_system_id)("i_ca_pid", x.i_ca_pid)("i_private_length", x.i_private_length);
    f.bytes("i_private_data", x.i_private_data, x.i_private_length);
}
static void fields(Fields& f, const tabrix_iso639_dr_t& x) {
    // The payload has no byte for the count; it follows from the length, four bytes to an entry.
    // Naming it apart from the list keeps a wrong count visible on its own and not just through
    // the entries.
    f("i_code_count", x.i_code_count);
    // The lambda's own f hides the outer one, so the entry's members are named on the object that
    // the list hands in. It needs no capture, since an entry holds all of its own data.
    f.list("code", x.code, x.i_code_count, [](Fields& f, const tabrix_iso639_lang_t& l) {
        f("i_iso_639_code", l.i_iso_639_code)("i_audio_type", l.i_audio_type);
    });
}
// The first byte has the external clock flag in bit 7, a reserved bit 0x40 below it and the
// integer in six bits. The exponent takes the top three bits of the second byte, above five
// reserved ones, so an all zero record goes out as 40 1f.
static void fields(Fields& f, const tabrix_system_clock_dr_t& x) {
    f("b_external_clock_ref", x.b_external_clock_ref)("i_clock_accuracy_integer", x.i_clock_accuracy_integer);
    f("i_clock_accuracy_exponent", x.i_clock_accuracy_exponent);
}
// The valid flag sits on top of a 15-bit variation: true with 0x1234 is 0x9234. The strategy takes
// the top three bits of the last byte, so 5 with the five reserved bits set is 101 11111, or 0xbf.
static void fields(Fields& f, const tabrix_mx_buff_utilization_dr_t& x) {
    f("b_mdv_valid", x.b_mdv_valid)("i_mx_delay_variation", x.i_mx_delay_variation)("i_mx_strategy", x.i_mx_strategy);
}
// Laid out as the registration descriptor is: 4 bytes of identifier, then as many further bytes as
// the length says, 251 at most.
static void fields(Fields& f, const tabrix_copyright_dr_t& x) {
    f("i_copyright_identifier", x.i_copyright_identifier)("i_additional_length", x.i_additional_length);
    f.bytes("i_additional_info", x.i_additional_info, x.i_additional_length);
}
static void fields(Fields& f, const tabrix_max_bitrate_dr_t& x) { f("i_max_bitrate", x.i_max_bitrate); }
static void fields(Fields& f, const tabrix_private_data_dr_t& x) { f("i_private_data", x.i_private_data); }
// Both values have 22 bits, right-aligned in three bytes under two reserved bits. A leak rate of
// 0x123 is written c0 01 23, and the largest value, 0x3fffff, fills everything below the reserved
// pair.
static void fields(Fields& f, const tabrix_smoothing_buffer_dr_t& x) {
    f("i_sb_leak_rate", x.i_sb_leak_rate)("i_sb_size", x.i_sb_size);
}
static void fields(Fields& f, const tabrix_std_dr_t& x) { f("b_leak_valid", x.b_leak_valid); }
// The two flags are the top bits of a 16-bit word and the length its low 14 bits: identical with
// 0x1234 is 0x4000 + 0x1234 = 0x5234. A length of zero is refused by ibp_rule, so records for this
// descriptor need one of at least 1.
static void fields(Fields& f, const tabrix_ibp_dr_t& x) {
    f("b_closed_gop", x.b_closed_gop)("b_identical_gop", x.b_identical_gop)("i_max_gop_length", x.i_max_gop_length);
}
static void fields(Fields& f, const tabrix_carousel_id_dr_t& x) {
    // The private bytes hang off a pointer here and are not an array inside the record, which is
    // why they go through text with an explicit length. A record without them has length 0 and
    // leaves the pointer as it was.
    f("i_carousel_id", x.i_carousel_id)("i_private_data_len", x.i_private_data_len);
    f.text("p_private_data", x.p_private_data, x.i_private_data_len);
}
static void fields(Fields& f, const tabrix_association_tag_dr_t& x) {
    // Two separate lengths are in play. The selector's is a byte of the payload, while that of the
    // private data is what remains after the five fixed bytes and the selector: 8 bytes with a
    // 2-byte selector leave 1 private byte.
    f("i_tag", x.i_tag)("i_use", x.i_use)("i_selector_len", x.i_selector_len);
    f.text("p_selector", x.p_selector, x.i_selector_len);
    f("i_private_data_len", x.i_private_data_len).text("p_private_data", x.p_private_data, x.i_private_data_len);
}
static void fields(Fields& f, const tabrix_mpeg4_video_dr_t& x) {
    f("i_mpeg4_visual_profile_and_level", x.i_mpeg4_visual_profile_and_level);
}
static void fields(Fields& f, const tabrix_mpeg4_audio_dr_t& x) {
    f("i_mpeg4_audio_profile_and_level", x.i_mpeg4_audio_profile_and_level);
}

// The profile and constraint flags of the AVC video and MVC operation point
// descriptors.
template <class R>
static void avc_profile_fields(Fields& f, const R& x) {
    // A template serves both records because their members have the same names. On the wire this
    // is the profile byte and one more, with the six constraint flags from the top bit down and
    // the compatible flags in the two low bits: sets 0 to 2 with flags 3 give 0xe3.
    f("i_profile_idc", x.i_profile_idc)("b_constraint_set0", x.b_constraint_set0)("b_constraint_set1", x.b_constraint_set1);
    f("b_constraint_set2", x.b_constraint_set2)("b_constraint_set3", x.b_constraint_set3);
    f("b_constraint_set4", x.b_constraint_set4)("b_constraint_set5", x.b_constraint_set5);
    f("i_avc_compatible_flags", x.i_avc_compatible_flags);
}
static void fields(Fields& f, const tabrix_avc_video_dr_t& x) {
    // The payload puts the level third, after the two bytes of the shared part, and the three
    // remaining flags on top of five reserved bits in the fourth. Still and 24-hour pictures
    // without the third flag are 110 11111, or 0xdf.
    avc_profile_fields(f, x);
    f("i_level_idc", x.i_level_idc);
    f("b_avc_still_present", x.b_avc_still_present)("b_avc_24_hour_picture", x.b_avc_24_hour_picture);
    f("b_frame_packing_sei_not_present", x.b_frame_packing_sei_not_present);
}
// N and K only without the 90 kHz time base, all three only with the timing
// information (the AVC and HEVC timing and HRD descriptors).
template <class R>
static void picture_timing_fields(Fields& f, const R& x) {
    f("b_90khz", x.b_90khz);
    // N and K are 32 bits each, so these eight bytes are the whole difference between the two
    // timed forms of the AVC descriptor, 7 bytes at 90 kHz and 15 otherwise. At 90 kHz they are
    // nowhere in the payload and must not be compared.
    if (!x.b_90khz) f("i_n", x.i_n)("i_k", x.i_k);
    f("i_num_units_in_tick", x.i_num_units_in_tick);
}
static void fields(Fields& f, const tabrix_avc_timing_hrd_dr_t& x) {
    f("b_hrd_management_valid", x.b_hrd_management_valid);
    f("b_picture_and_timing_info_present", x.b_picture_and_timing_info_present);
    // The three flags after this part are carried with or without it. They sit in the last byte of
    // the payload, whose place moves: byte 1 without timing information, byte 6 at 90 kHz, byte 14
    // with N and K.
    if (x.b_picture_and_timing_info_present) picture_timing_fields(f, x);
    f("b_fixed_frame_rate", x.b_fixed_frame_rate)("b_temporal_poc", x.b_temporal_poc);
    f("b_picture_to_display_conversion", x.b_picture_to_display_conversion);
}
static void fields(Fields& f, const tabrix_mpeg2_aac_audio_dr_t& x) {
    f("i_mpeg2_aac_profile", x.i_mpeg2_aac_profile)("i_mpeg2_aac_channel_configuration", x.i_mpeg2_aac_channel_configuration);
    f("i_mpeg2_aac_additional_information", x.i_mpeg2_aac_additional_information);
}
// The members up to the interlace flag and the private bytes belong to both forms of the
// descriptor, so they are named before the forms part. Their order here is not that of the
// payload, where the private bytes come last.
static void fields(Fields& f, const tabrix_j2k_video_dr_t& x) {
    f("b_extended_capability", x.b_extended_capability)("i_profile_and_level", x.i_profile_and_level);
    f("i_horizontal_size", x.i_horizontal_size)("i_vertical_size", x.i_vertical_size);
    f("i_max_bit_rate", x.i_max_bit_rate)("i_max_buffer_size", x.i_max_buffer_size);
    f("i_den_frame_rate", x.i_den_frame_rate)("i_num_frame_rate", x.i_num_frame_rate);
    f("b_still_mode", x.b_still_mode)("b_interlaced_video", x.b_interlaced_video);
    f("i_private_data_length", x.i_private_data_length).bytes("i_private_data", x.i_private_data, x.i_private_data_length);
    // Without the extended capability a single colour byte stands where the extended form has its
    // flags, at byte 22. The stripe, block and mastering display members have no place in this
    // form, hence the return.
    if (!x.b_extended_capability) {
        f("i_color_specification", x.i_color_specification);
        return;
    }
    f("b_stripe", x.b_stripe)("b_block", x.b_block)("b_mdm", x.b_mdm);
    f("i_colour_primaries", x.i_colour_primaries)("i_transfer_characteristics", x.i_transfer_characteristics);
    f("i_matrix_coefficients", x.i_matrix_coefficients)("b_video_full_range", x.b_video_full_range);
    // Each optional part is named under its own flag, and the flags are independent, so any mix
    // can occur. The parts add 3 bytes for stripes, 16 for blocks and 28 for mastering display,
    // the same numbers that j2k_fields_length and the random fill count with.
    if (x.b_stripe) f("i_strp_max_idx", x.i_strp_max_idx)("i_strp_height", x.i_strp_height);
    if (x.b_block) {
        f("i_full_horizontal_size", x.i_full_horizontal_size)("i_full_vertical_size", x.i_full_vertical_size);
        f("i_blk_width", x.i_blk_width)("i_blk_height", x.i_blk_height);
        f("i_max_blk_idx_h", x.i_max_blk_idx_h)("i_max_blk_idx_v", x.i_max_blk_idx_v);
        f("i_blk_idx_h", x.i_blk_idx_h)("i_blk_idx_v", x.i_blk_idx_v);
    }
    if (x.b_mdm) {
        f("i_x_c0", x.i_x_c0)("i_y_c0", x.i_y_c0)("i_x_c1", x.i_x_c1)("i_y_c1", x.i_y_c1)("i_x_c2", x.i_x_c2);
        f("i_y_c2", x.i_y_c2)("i_x_wp", x.i_x_wp)("i_y_wp", x.i_y_wp)("i_l_max", x.i_l_max)("i_l_min", x.i_l_min);
        f("i_max_cll", x.i_max_cll)("i_max_fall", x.i_max_fall);
    }
}
// The first byte packs the profile space in two bits, the tier in one and the profile in five: 2,
// true and 1 are 10 1 00001, or 0xa1. The 32 compatibility bits follow as a plain big-endian word.
static void fields(Fields& f, const tabrix_hevc_video_dr_t& x) {
    f("i_profile_space", x.i_profile_space)("b_tier", x.b_tier)("i_profile_idc", x.i_profile_idc);
    f("i_profile_compatibility_indication", x.i_profile_compatibility_indication);
    f("b_progressive_source", x.b_progressive_source)("b_interlaced_source", x.b_interlaced_source);
    f("b_non_packed_constraint", x.b_non_packed_constraint)("b_frame_only_constraint", x.b_frame_only_constraint);
    // These 44 bits share six bytes with the four source and constraint flags, which take the top
    // four bits. Flags 0101 above 0xabcdef01234 read 5a bc de f0 12 34 in the payload, so the
    // value must stay below 2 to the power 44.
    f("i_copied_44bits", x.i_copied_44bits)("i_level_idc", x.i_level_idc);
    f("b_temporal_layer_subset", x.b_temporal_layer_subset)("b_hevc_still_present", x.b_hevc_still_present);
    f("b_hevc_24hr_picture_present", x.b_hevc_24hr_picture_present);
    f("b_sub_pic_hrd_params_not_present", x.b_sub_pic_hrd_params_not_present)("i_hdr_wcg_idc", x.i_hdr_wcg_idc);
    // The two ids have a byte each, present only with the subset flag: 13 bytes without, 15 with.
    // Each sits in the top three bits, so 2 and 5 are written 5f and bf with the reserved bits
    // set.
    if (x.b_temporal_layer_subset) f("i_temporal_id_min", x.i_temporal_id_min)("i_temporal_id_max", x.i_temporal_id_max);
}
// The HEVC timing and HRD layout, which VVC's and EVC's take again.
static void timing_hrd_fields(Fields& f, const tabrix_hevc_timing_hrd_t& b) {
    f("b_hrd_management_valid", b.b_hrd_management_valid);
    f("b_target_schedule_idx_not_present", b.b_target_schedule_idx_not_present);
    // The flag says that the index is absent, so the test is inverted. When it is absent its five
    // bits are still there and are set: 0 1 11111 1 is the 0x7f that opens the rows without an
    // index.
    if (!b.b_target_schedule_idx_not_present) f("i_target_schedule_idx", b.i_target_schedule_idx);
    f("b_picture_and_timing_info_present", b.b_picture_and_timing_info_present);
    if (b.b_picture_and_timing_info_present) picture_timing_fields(f, b);
}
// Timing records of the wire rows: at 90 kHz with a schedule index, and
// with N and K without one.
static void timing_90khz(tabrix_hevc_timing_hrd_t& b) {
    // Index 5 is carried because the not-present flag is left false. The flags byte is then 1 0
    // 00101 1, or 0x8b, the next is 0xff for 90 kHz over seven reserved bits, and 1001 ticks are
    // 000003e9. The HEVC and VVC rows share this, so a change here changes the bytes both expect.
    b.b_hrd_management_valid = true, b.i_target_schedule_idx = 5;
    b.b_picture_and_timing_info_present = b.b_90khz = true, b.i_num_units_in_tick = 1001;
}
static void timing_n_k(tabrix_hevc_timing_hrd_t& b) {
    // The 90 kHz flag stays false, which calls for N and K. The bytes are 7f 7f, then 90000, 1000
    // and 2000 as 32-bit words: 00015f90 000003e8 000007d0. The HEVC and EVC rows both rely on
    // these numbers.
    b.b_target_schedule_idx_not_present = b.b_picture_and_timing_info_present = true;
    b.i_n = 90000, b.i_k = 1000, b.i_num_units_in_tick = 2000;
}
static void video_properties_fields(Fields& f, const tabrix_video_properties_t& p) {
    // VVC and EVC carry the same set of properties but place them differently. VVC puts its level
    // byte between the source flags and the rest, while EVC packs all the flags into one byte:
    // progressive, interlaced and still give 1100 1 0 1 0, or 0xca. Naming them here is
    // independent of either layout.
    f("b_progressive_source", p.b_progressive_source)("b_interlaced_source", p.b_interlaced_source);
    f("b_non_packed_constraint", p.b_non_packed_constraint)("b_frame_only_constraint", p.b_frame_only_constraint);
    f("b_temporal_layer_subset", p.b_temporal_layer_subset)("b_still_present", p.b_still_present);
    f("b_24hr_picture_present", p.b_24hr_picture_present)("i_hdr_wcg_idc", p.i_hdr_wcg_idc);
    f("i_video_properties_tag", p.i_video_properties_tag);
    if (p.b_temporal_layer_subset) f("i_temporal_id_min", p.i_temporal_id_min)("i_temporal_id_max", p.i_temporal_id_max);
}
// The body of the extension tag; bytes alone for a tag without one.
static void fields(Fields& f, const tabrix_mpeg_extension_dr_t& x) {
    // The tag comes before everything else since it decides which member of the union is
    // meaningful. It is also the first byte of the payload, ahead of the body.
    f("i_extension_descriptor_tag", x.i_extension_descriptor_tag);
    // These bytes are not just for tags without a body of their own. Where a known body ends
    // early, what follows it is kept here too: the MPEG-H audio row 08 0c 3f c2 aa has the body in
    // the first four bytes and 0xaa as the single data byte.
    f("i_data_length", x.i_data_length).bytes("i_data", x.i_data, x.i_data_length);
    // Reading the union by any other tag would take one body's bytes for another's, so a new body
    // needs its case here before its members can be named. The three timing tags differ only in
    // the member they pick.
    switch (x.i_extension_descriptor_tag) {
    case 0x03: timing_hrd_fields(f, x.u.hevc_timing_hrd); break;
    case 0x16: timing_hrd_fields(f, x.u.vvc_timing_hrd); break;
    case 0x18: timing_hrd_fields(f, x.u.evc_timing_hrd); break;
    case 0x05: {
        const tabrix_hevc_operation_point_t& b = x.u.hevc_operation_point;
        f("i_num_ptl", b.i_num_ptl);
        // An entry is taken by reference to an array of 12, so its size is part of the type and
        // all 12 bytes are named as one value. The count has six bits on the wire, under two
        // reserved ones, so one entry is announced by 0xc1.
        f.list("ptl", b.i_profile_tier_level_info, b.i_num_ptl, [](Fields& f, const uint8_t (&p)[12]) { f("info", p); });
        f("i_operation_points_count", b.i_operation_points_count);
        // Points do not own their streams and layers: they hold a first index and a count into two
        // arrays that belong to the whole body. The lambda captures b for that reason.
        f.list("point", b.operation_point, b.i_operation_points_count, [&b](Fields& f, const tabrix_hevc_op_point_t& p) {
            f("i_target_ols", p.i_target_ols)("i_es_count", p.i_es_count)("i_num_es_in_op", p.i_num_es_in_op);
            // The end of the range is first index plus count, which could lie beyond the array in
            // a damaged record. The loop runs to the bound that within returns, having been given
            // the array's size, and not to the plain sum.
            const size_t es = f.within("es", p.i_first_es + p.i_es_count, std::size(b.es));
            // The array index j is not named. Two records whose streams lie at different places
            // but read the same in order are therefore alike, which matters because a decoder may
            // pack the arrays without the gaps a hand-made record has.
            for (size_t j = p.i_first_es; j < es; ++j)
                f("es.b_prepend_dependencies", b.es[j].b_prepend_dependencies)("es.i_es_reference", b.es[j].i_es_reference);
            // Layers are looked up as the streams are, through their own first index and
            // i_num_es_in_op. The two ranges of a point are unrelated: in the shared-array record,
            // point 2 has three streams from index 6 and two layers from index 4.
            const size_t layers = f.within("layer", p.i_first_layer + p.i_num_es_in_op, std::size(b.layer));
            for (size_t k = p.i_first_layer; k < layers; ++k)
                f("layer.b_necessary_layer", b.layer[k].b_necessary_layer)("layer.b_output_layer", b.layer[k].b_output_layer)(
                    "layer.i_ptl_ref_idx", b.layer[k].i_ptl_ref_idx);
            f("b_avg_bit_rate_info", p.b_avg_bit_rate_info)("b_max_bit_rate_info", p.b_max_bit_rate_info);
            f("i_constant_frame_rate_info_idc", p.i_constant_frame_rate_info_idc);
            f("i_applicable_temporal_id", p.i_applicable_temporal_id);
            // Frame rate, average and maximum bit rate are each present only when their indicator
            // is set, and in this order. With an average rate and idc 1 the payload ends f03c
            // 002710: 12 bits of frame rate under four reserved bits, then 10000 in 24 bits.
            if (p.i_constant_frame_rate_info_idc) f("i_frame_rate_indicator", p.i_frame_rate_indicator);
            if (p.b_avg_bit_rate_info) f("i_avg_bit_rate", p.i_avg_bit_rate);
            if (p.b_max_bit_rate_info) f("i_max_bit_rate", p.i_max_bit_rate);
        });
        break;
    }
    case 0x06: {
        // The four members after the dimension bits share 16 bits in widths 6, 3, 6 and 1. Index
        // 1, temporal id 2, layer id 3 and the flag are 000001 010 000011 1, or 05 07. The payload
        // then has the embedded count before the channel, the other way round from the naming
        // below.
        const tabrix_hevc_hierarchy_extension_t& b = x.u.hevc_hierarchy_extension;
        f("i_extension_dimension_bits", b.i_extension_dimension_bits)("i_hierarchy_layer_index", b.i_hierarchy_layer_index);
        f("i_temporal_id", b.i_temporal_id)("i_nuh_layer_id", b.i_nuh_layer_id)("b_tref_present", b.b_tref_present);
        f("i_hierarchy_channel", b.i_hierarchy_channel)("i_num_embedded_layers", b.i_num_embedded_layers);
        f.list("embedded", b.i_hierarchy_ext_embedded_layer_index, b.i_num_embedded_layers,
               [](Fields& f, uint8_t v) { f("index", v); });
        break;
    }
    case 0x07: {
        // Both counts have only the top two bits of a byte, over six reserved ones, so three is
        // the most either list can have. One interval is announced by 01 111111, or 0x7f, and two
        // variations by 0xbf. The values are 16 bits each.
        const tabrix_green_extension_t& b = x.u.green_extension;
        f("i_num_constant_backlight_voltage_time_intervals", b.i_num_constant_backlight_voltage_time_intervals);
        f.list("interval", b.i_constant_backlight_voltage_time_interval,
               b.i_num_constant_backlight_voltage_time_intervals, [](Fields& f, uint16_t v) { f("value", v); });
        f("i_num_max_variations", b.i_num_max_variations);
        f.list("variation", b.i_max_variation, b.i_num_max_variations, [](Fields& f, uint16_t v) { f("value", v); });
        break;
    }
    case 0x08: {
        // The two flags are the top bits of a 16-bit group and the channel layout its low six,
        // with the reserved bits between them set. Both flags and layout 6 make ff c6; neither
        // flag and layout 2 make 3f c2.
        const tabrix_mpegh_3daudio_t& b = x.u.mpegh_3daudio;
        f("i_mpegh_3da_profile_level_indication", b.i_mpegh_3da_profile_level_indication);
        f("b_interactivity_enabled", b.b_interactivity_enabled)("i_reference_channel_layout", b.i_reference_channel_layout);
        f("b_compatible_profile_sets_present", b.b_compatible_profile_sets_present);
        // The count byte is there only under the flag. Without it, bytes after the channel layout
        // are not a list of sets but land in i_data, so the count must not be compared.
        if (b.b_compatible_profile_sets_present)
            f("i_num_compatible_sets", b.i_num_compatible_sets)
                .bytes("i_compatible_set_indication", b.i_compatible_set_indication, b.i_num_compatible_sets);
        break;
    }
    case 0x0f: {
        // A code has four bytes and the count its own byte. Three bytes go to tag, field size and
        // count, so 63 codes, 252 bytes, exactly fill a payload and 64 cannot fit.
        const tabrix_quality_extension_t& b = x.u.quality_extension;
        f("i_field_size_bytes", b.i_field_size_bytes)("i_metric_count", b.i_metric_count);
        f.list("metric", b.i_metric_code, b.i_metric_count, [](Fields& f, uint32_t v) { f("code", v); });
        break;
    }
    case 0x0d: {
        const tabrix_mpegh_3daudio_multi_stream_t& b = x.u.mpegh_3daudio_multi_stream;
        f("b_this_is_main_stream", b.b_this_is_main_stream)("i_this_stream_id", b.i_this_stream_id);
        // An auxiliary stream is described by a single byte after the tag, its flag and its id, so
        // 0d 04 is complete for stream 4. The counts and groups belong to a main stream alone.
        if (!b.b_this_is_main_stream) break;
        f("i_num_auxiliary_streams", b.i_num_auxiliary_streams);
        // The group count is used as the list's length and not named by itself, unlike most counts
        // in this file. The lambda takes const auto& because the entry's type needs no name here.
        f.list("mae_group", b.mae_group, b.i_num_mae_groups, [](Fields& f, const auto& g) {
            f("i_mae_group_id", g.i_mae_group_id)("b_is_in_main_stream", g.b_is_in_main_stream);
            // A group in the main stream is one byte, its id shifted up by one with the flag
            // below: group 5 is 0x0b. Outside it a second byte follows: group 6 in the transport
            // stream under auxiliary stream 3 is 0c 83. For the one-byte form these two members
            // have no meaning.
            if (!g.b_is_in_main_stream) f("b_is_in_ts", g.b_is_in_ts)("i_auxiliary_stream_id", g.i_auxiliary_stream_id);
        });
        break;
    }
    case 0x10: {
        const tabrix_virtual_segmentation_t& b = x.u.virtual_segmentation;
        f("b_fields_present", b.b_fields_present);
        // The tag may stand alone, as in the row whose payload is just 10. This flag tells such an
        // empty body from one that has its fields byte but no partitions, so it is named before
        // the return.
        if (!b.b_fields_present) break;
        f("i_num_partitions", b.i_num_partitions)("b_timescale_flag", b.b_timescale_flag);
        // A partition has its flag and a 3-bit id in one byte and the type in the top three bits
        // of the next. Only a partition without an explicit boundary goes on with a 13-bit PID,
        // shifted up by three: 0x0100 is written 0807 with the reserved bits set.
        f.list("partition", b.partition, b.i_num_partitions, [](Fields& f, const auto& p) {
            f("b_explicit_boundary_flag", p.b_explicit_boundary_flag)("i_partition_id", p.i_partition_id);
            f("i_sap_type_max", p.i_sap_type_max);
            if (!p.b_explicit_boundary_flag) f("i_boundary_pid", p.i_boundary_pid);
        });
        // The timescale part comes after all the partitions. It is 24 bits: 21 of ticks, two of
        // length and a last bit that is set in the rows below. 90000 ticks with length code 1 are
        // 0x0afc83.
        if (!b.b_timescale_flag) break;
        f("i_ticks_per_second", b.i_ticks_per_second)("i_maximum_duration_length_minus_1", b.i_maximum_duration_length_minus_1);
        f("b_maximum_duration_present", b.b_maximum_duration_present);
        // Presence of the duration is not a bit in these payloads but follows from the bytes left:
        // none after 001f47 means absent, though the length code there is 3. Two bytes where that
        // code calls for four are refused.
        if (b.b_maximum_duration_present) f("i_maximum_duration", b.i_maximum_duration);
        break;
    }
    case 0x12: {
        // The first body byte has the reference flag on top of a 7-bit id, so a reference with id
        // 5 is 0x85. The flag selects between two unrelated forms, a pattern or a list of further
        // substreams.
        const tabrix_hevc_tile_substream_t& b = x.u.hevc_tile_substream;
        f("b_reference_flag", b.b_reference_flag)("i_substream_id", b.i_substream_id);
        if (b.b_reference_flag) {
            f("b_pattern_present", b.b_pattern_present);
            // Whether a pattern follows is told by the payload's length: 12 80 has none, while 12
            // 85 83 has one, with the preamble flag on top of pattern 3. The presence member
            // records that, so that pattern 0 and no pattern stay apart.
            if (b.b_pattern_present) f("b_preamble_flag", b.b_preamble_flag)("i_pattern_reference", b.i_pattern_reference);
            break;
        }
        // The number of further substreams has no byte of its own. It is what remains after the
        // first body byte, so 12 02 87 09 has two, and each is a flag over a 7-bit id: 0x87 is
        // true with 7.
        f.list("additional", b.additional, b.i_num_additional, [](Fields& f, const auto& a) {
            f("b_flag", a.b_flag)("i_additional_substream_id", a.i_additional_substream_id);
        });
        break;
    }
    case 0x14: {
        // All members here are of fixed size and none depends on another, so a cut payload is
        // refused rather than read in part. Bytes after the last flag are kept in i_data, which
        // the case leaves to the common lines above the switch.
        const tabrix_jxs_video_t& b = x.u.jxs_video;
        f("i_descriptor_version", b.i_descriptor_version)("i_horizontal_size", b.i_horizontal_size);
        f("i_vertical_size", b.i_vertical_size)("i_brat", b.i_brat)("i_frat", b.i_frat)("i_schar", b.i_schar);
        f("i_ppih", b.i_ppih)("i_plev", b.i_plev)("i_max_buffer_size", b.i_max_buffer_size);
        f("i_buffer_model_type", b.i_buffer_model_type)("i_colour_primaries", b.i_colour_primaries);
        f("i_transfer_characteristics", b.i_transfer_characteristics)("i_matrix_coefficients", b.i_matrix_coefficients);
        f("b_video_full_range_flag", b.b_video_full_range_flag);
        break;
    }
    case 0x15: {
        // The profile has seven bits and the tier the lowest one, so profile 1 without the tier
        // opens with 0x02. The count of sub-profiles and their 32-bit values come before the
        // source flags and the level, although the level is named first here.
        const tabrix_vvc_video_t& b = x.u.vvc_video;
        f("i_profile_idc", b.i_profile_idc)("b_tier", b.b_tier)("i_level_idc", b.i_level_idc);
        f.list("sub_profile", b.i_sub_profile_idc, b.i_num_sub_profiles, [](Fields& f, uint32_t v) { f("idc", v); });
        video_properties_fields(f, b.properties);
        break;
    }
    case 0x17: {
        // The two toolset words are 32 bits each and have no presence flag. The properties after
        // them take two bytes, or four when the temporal layer subset is flagged.
        const tabrix_evc_video_t& b = x.u.evc_video;
        f("i_profile_idc", b.i_profile_idc)("i_level_idc", b.i_level_idc);
        f("i_toolset_idc_h", b.i_toolset_idc_h)("i_toolset_idc_l", b.i_toolset_idc_l);
        video_properties_fields(f, b.properties);
        break;
    }
    case 0x19: {
        // Profile and level share a byte, 1 and 2 making 0x12. Sublevel 3 with the planes and
        // field flags is 11 1 0 1 111, or 0xef. The last byte has two bits of HDR code, two
        // reserved and four of tag, so 0 and 5 give 0x35.
        const tabrix_lcevc_video_t& b = x.u.lcevc_video;
        f("i_lcevc_stream_tag", b.i_lcevc_stream_tag)("i_profile_idc", b.i_profile_idc)("i_level_idc", b.i_level_idc);
        f("i_sublevel_idc", b.i_sublevel_idc)("b_processed_planes_type_flag", b.b_processed_planes_type_flag);
        f("b_picture_type_bit_flag", b.b_picture_type_bit_flag)("b_field_type_bit_flag", b.b_field_type_bit_flag);
        f("i_hdr_wcg_idc", b.i_hdr_wcg_idc)("i_video_properties_tag", b.i_video_properties_tag);
        break;
    }
    case 0x1a: {
        // The stream tags are single bytes, so they are named as one run of bytes instead of
        // through a list. Their count has a byte in the payload, and a count that reaches past the
        // end is refused.
        const tabrix_lcevc_linkage_t& b = x.u.lcevc_linkage;
        f.bytes("i_lcevc_stream_tag", b.i_lcevc_stream_tag, b.i_num_lcevc_stream_tags);
        break;
    }
    // A tag without a case has nothing more to name: its payload was already covered as i_data
    // before the switch. An unknown tag with no bytes behind it is accepted too.
    default: break;
    }
}

static void fields(Fields& f, const tabrix_iod_dr_t& x) {
    // The two label bytes are outside the length, which counts the object descriptor alone. That
    // leaves it at most 253 bytes.
    f("i_scope_of_iod_label", x.i_scope_of_iod_label)("i_iod_label", x.i_iod_label);
    f("i_initial_object_descriptor_length", x.i_initial_object_descriptor_length);
    f.bytes("i_initial_object_descriptor", x.i_initial_object_descriptor, x.i_initial_object_descriptor_length);
}
static void fields(Fields& f, const tabrix_sl_dr_t& x) { f("i_es_id", x.i_es_id); }
static void fields(Fields& f, const tabrix_fmc_dr_t& x) {
    // Entries are three bytes, a 16-bit id and a channel, and their number follows from the
    // payload's length. Since 85 of them make 255 bytes, a full list and a full payload coincide.
    f("i_entry_count", x.i_entry_count);
    f.list("entry", x.entry, x.i_entry_count, [](Fields& f, const tabrix_fmc_entry_t& e) {
        f("i_es_id", e.i_es_id)("i_flexmux_channel", e.i_flexmux_channel);
    });
}
static void fields(Fields& f, const tabrix_external_es_id_dr_t& x) { f("i_external_es_id", x.i_external_es_id); }
static void fields(Fields& f, const tabrix_muxcode_dr_t& x) {
    // The record's length is that of the entire payload here, since no other field precedes the
    // bytes. They are not taken apart, so an empty record and one of 255 bytes are equally valid.
    f("i_length", x.i_length).bytes("i_mux_code_table_entry", x.i_mux_code_table_entry, x.i_length);
}
static void fields(Fields& f, const tabrix_fmx_buffer_size_dr_t& x) {
    f("i_length", x.i_length).bytes("i_flexmux_buffer_descriptors", x.i_flexmux_buffer_descriptors, x.i_length);
}
static void fields(Fields& f, const tabrix_multiplex_buffer_dr_t& x) {
    f("i_mb_buffer_size", x.i_mb_buffer_size)("i_tb_leak_rate", x.i_tb_leak_rate);
}
// Shared by the content labeling and both metadata descriptors, which open with the same 16-bit
// format. The 32-bit identifier is in the payload only behind the value 0xffff, so the first part
// is two bytes or six.
template <class R>
static void application_format_fields(Fields& f, const R& x) {
    f("i_metadata_application_format", x.i_metadata_application_format);
    if (x.i_metadata_application_format == 0xffff)
        f("i_metadata_application_format_identifier", x.i_metadata_application_format_identifier);
}
// The format byte has an escape like the one before it, at 0xff, and the two are independent.
// Depending on them, this opening part takes 4, 8 or 12 bytes: 2 + 1 + 1, with 4 more for each
// identifier.
template <class R>
static void metadata_format_fields(Fields& f, const R& x) {
    application_format_fields(f, x);
    f("i_metadata_format", x.i_metadata_format);
    if (x.i_metadata_format == 0xff) f("i_metadata_format_identifier", x.i_metadata_format_identifier);
    f("i_metadata_service_id", x.i_metadata_service_id);
}
static void fields(Fields& f, const tabrix_content_labeling_dr_t& x) {
    application_format_fields(f, x);
    f("b_content_reference_id_record", x.b_content_reference_id_record);
    // The flags byte has the reference flag on top, four bits of indicator and three reserved
    // bits. A reference with indicator 2 is 1 0010 111, or 0x97.
    f("i_content_time_base_indicator", x.i_content_time_base_indicator);
    if (x.b_content_reference_id_record)
        f("i_content_reference_id_record_length", x.i_content_reference_id_record_length)
            .bytes("i_content_reference_id_record", x.i_content_reference_id_record, x.i_content_reference_id_record_length);
    // Read into a local because several tests follow: 1 and 2 carry the two time base values, 2
    // adds a content id, 3 to 7 carry association data instead, and 0 or 8 and up carry none of
    // these. No indicator carries both kinds.
    const unsigned indicator = x.i_content_time_base_indicator;
    if (indicator == 1 || indicator == 2)
        f("i_content_time_base_value", x.i_content_time_base_value)("i_metadata_time_base_value", x.i_metadata_time_base_value);
    // The content id has seven bits below a reserved one, so 5 is written 0x85. It comes after
    // both time base values, each of which takes five bytes for its 33 bits.
    if (indicator == 2) f("i_content_id", x.i_content_id);
    if (indicator >= 3 && indicator <= 7)
        f("i_time_base_association_data_length", x.i_time_base_association_data_length)
            .bytes("i_time_base_association_data", x.i_time_base_association_data, x.i_time_base_association_data_length);
    // Whatever remains after the parts called for is private. It has no length byte, so a part
    // that was skipped wrongly would turn up here as private bytes and shift everything after it.
    f("i_private_data_length", x.i_private_data_length).bytes("i_private_data", x.i_private_data, x.i_private_data_length);
}
static void fields(Fields& f, const tabrix_metadata_pointer_dr_t& x) {
    // Format, identifiers and service id come through the shared helper, so this overload starts
    // at the flags byte: the locator flag, two bits of carriage and five reserved bits. Carriage 1
    // with a locator is 1 01 11111, or 0xbf.
    metadata_format_fields(f, x);
    f("b_metadata_locator_record", x.b_metadata_locator_record)("i_mpeg_carriage_flags", x.i_mpeg_carriage_flags);
    if (x.b_metadata_locator_record)
        f("i_metadata_locator_record_length", x.i_metadata_locator_record_length)
            .bytes("i_metadata_locator_record", x.i_metadata_locator_record, x.i_metadata_locator_record_length);
    // Three of the four carriage values have a program number. Value 3 has none, so its payload
    // may end at the flags byte, as 0100 3f 01 7f does.
    if (x.i_mpeg_carriage_flags <= 2) f("i_program_number", x.i_program_number);
    // Only carriage 1 points into another transport stream, and it adds two 16-bit words after the
    // program number. A payload with one of the two words is refused.
    if (x.i_mpeg_carriage_flags == 1)
        f("i_transport_stream_location", x.i_transport_stream_location)("i_transport_stream_id", x.i_transport_stream_id);
    f("i_private_data_length", x.i_private_data_length).bytes("i_private_data", x.i_private_data, x.i_private_data_length);
}
static void fields(Fields& f, const tabrix_metadata_dr_t& x) {
    metadata_format_fields(f, x);
    // The flags have the top three bits of their byte and the DSM-CC bit comes next, over four
    // reserved bits. Value 1 with DSM-CC is 001 1 1111, or 0x3f, and value 4 without it is 0x8f.
    const unsigned flags = x.i_decoder_config_flags;
    f("i_decoder_config_flags", flags)("b_dsm_cc", x.b_dsm_cc);
    if (x.b_dsm_cc)
        f("i_service_identification_length", x.i_service_identification_length)
            .bytes("i_service_identification_record", x.i_service_identification_record, x.i_service_identification_length);
    // These four values share one pair of members, a length byte and its bytes, whatever the bytes
    // are for. Value 0 has no part at all and value 4 has the service id below, so the tests never
    // name both.
    if (flags == 1 || flags == 3 || flags == 5 || flags == 6)
        f("i_decoder_config_length", x.i_decoder_config_length)
            .bytes("i_decoder_config", x.i_decoder_config, x.i_decoder_config_length);
    // One byte with no length in front: value 4 and service 9 end the payload in 8f 09. Leaving
    // the byte out makes the payload one to refuse.
    if (flags == 4) f("i_decoder_config_metadata_service_id", x.i_decoder_config_metadata_service_id);
    f("i_private_data_length", x.i_private_data_length).bytes("i_private_data", x.i_private_data, x.i_private_data_length);
}
static void fields(Fields& f, const tabrix_metadata_std_dr_t& x) {
    // Three 22-bit values in the form of the smoothing buffer's two, each under two reserved bits
    // in three bytes. Hence the fixed length of 9 and the reserved mask with 0xc0 at bytes 0, 3
    // and 6.
    f("i_metadata_input_leak_rate", x.i_metadata_input_leak_rate)("i_metadata_buffer_size", x.i_metadata_buffer_size);
    f("i_metadata_output_leak_rate", x.i_metadata_output_leak_rate);
}
static void fields(Fields& f, const tabrix_ipmp_dr_t& x) { f("i_length", x.i_length).bytes("i_data", x.i_data, x.i_length); }
static void fields(Fields& f, const tabrix_flexmux_timing_dr_t& x) {
    f("i_fcr_es_id", x.i_fcr_es_id)("i_fcr_resolution", x.i_fcr_resolution)("i_fcr_length", x.i_fcr_length);
    f("i_fmx_rate_length", x.i_fmx_rate_length);
}
static void fields(Fields& f, const tabrix_mpeg4_text_dr_t& x) {
    f("i_length", x.i_length).bytes("i_text_config", x.i_text_config, x.i_length);
}
static void fields(Fields& f, const tabrix_mpeg4_audio_extension_dr_t& x) {
    // The number of loops is in the low four bits of the first byte and the flag at its top, with
    // three reserved bits between. Two values without a config start with 0 111 0010, or 0x72.
    f("b_asc", x.b_asc)("i_num_of_loops", x.i_num_of_loops);
    f.bytes("i_audio_profile_level_indication", x.i_audio_profile_level_indication, x.i_num_of_loops);
    // The config has its own length byte, which sits after the last profile and level value, so
    // its place depends on the number of loops. Without the flag there is no such byte and the
    // size is not compared.
    if (x.b_asc) f("i_asc_size", x.i_asc_size).bytes("i_audio_specific_config", x.i_audio_specific_config, x.i_asc_size);
}
static void fields(Fields& f, const tabrix_auxiliary_video_stream_dr_t& x) {
    f("i_aux_video_codedstreamtype", x.i_aux_video_codedstreamtype)("i_si_rbsp_length", x.i_si_rbsp_length);
    f.bytes("i_si_rbsp", x.i_si_rbsp, x.i_si_rbsp_length);
}
static void fields(Fields& f, const tabrix_svc_extension_dr_t& x) {
    // Five 16-bit words come first, ten bytes in all. The other three bytes pack the rest:
    // dependency 1 over five reserved bits is 0x3f, quality 0 to 3 is 0x03, and temporal ids 0 to
    // 2 with the flag and a reserved bit are 000 010 1 1, or 0x0b.
    f("i_width", x.i_width)("i_height", x.i_height)("i_frame_rate", x.i_frame_rate);
    f("i_average_bitrate", x.i_average_bitrate)("i_maximum_bitrate", x.i_maximum_bitrate);
    f("i_dependency_id", x.i_dependency_id)("i_quality_id_start", x.i_quality_id_start)("i_quality_id_end", x.i_quality_id_end);
    f("i_temporal_id_start", x.i_temporal_id_start)("i_temporal_id_end", x.i_temporal_id_end);
    f("b_no_sei_nal_unit_present", x.b_no_sei_nal_unit_present);
}
static void fields(Fields& f, const tabrix_mvc_extension_dr_t& x) {
    // After two 16-bit rates, 32 bits hold two flags, two reserved bits, two 10-bit view indexes,
    // two 3-bit temporal ids and two flags. Left base view, views 0 to 1, temporal end 3 and no
    // SEI add up to 0x7000010e.
    f("i_average_bit_rate", x.i_average_bit_rate)("i_maximum_bitrate", x.i_maximum_bitrate);
    f("b_view_association_not_present", x.b_view_association_not_present);
    f("b_base_view_is_left_eyeview", x.b_base_view_is_left_eyeview);
    f("i_view_order_index_min", x.i_view_order_index_min)("i_view_order_index_max", x.i_view_order_index_max);
    f("i_temporal_id_start", x.i_temporal_id_start)("i_temporal_id_end", x.i_temporal_id_end);
    f("b_no_sei_nal_unit_present", x.b_no_sei_nal_unit_present);
    f("b_no_prefix_nal_unit_present", x.b_no_prefix_nal_unit_present);
}
// The entries of each level and point, wherever in the arrays they lie.
static void fields(Fields& f, const tabrix_mvc_operation_point_dr_t& x) {
    avc_profile_fields(f, x);
    f("i_level_count", x.i_level_count);
    // Levels refer to points, and points to streams, by first index and count in arrays of the
    // whole record, so x is captured. As with the HEVC operation points, indexes are followed but
    // not named.
    f.list("level", x.level, x.i_level_count, [&x](Fields& f, const tabrix_mvc_level_t& l) {
        f("i_level_idc", l.i_level_idc)("i_operation_points_count", l.i_operation_points_count);
        // The level's range is held to the size of the point array before it is walked. Without
        // that a bad first index or count would send the loop below past the end of
        // x.operation_point.
        const size_t points = f.within("point", l.i_first_point + l.i_operation_points_count, std::size(x.operation_point));
        for (size_t j = l.i_first_point; j < points; ++j) {
            const tabrix_mvc_op_point_t& p = x.operation_point[j];
            f("point.i_applicable_temporal_id", p.i_applicable_temporal_id);
            f("point.i_num_target_output_views", p.i_num_target_output_views)("point.i_es_count", p.i_es_count);
            // The same check one step further down, against the array of stream references. Each
            // reference has six bits under two reserved ones, so streams 1 and 2 are c1 c2 in the
            // payload.
            const size_t es = f.within("es", p.i_first_es + p.i_es_count, std::size(x.i_es_reference));
            for (size_t k = p.i_first_es; k < es; ++k) f("point.es", x.i_es_reference[k]);
        }
    });
}
static void fields(Fields& f, const tabrix_mpeg2_stereoscopic_video_format_dr_t& x) {
    f("b_stereo_video_arrangement_type_present", x.b_stereo_video_arrangement_type_present);
    // Without the flag the seven low bits are reserved, not a type, and the byte is 0x7f. Naming
    // the type there would make those bits part of the comparison.
    if (x.b_stereo_video_arrangement_type_present) f("i_arrangement_type", x.i_arrangement_type);
}
static void fields(Fields& f, const tabrix_stereoscopic_program_info_dr_t& x) {
    f("i_stereoscopic_service_type", x.i_stereoscopic_service_type);
}
static void fields(Fields& f, const tabrix_stereoscopic_video_info_dr_t& x) {
    f("b_base_video", x.b_base_video);
    // The flag decides both what the second byte means and whether there is a third. A base view
    // is two bytes with the left view flag in the second. Another view has three, with the 2D flag
    // in the second and the two upsampling factors as halves of the third: 1 and 2 are 0x12.
    if (x.b_base_video)
        f("b_leftview", x.b_leftview);
    else
        f("b_usable_as_2d", x.b_usable_as_2d)("i_horizontal_upsampling_factor", x.i_horizontal_upsampling_factor)(
            "i_vertical_upsampling_factor", x.i_vertical_upsampling_factor);
}
static void fields(Fields& f, const tabrix_transport_profile_dr_t& x) {
    // One byte of profile and then private bytes to the end, so the length here is always the
    // payload's size less one, 254 at most.
    f("i_transport_profile", x.i_transport_profile)("i_private_data_length", x.i_private_data_length);
    f.bytes("i_private_data", x.i_private_data, x.i_private_data_length);
}

// n entries of random values.
static void fill(tabrix_fmc_dr_t& x, Rand& r, unsigned n, Texts&) {
    // n must not exceed 85: that many three-byte entries fill 255 bytes, and it is the largest
    // size the random row asks for.
    x.i_entry_count = uint8_t(n);
    // Every slot of the array is filled, not just the first n. The slots behind the count then
    // hold random values, and fields, which lists i_entry_count entries, passes them by. The
    // braces are evaluated from left to right, so the id is drawn before the channel.
    for (auto& e : x.entry) e = {uint16_t(r.bits(16)), r.byte()};
}

// ------------------------------------------------------------ random records

static void fill(tabrix_avc_video_dr_t& x, Rand& r, unsigned, Texts&) {
    // Commas join the assignments in order, so the draws come from r in the order written and
    // moving one changes every record after it. The compatible flags get two bits because they
    // share a byte with the six constraint flags; a larger value would not survive the payload.
    x.i_profile_idc = r.byte(), x.i_level_idc = r.byte(), x.i_avc_compatible_flags = uint8_t(r.bits(2));
    // The flags are reached through a list of pointers so that one loop draws them all, one bit
    // each. A flag added to the record has to be added here as well or it stays false in each
    // random record.
    for (bool* b : {&x.b_constraint_set0, &x.b_constraint_set1, &x.b_constraint_set2, &x.b_constraint_set3,
                    &x.b_constraint_set4, &x.b_constraint_set5, &x.b_avc_still_present, &x.b_avc_24_hour_picture,
                    &x.b_frame_packing_sei_not_present})
        *b = r.bits(1);
}
static void fill(tabrix_hevc_video_dr_t& x, Rand& r, unsigned, Texts&) {
    // Each draw is as wide as the field on the wire, 2 and 5 bits here with the tier between them,
    // since a wider value could not come back from a decoded payload.
    x.i_profile_space = uint8_t(r.bits(2)), x.i_profile_idc = uint8_t(r.bits(5)), x.i_profile_compatibility_indication = r.next();
    // The 44 bits are put together from 12 high bits and a 32-bit word. The cast comes before the
    // shift, because shifting a 32-bit value up by 32 would not be defined.
    x.i_copied_44bits = uint64_t(r.bits(12)) << 32 | r.next(), x.i_level_idc = r.byte(), x.i_hdr_wcg_idc = uint8_t(r.bits(2));
    for (bool* b : {&x.b_tier, &x.b_progressive_source, &x.b_interlaced_source, &x.b_non_packed_constraint,
                    &x.b_frame_only_constraint, &x.b_temporal_layer_subset, &x.b_hevc_still_present,
                    &x.b_hevc_24hr_picture_present, &x.b_sub_pic_hrd_params_not_present})
        *b = r.bits(1);
    // The ids are drawn after the flags since they depend on one of them. Without the subset flag
    // the payload has 13 bytes and no place for them, so they keep the values the record came
    // with.
    if (x.b_temporal_layer_subset) x.i_temporal_id_min = uint8_t(r.bits(3)), x.i_temporal_id_max = uint8_t(r.bits(3));
}
// Flags at random, each part they call for of random values, n private bytes.
static void fill(tabrix_j2k_video_dr_t& x, Rand& r, unsigned n, Texts&) {
    // The profile and level word gets 15 bits because the extended capability flag is the
    // sixteenth: with the flag and profile 1 the payload opens with 8001.
    x.b_extended_capability = r.bits(1), x.i_profile_and_level = uint16_t(r.bits(15));
    x.i_horizontal_size = r.next(), x.i_vertical_size = r.next(), x.i_max_bit_rate = r.next(), x.i_max_buffer_size = r.next();
    x.i_den_frame_rate = uint16_t(r.bits(16)), x.i_num_frame_rate = uint16_t(r.bits(16));
    x.b_still_mode = r.bits(1), x.b_interlaced_video = r.bits(1);
    // Only the parts of the chosen form get values, by the same tests as in fields. A flag and its
    // part have to be drawn in this order, and the private length last, since it depends on all
    // the flags.
    if (!x.b_extended_capability) {
        x.i_color_specification = r.byte();
    } else {
        x.b_stripe = r.bits(1), x.b_block = r.bits(1), x.b_mdm = r.bits(1);
        x.i_colour_primaries = r.byte(), x.i_transfer_characteristics = r.byte(), x.i_matrix_coefficients = r.byte();
        x.b_video_full_range = r.bits(1);
        if (x.b_stripe) x.i_strp_max_idx = r.byte(), x.i_strp_height = uint16_t(r.bits(16));
        if (x.b_block) {
            x.i_full_horizontal_size = r.next(), x.i_full_vertical_size = r.next();
            x.i_blk_width = uint16_t(r.bits(16)), x.i_blk_height = uint16_t(r.bits(16));
            x.i_max_blk_idx_h = r.byte(), x.i_max_blk_idx_v = r.byte(), x.i_blk_idx_h = r.byte(), x.i_blk_idx_v = r.byte();
        }
        if (x.b_mdm) {
            // The ten 16-bit members of the mastering display part are drawn in one loop, the two
            // 32-bit luminance values apart from them. That makes 20 + 8 = 28 bytes, the figure
            // used for the room below.
            for (uint16_t* v : {&x.i_x_c0, &x.i_y_c0, &x.i_x_c1, &x.i_y_c1, &x.i_x_c2, &x.i_y_c2, &x.i_x_wp, &x.i_y_wp,
                                &x.i_max_cll, &x.i_max_fall})
                *v = uint16_t(r.bits(16));
            x.i_l_max = r.next(), x.i_l_min = r.next();
        }
    }
    // The private bytes get what the fixed part leaves of 255. With all three flags it takes 28 +
    // 3 + 16 + 28 = 75 bytes, which leaves 180; without the extended form it takes 24 and leaves
    // 231. A bool multiplied by a size counts as 0 or 1.
    const size_t room = 255 - (x.b_extended_capability ? 28u + 3u * x.b_stripe + 16u * x.b_block + 28u * x.b_mdm : 24u);
    // n is a wish and is cut to the room. The largest size the random row asks for, 255, never
    // fits, so it stands for a payload filled to the last byte whichever flags were drawn.
    x.i_private_data_length = uint8_t(n < room ? n : room);
    // The array as a whole is handed over, whatever the length set above. Bytes beyond
    // i_private_data_length do not count, as fields names no more than that many.
    r.bytes(x.i_private_data);
}

// ------------------------------------------------------------ the rows

namespace {

// Turns a plain yes or no rule into the optional form that accepts is given in the rows below. The
// rule is a template argument, so each use is a function of its own and needs no captured state.
// The optional is always filled here: these rules judge every payload, empty ones included.
template <bool (*Rule)(const Bytes&)>
std::optional<bool> by_bytes(const Bytes& b) {
    return Rule(b);
}
// Bit 0x04 of the first byte marks an MPEG-1 only stream, which must be one byte, and its absence
// asks for three. The sizes are tested first, so the first byte is not read from an empty payload.
// {0x00} and {0x04, 0x00, 0x1f} both have the wrong size for their flag.
bool vstream_rule(const Bytes& b) { return (b.size() == 1 && (b[0] & 0x04)) || (b.size() == 3 && !(b[0] & 0x04)); }
// The two flags are masked away before the 14-bit length is tested for zero, so c0 00 is refused
// although its bytes are not all zero.
bool ibp_rule(const Bytes& b) { return b.size() == 2 && ((b[0] & 0x3f) << 8 | b[1]) != 0; }
// Byte 4 is the selector's length. The first test makes sure it is there; the second wants the
// selector to end within the payload, and any surplus is private data. In 00 01 00 00 02 11 the
// end would be 5 + 2 = 7 with 6 bytes there, so it is refused.
bool association_tag_rule(const Bytes& b) { return b.size() >= 5 && 5u + b[4] <= b.size(); }

// Bytes that rise by one from first and wrap after 255. Neighbouring bytes always differ, so a
// copy that is off by one place does not go unnoticed. The 255-byte registration row uses it from
// 0.
Bytes counting(size_t n, uint8_t first) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(first + i);
    return b;
}

// The length has to match exactly in both forms, so neither a missing nor a surplus byte is let
// through. An empty payload is turned away first because the flag and the count are both in byte
// 0.
bool mpeg4_audio_extension_rule(const Bytes& b) {
    if (b.empty()) return false;
    // The flags byte and the values together, which is also the index of the byte after them. For
    // f1 58 02 12 10 it is 2, and byte 2 holds the config's length.
    const size_t loops = 1u + (b[0] & 0x0f);
    if (!(b[0] & 0x80)) return b.size() == loops;
    // The first half guards the read of b[loops] in the second. For f1 58 02 12 10 the total is 2
    // + 1 + 2 = 5 and matches; f0 03 12 would need 1 + 1 + 3 = 5 and has 3.
    return b.size() > loops && b.size() == loops + 1 + b[loops];
}
// Sets the three reserved bits between the flag and the count and leaves the rest alone, so 02 10
// 20 becomes 72 10 20. Everything after the first byte is data and has no reserved bits.
Bytes mpeg4_audio_extension_generated(Bytes b) {
    if (!b.empty()) b[0] |= 0x70;
    return b;
}
// The low bit of the first byte marks a base view, which has two bytes; any other view has three.
// An empty payload falls to the three-byte side and so fails on its size without being read.
bool stereoscopic_video_info_rule(const Bytes& b) { return b.size() == ((!b.empty() && (b[0] & 0x01)) ? 2u : 3u); }
// Seven reserved bits in each of the first two bytes, whichever view it is. The third byte is full
// of data, two factors of four bits, and the loop stops before it. The size test lets shorter
// input pass unharmed.
Bytes stereoscopic_video_info_generated(Bytes b) {
    for (size_t i = 0; i < 2 && i < b.size(); ++i) b[i] |= 0xfe;
    return b;
}
// A plain mask would not do here: the low seven bits are reserved only when the arrangement flag
// is clear, and then the byte is 0x7f whatever came in. With the flag set they are the type and
// must be kept, so 0x83 stays 0x83.
Bytes stereoscopic_video_format_generated(Bytes b) {
    if (b.size() == 1 && !(b[0] & 0x80)) b[0] = 0x7f;
    return b;
}

// The length the flags of an AVC timing and HRD payload call for.
bool avc_timing_hrd_rule(const Bytes& b) {
    // The payload's length follows from two flags in different bytes, so each byte has to be known
    // to exist before its flag is read.
    if (b.empty()) return false;
    // Without timing information just the flags byte and the closing byte remain. 7f 1f has the
    // low bit set and therefore needs more than its two bytes.
    if (!(b[0] & 0x01)) return b.size() == 2;
    // Bit 0x80 of the second byte is the 90 kHz flag: 1 + 1 + 4 + 1 = 7 bytes with it, and 8 more
    // without it for N and K.
    return b.size() >= 2 && b.size() == ((b[1] & 0x80) ? 7u : 15u);
}
Bytes avc_timing_hrd_generated(Bytes b) {
    if (b.size() < 2) return b;
    // Six reserved bits lie between the HRD flag on top and the timing flag at the bottom. Neither
    // flag is touched, so the test after this line still sees the value that came in.
    b[0] |= 0x7e;
    // The low seven bits of the second byte are reserved only when it is the 90 kHz byte. Without
    // timing information that byte is the closing one, whose top three bits are flags and would be
    // spoiled by this mask.
    if (b[0] & 0x01) b[1] |= 0x7f;
    // The closing byte is wherever the payload ends, so it is reached from the back and needs no
    // knowledge of which form this is. Fixed frame rate and the display conversion flag, 101,
    // become 0xbf.
    b.back() |= 0x1f;
    return b;
}
// Bit 0x80 of byte 12 announces the two temporal id bytes, so 13 bytes need it clear and 15 need
// it set. Any other size, 14 included, falls to the second half and fails there. Byte 12 is read
// only at a size that has it.
bool hevc_video_rule(const Bytes& b) { return b.size() == 13 ? !(b[12] & 0x80) : b.size() == 15 && (b[12] & 0x80); }
// Byte 12 has two reserved bits between its four flags and the two bits of HDR code, hence 0x0c.
// The temporal ids use the top three bits of their bytes, so five reserved bits are set in each
// when the long form is there.
Bytes hevc_video_generated(Bytes b) {
    if (b.size() >= 13) b[12] |= 0x0c;
    if (b.size() == 15) b[13] |= 0x1f, b[14] |= 0x1f;
    return b;
}
// 24 bytes, 28 and those of the parts the flags call for with the extended
// capabilities.
size_t j2k_fields_length(const Bytes& b) {
    // The flags that decide the rest are in byte 22, so at least 23 bytes are needed to read them.
    // For anything shorter 24 is returned, which such a payload cannot reach, so j2k_rule refuses
    // it.
    if (b.size() < 23 || !(b[0] & 0x80)) return 24;
    // The double negation turns a masked bit into 0 or 1 for the product. A flags byte of 0xbf has
    // stripes and mastering display but no blocks: 28 + 3 + 28 = 59 bytes, the length of the
    // extended wire row of that kind.
    return 28u + 3u * !!(b[22] & 0x80) + 16u * !!(b[22] & 0x40) + 28u * !!(b[22] & 0x20);
}
// A lower bound and not an exact length, as further bytes are private. An extended payload of 27
// bytes passes the first test but not the second, which asks for 28.
bool j2k_rule(const Bytes& b) { return b.size() >= 24 && b.size() >= j2k_fields_length(b); }
Bytes j2k_generated(Bytes b) {
    if (b.size() < 24) return b;
    // Byte 23 has the still and interlace flags over six reserved bits in both forms, so it can be
    // set before looking at the extended flag.
    b[23] |= 0x3f;
    // Byte 22 is plain colour data in the short form, so its low bits may be set only in the
    // extended one. Byte 27 exists there because j2k_rule asks for 28 bytes or more; this function
    // counts on an extended payload having passed that rule.
    if (b[0] & 0x80) b[22] |= 0x1f, b[27] |= 0x7f;
    return b;
}

}  // namespace

// One entry to a descriptor, each naming its decoder as the template argument. The members are
// designated initializers, so those given have to stay in the order the struct declares them, and
// those left out keep their defaults. Setters take auto&, start from a record of zeros as the all
// zero rows show, and name just what differs from that. Most fixed-size records need a mask alone;
// where reserved bits depend on a flag, a function from above does it.
std::vector<Codec> mpeg_codecs() {
    return {
        codec<tabrix_DecodeVStreamDr>({
            .accepts = by_bytes<vstream_rule>,
            .as_generated = reserved_set({0x00, 0x00, 0x1f}),
            .whole = true,
            .captured = 1,
            .wire =
                {
                    {"MPEG-1 only", [](auto&) {}, {0x04}},
                    {"MPEG-2 all zero", [](auto& x) { x.b_mpeg2 = true; }, {0x00, 0x00, 0x1f}},
                    {"MPEG-2 capture",
                     [](auto& x) {
                         // The first byte is the multiple rate flag, four bits of frame rate code,
                         // the MPEG-1 only bit, then the constrained and still flags. Code 7 with
                         // the constrained flag is 0 0111 0 1 0, or 0x3a; b_mpeg2 is the inverse
                         // of the bit on the wire.
                         x.i_frame_rate_code = 7, x.b_mpeg2 = true, x.b_constrained_parameter = true;
                         // The profile fills the second byte. The chroma format has the top two
                         // bits of the third, then the extension flag and five reserved bits: 01 0
                         // 11111 is 0x5f.
                         x.i_profile_level_indication = 0x44, x.i_chroma_format = 1;
                     },
                     {0x3a, 0x44, 0x5f}},
                    {"MPEG-1 form",
                     [](auto& x) { x.b_multiple_frame_rate = true, x.i_frame_rate_code = 15, x.b_still_picture = true; },
                     {0xfd}, Way::decode},
                },
            .records =
                {
                    {"MPEG-1 only",
                     [](auto& x) {
                         // b_mpeg2 stays false, so this record is one byte long and the three
                         // MPEG-2 members must be left at zero. All the bits it can have are set.
                         x.b_multiple_frame_rate = true, x.i_frame_rate_code = 15, x.b_constrained_parameter = true;
                         x.b_still_picture = true;
                     }},
                    {"all zero", [](auto&) {}},
                    {"MPEG-2, every field at its maximum",
                     [](auto& x) {
                         // Setting b_mpeg2 opens the three-byte form, and each member then takes
                         // the largest value its width allows: 15 in four bits, 3 in two.
                         x.b_multiple_frame_rate = true, x.i_frame_rate_code = 15, x.b_mpeg2 = true;
                         x.b_constrained_parameter = true, x.b_still_picture = true, x.i_profile_level_indication = 0xff;
                         x.i_chroma_format = 3, x.b_frame_rate_extension = true;
                     }},
                    {"MPEG-2",
                     [](auto& x) {
                         x.i_frame_rate_code = 5, x.b_mpeg2 = true, x.i_profile_level_indication = 0x48, x.i_chroma_format = 1;
                     }},
                },
            .rules = {{"length 0", {}, false},
                      {"MPEG-2 in 1 byte", {0x00}, false},
                      {"MPEG-1 only in 3 bytes", {0x04, 0x00, 0x1f}, false}},
        }),
        codec<tabrix_DecodeAStreamDr>({
            .accepts = by_length(exactly(1)),
            .as_generated = reserved_set({0x07}),
            .whole = true,
            .wire = {{"all zero", [](auto&) {}, {0x07}},
                     {"variable rate", [](auto& x) { x.b_variable_rate_audio_indicator = true; }, {0x0f}},
                     {"free format, ID, layer 1", [](auto& x) { x.b_free_format = true, x.i_id = 1, x.i_layer = 1; }, {0xd7}}},
            .records = {{"maximum",
                         [](auto& x) {
                             x.b_free_format = true, x.i_id = 1, x.i_layer = 3, x.b_variable_rate_audio_indicator = true;
                         }},
                        {"layer 2", [](auto& x) { x.i_layer = 2; }}},
            .rules = {{"length 2", {0x07, 0x00}, false}},
        }),
        codec<tabrix_DecodeHierarchyDr>({
            .accepts = by_length(exactly(4)),
            .as_generated = reserved_set({0xf0, 0xc0, 0xc0, 0xc0}),
            .whole = true,
            .wire = {{"all zero", [](auto&) {}, {0xf0, 0xc0, 0xc0, 0xc0}},
                     {"1 2 3 4",
                      [](auto& x) { x.i_h_type = 1, x.i_h_layer_index = 2, x.i_h_embedded_layer = 3, x.i_h_channel = 4; },
                      {0xf1, 0xc2, 0xc3, 0xc4}}},
            .records = {{"maximum",
                         [](auto& x) { x.i_h_type = 15, x.i_h_layer_index = 63, x.i_h_embedded_layer = 63, x.i_h_channel = 63; }},
                        {"1 2 3 4",
                         [](auto& x) { x.i_h_type = 1, x.i_h_layer_index = 2, x.i_h_embedded_layer = 3, x.i_h_channel = 4; }}},
            .rules = {{"length 3", {0xf0, 0xc0, 0xc0}, false}},
        }),
        codec<tabrix_DecodeRegistrationDr>({
            .accepts = by_length(at_least(4)),
            .as_generated = reserved_set({}),
            .whole = true,
            .captured = 3,
            .wire = {{"AC-3", [](auto& x) { x.i_format_identifier = 0x41432d33; }, {'A', 'C', '-', '3'}},
                     {"CUEI", [](auto& x) { x.i_format_identifier = 0x43554549; }, {'C', 'U', 'E', 'I'}, Way::decode},
                     {"255 bytes",
                      [](auto& x) {
                          // The identifier makes up the first four bytes of the run 0, 1, 2 and so
                          // on.
                          x.i_format_identifier = 0x00010203, x.i_additional_length = 251;
                          // The information goes on at 4 where the identifier stopped, so the
                          // payload is one rising run up to 254, as counting(255, 0) builds it. A
                          // byte lost at the seam between the two would show.
                          for (int i = 0; i < 251; ++i) x.i_additional_info[i] = uint8_t(i + 4);
                      },
                      counting(255, 0), Way::decode}},
            .records = {{"no additional info", [](auto& x) { x.i_format_identifier = 0x43554549; }},
                        {"251 bytes of additional info",
                         [](auto& x) {
                             x.i_format_identifier = 0xffffffff, x.i_additional_length = 251;
                             // Steps of 7 wrap around a byte, and since 7 is odd no value repeats
                             // within 251 bytes. Any two places swapped or dropped would therefore
                             // give a different record.
                             for (int i = 0; i < 251; ++i) x.i_additional_info[i] = uint8_t(i * 7 + 1);
                         }}},
            .rules = {{"length 3", {'A', 'C', '-'}, false}},
        }),
        codec<tabrix_DecodeDSAlignmentDr>({
            .accepts = by_length(exactly(1)),
            .as_generated = reserved_set({}),
            .whole = true,
            .captured = 1,
            .wire = {{"2", [](auto& x) { x.i_alignment_type = 2; }, {0x02}}},
            .records = {{"0xff", [](auto& x) { x.i_alignment_type = 0xff; }}, {"1", [](auto& x) { x.i_alignment_type = 1; }}},
        }),
        codec<tabrix_DecodeTargetBgGridDr>({
            .accepts = by_length(exactly(4)),
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"720x576, 2",
                      [](auto& x) { x.i_horizontal_size = 720, x.i_vertical_size = 576, x.i_aspect_ratio_info = 2; },
                      {0x0b, 0x40, 0x24, 0x02}}},
            .records = {{"maximum",
                         [](auto& x) { x.i_horizontal_size = 0x3fff, x.i_vertical_size = 0x3fff, x.i_aspect_ratio_info = 15; }},
                        {"alternating bits",
                         [](auto& x) { x.i_horizontal_size = 0x2aaa, x.i_vertical_size = 0x1555, x.i_aspect_ratio_info = 5; }}},
        }),
        codec<tabrix_DecodeVWindowDr>({
            .accepts = by_length(exactly(4)),
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"1, 2, 3",
                      [](auto& x) { x.i_horizontal_offset = 1, x.i_vertical_offset = 2, x.i_window_priority = 3; },
                      {0x00, 0x04, 0x00, 0x23}}},
            .records = {{"maximum",
                         [](auto& x) { x.i_horizontal_offset = 0x3fff, x.i_vertical_offset = 0x3fff, x.i_window_priority = 15; }},
                        {"mixed",
                         [](auto& x) { x.i_horizontal_offset = 0x1234, x.i_vertical_offset = 0x0abc, x.i_window_priority = 9; }}},
        }),
        codec<tabrix_DecodeCADr>({
            .accepts = by_length(at_least(4)),
            .as_generated = reserved_set({0x00, 0x00, 0xe0}),
            .whole = true,
            .captured = 100,
            .wire = {{"PID 0x1fff", [](auto& x) { x.i_ca_system_id = 0x0100, x.i_ca_pid = 0x1fff; }, {0x01, 0x00, 0xff, 0xff}},
                     {"PID 0x0640, 2 private bytes",
                      [](auto& x) {
                          // The PID bytes are e6 40, the three reserved bits over 0x0640. Two
                          // bytes remain after the fixed four, which is where the private length
                          // of 2 comes from.
                          x.i_ca_system_id = 0x0919, x.i_ca_pid = 0x0640, x.i_private_length = 2;
                          x.i_private_data[0] = 0xab, x.i_private_data[1] = 0xcd;
                      },
                      {0x09, 0x19, 0xe6, 0x40, 0xab, 0xcd}},
                     {"reserved bits clear",
                      [](auto& x) {
                          x.i_ca_system_id = 0x0500, x.i_ca_pid = 0x0400, x.i_private_length = 2;
                          x.i_private_data[0] = 0x10, x.i_private_data[1] = 0x01;
                      },
                      {0x05, 0x00, 0xe4, 0x00, 0x10, 0x01}, Way::decode}},
            .records = {{"251 private bytes",
                         [](auto& x) {
                             x.i_ca_system_id = 0xffff, x.i_ca_pid = 0x1fff, x.i_private_length = 251;
                             // Values fall from 255 to 5, so they differ from the rising run used
                             // for other records and from zeroed memory at every place.
                             for (int i = 0; i < 251; ++i) x.i_private_data[i] = uint8_t(255 - i);
                         }},
                        {"no private bytes", [](auto& x) { x.i_ca_system_id = 0x0100, x.i_ca_pid = 0x64; }}},
            .rules = {{"length 3", {0x01, 0x00, 0xff}, false}},
        }),
        codec<tabrix_DecodeISO639Dr>({
            .accepts = by_length([](size_t n) { return n != 0 && n % 4 == 0; }),
            .as_generated = reserved_set({}),
            .whole = true,
            .captured = 40,
            .wire = {{"two entries",
                      [](auto& x) {
                          x.i_code_count = 2;
                          // memcpy with a length of 3 because the code has no room for a
                          // terminator: the fourth byte of each literal must stay out, as the
                          // audio type follows the code in the payload.
                          std::memcpy(x.code[0].i_iso_639_code, "fre", 3), x.code[0].i_audio_type = 0x45;
                          std::memcpy(x.code[1].i_iso_639_code, "deu", 3), x.code[1].i_audio_type = 0x78;
                      },
                      {'f', 'r', 'e', 0x45, 'd', 'e', 'u', 0x78}},
                     {"63 entries fill a payload",
                      [](auto& x) {
                          x.i_code_count = 63;
                          // Sets every slot of the array to the letter a, the audio type included,
                          // so that the expected payload is simply 252 equal bytes. 63 entries is
                          // the most there can be, as 64 would need 256 bytes.
                          for (auto& c : x.code) c = {{'a', 'a', 'a'}, 'a'};
                      },
                      Bytes(252, 'a'), Way::decode}},
            .records = {{"one entry",
                         [](auto& x) {
                             x.i_code_count = 1, std::memcpy(x.code[0].i_iso_639_code, "fra", 3), x.code[0].i_audio_type = 3;
                         }},
                        {"63 entries",
                         [](auto& x) {
                             x.i_code_count = 63;
                             // Every entry is different, so a repeated or skipped one shows. Entry
                             // 30 has the letters e and b (30 % 26 = 4, 30 / 26 = 1), the third
                             // byte 30 and the audio type 225. The third byte is no letter, which
                             // also shows that codes are carried as they are.
                             for (int i = 0; i < 63; ++i) {
                                 const uint8_t code[3] = {uint8_t('a' + i % 26), uint8_t('a' + i / 26), uint8_t(i)};
                                 std::memcpy(x.code[i].i_iso_639_code, code, 3);
                                 x.code[i].i_audio_type = uint8_t(255 - i);
                             }
                         }}},
            .rules = {{"length 0", {}, false}, {"length 6", {'f', 'r', 'a', 0x00, 'e', 'n'}, false}},
        }),
        codec<tabrix_DecodeSystemClockDr>({
            .accepts = by_length(exactly(2)),
            .as_generated = reserved_set({0x40, 0x1f}),
            .whole = true,
            .wire = {{"all zero", [](auto&) {}, {0x40, 0x1f}}},
            .records = {{"maximum",
                         [](auto& x) {
                             x.b_external_clock_ref = true, x.i_clock_accuracy_integer = 63, x.i_clock_accuracy_exponent = 7;
                         }},
                        {"mixed", [](auto& x) { x.i_clock_accuracy_integer = 0x2a, x.i_clock_accuracy_exponent = 5; }}},
            .rules = {{"length 1", {0x40}, false}},
        }),
        codec<tabrix_DecodeMxBuffUtilizationDr>({
            .accepts = by_length(exactly(3)),
            .as_generated = reserved_set({0x00, 0x00, 0x1f}),
            .whole = true,
            .wire = {{"valid, 0x1234, 5",
                      [](auto& x) { x.b_mdv_valid = true, x.i_mx_delay_variation = 0x1234, x.i_mx_strategy = 5; },
                      {0x92, 0x34, 0xbf}}},
            .records = {{"maximum", [](auto& x) { x.b_mdv_valid = true, x.i_mx_delay_variation = 0x7fff, x.i_mx_strategy = 7; }},
                        {"mixed", [](auto& x) { x.i_mx_delay_variation = 0x5555, x.i_mx_strategy = 2; }}},
            .rules = {{"length 4", {0x80, 0x00, 0x80, 0x00}, false}},
        }),
        codec<tabrix_DecodeCopyrightDr>({
            .accepts = by_length(at_least(4)),
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"one byte",
                      [](auto& x) {
                          x.i_copyright_identifier = 0x01020304, x.i_additional_length = 1, x.i_additional_info[0] = 0x99;
                      },
                      {0x01, 0x02, 0x03, 0x04, 0x99}}},
            .records = {{"no additional info", [](auto& x) { x.i_copyright_identifier = 0x12345678; }},
                        {"251 bytes of additional info",
                         [](auto& x) {
                             x.i_copyright_identifier = 0x80000001, x.i_additional_length = 251;
                             // The index with some bits turned over: still a different value at
                             // each place, but neither rising nor starting at zero, so it cannot
                             // be mistaken for the index itself.
                             for (int i = 0; i < 251; ++i) x.i_additional_info[i] = uint8_t(i ^ 0x5a);
                         }}},
        }),
        codec<tabrix_DecodeMaxBitrateDr>({
            .accepts = by_length(exactly(3)),
            .as_generated = reserved_set({0xc0}),
            .whole = true,
            .captured = 1,
            .wire = {{"0x507", [](auto& x) { x.i_max_bitrate = 0x507; }, {0xc0, 0x05, 0x07}}},
            .records = {{"maximum", [](auto& x) { x.i_max_bitrate = 0x3fffff; }},
                        {"alternating bits", [](auto& x) { x.i_max_bitrate = 0x2aaaaa; }}},
        }),
        codec<tabrix_DecodePrivateDataDr>({
            .accepts = by_length(exactly(4)),
            .as_generated = reserved_set({}),
            .whole = true,
            .captured = 1,
            .wire = {{"ABCD", [](auto& x) { x.i_private_data = 0x41424344; }, {0x41, 0x42, 0x43, 0x44}}},
            .records = {{"maximum", [](auto& x) { x.i_private_data = 0xffffffff; }},
                        {"ABCD", [](auto& x) { x.i_private_data = 0x41424344; }}},
            .rules = {{"length 5", {0x41, 0x42, 0x43, 0x44, 0x45}, false}},
        }),
        codec<tabrix_DecodeSmoothingBufferDr>({
            .accepts = by_length(exactly(6)),
            .as_generated = reserved_set({0xc0, 0x00, 0x00, 0xc0}),
            .whole = true,
            .wire = {{"0x123 0x3ff", [](auto& x) { x.i_sb_leak_rate = 0x123, x.i_sb_size = 0x3ff; },
                      {0xc0, 0x01, 0x23, 0xc0, 0x03, 0xff}}},
            .records = {{"maximum", [](auto& x) { x.i_sb_leak_rate = 0x3fffff, x.i_sb_size = 0x3fffff; }},
                        {"mixed", [](auto& x) { x.i_sb_leak_rate = 0x123, x.i_sb_size = 0x2aaaaa; }}},
            .rules = {{"length 5", {0xc0, 0x01, 0x23, 0xc0, 0x03}, false}},
        }),
        codec<tabrix_DecodeSTDDr>({
            .accepts = by_length(exactly(1)),
            .as_generated = reserved_set({0xfe}),
            .whole = true,
            .captured = 1,
            .wire = {{"leak valid", [](auto& x) { x.b_leak_valid = true; }, {0xff}},
                     {"leak not valid", [](auto&) {}, {0xfe}}},
            .records = {{"leak valid", [](auto& x) { x.b_leak_valid = true; }}, {"leak not valid", [](auto&) {}}},
            .rules = {{"length 0", {}, false}},
        }),
        codec<tabrix_DecodeIBPDr>({
            .accepts = by_bytes<ibp_rule>,
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"closed, 12", [](auto& x) { x.b_closed_gop = true, x.i_max_gop_length = 12; }, {0x80, 0x0c}},
                     {"identical, 0x1234", [](auto& x) { x.b_identical_gop = true, x.i_max_gop_length = 0x1234; },
                      {0x52, 0x34}}},
            .records = {{"maximum",
                         [](auto& x) { x.b_closed_gop = true, x.b_identical_gop = true, x.i_max_gop_length = 0x3fff; }},
                        {"identical, 1", [](auto& x) { x.b_identical_gop = true, x.i_max_gop_length = 1; }}},
            .rules = {{"max_gop_length 0", {0xc0, 0x00}, false}},
        }),
        // The private parts of the carousel identifier and association tag
        // descriptors are copies behind the record, in its one block.
        codec<tabrix_DecodeCarouselIdDr>({
            .accepts = by_length(at_least(4)),
            .captured = 1,
            .wire = {{"two private bytes",
                      [](auto& x) {
                          // Static because the record keeps only a pointer and outlives the
                          // setter's run. A local array would be gone when the setter returns and
                          // the pointer would dangle.
                          static uint8_t bytes[] = {0xaa, 0xbb};
                          x.i_carousel_id = 7, x.i_private_data_len = 2, x.p_private_data = bytes;
                      },
                      {0x00, 0x00, 0x00, 0x07, 0xaa, 0xbb}, Way::decode},
                     {"no private bytes", [](auto& x) { x.i_carousel_id = 0x12345678; }, {0x12, 0x34, 0x56, 0x78}, Way::decode}},
            .rules = {{"length 3", {0x00, 0x00, 0x01}, false}},
        }),
        codec<tabrix_DecodeAssociationTagDr>({
            .accepts = by_bytes<association_tag_rule>,
            .wire =
                {
                    {"2-byte selector, 1 private byte",
                     [](auto& x) {
                         // Both pointers need storage that lasts beyond this function. The payload
                         // is two bytes each of tag and use, the selector length, two selector
                         // bytes and one byte left over: 8 - 5 - 2 = 1 private byte.
                         static uint8_t selector[] = {0x11, 0x22}, own[] = {0x33};
                         x.i_tag = 0x0b, x.i_use = 0, x.i_selector_len = 2, x.p_selector = selector;
                         x.i_private_data_len = 1, x.p_private_data = own;
                     },
                     {0x00, 0x0b, 0x00, 0x00, 0x02, 0x11, 0x22, 0x33}, Way::decode},
                    {"use 0x0001, no selector", [](auto& x) { x.i_tag = 0x0c, x.i_use = 1; }, {0x00, 0x0c, 0x00, 0x01, 0x00},
                     Way::decode},
                    {"use 0x0000, 8-byte selector",
                     [](auto& x) {
                         // The selector reaches exactly to the end of the 13 bytes, 5 + 8, which
                         // association_tag_rule just allows, and no private data is left.
                         static uint8_t selector[] = {0x80, 0x00, 0x00, 0x02, 0xff, 0xff, 0xff, 0xff};
                         x.i_tag = 0x0d, x.i_use = 0, x.i_selector_len = 8, x.p_selector = selector;
                     },
                     {0x00, 0x0d, 0x00, 0x00, 0x08, 0x80, 0x00, 0x00, 0x02, 0xff, 0xff, 0xff, 0xff}, Way::decode},
                    {"private bytes only",
                     [](auto& x) {
                         // With a selector length of 0 the private bytes start right after the
                         // length byte. The selector pointer is not set, as there is nothing for
                         // it to point at.
                         static uint8_t own[] = {0x44, 0x55};
                         x.i_tag = 0x0e, x.i_use = 1, x.i_private_data_len = 2, x.p_private_data = own;
                     },
                     {0x00, 0x0e, 0x00, 0x01, 0x00, 0x44, 0x55}, Way::decode},
                },
            .rules = {{"length 4", {0x00, 0x01, 0x00, 0x01}, false},
                      {"selector past the end", {0x00, 0x01, 0x00, 0x00, 0x02, 0x11}, false}},
        }),
        codec<tabrix_DecodeMPEG4VideoDr>({
            .accepts = by_length(exactly(1)),
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"0xf0", [](auto& x) { x.i_mpeg4_visual_profile_and_level = 0xf0; }, {0xf0}}},
            .records = {{"0xff", [](auto& x) { x.i_mpeg4_visual_profile_and_level = 0xff; }},
                        {"0x15", [](auto& x) { x.i_mpeg4_visual_profile_and_level = 0x15; }}},
            .rules = {{"length 0", {}, false}},
        }),
        codec<tabrix_DecodeMPEG4AudioDr>({
            .accepts = by_length(exactly(1)),
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"0x58", [](auto& x) { x.i_mpeg4_audio_profile_and_level = 0x58; }, {0x58}},
                     // The byte takes the low 8 bits of the field.
                     {"low 8 bits", [](auto& x) { x.i_mpeg4_audio_profile_and_level = 0x1234; }, {0x34}, Way::generate}},
            .records = {{"0xff", [](auto& x) { x.i_mpeg4_audio_profile_and_level = 0xff; }},
                        {"0x29", [](auto& x) { x.i_mpeg4_audio_profile_and_level = 0x29; }}},
            .rules = {{"length 2", {0x58, 0x00}, false}},
        }),
        codec<tabrix_DecodeIODDr>({
            .accepts = by_length(at_least(2)),
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"labels and 3 bytes",
                      [](auto& x) {
                          x.i_scope_of_iod_label = 0x10, x.i_iod_label = 1, x.i_initial_object_descriptor_length = 3;
                          x.i_initial_object_descriptor[0] = 0x02, x.i_initial_object_descriptor[1] = 0x01;
                          x.i_initial_object_descriptor[2] = 0x4f;
                      },
                      hex_bytes("10 01 02 01 4f")}},
            .records = {{"253 bytes",
                         [](auto& x) {
                             x.i_scope_of_iod_label = 0x11, x.i_iod_label = 0xff, x.i_initial_object_descriptor_length = 253;
                             // 253 bytes after the two labels fill the payload, the most this
                             // length can be.
                             for (int i = 0; i < 253; ++i) x.i_initial_object_descriptor[i] = uint8_t(i * 3);
                         }},
                        {"labels only", [](auto& x) { x.i_scope_of_iod_label = 0x10; }}},
            .rules = {{"length 1", {0x10}, false}},
        }),
        codec<tabrix_DecodeSLDr>({
            .accepts = by_length(exactly(2)),
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"ES_ID 0x0102", [](auto& x) { x.i_es_id = 0x0102; }, {0x01, 0x02}}},
            .records = {{"maximum", [](auto& x) { x.i_es_id = 0xffff; }}},
        }),
        codec<tabrix_DecodeFMCDr>({
            .accepts = by_length(multiple_of(3, 3, 255)),
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"two entries",
                      [](auto& x) { x.i_entry_count = 2, x.entry[0] = {0x0101, 1}, x.entry[1] = {0x0202, 0xff}; },
                      hex_bytes("0101 01 0202 ff")}},
            .records = {{"random", nullptr, {1, 2, 84, 85}, 10}},
            .rules = {{"length 0", {}, false}, {"length 4", hex_bytes("0101 01 02"), false}},
        }),
        codec<tabrix_DecodeExternalESIDDr>({
            .accepts = by_length(exactly(2)),
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"0xabcd", [](auto& x) { x.i_external_es_id = 0xabcd; }, {0xab, 0xcd}}},
            .records = {{"1", [](auto& x) { x.i_external_es_id = 1; }}},
            .rules = {{"length 3", {0x00, 0x01, 0x02}, false}},
        }),
        codec<tabrix_DecodeMuxCodeDr>({
            .accepts = by_length(any_length()),
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"an entry as bytes",
                      [](auto& x) {
                          // The entry is kept as raw bytes, so the row states them twice, here and
                          // in the payload, and the record's length is simply the payload's.
                          x.i_length = 5;
                          const uint8_t entry[5] = {0x04, 0x11, 0x01, 0x21, 0x05};
                          std::memcpy(x.i_mux_code_table_entry, entry, 5);
                      },
                      hex_bytes("04 11 01 21 05")}},
            .records = {{"255 bytes",
                         [](auto& x) {
                             x.i_length = 255;
                             for (int i = 0; i < 255; ++i) x.i_mux_code_table_entry[i] = uint8_t(i);
                         }}},
        }),
        codec<tabrix_DecodeFmxBufferSizeDr>({
            .accepts = by_length(any_length()),
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"default and one channel",
                      [](auto& x) {
                          x.i_length = 7;
                          const uint8_t b[7] = {0x00, 0x10, 0x00, 0x03, 0x00, 0x20, 0x00};
                          std::memcpy(x.i_flexmux_buffer_descriptors, b, 7);
                      },
                      hex_bytes("001000 03 002000")}},
            .records = {{"empty", [](auto&) {}}},
        }),
        codec<tabrix_DecodeMultiplexBufferDr>({
            .accepts = by_length(exactly(6)),
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"512 bytes, 0x1234",
                      [](auto& x) { x.i_mb_buffer_size = 512, x.i_tb_leak_rate = 0x1234; },
                      hex_bytes("000200 001234")}},
            .records = {{"maximum", [](auto& x) { x.i_mb_buffer_size = x.i_tb_leak_rate = 0xffffff; }}},
            .rules = {{"length 5", Bytes(5, 0x00), false}},
        }),
        codec<tabrix_DecodeContentLabelingDr>({
            .wire =
                {
                    {"no reference, no time base", [](auto& x) { x.i_metadata_application_format = 0x0010; },
                     hex_bytes("0010 07")},
                    {"identifier, reference, STC and NPT values, contentId, private byte",
                     [](auto& x) {
                         // 0xffff calls for the identifier, so six bytes precede the flags byte.
                         x.i_metadata_application_format = 0xffff, x.i_metadata_application_format_identifier = 0x41424344;
                         x.b_content_reference_id_record = true, x.i_content_time_base_indicator = 2;
                         // A length byte of 02 and then aa bb. Content time base value 0x100000001
                         // needs all 33 bits: with seven reserved bits above it is ff 00000001.
                         x.i_content_reference_id_record_length = 2, x.i_content_reference_id_record[0] = 0xaa;
                         x.i_content_reference_id_record[1] = 0xbb, x.i_content_time_base_value = 0x100000001;
                         // 90000 fits in 32 bits, so the top byte is just the reserved bits, fe
                         // 00015f90. The content id follows as 0x85.
                         x.i_metadata_time_base_value = 90000, x.i_content_id = 5;
                         x.i_private_data_length = 1, x.i_private_data[0] = 0xcc;
                     },
                     hex_bytes("ffff 41424344 97 02 aabb ff00000001 fe00015f90 85 cc")},
                    {"association data",
                     [](auto& x) {
                         // Indicator 3 leads to the association data and skips both time base
                         // values: the flags byte is 0 0011 111, or 0x1f, followed by the length
                         // 01 and the byte dd.
                         x.i_metadata_application_format = 1, x.i_content_time_base_indicator = 3;
                         x.i_time_base_association_data_length = 1, x.i_time_base_association_data[0] = 0xdd;
                     },
                     hex_bytes("0001 1f 01 dd")},
                },
            .records = {{"251 reference bytes",
                         [](auto& x) {
                             // The longest reference there can be: two bytes of format, the flags
                             // byte and the length byte leave 251 of 255.
                             x.b_content_reference_id_record = true, x.i_content_reference_id_record_length = 251;
                             for (int i = 0; i < 251; ++i) x.i_content_reference_id_record[i] = uint8_t(i);
                         }},
                        {"252 private bytes, indicator 8",
                         [](auto& x) {
                             // Indicator 8 lies just outside the ranges that carry time base
                             // values or association data, so private bytes follow the flags byte
                             // at once. 3 + 252 = 255 fills the payload.
                             x.i_content_time_base_indicator = 8, x.i_private_data_length = 252;
                             for (int i = 0; i < 252; ++i) x.i_private_data[i] = uint8_t(~i);
                         }},
                        {"largest time base values",
                         [](auto& x) {
                             // The largest 33-bit number in both places, which would lose its top
                             // bit if a value passed through 32 bits anywhere on the way.
                             x.i_content_time_base_indicator = 1, x.i_content_time_base_value = 0x1ffffffff;
                             x.i_metadata_time_base_value = 0x1ffffffff;
                         }}},
            .rules = {{"length 2", hex_bytes("0010"), false},
                      {"identifier cut", hex_bytes("ffff 4142"), false},
                      {"reference past the end", hex_bytes("0010 87 03 aabb"), false},
                      {"time base values cut", hex_bytes("0010 17 ff00000001"), false}},
        }),
        codec<tabrix_DecodeMetadataPointerDr>({
            .wire =
                {
                    {"this transport stream's program",
                     [](auto& x) {
                         // Carriage 0 is left unset and still has a program number, so 0x65
                         // follows the flags byte 1f as 0065.
                         x.i_metadata_application_format = 0x0100, x.i_metadata_format = 0x3f, x.i_metadata_service_id = 1;
                         x.i_program_number = 0x65;
                     },
                     hex_bytes("0100 3f 01 1f 0065")},
                    {"identifiers, locator, another transport stream, private byte",
                     [](auto& x) {
                         // Both escapes at once, so each format is followed by its identifier and
                         // the opening part takes its full 12 bytes.
                         x.i_metadata_application_format = 0xffff, x.i_metadata_application_format_identifier = 0x41424344;
                         x.i_metadata_format = 0xff, x.i_metadata_format_identifier = 0x45464748;
                         // Locator flag and carriage 1 make every optional part appear, in the
                         // order locator, program number, location, stream id: 02 1122 0001 0002
                         // 0003, with the private byte last.
                         x.i_metadata_service_id = 2, x.b_metadata_locator_record = true, x.i_mpeg_carriage_flags = 1;
                         x.i_metadata_locator_record_length = 2, x.i_metadata_locator_record[0] = 0x11;
                         x.i_metadata_locator_record[1] = 0x22, x.i_program_number = 1;
                         x.i_transport_stream_location = 2, x.i_transport_stream_id = 3;
                         x.i_private_data_length = 1, x.i_private_data[0] = 0xee;
                     },
                     hex_bytes("ffff 41424344 ff 45464748 02 bf 02 1122 0001 0002 0003 ee")},
                    {"private carriage",
                     [](auto& x) {
                         x.i_metadata_application_format = 0x0100, x.i_metadata_format = 0x3f, x.i_metadata_service_id = 1;
                         x.i_mpeg_carriage_flags = 3;
                     },
                     hex_bytes("0100 3f 01 7f")},
                },
            .records = {{"249 locator bytes",
                         [](auto& x) {
                             // Six bytes come before the locator, its length byte included, so 249
                             // is the most that fits. Carriage 3 is chosen because it has no
                             // program number, which would take two more.
                             x.b_metadata_locator_record = true, x.i_mpeg_carriage_flags = 3;
                             x.i_metadata_locator_record_length = 249;
                             for (int i = 0; i < 249; ++i) x.i_metadata_locator_record[i] = uint8_t(i);
                         }},
                        {"program stream, 248 private bytes",
                         [](auto& x) {
                             // Five bytes of fixed fields and two of program number leave 248. The
                             // locator is absent, and so is its length byte.
                             x.i_mpeg_carriage_flags = 2, x.i_program_number = 0xffff, x.i_private_data_length = 248;
                             for (int i = 0; i < 248; ++i) x.i_private_data[i] = uint8_t(i * 5);
                         }}},
            .rules = {{"length 4", hex_bytes("0100 3f 01"), false},
                      {"program number cut", hex_bytes("0100 3f 01 1f 00"), false},
                      {"transport stream cut", hex_bytes("0100 3f 01 3f 0065 0002"), false}},
        }),
        codec<tabrix_DecodeMetadataDr>({
            .wire =
                {
                    {"no configuration", [](auto& x) { x.i_metadata_application_format = 0x0100, x.i_metadata_format = 0x3f, x.i_metadata_service_id = 1; },
                     hex_bytes("0100 3f 01 0f")},
                    {"DSM-CC, decoder config bytes, private byte",
                     [](auto& x) {
                         x.i_metadata_application_format = 0x0100, x.i_metadata_format = 0x3f, x.i_metadata_service_id = 1;
                         // With both parts present the service identification comes before the
                         // decoder config, each behind its own length: 02 a1a2, then 01 b1. The
                         // last byte, ff, is private, as no part claims it.
                         x.i_decoder_config_flags = 1, x.b_dsm_cc = true, x.i_service_identification_length = 2;
                         x.i_service_identification_record[0] = 0xa1, x.i_service_identification_record[1] = 0xa2;
                         x.i_decoder_config_length = 1, x.i_decoder_config[0] = 0xb1;
                         x.i_private_data_length = 1, x.i_private_data[0] = 0xff;
                     },
                     hex_bytes("0100 3f 01 3f 02 a1a2 01 b1 ff")},
                    {"configuration in another service",
                     [](auto& x) {
                         x.i_metadata_application_format = 0x0100, x.i_metadata_format = 0x3f, x.i_metadata_service_id = 1;
                         // The service id stands in for the configuration bytes, so
                         // i_decoder_config_length stays 0 and the payload has no length byte for
                         // it.
                         x.i_decoder_config_flags = 4, x.i_decoder_config_metadata_service_id = 9;
                     },
                     hex_bytes("0100 3f 01 8f 09")},
                },
            .records = {{"reserved data, identifiers",
                         [](auto& x) {
                             x.i_metadata_application_format = 0xffff, x.i_metadata_application_format_identifier = 1;
                             // Value 6 uses the same length and bytes as a configuration does.
                             // Only the third byte is set, so the two zeros before it have to be
                             // carried as well.
                             x.i_metadata_format = 0xff, x.i_metadata_format_identifier = 2, x.i_decoder_config_flags = 6;
                             x.i_decoder_config_length = 3, x.i_decoder_config[2] = 7;
                         }},
                        {"249 service identification bytes",
                         [](auto& x) {
                             // No configuration follows, so the service identification gets all
                             // that is left after the five fixed bytes and its length: 255 - 6 =
                             // 249.
                             x.b_dsm_cc = true, x.i_service_identification_length = 249;
                             for (int i = 0; i < 249; ++i) x.i_service_identification_record[i] = uint8_t(i);
                         }}},
            .rules = {{"length 4", hex_bytes("0100 3f 01"), false},
                      {"decoder config past the end", hex_bytes("0100 3f 01 2f 02 b1"), false},
                      {"service id missing", hex_bytes("0100 3f 01 8f"), false}},
        }),
        codec<tabrix_DecodeMetadataSTDDr>({
            .accepts = by_length(exactly(9)),
            .as_generated = reserved_set({0xc0, 0x00, 0x00, 0xc0, 0x00, 0x00, 0xc0}),
            .whole = true,
            .wire = {{"1, 2, maximum",
                      [](auto& x) {
                          x.i_metadata_input_leak_rate = 1, x.i_metadata_buffer_size = 2, x.i_metadata_output_leak_rate = 0x3fffff;
                      },
                      hex_bytes("c00001 c00002 ffffff")}},
            .records = {{"alternating bits",
                         [](auto& x) {
                             // Neighbouring values alternate their bits in opposite phase, so a
                             // field read from the wrong three bytes or shifted by one bit would
                             // come out as its neighbour.
                             x.i_metadata_input_leak_rate = 0x2aaaaa, x.i_metadata_buffer_size = 0x155555;
                             x.i_metadata_output_leak_rate = 0x2aaaaa;
                         }}},
            .rules = {{"length 8", Bytes(8, 0xff), false}},
        }),
        codec<tabrix_DecodeIPMPDr>({
            .accepts = by_length(any_length()),
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"bytes", [](auto& x) { x.i_length = 2, x.i_data[0] = 0x01, x.i_data[1] = 0x02; }, {0x01, 0x02}}},
            .records = {{"255 bytes",
                         [](auto& x) {
                             x.i_length = 255;
                             for (int i = 0; i < 255; ++i) x.i_data[i] = uint8_t(i ^ 0xa5);
                         }}},
        }),
        codec<tabrix_DecodeFlexMuxTimingDr>({
            .accepts = by_length(exactly(8)),
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"90 kHz",
                      [](auto& x) { x.i_fcr_es_id = 1, x.i_fcr_resolution = 90000, x.i_fcr_length = 16, x.i_fmx_rate_length = 8; },
                      hex_bytes("0001 00015f90 10 08")}},
            .records = {{"maximum",
                         [](auto& x) {
                             x.i_fcr_es_id = 0xffff, x.i_fcr_resolution = 0xffffffff, x.i_fcr_length = x.i_fmx_rate_length = 0xff;
                         }}},
            .rules = {{"length 7", Bytes(7, 0x00), false}},
        }),
        codec<tabrix_DecodeMPEG4TextDr>({
            .accepts = by_length(any_length()),
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"bytes", [](auto& x) { x.i_length = 3, x.i_text_config[0] = 0x10, x.i_text_config[2] = 0x01; },
                      {0x10, 0x00, 0x01}}},
            .records = {{"one byte", [](auto& x) { x.i_length = 1, x.i_text_config[0] = 0xff; }}},
        }),
        codec<tabrix_DecodeMPEG4AudioExtensionDr>({
            .accepts = by_bytes<mpeg4_audio_extension_rule>,
            .as_generated = mpeg4_audio_extension_generated,
            .whole = true,
            .wire = {{"two profile and level values",
                      [](auto& x) {
                          x.i_num_of_loops = 2, x.i_audio_profile_level_indication[0] = 0x10;
                          x.i_audio_profile_level_indication[1] = 0x20;
                      },
                      hex_bytes("72 10 20")},
                     {"AudioSpecificConfig",
                      [](auto& x) {
                          x.b_asc = true, x.i_num_of_loops = 1, x.i_audio_profile_level_indication[0] = 0x58;
                          x.i_asc_size = 2, x.i_audio_specific_config[0] = 0x12, x.i_audio_specific_config[1] = 0x10;
                      },
                      hex_bytes("f1 58 02 1210")}},
            .records = {{"15 values, 238 config bytes",
                         [](auto& x) {
                             // The fullest record of this kind: the flags byte, 15 values, the
                             // size byte and 238 config bytes are 1 + 15 + 1 + 238 = 255. Fifteen
                             // is also the most that four bits can count.
                             x.b_asc = true, x.i_num_of_loops = 15, x.i_asc_size = 238;
                             for (int i = 0; i < 15; ++i) x.i_audio_profile_level_indication[i] = uint8_t(i + 0x50);
                             for (int i = 0; i < 238; ++i) x.i_audio_specific_config[i] = uint8_t(i);
                         }},
                        {"nothing", [](auto&) {}}},
            .rules = {{"values past the end", hex_bytes("73 10 20"), false},
                      {"config past the end", hex_bytes("f0 03 12"), false},
                      {"a byte after the values", hex_bytes("71 10 20"), false}},
        }),
        codec<tabrix_DecodeAuxiliaryVideoStreamDr>({
            .accepts = by_length(at_least(1)),
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"depth map, 2 bytes",
                      [](auto& x) { x.i_aux_video_codedstreamtype = 0x1b, x.i_si_rbsp_length = 2, x.i_si_rbsp[1] = 0x80; },
                      hex_bytes("1b 00 80")}},
            .records = {{"254 bytes",
                         [](auto& x) {
                             x.i_aux_video_codedstreamtype = 0xff, x.i_si_rbsp_length = 254;
                             // 254 bytes follow the single type byte. The value at each place is
                             // its index, so the last is 253.
                             for (int i = 0; i < 254; ++i) x.i_si_rbsp[i] = uint8_t(i);
                         }}},
            .rules = {{"length 0", {}, false}},
        }),
        codec<tabrix_DecodeSVCExtensionDr>({
            .accepts = by_length(exactly(13)),
            .as_generated = reserved_set({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1f, 0, 0x01}),
            .whole = true,
            .wire = {{"1080p layer",
                      [](auto& x) {
                          x.i_width = 1920, x.i_height = 1080, x.i_frame_rate = 0x1e00, x.i_average_bitrate = 5000;
                          x.i_maximum_bitrate = 8000, x.i_dependency_id = 1, x.i_quality_id_end = 3;
                          x.i_temporal_id_end = 2, x.b_no_sei_nal_unit_present = true;
                      },
                      hex_bytes("0780 0438 1e00 1388 1f40 3f 03 0b")}},
            .records = {{"maximum",
                         [](auto& x) {
                             x.i_width = x.i_height = x.i_frame_rate = x.i_average_bitrate = x.i_maximum_bitrate = 0xffff;
                             x.i_dependency_id = 7, x.i_quality_id_start = x.i_quality_id_end = 15;
                             x.i_temporal_id_start = x.i_temporal_id_end = 7, x.b_no_sei_nal_unit_present = true;
                         }}},
            .rules = {{"length 12", Bytes(12, 0xff), false}},
        }),
        codec<tabrix_DecodeMVCExtensionDr>({
            .accepts = by_length(exactly(8)),
            .as_generated = reserved_set({0, 0, 0, 0, 0x30}),
            .whole = true,
            .wire = {{"left base view, views 0 to 1",
                      [](auto& x) {
                          x.i_average_bit_rate = 0x1000, x.i_maximum_bitrate = 0x2000, x.b_base_view_is_left_eyeview = true;
                          x.i_view_order_index_max = 1, x.i_temporal_id_end = 3, x.b_no_sei_nal_unit_present = true;
                      },
                      hex_bytes("1000 2000 7000010e")}},
            .records = {{"maximum",
                         [](auto& x) {
                             x.i_average_bit_rate = x.i_maximum_bitrate = 0xffff, x.b_view_association_not_present = true;
                             x.b_base_view_is_left_eyeview = true, x.i_view_order_index_min = x.i_view_order_index_max = 0x3ff;
                             x.i_temporal_id_start = x.i_temporal_id_end = 7;
                             x.b_no_sei_nal_unit_present = x.b_no_prefix_nal_unit_present = true;
                         }}},
            .rules = {{"length 9", Bytes(9, 0x00), false}},
        }),
        codec<tabrix_DecodeMVCOperationPointDr>({
            .wire = {{"one level, one point of two streams",
                      [](auto& x) {
                          // The level is given as its idc 40, one point and first point 0. In the
                          // payload 28 01 stands for the idc and the count; the first index exists
                          // in the record alone.
                          x.i_profile_idc = 118, x.i_level_count = 1, x.level[0] = {40, 1, 0};
                          x.operation_point[0] = {2, 2, 2, 0}, x.i_es_reference[0] = 1, x.i_es_reference[1] = 2;
                      },
                      hex_bytes("76 00 01 28 01 fa 02 02 c1 c2")},
                     {"no level", [](auto& x) { x.i_profile_idc = 128, x.b_constraint_set1 = true, x.i_avc_compatible_flags = 1; },
                      hex_bytes("80 41 00")}},
            .records = {{"levels sharing the entry arrays",
                         [](auto& x) {
                             x.i_profile_idc = 0xff, x.b_constraint_set5 = true, x.i_avc_compatible_flags = 3;
                             x.i_level_count = 3;
                             // Level i has i points starting at 10 * i, so level 0 has none, level
                             // 1 has point 10 and level 2 has points 20 and 21. The gaps are on
                             // purpose useful here: a reader that assumed points to be packed
                             // would pick the wrong ones.
                             for (int i = 0; i < 3; ++i) x.level[i] = {uint8_t(30 + i), uint8_t(i), uint8_t(10 * i)};
                             // Point j has j % 3 streams from index 2 * j. Point 10 has one at 20,
                             // point 20 has two at 40 and 41, and point 21 none. Points no level
                             // refers to are filled as well but play no part.
                             for (int j = 0; j < 30; ++j) x.operation_point[j] = {7, uint8_t(j), uint8_t(j % 3), uint8_t(j * 2)};
                             for (int k = 0; k < 60; ++k) x.i_es_reference[k] = uint8_t(k);
                         }},
                        {"126 levels of no point",
                         [](auto& x) {
                             // A level without points is two bytes, its idc and a zero count, so
                             // 126 of them with the three bytes before make 255. One more would
                             // need 257, which is why a count of 127 is among the payloads to
                             // refuse.
                             x.i_level_count = 126;
                             for (int i = 0; i < 126; ++i) x.level[i] = {uint8_t(i), 0, 0};
                         }}},
            .rules = {{"length 2", hex_bytes("76 00"), false},
                      {"a level past the end", hex_bytes("76 00 01 28"), false},
                      {"a stream past the end", hex_bytes("76 00 01 28 01 fa 02 02 c1"), false},
                      {"a byte after the levels", hex_bytes("76 00 00 00"), false},
                      {"127 levels", cat({hex_bytes("76 00 7f"), Bytes(252, 0x00)}), false}},
        }),
        codec<tabrix_DecodeMPEG2StereoscopicVideoFormatDr>({
            .accepts = by_length(exactly(1)),
            .as_generated = stereoscopic_video_format_generated,
            .whole = true,
            .wire = {{"side by side", [](auto& x) { x.b_stereo_video_arrangement_type_present = true, x.i_arrangement_type = 3; },
                      {0x83}},
                     {"no arrangement", [](auto&) {}, {0x7f}}},
            .records = {{"maximum", [](auto& x) { x.b_stereo_video_arrangement_type_present = true, x.i_arrangement_type = 0x7f; }}},
            .rules = {{"length 2", {0x83, 0x00}, false}},
        }),
        codec<tabrix_DecodeStereoscopicProgramInfoDr>({
            .accepts = by_length(exactly(1)),
            .as_generated = reserved_set({0xf8}),
            .whole = true,
            .wire = {{"service-compatible", [](auto& x) { x.i_stereoscopic_service_type = 3; }, {0xfb}}},
            .records = {{"maximum", [](auto& x) { x.i_stereoscopic_service_type = 7; }}},
            .rules = {{"length 0", {}, false}},
        }),
        codec<tabrix_DecodeStereoscopicVideoInfoDr>({
            .accepts = by_bytes<stereoscopic_video_info_rule>,
            .as_generated = stereoscopic_video_info_generated,
            .whole = true,
            .wire = {{"left base view", [](auto& x) { x.b_base_video = x.b_leftview = true; }, {0xff, 0xff}},
                     {"other view, upsampling 1 and 2",
                      [](auto& x) { x.i_horizontal_upsampling_factor = 1, x.i_vertical_upsampling_factor = 2; },
                      {0xfe, 0xfe, 0x12}}},
            .records = {{"usable as 2D",
                         [](auto& x) {
                             x.b_usable_as_2d = true, x.i_horizontal_upsampling_factor = x.i_vertical_upsampling_factor = 15;
                         }},
                        {"right base view", [](auto& x) { x.b_base_video = true; }}},
            .rules = {{"base view in 3 bytes", {0xff, 0xff, 0x00}, false}, {"other view in 2 bytes", {0xfe, 0xfe}, false}},
        }),
        codec<tabrix_DecodeTransportProfileDr>({
            .accepts = by_length(at_least(1)),
            .as_generated = reserved_set({}),
            .whole = true,
            .wire = {{"adaptive, a private byte",
                      [](auto& x) { x.i_transport_profile = 2, x.i_private_data_length = 1, x.i_private_data[0] = 0x55; },
                      {0x02, 0x55}}},
            .records = {{"254 private bytes",
                         [](auto& x) {
                             x.i_transport_profile = 1, x.i_private_data_length = 254;
                             for (int i = 0; i < 254; ++i) x.i_private_data[i] = uint8_t(i);
                         }}},
            .rules = {{"length 0", {}, false}},
        }),
        codec<tabrix_DecodeAVCVideoDr>({
            .accepts = by_length(exactly(4)),
            .as_generated = reserved_set({0x00, 0x00, 0x00, 0x1f}),
            .whole = true,
            .wire = {{"High level 4, constraint sets 4 and 5",
                      [](auto& x) {
                          // Constraint sets 4 and 5 are bits 0x08 and 0x04, together 0x0c. The
                          // last flag of the fourth byte over its five reserved bits is 001 11111,
                          // or 0x3f.
                          x.i_profile_idc = 100, x.b_constraint_set4 = true, x.b_constraint_set5 = true, x.i_level_idc = 40;
                          x.b_frame_packing_sei_not_present = true;
                      },
                      hex_bytes("64 0c 28 3f")},
                     {"Main level 3, still and 24-hour pictures",
                      [](auto& x) {
                          x.i_profile_idc = 77, x.b_constraint_set0 = x.b_constraint_set1 = x.b_constraint_set2 = true;
                          x.i_avc_compatible_flags = 3, x.i_level_idc = 30, x.b_avc_still_present = true;
                          x.b_avc_24_hour_picture = true;
                      },
                      hex_bytes("4d e3 1e df")}},
            .records = {{"random", nullptr, {0}, 20}},
            .rules = {{"length 3", hex_bytes("64 0c 28"), false}, {"length 5", hex_bytes("64 0c 28 3f 00"), false}},
        }),
        codec<tabrix_DecodeAVCTimingHRDDr>({
            .accepts = by_bytes<avc_timing_hrd_rule>,
            .as_generated = avc_timing_hrd_generated,
            .whole = true,
            .wire = {{"no timing information", [](auto&) {}, hex_bytes("7e 1f")},
                     {"90 kHz",
                      [](auto& x) {
                          x.b_hrd_management_valid = true, x.b_picture_and_timing_info_present = true, x.b_90khz = true;
                          // The closing byte has the fixed rate, temporal order and display
                          // conversion flags on top. The first and third of them set give 101
                          // 11111, so bf ends the payload right after the 32-bit tick count.
                          x.i_num_units_in_tick = 1001, x.b_fixed_frame_rate = true, x.b_picture_to_display_conversion = true;
                      },
                      hex_bytes("ff ff 00 00 03 e9 bf")},
                     {"N and K",
                      [](auto& x) {
                          // The 90 kHz flag is left false, so its byte is 7f and three 32-bit
                          // words follow where the row before has one.
                          x.b_picture_and_timing_info_present = true, x.i_n = 90000, x.i_k = 1000, x.i_num_units_in_tick = 2000;
                          x.b_temporal_poc = true, x.b_picture_to_display_conversion = true;
                      },
                      hex_bytes("7f 7f 00 01 5f 90 00 00 03 e8 00 00 07 d0 7f")}},
            .records = {{"every field at its maximum",
                         [](auto& x) {
                             x.b_hrd_management_valid = x.b_picture_and_timing_info_present = true;
                             // 90 kHz stays off here: with it set N and K would have no bytes and
                             // their maximum could not be tried.
                             x.i_n = x.i_k = x.i_num_units_in_tick = 0xffffffff;
                             x.b_fixed_frame_rate = x.b_temporal_poc = x.b_picture_to_display_conversion = true;
                         }},
                        {"flags only", [](auto& x) { x.b_temporal_poc = true; }}},
            .rules = {{"length 1", hex_bytes("7e"), false},
                      {"timing information missing", hex_bytes("7f 1f"), false},
                      {"N and K missing", hex_bytes("7f 7f 00 01 5f 90 00 00 03 e8 00"), false},
                      {"a byte too many at 90 kHz", hex_bytes("ff ff 00 00 03 e9 bf 00"), false}},
        }),
        codec<tabrix_DecodeMPEG2AACAudioDr>({
            .accepts = by_length(exactly(3)),
            .as_generated = reserved_set({}),
            .whole = true,
            .captured = 2,
            .wire = {{"LC stereo", [](auto& x) { x.i_mpeg2_aac_profile = 1, x.i_mpeg2_aac_channel_configuration = 2; },
                      hex_bytes("01 02 00")},
                     {"Main 5.1, bandwidth extension",
                      [](auto& x) { x.i_mpeg2_aac_channel_configuration = 6, x.i_mpeg2_aac_additional_information = 1; },
                      hex_bytes("00 06 01")}},
            .records = {{"maximum",
                         [](auto& x) {
                             x.i_mpeg2_aac_profile = x.i_mpeg2_aac_channel_configuration = 0xff;
                             x.i_mpeg2_aac_additional_information = 0xff;
                         }}},
            .rules = {{"length 2", hex_bytes("01 02"), false}},
        }),
        codec<tabrix_DecodeJ2KVideoDr>({
            .accepts = by_bytes<j2k_rule>,
            .as_generated = j2k_generated,
            .whole = true,
            .wire =
                {
                    {"4K, 4:2:2 colour, interlaced, a private byte",
                     [](auto& x) {
                         x.i_profile_and_level = 0x0102, x.i_horizontal_size = 3840, x.i_vertical_size = 2160;
                         x.i_max_bit_rate = 0x01000000, x.i_max_buffer_size = 0x00100000, x.i_den_frame_rate = 1001;
                         // The colour byte 03 is at index 22 and the next is 0 1 111111, or 0x7f,
                         // for interlaced video. The 25th byte is the private one.
                         x.i_num_frame_rate = 30000, x.i_color_specification = 3, x.b_interlaced_video = true;
                         x.i_private_data_length = 1, x.i_private_data[0] = 0xaa;
                     },
                     hex_bytes("0102 00000f00 00000870 01000000 00100000 03e9 7530 03 7f aa")},
                    {"extended: stripes and mastering display",
                     [](auto& x) {
                         x.b_extended_capability = true, x.i_profile_and_level = 0x0001, x.i_horizontal_size = 1920;
                         // Stripes and mastering display without blocks are 1 0 1 11111, or 0xbf.
                         // The still flag alone gives 1 0 111111, the same value by chance, so the
                         // two equal bytes in a row are different fields.
                         x.i_vertical_size = 1080, x.b_stripe = x.b_mdm = true, x.b_still_mode = true;
                         x.i_colour_primaries = 9, x.i_transfer_characteristics = 16, x.i_matrix_coefficients = 9;
                         // The full range flag has a byte with seven reserved bits, ff when set.
                         // The stripe part 03 010e (270) comes next and then the mastering display
                         // part, always in that order.
                         x.b_video_full_range = true, x.i_strp_max_idx = 3, x.i_strp_height = 270;
                         x.i_x_c0 = 1, x.i_y_c0 = 2, x.i_x_c1 = 3, x.i_y_c1 = 4, x.i_x_c2 = 5, x.i_y_c2 = 6, x.i_x_wp = 7;
                         x.i_y_wp = 8, x.i_l_max = 10000000, x.i_l_min = 50, x.i_max_cll = 1000, x.i_max_fall = 400;
                     },
                     hex_bytes("8001 00000780 00000438 00000000 00000000 0000 0000 bf bf 09 10 09 ff 03 010e"
                               "0001 0002 0003 0004 0005 0006 0007 0008 00989680 00000032 03e8 0190")},
                    {"extended: blocks",
                     [](auto& x) {
                         // Blocks alone are 0 1 0 11111, or 0x5f. The sizes set here belong to the
                         // block part at the end; the fixed sizes near the start stay zero in the
                         // payload.
                         x.b_extended_capability = x.b_block = true, x.i_full_horizontal_size = 7680;
                         x.i_full_vertical_size = 4320, x.i_blk_width = 1920, x.i_blk_height = 1080;
                         x.i_max_blk_idx_h = 3, x.i_max_blk_idx_v = 3, x.i_blk_idx_h = 1, x.i_blk_idx_v = 2;
                     },
                     hex_bytes("8000 00000000 00000000 00000000 00000000 0000 0000 5f 3f 00 00 00 7f"
                               "00001e00 000010e0 0780 0438 03 03 01 02")},
                },
            .records = {{"random", nullptr, {0, 1, 40, 255}, 30}},
            .rules = {{"23 bytes", Bytes(23, 0x00), false},
                      {"extended in 27 bytes", cat({hex_bytes("80"), Bytes(26, 0x00)}), false},
                      {"mastering display missing", cat({hex_bytes("80"), Bytes(21, 0x00), hex_bytes("20"), Bytes(29, 0x00)}),
                       false}},
        }),
        codec<tabrix_DecodeHEVCVideoDr>({
            .accepts = by_bytes<hevc_video_rule>,
            .as_generated = hevc_video_generated,
            .whole = true,
            .captured = 3,
            .wire =
                {
                    {"Main 10 level 5.1, temporal layer subset",
                     [](auto& x) {
                         x.i_profile_idc = 2, x.i_profile_compatibility_indication = 0x20000000;
                         x.b_progressive_source = x.b_non_packed_constraint = x.b_frame_only_constraint = true;
                         // Byte 12 becomes 1 0 0 1 11 11, or 0x9f: the subset flag, the
                         // sub-picture flag, two reserved bits and HDR code 3. Both temporal ids
                         // are zero, yet their bytes are there as 1f 1f because the subset flag is
                         // set.
                         x.i_level_idc = 153, x.b_temporal_layer_subset = x.b_sub_pic_hrd_params_not_present = true;
                         x.i_hdr_wcg_idc = 3;
                     },
                     hex_bytes("02 20000000 b00000000000 99 9f 1f 1f")},
                    {"every other field set apart",
                     [](auto& x) {
                         x.i_profile_space = 2, x.b_tier = true, x.i_profile_idc = 1;
                         x.i_profile_compatibility_indication = 0x60000000, x.b_interlaced_source = true;
                         // The four flags are 0101 and the 44 bits have a different digit at
                         // nearly each place, so a shift by four bits would show in 5a bc de f0 12
                         // 34.
                         x.b_frame_only_constraint = true, x.i_copied_44bits = 0xabcdef01234, x.i_level_idc = 93;
                         x.b_hevc_still_present = x.b_hevc_24hr_picture_present = true, x.i_hdr_wcg_idc = 1;
                     },
                     hex_bytes("a1 60000000 5abcdef01234 5d 6d")},
                    {"temporal ids 2 to 5",
                     [](auto& x) {
                         x.i_profile_idc = 1, x.i_profile_compatibility_indication = 0x40000000;
                         x.b_progressive_source = x.b_frame_only_constraint = true, x.i_level_idc = 90;
                         x.b_temporal_layer_subset = x.b_hevc_24hr_picture_present = true;
                         x.b_sub_pic_hrd_params_not_present = true, x.i_temporal_id_min = 2, x.i_temporal_id_max = 5;
                     },
                     hex_bytes("01 40000000 900000000000 5a bc 5f bf")},
                },
            .records = {{"random", nullptr, {0}, 30}},
            .rules = {{"subset flag in 13 bytes", hex_bytes("02 20000000 b00000000000 99 9f"), false},
                      {"no subset flag in 15 bytes", hex_bytes("02 20000000 b00000000000 99 1f 1f 1f"), false},
                      {"14 bytes", hex_bytes("02 20000000 b00000000000 99 1f 1f"), false}},
        }),
        // The bodies of the extension tags with a syntax; the others kept as
        // bytes.
        codec<tabrix_DecodeMPEGExtensionDr>({
            .accepts = zeros_by_length(at_least(1)),
            .wire =
                {
                    {"HEVC timing and HRD, 90 kHz",
                     [](auto& x) { x.i_extension_descriptor_tag = 0x03, timing_90khz(x.u.hevc_timing_hrd); },
                     hex_bytes("03 8b ff 000003e9")},
                    {"HEVC timing and HRD, N and K, no schedule index",
                     [](auto& x) { x.i_extension_descriptor_tag = 0x03, timing_n_k(x.u.hevc_timing_hrd); },
                     hex_bytes("03 7f 7f 00015f90 000003e8 000007d0")},
                    {"af_extensions", [](auto& x) { x.i_extension_descriptor_tag = 0x04; }, hex_bytes("04")},
                    {"HEVC operation point",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x05;
                         auto& b = x.u.hevc_operation_point;
                         // The count of entries and the entry below go together: c1 announces one,
                         // and the 12 bytes follow it directly.
                         b.i_num_ptl = 1;
                         const uint8_t ptl[12] = {0x01, 0x60, 0, 0, 0, 0xb0, 0, 0, 0, 0, 0, 0x5d};
                         std::memcpy(b.i_profile_tier_level_info[0], ptl, 12);
                         b.i_operation_points_count = 1;
                         // The first indexes keep their zeros, so this point starts at the front
                         // of both shared arrays. Its flags byte is 1 1 0 01 010, or 0xca: a
                         // reserved bit, average yes, maximum no, idc 1, temporal id 2.
                         auto& p = b.operation_point[0];
                         p.i_es_count = 1, p.i_num_es_in_op = 1, p.b_avg_bit_rate_info = true;
                         p.i_constant_frame_rate_info_idc = 1, p.i_applicable_temporal_id = 2;
                         p.i_frame_rate_indicator = 0x3c, p.i_avg_bit_rate = 10000;
                         // The reference is written 0x81, with a reserved bit on top and the
                         // dependency flag below it clear. The layer has both its flags set over
                         // profile entry 0 and becomes 0xc0.
                         b.es[0].i_es_reference = 1;
                         b.layer[0].b_necessary_layer = b.layer[0].b_output_layer = true;
                     },
                     hex_bytes("05 c1 0160000000b000000000005d 01 00 01 81 c1 c0 ca f03c 002710")},
                    {"HEVC hierarchy extension",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x06;
                         auto& b = x.u.hevc_hierarchy_extension;
                         b.i_extension_dimension_bits = 0x8000, b.i_hierarchy_layer_index = 1, b.i_temporal_id = 2;
                         b.i_nuh_layer_id = 3, b.b_tref_present = true, b.i_num_embedded_layers = 2;
                         // Only the second embedded index is set. The first is still counted and
                         // goes out as c0, zero under its reserved bits, before c5.
                         b.i_hierarchy_channel = 4, b.i_hierarchy_ext_embedded_layer_index[1] = 5;
                     },
                     hex_bytes("06 8000 05 07 c2 c4 c0 c5")},
                    {"green extension",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x07;
                         auto& b = x.u.green_extension;
                         b.i_num_constant_backlight_voltage_time_intervals = 1;
                         b.i_constant_backlight_voltage_time_interval[0] = 0x1234;
                         b.i_num_max_variations = 2, b.i_max_variation[0] = 1, b.i_max_variation[1] = 2;
                     },
                     hex_bytes("07 7f 1234 bf 0001 0002")},
                    {"MPEG-H 3D audio, compatible sets",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x08;
                         auto& b = x.u.mpegh_3daudio;
                         b.i_mpegh_3da_profile_level_indication = 0x0d, b.b_interactivity_enabled = true;
                         // The flag has to be set for the count and the sets to be written at all.
                         b.b_compatible_profile_sets_present = true, b.i_reference_channel_layout = 6;
                         b.i_num_compatible_sets = 2, b.i_compatible_set_indication[0] = 0x0b;
                         b.i_compatible_set_indication[1] = 0x0c;
                     },
                     hex_bytes("08 0d ff c6 02 0b 0c")},
                    {"MPEG-H 3D audio, a reserved byte after",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x08;
                         x.u.mpegh_3daudio.i_mpegh_3da_profile_level_indication = 0x0c;
                         x.u.mpegh_3daudio.i_reference_channel_layout = 2;
                         // The sets flag is clear, so the body ends at the channel layout and the
                         // next byte belongs to i_data. This is the case that shows a known body
                         // and kept bytes side by side.
                         x.i_data_length = 1, x.i_data[0] = 0xaa;
                     },
                     hex_bytes("08 0c 3f c2 aa")},
                    {"quality extension",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x0f;
                         auto& b = x.u.quality_extension;
                         b.i_field_size_bytes = 4, b.i_metric_count = 2;
                         b.i_metric_code[0] = 0x50534e52, b.i_metric_code[1] = 0x4d53534d;
                     },
                     hex_bytes("0f 04 02 50534e52 4d53534d")},
                    {"HEVC tile substream, a reference with its pattern",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x12;
                         auto& b = x.u.hevc_tile_substream;
                         b.b_reference_flag = b.b_pattern_present = b.b_preamble_flag = true;
                         b.i_substream_id = 5, b.i_pattern_reference = 3;
                     },
                     hex_bytes("12 85 83")},
                    {"HEVC tile substream, a reference alone",
                     [](auto& x) { x.i_extension_descriptor_tag = 0x12, x.u.hevc_tile_substream.b_reference_flag = true; },
                     hex_bytes("12 80")},
                    {"HEVC tile substream, two additional substreams",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x12;
                         auto& b = x.u.hevc_tile_substream;
                         // The count is set in the record, although the payload has no byte for
                         // it: a decoder gets 2 from the two bytes after the substream id.
                         b.i_substream_id = 2, b.i_num_additional = 2;
                         b.additional[0] = {true, 7}, b.additional[1] = {false, 9};
                     },
                     hex_bytes("12 02 87 09")},
                    {"JXS video, the bytes after video_full_range_flag kept",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x14;
                         auto& b = x.u.jxs_video;
                         b.i_horizontal_size = 1920, b.i_vertical_size = 1080, b.i_brat = 0x100, b.i_frat = 0x12345678;
                         b.i_schar = 0x8000, b.i_ppih = 0x1500, b.i_plev = 0x2040, b.i_max_buffer_size = 0x100000;
                         b.i_buffer_model_type = b.i_colour_primaries = b.i_transfer_characteristics = 1;
                         b.i_matrix_coefficients = 1;
                         // The full range flag is left clear, so its byte is 7f, and the 80 behind
                         // it is the kept data byte. A decoder that stopped caring after the flag
                         // would lose it.
                         x.i_data_length = 1, x.i_data[0] = 0x80;
                     },
                     hex_bytes("14 00 0780 0438 00000100 12345678 8000 1500 2040 00100000 01 01 01 01 7f 80")},
                    {"VVC video, a sub-profile and a temporal layer subset",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x15;
                         auto& b = x.u.vvc_video;
                         b.i_profile_idc = 1, b.i_num_sub_profiles = 1, b.i_sub_profile_idc[0] = 0xdeadbeef, b.i_level_idc = 0x51;
                         auto& p = b.properties;
                         // Progressive, non-packed and frame-only are 1 0 1 1 over four reserved
                         // bits, or 0xbf, in front of the level 51. The second bf is another byte:
                         // subset, not still, 24-hour, then five reserved bits.
                         p.b_progressive_source = p.b_non_packed_constraint = p.b_frame_only_constraint = true;
                         p.b_temporal_layer_subset = p.b_24hr_picture_present = true;
                         // HDR code 2 and tag 3 are 10 11 0011, or 0xb3. The temporal ids have the
                         // low three bits of their bytes here, so 0 and 2 are f8 and fa, unlike
                         // the HEVC video descriptor, which has them at the top.
                         p.i_hdr_wcg_idc = 2, p.i_video_properties_tag = 3, p.i_temporal_id_max = 2;
                     },
                     hex_bytes("15 02 01 deadbeef bf 51 bf b3 f8 fa")},
                    {"VVC timing and HRD, 90 kHz",
                     [](auto& x) { x.i_extension_descriptor_tag = 0x16, timing_90khz(x.u.vvc_timing_hrd); },
                     hex_bytes("16 8b ff 000003e9")},
                    {"EVC video",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x17;
                         auto& b = x.u.evc_video;
                         b.i_profile_idc = 1, b.i_level_idc = 0x3c, b.i_toolset_idc_h = 1, b.i_toolset_idc_l = 2;
                         b.properties.b_progressive_source = b.properties.b_interlaced_source = true;
                         b.properties.b_still_present = true, b.properties.i_hdr_wcg_idc = 1;
                     },
                     hex_bytes("17 01 3c 00000001 00000002 ca 70")},
                    {"EVC timing and HRD, N and K",
                     [](auto& x) { x.i_extension_descriptor_tag = 0x18, timing_n_k(x.u.evc_timing_hrd); },
                     hex_bytes("18 7f 7f 00015f90 000003e8 000007d0")},
                    {"LCEVC video",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x19;
                         auto& b = x.u.lcevc_video;
                         b.i_lcevc_stream_tag = 3, b.i_profile_idc = 1, b.i_level_idc = 2, b.i_sublevel_idc = 3;
                         b.b_processed_planes_type_flag = b.b_field_type_bit_flag = true, b.i_video_properties_tag = 5;
                     },
                     hex_bytes("19 03 12 ef 35")},
                    {"LCEVC linkage",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x1a;
                         auto& b = x.u.lcevc_linkage;
                         b.i_num_lcevc_stream_tags = 2, b.i_lcevc_stream_tag[0] = 3, b.i_lcevc_stream_tag[1] = 4;
                     },
                     hex_bytes("1a 02 03 04")},
                    {"MPEG-H 3D audio multi-stream, a main stream with a group of its own and one in an auxiliary stream",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x0d;
                         auto& b = x.u.mpegh_3daudio_multi_stream;
                         b.b_this_is_main_stream = true, b.i_this_stream_id = 1, b.i_num_auxiliary_streams = 2;
                         // The entry is given as id, in the main stream, in the transport stream,
                         // auxiliary stream. Group 5 is in the main stream, so its last two values
                         // have no bytes and are left false and 0 to match a decoded record.
                         b.i_num_mae_groups = 2, b.mae_group[0] = {5, true, false, 0}, b.mae_group[1] = {6, false, true, 3};
                     },
                     hex_bytes("0d 81 82 82 0b 0c 83")},
                    {"MPEG-H 3D audio multi-stream, an auxiliary stream",
                     [](auto& x) { x.i_extension_descriptor_tag = 0x0d, x.u.mpegh_3daudio_multi_stream.i_this_stream_id = 4; },
                     hex_bytes("0d 04")},
                    {"virtual segmentation, a partition on a boundary PID, an explicit one, the timescale and a maximum duration",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x10;
                         auto& b = x.u.virtual_segmentation;
                         b.b_fields_present = b.b_timescale_flag = true, b.i_num_partitions = 2;
                         // The second partition has an explicit boundary, so its PID is 0 here and
                         // absent from the payload: af 7f, against 1f 5f 0807 for the first.
                         b.partition[0] = {false, 1, 2, 0x0100}, b.partition[1] = {true, 2, 3, 0};
                         b.i_ticks_per_second = 90000, b.i_maximum_duration_length_minus_1 = 1;
                         // Length code 1 means two bytes, so 3600 goes out as 0e10. The flag has
                         // to go with the value, since the duration is named and written under it.
                         b.b_maximum_duration_present = true, b.i_maximum_duration = 3600;
                     },
                     hex_bytes("10 5f 1f 5f 0807 af 7f 0afc83 0e10")},
                    {"virtual segmentation, the timescale without a maximum duration",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x10;
                         auto& b = x.u.virtual_segmentation;
                         b.b_fields_present = b.b_timescale_flag = true;
                         // Length code 3 is kept even though no duration follows, which shows that
                         // the two are carried independently. 1000 shifted up by three is 0x1f40,
                         // and the code with the last bit adds 7 for 0x1f47.
                         b.i_ticks_per_second = 1000, b.i_maximum_duration_length_minus_1 = 3;
                     },
                     hex_bytes("10 1f 001f47")},
                    {"virtual segmentation, an empty body", [](auto& x) { x.i_extension_descriptor_tag = 0x10; },
                     hex_bytes("10")},
                    {"MPEG-H 3D audio config kept as bytes",
                     [](auto& x) { x.i_extension_descriptor_tag = 0x09, x.i_data_length = 2, x.i_data[0] = 0xaa, x.i_data[1] = 0xbb; },
                     hex_bytes("09 aa bb")},
                },
            .records =
                {
                    {"21 profile, tier and level entries",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x05;
                         x.u.hevc_operation_point.i_num_ptl = 21;
                         // The inner index runs fastest, so the bytes read 0 to 251 in payload
                         // order. Tag, count and number of points take the other three bytes,
                         // which makes 21 entries the most that fit; 22 would need 264 bytes for
                         // themselves.
                         for (int i = 0; i < 21; ++i)
                             for (int j = 0; j < 12; ++j) x.u.hevc_operation_point.i_profile_tier_level_info[i][j] = uint8_t(i * 12 + j);
                     }},
                    {"operation points sharing the entry arrays",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x05;
                         auto& b = x.u.hevc_operation_point;
                         b.i_operation_points_count = 3;
                         for (int i = 0; i < 3; ++i) {
                             auto& p = b.operation_point[i];
                             // Point i has i + 1 streams from index 3 * i: stream 0, then 3 and 4,
                             // then 6 to 8. Slots 1, 2 and 5 lie between the ranges and belong to
                             // no point.
                             p.i_target_ols = uint8_t(i), p.i_es_count = uint8_t(i + 1), p.i_first_es = uint8_t(i * 3);
                             p.i_num_es_in_op = 2, p.i_first_layer = uint8_t(i * 2), p.b_max_bit_rate_info = i == 1;
                             // The rate is set in all three points although only point 1 has the
                             // flag for it, and point 0 has idc 0 and so no frame rate. fields
                             // passes over such values, so they do not count as a difference.
                             p.i_max_bit_rate = 0xffffff, p.i_constant_frame_rate_info_idc = uint8_t(i);
                             p.i_frame_rate_indicator = 0xfff, p.i_applicable_temporal_id = 7;
                         }
                         for (int j = 0; j < 9; ++j) b.es[j] = {j % 2 == 0, uint8_t(63 - j)};
                         // Two layers to a point fill six slots with no gaps. The remainders by 2
                         // and 3 give the two flags different patterns, so swapping them would
                         // show.
                         for (int k = 0; k < 6; ++k) b.layer[k] = {k % 2 == 0, k % 3 == 0, uint8_t(k)};
                     }},
                    {"63 embedded layers",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x06;
                         x.u.hevc_hierarchy_extension.i_num_embedded_layers = 63;
                         for (int i = 0; i < 63; ++i) x.u.hevc_hierarchy_extension.i_hierarchy_ext_embedded_layer_index[i] = uint8_t(i);
                     }},
                    {"green extension, three each",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x07;
                         auto& b = x.u.green_extension;
                         b.i_num_constant_backlight_voltage_time_intervals = b.i_num_max_variations = 3;
                         for (int i = 0; i < 3; ++i) b.i_constant_backlight_voltage_time_interval[i] = uint16_t(0xffff - i);
                         for (int i = 0; i < 3; ++i) b.i_max_variation[i] = uint16_t(i + 1);
                     }},
                    {"250 compatible sets",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x08;
                         auto& b = x.u.mpegh_3daudio;
                         // Tag, profile, the 16-bit flags and layout group and the count byte are
                         // five bytes, which leaves 250 for the sets.
                         b.b_compatible_profile_sets_present = true, b.i_num_compatible_sets = 250;
                         for (int i = 0; i < 250; ++i) b.i_compatible_set_indication[i] = uint8_t(i);
                     }},
                    {"63 metric codes",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x0f;
                         x.u.quality_extension.i_metric_count = 63;
                         // The multiplication repeats the index in all four bytes, so code 62 is
                         // 0x3e3e3e3e. Each code differs from the others whichever of its bytes is
                         // looked at.
                         for (int i = 0; i < 63; ++i) x.u.quality_extension.i_metric_code[i] = 0x01010101u * uint32_t(i);
                     }},
                    {"127 MPEG-H element groups, in the main stream and outside it",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x0d;
                         auto& b = x.u.mpegh_3daudio_multi_stream;
                         b.b_this_is_main_stream = true, b.i_num_mae_groups = 127;
                         // Every third group, from 0, is outside the main stream and has a second
                         // byte; the others have one, and the values given for that second byte
                         // are then passed over. Mixing the two sizes makes a group read at the
                         // wrong length throw off all that follow.
                         for (int i = 0; i < 127; ++i) b.mae_group[i] = {uint8_t(i), i % 3 != 0, i % 2 == 0, uint8_t(i % 5)};
                     }},
                    {"7 virtual segmentation partitions with the timescale and a 4-byte maximum duration",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x10;
                         auto& b = x.u.virtual_segmentation;
                         b.b_fields_present = b.b_timescale_flag = b.b_maximum_duration_present = true;
                         b.i_num_partitions = 7, b.i_ticks_per_second = 0x1fffff, b.i_maximum_duration_length_minus_1 = 3;
                         b.i_maximum_duration = 0xfedcba98;
                         // Odd partitions are explicit and go without their PID, so four of the
                         // seven have one. The types fall from 7 to 1 while the ids rise from 0 to
                         // 6, so taking one for the other would show.
                         for (int i = 0; i < 7; ++i) b.partition[i] = {i % 2 == 1, uint8_t(i), uint8_t(7 - i), uint16_t(0x1000 + i)};
                     }},
                    {"253 additional tile substreams",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x12;
                         x.u.hevc_tile_substream.i_num_additional = 253;
                         // The id is masked to its seven bits, as the flag has the eighth, so ids
                         // start over at 0 from entry 128. Tag and substream byte leave room for
                         // 253.
                         for (int i = 0; i < 253; ++i) x.u.hevc_tile_substream.additional[i] = {i % 2 == 0, uint8_t(i & 0x7f)};
                     }},
                    {"62 VVC sub-profiles",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x15;
                         // With no temporal layer subset the other fields take seven bytes: tag,
                         // profile, count, source flags, level and two of properties. 7 + 62 * 4 =
                         // 255 fills the payload.
                         x.u.vvc_video.i_num_sub_profiles = 62;
                         for (int i = 0; i < 62; ++i) x.u.vvc_video.i_sub_profile_idc[i] = 0x01000001u * uint32_t(i);
                     }},
                    {"253 LCEVC stream tags",
                     [](auto& x) {
                         x.i_extension_descriptor_tag = 0x1a;
                         x.u.lcevc_linkage.i_num_lcevc_stream_tags = 253;
                         // The tag and the count byte leave 253, so this list too ends on the last
                         // byte a descriptor can hold.
                         for (int i = 0; i < 253; ++i) x.u.lcevc_linkage.i_lcevc_stream_tag[i] = uint8_t(i);
                     }},
                    {"254 bytes of an unknown tag",
                     [](auto& x) {
                         // A tag without a case in fields, so the record consists of the tag and
                         // its bytes alone. One byte for the tag leaves 254.
                         x.i_extension_descriptor_tag = 0xfe, x.i_data_length = 254;
                         for (int i = 0; i < 254; ++i) x.i_data[i] = uint8_t(i);
                     }},
                },
            .rules = {{"length 0", {}, false},
                      {"HEVC timing and HRD without its flags", hex_bytes("03"), false},
                      {"timing information cut", hex_bytes("03 7f 7f 00015f90"), false},
                      {"a profile, tier and level entry missing", cat({hex_bytes("05 c2"), Bytes(12, 0x00)}), false},
                      {"22 profile, tier and level entries", cat({hex_bytes("05 d6"), Bytes(253, 0x00)}), false},
                      {"an operation point past the end", hex_bytes("05 c0 01 00 02 81"), false},
                      {"embedded layers past the end", hex_bytes("06 8000 05 07 c2 c4 c0"), false},
                      {"compatible sets past the end", hex_bytes("08 0d ff c6 05 01"), false},
                      {"64 metric codes", cat({hex_bytes("0f 04 40"), Bytes(252, 0x00)}), false},
                      {"MPEG-H element groups past the end", hex_bytes("0d 81 82 82 0b"), false},
                      {"MPEG-H main stream without its group count", hex_bytes("0d 81 82"), false},
                      {"MPEG-H group without its auxiliary stream", hex_bytes("0d 81 82 81 0c"), false},
                      {"virtual segmentation partitions past the end", hex_bytes("10 4f 1f 5f 0807"), false},
                      {"virtual segmentation cut in its boundary PID", hex_bytes("10 2f 1f 5f 08"), false},
                      {"virtual segmentation timescale cut", hex_bytes("10 1f 001f"), false},
                      {"virtual segmentation maximum duration shorter than its length", hex_bytes("10 1f 001f47 0001"), false},
                      {"virtual segmentation, a byte after its explicit partition kept", hex_bytes("10 2f af 7f aa"), true},
                      {"an HEVC tile substream without its byte", hex_bytes("12"), false},
                      {"JXS video cut", hex_bytes("14 00 0780 0438"), false},
                      {"VVC video cut before its level", hex_bytes("15 02 00 bf"), false},
                      {"VVC video without its flagged temporal layer subset", hex_bytes("15 02 00 bf 51 bf b3"), false},
                      {"VVC sub-profiles past the end", hex_bytes("15 02 02 00000001"), false},
                      {"EVC video cut", hex_bytes("17 01 3c 00000001"), false},
                      {"VVC timing and HRD without its flags", hex_bytes("16"), false},
                      {"LCEVC video cut", hex_bytes("19 03 12 ef"), false},
                      {"LCEVC stream tags past the end", hex_bytes("1a 03 01 02"), false},
                      {"an unknown tag alone", hex_bytes("7f"), true}},
        }),
    };
}

}  // namespace tabrix::test
