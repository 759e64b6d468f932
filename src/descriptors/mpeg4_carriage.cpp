// The descriptors of ISO/IEC 14496 content in a transport stream (tags 0x1d
// to 0x23, 0x2c and 0x2d). The ISO/IEC 14496 structures inside the IOD,
// MuxCode and FmxBufferSize descriptors, and the TextConfig() of the MPEG-4
// text descriptor, are kept as bytes.
#include <tabrix/descriptors/mpeg4_carriage.h>

#include <iterator>

#include "descriptors/byte_string.h"
#include "descriptors/fixed_layout.h"

namespace {

using namespace tabrix;
using codec::Field;

struct Iod {
    using record_t = tabrix_iod_dr_t;
    static constexpr uint8_t tag = 0x1d;
    static constexpr bool zero_filled = true;

    // Two bytes are the minimum because scope and label are fixed fields; a body of exactly two
    // bytes leaves the object descriptor empty.
    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<2>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.i_scope_of_iod_label = r.u8();
        x.i_iod_label = r.u8();
        // The object descriptor has no length field of its own here: it is whatever follows the
        // two fixed bytes, so this read has to come last.
        codec::read_rest(r, x.i_initial_object_descriptor_length, x.i_initial_object_descriptor);
        return true;
    }
    static size_t length(record_t& x) {
        // Caps the stored length at the array size in the record itself, which is why the record
        // is not const. write copies that many bytes with no check of its own, so it depends on
        // this having run.
        return 2u + codec::lower(x.i_initial_object_descriptor_length, sizeof x.i_initial_object_descriptor);
    }
    static void write(Writer& w, const record_t& x) {
        w.u8(x.i_scope_of_iod_label).u8(x.i_iod_label);
        w.bytes(x.i_initial_object_descriptor, x.i_initial_object_descriptor_length);
    }
};

struct Fmc {
    using record_t = tabrix_fmc_dr_t;
    static constexpr uint8_t tag = 0x1f;
    // Taken from the array in the record, so the cap in length follows if that array is resized.
    static constexpr uint8_t capacity = std::size(record_t{}.entry);

    // An entry is 3 bytes, a 16-bit ES id and an 8-bit channel. An empty body or a partial entry
    // is turned away, so the division in parse leaves no remainder.
    static bool accept(const tabrix_descriptor_t& d) { return d.i_length != 0 && d.i_length % 3 == 0; }
    static bool parse(Reader& r, record_t& x) {
        // The count is not transmitted but derived from the body size: 9 bytes give 3 entries.
        x.i_entry_count = uint8_t(r.remaining() / 3);
        for (unsigned i = 0; i < x.i_entry_count; ++i) {
            x.entry[i].i_es_id = r.u16();
            x.entry[i].i_flexmux_channel = r.u8();
        }
        return true;
    }
    // Lowers an oversized count in the record before multiplying, so the size announced here
    // matches what the loop in write produces.
    static size_t length(record_t& x) { return 3u * codec::lower(x.i_entry_count, capacity); }
    static void write(Writer& w, const record_t& x) {
        for (unsigned i = 0; i < x.i_entry_count; ++i) w.u16(x.entry[i].i_es_id).u8(x.entry[i].i_flexmux_channel);
    }
};

using Sl = codec::FixedLayout<tabrix_sl_dr_t, 0x1e, Field<&tabrix_sl_dr_t::i_es_id, 16>>;
using ExternalEsId =
    codec::FixedLayout<tabrix_external_es_id_dr_t, 0x20, Field<&tabrix_external_es_id_dr_t::i_external_es_id, 16>>;
using MultiplexBuffer =
    codec::FixedLayout<tabrix_multiplex_buffer_dr_t, 0x23, Field<&tabrix_multiplex_buffer_dr_t::i_mb_buffer_size, 24>,
                       Field<&tabrix_multiplex_buffer_dr_t::i_tb_leak_rate, 24>>;
using T = tabrix_flexmux_timing_dr_t;
using FlexMuxTiming = codec::FixedLayout<T, 0x2c, Field<&T::i_fcr_es_id, 16>, Field<&T::i_fcr_resolution, 32>,
                                         Field<&T::i_fcr_length, 8>, Field<&T::i_fmx_rate_length, 8>>;

using MuxCode = codec::ByteString<tabrix_muxcode_dr_t, 0x21, &tabrix_muxcode_dr_t::i_length,
                                  &tabrix_muxcode_dr_t::i_mux_code_table_entry>;
using FmxBufferSize = codec::ByteString<tabrix_fmx_buffer_size_dr_t, 0x22, &tabrix_fmx_buffer_size_dr_t::i_length,
                                        &tabrix_fmx_buffer_size_dr_t::i_flexmux_buffer_descriptors>;
using Mpeg4Text = codec::ByteString<tabrix_mpeg4_text_dr_t, 0x2d, &tabrix_mpeg4_text_dr_t::i_length,
                                    &tabrix_mpeg4_text_dr_t::i_text_config>;

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(IOD, Iod)
TABRIX_CODEC_ENTRY_POINTS(SL, Sl)
TABRIX_CODEC_ENTRY_POINTS(FMC, Fmc)
TABRIX_CODEC_ENTRY_POINTS(ExternalESID, ExternalEsId)
TABRIX_CODEC_ENTRY_POINTS(MuxCode, MuxCode)
TABRIX_CODEC_ENTRY_POINTS(FmxBufferSize, FmxBufferSize)
TABRIX_CODEC_ENTRY_POINTS(MultiplexBuffer, MultiplexBuffer)
TABRIX_CODEC_ENTRY_POINTS(FlexMuxTiming, FlexMuxTiming)
TABRIX_CODEC_ENTRY_POINTS(MPEG4Text, Mpeg4Text)
