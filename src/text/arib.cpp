// ISDB text: the 8-unit code of ARIB STD-B24. Four code elements, 0 to 3
// hold designated character sets, invoked into GL (0x21-0x7E) and GR
// (0xA1-0xFE) by locking shifts, or into GL for one character by a single
// shift; the control codes of C0 and C1, some with parameter bytes, lie
// around them.
#include <tabrix/text.h>

#include <cstddef>
#include <cstdint>

#include "text/arib_symbols.h"
#include "text/converter.h"
#include "text/utf8.h"
#include "util/reader.h"

namespace tabrix::text {

namespace {

enum class Set : uint8_t {
    kanji,         // JIS X 0208 with the additional symbols of rows 90-94 (two bytes)
    kanji_plane2,  // JIS compatible kanji plane 2 (two bytes, not decoded)
    alnum,         // alphanumerics (also the proportional set)
    hiragana,
    katakana,
    jis_katakana,  // JIS X 0201 katakana
    mosaic,        // mosaic A-D (not decoded)
    drcs1,         // one-byte DRCS (not decoded)
    drcs2,         // two-byte DRCS (not decoded)
    macro,         // macro set: a character runs a macro (not run)
};

constexpr unsigned width(Set s) { return s == Set::kanji || s == Set::kanji_plane2 || s == Set::drcs2 ? 2 : 1; }

// The graphic set a final byte designates (one- or two-byte set).
Set graphic_set(uint8_t final, bool two_bytes) {
    if (two_bytes) {
        switch (final) {
        case 0x42:  // kanji
        case 0x39:  // JIS compatible kanji plane 1
        case 0x3b:  // additional symbols
            return Set::kanji;
        case 0x3a: return Set::kanji_plane2;
        default: return Set::drcs2;
        }
    }
    switch (final) {
    case 0x4a:
    case 0x36: return Set::alnum;
    case 0x30:
    case 0x37: return Set::hiragana;
    case 0x31:
    case 0x38: return Set::katakana;
    case 0x49: return Set::jis_katakana;
    case 0x32:
    case 0x33:
    case 0x34:
    case 0x35: return Set::mosaic;
    default: return Set::drcs1;
    }
}

Set drcs_set(uint8_t final, bool two_bytes) {
    if (two_bytes) return Set::drcs2;
    return final == 0x70 ? Set::macro : Set::drcs1;
}

// The characters 0x77-0x7E shared by the hiragana and katakana sets (the
// first two differ: the iteration marks of each script).
constexpr uint16_t kKanaTail[8] = {0, 0, 0x30fc, 0x3002, 0x300c, 0x300d, 0x3001, 0x30fb};

uint32_t one_byte(Set s, uint8_t c) {
    switch (s) {
    case Set::alnum:
        if (c == 0x5c) return 0x00a5;  // yen sign
        if (c == 0x7e) return 0x203e;  // overline
        return c;
    case Set::hiragana:
        if (c <= 0x73) return 0x3041u + (c - 0x21u);
        if (c == 0x77) return 0x309d;
        if (c == 0x78) return 0x309e;
        return c >= 0x79 ? kKanaTail[c - 0x77] : kReplacement;
    case Set::katakana:
        if (c <= 0x76) return 0x30a1u + (c - 0x21u);
        if (c == 0x77) return 0x30fd;
        if (c == 0x78) return 0x30fe;
        return kKanaTail[c - 0x77];
    case Set::jis_katakana: return c <= 0x5f ? 0xff61u + (c - 0x21u) : kReplacement;
    default: return kReplacement;
    }
}

class Decoder {
public:
    Decoder(tabrix_text_converter_t* c, Utf8Sink& out) : c_(c), out_(out) {}

    void run(const uint8_t* p, size_t n) {
        Reader r(p, n);
        while (!r.empty()) {
            const uint8_t b = r.u8();
            if ((b >= 0x21 && b <= 0x7e) || (b >= 0xa1 && b <= 0xfe)) {
                if (!graphic(r, b)) break;
            } else if (b < 0x20) {
                if (!c0(r, b)) break;
            } else if (b >= 0x80 && b <= 0x9f) {
                if (!c1(r, b)) break;
            } else if (b == 0x20) {
                put(' ');
            } else if (b == 0xa0 || b == 0xff) {
                put(kReplacement);
            }  // (DEL: nothing)
        }
        flush();
    }

private:
    // A character of GL or GR (its first byte b read); false when the string
    // ends within it.
    bool graphic(Reader& r, uint8_t b) {
        const bool right = b >= 0xa0;
        const unsigned element = shift_ >= 0 ? unsigned(shift_) : right ? gr_ : gl_;
        shift_ = -1;
        const Set s = g_[element];
        const uint8_t c1 = b & 0x7f;
        if (width(s) == 1) {
            if (s != Set::macro) put(one_byte(s, c1));
            return true;
        }
        if (r.empty()) {
            put(kReplacement);
            return false;
        }
        const uint8_t b2 = *r.pos();
        if ((b2 & 0x7f) < 0x21 || (b2 & 0x7f) > 0x7e || (b2 >= 0xa0) != right) {
            put(kReplacement);  // the second byte is not there: it is read on its own
            return true;
        }
        r.skip(1);
        if (s == Set::kanji)
            kanji(c1, b2 & 0x7f);
        else
            put(kReplacement);
        return true;
    }

    // A character of the kanji set (row and cell 0x21-0x7E): JIS X 0208 for
    // rows 1 to 84 through the C library, the additional symbols of rows 90
    // to 94.
    //
    // The C library's EUC-JP gives each JIS X 0208 character the code point
    // of the character JIS names, and so does this decoder, with no
    // exception of its own: row 1 cell 61, MINUS SIGN in JIS X 0208 and in
    // the kanji set of ARIB STD-B24 (a receiver draws a minus in a
    // full-width cell, as every character of the set), is U+2212. Windows'
    // code page 932 maps it to U+FF0D FULLWIDTH HYPHEN-MINUS instead (as it
    // moves the wave dash, the double vertical line, the cent, pound and not
    // signs to other code points); a text from such a mapping differs there.
    void kanji(uint8_t row, uint8_t cell) {
        if (row <= 0x74) {
            if (pending_ + 2 > sizeof euc_) flush();
            euc_[pending_++] = uint8_t(row | 0x80);
            euc_[pending_++] = uint8_t(cell | 0x80);
            return;
        }
        put(arib_symbol(row, cell));
    }

    bool c0(Reader& r, uint8_t b) {
        switch (b) {
        case 0x0d: put('\n'); return true;         // APR
        case 0x0e: gl_ = 1; return true;           // LS1
        case 0x0f: gl_ = 0; return true;           // LS0
        case 0x19: shift_ = 2; return true;        // SS2
        case 0x1d: shift_ = 3; return true;        // SS3
        case 0x16: return skip(r, 1);              // PAPF
        case 0x1c: return skip(r, 2);              // APS
        case 0x1b: return escape(r);
        default: return true;                      // no visible effect
        }
    }

    bool c1(Reader& r, uint8_t b) {
        switch (b) {
        case 0x8b:  // SZX
        case 0x91:  // FLC
        case 0x93:  // POL
        case 0x94:  // WMM
        case 0x97:  // HLC
        case 0x98:  // RPT (the repetition is not made)
            return skip(r, 1);
        case 0x90:  // COL
        case 0x92:  // CDC
            if (r.empty()) return false;
            return skip(r, *r.pos() == 0x20 ? 2 : 1);
        case 0x95: return macro(r);
        case 0x9b: return csi(r);
        case 0x9d:  // TIME
            if (r.empty()) return false;
            return *r.pos() == 0x29 ? (r.skip(1), csi(r)) : skip(r, 2);
        default: return true;  // colours, sizes and the other codes without parameters
        }
    }

    bool skip(Reader& r, size_t n) {
        r.skip(n);
        return r.ok();
    }

    // CSI: parameters and intermediates up to the final byte (0x40-0x6F).
    bool csi(Reader& r) {
        while (!r.empty()) {
            const uint8_t b = r.u8();
            if (b >= 0x40 && b <= 0x6f) return true;
        }
        return false;
    }

    // MACRO P1: a macro definition up to MACRO 0x4F, left out.
    bool macro(Reader& r) {
        if (r.empty()) return false;
        if (r.u8() == 0x4f) return true;  // (an end without a start)
        while (r.remaining() >= 2) {
            if (r.u8() == 0x95 && *r.pos() == 0x4f) {
                r.skip(1);
                return true;
            }
        }
        return false;
    }

    // ESC: a designation or a locking shift.
    bool escape(Reader& r) {
        if (r.empty()) return false;
        const uint8_t b = r.u8();
        switch (b) {
        case 0x6e: gl_ = 2; return true;  // LS2
        case 0x6f: gl_ = 3; return true;  // LS3
        case 0x7e: gr_ = 1; return true;  // LS1R
        case 0x7d: gr_ = 2; return true;  // LS2R
        case 0x7c: gr_ = 3; return true;  // LS3R
        default: break;
        }
        if (b >= 0x28 && b <= 0x2b) return designate(r, b - 0x28u, false);
        if (b == 0x24) {
            if (r.empty()) return false;
            const uint8_t x = *r.pos();
            if (x >= 0x28 && x <= 0x2b) {
                r.skip(1);
                return designate(r, x - 0x28u, true);
            }
            return designate(r, 0, true);
        }
        // Another sequence: intermediates (0x20-0x2F) up to the final byte.
        if (b >= 0x20 && b <= 0x2f) {
            while (!r.empty())
                if (r.u8() >= 0x30) return true;
            return false;
        }
        return true;
    }

    // The rest of a designation to element g: F, or 0x20 F for a DRCS set.
    bool designate(Reader& r, unsigned g, bool two_bytes) {
        if (r.empty()) return false;
        uint8_t f = r.u8();
        if (f == 0x20) {
            if (r.empty()) return false;
            f = r.u8();
            g_[g] = drcs_set(f, two_bytes);
        } else {
            g_[g] = graphic_set(f, two_bytes);
        }
        return true;
    }

    static void emit(void* sink, uint32_t cp) { static_cast<Utf8Sink*>(sink)->put(cp); }

    void put(uint32_t cp) {
        flush();
        out_.put(cp);
    }

    // The kanji waiting for the C library, as EUC-JP.
    void flush() {
        if (!pending_) return;
        convert(c_, Iconv::euc_jp, euc_, pending_, 2, &emit, &out_);
        pending_ = 0;
    }

    tabrix_text_converter_t* c_;
    Utf8Sink& out_;
    Set g_[4] = {Set::kanji, Set::alnum, Set::hiragana, Set::katakana};
    unsigned gl_ = 0, gr_ = 2;
    int shift_ = -1;
    uint8_t euc_[128];
    size_t pending_ = 0;
};

}  // namespace

}  // namespace tabrix::text

extern "C" size_t tabrix_text_arib_to_utf8(tabrix_text_converter_t* p_converter, const uint8_t* p_text,
                                           size_t i_length, char* p_out, size_t i_size) {
    tabrix::text::Utf8Sink out(p_out, i_size);
    tabrix::text::Decoder(p_converter, out).run(p_text, i_length);
    return out.finish();
}
