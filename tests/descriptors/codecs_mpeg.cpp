// The rows of the MPEG-2 descriptor codecs (tags 0x02 to 0x3f): the fields
// of each record and the codec's data: its length rule (which may look at
// the bytes), the reserved bits its generator sets (every payload these
// decoders accept comes back whole with them set), payloads written out by
// hand, records within their field widths (the largest counts among them)
// and payloads to refuse.
#include <cstring>

#include "descriptors/codecs.h"

namespace tabrix::test {

// ------------------------------------------------------------ fields

// The MPEG-2 fields of an MPEG-1 only stream are not carried.
static void fields(Fields& f, const tabrix_vstream_dr_t& x) {
    f("b_multiple_frame_rate", x.b_multiple_frame_rate)("i_frame_rate_code", x.i_frame_rate_code);
    f("b_mpeg2", x.b_mpeg2)("b_constrained_parameter", x.b_constrained_parameter)("b_still_picture", x.b_still_picture);
    if (!x.b_mpeg2) return;
    f("i_profile_level_indication", x.i_profile_level_indication)("i_chroma_format", x.i_chroma_format);
    f("b_frame_rate_extension", x.b_frame_rate_extension);
}
static void fields(Fields& f, const tabrix_astream_dr_t& x) {
    f("b_free_format", x.b_free_format)("i_id", x.i_id)("i_layer", x.i_layer);
    f("b_variable_rate_audio_indicator", x.b_variable_rate_audio_indicator);
}
static void fields(Fields& f, const tabrix_hierarchy_dr_t& x) {
    f("i_h_type", x.i_h_type)("i_h_layer_index", x.i_h_layer_index)("i_h_embedded_layer", x.i_h_embedded_layer);
    f("i_h_channel", x.i_h_channel);
}
static void fields(Fields& f, const tabrix_registration_dr_t& x) {
    f("i_format_identifier", x.i_format_identifier)("i_additional_length", x.i_additional_length);
    f.bytes("i_additional_info", x.i_additional_info, x.i_additional_length);
}
static void fields(Fields& f, const tabrix_ds_alignment_dr_t& x) { f("i_alignment_type", x.i_alignment_type); }
static void fields(Fields& f, const tabrix_target_bg_grid_dr_t& x) {
    f("i_horizontal_size", x.i_horizontal_size)("i_vertical_size", x.i_vertical_size);
    f("i_aspect_ratio_info", x.i_aspect_ratio_info);
}
static void fields(Fields& f, const tabrix_vwindow_dr_t& x) {
    f("i_horizontal_offset", x.i_horizontal_offset)("i_vertical_offset", x.i_vertical_offset);
    f("i_window_priority", x.i_window_priority);
}
static void fields(Fields& f, const tabrix_ca_dr_t& x) {
    f("i_ca_system_id", x.i_ca_system_id)("i_ca_pid", x.i_ca_pid)("i_private_length", x.i_private_length);
    f.bytes("i_private_data", x.i_private_data, x.i_private_length);
}
static void fields(Fields& f, const tabrix_iso639_dr_t& x) {
    f("i_code_count", x.i_code_count);
    f.list("code", x.code, x.i_code_count, [](Fields& f, const tabrix_iso639_lang_t& l) {
        f("i_iso_639_code", l.i_iso_639_code)("i_audio_type", l.i_audio_type);
    });
}
static void fields(Fields& f, const tabrix_system_clock_dr_t& x) {
    f("b_external_clock_ref", x.b_external_clock_ref)("i_clock_accuracy_integer", x.i_clock_accuracy_integer);
    f("i_clock_accuracy_exponent", x.i_clock_accuracy_exponent);
}
static void fields(Fields& f, const tabrix_mx_buff_utilization_dr_t& x) {
    f("b_mdv_valid", x.b_mdv_valid)("i_mx_delay_variation", x.i_mx_delay_variation)("i_mx_strategy", x.i_mx_strategy);
}
static void fields(Fields& f, const tabrix_copyright_dr_t& x) {
    f("i_copyright_identifier", x.i_copyright_identifier)("i_additional_length", x.i_additional_length);
    f.bytes("i_additional_info", x.i_additional_info, x.i_additional_length);
}
static void fields(Fields& f, const tabrix_max_bitrate_dr_t& x) { f("i_max_bitrate", x.i_max_bitrate); }
static void fields(Fields& f, const tabrix_private_data_dr_t& x) { f("i_private_data", x.i_private_data); }
static void fields(Fields& f, const tabrix_smoothing_buffer_dr_t& x) {
    f("i_sb_leak_rate", x.i_sb_leak_rate)("i_sb_size", x.i_sb_size);
}
static void fields(Fields& f, const tabrix_std_dr_t& x) { f("b_leak_valid", x.b_leak_valid); }
static void fields(Fields& f, const tabrix_ibp_dr_t& x) {
    f("b_closed_gop", x.b_closed_gop)("b_identical_gop", x.b_identical_gop)("i_max_gop_length", x.i_max_gop_length);
}
static void fields(Fields& f, const tabrix_carousel_id_dr_t& x) {
    f("i_carousel_id", x.i_carousel_id)("i_private_data_len", x.i_private_data_len);
    f.text("p_private_data", x.p_private_data, x.i_private_data_len);
}
static void fields(Fields& f, const tabrix_association_tag_dr_t& x) {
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

// ------------------------------------------------------------ the rows

namespace {

template <bool (*Rule)(const Bytes&)>
std::optional<bool> by_bytes(const Bytes& b) {
    return Rule(b);
}
bool vstream_rule(const Bytes& b) { return (b.size() == 1 && (b[0] & 0x04)) || (b.size() == 3 && !(b[0] & 0x04)); }
bool ibp_rule(const Bytes& b) { return b.size() == 2 && ((b[0] & 0x3f) << 8 | b[1]) != 0; }
bool association_tag_rule(const Bytes& b) { return b.size() >= 5 && 5u + b[4] <= b.size(); }

Bytes counting(size_t n, uint8_t first) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(first + i);
    return b;
}

}  // namespace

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
                         x.i_frame_rate_code = 7, x.b_mpeg2 = true, x.b_constrained_parameter = true;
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
                         x.b_multiple_frame_rate = true, x.i_frame_rate_code = 15, x.b_constrained_parameter = true;
                         x.b_still_picture = true;
                     }},
                    {"all zero", [](auto&) {}},
                    {"MPEG-2, every field at its maximum",
                     [](auto& x) {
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
                          x.i_format_identifier = 0x00010203, x.i_additional_length = 251;
                          for (int i = 0; i < 251; ++i) x.i_additional_info[i] = uint8_t(i + 4);
                      },
                      counting(255, 0), Way::decode}},
            .records = {{"no additional info", [](auto& x) { x.i_format_identifier = 0x43554549; }},
                        {"251 bytes of additional info",
                         [](auto& x) {
                             x.i_format_identifier = 0xffffffff, x.i_additional_length = 251;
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
                          std::memcpy(x.code[0].i_iso_639_code, "fre", 3), x.code[0].i_audio_type = 0x45;
                          std::memcpy(x.code[1].i_iso_639_code, "deu", 3), x.code[1].i_audio_type = 0x78;
                      },
                      {'f', 'r', 'e', 0x45, 'd', 'e', 'u', 0x78}},
                     {"63 entries fill a payload",
                      [](auto& x) {
                          x.i_code_count = 63;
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
                         static uint8_t selector[] = {0x11, 0x22}, own[] = {0x33};
                         x.i_tag = 0x0b, x.i_use = 0, x.i_selector_len = 2, x.p_selector = selector;
                         x.i_private_data_len = 1, x.p_private_data = own;
                     },
                     {0x00, 0x0b, 0x00, 0x00, 0x02, 0x11, 0x22, 0x33}, Way::decode},
                    {"use 0x0001, no selector", [](auto& x) { x.i_tag = 0x0c, x.i_use = 1; }, {0x00, 0x0c, 0x00, 0x01, 0x00},
                     Way::decode},
                    {"use 0x0000, 8-byte selector",
                     [](auto& x) {
                         static uint8_t selector[] = {0x80, 0x00, 0x00, 0x02, 0xff, 0xff, 0xff, 0xff};
                         x.i_tag = 0x0d, x.i_use = 0, x.i_selector_len = 8, x.p_selector = selector;
                     },
                     {0x00, 0x0d, 0x00, 0x00, 0x08, 0x80, 0x00, 0x00, 0x02, 0xff, 0xff, 0xff, 0xff}, Way::decode},
                    {"private bytes only",
                     [](auto& x) {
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
    };
}

}  // namespace tabrix::test
