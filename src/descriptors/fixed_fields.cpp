// Descriptors of a few fixed fields, some followed by bytes to the end of
// the payload: service move (0x60), short smoothing buffer (0x61), partial
// transport stream (0x63), time slice FEC identifier (0x77), ECM repetition
// rate (0x78), DTS (0x7b) and XAIT location (0x7d). Those without trailing
// bytes ignore bytes after their fields.
#include <tabrix/descriptors/dts.h>
#include <tabrix/descriptors/ecm_repetition_rate.h>
#include <tabrix/descriptors/partial_ts.h>
#include <tabrix/descriptors/service_move.h>
#include <tabrix/descriptors/short_smoothing_buffer.h>
#include <tabrix/descriptors/time_slice_fec_id.h>
#include <tabrix/descriptors/xait_location.h>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// The shared part: the length rule of Size bytes of fields, and for a
// layout with trailing bytes (Layout::rest(record) giving its count and
// array), those bytes after the fields.
template <class Layout, uint8_t Size>
struct Fixed : Layout {
    using record_t = typename Layout::record_t;
    // The record starts as zeros, so a member that fields does not assign reads as zero.
    static constexpr bool zero_filled = true;
    // Found at compile time from whether Layout::rest can be called on a record. A layout without
    // it compiles to the fields alone, so a rest with another name or parameter type would drop
    // the tail without an error.
    static constexpr bool has_rest = requires(record_t& x) { Layout::rest(x); };

    // A minimum, not an exact length. Size has to equal the bytes that Layout::fields reads and
    // write_fields writes, so a changed field width may need a new Size in the aliases below.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length >= Size; }
    static bool parse(Reader& r, record_t& x) {
        Layout::fields(r, x);
        if constexpr (has_rest) {
            // The Rest object is a temporary copy, but its members are references, so count and
            // bytes name the record's own members and read_rest fills the record directly.
            auto [count, bytes] = Layout::rest(x);
            codec::read_rest(r, count, bytes);
        }
        return r.ok();
    }
    static size_t length(record_t& x) {
        if constexpr (has_rest) {
            auto [count, bytes] = Layout::rest(x);
            // bytes is still an array here, not a pointer, so sizeof gives its capacity. For the
            // short smoothing buffer the total is at most 1 + 254 = 255 bytes.
            return Size + codec::lower(count, uint8_t(sizeof bytes));
        } else {
            return Size;
        }
    }
    static void write(Writer& w, const record_t& x) {
        Layout::write_fields(w, x);
        if constexpr (has_rest) {
            // rest takes a non-const record because parse fills it through the same references;
            // here they are only read. The count is used as it stands, so its cap has to come from
            // length.
            auto [count, bytes] = Layout::rest(const_cast<record_t&>(x));
            w.bytes(bytes, count);
        }
    }
};

// The trailing bytes of a record: a count and its array.
template <size_t N>
struct Rest {
    // References, so that one rest function serves reading, measuring and writing. In each layout
    // below N is 255 less the Size of its fields, as 252 + 3 or 250 + 5, so the tail can fill the
    // longest payload.
    uint8_t& count;
    uint8_t (&bytes)[N];
};

struct ServiceMoveLayout {
    using record_t = tabrix_service_move_dr_t;
    static constexpr uint8_t tag = 0x60;
    static void fields(Reader& r, record_t& x) {
        x.i_new_original_network_id = r.u16();
        x.i_new_transport_stream_id = r.u16();
        x.i_new_service_id = r.u16();
    }
    static void write_fields(Writer& w, const record_t& x) {
        w.u16(x.i_new_original_network_id).u16(x.i_new_transport_stream_id).u16(x.i_new_service_id);
    }
};

struct ShortSmoothingBufferLayout {
    using record_t = tabrix_short_smoothing_buffer_dr_t;
    static constexpr uint8_t tag = 0x61;
    static void fields(Reader& r, record_t& x) {
        x.i_sb_size = uint8_t(r.bits(2));
        x.i_sb_leak_rate = uint8_t(r.bits(6));
    }
    static void write_fields(Writer& w, const record_t& x) { w.bits(2, x.i_sb_size).bits(6, x.i_sb_leak_rate); }
    // The array reference binds only to an array of exactly 254 bytes, so a changed size in the
    // record stops the build here.
    static Rest<254> rest(record_t& x) { return {x.i_reserved_length, x.i_reserved}; }
};

struct PartialTsLayout {
    using record_t = tabrix_partial_ts_dr_t;
    static constexpr uint8_t tag = 0x63;
    static void fields(Reader& r, record_t& x) {
        // Each pair of reserved bits pads its field to whole bytes: 24 + 24 + 16 bits make the 8
        // bytes given to Fixed.
        r.skip_bits(2);
        x.i_peak_rate = uint32_t(r.bits(22));
        r.skip_bits(2);
        x.i_minimum_overall_smoothing_rate = uint32_t(r.bits(22));
        r.skip_bits(2);
        x.i_maximum_overall_smoothing_buffer = uint16_t(r.bits(14));
    }
    static void write_fields(Writer& w, const record_t& x) {
        w.ones(2).bits(22, x.i_peak_rate).ones(2).bits(22, x.i_minimum_overall_smoothing_rate);
        w.ones(2).bits(14, x.i_maximum_overall_smoothing_buffer);
    }
};

struct TimeSliceFecIdLayout {
    using record_t = tabrix_time_slice_fec_id_dr_t;
    static constexpr uint8_t tag = 0x77;
    static void fields(Reader& r, record_t& x) {
        // The first byte holds flag, two bits, two reserved bits and three bits: 0xba is 1 01 11
        // 010, giving time slicing on, i_mpe_fec 1 and i_frame_size 2.
        x.b_time_slicing = r.flag();
        x.i_mpe_fec = uint8_t(r.bits(2));
        r.skip_bits(2);
        x.i_frame_size = uint8_t(r.bits(3));
        x.i_max_burst_duration = r.u8();
        x.i_max_average_rate = uint8_t(r.bits(4));
        x.i_time_slice_fec_id = uint8_t(r.bits(4));
    }
    static void write_fields(Writer& w, const record_t& x) {
        w.flag(x.b_time_slicing).bits(2, x.i_mpe_fec).ones(2).bits(3, x.i_frame_size);
        w.u8(x.i_max_burst_duration).bits(4, x.i_max_average_rate).bits(4, x.i_time_slice_fec_id);
    }
    static Rest<252> rest(record_t& x) { return {x.i_id_selector_length, x.i_id_selector}; }
};

struct EcmRepetitionRateLayout {
    using record_t = tabrix_ecm_repetition_rate_dr_t;
    static constexpr uint8_t tag = 0x78;
    static void fields(Reader& r, record_t& x) {
        x.i_ca_system_id = r.u16();
        x.i_ecm_repetition_rate = r.u16();
    }
    static void write_fields(Writer& w, const record_t& x) { w.u16(x.i_ca_system_id).u16(x.i_ecm_repetition_rate); }
    // With 4 bytes of fields, a 10-byte payload leaves 6 bytes for the private data.
    static Rest<251> rest(record_t& x) { return {x.i_private_data_length, x.i_private_data}; }
};

struct DtsLayout {
    using record_t = tabrix_dts_dr_t;
    static constexpr uint8_t tag = 0x7b;
    static void fields(Reader& r, record_t& x) {
        // The fields run across byte boundaries, so order and widths must stay as they are: one
        // wrong width shifts everything after it. Bytes 0x8f 0xc0 give sample rate code 8 and bit
        // rate code 63, and the last six bits begin i_nblks. The widths 4 + 6 + 7 + 14 + 6 + 1 + 2
        // add up to 40 bits, the 5 bytes given to Fixed.
        x.i_sample_rate_code = uint8_t(r.bits(4));
        x.i_bit_rate_code = uint8_t(r.bits(6));
        x.i_nblks = uint8_t(r.bits(7));
        x.i_fsize = uint16_t(r.bits(14));
        x.i_surround_mode = uint8_t(r.bits(6));
        x.b_lfe_flag = r.flag();
        x.i_extended_surround_flag = uint8_t(r.bits(2));
    }
    static void write_fields(Writer& w, const record_t& x) {
        w.bits(4, x.i_sample_rate_code).bits(6, x.i_bit_rate_code).bits(7, x.i_nblks).bits(14, x.i_fsize);
        w.bits(6, x.i_surround_mode).flag(x.b_lfe_flag).bits(2, x.i_extended_surround_flag);
    }
    static Rest<250> rest(record_t& x) { return {x.i_additional_info_length, x.i_additional_info}; }
};

struct XaitLocationLayout {
    using record_t = tabrix_xait_location_dr_t;
    static constexpr uint8_t tag = 0x7d;
    static void fields(Reader& r, record_t& x) {
        x.i_xait_original_network_id = r.u16();
        x.i_xait_service_id = r.u16();
        // Version and policy share one byte, so they range over 0 to 31 and 0 to 7: 0x2a is
        // version 5, policy 2.
        x.i_xait_version_number = uint8_t(r.bits(5));
        x.i_xait_update_policy = uint8_t(r.bits(3));
    }
    static void write_fields(Writer& w, const record_t& x) {
        w.u16(x.i_xait_original_network_id).u16(x.i_xait_service_id);
        w.bits(5, x.i_xait_version_number).bits(3, x.i_xait_update_policy);
    }
};

using ServiceMove = Fixed<ServiceMoveLayout, 6>;
using ShortSmoothingBuffer = Fixed<ShortSmoothingBufferLayout, 1>;
using PartialTs = Fixed<PartialTsLayout, 8>;
using TimeSliceFecId = Fixed<TimeSliceFecIdLayout, 3>;
using EcmRepetitionRate = Fixed<EcmRepetitionRateLayout, 4>;
using Dts = Fixed<DtsLayout, 5>;
using XaitLocation = Fixed<XaitLocationLayout, 5>;

}  // namespace

// ServiceMove, PartialTs and XaitLocation have no rest, so a longer payload that was decoded is
// written back as just 6, 8 or 5 bytes.
TABRIX_CODEC_ENTRY_POINTS(ServiceMove, ServiceMove)
TABRIX_CODEC_ENTRY_POINTS(ShortSmoothingBuffer, ShortSmoothingBuffer)
TABRIX_CODEC_ENTRY_POINTS(PartialTS, PartialTs)
TABRIX_CODEC_ENTRY_POINTS(TimeSliceFecId, TimeSliceFecId)
TABRIX_CODEC_ENTRY_POINTS(ECMRepetitionRate, EcmRepetitionRate)
TABRIX_CODEC_ENTRY_POINTS(DTS, Dts)
TABRIX_CODEC_ENTRY_POINTS(XAITLocation, XaitLocation)
