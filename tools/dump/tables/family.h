// What a table family file needs: the node builders, the dumper it reports
// to, the descriptor loops and the value converters.
#pragma once

#include "../dumper.h"
#include "../names.h"
#include "../node.h"
#include "../registry.h"
#include "../textconv.h"
#include "../timefmt.h"

namespace tdump {

inline Slot& slot_of(void* cb_data) { return *static_cast<Slot*>(cb_data); }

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

}  // namespace tdump
