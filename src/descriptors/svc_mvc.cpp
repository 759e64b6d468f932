// The SVC and MVC descriptors (tags 0x30, 0x31 and 0x33): two fixed runs of
// bit fields, and the levels of an MVC stream with their operation points
// and the elementary streams of each.
#include <tabrix/descriptors/svc_mvc.h>

#include <iterator>

#include "descriptors/fixed_layout.h"

namespace {

using namespace tabrix;
using codec::Field;
using codec::Reserved;

using S = tabrix_svc_extension_dr_t;
using SvcExtension = codec::FixedLayout<
    S, 0x30, Field<&S::i_width, 16>, Field<&S::i_height, 16>, Field<&S::i_frame_rate, 16>,
    Field<&S::i_average_bitrate, 16>, Field<&S::i_maximum_bitrate, 16>, Field<&S::i_dependency_id, 3>, Reserved<5>,
    Field<&S::i_quality_id_start, 4>, Field<&S::i_quality_id_end, 4>, Field<&S::i_temporal_id_start, 3>,
    Field<&S::i_temporal_id_end, 3>, Field<&S::b_no_sei_nal_unit_present, 1>, Reserved<1>>;

using M = tabrix_mvc_extension_dr_t;
using MvcExtension = codec::FixedLayout<
    M, 0x31, Field<&M::i_average_bit_rate, 16>, Field<&M::i_maximum_bitrate, 16>,
    Field<&M::b_view_association_not_present, 1>, Field<&M::b_base_view_is_left_eyeview, 1>, Reserved<2>,
    Field<&M::i_view_order_index_min, 10>, Field<&M::i_view_order_index_max, 10>, Field<&M::i_temporal_id_start, 3>,
    Field<&M::i_temporal_id_end, 3>, Field<&M::b_no_sei_nal_unit_present, 1>, Field<&M::b_no_prefix_nal_unit_present, 1>>;

// The first two codecs are plain field lists for FixedLayout, while the third handles a nested
// payload: levels, the operation points of each level, and the stream references of each point.
// The record keeps these in three flat arrays, where a level holds the index of its first point
// and a point that of its first reference, each with a count. parse fills the arrays front to back
// with running indices; length and write follow the stored indices, and length has to check them
// before write uses them.
struct MvcOperationPoint {
    using record_t = tabrix_mvc_operation_point_dr_t;
    static constexpr uint8_t tag = 0x33;
    static constexpr bool zero_filled = true;
    // The limits are taken from the arrays of the record itself, so the checks below follow if an
    // array size changes there.
    static constexpr unsigned max_levels = std::size(record_t{}.level);
    static constexpr unsigned max_points = std::size(record_t{}.operation_point);
    static constexpr unsigned max_es = std::size(record_t{}.i_es_reference);

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<3>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.i_profile_idc = r.u8();
        for (bool* b : {&x.b_constraint_set0, &x.b_constraint_set1, &x.b_constraint_set2, &x.b_constraint_set3,
                        &x.b_constraint_set4, &x.b_constraint_set5})
            *b = r.flag();
        x.i_avc_compatible_flags = uint8_t(r.bits(2));
        x.i_level_count = r.u8();
        if (x.i_level_count > max_levels) return false;
        unsigned points = 0, es = 0;
        for (unsigned i = 0; i < x.i_level_count && r.ok(); ++i) {
            tabrix_mvc_level_t& l = x.level[i];
            l.i_level_idc = r.u8();
            l.i_operation_points_count = r.u8();
            // The index runs on across levels: with 2 points in the first level and 3 in the
            // second, i_first_point is 0 and then 2.
            l.i_first_point = uint8_t(points);
            // Checked before any point of the level is read, so that the loop below can't index
            // past operation_point; the check on es does the same for i_es_reference.
            if (points + l.i_operation_points_count > max_points) return false;
            for (unsigned j = 0; j < l.i_operation_points_count && r.ok(); ++j, ++points) {
                tabrix_mvc_op_point_t& p = x.operation_point[points];
                r.skip_bits(5);
                p.i_applicable_temporal_id = uint8_t(r.bits(3));
                p.i_num_target_output_views = r.u8();
                p.i_es_count = r.u8();
                p.i_first_es = uint8_t(es);
                if (es + p.i_es_count > max_es) return false;
                for (unsigned k = 0; k < p.i_es_count; ++k, ++es) {
                    r.skip_bits(2);
                    x.i_es_reference[es] = uint8_t(r.bits(6));
                }
            }
        }
        // A payload that ends too soon leaves the reader failed, and leftover bytes mean that the
        // counts don't add up to the length; either way the decode fails.
        return r.ok() && r.empty();
    }
    static size_t length(record_t& x) {
        if (x.i_level_count > max_levels) return codec::refused;
        size_t n = 3;
        for (unsigned i = 0; i < x.i_level_count; ++i) {
            const tabrix_mvc_level_t& l = x.level[i];
            // On this path index and count come from the record as the caller filled it, so their
            // sum is tested before j is used to index operation_point.
            if (l.i_first_point + l.i_operation_points_count > max_points) return codec::refused;
            n += 2;
            for (unsigned j = l.i_first_point; j < l.i_first_point + l.i_operation_points_count; ++j) {
                const tabrix_mvc_op_point_t& p = x.operation_point[j];
                if (p.i_first_es + p.i_es_count > max_es) return codec::refused;
                // Three bytes for a point and one per reference, on top of two per level: one
                // level with points of 1 and 2 references gives 3 + 2 + 4 + 5 = 14.
                n += 3u + p.i_es_count;
            }
        }
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_profile_idc);
        for (bool b : {x.b_constraint_set0, x.b_constraint_set1, x.b_constraint_set2, x.b_constraint_set3,
                       x.b_constraint_set4, x.b_constraint_set5})
            w.flag(b);
        w.bits(2, x.i_avc_compatible_flags).u8(x.i_level_count);
        for (unsigned i = 0; i < x.i_level_count; ++i) {
            const tabrix_mvc_level_t& l = x.level[i];
            w.u8(l.i_level_idc).u8(l.i_operation_points_count);
            // Starts at the stored index, as length does, so that the bytes written match the size
            // it returned. Levels that point at the same entries have them written once for each
            // level.
            for (unsigned j = l.i_first_point; j < l.i_first_point + l.i_operation_points_count; ++j) {
                const tabrix_mvc_op_point_t& p = x.operation_point[j];
                w.ones(5).bits(3, p.i_applicable_temporal_id).u8(p.i_num_target_output_views).u8(p.i_es_count);
                for (unsigned k = p.i_first_es; k < p.i_first_es + p.i_es_count; ++k) w.ones(2).bits(6, x.i_es_reference[k]);
            }
        }
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(SVCExtension, SvcExtension)
TABRIX_CODEC_ENTRY_POINTS(MVCExtension, MvcExtension)
TABRIX_CODEC_ENTRY_POINTS(MVCOperationPoint, MvcOperationPoint)
