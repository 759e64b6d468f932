// The rows of the DVB extension descriptor codecs (tag 0x7f): each payload
// starts with the codec's extension tag.
#include <cstring>

#include "descriptors/codecs.h"

namespace tabrix::test {

namespace {

// The payload of an extension tag and its selector bytes.
Bytes ext(uint8_t extension, Bytes selector) {
    // The selector is taken by value, so inserting the tag changes this function's copy and not
    // the caller's bytes. An empty selector gives a payload of the tag alone: ext(0x05, {}) is the
    // single byte 05, which the "no byte" rows use.
    selector.insert(selector.begin(), extension);
    return selector;
}
// A length rule on the selector bytes (the payload less its extension tag).
Accepts selector_rule(uint8_t extension, LengthRule rule) {
    // The lambda captures by copy because it outlives this call: the returned function keeps its
    // own extension tag and its own copy of the rule.
    return [=](const Bytes& b) -> std::optional<bool> {
        // The empty test has to come first. It guards the read of b[0] and also the b.size() - 1
        // below, which would wrap to a huge length on an empty payload.
        if (b.empty() || b[0] != extension) return false;
        // The rule sees the length without the tag, so selector_rule(0x0b, exactly(6)) accepts a
        // payload of 7 bytes that starts with 0b.
        return rule(b.size() - 1);
    };
}
// Sets reserved bits of the payload where it is long enough.
std::function<Bytes(Bytes)> set_bits(std::vector<std::pair<size_t, uint8_t>> bits) {
    // Positions count from the start of the payload, where the extension tag is byte 0. The first
    // selector byte is therefore position 1: {1, 0x07} sets the low three bits of that byte and
    // leaves its other bits as they were.
    return [=](Bytes b) {
        for (auto [at, mask] : bits)
            if (at < b.size()) b[at] |= mask;
        return b;
    };
}
// Does nothing, so a record handed to it stays as it was. Because it is a template on the record
// type, the one function serves the rows of many codecs; the T2 row has its own function instead.
template <class R>
void any_flat(R&, Rand&, int) {}

}  // namespace

// The reported fields depend on b_extended: the short form gives two ids and the flag, the long
// form adds the modulation parameters and the cell list.
static void fields(Fields& f, const tabrix_t2_delivery_system_dr_t& x) {
    f("i_plp_id", x.i_plp_id)("i_t2_system_id", x.i_t2_system_id)("b_extended", x.b_extended);
    // Past this point the values belong to the extended part. Reporting them for a short record
    // would compare fields that its three selector bytes do not carry.
    if (!x.b_extended) return;
    f("i_siso_miso", x.i_siso_miso)("i_bandwidth", x.i_bandwidth)("i_guard_interval", x.i_guard_interval);
    f("i_transmission_mode", x.i_transmission_mode)("b_other_frequency_flag", x.b_other_frequency_flag);
    f("b_tfs_flag", x.b_tfs_flag);
    // The lambda needs x as well as the cell, since a cell holds no frequencies or subcells of its
    // own. It names a start index and a count in the arrays x.frequency and x.subcell that the
    // cells share.
    f.list("cell", x.cell, x.i_number_of_cells, [&x](Fields& f, const tabrix_t2_cell_t& c) {
        f("i_cell_id", c.i_cell_id)("i_frequencies", c.i_number_of_frequencies)("i_subcells", c.i_number_of_subcells);
        // Skips the frequencies when the cell's range runs past index 60, so a cell with arbitrary
        // index and count causes no read beyond it. First 60 with count 1 is reported, first 60
        // with count 2 is not; the counts themselves have been reported already.
        if (c.i_first_frequency + c.i_number_of_frequencies <= 61)
            for (unsigned k = 0; k < c.i_number_of_frequencies; ++k) f("frequency", x.frequency[c.i_first_frequency + k]);
        // The same bound for subcells, whose highest index read here is 48. It is tested apart
        // from the frequencies, so a bad range in one array does not hide the values of the other.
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
    // The language is compared when its flag says it was sent; otherwise the content of the array
    // has no bearing on the result.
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
    // The stream count is kept as it is coded, less one: a value of 4 stands for five streams.
    f("i_t2mi_stream_id", x.i_t2mi_stream_id)("i_num_minus_one", x.i_num_t2mi_streams_minus_one);
    f("b_pcr_iscr_common_clock_flag", x.b_pcr_iscr_common_clock_flag).bytes("i_reserved", x.i_reserved, x.i_reserved_length);
}
static void fields(Fields& f, const tabrix_dts_neural_dr_t& x) {
    f("i_config_id", x.i_config_id).bytes("i_additional_info", x.i_additional_info, x.i_additional_info_length);
}
// The list runs over a fixed five substreams, present or not, so the place of a substream in the
// array is part of what is compared.
static void fields(Fields& f, const tabrix_dts_hd_dr_t& x) {
    f.list("substream", x.substream, 5, [](Fields& f, const tabrix_dts_hd_substream_t& s) {
        f("b_present", s.b_present);
        // An absent substream is reported by its flag alone. The fill function below puts random
        // values in absent substreams too, and those must not count.
        if (!s.b_present) return;
        f("i_num_assets", s.i_num_assets)("i_channel_count", s.i_channel_count)("b_lfe_flag", s.b_lfe_flag);
        f("i_sampling_frequency", s.i_sampling_frequency)("b_sample_resolution", s.b_sample_resolution);
        // i_num_assets sets how far the asset array is read, so it has to stay within that array;
        // the rows here use at most seven.
        f.list("asset", s.asset, s.i_num_assets, [](Fields& f, const tabrix_dts_hd_asset_t& a) {
            f("i_asset_construction", a.i_asset_construction)("b_vbr_flag", a.b_vbr_flag);
            f("b_post_encode_br_scaling_flag", a.b_post_encode_br_scaling_flag)("i_bit_rate", a.i_bit_rate);
            f("b_component_type_flag", a.b_component_type_flag)("b_language_code_flag", a.b_language_code_flag);
            // The type and the language have separate flags, so an asset can carry either one
            // without the other. Both flags are reported above, before the values that hang on
            // them.
            if (a.b_component_type_flag) f("i_component_type", a.i_component_type);
            if (a.b_language_code_flag) f("i_iso_639_language_code", a.i_iso_639_language_code);
        });
    });
    f.bytes("i_additional_info", x.i_additional_info, x.i_additional_info_length);
}
static void fields(Fields& f, const tabrix_ci_ancillary_data_dr_t& x) {
    f.bytes("i_ancillary_data", x.i_ancillary_data, x.i_ancillary_data_length);
}

// Reports one region; the target region list and the service prominence list both use it. The
// depth says how many codes follow, from none at 0 to three at 3, and the country is independent
// of it.
static void fields(Fields& f, const tabrix_target_region_t& g) {
    f("b_country_code_flag", g.b_country_code_flag)("i_region_depth", g.i_region_depth);
    if (g.b_country_code_flag) f("i_country_code", g.i_country_code);
    if (g.i_region_depth >= 1) f("i_primary", g.i_primary_region_code);
    if (g.i_region_depth >= 2) f("i_secondary", g.i_secondary_region_code);
    // The tertiary test is for exactly 3, the greatest value of the two-bit depth. The primary and
    // secondary tests use at least, because a deeper region carries the codes of the levels above
    // it.
    if (g.i_region_depth == 3) f("i_tertiary", g.i_tertiary_region_code);
}
static void fields(Fields& f, const tabrix_target_region_dr_t& x) {
    f("i_country_code", x.i_country_code);
    // The lambda hands on to the overload for a single region, chosen by the type of its second
    // argument.
    f.list("region", x.region, x.i_number_of_regions, [](Fields& f, const tabrix_target_region_t& g) { fields(f, g); });
}
static void fields(Fields& f, const tabrix_target_region_name_dr_t& x) {
    f("i_country_code", x.i_country_code)("i_iso_639_language_code", x.i_iso_639_language_code);
    f.list("region", x.region, x.i_number_of_regions, [](Fields& f, const tabrix_target_region_name_t& g) {
        f("i_region_depth", g.i_region_depth).bytes("i_region_name", g.i_region_name, g.i_region_name_length);
        // Unlike the plain target region, a named region reports its primary code without a test,
        // so depth 0 has no form of its own here.
        f("i_primary", g.i_primary_region_code);
        if (g.i_region_depth >= 2) f("i_secondary", g.i_secondary_region_code);
        if (g.i_region_depth == 3) f("i_tertiary", g.i_tertiary_region_code);
    });
}
static void fields(Fields& f, const tabrix_network_change_notify_dr_t& x) {
    // Cells refer to the shared x.change array by start index and count, in the way the T2 cells
    // refer to their frequencies, hence the capture of x.
    f.list("cell", x.cell, x.i_number_of_cells, [&x](Fields& f, const tabrix_network_change_cell_t& c) {
        f("i_cell_id", c.i_cell_id)("i_changes", c.i_number_of_changes);
        // Stops before the changes when the cell's range passes index 19. First 18 with count 2 is
        // read, first 19 with count 2 is not; the cell id and the count are still reported.
        if (c.i_first_change + c.i_number_of_changes > 20) return;
        for (unsigned k = 0; k < c.i_number_of_changes; ++k) {
            const tabrix_network_change_t& n = x.change[c.i_first_change + k];
            f("id", n.i_network_change_id)("version", n.i_network_change_version)("start", n.i_start_time_of_change);
            f("duration", n.i_change_duration)("category", n.i_receiver_category)("type", n.i_change_type);
            f("message_id", n.i_message_id)("b_invariant", n.b_invariant_ts_present);
            // The two invariant ids take part when the flag is set, as they occupy bytes of the
            // change in that case alone.
            if (n.b_invariant_ts_present) f("tsid", n.i_invariant_ts_tsid)("onid", n.i_invariant_ts_onid);
        }
    });
}
static void fields(Fields& f, const tabrix_image_icon_dr_t& x) {
    f("i_descriptor_number", x.i_descriptor_number)("i_last", x.i_last_descriptor_number)("i_icon_id", x.i_icon_id);
    // Descriptor number 0 starts an icon and carries the transport mode, position and type.
    // Following descriptors have none of these, so for them the block is skipped.
    if (x.i_descriptor_number == 0) {
        f("i_mode", x.i_icon_transport_mode)("b_position_flag", x.b_position_flag);
        if (x.b_position_flag)
            f("i_coordinate_system", x.i_coordinate_system)("i_h", x.i_icon_horizontal_origin)("i_v", x.i_icon_vertical_origin);
        f.bytes("i_icon_type", x.i_icon_type, x.i_icon_type_length);
    }
    // Data exists in a following descriptor whatever its mode field holds, and in a first one for
    // modes 0 and 1. With number 0 and mode 2 no data is reported, as in the "reserved transport
    // mode" row.
    if (x.i_descriptor_number != 0 || x.i_icon_transport_mode <= 1) f.bytes("i_data", x.i_data, x.i_data_length);
}
static void fields(Fields& f, const tabrix_sh_delivery_system_dr_t& x) {
    f("i_diversity_mode", x.i_diversity_mode);
    f.list("modulation", x.modulation, x.i_number_of_modulations, [](Fields& f, const tabrix_sh_modulation_t& m) {
        f("i_type", m.i_modulation_type)("b_interleaver", m.b_interleaver_presence)("i_code_rate", m.i_code_rate);
        // Type 0 has four parameters and the other type six. The two sets are exclusive, so the
        // fields of the type not in use are left out of the comparison.
        if (m.i_modulation_type == 0)
            f("i_polarization", m.i_polarization)("i_roll_off", m.i_roll_off)("i_mode", m.i_modulation_mode)("i_symbol_rate", m.i_symbol_rate);
        else
            f("i_bandwidth", m.i_bandwidth)("i_priority", m.i_priority)("i_cah", m.i_constellation_and_hierarchy)(
                "i_guard_interval", m.i_guard_interval)("i_transmission_mode", m.i_transmission_mode)("b_common", m.b_common_frequency);
        // Without an interleaver the modulation ends here, and the interleaver type and its values
        // mean nothing.
        if (!m.b_interleaver_presence) return;
        f("i_interleaver_type", m.i_interleaver_type)("i_common_multiplier", m.i_common_multiplier);
        // Interleaver type 0 is the complete form with four further values; type 1 has the common
        // multiplier alone.
        if (m.i_interleaver_type == 0)
            f("i_late_taps", m.i_nof_late_taps)("i_slices", m.i_nof_slices)("i_slice_distance", m.i_slice_distance)(
                "i_non_late", m.i_non_late_increments);
    });
}
static void fields(Fields& f, const tabrix_uri_linkage_dr_t& x) {
    f("i_type", x.i_uri_linkage_type).bytes("i_uri", x.i_uri, x.i_uri_length);
    // Linkage types 0 and 1 carry a polling interval. For higher types the bytes after the URI are
    // private data at once.
    if (x.i_uri_linkage_type <= 1) f("i_min_polling_interval", x.i_min_polling_interval);
    f.bytes("i_private_data", x.i_private_data, x.i_private_data_length);
}
static void fields(Fields& f, const tabrix_ac4_dr_t& x) {
    f("b_config", x.b_ac4_config_flag)("b_toc", x.b_ac4_toc_flag);
    // The two flags gate separate parts: one the dialogue and channel mode values, the other the
    // TOC bytes. The additional info depends on neither.
    if (x.b_ac4_config_flag) f("b_dialog_enhancement", x.b_ac4_dialog_enhancement_enabled)("i_channel_mode", x.i_ac4_channel_mode);
    if (x.b_ac4_toc_flag) f.bytes("i_ac4_dsi", x.i_ac4_dsi, x.i_ac4_toc_length);
    f.bytes("i_additional_info", x.i_additional_info, x.i_additional_info_length);
}
static void fields(Fields& f, const tabrix_audio_preselection_dr_t& x) {
    f.list("preselection", x.preselection, x.i_num_preselections, [](Fields& f, const tabrix_audio_preselection_t& p) {
        f("i_id", p.i_preselection_id)("i_rendering", p.i_audio_rendering_indication)("b_ad", p.b_audio_description);
        f("b_ss", p.b_spoken_subtitles)("b_de", p.b_dialogue_enhancement)("b_ie", p.b_interactivity_enabled);
        f("b_language", p.b_language_code_present)("b_label", p.b_text_label_present);
        f("b_multi_stream", p.b_multi_stream_info_present)("b_future", p.b_future_extension);
        // From here the order follows the wire: language, message id, component tags, future
        // extension. The eight flags that select these parts have been reported just above, so a
        // part wrongly dropped still shows as a difference.
        if (p.b_language_code_present) f("i_language", p.i_iso_639_language_code);
        if (p.b_text_label_present) f("i_message_id", p.i_message_id);
        if (p.b_multi_stream_info_present) f.bytes("i_component_tag", p.i_component_tag, p.i_num_aux_components);
        if (p.b_future_extension) f.bytes("i_future_extension", p.i_future_extension, p.i_future_extension_length);
    });
}
static void fields(Fields& f, const tabrix_ttml_subtitling_dr_t& x) {
    f("i_language", x.i_iso_639_language_code)("i_purpose", x.i_subtitle_purpose)("i_tts", x.i_tts_suitability);
    f("b_fonts", x.b_essential_font_usage_flag)("b_qualifier", x.b_qualifier_present_flag);
    // i_dvb_ttml_profile_count sets how many profile bytes are read; a count of 0 reports an empty
    // run of bytes.
    f.bytes("i_profile", x.i_dvb_ttml_profile, x.i_dvb_ttml_profile_count);
    // The qualifier and the fonts have separate flags, and the text and the reserved bytes below
    // are reported whether or not either is set.
    if (x.b_qualifier_present_flag) f("i_qualifier", x.i_qualifier);
    if (x.b_essential_font_usage_flag) f.bytes("i_font_id", x.i_essential_font_id, x.i_font_count);
    f.bytes("i_text", x.i_text, x.i_text_length).bytes("i_reserved", x.i_reserved, x.i_reserved_length);
}
// Shared by the master channel and the bonded ones. It leaves out the multiple input stream flag,
// which the function below reports for the master channel.
static void fields(Fields& f, const tabrix_s2x_channel_t& c) {
    f("i_frequency", c.i_frequency)("i_orbital_position", c.i_orbital_position)("i_west_east", c.i_west_east_flag);
    f("i_polarization", c.i_polarization)("i_roll_off", c.i_roll_off)("i_symbol_rate", c.i_symbol_rate);
}
static void fields(Fields& f, const tabrix_s2x_delivery_system_dr_t& x) {
    f("i_receiver_profiles", x.i_receiver_profiles)("i_mode", x.i_s2x_mode)("b_scrambling", x.b_scrambling_sequence_selector);
    f("i_ts_gs", x.i_ts_gs_s2x_mode);
    if (x.b_scrambling_sequence_selector) f("i_scrambling_index", x.i_scrambling_sequence_index);
    // The master channel is a member of its own and is reported in each mode; the bond array holds
    // the further channels.
    fields(f, x.master);
    f("b_mis", x.master.b_multiple_input_stream_flag);
    if (x.master.b_multiple_input_stream_flag) f("i_isi", x.i_input_stream_identifier);
    // The mode selects at most one extra part: a timeslice number in mode 2, bonded channels in
    // mode 3. In other modes neither field is compared.
    if (x.i_s2x_mode == 2) f("i_timeslice", x.i_timeslice_number);
    if (x.i_s2x_mode == 3)
        f.list("bond", x.bond, x.i_num_channel_bonds_minus_one + 1u, [](Fields& f, const tabrix_s2x_channel_t& c) { fields(f, c); });
    f.bytes("i_reserved", x.i_reserved, x.i_reserved_length);
}
static void fields(Fields& f, const tabrix_c2_bundle_delivery_system_dr_t& x) {
    f.list("entry", x.entry, x.i_number_of_entries, [](Fields& f, const tabrix_c2_bundle_entry_t& e) {
        f("i_plp_id", e.i_plp_id)("i_data_slice_id", e.i_data_slice_id)("i_frequency", e.i_c2_system_tuning_frequency);
        f("i_type", e.i_c2_system_tuning_frequency_type)("i_duration", e.i_active_ofdm_symbol_duration);
        f("i_guard_interval", e.i_guard_interval)("b_master", e.b_master_channel);
    });
}

// Draws a depth of 0 to 3 and then just the codes that depth calls for, following the same
// conditions as the matching fields function. A region takes at most 8 bytes: one of flags, three
// of country and four of codes.
static void fill(tabrix_target_region_t& g, Rand& r) {
    g.b_country_code_flag = int32_t(r.bits(1)), g.i_region_depth = uint8_t(r.bits(2));
    if (g.b_country_code_flag) r.bytes(g.i_country_code);
    if (g.i_region_depth >= 1) g.i_primary_region_code = r.byte();
    if (g.i_region_depth >= 2) g.i_secondary_region_code = r.byte();
    if (g.i_region_depth == 3) g.i_tertiary_region_code = uint16_t(r.bits(16));
}
static void fill(tabrix_target_region_dr_t& x, Rand& r, unsigned n, Texts&) {
    // n is both the stored count and the number of regions filled, so it must fit the region array
    // and a uint8_t.
    r.bytes(x.i_country_code), x.i_number_of_regions = uint8_t(n);
    for (unsigned i = 0; i < n; ++i) fill(x.region[i], r);
}
static void fill(tabrix_target_region_name_dr_t& x, Rand& r, unsigned n, Texts&) {
    r.bytes(x.i_country_code), r.bytes(x.i_iso_639_language_code), x.i_number_of_regions = uint8_t(n);
    for (unsigned i = 0; i < n; ++i) {
        tabrix_target_region_name_t& g = x.region[i];
        // Two single bits added to 1 give depths 1 to 3 and not 0, which has no coding for the
        // names list. Depth 2 is twice as likely as 1 or 3. The name length of 0 to 15 limits a
        // region to 20 bytes, so ten regions take at most 200.
        g.i_region_depth = uint8_t(1 + r.bits(1) + r.bits(1)), g.i_region_name_length = uint8_t(r.bits(4));
        r.bytes(g.i_region_name, g.i_region_name_length);
        g.i_primary_region_code = r.byte();
        if (g.i_region_depth >= 2) g.i_secondary_region_code = r.byte();
        if (g.i_region_depth == 3) g.i_tertiary_region_code = uint16_t(r.bits(16));
    }
}
// n cells, the changes (up to 16) spread over them.
static void fill(tabrix_network_change_notify_dr_t& x, Rand& r, unsigned n, Texts&) {
    // i_number_of_changes must start at 0, because the loop uses it as the next free index of
    // x.change while it also counts the changes.
    x.i_number_of_cells = uint8_t(n), x.i_number_of_changes = 0;
    for (unsigned i = 0; i < n; ++i) {
        tabrix_network_change_cell_t& c = x.cell[i];
        // The cell's start index is taken before its changes are added, so cells follow one
        // another in x.change without gaps. An empty cell gets the index at which the next change
        // would go.
        c.i_cell_id = uint16_t(r.bits(16)), c.i_first_change = x.i_number_of_changes;
        // Draws up to 3 changes while fewer than 14 are stored. The worst case is 13 + 3 = 16,
        // which stays below the limit of 20 in the fields function; from 14 on, cells get no
        // changes.
        c.i_number_of_changes = uint8_t(x.i_number_of_changes < 14 ? r.bits(2) : 0);
        for (unsigned k = 0; k < c.i_number_of_changes; ++k) {
            tabrix_network_change_t& e = x.change[x.i_number_of_changes++];
            e.i_network_change_id = r.byte(), e.i_network_change_version = r.byte();
            // The draw is widened to 64 bits before the shift, so its top bits are kept. The
            // result is the 40-bit start time, five bytes on the wire; the duration has 24 bits,
            // or three bytes.
            e.i_start_time_of_change = (uint64_t(r.next()) << 8) | r.byte(), e.i_change_duration = r.bits(24);
            e.i_receiver_category = uint8_t(r.bits(3)), e.b_invariant_ts_present = int32_t(r.bits(1));
            e.i_change_type = uint8_t(r.bits(4)), e.i_message_id = r.byte();
            // The ids are drawn when the flag is set, which makes the change 16 bytes long instead
            // of 12.
            if (e.b_invariant_ts_present) e.i_invariant_ts_tsid = uint16_t(r.bits(16)), e.i_invariant_ts_onid = uint16_t(r.bits(16));
        }
    }
}
// A modulation takes 1 byte of flags, 2 of parameters and 0, 1 or 4 of interleaver. Thirty of the
// longest need 30 * 7 = 210 bytes, which with the tag and the diversity byte is 212, still under
// the 255 that a descriptor can hold.
static void fill(tabrix_sh_delivery_system_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_diversity_mode = uint8_t(r.bits(4)), x.i_number_of_modulations = uint8_t(n);
    for (unsigned i = 0; i < n; ++i) {
        tabrix_sh_modulation_t& m = x.modulation[i];
        // The type and the interleaver flag are drawn first because the branches below depend on
        // them.
        m.i_modulation_type = uint8_t(r.bits(1)), m.b_interleaver_presence = int32_t(r.bits(1));
        m.i_code_rate = uint8_t(r.bits(4));
        // Each bits() width matches the field's width on the wire: 2 + 2 + 2 + 4 + 5 bits for type
        // 0, code rate included, leaves one spare bit in two bytes.
        if (m.i_modulation_type == 0) {
            m.i_polarization = uint8_t(r.bits(2)), m.i_roll_off = uint8_t(r.bits(2)), m.i_modulation_mode = uint8_t(r.bits(2));
            m.i_symbol_rate = uint8_t(r.bits(5));
        } else {
            m.i_bandwidth = uint8_t(r.bits(3)), m.i_priority = uint8_t(r.bits(1));
            m.i_constellation_and_hierarchy = uint8_t(r.bits(3)), m.i_guard_interval = uint8_t(r.bits(2));
            m.i_transmission_mode = uint8_t(r.bits(2)), m.b_common_frequency = int32_t(r.bits(1));
        }
        // Skips to the next modulation, leaving the interleaver fields of this one untouched.
        if (!m.b_interleaver_presence) continue;
        m.i_interleaver_type = uint8_t(r.bits(1)), m.i_common_multiplier = uint8_t(r.bits(6));
        if (m.i_interleaver_type == 0)
            m.i_nof_late_taps = uint8_t(r.bits(6)), m.i_nof_slices = uint8_t(r.bits(6)), m.i_slice_distance = r.byte(),
            m.i_non_late_increments = uint8_t(r.bits(6));
    }
}
static void fill(tabrix_uri_linkage_dr_t& x, Rand& r, unsigned n, Texts&) {
    // The type is one of 0 to 3, so both the form with a polling interval and the one without turn
    // up. n is the URI length alone, not the size of the whole payload.
    x.i_uri_linkage_type = uint8_t(r.bits(2)), x.i_uri_length = uint8_t(n), r.bytes(x.i_uri, n);
    if (x.i_uri_linkage_type <= 1) x.i_min_polling_interval = uint16_t(r.bits(16));
    // Up to 7 private bytes follow. With a URI of 200 and an interval the payload is 1 + 1 + 1 +
    // 200 + 2 + 7 = 212 bytes.
    x.i_private_data_length = uint8_t(r.bits(3)), r.bytes(x.i_private_data, x.i_private_data_length);
}
static void fill(tabrix_ac4_dr_t& x, Rand& r, unsigned n, Texts&) {
    // Both flags are drawn before the values they gate, so the four combinations can occur.
    x.b_ac4_config_flag = int32_t(r.bits(1)), x.b_ac4_toc_flag = int32_t(r.bits(1));
    if (x.b_ac4_config_flag) x.b_ac4_dialog_enhancement_enabled = int32_t(r.bits(1)), x.i_ac4_channel_mode = uint8_t(r.bits(2));
    // n takes effect when the TOC flag was drawn as set; otherwise the record has no TOC whatever
    // n is. At n = 240 the payload is at most 1 + 1 + 1 + 1 + 240 + 7 = 251 bytes.
    if (x.b_ac4_toc_flag) x.i_ac4_toc_length = uint8_t(n), r.bytes(x.i_ac4_dsi, n);
    x.i_additional_info_length = uint8_t(r.bits(3)), r.bytes(x.i_additional_info, x.i_additional_info_length);
}
// The longest preselection drawn here has 2 bytes of ids and flags, 3 of language, 1 of message
// id, 1 + 7 of component tags and 1 + 3 of extension, 18 in all. Ten of them with the tag and the
// count byte make 182.
static void fill(tabrix_audio_preselection_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_num_preselections = uint8_t(n);
    for (unsigned i = 0; i < n; ++i) {
        tabrix_audio_preselection_t& p = x.preselection[i];
        p.i_preselection_id = uint8_t(r.bits(5)), p.i_audio_rendering_indication = uint8_t(r.bits(3));
        p.b_audio_description = int32_t(r.bits(1)), p.b_spoken_subtitles = int32_t(r.bits(1));
        p.b_dialogue_enhancement = int32_t(r.bits(1)), p.b_interactivity_enabled = int32_t(r.bits(1));
        p.b_language_code_present = int32_t(r.bits(1)), p.b_text_label_present = int32_t(r.bits(1));
        p.b_multi_stream_info_present = int32_t(r.bits(1)), p.b_future_extension = int32_t(r.bits(1));
        if (p.b_language_code_present) r.bytes(p.i_iso_639_language_code);
        if (p.b_text_label_present) p.i_message_id = r.byte();
        // The count of 0 to 7 fills the three bits it has on the wire. A set flag with no
        // components is a possible draw, which is not the same as an absent part.
        if (p.b_multi_stream_info_present) p.i_num_aux_components = uint8_t(r.bits(3)), r.bytes(p.i_component_tag, p.i_num_aux_components);
        if (p.b_future_extension)
            p.i_future_extension_length = uint8_t(r.bits(2)), r.bytes(p.i_future_extension, p.i_future_extension_length);
    }
}
static void fill(tabrix_c2_bundle_delivery_system_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_number_of_entries = uint8_t(n);
    // The values in the braces are evaluated from left to right, so the draws happen in member
    // order. They would not be bound to that order as arguments of a function call.
    for (unsigned i = 0; i < n; ++i)
        x.entry[i] = {r.byte(), r.byte(), r.next(), uint8_t(r.bits(2)), uint8_t(r.bits(3)), uint8_t(r.bits(3)), int32_t(r.bits(1))};
}

static void fields(Fields& f, const tabrix_video_depth_range_dr_t& x) {
    // Captures x because the selector bytes of the ranges lie together in x.selector, each range
    // keeping a start index and a length.
    f.list("range", x.range, x.i_number_of_ranges, [&x](Fields& f, const tabrix_video_depth_range_t& g) {
        f("i_type", g.i_range_type);
        // Type 0 has two disparity hints and type 1 has nothing after its type, so neither looks
        // at the selector array.
        if (g.i_range_type == 0) f("i_max", g.i_video_max_disparity_hint)("i_min", g.i_video_min_disparity_hint);
        // Types above 1 refer to selector bytes, and those are read when the range ends at or
        // before 252. Start 250 with length 2 is reported, start 251 with length 2 is not.
        if (g.i_range_type > 1 && g.i_first_selector + g.i_selector_length <= 252)
            f.text("selector", x.selector + g.i_first_selector, g.i_selector_length);
    });
}
static void fields(Fields& f, const tabrix_protection_message_dr_t& x) {
    // The component count is not reported separately; it enters as the length of the tag bytes.
    f.bytes("i_component_tag", x.i_component_tag, x.i_component_count);
}
static void fields(Fields& f, const tabrix_dts_uhd_dr_t& x) {
    f("i_profile", x.i_decoder_profile_code)("i_duration", x.i_frame_duration_code)("i_payload", x.i_max_payload_code);
    f("i_stream_index", x.i_stream_index).bytes("i_codec_selector", x.i_codec_selector, x.i_codec_selector_length);
}
static void fields(Fields& f, const tabrix_service_prominence_dr_t& x) {
    // Regions of the entries are stored together in x.region, and an entry finds its own by start
    // index and count, hence the capture.
    f.list("sogi", x.sogi, x.i_number_of_sogis, [&x](Fields& f, const tabrix_sogi_t& e) {
        f("b_sogi", e.b_sogi_flag)("b_region", e.b_target_region_flag)("b_service", e.b_service_flag)("i_priority", e.i_sogi_priority);
        if (e.b_service_flag) f("i_service_id", e.i_service_id);
        // Leaves the entry here if it has no regions or if its range passes index 249. The flags,
        // priority and service id have been reported by then, so the entry still counts.
        if (!e.b_target_region_flag || e.i_first_region + e.i_number_of_regions > 250) return;
        f("i_regions", e.i_number_of_regions);
        // Calls the overload for a single region, so an entry's regions are compared by the same
        // conditions as those of the target region descriptor.
        for (unsigned k = 0; k < e.i_number_of_regions; ++k) fields(f, x.region[e.i_first_region + k]);
    });
    f.bytes("i_private_data", x.i_private_data, x.i_private_data_length);
}
static void fill(tabrix_dts_uhd_dr_t& x, Rand& r, unsigned n, Texts&) {
    // The widths follow the wire: 6 + 2 bits fill the first selector byte, and two 3-bit values
    // share the second with two reserved bits.
    x.i_decoder_profile_code = uint8_t(r.bits(6)), x.i_frame_duration_code = uint8_t(r.bits(2));
    x.i_max_payload_code = uint8_t(r.bits(3)), x.i_stream_index = uint8_t(r.bits(3));
    // With n = 252 the payload is 1 + 2 + 252 = 255 bytes, the most that the one-byte length of a
    // descriptor allows.
    x.i_codec_selector_length = uint8_t(n), r.bytes(x.i_codec_selector, n);
}
static void fill(tabrix_service_prominence_dr_t& x, Rand& r, unsigned n, Texts&) {
    // The region count starts at 0 since it doubles as the next free index of x.region in the
    // loop.
    x.i_number_of_sogis = uint8_t(n), x.i_number_of_regions = 0;
    for (unsigned i = 0; i < n; ++i) {
        tabrix_sogi_t& e = x.sogi[i];
        e.b_sogi_flag = int32_t(r.bits(1)), e.b_target_region_flag = int32_t(r.bits(1)), e.b_service_flag = int32_t(r.bits(1));
        e.i_sogi_priority = uint16_t(r.bits(12));
        if (e.b_service_flag) e.i_service_id = uint16_t(r.bits(16));
        // An entry without the region flag keeps its start index and count untouched, and the
        // regions of the next entry go straight after those stored so far.
        if (!e.b_target_region_flag) continue;
        e.i_first_region = x.i_number_of_regions, e.i_number_of_regions = uint8_t(r.bits(2));
        // Appends 0 to 3 regions, moving the shared index on each time. Twenty entries add at most
        // 60, well inside the 250 that the fields function reads.
        for (unsigned k = 0; k < e.i_number_of_regions; ++k) fill(x.region[x.i_number_of_regions++], r);
    }
    x.i_private_data_length = uint8_t(r.bits(3)), r.bytes(x.i_private_data, x.i_private_data_length);
}

// n cells of up to 3 frequencies and 3 subcells; with or without tfs_flag
// by the first random bit (one frequency a cell without).
static void fill(tabrix_t2_delivery_system_dr_t& x, Rand& r, unsigned n, Texts&) {
    // Fills the extended form each time, as there would be no cells without it; the short form has
    // a wire row of its own below.
    x.i_plp_id = r.byte(), x.i_t2_system_id = uint16_t(r.bits(16)), x.b_extended = 1;
    x.i_siso_miso = uint8_t(r.bits(2)), x.i_bandwidth = uint8_t(r.bits(4)), x.i_guard_interval = uint8_t(r.bits(3));
    x.i_transmission_mode = uint8_t(r.bits(3)), x.b_other_frequency_flag = int32_t(r.bits(1));
    x.b_tfs_flag = int32_t(r.bits(1));
    // The two counts begin at 0 because they serve as the next free index of x.frequency and
    // x.subcell while the cells are filled.
    x.i_number_of_cells = uint8_t(n), x.i_number_of_frequencies = x.i_number_of_subcells = 0;
    for (unsigned i = 0; i < n; ++i) {
        tabrix_t2_cell_t& c = x.cell[i];
        c.i_cell_id = uint16_t(r.bits(16));
        c.i_first_frequency = x.i_number_of_frequencies;
        // Without the flag a cell has exactly one frequency, since the wire then has no loop
        // length to say otherwise. With it there are 0 to 3, so eight cells use at most 24
        // entries.
        c.i_number_of_frequencies = uint8_t(x.b_tfs_flag ? r.bits(2) : 1);
        for (unsigned k = 0; k < c.i_number_of_frequencies; ++k) x.frequency[x.i_number_of_frequencies++] = r.next();
        c.i_first_subcell = x.i_number_of_subcells;
        // Cells with an odd index may get subcells and those with an even index get none, so a
        // single cell has none at all. Eight cells give at most 4 * 3 = 12 subcells.
        c.i_number_of_subcells = uint8_t(i % 2 ? r.bits(2) : 0);
        // The braces fix the order of the two draws: the id extension first, then the frequency.
        for (unsigned k = 0; k < c.i_number_of_subcells; ++k) x.subcell[x.i_number_of_subcells++] = {r.byte(), r.next()};
    }
}
static void fill(tabrix_supplementary_audio_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_mix_type = uint8_t(r.bits(1)), x.i_editorial_classification = uint8_t(r.bits(5));
    x.b_language_code_present = int32_t(r.bits(1));
    // The language is drawn whether or not it is present, so the flag does not shift the random
    // values used after it.
    r.bytes(x.i_iso_639_language_code);
    // Clears the drawn bytes when the flag is off, so that an absent language leaves zeros in the
    // record instead of random bytes.
    if (!x.b_language_code_present) std::memset(x.i_iso_639_language_code, 0, 3);
    x.i_private_data_length = uint8_t(n), r.bytes(x.i_private_data, n);
}
static void fill(tabrix_message_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_message_id = r.byte(), r.bytes(x.i_iso_639_language_code);
    // The text has no length byte on the wire: it is what remains after the id and the language.
    // At n = 250 the payload is 1 + 1 + 3 + 250 = 255 bytes.
    x.i_text_length = uint8_t(n), r.bytes(x.i_text, n);
}
static void fill(tabrix_service_relocated_dr_t& x, Rand& r, unsigned, Texts&) {
    // The record has a fixed length, so the size argument is unnamed and unused. The braces set
    // the three members in order, one draw for each.
    x = {uint16_t(r.bits(16)), uint16_t(r.bits(16)), uint16_t(r.bits(16))};
}
static void fill(tabrix_c2_delivery_system_dr_t& x, Rand& r, unsigned, Texts&) {
    // As with the other braced records, the draws run in member order. The last three values have
    // 2 + 3 + 3 bits and share one byte on the wire.
    x = {r.byte(), r.byte(), r.next(), uint8_t(r.bits(2)), uint8_t(r.bits(3)), uint8_t(r.bits(3))};
}
static void fill(tabrix_t2mi_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_t2mi_stream_id = uint8_t(r.bits(3)), x.i_num_t2mi_streams_minus_one = uint8_t(r.bits(3));
    x.b_pcr_iscr_common_clock_flag = int32_t(r.bits(1));
    // Three selector bytes come before the reserved ones, so n = 251 fills a payload of 255 bytes.
    x.i_reserved_length = uint8_t(n), r.bytes(x.i_reserved, n);
}
static void fill(tabrix_dts_neural_dr_t& x, Rand& r, unsigned n, Texts&) {
    // One byte of config id comes before the info, which makes n = 253 the largest that fits in
    // 255 bytes.
    x.i_config_id = r.byte(), x.i_additional_info_length = uint8_t(n), r.bytes(x.i_additional_info, n);
}
// Substreams present at random, n assets (at most 7) in each, flags at random.
static void fill(tabrix_dts_hd_dr_t& x, Rand& r, unsigned n, Texts&) {
    // The loop covers the absent substreams too, so their values are random as well; the fields
    // function passes over them by the flag. With four assets the payload is at most 1 + 1 + 5 *
    // (1 + 2 + 4 * 7) + 2 = 159 bytes.
    for (tabrix_dts_hd_substream_t& s : x.substream) {
        s.b_present = r.bits(1), s.i_num_assets = uint8_t(n), s.i_channel_count = uint8_t(r.bits(5));
        s.b_lfe_flag = r.bits(1), s.i_sampling_frequency = uint8_t(r.bits(4)), s.b_sample_resolution = r.bits(1);
        for (unsigned i = 0; i < n; ++i) {
            tabrix_dts_hd_asset_t& a = s.asset[i];
            a.i_asset_construction = uint8_t(r.bits(5)), a.b_vbr_flag = r.bits(1);
            a.b_post_encode_br_scaling_flag = r.bits(1), a.b_component_type_flag = r.bits(1);
            // Thirteen bits give bit rates of up to 0x1fff, the value that a wire row below uses
            // as its greatest.
            a.b_language_code_flag = r.bits(1), a.i_bit_rate = uint16_t(r.bits(13));
            a.i_component_type = r.byte(), r.bytes(a.i_iso_639_language_code);
        }
    }
    // Two bytes of info follow in each record, with or without substreams, so the end of the last
    // substream and the start of the info are told apart by the substream lengths.
    x.i_additional_info_length = 2, r.bytes(x.i_additional_info, 2);
}
static void fill(tabrix_ci_ancillary_data_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_ancillary_data_length = uint8_t(n), r.bytes(x.i_ancillary_data, n);
}

// Builds one entry for each decoder named as the template argument. A wire row pairs a lambda that
// sets the record with the payload bytes for it; the auto& parameter lets it take that decoder's
// record type. Designated initialisers must keep the order in which the members are declared, so a
// new member goes in its declared place.
std::vector<Codec> dvb_extension_codecs() {
    return {
        codec<tabrix_DecodeImageIconDr>({
            .whole = false,
            .any_record = any_flat,
            .wire =
                {
                    {"first of two: the URL of a PNG",
                     [](auto& x) {
                         // The last number 1 shares byte 01 with the descriptor number 0, four
                         // bits each. Icon id 2 is the low three bits of fa, and mode 1 with no
                         // position makes 5f: 01, 0, then five reserved ones.
                         x.i_last_descriptor_number = 1, x.i_icon_id = 2, x.i_icon_transport_mode = 1;
                         // The length is set by hand and the copy takes nine characters, so the
                         // terminating zero of the literal does not enter the record.
                         x.i_icon_type_length = 9, std::memcpy(x.i_icon_type, "image/png", 9);
                         x.i_data_length = 5, std::memcpy(x.i_data, "a.png", 5);
                     },
                     ext(0x00, {0x01, 0xfa, 0x5f, 9, 'i', 'm', 'a', 'g', 'e', '/', 'p', 'n', 'g', 5, 'a', '.', 'p', 'n', 'g'})},
                    {"positioned, its data in the descriptor",
                     [](auto& x) {
                         // Mode 0, the position flag and coordinate system 2 give 00 1 010 11,
                         // which is 2b.
                         x.b_position_flag = 1, x.i_coordinate_system = 2;
                         // The two origins have 12 bits each and are packed into three bytes: 123
                         // and 456 become 12 34 56.
                         x.i_icon_horizontal_origin = 0x123, x.i_icon_vertical_origin = 0x456;
                         x.i_data_length = 2, x.i_data[0] = 0xaa, x.i_data[1] = 0xbb;
                     },
                     ext(0x00, {0x00, 0xf8, 0x2b, 0x12, 0x34, 0x56, 0x00, 2, 0xaa, 0xbb})},
                    {"a following descriptor: data alone",
                     [](auto& x) {
                         // A number other than 0 leaves out the mode, position and type, so after
                         // 11 and the icon id byte fa the data length 3 follows directly.
                         x.i_descriptor_number = 1, x.i_last_descriptor_number = 1, x.i_icon_id = 2;
                         x.i_data_length = 3, x.i_data[0] = 1, x.i_data[1] = 2, x.i_data[2] = 3;
                     },
                     ext(0x00, {0x11, 0xfa, 3, 1, 2, 3})},
                    {"a reserved transport mode: no data", [](auto& x) { x.i_icon_transport_mode = 2; },
                     ext(0x00, {0x00, 0xf8, 0x9f, 0})},
                },
            .records = {{"a long type", [](auto& x) { x.i_icon_type_length = 240, x.i_data_length = 5; }}},
            .rules = {{"a byte after the layout", ext(0x00, {0x11, 0xfa, 1, 1, 9}), false},
                      {"the type cut", ext(0x00, {0x00, 0xf8, 0x1f, 4, 'a', 'b'}), false},
                      {"no data length", ext(0x00, {0x00, 0xf8, 0x1f, 0}), false},
                      {"two selector bytes", ext(0x00, {0x11, 0xfa}), false}},
        }),
        codec<tabrix_DecodeSHDeliverySystemDr>({
            .any_record = any_flat,
            .wire = {{"TDM with the short interleaver, OFDM with the complete one",
                      [](auto& x) {
                          // The diversity mode is the upper half of the first byte and the lower
                          // half is reserved ones, which gives af. The number of modulations is
                          // not on the wire; the list runs to the end of the payload.
                          x.i_diversity_mode = 0xa, x.i_number_of_modulations = 2;
                          auto& t = x.modulation[0];
                          // The modulation type stays 0 here. With the interleaver flag and
                          // interleaver type 1 the first byte is 0 1 1 11111, or 7f.
                          t.b_interleaver_presence = 1, t.i_interleaver_type = 1, t.i_polarization = 2, t.i_roll_off = 1;
                          // Packed after the flags byte: polarization 10, roll-off 01, mode 10,
                          // code rate 1011, symbol rate 10101 and one reserved bit make 9a eb. The
                          // multiplier 101010 and two reserved bits make ab.
                          t.i_modulation_mode = 2, t.i_code_rate = 0xb, t.i_symbol_rate = 0x15, t.i_common_multiplier = 0x2a;
                          auto& o = x.modulation[1];
                          // The interleaver type is left at 0, the complete form, so the first
                          // byte is 1 1 0 11111, or df, and four interleaver bytes follow the
                          // parameters.
                          o.i_modulation_type = 1, o.b_interleaver_presence = 1, o.i_bandwidth = 5, o.i_priority = 1;
                          o.i_constellation_and_hierarchy = 6, o.i_code_rate = 9, o.i_guard_interval = 2;
                          // The interleaver values take 6 + 6 + 6 + 8 + 6 = 32 bits. With 1, 2, 3,
                          // 44 hex and 5 they pack to 04 20 d1 05, with no reserved bits between
                          // them.
                          o.i_transmission_mode = 3, o.b_common_frequency = 1, o.i_common_multiplier = 1;
                          o.i_nof_late_taps = 2, o.i_nof_slices = 3, o.i_slice_distance = 0x44, o.i_non_late_increments = 5;
                      },
                      ext(0x05, {0xaf, 0x7f, 0x9a, 0xeb, 0xab, 0xdf, 0xbd, 0x37, 0x04, 0x20, 0xd1, 0x05})},
                     {"no modulation", [](auto& x) { x.i_diversity_mode = 1; }, ext(0x05, {0x1f})}},
            .records = {{"random", nullptr, {0, 1, 5, 30}, 10}},
            .rules = {{"a modulation cut", ext(0x05, {0xaf, 0x1f, 0x00}), false},
                      {"its interleaver cut", ext(0x05, {0xaf, 0x5f, 0x00, 0x01, 0x02}), false},
                      {"no byte", ext(0x05, {}), false}},
        }),
        codec<tabrix_DecodeNetworkChangeNotifyDr>({
            .whole = true,
            .any_record = any_flat,
            .wire = {{"two changes of a cell, one with its invariant TS; an empty cell",
                      [](auto& x) {
                          // A cell is its id, start index and number of changes. The second one
                          // starts at 2, just after the two changes of the first, and has none,
                          // which on the wire is a loop length of 00.
                          x.i_number_of_cells = 2, x.cell[0] = {0x0102, 0, 2}, x.cell[1] = {0x0003, 2, 0};
                          x.i_number_of_changes = 2;
                          // No invariant ids, so this change is 12 bytes. Category 1, flag 0 and
                          // type 4 share one byte: 001 0 0100 is 24.
                          x.change[0] = {1, 2, 0xe4a3123000, 0x013000, 1, 0, 4, 9, 0, 0};
                          // With the invariant ids this one is 16 bytes, which makes the cell's
                          // loop length 12 + 16 = 28, or 1c. Flag 1 and type 8 give 18.
                          x.change[1] = {3, 4, 0xffffffffff, 0, 0, 1, 8, 0, 0x0a0b, 0x0c0d};
                      },
                      ext(0x07, {0x01, 0x02, 0x1c, 1, 2, 0xe4, 0xa3, 0x12, 0x30, 0x00, 0x01, 0x30, 0x00, 0x24, 0x09, 3, 4,
                                 0xff, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x18, 0x00, 0x0a, 0x0b, 0x0c, 0x0d, 0x00,
                                 0x03, 0x00})},
                     {"no cell", [](auto&) {}, ext(0x07, {})}},
            .records = {{"random", nullptr, {0, 1, 4}, 10},
                        {"84 cells without changes", [](auto& x) { x.i_number_of_cells = 84; }}},
            .rules = {{"a change cut by its loop",
                       ext(0x07, {0x00, 0x01, 0x0b, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0x00}), false},
                      {"a loop past the payload", ext(0x07, {0x00, 0x01, 0x0c, 1, 2, 3}), false},
                      {"a cell cut", ext(0x07, {0x00, 0x01}), false},
                      {"an invariant TS cut by its loop",
                       ext(0x07, {0x00, 0x01, 0x0c, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x10, 0}), false}},
        }),
        codec<tabrix_DecodeTargetRegionDr>({
            .any_record = any_flat,
            .wire = {{"a primary region, and a tertiary one of another country",
                      [](auto& x) {
                          std::memcpy(x.i_country_code, "GBR", 3), x.i_number_of_regions = 2;
                          // Depth 1 without a country is f9: five reserved ones, flag 0, depth 01.
                          // One code byte follows.
                          x.region[0].i_region_depth = 1, x.region[0].i_primary_region_code = 5;
                          auto& g = x.region[1];
                          // A country and depth 3 make the flags byte ff. The country then comes
                          // before the codes, and the tertiary code 0304 takes two bytes.
                          g.b_country_code_flag = 1, std::memcpy(g.i_country_code, "FRA", 3), g.i_region_depth = 3;
                          g.i_primary_region_code = 1, g.i_secondary_region_code = 2, g.i_tertiary_region_code = 0x0304;
                      },
                      ext(0x09, {'G', 'B', 'R', 0xf9, 0x05, 0xff, 'F', 'R', 'A', 1, 2, 0x03, 0x04})},
                     {"the country alone", [](auto& x) { std::memcpy(x.i_country_code, "DEU", 3); }, ext(0x09, {'D', 'E', 'U'})}},
            .records = {{"random", nullptr, {0, 1, 10, 50}, 10}},
            .rules = {{"a region cut", ext(0x09, {'G', 'B', 'R', 0xfb, 1}), false},
                      {"its country cut", ext(0x09, {'G', 'B', 'R', 0xfc, 'F'}), false},
                      {"the country cut", ext(0x09, {'G', 'B'}), false},
                      {"251 regions of a byte", ext(0x09, [] { Bytes b(254, 0xf8); b[0] = 'G', b[1] = 'B', b[2] = 'R'; return b; }()), true}},
        }),
        codec<tabrix_DecodeTargetRegionNameDr>({
            .whole = true,
            .any_record = any_flat,
            .wire = {{"a named primary region, an unnamed tertiary one",
                      [](auto& x) {
                          std::memcpy(x.i_country_code, "GBR", 3), std::memcpy(x.i_iso_639_language_code, "eng", 3);
                          x.i_number_of_regions = 2;
                          // Depth 1 in the top two bits and name length 2 give 42. The name comes
                          // before the code, so the bytes are 42 'A' 'b' 07.
                          x.region[0] = {1, 2, {'A', 'b'}, 7, 0, 0};
                          // An empty name with depth 3 is c0, followed directly by the codes 1, 2
                          // and the two bytes 03 04.
                          x.region[1] = {3, 0, {}, 1, 2, 0x0304};
                      },
                      ext(0x0a, {'G', 'B', 'R', 'e', 'n', 'g', 0x42, 'A', 'b', 7, 0xc0, 1, 2, 3, 4})}},
            .records = {{"random", nullptr, {0, 1, 10}, 10},
                        {"124 regions", [](auto& x) {
                             // A nameless region of depth 1 takes two bytes, so 124 of them with
                             // the tag, country and language make 1 + 6 + 248 = 255 bytes, a full
                             // payload.
                             x.i_number_of_regions = 124;
                             // The depth has to be at least 1, because the primary code is part of
                             // a named region whatever the depth is.
                             for (auto& g : x.region) g.i_region_depth = 1;
                         }}},
            .rules = {{"a name cut", ext(0x0a, {'G', 'B', 'R', 'e', 'n', 'g', 0x45, 'A', 'b', 7}), false},
                      {"a secondary code missing", ext(0x0a, {'G', 'B', 'R', 'e', 'n', 'g', 0x80, 7}), false},
                      {"no language", ext(0x0a, {'G', 'B', 'R', 'e', 'n'}), false}},
        }),
        codec<tabrix_DecodeT2DeliverySystemDr>({
            .as_generated = set_bits({{4, 0x03}}),
            .whole = true,
            .valid = ext(0x04, {0x00, 0x12, 0x34}),
            .any_record = [](tabrix_t2_delivery_system_dr_t& x, Rand& r, int round) {
                // On odd rounds the number of cells is cut to 0 to 7 and the two shared counts are
                // cleared; on even rounds the record stays as it came. The start indexes and
                // counts inside the cells are not touched, so the range tests in the fields
                // function still matter.
                if (round % 2) x.i_number_of_cells = uint8_t(r.bits(3)), x.i_number_of_frequencies = x.i_number_of_subcells = 0;
            },
            .wire =
                {
                    {"plp_id and T2_system_id alone", [](auto& x) { x.i_plp_id = 1, x.i_t2_system_id = 0x1234; },
                     ext(0x04, {0x01, 0x12, 0x34})},
                    {"a cell of one frequency and a subcell",
                     [](auto& x) {
                         // Mode 1, bandwidth 0 and two reserved ones make 01 0000 11, or 43. Those
                         // reserved bits are in payload byte 4, the one that set_bits changes for
                         // this codec.
                         x.i_plp_id = 2, x.i_t2_system_id = 0x8001, x.b_extended = 1, x.i_siso_miso = 1, x.i_bandwidth = 0;
                         // The mask leaves the 6 as it is. Guard interval 100, transmission mode
                         // 110, the other-frequency flag and a clear tfs flag make 9a.
                         x.i_guard_interval = 4, x.i_transmission_mode = 6 & 7, x.b_other_frequency_flag = 1;
                         // The cell is id, first frequency, number of frequencies, first subcell,
                         // number of subcells: one of each, both at index 0.
                         x.i_number_of_cells = 1, x.cell[0] = {0x0102, 0, 1, 0, 1};
                         // The frequency is in units of 10 Hz, so 47400000 * 10 is 474 MHz. On the
                         // wire it is the four bytes 02 d3 44 40, with no length before them since
                         // tfs is off.
                         x.i_number_of_frequencies = 1, x.frequency[0] = 47400000;  // 474 MHz
                         // A subcell is five bytes, one of id extension and four of frequency,
                         // which explains the loop length 05 in front of it.
                         x.i_number_of_subcells = 1, x.subcell[0] = {9, 48200000};
                     },
                     ext(0x04, {0x02, 0x80, 0x01, 0x43, 0x9a, 0x01, 0x02, 0x02, 0xd3, 0x44, 0x40, 0x05, 0x09, 0x02,
                                0xdf, 0x79, 0x40})},
                    {"tfs: a cell of two frequencies",
                     [](auto& x) {
                         // With the tfs flag a length byte comes before the frequencies: two of
                         // four bytes give 08. The cell then ends with 00, the length of its empty
                         // subcell loop.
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
                          // Mix type 1, classification 00110, one reserved bit and the language
                          // flag make 1 00110 1 1, or 9b. The reserved bit is the 02 that set_bits
                          // puts in payload byte 1.
                          x.i_mix_type = 1, x.i_editorial_classification = 6, x.b_language_code_present = 1;
                          std::memcpy(x.i_iso_639_language_code, "rtg", 3);
                          x.i_private_data_length = 5;
                          // The count of 5 keeps the literal's terminating zero out of the private
                          // data.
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
                          // The length 11 has no byte of its own in the payload; it is the 15
                          // selector bytes less one of id and three of language.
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
        // Substream lengths: 2 bytes of substream_info, 3 an asset, 1 and 3
        // more its component type and language.
        codec<tabrix_DecodeDTSHDDr>({
            .as_generated = set_bits({{1, 0x07}}),
            .any_record = any_flat,
            .wire = {{"a core of one asset, substream 2 of two with type and language, additional info",
                      [](auto& x) {
                          // Index 0 is the core, and the first bit of the flags byte stands for
                          // it. Index 3 is substream 2, so the flags are 1 0 0 1 0 and three
                          // reserved ones: 97.
                          auto& c = x.substream[0];
                          // One asset in three bits and six channels in five make 26. The byte
                          // before it is the substream length, 2 of info + 3 of asset = 5.
                          c.b_present = 1, c.i_num_assets = 1, c.i_channel_count = 6, c.b_lfe_flag = 1;
                          c.i_sampling_frequency = 12, c.b_sample_resolution = 1;
                          // An asset without type and language is three bytes. Construction 3 and
                          // the scaling flag give 00011 0 1 0, or 1a; language flag 0, bit rate
                          // 1509 in 13 bits and two reserved ones give 17 97.
                          c.asset[0] = {3, 0, 1, 0, 0, 1509, 0, {0, 0, 0}};
                          auto& s = x.substream[3];
                          s.b_present = 1, s.i_num_assets = 2, s.i_channel_count = 2, s.i_sampling_frequency = 13;
                          // Type and language add 1 + 3 bytes, so this asset takes 7 and the next,
                          // with a language alone, takes 6. The substream length is 2 + 7 + 6 =
                          // 15.
                          s.asset[0] = {1, 1, 0, 1, 1, 0x1fff, 0x41, {'e', 'n', 'g'}};
                          s.asset[1] = {0, 0, 0, 0, 1, 2, 0, {'f', 'r', 'a'}};
                          // The info has no length on the wire: it is what remains after the last
                          // substream, here the one byte 5a.
                          x.i_additional_info_length = 1, x.i_additional_info[0] = 0x5a;
                      },
                      ext(0x0e, {0x97, 5, 0x26, 0xe7, 0x1a, 0x17, 0x97, 15, 0x42, 0x6b, 0x0d, 0xff, 0xff, 0x41, 'e', 'n', 'g',
                                 0x00, 0x80, 0x0b, 'f', 'r', 'a', 0x5a})},
                     {"no substream", [](auto&) {}, ext(0x0e, {0x07})},
                     {"reserved bits ignored", [](auto&) {}, ext(0x0e, {0x00}), Way::decode}},
            .records = {{"random", nullptr, {0, 1, 4}, 10},
                        {"every substream, seven assets with language and type in four of them (240 bytes)",
                         [](auto& x) {
                             for (auto& s : x.substream) {
                                 // An asset with type and language has 7 bytes, so a substream of
                                 // seven takes 1 + 2 + 49 = 52 bytes and one of four takes 31. The
                                 // sum is 1 + 31 + 4 * 52 = 240; seven assets in all five
                                 // substreams would need 261 and pass the limit of 255.
                                 s.b_present = 1, s.i_num_assets = &s == x.substream ? 4 : 7;
                                 for (auto& a : s.asset) a.b_component_type_flag = a.b_language_code_flag = 1;
                                 s.asset[0].i_iso_639_language_code[0] = 'x';
                             }
                         }}},
            .rules = {{"a substream length past the payload", ext(0x0e, {0x80, 5, 0x20, 0x00}), false},
                      {"a substream length longer than its info", ext(0x0e, {0x80, 3, 0x00, 0x00, 0x00}), false},
                      {"a substream length shorter than its assets", ext(0x0e, {0x80, 2, 0x20, 0x00, 0x00, 0x00, 0x00}), false},
                      {"an asset's language cut by its length", ext(0x0e, {0x80, 6, 0x20, 0x00, 0x00, 0x80, 0x00, 'e'}), false},
                      {"a flagged substream missing", ext(0x0e, {0x40}), false},
                      {"no byte", ext(0x0e, {}), false}},
        }),
        codec<tabrix_DecodeDTSNeuralDr>({
            .accepts = selector_rule(0x0f, at_least(1)),
            .whole = true,
            .any_record = any_flat,
            .wire = {{"config and info", [](auto& x) { x.i_config_id = 5, x.i_additional_info_length = 2, x.i_additional_info[0] = 9; },
                      ext(0x0f, {0x05, 0x09, 0x00})}},
            .records = {{"random", nullptr, {0, 1, 253}, 5}},
        }),
        codec<tabrix_DecodeVideoDepthRangeDr>({
            .whole = true,
            .any_record = any_flat,
            .wire = {{"disparity hints, a production hint, a selector",
                      [](auto& x) {
                          // A range is type, maximum, minimum, selector start and selector length.
                          // The hints are signed 12-bit values: 100 is 064 and -50 is fce, packed
                          // as 06 4f ce.
                          x.i_number_of_ranges = 3, x.range[0] = {0, 100, -50, 0, 0}, x.range[1] = {1, 0, 0, 0, 0};
                          // Type 7 owns the two selector bytes from index 0. The production hint
                          // before it has length 0 and adds none to the array.
                          x.range[2] = {7, 0, 0, 0, 2}, x.i_selector_bytes = 2, x.selector[0] = 0xab, x.selector[1] = 0xcd;
                      },
                      ext(0x10, {0, 3, 0x06, 0x4f, 0xce, 1, 0, 7, 2, 0xab, 0xcd})}},
            .records = {{"fifty disparity ranges", [](auto& x) { x.i_number_of_ranges = 50; }}},
            .rules = {{"disparity hints of another length", ext(0x10, {0, 2, 1, 2}), false},
                      {"a production hint with bytes", ext(0x10, {1, 1, 0}), false},
                      {"a selector past the payload", ext(0x10, {5, 3, 1, 2}), false},
                      {"a range cut", ext(0x10, {5}), false}},
        }),
        codec<tabrix_DecodeProtectionMessageDr>({
            .as_generated = set_bits({{1, 0xf0}}),
            .whole = true,
            .any_record = any_flat,
            .wire = {{"two components", [](auto& x) { x.i_component_count = 2, x.i_component_tag[0] = 1, x.i_component_tag[1] = 0x22; },
                      ext(0x18, {0xf2, 0x01, 0x22})},
                     {"reserved bits ignored", [](auto&) {}, ext(0x18, {0x00}), Way::decode}},
            .records = {{"fifteen", [](auto& x) { x.i_component_count = 15; }}},
            .rules = {{"fewer tags than counted", ext(0x18, {0xf2, 0x01}), false},
                      {"more tags than counted", ext(0x18, {0xf1, 0x01, 0x02}), false},
                      {"no byte", ext(0x18, {}), false}},
        }),
        codec<tabrix_DecodeDTSUHDDr>({
            .accepts = selector_rule(0x21, at_least(2)),
            .as_generated = set_bits({{2, 0x18}}),
            .whole = true,
            .any_record = any_flat,
            .wire = {{"codes and a selector",
                      [](auto& x) {
                          // Profile 000010 and duration 01 make 09. Payload code 101, two reserved
                          // ones and stream index 011 make bb; those ones are the 18 that set_bits
                          // puts in payload byte 2.
                          x.i_decoder_profile_code = 2, x.i_frame_duration_code = 1, x.i_max_payload_code = 5;
                          x.i_stream_index = 3, x.i_codec_selector_length = 1, x.i_codec_selector[0] = 0x77;
                      },
                      ext(0x21, {0x09, 0xbb, 0x77})}},
            .records = {{"random", nullptr, {0, 1, 252}, 5}},
        }),
        codec<tabrix_DecodeServiceProminenceDr>({
            .any_record = any_flat,
            .wire = {{"a service in two regions, a bare entry, private data",
                      [](auto& x) {
                          // An entry is three flags, priority, service id, first region and number
                          // of regions. The flags, a reserved one and priority 123 make f1 23; the
                          // bare entry is 1f ff.
                          x.i_number_of_sogis = 2, x.sogi[0] = {1, 1, 1, 0x123, 0x4567, 0, 2}, x.sogi[1] = {0, 0, 0, 0xfff, 0, 0, 0};
                          // This region is f9 03, two bytes. The second has a country but depth 0
                          // and is four bytes, fc and "GBR", so the region loop length is 6.
                          x.i_number_of_regions = 2, x.region[0].i_region_depth = 1, x.region[0].i_primary_region_code = 3;
                          x.region[1].b_country_code_flag = 1, std::memcpy(x.region[1].i_country_code, "GBR", 3);
                          // The entry list has its own length, 11 + 2 = 13 or 0d, and the private
                          // data is what follows the list.
                          x.i_private_data_length = 1, x.i_private_data[0] = 0x5a;
                      },
                      ext(0x22, {0x0d, 0xf1, 0x23, 0x45, 0x67, 0x06, 0xf9, 0x03, 0xfc, 'G', 'B', 'R', 0x1f, 0xff, 0x5a})},
                     {"no entry", [](auto&) {}, ext(0x22, {0x00})}},
            .records = {{"random", nullptr, {0, 1, 5, 20}, 10}},
            .rules = {{"a region cut by its loop", ext(0x22, {0x05, 0x40, 0x00, 0x02, 0xfb, 0x01}), false},
                      {"the list past the payload", ext(0x22, {0x04, 0x00, 0x00}), false},
                      {"an entry cut by the list", ext(0x22, {0x01, 0x00, 0x00}), false},
                      {"no byte", ext(0x22, {}), false}},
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
                          // The value 4 stands for five streams. The ids take the low three bits
                          // under five reserved ones, so 2 and 4 become fa and fc, and the clock
                          // flag is the lowest bit of ff.
                          x.i_t2mi_stream_id = 2, x.i_num_t2mi_streams_minus_one = 4, x.b_pcr_iscr_common_clock_flag = 1;
                          x.i_reserved_length = 3, x.i_reserved[0] = 1, x.i_reserved[1] = 2, x.i_reserved[2] = 3;
                      },
                      ext(0x11, {0xfa, 0xfc, 0xff, 1, 2, 3})},
                     {"reserved bits ignored", [](auto& x) { x.i_t2mi_stream_id = 7; }, ext(0x11, {0x07, 0x00, 0x00}), Way::decode}},
            .records = {{"random", nullptr, {0, 1, 251}, 5}},
        }),
        codec<tabrix_DecodeURILinkageDr>({
            .whole = true,
            .any_record = any_flat,
            .wire = {{"online SDT, polled every 10 s",
                      [](auto& x) {
                          // The interval counts steps of two seconds: 5 is the 10 s of the row's
                          // name. Type 0 carries it in two bytes after the URI.
                          x.i_uri_length = 4, std::memcpy(x.i_uri, "http", 4), x.i_min_polling_interval = 5;
                          x.i_private_data_length = 1, x.i_private_data[0] = 0xee;
                      },
                      ext(0x13, {0x00, 4, 'h', 't', 't', 'p', 0x00, 0x05, 0xee})},
                     {"a type without polling",
                      [](auto& x) {
                          // Type 2 has no interval, so the bytes 01 02 after the URI are private
                          // data. A decoder that looked for an interval here would take them for
                          // 0x0102.
                          x.i_uri_linkage_type = 2, x.i_uri_length = 1, x.i_uri[0] = 'x';
                          x.i_private_data_length = 2, x.i_private_data[0] = 1, x.i_private_data[1] = 2;
                      },
                      ext(0x13, {0x02, 1, 'x', 0x01, 0x02})}},
            .records = {{"random", nullptr, {0, 1, 200}, 10}},
            .rules = {{"the URI cut", ext(0x13, {0x02, 3, 'a', 'b'}), false},
                      {"the polling interval cut", ext(0x13, {0x01, 0, 0}), false},
                      {"one selector byte", ext(0x13, {0x02}), false}},
        }),
        codec<tabrix_DecodeCIAncillaryDataDr>({
            .accepts = selector_rule(0x14, any_length()),
            .whole = true,
            .any_record = any_flat,
            .wire = {{"bytes", [](auto& x) { x.i_ancillary_data_length = 2, x.i_ancillary_data[0] = 0xab; }, ext(0x14, {0xab, 0x00})},
                     {"none", [](auto&) {}, ext(0x14, {})}},
            .records = {{"random", nullptr, {0, 1, 254}, 5}},
        }),
        codec<tabrix_DecodeAC4Dr>({
            .any_record = any_flat,
            .wire = {{"config, TOC and additional info",
                      [](auto& x) {
                          x.b_ac4_config_flag = 1, x.b_ac4_toc_flag = 1, x.b_ac4_dialog_enhancement_enabled = 1;
                          // Dialogue flag 1 and channel mode 10 fill the top three bits of the
                          // config byte, c0. The TOC has a length byte, unlike the additional
                          // info, which runs to the end.
                          x.i_ac4_channel_mode = 2, x.i_ac4_toc_length = 2, x.i_ac4_dsi[0] = 0x11, x.i_ac4_dsi[1] = 0x22;
                          x.i_additional_info_length = 1, x.i_additional_info[0] = 0x33;
                      },
                      ext(0x15, {0xc0, 0xc0, 2, 0x11, 0x22, 0x33})},
                     {"neither", [](auto&) {}, ext(0x15, {0x00})},
                     {"reserved bits ignored", [](auto&) {}, ext(0x15, {0x3f}), Way::decode}},
            .records = {{"random", nullptr, {0, 1, 240}, 10}},
            .rules = {{"the TOC cut", ext(0x15, {0x40, 3, 1, 2}), false},
                      {"the config missing", ext(0x15, {0x80}), false},
                      {"no byte", ext(0x15, {}), false}},
        }),
        codec<tabrix_DecodeC2BundleDeliverySystemDr>({
            .accepts = selector_rule(0x16, multiple_of(8, 0, 248)),
            .as_generated =
                [](Bytes b) {
                    // An entry has 8 bytes and the tag is byte 0, so the last bytes of the entries
                    // are at 8, 16, 24 and so on. The mask keeps the master flag in the top bit
                    // and clears the seven bits below it, where set_bits would set them.
                    for (size_t i = 8; i < b.size(); i += 8) b[i] &= 0x80;
                    return b;
                },
            .whole = true,
            .any_record = any_flat,
            .wire = {{"474 MHz, the master channel",
                      [](auto& x) { x.i_number_of_entries = 1, x.entry[0] = {1, 2, 474000000, 1, 0, 1, 1}; },
                      ext(0x16, {1, 2, 0x1c, 0x40, 0xaa, 0x80, 0x41, 0x80})}},
            .records = {{"random", nullptr, {0, 1, 31}, 10}},
        }),
        codec<tabrix_DecodeS2XDeliverySystemDr>({
            .any_record = any_flat,
            .wire = {{"channel bonding of two, scrambled, multiple input streams",
                      [](auto& x) {
                          // Mode 3, the scrambling flag, three zero bits and the TS/GS mode 3 make
                          // 11 1 000 11, or e3. The bond count is left at 0, which means one
                          // bonded channel; with the master that is the two of the row's name.
                          x.i_receiver_profiles = 1, x.i_s2x_mode = 3, x.b_scrambling_sequence_selector = 1;
                          x.i_ts_gs_s2x_mode = 3, x.i_scrambling_sequence_index = 0x12345;
                          // The members are frequency, orbital position, west/east flag,
                          // polarization, input stream flag, roll-off and symbol rate. The four in
                          // the middle pack to 1 01 1 0 100, or b4.
                          x.master = {0x01175000, 0x0192, 1, 1, 1, 4, 0x0275000};
                          // The identifier follows the master channel and comes before the bond
                          // count, so on the wire it stands between the two channels as 07.
                          x.i_input_stream_identifier = 7;
                          x.bond[0] = {0x01200000, 0x0130, 0, 2, 0, 1, 0x0300000};
                      },
                      ext(0x17, {0x08, 0xe3, 0x01, 0x23, 0x45, 0x01, 0x17, 0x50, 0x00, 0x01, 0x92, 0xb4, 0x00, 0x27, 0x50, 0x00,
                                 0x07, 0x00, 0x01, 0x20, 0x00, 0x00, 0x01, 0x30, 0x41, 0x00, 0x30, 0x00, 0x00})},
                     {"one stream, reserved bytes after it",
                      [](auto& x) {
                          // The master channel takes 4 + 2 + 1 + 4 = 11 bytes. Without scrambling,
                          // input stream and bonding nothing else follows it, so aa bb are the
                          // reserved bytes.
                          x.i_s2x_mode = 1, x.master = {0x01234567, 0x0100, 0, 0, 0, 0, 0x1000000};
                          x.i_reserved_length = 2, x.i_reserved[0] = 0xaa, x.i_reserved[1] = 0xbb;
                      },
                      ext(0x17, {0x00, 0x40, 0x01, 0x23, 0x45, 0x67, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xaa, 0xbb})},
                     {"time-slicing", [](auto& x) { x.i_s2x_mode = 2, x.i_timeslice_number = 9; },
                      ext(0x17, {0x00, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9})}},
            .records = {{"long reserved", [](auto& x) { x.i_s2x_mode = 3, x.i_num_channel_bonds_minus_one = 1, x.i_reserved_length = 200; }}},
            .rules = {{"the master channel cut", ext(0x17, {0x00, 0x40, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), false},
                      {"a bonded channel cut", ext(0x17, {0x00, 0xc0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 1, 2, 3}), false},
                      {"the stream identifier missing", ext(0x17, {0x00, 0x40, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0}), false}},
        }),
        codec<tabrix_DecodeAudioPreselectionDr>({
            .any_record = any_flat,
            .wire = {{"every part of a preselection, and a bare one",
                      [](auto& x) {
                          // The count is the top five bits of the first selector byte: 2 gives
                          // 00010 000, or 10. Five bits also explain the 31 of the bare row below.
                          x.i_num_preselections = 2;
                          auto& p = x.preselection[0];
                          // Id 1 and rendering 3 make 00001 011, or 0b. The eight flags fill the
                          // next byte in the order in which the fields function reports them: 1 0
                          // 1 0 1 1 1 1, or af.
                          p.i_preselection_id = 1, p.i_audio_rendering_indication = 3, p.b_audio_description = 1;
                          p.b_dialogue_enhancement = 1, p.b_language_code_present = 1, std::memcpy(p.i_iso_639_language_code, "eng", 3);
                          p.b_text_label_present = 1, p.i_message_id = 7, p.b_multi_stream_info_present = 1;
                          // The number of components is in the top three bits of its byte, so 2 is
                          // 40, followed by the tags 10 and 11.
                          p.i_num_aux_components = 2, p.i_component_tag[0] = 0x10, p.i_component_tag[1] = 0x11;
                          p.b_future_extension = 1, p.i_future_extension_length = 1, p.i_future_extension[0] = 0x99;
                          // The second preselection has no flags, so its two bytes 10 00 are all
                          // there is of it.
                          x.preselection[1].i_preselection_id = 2;
                      },
                      ext(0x19, {0x10, 0x0b, 0xaf, 'e', 'n', 'g', 7, 0x40, 0x10, 0x11, 0x01, 0x99, 0x10, 0x00})},
                     {"none", [](auto&) {}, ext(0x19, {0x00})}},
            .records = {{"random", nullptr, {0, 1, 5, 10}, 10},
                        {"31 bare preselections", [](auto& x) { x.i_num_preselections = 31; }}},
            .rules = {{"a byte after the preselections", ext(0x19, {0x08, 0x10, 0x00, 0x00}), false},
                      {"fewer preselections than counted", ext(0x19, {0x10, 0x10, 0x00}), false},
                      {"a language cut", ext(0x19, {0x08, 0x10, 0x08, 'e', 'n'}), false},
                      {"no byte", ext(0x19, {}), false}},
        }),
        codec<tabrix_DecodeTTMLSubtitlingDr>({
            .any_record = any_flat,
            .wire = {{"profiles, qualifier, fonts, text and reserved bytes",
                      [](auto& x) {
                          // The purpose has six bits and the suitability two: 010000 01 is 41.
                          std::memcpy(x.i_iso_639_language_code, "deu", 3), x.i_subtitle_purpose = 0x10, x.i_tts_suitability = 1;
                          x.b_essential_font_usage_flag = 1, x.b_qualifier_present_flag = 1;
                          // The font and qualifier flags are the top two bits of a byte whose low
                          // four hold the number of profiles, here c2.
                          x.i_dvb_ttml_profile_count = 2, x.i_dvb_ttml_profile[0] = 1, x.i_dvb_ttml_profile[1] = 2;
                          // The qualifier stands between the profiles and the fonts and has four
                          // bytes and no length. The fonts have a count byte before them: 02 05
                          // 7f.
                          x.i_qualifier = 0x11223344, x.i_font_count = 2, x.i_essential_font_id[0] = 5, x.i_essential_font_id[1] = 0x7f;
                          // The text has a length byte and the reserved bytes have none, so they
                          // are what is left after the text. In the least form that length byte is
                          // still there, as 0.
                          x.i_text_length = 3, std::memcpy(x.i_text, "abc", 3), x.i_reserved_length = 1, x.i_reserved[0] = 0xff;
                      },
                      ext(0x20, {'d', 'e', 'u', 0x41, 0xc2, 1, 2, 0x11, 0x22, 0x33, 0x44, 2, 5, 0x7f, 3, 'a', 'b', 'c', 0xff})},
                     {"the least", [](auto& x) { std::memcpy(x.i_iso_639_language_code, "eng", 3); },
                      ext(0x20, {'e', 'n', 'g', 0, 0, 0})}},
            .records = {{"long text", [](auto& x) { x.i_text_length = 200, x.i_reserved_length = 40; }}},
            .rules = {{"the text cut", ext(0x20, {'e', 'n', 'g', 0, 0, 2, 'a'}), false},
                      {"the profiles cut", ext(0x20, {'e', 'n', 'g', 0, 0x03, 1, 0}), false},
                      {"the fonts cut", ext(0x20, {'e', 'n', 'g', 0, 0x80, 3, 1, 2}), false},
                      {"no text length", ext(0x20, {'e', 'n', 'g', 0, 0}), false}},
        }),
    };
}

}  // namespace tabrix::test
