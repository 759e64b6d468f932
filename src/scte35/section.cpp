// The splice_info_section of SCTE 35 as one record: decoding from section
// bytes and generating them again.
//
// Layout: table_id, section_syntax_indicator, private_indicator, sap_type
// (2), section_length (12), protocol_version, encrypted_packet,
// encryption_algorithm (6), pts_adjustment (33), cw_index, tier (12),
// splice_command_length (12), then (encrypted from here when
// encrypted_packet) splice_command_type, the command, descriptor_loop_length
// (16), the splice descriptors, alignment stuffing, E_CRC_32 when encrypted;
// then CRC_32.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "scte35/cue.h"
#include "util/bytes.h"
#include "util/check.h"
#include "util/crc32.h"

namespace tabrix::scte35 {

// ------------------------------------------------------------------ storage

void* Storage::take(size_t n) {
    // Rounded up to a multiple of 8, so that the next request starts aligned too: 13 becomes 16,
    // while 16 stays.
    n = (n + 7) & ~size_t(7);
    // What is left of the current run is given up when a request does not fit; earlier runs are
    // not searched again.
    if (n > left_) {
        // A new run holds this request and leaves room for the next ones.
        const size_t size = n > 2048 ? n : 2048;
        auto* run = static_cast<Run*>(std::malloc(sizeof(Run) + size));
        if (!run) return nullptr;
        // Only runs allocated here enter the list. The first run belongs to the Block that
        // new_record allocates and must not be freed by release().
        run->next = runs_;
        runs_ = run;
        p_ = reinterpret_cast<uint8_t*>(run + 1);
        left_ = size;
    }
    // The memory is handed out as it is, not cleared, so whoever takes it has to set each field.
    void* r = p_;
    p_ += n;
    left_ -= n;
    return r;
}

void Storage::release() {
    for (Run* r = runs_; r;) {
        // Read before the free, since the link lies inside the run being freed.
        Run* next = r->next;
        std::free(r);
        r = next;
    }
    runs_ = nullptr;
}

bool Cue::fail(const char* format, ...) {
    // The first problem wins. It comes from the innermost check and is the most exact; callers
    // further out may call fail again without overwriting it.
    if (problem[0]) return false;
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(problem, sizeof problem, format, ap);
    va_end(ap);
    // Always false, so that a parser can report and give up in one return statement.
    return false;
}

// Walks tag, length, body entries without storing them, so that an array can be taken in one
// piece. The Reader is a copy, and the caller's position does not move. If a length overruns,
// count is the index from 0 of that entry: after one good entry, an entry stating 5 bytes with 1
// left gives count 1, length 5, left 1.
Entries count_entries(Reader loop) {
    Entries e;
    for (; !loop.empty(); ++e.count) {
        loop.u8();
        e.length = loop.u8();
        if (!loop.has(e.length)) {
            e.whole = false;
            e.left = loop.remaining();
            return e;
        }
        loop.skip(e.length);
    }
    return e;
}

// Turns a Reader that ran out into a message naming the structure; a more exact problem set
// earlier is kept.
bool fits(Cue& cue, const Reader& r, const char* what) {
    if (r.ok()) return true;
    return cue.fail("%s runs past its end", what);
}

// ------------------------------------------------------------------ records

namespace {

// The record, its storage and the first run in one block: the section's
// bytes and a share for the arrays, which the usual cue leaves unused.
struct Block {
    // Must stay the first member: delete_record gets a pointer to the record and casts it back to
    // the Block.
    tabrix_scte35_t record;
    Storage storage;
};
constexpr size_t kFirstRun = 1024;

}  // namespace

tabrix_scte35_t* new_record(size_t section_size) {
    // The rounding matches that of Storage::take, so the section's copy leaves the full extra
    // share free. A section of 61 bytes gives 64 + 1024 = 1088.
    const size_t run = ((section_size + 7) & ~size_t(7)) + kFirstRun;
    void* p = std::malloc(sizeof(Block) + run);
    if (!p) return nullptr;
    auto* b = static_cast<Block*>(p);
    // The parser sets only the fields it reads; the rest must already be 0 or null, for instance
    // the descriptors of an encrypted cue.
    fill_bytes(&b->record, 0, sizeof b->record);
    // malloc runs no constructor, so the Storage is built in place, with the bytes behind the
    // Block as its first run.
    new (&b->storage) Storage(reinterpret_cast<uint8_t*>(b + 1), run);
    b->record.p_storage = &b->storage;
    return &b->record;
}

void delete_record(tabrix_scte35_t* p) {
    if (!p) return;
    auto* b = reinterpret_cast<Block*>(p);
    // Comes first because the Storage, with its list of further runs, lies inside the block freed
    // next.
    b->storage.release();
    std::free(b);
}

// ------------------------------------------------------------------ decoding

namespace {

constexpr size_t kHeader = 3;
// In bytes: 1 for protocol_version, 5 for the encryption bits and pts_adjustment (1 + 6 + 33 = 40
// bits), 1 for cw_index, 3 for tier and splice_command_length, 1 for the type.
constexpr size_t kFixed = 11;  // protocol_version .. splice_command_length, and splice_command_type
constexpr size_t kCrc = 4;

bool parse_descriptors(Reader loop, tabrix_scte35_t& x, Cue& cue) {
    const Entries e = count_entries(loop);
    // Unlike bad fields inside a descriptor, a wrong descriptor_length fails the whole cue,
    // because the start of the next descriptor is no longer known.
    if (!e.whole)
        return cue.fail("splice descriptor %u: descriptor_length %u runs past the descriptor loop (%zu bytes left)",
                        e.count, e.length, e.left);
    const unsigned count = e.count;
    x.i_descriptor_count = uint16_t(count);
    x.p_descriptors = cue.take_array<tabrix_scte35_descriptor_t>(count);
    if (count && !x.p_descriptors) return false;
    for (unsigned i = 0; i < count; ++i) {
        tabrix_scte35_descriptor_t& d = x.p_descriptors[i];
        d = {};
        d.i_splice_descriptor_tag = loop.u8();
        d.i_descriptor_length = loop.u8();
        // The sub-reader limits the descriptor to its stated length and moves the loop past it,
        // however many of its bytes are read. False can only mean that memory ran out.
        if (!parse_descriptor(loop.sub(d.i_descriptor_length), d, cue)) return false;
    }
    return true;
}

}  // namespace

void report(tabrix_t* h, const Cue& cue) {
    // Tested first, since running out of memory leaves no text in problem.
    if (cue.out_of_memory)
        TABRIX_SCTE35_SAY(h, TABRIX_MSG_ERROR, "derozavid error (%s): out of memory", kDecoder);
    else
        TABRIX_SCTE35_SAY(h, TABRIX_MSG_ERROR, "derozavid error (%s): %s", kDecoder, cue.problem);
}

// Expects a record from new_record, zeroed and with its storage in cue. On false the record may be
// partly filled, and the caller must report and delete it.
bool parse_cue(tabrix_scte35_t& x, const uint8_t* data, size_t size, Cue& cue) {
    if (size < kHeader) return cue.fail("%zu bytes hold no section header", size);
    if (data[0] != TABRIX_SCTE35_TABLE_ID)
        return cue.fail("table_id 0x%02x is not a splice_info_section (0xfc)", unsigned(data[0]));
    x.i_table_id = data[0];
    x.b_section_syntax_indicator = (data[1] & 0x80) != 0;
    x.b_private_indicator = (data[1] & 0x40) != 0;
    x.i_sap_type = uint8_t((data[1] >> 4) & 3);
    x.i_section_length = uint16_t((data[1] & 0x0f) << 8 | data[2]);
    const size_t total = kHeader + x.i_section_length;
    if (x.b_section_syntax_indicator) return cue.fail("section_syntax_indicator is 1 in a splice_info_section");
    // The length checks come before the CRC, which reads total bytes and would otherwise run past
    // the data given.
    if (total > size)
        return cue.fail("section_length %u runs past the %zu bytes given", unsigned(x.i_section_length), size);
    // The 12-bit field could say 4095, but header and body together may not exceed 4096 bytes.
    if (x.i_section_length > kSectionMax - kHeader)
        return cue.fail("section_length %u is above 4093", unsigned(x.i_section_length));
    // The least is 3 + 11 + 2 + 4 = 20 bytes, a section_length of 17: an empty command and an
    // empty descriptor loop.
    if (total < kHeader + kFixed + 2 + kCrc)
        return cue.fail("section_length %u is too short for a splice_info_section", unsigned(x.i_section_length));
    // Run over the section with its CRC_32 included, an intact section leaves 0, so the stored
    // value need not be taken out first.
    if (crc32::compute(data, total) != 0) return cue.fail("CRC_32 does not match the section");

    // The record keeps its own copy, which its byte fields point into.
    auto* copy = static_cast<uint8_t*>(cue.storage->take(total));
    if (!copy) {
        cue.out_of_memory = true;
        return false;
    }
    copy_bytes(copy, data, total);
    // Ends before the CRC_32, so what remains at the end of parsing is stuffing and never part of
    // the checksum.
    Reader r(copy + kHeader, total - kHeader - kCrc);
    Reader crc(copy + total - kCrc, kCrc);
    x.i_crc_32 = crc.u32();

    x.i_protocol_version = r.u8();
    x.b_encrypted_packet = r.flag();
    x.i_encryption_algorithm = uint8_t(r.bits(6));
    x.i_pts_adjustment = r.bits(33);
    x.i_cw_index = r.u8();
    x.i_tier = uint16_t(r.bits(12));
    x.i_splice_command_length = uint16_t(r.bits(12));
    tabrix_scte35_command_t& c = x.splice_command;

    if (x.b_encrypted_packet) {
        // Nothing after splice_command_length can be read: the encrypted
        // bytes stay as they are, E_CRC_32 (encrypted too) beside them.
        // The clear splice_command_length is the one length to check: the
        // type, the command, descriptor_loop_length and E_CRC_32 need room.
        const size_t least = x.i_splice_command_length == kLengthNotGiven ? 1 : 1u + x.i_splice_command_length + 2;
        if (r.remaining() < least + kCrc)
            return cue.fail("encrypted: splice_command_length %u runs past the section (%zu bytes left)",
                            unsigned(x.i_splice_command_length), r.remaining());
        x.i_encrypted_length = uint16_t(r.remaining() - kCrc);
        x.p_encrypted = r.bytes(x.i_encrypted_length);
        x.i_e_crc_32 = r.u32();
        c.b_raw = true;
        return true;
    }

    c.i_splice_command_type = r.u8();
    // The values between splice_null and splice_schedule are reserved, so the test is not a single
    // range.
    const bool known = c.i_splice_command_type == TABRIX_SCTE35_SPLICE_NULL ||
                       (c.i_splice_command_type >= TABRIX_SCTE35_SPLICE_SCHEDULE &&
                        c.i_splice_command_type <= TABRIX_SCTE35_BANDWIDTH_RESERVATION) ||
                       c.i_splice_command_type == TABRIX_SCTE35_PRIVATE_COMMAND;
    c.p_raw = r.pos();
    if (x.i_splice_command_length == kLengthNotGiven) {
        // The command is as long as its syntax reads; only the commands of
        // a fixed syntax tell.
        if (!known || c.i_splice_command_type == TABRIX_SCTE35_PRIVATE_COMMAND)
            return cue.fail("splice_command_length 0xfff with splice_command_type 0x%02x: the command's length is "
                            "unknown", unsigned(c.i_splice_command_type));
        // A copy runs ahead while r stays at the command's first byte; the distance between them
        // is the command's length.
        Reader rest = r;
        if (!parse_command(rest, c, cue)) return false;
        c.i_raw_length = uint16_t(rest.pos() - r.pos());
        r.skip(c.i_raw_length);
    } else {
        if (!r.has(x.i_splice_command_length))
            return cue.fail("splice_command_length %u runs past the section (%zu bytes left)",
                            unsigned(x.i_splice_command_length), r.remaining());
        c.i_raw_length = x.i_splice_command_length;
        // The command gets a reader of its own, so that a field too many fails inside the command
        // and does not eat into the descriptor loop.
        Reader body = r.sub(c.i_raw_length);
        if (!known) {
            c.b_raw = true;
        } else {
            if (!parse_command(body, c, cue)) return false;
            // Bytes that belong to no field stay, so that the command is
            // generated as it came.
            c.b_raw = !body.empty();
        }
    }
    c.b_decoded = known;

    x.i_descriptor_loop_length = r.u16();
    if (!r.ok()) return cue.fail("the section ends before descriptor_loop_length");
    if (!r.has(x.i_descriptor_loop_length))
        return cue.fail("descriptor_loop_length %u runs past the section (%zu bytes left)",
                        unsigned(x.i_descriptor_loop_length), r.remaining());
    if (!parse_descriptors(r.sub(x.i_descriptor_loop_length), x, cue)) return false;
    // Whatever lies between the descriptors and the CRC_32 is kept, so that generating gives it
    // back.
    x.i_alignment_stuffing_length = uint16_t(r.remaining());
    x.p_alignment_stuffing = x.i_alignment_stuffing_length ? r.bytes(x.i_alignment_stuffing_length) : nullptr;
    return true;
}

tabrix_scte35_t* decode_bytes(tabrix_t* h, const uint8_t* data, size_t size) {
    // Only an estimate for the size of the first run, made before anything is checked. With fewer
    // than 3 bytes data is not read and may be null; a length beyond size counts as 0, and
    // parse_cue then reports the error.
    const size_t total = size >= kHeader ? kHeader + ((data[1] & 0x0f) << 8 | data[2]) : 0;
    tabrix_scte35_t* x = new_record(total <= size ? total : 0);
    if (!x) {
        TABRIX_SCTE35_SAY(h, TABRIX_MSG_ERROR, "derozavid error (%s): out of memory", kDecoder);
        return nullptr;
    }
    Cue cue{h, static_cast<Storage*>(x->p_storage)};
    if (!parse_cue(*x, data, size, cue)) {
        report(h, cue);
        delete_record(x);
        return nullptr;
    }
    return x;
}

// ---------------------------------------------------------------- generating

namespace {

size_t refuse(tabrix_t* h, const char* why) {
    TABRIX_SCTE35_SAY(h, TABRIX_MSG_ERROR, "derozavid error (%s): %s", kGenerator, why);
    return 0;
}

// The 12-bit field in the low bits of two bytes, beside the 4 high bits of
// the first.
void put12(uint8_t* p, size_t v) {
    // Keeps the upper four bits, which belong to the field before: 0xf0 with the value 0x123
    // becomes 0xf1 0x23.
    p[0] = uint8_t((p[0] & 0xf0) | ((v >> 8) & 0x0f));
    p[1] = uint8_t(v);
}

}  // namespace

// Writes front to back and fills in the lengths once they are known. The return value is the
// section's size, or 0 after a message; the buffer may then hold part of a section.
size_t generate(tabrix_t* h, const tabrix_scte35_t& x, uint8_t* out, size_t cap) {
    Writer w(out, cap < kSectionMax ? cap : kSectionMax);
    w.u8(TABRIX_SCTE35_TABLE_ID)
        .flag(x.b_section_syntax_indicator)
        .flag(x.b_private_indicator)
        .bits(2, x.i_sap_type)
        .bits(12, 0)  // section_length, below
        .u8(x.i_protocol_version)
        .flag(x.b_encrypted_packet)
        .bits(6, x.i_encryption_algorithm)
        .bits(33, x.i_pts_adjustment)
        .u8(x.i_cw_index)
        .bits(12, x.i_tier)
        .bits(12, 0);  // splice_command_length, below
    // splice_command_length ends the 13 bytes written so far, so its bytes are 11 and 12. The
    // upper half of byte 11 is the end of tier, which put12 leaves alone.
    const size_t length_at = w.size() - 2;
    const tabrix_scte35_command_t& c = x.splice_command;
    size_t command_length = 0;
    if (x.b_encrypted_packet) {
        // The command is hidden in the encrypted bytes and cannot be measured, so the record's
        // value is used.
        command_length = x.i_splice_command_length;
        if (x.i_encrypted_length) w.bytes(x.p_encrypted, x.i_encrypted_length);
        w.u32(x.i_e_crc_32);
    } else {
        w.u8(c.i_splice_command_type);
        const size_t start = w.size();
        if (c.b_raw) {
            if (c.i_raw_length) w.bytes(c.p_raw, c.i_raw_length);
        } else {
            write_command(w, c);
        }
        command_length = w.size() - start;
        // A cue that came with 0xfff goes out with it again, although the real length is known
        // here.
        if (x.i_splice_command_length == kLengthNotGiven) command_length = kLengthNotGiven;

        uint8_t* loop_length = w.reserve(2);
        const size_t loop_start = w.size();
        for (unsigned i = 0; i < x.i_descriptor_count && w.ok(); ++i) {
            const tabrix_scte35_descriptor_t& d = x.p_descriptors[i];
            w.u8(d.i_splice_descriptor_tag);
            // The body's size is known only after writing, so the byte is reserved and set below.
            // The pointer is null when the buffer is full, hence the test before it is used.
            uint8_t* length = w.reserve(1);
            const size_t body = w.size();
            if (!write_descriptor_body(w, d)) return refuse(h, "a MID is longer than 255 bytes");
            if (w.size() - body > 255) return refuse(h, "a splice descriptor is longer than 255 bytes");
            if (length) *length = uint8_t(w.size() - body);
        }
        if (loop_length) {
            const size_t n = w.size() - loop_start;
            loop_length[0] = uint8_t(n >> 8);
            loop_length[1] = uint8_t(n);
        }
        if (x.i_alignment_stuffing_length) w.bytes(x.p_alignment_stuffing, x.i_alignment_stuffing_length);
    }
    uint8_t* crc = w.reserve(kCrc);
    // The one check for lack of room, covering all writes above; it must stay ahead of the writes
    // through crc and into out.
    if (!w.ok())
        return refuse(h, cap < kSectionMax ? "the section does not fit into the buffer"
                                           : "the section is longer than 4096 bytes");
    put12(out + length_at, command_length);
    // section_length counts what follows it, CRC_32 included: a section of 20 bytes says 17. Both
    // lengths have to be in place before the CRC is computed over them.
    put12(out + 1, w.size() - kHeader);
    const uint32_t v = crc32::compute(out, w.size() - kCrc);
    crc[0] = uint8_t(v >> 24);
    crc[1] = uint8_t(v >> 16);
    crc[2] = uint8_t(v >> 8);
    crc[3] = uint8_t(v);
    return w.size();
}

}  // namespace tabrix::scte35

using namespace tabrix::scte35;

extern "C" tabrix_scte35_t* tabrix_scte35_decode(tabrix_t* p_tabrix, const uint8_t* p_data, size_t i_size) {
    // With size 0 a null pointer takes the normal error path and is reported as a missing section
    // header.
    if (!p_data) i_size = 0;
    return decode_bytes(p_tabrix, p_data, i_size);
}

extern "C" tabrix_scte35_t* tabrix_scte35_decode_section(tabrix_t* p_tabrix, const tabrix_psi_section_t* p_section) {
    if (!p_section || !p_section->p_data) return decode_bytes(p_tabrix, nullptr, 0);
    // i_length counts the bytes after the 3-byte header, so the header is added to get the whole
    // section.
    return decode_bytes(p_tabrix, p_section->p_data, kHeader + p_section->i_length);
}

extern "C" void tabrix_scte35_delete(tabrix_scte35_t* p_scte35) {
    delete_record(p_scte35);
}

extern "C" size_t tabrix_scte35_generate(tabrix_t* p_tabrix, const tabrix_scte35_t* p_scte35, uint8_t* p_out,
                                         size_t i_size) {
    TABRIX_REQUIRE(p_scte35);
    // A null buffer has no room, so generate refuses with a message and 0 is returned.
    if (!p_out) i_size = 0;
    return generate(p_tabrix, *p_scte35, p_out, i_size);
}

extern "C" tabrix_psi_section_t* tabrix_scte35_sections_generate(tabrix_t* p_tabrix, const tabrix_scte35_t* p_scte35) {
    TABRIX_REQUIRE(p_scte35);
    // Allocated at the largest size, because the length is known only after generating.
    tabrix_psi_section_t* s = tabrix_NewPSISection(int(kSectionMax));
    if (!s) {
        TABRIX_SCTE35_SAY(p_tabrix, TABRIX_MSG_ERROR, "derozavid error (%s): out of memory", kGenerator);
        return nullptr;
    }
    const size_t n = generate(p_tabrix, *p_scte35, s->p_data, kSectionMax);
    if (!n) {
        tabrix_DeletePSISections(s);
        return nullptr;
    }
    // The section's fields are read back from the bytes just written, so they cannot differ from
    // them.
    const uint8_t* d = s->p_data;
    s->i_table_id = d[0];
    s->b_syntax_indicator = (d[1] & 0x80) != 0;
    s->b_private_indicator = (d[1] & 0x40) != 0;
    s->i_length = uint16_t(n - kHeader);
    // The short section form has no current_next_indicator; the section counts as current.
    s->b_current_next = true;
    // The payload runs from behind section_length up to the CRC_32, both of which it leaves out.
    s->p_payload_start = s->p_data + kHeader;
    s->p_payload_end = s->p_data + n - kCrc;
    s->i_crc = uint32_t(d[n - 4]) << 24 | uint32_t(d[n - 3]) << 16 | uint32_t(d[n - 2]) << 8 | d[n - 1];
    return s;
}
