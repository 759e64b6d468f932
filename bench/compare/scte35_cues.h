// The cues of the SCTE 35 benchmark, and GStreamer's SCTE 35 parser beside
// tabrix on them (when this build found it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Every splice_info_section of the SCTE 35 captures and the example cues of
// the standard, as bytes and as base64.
struct Scte35Cues {
    std::vector<std::vector<uint8_t>> bytes;
    std::vector<std::string> base64;
};
const Scte35Cues& scte35_cues();

// GStreamer's parser: gst_mpegts_section_new and gst_mpegts_section_get_scte_sit
// on the bytes of a cue, or on its base64 text after g_base64_decode; true
// when it gave a SIT. Null when GStreamer's mpegts library is not built in.
struct Scte35Gst {
    bool (*bytes)(const uint8_t* p, size_t n);
    bool (*base64)(const char* text);
    // The fields GStreamer has, against tabrix's decoding of the same cue:
    // empty when they agree (or GStreamer refuses the cue: refused is set),
    // else what differs.
    std::string (*agree)(const uint8_t* p, size_t n, bool* refused);
};
const Scte35Gst* scte35_gst();

}  // namespace bench
