/*
 * Text of tables and descriptors as UTF-8, and UTF-8 as DVB text.
 *
 * Three kinds of broadcast text are read:
 *  - DVB strings (names, event texts of EN 300 468): an optional first-byte
 *    selection of the character table, then the text; the control codes
 *    0x80-0x9F (two-byte tables: 0xE080-0xE09F) are CR/LF, emphasis on/off
 *    and reserved or user-defined codes;
 *  - ATSC multiple_string_structure (A/65): strings with an ISO 639 language,
 *    each made of segments with a compression type and a mode;
 *  - ISDB 8-unit strings (ARIB STD-B24): code sets designated to code elements 0 to 3 and
 *    invoked into GL/GR by control codes and escape sequences.
 * DVB text is also written: UTF-8 to the smallest character table that holds
 * it.
 *
 * Tables that need the C library's converters (Korean, Chinese, Japanese
 * kanji) are converted through a converter object; it keeps what it opened
 * for the strings that follow and belongs to one thread at a time. Every
 * other table is the library's own and needs nothing opened.
 *
 * Output buffers. A function that writes UTF-8 takes a buffer p_out of
 * i_size bytes and returns the length the whole text has (without the
 * terminating NUL), like snprintf: when the return value is below i_size the
 * whole text and a NUL are in p_out; otherwise p_out holds the longest run of
 * whole characters that fits, then a NUL (nothing at all when i_size is 0,
 * and p_out may then be null). TABRIX_TEXT_UTF8_SIZE(n) is always enough for
 * the text of n input bytes, so one call with a buffer of that size gets all
 * of it. Decoded text never contains U+0000 (a NUL in the input is left
 * out); a byte or sequence that does not decode becomes U+FFFD.
 */
#ifndef TABRIX_TEXT_H
#define TABRIX_TEXT_H

#include <tabrix/tabrix.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes of output buffer that always hold the UTF-8 text (and its NUL) of
 * i_length input bytes, for every decoding function of this header. */
#define TABRIX_TEXT_UTF8_SIZE(i_length) (3 * (size_t)(i_length) + 1)

/* Returned instead of a length by a function that refuses its input. */
#define TABRIX_TEXT_REFUSED ((size_t)-1)

/* Converter flags. */
enum {
    /* The DVB control codes other than CR/LF (0x80-0x89 and 0x8B-0x9F:
     * character emphasis on 0x86 and off 0x87, reserved and user-defined
     * codes) are written as the private-use characters U+E080-U+E09F, the
     * code points that the two-byte tables use for them, so that a caller can
     * show emphasis. Without it they are left out. */
    TABRIX_TEXT_KEEP_CONTROLS = 1
};

typedef struct tabrix_text_converter_s tabrix_text_converter_t;

/* A new converter with the given flags (0 or TABRIX_TEXT_KEEP_CONTROLS); null
 * when memory is exhausted. The C library's converters are opened when a
 * string first needs them and kept until the converter is deleted; one that
 * cannot be opened is not tried again, and the characters of its table then
 * become U+FFFD. */
TABRIX_API tabrix_text_converter_t *tabrix_text_converter_new(unsigned i_flags);

/* Releases a converter and what it opened (null is accepted). */
TABRIX_API void tabrix_text_converter_delete(tabrix_text_converter_t *p_converter);

/* ------------------------------------------------------------------ DVB */

/* A DVB text field (its first byte may select the character table) as
 * UTF-8; see the top of this header for p_out, i_size and the return value.
 * The tables: none (first byte 0x20 or above): ISO/IEC 6937 with the euro
 * sign at 0xA4, whose non-spacing diacritics 0xC1-0xCF combine with the
 * letter that follows (a precomposed character where Unicode has one, else
 * the letter and a combining mark; before a space, the spacing form);
 * 0x01-0x0B: ISO/IEC 8859-5 to -15 (0x08 is reserved); 0x10 0x00 0xNN: ISO/IEC
 * 8859-NN; 0x11: ISO/IEC 10646 BMP, two bytes big-endian a character;
 * 0x12: KS X 1001 (EUC-KR); 0x13: GB 2312; 0x14: Big5; 0x15: UTF-8. A
 * reserved selection, 0x1F (encoding_type_id) and an unknown 0x10 part keep
 * the printable ASCII of the text and replace the other bytes. CR/LF
 * (0x8A, 0xE08A) is a line feed. */
TABRIX_API size_t tabrix_text_dvb_to_utf8(tabrix_text_converter_t *p_converter, const uint8_t *p_text,
                                          size_t i_length, char *p_out, size_t i_size);

/* The name of the character table that a DVB text field selects ("ISO6937",
 * "ISO-8859-1" to "ISO-8859-15", "UCS-2BE", "EUC-KR", "GB2312", "BIG5",
 * "UTF-8"), or null for a reserved or unknown selection and for 0x1F. A
 * static string. */
TABRIX_API const char *tabrix_text_dvb_charset(const uint8_t *p_text, size_t i_length);

/* UTF-8 text (i_length bytes, no terminator needed) as a DVB text field in
 * the smallest character table that holds it exactly: ISO/IEC 6937 without a
 * selection byte when it does, else the first ISO/IEC 8859 part that does
 * (those with a one-byte selection first), else UTF-8 (0x15) or the BMP
 * (0x11), whichever is shorter. A line feed is written as CR/LF and
 * U+E080-U+E09F as the control codes. Returns the number of bytes of the
 * field and writes them to p_out when they all fit in i_size (else nothing);
 * TABRIX_TEXT_REFUSED when the input is not valid UTF-8. */
TABRIX_API size_t tabrix_text_utf8_to_dvb(const char *p_utf8, size_t i_length, uint8_t *p_out, size_t i_size);

/* ----------------------------------------------------------------- ATSC */

/* One segment of a multiple_string_structure. p_bytes points into the
 * structure. */
typedef struct tabrix_atsc_segment_s {
    uint8_t i_compression_type;   /* 0x00 none, 0x01 and 0x02 Huffman, others reserved */
    uint8_t i_mode;               /* 0x00-0x33 a page of Unicode, 0x3F UTF-16, ... */
    uint8_t i_number_bytes;
    const uint8_t *p_bytes;
} tabrix_atsc_segment_t;

/* One string of a multiple_string_structure and how much of it decodes. */
typedef struct tabrix_atsc_string_s {
    uint8_t i_iso_639_code[3];    /* language, as on the wire */
    uint8_t i_number_segments;
    uint8_t i_decoded_segments;   /* segments whose text is in the output */
    uint8_t i_compressed_segments;/* segments with a compression type other than 0: not decoded */
} tabrix_atsc_string_t;

/* The number of strings of a multiple_string_structure of i_size bytes; 0
 * for an empty field (i_size 0); -1 when the strings and segments that the
 * structure announces do not all lie within the i_size bytes (the structure
 * is then refused by every function below). Bytes after the last segment are
 * allowed. */
TABRIX_API int tabrix_text_atsc_count(const uint8_t *p_data, size_t i_size);

/* Segment i_segment of string i_string; false when the structure is refused
 * or has no such segment. */
TABRIX_API bool tabrix_text_atsc_segment(const uint8_t *p_data, size_t i_size, unsigned i_string,
                                         unsigned i_segment, tabrix_atsc_segment_t *p_segment);

/* The text of one segment as UTF-8 (see the top of this header for the
 * buffer). Decoded: compression type 0 with mode 0x00-0x06, 0x09-0x10,
 * 0x20-0x27 or 0x30-0x33 (each byte is the low byte of a character whose
 * high byte is the mode) and mode 0x3F (UTF-16, big-endian).
 * TABRIX_TEXT_REFUSED for any other segment (Huffman
 * compression, SCSU, reserved or private modes); p_out is then left as it
 * was. */
TABRIX_API size_t tabrix_text_atsc_segment_to_utf8(const tabrix_atsc_segment_t *p_segment, char *p_out,
                                                   size_t i_size);

/* String i_string as UTF-8: the text of the segments that decode, one after
 * the other (those that do not are counted in *p_string, which may be null,
 * and leave no text). TABRIX_TEXT_REFUSED when the structure is refused or
 * has no such string. */
TABRIX_API size_t tabrix_text_atsc_to_utf8(const uint8_t *p_data, size_t i_size, unsigned i_string,
                                           tabrix_atsc_string_t *p_string, char *p_out, size_t i_size_out);

/* UTF-16 big-endian code units (i_length bytes; an odd last byte is
 * replaced) as UTF-8, such as the short_name of a virtual channel (its zero
 * padding is left out, as every U+0000 is). */
TABRIX_API size_t tabrix_text_utf16be_to_utf8(const uint8_t *p_text, size_t i_length, char *p_out,
                                              size_t i_size);

/* ----------------------------------------------------------------- ISDB */

/* An ISDB 8-unit string (ARIB STD-B24) as UTF-8; see the top of this header
 * for the buffer. The string starts with kanji in element 0, alphanumerics in element 1,
 * hiragana in element 2 and katakana in element 3, element 0 invoked to GL and element 2 to GR. The
 * designations (ESC 0x28-0x2B, ESC 0x24 ...) and invocations (LS0, LS1,
 * LS2, LS3, LS1R, LS2R, LS3R, SS2, SS3) are followed; decoded are the kanji
 * sets (JIS X 0208 through the C library's EUC-JP; rows 90-94 of the
 * additional symbols where Unicode has them), alphanumerics, hiragana,
 * katakana, the JIS X 0201 katakana and the proportional sets; mosaic and
 * DRCS characters become U+FFFD, macros leave nothing. SP is a space and
 * APR a line feed; the other control codes and their parameters leave
 * nothing. A character or sequence cut by the end of the string ends it. */
TABRIX_API size_t tabrix_text_arib_to_utf8(tabrix_text_converter_t *p_converter, const uint8_t *p_text,
                                           size_t i_length, char *p_out, size_t i_size);

#ifdef __cplusplus
}
#endif

#endif
