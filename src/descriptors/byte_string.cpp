// Descriptors whose whole payload is one byte string kept as it stands:
// network name (0x40), stuffing (0x42), bouquet name (0x47), transport
// stream (0x67), DSNG (0x68), service identifier (0x71) and related content
// (0x74). Each record is a length and a 255-byte array; a network name's
// record and the later ones start zero-filled, the others do not.
#include <tabrix/descriptors/bouquet_name.h>
#include <tabrix/descriptors/dsng.h>
#include <tabrix/descriptors/network_name.h>
#include <tabrix/descriptors/related_content.h>
#include <tabrix/descriptors/service_identifier.h>
#include <tabrix/descriptors/stuffing.h>
#include <tabrix/descriptors/transport_stream.h>

#include "descriptors/byte_string.h"

namespace {

using namespace tabrix;

using codec::ByteString;

using NetworkName = ByteString<tabrix_network_name_dr_t, 0x40, &tabrix_network_name_dr_t::i_name_length,
                               &tabrix_network_name_dr_t::i_name_byte, true>;
using Stuffing = ByteString<tabrix_stuffing_dr_t, 0x42, &tabrix_stuffing_dr_t::i_stuffing_length,
                            &tabrix_stuffing_dr_t::i_stuffing_byte>;
using BouquetName = ByteString<tabrix_bouquet_name_dr_t, 0x47, &tabrix_bouquet_name_dr_t::i_name_length,
                               &tabrix_bouquet_name_dr_t::i_name_byte>;

// The later ones, whose records are a length i_length and bytes i_bytes.
template <class R, uint8_t Tag>
using WholePayload = ByteString<R, Tag, &R::i_length, &R::i_bytes, true>;
using TransportStream = WholePayload<tabrix_transport_stream_dr_t, 0x67>;
using Dsng = WholePayload<tabrix_dsng_dr_t, 0x68>;
using ServiceIdentifier = WholePayload<tabrix_service_identifier_dr_t, 0x71>;
using RelatedContent = WholePayload<tabrix_related_content_dr_t, 0x74>;

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(NetworkName, NetworkName)
TABRIX_CODEC_ENTRY_POINTS(Stuffing, Stuffing)
TABRIX_CODEC_ENTRY_POINTS(BouquetName, BouquetName)
TABRIX_CODEC_ENTRY_POINTS(TransportStream, TransportStream)
TABRIX_CODEC_ENTRY_POINTS(DSNG, Dsng)
TABRIX_CODEC_ENTRY_POINTS(ServiceIdentifier, ServiceIdentifier)
TABRIX_CODEC_ENTRY_POINTS(RelatedContent, RelatedContent)
