/*
 * Gathers SCTE 35 cues from section dumps, a transport stream and base64 texts, bringing them all
 * to raw section bytes. A second pass has tabrix decode each cue and write it back as base64, so
 * the two lists run in parallel by index. The set is built on the first call and shared by later
 * ones. The GStreamer functions come through a separate accessor, which gives null in a build
 * without them.
 */
#include "compare/scte35_cues.h"

#include <tabrix/scte35.h>

#include "compare/compare.h"

namespace bench {

#ifdef TABRIX_BENCH_GST
const Scte35Gst* gst_scte35();
#endif

const Scte35Cues& scte35_cues() {
    static const Scte35Cues cues = [] {
        Scte35Cues c;
        for (const char* item : {"scte35-commands", "scte35-splice-insert"}) {
            const std::vector<uint8_t> bin = read_file(std::string(item) + ".sections.bin");
            for (size_t at = 0; at + 3 <= bin.size();) {
                const size_t size = 3 + ((bin[at + 1] & 0x0f) << 8 | bin[at + 2]);
                c.bytes.emplace_back(bin.begin() + long(at), bin.begin() + long(at + size));
                at += size;
            }
        }
        const std::vector<uint8_t> ts = read_file("scte35-unspecified-length.ts");
        if (ts.size() >= 188) {
            // Skips the 4-byte packet header, the pointer_field in ts[4] and the bytes it counts:
            // a pointer of 0 puts the section at offset 5.
            const uint8_t* p = ts.data() + 5 + ts[4];
            c.bytes.emplace_back(p, p + 3 + ((p[1] & 0x0f) << 8 | p[2]));
        }
        for (const char* text :
             {"/DA0AAAAAAAA///wBQb+cr0AUAAeAhxDVUVJSAAAjn/PAAGlmbAICAAAAAAsoKGKNAIAmsnRfg==",
              "/DAvAAAAAAAA///wFAVIAACPf+/+c2nALv4AUsz1AAAAAAAKAAhDVUVJAAABNWLbowo=",
              "/DBIAAAAAAAA///wBQb+ek2ItgAyAhdDVUVJSAAAGH+fCAgAAAAALMvDRBEAAAIXQ1VFSUgAABl/nwgIAAAAACyk26AQAACZcuND",
              "/DBhAAAAAAAA///wBQb+qM1E7QBLAhdDVUVJSAAArX+fCAgAAAAALLLXnTUCAAIXQ1VFSUgAACZ/nwgIAAAAACyy150RAAACF0NVRUlIAAAnf58ICAAAAAAsstezEAAAihiGnw=="}) {
            std::vector<uint8_t> b(TABRIX_SCTE35_SECTION_MAX);
            b.resize(tabrix_scte35_cue_bytes(text, b.data(), b.size()));
            c.bytes.push_back(std::move(b));
        }
        for (const std::vector<uint8_t>& b : c.bytes) {
            tabrix_scte35_t* x = tabrix_scte35_decode(nullptr, b.data(), b.size());
            // Starts out empty, so a cue that does not decode still adds an entry and the lists
            // stay in step.
            char text[TABRIX_SCTE35_BASE64_MAX] = "";
            if (x) tabrix_scte35_generate_base64(nullptr, x, text, sizeof text);
            tabrix_scte35_delete(x);
            c.base64.emplace_back(text);
        }
        return c;
    }();
    return cues;
}

const Scte35Gst* scte35_gst() {
#ifdef TABRIX_BENCH_GST
    return gst_scte35();
#else
    return nullptr;
#endif
}

}  // namespace bench
