/*
 * Makes SCTE-35 sections for tests and gathers the decoded ones. Sections come from hex text
 * through cue, from the library's generator through generated, or from capture files through
 * capture_cues, which loads them once. CueRig takes the receiving side: its demux calls on_new for
 * a new table, which attaches on_cue, which stores each decoded cue.
 */
#include "support/scte35.h"

#include <algorithm>
#include <cstdio>

#include "util/crc32.h"

namespace tabrix::test {

// Skips anything that is not a hex digit, so the text may be spaced freely. A last digit without a
// partner is dropped.
Bytes hex_bytes(const std::string& hex) {
    Bytes b;
    int half = -1;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else continue;
        if (half < 0) {
            half = v;
        } else {
            b.push_back(uint8_t(half << 4 | v));
            half = -1;
        }
    }
    return b;
}

std::string to_hex(const Bytes& b) {
    std::string s;
    char x[3];
    for (uint8_t v : b) {
        std::snprintf(x, sizeof x, "%02x", v);
        s += x;
    }
    return s;
}

Bytes cue(const std::string& body_hex) {
    const Bytes body = hex_bytes(body_hex);
    // The length counts what follows the third byte, including the four CRC bytes: a 20-byte body
    // gives 24 and a section of 27 bytes. It has to fit in 12 bits, or it would run into the flags
    // of s[1].
    const size_t length = body.size() + 4;
    Bytes s(3 + body.size());
    s[0] = 0xfc;
    s[1] = uint8_t(0x30 | (length >> 8));
    s[2] = uint8_t(length);
    std::copy(body.begin(), body.end(), s.begin() + 3);
    const uint32_t crc = crc32::bytewise(s.data(), s.size());
    for (int k = 3; k >= 0; --k) s.push_back(uint8_t(crc >> (8 * k)));
    return s;
}

Bytes generated(tabrix_t* h, const tabrix_scte35_t& x) {
    Bytes out(TABRIX_SCTE35_SECTION_MAX);
    out.resize(tabrix_scte35_generate(h, &x, out.data(), out.size()));
    return out;
}

const std::vector<CaptureCue>& capture_cues() {
    static const std::vector<CaptureCue> cues = [] {
        std::vector<CaptureCue> v;
        for (const char* name : {"scte35-commands", "scte35-splice-insert"})
            for (Bytes& s : split_sections(read_file(stream_path(std::string(name) + ".sections.bin"))))
                v.push_back({name, std::move(s)});
        // One packet: the section starts after the pointer_field.
        const Bytes ts = read_file(stream_path("scte35-unspecified-length.ts"));
        // The payload follows a 4-byte packet header; ts[4] tells how many bytes to skip after
        // itself, so 0 puts the section at byte 5.
        const uint8_t* p = ts.data() + 5 + ts[4];
        v.push_back({"scte35-unspecified-length", Bytes(p, p + 3 + ((p[1] & 0x0f) << 8 | p[2]))});
        return v;
    }();
    return cues;
}

CueRig::CueRig(int level) : h(level) { tabrix_AttachDemux(h, &on_new, this); }
CueRig::~CueRig() { tabrix_DetachDemux(h); }

void CueRig::on_new(tabrix_t* h, uint8_t table_id, uint16_t extension, void* self) {
    if (table_id == 0xfc) tabrix_scte35_attach(h, table_id, extension, &on_cue, self);
}
void CueRig::on_cue(void* self, tabrix_scte35_t* x) { static_cast<CueRig*>(self)->cues.emplace_back(x); }

}  // namespace tabrix::test
