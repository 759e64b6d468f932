/*
 * Private descriptors bound by a private_data_specifier: the logical
 * channel descriptors of the EACEM/EICTA (specifier 0x00000028), NorDig
 * (0x00000029), BSkyB (0x00000002) and Eutelsat (0x0000055f) networks.
 * The EACEM logical channel descriptor (0x83) has the layout of
 * tabrix/descriptors/lcn.h and is decoded by that codec.
 *
 * Each decoder returns the decoded form (cached in the descriptor and
 * released with it), or null for a null descriptor, another tag, a payload
 * the layout refuses, or out of memory. Each generator returns a new
 * descriptor (null on out of memory); a count above what one descriptor
 * carries is lowered in the caller's record first, reserved bits are
 * written as 1. With b_duplicate the new descriptor carries a copy of the
 * record. The caller keeps p_decoded.
 */
#ifndef TABRIX_DESCRIPTORS_DVB_PRIVATE_H
#define TABRIX_DESCRIPTORS_DVB_PRIVATE_H

#include <tabrix/descriptor.h>
#include <tabrix/descriptors/lcn.h>

#ifdef __cplusplus
extern "C" {
#endif

/* HD_simulcast_logical_channel_descriptor (EACEM, tag 0x88): the channel
 * numbers of the HD simulcast services, entries of the layout of the
 * logical channel descriptor (4 bytes each, 10-bit numbers). A length that
 * is not a multiple of 4 is refused. */
typedef struct tabrix_hd_simulcast_lcn_dr_s {
    uint8_t i_number_of_entries; /* 0 to 63 */
    tabrix_lcn_entry_t entry[63];
} tabrix_hd_simulcast_lcn_dr_t;

TABRIX_API tabrix_hd_simulcast_lcn_dr_t *tabrix_DecodeHDSimulcastLCNDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenHDSimulcastLCNDr(tabrix_hd_simulcast_lcn_dr_t *p_decoded, bool b_duplicate);

/* NorDig logical_channel_descriptor version 1 (tag 0x83): 4-byte entries
 * of a service id, a visibility flag, a reserved bit and a 14-bit channel
 * number. A length that is not a multiple of 4 is refused. */
typedef struct tabrix_nordig_lcn_v1_entry_s {
    uint16_t i_service_id;
    int32_t b_visible_service_flag;    /* 0 or 1 */
    uint16_t i_logical_channel_number; /* 14 bits */
} tabrix_nordig_lcn_v1_entry_t;

typedef struct tabrix_nordig_lcn_v1_dr_s {
    uint8_t i_number_of_entries; /* 0 to 63 */
    tabrix_nordig_lcn_v1_entry_t entry[63];
} tabrix_nordig_lcn_v1_dr_t;

TABRIX_API tabrix_nordig_lcn_v1_dr_t *tabrix_DecodeNorDigLCNv1Dr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenNorDigLCNv1Dr(tabrix_nordig_lcn_v1_dr_t *p_decoded, bool b_duplicate);

/* NorDig logical_channel_descriptor version 2 (tag 0x87): channel lists,
 * each an id, a name, a country and its services (4-byte entries of a
 * service id, a visibility flag and a 10-bit channel number). The services
 * of all lists are kept in one array, each list naming its first and count;
 * the names are kept in one byte array, each list naming its offset. A list
 * that runs past the payload, or services that are not whole entries, are
 * refused. */
typedef struct tabrix_nordig_channel_list_s {
    uint8_t i_channel_list_id;
    uint8_t i_channel_list_name_length;
    uint8_t i_channel_list_name_offset; /* into i_names */
    uint8_t i_country_code[3];
    uint8_t i_first_service;            /* into service[] */
    uint8_t i_number_of_services;
} tabrix_nordig_channel_list_t;

typedef struct tabrix_nordig_lcn_v2_dr_s {
    uint8_t i_number_of_lists;          /* 0 to 42 */
    tabrix_nordig_channel_list_t list[42];
    uint8_t i_number_of_services;       /* all lists' services, 0 to 62 */
    tabrix_lcn_entry_t service[62];
    uint8_t i_names_length;             /* 0 to 249 */
    uint8_t i_names[249];
} tabrix_nordig_lcn_v2_dr_t;

TABRIX_API tabrix_nordig_lcn_v2_dr_t *tabrix_DecodeNorDigLCNv2Dr(tabrix_descriptor_t *p_descriptor);
/* Refuses (null) a record whose lists do not fit one descriptor, or name
 * services or names outside its arrays. */
TABRIX_API tabrix_descriptor_t *tabrix_GenNorDigLCNv2Dr(tabrix_nordig_lcn_v2_dr_t *p_decoded, bool b_duplicate);

/* BSkyB logical channel descriptor (tag 0xb1, in BAT transport stream
 * loops): a region id, then 9-byte entries of a service id, service type,
 * channel id, logical channel number and sky id. A length below 2 or whose
 * entries are not whole is refused. */
typedef struct tabrix_sky_lcn_entry_s {
    uint16_t i_service_id;
    uint8_t i_service_type;
    uint16_t i_channel_id;
    uint16_t i_logical_channel_number;
    uint16_t i_sky_id;
} tabrix_sky_lcn_entry_t;

typedef struct tabrix_sky_lcn_dr_s {
    uint16_t i_region_id;
    uint8_t i_number_of_entries; /* 0 to 28 */
    tabrix_sky_lcn_entry_t entry[28];
} tabrix_sky_lcn_dr_t;

TABRIX_API tabrix_sky_lcn_dr_t *tabrix_DecodeSkyLCNDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenSkyLCNDr(tabrix_sky_lcn_dr_t *p_decoded, bool b_duplicate);

/* Eutelsat channel number descriptor (tag 0x83): 8-byte entries of an
 * original network id, transport stream id, service id, 4 reserved bits and
 * a 12-bit channel number. A length that is not a multiple of 8 is refused. */
typedef struct tabrix_eutelsat_channel_entry_s {
    uint16_t i_original_network_id;
    uint16_t i_transport_stream_id;
    uint16_t i_service_id;
    uint16_t i_eutelsat_channel_number; /* 12 bits */
} tabrix_eutelsat_channel_entry_t;

typedef struct tabrix_eutelsat_channel_number_dr_s {
    uint8_t i_number_of_entries; /* 0 to 31 */
    tabrix_eutelsat_channel_entry_t entry[31];
} tabrix_eutelsat_channel_number_dr_t;

TABRIX_API tabrix_eutelsat_channel_number_dr_t *tabrix_DecodeEutelsatChannelNumberDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenEutelsatChannelNumberDr(tabrix_eutelsat_channel_number_dr_t *p_decoded,
                                                                  bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
