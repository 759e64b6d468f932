// The DVB AC-3 (0x6a) and enhanced AC-3 (0x7a) descriptors: a byte of flags,
// one byte for each flag of an optional field that is set, in flag order,
// then additional info bytes to the end of the payload.
#include <tabrix/descriptors/ac3.h>

#include <array>

#include "descriptors/codec.h"

namespace {

using namespace tabrix;

// One bit of the flags byte (most significant first): its flag and, for a
// flag that announces a field, that field.
template <class R>
struct Bit {
    bool R::*flag;
    uint8_t R::*field;  // null for a flag alone
};

// Codec: record_t, tag, and bits: the eight bits of the flags byte (null
// flag: a bit kept in `rest`, the record's member of the leftover bits).
template <class Codec>
struct FlaggedFields : Codec {
    using record_t = typename Codec::record_t;
    static constexpr bool zero_filled = true;
    static constexpr uint8_t info_room = 254;

    static bool accept(const tabrix_descriptor_t& d) { return codec::at_least<1>(d); }
    static bool parse(Reader& r, record_t& x) {
        for (const auto& b : Codec::bits) {
            if (b.flag)
                x.*b.flag = r.flag();
            else
                Codec::keep_bit(x, r.flag());
        }
        for (const auto& b : Codec::bits)
            if (b.flag && b.field && x.*b.flag) x.*b.field = r.u8();
        if (!r.ok()) return false;
        codec::read_rest(r, x.i_additional_info_length, x.i_additional_info);
        return true;
    }
    static size_t fields(const record_t& x) {
        size_t n = 0;
        for (const auto& b : Codec::bits) n += b.flag && b.field && x.*b.flag;
        return n;
    }
    static size_t length(record_t& x) { return 1 + fields(x) + codec::lower(x.i_additional_info_length, info_room); }
    static void write(Writer& w, const record_t& x) {
        unsigned k = 0;
        for (const auto& b : Codec::bits) w.flag(b.flag ? x.*b.flag : Codec::kept_bit(x, k++));
        for (const auto& b : Codec::bits)
            if (b.flag && b.field && x.*b.flag) w.u8(x.*b.field);
        w.bytes(x.i_additional_info, x.i_additional_info_length);
    }
};

struct Ac3Layout {
    using record_t = tabrix_ac3_dr_t;
    static constexpr uint8_t tag = 0x6a;
    using B = Bit<record_t>;
    static constexpr std::array<B, 8> bits = {{
        {&record_t::b_component_type_flag, &record_t::i_component_type},
        {&record_t::b_bsid_flag, &record_t::i_bsid},
        {&record_t::b_mainid_flag, &record_t::i_mainid},
        {&record_t::b_asvc_flag, &record_t::i_asvc},
        {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
    }};
    // The four reserved bits, in i_reserved_flags from its bit 3 down.
    static void keep_bit(record_t& x, bool bit) { x.i_reserved_flags = uint8_t((x.i_reserved_flags << 1 | bit) & 0x0f); }
    static bool kept_bit(const record_t& x, unsigned k) { return (x.i_reserved_flags >> (3 - k)) & 1; }
};

struct Eac3Layout {
    using record_t = tabrix_eac3_dr_t;
    static constexpr uint8_t tag = 0x7a;
    using B = Bit<record_t>;
    static constexpr std::array<B, 8> bits = {{
        {&record_t::b_component_type_flag, &record_t::i_component_type},
        {&record_t::b_bsid_flag, &record_t::i_bsid},
        {&record_t::b_mainid_flag, &record_t::i_mainid},
        {&record_t::b_asvc_flag, &record_t::i_asvc},
        {&record_t::b_mixinfoexists, nullptr},
        {&record_t::b_substream1_flag, &record_t::i_substream1},
        {&record_t::b_substream2_flag, &record_t::i_substream2},
        {&record_t::b_substream3_flag, &record_t::i_substream3},
    }};
    static void keep_bit(record_t&, bool) {}
    static bool kept_bit(const record_t&, unsigned) { return false; }
};

using Ac3 = FlaggedFields<Ac3Layout>;
using Eac3 = FlaggedFields<Eac3Layout>;

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(AC3, Ac3)
TABRIX_CODEC_ENTRY_POINTS(EAC3, Eac3)
