// Descriptors whose whole payload is one byte string kept as it stands:
// network name (0x40), stuffing (0x42) and bouquet name (0x47). Each record
// is a length and a 255-byte array; a network name's record starts
// zero-filled, the others do not.
#include <tabrix/descriptors/bouquet_name.h>
#include <tabrix/descriptors/network_name.h>
#include <tabrix/descriptors/stuffing.h>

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

}  // namespace

TABRIX_CODEC_ENTRY_POINTS(NetworkName, NetworkName)
TABRIX_CODEC_ENTRY_POINTS(Stuffing, Stuffing)
TABRIX_CODEC_ENTRY_POINTS(BouquetName, BouquetName)
