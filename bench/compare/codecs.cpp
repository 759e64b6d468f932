// The descriptor codecs of the library, by tag: one entry per codec.
// Private tags (0x80 and up) go to the one codec the library has for them,
// whatever table they come in.
#include "compare/codecs.h"

#include <tabrix/all.h>

namespace bench {

Codecs::Codecs() {
    for (Decode& d : by_tag) d = nullptr;
#define TABRIX_BENCH_CODEC(tag, decode) \
    by_tag[tag] = [](tabrix_descriptor_t* d) -> const void* { return decode(d); }; \
    ++count
    TABRIX_BENCH_CODEC(0x02, tabrix_DecodeVStreamDr);
    TABRIX_BENCH_CODEC(0x03, tabrix_DecodeAStreamDr);
    TABRIX_BENCH_CODEC(0x04, tabrix_DecodeHierarchyDr);
    TABRIX_BENCH_CODEC(0x05, tabrix_DecodeRegistrationDr);
    TABRIX_BENCH_CODEC(0x06, tabrix_DecodeDSAlignmentDr);
    TABRIX_BENCH_CODEC(0x07, tabrix_DecodeTargetBgGridDr);
    TABRIX_BENCH_CODEC(0x08, tabrix_DecodeVWindowDr);
    TABRIX_BENCH_CODEC(0x09, tabrix_DecodeCADr);
    TABRIX_BENCH_CODEC(0x0a, tabrix_DecodeISO639Dr);
    TABRIX_BENCH_CODEC(0x0b, tabrix_DecodeSystemClockDr);
    TABRIX_BENCH_CODEC(0x0c, tabrix_DecodeMxBuffUtilizationDr);
    TABRIX_BENCH_CODEC(0x0d, tabrix_DecodeCopyrightDr);
    TABRIX_BENCH_CODEC(0x0e, tabrix_DecodeMaxBitrateDr);
    TABRIX_BENCH_CODEC(0x0f, tabrix_DecodePrivateDataDr);
    TABRIX_BENCH_CODEC(0x10, tabrix_DecodeSmoothingBufferDr);
    TABRIX_BENCH_CODEC(0x11, tabrix_DecodeSTDDr);
    TABRIX_BENCH_CODEC(0x12, tabrix_DecodeIBPDr);
    TABRIX_BENCH_CODEC(0x13, tabrix_DecodeCarouselIdDr);
    TABRIX_BENCH_CODEC(0x14, tabrix_DecodeAssociationTagDr);
    TABRIX_BENCH_CODEC(0x1b, tabrix_DecodeMPEG4VideoDr);
    TABRIX_BENCH_CODEC(0x1c, tabrix_DecodeMPEG4AudioDr);
    TABRIX_BENCH_CODEC(0x40, tabrix_DecodeNetworkNameDr);
    TABRIX_BENCH_CODEC(0x41, tabrix_DecodeServiceListDr);
    TABRIX_BENCH_CODEC(0x42, tabrix_DecodeStuffingDr);
    TABRIX_BENCH_CODEC(0x43, tabrix_DecodeSatDelivSysDr);
    TABRIX_BENCH_CODEC(0x44, tabrix_DecodeCableDelivSysDr);
    TABRIX_BENCH_CODEC(0x45, tabrix_DecodeVBIDataDr);
    TABRIX_BENCH_CODEC(0x46, tabrix_DecodeTeletextDr);
    TABRIX_BENCH_CODEC(0x47, tabrix_DecodeBouquetNameDr);
    TABRIX_BENCH_CODEC(0x48, tabrix_DecodeServiceDr);
    TABRIX_BENCH_CODEC(0x49, tabrix_DecodeCountryAvailability);
    TABRIX_BENCH_CODEC(0x4a, tabrix_DecodeLinkageDr);
    TABRIX_BENCH_CODEC(0x4b, tabrix_DecodeNVODReferenceDr);
    TABRIX_BENCH_CODEC(0x4c, tabrix_DecodeTimeShiftedServiceDr);
    TABRIX_BENCH_CODEC(0x4d, tabrix_DecodeShortEventDr);
    TABRIX_BENCH_CODEC(0x4e, tabrix_DecodeExtendedEventDr);
    TABRIX_BENCH_CODEC(0x4f, tabrix_DecodeTimeShiftedEventDr);
    TABRIX_BENCH_CODEC(0x50, tabrix_DecodeComponentDr);
    TABRIX_BENCH_CODEC(0x52, tabrix_DecodeStreamIdentifierDr);
    TABRIX_BENCH_CODEC(0x53, tabrix_DecodeCAIdentifierDr);
    TABRIX_BENCH_CODEC(0x54, tabrix_DecodeContentDr);
    TABRIX_BENCH_CODEC(0x55, tabrix_DecodeParentalRatingDr);
    TABRIX_BENCH_CODEC(0x56, tabrix_DecodeTeletextDr);
    TABRIX_BENCH_CODEC(0x58, tabrix_DecodeLocalTimeOffsetDr);
    TABRIX_BENCH_CODEC(0x59, tabrix_DecodeSubtitlingDr);
    TABRIX_BENCH_CODEC(0x5a, tabrix_DecodeTerrDelivSysDr);
    TABRIX_BENCH_CODEC(0x62, tabrix_DecodeFrequencyListDr);
    TABRIX_BENCH_CODEC(0x66, tabrix_DecodeDataBroadcastIdDr);
    TABRIX_BENCH_CODEC(0x69, tabrix_DecodePDCDr);
    TABRIX_BENCH_CODEC(0x73, tabrix_DecodeDefaultAuthorityDr);
    TABRIX_BENCH_CODEC(0x76, tabrix_DecodeContentIdDr);
    TABRIX_BENCH_CODEC(0x7c, tabrix_DecodeAACDr);
    TABRIX_BENCH_CODEC(0x81, tabrix_DecodeAc3AudioDr);
    TABRIX_BENCH_CODEC(0x83, tabrix_DecodeLCNDr);
    TABRIX_BENCH_CODEC(0x86, tabrix_DecodeCaptionServiceDr);
    TABRIX_BENCH_CODEC(0x8a, tabrix_DecodeCUEIDr);
    TABRIX_BENCH_CODEC(0xa0, tabrix_ExtendedChannelNameDr);
    TABRIX_BENCH_CODEC(0xa1, tabrix_DecodeServiceLocationDr);
#undef TABRIX_BENCH_CODEC
}

}  // namespace bench
