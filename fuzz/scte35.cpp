// SCTE 35 cues from arbitrary bytes and arbitrary cue text. The first byte
// chooses: even, the rest is a splice_info_section (its table_id and CRC_32
// made right, its section_length cut to the bytes there); odd, the rest is
// cue text (base64 or hex). Whatever decodes is generated again, and those
// bytes must decode into a record that generates them once more.
#include <string>
#include <vector>

#include "fuzz.h"

namespace {

using tabrix::fuzz::fail;

void regenerate(tabrix_t* h, const tabrix_scte35_t& x) {
    uint8_t first[TABRIX_SCTE35_SECTION_MAX];
    const size_t n = tabrix_scte35_generate(h, &x, first, sizeof first);
    if (!n) return;  // a record made from a valid cue may still be too long to write (a MID past 255 bytes)
    tabrix_scte35_t* y = tabrix_scte35_decode(h, first, n);
    if (!y) fail();
    uint8_t second[TABRIX_SCTE35_SECTION_MAX];
    const size_t m = tabrix_scte35_generate(h, y, second, sizeof second);
    if (m != n || std::memcmp(first, second, n) != 0) fail();
    if (y->i_descriptor_count != x.i_descriptor_count ||
        y->splice_command.i_splice_command_type != x.splice_command.i_splice_command_type)
        fail();
    char text[TABRIX_SCTE35_BASE64_MAX];
    if (!tabrix_scte35_generate_base64(h, y, text, sizeof text)) fail();
    tabrix_scte35_t* z = tabrix_scte35_decode_cue(h, text);
    if (!z) fail();
    tabrix_scte35_delete(z);
    tabrix_scte35_delete(y);
}

// The text form of every UPID of the record, into a small buffer and a large one.
void texts(const tabrix_scte35_t& x) {
    for (unsigned i = 0; i < x.i_descriptor_count; ++i) {
        const tabrix_scte35_descriptor_t& d = x.p_descriptors[i];
        if (!d.b_decoded || d.i_splice_descriptor_tag != TABRIX_SCTE35_SEGMENTATION_DESCRIPTOR) continue;
        char small[7], large[2048];
        const size_t want = tabrix_scte35_upid_text(&d.u.segmentation.segmentation_upid, small, sizeof small);
        if (tabrix_scte35_upid_text(&d.u.segmentation.segmentation_upid, large, sizeof large) != want) fail();
        if (want < sizeof large && std::strlen(large) != want) fail();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    tabrix_t* h = tabrix_new(&tabrix::fuzz::check_message, TABRIX_MSG_DEBUG);
    tabrix_scte35_t* x = nullptr;
    if (data[0] % 2 == 0) {
        // An exact copy, so that any read past the bytes shows.
        std::vector<uint8_t> s(data + 1, data + size);
        if (s.size() >= 7) {
            s[0] = 0xfc;
            size_t length = size_t(s[1] & 0x0f) << 8 | s[2];
            if (length + 3 > s.size()) length = s.size() - 3;
            if (length >= 4) {
                s[1] = uint8_t((s[1] & 0xf0) | (length >> 8));
                s[2] = uint8_t(length);
                uint32_t crc = 0xffffffff;
                for (size_t i = 0; i < length + 3 - 4; ++i) {
                    crc ^= uint32_t(s[i]) << 24;
                    for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
                }
                for (int k = 0; k < 4; ++k) s[length + 3 - 4 + k] = uint8_t(crc >> (24 - 8 * k));
            }
        }
        x = tabrix_scte35_decode(h, s.data(), s.size());
    } else {
        const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        x = tabrix_scte35_decode_cue(h, text.c_str());
    }
    if (x) {
        texts(*x);
        regenerate(h, *x);
        tabrix_scte35_delete(x);
    }
    tabrix_delete(h);
    return 0;
}
