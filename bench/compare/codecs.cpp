// The descriptor codecs of this build, by tag: one entry per codec, each
// there when its header is. Private tags (0x80 and up) go to the one codec
// the library has for them, whatever table they come in.
#include "compare/codecs.h"

#include <tabrix/all.h>

namespace bench {

Codecs::Codecs() {
    for (Decode& d : by_tag) d = nullptr;
#define TABRIX_BENCH_CODEC(tag, decode) \
    by_tag[tag] = [](tabrix_descriptor_t* d) -> const void* { return decode(d); }; \
    ++count
#if __has_include(<tabrix/descriptors/vstream.h>)
    TABRIX_BENCH_CODEC(0x02, tabrix_DecodeVStreamDr);
#endif
#if __has_include(<tabrix/descriptors/astream.h>)
    TABRIX_BENCH_CODEC(0x03, tabrix_DecodeAStreamDr);
#endif
#if __has_include(<tabrix/descriptors/hierarchy.h>)
    TABRIX_BENCH_CODEC(0x04, tabrix_DecodeHierarchyDr);
#endif
#if __has_include(<tabrix/descriptors/registration.h>)
    TABRIX_BENCH_CODEC(0x05, tabrix_DecodeRegistrationDr);
#endif
#if __has_include(<tabrix/descriptors/ds_alignment.h>)
    TABRIX_BENCH_CODEC(0x06, tabrix_DecodeDSAlignmentDr);
#endif
#if __has_include(<tabrix/descriptors/target_bg_grid.h>)
    TABRIX_BENCH_CODEC(0x07, tabrix_DecodeTargetBgGridDr);
#endif
#if __has_include(<tabrix/descriptors/vwindow.h>)
    TABRIX_BENCH_CODEC(0x08, tabrix_DecodeVWindowDr);
#endif
#if __has_include(<tabrix/descriptors/ca.h>)
    TABRIX_BENCH_CODEC(0x09, tabrix_DecodeCADr);
#endif
#if __has_include(<tabrix/descriptors/iso639.h>)
    TABRIX_BENCH_CODEC(0x0a, tabrix_DecodeISO639Dr);
#endif
#if __has_include(<tabrix/descriptors/system_clock.h>)
    TABRIX_BENCH_CODEC(0x0b, tabrix_DecodeSystemClockDr);
#endif
#if __has_include(<tabrix/descriptors/mx_buff_utilization.h>)
    TABRIX_BENCH_CODEC(0x0c, tabrix_DecodeMxBuffUtilizationDr);
#endif
#if __has_include(<tabrix/descriptors/copyright.h>)
    TABRIX_BENCH_CODEC(0x0d, tabrix_DecodeCopyrightDr);
#endif
#if __has_include(<tabrix/descriptors/max_bitrate.h>)
    TABRIX_BENCH_CODEC(0x0e, tabrix_DecodeMaxBitrateDr);
#endif
#if __has_include(<tabrix/descriptors/private_data.h>)
    TABRIX_BENCH_CODEC(0x0f, tabrix_DecodePrivateDataDr);
#endif
#if __has_include(<tabrix/descriptors/smoothing_buffer.h>)
    TABRIX_BENCH_CODEC(0x10, tabrix_DecodeSmoothingBufferDr);
#endif
#if __has_include(<tabrix/descriptors/std.h>)
    TABRIX_BENCH_CODEC(0x11, tabrix_DecodeSTDDr);
#endif
#if __has_include(<tabrix/descriptors/ibp.h>)
    TABRIX_BENCH_CODEC(0x12, tabrix_DecodeIBPDr);
#endif
#if __has_include(<tabrix/descriptors/carousel_id.h>)
    TABRIX_BENCH_CODEC(0x13, tabrix_DecodeCarouselIdDr);
#endif
#if __has_include(<tabrix/descriptors/association_tag.h>)
    TABRIX_BENCH_CODEC(0x14, tabrix_DecodeAssociationTagDr);
#endif
#if __has_include(<tabrix/descriptors/mpeg4_video.h>)
    TABRIX_BENCH_CODEC(0x1b, tabrix_DecodeMPEG4VideoDr);
#endif
#if __has_include(<tabrix/descriptors/mpeg4_audio.h>)
    TABRIX_BENCH_CODEC(0x1c, tabrix_DecodeMPEG4AudioDr);
#endif
#if __has_include(<tabrix/descriptors/network_name.h>)
    TABRIX_BENCH_CODEC(0x40, tabrix_DecodeNetworkNameDr);
#endif
#if __has_include(<tabrix/descriptors/service_list.h>)
    TABRIX_BENCH_CODEC(0x41, tabrix_DecodeServiceListDr);
#endif
#if __has_include(<tabrix/descriptors/stuffing.h>)
    TABRIX_BENCH_CODEC(0x42, tabrix_DecodeStuffingDr);
#endif
#if __has_include(<tabrix/descriptors/sat_deliv_sys.h>)
    TABRIX_BENCH_CODEC(0x43, tabrix_DecodeSatDelivSysDr);
#endif
#if __has_include(<tabrix/descriptors/cable_deliv_sys.h>)
    TABRIX_BENCH_CODEC(0x44, tabrix_DecodeCableDelivSysDr);
#endif
#if __has_include(<tabrix/descriptors/vbi.h>)
    TABRIX_BENCH_CODEC(0x45, tabrix_DecodeVBIDataDr);
#endif
#if __has_include(<tabrix/descriptors/teletext.h>)
    TABRIX_BENCH_CODEC(0x46, tabrix_DecodeTeletextDr);
#endif
#if __has_include(<tabrix/descriptors/bouquet_name.h>)
    TABRIX_BENCH_CODEC(0x47, tabrix_DecodeBouquetNameDr);
#endif
#if __has_include(<tabrix/descriptors/service.h>)
    TABRIX_BENCH_CODEC(0x48, tabrix_DecodeServiceDr);
#endif
#if __has_include(<tabrix/descriptors/country_availability.h>)
    TABRIX_BENCH_CODEC(0x49, tabrix_DecodeCountryAvailability);
#endif
#if __has_include(<tabrix/descriptors/linkage.h>)
    TABRIX_BENCH_CODEC(0x4a, tabrix_DecodeLinkageDr);
#endif
#if __has_include(<tabrix/descriptors/nvod_ref.h>)
    TABRIX_BENCH_CODEC(0x4b, tabrix_DecodeNVODReferenceDr);
#endif
#if __has_include(<tabrix/descriptors/tshifted_service.h>)
    TABRIX_BENCH_CODEC(0x4c, tabrix_DecodeTimeShiftedServiceDr);
#endif
#if __has_include(<tabrix/descriptors/short_event.h>)
    TABRIX_BENCH_CODEC(0x4d, tabrix_DecodeShortEventDr);
#endif
#if __has_include(<tabrix/descriptors/extended_event.h>)
    TABRIX_BENCH_CODEC(0x4e, tabrix_DecodeExtendedEventDr);
#endif
#if __has_include(<tabrix/descriptors/tshifted_event.h>)
    TABRIX_BENCH_CODEC(0x4f, tabrix_DecodeTimeShiftedEventDr);
#endif
#if __has_include(<tabrix/descriptors/component.h>)
    TABRIX_BENCH_CODEC(0x50, tabrix_DecodeComponentDr);
#endif
#if __has_include(<tabrix/descriptors/stream_identifier.h>)
    TABRIX_BENCH_CODEC(0x52, tabrix_DecodeStreamIdentifierDr);
#endif
#if __has_include(<tabrix/descriptors/ca_identifier.h>)
    TABRIX_BENCH_CODEC(0x53, tabrix_DecodeCAIdentifierDr);
#endif
#if __has_include(<tabrix/descriptors/content.h>)
    TABRIX_BENCH_CODEC(0x54, tabrix_DecodeContentDr);
#endif
#if __has_include(<tabrix/descriptors/parental_rating.h>)
    TABRIX_BENCH_CODEC(0x55, tabrix_DecodeParentalRatingDr);
#endif
#if __has_include(<tabrix/descriptors/teletext.h>)
    TABRIX_BENCH_CODEC(0x56, tabrix_DecodeTeletextDr);
#endif
#if __has_include(<tabrix/descriptors/local_time_offset.h>)
    TABRIX_BENCH_CODEC(0x58, tabrix_DecodeLocalTimeOffsetDr);
#endif
#if __has_include(<tabrix/descriptors/subtitling.h>)
    TABRIX_BENCH_CODEC(0x59, tabrix_DecodeSubtitlingDr);
#endif
#if __has_include(<tabrix/descriptors/terr_deliv_sys.h>)
    TABRIX_BENCH_CODEC(0x5a, tabrix_DecodeTerrDelivSysDr);
#endif
#if __has_include(<tabrix/descriptors/frequency_list.h>)
    TABRIX_BENCH_CODEC(0x62, tabrix_DecodeFrequencyListDr);
#endif
#if __has_include(<tabrix/descriptors/data_broadcast_id.h>)
    TABRIX_BENCH_CODEC(0x66, tabrix_DecodeDataBroadcastIdDr);
#endif
#if __has_include(<tabrix/descriptors/pdc.h>)
    TABRIX_BENCH_CODEC(0x69, tabrix_DecodePDCDr);
#endif
#if __has_include(<tabrix/descriptors/default_authority.h>)
    TABRIX_BENCH_CODEC(0x73, tabrix_DecodeDefaultAuthorityDr);
#endif
#if __has_include(<tabrix/descriptors/content_id.h>)
    TABRIX_BENCH_CODEC(0x76, tabrix_DecodeContentIdDr);
#endif
#if __has_include(<tabrix/descriptors/aac.h>)
    TABRIX_BENCH_CODEC(0x7c, tabrix_DecodeAACDr);
#endif
#if __has_include(<tabrix/descriptors/ac3_audio.h>)
    TABRIX_BENCH_CODEC(0x81, tabrix_DecodeAc3AudioDr);
#endif
#if __has_include(<tabrix/descriptors/lcn.h>)
    TABRIX_BENCH_CODEC(0x83, tabrix_DecodeLCNDr);
#endif
#if __has_include(<tabrix/descriptors/caption_service.h>)
    TABRIX_BENCH_CODEC(0x86, tabrix_DecodeCaptionServiceDr);
#endif
#if __has_include(<tabrix/descriptors/cuei.h>)
    TABRIX_BENCH_CODEC(0x8a, tabrix_DecodeCUEIDr);
#endif
#if __has_include(<tabrix/descriptors/extended_channel_name.h>)
    TABRIX_BENCH_CODEC(0xa0, tabrix_ExtendedChannelNameDr);
#endif
#if __has_include(<tabrix/descriptors/service_location.h>)
    TABRIX_BENCH_CODEC(0xa1, tabrix_DecodeServiceLocationDr);
#endif
#undef TABRIX_BENCH_CODEC
}

}  // namespace bench
