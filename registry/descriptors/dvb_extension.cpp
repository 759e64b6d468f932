// The descriptors of the DVB extension descriptor (tag 0x7f, EN 300 468
// §6.4), keyed by extension tag; an extension tag without an entry here is
// shown under the tag's name ("extension", in dvb.cpp) with its bytes.
#include "registry/describe.h"

namespace tabrix::registry {
namespace {

// A language code as text; an empty one (all zeros) as null.
void language(Obj& o, const char* key, const uint8_t (&code)[3]) {
    if (!code[0] && !code[1] && !code[2])
        o.null(key);
    else
        o.plain(key, code3(code));
}

// A frequency in units of `unit` Hz, with its value in MHz as the note.
void frequency(Obj& o, const char* key, uint64_t v, uint64_t unit) {
    o.u(key, v).note(fixed_point(v * unit / 1000, 3) + " MHz");
}
void frequency(Arr& a, uint64_t v, uint64_t unit) { a.u(v).note(fixed_point(v * unit / 1000, 3) + " MHz"); }

TABRIX_EXTENSION_DESCRIPTOR(t2_delivery_system, 0x04, "T2_delivery_system", tabrix_DecodeT2DeliverySystemDr,
                            tabrix_GenT2DeliverySystemDr, flat) {
    o.u("plp_id", x->i_plp_id).hex("T2_system_id", x->i_t2_system_id, 4);
    if (!x->b_extended) return;
    o.u("SISO_MISO", x->i_siso_miso).note(meaning(x->i_siso_miso, {"SISO", "MISO"}));
    o.u("bandwidth", x->i_bandwidth).note(meaning(x->i_bandwidth, {"8 MHz", "7 MHz", "6 MHz", "5 MHz", "10 MHz", "1.712 MHz"}));
    o.u("guard_interval", x->i_guard_interval)
        .note(meaning(x->i_guard_interval, {"1/32", "1/16", "1/8", "1/4", "1/128", "19/128", "19/256"}));
    o.u("transmission_mode", x->i_transmission_mode)
        .note(meaning(x->i_transmission_mode, {"2k", "8k", "4k", "1k", "16k", "32k"}));
    o.flag("other_frequency_flag", x->b_other_frequency_flag).flag("tfs_flag", x->b_tfs_flag);
    Arr cells = o.arr("cells");
    for (size_t i = 0; i < entries(x->i_number_of_cells, x->cell); ++i) {
        const auto& c = x->cell[i];
        Obj j = cells.obj();
        j.u("cell_id", c.i_cell_id);
        Arr f = j.arr("centre_frequencies");
        for (size_t k = c.i_first_frequency; k < size_t(c.i_first_frequency) + c.i_number_of_frequencies && k < std::size(x->frequency); ++k)
            frequency(f, x->frequency[k], 10);
        Arr s = j.arr("subcells");
        for (size_t k = c.i_first_subcell; k < size_t(c.i_first_subcell) + c.i_number_of_subcells && k < std::size(x->subcell); ++k) {
            Obj e = s.obj();
            e.u("cell_id_extension", x->subcell[k].i_cell_id_extension);
            frequency(e, "transposer_frequency", x->subcell[k].i_transposer_frequency, 10);
        }
    }
}

TABRIX_EXTENSION_DESCRIPTOR(supplementary_audio, 0x06, "supplementary_audio", tabrix_DecodeSupplementaryAudioDr,
                            tabrix_GenSupplementaryAudioDr, zero_filled) {
    o.u("mix_type", x->i_mix_type).note(x->i_mix_type ? "complete and independent stream" : "supplementary stream");
    o.hex("editorial_classification", x->i_editorial_classification, 2)
        .note(meaning(x->i_editorial_classification,
                   {"main audio", "audio description for the visually impaired", "clean audio for the hearing impaired",
                    "spoken subtitles for the visually impaired"}));
    o.flag("language_code_present", x->b_language_code_present);
    if (x->b_language_code_present) language(o, "iso_639_language_code", x->i_iso_639_language_code);
    o.bytes("private_data", x->i_private_data, entries(x->i_private_data_length, x->i_private_data));
}

TABRIX_EXTENSION_DESCRIPTOR(message, 0x08, "message", tabrix_DecodeMessageDr, tabrix_GenMessageDr, zero_filled) {
    o.u("message_id", x->i_message_id);
    language(o, "iso_639_language_code", x->i_iso_639_language_code);
    o.text("text", dvb_text(x->i_text, entries(x->i_text_length, x->i_text)));
}

TABRIX_EXTENSION_DESCRIPTOR(service_relocated, 0x0b, "service_relocated", tabrix_DecodeServiceRelocatedDr,
                            tabrix_GenServiceRelocatedDr, flat) {
    o.u("old_original_network_id", x->i_old_original_network_id)
        .u("old_transport_stream_id", x->i_old_transport_stream_id)
        .u("old_service_id", x->i_old_service_id);
}

TABRIX_EXTENSION_DESCRIPTOR(c2_delivery_system, 0x0d, "C2_delivery_system", tabrix_DecodeC2DeliverySystemDr,
                            tabrix_GenC2DeliverySystemDr, flat) {
    o.u("plp_id", x->i_plp_id).u("data_slice_id", x->i_data_slice_id);
    frequency(o, "C2_System_tuning_frequency", x->i_c2_system_tuning_frequency, 1);
    o.u("C2_System_tuning_frequency_type", x->i_c2_system_tuning_frequency_type)
        .note(meaning(x->i_c2_system_tuning_frequency_type,
                   {"data slice tuning frequency", "C2 system centre frequency", "initial tuning position"}));
    o.u("active_OFDM_symbol_duration", x->i_active_ofdm_symbol_duration)
        .note(meaning(x->i_active_ofdm_symbol_duration, {"448 us (4k FFT, 8 MHz)", "597.33 us (4k FFT, 6 MHz)"}));
    o.u("guard_interval", x->i_guard_interval).note(meaning(x->i_guard_interval, {"1/128", "1/64"}));
}

TABRIX_EXTENSION_DESCRIPTOR(dts_neural, 0x0f, "DTS_Neural", tabrix_DecodeDTSNeuralDr, tabrix_GenDTSNeuralDr,
                            zero_filled) {
    o.hex("config_id", x->i_config_id, 2);
    o.bytes("additional_info", x->i_additional_info, entries(x->i_additional_info_length, x->i_additional_info));
}

TABRIX_EXTENSION_DESCRIPTOR(t2mi, 0x11, "T2MI", tabrix_DecodeT2MIDr, tabrix_GenT2MIDr, zero_filled) {
    o.u("t2mi_stream_id", x->i_t2mi_stream_id)
        .u("num_t2mi_streams_minus_one", x->i_num_t2mi_streams_minus_one)
        .flag("pcr_iscr_common_clock_flag", x->b_pcr_iscr_common_clock_flag)
        .bytes("reserved", x->i_reserved, entries(x->i_reserved_length, x->i_reserved));
}

TABRIX_EXTENSION_DESCRIPTOR(ci_ancillary_data, 0x14, "CI_ancillary_data", tabrix_DecodeCIAncillaryDataDr,
                            tabrix_GenCIAncillaryDataDr, zero_filled) {
    o.bytes("ancillary_data", x->i_ancillary_data, entries(x->i_ancillary_data_length, x->i_ancillary_data));
}

}  // namespace

TABRIX_DESCRIPTORS_END(dvb_extension_descriptors)

}  // namespace tabrix::registry
