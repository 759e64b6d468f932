// MPEG-4 audio extension (tag 0x2e), auxiliary video stream (0x2f) and
// transport profile (0x37): a coded value, then bytes; IPMP (0x29) as its
// bytes.
#include <tabrix/descriptors/mpeg_stream_info.h>

#include "descriptors/byte_string.h"

namespace {

using namespace tabrix;

// Each codec here is a stateless set of static functions: accept screens the payload length, parse
// fills a record from the Reader, length brings the record's counts into range and gives the
// payload size, and write emits the same layout. Since write takes a const record and uses its
// counts as they stand, length has to run before it. Auxiliary video and transport profile share
// one template that receives their fields as member pointers.
struct Mpeg4AudioExtension {
    using record_t = tabrix_mpeg4_audio_extension_dr_t;
    static constexpr uint8_t tag = 0x2e;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<1>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.b_asc = r.flag();
        r.skip_bits(3);
        x.i_num_of_loops = uint8_t(r.bits(4));
        r.copy(x.i_audio_profile_level_indication, x.i_num_of_loops);
        if (x.b_asc && !codec::read_prefixed(r, x.i_asc_size, x.i_audio_specific_config)) return false;
        // The fields must use up the payload exactly: a read past the end or a leftover byte makes
        // the parse fail.
        return r.ok() && r.empty();
    }
    static size_t length(record_t& x) {
        // Lowered in the record itself, because the sum below and write both read the field again,
        // and its four bits hold 15 at most.
        codec::lower(x.i_num_of_loops, 15);
        // With 2 loops and a 5-byte config this is 1 + 2 + 1 + 5 = 9; without the flag the
        // config's length byte goes too.
        return 1u + x.i_num_of_loops + (x.b_asc ? 1u + codec::lower(x.i_asc_size, sizeof x.i_audio_specific_config) : 0u);
    }
    static void write(Writer& w, const record_t& x) {
        w.flag(x.b_asc).ones(3).bits(4, x.i_num_of_loops).bytes(x.i_audio_profile_level_indication, x.i_num_of_loops);
        if (x.b_asc) w.u8(x.i_asc_size).bytes(x.i_audio_specific_config, x.i_asc_size);
    }
};

// A byte, then bytes to the end of the payload.
template <class R, uint8_t Tag, uint8_t R::*Value, uint8_t R::*Length, uint8_t (R::*Bytes)[254]>
struct ValueAndBytes {
    using record_t = R;
    static constexpr uint8_t tag = Tag;
    static constexpr bool zero_filled = true;

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<1>(d); }
    static bool parse(Reader& r, record_t& x) {
        x.*Value = r.u8();
        codec::read_rest(r, x.*Length, x.*Bytes);
        return true;
    }
    // 254 is the array size and also what a 255-byte payload leaves after the value byte.
    static size_t length(record_t& x) { return 1u + codec::lower(x.*Length, 254); }
    // No length byte goes out, since parse takes everything up to the end of the payload.
    static void write(Writer& w, const record_t& x) { w.u8(x.*Value).bytes(x.*Bytes, x.*Length); }
};

using A = tabrix_auxiliary_video_stream_dr_t;
using AuxiliaryVideoStream =
    ValueAndBytes<A, 0x2f, &A::i_aux_video_codedstreamtype, &A::i_si_rbsp_length, &A::i_si_rbsp>;
using T = tabrix_transport_profile_dr_t;
using TransportProfile =
    ValueAndBytes<T, 0x37, &T::i_transport_profile, &T::i_private_data_length, &T::i_private_data>;
using Ipmp = codec::ByteString<tabrix_ipmp_dr_t, 0x29, &tabrix_ipmp_dr_t::i_length, &tabrix_ipmp_dr_t::i_data>;

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(MPEG4AudioExtension, Mpeg4AudioExtension)
TABRIX_CODEC_ENTRY_POINTS(AuxiliaryVideoStream, AuxiliaryVideoStream)
TABRIX_CODEC_ENTRY_POINTS(TransportProfile, TransportProfile)
TABRIX_CODEC_ENTRY_POINTS(IPMP, Ipmp)
