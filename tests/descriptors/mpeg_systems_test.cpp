// The MPEG-2 systems descriptors of tags 0x1d to 0x3f: payloads written out
// by hand against the fields the dumper shows for them, the generators
// giving each payload back, payloads the decoders refuse, any bytes under
// these tags, and the descriptors of the captures against their reference
// decoding.
#include <gtest/gtest.h>
#include <tabrix/all.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "registry/descriptors.h"
#include "registry/node.h"
#include "support/descriptor_walk.h"
#include "support/ext_codec.h"

namespace tabrix::test {
namespace {

// The tags of this batch.
bool in_batch(unsigned tag) { return (tag >= 0x1d && tag <= 0x38) || tag == 0x3f; }

Bytes hex(std::string_view s) {
    Bytes out;
    int high = -1;
    for (char c : s) {
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(uint8_t(high << 4 | v));
            high = -1;
        }
    }
    return out;
}

const registry::Descriptor& entry(uint8_t tag) {
    const registry::Descriptor* e = registry::descriptor(tag, registry::kMpeg);
    EXPECT_TRUE(e && e->decode) << "no codec for tag " << unsigned(tag);
    static const registry::Descriptor none{};
    return e ? *e : none;
}

// The decoded fields as the dumper's JSON shows them; "null" when refused.
std::string described(tabrix_descriptor_t* d) {
    const registry::Descriptor& e = entry(d->i_tag);
    if (!e.describe) return "no codec";
    registry::Node n;
    registry::Obj o(n);
    if (!e.describe(d, o)) return "null";
    std::string s;
    registry::write_json(n, s);
    return s;
}

// A payload and the fields it decodes to.
struct Wire {
    uint8_t tag;
    const char* payload;  // hex
    const char* fields;   // the JSON of the decoded form
};

const Wire wire[] = {
    // AVC video: High profile level 4 with constraint sets 4 and 5; Main
    // level 3 with still pictures and 24-hour pictures.
    {0x28, "64 0c 28 3f",
     R"({"profile_idc":100,"constraint_set0_flag":false,"constraint_set1_flag":false,"constraint_set2_flag":false,)"
     R"("constraint_set3_flag":false,"constraint_set4_flag":true,"constraint_set5_flag":true,"avc_compatible_flags":0,)"
     R"("level_idc":40,"avc_still_present":false,"avc_24_hour_picture_flag":false,"frame_packing_sei_not_present_flag":true})"},
    {0x28, "4d e3 1e df",
     R"({"profile_idc":77,"constraint_set0_flag":true,"constraint_set1_flag":true,"constraint_set2_flag":true,)"
     R"("constraint_set3_flag":false,"constraint_set4_flag":false,"constraint_set5_flag":false,"avc_compatible_flags":3,)"
     R"("level_idc":30,"avc_still_present":true,"avc_24_hour_picture_flag":true,"frame_packing_sei_not_present_flag":false})"},
    // AVC timing and HRD: without timing information, with a 90 kHz time
    // base, and with N and K.
    {0x2a, "7e 1f",
     R"({"hrd_management_valid_flag":false,"picture_and_timing_info_present":false,"fixed_frame_rate_flag":false,)"
     R"("temporal_poc_flag":false,"picture_to_display_conversion_flag":false})"},
    {0x2a, "ff ff 00 00 03 e9 bf",
     R"({"hrd_management_valid_flag":true,"picture_and_timing_info_present":true,"90khz_flag":true,)"
     R"("num_units_in_tick":1001,"fixed_frame_rate_flag":true,"temporal_poc_flag":false,"picture_to_display_conversion_flag":true})"},
    {0x2a, "7f 7f 00 01 5f 90 00 00 03 e8 00 00 07 d0 7f",
     R"({"hrd_management_valid_flag":false,"picture_and_timing_info_present":true,"90khz_flag":false,"n":90000,"k":1000,)"
     R"("num_units_in_tick":2000,"fixed_frame_rate_flag":false,"temporal_poc_flag":true,"picture_to_display_conversion_flag":true})"},
    // MPEG-2 AAC: LC stereo (as ISDB carries it), Main 5.1 with bandwidth
    // extension.
    {0x2b, "01 02 00",
     R"({"mpeg2_aac_profile":1,"mpeg2_aac_channel_configuration":2,"mpeg2_aac_additional_information":0})"},
    {0x2b, "00 06 01",
     R"({"mpeg2_aac_profile":0,"mpeg2_aac_channel_configuration":6,"mpeg2_aac_additional_information":1})"},
    // HEVC video: Main 10 level 5.1 with a temporal layer subset (as the UHD
    // capture carries it); a 13-byte one with every other field set apart.
    {0x38, "02 20000000 b00000000000 99 9f 1f 1f",
     R"({"profile_space":0,"tier_flag":false,"profile_idc":2,"profile_compatibility_indication":536870912,)"
     R"("progressive_source_flag":true,"interlaced_source_flag":false,"non_packed_constraint_flag":true,)"
     R"("frame_only_constraint_flag":true,"copied_44bits":0,"level_idc":153,"temporal_layer_subset_flag":true,)"
     R"("hevc_still_present_flag":false,"hevc_24hr_picture_present_flag":false,"sub_pic_hrd_params_not_present_flag":true,)"
     R"("hdr_wcg_idc":3,"temporal_id_min":0,"temporal_id_max":0})"},
    {0x38, "a1 60000000 5abcdef01234 5d 6d",
     R"({"profile_space":2,"tier_flag":true,"profile_idc":1,"profile_compatibility_indication":1610612736,)"
     R"("progressive_source_flag":false,"interlaced_source_flag":true,"non_packed_constraint_flag":false,)"
     R"("frame_only_constraint_flag":true,"copied_44bits":11806310404660,"level_idc":93,"temporal_layer_subset_flag":false,)"
     R"("hevc_still_present_flag":true,"hevc_24hr_picture_present_flag":true,"sub_pic_hrd_params_not_present_flag":false,)"
     R"("hdr_wcg_idc":1})"},
    {0x38, "01 40000000 900000000000 5a bc 5f bf",
     R"({"profile_space":0,"tier_flag":false,"profile_idc":1,"profile_compatibility_indication":1073741824,)"
     R"("progressive_source_flag":true,"interlaced_source_flag":false,"non_packed_constraint_flag":false,)"
     R"("frame_only_constraint_flag":true,"copied_44bits":0,"level_idc":90,"temporal_layer_subset_flag":true,)"
     R"("hevc_still_present_flag":false,"hevc_24hr_picture_present_flag":true,"sub_pic_hrd_params_not_present_flag":true,)"
     R"("hdr_wcg_idc":0,"temporal_id_min":2,"temporal_id_max":5})"},
};

TEST(MpegSystemsDescriptors, WireCases) {
    for (const Wire& w : wire) {
        SCOPED_TRACE(testing::Message() << "tag 0x" << std::hex << unsigned(w.tag) << ": " << w.payload);
        ExactDescriptor d(w.tag, hex(w.payload));
        EXPECT_EQ(described(d), w.fields);
    }
}

// Every codec of the batch has payloads of its own above.
TEST(MpegSystemsDescriptors, EveryCodecHasWireCases) {
    std::set<unsigned> covered;
    for (const Wire& w : wire) covered.insert(w.tag);
    for (const registry::Descriptor& e : registry::descriptors())
        if (in_batch(e.tag) && e.decode) {
            EXPECT_TRUE(covered.count(e.tag)) << "tag 0x" << std::hex << unsigned(e.tag);
        }
}

// Each payload above generates back byte for byte, from the decoded record
// and from the copy attached with b_duplicate, which decodes to the same
// fields.
TEST(MpegSystemsDescriptors, RoundTripOfEveryWireCase) {
    for (const Wire& w : wire) {
        SCOPED_TRACE(testing::Message() << "tag 0x" << std::hex << unsigned(w.tag) << ": " << w.payload);
        const Bytes bytes = hex(w.payload);
        const registry::Descriptor& e = entry(w.tag);
        ASSERT_NE(e.generate, nullptr);
        ExactDescriptor d(w.tag, bytes);
        void* x = e.decode(d);
        ASSERT_NE(x, nullptr);
        Generated plain(e.generate(x, false));
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->i_tag, w.tag);
        EXPECT_EQ(plain->p_decoded, nullptr);
        EXPECT_EQ(payload(plain.get()), bytes);
        Generated copy(e.generate(x, true));
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy->p_decoded, nullptr);
        EXPECT_NE(copy->p_decoded, x);
        EXPECT_EQ(payload(copy.get()), bytes);
        EXPECT_EQ(described(copy.get()), w.fields);
        Generated again(e.generate(copy->p_decoded, false));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(payload(again.get()), bytes);
    }
}

// Payloads outside the layouts: refused, and left undecoded.
const std::pair<uint8_t, const char*> refused[] = {
    {0x28, ""}, {0x28, "64 0c 28"}, {0x28, "64 0c 28 3f 00"},
    // a length that the flags do not give
    {0x2a, "7e"}, {0x2a, "7f 1f"}, {0x2a, "7e 1f 00"}, {0x2a, "ff ff 00 00 03 e9 bf 00"},
    {0x2a, "7f 7f 00 01 5f 90 00 00 03 e8 00"}, {0x2a, "ff ff 00 00 03 e9 bf 00 00 00 00 00 00 00 00"},
    {0x2b, ""}, {0x2b, "01 02"}, {0x2b, "01 02 00 00"},
    // 13 bytes with the subset flag, 15 without, 14
    {0x38, "02 20000000 b00000000000 99 9f"}, {0x38, "02 20000000 b00000000000 99 1f 1f 1f"},
    {0x38, "02 20000000 b00000000000 99 1f 1f"}, {0x38, "02 20000000 b00000000000 99"},
};

TEST(MpegSystemsDescriptors, Refusals) {
    for (const auto& [tag, p] : refused) {
        SCOPED_TRACE(testing::Message() << "tag 0x" << std::hex << unsigned(tag) << ": " << p);
        ExactDescriptor d(tag, hex(p));
        EXPECT_EQ(entry(tag).decode(d), nullptr);
        EXPECT_EQ(d->p_decoded, nullptr);
    }
}

// Every length under every tag of the batch, pseudo-random bytes (the
// extension descriptor's first byte going through the extension tags): a
// payload is refused or decoded from within its bytes (each payload is a
// heap block of its exact size, which AddressSanitizer watches), and what
// decodes generates a payload of the same length, which decodes and
// generates again to the same bytes.
TEST(MpegSystemsDescriptors, AnyBytesUnderEveryTag) {
    for (const registry::Descriptor& e : registry::descriptors()) {
        if (!in_batch(e.tag) || !e.decode) continue;
        SCOPED_TRACE(testing::Message() << "tag 0x" << std::hex << unsigned(e.tag));
        size_t decoded = 0;
        for (unsigned n = 0; n <= 255; ++n) {
            for (uint32_t seed = 0; seed < 24; ++seed) {
                Bytes body = noise(seed * 7919 + n * 31 + e.tag, n);
                if (e.tag == 0x3f && n) body[0] = uint8_t(seed);
                ExactDescriptor d(e.tag, body);
                void* x = e.decode(d);
                if (!x) {
                    ASSERT_EQ(d->p_decoded, nullptr);
                    continue;
                }
                ++decoded;
                Generated once(e.generate(x, false));
                ASSERT_NE(once, nullptr) << "length " << n << " seed " << seed;
                ASSERT_EQ(once->i_length, n) << "seed " << seed;
                ExactDescriptor back(e.tag, payload(once.get()));
                void* y = e.decode(back);
                ASSERT_NE(y, nullptr) << "length " << n << " seed " << seed;
                Generated twice(e.generate(y, false));
                ASSERT_NE(twice, nullptr);
                ASSERT_EQ(payload(twice.get()), payload(once.get())) << "length " << n << " seed " << seed;
            }
        }
        EXPECT_GT(decoded, 0u);
    }
}

// ------------------------------------------------------------ captures

// Every descriptor of these tags that a capture carries decodes and
// generates back to its very bytes.
TEST(MpegSystemsDescriptorsInCaptures, EveryOneDecodesAndRegenerates) {
    std::map<unsigned, size_t> seen;
    for (const std::string& name : stream_names()) {
        for (const WalkedDescriptor& w : capture_descriptors(name)) {
            if (!in_batch(w.tag) || (w.loop != Loop::pmt_es && w.loop != Loop::pmt_program)) continue;
            SCOPED_TRACE(testing::Message() << name << ", tag 0x" << std::hex << unsigned(w.tag));
            const registry::Descriptor& e = entry(w.tag);
            ExactDescriptor d(w.tag, w.bytes);
            void* x = e.decode(d);
            ASSERT_NE(x, nullptr);
            Generated g(e.generate(x, false));
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(payload(g.get()), w.bytes);
            ++seen[w.tag];
        }
    }
    EXPECT_GT(seen[0x38], 0u);  // hevc-uhd-live
    EXPECT_GT(seen[0x2b], 0u);  // isdbt-download-live
}

// The attributes of every element of a name in a reference decoding, each
// as a map of attribute to value.
std::vector<std::map<std::string, std::string>> reference_elements(const std::string& xml, const std::string& element) {
    std::vector<std::map<std::string, std::string>> out;
    const std::string open = "<" + element + " ";
    for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
        const size_t end = xml.find('>', at);
        std::map<std::string, std::string> attrs;
        size_t p = at + open.size();
        while (p < end) {
            const size_t eq = xml.find("=\"", p);
            if (eq == std::string::npos || eq > end) break;
            const size_t close = xml.find('"', eq + 2);
            std::string key = xml.substr(p, eq - p);
            key.erase(0, key.find_first_not_of(' '));
            attrs[key] = xml.substr(eq + 2, close - eq - 2);
            p = close + 1;
        }
        out.push_back(std::move(attrs));
    }
    return out;
}

// A value of the reference ("0x1F", "31", "true") or of our JSON, as one
// comparable text.
std::string normal(const std::string& v) {
    if (v == "true" || v == "false") return v;
    return std::to_string(std::stoull(v, nullptr, v.rfind("0x", 0) == 0 ? 16 : 10));
}
std::string normal(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return std::to_string(v.get<uint64_t>());
}

// How the reference names a descriptor and its fields (our name, its name).
struct ReferenceKind {
    uint8_t tag;
    const char* element;
    std::vector<std::pair<const char*, const char*>> fields;
};

const ReferenceKind reference_kinds[] = {
    {0x38, "HEVC_video_descriptor",
     {{"profile_space", "profile_space"}, {"tier_flag", "tier_flag"}, {"profile_idc", "profile_idc"},
      {"profile_compatibility_indication", "profile_compatibility_indication"},
      {"progressive_source_flag", "progressive_source_flag"}, {"interlaced_source_flag", "interlaced_source_flag"},
      {"non_packed_constraint_flag", "non_packed_constraint_flag"},
      {"frame_only_constraint_flag", "frame_only_constraint_flag"}, {"copied_44bits", "copied_44bits"},
      {"level_idc", "level_idc"}, {"hevc_still_present_flag", "HEVC_still_present_flag"},
      {"hevc_24hr_picture_present_flag", "HEVC_24hr_picture_present_flag"},
      {"sub_pic_hrd_params_not_present_flag", "sub_pic_hrd_params_not_present"}, {"hdr_wcg_idc", "HDR_WCG_idc"},
      {"temporal_id_min", "temporal_id_min"}, {"temporal_id_max", "temporal_id_max"}}},
    {0x2b, "MPEG2_AAC_audio_descriptor",
     {{"mpeg2_aac_profile", "MPEG2_AAC_profile"},
      {"mpeg2_aac_channel_configuration", "MPEG2_AAC_channel_configuration"},
      {"mpeg2_aac_additional_information", "MPEG2_AAC_additional_information"}}},
};

// Where a capture's reference decodes a descriptor of these tags, the fields
// agree: the set of field values the reference shows is the set ours gives.
TEST(MpegSystemsDescriptorsInCaptures, FieldsAgreeWithTheReference) {
    for (const ReferenceKind& k : reference_kinds) {
        SCOPED_TRACE(k.element);
        size_t compared = 0;
        for (const std::string& name : stream_names()) {
            if (!stream_exists(name + ".reference.xml")) continue;
            const Bytes file = read_file(stream_path(name + ".reference.xml"));
            const std::string xml(file.begin(), file.end());
            std::set<std::vector<std::string>> theirs, ours;
            for (const auto& attrs : reference_elements(xml, k.element)) {
                std::vector<std::string> values;
                for (const auto& [mine, their] : k.fields) {
                    auto v = attrs.find(their);
                    values.push_back(v == attrs.end() ? "absent" : normal(v->second));
                }
                theirs.insert(values);
            }
            for (const WalkedDescriptor& w : capture_descriptors(name)) {
                if (w.tag != k.tag || w.loop != Loop::pmt_es) continue;
                ExactDescriptor d(w.tag, w.bytes);
                const nlohmann::json j = nlohmann::json::parse(described(d));
                std::vector<std::string> values;
                for (const auto& [mine, their] : k.fields) values.push_back(j.contains(mine) ? normal(j[mine]) : "absent");
                ours.insert(values);
            }
            EXPECT_EQ(ours, theirs) << name;
            compared += theirs.size();
        }
        EXPECT_GT(compared, 0u);
    }
}

}  // namespace
}  // namespace tabrix::test
