// What a table family file needs: the node builders, the dumper it reports
// to, the descriptor loops and the value converters.
#pragma once

#include "../dumper.h"
#include "../registry.h"
#include "registry/describe.h"

namespace tdump {

inline Slot& slot_of(void* cb_data) { return *static_cast<Slot*>(cb_data); }

}  // namespace tdump
