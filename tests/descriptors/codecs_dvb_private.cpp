// The rows of the logical channel codecs bound by private data specifiers
// (EACEM HD simulcast, NorDig v1 and v2, BSkyB, Eutelsat).
#include <cstring>

#include "descriptors/codecs.h"

namespace tabrix::test {

namespace {

// Sets bits in byte `at` of each entry of `size` bytes from `first` on.
std::function<Bytes(Bytes)> per_entry(size_t first, size_t size, size_t at, uint8_t bits) {
    // The lambda copies its settings and works on its own copy of the payload. With per_entry(0,
    // 4, 2, 0x7c) and eight bytes, bytes 2 and 6 gain the bits. A cut last entry is touched if it
    // reaches byte `at`, and an empty payload comes back empty.
    return [=](Bytes b) {
        for (size_t i = first + at; i < b.size(); i += size) b[i] |= bits;
        return b;
    };
}

// Leaves the record as it is handed over. That is enough for records whose entries lie in one
// array under one count; the NorDig v2 row rebuilds its record instead, because its lists index
// shared arrays.
template <class R>
void any_flat(R&, Rand&, int) {}

}  // namespace

static void fields(Fields& f, const tabrix_hd_simulcast_lcn_dr_t& x) {
    // The count decides how much of the array is listed, so entries that fill() wrote beyond it do
    // not show up in a comparison.
    f.list("entry", x.entry, x.i_number_of_entries, [](Fields& f, const tabrix_lcn_entry_t& e) {
        f("i_service_id", e.i_service_id)("b_visible", e.b_visible_service_flag)("i_lcn", e.i_logical_channel_number);
    });
}
static void fields(Fields& f, const tabrix_nordig_lcn_v1_dr_t& x) {
    f.list("entry", x.entry, x.i_number_of_entries, [](Fields& f, const tabrix_nordig_lcn_v1_entry_t& e) {
        f("i_service_id", e.i_service_id)("b_visible", e.b_visible_service_flag)("i_lcn", e.i_logical_channel_number);
    });
}
static void fields(Fields& f, const tabrix_eutelsat_channel_number_dr_t& x) {
    // The three 16-bit ids and the 12-bit channel number make the eight bytes of an entry; the
    // four bits above the number are reserved and are not listed.
    f.list("entry", x.entry, x.i_number_of_entries, [](Fields& f, const tabrix_eutelsat_channel_entry_t& e) {
        f("i_onid", e.i_original_network_id)("i_tsid", e.i_transport_stream_id)("i_service_id", e.i_service_id);
        f("i_channel", e.i_eutelsat_channel_number);
    });
}
static void fields(Fields& f, const tabrix_sky_lcn_dr_t& x) {
    // The region id stands before the entries and is there even when there are none, which is why
    // the row accepts two bytes but not one.
    f("i_region_id", x.i_region_id);
    f.list("entry", x.entry, x.i_number_of_entries, [](Fields& f, const tabrix_sky_lcn_entry_t& e) {
        f("i_service_id", e.i_service_id)("i_service_type", e.i_service_type)("i_channel_id", e.i_channel_id);
        f("i_lcn", e.i_logical_channel_number)("i_sky_id", e.i_sky_id);
    });
}
// The lists with their names and services, wherever the record keeps them.
static void fields(Fields& f, const tabrix_nordig_lcn_v2_dr_t& x) {
    // A list holds offsets and counts, not the names and services themselves, so the lambda
    // captures the record to reach x.i_names and x.service.
    f.list("list", x.list, x.i_number_of_lists, [&x](Fields& f, const tabrix_nordig_channel_list_t& l) {
        f("i_id", l.i_channel_list_id)("i_country", l.i_country_code);
        // A name that would run past the shared name array is listed as empty rather than read.
        // Its offset is tested together with its length, since either may be in range alone.
        const size_t name = l.i_channel_list_name_offset + l.i_channel_list_name_length <= sizeof x.i_names
                                ? l.i_channel_list_name_length
                                : 0;
        f.text("name", x.i_names + l.i_channel_list_name_offset, name);
        // 62 is the most services that one descriptor holds: 255 bytes less a list's 6 fixed bytes
        // leave 249, or 62 entries of 4. A range beyond that reads no service.
        const size_t n = l.i_first_service + l.i_number_of_services <= 62 ? l.i_number_of_services : 0;
        // The count is listed as it stands in the record, even where n was put to 0, so a bad
        // range still differs from a good one.
        f("i_services", l.i_number_of_services);
        for (size_t k = 0; k < n; ++k) {
            const tabrix_lcn_entry_t& e = x.service[l.i_first_service + k];
            f("service", e.i_service_id)("b_visible", e.b_visible_service_flag)("i_lcn", e.i_logical_channel_number);
        }
    });
}

static void fill(tabrix_hd_simulcast_lcn_dr_t& x, Rand& r, unsigned n, Texts&) {
    // The count is n, but the loop writes the whole array. The number keeps to 10 bits because the
    // six bits above it hold the visible flag and five reserved bits.
    x.i_number_of_entries = uint8_t(n);
    for (auto& e : x.entry) e = {uint16_t(r.bits(16)), int32_t(r.bits(1)), uint16_t(r.bits(10))};
}
static void fill(tabrix_nordig_lcn_v1_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_number_of_entries = uint8_t(n);
    // 14 bits here against 10 in the EACEM entry: one visible flag, one reserved bit and the
    // number fill the last two bytes.
    for (auto& e : x.entry) e = {uint16_t(r.bits(16)), int32_t(r.bits(1)), uint16_t(r.bits(14))};
}
static void fill(tabrix_eutelsat_channel_number_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_number_of_entries = uint8_t(n);
    // Twelve bits for the channel number, as its upper four neighbours are the reserved bits that
    // per_entry(0, 8, 6, 0xf0) sets.
    for (auto& e : x.entry) e = {uint16_t(r.bits(16)), uint16_t(r.bits(16)), uint16_t(r.bits(16)), uint16_t(r.bits(12))};
}
static void fill(tabrix_sky_lcn_dr_t& x, Rand& r, unsigned n, Texts&) {
    // No field is narrowed here: the entry's nine bytes are 2 + 1 + 2 + 2 + 2 with no reserved
    // bits, so the row needs no as_generated.
    x.i_region_id = uint16_t(r.bits(16));
    x.i_number_of_entries = uint8_t(n);
    for (auto& e : x.entry)
        e = {uint16_t(r.bits(16)), r.byte(), uint16_t(r.bits(16)), uint16_t(r.bits(16)), uint16_t(r.bits(16))};
}
// n lists (up to 6) of random names and services, within one descriptor.
static void fill(tabrix_nordig_lcn_v2_dr_t& x, Rand& r, unsigned n, Texts&) {
    x.i_number_of_lists = uint8_t(n);
    // Both totals start at zero because the loop uses them as the next free place in the shared
    // arrays.
    x.i_number_of_services = x.i_names_length = 0;
    for (unsigned i = 0; i < n; ++i) {
        tabrix_nordig_channel_list_t& l = x.list[i];
        l.i_channel_list_id = r.byte();
        // Up to 7 name bytes. With six lists the worst case is 36 fixed bytes, 42 of names and 19
        // services of 4 bytes, 154 in all, well within a descriptor.
        l.i_channel_list_name_length = uint8_t(r.bits(3));
        // The offset has to be taken before the total grows by this name, or the list would point
        // behind its own bytes.
        l.i_channel_list_name_offset = x.i_names_length;
        r.bytes(x.i_names + x.i_names_length, l.i_channel_list_name_length);
        x.i_names_length = uint8_t(x.i_names_length + l.i_channel_list_name_length);
        r.bytes(l.i_country_code);
        // Taken before the loop below appends, for the same reason as the name offset.
        l.i_first_service = x.i_number_of_services;
        // The first list gets 1 to 4 services and the later ones 0 to 3, so a record with any list
        // has at least one service.
        l.i_number_of_services = uint8_t(r.bits(2) + (i == 0 ? 1 : 0));
        for (unsigned k = 0; k < l.i_number_of_services; ++k)
            x.service[x.i_number_of_services++] = {uint16_t(r.bits(16)), int32_t(r.bits(1)), uint16_t(r.bits(10))};
    }
}

// Each row ties a decoder to its checks and sample payloads. Designated initialisers must follow
// the order in which Codec declares its members, so a new one has to go in its place.
std::vector<Codec> dvb_private_codecs() {
    return {
        codec<tabrix_DecodeHDSimulcastLCNDr>({
            .accepts = by_length([](size_t n) { return n % 4 == 0; }),
            .as_generated = per_entry(0, 4, 2, 0x7c),
            .whole = true,
            .valid = {0x96, 0x87, 0xfc, 0x4e},
            .any_record = any_flat,
            .captured = 1,
            // dvb-si-set's, as its reference has it: 0x9687 78 visible, 0x9877 12 hidden.
            .wire = {{"two entries",
                      [](auto& x) { x.i_number_of_entries = 2, x.entry[0] = {0x9687, 1, 78}, x.entry[1] = {0x9877, 0, 12}; },
                      {0x96, 0x87, 0xfc, 0x4e, 0x98, 0x77, 0x7c, 0x0c}}},
            .records = {{"random", nullptr, {0, 1, 2, 62, 63}, 5}},
            .rules = {{"three bytes", {1, 2, 3}, false}},
        }),
        codec<tabrix_DecodeNorDigLCNv1Dr>({
            .accepts = by_length([](size_t n) { return n % 4 == 0; }),
            .as_generated = per_entry(0, 4, 2, 0x40),
            .whole = true,
            .valid = {0x00, 0x01, 0xc0, 0x15},
            .any_record = any_flat,
            // The 14-bit number takes the bits that EACEM's reserves.
            .wire = {{"14-bit numbers",
                      [](auto& x) { x.i_number_of_entries = 2, x.entry[0] = {1, 1, 0x3fff}, x.entry[1] = {0x1234, 0, 0x0015}; },
                      {0x00, 0x01, 0xff, 0xff, 0x12, 0x34, 0x40, 0x15}},
                     {"reserved bit ignored", [](auto& x) { x.i_number_of_entries = 1, x.entry[0] = {1, 1, 21}; },
                      {0x00, 0x01, 0x80, 0x15}, Way::decode}},
            .records = {{"random", nullptr, {0, 1, 63}, 5}},
        }),
        codec<tabrix_DecodeEutelsatChannelNumberDr>({
            .accepts = by_length([](size_t n) { return n % 8 == 0; }),
            .as_generated = per_entry(0, 8, 6, 0xf0),
            .whole = true,
            .valid = {0x34, 0x94, 0xb6, 0x74, 0x78, 0xbf, 0xf0, 0x2d},
            .any_record = any_flat,
            .captured = 1,
            // dvb-si-set's: channel numbers 45 and 157.
            .wire = {{"two services",
                      [](auto& x) {
                          x.i_number_of_entries = 2;
                          // The number shares two bytes with four reserved 1s: 45 is 0x02d and
                          // goes out as f0 2d, 157 is 0x09d and goes out as f0 9d.
                          x.entry[0] = {0x3494, 0xb674, 0x78bf, 45}, x.entry[1] = {0x3784, 0xb623, 0x22bf, 157};
                      },
                      {0x34, 0x94, 0xb6, 0x74, 0x78, 0xbf, 0xf0, 0x2d, 0x37, 0x84, 0xb6, 0x23, 0x22, 0xbf, 0xf0, 0x9d}}},
            .records = {{"random", nullptr, {0, 1, 31}, 5}},
            .rules = {{"four bytes", {1, 2, 3, 4}, false}},
        }),
        codec<tabrix_DecodeSkyLCNDr>({
            .accepts = by_length([](size_t n) { return n >= 2 && (n - 2) % 9 == 0; }),
            .whole = true,
            .valid = {0xff, 0xff},
            .any_record = any_flat,
            .captured = 90,
            .wire = {{"region only", [](auto& x) { x.i_region_id = 0xffff; }, {0xff, 0xff}},
                     {"one service",
                      [](auto& x) { x.i_region_id = 4, x.i_number_of_entries = 1, x.entry[0] = {0x057f, 0x01, 0x0197, 0x006b, 0x06be}; },
                      {0x00, 0x04, 0x05, 0x7f, 0x01, 0x01, 0x97, 0x00, 0x6b, 0x06, 0xbe}}},
            .records = {{"random", nullptr, {0, 1, 27, 28}, 5}},
            .rules = {{"one byte", {1}, false}, {"a cut entry", Bytes(10, 0), false}},
        }),
        codec<tabrix_DecodeNorDigLCNv2Dr>({
            .holds = [](const tabrix_nordig_lcn_v2_dr_t& x, size_t n) {
                // Adds up the size that the lists would take on the wire: 6 fixed bytes, the name,
                // and 4 per service. The two lists below give 6 + 2 + 8 and 6 + 0 + 4, 26 bytes.
                size_t bytes = 0;
                for (unsigned i = 0; i < x.i_number_of_lists; ++i)
                    bytes += 6u + x.list[i].i_channel_list_name_length + 4u * x.list[i].i_number_of_services;
                // 42 lists of 6 bytes make 252, the most that fit in 255. The sum must match the
                // payload exactly, so neither a lost nor an invented list passes.
                if (bytes == n && x.i_number_of_lists <= 42 && x.i_number_of_services <= 62) return testing::AssertionSuccess();
                return testing::AssertionFailure() << "lists of " << bytes << " bytes in a payload of " << n;
            },
            .valid = {0x01, 0x02, 'N', 'O', 'n', 'o', 'r', 0x04, 0x00, 0x01, 0xfc, 0x15},
            // (lists within the arrays: the generator refuses the others)
            .any_record = [](tabrix_nordig_lcn_v2_dr_t& x, Rand& r, int round) {
                Texts t;
                // Rounds cycle through 0 to 6 lists, the range that fill() is made for. The Texts
                // is there for the common signature; this overload does not use it.
                fill(x, r, unsigned(round % 7), t);
            },
            .wire = {{"empty", [](auto&) {}, {}},
                     {"two lists",
                      [](auto& x) {
                          // The totals must agree with the lists: 2 + 1 services and 2 + 0 name
                          // bytes.
                          x.i_number_of_lists = 2, x.i_number_of_services = 3, x.i_names_length = 2;
                          std::memcpy(x.i_names, "NO", 2);
                          x.list[0] = {1, 2, 0, {'n', 'o', 'r'}, 0, 2};
                          // An empty name still carries offset 2, the end of the first list's
                          // name, and its service starts at index 2.
                          x.list[1] = {7, 0, 2, {'s', 'w', 'e'}, 2, 1};
                          // Hidden number 1023 becomes 7f ff: flag 0, five reserved 1s, then ten
                          // 1s. Visible number 21 becomes fc 15.
                          x.service[0] = {1, 1, 21}, x.service[1] = {0x1234, 0, 1023}, x.service[2] = {9, 1, 0};
                      },
                      {0x01, 0x02, 'N', 'O', 'n', 'o', 'r', 0x08, 0x00, 0x01, 0xfc, 0x15, 0x12, 0x34, 0x7f, 0xff,
                       0x07, 0x00, 's', 'w', 'e', 0x04, 0x00, 0x09, 0xfc, 0x00}}},
            .records = {{"random", nullptr, {0, 1, 2, 6}, 10}},
            .rules = {{"a list cut in its name", {0x01, 0x05, 'N'}, false},
                      {"a list cut in its services", {0x01, 0x00, 'n', 'o', 'r', 0x08, 0, 1, 0xfc, 0x15}, false},
                      {"services not whole entries", {0x01, 0x00, 'n', 'o', 'r', 0x03, 0, 1, 0xfc}, false},
                      {"a list of five bytes", {0x01, 0x00, 'n', 'o', 'r'}, false}},
        }),
    };
}

}  // namespace tabrix::test
