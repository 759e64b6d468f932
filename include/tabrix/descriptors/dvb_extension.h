/*
 * Descriptors of the DVB extension descriptor (tag 0x7f, ETSI EN 300 468
 * §6.4): the first payload byte is the descriptor_tag_extension, which says
 * what follows (the selector bytes). Each codec takes the descriptors of
 * tag 0x7f whose payload starts with its extension tag and generates them
 * with it.
 *
 * Each decoder returns the decoded form (cached in the descriptor and
 * released with it), or null for a null descriptor, another tag or
 * extension tag, a payload the layout refuses, or out of memory. Each
 * generator returns a new descriptor (null on out of memory or where it
 * says it refuses the record); reserved bits are written as 1. With
 * b_duplicate the new descriptor carries a copy of the record. The caller
 * keeps p_decoded.
 */
#ifndef TABRIX_DESCRIPTORS_DVB_EXTENSION_H
#define TABRIX_DESCRIPTORS_DVB_EXTENSION_H

#include <tabrix/descriptor.h>

#ifdef __cplusplus
extern "C" {
#endif

/* T2_delivery_system_descriptor (extension 0x04, §6.4.6.3): plp_id and
 * T2_system_id, then, when the descriptor goes on, the transmission
 * parameters and the cells. Each cell's centre frequencies (one, or with
 * tfs_flag a list) and subcells are kept in the shared arrays frequency[]
 * and subcell[], the cell naming its first and count. Frequencies are in
 * units of 10 Hz. Selector bytes fewer than 3, or 4, or cells that run
 * past the payload or beyond the arrays, are refused. */
typedef struct tabrix_t2_subcell_s {
    uint8_t i_cell_id_extension;
    uint32_t i_transposer_frequency;
} tabrix_t2_subcell_t;

typedef struct tabrix_t2_cell_s {
    uint16_t i_cell_id;
    uint8_t i_first_frequency, i_number_of_frequencies; /* into frequency[] */
    uint8_t i_first_subcell, i_number_of_subcells;      /* into subcell[] */
} tabrix_t2_cell_t;

typedef struct tabrix_t2_delivery_system_dr_s {
    uint8_t i_plp_id;
    uint16_t i_t2_system_id;
    int32_t b_extended;           /* 0: plp_id and T2_system_id alone */
    uint8_t i_siso_miso;          /* 2 bits */
    uint8_t i_bandwidth;          /* 4 bits */
    uint8_t i_guard_interval;     /* 3 bits */
    uint8_t i_transmission_mode;  /* 3 bits */
    int32_t b_other_frequency_flag;
    int32_t b_tfs_flag;
    uint8_t i_number_of_cells;    /* 0 to 35 */
    tabrix_t2_cell_t cell[35];
    uint8_t i_number_of_frequencies; /* 0 to 61 */
    uint32_t frequency[61];
    uint8_t i_number_of_subcells; /* 0 to 49 */
    tabrix_t2_subcell_t subcell[49];
} tabrix_t2_delivery_system_dr_t;

TABRIX_API tabrix_t2_delivery_system_dr_t *tabrix_DecodeT2DeliverySystemDr(tabrix_descriptor_t *p_descriptor);
/* Refuses a record whose cells name entries outside its arrays, a cell of
 * other than one frequency without tfs_flag, or one that does not fit. */
TABRIX_API tabrix_descriptor_t *tabrix_GenT2DeliverySystemDr(tabrix_t2_delivery_system_dr_t *p_decoded,
                                                             bool b_duplicate);

/* supplementary_audio_descriptor (extension 0x06, §6.4.12): mix_type,
 * editorial_classification, an optional language and private data. */
typedef struct tabrix_supplementary_audio_dr_s {
    uint8_t i_mix_type;                 /* 1 bit */
    uint8_t i_editorial_classification; /* 5 bits */
    int32_t b_language_code_present;
    uint8_t i_iso_639_language_code[3];
    uint8_t i_private_data_length;
    uint8_t i_private_data[253];
} tabrix_supplementary_audio_dr_t;

TABRIX_API tabrix_supplementary_audio_dr_t *tabrix_DecodeSupplementaryAudioDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenSupplementaryAudioDr(tabrix_supplementary_audio_dr_t *p_decoded,
                                                               bool b_duplicate);

/* message_descriptor (extension 0x08, §6.4.7): message_id, language and
 * the text (its bytes as broadcast). */
typedef struct tabrix_message_dr_s {
    uint8_t i_message_id;
    uint8_t i_iso_639_language_code[3];
    uint8_t i_text_length;
    uint8_t i_text[250];
} tabrix_message_dr_t;

TABRIX_API tabrix_message_dr_t *tabrix_DecodeMessageDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenMessageDr(tabrix_message_dr_t *p_decoded, bool b_duplicate);

/* service_relocated_descriptor (extension 0x0b, §6.4.11). */
typedef struct tabrix_service_relocated_dr_s {
    uint16_t i_old_original_network_id;
    uint16_t i_old_transport_stream_id;
    uint16_t i_old_service_id;
} tabrix_service_relocated_dr_t;

TABRIX_API tabrix_service_relocated_dr_t *tabrix_DecodeServiceRelocatedDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenServiceRelocatedDr(tabrix_service_relocated_dr_t *p_decoded,
                                                             bool b_duplicate);

/* C2_delivery_system_descriptor (extension 0x0d, §6.4.6.1): the tuning
 * frequency in Hz. */
typedef struct tabrix_c2_delivery_system_dr_s {
    uint8_t i_plp_id;
    uint8_t i_data_slice_id;
    uint32_t i_c2_system_tuning_frequency;
    uint8_t i_c2_system_tuning_frequency_type; /* 2 bits */
    uint8_t i_active_ofdm_symbol_duration;     /* 3 bits */
    uint8_t i_guard_interval;                  /* 3 bits */
} tabrix_c2_delivery_system_dr_t;

TABRIX_API tabrix_c2_delivery_system_dr_t *tabrix_DecodeC2DeliverySystemDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenC2DeliverySystemDr(tabrix_c2_delivery_system_dr_t *p_decoded,
                                                             bool b_duplicate);

/* T2MI_descriptor (extension 0x11, §6.4.14), the reserved bytes after it kept. */
typedef struct tabrix_t2mi_dr_s {
    uint8_t i_t2mi_stream_id;            /* 3 bits */
    uint8_t i_num_t2mi_streams_minus_one; /* 3 bits */
    int32_t b_pcr_iscr_common_clock_flag;
    uint8_t i_reserved_length;
    uint8_t i_reserved[251];
} tabrix_t2mi_dr_t;

TABRIX_API tabrix_t2mi_dr_t *tabrix_DecodeT2MIDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenT2MIDr(tabrix_t2mi_dr_t *p_decoded, bool b_duplicate);

/* Descriptors of a code and bytes: DTS_Neural_descriptor (extension 0x0f,
 * §G.2: config_id and additional_info) and CI_ancillary_data_descriptor
 * (extension 0x14, §6.4.2: no code, the bytes). */
typedef struct tabrix_dts_neural_dr_s {
    uint8_t i_config_id;
    uint8_t i_additional_info_length;
    uint8_t i_additional_info[253];
} tabrix_dts_neural_dr_t;

TABRIX_API tabrix_dts_neural_dr_t *tabrix_DecodeDTSNeuralDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenDTSNeuralDr(tabrix_dts_neural_dr_t *p_decoded, bool b_duplicate);

typedef struct tabrix_ci_ancillary_data_dr_s {
    uint8_t i_ancillary_data_length;
    uint8_t i_ancillary_data[254];
} tabrix_ci_ancillary_data_dr_t;

TABRIX_API tabrix_ci_ancillary_data_dr_t *tabrix_DecodeCIAncillaryDataDr(tabrix_descriptor_t *p_descriptor);
TABRIX_API tabrix_descriptor_t *tabrix_GenCIAncillaryDataDr(tabrix_ci_ancillary_data_dr_t *p_decoded,
                                                            bool b_duplicate);

#ifdef __cplusplus
}
#endif

#endif
