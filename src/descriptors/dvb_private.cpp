// The logical channel descriptors of private data specifiers: EACEM's HD
// simulcast (0x88), NorDig's versions 1 (0x83) and 2 (0x87), BSkyB's (0xb1)
// and Eutelsat's channel numbers (0x83).
#include <tabrix/descriptors/dvb_private.h>

#include <iterator>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// Fixed-size entries that fill the payload: an array of `fits` entries
// behind a count, each read and written by the codec E.
template <class E>
struct Entries {
    using record_t = typename E::record_t;
    static constexpr uint8_t tag = E::tag;
    static constexpr size_t size = E::entry_size;
    // Taken from the array in the record itself, so the cap applied in length follows the array's
    // size when that changes.
    static constexpr uint8_t fits = uint8_t(std::size(record_t{}.entry));

    // An empty payload passes, since 0 is a multiple of any entry size, and decodes to a count of
    // 0.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length % size == 0; }
    static bool parse(Reader& r, record_t& x) {
        // No count is sent, so it comes from the bytes left: 12 bytes of 4-byte entries give 3.
        // The loop relies on the record's array holding as many entries as the longest payload can
        // bring, 63 of 4 bytes or 31 of 8 in 255 bytes.
        x.i_number_of_entries = uint8_t(r.remaining() / size);
        for (unsigned i = 0; i < x.i_number_of_entries; ++i) E::read(r, x.entry[i]);
        return true;
    }
    // The cap by fits belongs here: write loops up to the count it finds in the record and has no
    // bound of its own.
    static size_t length(record_t& x) { return size * codec::lower(x.i_number_of_entries, fits); }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_number_of_entries; ++i) E::put(w, x.entry[i]);
    }
};

// (its entries are those of the logical channel descriptor, and of NorDig's version 2 lists)
struct HdSimulcast {
    using record_t = tabrix_hd_simulcast_lcn_dr_t;
    static constexpr uint8_t tag = 0x88;
    static constexpr size_t entry_size = 4;
    // Flag, reserved bits and number share the last two bytes: 0xfc65 gives flag 1, five reserved
    // bits and number 101.
    static void read(Reader& r, tabrix_lcn_entry_t& e) {
        e.i_service_id = r.u16();
        e.b_visible_service_flag = r.flag();
        r.skip_bits(5);
        e.i_logical_channel_number = uint16_t(r.bits(10));
    }
    static void put(Writer& w, const tabrix_lcn_entry_t& e) {
        // Any non-zero flag is sent as a single 1 bit. Reserved bits are not kept in the record,
        // so they go out as ones whatever was read.
        w.u16(e.i_service_id).flag(e.b_visible_service_flag != 0).ones(5).bits(10, e.i_logical_channel_number);
    }
};

struct NorDigV1 {
    using record_t = tabrix_nordig_lcn_v1_dr_t;
    static constexpr uint8_t tag = 0x83;
    static constexpr size_t entry_size = 4;
    static void read(Reader& r, tabrix_nordig_lcn_v1_entry_t& e) {
        e.i_service_id = r.u16();
        e.b_visible_service_flag = r.flag();
        r.skip_bits(1);
        // Fourteen bits allow numbers to 16383, where the HD simulcast entry stops at 1023. The
        // layouts are not interchangeable: 0xc7d0 is number 2000 here, but its low ten bits alone
        // would give 976.
        e.i_logical_channel_number = uint16_t(r.bits(14));
    }
    static void put(Writer& w, const tabrix_nordig_lcn_v1_entry_t& e) {
        w.u16(e.i_service_id).flag(e.b_visible_service_flag != 0).ones(1).bits(14, e.i_logical_channel_number);
    }
};

struct Eutelsat {
    using record_t = tabrix_eutelsat_channel_number_dr_t;
    // The same tag as NorDigV1, and a payload of 8 or 16 bytes passes the length rule of both. Tag
    // and length cannot tell them apart, so the caller has to know which private data specifier
    // applies.
    static constexpr uint8_t tag = 0x83;
    static constexpr size_t entry_size = 8;
    static void read(Reader& r, tabrix_eutelsat_channel_entry_t& e) {
        e.i_original_network_id = r.u16();
        e.i_transport_stream_id = r.u16();
        e.i_service_id = r.u16();
        r.skip_bits(4);
        e.i_eutelsat_channel_number = uint16_t(r.bits(12));
    }
    static void put(Writer& w, const tabrix_eutelsat_channel_entry_t& e) {
        w.u16(e.i_original_network_id).u16(e.i_transport_stream_id).u16(e.i_service_id).ones(4);
        w.bits(12, e.i_eutelsat_channel_number);
    }
};

struct Sky {
    using record_t = tabrix_sky_lcn_dr_t;
    static constexpr uint8_t tag = 0xb1;
    static constexpr uint8_t fits = 28;  // 28 entries fill 254 payload bytes

    // Two bytes of region id, then whole 9-byte entries: lengths 2, 11, 20 and so on up to 254.
    // Length 2 is a region without entries.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= 2 && (d.i_length - 2) % 9 == 0; }
    static bool parse(Reader& r, record_t& x) {
        x.i_region_id = r.u16();
        // The region id is already consumed, so a 20-byte payload leaves 18 bytes and gives 2
        // entries. The longest accepted one gives 252 / 9 = 28, the value of fits.
        x.i_number_of_entries = uint8_t(r.remaining() / 9);
        for (unsigned i = 0; i < x.i_number_of_entries; ++i) {
            tabrix_sky_lcn_entry_t& e = x.entry[i];
            e.i_service_id = r.u16();
            e.i_service_type = r.u8();
            e.i_channel_id = r.u16();
            e.i_logical_channel_number = r.u16();
            e.i_sky_id = r.u16();
        }
        return true;
    }
    static size_t length(record_t& x) { return 2 + 9 * codec::lower(x.i_number_of_entries, fits); }
    static void write(Writer& w, const record_t& x) {
        w.u16(x.i_region_id);
        for (unsigned i = 0; i < x.i_number_of_entries; ++i) {
            const tabrix_sky_lcn_entry_t& e = x.entry[i];
            w.u16(e.i_service_id).u8(e.i_service_type).u16(e.i_channel_id).u16(e.i_logical_channel_number).u16(e.i_sky_id);
        }
    }
};

// channel_list_id, name length and name, country_code, descriptor_length
// and the services: at least 6 bytes a list.
struct NorDigV2 {
    using record_t = tabrix_nordig_lcn_v2_dr_t;
    static constexpr uint8_t tag = 0x87;

    // Lists vary in length, so the total length says nothing; parse does the checking as it goes.
    // An empty payload is accepted as zero lists.
    static bool accept(const tabrix_descriptor_t&) { return true; }
    static bool parse(Reader& r, record_t& x) {
        // These three counts double as the next free positions in list, service and i_names, so
        // they must be zero before the loop.
        x.i_number_of_lists = 0;
        x.i_number_of_services = 0;
        x.i_names_length = 0;
        while (!r.empty()) {
            // Tested before the slot is taken, so a list too many refuses the whole descriptor
            // instead of being dropped.
            if (x.i_number_of_lists == std::size(x.list)) return false;
            tabrix_nordig_channel_list_t& l = x.list[x.i_number_of_lists++];
            l.i_channel_list_id = r.u8();
            l.i_channel_list_name_length = r.u8();
            // Names of all lists lie end to end in one buffer without terminators; offset and
            // length together find one. Names of 5 and 3 bytes get offsets 0 and 5.
            l.i_channel_list_name_offset = x.i_names_length;
            // Both ends are checked before the copy: the payload must still hold the name, and
            // i_names must have room for it.
            if (!r.has(l.i_channel_list_name_length) ||
                x.i_names_length + l.i_channel_list_name_length > std::size(x.i_names))
                return false;
            r.copy(x.i_names + x.i_names_length, l.i_channel_list_name_length);
            x.i_names_length = uint8_t(x.i_names_length + l.i_channel_list_name_length);
            r.copy(l.i_country_code, 3);
            const uint8_t n = r.u8();
            // The services must lie within the payload and be whole 4-byte entries, so n = 10 is
            // refused.
            if (!r.ok() || !r.has(n) || n % 4) return false;
            // Recorded before the services are appended to the array all lists share: lists of 2
            // and 3 services start at 0 and 2.
            l.i_first_service = x.i_number_of_services;
            l.i_number_of_services = uint8_t(n / 4);
            // Checking the whole run first lets the loop below append without a test for each
            // entry.
            if (x.i_number_of_services + l.i_number_of_services > std::size(x.service)) return false;
            for (unsigned i = 0; i < l.i_number_of_services; ++i) HdSimulcast::read(r, x.service[x.i_number_of_services++]);
        }
        return r.ok();
    }
    static size_t length(record_t& x) {
        if (x.i_number_of_lists > std::size(x.list)) return codec::refused;
        size_t n = 0;
        for (unsigned i = 0; i < x.i_number_of_lists; ++i) {
            const tabrix_nordig_channel_list_t& l = x.list[i];
            // Offsets and counts may come from a caller's record, not from parse, so they are
            // checked before write indexes with them. The limit of 63 keeps 4 * 63 = 252 within
            // the one-byte length; 64 services would need 256.
            if (l.i_channel_list_name_offset + l.i_channel_list_name_length > std::size(x.i_names) ||
                l.i_first_service + l.i_number_of_services > std::size(x.service) || l.i_number_of_services > 63)
                return codec::refused;
            // The 6 bytes are list id, name length, three of country code and the services'
            // length. A 5-byte name and 2 services take 6 + 5 + 8 = 19.
            n += 6 + l.i_channel_list_name_length + 4u * l.i_number_of_services;
        }
        return n;
    }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_number_of_lists; ++i) {
            const tabrix_nordig_channel_list_t& l = x.list[i];
            w.u8(l.i_channel_list_id).u8(l.i_channel_list_name_length);
            // Found by offset, not by running position, so names and services need not be stored
            // in list order, and lists may share them.
            w.bytes(x.i_names + l.i_channel_list_name_offset, l.i_channel_list_name_length);
            w.bytes(l.i_country_code, 3).u8(4u * l.i_number_of_services);
            for (unsigned k = 0; k < l.i_number_of_services; ++k) HdSimulcast::put(w, x.service[l.i_first_service + k]);
        }
    }
};

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(HDSimulcastLCN, Entries<HdSimulcast>)
TABRIX_CODEC_ENTRY_POINTS(NorDigLCNv1, Entries<NorDigV1>)
TABRIX_CODEC_ENTRY_POINTS(EutelsatChannelNumber, Entries<Eutelsat>)
TABRIX_CODEC_ENTRY_POINTS(SkyLCN, Sky)
TABRIX_CODEC_ENTRY_POINTS(NorDigLCNv2, NorDigV2)
