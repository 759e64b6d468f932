// The metadata descriptors (tags 0x24 to 0x27): content labeling, metadata
// pointer and metadata, whose fields follow their formats and flags, and
// the fixed metadata STD descriptor.
#include <tabrix/descriptors/metadata.h>

#include "descriptors/fixed_layout.h"

namespace {

using namespace tabrix;

// metadata_application_format, and its identifier after 0xffff.
template <class R>
void read_application_format(Reader& r, R& x) {
    // The identifier is left untouched for other formats, so this takes 2 bytes, or 6 after
    // 0xffff.
    x.i_metadata_application_format = r.u16();
    if (x.i_metadata_application_format == 0xffff) x.i_metadata_application_format_identifier = r.u32();
}
template <class R>
void write_application_format(Writer& w, const R& x) {
    w.u16(x.i_metadata_application_format);
    // Must test the same value as the reader and the length sums, or the bytes written would not
    // match the length.
    if (x.i_metadata_application_format == 0xffff) w.u32(x.i_metadata_application_format_identifier);
}
// metadata_format, its identifier after 0xff, and metadata_service_id.
template <class R>
void read_metadata_format(Reader& r, R& x) {
    x.i_metadata_format = r.u8();
    // The identifier sits between the format and the service id, so the service id is the second
    // byte or the sixth.
    if (x.i_metadata_format == 0xff) x.i_metadata_format_identifier = r.u32();
    x.i_metadata_service_id = r.u8();
}
template <class R>
void write_metadata_format(Writer& w, const R& x) {
    w.u8(x.i_metadata_format);
    if (x.i_metadata_format == 0xff) w.u32(x.i_metadata_format_identifier);
    w.u8(x.i_metadata_service_id);
}
template <class R>
size_t formats_length(const R& x) {
    // Covers both format groups: 4 bytes with neither escape value, 8 with one and 12 with both.
    return 2u + 4u * (x.i_metadata_application_format == 0xffff) + 2u + 4u * (x.i_metadata_format == 0xff);
}
// A length byte and that many bytes, lowered to the array first.
template <size_t N>
size_t prefixed_length(uint8_t& n, const uint8_t (&)[N]) {
    // N is deduced from the array, so the limit follows the field's declared size. The count is
    // changed in the caller's record, and the 1 is the length byte itself.
    return 1u + codec::lower(n, N);
}
// Writes n as given, so it relies on prefixed_length() having lowered it during length().
void write_prefixed(Writer& w, uint8_t n, const uint8_t* bytes) { w.u8(n).bytes(bytes, n); }

// The time base indicator selects what follows the flags byte: 1 and 2 bring two time bases, 2
// also a content id, 3 to 7 a block of association data, and 0 or 8 to 15 nothing. parse(),
// length() and write() share the two predicates below so that they agree on this.
struct ContentLabeling {
    using record_t = tabrix_content_labeling_dr_t;
    static constexpr uint8_t tag = 0x24;
    static constexpr bool zero_filled = true;

    static bool time_bases(uint8_t indicator) { return indicator == 1 || indicator == 2; }
    static bool association_data(uint8_t indicator) { return indicator >= 3 && indicator <= 7; }

    // Enough for a plain format and the flags byte; whatever the flags add is checked while
    // parsing.
    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<3>(d); }
    static bool parse(Reader& r, record_t& x) {
        read_application_format(r, x);
        x.b_content_reference_id_record = r.flag();
        x.i_content_time_base_indicator = uint8_t(r.bits(4));
        r.skip_bits(3);
        if (x.b_content_reference_id_record &&
            !codec::read_prefixed(r, x.i_content_reference_id_record_length, x.i_content_reference_id_record))
            return false;
        if (time_bases(x.i_content_time_base_indicator)) {
            // 7 reserved bits and a 33-bit value make 40 bits, so each time base fills 5 whole
            // bytes.
            r.skip_bits(7);
            x.i_content_time_base_value = r.bits(33);
            r.skip_bits(7);
            x.i_metadata_time_base_value = r.bits(33);
        }
        if (x.i_content_time_base_indicator == 2) {
            r.skip_bits(1);
            x.i_content_id = uint8_t(r.bits(7));
        }
        if (association_data(x.i_content_time_base_indicator) &&
            !codec::read_prefixed(r, x.i_time_base_association_data_length, x.i_time_base_association_data))
            return false;
        // The fixed-size reads above do not report failure one by one, so a payload that ended
        // early is caught here, before the rest is taken as private data.
        if (!r.ok()) return false;
        codec::read_rest(r, x.i_private_data_length, x.i_private_data);
        return true;
    }
    static size_t length(record_t& x) {
        // Only 4 bits reach the wire, so the choice is made on the masked value, as in write(): a
        // record holding 0x12 is sized and written as 2.
        const uint8_t indicator = x.i_content_time_base_indicator & 0x0f;
        size_t n = 3u + 4u * (x.i_metadata_application_format == 0xffff);
        if (x.b_content_reference_id_record)
            n += prefixed_length(x.i_content_reference_id_record_length, x.i_content_reference_id_record);
        // For indicator 2 with a plain format, no reference record and no private data, the sum is
        // 3 + 10 + 1 = 14.
        if (time_bases(indicator)) n += 10;
        if (indicator == 2) n += 1;
        if (association_data(indicator))
            n += prefixed_length(x.i_time_base_association_data_length, x.i_time_base_association_data);
        return n + codec::lower(x.i_private_data_length, sizeof x.i_private_data);
    }
    static void write(Writer& w, const record_t& x) {
        const uint8_t indicator = x.i_content_time_base_indicator & 0x0f;
        write_application_format(w, x);
        w.flag(x.b_content_reference_id_record).bits(4, indicator).ones(3);
        if (x.b_content_reference_id_record)
            write_prefixed(w, x.i_content_reference_id_record_length, x.i_content_reference_id_record);
        if (time_bases(indicator))
            w.ones(7).bits(33, x.i_content_time_base_value).ones(7).bits(33, x.i_metadata_time_base_value);
        if (indicator == 2) w.ones(1).bits(7, x.i_content_id);
        if (association_data(indicator))
            write_prefixed(w, x.i_time_base_association_data_length, x.i_time_base_association_data);
        w.bytes(x.i_private_data, x.i_private_data_length);
    }
};

// Both format groups come first, then a flags byte that decides on the locator record and on how
// many ids follow. length() lowers the locator and private data counts that write() later uses as
// they are.
struct MetadataPointer {
    using record_t = tabrix_metadata_pointer_dr_t;
    static constexpr uint8_t tag = 0x25;
    static constexpr bool zero_filled = true;

    // Two format bytes, a format, a service id and the flags byte; escape values and flags ask for
    // more.
    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<5>(d); }
    static bool parse(Reader& r, record_t& x) {
        read_application_format(r, x);
        read_metadata_format(r, x);
        x.b_metadata_locator_record = r.flag();
        x.i_mpeg_carriage_flags = uint8_t(r.bits(2));
        r.skip_bits(5);
        if (x.b_metadata_locator_record &&
            !codec::read_prefixed(r, x.i_metadata_locator_record_length, x.i_metadata_locator_record))
            return false;
        // Carriage flags 0 and 2 bring the program number alone, 1 brings it with two more 16-bit
        // fields, and 3 brings none of them.
        if (x.i_mpeg_carriage_flags <= 2) x.i_program_number = r.u16();
        if (x.i_mpeg_carriage_flags == 1) {
            x.i_transport_stream_location = r.u16();
            x.i_transport_stream_id = r.u16();
        }
        if (!r.ok()) return false;
        codec::read_rest(r, x.i_private_data_length, x.i_private_data);
        return true;
    }
    static size_t length(record_t& x) {
        const unsigned flags = x.i_mpeg_carriage_flags & 3;
        size_t n = formats_length(x) + 1;
        if (x.b_metadata_locator_record)
            n += prefixed_length(x.i_metadata_locator_record_length, x.i_metadata_locator_record);
        // Adds 2, 6, 2 or 0 bytes for flags 0 to 3. With plain formats, no locator, no private
        // data and flags 1, the total is 4 + 1 + 6 = 11.
        n += (flags <= 2 ? 2 : 0) + (flags == 1 ? 4 : 0);
        return n + codec::lower(x.i_private_data_length, sizeof x.i_private_data);
    }
    static void write(Writer& w, const record_t& x) {
        const unsigned flags = x.i_mpeg_carriage_flags & 3;
        write_application_format(w, x);
        write_metadata_format(w, x);
        w.flag(x.b_metadata_locator_record).bits(2, flags).ones(5);
        if (x.b_metadata_locator_record)
            write_prefixed(w, x.i_metadata_locator_record_length, x.i_metadata_locator_record);
        if (flags <= 2) w.u16(x.i_program_number);
        if (flags == 1) w.u16(x.i_transport_stream_location).u16(x.i_transport_stream_id);
        w.bytes(x.i_private_data, x.i_private_data_length);
    }
};

// After the format groups, one byte holds the 3-bit decoder config flags and the DSM-CC flag. The
// service identification always precedes the decoder config, and private data takes what is left.
struct Metadata {
    using record_t = tabrix_metadata_dr_t;
    static constexpr uint8_t tag = 0x26;
    static constexpr bool zero_filled = true;

    // The decoder config flags followed by a length and bytes.
    static bool config_bytes(unsigned flags) { return flags == 1 || flags == 3 || flags == 5 || flags == 6; }

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<5>(d); }
    static bool parse(Reader& r, record_t& x) {
        read_application_format(r, x);
        read_metadata_format(r, x);
        x.i_decoder_config_flags = uint8_t(r.bits(3));
        x.b_dsm_cc = r.flag();
        r.skip_bits(4);
        if (x.b_dsm_cc &&
            !codec::read_prefixed(r, x.i_service_identification_length, x.i_service_identification_record))
            return false;
        if (config_bytes(x.i_decoder_config_flags) &&
            !codec::read_prefixed(r, x.i_decoder_config_length, x.i_decoder_config))
            return false;
        // Value 4 carries a single service id with no length byte, while 0, 2 and 7 carry nothing.
        if (x.i_decoder_config_flags == 4) x.i_decoder_config_metadata_service_id = r.u8();
        if (!r.ok()) return false;
        codec::read_rest(r, x.i_private_data_length, x.i_private_data);
        return true;
    }
    static size_t length(record_t& x) {
        // Masked to the 3 bits on the wire, as in write(), so that both take the same branches.
        const unsigned flags = x.i_decoder_config_flags & 7;
        size_t n = formats_length(x) + 1;
        if (x.b_dsm_cc) n += prefixed_length(x.i_service_identification_length, x.i_service_identification_record);
        if (config_bytes(flags)) n += prefixed_length(x.i_decoder_config_length, x.i_decoder_config);
        if (flags == 4) n += 1;
        return n + codec::lower(x.i_private_data_length, sizeof x.i_private_data);
    }
    static void write(Writer& w, const record_t& x) {
        // The counts used below are those length() left in the record.
        const unsigned flags = x.i_decoder_config_flags & 7;
        write_application_format(w, x);
        write_metadata_format(w, x);
        w.bits(3, flags).flag(x.b_dsm_cc).ones(4);
        if (x.b_dsm_cc) write_prefixed(w, x.i_service_identification_length, x.i_service_identification_record);
        if (config_bytes(flags)) write_prefixed(w, x.i_decoder_config_length, x.i_decoder_config);
        if (flags == 4) w.u8(x.i_decoder_config_metadata_service_id);
        w.bytes(x.i_private_data, x.i_private_data_length);
    }
};

using S = tabrix_metadata_std_dr_t;
using MetadataStd = codec::FixedLayout<S, 0x27, codec::Reserved<2>, codec::Field<&S::i_metadata_input_leak_rate, 22>,
                                       codec::Reserved<2>, codec::Field<&S::i_metadata_buffer_size, 22>,
                                       codec::Reserved<2>, codec::Field<&S::i_metadata_output_leak_rate, 22>>;

}  // namespace

// MetadataStd is described by its field list alone: three groups of 2 reserved and 22 value bits,
// 9 bytes in all.
TABRIX_CODEC_ENTRY_POINTS(ContentLabeling, ContentLabeling)
TABRIX_CODEC_ENTRY_POINTS(MetadataPointer, MetadataPointer)
TABRIX_CODEC_ENTRY_POINTS(Metadata, Metadata)
TABRIX_CODEC_ENTRY_POINTS(MetadataSTD, MetadataStd)
