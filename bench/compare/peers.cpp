// The peers this build found (see bench/CMakeLists.txt).
#include "compare/compare.h"

namespace bench {

#ifdef TABRIX_BENCH_GST
Peer gst_peer();
#endif
#ifdef TABRIX_BENCH_DVBV5
Peer dvbv5_peer();
#endif

std::vector<Peer> peers() {
    std::vector<Peer> p;
#ifdef TABRIX_BENCH_GST
    p.push_back(gst_peer());
#endif
#ifdef TABRIX_BENCH_DVBV5
    p.push_back(dvbv5_peer());
#endif
    return p;
}

}  // namespace bench
