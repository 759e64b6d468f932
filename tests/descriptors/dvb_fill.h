// Test helpers for the DVB descriptor codecs: a small pseudo-random source
// and, per record type, a filler of random values within the field widths.
#pragma once

#include "descriptors/dvb_codecs.h"

namespace tabrix::test::dvb {

// Supplies the descriptor tests with repeatable random records: a 32-bit xorshift generator, a
// store for texts that records point at, and one overload per record type that draws field values
// from the generator. The overloads share one signature so that a template can call them for
// whichever record it tests, which is why many leave the count or the text store unused. The same
// seed and the same order of draws give the same record, so inserting a draw changes the values
// that follow it. Records with pointers are readable only while the text store keeps its blocks.
class Rand {
public:
    // The seed must not be zero: shifts and xors turn zero into zero, so each later value would be
    // zero too.
    explicit Rand(uint32_t seed) : s_(seed) {}
    uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // A value of n bits (1 to 32).
    uint32_t bits(unsigned n) { return n >= 32 ? next() : next() & ((1u << n) - 1); }
    uint8_t byte() { return uint8_t(bits(8)); }
    template <size_t N>
    void bytes(uint8_t (&a)[N]) { for (uint8_t& b : a) b = byte(); }
    // For heap blocks, whose size is not part of the type; the array overload fills its whole
    // array.
    void bytes(uint8_t* a, size_t n) { for (size_t i = 0; i < n; ++i) a[i] = byte(); }

private:
    uint32_t s_;
};

// Storage for the texts an extended event or component record points at.
struct Texts {
    // Owns the blocks. When the vector grows only the owning pointers move, so addresses handed
    // out earlier stay valid until the vector is cleared or destroyed.
    std::vector<std::unique_ptr<uint8_t[]>> blocks;
    // A length of 0 still gets a one-byte block, so the pointer is never null, and it draws
    // nothing from the generator.
    uint8_t* make(Rand& r, size_t n) {
        blocks.emplace_back(new uint8_t[n ? n : 1]);
        r.bytes(blocks.back().get(), n);
        return blocks.back().get();
    }
};

// Fills a record with random values within their widths; n is the count
// (or length) to use.
inline void fill(tabrix_network_name_dr_t& x, Rand& r, unsigned n, Texts&) { x.i_name_length = uint8_t(n), r.bytes(x.i_name_byte); }
inline void fill(tabrix_bouquet_name_dr_t& x, Rand& r, unsigned n, Texts&) { x.i_name_length = uint8_t(n), r.bytes(x.i_name_byte); }
inline void fill(tabrix_stuffing_dr_t& x, Rand& r, unsigned n, Texts&) { x.i_stuffing_length = uint8_t(n), r.bytes(x.i_stuffing_byte); }
inline void fill(tabrix_service_list_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_service_count = uint8_t(n);
    // Fills the whole array, not just the first n entries, so that a byte comparison of a copy
    // also covers what lies past the count.
    for (auto& e : x.service) e = {uint16_t(r.bits(16)), r.byte()};
}
// Each value is cut to the bits its field has in the payload, since a wider one could not come
// back from a decode.
inline void fill(tabrix_sat_deliv_sys_dr_t& x, Rand& r, unsigned, Texts&) {
    x.i_frequency = r.bits(32), x.i_orbital_position = uint16_t(r.bits(16)), x.i_west_east_flag = uint8_t(r.bits(1));
    x.i_polarization = uint8_t(r.bits(2)), x.i_roll_off = uint8_t(r.bits(2)), x.i_modulation_system = uint8_t(r.bits(1));
    x.i_modulation_type = uint8_t(r.bits(2)), x.i_symbol_rate = r.bits(28), x.i_fec_inner = uint8_t(r.bits(4));
}
inline void fill(tabrix_cable_deliv_sys_dr_t& x, Rand& r, unsigned, Texts&) {
    x.i_frequency = r.bits(32), x.i_modulation = r.byte(), x.i_symbol_rate = r.bits(28);
    x.i_fec_inner = uint8_t(r.bits(4)), x.i_fec_outer = uint8_t(r.bits(4));
}
inline void fill(tabrix_terr_deliv_sys_dr_t& x, Rand& r, unsigned, Texts&) {
    x.i_centre_frequency = r.bits(32), x.i_bandwidth = uint8_t(r.bits(3)), x.i_priority = uint8_t(r.bits(1));
    x.i_time_slice_indicator = uint8_t(r.bits(1)), x.i_mpe_fec_indicator = uint8_t(r.bits(1));
    x.i_constellation = uint8_t(r.bits(2)), x.i_hierarchy_information = uint8_t(r.bits(3));
    x.i_code_rate_hp_stream = uint8_t(r.bits(3)), x.i_code_rate_lp_stream = uint8_t(r.bits(3));
    x.i_guard_interval = uint8_t(r.bits(2)), x.i_transmission_mode = uint8_t(r.bits(2));
    x.i_other_frequency_flag = uint8_t(r.bits(1));
}
// n services sharing 255 - 2n line bytes at random.
inline void fill(tabrix_vbi_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_services_number = uint8_t(n);
    // Each service costs two bytes besides its lines, so n = 3 leaves 249 bytes for lines and n =
    // 85 leaves 85.
    unsigned room = n ? 255 - 2 * n : 0;
    for (unsigned i = 0; i < n; ++i) {
        tabrix_vbi_service_t& s = x.service[i];
        s.i_data_service_id = uint8_t(r.bits(3) == 0 ? r.byte() : 1 + r.bits(8) % 7);
        // Each service but the last takes at most a quarter of what is left, and the last takes
        // the rest, so the payload comes out full. With n = 3 the first gets 0 to 62 lines.
        s.i_lines = uint8_t(i + 1 == n ? room : r.next() % (room / 4 + 1));
        room -= s.i_lines;
        for (auto& l : s.line) l = {r.bits(1) != 0, uint8_t(r.bits(5))};
    }
}
inline void fill(tabrix_service_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_service_type = r.byte();
    // Splits n at random between the two names: for n = 30, a provider name of 12 bytes leaves 18
    // for the service name. The modulus is n + 1 so that n = 0 works and either name can take
    // everything.
    x.i_service_provider_name_length = uint8_t(r.next() % (n + 1));
    x.i_service_name_length = uint8_t(n - x.i_service_provider_name_length);
    r.bytes(x.i_service_provider_name), r.bytes(x.i_service_name);
}
inline void fill(tabrix_country_availability_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.b_country_availability = r.bits(1), x.i_code_count = uint8_t(n);
    for (auto& c : x.code) r.bytes(c);
}
inline void fill(tabrix_linkage_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_transport_stream_id = uint16_t(r.bits(16)), x.i_original_network_id = uint16_t(r.bits(16));
    x.i_service_id = uint16_t(r.bits(16));
    // Eight entries, so three random bits index the table exactly. Repeats weight the draw: 0x08,
    // which has the most optional fields, comes up three times in eight.
    const uint8_t types[] = {0x01, 0x04, 0x08, 0x08, 0x08, 0x0d, 0x0d, 0x80};
    x.i_linkage_type = types[r.bits(3)];
    if (x.i_linkage_type == 0x08) {
        x.i_handover_type = uint8_t(r.bits(4)), x.i_origin_type = uint8_t(r.bits(1));
        if (x.i_handover_type >= 1 && x.i_handover_type <= 3) x.i_network_id = uint16_t(r.bits(16));
        if (x.i_origin_type == 0) x.i_initial_service_id = uint16_t(r.bits(16));
    } else if (x.i_linkage_type == 0x0d) {
        x.i_target_event_id = uint16_t(r.bits(16)), x.b_target_listed = r.bits(1), x.b_event_simulcast = r.bits(1);
    }
    const bool network_id = x.i_handover_type >= 1 && x.i_handover_type <= 3;
    // Bytes ahead of the private data: three 16-bit ids and the type byte make 7. Type 0x08 adds a
    // byte and up to two 16-bit ids, 12 at most; type 0x0d adds three bytes.
    const unsigned start = x.i_linkage_type == 0x08   ? 8 + (network_id ? 2 : 0) + (x.i_origin_type == 0 ? 2 : 0)
                           : x.i_linkage_type == 0x0d ? 10
                                                      : 7;
    // Here n is an upper limit, not the exact length. With n = 248, a plain type keeps all 248
    // bytes, while 0x08 with both optional ids is cut to 243.
    x.i_private_data_length = uint8_t(n < 255 - start ? n : 255 - start);
    r.bytes(x.i_private_data);
}
inline void fill(tabrix_nvod_ref_dr_t& x, Rand& r, unsigned n, Texts&) {
    // The count is stored as given, even when it is more than a descriptor holds: at six bytes
    // each, 42 references take 252 bytes and 43 would take 258.
    x.i_references_number = uint8_t(n);
    for (auto& e : x.reference) e = {uint16_t(r.bits(16)), uint16_t(r.bits(16)), uint16_t(r.bits(16))};
}
inline void fill(tabrix_tshifted_service_dr_t& x, Rand& r, unsigned, Texts&) { x.i_ref_service_id = uint16_t(r.bits(16)); }
inline void fill(tabrix_tshifted_event_dr_t& x, Rand& r, unsigned, Texts&) {
    x.i_ref_service_id = uint16_t(r.bits(16)), x.i_ref_event_id = uint16_t(r.bits(16));
}
// n bytes of name and text together.
inline void fill(tabrix_short_event_dr_t& x, Rand& r, unsigned n, Texts&) {
    r.bytes(x.i_iso_639_code);
    x.i_event_name_length = int32_t(r.next() % (n + 1));
    x.i_text_length = int32_t(n) - x.i_event_name_length;
    r.bytes(x.i_event_name), r.bytes(x.i_text);
}
// n items sharing, with the text, what a descriptor holds.
inline void fill(tabrix_extended_event_dr_t& x, Rand& r, unsigned n, Texts& t) {
    x.i_descriptor_number = uint8_t(r.bits(4)), x.i_last_descriptor_number = uint8_t(r.bits(4));
    r.bytes(x.i_iso_639_code);
    x.i_entry_count = int32_t(n);
    // n must not exceed 124, or the unsigned subtraction wraps. Each item costs two length bytes,
    // so n = 124 leaves a single byte to share.
    unsigned room = 249 - 2 * n;
    for (unsigned i = 0; i < n; ++i) {
        // Takes at most a quarter of what is left, so later items and the text still get a share.
        // With one byte left the modulus is 1 and the length 0, so for n = 124 all items are empty
        // and the text gets the byte.
        x.i_item_description_length[i] = uint8_t(r.next() % (room / 4 + 1));
        room -= x.i_item_description_length[i];
        x.i_item_length[i] = uint8_t(r.next() % (room / 4 + 1));
        room -= x.i_item_length[i];
        x.p_item_description[i] = t.make(r, x.i_item_description_length[i]);
        x.p_item[i] = t.make(r, x.i_item_length[i]);
    }
    x.i_text_length = int32_t(room);
    x.p_text = t.make(r, room);
}
inline void fill(tabrix_component_dr_t& x, Rand& r, unsigned n, Texts& t) {
    x.i_stream_content = uint8_t(r.bits(4)), x.i_component_type = r.byte(), x.i_component_tag = r.byte();
    r.bytes(x.i_iso_639_code);
    x.i_text_length = int32_t(n);
    // An empty text is a null pointer here, unlike in the extended event record, where empty texts
    // still get a block.
    x.p_text = n ? t.make(r, n) : nullptr;
}
inline void fill(tabrix_stream_identifier_dr_t& x, Rand& r, unsigned, Texts&) { x.i_component_tag = r.byte(); }
inline void fill(tabrix_ca_identifier_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_number = uint8_t(n);
    for (auto& s : x.system) s.i_ca_system_id = uint16_t(r.bits(16));
}
inline void fill(tabrix_content_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_contents_number = uint8_t(n);
    for (auto& c : x.content) c = {r.byte(), r.byte()};
}
inline void fill(tabrix_parental_rating_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_ratings_number = uint8_t(n);
    // A 24-bit code and one byte make four bytes per entry, so 63 entries fit in 255 bytes and 64
    // do not.
    for (auto& c : x.rating) c = {r.bits(24), r.byte()};
}
inline void fill(tabrix_teletext_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_pages_number = uint8_t(n);
    for (auto& p : x.page) {
        r.bytes(p.i_iso_639_code);
        // Type and magazine number are 5 and 3 bits wide, together one byte.
        p.i_teletext_type = uint8_t(r.bits(5)), p.i_teletext_magazine_number = uint8_t(r.bits(3));
        p.i_teletext_page_number = r.byte();
    }
}
inline void fill(tabrix_local_time_offset_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_local_time_offsets_number = uint8_t(n);
    for (auto& e : x.local_time_offset) {
        r.bytes(e.i_country_code);
        e.i_country_region_id = uint8_t(r.bits(6)), e.i_local_time_offset_polarity = uint8_t(r.bits(1));
        e.i_local_time_offset = uint16_t(r.bits(16));
        // A 40-bit value; the cast comes before the shift because shifting a 32-bit value by 32 is
        // undefined.
        e.i_time_of_change = uint64_t(r.bits(8)) << 32 | r.bits(32);
        e.i_next_time_offset = uint16_t(r.bits(16));
    }
}
inline void fill(tabrix_subtitling_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_subtitles_number = uint8_t(n);
    for (auto& s : x.subtitle) {
        r.bytes(s.i_iso_639_code);
        s.i_subtitling_type = r.byte(), s.i_composition_page_id = uint16_t(r.bits(16));
        s.i_ancillary_page_id = uint16_t(r.bits(16));
    }
}

}  // namespace tabrix::test::dvb
