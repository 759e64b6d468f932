// The later DVB, ATSC, SCTE and private descriptor codecs (0x62 to 0x7c,
// 0x81 to 0xa1) on arbitrary bytes: the input is read as a descriptor loop
// (tag, length, body; the last body cut to what is left, the tag forced onto
// one of these codecs' tags on most of them), every codec decodes every
// descriptor, and what a generator makes from a decoded record is stable:
// generating again from its decoding gives the same bytes.
#include <tabrix/all.h>

#include <cstring>

namespace {

template <class R>
void check(R* (*decode)(tabrix_descriptor_t*), tabrix_descriptor_t* (*generate)(R*, bool),
           tabrix_descriptor_t* d) {
    R* x = decode(d);
    if (!x || !generate) return;
    tabrix_descriptor_t* once = generate(x, false);
    if (!once) return;
    R* y = decode(once);
    if (!y) __builtin_trap();
    tabrix_descriptor_t* twice = generate(y, true);
    if (twice && (twice->i_length != once->i_length ||
                  std::memcmp(twice->p_data, once->p_data, once->i_length) != 0))
        __builtin_trap();
    tabrix_DeleteDescriptors(twice);
    tabrix_DeleteDescriptors(once);
}

void all_codecs(tabrix_descriptor_t* d) {
    check<tabrix_frequency_list_dr_t>(&tabrix_DecodeFrequencyListDr, nullptr, d);
    check<tabrix_data_broadcast_id_dr_t>(&tabrix_DecodeDataBroadcastIdDr, nullptr, d);
    check(&tabrix_DecodePDCDr, &tabrix_GenPDCDr, d);
    check<tabrix_default_authority_dr_t>(&tabrix_DecodeDefaultAuthorityDr, nullptr, d);
    check<tabrix_content_id_dr_t>(&tabrix_DecodeContentIdDr, nullptr, d);
    check(&tabrix_DecodeAACDr, &tabrix_GenAACDr, d);
    check<tabrix_ac3_audio_dr_t>(&tabrix_DecodeAc3AudioDr, nullptr, d);
    check(&tabrix_DecodeLCNDr, &tabrix_GenLCNDr, d);
    check<tabrix_caption_service_dr_t>(&tabrix_DecodeCaptionServiceDr, nullptr, d);
    check(&tabrix_DecodeCUEIDr, &tabrix_GenCUEIDr, d);
    check<tabrix_extended_channel_name_dr_t>(&tabrix_ExtendedChannelNameDr, nullptr, d);
    check(&tabrix_DecodeServiceLocationDr, &tabrix_GenServiceLocationDr, d);
}

constexpr uint8_t tags[] = {0x62, 0x66, 0x69, 0x73, 0x76, 0x7c, 0x81, 0x83, 0x86, 0x8a, 0xa0, 0xa1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t i = 0;
    for (unsigned n = 0; i + 2 <= size; ++n) {
        uint8_t tag = data[i];
        if (n % 8 != 7) tag = tags[tag % sizeof tags];
        size_t len = data[i + 1];
        if (len > size - i - 2) len = size - i - 2;
        // An exact-size private copy, so that a read past the body is seen.
        tabrix_descriptor_t* d = tabrix_NewDescriptor(tag, uint8_t(len), data + i + 2);
        if (d) {
            all_codecs(d);
            tabrix_DeleteDescriptors(d);
        }
        i += 2 + len;
    }
    return 0;
}
