// The rows of the DVB extension descriptor codecs (tag 0x7f): each payload
// starts with the codec's extension tag.
#include <cstring>

#include "descriptors/codecs.h"

namespace tabrix::test {

namespace {

// The payload of an extension tag and its selector bytes.
Bytes ext(uint8_t extension, Bytes selector) {
    selector.insert(selector.begin(), extension);
    return selector;
}
// A length rule on the selector bytes (the payload less its extension tag).
Accepts selector_rule(uint8_t extension, LengthRule rule) {
    return [=](const Bytes& b) -> std::optional<bool> {
        if (b.empty() || b[0] != extension) return false;
        return rule(b.size() - 1);
    };
}
// Sets reserved bits of the payload where it is long enough.
std::function<Bytes(Bytes)> set_bits(std::vector<std::pair<size_t, uint8_t>> bits) {
    return [=](Bytes b) {
        for (auto [at, mask] : bits)
            if (at < b.size()) b[at] |= mask;
        return b;
    };
}
template <class R>
void any_flat(R&, Rand&, int) {}

}  // namespace

static void fields(Fields& f, const tabrix_t2_delivery_system_dr_t& x) {
    f("i_plp_id", x.i_plp_id)("i_t2_system_id", x.i_t2_system_id)("b_extended", x.b_extended);
    if (!x.b_extended) return;
    f("i_siso_miso", x.i_siso_miso)("i_bandwidth", x.i_bandwidth)("i_guard_interval", x.i_guard_interval);
    f("i_transmission_mode", x.i_transmission_mode)("b_other_frequency_flag", x.b_other_frequency_flag);
    f("b_tfs_flag", x.b_tfs_flag);
    f.list("cell", x.cell, x.i_number_of_cells, [&x](Fields& f, const tabrix_t2_cell_t& c) {
        f("i_cell_id", c.i_cell_id)("i_frequencies", c.i_number_of_frequencies)("i_subcells", c.i_number_of_subcells);
        if (c.i_first_frequency + c.i_number_of_frequencies <= 61)
            for (unsigned k = 0; k < c.i_number_of_frequencies; ++k) f("frequency", x.frequency[c.i_first_frequency + k]);
        if (c.i_first_subcell + c.i_number_of_subcells <= 49)
            for (unsigned k = 0; k < c.i_number_of_subcells; ++k) {
                const tabrix_t2_subcell_t& s = x.subcell[c.i_first_subcell + k];
                f("cell_id_extension", s.i_cell_id_extension)("transposer_frequency", s.i_transposer_frequency);
            }
    });
}
static void fields(Fields& f, const tabrix_supplementary_audio_dr_t& x) {
    f("i_mix_type", x.i_mix_type)("i_editorial_classification", x.i_editorial_classification);
    f("b_language_code_present", x.b_language_code_present);
    if (x.b_language_code_present) f("i_iso_639_language_code", x.i_iso_639_language_code);
    f.bytes("i_private_data", x.i_private_data, x.i_private_data_length);
}
static void fields(Fields& f, const tabrix_message_dr_t& x) {
    f("i_message_id", x.i_message_id)("i_iso_639_language_code", x.i_iso_639_language_code);
    f.bytes("i_text", x.i_text, x.i_text_length);
}
static void fields(Fields& f, const tabrix_service_relocated_dr_t& x) {
    f("i_old_original_network_id", x.i_old_original_network_id)("i_old_transport_stream_id", x.i_old_transport_stream_id);
    f("i_old_service_id", x.i_old_service_id);
}
static void fields(Fields& f, const tabrix_c2_delivery_system_dr_t& x) {
    f("i_plp_id", x.i_plp_id)("i_data_slice_id", x.i_data_slice_id)("i_frequency", x.i_c2_system_tuning_frequency);
    f("i_frequency_type", x.i_c2_system_tuning_frequency_type)("i_symbol_duration", x.i_active_ofdm_symbol_duration);
    f("i_guard_interval", x.i_guard_interval);
}
static void fields(Fields& f, const tabrix_t2mi_dr_t& x) {
    f("i_t2mi_stream_id", x.i_t2mi_stream_id)("i_num_minus_one", x.i_num_t2mi_streams_minus_one);
    f("b_pcr_iscr_common_clock_flag", x.b_pcr_iscr_common_clock_flag).bytes("i_reserved", x.i_reserved, x.i_reserved_length);
}
static void fields(Fields& f, const tabrix_dts_neural_dr_t& x) {
    f("i_config_id", x.i_config_id).bytes("i_additional_info", x.i_additional_info, x.i_additional_info_length);
}
static void fields(Fields& f, const tabrix_ci_ancillary_data_dr_t& x) {
    f.bytes("i_ancillary_data", x.i_ancillary_data, x.i_ancillary_data_length);
}

// n cells of up to 3 frequencies and 3 subcells; with or without tfs_flag
// by the first random bit (one frequency a cell without).
static void fill(tabrix_t2_delivery_system_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_plp_id = r.byte(), x.i_t2_system_id = uint16_t(r.bits(16)), x.b_extended = 1;
    x.i_siso_miso = uint8_t(r.bits(2)), x.i_bandwidth = uint8_t(r.bits(4)), x.i_guard_interval = uint8_t(r.bits(3));
    x.i_transmission_mode = uint8_t(r.bits(3)), x.b_other_frequency_flag = int32_t(r.bits(1));
    x.b_tfs_flag = int32_t(r.bits(1));
    x.i_number_of_cells = uint8_t(n), x.i_number_of_frequencies = x.i_number_of_subcells = 0;
    for (unsigned i = 0; i < n; ++i) {
        tabrix_t2_cell_t& c = x.cell[i];
        c.i_cell_id = uint16_t(r.bits(16));
        c.i_first_frequency = x.i_number_of_frequencies;
        c.i_number_of_frequencies = uint8_t(x.b_tfs_flag ? r.bits(2) : 1);
        for (unsigned k = 0; k < c.i_number_of_frequencies; ++k) x.frequency[x.i_number_of_frequencies++] = r.next();
        c.i_first_subcell = x.i_number_of_subcells;
        c.i_number_of_subcells = uint8_t(i % 2 ? r.bits(2) : 0);
        for (unsigned k = 0; k < c.i_number_of_subcells; ++k) x.subcell[x.i_number_of_subcells++] = {r.byte(), r.next()};
    }
}
static void fill(tabrix_supplementary_audio_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_mix_type = uint8_t(r.bits(1)), x.i_editorial_classification = uint8_t(r.bits(5));
    x.b_language_code_present = int32_t(r.bits(1));
    r.bytes(x.i_iso_639_language_code);
    if (!x.b_language_code_present) std::memset(x.i_iso_639_language_code, 0, 3);
    x.i_private_data_length = uint8_t(n), r.bytes(x.i_private_data, n);
}
static void fill(tabrix_message_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_message_id = r.byte(), r.bytes(x.i_iso_639_language_code);
    x.i_text_length = uint8_t(n), r.bytes(x.i_text, n);
}
static void fill(tabrix_service_relocated_dr_t& x, Rand& r, unsigned, Texts&) {
    x = {uint16_t(r.bits(16)), uint16_t(r.bits(16)), uint16_t(r.bits(16))};
}
static void fill(tabrix_c2_delivery_system_dr_t& x, Rand& r, unsigned, Texts&) {
    x = {r.byte(), r.byte(), r.next(), uint8_t(r.bits(2)), uint8_t(r.bits(3)), uint8_t(r.bits(3))};
}
static void fill(tabrix_t2mi_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_t2mi_stream_id = uint8_t(r.bits(3)), x.i_num_t2mi_streams_minus_one = uint8_t(r.bits(3));
    x.b_pcr_iscr_common_clock_flag = int32_t(r.bits(1));
    x.i_reserved_length = uint8_t(n), r.bytes(x.i_reserved, n);
}
static void fill(tabrix_dts_neural_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_config_id = r.byte(), x.i_additional_info_length = uint8_t(n), r.bytes(x.i_additional_info, n);
}
static void fill(tabrix_ci_ancillary_data_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_ancillary_data_length = uint8_t(n), r.bytes(x.i_ancillary_data, n);
}

std::vector<Codec> dvb_extension_codecs() {
    return {
        codec<tabrix_DecodeT2DeliverySystemDr>({
            .as_generated = set_bits({{4, 0x03}}),
            .whole = true,
            .valid = ext(0x04, {0x00, 0x12, 0x34}),
            .any_record = [](tabrix_t2_delivery_system_dr_t& x, Rand& r, int round) {
                if (round % 2) x.i_number_of_cells = uint8_t(r.bits(3)), x.i_number_of_frequencies = x.i_number_of_subcells = 0;
            },
            .wire =
                {
                    {"plp_id and T2_system_id alone", [](auto& x) { x.i_plp_id = 1, x.i_t2_system_id = 0x1234; },
                     ext(0x04, {0x01, 0x12, 0x34})},
                    {"a cell of one frequency and a subcell",
                     [](auto& x) {
                         x.i_plp_id = 2, x.i_t2_system_id = 0x8001, x.b_extended = 1, x.i_siso_miso = 1, x.i_bandwidth = 0;
                         x.i_guard_interval = 4, x.i_transmission_mode = 6 & 7, x.b_other_frequency_flag = 1;
                         x.i_number_of_cells = 1, x.cell[0] = {0x0102, 0, 1, 0, 1};
                         x.i_number_of_frequencies = 1, x.frequency[0] = 47400000;  // 474 MHz
                         x.i_number_of_subcells = 1, x.subcell[0] = {9, 48200000};
                     },
                     ext(0x04, {0x02, 0x80, 0x01, 0x43, 0x9a, 0x01, 0x02, 0x02, 0xd3, 0x44, 0x40, 0x05, 0x09, 0x02,
                                0xdf, 0x79, 0x40})},
                    {"tfs: a cell of two frequencies",
                     [](auto& x) {
                         x.b_extended = 1, x.b_tfs_flag = 1, x.i_bandwidth = 0xf;
                         x.i_number_of_cells = 1, x.cell[0] = {7, 0, 2, 0, 0};
                         x.i_number_of_frequencies = 2, x.frequency[0] = 1, x.frequency[1] = 0xffffffff;
                     },
                     ext(0x04, {0x00, 0x00, 0x00, 0x3f, 0x01, 0x00, 0x07, 0x08, 0, 0, 0, 1, 0xff, 0xff, 0xff, 0xff, 0x00})},
                },
            .records = {{"random", nullptr, {0, 1, 2, 8}, 10}},
            .rules = {{"four selector bytes", ext(0x04, {1, 2, 3, 4}), false},
                      {"two selector bytes", ext(0x04, {1, 2}), false},
                      {"a cell cut in its frequency", ext(0x04, {0, 0, 0, 0x3c, 0x00, 0x00, 0x07, 0, 0}), false},
                      {"subcells not whole", ext(0x04, {0, 0, 0, 0x3c, 0x00, 0x00, 0x07, 0, 0, 0, 1, 0x04, 1, 2, 3, 4}), false},
                      {"a frequency loop not of whole frequencies",
                       ext(0x04, {0, 0, 0, 0x3c, 0x01, 0x00, 0x07, 0x03, 0, 0, 1, 0}), false}},
        }),
        codec<tabrix_DecodeSupplementaryAudioDr>({
            .as_generated = set_bits({{1, 0x02}}),
            .whole = true,
            .valid = ext(0x06, {0x9b, 'r', 't', 'g', 0x01}),
            .any_record = any_flat,
            .captured = 1,
            // dvb-si-set's: mix_type 1, editorial_classification 6, "rtg", private data 01 65 68 96 32.
            .wire = {{"language and private data",
                      [](auto& x) {
                          x.i_mix_type = 1, x.i_editorial_classification = 6, x.b_language_code_present = 1;
                          std::memcpy(x.i_iso_639_language_code, "rtg", 3);
                          x.i_private_data_length = 5;
                          std::memcpy(x.i_private_data, "\x01\x65\x68\x96\x32", 5);
                      },
                      ext(0x06, {0x9b, 'r', 't', 'g', 0x01, 0x65, 0x68, 0x96, 0x32})},
                     {"no language", [](auto& x) { x.i_editorial_classification = 1; }, ext(0x06, {0x06})}},
            .records = {{"random", nullptr, {0, 1, 250}, 10}},
            .rules = {{"language cut", ext(0x06, {0x01, 'e', 'n'}), false}, {"no byte", ext(0x06, {}), false}},
        }),
        codec<tabrix_DecodeMessageDr>({
            .accepts = selector_rule(0x08, at_least(4)),
            .whole = true,
            .any_record = any_flat,
            .captured = 1,
            .wire = {{"dvb-si-set's",
                      [](auto& x) {
                          x.i_message_id = 0x67, std::memcpy(x.i_iso_639_language_code, "zaf", 3);
                          x.i_text_length = 11, std::memcpy(x.i_text, "The message", 11);
                      },
                      ext(0x08, {0x67, 'z', 'a', 'f', 'T', 'h', 'e', ' ', 'm', 'e', 's', 's', 'a', 'g', 'e'})}},
            .records = {{"random", nullptr, {0, 1, 250}, 10}},
        }),
        codec<tabrix_DecodeServiceRelocatedDr>({
            .accepts = selector_rule(0x0b, exactly(6)),
            .whole = true,
            .any_record = any_flat,
            .wire = {{"ids", [](auto& x) { x = {0x0102, 0x0304, 0xfffe}; }, ext(0x0b, {1, 2, 3, 4, 0xff, 0xfe})}},
            .records = {{"random", nullptr, {0}, 10}},
        }),
        codec<tabrix_DecodeC2DeliverySystemDr>({
            .accepts = selector_rule(0x0d, exactly(7)),
            .whole = true,
            .any_record = any_flat,
            .wire = {{"474 MHz", [](auto& x) { x = {1, 2, 474000000, 1, 0, 1}; },
                      ext(0x0d, {0x01, 0x02, 0x1c, 0x40, 0xaa, 0x80, 0x41})}},
            .records = {{"random", nullptr, {0}, 10}},
        }),
        codec<tabrix_DecodeDTSNeuralDr>({
            .accepts = selector_rule(0x0f, at_least(1)),
            .whole = true,
            .any_record = any_flat,
            .wire = {{"config and info", [](auto& x) { x.i_config_id = 5, x.i_additional_info_length = 2, x.i_additional_info[0] = 9; },
                      ext(0x0f, {0x05, 0x09, 0x00})}},
            .records = {{"random", nullptr, {0, 1, 253}, 5}},
        }),
        codec<tabrix_DecodeT2MIDr>({
            .accepts = selector_rule(0x11, at_least(3)),
            .as_generated = set_bits({{1, 0xf8}, {2, 0xf8}, {3, 0xfe}}),
            .whole = true,
            .any_record = any_flat,
            .captured = 1,
            // dvb-si-set's: stream 2 of 5, common clock, reserved 01 02 03.
            .wire = {{"dvb-si-set's",
                      [](auto& x) {
                          x.i_t2mi_stream_id = 2, x.i_num_t2mi_streams_minus_one = 4, x.b_pcr_iscr_common_clock_flag = 1;
                          x.i_reserved_length = 3, x.i_reserved[0] = 1, x.i_reserved[1] = 2, x.i_reserved[2] = 3;
                      },
                      ext(0x11, {0xfa, 0xfc, 0xff, 1, 2, 3})},
                     {"reserved bits ignored", [](auto& x) { x.i_t2mi_stream_id = 7; }, ext(0x11, {0x07, 0x00, 0x00}), Way::decode}},
            .records = {{"random", nullptr, {0, 1, 251}, 5}},
        }),
        codec<tabrix_DecodeCIAncillaryDataDr>({
            .accepts = selector_rule(0x14, any_length()),
            .whole = true,
            .any_record = any_flat,
            .wire = {{"bytes", [](auto& x) { x.i_ancillary_data_length = 2, x.i_ancillary_data[0] = 0xab; }, ext(0x14, {0xab, 0x00})},
                     {"none", [](auto&) {}, ext(0x14, {})}},
            .records = {{"random", nullptr, {0, 1, 254}, 5}},
        }),
    };
}

}  // namespace tabrix::test
