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

// n bytes into an array: false, with nothing read, when they are not all
// there or do not fit.
template <size_t N>
bool take(Reader& r, uint8_t (&a)[N], size_t n) {
    // The order matters: room in the array is tested first and the copy comes last, so a length
    // taken from the wire cannot write beyond the array.
    return n <= N && r.has(n) && r.copy(a, n);
}

// A target region: of target_region_descriptor and service_prominence_descriptor.
void read_region(Reader& r, tabrix_target_region_t& g) {
    // The codes beyond the depth are not touched; they read 0 after decoding because the records
    // of both callers are zero-filled. Nothing is checked here, so the caller has to test ok() on
    // the reader it passed.
    r.skip_bits(5);
    g.b_country_code_flag = r.flag();
    g.i_region_depth = uint8_t(r.bits(2));
    if (g.b_country_code_flag) r.copy(g.i_country_code, 3);
    if (g.i_region_depth >= 1) g.i_primary_region_code = r.u8();
    if (g.i_region_depth >= 2) g.i_secondary_region_code = r.u8();
    // The tertiary code is two bytes where the other two are one each, so depth 3 carries 1 + 1 +
    // 2 = 4 bytes of codes.
    if (g.i_region_depth == 3) g.i_tertiary_region_code = r.u16();
}
// Has to count what write_region() puts out. Depth 0 without a country code is 1 byte; depth 3
// with one is 1 + 3 + 1 + 1 + 2 = 8.
size_t region_size(const tabrix_target_region_t& g) {
    // The depth has two bits on the wire. Masking it here and in write_region() keeps the counted
    // size and the written bytes equal when a caller sets more: 5 counts as depth 1 in both.
    const unsigned depth = g.i_region_depth & 3u;
    return 1u + (g.b_country_code_flag ? 3u : 0u) + (depth >= 1) + (depth >= 2) + (depth == 3 ? 2u : 0u);
}
// The codes follow the masked depth and not the codes' own values, so a code set in the record
// beyond its depth is left out.
void write_region(Writer& w, const tabrix_target_region_t& g) {
    const unsigned depth = g.i_region_depth & 3u;
    w.ones(5).flag(g.b_country_code_flag != 0).bits(2, depth);
    if (g.b_country_code_flag) w.bytes(g.i_country_code, 3);
    if (depth >= 1) w.u8(g.i_primary_region_code);
    if (depth >= 2) w.u8(g.i_secondary_region_code);
    if (depth == 3) w.u16(g.i_tertiary_region_code);
}

// Cells hold no frequencies or subcells themselves: each has a first index and a count into
// frequency[] and subcell[], which all cells of the record share and parse() fills in wire order.
// As these are indexes and not pointers, they hold in a flat copy of the record too.
struct T2DeliverySystem {
    using record_t = tabrix_t2_delivery_system_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x04;

    // The short form is the PLP id and the system id, 3 bytes. The long form adds two bytes of
    // modes and flags, so it starts at 5; a length of 4 would end between those two and is
    // refused.
    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) == 3 || selector_length(d) >= 5; }
    static bool parse(Reader& r, record_t& x) {
        x.i_plp_id = r.u8();
        x.i_t2_system_id = r.u16();
        // This record does not start zero-filled and the short form returns early, so the counts,
        // modes and flags are set here. Without that a caller would read leftover memory.
        x.i_number_of_cells = x.i_number_of_frequencies = x.i_number_of_subcells = 0;
        // No bit on the wire tells the two forms apart; it is the presence of bytes after the
        // first three that does.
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
            // A cell more than the array holds refuses the whole descriptor instead of cutting the
            // list. The test has to come before the index is used and raised.
            if (x.i_number_of_cells == std::size(x.cell)) return false;
            tabrix_t2_cell_t& c = x.cell[x.i_number_of_cells++];
            c.i_cell_id = r.u16();
            c.i_first_frequency = x.i_number_of_frequencies;
            // With b_tfs_flag clear a cell has one frequency and no length byte in front of it.
            // With the flag set, a length in bytes comes first, 4 for each frequency: 12 means 3,
            // and 0 means none.
            size_t n = 1;
            if (x.b_tfs_flag) {
                const uint8_t loop = r.u8();
                if (loop % 4) return false;
                n = loop / 4u;
            }
            // The room is tested against the running total because the earlier cells have already
            // used part of frequency[]. Both tests come before the loop stores anything.
            if (!r.has(4 * n) || x.i_number_of_frequencies + n > std::size(x.frequency)) return false;
            for (size_t i = 0; i < n; ++i) x.frequency[x.i_number_of_frequencies++] = r.u32();
            c.i_number_of_frequencies = uint8_t(n);
            const uint8_t loop = r.u8();
            // A subcell is 1 + 4 = 5 bytes, so the loop length has to be a multiple of 5: 15 gives
            // 3 subcells, 12 is refused. As with the frequencies, the room left is what the
            // earlier cells did not take.
            if (!r.ok() || loop % 5 || !r.has(loop) || x.i_number_of_subcells + loop / 5u > std::size(x.subcell))
                return false;
            // The index is taken before the loop below raises the total, so it points at this
            // cell's first subcell.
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
    // Nothing is lowered in this codec. A record whose counts or indexes do not fit is refused,
    // since write() follows the indexes without testing them.
    static size_t length(record_t& x) {
        if (!x.b_extended) return 3;
        if (x.i_number_of_cells > std::size(x.cell)) return codec::refused;
        size_t n = 5;
        for (unsigned i = 0; i < x.i_number_of_cells; ++i) {
            const tabrix_t2_cell_t& c = x.cell[i];
            // Both loop lengths are single bytes: 63 frequencies make 252 and 64 would make 256,
            // while 51 subcells make 255. With b_tfs_flag clear no length is sent, so a reader
            // expects exactly one frequency and any other count is refused.
            if (c.i_first_frequency + c.i_number_of_frequencies > std::size(x.frequency) ||
                c.i_first_subcell + c.i_number_of_subcells > std::size(x.subcell) ||
                (!x.b_tfs_flag && c.i_number_of_frequencies != 1) || c.i_number_of_frequencies > 63 ||
                c.i_number_of_subcells > 51)
                return codec::refused;
            // The cell id is 2 bytes and the subcell loop length 1. A cell with one frequency, no
            // b_tfs_flag and no subcells takes 2 + 4 + 1 = 7; with the flag set it takes 8.
            n += 2 + (x.b_tfs_flag ? 1 : 0) + 4u * c.i_number_of_frequencies + 1 + 5u * c.i_number_of_subcells;
        }
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_plp_id).u16(x.i_t2_system_id);
        // The form depends on b_extended alone, as in length(), so cells left in a record without
        // it are not sent.
        if (!x.b_extended) return;
        w.bits(2, x.i_siso_miso).bits(4, x.i_bandwidth).ones(2).bits(3, x.i_guard_interval);
        w.bits(3, x.i_transmission_mode).flag(x.b_other_frequency_flag != 0).flag(x.b_tfs_flag != 0);
        for (unsigned i = 0; i < x.i_number_of_cells; ++i) {
            const tabrix_t2_cell_t& c = x.cell[i];
            w.u16(c.i_cell_id);
            // Both loop lengths count bytes and not entries, hence the factor 4 here and 5 below.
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

// The language code is optional, and what follows it up to the end of the payload is private data
// without a length of its own.
struct SupplementaryAudio {
    using record_t = tabrix_supplementary_audio_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x06;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) {
        // accept() sees the whole descriptor, so p_data[0] is the extension tag and p_data[1] the
        // first selector byte, whose lowest bit is the language flag. With the flag set three code
        // bytes must follow, 1 + 3 = 4. The length test on the left has to stay first, as it
        // covers the payload read.
        return selector_length(d) >= 1 && (!(d.p_data[1] & 0x01) || selector_length(d) >= 4);
    }
    static bool parse(Reader& r, record_t& x) {
        x.i_mix_type = uint8_t(r.bits(1));
        x.i_editorial_classification = uint8_t(r.bits(5));
        r.skip_bits(1);
        x.b_language_code_present = r.flag();
        if (x.b_language_code_present) r.copy(x.i_iso_639_language_code, 3);
        // Has to come after the optional code, since it takes all the bytes that are left.
        codec::read_rest(r, x.i_private_data_length, x.i_private_data);
        return r.ok();
    }
    static size_t length(record_t& x) {
        // A payload of 255 less the extension tag leaves 254. The flag byte takes one, which
        // leaves 253, and a language code takes three more, which leaves 250.
        const uint8_t fits = x.b_language_code_present ? 250 : 253;
        return 1 + (x.b_language_code_present ? 3 : 0) + codec::lower(x.i_private_data_length, fits);
    }
    // Relies on length() having lowered the private data count in the same record just before.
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

    // One byte of message id and three of language code; the text may be empty.
    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 4; }
    static bool parse(Reader& r, record_t& x) {
        x.i_message_id = r.u8();
        r.copy(x.i_iso_639_language_code, 3);
        codec::read_rest(r, x.i_text_length, x.i_text);
        return r.ok();
    }
    // 254 selector bytes less the 4 fixed ones leave 250 for the text. A longer count is lowered
    // in the caller's record, so the text is cut and not refused.
    static size_t length(record_t& x) { return 4u + codec::lower(x.i_text_length, 250); }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_message_id).bytes(x.i_iso_639_language_code, 3).bytes(x.i_text, x.i_text_length);
    }
};

struct ServiceRelocated {
    using record_t = tabrix_service_relocated_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x0b;

    // Three 16-bit ids and nothing else. The exact length is why parse() returns true without
    // asking the reader.
    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) == 6; }
    static bool parse(Reader& r, record_t& x) {
        x.i_old_original_network_id = r.u16();
        x.i_old_transport_stream_id = r.u16();
        x.i_old_service_id = r.u16();
        return true;
    }
    static size_t length(record_t&) { return 6; }
    // The order of the ids is the layout; they are all 16 bits wide, so swapping two would not
    // show in the length.
    static void write(Writer& w, const record_t& x) {
        w.u16(x.i_old_original_network_id).u16(x.i_old_transport_stream_id).u16(x.i_old_service_id);
    }
};

struct C2DeliverySystem {
    using record_t = tabrix_c2_delivery_system_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x0d;

    // 1 + 1 + 4 bytes, then one byte split into 2 + 3 + 3 bits, make 7. C2BundleDeliverySystem
    // repeats these fields in its entries.
    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) == 7; }
    static bool parse(Reader& r, record_t& x) {
        x.i_plp_id = r.u8();
        x.i_data_slice_id = r.u8();
        x.i_c2_system_tuning_frequency = r.u32();
        // The three fields fill one byte from the top bit down, so they have to be read in this
        // order: 0x4a is 01 001 010, which gives 1, 1 and 2.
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

    // The three fixed bytes are required; anything after them is kept as reserved bytes.
    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 3; }
    static bool parse(Reader& r, record_t& x) {
        // In each of the fixed bytes the value sits in the low bits behind reserved ones: 5 + 3, 5
        // + 3, then 7 + 1.
        r.skip_bits(5);
        x.i_t2mi_stream_id = uint8_t(r.bits(3));
        r.skip_bits(5);
        // Stored as it is on the wire, one less than the number of streams: 0 stands for one
        // stream and 7 for eight.
        x.i_num_t2mi_streams_minus_one = uint8_t(r.bits(3));
        r.skip_bits(7);
        x.b_pcr_iscr_common_clock_flag = r.flag();
        codec::read_rest(r, x.i_reserved_length, x.i_reserved);
        return r.ok();
    }
    // 254 selector bytes less the 3 fixed ones leave 251 for the reserved bytes.
    static size_t length(record_t& x) { return 3u + codec::lower(x.i_reserved_length, 251); }
    // Reserved bits go out as ones whatever was decoded, while the trailing reserved bytes are
    // sent back as they were kept.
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

    // The config id alone is enough; the additional info may be empty.
    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 1; }
    static bool parse(Reader& r, record_t& x) {
        x.i_config_id = r.u8();
        codec::read_rest(r, x.i_additional_info_length, x.i_additional_info);
        return r.ok();
    }
    // 254 selector bytes less the config id leave 253.
    static size_t length(record_t& x) { return 1u + codec::lower(x.i_additional_info_length, 253); }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_config_id).bytes(x.i_additional_info, x.i_additional_info_length);
    }
};

// DTS-HD audio stream descriptor (EN 300 468 Annex G). The asset loop of a
// substream_info runs num_assets times, as the syntax table writes it (not
// num_assets + 1): each substream_info sits behind its substream_length, and
// one whose length is not what its fields take is refused, so that a
// descriptor read the other way cannot pass for a decoded one.
struct DtsHd {
    using record_t = tabrix_dts_hd_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x0e;
    static constexpr bool zero_filled = true;
    // Taken from the record's array, so that the loop over the flag bits in parse() follows its
    // size.
    static constexpr unsigned substreams = std::size(record_t{}.substream);

    // The size of a substream_info without its length byte. length() adds it up and write() sends
    // it as that length byte, so it has to match the fields that write() puts out.
    static size_t info_size(const tabrix_dts_hd_substream_t& s) {
        // The fixed part is 3 + 5 + 1 + 4 + 1 + 2 = 16 bits.
        size_t n = 2;
        // An asset is 5 + 1 + 1 + 1 + 1 + 13 + 2 = 24 bits, so 3 bytes, plus its optional fields.
        // One asset with both a component type and a language code makes the substream 2 + 3 + 1 +
        // 3 = 9 bytes.
        for (unsigned i = 0; i < s.i_num_assets && i < std::size(s.asset); ++i)
            n += 3u + (s.asset[i].b_component_type_flag ? 1 : 0) + (s.asset[i].b_language_code_flag ? 3 : 0);
        return n;
    }
    // Expects a reader that covers just this substream's bytes, because the test at the end asks
    // whether that reader is used up.
    static bool read_info(Reader& r, tabrix_dts_hd_substream_t& s) {
        s.i_num_assets = uint8_t(r.bits(3));
        s.i_channel_count = uint8_t(r.bits(5));
        s.b_lfe_flag = r.flag();
        s.i_sampling_frequency = uint8_t(r.bits(4));
        s.b_sample_resolution = r.flag();
        r.skip_bits(2);
        // The count comes from three bits, so it is 7 at most, and asset[] has to keep room for
        // that many.
        for (unsigned i = 0; i < s.i_num_assets; ++i) {
            tabrix_dts_hd_asset_t& a = s.asset[i];
            a.i_asset_construction = uint8_t(r.bits(5));
            a.b_vbr_flag = r.flag();
            a.b_post_encode_br_scaling_flag = r.flag();
            a.b_component_type_flag = r.flag();
            a.b_language_code_flag = r.flag();
            a.i_bit_rate = uint16_t(r.bits(13));
            r.skip_bits(2);
            // Both optional fields come after the asset's 24 fixed bits, at a byte boundary, in
            // the order of their flags.
            if (a.b_component_type_flag) a.i_component_type = r.u8();
            if (a.b_language_code_flag) r.copy(a.i_iso_639_language_code, 3);
        }
        // This makes the length byte binding: a substream announced as 6 bytes whose fields take 5
        // is refused, and so is one announced as 4.
        return r.ok() && r.empty();
    }
    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 1; }
    static bool parse(Reader& r, record_t& x) {
        const auto flags = uint8_t(r.u8());
        for (unsigned k = 0; k < substreams; ++k) {
            tabrix_dts_hd_substream_t& s = x.substream[k];
            // The first substream has the top bit: k = 0 looks at 0x80 and k = 1 at 0x40.
            s.b_present = (flags >> (7 - k)) & 1;
            // An absent substream has neither a length byte nor fields, so nothing may be read for
            // it.
            if (!s.b_present) continue;
            const uint8_t n = r.u8();
            if (!r.ok() || !r.has(n)) return false;
            // The reader of its own keeps a substream whose asset count is too high from reading
            // on into the next one.
            Reader info = r.sub(n);
            if (!read_info(info, s)) return false;
        }
        codec::read_rest(r, x.i_additional_info_length, x.i_additional_info);
        return r.ok();
    }
    // Lowering each field bounds it by its array, but the sum can still be more than a payload
    // holds; generate() refuses it then.
    static size_t length(record_t& x) {
        size_t n = 1;
        for (tabrix_dts_hd_substream_t& s : x.substream) {
            if (!s.b_present) continue;
            // Has to come before info_size(), so that the size counted here, the length byte and
            // the asset loop in write() go by the same count.
            codec::lower(s.i_num_assets, std::size(s.asset));
            n += 1 + info_size(s);
        }
        return n + codec::lower(x.i_additional_info_length, std::size(x.i_additional_info));
    }
    static void write(Writer& w, const record_t& x) {
        for (const tabrix_dts_hd_substream_t& s : x.substream) w.flag(s.b_present);
        // These three ones complete the flag byte, which takes five substream flags before them. A
        // change in the size of substream[] would need another number here.
        w.ones(3);
        for (const tabrix_dts_hd_substream_t& s : x.substream) {
            if (!s.b_present) continue;
            // The count in the record was already lowered by length(), so this gives the same size
            // that was announced there.
            w.u8(info_size(s));
            w.bits(3, s.i_num_assets).bits(5, s.i_channel_count).flag(s.b_lfe_flag).bits(4, s.i_sampling_frequency);
            w.flag(s.b_sample_resolution).ones(2);
            // Has no bound of its own and relies on the count lowered in length().
            for (unsigned i = 0; i < s.i_num_assets; ++i) {
                const tabrix_dts_hd_asset_t& a = s.asset[i];
                w.bits(5, a.i_asset_construction).flag(a.b_vbr_flag).flag(a.b_post_encode_br_scaling_flag);
                w.flag(a.b_component_type_flag).flag(a.b_language_code_flag).bits(13, a.i_bit_rate).ones(2);
                if (a.b_component_type_flag) w.u8(a.i_component_type);
                if (a.b_language_code_flag) w.bytes(a.i_iso_639_language_code, 3);
            }
        }
        w.bytes(x.i_additional_info, x.i_additional_info_length);
    }
};

struct CiAncillaryData {
    using record_t = tabrix_ci_ancillary_data_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x14;
    static constexpr bool zero_filled = true;

    // This tests the whole payload, extension tag included, so a descriptor with no ancillary
    // bytes passes and decodes to a length of 0.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1; }
    static bool parse(Reader& r, record_t& x) {
        codec::read_rest(r, x.i_ancillary_data_length, x.i_ancillary_data);
        return r.ok();
    }
    // The extension tag takes one of the 255 payload bytes and no other field is sent, which
    // leaves 254.
    static size_t length(record_t& x) { return codec::lower(x.i_ancillary_data_length, 254); }
    static void write(Writer& w, const record_t& x) { w.bytes(x.i_ancillary_data, x.i_ancillary_data_length); }
};

// The number of regions is not on the wire. Each region tells its own size by its first byte, and
// the list runs to the end of the payload.
struct TargetRegion {
    using record_t = tabrix_target_region_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x09;
    static constexpr bool zero_filled = true;

    // Only the country code is required; without more bytes the list of regions is empty.
    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 3; }
    static bool parse(Reader& r, record_t& x) {
        r.copy(x.i_country_code, 3);
        while (!r.empty()) {
            // Bytes left over with the array full refuse the descriptor, so a decoded record has
            // the whole list.
            if (x.i_number_of_regions == std::size(x.region)) return false;
            read_region(r, x.region[x.i_number_of_regions++]);
        }
        // A last region cut short is found here, since read_region() reports nothing.
        return r.ok();
    }
    static size_t length(record_t& x) {
        size_t n = 3;
        // The first call lowers the count in the caller's record; on the later turns it already
        // fits and is returned as it is.
        for (unsigned i = 0; i < codec::lower(x.i_number_of_regions, std::size(x.region)); ++i)
            n += region_size(x.region[i]);
        return n;
    }
    // The loop goes by the count that length() lowered, so both see the same regions.
    static void write(Writer& w, const record_t& x) {
        w.bytes(x.i_country_code, 3);
        for (unsigned i = 0; i < x.i_number_of_regions; ++i) write_region(w, x.region[i]);
    }
};

struct TargetRegionName {
    using record_t = tabrix_target_region_name_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x0a;
    static constexpr bool zero_filled = true;

    // The country code and the language code, 3 bytes each; the list of names may be empty.
    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 6; }
    static bool parse(Reader& r, record_t& x) {
        r.copy(x.i_country_code, 3);
        r.copy(x.i_iso_639_language_code, 3);
        while (!r.empty()) {
            if (x.i_number_of_regions == std::size(x.region)) return false;
            tabrix_target_region_name_t& g = x.region[x.i_number_of_regions++];
            g.i_region_depth = uint8_t(r.bits(2));
            g.i_region_name_length = uint8_t(r.bits(6));
            // The name length is six bits, so up to 63, and it is tested against both the array
            // and the bytes left before the codes behind the name are read.
            if (!take(r, g.i_region_name, g.i_region_name_length)) return false;
            // Read whatever the depth is. This differs from read_region(), where depth 0 has no
            // primary code.
            g.i_primary_region_code = r.u8();
            if (g.i_region_depth >= 2) g.i_secondary_region_code = r.u8();
            if (g.i_region_depth == 3) g.i_tertiary_region_code = r.u16();
        }
        return r.ok();
    }
    static size_t length(record_t& x) {
        size_t n = 6;
        for (unsigned i = 0; i < codec::lower(x.i_number_of_regions, std::size(x.region)); ++i) {
            // Not const, because the name length is lowered in the caller's record a few lines on.
            tabrix_target_region_name_t& g = x.region[i];
            const unsigned depth = g.i_region_depth & 3u;
            // The 2 is the byte shared by depth and name length plus the primary code. A name of 4
            // bytes at depth 3 takes 2 + 4 + 1 + 2 = 9. The limit of 63 is what six bits can
            // announce.
            n += 2u + codec::lower(g.i_region_name_length, 63) + (depth >= 2) + (depth == 3 ? 2u : 0u);
        }
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        w.bytes(x.i_country_code, 3).bytes(x.i_iso_639_language_code, 3);
        for (unsigned i = 0; i < x.i_number_of_regions; ++i) {
            const tabrix_target_region_name_t& g = x.region[i];
            const unsigned depth = g.i_region_depth & 3u;
            // The name goes between its length and the region codes, and the masked depth is the
            // one length() counted with.
            w.bits(2, depth).bits(6, g.i_region_name_length).bytes(g.i_region_name, g.i_region_name_length);
            w.u8(g.i_primary_region_code);
            if (depth >= 2) w.u8(g.i_secondary_region_code);
            if (depth == 3) w.u16(g.i_tertiary_region_code);
        }
    }
};

// The changes of all cells lie one after the other in change[], and each cell keeps its first
// index and its count. On the wire each cell has its own loop with a length in bytes.
struct NetworkChangeNotify {
    using record_t = tabrix_network_change_notify_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x07;
    static constexpr bool zero_filled = true;

    // The fixed fields take 1 + 1 + 5 + 3 + 1 + 1 = 12 bytes; the two ids behind
    // b_invariant_ts_present add 4.
    static size_t change_size(const tabrix_network_change_t& c) { return c.b_invariant_ts_present ? 16 : 12; }

    // A descriptor with the extension tag alone passes and decodes to no cells.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1; }
    static bool parse(Reader& r, record_t& x) {
        while (!r.empty()) {
            if (x.i_number_of_cells == std::size(x.cell)) return false;
            tabrix_network_change_cell_t& cell = x.cell[x.i_number_of_cells++];
            cell.i_cell_id = r.u16();
            // The loop gets a reader of its own, so a change that does not fit its cell's loop is
            // refused instead of taking bytes from the next cell. The test after it refuses a loop
            // that runs past the payload.
            Reader loop = r.sub(r.u8());
            if (!r.ok()) return false;
            // Set before the changes are read, so it is their first index; a cell with an empty
            // loop gets one too, with a count of 0.
            cell.i_first_change = x.i_number_of_changes;
            while (!loop.empty()) {
                // The array is shared, so many cells with few changes can fill it as well as one
                // cell with many.
                if (x.i_number_of_changes == std::size(x.change)) return false;
                tabrix_network_change_t& c = x.change[x.i_number_of_changes++];
                c.i_network_change_id = loop.u8();
                c.i_network_change_version = loop.u8();
                c.i_start_time_of_change = loop.u40();
                c.i_change_duration = loop.u24();
                c.i_receiver_category = uint8_t(loop.bits(3));
                c.b_invariant_ts_present = loop.flag();
                c.i_change_type = uint8_t(loop.bits(4));
                c.i_message_id = loop.u8();
                if (c.b_invariant_ts_present) {
                    c.i_invariant_ts_tsid = loop.u16();
                    c.i_invariant_ts_onid = loop.u16();
                }
                // Tested for each change, before it is counted in the cell.
                if (!loop.ok()) return false;
                ++cell.i_number_of_changes;
            }
        }
        return r.ok();
    }
    static size_t length(record_t& x) {
        // Refused and not lowered, like the other counts and indexes of this record that do not
        // fit.
        if (x.i_number_of_cells > std::size(x.cell)) return codec::refused;
        size_t n = 0;
        for (unsigned i = 0; i < x.i_number_of_cells; ++i) {
            const tabrix_network_change_cell_t& cell = x.cell[i];
            // Has to come before the sum below, which reads change[] through these indexes.
            if (cell.i_first_change + cell.i_number_of_changes > std::size(x.change)) return codec::refused;
            size_t loop = 0;
            for (unsigned k = 0; k < cell.i_number_of_changes; ++k) loop += change_size(x.change[cell.i_first_change + k]);
            // The loop length is one byte: 21 changes of 12 bytes make 252 and pass, 22 make 264
            // and are refused.
            if (loop > 255) return codec::refused;
            // The 3 is the cell id and the loop length byte.
            n += 3 + loop;
        }
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_number_of_cells; ++i) {
            const tabrix_network_change_cell_t& cell = x.cell[i];
            // The loop length goes out before the changes, so their sizes are added up first.
            // length() has already shown that the sum fits a byte and that the indexes stay inside
            // the array.
            size_t loop = 0;
            for (unsigned k = 0; k < cell.i_number_of_changes; ++k) loop += change_size(x.change[cell.i_first_change + k]);
            w.u16(cell.i_cell_id).u8(loop);
            for (unsigned k = 0; k < cell.i_number_of_changes; ++k) {
                const tabrix_network_change_t& c = x.change[cell.i_first_change + k];
                w.u8(c.i_network_change_id).u8(c.i_network_change_version).u40(c.i_start_time_of_change);
                w.u24(c.i_change_duration).bits(3, c.i_receiver_category).flag(c.b_invariant_ts_present != 0);
                w.bits(4, c.i_change_type).u8(c.i_message_id);
                if (c.b_invariant_ts_present) w.u16(c.i_invariant_ts_tsid).u16(c.i_invariant_ts_onid);
            }
        }
    }
};

// Descriptor number 0 describes the icon with its transport mode, position and type; those with
// another number go straight from the icon id to the data.
struct ImageIcon {
    using record_t = tabrix_image_icon_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x00;
    static constexpr bool zero_filled = true;

    // Whether the record's descriptor carries data[] (with its length byte).
    static bool has_data(const record_t& x) {
        // The masks are the widths of the fields on the wire, so a caller's descriptor number 16
        // counts as 0 here and in the tests of length() and write(). For number 0 the data is
        // there in transport modes 0 and 1.
        return (x.i_descriptor_number & 15u) != 0 || (x.i_icon_transport_mode & 3u) <= 1;
    }

    // Two bytes of numbers and icon id, and at least one byte of what follows in either form.
    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 3; }
    static bool parse(Reader& r, record_t& x) {
        x.i_descriptor_number = uint8_t(r.bits(4));
        x.i_last_descriptor_number = uint8_t(r.bits(4));
        r.skip_bits(5);
        x.i_icon_id = uint8_t(r.bits(3));
        if (x.i_descriptor_number == 0) {
            x.i_icon_transport_mode = uint8_t(r.bits(2));
            x.b_position_flag = r.flag();
            // The mode and the flag leave 5 bits of their byte. With a position these are the
            // coordinate system and 2 reserved bits, and the two 12-bit origins add 3 bytes;
            // without one they are all reserved.
            if (x.b_position_flag) {
                x.i_coordinate_system = uint8_t(r.bits(3));
                r.skip_bits(2);
                x.i_icon_horizontal_origin = uint16_t(r.bits(12));
                x.i_icon_vertical_origin = uint16_t(r.bits(12));
            } else {
                r.skip_bits(5);
            }
            x.i_icon_type_length = r.u8();
            if (!take(r, x.i_icon_type, x.i_icon_type_length)) return false;
        }
        // Has to come after the transport mode is read. With another descriptor number the mode is
        // still 0, but then the number alone decides.
        if (has_data(x)) {
            x.i_data_length = r.u8();
            if (!take(r, x.i_data, x.i_data_length)) return false;
        }
        // Bytes left behind the last field refuse the descriptor, just as missing ones do.
        return r.ok() && r.empty();
    }
    static size_t length(record_t& x) {
        size_t n = 2;
        // One byte for mode and flag, 3 for the origins if there is a position, one for the type's
        // length. With a position and the type image/png that is 1 + 3 + 1 + 9 = 14, on top of the
        // first 2.
        if ((x.i_descriptor_number & 15u) == 0)
            n += 1 + (x.b_position_flag ? 3 : 0) + 1 + codec::lower(x.i_icon_type_length, std::size(x.i_icon_type));
        // In transport modes 2 and 3 of number 0 the data count is neither sent nor lowered.
        if (has_data(x)) n += 1 + codec::lower(x.i_data_length, std::size(x.i_data));
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        w.bits(4, x.i_descriptor_number).bits(4, x.i_last_descriptor_number).ones(5).bits(3, x.i_icon_id);
        if ((x.i_descriptor_number & 15u) == 0) {
            w.bits(2, x.i_icon_transport_mode).flag(x.b_position_flag != 0);
            // Both branches complete the byte begun by the mode and the flag, so the type's length
            // starts at a byte boundary either way.
            if (x.b_position_flag)
                w.bits(3, x.i_coordinate_system).ones(2).bits(12, x.i_icon_horizontal_origin).bits(12, x.i_icon_vertical_origin);
            else
                w.ones(5);
            w.u8(x.i_icon_type_length).bytes(x.i_icon_type, x.i_icon_type_length);
        }
        if (has_data(x)) w.u8(x.i_data_length).bytes(x.i_data, x.i_data_length);
    }
};

// A list of modulations that runs to the end of the payload, each with one of two layouts and,
// behind its flag, an interleaver in one of two sizes.
struct ShDeliverySystem {
    using record_t = tabrix_sh_delivery_system_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x05;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 1; }
    static bool parse(Reader& r, record_t& x) {
        x.i_diversity_mode = uint8_t(r.bits(4));
        r.skip_bits(4);
        while (!r.empty()) {
            // One modulation more than the array holds refuses the descriptor.
            if (x.i_number_of_modulations == std::size(x.modulation)) return false;
            tabrix_sh_modulation_t& m = x.modulation[x.i_number_of_modulations++];
            m.i_modulation_type = uint8_t(r.bits(1));
            m.b_interleaver_presence = r.flag();
            m.i_interleaver_type = uint8_t(r.bits(1));
            r.skip_bits(5);
            // Both layouts fill 16 bits, 2 + 2 + 2 + 4 + 5 + 1 here and 3 + 1 + 3 + 4 + 2 + 2 + 1
            // in the other, which is why size() does not ask for the modulation type. Fields of
            // the layout not taken stay 0.
            if (m.i_modulation_type == 0) {
                m.i_polarization = uint8_t(r.bits(2));
                m.i_roll_off = uint8_t(r.bits(2));
                m.i_modulation_mode = uint8_t(r.bits(2));
                m.i_code_rate = uint8_t(r.bits(4));
                m.i_symbol_rate = uint8_t(r.bits(5));
                r.skip_bits(1);
            } else {
                m.i_bandwidth = uint8_t(r.bits(3));
                m.i_priority = uint8_t(r.bits(1));
                m.i_constellation_and_hierarchy = uint8_t(r.bits(3));
                m.i_code_rate = uint8_t(r.bits(4));
                m.i_guard_interval = uint8_t(r.bits(2));
                m.i_transmission_mode = uint8_t(r.bits(2));
                m.b_common_frequency = r.flag();
            }
            if (m.b_interleaver_presence) {
                m.i_common_multiplier = uint8_t(r.bits(6));
                // Type 0 takes 6 + 6 + 6 + 8 + 6 = 32 bits with the multiplier. Type 1 has the
                // multiplier alone, and 2 reserved bits complete its byte.
                if (m.i_interleaver_type == 0) {
                    m.i_nof_late_taps = uint8_t(r.bits(6));
                    m.i_nof_slices = uint8_t(r.bits(6));
                    m.i_slice_distance = uint8_t(r.bits(8));
                    m.i_non_late_increments = uint8_t(r.bits(6));
                } else {
                    r.skip_bits(2);
                }
            }
        }
        return r.ok();
    }
    static size_t size(const tabrix_sh_modulation_t& m) {
        // One byte of type bits and two of modulation make 3. An interleaver of type 0 brings that
        // to 7 and one of type 1 to 4.
        return 3u + (m.b_interleaver_presence ? ((m.i_interleaver_type & 1u) ? 1u : 4u) : 0u);
    }
    // The leading 1 is the diversity mode's byte, which goes out even when the list is empty.
    static size_t length(record_t& x) {
        size_t n = 1;
        for (unsigned i = 0; i < codec::lower(x.i_number_of_modulations, std::size(x.modulation)); ++i)
            n += size(x.modulation[i]);
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        w.bits(4, x.i_diversity_mode).ones(4);
        for (unsigned i = 0; i < x.i_number_of_modulations; ++i) {
            const tabrix_sh_modulation_t& m = x.modulation[i];
            // Both are cut to their one bit first, so that the bit sent and the layout chosen by
            // it agree: a caller's 2 goes out as type 0 with the fields of type 0.
            const unsigned type = m.i_modulation_type & 1u, interleaver = m.i_interleaver_type & 1u;
            w.bits(1, type).flag(m.b_interleaver_presence != 0).bits(1, interleaver).ones(5);
            if (type == 0)
                w.bits(2, m.i_polarization).bits(2, m.i_roll_off).bits(2, m.i_modulation_mode).bits(4, m.i_code_rate)
                    .bits(5, m.i_symbol_rate).ones(1);
            else
                w.bits(3, m.i_bandwidth).bits(1, m.i_priority).bits(3, m.i_constellation_and_hierarchy)
                    .bits(4, m.i_code_rate).bits(2, m.i_guard_interval).bits(2, m.i_transmission_mode)
                    .flag(m.b_common_frequency != 0);
            // Without an interleaver the modulation ends here after 3 bytes, as size() counts it.
            if (!m.b_interleaver_presence) continue;
            w.bits(6, m.i_common_multiplier);
            if (interleaver == 0)
                w.bits(6, m.i_nof_late_taps).bits(6, m.i_nof_slices).bits(8, m.i_slice_distance).bits(6, m.i_non_late_increments);
            else
                w.ones(2);
        }
    }
};

struct UriLinkage {
    using record_t = tabrix_uri_linkage_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x13;
    static constexpr bool zero_filled = true;

    // Types 0 and 1 carry a 16-bit polling interval and the others do not. parse(), length() and
    // write() all ask here, so the three agree on the layout.
    static bool polled(const record_t& x) { return x.i_uri_linkage_type <= 1; }

    // Covers the type and the URI's length byte. A descriptor cut inside the polling interval gets
    // past this and is refused by the last test in parse().
    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 2; }
    static bool parse(Reader& r, record_t& x) {
        x.i_uri_linkage_type = r.u8();
        x.i_uri_length = r.u8();
        // A URI longer than its array is refused here, while length() cuts one to the array when
        // generating.
        if (!take(r, x.i_uri, x.i_uri_length)) return false;
        if (polled(x)) x.i_min_polling_interval = r.u16();
        // Comes last because private data has no length on the wire and takes what is left.
        codec::read_rest(r, x.i_private_data_length, x.i_private_data);
        return r.ok();
    }
    static size_t length(record_t& x) {
        // A type 0 linkage with a URI of 20 bytes and no private data takes 2 + 20 + 2 = 24. The
        // two limits hold for each array alone; a sum too large for one payload is refused in
        // generate().
        return 2u + codec::lower(x.i_uri_length, std::size(x.i_uri)) + (polled(x) ? 2u : 0u) +
               codec::lower(x.i_private_data_length, std::size(x.i_private_data));
    }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_uri_linkage_type).u8(x.i_uri_length).bytes(x.i_uri, x.i_uri_length);
        if (polled(x)) w.u16(x.i_min_polling_interval);
        w.bytes(x.i_private_data, x.i_private_data_length);
    }
};

// The first byte holds two flags, and each one brings its own optional part: a config byte, then a
// length with the bytes it counts. What is left is additional info.
struct Ac4 {
    using record_t = tabrix_ac4_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x15;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 1; }
    static bool parse(Reader& r, record_t& x) {
        x.b_ac4_config_flag = r.flag();
        x.b_ac4_toc_flag = r.flag();
        r.skip_bits(6);
        // With the flag clear the config byte is not there at all, and its fields stay 0.
        if (x.b_ac4_config_flag) {
            x.b_ac4_dialog_enhancement_enabled = r.flag();
            x.i_ac4_channel_mode = uint8_t(r.bits(2));
            r.skip_bits(5);
        }
        if (x.b_ac4_toc_flag) {
            x.i_ac4_toc_length = r.u8();
            // The length is tested before the copy, so a toc longer than the array or the payload
            // refuses the descriptor and is not taken for additional info.
            if (!take(r, x.i_ac4_dsi, x.i_ac4_toc_length)) return false;
        }
        codec::read_rest(r, x.i_additional_info_length, x.i_additional_info);
        return r.ok();
    }
    static size_t length(record_t& x) {
        // The toc length is lowered just when it is sent; with b_ac4_toc_flag clear the caller's
        // value stays as it was.
        return 1u + (x.b_ac4_config_flag ? 1u : 0u) +
               (x.b_ac4_toc_flag ? 1u + codec::lower(x.i_ac4_toc_length, std::size(x.i_ac4_dsi)) : 0u) +
               codec::lower(x.i_additional_info_length, std::size(x.i_additional_info));
    }
    static void write(Writer& w, const record_t& x) {
        // The reserved bits of this byte and of the config byte go out as 0, where the codecs
        // above send ones.
        w.flag(x.b_ac4_config_flag != 0).flag(x.b_ac4_toc_flag != 0).bits(6, 0);
        if (x.b_ac4_config_flag) w.flag(x.b_ac4_dialog_enhancement_enabled != 0).bits(2, x.i_ac4_channel_mode).bits(5, 0);
        if (x.b_ac4_toc_flag) w.u8(x.i_ac4_toc_length).bytes(x.i_ac4_dsi, x.i_ac4_toc_length);
        w.bytes(x.i_additional_info, x.i_additional_info_length);
    }
};

struct AudioPreselection {
    using record_t = tabrix_audio_preselection_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x19;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 1; }
    static bool parse(Reader& r, record_t& x) {
        // Five bits, so 31 at most. The loop below has no test of its own, so preselection[] has
        // to keep room for 31, the number length() lowers to.
        x.i_num_preselections = uint8_t(r.bits(5));
        r.skip_bits(3);
        for (unsigned i = 0; i < x.i_num_preselections; ++i) {
            tabrix_audio_preselection_t& p = x.preselection[i];
            p.i_preselection_id = uint8_t(r.bits(5));
            p.i_audio_rendering_indication = uint8_t(r.bits(3));
            p.b_audio_description = r.flag();
            p.b_spoken_subtitles = r.flag();
            p.b_dialogue_enhancement = r.flag();
            p.b_interactivity_enabled = r.flag();
            // The eight flags come together before any optional field. The fields then follow in
            // the order of their four flags: language, label, multi-stream info, future extension.
            p.b_language_code_present = r.flag();
            p.b_text_label_present = r.flag();
            p.b_multi_stream_info_present = r.flag();
            p.b_future_extension = r.flag();
            if (p.b_language_code_present) r.copy(p.i_iso_639_language_code, 3);
            if (p.b_text_label_present) p.i_message_id = r.u8();
            if (p.b_multi_stream_info_present) {
                // Three bits give up to 7 component tags, and take() holds that against the array.
                p.i_num_aux_components = uint8_t(r.bits(3));
                r.skip_bits(5);
                if (!take(r, p.i_component_tag, p.i_num_aux_components)) return false;
            }
            // The extension's length is five bits, so 31 bytes at most, and its bytes are kept as
            // they are.
            if (p.b_future_extension) {
                r.skip_bits(3);
                p.i_future_extension_length = uint8_t(r.bits(5));
                if (!take(r, p.i_future_extension, p.i_future_extension_length)) return false;
            }
        }
        // The count is explicit here, so bytes after the last preselection mean that the two
        // disagree, and the descriptor is refused.
        return r.ok() && r.empty();
    }
    static size_t length(record_t& x) {
        size_t n = 1;
        for (unsigned i = 0; i < codec::lower(x.i_num_preselections, 31); ++i) {
            tabrix_audio_preselection_t& p = x.preselection[i];
            // The id byte and the flag byte are always there. A preselection with a language code
            // and 2 component tags takes 2 + 3 + 1 + 2 = 8.
            n += 2u + (p.b_language_code_present ? 3u : 0u) + (p.b_text_label_present ? 1u : 0u);
            // The limits 7 and 31 are what the 3-bit and 5-bit counts can announce. Each is
            // applied when its flag is set and so the field is sent.
            if (p.b_multi_stream_info_present) n += 1u + codec::lower(p.i_num_aux_components, 7);
            if (p.b_future_extension) n += 1u + codec::lower(p.i_future_extension_length, 31);
        }
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        // The count was lowered to 31 by length(), so it fits its five bits and matches the loop.
        w.bits(5, x.i_num_preselections).bits(3, 0);
        for (unsigned i = 0; i < x.i_num_preselections; ++i) {
            const tabrix_audio_preselection_t& p = x.preselection[i];
            w.bits(5, p.i_preselection_id).bits(3, p.i_audio_rendering_indication);
            w.flag(p.b_audio_description != 0).flag(p.b_spoken_subtitles != 0).flag(p.b_dialogue_enhancement != 0);
            w.flag(p.b_interactivity_enabled != 0).flag(p.b_language_code_present != 0).flag(p.b_text_label_present != 0);
            w.flag(p.b_multi_stream_info_present != 0).flag(p.b_future_extension != 0);
            if (p.b_language_code_present) w.bytes(p.i_iso_639_language_code, 3);
            if (p.b_text_label_present) w.u8(p.i_message_id);
            if (p.b_multi_stream_info_present)
                w.bits(3, p.i_num_aux_components).bits(5, 0).bytes(p.i_component_tag, p.i_num_aux_components);
            if (p.b_future_extension)
                w.bits(3, 0).bits(5, p.i_future_extension_length).bytes(p.i_future_extension, p.i_future_extension_length);
        }
    }
};

// The two optional parts sit between the profile list and the text, and what remains after the
// text is kept as reserved bytes.
struct TtmlSubtitling {
    using record_t = tabrix_ttml_subtitling_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x20;
    static constexpr bool zero_filled = true;

    // Language code 3, purpose and suitability 1, flags and profile count 1, and the text's length
    // byte 1 make 6, with both flags clear and both lists empty.
    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 6; }
    static bool parse(Reader& r, record_t& x) {
        r.copy(x.i_iso_639_language_code, 3);
        x.i_subtitle_purpose = uint8_t(r.bits(6));
        x.i_tts_suitability = uint8_t(r.bits(2));
        x.b_essential_font_usage_flag = r.flag();
        x.b_qualifier_present_flag = r.flag();
        r.skip_bits(2);
        // The flags take the upper half of this byte, and the count the lower four bits, so there
        // are 15 profiles at most.
        x.i_dvb_ttml_profile_count = uint8_t(r.bits(4));
        if (!take(r, x.i_dvb_ttml_profile, x.i_dvb_ttml_profile_count)) return false;
        // The fields do not follow the order of their flags: the font flag comes first in its
        // byte, yet the qualifier goes before the fonts.
        if (x.b_qualifier_present_flag) x.i_qualifier = r.u32();
        if (x.b_essential_font_usage_flag) {
            x.i_font_count = r.u8();
            if (!take(r, x.i_essential_font_id, x.i_font_count)) return false;
            // The top bit of each byte does not belong to the font id: 0x85 is kept as 5. write()
            // sends that bit as 0.
            for (unsigned i = 0; i < x.i_font_count; ++i) x.i_essential_font_id[i] &= 0x7f;
        }
        x.i_text_length = r.u8();
        if (!take(r, x.i_text, x.i_text_length)) return false;
        codec::read_rest(r, x.i_reserved_length, x.i_reserved);
        return r.ok();
    }
    static size_t length(record_t& x) {
        // The 5 covers everything up to the profile list and the single 1 the text's length byte.
        // With 2 profiles, a qualifier and a text of 10 bytes the sum is 5 + 2 + 4 + 1 + 10 = 22.
        return 5u + codec::lower(x.i_dvb_ttml_profile_count, 15) + (x.b_qualifier_present_flag ? 4u : 0u) +
               (x.b_essential_font_usage_flag ? 1u + codec::lower(x.i_font_count, std::size(x.i_essential_font_id)) : 0u) +
               1u + codec::lower(x.i_text_length, std::size(x.i_text)) +
               codec::lower(x.i_reserved_length, std::size(x.i_reserved));
    }
    static void write(Writer& w, const record_t& x) {
        w.bytes(x.i_iso_639_language_code, 3).bits(6, x.i_subtitle_purpose).bits(2, x.i_tts_suitability);
        w.flag(x.b_essential_font_usage_flag != 0).flag(x.b_qualifier_present_flag != 0).bits(2, 0);
        w.bits(4, x.i_dvb_ttml_profile_count).bytes(x.i_dvb_ttml_profile, x.i_dvb_ttml_profile_count);
        if (x.b_qualifier_present_flag) w.u32(x.i_qualifier);
        // Has to stay behind the qualifier, as parse() reads them. With the flag clear not even
        // the font count is sent.
        if (x.b_essential_font_usage_flag) {
            w.u8(x.i_font_count);
            for (unsigned i = 0; i < x.i_font_count; ++i) w.bits(1, 0).bits(7, x.i_essential_font_id[i]);
        }
        w.u8(x.i_text_length).bytes(x.i_text, x.i_text_length).bytes(x.i_reserved, x.i_reserved_length);
    }
};

// One master channel, then what i_s2x_mode asks for: a timeslice number in mode 2, one or two
// bonded channels in mode 3, nothing in the others. Bytes after that are kept as reserved.
struct S2xDeliverySystem {
    using record_t = tabrix_s2x_delivery_system_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x17;
    static constexpr bool zero_filled = true;

    // A channel: the master one carries multiple_input_stream_flag where a
    // bonded one has two reserved bits.
    static void read_channel(Reader& r, tabrix_s2x_channel_t& c, bool master) {
        // A channel takes 11 bytes: 4 + 2, then 8 bits of direction, polarization, flag and
        // roll-off, then 4 reserved bits with the 28 of the symbol rate. length() counts on that
        // number.
        c.i_frequency = r.u32();
        c.i_orbital_position = r.u16();
        c.i_west_east_flag = uint8_t(r.bits(1));
        c.i_polarization = uint8_t(r.bits(2));
        if (master) {
            c.b_multiple_input_stream_flag = r.flag();
            r.skip_bits(1);
        } else {
            r.skip_bits(2);
        }
        c.i_roll_off = uint8_t(r.bits(3));
        r.skip_bits(4);
        c.i_symbol_rate = uint32_t(r.bits(28));
    }
    static void write_channel(Writer& w, const tabrix_s2x_channel_t& c, bool master) {
        w.u32(c.i_frequency).u16(c.i_orbital_position).bits(1, c.i_west_east_flag).bits(2, c.i_polarization);
        // Two bits in both forms, so a master and a bonded channel have the same size.
        if (master)
            w.flag(c.b_multiple_input_stream_flag != 0).bits(1, 0);
        else
            w.bits(2, 0);
        w.bits(3, c.i_roll_off).bits(4, 0).bits(28, c.i_symbol_rate);
    }

    // Two bytes of modes and the 11 of the master channel; everything else is optional.
    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 13; }
    static bool parse(Reader& r, record_t& x) {
        x.i_receiver_profiles = uint8_t(r.bits(5));
        r.skip_bits(3);
        x.i_s2x_mode = uint8_t(r.bits(2));
        x.b_scrambling_sequence_selector = r.flag();
        r.skip_bits(3);
        x.i_ts_gs_s2x_mode = uint8_t(r.bits(2));
        // The 18-bit index is preceded by 6 reserved bits, so that it adds 3 whole bytes.
        if (x.b_scrambling_sequence_selector) {
            r.skip_bits(6);
            x.i_scrambling_sequence_index = uint32_t(r.bits(18));
        }
        read_channel(r, x.master, true);
        // The flag was just read as part of the master channel, but the byte it announces comes
        // behind that whole channel.
        if (x.master.b_multiple_input_stream_flag) x.i_input_stream_identifier = r.u8();
        if (x.i_s2x_mode == 2) {
            x.i_timeslice_number = r.u8();
        } else if (x.i_s2x_mode == 3) {
            r.skip_bits(7);
            x.i_num_channel_bonds_minus_one = uint8_t(r.bits(1));
            // The field is one less than the number of bonds, hence the <=: 0 reads one channel
            // and 1 reads two.
            for (unsigned i = 0; i <= x.i_num_channel_bonds_minus_one; ++i) read_channel(r, x.bond[i], false);
        }
        // The fields before must all have been there before the rest is taken as reserved bytes.
        if (!r.ok()) return false;
        codec::read_rest(r, x.i_reserved_length, x.i_reserved);
        return r.ok();
    }
    static size_t length(record_t& x) {
        const unsigned mode = x.i_s2x_mode & 3u;
        // With no flag set and mode 0 this is 2 + 11 = 13. Mode 3 with two bonded channels adds 1
        // + 11 * 2 = 23, which makes 36.
        return 2u + (x.b_scrambling_sequence_selector ? 3u : 0u) + 11u + (x.master.b_multiple_input_stream_flag ? 1u : 0u) +
               (mode == 2 ? 1u : 0u) + (mode == 3 ? 1u + 11u * (1u + (x.i_num_channel_bonds_minus_one & 1u)) : 0u) +
               codec::lower(x.i_reserved_length, std::size(x.i_reserved));
    }
    static void write(Writer& w, const record_t& x) {
        // Cut to the two bits that are sent, as in length(), so a caller's 6 counts as mode 2 in
        // both.
        const unsigned mode = x.i_s2x_mode & 3u;
        w.bits(5, x.i_receiver_profiles).bits(3, 0).bits(2, mode).flag(x.b_scrambling_sequence_selector != 0).bits(3, 0);
        w.bits(2, x.i_ts_gs_s2x_mode);
        if (x.b_scrambling_sequence_selector) w.bits(6, 0).bits(18, x.i_scrambling_sequence_index);
        write_channel(w, x.master, true);
        if (x.master.b_multiple_input_stream_flag) w.u8(x.i_input_stream_identifier);
        if (mode == 2) w.u8(x.i_timeslice_number);
        if (mode == 3) {
            // One bit on the wire, so the loop writes two channels at most, whatever the caller's
            // field holds.
            const unsigned bonds = x.i_num_channel_bonds_minus_one & 1u;
            w.bits(7, 0).bits(1, bonds);
            for (unsigned i = 0; i <= bonds; ++i) write_channel(w, x.bond[i], false);
        }
        w.bytes(x.i_reserved, x.i_reserved_length);
    }
};

struct C2BundleDeliverySystem {
    using record_t = tabrix_c2_bundle_delivery_system_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x16;
    static constexpr bool zero_filled = true;

    // An entry is 8 bytes: the 7 of C2DeliverySystem and one for the master flag. The length is
    // tested too, because selector_length() gives 0 for an empty payload as well, and 0 is a
    // multiple of 8. No entries at all are accepted.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1 && selector_length(d) % 8 == 0; }
    static bool parse(Reader& r, record_t& x) {
        while (!r.empty()) {
            // accept() has made sure of whole entries, so what can fail here is their number.
            if (x.i_number_of_entries == std::size(x.entry)) return false;
            tabrix_c2_bundle_entry_t& e = x.entry[x.i_number_of_entries++];
            e.i_plp_id = r.u8();
            e.i_data_slice_id = r.u8();
            e.i_c2_system_tuning_frequency = r.u32();
            e.i_c2_system_tuning_frequency_type = uint8_t(r.bits(2));
            e.i_active_ofdm_symbol_duration = uint8_t(r.bits(3));
            e.i_guard_interval = uint8_t(r.bits(3));
            e.b_master_channel = r.flag();
            r.skip_bits(7);
        }
        return r.ok();
    }
    // Each entry is 8 bytes, so 31 of them, 248 bytes, are the most that fit beside the extension
    // tag.
    static size_t length(record_t& x) { return 8u * codec::lower(x.i_number_of_entries, std::size(x.entry)); }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_number_of_entries; ++i) {
            const tabrix_c2_bundle_entry_t& e = x.entry[i];
            w.u8(e.i_plp_id).u8(e.i_data_slice_id).u32(e.i_c2_system_tuning_frequency);
            w.bits(2, e.i_c2_system_tuning_frequency_type).bits(3, e.i_active_ofdm_symbol_duration).bits(3, e.i_guard_interval);
            w.flag(e.b_master_channel != 0).bits(7, 0);
        }
    }
};

// A list of ranges, each a type and a length followed by that many bytes. Types 0 and 1 have a
// fixed layout; the bytes of the others are gathered in the record's one selector[] array.
struct VideoDepthRange {
    using record_t = tabrix_video_depth_range_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x10;
    static constexpr bool zero_filled = true;

    // Carries the sign of a 12-bit number over to 16 bits: 0xfff becomes 4095 - 4096 = -1, 0x800
    // becomes -2048, and 0x7ff stays 2047.
    static int16_t signed12(uint64_t v) { return int16_t(v & 0x800 ? int(v) - 0x1000 : int(v)); }
    // The range's length on the wire; for types 0 and 1 the layout's.
    static size_t size(const tabrix_video_depth_range_t& g) {
        // For types 0 and 1 the caller's i_selector_length is not looked at, so a leftover value
        // there does no harm.
        return g.i_range_type == 0 ? 3 : g.i_range_type == 1 ? 0 : g.i_selector_length;
    }

    // The extension tag alone is enough and gives an empty list.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 1; }
    static bool parse(Reader& r, record_t& x) {
        while (!r.empty()) {
            if (x.i_number_of_ranges == std::size(x.range)) return false;
            tabrix_video_depth_range_t& g = x.range[x.i_number_of_ranges++];
            g.i_range_type = r.u8();
            const uint8_t n = r.u8();
            if (!r.ok() || !r.has(n)) return false;
            if (g.i_range_type == 0) {
                // Two 12-bit hints are 3 bytes. A length that says otherwise is refused, since the
                // next range would be looked for in the wrong place.
                if (n != 3) return false;
                g.i_video_max_disparity_hint = signed12(r.bits(12));
                g.i_video_min_disparity_hint = signed12(r.bits(12));
            } else if (g.i_range_type == 1) {
                if (n != 0) return false;
            } else {
                // The offset is the running total before this range's bytes are added. Two
                // selectors of 4 and 6 bytes get offsets 0 and 4 and leave the total at 10.
                g.i_first_selector = x.i_selector_bytes;
                g.i_selector_length = n;
                r.copy(x.selector + x.i_selector_bytes, n);  // n fits: the bytes come from one payload
                x.i_selector_bytes = uint8_t(x.i_selector_bytes + n);
            }
        }
        return r.ok();
    }
    static size_t length(record_t& x) {
        if (x.i_number_of_ranges > std::size(x.range)) return codec::refused;
        size_t n = 0;
        for (unsigned i = 0; i < x.i_number_of_ranges; ++i) {
            const tabrix_video_depth_range_t& g = x.range[i];
            // Types 0 and 1 do not use selector[], so their index and length are not tested. For
            // the others write() copies from there without a test of its own.
            if (g.i_range_type > 1 && g.i_first_selector + g.i_selector_length > std::size(x.selector))
                return codec::refused;
            // The 2 is the type and the length byte. A range of type 0 takes 5 bytes in all and
            // one of type 1 takes 2.
            n += 2 + size(g);
        }
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_number_of_ranges; ++i) {
            const tabrix_video_depth_range_t& g = x.range[i];
            w.u8(g.i_range_type).u8(size(g));
            // A negative hint goes through uint16_t so that its low 12 bits are the ones
            // signed12() expects: -1 becomes 0xffff, whose low 12 bits are 0xfff.
            if (g.i_range_type == 0)
                w.bits(12, uint16_t(g.i_video_max_disparity_hint)).bits(12, uint16_t(g.i_video_min_disparity_hint));
            else if (g.i_range_type > 1)
                w.bytes(x.selector + g.i_first_selector, g.i_selector_length);
        }
    }
};

struct ProtectionMessage {
    using record_t = tabrix_protection_message_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x18;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) {
        // p_data[1] is the first selector byte, and its low four bits count the component tags
        // that have to fill the rest exactly: a count of 3 asks for 1 + 3 = 4 bytes. The left test
        // keeps that byte from being read when it is not there.
        return selector_length(d) >= 1 && selector_length(d) == 1u + (d.p_data[1] & 0x0fu);
    }
    static bool parse(Reader& r, record_t& x) {
        r.skip_bits(4);
        x.i_component_count = uint8_t(r.bits(4));
        // accept() has matched the count to the length, so what the copy's result adds is a last
        // check on the same bytes.
        return r.copy(x.i_component_tag, x.i_component_count);
    }
    // The count has four bits, so 15 tags are the most it can announce.
    static size_t length(record_t& x) { return 1u + codec::lower(x.i_component_count, 15); }
    static void write(Writer& w, const record_t& x) {
        w.ones(4).bits(4, x.i_component_count).bytes(x.i_component_tag, x.i_component_count);
    }
};

struct DtsUhd {
    using record_t = tabrix_dts_uhd_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x21;
    static constexpr bool zero_filled = true;

    // The two bytes of packed codes; the codec selector after them may be empty.
    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 2; }
    static bool parse(Reader& r, record_t& x) {
        x.i_decoder_profile_code = uint8_t(r.bits(6));
        x.i_frame_duration_code = uint8_t(r.bits(2));
        // The second byte is 3 + 2 + 3 bits with the reserved ones in the middle, so they have to
        // be skipped between the two fields.
        x.i_max_payload_code = uint8_t(r.bits(3));
        r.skip_bits(2);
        x.i_stream_index = uint8_t(r.bits(3));
        codec::read_rest(r, x.i_codec_selector_length, x.i_codec_selector);
        return r.ok();
    }
    // 254 selector bytes less the 2 fixed ones leave 252.
    static size_t length(record_t& x) { return 2u + codec::lower(x.i_codec_selector_length, 252); }
    static void write(Writer& w, const record_t& x) {
        w.bits(6, x.i_decoder_profile_code).bits(2, x.i_frame_duration_code).bits(3, x.i_max_payload_code).ones(2);
        w.bits(3, x.i_stream_index).bytes(x.i_codec_selector, x.i_codec_selector_length);
    }
};

// Three levels: a list behind its length byte, its entries, and in each entry an optional loop of
// regions. The regions of all entries share region[], where an entry has a first index and a
// count. Private data follows the list.
struct ServiceProminence {
    using record_t = tabrix_service_prominence_dr_t;
    static constexpr uint8_t tag = 0x7f;
    static constexpr uint8_t extension = 0x22;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return selector_length(d) >= 1; }
    static bool parse(Reader& r, record_t& x) {
        // The list gets its own reader, so its entries cannot run on into the private data that
        // follows in r.
        Reader list = r.sub(r.u8());
        if (!r.ok()) return false;
        while (!list.empty()) {
            if (x.i_number_of_sogis == std::size(x.sogi)) return false;
            tabrix_sogi_t& e = x.sogi[x.i_number_of_sogis++];
            e.b_sogi_flag = list.flag();
            e.b_target_region_flag = list.flag();
            e.b_service_flag = list.flag();
            list.skip_bits(1);
            e.i_sogi_priority = uint16_t(list.bits(12));
            // The region flag is read before the service flag, but the service id comes before the
            // regions.
            if (e.b_service_flag) e.i_service_id = list.u16();
            if (e.b_target_region_flag) {
                // A third reader for the regions of this entry, so that a region cut by the loop's
                // end is refused instead of borrowing bytes from the next entry.
                Reader loop = list.sub(list.u8());
                if (!list.ok()) return false;
                // Entries without the region flag keep 0 for both the index and the count.
                e.i_first_region = x.i_number_of_regions;
                while (!loop.empty()) {
                    if (x.i_number_of_regions == std::size(x.region)) return false;
                    read_region(loop, x.region[x.i_number_of_regions++]);
                    ++e.i_number_of_regions;
                }
                if (!loop.ok()) return false;
            }
            // Finds an entry without regions that was cut by the end of the list.
            if (!list.ok()) return false;
        }
        codec::read_rest(r, x.i_private_data_length, x.i_private_data);
        return r.ok();
    }
    // Reads region[] through the entry's indexes without testing them. length() therefore tests
    // the range first, and calls this only after that.
    static size_t regions_size(const record_t& x, const tabrix_sogi_t& e) {
        size_t n = 0;
        for (unsigned k = 0; k < e.i_number_of_regions; ++k) n += region_size(x.region[e.i_first_region + k]);
        return n;
    }
    static size_t list_size(const record_t& x) {
        size_t n = 0;
        for (unsigned i = 0; i < x.i_number_of_sogis; ++i) {
            const tabrix_sogi_t& e = x.sogi[i];
            // The flags and the priority fill 2 bytes. An entry with a service id and one region
            // of depth 1 without a country code takes 2 + 2 + 1 + 2 = 7.
            n += 2 + (e.b_service_flag ? 2 : 0) + (e.b_target_region_flag ? 1 + regions_size(x, e) : 0);
        }
        return n;
    }
    static size_t length(record_t& x) {
        if (x.i_number_of_sogis > std::size(x.sogi)) return codec::refused;
        for (unsigned i = 0; i < x.i_number_of_sogis; ++i) {
            const tabrix_sogi_t& e = x.sogi[i];
            // The range test has to stand on the left, because regions_size() goes through the
            // same indexes. The loop's length is a single byte, hence the 255.
            if (e.b_target_region_flag && (e.i_first_region + e.i_number_of_regions > std::size(x.region) ||
                                           regions_size(x, e) > 255))
                return codec::refused;
        }
        // Called after the loop above, which has shown that the indexes of all entries that send
        // regions are in range.
        const size_t list = list_size(x);
        if (list > 255) return codec::refused;
        return 1 + list + codec::lower(x.i_private_data_length, std::size(x.i_private_data));
    }
    // The list length and each region loop length are counted anew by the functions length() used,
    // so they agree with what it announced.
    static void write(Writer& w, const record_t& x) {
        w.u8(list_size(x));
        for (unsigned i = 0; i < x.i_number_of_sogis; ++i) {
            const tabrix_sogi_t& e = x.sogi[i];
            w.flag(e.b_sogi_flag != 0).flag(e.b_target_region_flag != 0).flag(e.b_service_flag != 0).ones(1);
            w.bits(12, e.i_sogi_priority);
            if (e.b_service_flag) w.u16(e.i_service_id);
            if (!e.b_target_region_flag) continue;
            w.u8(regions_size(x, e));
            for (unsigned k = 0; k < e.i_number_of_regions; ++k) write_region(w, x.region[e.i_first_region + k]);
        }
        w.bytes(x.i_private_data, x.i_private_data_length);
    }
};

}  // namespace

// The first argument goes into the exported names and the second is the struct, so they may differ
// in case: T2MI gives tabrix_DecodeT2MIDr and tabrix_GenT2MIDr for T2mi. All these codecs share
// tag 0x7f, and a decoder returns null for a descriptor with another extension tag.
TABRIX_CODEC_ENTRY_POINTS(T2DeliverySystem, T2DeliverySystem)
TABRIX_CODEC_ENTRY_POINTS(SupplementaryAudio, SupplementaryAudio)
TABRIX_CODEC_ENTRY_POINTS(Message, Message)
TABRIX_CODEC_ENTRY_POINTS(ServiceRelocated, ServiceRelocated)
TABRIX_CODEC_ENTRY_POINTS(C2DeliverySystem, C2DeliverySystem)
TABRIX_CODEC_ENTRY_POINTS(T2MI, T2mi)
TABRIX_CODEC_ENTRY_POINTS(DTSHD, DtsHd)
TABRIX_CODEC_ENTRY_POINTS(DTSNeural, DtsNeural)
TABRIX_CODEC_ENTRY_POINTS(CIAncillaryData, CiAncillaryData)
TABRIX_CODEC_ENTRY_POINTS(TargetRegion, TargetRegion)
TABRIX_CODEC_ENTRY_POINTS(TargetRegionName, TargetRegionName)
TABRIX_CODEC_ENTRY_POINTS(NetworkChangeNotify, NetworkChangeNotify)
TABRIX_CODEC_ENTRY_POINTS(ImageIcon, ImageIcon)
TABRIX_CODEC_ENTRY_POINTS(SHDeliverySystem, ShDeliverySystem)
TABRIX_CODEC_ENTRY_POINTS(URILinkage, UriLinkage)
TABRIX_CODEC_ENTRY_POINTS(AC4, Ac4)
TABRIX_CODEC_ENTRY_POINTS(AudioPreselection, AudioPreselection)
TABRIX_CODEC_ENTRY_POINTS(TTMLSubtitling, TtmlSubtitling)
TABRIX_CODEC_ENTRY_POINTS(S2XDeliverySystem, S2xDeliverySystem)
TABRIX_CODEC_ENTRY_POINTS(C2BundleDeliverySystem, C2BundleDeliverySystem)
TABRIX_CODEC_ENTRY_POINTS(VideoDepthRange, VideoDepthRange)
TABRIX_CODEC_ENTRY_POINTS(ProtectionMessage, ProtectionMessage)
TABRIX_CODEC_ENTRY_POINTS(DTSUHD, DtsUhd)
TABRIX_CODEC_ENTRY_POINTS(ServiceProminence, ServiceProminence)
