/*
 * Collects the raw descriptors of MPEG, DVB and ATSC sections without the table decoders.
 * capture_sections reads stored sections, or has ts_sections gather them from a transport stream
 * with one decoder per PID. walk_section validates a section and picks the Walk method for its
 * table_id, which skips fixed fields and hands the descriptor loops to loop, where the records are
 * appended to a shared vector.
 */
#include "support/descriptor_walk.h"

#include <map>
#include <set>

#include "registry/descriptors.h"
#include "util/crc32.h"
#include "util/reader.h"

namespace tabrix::test {

const char* loop_name(Loop loop) {
    switch (loop) {
        case Loop::pmt_program: return "PMT program_info";
        case Loop::pmt_es: return "PMT ES_info";
        case Loop::cat: return "CAT";
        case Loop::nit_network: return "NIT network";
        case Loop::bat_bouquet: return "BAT bouquet";
        case Loop::ts: return "NIT/BAT transport stream";
        case Loop::sdt_service: return "SDT service";
        case Loop::eit_event: return "EIT event";
        case Loop::tot: return "TOT";
        case Loop::mgt_table: return "MGT table entry";
        case Loop::mgt: return "MGT";
        case Loop::vct_channel: return "VCT channel";
        case Loop::vct_additional: return "VCT additional";
        case Loop::atsc_eit_event: return "ATSC EIT event";
        case Loop::stt: return "STT";
    }
    return "?";
}

uint8_t context_of(Loop loop) {
    switch (loop) {
        case Loop::pmt_program:
        case Loop::pmt_es:
        case Loop::cat: return registry::kMpeg;
        case Loop::nit_network:
        case Loop::bat_bouquet:
        case Loop::ts:
        case Loop::sdt_service:
        case Loop::eit_event:
        case Loop::tot: return registry::kDvb;
        // Takes the ATSC loops, and also an enumerator added to Loop without a case above.
        default: return registry::kAtsc;
    }
}

bool is_atsc_table(uint8_t id) { return id == 0xc7 || id == 0xc8 || id == 0xc9 || id == 0xcb || id == 0xcd; }

namespace {

// The tables of the long form walked; the TOT is the one short one.
bool is_long_table(uint8_t id) {
    // 0x4e to 0x6f are the EITs, present/following and schedule. An id added here needs its own
    // case in walk_section, whose default reads the payload as an EIT.
    return id == 0x01 || id == 0x02 || id == 0x40 || id == 0x41 || id == 0x42 || id == 0x46 || id == 0x4a ||
           (id >= 0x4e && id <= 0x6f) || is_atsc_table(id);
}

}  // namespace

bool is_walked_table(uint8_t id) { return is_long_table(id) || id == 0x73; }

namespace {

// The MPEG and DVB methods cut an overlong loop length back to the data and carry on; the ATSC
// ones give up the rest of the section. out_ refers to the caller's vector, which must outlive the
// Walk.
class Walk {
public:
    Walk(uint8_t table_id, size_t index, std::vector<WalkedDescriptor>& out)
        : table_id_(table_id), index_(index), out_(out) {}

    // Tag, length and body while two bytes remain; a descriptor that passes
    // the end of the loop ends it.
    void loop(Reader r, Loop where) {
        // Starts again at 0 for each loop, so a specifier does not carry over into the next one.
        uint32_t specifier = 0;
        while (r.remaining() >= 2) {
            const uint8_t tag = r.u8();
            const uint8_t len = r.u8();
            if (!r.has(len)) return;
            const uint8_t* body = r.bytes(len);
            // The record is made before the specifier is updated, so it holds the value left by
            // the descriptors before it, not one it sets itself. The body is copied and no longer
            // depends on the section buffer.
            out_.push_back({table_id_, tag, Bytes(body, body + len), where, index_, specifier});
            specifier = registry::specifier_after(specifier, tag, body, len);
        }
    }
    // A loop behind a 12-bit length (the low 12 bits of the next 2 bytes),
    // cut back to what remains.
    void clamped_loop(Reader& r, Loop where) { loop(r.sub_clamped(r.u16() & 0x0fff), where); }
    // A loop behind a length in the low `bits` bits of the next 2 bytes;
    // false when the length or the loop runs past the payload.
    bool bounded_loop(Reader& r, unsigned bits, Loop where) {
        if (!r.has(2)) return false;
        const size_t length = r.u16() & ((1u << bits) - 1);
        if (!r.has(length)) return false;
        loop(r.sub(length), where);
        return true;
    }

    void pmt(Reader r) {
        r.skip(2);  // PCR_PID
        clamped_loop(r, Loop::pmt_program);
        // Five is the smallest ES entry: 3 fixed bytes and a 2-byte length.
        while (r.remaining() >= 5) {
            r.skip(3);  // stream_type, elementary_PID
            clamped_loop(r, Loop::pmt_es);
        }
    }
    // NIT and BAT share their body.
    void nit_bat(Reader r, Loop first) {
        clamped_loop(r, first);
        if (!r.has(2)) return;
        // This second length covers all transport stream entries together. They get their own
        // reader, so an inner length is cut at the end of that block, not of the payload.
        Reader entries = r.sub_clamped(r.u16() & 0x0fff);
        while (entries.remaining() >= 6) {
            entries.skip(4);  // transport_stream_id, original_network_id
            clamped_loop(entries, Loop::ts);
        }
    }
    void sdt(Reader r) {
        r.skip(3);  // original_network_id, reserved
        while (r.remaining() >= 5) {
            r.skip(3);  // service_id, EIT flags
            // The top four bits of these 2 bytes hold running_status and free_CA_mode; the 12-bit
            // mask drops them, so 0x8011 means 17 bytes.
            clamped_loop(r, Loop::sdt_service);
        }
    }
    void eit(Reader r) {
        r.skip(6);  // transport_stream_id, original_network_id, segment_last_section_number, last_table_id
        while (r.remaining() >= 12) {
            r.skip(10);  // event_id, start_time, duration
            clamped_loop(r, Loop::eit_event);
        }
    }
    void tot(Reader r) {
        r.skip(5);  // UTC_time
        if (r.has(2)) clamped_loop(r, Loop::tot);
    }

    void mgt(Reader r) {
        r.skip(1);  // protocol_version
        const unsigned tables_defined = r.u16();
        // A count greater than the entries present stops at the first one lacking its 9 fixed
        // bytes and 2-byte length; the final loop is then still tried on what is left.
        for (unsigned i = 0; i < tables_defined && r.has(11); ++i) {
            r.skip(9);  // table_type, PID, version, number_bytes
            if (!bounded_loop(r, 12, Loop::mgt_table)) return;
        }
        bounded_loop(r, 12, Loop::mgt);
    }
    void vct(Reader r) {
        r.skip(1);  // protocol_version
        const unsigned channels = r.u8();
        for (unsigned i = 0; i < channels && r.has(32); ++i) {
            r.skip(30);  // short_name to source_id
            if (!bounded_loop(r, 10, Loop::vct_channel)) return;
        }
        bounded_loop(r, 10, Loop::vct_additional);
    }
    void atsc_eit(Reader r) {
        r.skip(1);  // protocol_version
        const unsigned events = r.u8();
        for (unsigned i = 0; i < events && r.has(10); ++i) {
            r.skip(9);       // event_id, start_time, ETM_location, length_in_seconds
            r.skip(r.u8());  // title
            if (!bounded_loop(r, 12, Loop::atsc_eit_event)) return;
        }
    }
    void stt(Reader r) {
        r.skip(8);  // protocol_version, system_time, GPS_UTC_offset, daylight_savings
        loop(r, Loop::stt);
    }

private:
    uint8_t table_id_;
    size_t index_;
    std::vector<WalkedDescriptor>& out_;
};

}  // namespace

std::vector<WalkedDescriptor> walk_section(const Bytes& s, size_t index) {
    std::vector<WalkedDescriptor> out;
    if (s.size() < 3 || s.size() != 3u + (size_t(s[1] & 0x0f) << 8 | s[2])) return out;
    const uint8_t id = s[0];
    const bool syntax = (s[1] & 0x80) != 0;
    const bool is_long = is_long_table(id);
    // A long table needs the syntax bit set and at least 12 bytes (8 of header, 4 of CRC); the TOT
    // needs it clear and at least 7 (3 and 4). Anything else gives an empty result.
    if (is_long ? !syntax || s.size() < 12 : id != 0x73 || syntax || s.size() < 7) return out;
    // The TOT ends in a CRC despite its short form, so one check serves both forms.
    if (crc32::compute(s.data(), s.size()) != 0) return out;
    const size_t start = is_long ? 8 : 3;
    Reader payload(s.data() + start, s.size() - start - 4);
    Walk w(id, index, out);
    switch (id) {
        case 0x01: w.loop(payload, Loop::cat); break;
        case 0x02: w.pmt(payload); break;
        case 0x40:
        case 0x41: w.nit_bat(payload, Loop::nit_network); break;
        case 0x4a: w.nit_bat(payload, Loop::bat_bouquet); break;
        case 0x42:
        case 0x46: w.sdt(payload); break;
        case 0x73: w.tot(payload); break;
        case 0xc7: w.mgt(payload); break;
        case 0xc8:
        case 0xc9: w.vct(payload); break;
        case 0xcb: w.atsc_eit(payload); break;
        case 0xcd: w.stt(payload); break;
        default: w.eit(payload); break;
    }
    return out;
}

std::vector<WalkedDescriptor> walk_sections(const std::vector<Bytes>& sections) {
    std::vector<WalkedDescriptor> out;
    for (size_t i = 0; i < sections.size(); ++i) {
        std::vector<WalkedDescriptor> one = walk_section(sections[i], i);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

namespace {

// One Collector serves all PIDs of a stream, so a section repeated on another PID is dropped too;
// sections keeps the order of first arrival.
struct Collector {
    std::vector<Bytes> sections;
    ByteSet seen;
};

void collect(tabrix_t* h, tabrix_psi_section_t* s) {
    auto* c = static_cast<Collector*>(h->p_sys);
    // The bytes are copied out first because the list is freed here. insert then stores its own
    // copy, which leaves b free to be moved into sections.
    Bytes b = section_bytes(s);
    tabrix_DeletePSISections(s);
    if (c->seen.insert(b).second) c->sections.push_back(std::move(b));
}

}  // namespace

std::vector<Bytes> ts_sections(const Bytes& ts) {
    Collector c;
    std::map<uint16_t, tabrix_t*> handles;
    for (const uint8_t* p : packets(ts)) {
        if (p[0] != 0x47) continue;
        const uint16_t pid = packet_pid(p);
        if (pid == 0x1fff) continue;
        // A PID seen for the first time gets a null entry here. Sections of different PIDs
        // interleave in the stream, so each PID needs its own decoder state.
        tabrix_t*& h = handles[pid];
        if (!h) {
            h = tabrix_new(nullptr, TABRIX_MSG_NONE);
            h->p_sys = &c;
            h->p_decoder = tabrix_decoder_new(&collect, 4096, true, sizeof(tabrix_decoder_t));
        }
        tabrix_packet_push(h, p);
    }
    // The handles point to c through p_sys, so they are all deleted before c goes out of scope.
    for (auto& [pid, h] : handles) {
        tabrix_decoder_delete(h->p_decoder);
        h->p_decoder = nullptr;
        tabrix_delete(h);
    }
    return c.sections;
}

std::vector<Bytes> capture_sections(const std::string& name) {
    // A stored section file takes precedence; the .ts file is read only without one, and then
    // yields each distinct section once.
    if (stream_exists(name + ".sections.bin")) return split_sections(read_file(stream_path(name + ".sections.bin")));
    return ts_sections(read_file(stream_path(name + ".ts")));
}

std::vector<WalkedDescriptor> capture_descriptors(const std::string& name) {
    return walk_sections(capture_sections(name));
}

}  // namespace tabrix::test
