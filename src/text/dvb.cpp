// DVB text: the character table a field selects with its first bytes, the
// decoding of each table to UTF-8, and UTF-8 written in the smallest table
// that holds it.
#include <tabrix/text.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "text/converter.h"
#include "text/latin.h"
#include "text/utf8.h"
#include "util/reader.h"
#include "util/writer.h"

namespace tabrix::text {

namespace {

// ------------------------------------------------------------ selection

enum class Table : uint8_t { iso6937, iso8859, ucs2, euc_kr, gb2312, big5, utf8, unknown };

struct Selection {
    Table table = Table::unknown;
    uint8_t part = 0;     // of ISO/IEC 8859
    size_t skip = 0;      // selection bytes
};

// The ISO/IEC 8859 part that a one-byte selection 0x01 to 0x0B names (0 for
// 0x08, which is reserved).
constexpr uint8_t part_of_selector(uint8_t b) { return b == 0x08 ? 0 : uint8_t(b + 4); }
// The parts that a 0x10 0x00 0xNN selection may name.
constexpr bool is_part(unsigned part) { return part >= 1 && part <= 15 && part != 12; }

Selection select(const uint8_t* p, size_t n) {
    Selection s;
    if (n == 0 || p[0] >= 0x20) {
        s.table = Table::iso6937;
        return s;
    }
    const uint8_t b = p[0];
    s.skip = 1;
    if (b >= 0x01 && b <= 0x0b) {
        s.part = part_of_selector(b);
        if (s.part) s.table = Table::iso8859;
        return s;
    }
    switch (b) {
    case 0x10:
        s.skip = n < 3 ? n : 3;
        if (n >= 3 && p[1] == 0x00 && is_part(p[2])) {
            s.table = Table::iso8859;
            s.part = p[2];
        }
        return s;
    case 0x11: s.table = Table::ucs2; return s;
    case 0x12: s.table = Table::euc_kr; return s;
    case 0x13: s.table = Table::gb2312; return s;
    case 0x14: s.table = Table::big5; return s;
    case 0x15: s.table = Table::utf8; return s;
    case 0x1f: s.skip = n < 2 ? n : 2; return s;  // encoding_type_id: not a table of this library
    default: return s;
    }
}

// ------------------------------------------------------------ single-byte tables

// What a byte of a single-byte table becomes: n UTF-8 bytes, or (n == 0)
// the special meaning in u[0].
struct Glyph {
    uint8_t u[3];
    uint8_t n;  // (after u: the four bytes are copied at once)
};
enum : uint8_t { kDrop, kControl, kDiacritic, kUndefined };

constexpr Glyph glyph(uint32_t cp) {
    Glyph g{};
    if (cp < 0x80) {
        g.n = 1;
        g.u[0] = uint8_t(cp);
    } else if (cp < 0x800) {
        g.n = 2;
        g.u[0] = uint8_t(0xc0 | (cp >> 6));
        g.u[1] = uint8_t(0x80 | (cp & 0x3f));
    } else {
        g.n = 3;
        g.u[0] = uint8_t(0xe0 | (cp >> 12));
        g.u[1] = uint8_t(0x80 | ((cp >> 6) & 0x3f));
        g.u[2] = uint8_t(0x80 | (cp & 0x3f));
    }
    return g;
}
constexpr Glyph special(uint8_t kind) { return Glyph{{kind, 0, 0}, 0}; }

using Glyphs = std::array<Glyph, 256>;

constexpr Glyphs make_glyphs(const uint16_t (&upper)[96], bool diacritics) {
    Glyphs t{};
    t[0] = special(kDrop);
    for (unsigned b = 1; b < 0x80; ++b) t[b] = glyph(b);
    for (unsigned b = 0x80; b < 0xa0; ++b) t[b] = special(kControl);
    for (unsigned b = 0xa0; b < 0x100; ++b) {
        if (diacritics && latin::kDiacritics[b & 0x0f].spacing && (b & 0xf0) == 0xc0)
            t[b] = special(kDiacritic);
        else
            t[b] = upper[b - 0xa0] ? glyph(upper[b - 0xa0]) : special(kUndefined);
    }
    return t;
}

// [0]: ISO/IEC 6937; [k]: ISO/IEC 8859-k.
constexpr auto kGlyphs = [] {
    std::array<Glyphs, 16> t{};
    t[0] = make_glyphs(latin::kIso6937, true);
    for (unsigned k = 1; k < 16; ++k) t[k] = make_glyphs(latin::kIso8859[k], false);
    return t;
}();

// A control code (0x00 to 0x1F: 0x80-0x9F or 0xE080-0xE09F): CR/LF is a line
// feed, the others are kept as private-use characters when asked for.
void control(unsigned code, unsigned flags, Utf8Sink& out) {
    if (code == 0x0a)
        out.put('\n');
    else if (flags & TABRIX_TEXT_KEEP_CONTROLS)
        out.put(0xe080 + code);
}

// Whether a byte of a table is a character a diacritic can be put on: a
// graphic character other than the space.
bool markable(const Glyphs& g, uint8_t b) { return b > 0x20 && b != 0x7f && g[b].n != 0; }

// The precomposed letters by diacritic (0xC0-0xCF) and ASCII letter (n 0:
// none), and each diacritic's spacing form and combining mark.
struct DiacriticGlyphs {
    std::array<Glyph, 128> composed;
    Glyph spacing, combining;
};
constexpr auto kDiacriticGlyphs = [] {
    std::array<DiacriticGlyphs, 16> t{};
    for (unsigned k = 0; k < 16; ++k) {
        const latin::Diacritic& d = latin::kDiacritics[k];
        if (!d.spacing) continue;
        t[k].spacing = glyph(d.spacing);
        t[k].combining = glyph(d.combining);
        for (unsigned j = 0; d.bases[j]; ++j) t[k].composed[uint8_t(d.bases[j])] = glyph(d.composed[j]);
    }
    return t;
}();

// Whether diacritic `dia` has a precomposed form on byte `base`.
bool composes(uint8_t dia, uint8_t base) { return base < 0x80 && kDiacriticGlyphs[dia & 0x0f].composed[base].n; }

void decode_single(const Glyphs& g, unsigned flags, const uint8_t* p, size_t n, Utf8Sink& out) {
    size_t i = 0;
    while (i < n) {
        i += out.glyphs(g.data(), p + i, n - i);
        if (i == n) break;
        const uint8_t b = p[i++];
        switch (g[b].u[0]) {
        case kControl: control(b - 0x80u, flags, out); break;
        case kUndefined: out.replacement(); break;
        case kDiacritic: {
            // It marks the character that follows; alone (at the end, before
            // a space or before what cannot be marked) it is its spacing form.
            const DiacriticGlyphs& d = kDiacriticGlyphs[b & 0x0f];
            const Glyph* form = &d.spacing;
            if (i < n) {
                const uint8_t next = p[i];
                if (composes(b, next)) {
                    form = &d.composed[next];
                    ++i;
                } else if (next == 0x20) {
                    ++i;
                } else if (markable(g, next)) {
                    out.glyph(g[next].u, g[next].n);
                    form = &d.combining;
                    ++i;
                }
            }
            out.glyph(form->u, form->n);
            break;
        }
        default: break;  // kDrop
        }
    }
}

// A table this library does not know: the printable ASCII and the line
// feeds, the rest replaced.
void decode_unknown(unsigned flags, const uint8_t* p, size_t n, Utf8Sink& out) {
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = p[i];
        if ((b >= 0x20 && b < 0x7f) || b == '\n')
            out.put(b);
        else if (b >= 0x80 && b < 0xa0)
            control(b - 0x80u, flags, out);
        else
            out.replacement();
    }
}

// ------------------------------------------------------------ Unicode tables

// In the Unicode tables the control codes are U+E080 to U+E09F; U+0080 to
// U+009F (C1 controls, not text) are read as the same codes.
bool is_control(uint32_t cp) { return (cp >= 0xe080 && cp <= 0xe09f) || (cp >= 0x80 && cp <= 0x9f); }

// A character of a Unicode table or of the C library's conversion.
struct UnicodeOut {
    Utf8Sink& out;
    unsigned flags;
    void put(uint32_t cp) {
        if (is_control(cp))
            control(cp & 0x1f, flags, out);
        else
            out.put(cp);  // (a lone surrogate is replaced)
    }
    static void emit(void* self, uint32_t cp) { static_cast<UnicodeOut*>(self)->put(cp); }
};

void decode_ucs2(unsigned flags, const uint8_t* p, size_t n, Utf8Sink& sink) {
    UnicodeOut out{sink, flags};
    Reader r(p, n);
    while (r.remaining() >= 2) out.put(utf16_next(r));
    if (!r.empty()) sink.replacement();
}

void decode_utf8(unsigned flags, const uint8_t* p, size_t n, Utf8Sink& sink) {
    UnicodeOut out{sink, flags};
    for (size_t i = 0; i < n;) {
        const uint32_t cp = utf8_next(p, n, i);
        out.put(cp == kIllFormed ? kReplacement : cp);
    }
}

// KS X 1001, GB 2312 and Big5: one byte below 0x80, else two. A lead byte
// 0xE0 with a second byte of 0x80 to 0x9F is a control code; what lies
// between the control codes goes through the C library.
void decode_multi(tabrix_text_converter_t* c, Iconv table, const uint8_t* p, size_t n, Utf8Sink& sink) {
    UnicodeOut out{sink, c ? c->i_flags : 0};
    size_t start = 0, i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        if (p[i] == 0xe0 && i + 1 < n && p[i + 1] >= 0x80 && p[i + 1] <= 0x9f) {
            convert(c, table, p + start, i - start, 1, &UnicodeOut::emit, &out);
            out.put(0xe000u + p[i + 1]);
            i += 2;
            start = i;
            continue;
        }
        i += 2;
    }
    convert(c, table, p + start, n - start, 1, &UnicodeOut::emit, &out);
}

// ------------------------------------------------------------ writing

// The bytes of a DVB text being written: counted, and kept while they fit.
struct Out {
    Writer w;
    size_t n = 0;
    void put(uint8_t b) {
        ++n;
        w.u8(b);
    }
};

// The code points of a UTF-8 text that is known to be well formed, with one
// of lookahead.
class Points {
public:
    Points(const uint8_t* p, size_t n) : p_(p), n_(n) { advance(); }
    bool done() const { return !has_; }
    uint32_t cur() const { return cur_; }
    bool has_next() const { return i_ < n_; }
    uint32_t peek() const {
        size_t j = i_;
        return utf8_next(p_, n_, j);
    }
    void advance() {
        has_ = i_ < n_;
        if (has_) cur_ = utf8_next(p_, n_, i_);
    }

private:
    const uint8_t* p_;
    size_t n_;
    size_t i_ = 0;
    uint32_t cur_ = 0;
    bool has_ = false;
};

// The control code a character stands for: the line feed for CR/LF, the
// private-use and C1 forms for the others; -1 for any other character.
int control_code(uint32_t cp) {
    if (cp == '\n') return 0x0a;
    return is_control(cp) ? int(cp & 0x1f) : -1;
}

// Characters of an upper half (0xA0-0xFF) sorted by code point, for writing.
struct Entry {
    uint16_t cp;
    uint8_t b0, b1;  // the bytes (b1 0 when one)
};
template <size_t N>
struct Index {
    std::array<Entry, N> e{};
    size_t size = 0;
    constexpr void add(uint16_t cp, uint8_t b0, uint8_t b1) {
        for (size_t k = 0; k < size; ++k)
            if (e[k].cp == cp) {  // a later form wins
                e[k] = Entry{cp, b0, b1};
                return;
            }
        size_t k = size++;
        while (k > 0 && e[k - 1].cp > cp) {
            e[k] = e[k - 1];
            --k;
        }
        e[k] = Entry{cp, b0, b1};
    }
    const Entry* find(uint32_t cp) const {
        size_t lo = 0, hi = size;
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (e[mid].cp < cp)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo < size && e[lo].cp == cp ? &e[lo] : nullptr;
    }
};

constexpr auto kIso8859Index = [] {
    std::array<Index<96>, 16> t{};
    for (unsigned k = 1; k < 16; ++k)
        for (unsigned b = 0xa0; b < 0x100; ++b)
            if (latin::kIso8859[k][b - 0xa0]) t[k].add(latin::kIso8859[k][b - 0xa0], uint8_t(b), 0);
    return t;
}();

// ISO/IEC 6937: the characters of the upper half, the precomposed letters
// (diacritic and letter; ascending diacritics, so that small g with cedilla
// gets the cedilla) and the spacing diacritics (diacritic and space).
constexpr auto kIso6937Index = [] {
    Index<96 + 256> t{};
    for (unsigned k = 1; k < 16; ++k) {
        const latin::Diacritic& d = latin::kDiacritics[k];
        if (!d.spacing) continue;
        if (d.spacing >= 0x80) t.add(d.spacing, uint8_t(0xc0 + k), 0x20);
        for (unsigned j = 0; d.bases[j]; ++j) t.add(d.composed[j], uint8_t(0xc0 + k), uint8_t(d.bases[j]));
    }
    for (unsigned b = 0xa0; b < 0x100; ++b)
        if (latin::kIso6937[b - 0xa0]) t.add(latin::kIso6937[b - 0xa0], uint8_t(b), 0);
    return t;
}();

// The diacritic (0xC1-0xCF) whose combining mark cp is, 0 for none.
uint8_t diacritic_of_mark(uint32_t cp) {
    for (unsigned k = 1; k < 16; ++k)
        if (latin::kDiacritics[k].spacing && latin::kDiacritics[k].combining == cp) return uint8_t(0xc0 + k);
    return 0;
}

// The one byte of ISO/IEC 6937 for cp (a control code aside), 0 for none.
uint8_t iso6937_byte(uint32_t cp) {
    if (cp < 0x80) return uint8_t(cp);
    const Entry* e = kIso6937Index.find(cp);
    return e && !e->b1 ? e->b0 : 0;
}

// Each writer gives false when a character is not in its table; it must then
// be the form that reading gives back unchanged.
bool write_6937(const uint8_t* p, size_t n, Out& out) {
    for (Points pt(p, n); !pt.done(); pt.advance()) {
        const uint32_t cp = pt.cur();
        if (const int code = control_code(cp); code >= 0) {
            out.put(uint8_t(0x80 + code));
            continue;
        }
        if (pt.has_next()) {
            if (const uint8_t dia = diacritic_of_mark(pt.peek())) {
                // A letter and a combining mark read back the same only when
                // the diacritic has no precomposed form on it.
                const uint8_t b = iso6937_byte(cp);
                if (!b || !markable(kGlyphs[0], b) || composes(dia, b)) return false;
                out.put(dia);
                out.put(b);
                pt.advance();
                continue;
            }
        }
        if (cp < 0x80) {
            if (out.n == 0 && cp < 0x20) return false;  // it would select a table
            out.put(uint8_t(cp));
            continue;
        }
        const Entry* e = kIso6937Index.find(cp);
        if (!e) return false;
        out.put(e->b0);
        if (e->b1) out.put(e->b1);
    }
    return true;
}

bool write_8859(unsigned part, const uint8_t* p, size_t n, Out& out) {
    for (Points pt(p, n); !pt.done(); pt.advance()) {
        const uint32_t cp = pt.cur();
        if (const int code = control_code(cp); code >= 0) {
            out.put(uint8_t(0x80 + code));
        } else if (cp < 0x80) {
            out.put(uint8_t(cp));
        } else if (const Entry* e = kIso8859Index[part].find(cp)) {
            out.put(e->b0);
        } else {
            return false;
        }
    }
    return true;
}

void write_utf8(const uint8_t* p, size_t n, Out& out) {
    for (Points pt(p, n); !pt.done(); pt.advance()) {
        const int code = control_code(pt.cur());
        uint8_t u[4];
        const unsigned len = utf8_encode(code >= 0 ? 0xe080u + unsigned(code) : pt.cur(), u);
        for (unsigned k = 0; k < len; ++k) out.put(u[k]);
    }
}

bool write_ucs2(const uint8_t* p, size_t n, Out& out) {
    for (Points pt(p, n); !pt.done(); pt.advance()) {
        const int code = control_code(pt.cur());
        const uint32_t u = code >= 0 ? 0xe080u + unsigned(code) : pt.cur();
        if (u > 0xffff) return false;
        out.put(uint8_t(u >> 8));
        out.put(uint8_t(u));
    }
    return true;
}

// The candidate tables in the order of preference, as their selection bytes.
struct Candidate {
    uint8_t sel[3];
    uint8_t sel_len;
    Table table;
    uint8_t part;
};

constexpr auto kCandidates = [] {
    std::array<Candidate, 17> c{};
    size_t k = 0;
    c[k++] = Candidate{{}, 0, Table::iso6937, 0};
    for (uint8_t b = 0x01; b <= 0x0b; ++b)
        if (part_of_selector(b)) c[k++] = Candidate{{b}, 1, Table::iso8859, part_of_selector(b)};
    for (uint8_t part = 1; part <= 4; ++part) c[k++] = Candidate{{0x10, 0x00, part}, 3, Table::iso8859, part};
    c[k++] = Candidate{{0x15}, 1, Table::utf8, 0};
    c[k++] = Candidate{{0x11}, 1, Table::ucs2, 0};
    return c;
}();

// Writes the text in one candidate table; false when it does not hold it.
bool write_in(const Candidate& c, const uint8_t* p, size_t n, Out& out) {
    for (unsigned k = 0; k < c.sel_len; ++k) out.put(c.sel[k]);
    switch (c.table) {
    case Table::iso6937: return write_6937(p, n, out);
    case Table::iso8859: return write_8859(c.part, p, n, out);
    case Table::utf8: write_utf8(p, n, out); return true;
    case Table::ucs2: return write_ucs2(p, n, out);
    default: return false;
    }
}

}  // namespace

}  // namespace tabrix::text

using namespace tabrix;
using namespace tabrix::text;

extern "C" {

size_t tabrix_text_dvb_to_utf8(tabrix_text_converter_t* p_converter, const uint8_t* p_text, size_t i_length,
                               char* p_out, size_t i_size) {
    Utf8Sink out(p_out, i_size);
    const Selection s = select(p_text, i_length);
    const uint8_t* p = p_text + s.skip;
    const size_t n = i_length - s.skip;
    const unsigned flags = p_converter ? p_converter->i_flags : 0;
    switch (s.table) {
    case Table::iso6937: decode_single(kGlyphs[0], flags, p, n, out); break;
    case Table::iso8859: decode_single(kGlyphs[s.part], flags, p, n, out); break;
    case Table::ucs2: decode_ucs2(flags, p, n, out); break;
    case Table::utf8: decode_utf8(flags, p, n, out); break;
    case Table::euc_kr: decode_multi(p_converter, Iconv::euc_kr, p, n, out); break;
    case Table::gb2312: decode_multi(p_converter, Iconv::gb2312, p, n, out); break;
    case Table::big5: decode_multi(p_converter, Iconv::big5, p, n, out); break;
    case Table::unknown: decode_unknown(flags, p, n, out); break;
    }
    return out.finish();
}

const char* tabrix_text_dvb_charset(const uint8_t* p_text, size_t i_length) {
    static const char* const kParts[16] = {
        nullptr,      "ISO-8859-1",  "ISO-8859-2",  "ISO-8859-3",  "ISO-8859-4",  "ISO-8859-5",
        "ISO-8859-6", "ISO-8859-7",  "ISO-8859-8",  "ISO-8859-9",  "ISO-8859-10", "ISO-8859-11",
        nullptr,      "ISO-8859-13", "ISO-8859-14", "ISO-8859-15"};
    const Selection s = select(p_text, i_length);
    switch (s.table) {
    case Table::iso6937: return "ISO6937";
    case Table::iso8859: return kParts[s.part];
    case Table::ucs2: return "UCS-2BE";
    case Table::euc_kr: return "EUC-KR";
    case Table::gb2312: return "GB2312";
    case Table::big5: return "BIG5";
    case Table::utf8: return "UTF-8";
    case Table::unknown: return nullptr;
    }
    return nullptr;
}

size_t tabrix_text_utf8_to_dvb(const char* p_utf8, size_t i_length, uint8_t* p_out, size_t i_size) {
    const auto* p = reinterpret_cast<const uint8_t*>(p_utf8);
    for (size_t i = 0; i < i_length;)
        if (utf8_next(p, i_length, i) == kIllFormed) return TABRIX_TEXT_REFUSED;
    // The first Latin table that holds the text, else the shorter of the two
    // Unicode forms (the BMP one may not hold it).
    const Candidate* best = nullptr;
    size_t best_n = 0;
    for (const Candidate& c : kCandidates) {
        if (best && (best->table == Table::iso6937 || best->table == Table::iso8859)) break;
        Out count{Writer(nullptr, 0)};
        if (!write_in(c, p, i_length, count)) continue;
        if (!best || count.n < best_n) {
            best = &c;
            best_n = count.n;
        }
    }
    if (best_n <= i_size) {
        Out out{Writer(p_out, i_size)};
        write_in(*best, p, i_length, out);
    }
    return best_n;
}

}  // extern "C"
