// Every descriptor codec on arbitrary bytes: the first input byte is a tag
// (a tag without codec picks one of the table below), the rest (at most 255
// bytes) is the payload of a descriptor under the codec's tag, decoded from an exact-size private
// copy so that a read past the payload is seen. What decodes is generated
// again, with and without an attached copy; the generated descriptor must
// decode (an empty one may be refused), to the same record bytes for flat
// records that start zero-filled, and generate the same bytes once more.
#include <tabrix/all.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "fuzz.h"

namespace {

using tabrix::fuzz::fail;

bool same_wire(const tabrix_descriptor_t* a, const tabrix_descriptor_t* b) {
    return a->i_tag == b->i_tag && a->i_length == b->i_length &&
           (a->i_length == 0 || std::memcmp(a->p_data, b->p_data, a->i_length) == 0);
}

// Flat: the record holds no pointer, so an attached copy has the bytes of
// the record. Cleared: a flat record that starts zero-filled, so that equal
// decoded records are equal bytes (the others leave unset what the payload
// does not carry, and compare through what they generate).
template <auto Decode, auto Generate, bool Flat, bool Cleared = false>
void check(tabrix_descriptor_t* d) {
    using R = std::remove_pointer_t<decltype(Decode(nullptr))>;
    R* x = Decode(d);
    if (!x) return;
    if (Decode(d) != x) fail();  // the cached form
    if constexpr (!std::is_same_v<decltype(Generate), std::nullptr_t>) {
        for (bool dup : {false, true}) {
            tabrix_descriptor_t* g = Generate(x, dup);
            if (!g) continue;
            if (dup && g->p_decoded) {
                auto* copy = static_cast<R*>(g->p_decoded);
                if (Flat && std::memcmp(copy, x, sizeof(R)) != 0) fail();
                tabrix_descriptor_t* g2 = Generate(copy, false);
                if (g2 && !same_wire(g, g2)) fail();
                tabrix_DeleteDescriptors(g2);
            }
            tabrix_descriptor_t* again = tabrix_NewDescriptor(g->i_tag, g->i_length, g->p_data);
            if (again) {
                R* y = Decode(again);
                if (!y && g->i_length != 0) fail();
                if (y) {
                    if (Cleared && std::memcmp(x, y, sizeof(R)) != 0) fail();
                    tabrix_descriptor_t* g3 = Generate(y, false);
                    if (!g3 || !same_wire(g, g3)) fail();
                    tabrix_DeleteDescriptors(g3);
                }
                tabrix_DeleteDescriptors(again);
            }
            tabrix_DeleteDescriptors(g);
        }
    }
}

struct Codec {
    uint8_t tag;
    void (*check)(tabrix_descriptor_t*);
};

#define FLAT(tag, decode, generate) {tag, &check<&decode, &generate, true>}
#define CLEARED(tag, decode, generate) {tag, &check<&decode, &generate, true, true>}
#define POINTERS(tag, decode, generate) {tag, &check<&decode, &generate, false>}
#define DECODER(tag, decode) {tag, &check<&decode, nullptr, false>}

const Codec kCodecs[] = {
    // MPEG-2
    FLAT(0x02, tabrix_DecodeVStreamDr, tabrix_GenVStreamDr),
    FLAT(0x03, tabrix_DecodeAStreamDr, tabrix_GenAStreamDr),
    FLAT(0x04, tabrix_DecodeHierarchyDr, tabrix_GenHierarchyDr),
    FLAT(0x05, tabrix_DecodeRegistrationDr, tabrix_GenRegistrationDr),
    FLAT(0x06, tabrix_DecodeDSAlignmentDr, tabrix_GenDSAlignmentDr),
    FLAT(0x07, tabrix_DecodeTargetBgGridDr, tabrix_GenTargetBgGridDr),
    FLAT(0x08, tabrix_DecodeVWindowDr, tabrix_GenVWindowDr),
    FLAT(0x09, tabrix_DecodeCADr, tabrix_GenCADr),
    FLAT(0x0a, tabrix_DecodeISO639Dr, tabrix_GenISO639Dr),
    FLAT(0x0b, tabrix_DecodeSystemClockDr, tabrix_GenSystemClockDr),
    FLAT(0x0c, tabrix_DecodeMxBuffUtilizationDr, tabrix_GenMxBuffUtilizationDr),
    FLAT(0x0d, tabrix_DecodeCopyrightDr, tabrix_GenCopyrightDr),
    FLAT(0x0e, tabrix_DecodeMaxBitrateDr, tabrix_GenMaxBitrateDr),
    FLAT(0x0f, tabrix_DecodePrivateDataDr, tabrix_GenPrivateDataDr),
    FLAT(0x10, tabrix_DecodeSmoothingBufferDr, tabrix_GenSmoothingBufferDr),
    FLAT(0x11, tabrix_DecodeSTDDr, tabrix_GenSTDDr),
    FLAT(0x12, tabrix_DecodeIBPDr, tabrix_GenIBPDr),
    DECODER(0x13, tabrix_DecodeCarouselIdDr),
    DECODER(0x14, tabrix_DecodeAssociationTagDr),
    FLAT(0x1b, tabrix_DecodeMPEG4VideoDr, tabrix_GenMPEG4VideoDr),
    FLAT(0x1c, tabrix_DecodeMPEG4AudioDr, tabrix_GenMPEG4AudioDr),
    // DVB
    CLEARED(0x40, tabrix_DecodeNetworkNameDr, tabrix_GenNetworkNameDr),
    CLEARED(0x41, tabrix_DecodeServiceListDr, tabrix_GenServiceListDr),
    FLAT(0x42, tabrix_DecodeStuffingDr, tabrix_GenStuffingDr),
    FLAT(0x43, tabrix_DecodeSatDelivSysDr, tabrix_GenSatDelivSysDr),
    FLAT(0x44, tabrix_DecodeCableDelivSysDr, tabrix_GenCableDelivSysDr),
    FLAT(0x45, tabrix_DecodeVBIDataDr, tabrix_GenVBIDataDr),
    FLAT(0x46, tabrix_DecodeTeletextDr, tabrix_GenTeletextDr),
    FLAT(0x47, tabrix_DecodeBouquetNameDr, tabrix_GenBouquetNameDr),
    CLEARED(0x48, tabrix_DecodeServiceDr, tabrix_GenServiceDr),
    CLEARED(0x49, tabrix_DecodeCountryAvailability, tabrix_GenCountryAvailabilityDr),
    CLEARED(0x4a, tabrix_DecodeLinkageDr, tabrix_GenLinkageDr),
    CLEARED(0x4b, tabrix_DecodeNVODReferenceDr, tabrix_GenNVODReferenceDr),
    CLEARED(0x4c, tabrix_DecodeTimeShiftedServiceDr, tabrix_GenTimeShiftedServiceDr),
    FLAT(0x4d, tabrix_DecodeShortEventDr, tabrix_GenShortEventDr),
    POINTERS(0x4e, tabrix_DecodeExtendedEventDr, tabrix_GenExtendedEventDr),
    CLEARED(0x4f, tabrix_DecodeTimeShiftedEventDr, tabrix_GenTimeShiftedEventDr),
    POINTERS(0x50, tabrix_DecodeComponentDr, tabrix_GenComponentDr),
    FLAT(0x52, tabrix_DecodeStreamIdentifierDr, tabrix_GenStreamIdentifierDr),
    CLEARED(0x53, tabrix_DecodeCAIdentifierDr, tabrix_GenCAIdentifierDr),
    FLAT(0x54, tabrix_DecodeContentDr, tabrix_GenContentDr),
    FLAT(0x55, tabrix_DecodeParentalRatingDr, tabrix_GenParentalRatingDr),
    FLAT(0x56, tabrix_DecodeTeletextDr, tabrix_GenTeletextDr),
    FLAT(0x58, tabrix_DecodeLocalTimeOffsetDr, tabrix_GenLocalTimeOffsetDr),
    FLAT(0x59, tabrix_DecodeSubtitlingDr, tabrix_GenSubtitlingDr),
    FLAT(0x5a, tabrix_DecodeTerrDelivSysDr, tabrix_GenTerrDelivSysDr),
    // later DVB, ATSC, SCTE and private
    DECODER(0x62, tabrix_DecodeFrequencyListDr),
    DECODER(0x66, tabrix_DecodeDataBroadcastIdDr),
    FLAT(0x69, tabrix_DecodePDCDr, tabrix_GenPDCDr),
    DECODER(0x73, tabrix_DecodeDefaultAuthorityDr),
    DECODER(0x76, tabrix_DecodeContentIdDr),
    POINTERS(0x7c, tabrix_DecodeAACDr, tabrix_GenAACDr),
    DECODER(0x81, tabrix_DecodeAc3AudioDr),
    FLAT(0x83, tabrix_DecodeLCNDr, tabrix_GenLCNDr),
    DECODER(0x86, tabrix_DecodeCaptionServiceDr),
    FLAT(0x8a, tabrix_DecodeCUEIDr, tabrix_GenCUEIDr),
    DECODER(0xa0, tabrix_ExtendedChannelNameDr),
    FLAT(0xa1, tabrix_DecodeServiceLocationDr, tabrix_GenServiceLocationDr),
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t n = sizeof kCodecs / sizeof kCodecs[0];
    const Codec* c = &kCodecs[data[0] % n];
    for (const Codec& k : kCodecs)
        if (k.tag == data[0]) c = &k;
    const size_t len = size - 1 > 255 ? 255 : size - 1;
    tabrix_descriptor_t* d = tabrix_NewDescriptor(c->tag, uint8_t(len), data + 1);
    if (!d) return 0;
    c->check(d);
    tabrix_DeleteDescriptors(d);
    return 0;
}
