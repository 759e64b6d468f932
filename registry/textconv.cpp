// Broadcast text to UTF-8 (DVB character tables through iconv, UTF-16, ATSC
// multiple string structures).
#include "registry/textconv.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <map>

namespace tabrix::registry {

namespace {

const char kReplacement[] = "\xef\xbf\xbd";

// Appends one code point as one to four bytes: 0xe9 gives c3 a9. Surrogates and values from
// 0x110000 up become U+FFFD, so the output stays well-formed UTF-8.
void put_utf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xc0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        // utf16be_text joins valid pairs before calling, so a surrogate that gets here from it is
        // unpaired.
        if (cp >= 0xd800 && cp <= 0xdfff) {
            out += kReplacement;
            return;
        }
        out += char(0xe0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    } else if (cp < 0x110000) {
        out += char(0xf0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3f));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    } else {
        out += kReplacement;
    }
}

// Open converters to UTF-8, by source character set; a failed open is kept
// as (iconv_t)-1 so that it is not retried for every string. They are
// closed at exit at the latest.
struct Converters {
    std::map<std::string, iconv_t> open;
    void close() {
        for (auto& [name, cd] : open)
            if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
        // Emptying the map keeps the destructor from closing a descriptor twice and lets
        // converter() open the sets again.
        open.clear();
    }
    ~Converters() { close(); }
};

Converters& all_converters() {
    static Converters c;
    return c;
}
std::map<std::string, iconv_t>& converters() { return all_converters().open; }

// The map keeps ownership of the descriptor returned, so callers must not close it. The result may
// be the failed-open value, which convert checks for.
iconv_t converter(const std::string& charset) {
    auto& m = converters();
    auto it = m.find(charset);
    if (it != m.end()) return it->second;
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    m.emplace(charset, cd);
    return cd;
}

// Bytes that no converter took: ASCII as it is, the rest as U+FFFD.
std::string fallback(const std::string& in) {
    std::string out;
    for (unsigned char c : in) {
        // Bytes are judged one at a time, so a two-byte character outside ASCII shows as two
        // U+FFFD.
        if (c >= 0x20 && c < 0x7f)
            out += char(c);
        else if (c == '\n')
            out += '\n';
        else
            out += kReplacement;
    }
    return out;
}

// Converts with iconv; an invalid or incomplete sequence becomes U+FFFD and
// conversion goes on `unit` bytes later.
std::string convert(const std::string& charset, const std::string& in, size_t unit) {
    iconv_t cd = converter(charset);
    if (cd == reinterpret_cast<iconv_t>(-1)) return fallback(in);
    // The descriptor is shared by successive strings, and this call puts it back in its initial
    // state so that nothing carries over from the last one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    std::string buf(in.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    while (src_left > 0) {
        char* dst = buf.data();
        size_t dst_left = buf.size();
        const size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
        out.append(buf.data(), buf.size() - dst_left);
        // Any result but -1 means that the whole input was consumed.
        if (r != size_t(-1)) break;
        // The output buffer was full. iconv has already advanced src and src_left and the output
        // so far is appended, so the next round goes on with an empty buffer.
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: skip the offending unit.
        out += kReplacement;
        // The minimum keeps src_left from wrapping: a lone last byte of UTF-16 has unit 2 but only
        // 1 byte left.
        const size_t skip = std::min(unit, src_left);
        src += skip;
        src_left -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // A null input with an output buffer makes iconv write out whatever it still holds at the end
    // of the string.
    char* dst = buf.data();
    size_t dst_left = buf.size();
    iconv(cd, nullptr, nullptr, &dst, &dst_left);
    out.append(buf.data(), buf.size() - dst_left);
    return out;
}

struct Selection {
    std::string charset;  // empty: not convertible
    size_t skip = 0;      // selector bytes
    // Tells dvb_text which control codes to strip before conversion; multi strips none.
    enum Width { single, utf16, multi, utf8 } width = single;
};

// Reads the selector without converting anything. skip never exceeds n, and dvb_text relies on
// that when it subtracts.
Selection select(const uint8_t* p, size_t n) {
    Selection s;
    if (n == 0) return s;
    const uint8_t b = p[0];
    // There is no selector here: the byte is already text, so skip stays 0.
    if (b >= 0x20) {
        s.charset = "ISO6937";
        return s;
    }
    s.skip = 1;
    // The table number is the selector plus 4: 0x01 gives ISO-8859-5 and 0x0b gives ISO-8859-15.
    // 0x08 would give 12, a part that does not exist, and falls through to the default with no
    // charset.
    if (b >= 0x01 && b <= 0x0b && b != 0x08) {
        s.charset = "ISO-8859-" + std::to_string(b + 4);
        return s;
    }
    switch (b) {
    case 0x10:
        // A selector cut short takes up all the bytes there are, which leaves an empty body.
        s.skip = n < 3 ? n : 3;
        // Here the part number stands in the third byte: 10 00 02 gives ISO-8859-2. Other values
        // leave charset empty, so the text goes to fallback.
        if (n >= 3 && p[1] == 0x00 && p[2] >= 1 && p[2] <= 15 && p[2] != 12)
            s.charset = "ISO-8859-" + std::to_string(p[2]);
        return s;
    case 0x11: s.charset = "UTF-16BE"; s.width = Selection::utf16; return s;
    case 0x12: s.charset = "EUC-KR"; s.width = Selection::multi; return s;
    case 0x13: s.charset = "GB2312"; s.width = Selection::multi; return s;
    case 0x14: s.charset = "BIG5"; s.width = Selection::multi; return s;
    case 0x15: s.charset = "UTF-8"; s.width = Selection::utf8; return s;
    case 0x1f: s.skip = n < 2 ? n : 2; return s;  // encoding_type_id: not known here
    default: return s;
    }
}

// Control codes of the single-byte tables: 0x8a is a new line, the other
// codes of 0x80-0x9f (emphasis on/off and reserved ones) are dropped.
std::string strip_single(const uint8_t* p, size_t n) {
    std::string s;
    s.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (p[i] >= 0x80 && p[i] <= 0x9f) {
            if (p[i] == 0x8a) s += '\n';
            continue;
        }
        s += char(p[i]);
    }
    return s;
}

// The same for two-byte units: 0xe080 to 0xe09f.
std::string strip_utf16(const uint8_t* p, size_t n) {
    std::string s;
    s.reserve(n);
    for (size_t i = 0; i + 1 < n; i += 2) {
        if (p[i] == 0xe0 && p[i + 1] >= 0x80 && p[i + 1] <= 0x9f) {
            // The length is given because the literal begins with a zero byte, where a plain C
            // string would end. The two bytes are a big-endian new line.
            if (p[i + 1] == 0x8a) s += std::string("\0\n", 2);
            continue;
        }
        s += char(p[i]);
        s += char(p[i + 1]);
    }
    // An odd last byte is kept so that convert marks it with U+FFFD instead of losing it silently.
    if (n % 2) s += char(p[n - 1]);
    return s;
}

// In UTF-8 text the control codes arrive as U+E080..U+E09F (EE 82 80..9F)
// or as C1 controls (C2 80..9F).
std::string strip_utf8(const uint8_t* p, size_t n) {
    std::string s;
    s.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (i + 2 < n && p[i] == 0xee && p[i + 1] == 0x82 && p[i + 2] >= 0x80 && p[i + 2] <= 0x9f) {
            if (p[i + 2] == 0x8a) s += '\n';
            // Together with the loop's own step this passes all three bytes of the code.
            i += 2;
            continue;
        }
        if (i + 1 < n && p[i] == 0xc2 && p[i + 1] >= 0x80 && p[i + 1] <= 0x9f) {
            if (p[i + 1] == 0x8a) s += '\n';
            i += 1;
            continue;
        }
        s += char(p[i]);
    }
    return s;
}

}  // namespace

std::string dvb_charset(const uint8_t* p, size_t n) { return select(p, n).charset; }

// Control codes are removed from the raw bytes first, then the rest is converted. With no usable
// charset, the stripped bytes go to fallback, which keeps the new lines made from 0x8a.
std::string dvb_text(const uint8_t* p, size_t n) {
    if (n == 0) return {};
    const Selection sel = select(p, n);
    const uint8_t* body = p + sel.skip;
    const size_t len = n - sel.skip;
    switch (sel.width) {
    case Selection::single: {
        std::string s = strip_single(body, len);
        return sel.charset.empty() ? fallback(s) : convert(sel.charset, s, 1);
    }
    case Selection::utf16: return convert(sel.charset, strip_utf16(body, len), 2);
    case Selection::utf8: return convert(sel.charset, strip_utf8(body, len), 1);
    case Selection::multi:
        // The bytes go to iconv unstripped, and after a bad sequence conversion resumes one byte
        // later.
        return convert(sel.charset, std::string(reinterpret_cast<const char*>(body), len), 1);
    }
    return {};
}

std::string utf16be_text(const uint8_t* p, size_t n) {
    // Integer division drops an odd last byte.
    size_t units = n / 2;
    while (units > 0 && p[2 * units - 2] == 0 && p[2 * units - 1] == 0) --units;
    std::string out;
    for (size_t i = 0; i < units; ++i) {
        uint32_t u = uint32_t(p[2 * i]) << 8 | p[2 * i + 1];
        if (u >= 0xd800 && u <= 0xdbff && i + 1 < units) {
            const uint32_t lo = uint32_t(p[2 * i + 2]) << 8 | p[2 * i + 3];
            if (lo >= 0xdc00 && lo <= 0xdfff) {
                // Each surrogate carries ten bits: d83d de00 gives 0x10000 + 0xf400 + 0x200 =
                // U+1F600. The extra step of i then passes the low unit.
                u = 0x10000 + ((u - 0xd800) << 10) + (lo - 0xdc00);
                ++i;
            }
        }
        put_utf8(u, out);
    }
    return out;
}

// Reads three bytes unchecked; atsc_strings makes sure of them before it calls.
std::string code3(const uint8_t* p) {
    bool printable = true;
    for (int i = 0; i < 3; ++i) printable = printable && p[i] >= 0x20 && p[i] < 0x7f;
    if (printable) return std::string(reinterpret_cast<const char*>(p), 3);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", p[0], p[1], p[2]);
    return buf;
}

std::vector<AtscString> atsc_strings(const uint8_t* p, size_t n) {
    std::vector<AtscString> v;
    if (n < 1) return v;
    // Byte 0 is the number of strings, so the first string starts at 1.
    size_t pos = 1;
    for (unsigned i = 0; i < p[0]; ++i) {
        // A string's header takes four bytes, three of language code and one segment count.
        // Strings already read are kept when the next header does not fit.
        if (pos + 4 > n) break;
        AtscString s;
        s.lang = code3(p + pos);
        const unsigned segments = p[pos + 3];
        pos += 4;
        for (unsigned j = 0; j < segments; ++j) {
            // This leaves only the segment loop, so the string still goes into the result with the
            // segments read so far.
            if (pos + 3 > n) break;
            const uint8_t compression = p[pos];
            const uint8_t mode = p[pos + 1];
            size_t bytes = p[pos + 2];
            pos += 3;
            // A segment that announces 10 bytes with 4 left is cut to 4. pos therefore never
            // passes n, and n - pos cannot wrap.
            if (pos + bytes > n) bytes = n - pos;
            const uint8_t* seg = p + pos;
            pos += bytes;
            const bool page_mode = mode <= 0x06 || (mode >= 0x09 && mode <= 0x10) ||
                                   (mode >= 0x20 && mode <= 0x27) || (mode >= 0x30 && mode <= 0x33);
            if (compression == 0 && page_mode) {
                // The mode is the high byte of each code point: mode 0x04 with byte 0x16 gives
                // U+0416.
                for (size_t k = 0; k < bytes; ++k) put_utf8(uint32_t(mode) << 8 | seg[k], s.text);
            } else if (compression == 0 && mode == 0x3f) {
                s.text += utf16be_text(seg, bytes);
            } else {
                char buf[64];
                // The count shown is the one after clipping, which may be less than the segment
                // announced.
                std::snprintf(buf, sizeof buf, "[%zu bytes, compression 0x%02x, mode 0x%02x]", bytes, compression, mode);
                s.text += buf;
            }
        }
        v.push_back(std::move(s));
    }
    return v;
}

// A later dvb_text call simply opens the converters it needs again.
void close_converters() { all_converters().close(); }

}  // namespace tabrix::registry
