// Names of the SCTE 35 values, and the text forms of the UPIDs.
#include <cstdio>
#include <iterator>

#include "scte35/cue.h"

namespace tabrix::scte35 {
namespace {

// Text written into a buffer of cap bytes, always ended by a 0 when cap > 0;
// size() counts what the whole text needs, as snprintf does.
class Text {
public:
    // With cap 0 the pointer is never touched, so it may be null; the text is then only measured.
    Text(char* out, size_t cap) : out_(out), cap_(cap) {
        if (cap_) out_[0] = 0;
    }
    void put(char c) {
        // Room is needed for the character and the 0 behind it. With cap 4, three characters are
        // stored and a fourth is only counted.
        if (n_ + 1 < cap_) {
            out_[n_] = c;
            out_[n_ + 1] = 0;
        }
        // Counted even when nothing was stored, which lets a caller learn the size needed from a
        // first call.
        ++n_;
    }
    void str(const char* s) {
        while (*s) put(*s++);
    }
    // The mask lets hex_byte pass the whole byte for its low digit.
    void hex_digit(unsigned v) { put("0123456789ABCDEF"[v & 15]); }
    void hex_byte(uint8_t b) {
        hex_digit(b >> 4);
        hex_digit(b);
    }
    void number(unsigned long long v) {
        // The largest 64-bit value has 20 digits, so it fits with its ending 0.
        char b[24];
        std::snprintf(b, sizeof b, "%llu", v);
        str(b);
    }
    size_t size() const { return n_; }

private:
    char* out_;
    size_t cap_;
    size_t n_ = 0;
};

void hex(Text& t, const uint8_t* p, size_t n) {
    t.str("0x");
    for (size_t i = 0; i < n; ++i) t.hex_byte(p[i]);
}

// True for no bytes at all, so an empty field becomes empty text in ascii() and not "0x".
bool printable(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i] < 0x20 || p[i] > 0x7e) return false;
    return true;
}

// All or nothing: a single byte outside space to "~" turns the whole field into hex, so the output
// never mixes the two forms.
void ascii(Text& t, const uint8_t* p, size_t n) {
    if (!printable(p, n)) return hex(t, p, n);
    for (size_t i = 0; i < n; ++i) t.put(char(p[i]));
}

// The check character of ISO 7064 MOD 37,36 over hex digits, as ISAN and
// EIDR write it.
char check_character(const char* digits, size_t n) {
    // Expects upper-case digits, since letters are valued from 'A'. For the single digit "1": s =
    // (36 + 1) % 36 = 1, p = 2, and (37 - 2) % 36 = 35 selects 'Z'.
    constexpr const char* kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    unsigned p = 36;
    for (size_t i = 0; i < n; ++i) {
        const char c = digits[i];
        const unsigned v = c <= '9' ? unsigned(c - '0') : unsigned(c - 'A' + 10);
        unsigned s = (p + v) % 36;
        // The standard replaces a remainder of 0 by 36. That keeps s in 1..36, and so p never
        // becomes 0.
        if (s == 0) s = 36;
        p = (s * 2) % 37;
    }
    // The outer remainder matters for p = 1, where 37 - 1 = 36 would lie one past the alphabet's
    // last character and has to become '0'.
    return kAlphabet[(37 - p) % 36];
}

// Hex digits of bytes in groups of four separated by "-"; after the digit
// counts listed in checks, the check character over all digits so far.
void groups_with_checks(Text& t, const uint8_t* p, size_t n, const size_t* checks, size_t check_count) {
    char digits[48];
    size_t d = 0, next_check = 0;
    // The second condition keeps the digits inside the buffer, which holds 24 bytes' worth; the
    // callers below pass at most 12.
    for (size_t i = 0; i < n && d + 2 <= sizeof digits; ++i) {
        digits[d++] = "0123456789ABCDEF"[p[i] >> 4];
        digits[d++] = "0123456789ABCDEF"[p[i] & 15];
    }
    for (size_t i = 0; i < d; ++i) {
        if (i && i % 4 == 0) t.put('-');
        t.put(digits[i]);
        // Only the next entry is compared, so checks must be in rising order. The check character
        // goes to the text but not into digits, so a later one does not cover an earlier one. For
        // a V-ISAN this gives four groups, a check, two groups and a second check.
        if (next_check < check_count && i + 1 == checks[next_check]) {
            t.put('-');
            t.put(check_character(digits, i + 1));
            ++next_check;
        }
    }
}

// Declared ahead because mid_text and upid_text call each other.
void upid_text(Text& t, const tabrix_scte35_upid_t& u);

// Joins the nested UPIDs as "type: text" with "; " between them. A MID nested in a parsed MID has
// no array, so upid_text prints it as hex and the recursion ends there.
void mid_text(Text& t, const tabrix_scte35_upid_t& u) {
    for (unsigned i = 0; i < u.i_count; ++i) {
        if (i) t.str("; ");
        const char* name = tabrix_scte35_upid_type_name(u.p_upids[i].i_segmentation_upid_type);
        // Types past the name table have no name, and str() cannot take a null pointer.
        t.str(name ? name : "reserved");
        t.str(": ");
        upid_text(t, u.p_upids[i]);
    }
}

void upid_text(Text& t, const tabrix_scte35_upid_t& u) {
    const uint8_t* p = u.p_bytes;
    // Without bytes the length counts as 0, so the cases below never read through a null pointer.
    const size_t n = p ? u.i_segmentation_upid_length : 0;
    auto fixed = [&](size_t length) { return n == length; };
    switch (u.i_segmentation_upid_type) {
    case TABRIX_SCTE35_UPID_NOT_USED:
        if (n) hex(t, p, n);
        return;
    case TABRIX_SCTE35_UPID_ISCI:
    case TABRIX_SCTE35_UPID_AD_ID:
    case TABRIX_SCTE35_UPID_TID:
        // These types have a fixed length: 8 characters for ISCI, 12 for the other two. Any other
        // length is not a proper identifier and is shown as hex.
        if (!fixed(u.i_segmentation_upid_type == TABRIX_SCTE35_UPID_ISCI ? 8 : 12)) return hex(t, p, n);
        return ascii(t, p, n);
    case TABRIX_SCTE35_UPID_ADI:
    case TABRIX_SCTE35_UPID_ADS:
    case TABRIX_SCTE35_UPID_URI:
    case TABRIX_SCTE35_UPID_SCR:
        return ascii(t, p, n);
    case TABRIX_SCTE35_UPID_ISAN: {
        if (!fixed(8)) return hex(t, p, n);
        // The 8 bytes make 16 hex digits, with one check character after the last.
        const size_t checks[] = {16};
        return groups_with_checks(t, p, n, checks, 1);
    }
    case TABRIX_SCTE35_UPID_V_ISAN: {
        if (!fixed(12)) return hex(t, p, n);
        const size_t checks[] = {16, 24};
        return groups_with_checks(t, p, n, checks, 2);
    }
    case TABRIX_SCTE35_UPID_EIDR: {
        // The DOI prefix 10.<sub-prefix> from the first two bytes, the
        // 80-bit suffix in groups and its check character.
        if (!fixed(12)) return hex(t, p, n);
        t.str("10.");
        // The two bytes are one big-endian number printed in decimal: 0x14 0x78 is 5240 and gives
        // "10.5240/".
        t.number(unsigned(p[0]) << 8 | p[1]);
        t.put('/');
        // Counted in digits of the suffix, 10 bytes being 20 digits. The prefix is not passed on,
        // so it has no part in the check character.
        const size_t checks[] = {20};
        return groups_with_checks(t, p + 2, 10, checks, 1);
    }
    case TABRIX_SCTE35_UPID_ATSC: {
        // TSID (16), reserved (2), end_of_day (5), unique_for (9), content_id.
        if (n < 4) return hex(t, p, n);
        t.str("TSID 0x");
        t.hex_byte(p[0]);
        t.hex_byte(p[1]);
        t.str(", end_of_day ");
        // The third byte holds two reserved bits, the five of end_of_day and the top bit of
        // unique_for. With 0x2f 0x04, end_of_day is 0x17 = 23 and unique_for is 0x100 + 4 = 260.
        t.number((p[2] >> 1) & 0x1f);
        t.str(", unique_for ");
        t.number(unsigned(p[2] & 1) << 8 | p[3]);
        t.str(", content_id ");
        return n > 4 ? ascii(t, p + 4, n - 4) : t.str("(none)");
    }
    case TABRIX_SCTE35_UPID_MPU: {
        // format_identifier (32), private data.
        if (n < 4) return hex(t, p, n);
        t.str("format_identifier ");
        // The identifier is usually four letters; the quotes tell those apart from the hex form
        // used otherwise.
        if (printable(p, 4)) {
            t.put('"');
            ascii(t, p, 4);
            t.put('"');
        } else {
            hex(t, p, 4);
        }
        t.str(", private_data ");
        return n > 4 ? hex(t, p + 4, n - 4) : t.str("(none)");
    }
    case TABRIX_SCTE35_UPID_MID:
        // An array is missing when the MID was nested in another or was never parsed; its bytes
        // are shown instead.
        if (!u.p_upids) return hex(t, p, n);
        return mid_text(t, u);
    case TABRIX_SCTE35_UPID_UUID:
        if (!fixed(16)) return hex(t, p, n);
        for (size_t i = 0; i < 16; ++i) {
            // Dashes before bytes 4, 6, 8 and 10 give the usual 8-4-4-4-12 form, in lower case
            // unlike the other hex here.
            if (i == 4 || i == 6 || i == 8 || i == 10) t.put('-');
            t.put("0123456789abcdef"[p[i] >> 4]);
            t.put("0123456789abcdef"[p[i] & 15]);
        }
        return;
    default:  // user defined, UMID, TI, reserved types
        return hex(t, p, n);
    }
}

// Indexed by segmentation_upid_type, so the order is fixed: 18 names for 0x00 to 0x11. A new type
// goes at the end, or every later name shifts.
const char* const kUpidNames[] = {"not used", "user defined", "ISCI", "Ad-ID", "UMID", "ISAN", "V-ISAN", "TID", "TI",
                                  "ADI",      "EIDR",         "ATSC", "MPU",   "MID",  "ADS",  "URI",    "UUID", "SCR"};

struct Named {
    uint8_t value;
    const char* name;
};

// The type values have gaps, so each entry carries its own value and the lookup searches instead
// of indexing.
constexpr Named kSegmentationTypes[] = {
    {0x00, "Not Indicated"},
    {0x01, "Content Identification"},
    {0x02, "Call Ad Server"},
    {0x10, "Program Start"},
    {0x11, "Program End"},
    {0x12, "Program Early Termination"},
    {0x13, "Program Breakaway"},
    {0x14, "Program Resumption"},
    {0x15, "Program Runover Planned"},
    {0x16, "Program Runover Unplanned"},
    {0x17, "Program Overlap Start"},
    {0x18, "Program Blackout Override"},
    {0x19, "Program Join"},
    {0x20, "Chapter Start"},
    {0x21, "Chapter End"},
    {0x22, "Break Start"},
    {0x23, "Break End"},
    {0x24, "Opening Credit Start"},
    {0x25, "Opening Credit End"},
    {0x26, "Closing Credit Start"},
    {0x27, "Closing Credit End"},
    {0x30, "Provider Advertisement Start"},
    {0x31, "Provider Advertisement End"},
    {0x32, "Distributor Advertisement Start"},
    {0x33, "Distributor Advertisement End"},
    {0x34, "Provider Placement Opportunity Start"},
    {0x35, "Provider Placement Opportunity End"},
    {0x36, "Distributor Placement Opportunity Start"},
    {0x37, "Distributor Placement Opportunity End"},
    {0x38, "Provider Overlay Placement Opportunity Start"},
    {0x39, "Provider Overlay Placement Opportunity End"},
    {0x3a, "Distributor Overlay Placement Opportunity Start"},
    {0x3b, "Distributor Overlay Placement Opportunity End"},
    {0x3c, "Provider Promo Start"},
    {0x3d, "Provider Promo End"},
    {0x3e, "Distributor Promo Start"},
    {0x3f, "Distributor Promo End"},
    {0x40, "Unscheduled Event Start"},
    {0x41, "Unscheduled Event End"},
    {0x42, "Alternate Content Opportunity Start"},
    {0x43, "Alternate Content Opportunity End"},
    {0x44, "Provider Ad Block Start"},
    {0x45, "Provider Ad Block End"},
    {0x46, "Distributor Ad Block Start"},
    {0x47, "Distributor Ad Block End"},
    {0x50, "Network Start"},
    {0x51, "Network End"},
};

}  // namespace
}  // namespace tabrix::scte35

using namespace tabrix::scte35;

// Returns the length of the whole text without the ending 0, even if less was stored; a result of
// i_size or more means it was cut. Calling with a null psz_out measures the text, and the buffer
// then needs one byte more. A null p_upid gives empty text.
extern "C" size_t tabrix_scte35_upid_text(const tabrix_scte35_upid_t* p_upid, char* psz_out, size_t i_size) {
    Text t(psz_out, psz_out ? i_size : 0);
    if (p_upid) upid_text(t, *p_upid);
    return t.size();
}

extern "C" const char* tabrix_scte35_command_name(uint8_t i_splice_command_type) {
    switch (i_splice_command_type) {
    case TABRIX_SCTE35_SPLICE_NULL: return "splice_null";
    case TABRIX_SCTE35_SPLICE_SCHEDULE: return "splice_schedule";
    case TABRIX_SCTE35_SPLICE_INSERT: return "splice_insert";
    case TABRIX_SCTE35_TIME_SIGNAL: return "time_signal";
    case TABRIX_SCTE35_BANDWIDTH_RESERVATION: return "bandwidth_reservation";
    case TABRIX_SCTE35_PRIVATE_COMMAND: return "private_command";
    default: return nullptr;
    }
}

// Looks at the tag alone. Whether the descriptor carries the CUEI identifier is for the caller to
// check, as parse_descriptor does before it uses the name.
extern "C" const char* tabrix_scte35_descriptor_name(uint8_t i_splice_descriptor_tag) {
    switch (i_splice_descriptor_tag) {
    case TABRIX_SCTE35_AVAIL_DESCRIPTOR: return "avail_descriptor";
    case TABRIX_SCTE35_DTMF_DESCRIPTOR: return "DTMF_descriptor";
    case TABRIX_SCTE35_SEGMENTATION_DESCRIPTOR: return "segmentation_descriptor";
    case TABRIX_SCTE35_TIME_DESCRIPTOR: return "time_descriptor";
    case TABRIX_SCTE35_AUDIO_DESCRIPTOR: return "audio_descriptor";
    default: return nullptr;
    }
}

extern "C" const char* tabrix_scte35_upid_type_name(uint8_t i_segmentation_upid_type) {
    // The bound comes from the table itself, so it follows when a name is added.
    return i_segmentation_upid_type < std::size(kUpidNames) ? kUpidNames[i_segmentation_upid_type] : nullptr;
}

extern "C" const char* tabrix_scte35_segmentation_type_name(uint8_t i_segmentation_type_id) {
    for (const Named& n : kSegmentationTypes)
        if (n.value == i_segmentation_type_id) return n.name;
    return nullptr;
}

// Decides whether parse_segmentation looks for the two sub-segment bytes. The types listed are the
// start types of placement opportunities, overlay placement opportunities and ad blocks; their end
// types, one higher, do not qualify.
extern "C" bool tabrix_scte35_has_sub_segments(uint8_t i_segmentation_type_id) {
    switch (i_segmentation_type_id) {
    case 0x34: case 0x36: case 0x38: case 0x3a: case 0x44: case 0x46: return true;
    default: return false;
    }
}
