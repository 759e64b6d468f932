/*
 * tabrix: the handle, messages, the common decoder head and packet input.
 *
 * One handle (tabrix_t) serves one transport stream PID. The caller attaches
 * one decoder to it (a table decoder or the subtable demultiplexer), pushes
 * the 188-byte packets of that PID with tabrix_packet_push and receives
 * complete tables through the decoder's callback. Diagnostics leave the
 * library only through the handle's message callback.
 */
#ifndef TABRIX_TABRIX_H
#define TABRIX_TABRIX_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#  define TABRIX_API
#elif defined(__GNUC__)
#  define TABRIX_API __attribute__((visibility("default")))
#else
#  define TABRIX_API
#endif

#if defined(__GNUC__)
#  define TABRIX_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#  define TABRIX_PRINTF(fmt, args)
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tabrix_s tabrix_t;
typedef struct tabrix_decoder_s tabrix_decoder_t;
typedef struct tabrix_psi_section_s tabrix_psi_section_t;

/* Message levels. A handle delivers a message when its level is at most the
 * handle's level and the handle's level is not negative. */
typedef int tabrix_msg_level_t;
enum {
    TABRIX_MSG_NONE = -1,
    TABRIX_MSG_ERROR = 0,
    TABRIX_MSG_DEBUG = 2
};

/* Receives one formatted message. The text belongs to the library and is
 * released when the callback returns; copy it to keep it. */
typedef void (*tabrix_message_cb)(tabrix_t *p_tabrix, tabrix_msg_level_t i_level,
                                  const char *psz_message);

/* The handle. p_decoder is owned through the handle but released only by the
 * detach function of whatever was attached. p_sys is the caller's. */
struct tabrix_s {
    tabrix_decoder_t *p_decoder;
    tabrix_message_cb pf_message;
    tabrix_msg_level_t i_msg_level;
    void *p_sys;
};

/* A new handle with the given message callback (may be null) and level;
 * null when memory is exhausted. */
TABRIX_API tabrix_t *tabrix_new(tabrix_message_cb pf_message, tabrix_msg_level_t i_msg_level);

/* Releases a handle (null is accepted). The decoder must have been detached
 * first: "p_tabrix->p_decoder == NULL" is asserted. */
TABRIX_API void tabrix_delete(tabrix_t *p_tabrix);

/* Formats a printf-style message and hands it to the handle's callback when
 * i_level passes the handle's filter. p_tabrix must be a valid handle. */
TABRIX_API void tabrix_message(tabrix_t *p_tabrix, tabrix_msg_level_t i_level,
                               const char *format, ...) TABRIX_PRINTF(3, 4);

/* Gather function of a decoder attached to a handle: receives each complete
 * section and owns it from then on (it stores it or deletes it). */
typedef void (*tabrix_callback_gather_t)(tabrix_t *p_tabrix, tabrix_psi_section_t *p_section);

/* The head that begins every decoder record. A decoder record is this head
 * immediately followed by the decoder's own fields; a pointer to the record
 * is a pointer to its head. */
struct tabrix_decoder_s {
    uint8_t i_magic[3];                     /* 'p', 's', 'i' */
    bool b_complete_header;                 /* 3-byte header of the section under reassembly is in */
    bool b_discontinuity;                   /* a continuity error was seen, not yet handled */
    bool b_current_valid;                   /* a table version was delivered and is current */
    uint8_t i_continuity_counter;           /* last continuity_counter, 0xFF before the first packet */
    uint8_t i_last_section_number;          /* last_section_number of the version being collected */
    tabrix_psi_section_t *p_current_section;/* section under reassembly, owned */
    tabrix_psi_section_t *p_sections;       /* collected sections, ascending section number, owned */
    tabrix_callback_gather_t pf_gather;     /* null for subtable decoders */
    int i_section_max_size;                 /* largest section accepted, header included */
    int i_need;                             /* bytes still missing for header or body */
};

/* A new zero-filled decoder record of psi_size bytes whose head is set up;
 * null when memory is exhausted. "psi_size >= sizeof(tabrix_decoder_t)" is
 * asserted. */
TABRIX_API tabrix_decoder_t *tabrix_decoder_new(tabrix_callback_gather_t pf_gather,
                                                const int i_section_max_size,
                                                const bool b_discontinuity,
                                                const size_t psi_size);

/* Deletes the collected sections; with b_force also clears b_current_valid. */
TABRIX_API void tabrix_decoder_reset(tabrix_decoder_t *p_decoder, const bool b_force);

/* True when the collected list holds sections 0 to i_last_section_number. */
TABRIX_API bool tabrix_decoder_psi_sections_completed(tabrix_decoder_t *p_decoder);

/* Inserts an unlinked section in section-number order; true when it replaced
 * (and released) a collected section with the same number. */
TABRIX_API bool tabrix_decoder_psi_section_add(tabrix_decoder_t *p_decoder,
                                               tabrix_psi_section_t *p_section);

/* Releases the collected sections, the section under reassembly and the
 * record itself; nothing that the decoder's own fields point to. */
TABRIX_API void tabrix_decoder_delete(tabrix_decoder_t *p_decoder);

/* True when the handle is not null and has a decoder attached. */
TABRIX_API bool tabrix_decoder_present(tabrix_t *p_tabrix);

/* Pushes one 188-byte transport packet of the handle's PID. Sections that
 * complete are checked and handed to the attached decoder. False when the
 * packet was refused or carried nothing usable. A decoder must be attached
 * ("p_decoder" is asserted). */
TABRIX_API bool tabrix_packet_push(tabrix_t *p_tabrix, const uint8_t *p_data);

#ifdef __cplusplus
}
#endif

#endif
