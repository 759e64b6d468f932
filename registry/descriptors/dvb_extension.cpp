// The descriptors of the DVB extension descriptor (tag 0x7f, EN 300 468
// §6.4), keyed by extension tag; an extension tag without an entry here is
// shown under the tag's name ("extension", in dvb.cpp) with its bytes.
#include "registry/describe.h"
#include "registry/fields.h"

namespace tabrix::registry {
namespace {

// A language code as text; an empty one (all zeros) as null.
void language(Obj& o, const char* key, const uint8_t (&code)[3]) {
    // A single nonzero byte is enough to take the text path, so a code such as {0, 'e', 0} still
    // goes to code3. The key is written in both cases, which lets a reader of the output tell an
    // empty code from one that a presence flag left out.
    if (!code[0] && !code[1] && !code[2])
        o.null(key);
    else
        o.plain(key, code3(code));
}

// A target region: its own country when it names one, and its codes.
template <class D, class G>
void region(D& e, G* g) {
    // The flag goes through e before the struct is tested for it, and region_depth likewise before
    // the codes. Keep that order: D and G are template parameters so that the same lines can serve
    // more than one kind of e, and one that fills g needs these values in place before the tests
    // below.
    e.flag("country_code_flag", g->b_country_code_flag);
    if (g->b_country_code_flag) e.code3_field("country_code", g->i_country_code);
    e.u("region_depth", g->i_region_depth, 2);
    // The depth says how many levels of code follow: 0 gives none, 1 the primary code, 2 the
    // primary and secondary, 3 all three. The depth is 2 bits wide, so 3 is its largest value and
    // the last test can use equality.
    if (g->i_region_depth >= 1) e.u("primary_region_code", g->i_primary_region_code, 8);
    if (g->i_region_depth >= 2) e.u("secondary_region_code", g->i_secondary_region_code, 8);
    if (g->i_region_depth == 3) e.u("tertiary_region_code", g->i_tertiary_region_code, 16);
}

// A C2 tuning: of C2_delivery_system_descriptor and C2_bundle_delivery_system_descriptor.
void c2_tuning(Obj& o, uint32_t frequency_hz, uint8_t type, uint8_t duration, uint8_t guard) {
    // The last argument is the size of one unit in Hz. It is 1 here because the value is already
    // in Hz; the T2 descriptor passes 10 and the S2X one 10000 for their coarser units.
    frequency_field(o, "C2_System_tuning_frequency", frequency_hz, 1);
    // The value selects its text by position, so the order of such a list is part of the coding:
    // type 1 reads "C2 system centre frequency". New texts belong at the end, or at the position
    // of their value.
    o.u("C2_System_tuning_frequency_type", type)
        .note(meaning(type, {"data slice tuning frequency", "C2 system centre frequency", "initial tuning position"}));
    o.u("active_OFDM_symbol_duration", duration)
        .note(meaning(duration, {"448 us (4k FFT, 8 MHz)", "597.33 us (4k FFT, 6 MHz)"}));
    o.u("guard_interval", guard).note(meaning(guard, {"1/128", "1/64"}));
}

TABRIX_EXTENSION_DESCRIPTOR(image_icon, 0x00, "image_icon", tabrix_DecodeImageIconDr, tabrix_GenImageIconDr, zero_filled) {
    o.u("descriptor_number", x->i_descriptor_number)
        .u("last_descriptor_number", x->i_last_descriptor_number)
        .u("icon_id", x->i_icon_id);
    // Worked out once, because the same bytes are used in three places below: as the continuation
    // of an icon, as the icon itself, or as a URL.
    const size_t data = entries(x->i_data_length, x->i_data);
    // An icon can be spread over several descriptors, and only number 0 carries the transport
    // mode, position and type. With descriptor_number 1 of last_descriptor_number 2, the output
    // ends after the three numbers and this piece of icon_data.
    if (x->i_descriptor_number != 0) {
        o.bytes("icon_data", x->i_data, data);
        return;
    }
    o.u("icon_transport_mode", x->i_icon_transport_mode)
        .note(meaning(x->i_icon_transport_mode, {"data in the descriptor", "URL"}));
    o.flag("position_flag", x->b_position_flag);
    // The coordinate system and the origins have a meaning only with a position, so without the
    // flag their keys are left out rather than shown as zeros.
    if (x->b_position_flag) {
        o.u("coordinate_system", x->i_coordinate_system)
            .note(meaning(x->i_coordinate_system, {"720 x 576", "1280 x 720", "1920 x 1080"}));
        o.u("icon_horizontal_origin", x->i_icon_horizontal_origin).u("icon_vertical_origin", x->i_icon_vertical_origin);
    }
    o.text("icon_type", si_text(x->i_icon_type, entries(x->i_icon_type_length, x->i_icon_type)));
    // The transport mode decides how i_data is to be read: mode 0 shows it as raw bytes, mode 1
    // decodes it as text. The two tests exclude each other, so at most one of the keys icon_data
    // and url appears.
    if (x->i_icon_transport_mode == 0) o.bytes("icon_data", x->i_data, data);
    if (x->i_icon_transport_mode == 1) o.text("url", si_text(x->i_data, data));
}

TABRIX_EXTENSION_DESCRIPTOR(t2_delivery_system, 0x04, "T2_delivery_system", tabrix_DecodeT2DeliverySystemDr,
                            tabrix_GenT2DeliverySystemDr, flat) {
    o.u("plp_id", x->i_plp_id).hex("T2_system_id", x->i_t2_system_id, 4);
    // The descriptor has a short form that holds just the PLP and system identifiers. Stopping
    // here keeps the remaining fields, which the short form does not carry, from being shown as if
    // they had been signalled.
    if (!x->b_extended) return;
    o.u("SISO_MISO", x->i_siso_miso).note(meaning(x->i_siso_miso, {"SISO", "MISO"}));
    o.u("bandwidth", x->i_bandwidth).note(meaning(x->i_bandwidth, {"8 MHz", "7 MHz", "6 MHz", "5 MHz", "10 MHz", "1.712 MHz"}));
    o.u("guard_interval", x->i_guard_interval)
        .note(meaning(x->i_guard_interval, {"1/32", "1/16", "1/8", "1/4", "1/128", "19/128", "19/256"}));
    // The texts follow the coded values, not the FFT sizes: 0 is 2k, 1 is 8k and 2 is 4k. Sorting
    // the list by size would mislabel the modes.
    o.u("transmission_mode", x->i_transmission_mode)
        .note(meaning(x->i_transmission_mode, {"2k", "8k", "4k", "1k", "16k", "32k"}));
    o.flag("other_frequency_flag", x->b_other_frequency_flag).flag("tfs_flag", x->b_tfs_flag);
    Arr cells = o.arr("cells");
    // Cells do not own their frequencies and subcells. Each one holds a first index and a count
    // into the arrays x->frequency and x->subcell, which all cells of the descriptor share.
    for (size_t i = 0; i < entries(x->i_number_of_cells, x->cell); ++i) {
        const auto& c = x->cell[i];
        Obj j = cells.obj();
        j.u("cell_id", c.i_cell_id);
        FrequencyList f(j, "centre_frequencies", 10);
        // A cell with first index 3 and count 2 reads entries 3 and 4. The sum is taken in size_t
        // so that it cannot wrap in a narrower type, and the second condition ends the loop at the
        // end of the shared array. The count alone says how many frequencies there are, so
        // tfs_flag needs no case of its own.
        for (size_t k = c.i_first_frequency; k < size_t(c.i_first_frequency) + c.i_number_of_frequencies && k < std::size(x->frequency); ++k)
            f.add(x->frequency[k]);
        Arr s = j.arr("subcells");
        // The same first-and-count slice as for the frequencies, here into x->subcell; a cell
        // without subcells gets an empty array.
        for (size_t k = c.i_first_subcell; k < size_t(c.i_first_subcell) + c.i_number_of_subcells && k < std::size(x->subcell); ++k) {
            Obj e = s.obj();
            e.u("cell_id_extension", x->subcell[k].i_cell_id_extension);
            frequency_field(e, "transposer_frequency", x->subcell[k].i_transposer_frequency, 10);
        }
    }
}

TABRIX_EXTENSION_DESCRIPTOR(sh_delivery_system, 0x05, "SH_delivery_system", tabrix_DecodeSHDeliverySystemDr,
                            tabrix_GenSHDeliverySystemDr, zero_filled) {
    o.hex("diversity_mode", x->i_diversity_mode, 1);
    Arr list = o.arr("modulations");
    for (size_t i = 0; i < entries(x->i_number_of_modulations, x->modulation); ++i) {
        const tabrix_sh_modulation_t& m = x->modulation[i];
        Obj e = list.obj();
        // Zero is TDM and any other value OFDM, which matches the branch below: it tests for 0 and
        // treats the rest as OFDM.
        e.u("modulation_type", m.i_modulation_type).note(m.i_modulation_type ? "OFDM" : "TDM");
        e.flag("interleaver_presence", m.b_interleaver_presence).u("interleaver_type", m.i_interleaver_type);
        // The two modulation types carry different parameters, so each object shows just the set
        // of its own type. The key code_rate occurs in both branches, and modulation_type is
        // needed to interpret it.
        if (m.i_modulation_type == 0) {
            e.u("polarization", m.i_polarization)
                .note(meaning(m.i_polarization, {"linear horizontal", "linear vertical", "circular left", "circular right"}));
            e.u("roll_off", m.i_roll_off);
            e.u("modulation_mode", m.i_modulation_mode);
            e.u("code_rate", m.i_code_rate);
            e.u("symbol_rate", m.i_symbol_rate);
        } else {
            e.u("bandwidth", m.i_bandwidth);
            e.u("priority", m.i_priority);
            e.u("constellation_and_hierarchy", m.i_constellation_and_hierarchy);
            e.u("code_rate", m.i_code_rate);
            e.u("guard_interval", m.i_guard_interval);
            e.u("transmission_mode", m.i_transmission_mode);
            e.flag("common_frequency", m.b_common_frequency);
        }
        // Nothing but interleaver parameters follows in this loop, so a modulation without an
        // interleaver is finished here. Fields added for all modulations must go above this line.
        if (!m.b_interleaver_presence) continue;
        e.u("common_multiplier", m.i_common_multiplier);
        // Both interleaver types have the common multiplier, while the four tap and slice values
        // belong to type 0 alone.
        if (m.i_interleaver_type == 0)
            e.u("nof_late_taps", m.i_nof_late_taps)
                .u("nof_slices", m.i_nof_slices)
                .u("slice_distance", m.i_slice_distance)
                .u("non_late_increments", m.i_non_late_increments);
    }
}

// This form describes its fields through d and gives numbers a width, where the plain form writes
// straight to an Obj. It suits descriptors whose description can be read back; URI_linkage below
// tells why it has to use the other form.
TABRIX_EXTENSION_DESCRIPTOR_FIELDS(supplementary_audio, 0x06, "supplementary_audio", tabrix_DecodeSupplementaryAudioDr,
                                   tabrix_GenSupplementaryAudioDr, zero_filled) {
    // The note is handed over as a callable, not as a finished string, so its text is worked out
    // from x when d asks for it. Capturing x by value copies just the pointer.
    d.u("mix_type", x->i_mix_type, 1).note([x] {
        return std::string(x->i_mix_type ? "complete and independent stream" : "supplementary stream");
    });
    // Shown with two hex digits although the field is 5 bits wide, hence the two separate numbers.
    d.hex("editorial_classification", x->i_editorial_classification, 2, 5).note([x] {
        return meaning(x->i_editorial_classification,
                       {"main audio", "audio description for the visually impaired", "clean audio for the hearing impaired",
                        "spoken subtitles for the visually impaired"});
    });
    d.flag("language_code_present", x->b_language_code_present);
    // The flag has to go through d first, since this test reads it from x. An all-zero code is a
    // case of its own here as well, but language() takes an Obj and so cannot be used with d.
    if (x->b_language_code_present) d.code3_or_null("iso_639_language_code", x->i_iso_639_language_code);
    d.bytes_in("private_data", x->i_private_data, x->i_private_data_length);
}

TABRIX_EXTENSION_DESCRIPTOR(network_change_notify, 0x07, "network_change_notify", tabrix_DecodeNetworkChangeNotifyDr,
                            tabrix_GenNetworkChangeNotifyDr, zero_filled) {
    Arr cells = o.arr("cells");
    for (size_t i = 0; i < entries(x->i_number_of_cells, x->cell); ++i) {
        const tabrix_network_change_cell_t& c = x->cell[i];
        Obj j = cells.obj();
        j.u("cell_id", c.i_cell_id);
        Arr changes = j.arr("changes");
        // The changes of all cells lie in one array, x->change, and a cell names its part by first
        // index and count. First index 2 and count 3 give entries 2, 3 and 4, cut off where the
        // array ends.
        for (size_t k = c.i_first_change; k < size_t(c.i_first_change) + c.i_number_of_changes && k < std::size(x->change); ++k) {
            const tabrix_network_change_t& n = x->change[k];
            Obj e = changes.obj();
            e.u("network_change_id", n.i_network_change_id).u("network_change_version", n.i_network_change_version);
            // The start is a DVB time and the duration is in BCD, so each needs its own helper;
            // printed through u() they would come out as meaningless integers.
            dvb_time_field(e, "start_time_of_change", n.i_start_time_of_change);
            bcd_duration_field(e, "change_duration", n.i_change_duration);
            e.u("receiver_category", n.i_receiver_category);
            e.flag("invariant_ts_present", n.b_invariant_ts_present);
            e.u("change_type", n.i_change_type);
            e.u("message_id", n.i_message_id);
            // The identifiers of the invariant transport stream are shown only when the flag above
            // announces them, so that a zero is not mistaken for a real stream.
            if (n.b_invariant_ts_present) e.u("invariant_ts_tsid", n.i_invariant_ts_tsid).u("invariant_ts_onid", n.i_invariant_ts_onid);
        }
    }
}

TABRIX_EXTENSION_DESCRIPTOR(message, 0x08, "message", tabrix_DecodeMessageDr, tabrix_GenMessageDr, zero_filled) {
    o.u("message_id", x->i_message_id);
    language(o, "iso_639_language_code", x->i_iso_639_language_code);
    o.text("text", si_text(x->i_text, entries(x->i_text_length, x->i_text)));
}

TABRIX_EXTENSION_DESCRIPTOR_FIELDS(target_region, 0x09, "target_region", tabrix_DecodeTargetRegionDr,
                                   tabrix_GenTargetRegionDr, zero_filled) {
    d.code3_field("country_code", x->i_country_code);
    // The lambda is generic in both parameters, so region() is instantiated for whatever object
    // and pointer type d hands it. service_prominence uses the same function, so a change to
    // region() shows in both descriptors.
    d.items_in("regions", x->region, x->i_number_of_regions, [](auto& e, auto* g) { region(e, g); });
}

TABRIX_EXTENSION_DESCRIPTOR(target_region_name, 0x0a, "target_region_name", tabrix_DecodeTargetRegionNameDr,
                            tabrix_GenTargetRegionNameDr, zero_filled) {
    // The country applies to the whole descriptor. Unlike in target_region, an entry of the list
    // has no country of its own, which is one reason why region() is not used here.
    o.plain("country_code", code3(x->i_country_code));
    language(o, "iso_639_language_code", x->i_iso_639_language_code);
    Arr list = o.arr("regions");
    for (size_t i = 0; i < entries(x->i_number_of_regions, x->region); ++i) {
        const tabrix_target_region_name_t& g = x->region[i];
        Obj e = list.obj();
        e.u("region_depth", g.i_region_depth);
        e.text("region_name", si_text(g.i_region_name, entries(g.i_region_name_length, g.i_region_name)));
        // The primary code is written without a test on the depth, and only the deeper levels
        // depend on it: depth 2 adds the secondary code, depth 3 the secondary and the tertiary.
        e.u("primary_region_code", g.i_primary_region_code);
        if (g.i_region_depth >= 2) e.u("secondary_region_code", g.i_secondary_region_code);
        if (g.i_region_depth == 3) e.u("tertiary_region_code", g.i_tertiary_region_code);
    }
}
TABRIX_EXTENSION_DESCRIPTOR_FIELDS(service_relocated, 0x0b, "service_relocated", tabrix_DecodeServiceRelocatedDr,
                                   tabrix_GenServiceRelocatedDr, flat) {
    d.u("old_original_network_id", x->i_old_original_network_id, 16)
        .u("old_transport_stream_id", x->i_old_transport_stream_id, 16)
        .u("old_service_id", x->i_old_service_id, 16);
}

TABRIX_EXTENSION_DESCRIPTOR(c2_delivery_system, 0x0d, "C2_delivery_system", tabrix_DecodeC2DeliverySystemDr,
                            tabrix_GenC2DeliverySystemDr, flat) {
    o.u("plp_id", x->i_plp_id).u("data_slice_id", x->i_data_slice_id);
    // The tuning part is shared with the bundle descriptor, which writes it once for each of its
    // entries. A change in c2_tuning() therefore alters the output of both.
    c2_tuning(o, x->i_c2_system_tuning_frequency, x->i_c2_system_tuning_frequency_type, x->i_active_ofdm_symbol_duration,
              x->i_guard_interval);
}

TABRIX_EXTENSION_DESCRIPTOR(dts_hd, 0x0e, "DTS-HD_audio_stream", tabrix_DecodeDTSHDDr, tabrix_GenDTSHDDr, zero_filled) {
    static const char* const names[] = {"substream_core", "substream_0", "substream_1", "substream_2", "substream_3"};
    // names and x->substream are walked with the same index, so names must have at least as many
    // entries as the array and keep its order, the core first.
    for (size_t k = 0; k < std::size(x->substream); ++k) {
        const tabrix_dts_hd_substream_t& s = x->substream[k];
        // An absent substream gets no key at all. If only index 2 is present, the output holds
        // just "substream_1", because the core takes index 0 and shifts the numbers by one.
        if (!s.b_present) continue;
        Obj e = o.obj(names[k]);
        e.u("num_assets", s.i_num_assets)
            .u("channel_count", s.i_channel_count)
            .flag("lfe_flag", s.b_lfe_flag)
            .u("sampling_frequency", s.i_sampling_frequency)
            .flag("sample_resolution", s.b_sample_resolution);
        Arr assets = e.arr("assets");
        // The number shown above as num_assets is the field as it was decoded; the loop takes its
        // limit from entries(), which is given the array too.
        for (size_t i = 0; i < entries(s.i_num_assets, s.asset); ++i) {
            const tabrix_dts_hd_asset_t& a = s.asset[i];
            Obj d = assets.obj();
            d.u("asset_construction", a.i_asset_construction)
                .flag("vbr_flag", a.b_vbr_flag)
                .flag("post_encode_br_scaling_flag", a.b_post_encode_br_scaling_flag)
                .u("bit_rate", a.i_bit_rate);
            // Component type and language each have their own flag and are independent of each
            // other, so an asset may show both, one or neither.
            if (a.b_component_type_flag) d.hex("component_type", a.i_component_type, 2);
            if (a.b_language_code_flag) language(d, "iso_639_language_code", a.i_iso_639_language_code);
        }
    }
    o.bytes("additional_info", x->i_additional_info, entries(x->i_additional_info_length, x->i_additional_info));
}

TABRIX_EXTENSION_DESCRIPTOR_FIELDS(dts_neural, 0x0f, "DTS_Neural", tabrix_DecodeDTSNeuralDr, tabrix_GenDTSNeuralDr,
                                   zero_filled) {
    d.hex("config_id", x->i_config_id, 2, 8).bytes_in("additional_info", x->i_additional_info, x->i_additional_info_length);
}

TABRIX_EXTENSION_DESCRIPTOR(video_depth_range, 0x10, "video_depth_range", tabrix_DecodeVideoDepthRangeDr,
                            tabrix_GenVideoDepthRangeDr, zero_filled) {
    Arr list = o.arr("ranges");
    for (size_t i = 0; i < entries(x->i_number_of_ranges, x->range); ++i) {
        const tabrix_video_depth_range_t& g = x->range[i];
        Obj e = list.obj();
        e.u("range_type", g.i_range_type);
        // Type 0 has two disparity hints, and these go through std::to_string because it keeps a
        // minus sign: a hint of -5 is shown as -5, not as a large unsigned number.
        if (g.i_range_type == 0)
            e.plain("video_max_disparity_hint", std::to_string(g.i_video_max_disparity_hint))
                .plain("video_min_disparity_hint", std::to_string(g.i_video_min_disparity_hint));
        else if (g.i_range_type > 1 && size_t(g.i_first_selector) + g.i_selector_length <= std::size(x->selector))
            e.bytes("range_selector", x->selector + g.i_first_selector, g.i_selector_length);
    }
}

TABRIX_EXTENSION_DESCRIPTOR_FIELDS(t2mi, 0x11, "T2MI", tabrix_DecodeT2MIDr, tabrix_GenT2MIDr, zero_filled) {
    d.u("t2mi_stream_id", x->i_t2mi_stream_id, 3)
        .u("num_t2mi_streams_minus_one", x->i_num_t2mi_streams_minus_one, 3)
        .flag("pcr_iscr_common_clock_flag", x->b_pcr_iscr_common_clock_flag)
        .bytes_in("reserved", x->i_reserved, x->i_reserved_length);
}

// One way only: its URI is shown as text, which does not keep every byte
// (a control code in it is dropped), so it could not be read back faithfully.
TABRIX_EXTENSION_DESCRIPTOR(uri_linkage, 0x13, "URI_linkage", tabrix_DecodeURILinkageDr, tabrix_GenURILinkageDr,
                            zero_filled) {
    o.hex("uri_linkage_type", x->i_uri_linkage_type, 2)
        .note(meaning(x->i_uri_linkage_type, {"online SDT", "DVB-IPTV SD&S", "material resolution server", "DVB-I"}));
    o.text("uri", si_text(x->i_uri, entries(x->i_uri_length, x->i_uri)));
    // Only types 0 and 1 have a polling interval. It counts in steps of 2 seconds, so a value of
    // 30 gets the note "60 s"; the key itself keeps the coded number.
    if (x->i_uri_linkage_type <= 1) o.u("min_polling_interval", x->i_min_polling_interval).note(std::to_string(2u * x->i_min_polling_interval) + " s");
    o.bytes("private_data", x->i_private_data, entries(x->i_private_data_length, x->i_private_data));
}

TABRIX_EXTENSION_DESCRIPTOR_FIELDS(ci_ancillary_data, 0x14, "CI_ancillary_data", tabrix_DecodeCIAncillaryDataDr,
                                   tabrix_GenCIAncillaryDataDr, zero_filled) {
    d.bytes_in("ancillary_data", x->i_ancillary_data, x->i_ancillary_data_length);
}

TABRIX_EXTENSION_DESCRIPTOR_FIELDS(ac4, 0x15, "AC-4", tabrix_DecodeAC4Dr, tabrix_GenAC4Dr, zero_filled) {
    // Both flags come first because the parts below depend on them: the first governs the dialogue
    // enhancement flag and the channel mode, the second the ac4_dsi bytes. Either part can occur
    // without the other.
    d.flag("ac4_config_flag", x->b_ac4_config_flag).flag("ac4_toc_flag", x->b_ac4_toc_flag);
    if (x->b_ac4_config_flag)
        d.flag("ac4_dialog_enhancement_enabled", x->b_ac4_dialog_enhancement_enabled)
            .u("ac4_channel_mode", x->i_ac4_channel_mode, 2)
            .note([x] { return meaning(x->i_ac4_channel_mode, {"mono", "stereo", "multichannel"}); });
    // The length of ac4_dsi is held in i_ac4_toc_length, despite the different name.
    if (x->b_ac4_toc_flag) d.bytes_in("ac4_dsi", x->i_ac4_dsi, x->i_ac4_toc_length);
    d.bytes_in("additional_info", x->i_additional_info, x->i_additional_info_length);
}

TABRIX_EXTENSION_DESCRIPTOR(c2_bundle_delivery_system, 0x16, "C2_bundle_delivery_system",
                            tabrix_DecodeC2BundleDeliverySystemDr, tabrix_GenC2BundleDeliverySystemDr, zero_filled) {
    Arr list = o.arr("data_slices");
    // Each entry is one data slice with a complete tuning of its own, so the slices of a bundle
    // may differ in frequency and guard interval.
    for (size_t i = 0; i < entries(x->i_number_of_entries, x->entry); ++i) {
        const tabrix_c2_bundle_entry_t& e = x->entry[i];
        Obj j = list.obj();
        j.u("plp_id", e.i_plp_id).u("data_slice_id", e.i_data_slice_id);
        c2_tuning(j, e.i_c2_system_tuning_frequency, e.i_c2_system_tuning_frequency_type, e.i_active_ofdm_symbol_duration,
                  e.i_guard_interval);
        j.flag("master_channel", e.b_master_channel);
    }
}

// A satellite channel of the S2X descriptor, its BCD values also in MHz,
// degrees and Msymbol/s.
void s2x_channel(Obj& o, const tabrix_s2x_channel_t& c, bool master) {
    // The second argument is the number of BCD digits. A frequency of 0x01172750 becomes 1172750,
    // and in units of 10000 Hz that is 11727.5 MHz. A symbol rate of 0x0275000 becomes 275000, and
    // in units of 100 symbols/s that is 27.5 Msymbol/s.
    const uint64_t f = bcd_value(c.i_frequency, 8);
    const uint64_t pos = bcd_value(c.i_orbital_position, 4);
    const uint64_t rate = bcd_value(c.i_symbol_rate, 7);
    frequency_field(o, "frequency", f, 10000);
    // The position counts tenths of a degree: BCD 0x0192 gives 192, and with the flag set the note
    // reads 19.2 E. The key keeps the plain 192, so the direction has to be taken from
    // west_east_flag.
    o.u("orbital_position", pos).note(fixed_point(pos, 1) + (c.i_west_east_flag ? " E" : " W"));
    o.u("west_east_flag", c.i_west_east_flag);
    o.u("polarization", c.i_polarization)
        .note(meaning(c.i_polarization, {"linear horizontal", "linear vertical", "circular left", "circular right"}));
    // Only the master channel has this flag. For a bonded channel the key is left out instead of
    // being shown as false.
    if (master) o.flag("multiple_input_stream_flag", c.b_multiple_input_stream_flag);
    // "reserved" holds the place of value 3; without it, 4 would no longer select 0.15.
    o.u("roll_off", c.i_roll_off).note(meaning(c.i_roll_off, {"0.35", "0.25", "0.20", "reserved", "0.15", "0.10", "0.05"}));
    symbol_rate_field(o, "symbol_rate", rate, 100);
}

TABRIX_EXTENSION_DESCRIPTOR(s2x_delivery_system, 0x17, "S2X_satellite_delivery_system",
                            tabrix_DecodeS2XDeliverySystemDr, tabrix_GenS2XDeliverySystemDr, zero_filled) {
    o.hex("receiver_profiles", x->i_receiver_profiles, 2);
    o.u("S2X_mode", x->i_s2x_mode);
    o.flag("scrambling_sequence_selector", x->b_scrambling_sequence_selector);
    o.u("TS_GS_S2X_mode", x->i_ts_gs_s2x_mode)
        .note(meaning(x->i_ts_gs_s2x_mode, {"GFPS", "GCS", "GSE-HEM", "transport stream"}));
    if (x->b_scrambling_sequence_selector) o.u("scrambling_sequence_index", x->i_scrambling_sequence_index);
    s2x_channel(o, x->master, true);
    // The identifier belongs to the flag inside the master channel, though it is stored in the
    // descriptor itself and shown beside the fields s2x_channel() has just written to the same
    // object.
    if (x->master.b_multiple_input_stream_flag) o.u("input_stream_identifier", x->i_input_stream_identifier);
    // The mode selects the extra part: 2 adds the timeslice number, 3 the bonded channels, and
    // other modes add nothing.
    if (x->i_s2x_mode == 2) o.u("timeslice_number", x->i_timeslice_number);
    if (x->i_s2x_mode == 3) {
        o.u("num_channel_bonds_minus_one", x->i_num_channel_bonds_minus_one);
        Arr list = o.arr("channel_bonds");
        // The field is one less than the number of bonds, hence the <=: 0 gives one bond and 1
        // gives two. The mask keeps i at 0 or 1 whatever the field holds, so no more than two
        // entries of x->bond are read.
        for (unsigned i = 0; i <= (x->i_num_channel_bonds_minus_one & 1u); ++i) {
            Obj e = list.obj();
            s2x_channel(e, x->bond[i], false);
        }
    }
    o.bytes("reserved", x->i_reserved, entries(x->i_reserved_length, x->i_reserved));
}

TABRIX_EXTENSION_DESCRIPTOR(protection_message, 0x18, "protection_message", tabrix_DecodeProtectionMessageDr,
                            tabrix_GenProtectionMessageDr, zero_filled) {
    Arr tags = o.arr("component_tags");
    // Component tags are written as two hex digits, here and in audio_preselection, so that the
    // same tag looks alike in both.
    for (size_t i = 0; i < entries(x->i_component_count, x->i_component_tag); ++i) tags.hex(x->i_component_tag[i], 2);
}

TABRIX_EXTENSION_DESCRIPTOR(audio_preselection, 0x19, "audio_preselection", tabrix_DecodeAudioPreselectionDr,
                            tabrix_GenAudioPreselectionDr, zero_filled) {
    Arr list = o.arr("preselections");
    for (size_t i = 0; i < entries(x->i_num_preselections, x->preselection); ++i) {
        const tabrix_audio_preselection_t& p = x->preselection[i];
        Obj e = list.obj();
        e.u("preselection_id", p.i_preselection_id);
        e.u("audio_rendering_indication", p.i_audio_rendering_indication);
        e.flag("audio_description", p.b_audio_description)
            .flag("spoken_subtitles", p.b_spoken_subtitles)
            .flag("dialogue_enhancement", p.b_dialogue_enhancement)
            .flag("interactivity_enabled", p.b_interactivity_enabled);
        // The optional parts each hang on their own flag. The flags are not written as keys, so a
        // missing key is the only sign that a part was not signalled; with multi-stream info but
        // no auxiliary components, component_tags appears as an empty array.
        if (p.b_language_code_present) language(e, "iso_639_language_code", p.i_iso_639_language_code);
        if (p.b_text_label_present) e.u("message_id", p.i_message_id);
        if (p.b_multi_stream_info_present) {
            Arr tags = e.arr("component_tags");
            for (size_t k = 0; k < entries(p.i_num_aux_components, p.i_component_tag); ++k) tags.hex(p.i_component_tag[k], 2);
        }
        if (p.b_future_extension)
            e.bytes("future_extension", p.i_future_extension, entries(p.i_future_extension_length, p.i_future_extension));
    }
}

TABRIX_EXTENSION_DESCRIPTOR(ttml_subtitling, 0x20, "TTML_subtitling", tabrix_DecodeTTMLSubtitlingDr,
                            tabrix_GenTTMLSubtitlingDr, zero_filled) {
    language(o, "iso_639_language_code", x->i_iso_639_language_code);
    o.u("subtitle_purpose", x->i_subtitle_purpose);
    o.u("TTS_suitability", x->i_tts_suitability);
    o.flag("essential_font_usage_flag", x->b_essential_font_usage_flag)
        .flag("qualifier_present_flag", x->b_qualifier_present_flag);
    Arr profiles = o.arr("dvb_ttml_profiles");
    for (size_t i = 0; i < entries(x->i_dvb_ttml_profile_count, x->i_dvb_ttml_profile); ++i)
        profiles.hex(x->i_dvb_ttml_profile[i], 2);
    // The qualifier is a 32-bit value, hence eight hex digits. Its flag is shown above, so a
    // missing key can be told from a qualifier of zero.
    if (x->b_qualifier_present_flag) o.hex("qualifier", x->i_qualifier, 8);
    if (x->b_essential_font_usage_flag) {
        Arr fonts = o.arr("essential_font_ids");
        for (size_t i = 0; i < entries(x->i_font_count, x->i_essential_font_id); ++i) fonts.u(x->i_essential_font_id[i]);
    }
    o.text("text", si_text(x->i_text, entries(x->i_text_length, x->i_text)));
    o.bytes("reserved", x->i_reserved, entries(x->i_reserved_length, x->i_reserved));
}

TABRIX_EXTENSION_DESCRIPTOR_FIELDS(dts_uhd, 0x21, "DTS-UHD", tabrix_DecodeDTSUHDDr, tabrix_GenDTSUHDDr, zero_filled) {
    // These are codes, not quantities, and are shown as coded without a note; the four fields take
    // 6, 2, 3 and 3 bits.
    d.u("DecoderProfileCode", x->i_decoder_profile_code, 6)
        .u("FrameDurationCode", x->i_frame_duration_code, 2)
        .u("MaxPayloadCode", x->i_max_payload_code, 3)
        .u("StreamIndex", x->i_stream_index, 3)
        .bytes_in("codec_selector", x->i_codec_selector, x->i_codec_selector_length);
}

TABRIX_EXTENSION_DESCRIPTOR(service_prominence, 0x22, "service_prominence", tabrix_DecodeServiceProminenceDr,
                            tabrix_GenServiceProminenceDr, zero_filled) {
    Arr list = o.arr("SOGI_list");
    for (size_t i = 0; i < entries(x->i_number_of_sogis, x->sogi); ++i) {
        const tabrix_sogi_t& e = x->sogi[i];
        Obj j = list.obj();
        j.flag("SOGI_flag", e.b_sogi_flag).flag("target_region_flag", e.b_target_region_flag);
        j.flag("service_flag", e.b_service_flag).u("SOGI_priority", e.i_sogi_priority);
        if (e.b_service_flag) j.u("service_id", e.i_service_id);
        // The target regions are the last part of an entry, so an entry without them ends here and
        // gets no target_regions key. Anything meant for all entries must be written before this
        // line.
        if (!e.b_target_region_flag) continue;
        Arr regions = j.arr("target_regions");
        StreamSystem none;
        // All entries share x->region, and each takes its slice by first index and count, cut off
        // at the end of the array.
        for (size_t k = e.i_first_region; k < size_t(e.i_first_region) + e.i_number_of_regions && k < std::size(x->region); ++k) {
            // region() expects the field interface that target_region gets from d, not a bare Obj.
            // The Writer wraps the new array element to provide it, so both descriptors show a
            // region with the same keys.
            Writer g(regions.obj(), 0, none);
            region(g, &x->region[k]);
        }
    }
    o.bytes("private_data", x->i_private_data, entries(x->i_private_data_length, x->i_private_data));
}

}  // namespace

TABRIX_DESCRIPTORS_END(dvb_extension_descriptors)

}  // namespace tabrix::registry
