// The dumper's fields of the ISDB descriptors that the captures do not
// carry, from payloads written out by hand and read as an ISDB stream reads
// them: times of JST at +09:00, BCD durations, the keys each layout names.
#include <gtest/gtest.h>

#include "descriptors/codecs.h"
#include "support/scte35.h"

namespace tabrix::test {
namespace {

// One hand-written descriptor and its expected decoding. The tag stands apart from the payload, so
// the hex begins after the tag and length bytes; a tag recurs where its layout depends on a value
// inside, as 0xc5 and 0xd0 do.
struct Case {
    uint8_t tag;
    const char* payload;  // hex
    // Compared as one string, so key order and the lack of spaces count as much as the values.
    const char* fields;   // the JSON of the decoded form
};

// Values worth tracing: in "e4c1123000" the day count 0xe4c1 is 58561, 2019-03-19, and the BCD
// digits give 12:30:00; +09:00 is appended without shifting the time. All-ones times become null,
// while 000000 stays "00:00:00". The flag byte fd has its lowest bit set, so jst_time follows; fa
// has it clear. In "000403" the rate is the top 22 bits, 256. In "ff23456789" the low bit of ff is
// bit 32, giving 0x123456789. The extension 123f is the binary 0x123, 291, not BCD.
const Case cases[] = {
    {0xc0, "fff011",
     R"({"quality_level":1,"reference_pid":4113})"},
    {0xc2, "4a504e 5442 7fe0 dead",
     R"({"country_code":"JPN","media_type":21570,"network_id":32736,"private_data":"dead"})"},
    {0xc3, "03 e4c1123000 013000 000010 fa",
     R"({"event_version_number":3,"event_start_time":"2019-03-19T12:30:00+09:00","duration":"01:30:00","offset":"00:00:10","offset_flag":false,"other_descriptor_status":true})"},
    {0xc3, "ff ffffffffff ffffff 000000 fd e4c2000059",
     R"({"event_version_number":255,"event_start_time":null,"duration":null,"offset":"00:00:00","offset_flag":true,"other_descriptor_status":false,"jst_time":"2019-03-20T00:00:59+09:00"})"},
    {0xc5, "01 02 08 7fe07fe104001234",
     R"({"hyper_linkage_type":1,"link_destination_type":2,"selector":"7fe07fe104001234",)"
     R"("link":{"original_network_id":32736,"transport_stream_id":32737,"service_id":1024,"event_id":4660},"private_data":""})"},
    {0xc5, "02 05 0d 7fe07fe10400 0000abcd 40 0102 ee",
     R"({"hyper_linkage_type":2,"link_destination_type":5,"selector":"7fe07fe104000000abcd400102",)"
     R"("link":{"original_network_id":32736,"transport_stream_id":32737,"service_id":1024,"content_id":43981,)"
     R"("component_tag":64,"moduleId":258},"private_data":"ee"})"},
    {0xc5, "01 06 05 0001000200",
     R"({"hyper_linkage_type":1,"link_destination_type":6,"selector":"0001000200","private_data":""})"},
    {0xc6, "01 80000000000001",
     R"({"region_spec_type":1,"prefecture_bitmap":"80000000000001"})"},
    {0xc6, "02 aabb",
     R"({"region_spec_type":2,"target_region_spec":"aabb"})"},
    {0xc9, "3f 00012345 00000001 00002710 000403 40 0003aabbcc 0002 0001 00000100 02 1122 0002 00000200 00 01ff 6a706e 02 2341",
     R"({"reboot":false,"add_on":false,"component_size":74565,"download_id":1,"time_out_value_DII":10000,"leak_rate":256,"component_tag":64,"compatibility_descriptor":"aabbcc","modules":[{"module_id":1,"module_size":256,"module_info":"1122"},{"module_id":2,"module_size":512,"module_info":""}],"private_data":"ff","language":"jpn","text":"Ａ"})"},
    {0xca, "0005 4031 0004 0a",
     R"({"CA_system_id":5,"transport_stream_id":16433,"original_network_id":4,"power_supply_period":10})"},
    {0xcb, "0005 12 0010 02 abcd 04 23412342",
     R"({"CA_system_id":5,"CA_unit_id":1,"component_tags":[0,16],"contract_verification_info":"abcd","fee_name":"ＡＢ"})"},
    {0xcc, "0005 01 02 0400 0401",
     R"({"CA_system_id":5,"ca_broadcaster_group_id":1,"message_control":2,"service_ids":[1024,1025]})"},
    {0xce, "1f 0010 12 05 7fe001 7fe102 ee",
     R"({"broadcaster_type":1,"terrestrial_broadcaster_id":16,"affiliation_ids":[5],"broadcasters":[{"original_network_id":32736,"broadcaster_id":1},{"original_network_id":32737,"broadcaster_id":2}],"private_data":"ee"})"},
    {0xce, "2f 0020 00",
     R"({"broadcaster_type":2,"terrestrial_sound_broadcaster_id":32,"sound_broadcast_affiliation_ids":[],"broadcasters":[],"private_data":""})"},
    {0xce, "3f 0102",
     R"({"broadcaster_type":3,"reserved_future_use":"0102"})"},
    {0xd0, "f1 0a ff23456789 fe00000010 1011",
     R"({"segmentation_mode":1,"start_time_NPT":4886718345,"end_time_NPT":16,"component_tags":[16,17]})"},
    {0xd0, "f2 06 123000 001500 40",
     R"({"segmentation_mode":2,"start_time":"12:30:00","duration":"00:15:00","component_tags":[64]})"},
    {0xd0, "f5 0a 123000 001500 123f 456f",
     R"({"segmentation_mode":5,"start_time":"12:30:00","duration":"00:15:00","start_time_extension":291,"duration_extension":1110,"component_tags":[]})"},
    {0xd0, "f7 02 aabb 30",
     R"({"segmentation_mode":7,"segmentation_info":"aabb","component_tags":[48]})"},
    {0xd1, "0001 0002 0010 01 03",
     R"({"information_provider_id":1,"event_relation_id":2,"references":[{"reference_node_id":16,"reference_number":1,"last_reference_number":3}]})"},
    {0xd2, "27 0010 01",
     R"({"reference_type":2,"reference_node_id":16,"reference_number":1})"},
    {0xd2, "1f 0001 0002 0003 04",
     R"({"reference_type":1,"information_provider_id":1,"event_relation_id":2,"reference_node_id":3,"reference_number":4})"},
};

TEST(IsdbDescriptors, DumperFieldsOfHandWrittenPayloads) {
    for (const Case& c : cases) {
        // The cast keeps the uint8_t from being streamed as a character; the payload tells rows of
        // the same tag apart.
        SCOPED_TRACE(testing::Message() << "tag 0x" << std::hex << unsigned(c.tag) << ": " << c.payload);
        ExactDescriptor d(c.tag, hex_bytes(c.payload));
        // The lookup gets the whole descriptor, not just its tag, and names the ISDB system beside
        // the DVB context, since these tags can mean something else elsewhere.
        const reg::Descriptor* e = reg::descriptor(*d.get(), reg::kDvb, 0, reg::kIsdbSystem);
        // Fatal because the next checks dereference e; a missing entry therefore ends the test,
        // and later rows do not run.
        ASSERT_NE(e, nullptr);
        // Makes sure the lookup did not settle on another system's entry for the same tag, which
        // would decode the payload by a different layout.
        EXPECT_EQ(e->system, reg::kIsdbSystem);
        // Not fatal, so one wrong decoding still lets the remaining rows run.
        EXPECT_EQ(described(d, *e), c.fields);
    }
}

}  // namespace
}  // namespace tabrix::test
