/*
 * Extracts the raw descriptors of ATSC sections without decoding the tables. atsc_walk_section
 * checks length, form and CRC, then gives the payload to the Walk method for its table_id. That
 * method steps over the fixed fields and passes the descriptor loops to loop, which appends to the
 * caller's vector. The remaining functions apply this to a list of sections or a named capture.
 */
#include "support/atsc_descriptor_walk.h"

#include "support/descriptor_walk.h"
#include "util/crc32.h"
#include "util/reader.h"

namespace tabrix::test {

const char* atsc_loop_name(AtscLoop loop) {
    switch (loop) {
        case AtscLoop::mgt_table: return "MGT table entry";
        case AtscLoop::mgt: return "MGT";
        case AtscLoop::vct_channel: return "VCT channel";
        case AtscLoop::vct_additional: return "VCT additional";
        case AtscLoop::eit_event: return "ATSC EIT event";
        case AtscLoop::stt: return "STT";
    }
    return "?";
}

namespace {

class Walk {
public:
    Walk(uint8_t table_id, size_t index, std::vector<AtscWalkedDescriptor>& out)
        : table_id_(table_id), index_(index), out_(out) {}

    void loop(Reader r, AtscLoop where) {
        for_each_raw_descriptor(r, [&](uint8_t tag, uint8_t len, Bytes body) {
            out_.push_back({table_id_, tag, len, std::move(body), where, index_});
        });
    }
    // A loop behind a length in the low `bits` bits of the next 2 bytes;
    // false when the length or the loop runs past the payload.
    bool counted_loop(Reader& r, unsigned bits, AtscLoop where) {
        if (!r.has(2)) return false;
        // The bits above the length are reserved and masked off: with 10 bits, 0xfc05 gives 5.
        const size_t length = r.u16() & ((1u << bits) - 1);
        if (!r.has(length)) return false;
        loop(r.sub(length), where);
        return true;
    }

    void mgt(Reader r) {
        r.skip(1);  // protocol_version
        const unsigned tables_defined = r.u16();
        // Eleven is the 9 fixed bytes plus the 2-byte loop length, so a tables_defined larger than
        // the data ends the loop early. After a failed inner loop the next position is unknown,
        // hence the return before the final loop.
        for (unsigned i = 0; i < tables_defined && r.has(11); ++i) {
            r.skip(9);  // table_type, PID, version, number_bytes
            if (!counted_loop(r, 12, AtscLoop::mgt_table)) return;
        }
        counted_loop(r, 12, AtscLoop::mgt);
    }
    void vct(Reader r) {
        r.skip(1);  // protocol_version
        const unsigned channels = r.u8();
        for (unsigned i = 0; i < channels && r.has(32); ++i) {
            r.skip(30);  // short_name to source_id
            if (!counted_loop(r, 10, AtscLoop::vct_channel)) return;
        }
        counted_loop(r, 10, AtscLoop::vct_additional);
    }
    void eit(Reader r) {
        r.skip(1);  // protocol_version
        const unsigned events = r.u8();
        // Ten covers the 9 fixed bytes and the title length; counted_loop checks for the loop
        // length after the title.
        for (unsigned i = 0; i < events && r.has(10); ++i) {
            r.skip(9);  // event_id, start_time, ETM_location, length_in_seconds
            r.skip(r.u8());  // title
            if (!counted_loop(r, 12, AtscLoop::eit_event)) return;
        }
    }
    void stt(Reader r) {
        r.skip(8);  // protocol_version, system_time, GPS_UTC_offset, daylight_savings
        loop(r, AtscLoop::stt);
    }

private:
    uint8_t table_id_;
    size_t index_;
    std::vector<AtscWalkedDescriptor>& out_;
};

}  // namespace

std::vector<AtscWalkedDescriptor> atsc_walk_section(const Bytes& s, size_t index) {
    std::vector<AtscWalkedDescriptor> out;
    // Twelve is the 8-byte header plus the CRC. The size must also match the 12-bit length field,
    // which counts from byte 3: a 21-byte payload gives 30 there and 33 bytes in all.
    if (s.size() < 12 || s.size() != 3u + (size_t(s[1] & 0x0f) << 8 | s[2])) return out;
    const uint8_t id = s[0];
    // The CRC taken over a section with its stored CRC included is 0 when intact.
    if (!(s[1] & 0x80) || crc32::compute(s.data(), s.size()) != 0) return out;
    Reader payload(s.data() + 8, s.size() - 8 - 4);
    Walk w(id, index, out);
    switch (id) {
        case 0xc7: w.mgt(payload); break;
        case 0xc8:
        case 0xc9: w.vct(payload); break;
        case 0xcb: w.eit(payload); break;
        case 0xcd: w.stt(payload); break;
        default: break;
    }
    return out;
}

std::vector<AtscWalkedDescriptor> atsc_walk_sections(const std::vector<Bytes>& sections) {
    std::vector<AtscWalkedDescriptor> out;
    for (size_t i = 0; i < sections.size(); ++i) {
        // A section without descriptors still uses up its index.
        std::vector<AtscWalkedDescriptor> one = atsc_walk_section(sections[i], i);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

std::vector<AtscWalkedDescriptor> atsc_capture_descriptors(const std::string& name) {
    return atsc_walk_sections(capture_sections(name));
}

}  // namespace tabrix::test
