// Extension_descriptor, tag 0x3f: an extension_descriptor_tag, the body of
// the descriptor it names, and whatever bytes follow that body. Each body
// with a layout of its own is a struct below naming its extension tag and
// its member of the record's union; every other tag keeps its body as
// bytes.
#include <tabrix/descriptors/mpeg_extension.h>

#include <iterator>

#include "descriptors/codec.h"
#include "descriptors/picture_timing.h"

namespace {

using namespace tabrix;
using U = decltype(tabrix_mpeg_extension_dr_t::u);

// HEVC_timing_and_HRD_descriptor, whose layout the VVC and EVC timing and
// HRD descriptors take again.
template <uint8_t Tag, tabrix_hevc_timing_hrd_t U::* Member>
struct TimingHrd {
    static constexpr uint8_t ext_tag = Tag;
    // The union member is a parameter because the three descriptors share a body type but each has
    // its own slot in the union.
    static constexpr auto member = Member;
    using body_t = tabrix_hevc_timing_hrd_t;

    static bool parse(Reader& r, body_t& x) {
        x.b_hrd_management_valid = r.flag();
        x.b_target_schedule_idx_not_present = r.flag();
        // The five bits are consumed even when the index is flagged as not present, since the next
        // flag sits after them in the same byte. In that case the value is dropped and the record
        // field is left as it was.
        const auto idx = uint8_t(r.bits(5));
        if (!x.b_target_schedule_idx_not_present) x.i_target_schedule_idx = idx;
        x.b_picture_and_timing_info_present = r.flag();
        // The picture timing part follows only when its flag is set; length and write test the
        // same flag, so the three stay in step.
        if (x.b_picture_and_timing_info_present) codec::read_picture_timing(r, x);
        return true;
    }
    static size_t length(body_t& x) {
        // The fixed part is 1 + 1 + 5 + 1 = 8 bits, hence one byte.
        return 1 + (x.b_picture_and_timing_info_present ? codec::picture_timing_length(x) : 0);
    }
    static void write(Writer& w, const body_t& x) {
        w.flag(x.b_hrd_management_valid).flag(x.b_target_schedule_idx_not_present);
        // An absent index is written as five one bits whatever the record field holds, so a
        // leftover value there does not reach the output.
        if (x.b_target_schedule_idx_not_present)
            w.ones(5);
        else
            w.bits(5, x.i_target_schedule_idx);
        w.flag(x.b_picture_and_timing_info_present);
        if (x.b_picture_and_timing_info_present) codec::write_picture_timing(w, x);
    }
};

// Operation points of varying size are stored in flat arrays: the elementary streams of all points
// share one array and their layers another. Each point keeps a first index and a count into both.
// With 2 streams in the first point and 3 in the second, the first indexes are 0 and 2 and five
// stream entries are used.
struct HevcOperationPoint {
    static constexpr uint8_t ext_tag = 0x05;
    static constexpr auto member = &U::hevc_operation_point;
    using body_t = tabrix_hevc_operation_point_t;
    // These four limits come from the array sizes in the record, so the checks below follow a
    // change to the record type.
    static constexpr unsigned max_ptl = std::size(body_t{}.i_profile_tier_level_info);
    static constexpr unsigned max_points = std::size(body_t{}.operation_point);
    static constexpr unsigned max_es = std::size(body_t{}.es);
    static constexpr unsigned max_layers = std::size(body_t{}.layer);

    // The mask matches the 2-bit width of the field on the wire, so a record value of 4 counts as
    // no frame rate. parse, length and write share this test, because a disagreement would shift
    // the bytes after it.
    static bool frame_rate_present(const tabrix_hevc_op_point_t& p) { return (p.i_constant_frame_rate_info_idc & 3) != 0; }

    static bool parse(Reader& r, body_t& x) {
        r.skip_bits(2);
        x.i_num_ptl = uint8_t(r.bits(6));
        // The count is checked before the copy loop, as a 6-bit value can reach 63 whatever the
        // array holds.
        if (x.i_num_ptl > max_ptl) return false;
        for (unsigned i = 0; i < x.i_num_ptl; ++i) r.copy(x.i_profile_tier_level_info[i], 12);
        x.i_operation_points_count = r.u8();
        if (x.i_operation_points_count > max_points) return false;
        unsigned es = 0, layers = 0;
        // Stops at the first point after the reader has run out of data. The function still
        // returns true then; MpegExtension::parse combines the result with r.ok() to reject the
        // body.
        for (unsigned i = 0; i < x.i_operation_points_count && r.ok(); ++i) {
            tabrix_hevc_op_point_t& p = x.operation_point[i];
            p.i_target_ols = r.u8();
            p.i_es_count = r.u8();
            p.i_first_es = uint8_t(es);
            // Checked before the inner loop stores anything. The sum is computed in unsigned, so
            // two 8-bit counts cannot wrap around and slip under the limit.
            if (es + p.i_es_count > max_es) return false;
            for (unsigned j = 0; j < p.i_es_count; ++j, ++es) {
                r.skip_bits(1);
                x.es[es].b_prepend_dependencies = r.flag();
                x.es[es].i_es_reference = uint8_t(r.bits(6));
            }
            r.skip_bits(2);
            p.i_num_es_in_op = uint8_t(r.bits(6));
            p.i_first_layer = uint8_t(layers);
            // Same rule for the shared layer array, whose running index is independent of the one
            // for streams.
            if (layers + p.i_num_es_in_op > max_layers) return false;
            for (unsigned k = 0; k < p.i_num_es_in_op; ++k, ++layers) {
                x.layer[layers].b_necessary_layer = r.flag();
                x.layer[layers].b_output_layer = r.flag();
                x.layer[layers].i_ptl_ref_idx = uint8_t(r.bits(6));
            }
            r.skip_bits(1);
            p.b_avg_bit_rate_info = r.flag();
            p.b_max_bit_rate_info = r.flag();
            p.i_constant_frame_rate_info_idc = uint8_t(r.bits(2));
            p.i_applicable_temporal_id = uint8_t(r.bits(3));
            // The optional fields come in a fixed order after the flags byte: frame rate, average
            // bit rate, maximum bit rate. An absent one is not assigned.
            if (frame_rate_present(p)) {
                r.skip_bits(4);
                p.i_frame_rate_indicator = uint16_t(r.bits(12));
            }
            if (p.b_avg_bit_rate_info) p.i_avg_bit_rate = r.u24();
            if (p.b_max_bit_rate_info) p.i_max_bit_rate = r.u24();
        }
        return true;
    }
    static size_t length(body_t& x) {
        codec::lower(x.i_num_ptl, max_ptl);
        codec::lower(x.i_operation_points_count, max_points);
        // The two fixed bytes are the profile count, with its reserved bits, and the operation
        // point count.
        size_t n = 2 + 12u * x.i_num_ptl;
        for (unsigned i = 0; i < x.i_operation_points_count; ++i) {
            tabrix_hevc_op_point_t& p = x.operation_point[i];
            // 63 is the largest value the 6-bit count can carry.
            codec::lower(p.i_num_es_in_op, 63);
            // The first indexes are taken from the record as given, so a range running past either
            // array is refused here; write indexes with them unchecked.
            if (p.i_first_es + p.i_es_count > max_es || p.i_first_layer + p.i_num_es_in_op > max_layers)
                return codec::refused;
            // The 4 covers the target OLS, the stream count, the layer count and the flags byte. A
            // point with 1 stream, 2 layers, a frame rate and an average bit rate takes 4 + 1 + 2
            // + 2 + 3 = 12 bytes.
            n += 4u + p.i_es_count + p.i_num_es_in_op + (frame_rate_present(p) ? 2 : 0) + 3u * p.b_avg_bit_rate_info +
                 3u * p.b_max_bit_rate_info;
        }
        return n;
    }
    static void write(Writer& w, const body_t& x) {
        w.ones(2).bits(6, x.i_num_ptl);
        for (unsigned i = 0; i < x.i_num_ptl; ++i) w.bytes(x.i_profile_tier_level_info[i], 12);
        w.u8(x.i_operation_points_count);
        for (unsigned i = 0; i < x.i_operation_points_count; ++i) {
            const tabrix_hevc_op_point_t& p = x.operation_point[i];
            w.u8(p.i_target_ols).u8(p.i_es_count);
            // Entries are found through the stored first index, not a running one, so points may
            // share entries or leave gaps in the array. Parsing the output again numbers them
            // consecutively.
            for (unsigned j = p.i_first_es; j < p.i_first_es + p.i_es_count; ++j)
                w.ones(1).flag(x.es[j].b_prepend_dependencies).bits(6, x.es[j].i_es_reference);
            w.ones(2).bits(6, p.i_num_es_in_op);
            for (unsigned k = p.i_first_layer; k < p.i_first_layer + p.i_num_es_in_op; ++k)
                w.flag(x.layer[k].b_necessary_layer).flag(x.layer[k].b_output_layer).bits(6, x.layer[k].i_ptl_ref_idx);
            w.ones(1).flag(p.b_avg_bit_rate_info).flag(p.b_max_bit_rate_info);
            w.bits(2, p.i_constant_frame_rate_info_idc).bits(3, p.i_applicable_temporal_id);
            if (frame_rate_present(p)) w.ones(4).bits(12, p.i_frame_rate_indicator);
            if (p.b_avg_bit_rate_info) w.u24(p.i_avg_bit_rate);
            if (p.b_max_bit_rate_info) w.u24(p.i_max_bit_rate);
        }
    }
};

struct HevcHierarchyExtension {
    static constexpr uint8_t ext_tag = 0x06;
    static constexpr auto member = &U::hevc_hierarchy_extension;
    using body_t = tabrix_hevc_hierarchy_extension_t;

    static bool parse(Reader& r, body_t& x) {
        x.i_extension_dimension_bits = r.u16();
        // The next four fields take 6 + 3 + 6 + 1 = 16 bits and the layer id straddles the two
        // bytes, so they have to be read as a bit sequence in this order.
        x.i_hierarchy_layer_index = uint8_t(r.bits(6));
        x.i_temporal_id = uint8_t(r.bits(3));
        x.i_nuh_layer_id = uint8_t(r.bits(6));
        x.b_tref_present = r.flag();
        r.skip_bits(2);
        x.i_num_embedded_layers = uint8_t(r.bits(6));
        r.skip_bits(2);
        x.i_hierarchy_channel = uint8_t(r.bits(6));
        // Needs no limit test beyond the field width: six bits cannot give more than 63, the same
        // cap that length applies.
        for (unsigned i = 0; i < x.i_num_embedded_layers; ++i) {
            r.skip_bits(2);
            x.i_hierarchy_ext_embedded_layer_index[i] = uint8_t(r.bits(6));
        }
        return true;
    }
    // Six fixed bytes: two of dimension bits, two of packed layer fields, then one each for the
    // embedded layer count and the channel. Each embedded layer adds one byte.
    static size_t length(body_t& x) { return 6u + codec::lower(x.i_num_embedded_layers, 63); }
    static void write(Writer& w, const body_t& x) {
        w.u16(x.i_extension_dimension_bits);
        w.bits(6, x.i_hierarchy_layer_index).bits(3, x.i_temporal_id).bits(6, x.i_nuh_layer_id).flag(x.b_tref_present);
        w.ones(2).bits(6, x.i_num_embedded_layers).ones(2).bits(6, x.i_hierarchy_channel);
        for (unsigned i = 0; i < x.i_num_embedded_layers; ++i) w.ones(2).bits(6, x.i_hierarchy_ext_embedded_layer_index[i]);
    }
};

struct GreenExtension {
    static constexpr uint8_t ext_tag = 0x07;
    static constexpr auto member = &U::green_extension;
    using body_t = tabrix_green_extension_t;

    // A 2-bit count, 6 reserved bits, then that many 16-bit values.
    static void read_list(Reader& r, uint8_t& count, uint16_t (&values)[3]) {
        // Two bits give at most 3, which is the extent of the array parameter, so the loop stays
        // in bounds. Passing the array by reference makes the compiler hold callers to that
        // extent.
        count = uint8_t(r.bits(2));
        r.skip_bits(6);
        for (unsigned i = 0; i < count; ++i) values[i] = r.u16();
    }
    static void write_list(Writer& w, uint8_t count, const uint16_t (&values)[3]) {
        w.bits(2, count).ones(6);
        for (unsigned i = 0; i < count; ++i) w.u16(values[i]);
    }
    static bool parse(Reader& r, body_t& x) {
        // The second list starts right after the last value of the first, so the order of these
        // two calls is part of the format.
        read_list(r, x.i_num_constant_backlight_voltage_time_intervals, x.i_constant_backlight_voltage_time_interval);
        read_list(r, x.i_num_max_variations, x.i_max_variation);
        return true;
    }
    static size_t length(body_t& x) {
        // One header byte per list and two bytes per value: counts of 3 and 1 give 2 + 6 + 2 = 10.
        // The caps protect write_list, which indexes by the count it is given.
        return 2u + 2u * codec::lower(x.i_num_constant_backlight_voltage_time_intervals, 3) +
               2u * codec::lower(x.i_num_max_variations, 3);
    }
    static void write(Writer& w, const body_t& x) {
        write_list(w, x.i_num_constant_backlight_voltage_time_intervals, x.i_constant_backlight_voltage_time_interval);
        write_list(w, x.i_num_max_variations, x.i_max_variation);
    }
};

struct Mpegh3dAudio {
    static constexpr uint8_t ext_tag = 0x08;
    static constexpr auto member = &U::mpegh_3daudio;
    using body_t = tabrix_mpegh_3daudio_t;

    static bool parse(Reader& r, body_t& x) {
        x.i_mpegh_3da_profile_level_indication = r.u8();
        x.b_interactivity_enabled = r.flag();
        x.b_compatible_profile_sets_present = r.flag();
        // The eight reserved bits cross a byte boundary: two flags, these eight and the 6-bit
        // layout make up 16 bits.
        r.skip_bits(8);
        x.i_reference_channel_layout = uint8_t(r.bits(6));
        // The compatible sets have a count byte of their own, present only with the flag, and a
        // failure to read them becomes the result of parse.
        if (x.b_compatible_profile_sets_present)
            return codec::read_prefixed(r, x.i_num_compatible_sets, x.i_compatible_set_indication);
        return true;
    }
    static size_t length(body_t& x) {
        // Without the flag there is no count byte either. With the flag and no sets the body is 4
        // bytes, as a count of zero is still written.
        if (!x.b_compatible_profile_sets_present) return 3;
        return 4u + codec::lower(x.i_num_compatible_sets, sizeof x.i_compatible_set_indication);
    }
    static void write(Writer& w, const body_t& x) {
        w.u8(x.i_mpegh_3da_profile_level_indication);
        w.flag(x.b_interactivity_enabled).flag(x.b_compatible_profile_sets_present).ones(8);
        w.bits(6, x.i_reference_channel_layout);
        if (x.b_compatible_profile_sets_present)
            w.u8(x.i_num_compatible_sets).bytes(x.i_compatible_set_indication, x.i_num_compatible_sets);
    }
};

// MPEGH_3dAudio_multi_stream_descriptor: the stream, then in the main
// stream the auxiliary stream count and where each element group is.
struct Mpegh3dAudioMultiStream {
    static constexpr uint8_t ext_tag = 0x0d;
    static constexpr auto member = &U::mpegh_3daudio_multi_stream;
    using body_t = tabrix_mpegh_3daudio_multi_stream_t;

    static bool parse(Reader& r, body_t& x) {
        x.b_this_is_main_stream = r.flag();
        x.i_this_stream_id = uint8_t(r.bits(7));
        // For an auxiliary stream the body is complete after one byte; anything behind it is left
        // for the trailing data of the record.
        if (!x.b_this_is_main_stream) return true;
        r.skip_bits(1);
        x.i_num_auxiliary_streams = uint8_t(r.bits(7));
        r.skip_bits(1);
        x.i_num_mae_groups = uint8_t(r.bits(7));
        for (unsigned i = 0; i < x.i_num_mae_groups && r.ok(); ++i) {
            auto& g = x.mae_group[i];
            g.i_mae_group_id = uint8_t(r.bits(7));
            g.b_is_in_main_stream = r.flag();
            // A group carried in the main stream needs no location, so its entry ends after one
            // byte and the two fields below keep their earlier values.
            if (g.b_is_in_main_stream) continue;
            g.b_is_in_ts = r.flag();
            g.i_auxiliary_stream_id = uint8_t(r.bits(7));
        }
        return true;
    }
    static size_t length(body_t& x) {
        if (!x.b_this_is_main_stream) return 1;
        size_t n = 3;
        // The cap is the 7-bit maximum. It sits in the loop condition, so it is applied even when
        // the loop runs no iterations, and repeating it changes nothing. Three groups with one in
        // the main stream give 3 + 1 + 2 + 2 = 8 bytes.
        for (unsigned i = 0; i < codec::lower(x.i_num_mae_groups, 127); ++i) n += x.mae_group[i].b_is_in_main_stream ? 1 : 2;
        return n;
    }
    static void write(Writer& w, const body_t& x) {
        w.flag(x.b_this_is_main_stream).bits(7, x.i_this_stream_id);
        if (!x.b_this_is_main_stream) return;
        w.ones(1).bits(7, x.i_num_auxiliary_streams).ones(1).bits(7, x.i_num_mae_groups);
        for (unsigned i = 0; i < x.i_num_mae_groups; ++i) {
            const auto& g = x.mae_group[i];
            w.bits(7, g.i_mae_group_id).flag(g.b_is_in_main_stream);
            // Must test the same flag as length, or the number of bytes written would differ from
            // the size announced.
            if (!g.b_is_in_main_stream) w.flag(g.b_is_in_ts).bits(7, g.i_auxiliary_stream_id);
        }
    }
};

struct QualityExtension {
    static constexpr uint8_t ext_tag = 0x0f;
    static constexpr auto member = &U::quality_extension;
    using body_t = tabrix_quality_extension_t;
    static constexpr uint8_t capacity = std::size(body_t{}.i_metric_code);

    static bool parse(Reader& r, body_t& x) {
        x.i_field_size_bytes = r.u8();
        x.i_metric_count = r.u8();
        // The count is a full byte and may exceed the array, so it is refused before any code is
        // stored.
        if (x.i_metric_count > capacity) return false;
        for (unsigned i = 0; i < x.i_metric_count; ++i) x.i_metric_code[i] = r.u32();
        return true;
    }
    // Two fixed bytes and four per metric code: 3 metrics take 14 bytes. An excessive count is
    // trimmed here, while parse rejects one.
    static size_t length(body_t& x) { return 2u + 4u * codec::lower(x.i_metric_count, capacity); }
    static void write(Writer& w, const body_t& x) {
        w.u8(x.i_field_size_bytes).u8(x.i_metric_count);
        for (unsigned i = 0; i < x.i_metric_count; ++i) w.u32(x.i_metric_code[i]);
    }
};

// Virtual_segmentation_descriptor: the partitions, then the timescale and
// the maximum duration when flagged. An empty body has no field.
struct VirtualSegmentation {
    static constexpr uint8_t ext_tag = 0x10;
    static constexpr auto member = &U::virtual_segmentation;
    using body_t = tabrix_virtual_segmentation_t;

    // The length is coded minus one in two bits, so the result is 1 to 4 bytes: a stored 2 means 3
    // bytes. The mask keeps a larger record value from producing a width over 32 bits.
    static unsigned duration_length(const body_t& x) { return (x.i_maximum_duration_length_minus_1 & 3u) + 1u; }
    static bool parse(Reader& r, body_t& x) {
        // Records whether there was a body at all, so that an empty one is written back as empty
        // and not as a header byte with zero partitions.
        x.b_fields_present = !r.empty();
        if (!x.b_fields_present) return true;
        x.i_num_partitions = uint8_t(r.bits(3));
        x.b_timescale_flag = r.flag();
        r.skip_bits(4);
        // A 3-bit count gives at most 7 partitions, the same cap as in length.
        for (unsigned i = 0; i < x.i_num_partitions; ++i) {
            auto& p = x.partition[i];
            p.b_explicit_boundary_flag = r.flag();
            p.i_partition_id = uint8_t(r.bits(3));
            r.skip_bits(4);
            p.i_sap_type_max = uint8_t(r.bits(3));
            r.skip_bits(5);
            // A partition without an explicit boundary has two more bytes, a 13-bit PID and three
            // reserved bits.
            if (!p.b_explicit_boundary_flag) {
                p.i_boundary_pid = uint16_t(r.bits(13));
                r.skip_bits(3);
            }
        }
        if (!x.b_timescale_flag) return true;
        x.i_ticks_per_second = uint32_t(r.bits(21));
        x.i_maximum_duration_length_minus_1 = uint8_t(r.bits(2));
        r.skip_bits(1);
        // The timescale may end the body, in which case there is no duration and the flag below is
        // not set. A reader that has already failed returns false here.
        if (!r.ok() || r.empty()) return r.ok();
        x.b_maximum_duration_present = true;
        // The width depends on the length code read just above: a code of 1 reads 16 bits.
        x.i_maximum_duration = uint32_t(r.bits(8 * duration_length(x)));
        return true;
    }
    static size_t length(body_t& x) {
        if (!x.b_fields_present) return 0;
        size_t n = 1;
        // Two bytes for an explicit boundary, four with a PID. Two partitions, one of each kind,
        // with a timescale and a 2-byte duration give 1 + 2 + 4 + 3 + 2 = 12 bytes.
        for (unsigned i = 0; i < codec::lower(x.i_num_partitions, 7); ++i)
            n += x.partition[i].b_explicit_boundary_flag ? 2 : 4;
        // The duration is counted only inside the timescale case, since write returns before it
        // when the timescale flag is clear.
        if (x.b_timescale_flag) n += 3 + (x.b_maximum_duration_present ? duration_length(x) : 0);
        return n;
    }
    static void write(Writer& w, const body_t& x) {
        if (!x.b_fields_present) return;
        w.bits(3, x.i_num_partitions).flag(x.b_timescale_flag).ones(4);
        for (unsigned i = 0; i < x.i_num_partitions; ++i) {
            const auto& p = x.partition[i];
            w.flag(p.b_explicit_boundary_flag).bits(3, p.i_partition_id).ones(4).bits(3, p.i_sap_type_max).ones(5);
            if (!p.b_explicit_boundary_flag) w.bits(13, p.i_boundary_pid).ones(3);
        }
        if (!x.b_timescale_flag) return;
        // The duration length code is written even when no duration follows, because it shares
        // these 24 bits with the timescale.
        w.bits(21, x.i_ticks_per_second).bits(2, x.i_maximum_duration_length_minus_1).ones(1);
        if (x.b_maximum_duration_present) w.bits(8 * duration_length(x), x.i_maximum_duration);
    }
};

// The reference flag selects one of two forms after the first byte: an optional single pattern
// byte, or a list of additional substreams filling the rest of the body.
struct HevcTileSubstream {
    static constexpr uint8_t ext_tag = 0x12;
    static constexpr auto member = &U::hevc_tile_substream;
    using body_t = tabrix_hevc_tile_substream_t;
    static constexpr uint8_t capacity = std::size(body_t{}.additional);

    static bool parse(Reader& r, body_t& x) {
        x.b_reference_flag = r.flag();
        x.i_substream_id = uint8_t(r.bits(7));
        // One byte is a complete body in either form, so running out here is a success unless the
        // reader has failed.
        if (!r.ok() || r.empty()) return r.ok();
        if (x.b_reference_flag) {
            // Notes that the optional byte was there; the flag and reference values alone could
            // not tell an absent byte from one of zeros.
            x.b_pattern_present = true;
            x.b_preamble_flag = r.flag();
            x.i_pattern_reference = uint8_t(r.bits(7));
            return true;
        }
        // The list has no count in the data: each remaining byte is one entry. This form therefore
        // takes what is left and leaves no trailing data.
        if (r.remaining() > capacity) return false;
        x.i_num_additional = uint8_t(r.remaining());
        for (unsigned i = 0; i < x.i_num_additional; ++i) {
            x.additional[i].b_flag = r.flag();
            x.additional[i].i_additional_substream_id = uint8_t(r.bits(7));
        }
        return true;
    }
    static size_t length(body_t& x) {
        // The additional entries are ignored when the reference flag is set, and the pattern
        // fields when it is clear, exactly as in write.
        if (x.b_reference_flag) return x.b_pattern_present ? 2 : 1;
        return 1u + codec::lower(x.i_num_additional, capacity);
    }
    static void write(Writer& w, const body_t& x) {
        w.flag(x.b_reference_flag).bits(7, x.i_substream_id);
        if (x.b_reference_flag) {
            if (x.b_pattern_present) w.flag(x.b_preamble_flag).bits(7, x.i_pattern_reference);
            return;
        }
        for (unsigned i = 0; i < x.i_num_additional; ++i)
            w.flag(x.additional[i].b_flag).bits(7, x.additional[i].i_additional_substream_id);
    }
};

struct JxsVideo {
    static constexpr uint8_t ext_tag = 0x14;
    static constexpr auto member = &U::jxs_video;
    using body_t = tabrix_jxs_video_t;

    static bool parse(Reader& r, body_t& x) {
        x.i_descriptor_version = r.u8();
        x.i_horizontal_size = r.u16();
        x.i_vertical_size = r.u16();
        x.i_brat = r.u32();
        x.i_frat = r.u32();
        x.i_schar = r.u16();
        x.i_ppih = r.u16();
        x.i_plev = r.u16();
        x.i_max_buffer_size = r.u32();
        x.i_buffer_model_type = r.u8();
        x.i_colour_primaries = r.u8();
        x.i_transfer_characteristics = r.u8();
        x.i_matrix_coefficients = r.u8();
        x.b_video_full_range_flag = r.flag();
        r.skip_bits(7);
        return true;
    }
    // The fields add up to 1 + 2 + 2 + 4 + 4 + 2 + 2 + 2 + 4 + 1 + 1 + 1 + 1 + 1 bytes, the last
    // being the range flag with seven reserved bits.
    static size_t length(body_t&) { return 28; }
    static void write(Writer& w, const body_t& x) {
        w.u8(x.i_descriptor_version).u16(x.i_horizontal_size).u16(x.i_vertical_size).u32(x.i_brat).u32(x.i_frat);
        w.u16(x.i_schar).u16(x.i_ppih).u16(x.i_plev).u32(x.i_max_buffer_size).u8(x.i_buffer_model_type);
        w.u8(x.i_colour_primaries).u8(x.i_transfer_characteristics).u8(x.i_matrix_coefficients);
        w.flag(x.b_video_full_range_flag).ones(7);
    }
};

// The pieces of the video properties of the VVC and EVC video descriptors,
// in the order each lays them out.
void read_source_flags(Reader& r, tabrix_video_properties_t& p) {
    // Four flags make half a byte. The reserved bits after them differ between VVC and EVC, so the
    // callers handle the padding.
    p.b_progressive_source = r.flag();
    p.b_interlaced_source = r.flag();
    p.b_non_packed_constraint = r.flag();
    p.b_frame_only_constraint = r.flag();
}
void write_source_flags(Writer& w, const tabrix_video_properties_t& p) {
    w.flag(p.b_progressive_source).flag(p.b_interlaced_source).flag(p.b_non_packed_constraint);
    w.flag(p.b_frame_only_constraint);
}
void read_layer_flags(Reader& r, tabrix_video_properties_t& p) {
    // Has to run before read_properties_tail, which uses the temporal layer subset flag to decide
    // whether two more bytes follow.
    p.b_temporal_layer_subset = r.flag();
    p.b_still_present = r.flag();
    p.b_24hr_picture_present = r.flag();
}
void write_layer_flags(Writer& w, const tabrix_video_properties_t& p) {
    w.flag(p.b_temporal_layer_subset).flag(p.b_still_present).flag(p.b_24hr_picture_present);
}
// HDR_WCG_idc, 2 reserved bits, video_properties_tag; then the temporal
// layer subset when flagged.
void read_properties_tail(Reader& r, tabrix_video_properties_t& p) {
    p.i_hdr_wcg_idc = uint8_t(r.bits(2));
    r.skip_bits(2);
    p.i_video_properties_tag = uint8_t(r.bits(4));
    // Without the subset the tail is one byte and the two temporal ids are not assigned.
    if (!p.b_temporal_layer_subset) return;
    r.skip_bits(5);
    p.i_temporal_id_min = uint8_t(r.bits(3));
    r.skip_bits(5);
    p.i_temporal_id_max = uint8_t(r.bits(3));
}
void write_properties_tail(Writer& w, const tabrix_video_properties_t& p) {
    w.bits(2, p.i_hdr_wcg_idc).ones(2).bits(4, p.i_video_properties_tag);
    if (p.b_temporal_layer_subset) w.ones(5).bits(3, p.i_temporal_id_min).ones(5).bits(3, p.i_temporal_id_max);
}
// The part of the tail that varies: one byte for each temporal id. The fixed byte is counted by
// the callers.
size_t subset_size(const tabrix_video_properties_t& p) { return p.b_temporal_layer_subset ? 2 : 0; }

struct VvcVideo {
    static constexpr uint8_t ext_tag = 0x15;
    static constexpr auto member = &U::vvc_video;
    using body_t = tabrix_vvc_video_t;
    static constexpr uint8_t capacity = std::size(body_t{}.i_sub_profile_idc);

    static bool parse(Reader& r, body_t& x) {
        x.i_profile_idc = uint8_t(r.bits(7));
        x.b_tier = r.flag();
        x.i_num_sub_profiles = r.u8();
        // Refused before the loop, as the 8-bit count can exceed the array.
        if (x.i_num_sub_profiles > capacity) return false;
        for (unsigned i = 0; i < x.i_num_sub_profiles; ++i) x.i_sub_profile_idc[i] = r.u32();
        read_source_flags(r, x.properties);
        // Completes the byte begun by the four source flags; the level that follows is byte
        // aligned.
        r.skip_bits(4);
        x.i_level_idc = r.u8();
        read_layer_flags(r, x.properties);
        // Completes the byte begun by the three layer flags. EVC packs both groups of flags into
        // one byte instead.
        r.skip_bits(5);
        read_properties_tail(r, x.properties);
        return true;
    }
    static size_t length(body_t& x) {
        // The six fixed bytes are profile with tier, sub-profile count, source flags, level, layer
        // flags and the tail. Two sub-profiles with a temporal subset give 6 + 8 + 2 = 16.
        return 6u + 4u * codec::lower(x.i_num_sub_profiles, capacity) + subset_size(x.properties);
    }
    static void write(Writer& w, const body_t& x) {
        w.bits(7, x.i_profile_idc).flag(x.b_tier).u8(x.i_num_sub_profiles);
        for (unsigned i = 0; i < x.i_num_sub_profiles; ++i) w.u32(x.i_sub_profile_idc[i]);
        write_source_flags(w, x.properties);
        w.ones(4).u8(x.i_level_idc);
        write_layer_flags(w, x.properties);
        w.ones(5);
        write_properties_tail(w, x.properties);
    }
};

struct EvcVideo {
    static constexpr uint8_t ext_tag = 0x17;
    static constexpr auto member = &U::evc_video;
    using body_t = tabrix_evc_video_t;

    static bool parse(Reader& r, body_t& x) {
        x.i_profile_idc = r.u8();
        x.i_level_idc = r.u8();
        x.i_toolset_idc_h = r.u32();
        x.i_toolset_idc_l = r.u32();
        read_source_flags(r, x.properties);
        // One reserved bit between four source flags and three layer flags fills a single byte.
        r.skip_bits(1);
        read_layer_flags(r, x.properties);
        read_properties_tail(r, x.properties);
        return true;
    }
    // Twelve is two bytes of profile and level, eight of toolset, one of flags and one of tail.
    static size_t length(body_t& x) { return 12u + subset_size(x.properties); }
    static void write(Writer& w, const body_t& x) {
        w.u8(x.i_profile_idc).u8(x.i_level_idc).u32(x.i_toolset_idc_h).u32(x.i_toolset_idc_l);
        write_source_flags(w, x.properties);
        w.ones(1);
        write_layer_flags(w, x.properties);
        write_properties_tail(w, x.properties);
    }
};

struct LcevcVideo {
    static constexpr uint8_t ext_tag = 0x19;
    static constexpr auto member = &U::lcevc_video;
    using body_t = tabrix_lcevc_video_t;

    static bool parse(Reader& r, body_t& x) {
        x.i_lcevc_stream_tag = r.u8();
        x.i_profile_idc = uint8_t(r.bits(4));
        x.i_level_idc = uint8_t(r.bits(4));
        // From here two bytes remain: 2 + 1 + 1 + 1 + 3 bits, then 2 + 2 + 4.
        x.i_sublevel_idc = uint8_t(r.bits(2));
        x.b_processed_planes_type_flag = r.flag();
        x.b_picture_type_bit_flag = r.flag();
        x.b_field_type_bit_flag = r.flag();
        r.skip_bits(3);
        x.i_hdr_wcg_idc = uint8_t(r.bits(2));
        r.skip_bits(2);
        x.i_video_properties_tag = uint8_t(r.bits(4));
        return true;
    }
    static size_t length(body_t&) { return 4; }
    static void write(Writer& w, const body_t& x) {
        w.u8(x.i_lcevc_stream_tag).bits(4, x.i_profile_idc).bits(4, x.i_level_idc).bits(2, x.i_sublevel_idc);
        w.flag(x.b_processed_planes_type_flag).flag(x.b_picture_type_bit_flag).flag(x.b_field_type_bit_flag).ones(3);
        w.bits(2, x.i_hdr_wcg_idc).ones(2).bits(4, x.i_video_properties_tag);
    }
};

struct LcevcLinkage {
    static constexpr uint8_t ext_tag = 0x1a;
    static constexpr auto member = &U::lcevc_linkage;
    using body_t = tabrix_lcevc_linkage_t;

    static bool parse(Reader& r, body_t& x) {
        // The stream tags are a count byte followed by one byte each, and the helper's result is
        // passed on as the result of parse.
        return codec::read_prefixed(r, x.i_num_lcevc_stream_tags, x.i_lcevc_stream_tag);
    }
    // Counts the prefix byte even for an empty list and trims an oversized count that write would
    // otherwise follow past the array.
    static size_t length(body_t& x) { return 1u + codec::lower(x.i_num_lcevc_stream_tags, sizeof x.i_lcevc_stream_tag); }
    static void write(Writer& w, const body_t& x) {
        w.u8(x.i_num_lcevc_stream_tags).bytes(x.i_lcevc_stream_tag, x.i_num_lcevc_stream_tags);
    }
};

// Calls f with the body struct of an extension tag; false when no body has
// that tag.
template <class... B>
struct Bodies {
    template <class F>
    static bool with(uint8_t ext_tag, F&& f) {
        // The fold stops at the first matching tag. The comma expression makes a match yield true
        // whatever f returns, and f is not called for an unmatched tag. A body is passed as an
        // empty object so that f can recover its type at compile time.
        return ((ext_tag == B::ext_tag && (f(B{}), true)) || ...);
    }
};
using KnownBodies =
    Bodies<TimingHrd<0x03, &U::hevc_timing_hrd>, HevcOperationPoint, HevcHierarchyExtension, GreenExtension, Mpegh3dAudio,
           Mpegh3dAudioMultiStream, QualityExtension, VirtualSegmentation, HevcTileSubstream, JxsVideo, VvcVideo,
           TimingHrd<0x16, &U::vvc_timing_hrd>, EvcVideo, TimingHrd<0x18, &U::evc_timing_hrd>, LcevcVideo, LcevcLinkage>;

// The extension tag in the record selects the active union member, and parse, length and write
// each dispatch on it. Changing the tag of a filled record makes the others read a different
// member.
struct MpegExtension {
    using record_t = tabrix_mpeg_extension_dr_t;
    static constexpr uint8_t tag = 0x3f;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<1>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.i_extension_descriptor_tag = r.u8();
        // Stays true for an unknown tag, so its body falls through to the raw bytes below.
        bool ok = true;
        KnownBodies::with(x.i_extension_descriptor_tag, [&](auto b) {
            using B = decltype(b);
            // Both tests are needed: a body returns false for contents it refuses, while most
            // return true after reading past the end and leave that to r.ok(), evaluated
            // afterwards.
            ok = B::parse(r, x.u.*B::member) && r.ok();
        });
        if (!ok) return false;
        r.align();
        // Bytes beyond a known body are kept rather than rejected, so that write can put them
        // back. For an unknown tag this is the whole body.
        codec::read_rest(r, x.i_data_length, x.i_data);
        return true;
    }
    static size_t length(record_t& x) {
        // Remains zero for an unknown tag, whose bytes are counted through the data length
        // instead.
        size_t body = 0;
        KnownBodies::with(x.i_extension_descriptor_tag, [&](auto b) {
            using B = decltype(b);
            // May lower counts inside the union member, so this is more than a measurement: the
            // write functions loop on the values left here.
            body = B::length(x.u.*B::member);
        });
        return 1 + body + codec::lower(x.i_data_length, sizeof x.i_data);
    }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_extension_descriptor_tag);
        KnownBodies::with(x.i_extension_descriptor_tag, [&](auto b) {
            using B = decltype(b);
            B::write(w, x.u.*B::member);
        });
        // The trailing bytes go last, mirroring parse. A 4-byte LCEVC video body with 2 extra
        // bytes gives 1 + 4 + 2 = 7 in all.
        w.bytes(x.i_data, x.i_data_length);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(MPEGExtension, MpegExtension)
