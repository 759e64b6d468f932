// Broadcast times as ISO 8601 UTC.
//
// DVB times are 40 bits: a 16-bit Modified Julian Date and six BCD digits
// hh mm ss. The 16-bit MJD wraps on 2038-04-23; a date that would fall
// before 1970 (MJD below 40587) is read as one after the wrap (MJD + 65536).
// ATSC times count GPS seconds from 1980-01-06 00:00:00.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tabrix::registry {

// "YYYY-MM-DDThh:mm:ssZ"; empty when all 40 bits are ones (undefined) or a
// BCD digit is not a decimal digit.
std::string dvb_utc(uint64_t mjd_bcd);
// The same as seconds since 1970; false when dvb_utc would be empty.
bool dvb_seconds(uint64_t mjd_bcd, int64_t& unix_seconds);
// Six BCD digits hh mm ss as seconds, four hh mm as minutes; -1 when a
// digit is not decimal.
int64_t bcd_seconds(uint32_t bcd);
int bcd_minutes(uint32_t bcd);
// Seconds since 1970 as ISO 8601 local time at an offset from UTC
// ("YYYY-MM-DDThh:mm:ss+01:00").
std::string iso_local(int64_t unix_seconds, int offset_minutes);
// "hh:mm:ss" of six BCD digits; empty when a digit is not decimal.
std::string bcd_hms(uint32_t bcd);
// "hh:mm" of four BCD digits (time offsets); empty when not decimal.
std::string bcd_hm(uint32_t bcd);
// Seconds since 1970 as ISO 8601 UTC.
std::string iso_utc(int64_t unix_seconds);
// The inverses that the compiler reads: "YYYY-MM-DDThh:mm:ssZ" as the 40
// bits of a DVB time (false when not of that form or outside the dates the
// 16-bit MJD holds, 1970 to 2149), "hh:mm:ss" as six BCD digits (hours
// 0 to 99).
bool parse_dvb_utc(std::string_view iso, uint64_t& mjd_bcd);
bool parse_bcd_hms(std::string_view hms, uint32_t& bcd);
// GPS seconds as a calendar date, without leap-second correction.
std::string gps_date(uint64_t gps_seconds);
// Seconds as "hh:mm:ss" (hours may exceed 24).
std::string seconds_hms(uint64_t seconds);

}  // namespace tabrix::registry
