// The handle, the message function, the decoder head and packet reassembly.
#include <tabrix/psi.h>
#include <tabrix/tabrix.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "crc_rule.h"
#include "received_section.h"
#include "util/alloc.h"
#include "util/check.h"
#include "util/crc32.h"

namespace {
constexpr const char* kPsiDecoder = "PSI decoder";
constexpr const char* kMiscPsi = "misc PSI";
constexpr int kPacketSize = 188;
}  // namespace

// ------------------------------------------------------------------ handle

extern "C" tabrix_t* tabrix_new(tabrix_message_cb pf_message, tabrix_msg_level_t i_msg_level) {
    // Only the two message fields are set here; tabrix_delete and tabrix_decoder_present both read
    // p_decoder to tell whether a decoder is attached.
    auto* p = static_cast<tabrix_t*>(tabrix::zalloc(sizeof(tabrix_t)));
    if (!p) return nullptr;
    p->pf_message = pf_message;
    p->i_msg_level = i_msg_level;
    return p;
}

// A null handle is ignored. The decoder must be detached first, because only the handle itself is
// freed here.
extern "C" void tabrix_delete(tabrix_t* p_tabrix) {
    if (!p_tabrix) return;
    TABRIX_ASSERT(p_tabrix->p_decoder == nullptr, "p_tabrix->p_decoder == NULL");
    std::free(p_tabrix);
}

// The level is tested before any formatting, so a filtered message costs no more than the call.
// The text belongs to this function and is valid only while the callback runs.
extern "C" void tabrix_message(tabrix_t* p_tabrix, tabrix_msg_level_t i_level, const char* format, ...) {
    if (!p_tabrix->pf_message || p_tabrix->i_msg_level <= TABRIX_MSG_NONE) return;
    if (i_level > p_tabrix->i_msg_level) return;

    char small[256];
    va_list ap;
    va_start(ap, format);
    int n = std::vsnprintf(small, sizeof small, format, ap);
    va_end(ap);
    if (n < 1) return;
    char* text = small;
    char* heap = nullptr;
    // vsnprintf returns the length without the terminator: 255 characters still fit in small, 256
    // do not and are formatted again on the heap.
    if (size_t(n) >= sizeof small) {
        heap = static_cast<char*>(std::malloc(size_t(n) + 1));
        if (!heap) return;
        // The first vsnprintf used up the argument list, so it has to be started again for the
        // second pass.
        va_start(ap, format);
        std::vsnprintf(heap, size_t(n) + 1, format, ap);
        va_end(ap);
        text = heap;
    }
    p_tabrix->pf_message(p_tabrix, i_level, text);
    std::free(heap);
}

// ------------------------------------------------------------ decoder head

extern "C" tabrix_decoder_t* tabrix_decoder_new(tabrix_callback_gather_t pf_gather, const int i_section_max_size,
                                                const bool b_discontinuity, const size_t psi_size) {
    // The caller's decoder structure begins with this head and may be larger; psi_size is the size
    // of the whole, allocated in one piece.
    TABRIX_ASSERT(psi_size >= sizeof(tabrix_decoder_t), "psi_size >= sizeof(tabrix_decoder_t)");
    auto* d = static_cast<tabrix_decoder_t*>(tabrix::zalloc(psi_size));
    if (!d) return nullptr;
    d->i_magic[0] = 'p';
    d->i_magic[1] = 's';
    d->i_magic[2] = 'i';
    d->b_discontinuity = b_discontinuity;
    // A continuity counter has 4 bits, so 0xFF cannot be received and marks that no packet has
    // been seen yet.
    d->i_continuity_counter = 0xFF;
    d->pf_gather = pf_gather;
    d->i_section_max_size = i_section_max_size;
    return d;
}

// Drops the gathered sections only. The section still being reassembled stays in
// p_current_section, so the next packet can go on with it.
void tabrix::reset_head(tabrix_t* p_tabrix, tabrix_decoder_t* p_decoder, bool b_force) {
    TABRIX_REQUIRE(p_decoder);
    if (b_force) p_decoder->b_current_valid = false;
    release_sections(p_tabrix, p_decoder->p_sections);
    p_decoder->p_sections = nullptr;
}

extern "C" void tabrix_decoder_reset(tabrix_decoder_t* p_decoder, const bool b_force) {
    tabrix::reset_head(nullptr, p_decoder, b_force);
}

// Relies on the ascending order kept by tabrix_decoder_psi_section_add. With a last number of 2,
// the list 0, 1, 2 is complete, while 0, 2 stops at the gap because 1 was expected. An empty list
// is not complete.
extern "C" bool tabrix_decoder_psi_sections_completed(tabrix_decoder_t* p_decoder) {
    TABRIX_REQUIRE(p_decoder);
    bool complete = false;
    unsigned prev_nr = 0;
    for (tabrix_psi_section_t* s = p_decoder->p_sections; s; s = s->p_next) {
        TABRIX_ASSERT(prev_nr < 256, "prev_nr < 256");
        if (s->i_number != prev_nr) break;
        if (s->i_number == p_decoder->i_last_section_number) complete = true;
        ++prev_nr;
    }
    return complete;
}

// Inserts by section number and takes ownership of the section, which must not be linked yet.
// Returns true when it replaced a section of the same number.
extern "C" bool tabrix_decoder_psi_section_add(tabrix_decoder_t* p_decoder, tabrix_psi_section_t* p_section) {
    TABRIX_REQUIRE(p_decoder);
    TABRIX_REQUIRE(p_section);
    TABRIX_ASSERT(p_section->p_next == nullptr, "p_section->p_next == NULL");

    // link points at the pointer to change, so inserting at the head needs no case of its own.
    tabrix_psi_section_t** link = &p_decoder->p_sections;
    while (*link && (*link)->i_number < p_section->i_number) link = &(*link)->p_next;
    tabrix_psi_section_t* here = *link;
    if (here && here->i_number == p_section->i_number) {
        p_section->p_next = here->p_next;
        *link = p_section;
        // The old section is cut off before it is deleted; otherwise the rest of the list, now
        // behind p_section, would be deleted with it.
        here->p_next = nullptr;
        tabrix_DeletePSISections(here);
        return true;
    }
    p_section->p_next = here;
    *link = p_section;
    return false;
}

// Frees the block that tabrix_decoder_new allocated, so whatever a larger decoder structure owns
// beyond the head must be released before this call.
extern "C" void tabrix_decoder_delete(tabrix_decoder_t* p_decoder) {
    TABRIX_REQUIRE(p_decoder);
    tabrix_DeletePSISections(p_decoder->p_sections);
    p_decoder->p_sections = nullptr;
    tabrix_DeletePSISections(p_decoder->p_current_section);
    p_decoder->p_current_section = nullptr;
    std::free(p_decoder);
}

extern "C" bool tabrix_decoder_present(tabrix_t* p_tabrix) {
    return p_tabrix && p_tabrix->p_decoder;
}

// -------------------------------------------------------- packet reassembly

namespace {

// One call of tabrix_packet_push: the packet, the read position and a
// pending section start, over the reassembly state of the decoder head.
class Reassembly {
public:
    Reassembly(tabrix_t* h, tabrix_decoder_t* d, const uint8_t* pkt) : h_(h), d_(d), pkt_(pkt) {}

    bool run();

private:
    static constexpr int kNone = -1;

    bool open(int at);
    void drop_current();
    void complete();

    tabrix_t* h_;
    tabrix_decoder_t* d_;
    const uint8_t* pkt_;
    // Offset in the packet of the next byte to consume.
    int read_ = 0;
    // Offset in the packet where the section announced by pointer_field starts, or kNone once
    // open() has used it.
    int pending_ = kNone;
};

// Starts a section at offset at, preferring a spare one to a new allocation. The caller must have
// dropped or handed over the current section, since the pointer is overwritten. The first 3 bytes
// are asked for alone because they hold the length of the rest.
bool Reassembly::open(int at) {
    tabrix_psi_section_t* s = tabrix::take_spare(d_);
    s = s ? tabrix::reuse_received_section(s) : tabrix::new_received_section();
    if (!s) return false;
    d_->p_current_section = s;
    read_ = at;
    pending_ = kNone;
    d_->i_need = 3;
    d_->b_complete_header = false;
    return true;
}

// i_need and b_complete_header keep their old values; they mean nothing until open() sets them
// again.
void Reassembly::drop_current() {
    tabrix::release_sections(h_, d_->p_current_section);
    d_->p_current_section = nullptr;
}

// A section has all its bytes: check it and hand it over.
void Reassembly::complete() {
    tabrix_psi_section_t* s = d_->p_current_section;
    uint8_t* data = s->p_data;
    s->i_table_id = data[0];
    s->b_syntax_indicator = (data[1] & 0x80) != 0;
    s->b_private_indicator = (data[1] & 0x40) != 0;
    const size_t total = 3u + s->i_length;
    const bool has_crc = tabrix::carries_crc(s->i_table_id, s->b_syntax_indicator);
    if (s->b_syntax_indicator || has_crc) {
        // The last 4 bytes are not payload; a section too short to hold
        // them has an empty payload that ends right after its 3-byte header.
        s->p_payload_end = s->i_length >= 4 ? data + total - 4 : data + 3;
    }
    // A splice_info_section is a short section that always ends in a CRC_32,
    // which is tested too; its payload keeps running to its last byte.
    const bool splice_crc = s->i_table_id == 0xFC && !s->b_syntax_indicator;
    // A CRC_32 computed over the whole section, its own CRC field included, comes to 0 when the
    // data is intact.
    if ((has_crc || splice_crc) && tabrix::crc32::compute(data, total) != 0) {
        tabrix_message(h_, TABRIX_MSG_ERROR, "derozavid error (%s): Bad CRC_32 table 0x%x !!!", kMiscPsi,
                       unsigned(s->i_table_id));
        drop_current();
        return;
    }
    if (s->b_syntax_indicator) {
        s->i_extension = uint16_t(data[3] << 8 | data[4]);
        // The version lies in bits 1 to 5: a byte of 0xC3 gives version 1 with current_next set.
        s->i_version = uint8_t((data[5] >> 1) & 0x1f);
        s->b_current_next = (data[5] & 0x01) != 0;
        s->i_number = data[6];
        s->i_last_number = data[7];
        s->p_payload_start = data + 8;
    } else {
        // A short section has none of these fields; number 0 of last number 0 makes it a table of
        // one section.
        s->i_extension = 0;
        s->i_version = 0;
        s->b_current_next = true;
        s->i_number = 0;
        s->i_last_number = 0;
        s->p_payload_start = data + 3;
    }
    // Ownership passes to the callback, so the head must let go first, or a later drop or delete
    // would release the section a second time.
    d_->p_current_section = nullptr;
    if (d_->pf_gather)
        d_->pf_gather(h_, s);
    else
        tabrix::release_sections(h_, s);
}

bool Reassembly::run() {
    const uint8_t* pkt = pkt_;
    if (pkt[0] != 0x47) {
        tabrix_message(h_, TABRIX_MSG_ERROR, "derozavid error (%s): not a TS packet", kPsiDecoder);
        return false;
    }

    const unsigned cc = pkt[3] & 0x0f;
    const unsigned pid = unsigned(pkt[1] & 0x1f) << 8 | pkt[2];
    if (d_->i_continuity_counter == 0xFF) {
        d_->i_continuity_counter = uint8_t(cc);
    } else {
        const unsigned prev = d_->i_continuity_counter;
        const unsigned expected = (prev + 1) & 0x0f;
        // Stored before the checks, so the next packet is compared with this one even if this one
        // is rejected.
        d_->i_continuity_counter = uint8_t(cc);
        if (cc == prev && !d_->b_discontinuity) {
            tabrix_message(h_, TABRIX_MSG_ERROR, "derozavid error (%s): TS duplicate (received %d, expected %d) for PID %d",
                           kPsiDecoder, int(cc), int(expected), int(pid));
            return false;
        }
        // The counter wraps from 15 to 0. After a gap, bytes of the current section may be lost,
        // so it is dropped and reassembly waits for a new section start.
        if (cc != expected) {
            tabrix_message(h_, TABRIX_MSG_ERROR,
                           "derozavid error (%s): TS discontinuity (received %d, expected %d) for PID %d", kPsiDecoder,
                           int(cc), int(expected), int(pid));
            d_->b_discontinuity = true;
            drop_current();
        }
    }

    if (!(pkt[3] & 0x10)) return false;
    // The payload follows the 4-byte header, or the adaptation field: with a length byte of 7 it
    // starts at 5 + 7 = 12.
    read_ = (pkt[3] & 0x20) ? 5 + pkt[4] : 4;
    if (read_ >= kPacketSize) return false;  // the adaptation field leaves no payload byte
    if (pkt[1] & 0x40) {
        // With read_ at 4 and a pointer_field of 10, the next section starts at 15, and bytes 5 to
        // 14 still belong to the section before it.
        pending_ = read_ + 1 + pkt[read_];
        read_ += 1;
    }

    // With no section under way, the bytes ahead of the announced start belong to nothing and are
    // skipped; a packet without a start is no use yet.
    if (!d_->p_current_section) {
        if (pending_ == kNone) return false;
        if (!open(pending_)) return false;
    }

    // Each pass satisfies i_need once, first for the 3-byte header and then for the body, so one
    // packet can finish several sections and begin another.
    for (;;) {
        // pointer_field says where the section carried over from earlier
        // packets ends; one that needs more bytes than that is not whole.
        if (pending_ != kNone && read_ + d_->i_need > pending_) {
            tabrix_message(h_, TABRIX_MSG_ERROR,
                           "derozavid error (%s): PSI section cut short by the start of the next section",
                           kPsiDecoder);
            drop_current();
            if (!open(pending_)) return false;
            continue;
        }
        if (read_ >= kPacketSize) return true;
        tabrix_psi_section_t* s = d_->p_current_section;
        const int avail = kPacketSize - read_;
        // While a section is received, p_payload_end serves as its write position. At offset 180
        // with 20 bytes needed, 8 are copied and 12 are left for the next packet.
        if (avail < d_->i_need) {
            std::memcpy(s->p_payload_end, pkt + read_, size_t(avail));
            s->p_payload_end += avail;
            d_->i_need -= avail;
            return true;
        }
        std::memcpy(s->p_payload_end, pkt + read_, size_t(d_->i_need));
        s->p_payload_end += d_->i_need;
        read_ += d_->i_need;
        d_->i_need = 0;

        if (!d_->b_complete_header) {
            d_->b_complete_header = true;
            // The length counts the bytes after the header: 0xB0 0x0D gives 13, a section of 16
            // bytes in all.
            const int length = (s->p_data[1] & 0x0f) << 8 | s->p_data[2];
            s->i_length = uint16_t(length);
            d_->i_need = length;
            // The limit includes the header: with a maximum of 1024, a length of 1021 passes and
            // 1022 is refused. Reassembly then resumes at an announced start in this packet, if
            // there is one.
            if (length > d_->i_section_max_size - 3) {
                tabrix_message(h_, TABRIX_MSG_ERROR, "derozavid error (%s): PSI section too long", kPsiDecoder);
                drop_current();
                if (pending_ == kNone) return true;
                if (!open(pending_)) return false;
                continue;
            }
            // The section may come back at another address, so the head's pointer is renewed. On
            // failure the head still holds the old one, which drop_current() releases.
            tabrix_psi_section_t* room = tabrix::make_room(s, size_t(3 + length), size_t(d_->i_section_max_size));
            if (!room) {
                drop_current();
                return false;
            }
            d_->p_current_section = room;
            // A length of 0 leaves nothing to wait for, so the section is completed at once.
            if (length > 0) continue;
        }

        complete();

        // An announced start takes precedence, which also skips any bytes between the finished
        // section and that start.
        if (pending_ != kNone) {
            if (!open(pending_)) return false;
        } else if (read_ < kPacketSize && pkt[read_] != 0xFF) {
            // Without an announced start, the next section follows directly unless the byte there
            // is 0xFF, which is stuffing and not a table_id.
            if (!open(read_)) return false;
        } else {
            return true;
        }
    }
}

}  // namespace

// p_data must hold a full 188-byte packet. What has to outlast the call lives in the decoder head.
// False means the packet was rejected, carried nothing usable, or memory ran out.
extern "C" bool tabrix_packet_push(tabrix_t* p_tabrix, const uint8_t* p_data) {
    TABRIX_ASSERT(p_tabrix && p_tabrix->p_decoder, "p_decoder");
    return Reassembly(p_tabrix, p_tabrix->p_decoder, p_data).run();
}
