// The MPEG-2 descriptor codecs, tags 0x02 to 0x1c: one table says, per
// codec, its tag, its length rule and the reserved bits its generator sets;
// the tests run every codec through the same checks.
#include <tabrix/all.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "support/descriptor_walk.h"
#include "support/support.h"

namespace tabrix::test {
namespace {

// One row of the codec table. The function pointers take and return void pointers, so that codecs
// with different record types fit in one table and run through the same loops. The price is that
// nothing checks the record type at the call: the record handed to generate must be of the type
// the row was built with.
struct Codec {
    const char* name;
    uint8_t tag;
    size_t size;                                    // sizeof the decoded record
    void* (*decode)(tabrix_descriptor_t*);
    tabrix_descriptor_t* (*generate)(void*, bool);  // null for a decoder only
    bool (*accepts)(const Bytes& payload);          // the length rule
    // One byte per payload byte from the start, and it may be shorter than the payload, since
    // mask() fits it to the length. An empty list means that no reserved bit is checked.
    Bytes reserved;                                 // reserved bits, which the generator sets
};

// A lambda without captures converts to the plain function pointer that Codec holds, and the typed
// record pointer widens to void* on return.
#define DECODE(X) [](tabrix_descriptor_t* d) -> void* { return tabrix_Decode##X##Dr(d); }
// The cast back from void* is unchecked, so R must be the record type that the generator of X
// takes.
#define GENERATE(X, R) [](void* r, bool dup) { return tabrix_Gen##X##Dr(static_cast<R*>(r), dup); }
// X is used as text for the name and pasted into the names of the decoder and the generator, so
// one word ties the three together. Braces do not protect commas in macro arguments: a rule with a
// comma outside parentheses would be split, and its rest would end up among the reserved bytes.
#define CODEC(X, R, tag, rule, ...) Codec{#X, tag, sizeof(R), DECODE(X), GENERATE(X, R), rule, Bytes{__VA_ARGS__}}

// The table is built once, on the first call, and never changes after that, so pointers and
// references to its rows stay valid for the whole run. Record and codec() rely on this.
const std::vector<Codec>& codecs() {
    // Each rule tests the size before it reads a byte, so an empty payload is never indexed. Some
    // rules look at content too. In VStream, bit 0x04 of the first byte selects the form: {0x04}
    // is a complete one-byte payload, while a first byte of 0x00 needs three bytes. IBP also wants
    // its low 14 bits to be other than zero, and AssociationTag wants the selector length in byte
    // 4 to fit in what follows.
    static const std::vector<Codec> table = {
        CODEC(VStream, tabrix_vstream_dr_t, 0x02,
              [](const Bytes& b) { return (b.size() == 1 && (b[0] & 0x04)) || (b.size() == 3 && !(b[0] & 0x04)); },
              0x00, 0x00, 0x1f),
        CODEC(AStream, tabrix_astream_dr_t, 0x03, [](const Bytes& b) { return b.size() == 1; }, 0x07),
        CODEC(Hierarchy, tabrix_hierarchy_dr_t, 0x04, [](const Bytes& b) { return b.size() == 4; }, 0xf0, 0xc0, 0xc0,
              0xc0),
        CODEC(Registration, tabrix_registration_dr_t, 0x05, [](const Bytes& b) { return b.size() >= 4; }),
        CODEC(DSAlignment, tabrix_ds_alignment_dr_t, 0x06, [](const Bytes& b) { return b.size() == 1; }),
        CODEC(TargetBgGrid, tabrix_target_bg_grid_dr_t, 0x07, [](const Bytes& b) { return b.size() == 4; }),
        CODEC(VWindow, tabrix_vwindow_dr_t, 0x08, [](const Bytes& b) { return b.size() == 4; }),
        CODEC(CA, tabrix_ca_dr_t, 0x09, [](const Bytes& b) { return b.size() >= 4; }, 0x00, 0x00, 0xe0),
        CODEC(ISO639, tabrix_iso639_dr_t, 0x0a, [](const Bytes& b) { return !b.empty() && b.size() % 4 == 0; }),
        CODEC(SystemClock, tabrix_system_clock_dr_t, 0x0b, [](const Bytes& b) { return b.size() == 2; }, 0x40, 0x1f),
        CODEC(MxBuffUtilization, tabrix_mx_buff_utilization_dr_t, 0x0c, [](const Bytes& b) { return b.size() == 3; },
              0x00, 0x00, 0x1f),
        CODEC(Copyright, tabrix_copyright_dr_t, 0x0d, [](const Bytes& b) { return b.size() >= 4; }),
        CODEC(MaxBitrate, tabrix_max_bitrate_dr_t, 0x0e, [](const Bytes& b) { return b.size() == 3; }, 0xc0),
        CODEC(PrivateData, tabrix_private_data_dr_t, 0x0f, [](const Bytes& b) { return b.size() == 4; }),
        CODEC(SmoothingBuffer, tabrix_smoothing_buffer_dr_t, 0x10, [](const Bytes& b) { return b.size() == 6; }, 0xc0,
              0x00, 0x00, 0xc0),
        CODEC(STD, tabrix_std_dr_t, 0x11, [](const Bytes& b) { return b.size() == 1; }, 0xfe),
        CODEC(IBP, tabrix_ibp_dr_t, 0x12,
              [](const Bytes& b) { return b.size() == 2 && ((b[0] & 0x3f) << 8 | b[1]) != 0; }),
        Codec{"CarouselId", 0x13, sizeof(tabrix_carousel_id_dr_t), DECODE(CarouselId), nullptr,
              [](const Bytes& b) { return b.size() >= 4; }, {}},
        Codec{"AssociationTag", 0x14, sizeof(tabrix_association_tag_dr_t), DECODE(AssociationTag), nullptr,
              [](const Bytes& b) { return b.size() >= 5 && 5u + b[4] <= b.size(); }, {}},
        CODEC(MPEG4Video, tabrix_mpeg4_video_dr_t, 0x1b, [](const Bytes& b) { return b.size() == 1; }),
        CODEC(MPEG4Audio, tabrix_mpeg4_audio_dr_t, 0x1c, [](const Bytes& b) { return b.size() == 1; }),
    };
    return table;
}

// Looks a row up by its name, comparing text and not pointers. An unknown name fails the test but
// still yields a valid row, so a caller that keeps the reference or its address never holds a
// dangling one.
const Codec& codec(const std::string& name) {
    for (const Codec& c : codecs())
        if (name == c.name) return c;
    // ADD_FAILURE records the failure and carries on. The fatal macros return without a value and
    // would not compile in a function that returns a reference.
    ADD_FAILURE() << "no codec " << name;
    return codecs().front();
}
// Null is a normal answer here, for tags that the table does not cover, such as 0x15 to 0x1a, so
// callers must test for it. Tags are unique in the table, which makes the first match the only
// one.
const Codec* codec_for_tag(uint8_t tag) {
    for (const Codec& c : codecs())
        if (c.tag == tag) return &c;
    return nullptr;
}

// The reserved bits of a payload of n bytes.
Bytes mask(const Codec& c, size_t n) {
    // The resize works in both directions. For a one-byte VStream payload, {0x00, 0x00, 0x1f} is
    // cut to {0x00}; for a six-byte CA payload, {0x00, 0x00, 0xe0} grows by three zero bytes, so
    // private bytes are compared as they are.
    Bytes m = c.reserved;
    m.resize(n, 0);
    return m;
}
// Gives the payload a generator should write for the same field values. Bits are only added, never
// cleared: for MaxBitrate {0x00, 0x05, 0x07} becomes {0xc0, 0x05, 0x07}. The payload is taken by
// value, so the caller's bytes stay as they were.
Bytes with_reserved_set(const Codec& c, Bytes payload) {
    const Bytes m = mask(c, payload.size());
    for (size_t i = 0; i < payload.size(); ++i) payload[i] |= m[i];
    return payload;
}

// Returns a copy, so a test can overwrite p_data afterwards and still compare against the bytes
// taken earlier. The descriptor must not be null.
Bytes payload_of(const tabrix_descriptor_t* d) { return Bytes(d->p_data, d->p_data + d->i_length); }
// Builds a descriptor straight from bytes, with no generator involved, which lets tests feed
// decoders payloads that no generator would write. The size is narrowed to 8 bits, so a payload
// may hold at most 255 bytes: 256 would turn into length 0.
Descriptor raw(uint8_t tag, const Bytes& payload) {
    return Descriptor(tabrix_NewDescriptor(tag, uint8_t(payload.size()), payload.data()));
}

// A decoded record kept as its bytes; made zero-filled, then filled.
struct Record {
    // Points into the static table of codecs(), so a Record can be copied and kept freely.
    const Codec* codec;
    std::string what;
    Bytes bytes;
};
// R must be the record type of the table row called name. The bytes taken here are later cast back
// to that row's type by its generator, and a mismatch would compile without complaint. R must also
// be a plain struct, as it is cleared and copied bytewise.
template <class R, class F>
Record record(const char* name, std::string what, F fill) {
    R x;
    // Clears the padding along with the fields. same() compares whole records with memcmp, so
    // stray padding bytes would make equal records differ, and fields that fill() does not name
    // must read as zero.
    std::memset(&x, 0, sizeof x);
    fill(x);
    const auto* p = reinterpret_cast<const uint8_t*>(&x);
    return {&codec(name), std::move(what), Bytes(p, p + sizeof x)};
}
// A heap copy of a record for a generator, which may write into it.
struct HeapRecord {
    // The block has exactly the size of the record, so an access past its end leaves the
    // allocation, where a sanitizer can see it. Memory from malloc is aligned for ordinary types,
    // which the later cast to the record type needs.
    explicit HeapRecord(const Bytes& b) : p(std::malloc(b.size())) { std::memcpy(p, b.data(), b.size()); }
    ~HeapRecord() { std::free(p); }
    // A copied object would hold the same pointer, and the two destructors would free the block
    // twice.
    HeapRecord(const HeapRecord&) = delete;
    HeapRecord& operator=(const HeapRecord&) = delete;
    void* p;
};

// Compares as many bytes as b holds, padding included, so the block at a must be at least that
// large.
bool same(const void* a, const Bytes& b) { return std::memcmp(a, b.data(), b.size()) == 0; }
// What a decoded record generates. Decoders leave unset what the payload
// does not carry (padding, the tail of an array, the MPEG-2 fields of an
// MPEG-1 stream), so decoded records are compared through the bytes they
// generate, which every meaningful field takes part in.
Bytes regenerated(const Codec& k, void* decoded) {
    // Needs a codec with a generator. A null result becomes an empty payload, which cannot equal
    // an expected one, because every length rule in the table asks for at least one byte. A failed
    // generator therefore shows up as a plain mismatch.
    Descriptor g(k.generate(decoded, false));
    return g ? payload_of(g.get()) : Bytes{};
}

// Records within their field widths, the largest counts among them.
std::vector<Record> round_trip_cases() {
    // A value wider than its field would be cut by the generator and could not come back. The
    // maxima follow the widths: 0x1fff for 13 bits, 0x3fff for 14, 0x3fffff for 22. Variable parts
    // go up to what the 8-bit descriptor length allows.
    return {
        record<tabrix_vstream_dr_t>("VStream", "MPEG-1 only", [](auto& x) {
            // b_mpeg2 stays false, so the payload is the single byte 0xff: 0x80 for the multiple
            // rate flag, 15 << 3 = 0x78, 0x04 for the one-byte form, 0x02 for constrained and 0x01
            // for still picture.
            x.b_multiple_frame_rate = true, x.i_frame_rate_code = 15, x.b_constrained_parameter = true;
            x.b_still_picture = true;
        }),
        record<tabrix_vstream_dr_t>("VStream", "all zero", [](auto&) {}),
        record<tabrix_vstream_dr_t>("VStream", "MPEG-2, every field at its maximum", [](auto& x) {
            x.b_multiple_frame_rate = true, x.i_frame_rate_code = 15, x.b_mpeg2 = true;
            x.b_constrained_parameter = true, x.b_still_picture = true, x.i_profile_level_indication = 0xff;
            x.i_chroma_format = 3, x.b_frame_rate_extension = true;
        }),
        record<tabrix_vstream_dr_t>("VStream", "MPEG-2", [](auto& x) {
            // Three bytes result: 5 << 3 = 0x28, with bit 0x04 clear for the long form, then 0x48,
            // then 1 << 6 with the five reserved bits, 0x5f.
            x.i_frame_rate_code = 5, x.b_mpeg2 = true, x.i_profile_level_indication = 0x48, x.i_chroma_format = 1;
        }),
        record<tabrix_astream_dr_t>("AStream", "maximum", [](auto& x) {
            x.b_free_format = true, x.i_id = 1, x.i_layer = 3, x.b_variable_rate_audio_indicator = true;
        }),
        record<tabrix_astream_dr_t>("AStream", "layer 2", [](auto& x) { x.i_layer = 2; }),
        record<tabrix_hierarchy_dr_t>("Hierarchy", "maximum", [](auto& x) {
            x.i_h_type = 15, x.i_h_layer_index = 63, x.i_h_embedded_layer = 63, x.i_h_channel = 63;
        }),
        record<tabrix_hierarchy_dr_t>("Hierarchy", "1 2 3 4", [](auto& x) {
            x.i_h_type = 1, x.i_h_layer_index = 2, x.i_h_embedded_layer = 3, x.i_h_channel = 4;
        }),
        record<tabrix_registration_dr_t>("Registration", "no additional info",
                                         [](auto& x) { x.i_format_identifier = 0x43554549; }),
        record<tabrix_registration_dr_t>("Registration", "251 bytes of additional info", [](auto& x) {
            // The identifier takes 4 of at most 255 payload bytes, which leaves 251 for the
            // additional info.
            x.i_format_identifier = 0xffffffff, x.i_additional_length = 251;
            // Multiplying by the odd number 7 gives 251 different byte values, so a shifted,
            // swapped or dropped byte cannot go unnoticed.
            for (int i = 0; i < 251; ++i) x.i_additional_info[i] = uint8_t(i * 7 + 1);
        }),
        record<tabrix_ds_alignment_dr_t>("DSAlignment", "0xff", [](auto& x) { x.i_alignment_type = 0xff; }),
        record<tabrix_ds_alignment_dr_t>("DSAlignment", "1", [](auto& x) { x.i_alignment_type = 1; }),
        record<tabrix_target_bg_grid_dr_t>("TargetBgGrid", "maximum", [](auto& x) {
            x.i_horizontal_size = 0x3fff, x.i_vertical_size = 0x3fff, x.i_aspect_ratio_info = 15;
        }),
        record<tabrix_target_bg_grid_dr_t>("TargetBgGrid", "alternating bits", [](auto& x) {
            // Neighbouring bits differ almost everywhere, so a field shifted by one bit changes
            // the bytes. The 14, 14 and 4 bits pack into 0xaa, 0xa9, 0x55, 0x55.
            x.i_horizontal_size = 0x2aaa, x.i_vertical_size = 0x1555, x.i_aspect_ratio_info = 5;
        }),
        record<tabrix_vwindow_dr_t>("VWindow", "maximum", [](auto& x) {
            x.i_horizontal_offset = 0x3fff, x.i_vertical_offset = 0x3fff, x.i_window_priority = 15;
        }),
        record<tabrix_vwindow_dr_t>("VWindow", "mixed", [](auto& x) {
            x.i_horizontal_offset = 0x1234, x.i_vertical_offset = 0x0abc, x.i_window_priority = 9;
        }),
        record<tabrix_ca_dr_t>("CA", "251 private bytes", [](auto& x) {
            x.i_ca_system_id = 0xffff, x.i_ca_pid = 0x1fff, x.i_private_length = 251;
            for (int i = 0; i < 251; ++i) x.i_private_data[i] = uint8_t(255 - i);
        }),
        record<tabrix_ca_dr_t>("CA", "no private bytes", [](auto& x) { x.i_ca_system_id = 0x0100, x.i_ca_pid = 0x64; }),
        record<tabrix_iso639_dr_t>("ISO639", "one entry", [](auto& x) {
            x.i_code_count = 1, std::memcpy(x.code[0].i_iso_639_code, "fra", 3), x.code[0].i_audio_type = 3;
        }),
        record<tabrix_iso639_dr_t>("ISO639", "63 entries", [](auto& x) {
            // Each entry takes 4 bytes, so 63 entries make 252, the largest multiple of 4 that
            // fits in 255.
            x.i_code_count = 63;
            for (int i = 0; i < 63; ++i) {
                // The third byte is the index itself, which makes each entry unique; entry 62 is
                // 'k', 'c', 62. The codec has to carry the three bytes as they are, whether or not
                // they are letters.
                const uint8_t code[3] = {uint8_t('a' + i % 26), uint8_t('a' + i / 26), uint8_t(i)};
                std::memcpy(x.code[i].i_iso_639_code, code, 3);
                x.code[i].i_audio_type = uint8_t(255 - i);
            }
        }),
        record<tabrix_system_clock_dr_t>("SystemClock", "maximum", [](auto& x) {
            x.b_external_clock_ref = true, x.i_clock_accuracy_integer = 63, x.i_clock_accuracy_exponent = 7;
        }),
        record<tabrix_system_clock_dr_t>("SystemClock", "mixed", [](auto& x) {
            // The two fields share their bytes with reserved bits: 0x2a with 0x40 set gives 0x6a,
            // and 5 << 5 with 0x1f set gives 0xbf.
            x.i_clock_accuracy_integer = 0x2a, x.i_clock_accuracy_exponent = 5;
        }),
        record<tabrix_mx_buff_utilization_dr_t>("MxBuffUtilization", "maximum", [](auto& x) {
            x.b_mdv_valid = true, x.i_mx_delay_variation = 0x7fff, x.i_mx_strategy = 7;
        }),
        record<tabrix_mx_buff_utilization_dr_t>("MxBuffUtilization", "mixed", [](auto& x) {
            x.i_mx_delay_variation = 0x5555, x.i_mx_strategy = 2;
        }),
        record<tabrix_copyright_dr_t>("Copyright", "no additional info",
                                      [](auto& x) { x.i_copyright_identifier = 0x12345678; }),
        record<tabrix_copyright_dr_t>("Copyright", "251 bytes of additional info", [](auto& x) {
            x.i_copyright_identifier = 0x80000001, x.i_additional_length = 251;
            for (int i = 0; i < 251; ++i) x.i_additional_info[i] = uint8_t(i ^ 0x5a);
        }),
        record<tabrix_max_bitrate_dr_t>("MaxBitrate", "maximum", [](auto& x) { x.i_max_bitrate = 0x3fffff; }),
        record<tabrix_max_bitrate_dr_t>("MaxBitrate", "alternating bits", [](auto& x) { x.i_max_bitrate = 0x2aaaaa; }),
        record<tabrix_private_data_dr_t>("PrivateData", "maximum", [](auto& x) { x.i_private_data = 0xffffffff; }),
        record<tabrix_private_data_dr_t>("PrivateData", "ABCD", [](auto& x) { x.i_private_data = 0x41424344; }),
        record<tabrix_smoothing_buffer_dr_t>("SmoothingBuffer", "maximum", [](auto& x) {
            x.i_sb_leak_rate = 0x3fffff, x.i_sb_size = 0x3fffff;
        }),
        record<tabrix_smoothing_buffer_dr_t>("SmoothingBuffer", "mixed", [](auto& x) {
            x.i_sb_leak_rate = 0x123, x.i_sb_size = 0x2aaaaa;
        }),
        record<tabrix_std_dr_t>("STD", "leak valid", [](auto& x) { x.b_leak_valid = true; }),
        record<tabrix_std_dr_t>("STD", "leak not valid", [](auto&) {}),
        record<tabrix_ibp_dr_t>("IBP", "maximum", [](auto& x) {
            // The smallest length used for this codec is 1 and not 0, because its decoder refuses
            // a length of 0 and the record could not make the round trip.
            x.b_closed_gop = true, x.b_identical_gop = true, x.i_max_gop_length = 0x3fff;
        }),
        record<tabrix_ibp_dr_t>("IBP", "identical, 1", [](auto& x) { x.b_identical_gop = true, x.i_max_gop_length = 1; }),
        record<tabrix_mpeg4_video_dr_t>("MPEG4Video", "0xff", [](auto& x) { x.i_mpeg4_visual_profile_and_level = 0xff; }),
        record<tabrix_mpeg4_video_dr_t>("MPEG4Video", "0x15", [](auto& x) { x.i_mpeg4_visual_profile_and_level = 0x15; }),
        record<tabrix_mpeg4_audio_dr_t>("MPEG4Audio", "0xff", [](auto& x) { x.i_mpeg4_audio_profile_and_level = 0xff; }),
        record<tabrix_mpeg4_audio_dr_t>("MPEG4Audio", "0x29", [](auto& x) { x.i_mpeg4_audio_profile_and_level = 0x29; }),
    };
}

// decode(generate(x)) generates the same bytes again; the decoded form is
// cached; with b_duplicate the new descriptor carries an independent copy that
// decoding returns as is.
TEST(MpegDescriptors, RoundTrip) {
    // Collects the codec names that had a case, so that the loop at the end can tell when a codec
    // with a generator was added to the table without one.
    std::set<std::string> covered;
    for (const Record& c : round_trip_cases()) {
        SCOPED_TRACE(std::string(c.codec->name) + ": " + c.what);
        covered.insert(c.codec->name);
        HeapRecord x(c.bytes);

        Descriptor d(c.codec->generate(x.p, false));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->i_tag, c.codec->tag);
        // Without b_duplicate no record may be attached. If one were, the decode further down
        // would return it and the payload would never be read.
        EXPECT_EQ(d->p_decoded, nullptr);
        EXPECT_EQ(d->p_next, nullptr);
        EXPECT_TRUE(same(x.p, c.bytes)) << "the generator changed a record within capacity";
        const Bytes wire = payload_of(d.get());
        // Setting the reserved bits changes nothing exactly when they are all set already, so
        // comparing the payload with its own masked form is the whole check.
        EXPECT_EQ(wire, with_reserved_set(*c.codec, wire)) << "a reserved bit is not set";
        // Under another tag the payload is not decoded.
        d->i_tag ^= 0x40;
        EXPECT_EQ(c.codec->decode(d.get()), nullptr);
        EXPECT_EQ(d->p_decoded, nullptr);
        // Flipping the same bit again restores the tag, 0x02 to 0x42 and back for VStream. The
        // refusal must have left nothing behind, or the decode that follows would not start from
        // the payload.
        d->i_tag ^= 0x40;
        void* y = c.codec->decode(d.get());
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(regenerated(*c.codec, y), wire);
        // The second decode does not read the payload again.
        for (uint8_t i = 0; i < d->i_length; ++i) d->p_data[i] = uint8_t(~d->p_data[i]);
        // Every payload byte is now inverted, so a decoder that read it again would find other
        // values or refuse. The same pointer shows that the cached record was returned.
        EXPECT_EQ(c.codec->decode(d.get()), y);
        // The record still generates the original bytes, so it holds its own values and does not
        // refer back to the payload that was just changed.
        EXPECT_EQ(regenerated(*c.codec, y), wire);

        Descriptor dup(c.codec->generate(x.p, true));
        ASSERT_TRUE(dup);
        EXPECT_EQ(payload_of(dup.get()), wire);
        ASSERT_NE(dup->p_decoded, nullptr);
        EXPECT_NE(dup->p_decoded, x.p);
        // Damages the caller's record after the call. The attached record must still match the
        // original bytes, which a shared or partly shared one would not.
        static_cast<uint8_t*>(x.p)[0] ^= 0xff;
        EXPECT_TRUE(same(dup->p_decoded, c.bytes));
        // A zeroed payload would decode to other values in most cases, and for IBP it would be
        // refused. Getting the attached record back shows that the payload is not consulted once
        // p_decoded is set.
        std::memset(dup->p_data, 0, dup->i_length);
        EXPECT_EQ(c.codec->decode(dup.get()), dup->p_decoded);
    }
    // Codecs without a generator are passed over, since they cannot make a round trip;
    // CopiesBehindTheRecord covers them instead.
    for (const Codec& c : codecs()) {
        if (c.generate) {
            EXPECT_TRUE(covered.count(c.name)) << c.name << " has no round trip case";
        }
    }
}

// Byte layouts against payloads written out by hand, both ways.
TEST(MpegDescriptors, FixedPayloads) {
    struct Case {
        Record record;
        Bytes payload;
    };
    // A round trip alone cannot notice a generator and a decoder that share the same wrong layout.
    // These pairs fix the position of each field from outside, and the all-zero records show the
    // reserved bits by themselves.
    const std::vector<Case> cases = {
        {record<tabrix_hierarchy_dr_t>("Hierarchy", "all zero", [](auto&) {}), {0xf0, 0xc0, 0xc0, 0xc0}},
        {record<tabrix_system_clock_dr_t>("SystemClock", "all zero", [](auto&) {}), {0x40, 0x1f}},
        {record<tabrix_astream_dr_t>("AStream", "all zero", [](auto&) {}), {0x07}},
        {record<tabrix_astream_dr_t>("AStream", "variable rate",
                                     [](auto& x) { x.b_variable_rate_audio_indicator = true; }),
         {0x0f}},
        {record<tabrix_astream_dr_t>("AStream", "free format, ID, layer 1",
                                     [](auto& x) { x.b_free_format = true, x.i_id = 1, x.i_layer = 1; }),
         {0xd7}},
        {record<tabrix_ca_dr_t>("CA", "PID 0x1fff", [](auto& x) { x.i_ca_system_id = 0x0100, x.i_ca_pid = 0x1fff; }),
         {0x01, 0x00, 0xff, 0xff}},
        {record<tabrix_ca_dr_t>("CA", "PID 0x0640, 2 private bytes",
                                [](auto& x) {
                                    // The 13-bit PID lies across two bytes under three reserved
                                    // bits: 0x0640 gives 0x06 with 0xe0 set, 0xe6, and then 0x40.
                                    // The private bytes follow directly, and their count is not
                                    // written, as it follows from the descriptor length.
                                    x.i_ca_system_id = 0x0919, x.i_ca_pid = 0x0640, x.i_private_length = 2;
                                    x.i_private_data[0] = 0xab, x.i_private_data[1] = 0xcd;
                                }),
         {0x09, 0x19, 0xe6, 0x40, 0xab, 0xcd}},
        {record<tabrix_vstream_dr_t>("VStream", "MPEG-1 only", [](auto&) {}), {0x04}},
        {record<tabrix_vstream_dr_t>("VStream", "MPEG-2 all zero", [](auto& x) { x.b_mpeg2 = true; }), {0x00, 0x00, 0x1f}},
        {record<tabrix_vstream_dr_t>("VStream", "MPEG-2 capture",
                                     [](auto& x) {
                                         // The first byte is 7 << 3 = 0x38 plus 0x02 for the
                                         // constrained flag, 0x3a. The last is 1 << 6 = 0x40 plus
                                         // the reserved 0x1f, 0x5f.
                                         x.i_frame_rate_code = 7, x.b_mpeg2 = true, x.b_constrained_parameter = true;
                                         x.i_profile_level_indication = 0x44, x.i_chroma_format = 1;
                                     }),
         {0x3a, 0x44, 0x5f}},
        {record<tabrix_smoothing_buffer_dr_t>("SmoothingBuffer", "0x123 0x3ff",
                                              [](auto& x) { x.i_sb_leak_rate = 0x123, x.i_sb_size = 0x3ff; }),
         {0xc0, 0x01, 0x23, 0xc0, 0x03, 0xff}},
        {record<tabrix_std_dr_t>("STD", "leak valid", [](auto& x) { x.b_leak_valid = true; }), {0xff}},
        {record<tabrix_std_dr_t>("STD", "leak not valid", [](auto&) {}), {0xfe}},
        {record<tabrix_ibp_dr_t>("IBP", "closed, 12", [](auto& x) { x.b_closed_gop = true, x.i_max_gop_length = 12; }),
         {0x80, 0x0c}},
        {record<tabrix_ibp_dr_t>("IBP", "identical, 0x1234",
                                 [](auto& x) { x.b_identical_gop = true, x.i_max_gop_length = 0x1234; }),
         {0x52, 0x34}},
        {record<tabrix_private_data_dr_t>("PrivateData", "ABCD", [](auto& x) { x.i_private_data = 0x41424344; }),
         {0x41, 0x42, 0x43, 0x44}},
        {record<tabrix_max_bitrate_dr_t>("MaxBitrate", "0x507", [](auto& x) { x.i_max_bitrate = 0x507; }),
         {0xc0, 0x05, 0x07}},
        {record<tabrix_mx_buff_utilization_dr_t>("MxBuffUtilization", "valid, 0x1234, 5",
                                                 [](auto& x) {
                                                     // The valid flag sits above the 15-bit variation, so
                                                     // 0x1234 becomes 0x9234. The strategy takes the top
                                                     // three bits of the last byte: 5 << 5 = 0xa0, with
                                                     // 0x1f set 0xbf.
                                                     x.b_mdv_valid = true, x.i_mx_delay_variation = 0x1234;
                                                     x.i_mx_strategy = 5;
                                                 }),
         {0x92, 0x34, 0xbf}},
        {record<tabrix_target_bg_grid_dr_t>("TargetBgGrid", "720x576, 2",
                                            [](auto& x) {
                                                // The sizes take 14 bits each and the ratio 4, with
                                                // no byte alignment between them. 720 << 18 is
                                                // 0x0b400000, 576 << 4 is 0x2400, and adding 2 gives
                                                // 0x0b402402.
                                                x.i_horizontal_size = 720, x.i_vertical_size = 576;
                                                x.i_aspect_ratio_info = 2;
                                            }),
         {0x0b, 0x40, 0x24, 0x02}},
        {record<tabrix_vwindow_dr_t>("VWindow", "1, 2, 3",
                                     [](auto& x) { x.i_horizontal_offset = 1, x.i_vertical_offset = 2, x.i_window_priority = 3; }),
         {0x00, 0x04, 0x00, 0x23}},
        {record<tabrix_hierarchy_dr_t>("Hierarchy", "1 2 3 4",
                                       [](auto& x) {
                                           x.i_h_type = 1, x.i_h_layer_index = 2, x.i_h_embedded_layer = 3;
                                           x.i_h_channel = 4;
                                       }),
         {0xf1, 0xc2, 0xc3, 0xc4}},
        {record<tabrix_registration_dr_t>("Registration", "AC-3", [](auto& x) { x.i_format_identifier = 0x41432d33; }),
         {'A', 'C', '-', '3'}},
        {record<tabrix_copyright_dr_t>("Copyright", "one byte",
                                       [](auto& x) {
                                           x.i_copyright_identifier = 0x01020304, x.i_additional_length = 1;
                                           x.i_additional_info[0] = 0x99;
                                       }),
         {0x01, 0x02, 0x03, 0x04, 0x99}},
        {record<tabrix_iso639_dr_t>("ISO639", "two entries",
                                    [](auto& x) {
                                        // An entry is three code bytes followed by the audio type,
                                        // with no count in front; the decoder gets the count from
                                        // the length, 8 / 4 = 2.
                                        x.i_code_count = 2;
                                        std::memcpy(x.code[0].i_iso_639_code, "fre", 3), x.code[0].i_audio_type = 0x45;
                                        std::memcpy(x.code[1].i_iso_639_code, "deu", 3), x.code[1].i_audio_type = 0x78;
                                    }),
         {'f', 'r', 'e', 0x45, 'd', 'e', 'u', 0x78}},
        {record<tabrix_ds_alignment_dr_t>("DSAlignment", "2", [](auto& x) { x.i_alignment_type = 2; }), {0x02}},
        {record<tabrix_mpeg4_audio_dr_t>("MPEG4Audio", "0x58", [](auto& x) { x.i_mpeg4_audio_profile_and_level = 0x58; }),
         {0x58}},
        {record<tabrix_mpeg4_video_dr_t>("MPEG4Video", "0xf0", [](auto& x) { x.i_mpeg4_visual_profile_and_level = 0xf0; }),
         {0xf0}},
    };
    for (const Case& c : cases) {
        const Codec& k = *c.record.codec;
        SCOPED_TRACE(std::string(k.name) + ": " + c.record.what);
        HeapRecord x(c.record.bytes);
        Descriptor g(k.generate(x.p, false));
        ASSERT_TRUE(g);
        EXPECT_EQ(payload_of(g.get()), c.payload);
        // The decoder starts from the handwritten bytes and not from the generated descriptor, so
        // the two directions are tested separately.
        Descriptor d = raw(k.tag, c.payload);
        void* y = k.decode(d.get());
        ASSERT_NE(y, nullptr);
        // The generator has just been checked for this record, so a field that the decoder puts in
        // the wrong place shows up here as a different payload.
        EXPECT_EQ(regenerated(k, y), c.payload);
    }
}

// Generators keep to the field widths: the MPEG-4 byte takes the low 8 bits
// of its field, and counts above the capacity are lowered in the caller's
// record before the payload is written.
TEST(MpegDescriptors, GeneratorsLowerCounts) {
    tabrix_mpeg4_audio_dr_t audio{0x1234};
    Descriptor a(tabrix_GenMPEG4AudioDr(&audio, false));
    EXPECT_EQ(payload_of(a.get()), Bytes{0x34});

    tabrix_registration_dr_t reg;
    // Filling the whole record with one value makes the expected payload 255 equal bytes, whatever
    // their order: 4 for the identifier and 251 of additional info.
    std::memset(&reg, 0x11, sizeof reg);
    // 4 + 255 = 259 would not fit in the 8-bit descriptor length, so the count has to come down to
    // 251.
    reg.i_additional_length = 255;
    Descriptor r(tabrix_GenRegistrationDr(&reg, false));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->i_length, 255);
    EXPECT_EQ(reg.i_additional_length, 251);
    EXPECT_EQ(payload_of(r.get()), Bytes(255, 0x11));

    tabrix_copyright_dr_t copy;
    std::memset(&copy, 0x22, sizeof copy);
    // 252 is the first count too large, as 4 + 252 = 256. The duplicate is requested here, and it
    // must carry the lowered count as well, or it would disagree with its own payload.
    copy.i_additional_length = 252;
    Descriptor c(tabrix_GenCopyrightDr(&copy, true));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->i_length, 255);
    EXPECT_EQ(copy.i_additional_length, 251);
    EXPECT_EQ(static_cast<tabrix_copyright_dr_t*>(c->p_decoded)->i_additional_length, 251);

    tabrix_ca_dr_t ca;
    std::memset(&ca, 0, sizeof ca);
    ca.i_private_length = 255;
    Descriptor k(tabrix_GenCADr(&ca, false));
    ASSERT_TRUE(k);
    EXPECT_EQ(k->i_length, 255);
    EXPECT_EQ(ca.i_private_length, 251);

    // 64 entries fill the record, 63 fill a descriptor: the 64th is left out
    // and the descriptor decodes again; a count above 64 becomes 64.
    tabrix_iso639_dr_t langs;
    std::memset(&langs, 0, sizeof langs);
    // The index appears both in the third code byte and in the audio type, so each of the 64
    // entries is different and a moved entry fails the comparison below.
    for (int i = 0; i < 64; ++i) langs.code[i] = {{uint8_t('a' + i % 26), 'x', uint8_t(i)}, uint8_t(i)};
    for (uint8_t count : {64, 200}) {
        // Without the cast the 8-bit count would be printed as a character.
        SCOPED_TRACE(int(count));
        langs.i_code_count = count;
        Descriptor l(tabrix_GenISO639Dr(&langs, false));
        ASSERT_TRUE(l);
        EXPECT_EQ(l->i_length, 252);
        EXPECT_EQ(langs.i_code_count, 64);
        // Decoding shows that the length of 252 is a valid one, 63 whole entries. The caller's
        // record keeps 64, so the two counts differ on purpose.
        const tabrix_iso639_dr_t* back = tabrix_DecodeISO639Dr(l.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->i_code_count, 63);
        EXPECT_EQ(std::memcmp(back->code, langs.code, 63 * sizeof langs.code[0]), 0);
        // The copy attached on request leaves out the 64th entry too.
        langs.i_code_count = count;
        // The count was set again just before, because the first call may have lowered it;
        // otherwise 200 would never be tried together with a duplicate.
        Descriptor copied(tabrix_GenISO639Dr(&langs, true));
        ASSERT_TRUE(copied);
        // Reads p_decoded directly and not through the decoder, so it is the generator's own copy
        // that is examined.
        const auto* copy = static_cast<const tabrix_iso639_dr_t*>(copied->p_decoded);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->i_code_count, 63);
        EXPECT_EQ(std::memcmp(copy->code, langs.code, 63 * sizeof langs.code[0]), 0);
    }
}

// Decoding examples: counts taken from the length, the MPEG-1 form of the
// video stream descriptor, and values from real streams.
TEST(MpegDescriptors, DecodedValues) {
    Descriptor reg4 = raw(0x05, {'C', 'U', 'E', 'I'});
    const auto* r4 = tabrix_DecodeRegistrationDr(reg4.get());
    ASSERT_NE(r4, nullptr);
    EXPECT_EQ(r4->i_format_identifier, 0x43554549u);
    EXPECT_EQ(r4->i_additional_length, 0);

    // Byte n has the value n, so every expected value can be read off its offset: the identifier
    // is bytes 0 to 3, 0x00010203, and the additional info starts with the value 4.
    Bytes long_reg(255);
    for (size_t i = 0; i < long_reg.size(); ++i) long_reg[i] = uint8_t(i);
    Descriptor reg255 = raw(0x05, long_reg);
    const auto* r255 = tabrix_DecodeRegistrationDr(reg255.get());
    ASSERT_NE(r255, nullptr);
    EXPECT_EQ(r255->i_format_identifier, 0x00010203u);
    EXPECT_EQ(r255->i_additional_length, 251);
    EXPECT_EQ(Bytes(r255->i_additional_info, r255->i_additional_info + 251), Bytes(long_reg.begin() + 4, long_reg.end()));

    // The PID keeps 13 bits: 0xe4 without its three reserved bits is 0x04, which together with
    // 0x00 makes 0x0400. The two bytes after the fourth are the private data.
    Descriptor ca = raw(0x09, {0x05, 0x00, 0xe4, 0x00, 0x10, 0x01});
    const auto* c = tabrix_DecodeCADr(ca.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->i_ca_system_id, 0x0500);
    EXPECT_EQ(c->i_ca_pid, 0x0400);
    EXPECT_EQ(c->i_private_length, 2);
    EXPECT_EQ(c->i_private_data[1], 0x01);

    Descriptor langs = raw(0x0a, Bytes(252, 'a'));
    const auto* l = tabrix_DecodeISO639Dr(langs.get());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->i_code_count, 63);

    // 0xfd is 1 1111 1 0 1 in fields: the multiple rate flag, rate code 15, the bit for the
    // one-byte form, constrained off and still picture on. Only fields that this form carries are
    // checked, plus b_mpeg2, which must be false.
    Descriptor mpeg1 = raw(0x02, {0xfd});
    const auto* v = tabrix_DecodeVStreamDr(mpeg1.get());
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->b_multiple_frame_rate);
    EXPECT_EQ(v->i_frame_rate_code, 15);
    EXPECT_FALSE(v->b_mpeg2);
    EXPECT_FALSE(v->b_constrained_parameter);
    EXPECT_TRUE(v->b_still_picture);

    Descriptor ibp = raw(0x12, {0x80, 0x0c});
    const auto* i = tabrix_DecodeIBPDr(ibp.get());
    ASSERT_NE(i, nullptr);
    EXPECT_TRUE(i->b_closed_gop);
    EXPECT_FALSE(i->b_identical_gop);
    EXPECT_EQ(i->i_max_gop_length, 12);
}

// The private parts of the carousel identifier and association tag
// descriptors are copies behind the record, in its one block.
TEST(MpegDescriptors, CopiesBehindTheRecord) {
    Descriptor car = raw(0x13, {0x00, 0x00, 0x00, 0x07, 0xaa, 0xbb});
    const auto* k = tabrix_DecodeCarouselIdDr(car.get());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->i_carousel_id, 7u);
    // Has to be a fatal check, because the next line reads two bytes through the pointer.
    ASSERT_EQ(k->i_private_data_len, 2);
    EXPECT_EQ(Bytes(k->p_private_data, k->p_private_data + 2), (Bytes{0xaa, 0xbb}));
    // k + 1 is the first address after the record, so this pins the layout of one block with the
    // private bytes right behind the struct. Changing or releasing the payload then does not
    // affect them.
    EXPECT_EQ(k->p_private_data, reinterpret_cast<const uint8_t*>(k + 1));
    EXPECT_NE(k->p_private_data, car->p_data);

    // A carousel_id without private bytes.
    Descriptor bare = raw(0x13, {0x12, 0x34, 0x56, 0x78});
    const auto* b = tabrix_DecodeCarouselIdDr(bare.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->i_carousel_id, 0x12345678u);
    EXPECT_EQ(b->i_private_data_len, 0);

    struct Case {
        const char* what;
        Bytes payload;
        Bytes selector, private_part;
    };
    // In the first case the tag is 0x000b, the use 0x0000 and the selector length 2. That leaves 8
    // - 5 - 2 = 1 byte, 0x33, as the private part, whose length is not written anywhere in the
    // payload.
    const Case cases[] = {
        {"2-byte selector, 1 private byte", {0x00, 0x0b, 0x00, 0x00, 0x02, 0x11, 0x22, 0x33}, {0x11, 0x22}, {0x33}},
        {"use 0x0001, no selector", {0x00, 0x0c, 0x00, 0x01, 0x00}, {}, {}},
        {"use 0x0000, 8-byte selector",
         {0x00, 0x0d, 0x00, 0x00, 0x08, 0x80, 0x00, 0x00, 0x02, 0xff, 0xff, 0xff, 0xff},
         {0x80, 0x00, 0x00, 0x02, 0xff, 0xff, 0xff, 0xff},
         {}},
        {"private bytes only", {0x00, 0x0e, 0x00, 0x01, 0x00, 0x44, 0x55}, {}, {0x44, 0x55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Descriptor d = raw(0x14, c.payload);
        const auto* a = tabrix_DecodeAssociationTagDr(d.get());
        ASSERT_NE(a, nullptr);
        // Comparing with the low byte is enough, since the high bytes of tag and use are zero in
        // all of these cases.
        EXPECT_EQ(a->i_tag, c.payload[1]);
        EXPECT_EQ(a->i_use, c.payload[3]);
        ASSERT_EQ(a->i_selector_len, c.selector.size());
        ASSERT_EQ(a->i_private_data_len, c.private_part.size());
        EXPECT_EQ(a->p_selector, reinterpret_cast<const uint8_t*>(a + 1));
        // The selector comes first and the private part directly after it. With an empty selector
        // both pointers have the same value, the end of the record.
        EXPECT_EQ(a->p_private_data, a->p_selector + a->i_selector_len);
        EXPECT_EQ(Bytes(a->p_selector, a->p_selector + a->i_selector_len), c.selector);
        EXPECT_EQ(Bytes(a->p_private_data, a->p_private_data + a->i_private_data_len), c.private_part);
    }
}

// Descriptors outside their length rule, or with content the decoder
// refuses, give null and stay undecoded; a later call tries again.
TEST(MpegDescriptors, Refusals) {
    struct Case {
        const char* codec;
        const char* what;
        Bytes payload;
    };
    // Most rows miss a length by a byte or so; others have an allowed length but contradict
    // themselves. In IBP, 0xc0 sets just the two flags and leaves the 14-bit length at 0. In the
    // last AssociationTag row the selector would end at byte 5 + 2 = 7 of a 6-byte payload.
    const Case cases[] = {
        {"VStream", "length 0", {}},
        {"VStream", "MPEG-2 in 1 byte", {0x00}},
        {"VStream", "MPEG-1 only in 3 bytes", {0x04, 0x00, 0x1f}},
        {"AStream", "length 2", {0x07, 0x00}},
        {"Hierarchy", "length 3", {0xf0, 0xc0, 0xc0}},
        {"Registration", "length 3", {'A', 'C', '-'}},
        {"CA", "length 3", {0x01, 0x00, 0xff}},
        {"ISO639", "length 0", {}},
        {"ISO639", "length 6", {'f', 'r', 'a', 0x00, 'e', 'n'}},
        {"SystemClock", "length 1", {0x40}},
        {"MxBuffUtilization", "length 4", {0x80, 0x00, 0x80, 0x00}},
        {"PrivateData", "length 5", {0x41, 0x42, 0x43, 0x44, 0x45}},
        {"SmoothingBuffer", "length 5", {0xc0, 0x01, 0x23, 0xc0, 0x03}},
        {"STD", "length 0", {}},
        {"IBP", "max_gop_length 0", {0xc0, 0x00}},
        {"CarouselId", "length 3", {0x00, 0x00, 0x01}},
        {"AssociationTag", "length 4", {0x00, 0x01, 0x00, 0x01}},
        {"AssociationTag", "selector past the end", {0x00, 0x01, 0x00, 0x00, 0x02, 0x11}},
        {"MPEG4Video", "length 0", {}},
        {"MPEG4Audio", "length 2", {0x58, 0x00}},
    };
    for (const Case& c : cases) {
        const Codec& k = codec(c.codec);
        SCOPED_TRACE(std::string(c.codec) + ": " + c.what);
        // The tag is the right one for the codec, so a refusal can come only from the length or
        // the content.
        Descriptor d = raw(k.tag, c.payload);
        EXPECT_EQ(k.decode(d.get()), nullptr);
        EXPECT_EQ(d->p_decoded, nullptr);
        // A refusal is not remembered as a result: with p_decoded still null the second call goes
        // through the payload again and must reach the same answer.
        EXPECT_EQ(k.decode(d.get()), nullptr);
    }
}

// Any byte string under any tag of these codecs, every length: a decoder
// answers only for its own tag and a length within its rule, leaves a
// refused descriptor undecoded, and nothing reads past the payload or
// writes past the record (the payload and record blocks have their exact
// sizes, which the sanitizer watches). What decodes generates back to the
// same bytes, reserved bits set.
TEST(MpegDescriptors, AnyBytesUnderAnyTag) {
    // The seed is fixed and the standard defines the sequence of mt19937, so a failing payload
    // comes back on every run.
    std::mt19937 rng(0x7ab71c);
    for (const Codec& c : codecs()) {
        EXPECT_EQ(c.decode(nullptr), nullptr) << c.name;
    }
    // The range includes 0x15 to 0x1a, which belong to no codec in the table; there every decoder
    // has to refuse.
    for (int tag = 0x02; tag <= 0x1c; ++tag) {
        for (int length = 0; length <= 255; ++length) {
            // All zeros and all ones drive the flag bits to both ends. For VStream one byte 0x00
            // is refused and 0xff accepted, while with three bytes it is the other way round.
            std::vector<Bytes> payloads = {Bytes(size_t(length), 0x00), Bytes(size_t(length), 0xff)};
            for (int k = 0; k < 3; ++k) {
                Bytes b(static_cast<size_t>(length));
                for (uint8_t& v : b) v = uint8_t(rng());
                payloads.push_back(b);
            }
            for (const Bytes& payload : payloads) {
                for (const Codec& c : codecs()) {
                    SCOPED_TRACE(std::string(c.name) + " tag " + std::to_string(tag) + " length " + std::to_string(length));
                    // A new descriptor for each codec, so that a record cached by one decoder is
                    // never seen by another.
                    Descriptor d = raw(uint8_t(tag), payload);
                    void* x = c.decode(d.get());
                    // The rule is asked only when the tag matches. Comparing for equality tests
                    // both directions: a decoder may neither accept too much nor refuse what its
                    // rule allows.
                    const bool expected = tag == c.tag && c.accepts(payload);
                    ASSERT_EQ(x != nullptr, expected);
                    // Decoding must leave the payload as it was, whether it succeeds or not.
                    EXPECT_EQ(payload_of(d.get()), payload);
                    if (!x) {
                        ASSERT_EQ(d->p_decoded, nullptr);
                        continue;
                    }
                    ASSERT_EQ(d->p_decoded, x);
                    ASSERT_EQ(c.decode(d.get()), x);
                    // The checks up to here hold for decoder-only codecs too; the rest needs a
                    // generator.
                    if (!c.generate) continue;
                    Descriptor g(c.generate(x, false));
                    ASSERT_TRUE(g);
                    // The 64th ISO 639 entry cannot occur: a payload holds 63.
                    ASSERT_EQ(payload_of(g.get()), with_reserved_set(c, payload));
                }
            }
        }
    }
}

// Every descriptor of these tags in the captures decodes, and generates back
// to its bytes with the reserved bits set.
TEST(MpegDescriptors, RealCaptures) {
    std::map<std::string, int> decoded;
    for (const std::string& name : stream_names()) {
        for (const WalkedDescriptor& w : capture_descriptors(name)) {
            const Codec* c = codec_for_tag(w.tag);
            if (!c) continue;
            SCOPED_TRACE(name + ": " + c->name + " in " + loop_name(w.loop) + " of section " + std::to_string(w.section));
            Descriptor d = make_descriptor(w);
            void* x = c->decode(d.get());
            // Fatal, because the record is used below. It also means that a capture with a
            // malformed descriptor under one of these tags stops the test.
            ASSERT_NE(x, nullptr) << "length " << int(w.length);
            // Counted before the generator is looked at, so that CarouselId, which has none, is
            // counted as well.
            ++decoded[c->name];
            if (!c->generate) continue;
            Descriptor g(c->generate(x, false));
            ASSERT_TRUE(g);
            // A broadcaster may have left reserved bits clear, so the captured bytes are compared
            // after those bits have been set, and not as they were received.
            EXPECT_EQ(payload_of(g.get()), with_reserved_set(*c, w.bytes));
        }
    }
    // The tags the captures carry.
    const std::map<std::string, int> at_least = {{"VStream", 1}, {"Registration", 3}, {"DSAlignment", 1},
                                                 {"CA", 100},    {"ISO639", 40},      {"MaxBitrate", 1},
                                                 {"PrivateData", 1}, {"STD", 1},      {"CarouselId", 1}};
    // These minimums keep the test from passing when the walk finds nothing. A name that never
    // decoded is inserted by operator[] with the value 0 and fails against its minimum.
    for (const auto& [codec_name, n] : at_least) EXPECT_GE(decoded[codec_name], n) << codec_name;
}

// A few values a correct decoder finds in the captures.
TEST(MpegDescriptors, CaptureValues) {
    std::set<std::string> languages;
    std::set<uint32_t> formats;
    std::set<std::pair<int, int>> ca;
    for (const char* name : {"dvbs-hotbird-live", "hevc-uhd-live", "teletext-colours", "atsc-pmt-tvct"}) {
        for (const WalkedDescriptor& w : capture_descriptors(name)) {
            Descriptor d = make_descriptor(w);
            // Every decoder is tried on every descriptor with no look at the tag first, which
            // works because a decoder answers null for a foreign tag. The language code has no
            // terminating zero, so the string is made from exactly three bytes.
            if (auto* l = tabrix_DecodeISO639Dr(d.get()))
                for (int i = 0; i < l->i_code_count; ++i)
                    languages.insert(std::string(reinterpret_cast<const char*>(l->code[i].i_iso_639_code), 3));
            if (auto* r = tabrix_DecodeRegistrationDr(d.get())) formats.insert(r->i_format_identifier);
            if (auto* c = tabrix_DecodeCADr(d.get())) ca.insert({c->i_ca_system_id, c->i_ca_pid});
            // These values must hold for each video stream descriptor found in the four captures,
            // unlike the sets, which only have to contain the expected entries.
            if (auto* v = tabrix_DecodeVStreamDr(d.get())) {
                EXPECT_TRUE(v->b_mpeg2);
                EXPECT_EQ(v->i_frame_rate_code, 7);
                EXPECT_EQ(v->i_profile_level_indication, 0x44);
                EXPECT_EQ(v->i_chroma_format, 1);
            }
            if (auto* m = tabrix_DecodeMaxBitrateDr(d.get())) {
                EXPECT_EQ(m->i_max_bitrate, 0x507u);
            }
        }
    }
    // Other languages may be present too; only the absence of one of these is a failure.
    for (const char* lang : {"ita", "eng", "ger", "qaa", "und"}) EXPECT_TRUE(languages.count(lang)) << lang;
    EXPECT_TRUE(formats.count(0x43554549));  // CUEI
    EXPECT_TRUE(formats.count(0x41432d33));  // AC-3
    // System id and PID are kept as a pair, so an id that was decoded together with the wrong PID
    // does not count.
    EXPECT_TRUE(ca.count({0x0919, 0x0640}));
    EXPECT_TRUE(ca.count({0x0500, 0x0400}));
}

}  // namespace
}  // namespace tabrix::test
