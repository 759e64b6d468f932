// The MPEG-2 systems descriptors of tags 0x1d to 0x3f as the dumper shows
// them: payloads written out by hand against the fields of its JSON (named
// as in ISO/IEC 13818-1's syntax tables). Their codecs' rows are in
// codecs_mpeg.cpp; the captures' HEVC video and MPEG-2 AAC descriptors are
// compared with the reference decodings in captures_test.cpp.
#include <gtest/gtest.h>
#include <tabrix/all.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "registry/descriptors.h"
#include "registry/node.h"
#include "support/scte35.h"
#include "descriptors/codecs.h"

namespace tabrix::test {
namespace {

// The tags of this batch.
bool in_batch(unsigned tag) { return (tag >= 0x1d && tag <= 0x38) || tag == 0x3f; }

// Finds the codec that described() hands to the dumper, going by the tag of the descriptor itself.
// It returns a reference in every case, so a missing codec shows up as a failed expectation and
// the caller needs no null check of its own.
const registry::Descriptor& entry(uint8_t tag) {
    // Looks only in the MPEG context, so a row that the registry lists for this tag under other
    // contexts alone does not count.
    const registry::Descriptor* e = registry::descriptor(tag, registry::kMpeg);
    // Checks both that the row exists and that it has a decoder, since a row may be there without
    // one. It has to be an EXPECT: the ASSERT macros return without a value and cannot be used in
    // a function that returns a reference. The tag is printed in decimal here, 0x3f as 63, unlike
    // in the traces below.
    EXPECT_TRUE(e && e->decode) << "no codec for tag " << unsigned(tag);
    // Value-initialised, so its pointers are null and its numbers zero. It is static because a
    // reference to it leaves the function.
    static const registry::Descriptor none{};
    // A row without a decoder is still returned as it is; the empty entry stands in only when
    // there is no row at all.
    return e ? *e : none;
}

// The decoded fields as the dumper's JSON shows them; "null" when refused.
std::string described(tabrix_descriptor_t* d) { return test::described(d, entry(d->i_tag)); }

// A payload and the fields it decodes to.
struct Wire {
    // One payload and its expected JSON. A tag may have several rows, one for each branch of its
    // syntax: 0x2a has three, for no timing information, for a 90 kHz time base and for explicit N
    // and K.
    uint8_t tag;
    // Starts after the tag and length bytes, which are not written here. The spaces only group the
    // digits by field. For tag 0x3f the first byte is the extension tag, which selects the layout
    // of the rest: 03, 05 and 09 lead to three unrelated sets of fields.
    const char* payload;  // hex
    // Holds the keys in the order the dumper writes them. A field that the payload does not carry
    // has no key at all, rather than a null or zero: HEVC video without a temporal layer subset
    // ends at hdr_wcg_idc, without temporal_id_min and temporal_id_max.
    const char* fields;   // the JSON of the decoded form
};

// Many fields do not end on byte boundaries. In the second HEVC row the nibble 5 of 5abcdef01234
// is the four source flags, 0101, and the other 44 bits are 0xabcdef01234, or 11806310404660. In
// 0x24 the low bit of ff in ff00000001 is bit 32, giving 4294967297. In 0x27 only 22 bits count,
// so ffffff reads as 4194303. In the longer extension 10 row, 0807 shifted right by 3 is PID 256,
// and 0afc83 shifted right by 3 is 90000 ticks; the two bits after those ticks hold 1, so the
// duration takes two bytes, 0e10, or 3600.
const Wire wire[] = {
    // AVC video: High profile level 4 with constraint sets 4 and 5; Main
    // level 3 with still pictures and 24-hour pictures.
    {0x28, "64 0c 28 3f",
     R"({"profile_idc":100,"constraint_set0_flag":false,"constraint_set1_flag":false,"constraint_set2_flag":false,)"
     R"("constraint_set3_flag":false,"constraint_set4_flag":true,"constraint_set5_flag":true,"avc_compatible_flags":0,)"
     R"("level_idc":40,"avc_still_present":false,"avc_24_hour_picture_flag":false,"frame_packing_sei_not_present_flag":true})"},
    {0x28, "4d e3 1e df",
     R"({"profile_idc":77,"constraint_set0_flag":true,"constraint_set1_flag":true,"constraint_set2_flag":true,)"
     R"("constraint_set3_flag":false,"constraint_set4_flag":false,"constraint_set5_flag":false,"avc_compatible_flags":3,)"
     R"("level_idc":30,"avc_still_present":true,"avc_24_hour_picture_flag":true,"frame_packing_sei_not_present_flag":false})"},
    // AVC timing and HRD: without timing information, with a 90 kHz time
    // base, and with N and K.
    {0x2a, "7e 1f",
     R"({"hrd_management_valid_flag":false,"picture_and_timing_info_present":false,"fixed_frame_rate_flag":false,)"
     R"("temporal_poc_flag":false,"picture_to_display_conversion_flag":false})"},
    {0x2a, "ff ff 00 00 03 e9 bf",
     R"({"hrd_management_valid_flag":true,"picture_and_timing_info_present":true,"90khz_flag":true,)"
     R"("num_units_in_tick":1001,"fixed_frame_rate_flag":true,"temporal_poc_flag":false,"picture_to_display_conversion_flag":true})"},
    {0x2a, "7f 7f 00 01 5f 90 00 00 03 e8 00 00 07 d0 7f",
     R"({"hrd_management_valid_flag":false,"picture_and_timing_info_present":true,"90khz_flag":false,"n":90000,"k":1000,)"
     R"("num_units_in_tick":2000,"fixed_frame_rate_flag":false,"temporal_poc_flag":true,"picture_to_display_conversion_flag":true})"},
    // MPEG-2 AAC: LC stereo (as ISDB carries it), Main 5.1 with bandwidth
    // extension.
    {0x2b, "01 02 00",
     R"({"mpeg2_aac_profile":1,"mpeg2_aac_channel_configuration":2,"mpeg2_aac_additional_information":0})"},
    {0x2b, "00 06 01",
     R"({"mpeg2_aac_profile":0,"mpeg2_aac_channel_configuration":6,"mpeg2_aac_additional_information":1})"},
    // HEVC video: Main 10 level 5.1 with a temporal layer subset (as the UHD
    // capture carries it); a 13-byte one with every other field set apart.
    {0x38, "02 20000000 b00000000000 99 9f 1f 1f",
     R"({"profile_space":0,"tier_flag":false,"profile_idc":2,"profile_compatibility_indication":536870912,)"
     R"("progressive_source_flag":true,"interlaced_source_flag":false,"non_packed_constraint_flag":true,)"
     R"("frame_only_constraint_flag":true,"copied_44bits":0,"level_idc":153,"temporal_layer_subset_flag":true,)"
     R"("hevc_still_present_flag":false,"hevc_24hr_picture_present_flag":false,"sub_pic_hrd_params_not_present_flag":true,)"
     R"("hdr_wcg_idc":3,"temporal_id_min":0,"temporal_id_max":0})"},
    {0x38, "a1 60000000 5abcdef01234 5d 6d",
     R"({"profile_space":2,"tier_flag":true,"profile_idc":1,"profile_compatibility_indication":1610612736,)"
     R"("progressive_source_flag":false,"interlaced_source_flag":true,"non_packed_constraint_flag":false,)"
     R"("frame_only_constraint_flag":true,"copied_44bits":11806310404660,"level_idc":93,"temporal_layer_subset_flag":false,)"
     R"("hevc_still_present_flag":true,"hevc_24hr_picture_present_flag":true,"sub_pic_hrd_params_not_present_flag":false,)"
     R"("hdr_wcg_idc":1})"},
    {0x38, "01 40000000 900000000000 5a bc 5f bf",
     R"({"profile_space":0,"tier_flag":false,"profile_idc":1,"profile_compatibility_indication":1073741824,)"
     R"("progressive_source_flag":true,"interlaced_source_flag":false,"non_packed_constraint_flag":false,)"
     R"("frame_only_constraint_flag":true,"copied_44bits":0,"level_idc":90,"temporal_layer_subset_flag":true,)"
     R"("hevc_still_present_flag":false,"hevc_24hr_picture_present_flag":true,"sub_pic_hrd_params_not_present_flag":true,)"
     R"("hdr_wcg_idc":0,"temporal_id_min":2,"temporal_id_max":5})"},
    // The descriptors of ISO/IEC 14496 content, of metadata, of scalable,
    // multiview and stereoscopic video, each with its fields set apart.
    {0x1d, "10 01 02 01 4f",
     R"({"scope_of_iod_label":16,"iod_label":1,"initial_object_descriptor":"02014f"})"},
    {0x1e, "01 02",
     R"({"es_id":258})"},
    {0x1f, "0101 01 0202 ff",
     R"({"entries":[{"es_id":257,"flexmux_channel":1},{"es_id":514,"flexmux_channel":255}]})"},
    {0x20, "ab cd",
     R"({"external_es_id":43981})"},
    {0x21, "04 11 01 21 05",
     R"({"mux_code_table_entries":"0411012105"})"},
    {0x22, "001000 03 002000",
     R"({"flexmux_buffer_descriptors":"00100003002000"})"},
    {0x23, "000200 001234",
     R"({"mb_buffer_size":512,"tb_leak_rate":4660})"},
    {0x24, "ffff 41424344 97 02 aabb ff00000001 fe00015f90 85 cc",
     R"({"metadata_application_format":65535,"metadata_application_format_identifier":1094861636,)"
     R"("content_reference_id_record_flag":true,"content_time_base_indicator":2,)"
     R"("content_reference_id_record":"aabb","content_time_base_value":4294967297,)"
     R"("metadata_time_base_value":90000,"content_id":5,"private_data":"cc"})"},
    {0x25, "ffff 41424344 ff 45464748 02 bf 02 1122 0001 0002 0003 ee",
     R"({"metadata_application_format":65535,"metadata_application_format_identifier":1094861636,)"
     R"("metadata_format":255,"metadata_format_identifier":1162233672,"metadata_service_id":2,)"
     R"("metadata_locator_record_flag":true,"mpeg_carriage_flags":1,"metadata_locator_record":"1122",)"
     R"("program_number":1,"transport_stream_location":2,"transport_stream_id":3,"private_data":"ee"})"},
    {0x26, "0100 3f 01 3f 02 a1a2 01 b1 ff",
     R"({"metadata_application_format":256,"metadata_format":63,"metadata_service_id":1,)"
     R"("decoder_config_flags":1,"dsm_cc_flag":true,"service_identification_record":"a1a2",)"
     R"("decoder_config":"b1","private_data":"ff"})"},
    {0x27, "c00001 c00002 ffffff",
     R"({"metadata_input_leak_rate":1,"metadata_buffer_size":2,"metadata_output_leak_rate":4194303})"},
    {0x29, "01 02",
     R"({"data":"0102"})"},
    {0x2c, "0001 00015f90 10 08",
     R"({"fcr_es_id":1,"fcr_resolution":90000,"fcr_length":16,"fmx_rate_length":8})"},
    {0x2d, "10 00 01",
     R"({"text_config":"100001"})"},
    {0x2e, "f1 58 02 1210",
     R"({"asc_flag":true,"audio_profile_level_indication":[88],"audio_specific_config":"1210"})"},
    {0x2f, "1b 00 80",
     R"({"aux_video_codedstreamtype":27,"si_rbsp":"0080"})"},
    {0x30, "0780 0438 1e00 1388 1f40 3f 03 0b",
     R"({"width":1920,"height":1080,"frame_rate":7680,"average_bitrate":5000,"maximum_bitrate":8000,)"
     R"("dependency_id":1,"quality_id_start":0,"quality_id_end":3,"temporal_id_start":0,"temporal_id_end":2,)"
     R"("no_sei_nal_unit_present":true})"},
    {0x31, "1000 2000 7000010e",
     R"({"average_bit_rate":4096,"maximum_bitrate":8192,"view_association_not_present":false,)"
     R"("base_view_is_left_eyeview":true,"view_order_index_min":0,"view_order_index_max":1,)"
     R"("temporal_id_start":0,"temporal_id_end":3,"no_sei_nal_unit_present":true,)"
     R"("no_prefix_nal_unit_present":false})"},
    {0x33, "76 00 01 28 01 fa 02 02 c1 c2",
     R"({"profile_idc":118,"constraint_set0_flag":false,"constraint_set1_flag":false,)"
     R"("constraint_set2_flag":false,"constraint_set3_flag":false,"constraint_set4_flag":false,)"
     R"("constraint_set5_flag":false,"avc_compatible_flags":0,"levels":[{"level_idc":40,)"
     R"("operation_points":[{"applicable_temporal_id":2,"num_target_output_views":2,"es_reference":[1,)"
     R"(2]}]}]})"},
    {0x34, "83",
     R"({"stereo_video_arrangement_type_present":true,"arrangement_type":3})"},
    {0x35, "fb",
     R"({"stereoscopic_service_type":3})"},
    {0x36, "fe fe 12",
     R"({"base_video_flag":false,"usable_as_2d":false,"horizontal_upsampling_factor":1,)"
     R"("vertical_upsampling_factor":2})"},
    {0x37, "02 55",
     R"({"transport_profile":2,"private_data":"55"})"},
    // J2K video: the extended capabilities with stripes and mastering
    // display metadata.
    {0x32, "8001 00000780 00000438 00000000 00000000 0000 0000 bf bf 09 10 09 ff 03 010e"
           "0001 0002 0003 0004 0005 0006 0007 0008 00989680 00000032 03e8 0190",
     R"({"extended_capability_flag":true,"profile_and_level":1,"horizontal_size":1920,"vertical_size":1080,)"
     R"("max_bit_rate":0,"max_buffer_size":0,"den_frame_rate":0,"num_frame_rate":0,"stripe_flag":true,)"
     R"("block_flag":false,"mdm_flag":true,"still_mode":true,"interlaced_video":false,"colour_primaries":9,)"
     R"("transfer_characteristics":16,"matrix_coefficients":9,"video_full_range_flag":true,"strp_max_idx":3,)"
     R"("strp_height":270,"x_c0":1,"y_c0":2,"x_c1":3,"y_c1":4,"x_c2":5,"y_c2":6,"x_wp":7,"y_wp":8,)"
     R"("l_max":10000000,"l_min":50,"max_cll":1000,"max_fall":400,"private_data":""})"},
    // Extension descriptors: HEVC timing and HRD, an HEVC operation point,
    // a tag kept as bytes.
    {0x3f, "03 8b ff 000003e9",
     R"({"extension_descriptor_tag":3,"hrd_management_valid_flag":true,)"
     R"("target_schedule_idx_not_present_flag":false,"target_schedule_idx":5,)"
     R"("picture_and_timing_info_present_flag":true,"90khz_flag":true,"num_units_in_tick":1001})"},
    {0x3f, "05 c1 0160000000b000000000005d 01 00 01 81 c1 c0 ca f03c 002710",
     R"({"extension_descriptor_tag":5,"profile_tier_level_info":["0160000000b000000000005d"],)"
     R"("operation_points":[{"target_ols":0,"es":[{"prepend_dependencies":false,"es_reference":1}],)"
     R"("layers":[{"necessary_layer_flag":true,"output_layer_flag":true,"ptl_ref_idx":0}],)"
     R"("constant_frame_rate_info_idc":1,"applicable_temporal_id":2,"frame_rate_indicator":60,)"
     R"("avg_bit_rate":10000}]})"},
    {0x3f, "09 aa bb",
     R"({"extension_descriptor_tag":9,"data":"aabb"})"},
    {0x3f, "0d 81 82 82 0b 0c 83",
     R"({"extension_descriptor_tag":13,"this_is_main_stream":true,"this_stream_id":1,"num_auxiliary_streams":2,)"
     R"("mae_groups":[{"mae_group_id":5,"is_in_main_stream":true},{"mae_group_id":6,"is_in_main_stream":false,)"
     R"("is_in_ts":true,"auxiliary_stream_id":3}]})"},
    {0x3f, "10 5f 1f 5f 0807 af 7f 0afc83 0e10",
     R"({"extension_descriptor_tag":16,"num_partitions":2,"timescale_flag":true,"partitions":[{"explicit_boundary_flag":false,)"
     R"("partition_id":1,"sap_type_max":2,"boundary_pid":256},{"explicit_boundary_flag":true,"partition_id":2,)"
     R"("sap_type_max":3}],"ticks_per_second":90000,"maximum_duration_length_minus_1":1,"maximum_duration":3600})"},
    {0x3f, "10 2f af 7f aa",
     R"({"extension_descriptor_tag":16,"num_partitions":1,"timescale_flag":false,"partitions":[{"explicit_boundary_flag":true,)"
     R"("partition_id":2,"sap_type_max":3}],"reserved":"aa"})"},
    // HEVC tiles, JXS, VVC, EVC and LCEVC.
    {0x3f, "12 02 87 09",
     R"({"extension_descriptor_tag":18,"reference_flag":false,"substream_id":2,"additional_substreams":[{"flag":true,)"
     R"("additional_substream_id":7},{"flag":false,"additional_substream_id":9}]})"},
    {0x3f, "12 85 83",
     R"({"extension_descriptor_tag":18,"reference_flag":true,"substream_id":5,"preamble_flag":true,"pattern_reference":3})"},
    {0x3f, "14 00 0780 0438 00000100 12345678 8000 1500 2040 00100000 01 01 01 01 7f 80",
     R"({"extension_descriptor_tag":20,"descriptor_version":0,"horizontal_size":1920,"vertical_size":1080,"brat":256,)"
     R"("frat":305419896,"schar":32768,"ppih":5376,"plev":8256,"max_buffer_size":1048576,"buffer_model_type":1,)"
     R"("colour_primaries":1,"transfer_characteristics":1,"matrix_coefficients":1,"video_full_range_flag":false,)"
     R"("following_fields":"80"})"},
    {0x3f, "15 02 01 deadbeef bf 51 bf b3 f8 fa",
     R"({"extension_descriptor_tag":21,"profile_idc":1,"tier_flag":false,"sub_profile_idc":[3735928559],)"
     R"("progressive_source_flag":true,"interlaced_source_flag":false,"non_packed_constraint_flag":true,)"
     R"("frame_only_constraint_flag":true,"level_idc":81,"temporal_layer_subset_flag":true,)"
     R"("vvc_still_present_flag":false,"vvc_24hr_picture_present_flag":true,"hdr_wcg_idc":2,)"
     R"("video_properties_tag":3,"temporal_id_min":0,"temporal_id_max":2})"},
    {0x3f, "16 7f 7f 00015f90 000003e8 000007d0",
     R"({"extension_descriptor_tag":22,"hrd_management_valid_flag":false,"target_schedule_idx_not_present_flag":true,)"
     R"("picture_and_timing_info_present_flag":true,"90khz_flag":false,"n":90000,"k":1000,"num_units_in_tick":2000})"},
    {0x3f, "17 01 3c 00000001 00000002 ca 70",
     R"({"extension_descriptor_tag":23,"profile_idc":1,"level_idc":60,"toolset_idc_h":1,"toolset_idc_l":2,)"
     R"("progressive_source_flag":true,"interlaced_source_flag":true,"non_packed_constraint_flag":false,)"
     R"("frame_only_constraint_flag":false,"temporal_layer_subset_flag":false,"evc_still_present_flag":true,)"
     R"("evc_24hr_picture_present_flag":false,"hdr_wcg_idc":1,"video_properties_tag":0})"},
    {0x3f, "19 03 12 ef 35",
     R"({"extension_descriptor_tag":25,"lcevc_stream_tag":3,"profile_idc":1,"level_idc":2,"sublevel_idc":3,)"
     R"("processed_planes_type_flag":true,"picture_type_bit_flag":false,"field_type_bit_flag":true,"hdr_wcg_idc":0,)"
     R"("video_properties_tag":5})"},
    {0x3f, "1a 02 03 04",
     R"({"extension_descriptor_tag":26,"lcevc_stream_tags":[3,4]})"},
};

// Takes each row through the whole path: bytes to descriptor, descriptor to registry entry by tag,
// entry to decoded record, record to JSON. A failure may thus come from the registry row, the
// codec or the dumper's field names, and the text of the difference is the first hint which.
TEST(MpegSystemsDescriptors, DumperFieldsOfHandWrittenPayloads) {
    // Nothing in the loop is fatal, not even a missing codec, so a single run reports every row
    // that differs.
    for (const Wire& w : wire) {
        // Also attached to the failure that entry() may raise further down. The payload is part of
        // the message because the tag alone does not identify a row: all the extension descriptors
        // share 0x3f. The cast prints the tag as a number, not a character.
        SCOPED_TRACE(testing::Message() << "tag 0x" << std::hex << unsigned(w.tag) << ": " << w.payload);
        // Built anew for each row, so no decoded state carries over from one payload to the next.
        ExactDescriptor d(w.tag, hex_bytes(w.payload));
        // A comparison of whole strings, which also catches a key too many or too few. For 0x2a
        // with the 90 kHz flag set, n and k must be absent; with it clear they must stand before
        // num_units_in_tick. A refused payload gives "null", which no row expects, so it fails as
        // well.
        EXPECT_EQ(described(d), w.fields);
    }
}

// Every codec of the batch has payloads of its own above.
TEST(MpegSystemsDescriptors, EveryCodecHasDumperCases) {
    // Holds plain tags, so the rows of one tag count once. All the extension descriptors fall
    // together under 0x3f: a single row with that tag satisfies the check, and a codec for a
    // further extension tag needs its row added above without this test asking for it.
    std::set<unsigned> covered;
    // Collected from the same array the first test walks, so a tag counted here is also one whose
    // fields are compared.
    for (const Wire& w : wire) covered.insert(w.tag);
    // Goes from the registry to the rows, so a codec newly registered in the tag range fails until
    // it gets a payload. Entries without a decoder are passed over, as they have no fields to
    // show. The opposite case, a row whose tag has no codec, is caught by entry() in the test
    // above. The filter looks at the tag alone, not at the entry's contexts.
    for (const registry::Descriptor& e : registry::descriptors())
        if (in_batch(e.tag) && e.decode) {
            // Not fatal, so all the tags without a payload are listed in one run, in hex as they
            // are written in the rows.
            EXPECT_TRUE(covered.count(e.tag)) << "tag 0x" << std::hex << unsigned(e.tag);
        }
}

}  // namespace
}  // namespace tabrix::test
