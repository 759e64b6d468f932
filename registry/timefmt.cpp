// Broadcast times as ISO 8601 UTC.
#include "registry/timefmt.h"

#include <cstdio>

namespace tabrix::registry {

namespace {

// Two BCD digits, or -1 when one of them is not decimal.
int bcd2(uint32_t v) {
    // Only the low eight bits count: 0x59 gives 59, 0x5a gives -1.
    const int hi = int(v >> 4) & 15, lo = int(v) & 15;
    return hi > 9 || lo > 9 ? -1 : hi * 10 + lo;
}

// Days since 1970-01-01 to year, month, day (proleptic Gregorian).
void civil(int64_t days, int64_t& y, int& m, int& d) {
    // Moves day 0 to 1 March of year 0, so that a leap day comes last in the counted year. For day
    // 0 the steps below give era 4, yoe 369, doy 306 and mp 10, which is 1970-01-01.
    days += 719468;
    // Division truncates toward zero, so negative days are shifted first to round down to the
    // right 400-year era of 146097 days.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0; five months in a row from there have 153 days.
    const int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the year counted from March, so they belong to the next calendar
    // year.
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

}  // namespace

std::string iso_utc(int64_t t) {
    int64_t days = t / 86400, rem = t % 86400;
    // The remainder takes the sign of t. For t = -1 it becomes 86399 on day -1, giving
    // 1969-12-31T23:59:59Z.
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    int64_t y;
    int m, d;
    civil(days, y, m, d);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(y), m, d, int(rem / 3600),
                  int(rem / 60 % 60), int(rem % 60));
    return buf;
}

bool dvb_seconds(uint64_t t, int64_t& unix_seconds) {
    // Forty one bits mean that no time is given. On any false return unix_seconds is left
    // unwritten.
    if ((t & 0xffffffffffull) == 0xffffffffffull) return false;
    int64_t mjd = int64_t((t >> 24) & 0xffff);
    // The day field has 16 bits and 40587 is 1970-01-01. Smaller values are read as one wrap
    // later, so 0 stands for day 65536, 2038-04-23.
    if (mjd < 40587) mjd += 65536;
    const int h = bcd2(uint32_t(t >> 16) & 0xff), mi = bcd2(uint32_t(t >> 8) & 0xff), s = bcd2(uint32_t(t) & 0xff);
    if (h < 0 || mi < 0 || s < 0) return false;
    unix_seconds = (mjd - 40587) * 86400 + h * 3600 + mi * 60 + s;
    return true;
}

// Returns an empty string where dvb_seconds fails.
std::string dvb_utc(uint64_t t) {
    int64_t s;
    return dvb_seconds(t, s) ? iso_utc(s) : std::string();
}

// A bad digit gives -1, which no valid value can produce; 0x013000 gives 5400.
int64_t bcd_seconds(uint32_t v) {
    const int h = bcd2(v >> 16 & 0xff), m = bcd2(v >> 8 & 0xff), s = bcd2(v & 0xff);
    return h < 0 || m < 0 || s < 0 ? -1 : h * 3600 + m * 60 + s;
}

int bcd_minutes(uint32_t v) {
    const int h = bcd2(v >> 8 & 0xff), m = bcd2(v & 0xff);
    return h < 0 || m < 0 ? -1 : h * 60 + m;
}

std::string iso_local(int64_t t, int offset_minutes) {
    // The offset is added before formatting so that the digits show local time: t = 0 with offset
    // 90 gives 1970-01-01T01:30:00+01:30.
    std::string s = iso_utc(t + int64_t(offset_minutes) * 60);
    s.pop_back();  // the Z
    // The sign is printed separately, so division and remainder work on the magnitude: -90 gives
    // -01:30.
    const int a = offset_minutes < 0 ? -offset_minutes : offset_minutes;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", offset_minutes < 0 ? '-' : '+', a / 60, a % 60);
    return s + buf;
}

std::string bcd_hms(uint32_t v) {
    const int h = bcd2(v >> 16 & 0xff), m = bcd2(v >> 8 & 0xff), s = bcd2(v & 0xff);
    if (h < 0 || m < 0 || s < 0) return {};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    return buf;
}

std::string bcd_hm(uint32_t v) {
    const int h = bcd2(v >> 8 & 0xff), m = bcd2(v & 0xff);
    if (h < 0 || m < 0) return {};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
    return buf;
}

// 315964800 is the GPS epoch, 1980-01-06T00:00:00Z, in Unix seconds.
std::string gps_date(uint64_t gps) { return iso_utc(315964800 + int64_t(gps)); }

// Hours are not wrapped into days: 90061 gives 25:01:01.
std::string seconds_hms(uint64_t s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(s / 3600),
                  static_cast<unsigned long long>(s / 60 % 60), static_cast<unsigned long long>(s % 60));
    return buf;
}

}  // namespace tabrix::registry

namespace tabrix::registry {

namespace {

// Digits of s from pos, n of them, as a number; -1 when one is not a digit.
int digits(std::string_view s, size_t pos, size_t n) {
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        // Running past the end counts as a bad digit, so a short string gives -1.
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// Days from 1970-01-01 to a date (proleptic Gregorian).
int64_t days_from_civil(int64_t y, int m, int d) {
    // The inverse of civil, with the same year starting in March: January and February are moved
    // to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Needs v from 0 to 99, one digit per nibble: 59 gives 0x59.
uint32_t bcd_of(int v) { return uint32_t((v / 10) << 4 | (v % 10)); }

}  // namespace

bool parse_bcd_hms(std::string_view s, uint32_t& bcd) {
    if (s.size() != 8 || s[2] != ':' || s[5] != ':') return false;
    const int h = digits(s, 0, 2), m = digits(s, 3, 2), sec = digits(s, 6, 2);
    // Hours up to 99 pass here; parse_dvb_utc sets its own limit for a time of day. bcd is written
    // only on success.
    if (h < 0 || m < 0 || m > 59 || sec < 0 || sec > 59) return false;
    bcd = bcd_of(h) << 16 | bcd_of(m) << 8 | bcd_of(sec);
    return true;
}

bool parse_dvb_utc(std::string_view s, uint64_t& t) {
    if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[19] != 'Z') return false;
    const int y = digits(s, 0, 4), mo = digits(s, 5, 2), d = digits(s, 8, 2);
    uint32_t hms = 0;
    // The month is checked before the day arithmetic uses it. BCD values sort like the numbers
    // they show, so the hour can be compared with 0x23 directly.
    if (y < 0 || mo < 1 || mo > 12 || d < 1 || !parse_bcd_hms(s.substr(11, 8), hms) || (hms >> 16) > 0x23)
        return false;
    const int64_t days = days_from_civil(y, mo, d);
    // The day must exist (no 31 February): it comes back as the same date.
    if (iso_utc(days * 86400).compare(0, 10, s.substr(0, 10)) != 0) return false;
    int64_t mjd = days + 40587;
    // Accepts the 65536 days from 1970-01-01 on, the same window dvb_seconds reads, so each
    // accepted date survives the round trip.
    if (mjd < 40587 || mjd >= 65536 + 40587) return false;
    if (mjd >= 65536) mjd -= 65536;
    // 1993-10-13T12:45:00Z is day 49273, 0xc079, and gives 0xc079124500. The time part is at most
    // 0x235959, so the result is never the all-ones value.
    t = uint64_t(mjd) << 24 | hms;
    return true;
}

}  // namespace tabrix::registry
