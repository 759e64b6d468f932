// J2K_video_descriptor, tag 0x32: profile and level, sizes, rates and the
// colour space of a JPEG 2000 stream, or in its place the extended
// capabilities (stripes, blocks and mastering display metadata), then
// private data bytes.
#include <tabrix/descriptors/j2k_video.h>

#include <initializer_list>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Translates between the payload bytes and the record. The first bit read picks one of two
// layouts, and in the extended one the stripe, block and mdm flags each switch on a further group
// of fields. parse(), fields_length() and write() each spell out that layout on their own, so a
// change to one must be made in all three. length() also lowers the private data count held in the
// record, and write() uses that count as it stands, so length() has to come first.
struct J2kVideo {
    using record_t = tabrix_j2k_video_dr_t;
    static constexpr uint8_t tag = 0x32;
    // parse() assigns just the fields its flags select, so the others have a defined value only if
    // the record starts out cleared.
    static constexpr bool zero_filled = true;

    // 24 bytes is the plain layout: 2 + 4 * 4 + 2 * 2 + 1 + 1. An extended payload needs 28 to 75,
    // so parse() has to test again once it knows the flags.
    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<24>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.b_extended_capability = r.flag();
        x.i_profile_and_level = uint16_t(r.bits(15));
        x.i_horizontal_size = r.u32();
        x.i_vertical_size = r.u32();
        x.i_max_bit_rate = r.u32();
        x.i_max_buffer_size = r.u32();
        x.i_den_frame_rate = r.u16();
        x.i_num_frame_rate = r.u16();
        // One byte either way: three flags and five reserved bits, or the colour specification.
        // The flags decide further down which groups follow.
        if (x.b_extended_capability) {
            x.b_stripe = r.flag();
            x.b_block = r.flag();
            x.b_mdm = r.flag();
            r.skip_bits(5);
        } else {
            x.i_color_specification = r.u8();
        }
        x.b_still_mode = r.flag();
        x.b_interlaced_video = r.flag();
        r.skip_bits(6);
        if (x.b_extended_capability) {
            x.i_colour_primaries = r.u8();
            x.i_transfer_characteristics = r.u8();
            x.i_matrix_coefficients = r.u8();
            x.b_video_full_range = r.flag();
            r.skip_bits(7);
            if (x.b_stripe) {
                x.i_strp_max_idx = r.u8();
                x.i_strp_height = r.u16();
            }
            if (x.b_block) {
                x.i_full_horizontal_size = r.u32();
                x.i_full_vertical_size = r.u32();
                x.i_blk_width = r.u16();
                x.i_blk_height = r.u16();
                x.i_max_blk_idx_h = r.u8();
                x.i_max_blk_idx_v = r.u8();
                x.i_blk_idx_h = r.u8();
                x.i_blk_idx_v = r.u8();
            }
            if (x.b_mdm) {
                // The list order is the wire order, and write() repeats it.
                for (uint16_t* v : {&x.i_x_c0, &x.i_y_c0, &x.i_x_c1, &x.i_y_c1, &x.i_x_c2, &x.i_y_c2, &x.i_x_wp, &x.i_y_wp})
                    *v = r.u16();
                x.i_l_max = r.u32();
                x.i_l_min = r.u32();
                x.i_max_cll = r.u16();
                x.i_max_fall = r.u16();
            }
        }
        // Checked before the private data is taken, because the flags may have asked for more
        // fields than the payload holds.
        if (!r.ok()) return false;
        codec::read_rest(r, x.i_private_data_length, x.i_private_data);
        return true;
    }
    static size_t fields_length(const record_t& x) {
        if (!x.b_extended_capability) return 24;
        // 28 is the 22 bytes up to the frame rates, two flag bytes, three colour bytes and the
        // full range byte. With stripe and mdm set but not block, the result is 28 + 3 + 28 = 59.
        return 28u + 3u * x.b_stripe + 16u * x.b_block + 28u * x.b_mdm;
    }
    static size_t length(record_t& x) {
        return fields_length(x) + codec::lower(x.i_private_data_length, sizeof x.i_private_data);
    }
    static void write(Writer& w, const record_t& x) {
        w.flag(x.b_extended_capability).bits(15, x.i_profile_and_level);
        w.u32(x.i_horizontal_size).u32(x.i_vertical_size).u32(x.i_max_bit_rate).u32(x.i_max_buffer_size);
        w.u16(x.i_den_frame_rate).u16(x.i_num_frame_rate);
        if (x.b_extended_capability)
            w.flag(x.b_stripe).flag(x.b_block).flag(x.b_mdm).ones(5);
        else
            w.u8(x.i_color_specification);
        w.flag(x.b_still_mode).flag(x.b_interlaced_video).ones(6);
        if (x.b_extended_capability) {
            w.u8(x.i_colour_primaries).u8(x.i_transfer_characteristics).u8(x.i_matrix_coefficients);
            w.flag(x.b_video_full_range).ones(7);
            if (x.b_stripe) w.u8(x.i_strp_max_idx).u16(x.i_strp_height);
            if (x.b_block) {
                w.u32(x.i_full_horizontal_size).u32(x.i_full_vertical_size).u16(x.i_blk_width).u16(x.i_blk_height);
                w.u8(x.i_max_blk_idx_h).u8(x.i_max_blk_idx_v).u8(x.i_blk_idx_h).u8(x.i_blk_idx_v);
            }
            if (x.b_mdm) {
                for (uint16_t v : {x.i_x_c0, x.i_y_c0, x.i_x_c1, x.i_y_c1, x.i_x_c2, x.i_y_c2, x.i_x_wp, x.i_y_wp}) w.u16(v);
                w.u32(x.i_l_max).u32(x.i_l_min).u16(x.i_max_cll).u16(x.i_max_fall);
            }
        }
        w.bytes(x.i_private_data, x.i_private_data_length);
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(J2KVideo, J2kVideo)
