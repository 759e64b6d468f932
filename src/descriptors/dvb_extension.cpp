// The descriptors of the DVB extension descriptor (tag 0x7f, EN 300 468
// §6.4), one codec per extension tag on the skeleton: each names its
// extension tag, and reads and writes the selector bytes after it.
#include <tabrix/descriptors/dvb_extension.h>

#include <iterator>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// The payload's length beyond the extension tag.
size_t selector_length(const tabrix_descriptor_t& d) { return d.i_length ? d.i_length - 1u : 0; }

struct T2DeliverySystem {
    using record_t = tabrix_t2_delivery_system_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x04;

    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) == 3 || selector_length(d) >= 5; }
    static bool parse(Reader& r, record_t& x) {
        x.i_plp_id = r.u8();
        x.i_t2_system_id = r.u16();
        x.i_number_of_cells = x.i_number_of_frequencies = x.i_number_of_subcells = 0;
        x.b_extended = !r.empty();
        x.i_siso_miso = x.i_bandwidth = x.i_guard_interval = x.i_transmission_mode = 0;
        x.b_other_frequency_flag = x.b_tfs_flag = 0;
        if (!x.b_extended) return true;
        x.i_siso_miso = uint8_t(r.bits(2));
        x.i_bandwidth = uint8_t(r.bits(4));
        r.skip_bits(2);
        x.i_guard_interval = uint8_t(r.bits(3));
        x.i_transmission_mode = uint8_t(r.bits(3));
        x.b_other_frequency_flag = r.flag();
        x.b_tfs_flag = r.flag();
        while (!r.empty()) {
            if (x.i_number_of_cells == std::size(x.cell)) return false;
            tabrix_t2_cell_t& c = x.cell[x.i_number_of_cells++];
            c.i_cell_id = r.u16();
            c.i_first_frequency = x.i_number_of_frequencies;
            size_t n = 1;
            if (x.b_tfs_flag) {
                const uint8_t loop = r.u8();
                if (loop % 4) return false;
                n = loop / 4u;
            }
            if (!r.has(4 * n) || x.i_number_of_frequencies + n > std::size(x.frequency)) return false;
            for (size_t i = 0; i < n; ++i) x.frequency[x.i_number_of_frequencies++] = r.u32();
            c.i_number_of_frequencies = uint8_t(n);
            const uint8_t loop = r.u8();
            if (!r.ok() || loop % 5 || !r.has(loop) || x.i_number_of_subcells + loop / 5u > std::size(x.subcell))
                return false;
            c.i_first_subcell = x.i_number_of_subcells;
            c.i_number_of_subcells = uint8_t(loop / 5);
            for (unsigned i = 0; i < c.i_number_of_subcells; ++i) {
                tabrix_t2_subcell_t& s = x.subcell[x.i_number_of_subcells++];
                s.i_cell_id_extension = r.u8();
                s.i_transposer_frequency = r.u32();
            }
        }
        return r.ok();
    }
    static size_t length(record_t& x) {
        if (!x.b_extended) return 3;
        if (x.i_number_of_cells > std::size(x.cell)) return codec::refused;
        size_t n = 5;
        for (unsigned i = 0; i < x.i_number_of_cells; ++i) {
            const tabrix_t2_cell_t& c = x.cell[i];
            if (c.i_first_frequency + c.i_number_of_frequencies > std::size(x.frequency) ||
                c.i_first_subcell + c.i_number_of_subcells > std::size(x.subcell) ||
                (!x.b_tfs_flag && c.i_number_of_frequencies != 1) || c.i_number_of_frequencies > 63 ||
                c.i_number_of_subcells > 51)
                return codec::refused;
            n += 2 + (x.b_tfs_flag ? 1 : 0) + 4u * c.i_number_of_frequencies + 1 + 5u * c.i_number_of_subcells;
        }
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_plp_id).u16(x.i_t2_system_id);
        if (!x.b_extended) return;
        w.bits(2, x.i_siso_miso).bits(4, x.i_bandwidth).ones(2).bits(3, x.i_guard_interval);
        w.bits(3, x.i_transmission_mode).flag(x.b_other_frequency_flag != 0).flag(x.b_tfs_flag != 0);
        for (unsigned i = 0; i < x.i_number_of_cells; ++i) {
            const tabrix_t2_cell_t& c = x.cell[i];
            w.u16(c.i_cell_id);
            if (x.b_tfs_flag) w.u8(4u * c.i_number_of_frequencies);
            for (unsigned k = 0; k < c.i_number_of_frequencies; ++k) w.u32(x.frequency[c.i_first_frequency + k]);
            w.u8(5u * c.i_number_of_subcells);
            for (unsigned k = 0; k < c.i_number_of_subcells; ++k) {
                const tabrix_t2_subcell_t& s = x.subcell[c.i_first_subcell + k];
                w.u8(s.i_cell_id_extension).u32(s.i_transposer_frequency);
            }
        }
    }
};

struct SupplementaryAudio {
    using record_t = tabrix_supplementary_audio_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x06;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) {
        return selector_length(d) >= 1 && (!(d.p_data[1] & 0x01) || selector_length(d) >= 4);
    }
    static bool parse(Reader& r, record_t& x) {
        x.i_mix_type = uint8_t(r.bits(1));
        x.i_editorial_classification = uint8_t(r.bits(5));
        r.skip_bits(1);
        x.b_language_code_present = r.flag();
        if (x.b_language_code_present) r.copy(x.i_iso_639_language_code, 3);
        codec::read_rest(r, x.i_private_data_length, x.i_private_data);
        return r.ok();
    }
    static size_t length(record_t& x) {
        const uint8_t fits = x.b_language_code_present ? 250 : 253;
        return 1 + (x.b_language_code_present ? 3 : 0) + codec::lower(x.i_private_data_length, fits);
    }
    static void write(Writer& w, const record_t& x) {
        w.bits(1, x.i_mix_type).bits(5, x.i_editorial_classification).ones(1).flag(x.b_language_code_present != 0);
        if (x.b_language_code_present) w.bytes(x.i_iso_639_language_code, 3);
        w.bytes(x.i_private_data, x.i_private_data_length);
    }
};

struct Message {
    using record_t = tabrix_message_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x08;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 4; }
    static bool parse(Reader& r, record_t& x) {
        x.i_message_id = r.u8();
        r.copy(x.i_iso_639_language_code, 3);
        codec::read_rest(r, x.i_text_length, x.i_text);
        return r.ok();
    }
    static size_t length(record_t& x) { return 4u + codec::lower(x.i_text_length, 250); }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_message_id).bytes(x.i_iso_639_language_code, 3).bytes(x.i_text, x.i_text_length);
    }
};

struct ServiceRelocated {
    using record_t = tabrix_service_relocated_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x0b;

    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) == 6; }
    static bool parse(Reader& r, record_t& x) {
        x.i_old_original_network_id = r.u16();
        x.i_old_transport_stream_id = r.u16();
        x.i_old_service_id = r.u16();
        return true;
    }
    static size_t length(record_t&) { return 6; }
    static void write(Writer& w, const record_t& x) {
        w.u16(x.i_old_original_network_id).u16(x.i_old_transport_stream_id).u16(x.i_old_service_id);
    }
};

struct C2DeliverySystem {
    using record_t = tabrix_c2_delivery_system_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x0d;

    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) == 7; }
    static bool parse(Reader& r, record_t& x) {
        x.i_plp_id = r.u8();
        x.i_data_slice_id = r.u8();
        x.i_c2_system_tuning_frequency = r.u32();
        x.i_c2_system_tuning_frequency_type = uint8_t(r.bits(2));
        x.i_active_ofdm_symbol_duration = uint8_t(r.bits(3));
        x.i_guard_interval = uint8_t(r.bits(3));
        return true;
    }
    static size_t length(record_t&) { return 7; }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_plp_id).u8(x.i_data_slice_id).u32(x.i_c2_system_tuning_frequency);
        w.bits(2, x.i_c2_system_tuning_frequency_type).bits(3, x.i_active_ofdm_symbol_duration).bits(3, x.i_guard_interval);
    }
};

struct T2mi {
    using record_t = tabrix_t2mi_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x11;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 3; }
    static bool parse(Reader& r, record_t& x) {
        r.skip_bits(5);
        x.i_t2mi_stream_id = uint8_t(r.bits(3));
        r.skip_bits(5);
        x.i_num_t2mi_streams_minus_one = uint8_t(r.bits(3));
        r.skip_bits(7);
        x.b_pcr_iscr_common_clock_flag = r.flag();
        codec::read_rest(r, x.i_reserved_length, x.i_reserved);
        return r.ok();
    }
    static size_t length(record_t& x) { return 3u + codec::lower(x.i_reserved_length, 251); }
    static void write(Writer& w, const record_t& x) {
        w.ones(5).bits(3, x.i_t2mi_stream_id).ones(5).bits(3, x.i_num_t2mi_streams_minus_one).ones(7);
        w.flag(x.b_pcr_iscr_common_clock_flag != 0).bytes(x.i_reserved, x.i_reserved_length);
    }
};

struct DtsNeural {
    using record_t = tabrix_dts_neural_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x0f;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 1; }
    static bool parse(Reader& r, record_t& x) {
        x.i_config_id = r.u8();
        codec::read_rest(r, x.i_additional_info_length, x.i_additional_info);
        return r.ok();
    }
    static size_t length(record_t& x) { return 1u + codec::lower(x.i_additional_info_length, 253); }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_config_id).bytes(x.i_additional_info, x.i_additional_info_length);
    }
};

struct CiAncillaryData {
    using record_t = tabrix_ci_ancillary_data_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x14;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1; }
    static bool parse(Reader& r, record_t& x) {
        codec::read_rest(r, x.i_ancillary_data_length, x.i_ancillary_data);
        return r.ok();
    }
    static size_t length(record_t& x) { return codec::lower(x.i_ancillary_data_length, 254); }
    static void write(Writer& w, const record_t& x) { w.bytes(x.i_ancillary_data, x.i_ancillary_data_length); }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(T2DeliverySystem, T2DeliverySystem)
TABRIX_CODEC_ENTRY_POINTS(SupplementaryAudio, SupplementaryAudio)
TABRIX_CODEC_ENTRY_POINTS(Message, Message)
TABRIX_CODEC_ENTRY_POINTS(ServiceRelocated, ServiceRelocated)
TABRIX_CODEC_ENTRY_POINTS(C2DeliverySystem, C2DeliverySystem)
TABRIX_CODEC_ENTRY_POINTS(T2MI, T2mi)
TABRIX_CODEC_ENTRY_POINTS(DTSNeural, DtsNeural)
TABRIX_CODEC_ENTRY_POINTS(CIAncillaryData, CiAncillaryData)
