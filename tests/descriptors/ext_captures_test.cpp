// The later DVB, ATSC, SCTE and private descriptors of the real captures:
// every one of their tags decodes, the decoded fields agree with what the
// captures say elsewhere, and the generators give the broadcast bytes back.
#include <gtest/gtest.h>
#include <tabrix/descriptors/aac.h>
#include <tabrix/descriptors/ac3_audio.h>
#include <tabrix/descriptors/caption_service.h>
#include <tabrix/descriptors/content_id.h>
#include <tabrix/descriptors/cuei.h>
#include <tabrix/descriptors/data_broadcast_id.h>
#include <tabrix/descriptors/default_authority.h>
#include <tabrix/descriptors/extended_channel_name.h>
#include <tabrix/descriptors/frequency_list.h>
#include <tabrix/descriptors/lcn.h>
#include <tabrix/descriptors/pdc.h>
#include <tabrix/descriptors/service_location.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "support/atsc.h"
#include "support/atsc_descriptor_walk.h"
#include "support/descriptor_walk.h"
#include "support/ext_codec.h"

namespace tabrix::test {
namespace {

// A descriptor of a capture: where it came from, tag and body.
struct Found {
    std::string item;
    std::string loop;
    uint8_t table_id;
    uint8_t tag;
    Bytes bytes;
};

// Every descriptor of the DVB/MPEG and the ATSC tables of every capture.
const std::vector<Found>& all_found() {
    static const std::vector<Found> found = [] {
        std::vector<Found> out;
        for (const std::string& name : stream_names()) {
            const std::vector<Bytes> sections = capture_sections(name);
            for (const WalkedDescriptor& d : walk_sections(sections))
                out.push_back({name, loop_name(d.loop), d.table_id, d.tag, d.bytes});
            for (const AtscWalkedDescriptor& d : atsc_walk_sections(sections))
                out.push_back({name, atsc_loop_name(d.loop), d.table_id, d.tag, d.bytes});
        }
        return out;
    }();
    return found;
}

std::vector<const Found*> with_tag(uint8_t tag) {
    std::vector<const Found*> out;
    for (const Found& f : all_found())
        if (f.tag == tag) out.push_back(&f);
    return out;
}

const std::map<uint8_t, void* (*)(tabrix_descriptor_t*)> decoders = {
    {0x62, [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeFrequencyListDr(d); }},
    {0x66, [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeDataBroadcastIdDr(d); }},
    {0x69, [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodePDCDr(d); }},
    {0x73, [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeDefaultAuthorityDr(d); }},
    {0x76, [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeContentIdDr(d); }},
    {0x7c, [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeAACDr(d); }},
    {0x81, [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeAc3AudioDr(d); }},
    {0x83, [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeLCNDr(d); }},
    {0x86, [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeCaptionServiceDr(d); }},
    {0x8a, [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeCUEIDr(d); }},
    {0xa0, [](tabrix_descriptor_t* d) -> void* { return tabrix_ExtendedChannelNameDr(d); }},
    {0xa1, [](tabrix_descriptor_t* d) -> void* { return tabrix_DecodeServiceLocationDr(d); }},
};

std::string where(const Found& f) {
    std::ostringstream o;
    o << f.item << ", " << f.loop << " of table 0x" << std::hex << unsigned(f.table_id) << ", tag 0x" << unsigned(f.tag)
      << ", length " << std::dec << f.bytes.size();
    return o.str();
}

// Private tags of DVB and ISDB streams that mean something else there (0x83
// and 0x86 in a NIT, 0x8a in an ISDB SDT) happen to fit these layouts'
// length rules: nothing is refused.
TEST(LaterDescriptorsInCaptures, EveryOneDecodes) {
    std::map<uint8_t, size_t> decoded;
    for (const Found& f : all_found()) {
        auto codec = decoders.find(f.tag);
        if (codec == decoders.end()) continue;
        ExactDescriptor d(f.tag, f.bytes);
        EXPECT_NE(codec->second(d), nullptr) << where(f);
        ++decoded[f.tag];
    }
    // The tags the captures carry (no frequency list, default authority).
    for (uint8_t tag : {0x66, 0x69, 0x76, 0x7c, 0x81, 0x83, 0x86, 0x8a, 0xa0, 0xa1})
        EXPECT_GT(decoded[tag], 0u) << std::hex << unsigned(tag);
}

// The same descriptors as the library's own ATSC table decoders hand them
// over: every one of these tags in the MGT, VCT, ATSC EIT and STT that the
// decoders deliver from the captures decodes, and the decoders find as many
// as the walker does.
TEST(LaterDescriptorsInCaptures, FromTheAtscTableDecoders) {
    size_t items = 0;
    for (const std::string& name : stream_names()) {
        std::set<int> pids;
        const nlohmann::json facts = load_facts(name);
        for (const auto& t : facts["tables"])
            if (t.value("table_id", 0) >= 0xc7 && t.value("table_id", 0) <= 0xcd && t["pid"].is_number())
                pids.insert(t["pid"].get<int>());
        if (pids.empty()) continue;
        SCOPED_TRACE(name);
        std::map<int, size_t> walked, delivered;
        for (const Found& f : all_found())
            if (f.item == name && f.table_id >= 0xc7 && decoders.count(f.tag)) ++walked[f.tag];

        auto decode_list = [&](const tabrix_descriptor_t* list) {
            for (auto* d = const_cast<tabrix_descriptor_t*>(list); d; d = d->p_next) {
                auto codec = decoders.find(d->i_tag);
                if (codec == decoders.end()) continue;
                EXPECT_NE(codec->second(d), nullptr) << "tag " << std::hex << unsigned(d->i_tag);
                ++delivered[d->i_tag];
            }
        };
        const Bytes ts = read_file(stream_path(name + ".ts"));
        for (int pid : pids) {
            AtscDemux demux(TABRIX_MSG_ERROR, uint16_t(pid));
            size_t seen = 0;
            for (const uint8_t* p : packets(ts)) {
                if (packet_pid(p) != pid) continue;
                demux.push_packet(p);
                // Tables gathered from several PIDs onto one may repeat a
                // version: each pair gets a fresh decoder after a delivery.
                for (; seen < demux.delivered.size(); ++seen)
                    demux.detach(demux.delivered[seen].table_id, demux.delivered[seen].extension);
            }
            for (const auto& t : demux.mgt) {
                decode_list(t->p_first_descriptor);
                for (auto* e = t->p_first_table; e; e = e->p_next) decode_list(e->p_first_descriptor);
            }
            for (const auto& t : demux.vct) {
                decode_list(t->p_first_descriptor);
                for (auto* c = t->p_first_channel; c; c = c->p_next) decode_list(c->p_first_descriptor);
            }
            for (const auto& t : demux.eit)
                for (auto* e = t->p_first_event; e; e = e->p_next) decode_list(e->p_first_descriptor);
            for (const auto& t : demux.stt) decode_list(t->p_first_descriptor);
        }
        EXPECT_EQ(delivered, walked);
        items += !delivered.empty();
    }
    EXPECT_GE(items, 4u);  // atsc-eit-live, atsc-psip-set, atsc-pmt-tvct, atsc-tvct-pmt
}

bool is_language(const uint8_t* code) {
    return std::islower(code[0]) && std::islower(code[1]) && std::islower(code[2]);
}

// The AC-3 descriptor of the ATSC PMT, field by field: the optional fields
// follow each other up to the language code at the very end.
TEST(LaterDescriptorsInCaptures, Ac3Audio) {
    for (const char* item : {"atsc-pmt-tvct", "atsc-tvct-pmt"}) {
        SCOPED_TRACE(item);
        for (const Found* f : with_tag(0x81)) {
            if (f->item != item) continue;
            ExactDescriptor d(0x81, f->bytes);
            auto* x = tabrix_DecodeAc3AudioDr(d);
            ASSERT_NE(x, nullptr);
            EXPECT_EQ(x->i_sample_rate_code, 0);  // 48 kHz
            EXPECT_EQ(x->i_bsid, 8);
            EXPECT_EQ(x->i_bit_rate_code, 14);    // 384 kbit/s
            EXPECT_EQ(x->i_bsmod, 0);             // complete main
            EXPECT_EQ(x->i_num_channels, 2);      // 2/0
            EXPECT_EQ(x->b_full_svc, 1);
            EXPECT_EQ(x->i_langcod, 0xff);
            EXPECT_EQ(x->i_priority, 1);
            EXPECT_EQ(x->i_textlen, 0);
            EXPECT_EQ(x->b_language_flag, 1);
            EXPECT_EQ(x->b_language_flag_2, 0);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(x->i_language), 3), "eng");
        }
    }
    // Every AC-3 descriptor of the live EITs names its language the same way.
    size_t live = 0;
    for (const Found* f : with_tag(0x81)) {
        if (f->item != "atsc-eit-live") continue;
        ExactDescriptor d(0x81, f->bytes);
        auto* x = tabrix_DecodeAc3AudioDr(d);
        ASSERT_NE(x, nullptr);
        EXPECT_TRUE(x->b_language_flag && is_language(x->i_language)) << where(*f);
        ++live;
    }
    EXPECT_GT(live, 0u);
}

TEST(LaterDescriptorsInCaptures, CaptionServices) {
    size_t services = 0;
    for (const Found* f : with_tag(0x86)) {
        if (f->item != "atsc-eit-live") continue;
        ExactDescriptor d(0x86, f->bytes);
        auto* x = tabrix_DecodeCaptionServiceDr(d);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->i_number_of_services, (f->bytes.size() - 1) / 6) << where(*f);
        for (unsigned i = 0; i < x->i_number_of_services; ++i) {
            const tabrix_caption_service_t& s = x->service[i];
            EXPECT_TRUE(is_language(s.i_iso_639_code)) << where(*f);
            // A digital service has a number from 1 to 63; a line 21 one none.
            if (s.b_digital_cc) {
                EXPECT_GE(s.i_caption_service_number, 1) << where(*f);
            } else {
                EXPECT_EQ(s.i_caption_service_number, 0) << where(*f);
            }
            ++services;
        }
    }
    EXPECT_GT(services, 0u);
}

// The service location of the TVCT channel that carries the PMT's program
// names the PMT's PCR PID and each of its streams with its stream type.
TEST(LaterDescriptorsInCaptures, ServiceLocationAgreesWithThePmt) {
    for (const char* item : {"atsc-pmt-tvct", "atsc-tvct-pmt"}) {
        SCOPED_TRACE(item);
        const nlohmann::json facts = load_facts(item);
        const nlohmann::json *pmt = nullptr, *tvct = nullptr;
        for (const auto& t : facts["tables"]) (t["table"] == "PMT" ? pmt : tvct) = &t;
        ASSERT_TRUE(pmt && tvct);
        // The walker gives the channels' descriptors in channel order, one
        // service location each.
        std::vector<const Found*> locations;
        for (const Found* f : with_tag(0xa1))
            if (f->item == item) locations.push_back(f);
        const auto& channels = (*tvct)["channels"];
        ASSERT_EQ(locations.size(), channels.size());
        bool matched = false;
        for (size_t i = 0; i < channels.size(); ++i) {
            ExactDescriptor d(0xa1, locations[i]->bytes);
            auto* x = tabrix_DecodeServiceLocationDr(d);
            ASSERT_NE(x, nullptr);
            if (channels[i]["program_number"] != (*pmt)["program_number"]) continue;
            matched = true;
            EXPECT_EQ(x->i_pcr_pid, (*pmt)["pcr_pid"].get<int>());
            for (const auto& stream : (*pmt)["streams"]) {
                bool listed = false;
                for (unsigned e = 0; e < x->i_number_elements; ++e)
                    listed |= x->element[e].i_elementary_pid == stream["pid"].get<int>() &&
                              x->element[e].i_stream_type == stream["stream_type"].get<int>();
                EXPECT_TRUE(listed) << "stream " << stream["pid"];
            }
        }
        EXPECT_TRUE(matched);
    }
}

// PDC labels of the Czech EITs are dates and times of day.
TEST(LaterDescriptorsInCaptures, PdcLabelsAreCalendarTimes) {
    size_t labels = 0;
    for (const Found* f : with_tag(0x69)) {
        ExactDescriptor d(0x69, f->bytes);
        auto* x = tabrix_DecodePDCDr(d);
        ASSERT_NE(x, nullptr) << where(*f);
        EXPECT_TRUE(x->i_day >= 1 && x->i_day <= 31 && x->i_month >= 1 && x->i_month <= 12 && x->i_hour < 24 &&
                    x->i_minute < 60)
            << where(*f) << ": " << unsigned(x->i_day) << "/" << unsigned(x->i_month) << " " << unsigned(x->i_hour)
            << ":" << unsigned(x->i_minute);
        ++labels;
    }
    EXPECT_GT(labels, 100u);
}

// The generators give back the broadcast bytes, but for reserved bits that
// they write as 0 where the broadcaster set them.
TEST(LaterDescriptorsInCaptures, GeneratedBackAsBroadcast) {
    struct Regen {
        uint8_t tag;
        tabrix_descriptor_t* (*decode_and_generate)(tabrix_descriptor_t*);
        Bytes (*reserved_as_generated)(Bytes);
    };
    const Regen regens[] = {
        {0x69, [](tabrix_descriptor_t* d) { return tabrix_GenPDCDr(tabrix_DecodePDCDr(d), false); },
         [](Bytes b) { return b; }},
        {0x7c, [](tabrix_descriptor_t* d) { return tabrix_GenAACDr(tabrix_DecodeAACDr(d), false); },
         [](Bytes b) { return b; }},
        {0x83, [](tabrix_descriptor_t* d) { return tabrix_GenLCNDr(tabrix_DecodeLCNDr(d), false); },
         [](Bytes b) {
             for (size_t i = 2; i < b.size(); i += 4) b[i] &= 0x83;
             return b;
         }},
        {0x8a, [](tabrix_descriptor_t* d) { return tabrix_GenCUEIDr(tabrix_DecodeCUEIDr(d), false); },
         [](Bytes b) { return b; }},
        {0xa1, [](tabrix_descriptor_t* d) { return tabrix_GenServiceLocationDr(tabrix_DecodeServiceLocationDr(d), false); },
         [](Bytes b) {
             b[0] &= 0x1f;
             for (size_t i = 4; i < b.size(); i += 6) b[i] &= 0x1f;
             return b;
         }},
    };
    for (const Regen& r : regens) {
        size_t n = 0;
        for (const Found* f : with_tag(r.tag)) {
            ExactDescriptor d(r.tag, f->bytes);
            Generated g(r.decode_and_generate(d));
            ASSERT_NE(g, nullptr) << where(*f);
            EXPECT_EQ(payload(g.get()), r.reserved_as_generated(f->bytes)) << where(*f);
            ++n;
        }
        EXPECT_GT(n, 0u) << std::hex << unsigned(r.tag);
    }
}

}  // namespace
}  // namespace tabrix::test
