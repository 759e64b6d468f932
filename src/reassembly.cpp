// Packet reassembly: the sections carried by the packets of one PID, checked
// and handed to the handle's decoder.
#include <tabrix/psi.h>
#include <tabrix/tabrix.h>

#include <cstring>

#include "received_section.h"
#include "section_form.h"
#include "util/check.h"
#include "util/crc32.h"

namespace {
constexpr const char* kPsiDecoder = "PSI decoder";
constexpr int kPacketSize = 188;

// One call of tabrix_packet_push: the packet, the read position and a
// pending section start, over the reassembly state of the decoder head.
class Reassembly {
public:
    Reassembly(tabrix_t* h, tabrix_decoder_t* d, const uint8_t* pkt) : h_(h), d_(d), pkt_(pkt) {}

    // True when the packet was used up to its end. False covers errors, but also a packet without
    // payload or one that arrives while no section has begun.
    bool run();

private:
    static constexpr int kNone = -1;

    bool open(int at);
    void drop_current();
    void complete();

    tabrix_t* h_;
    tabrix_decoder_t* d_;
    const uint8_t* pkt_;
    // Offset in the packet of the next byte to take.
    int read_ = 0;
    // Offset at which the section announced by pointer_field starts, or kNone. open() clears it,
    // so one start is used once.
    int pending_ = kNone;
};

// The current section must already be handed over or dropped, as its pointer is overwritten here.
bool Reassembly::open(int at) {
    tabrix_psi_section_t* s = tabrix::new_received_section(h_);
    if (!s) return false;
    d_->p_current_section = s;
    read_ = at;
    pending_ = kNone;
    // The 3 header bytes come first; their length field then tells how many more to collect.
    d_->i_need = 3;
    d_->b_complete_header = false;
    return true;
}

// Also works with no section underway, since release_sections() does nothing for a null list.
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
    // i_length does not count the 3 header bytes. For i_length 13 the total is 16, and with a
    // trailer the payload ends at data + 12.
    const size_t total = 3u + s->i_length;
    const tabrix::SectionForm form = tabrix::section_form(s->i_table_id, s->b_syntax_indicator);
    if (form.trailer) {
        // The last 4 bytes are not payload; a section too short to hold
        // them has an empty payload that ends right after its 3-byte header.
        s->p_payload_end = s->i_length >= 4 ? data + total - 4 : data + 3;
    }
    // Tested while the section is still current, so drop_current() can release it and the gather
    // function does not see it.
    if (form.crc != tabrix::Crc::none && tabrix::crc32::compute(data, total) != 0) {
        tabrix_message(h_, TABRIX_MSG_ERROR, "derozavid error (%s): Bad CRC_32 table 0x%x !!!", tabrix::kCrcReporter,
                       unsigned(s->i_table_id));
        drop_current();
        return;
    }
    if (s->b_syntax_indicator) {
        s->i_extension = uint16_t(data[3] << 8 | data[4]);
        s->i_version = uint8_t((data[5] >> 1) & 0x1f);
        s->b_current_next = (data[5] & 0x01) != 0;
        s->i_number = data[6];
        s->i_last_number = data[7];
        s->p_payload_start = data + 8;
    } else {
        // The short form has none of these fields. The values set describe a table of a single
        // section, number 0 of 0, that is in force now.
        s->i_extension = 0;
        s->i_version = 0;
        s->b_current_next = true;
        s->i_number = 0;
        s->i_last_number = 0;
        s->p_payload_start = data + 3;
    }
    // Detached before the call because pf_gather takes over the section; a later drop_current()
    // must not release it again.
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
    // 0xFF stands for no packet seen yet. It cannot clash with a real counter, which has 4 bits.
    if (d_->i_continuity_counter == 0xFF) {
        d_->i_continuity_counter = uint8_t(cc);
    } else {
        const unsigned prev = d_->i_continuity_counter;
        const unsigned expected = (prev + 1) & 0x0f;
        d_->i_continuity_counter = uint8_t(cc);
        // A repeated packet is ignored, so its bytes are not appended twice. Once b_discontinuity
        // is set, a repeated counter is handled as a discontinuity below.
        if (cc == prev && !d_->b_discontinuity) {
            tabrix_message(h_, TABRIX_MSG_ERROR, "derozavid error (%s): TS duplicate (received %d, expected %d) for PID %d",
                           kPsiDecoder, int(cc), int(expected), int(pid));
            return false;
        }
        // With a previous counter of 4 and 7 received, 5 was expected. The missing packets may
        // have held part of the section, so what was collected is useless.
        if (cc != expected) {
            tabrix_message(h_, TABRIX_MSG_ERROR,
                           "derozavid error (%s): TS discontinuity (received %d, expected %d) for PID %d", kPsiDecoder,
                           int(cc), int(expected), int(pid));
            d_->b_discontinuity = true;
            drop_current();
        }
    }

    if (!(pkt[3] & 0x10)) return false;
    // The adaptation field follows the 4 header bytes with its own length byte: a length of 7 puts
    // the payload at offset 12.
    read_ = (pkt[3] & 0x20) ? 5 + pkt[4] : 4;
    if (read_ >= kPacketSize) return false;  // the adaptation field leaves no payload byte
    // The first payload byte is then pointer_field, counted from the byte after it. With the
    // payload at 4 and a value of 10, read_ becomes 5 and pending_ 15, so bytes 5 to 14 end the
    // earlier section.
    if (pkt[1] & 0x40) {
        pending_ = read_ + 1 + pkt[read_];
        read_ += 1;
    }

    // Without a section underway, the bytes before pending_ belong to one whose start was missed,
    // and open() jumps over them.
    if (!d_->p_current_section) {
        if (pending_ == kNone) return false;
        if (!open(pending_)) return false;
    }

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
        // The packet ends first: take what is there and resume with the next one. Until complete()
        // runs, p_payload_end serves as the write position.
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
            // A 12-bit length: bytes 0xB1 0x2D give 0x12D = 301.
            const int length = (s->p_data[1] & 0x0f) << 8 | s->p_data[2];
            s->i_length = uint16_t(length);
            d_->i_need = length;
            // The limit includes the header, so a maximum of 1024 accepts a length up to 1021.
            if (length > d_->i_section_max_size - 3) {
                tabrix_message(h_, TABRIX_MSG_ERROR, "derozavid error (%s): PSI section too long", kPsiDecoder);
                drop_current();
                if (pending_ == kNone) return true;
                if (!open(pending_)) return false;
                continue;
            }
            tabrix_psi_section_t* room = tabrix::make_room(s, size_t(3 + length), size_t(d_->i_section_max_size));
            // The old section is still current after a failed make_room(), so it can be dropped as
            // usual.
            if (!room) {
                drop_current();
                return false;
            }
            // make_room() may have moved the section, after which s must not be used.
            d_->p_current_section = room;
            // A length of 0 falls through to complete(); another pass could return at the packet's
            // end with the section still waiting.
            if (length > 0) continue;
        }

        complete();

        // An announced start takes precedence over whatever follows the finished section. Without
        // one, the next section begins right here unless the byte is 0xFF, which marks stuffing.
        if (pending_ != kNone) {
            if (!open(pending_)) return false;
        } else if (read_ < kPacketSize && pkt[read_] != 0xFF) {
            if (!open(read_)) return false;
        } else {
            return true;
        }
    }
}

}  // namespace

// p_data must hold a whole 188-byte packet. What outlasts the call is kept in the decoder, so the
// Reassembly object can be a temporary.
extern "C" bool tabrix_packet_push(tabrix_t* p_tabrix, const uint8_t* p_data) {
    TABRIX_ASSERT(p_tabrix && p_tabrix->p_decoder, "p_decoder");
    return Reassembly(p_tabrix, p_tabrix->p_decoder, p_data).run();
}
