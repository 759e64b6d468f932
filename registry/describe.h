// What the descriptions of descriptors and tables share: the field tree,
// the meanings of coded values, text and time conversion, and small helpers
// for the fields the wire carries.
#pragma once

#include <cstdio>
#include <iterator>
#include <string>

#include "registry/names.h"
#include "registry/node.h"
#include "registry/textconv.h"
#include "registry/timefmt.h"

namespace tabrix::registry {

// Number of entries to show: the count field, within the array's capacity.
template <class A>
size_t entries(unsigned count, const A& array) {
    return count < std::size(array) ? count : std::size(array);
}

// Eight (or fewer) BCD digits as a number; nibbles above 9 count as 9s.
inline uint64_t bcd_value(uint64_t v, int digits) {
    uint64_t r = 0;
    for (int i = digits - 1; i >= 0; --i) {
        unsigned d = unsigned(v >> (4 * i)) & 15;
        r = r * 10 + (d > 9 ? 9 : d);
    }
    return r;
}

// A decimal number with `decimals` digits after the point.
inline std::string fixed_point(uint64_t v, int decimals) {
    uint64_t div = 1;
    for (int i = 0; i < decimals; ++i) div *= 10;
    char buf[48];
    if (decimals == 0)
        std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v));
    else
        std::snprintf(buf, sizeof buf, "%llu.%0*llu", static_cast<unsigned long long>(v / div), decimals,
                      static_cast<unsigned long long>(v % div));
    return buf;
}

// A four-character code as text when printable.
inline std::string fourcc(uint32_t v) {
    std::string s;
    for (int i = 3; i >= 0; --i) {
        const char c = char((v >> (8 * i)) & 0xff);
        if (c < 0x20 || c > 0x7e) return {};
        s += c;
    }
    return s;
}

// A DVB time field: ISO 8601, or null when undefined.
inline void dvb_time_field(Obj& o, const char* key, uint64_t mjd_bcd) {
    std::string t = dvb_utc(mjd_bcd);
    if (t.empty()) {
        o.null(key);
        char buf[24];
        std::snprintf(buf, sizeof buf, "0x%010llx", static_cast<unsigned long long>(mjd_bcd & 0xffffffffffull));
        o.note((mjd_bcd & 0xffffffffffull) == 0xffffffffffull ? "undefined" : std::string("invalid ") + buf);
    } else {
        o.plain(key, std::move(t));
    }
}

// A BCD hh:mm:ss field, or null when not decimal.
inline void bcd_duration_field(Obj& o, const char* key, uint32_t bcd) {
    std::string t = bcd_hms(bcd);
    if (t.empty())
        o.null(key);
    else
        o.plain(key, std::move(t));
}

}  // namespace tabrix::registry
