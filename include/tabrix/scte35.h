/*
 * SCTE 35 cue messages in full: the splice_info_section with its splice
 * command and its splice descriptors decoded into one record, and the record
 * generated back into a section, its bytes, base64 or transport packets.
 *
 * A cue is read from section bytes, from a section record, from cue text
 * (base64, or hex with or without 0x, blanks anywhere), or received on a PID
 * through a subtable decoder of the demultiplexer. Every length inside the
 * section is checked against the section: a cue that does not hold what its
 * lengths announce gives a message on the handle and a null result. A splice
 * descriptor whose body does not match its layout is kept raw and flagged,
 * and the other descriptors are decoded as usual. An encrypted cue keeps the
 * encrypted part (from splice_command_type to the end of the alignment
 * stuffing) as bytes.
 *
 * This API stands beside tabrix/tables/sis.h, which keeps only the type and
 * length of the command.
 *
 * Field names are the syntax names of SCTE 35 with the library's prefixes
 * (i_ numbers, b_ flags, p_ pointers); the fields that only some forms carry
 * say when they mean something. 90 kHz values are 33-bit counts.
 *
 * Memory: a record made by a decode function is one record with its arrays
 * and bytes in storage of its own (p_storage), released at once by
 * tabrix_scte35_delete. A caller may change any field, or point an array at
 * memory of its own (which stays its own). The generators only read the
 * record; a record to generate may be made entirely by the caller (zero it,
 * then fill it).
 */
#ifndef TABRIX_SCTE35_H
#define TABRIX_SCTE35_H

#include <tabrix/psi.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TABRIX_SCTE35_TABLE_ID 0xfc
/* identifier of the splice descriptors of SCTE 35: "CUEI" */
#define TABRIX_SCTE35_CUEI 0x43554549u
/* The largest section: 3 header bytes and a section_length of at most 4093. */
#define TABRIX_SCTE35_SECTION_MAX 4096
/* Room for the base64 text of the largest section and its terminating 0. */
#define TABRIX_SCTE35_BASE64_MAX 5465

/* splice_command_type */
enum {
    TABRIX_SCTE35_SPLICE_NULL = 0x00,
    TABRIX_SCTE35_SPLICE_SCHEDULE = 0x04,
    TABRIX_SCTE35_SPLICE_INSERT = 0x05,
    TABRIX_SCTE35_TIME_SIGNAL = 0x06,
    TABRIX_SCTE35_BANDWIDTH_RESERVATION = 0x07,
    TABRIX_SCTE35_PRIVATE_COMMAND = 0xff
};

/* splice_descriptor_tag of the descriptors with identifier CUEI */
enum {
    TABRIX_SCTE35_AVAIL_DESCRIPTOR = 0x00,
    TABRIX_SCTE35_DTMF_DESCRIPTOR = 0x01,
    TABRIX_SCTE35_SEGMENTATION_DESCRIPTOR = 0x02,
    TABRIX_SCTE35_TIME_DESCRIPTOR = 0x03,
    TABRIX_SCTE35_AUDIO_DESCRIPTOR = 0x04
};

/* segmentation_upid_type */
enum {
    TABRIX_SCTE35_UPID_NOT_USED = 0x00,
    TABRIX_SCTE35_UPID_USER_DEFINED = 0x01,
    TABRIX_SCTE35_UPID_ISCI = 0x02,
    TABRIX_SCTE35_UPID_AD_ID = 0x03,
    TABRIX_SCTE35_UPID_UMID = 0x04,
    TABRIX_SCTE35_UPID_ISAN = 0x05,
    TABRIX_SCTE35_UPID_V_ISAN = 0x06,
    TABRIX_SCTE35_UPID_TID = 0x07,
    TABRIX_SCTE35_UPID_TI = 0x08,
    TABRIX_SCTE35_UPID_ADI = 0x09,
    TABRIX_SCTE35_UPID_EIDR = 0x0a,
    TABRIX_SCTE35_UPID_ATSC = 0x0b,
    TABRIX_SCTE35_UPID_MPU = 0x0c,
    TABRIX_SCTE35_UPID_MID = 0x0d,
    TABRIX_SCTE35_UPID_ADS = 0x0e,
    TABRIX_SCTE35_UPID_URI = 0x0f,
    TABRIX_SCTE35_UPID_UUID = 0x10,
    TABRIX_SCTE35_UPID_SCR = 0x11
};

/* splice_time() */
typedef struct tabrix_scte35_splice_time_s {
    bool b_time_specified_flag;
    uint64_t i_pts_time;                    /* 33 bits, when b_time_specified_flag */
} tabrix_scte35_splice_time_t;

/* break_duration() */
typedef struct tabrix_scte35_break_duration_s {
    bool b_auto_return;
    uint64_t i_duration;                    /* 33 bits */
} tabrix_scte35_break_duration_t;

/* A component of a splice event: splice_insert carries a splice_time()
 * unless b_splice_immediate_flag, a splice_schedule event a utc_splice_time. */
typedef struct tabrix_scte35_component_s {
    uint8_t i_component_tag;
    tabrix_scte35_splice_time_t splice_time;   /* splice_insert */
    uint32_t i_utc_splice_time;             /* splice_schedule: seconds since 1980-01-06 00:00 UTC */
} tabrix_scte35_component_t;

/* A splice event: the splice_insert command, or one event of a
 * splice_schedule. Beyond the first two fields, only an event that is not
 * cancelled carries anything. */
typedef struct tabrix_scte35_event_s {
    uint32_t i_splice_event_id;
    bool b_splice_event_cancel_indicator;
    bool b_out_of_network_indicator;
    bool b_program_splice_flag;
    bool b_duration_flag;
    bool b_splice_immediate_flag;           /* splice_insert only */
    bool b_event_id_compliance_flag;        /* splice_insert only; older streams: a reserved bit (1) */
    tabrix_scte35_splice_time_t splice_time;   /* splice_insert in program mode, not immediate */
    uint32_t i_utc_splice_time;             /* splice_schedule in program mode */
    uint8_t i_component_count;              /* component mode */
    tabrix_scte35_component_t *p_components;
    tabrix_scte35_break_duration_t break_duration;   /* when b_duration_flag */
    uint16_t i_unique_program_id;
    uint8_t i_avail_num;
    uint8_t i_avails_expected;
} tabrix_scte35_event_t;

/* The splice command. The member of the union that i_splice_command_type
 * names holds it (none for splice_null and bandwidth_reservation).
 * p_raw/i_raw_length are the command's bytes as received; with b_raw the
 * generator writes them in place of the fields (the decoder sets it for a
 * command type it does not know, for an encrypted cue, and for a command
 * followed by bytes that belong to none of its fields). b_decoded: the
 * fields were read from the bytes. */
typedef struct tabrix_scte35_command_s {
    uint8_t i_splice_command_type;
    bool b_decoded;
    bool b_raw;
    uint16_t i_raw_length;
    const uint8_t *p_raw;
    union {
        struct {
            uint8_t i_splice_count;
            tabrix_scte35_event_t *p_events;
        } splice_schedule;
        tabrix_scte35_event_t splice_insert;
        struct {
            tabrix_scte35_splice_time_t splice_time;
        } time_signal;
        struct {
            uint32_t i_identifier;
            uint16_t i_private_length;
            const uint8_t *p_private_byte;
        } private_command;
    } u;
} tabrix_scte35_command_t;

/* A segmentation_upid(). p_bytes/i_length are its bytes as on the wire (the
 * whole MID payload for a MID). A MID (type 0x0d) also holds its nested
 * UPIDs, and the generator writes a MID from them. */
typedef struct tabrix_scte35_upid_s {
    uint8_t i_segmentation_upid_type;
    uint8_t i_segmentation_upid_length;
    const uint8_t *p_bytes;
    uint8_t i_count;                        /* MID: nested UPIDs */
    struct tabrix_scte35_upid_s *p_upids;
} tabrix_scte35_upid_t;

/* A component of a segmentation descriptor in component mode. */
typedef struct tabrix_scte35_segmentation_component_s {
    uint8_t i_component_tag;
    uint64_t i_pts_offset;                  /* 33 bits */
} tabrix_scte35_segmentation_component_t;

/* segmentation_descriptor(). Beyond the first three fields, only a
 * descriptor that is not cancelled carries anything. */
typedef struct tabrix_scte35_segmentation_s {
    uint32_t i_segmentation_event_id;
    bool b_segmentation_event_cancel_indicator;
    bool b_segmentation_event_id_compliance_indicator;   /* older streams: a reserved bit (1) */
    bool b_program_segmentation_flag;
    bool b_segmentation_duration_flag;
    bool b_delivery_not_restricted_flag;
    bool b_web_delivery_allowed_flag;       /* the four restrictions: when !b_delivery_not_restricted_flag */
    bool b_no_regional_blackout_flag;
    bool b_archive_allowed_flag;
    uint8_t i_device_restrictions;          /* 2 bits */
    uint8_t i_component_count;              /* component mode */
    tabrix_scte35_segmentation_component_t *p_components;
    uint64_t i_segmentation_duration;       /* 40 bits, when b_segmentation_duration_flag */
    tabrix_scte35_upid_t segmentation_upid;
    uint8_t i_segmentation_type_id;
    uint8_t i_segment_num;
    uint8_t i_segments_expected;
    bool b_sub_segments;                    /* the next two are present (types 0x34, 0x36, 0x38, 0x3a,
                                               0x44, 0x46, when the descriptor holds them) */
    uint8_t i_sub_segment_num;
    uint8_t i_sub_segments_expected;
} tabrix_scte35_segmentation_t;

/* One channel of an audio_descriptor(). */
typedef struct tabrix_scte35_audio_channel_s {
    uint8_t i_component_tag;
    char psz_iso_code[4];                   /* ISO_code: 3 bytes and a 0 */
    uint8_t i_bit_stream_mode;              /* 3 bits */
    uint8_t i_num_channels;                 /* 4 bits */
    bool b_full_srvc_audio;
} tabrix_scte35_audio_channel_t;

/* One splice descriptor. i_identifier is read when the body has its four
 * bytes. p_raw/i_raw_length are the body (after splice_descriptor_tag and
 * descriptor_length) as received; with b_raw the generator writes them in
 * place of the fields. The decoder decodes tags 0x00 to 0x04 with the
 * identifier CUEI (b_decoded) and keeps any other descriptor raw; a
 * descriptor of those tags whose body does not match its layout is kept raw
 * with b_malformed, after a message. A descriptor with bytes beyond its last
 * field is decoded and kept raw (b_decoded and b_raw). */
typedef struct tabrix_scte35_descriptor_s {
    uint8_t i_splice_descriptor_tag;
    uint8_t i_descriptor_length;
    uint32_t i_identifier;
    bool b_decoded;
    bool b_raw;
    bool b_malformed;
    uint8_t i_raw_length;
    const uint8_t *p_raw;
    union {
        struct {
            uint32_t i_provider_avail_id;
        } avail;
        struct {
            uint8_t i_preroll;
            uint8_t i_dtmf_count;           /* 3 bits */
            char psz_dtmf_char[8];          /* DTMF_char, i_dtmf_count bytes and a 0 */
        } dtmf;
        tabrix_scte35_segmentation_t segmentation;
        struct {
            uint64_t i_tai_seconds;         /* 48 bits */
            uint32_t i_tai_ns;
            uint16_t i_utc_offset;
        } time;
        struct {
            uint8_t i_audio_count;          /* 4 bits */
            tabrix_scte35_audio_channel_t channels[15];
        } audio;
    } u;
} tabrix_scte35_descriptor_t;

/* A splice_info_section. */
typedef struct tabrix_scte35_s {
    uint8_t i_table_id;                     /* 0xfc */
    bool b_section_syntax_indicator;        /* 0 */
    bool b_private_indicator;               /* 0 */
    uint8_t i_sap_type;                     /* 2 bits; 3: not specified (older streams: reserved, 3) */
    uint16_t i_section_length;              /* as received; the generator writes its own */
    uint8_t i_protocol_version;
    bool b_encrypted_packet;
    uint8_t i_encryption_algorithm;         /* 6 bits */
    uint64_t i_pts_adjustment;              /* 33 bits */
    uint8_t i_cw_index;
    uint16_t i_tier;                        /* 12 bits; 0xfff: no tier */
    uint16_t i_splice_command_length;       /* 12 bits. Generator: 0xfff is written as 0xfff (length not
                                               given), any other value as the length of the command
                                               written; an encrypted cue is written with this value. */
    tabrix_scte35_command_t splice_command; /* not decoded in an encrypted cue (see p_encrypted) */
    uint16_t i_descriptor_loop_length;      /* as received; the generator writes its own */
    uint16_t i_descriptor_count;
    tabrix_scte35_descriptor_t *p_descriptors;
    uint16_t i_alignment_stuffing_length;   /* clear cue: the bytes between the loop and CRC_32 */
    const uint8_t *p_alignment_stuffing;
    uint16_t i_encrypted_length;            /* encrypted cue: splice_command_type to the end of the */
    const uint8_t *p_encrypted;             /* alignment stuffing, as received */
    uint32_t i_e_crc_32;                    /* encrypted cue, as received */
    uint32_t i_crc_32;                      /* as received; the generator computes its own */
    void *p_storage;                        /* the library's: the record's arrays and bytes */
} tabrix_scte35_t;

/* ---------------------------------------------------------------- decoding */

/* Decodes one splice_info_section of i_size bytes (table_id on, CRC_32
 * included; bytes after the section are ignored). The CRC_32 must be
 * right. A new record, or null after a message on p_tabrix (null: no
 * message) when the bytes are no valid cue, or on out of memory. */
TABRIX_API tabrix_scte35_t *tabrix_scte35_decode(tabrix_t *p_tabrix, const uint8_t *p_data, size_t i_size);
/* The same for a section record (received or generated). */
TABRIX_API tabrix_scte35_t *tabrix_scte35_decode_section(tabrix_t *p_tabrix, const tabrix_psi_section_t *p_section);
/* The same for cue text: base64 (standard alphabet, padding optional) or
 * hexadecimal with or without 0x; blanks are skipped. Text that is both
 * (only hex digits) is read as hex when it starts with 0x or when it has an
 * even number of digits beginning with "fc"; otherwise as base64. */
TABRIX_API tabrix_scte35_t *tabrix_scte35_decode_cue(tabrix_t *p_tabrix, const char *psz_cue);
/* The bytes of cue text, read as tabrix_scte35_decode_cue reads it, into
 * p_out (i_size bytes). The byte count, or 0 when the text is neither form
 * or does not fit. */
TABRIX_API size_t tabrix_scte35_cue_bytes(const char *psz_cue, uint8_t *p_out, size_t i_size);
/* Releases a record made by a decode function (null accepted). */
TABRIX_API void tabrix_scte35_delete(tabrix_scte35_t *p_scte35);

/* Receives each cue message of a PID, which belongs to the callee
 * (tabrix_scte35_delete). */
typedef void (*tabrix_scte35_callback)(void *p_cb_data, tabrix_scte35_t *p_scte35);
/* Registers a decoder for (i_table_id, 0), normally table_id 0xfc, with the
 * demultiplexer the handle carries; i_extension is ignored. Every
 * splice_info_section that passes the section checks and decodes is
 * delivered, in the order received; one that does not decode is reported on
 * the handle. False when the pair already has a decoder (reported) or on out
 * of memory. It may share the pair with no other decoder (tabrix_sis_attach
 * included). */
TABRIX_API bool tabrix_scte35_attach(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension,
                                     tabrix_scte35_callback pf_callback, void *p_cb_data);
/* Unregisters and releases the decoder of (i_table_id, 0); i_extension is
 * ignored. Reports when there is none. */
TABRIX_API void tabrix_scte35_detach(tabrix_t *p_tabrix, uint8_t i_table_id, uint16_t i_extension);
/* The subtable decoder's gather function, called by the demultiplexer; owns
 * the section from then on. */
TABRIX_API void tabrix_scte35_sections_gather(tabrix_t *p_tabrix, tabrix_decoder_t *p_decoder,
                                              tabrix_psi_section_t *p_section);

/* -------------------------------------------------------------- generating */

/* Writes the section of a record into p_out (i_size bytes): every length
 * from what is written, the CRC_32 computed. The section size, or 0 after a
 * message when the record cannot be written (a descriptor body above 255
 * bytes, a section above 4096 bytes or above i_size). */
TABRIX_API size_t tabrix_scte35_generate(tabrix_t *p_tabrix, const tabrix_scte35_t *p_scte35, uint8_t *p_out,
                                         size_t i_size);
/* The same as base64 text with its terminating 0 (TABRIX_SCTE35_BASE64_MAX
 * always suffices); the text length, or 0. */
TABRIX_API size_t tabrix_scte35_generate_base64(tabrix_t *p_tabrix, const tabrix_scte35_t *p_scte35, char *psz_out,
                                                size_t i_size);
/* The same as a section record, for the packetizer (tabrix/packetizer.h);
 * release with tabrix_DeletePSISections. Null after a message, or on out of
 * memory. */
TABRIX_API tabrix_psi_section_t *tabrix_scte35_sections_generate(tabrix_t *p_tabrix, const tabrix_scte35_t *p_scte35);

/* ------------------------------------------------------------------ names */

/* The usual text form of a UPID into psz_out (i_size bytes, always ended by
 * a 0 when i_size > 0): ASCII for ISCI, Ad-ID, TID, ADI, ADS, URI, SCR;
 * "10.<prefix>/XXXX-XXXX-XXXX-XXXX-XXXX-C" for EIDR; the ISAN groups and
 * check characters for ISAN and V-ISAN; the canonical form for UUID;
 * "0x..." hex for UMID, TI, user defined and the others; for ATSC and MPU
 * their fields; for a MID its UPIDs, each as "type-name: text", separated by
 * "; ". A UPID whose length does not suit its type, or whose ASCII is not
 * printable, is shown in hex. Returns the length of the whole text, as
 * snprintf does. */
TABRIX_API size_t tabrix_scte35_upid_text(const tabrix_scte35_upid_t *p_upid, char *psz_out, size_t i_size);
/* Names, or null for a value SCTE 35 does not define. */
TABRIX_API const char *tabrix_scte35_command_name(uint8_t i_splice_command_type);
TABRIX_API const char *tabrix_scte35_descriptor_name(uint8_t i_splice_descriptor_tag);
TABRIX_API const char *tabrix_scte35_upid_type_name(uint8_t i_segmentation_upid_type);
TABRIX_API const char *tabrix_scte35_segmentation_type_name(uint8_t i_segmentation_type_id);
/* True when segments of this segmentation_type_id carry sub_segment_num and
 * sub_segments_expected. */
TABRIX_API bool tabrix_scte35_has_sub_segments(uint8_t i_segmentation_type_id);

#ifdef __cplusplus
}
#endif

#endif
