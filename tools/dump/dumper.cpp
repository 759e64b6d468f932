// Routing packets to decoders, printing tables, the summary and the bounds.
#include "dumper.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <tuple>

#include "registry/names.h"

namespace tdump {

namespace {

// Routes transport packets by PID to the decoder handles attached there, prints the tables they
// deliver, and closes with the guide, the XMLTV file and the summary. What a PID should be decoded
// as is first recorded in its entry of pids_ and becomes Slots in ensure once the PID has been
// seen. Decoders call back into on_table while a packet is being pushed, and the tables they
// deliver can name further PIDs to decode. Changes that would free or alter a decoder still
// running are queued and carried out by after_push. finish must come after the last packet,
// because it empties those queues and writes the closing output.
constexpr uint16_t kNullPid = 0x1fff;
// A PID has 13 bits, so 8192 entries cover every value and packet can index pids_ without a range
// check.
constexpr size_t kPidCount = 8192;

// Computes the 64-bit FNV-1a hash: xor a byte in, then multiply, with wraparound modulo 2^64 as
// part of the algorithm. Reading the bytes as unsigned char matters, since a negative char would
// be sign-extended and change the upper bits of h.
uint64_t fnv1a(const std::string& s) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Packs both parts into one map key: table_id 0x42 with extension 0x1234 gives 0x421234. evict and
// check_memory take it apart again with the same shift and mask, so all three must change
// together.
uint32_t subkey(uint8_t table_id, uint16_t extension) { return uint32_t(table_id) << 16 | extension; }

size_t list_length(const tabrix_psi_section_t* s) {
    size_t n = 0;
    for (; s; s = s->p_next) ++n;
    return n;
}

// Valid only for a Slot of kind demux whose decoder is attached, because the cast does not check
// what p_decoder points to.
tabrix_demux_t* demux_of(const Slot& s) { return reinterpret_cast<tabrix_demux_t*>(s.h->p_decoder); }

// Returns the first family that is attached once per program, or null if there is none, in which
// case want_program does nothing.
const Family* programs_family() {
    for (const Family& f : families())
        if (f.attach_by == Attach::programs) return &f;
    return nullptr;
}

}  // namespace

Dumper::Dumper(const Options& opts, std::FILE* out, std::FILE* err, Progress* progress)
    : opts_(opts), out_(out), err_(err), progress_(progress), programs_family_(programs_family()), pids_(kPidCount) {
    // Each family takes one bit of a FamMask, so the registry may not hold more families than the
    // mask has bits.
    assert(families().size() <= sizeof(FamMask) * 8);
    // This loop has to finish before the next one, because want_family ignores a family that is
    // not needed.
    for (const Family& f : families())
        if (wanted(f)) needed_ |= fam_bit(f);
    // No packet has been seen yet, so this only records the wish; the handles are made when the
    // first packet of the PID arrives.
    for (const Family& f : families())
        if (f.pid != kNoPid) want_family(f.pid, f);
    if (opts_.epg || !opts_.xmltv.empty()) epg_ = std::make_unique<Epg>();
}

// Handles are released by hand before pids_ goes away. The sniffer is held apart from the slots,
// while p.demux merely points at one of the slots and needs no release of its own.
Dumper::~Dumper() {
    for (auto& p : pids_) {
        for (auto& s : p.slots) release(*s);
        if (p.sniffer) release(*p.sniffer);
    }
}

// Undoes the attachment in the way that matches the kind, then deletes the handle. A null handle
// makes a second call harmless, and a null p_decoder covers a Slot whose attach failed. The
// sniffer's decoder was created directly and not by an attach call, so it is deleted directly and
// its pointer cleared before the handle goes.
void Dumper::release(Slot& s) {
    if (!s.h) return;
    if (s.h->p_decoder) {
        switch (s.kind) {
        case Slot::Kind::direct: s.fam->detach(s.h, 0, 0); break;
        case Slot::Kind::demux: tabrix_DetachDemux(s.h); break;
        case Slot::Kind::sniffer:
            tabrix_decoder_delete(s.h->p_decoder);
            s.h->p_decoder = nullptr;
            break;
        }
    }
    tabrix_delete(s.h);
    s.h = nullptr;
    s.subtables.clear();
}

// Decides whether a family is decoded at all, which is wider than what gets printed. A summary or
// an absence of table filters needs every family; otherwise one matching table name or one
// accepted table_id is enough.
bool Dumper::wanted(const Family& f) const {
    if (opts_.summary || (opts_.names.empty() && opts_.table_ids.empty())) return true;
    if (f.names) return true;  // it names the other PIDs
    for (const std::string& one : split_names(f.tables))
        if (opts_.names.count(one)) return true;
    for (unsigned t : opts_.table_ids)
        if (f.accepts(uint8_t(t))) return true;
    return false;
}

// The PID filter must pass first. After that the name and table_id filters are alternatives: with
// the name "pat" and the id 0x42 both given, a table matching either one is printed. Names are
// compared in lower case.
bool Dumper::printable(const Node& t, uint16_t pid) const {
    if (!opts_.pids.empty() && !opts_.pids.count(pid)) return false;
    if (opts_.names.empty() && opts_.table_ids.empty()) return true;
    const Node* name = t.find("table");
    const Node* tid = t.find("table_id");
    if (name && opts_.names.count(lower(name->s))) return true;
    return tid && opts_.table_ids.count(unsigned(tid->i));
}

// Records that a family is wanted on a PID. Families with a handle of their own go into the direct
// mask, the others into the allowed mask of the one demultiplexer that they share. A bit that is
// already set ends the call, so repeated requests cost nothing.
void Dumper::want_family(uint16_t pid, const Family& f) {
    if (!needed(f) || pid >= kPidCount) return;
    Pid& p = pids_[pid];
    if (f.direct()) {
        if (p.direct & fam_bit(f)) return;
        p.direct |= fam_bit(f);
    } else {
        if (p.allowed & fam_bit(f)) return;
        p.allowed |= fam_bit(f);
        // The Slot holds its own copy of the mask, and on_new_subtable reads that copy, so it has
        // to follow.
        if (p.demux) p.demux->allowed |= fam_bit(f);
    }
    if (p.seen) ensure(pid);
}

// Withdraws a PID from the families that have it as their fixed PID, once a table or the scan has
// shown that it carries something else. The family passed as only keeps its place; null spares
// none. This happens once per PID, so a later want_family can add a family again without having it
// taken away.
void Dumper::claim(uint16_t pid, const Family* only) {
    if (pid >= kPidCount || pid == 0) return;  // PID 0 is the PAT's whatever a PMT says
    Pid& p = pids_[pid];
    if (p.claimed) return;
    p.claimed = true;
    FamMask fixed = 0;
    for (const Family& f : families())
        if (f.pid == pid && &f != only) fixed |= fam_bit(f);
    p.direct &= ~fixed;
    p.allowed &= ~fixed;
    if (p.demux) p.demux->allowed &= ~fixed;
    // Their decoders go once the packet being pushed is done.
    for (auto& s : p.slots)
        if (s->kind == Slot::Kind::direct && (fixed & fam_bit(*s->fam))) s->dropped = dropped_ = true;
}

// Adds one PMT decoder for a program. Several programs may share a PID, and each gets its own
// handle. The limit counts programs over all PIDs; beyond it the request is dropped, with one
// warning for the whole run.
void Dumper::want_program(uint16_t pid, uint16_t program) {
    if (!programs_family_ || pid >= kPidCount) return;
    Pid& p = pids_[pid];
    if (std::find(p.programs.begin(), p.programs.end(), program) != p.programs.end()) return;
    if (programs_ >= kMaxPrograms) {
        if (!warned_programs_ && !opts_.quiet) {
            if (progress_) progress_->hide();
            std::fprintf(err_, "tabrix-dump: more than %zu programs: the PMTs of the others are not decoded\n",
                         kMaxPrograms);
        }
        warned_programs_ = true;
        return;
    }
    p.programs.push_back(program);
    ++programs_;
    if (p.seen) ensure(pid);
}

// Creates a Slot and stores it in its PID, which owns it; the returned pointer is only borrowed.
// The unique_ptr keeps the Slot at a fixed address while the vector grows, which callbacks and
// queues holding the raw pointer rely on.
Slot* Dumper::new_slot(uint16_t pid, Slot::Kind kind) {
    auto s = std::make_unique<Slot>();
    s->dumper = this;
    s->pid = pid;
    s->kind = kind;
    s->h = tabrix_new(&Dumper::on_message, opts_.verbose ? TABRIX_MSG_DEBUG : TABRIX_MSG_ERROR);
    if (!s->h) return nullptr;
    // The static callbacks find their way back to the Slot through this pointer. Until it is set,
    // on_message sees null and ignores the message.
    s->h->p_sys = s.get();
    // A handle made while a packet is being handled gets its data from the next packet on; born
    // records the last packet it missed.
    s->born = packets_;
    s->take = &Dumper::on_table;
    Slot* raw = s.get();
    Pid& p = pids_[pid];
    if (kind == Slot::Kind::sniffer)
        p.sniffer = std::move(s);
    else
        p.slots.push_back(std::move(s));
    return raw;
}

// Makes the handles that the PID's masks and program list ask for and that do not exist yet. It
// may be called any number of times, and a handle that could not be attached is removed, so a
// later call tries again.
void Dumper::ensure(uint16_t pid) {
    Pid& p = pids_[pid];
    // Works only right after new_slot, while the failed Slot is still the last in the vector.
    auto drop_last = [&p, this] {
        release(*p.slots.back());
        p.slots.pop_back();
    };
    for (const Family& f : families()) {
        if (f.attach_by != Attach::own_handle || !(p.direct & fam_bit(f))) continue;
        bool have = false;
        for (auto& s : p.slots) have = have || (s->kind == Slot::Kind::direct && s->fam == &f);
        if (have) continue;
        Slot* s = new_slot(pid, Slot::Kind::direct);
        if (!s) continue;
        // The family is set before attaching because release needs it to detach a direct Slot.
        s->fam = &f;
        if (!f.attach(s->h, 0, 0, s)) drop_last();
    }
    for (uint16_t program : p.programs) {
        bool have = false;
        for (auto& s : p.slots)
            have = have || (s->kind == Slot::Kind::direct && s->fam == programs_family_ && s->program == program);
        if (have) continue;
        Slot* s = new_slot(pid, Slot::Kind::direct);
        if (!s) continue;
        s->fam = programs_family_;
        s->program = program;
        // For these families the extension is the program number, so each handle takes the PMT of
        // just one program.
        if (!programs_family_->attach(s->h, 0, program, s)) drop_last();
    }
    if (p.allowed && !p.demux) {
        Slot* s = new_slot(pid, Slot::Kind::demux);
        if (s) {
            // The mask must be in place before the demultiplexer can report a subtable, since
            // on_new_subtable refuses families that are not in it.
            s->allowed = p.allowed;
            if (tabrix_AttachDemux(s->h, &Dumper::on_new_subtable, s))
                p.demux = s;
            else
                drop_last();
        }
    }
    // One handle per PID is chosen to count transport errors; on_message ignores the transport
    // messages of the rest.
    if (!p.counter && !p.slots.empty()) p.counter = p.slots.front()->h;
}

void Dumper::packet(const uint8_t* pkt) {
    const TextScope text(text_, &system_);
    ++packets_;
    // The PID is the low five bits of the second byte followed by the third: 0x41 0x12 gives
    // 0x0112, with the flag bits masked off.
    const uint16_t pid = uint16_t((pkt[1] & 0x1f) << 8 | pkt[2]);
    Pid& p = pids_[pid];
    ++p.packets;
    // Null packets are stuffing: they are counted but neither decoded nor checked for continuity.
    if (pid == kNullPid) return;
    if (!p.seen) {
        p.seen = true;
        ensure(pid);
        // These handles exist before the push below, so unlike the ones made in a callback they do
        // not miss the current packet.
        for (auto& s : p.slots) s->born = packets_ - 1;  // they get this packet
    }
    // Where a counting handle exists, the library's own messages supply these counts through
    // on_message, and checking here too would count each error twice.
    if (!p.counter) check_continuity(p, pkt);
    // Handles added while this packet is pushed get packets from the next one.
    const size_t n = p.slots.size();
    // The scan goes first: a section it hands over began before its decoder
    // was attached, so it comes before any that decoder completes in this
    // packet (sections packed back to back keep their order).
    if (opts_.scan) sniff(pid, pkt);
    // The loop goes by index because a callback may append to the slots and move the vector's
    // storage, which would invalidate iterators. A Slot that claim has marked gets no more data,
    // even within this packet.
    for (size_t i = 0; i < n; ++i)
        if (!p.slots[i]->dropped) tabrix_packet_push(p.slots[i]->h, pkt);
    // The decoders have returned by now, so they can be detached or changed.
    if (!invalidate_.empty() || !over_cap_.empty() || dropped_) after_push();
    if (packets_ % kCheckEvery == 0) check_memory();
}

// The continuity of a PID that no decoder watches (audio, video, data): the
// counter goes up by one with every packet that carries a payload; one
// repetition is allowed; a discontinuity_indicator announces a break.
void Dumper::check_continuity(Pid& p, const uint8_t* pkt) {
    const int cc = pkt[3] & 0x0f;
    const bool payload = pkt[3] & 0x10;
    const bool adaptation = pkt[3] & 0x20;
    // The indicator is the top bit of the byte after the adaptation field length, and that byte
    // exists only when the length is above zero.
    const bool announced = adaptation && pkt[4] > 0 && (pkt[5] & 0x80);
    const int last = p.last_cc;
    p.last_cc = int8_t(cc);
    // The first packet of a PID and an announced break have no predecessor to compare with;
    // last_cc is already updated, so checking resumes with the next packet.
    if (last < 0 || announced) return;
    // Without a payload the counter has to stand still.
    if (!payload) {
        if (cc != last) ++p.discontinuities;
        return;
    }
    if (cc == last) {
        ++p.duplicates;
        return;
    }
    // The counter wraps after 15, so 0 is right after 15. A jump from 7 to 9 counts as one
    // discontinuity, and so does any longer gap.
    if (cc != ((last + 1) & 0x0f)) ++p.discontinuities;
}

// ------------------------------------------------------------ scan

void Dumper::sniff(uint16_t pid, const uint8_t* pkt) {
    Pid& p = pids_[pid];
    // The PES verdict is final for the PID, while a scrambled packet is merely skipped.
    if (p.pes || (pkt[3] >> 6) != 0) return;  // PES, or a scrambled packet
    if (!p.classified) {
        if (!(pkt[1] & 0x40) || !(pkt[3] & 0x10)) return;  // wait for a unit start with payload
        // The payload follows the four header bytes, or the adaptation field if there is one: with
        // a length byte of 7 it starts at 5 + 7 = 12. If fewer than three bytes remain, the
        // decision waits for the next unit start.
        size_t off = 4;
        if (pkt[3] & 0x20) off = 5 + size_t(pkt[4]);
        if (off + 3 > 188) return;
        p.classified = true;
        // The bytes 00 00 01 open a PES packet. A section payload starts with a pointer byte
        // instead; a PAT right after a zero pointer reads 00 00 b0, so the third byte tells them
        // apart.
        if (pkt[off] == 0 && pkt[off + 1] == 0 && pkt[off + 2] == 1) {
            p.pes = true;
            return;
        }
    }
    if (!p.sniffer) {
        Slot* s = new_slot(pid, Slot::Kind::sniffer);
        if (!s) return;
        // This decoder collects whole sections whatever their table_id; 4096 bytes is the largest
        // size a private section can have.
        s->h->p_decoder = tabrix_decoder_new(&Dumper::on_sniffed, 4096, true, sizeof(tabrix_decoder_t));
        if (!s->h->p_decoder) {
            release(*s);
            p.sniffer.reset();
            return;
        }
        // On a PID with no other handle the sniffer supplies the error counts, and packet stops
        // calling check_continuity.
        if (!p.counter) p.counter = s->h;
    }
    // Which packet each completed section began in: a decoder attached in
    // packet B has missed every section that began up to B.
    tabrix_decoder_t* head = p.sniffer->h->p_decoder;
    // A section already in progress began in the packet noted in sniff_started; otherwise the
    // first one to complete must begin in this packet. sniffed then moves the value on for further
    // sections. If one runs from packet 10 to 12 and another starts and ends in 12, they are dated
    // 10 and 12.
    const bool in_progress = head->p_current_section != nullptr;
    p.sniff_next_start = in_progress ? p.sniff_started : packets_;
    p.sniff_completed = 0;
    tabrix_packet_push(p.sniffer->h, pkt);
    // A section left open after the push began in this packet only if none was open before or the
    // earlier one has completed. Otherwise it is still the same one and keeps its start.
    if (p.sniffer && p.sniffer->h->p_decoder && p.sniffer->h->p_decoder->p_current_section &&
        (!in_progress || p.sniff_completed > 0))
        p.sniff_started = packets_;
}

void Dumper::on_sniffed(tabrix_t* h, tabrix_psi_section_t* section) {
    auto* s = static_cast<Slot*>(h->p_sys);
    s->dumper->sniffed(*s, section);
}

// The handle on this PID that decodes sections of f (with the extension
// `ext`, for the PMT), or null.
Slot* Dumper::decoder_for(Pid& p, const Family& f, uint16_t ext) {
    // Families without a handle of their own share the demultiplexer, so the extension plays no
    // part in finding it.
    if (!f.direct()) return (p.allowed & fam_bit(f)) ? p.demux : nullptr;
    for (auto& s : p.slots)
        if (s->kind == Slot::Kind::direct && s->fam == &f && (f.attach_by != Attach::programs || s->program == ext))
            return s.get();
    return nullptr;
}

// Takes ownership of the section: each path either deletes it or hands it to a decoder.
void Dumper::sniffed(Slot& slot, tabrix_psi_section_t* sec) {
    const uint16_t pid = slot.pid;
    Pid& p = pids_[pid];
    // This packet number is compared with the decoder's born below. For a section that began in
    // packet 10, a decoder born in 9 received all of it, while one born in 10 or later has to be
    // handed it.
    const uint64_t started = p.sniff_next_start;
    p.sniff_next_start = packets_;
    ++p.sniff_completed;
    const Family* f = family_for(sec->i_table_id);
    Slot* target = f ? decoder_for(p, *f, sec->i_extension) : nullptr;
    if (!f || !f->scanned || !needed(*f)) {
        if (!target) {
            auto k = std::make_pair(pid, sec->i_table_id);
            // Past the limit no new pairs are added, but those already known go on counting.
            if (other_sections_.size() < kMaxSeen || other_sections_.count(k)) ++other_sections_[k];
        }
        tabrix_DeletePSISections(sec);
        return;
    }
    if (!target) {
        // Nobody decodes it here yet: attach. Splice information found on a
        // PID tells what the PID carries.
        if (f->attach_by == Attach::programs)
            want_program(pid, sec->i_extension);
        else
            want_family(pid, *f);
        // A family without a fixed PID turning up here shows what the PID really carries, so
        // families placed here by default give way.
        if (!f->direct() && f->pid == kNoPid) claim(pid, f);
        target = decoder_for(p, *f, sec->i_extension);
    }
    // A decoder that was there before the section began has it itself (the
    // scan goes before the packet is pushed: a demultiplexer that takes the
    // family from now on completes it from this packet); one attached since
    // the section began missed its start and is handed this one.
    if (target && target->born < started) target = nullptr;
    if (!target || !target->h || !target->h->p_decoder) {
        tabrix_DeletePSISections(sec);
        return;
    }
    // The demultiplexer picks the subtable decoder itself, creating it through on_new_subtable if
    // need be; a direct handle is fed through its family.
    if (target->kind == Slot::Kind::demux)
        tabrix_Demux(target->h, sec);
    else
        f->gather(target->h, sec);
}

// ------------------------------------------------------------ subtables

void Dumper::on_new_subtable(tabrix_t* h, uint8_t table_id, uint16_t extension, void* data) {
    Slot& s = *static_cast<Slot*>(data);
    Dumper& d = *s.dumper;
    const Family* f = family_for(table_id);
    // Direct families have handles of their own, and a family missing from the mask was not asked
    // for or has been withdrawn by claim.
    if (!f || f->direct() || !(s.allowed & fam_bit(*f))) return;
    // For short-keyed families all extensions share the decoder stored under extension 0.
    const uint16_t key_ext = f->short_key ? 0 : extension;
    // A short-keyed decoder is already there for another extension.
    if (tabrix_demuxGetSubDec(demux_of(s), table_id, key_ext)) return;
    if (!f->attach(h, table_id, key_ext, &s)) return;
    // The tick records when the subtable was last active; deliver refreshes it, and eviction
    // starts with the lowest.
    s.subtables[subkey(table_id, key_ext)] = ++d.tick_;
    ++d.subtables_;
    // The demultiplexer is still at work here, so the Slot is only queued and after_push does the
    // evicting. The same Slot may be queued more than once.
    if (s.subtables.size() > kMaxSubtables || d.subtables_ > kMaxAllSubtables) d.over_cap_.push_back(&s);
}

// Detaches one subtable decoder and removes its record. The total falls only if the key was on
// record, which keeps it in step with the maps.
void Dumper::evict(Slot& s, uint32_t key) {
    const auto tid = uint8_t(key >> 16);
    const auto ext = uint16_t(key & 0xffff);
    if (tabrix_demux_subdec_t* sub = tabrix_demuxGetSubDec(demux_of(s), tid, ext)) sub->pf_detach(s.h, tid, ext);
    if (s.subtables.erase(key)) --subtables_;
    ++evicted_;
}

// Detaches the `count` least recently used subtable decoders of all
// demultiplexers (a table they were collecting is lost; they come back
// with their next section).
void Dumper::evict_oldest(size_t count) {
    std::vector<std::tuple<uint64_t, Slot*, uint32_t>> all;
    for (auto& p : pids_)
        if (p.demux)
            for (auto& [key, t] : p.demux->subtables) all.emplace_back(t, p.demux, key);
    // The count is capped at what exists, and only that many entries need sorting; the tick comes
    // first in the tuple, so the oldest lead.
    count = std::min(count, all.size());
    std::partial_sort(all.begin(), all.begin() + long(count), all.end());
    for (size_t i = 0; i < count; ++i) evict(*std::get<1>(all[i]), std::get<2>(all[i]));
    if (!warned_subtables_ && !opts_.quiet && count) {
        if (progress_) progress_->hide();
        std::fprintf(err_, "tabrix-dump: too many subtables at once: the least recently used are dropped\n");
    }
    warned_subtables_ = warned_subtables_ || count;
}

// Forgets the delivered version, so that the next repetition is delivered
// again (all versions, or families whose version never moves).
void Dumper::forget_version(Slot& slot, const TableKey& key) {
    if (!slot.h || !slot.h->p_decoder) return;
    // A demultiplexer keeps a version for each subtable decoder, a direct handle just one, so the
    // flag to clear sits in different places.
    if (slot.kind == Slot::Kind::demux) {
        tabrix_demux_subdec_t* sub = tabrix_demuxGetSubDec(demux_of(slot), key.table_id, key.extension);
        if (sub && sub->p_decoder) sub->p_decoder->b_current_valid = false;
    } else {
        slot.h->p_decoder->b_current_valid = false;
    }
}

// The order matters: invalidate_ holds raw Slot pointers, so it is worked off before
// release_dropped frees any. over_cap_ refers to demultiplexer slots, which claim never marks as
// dropped, so its pointers outlive that step.
void Dumper::after_push() {
    for (auto& [slot, key] : invalidate_)
        if (!slot->dropped) forget_version(*slot, key);
    invalidate_.clear();
    if (dropped_) release_dropped();
    if (over_cap_.empty()) return;
    for (Slot* s : over_cap_) {
        // An earlier entry for the same Slot may already have brought it below the limit.
        if (s->subtables.size() <= kMaxSubtables) continue;
        std::vector<std::pair<uint64_t, uint32_t>> v;
        for (auto& [key, t] : s->subtables) v.emplace_back(t, key);
        // Going down to seven eighths leaves room, so that not every new subtable triggers another
        // round. With a limit of 800, a Slot holding 801 would lose 101 and keep 700.
        const size_t drop = v.size() - kMaxSubtables * 7 / 8;
        std::partial_sort(v.begin(), v.begin() + long(drop), v.end());
        for (size_t i = 0; i < drop; ++i) evict(*s, v[i].second);
        if (!warned_subtables_ && !opts_.quiet) {
            if (progress_) progress_->hide();
            std::fprintf(err_, "tabrix-dump: PID 0x%04x: more than %zu subtables: the least recently used are dropped\n",
                         s->pid, kMaxSubtables);
        }
        warned_subtables_ = true;
    }
    over_cap_.clear();
    if (subtables_ > kMaxAllSubtables) evict_oldest(subtables_ - kMaxAllSubtables * 7 / 8);
}

void Dumper::release_dropped() {
    dropped_ = false;
    for (auto& p : pids_) {
        bool any = false;
        for (auto& s : p.slots) any = any || s->dropped;
        if (!any) continue;
        for (auto& s : p.slots)
            if (s->dropped) {
                // This comparison has to come before release, which sets the Slot's handle to
                // null.
                if (p.counter == s->h) p.counter = nullptr;
                release(*s);
            }
        std::erase_if(p.slots, [](const std::unique_ptr<Slot>& s) { return s->dropped; });
        // The counting role passes to a remaining handle, then to the sniffer. If there is
        // neither, packet goes back to check_continuity.
        if (!p.counter && !p.slots.empty()) p.counter = p.slots.front()->h;
        if (!p.counter && p.sniffer) p.counter = p.sniffer->h;
    }
}

// Bounds the sections held by subtable decoders that are still collecting. Once the total passes
// the limit, the least recently active holders are evicted until it is down to half, so the next
// check does not start at the edge again.
void Dumper::check_memory() {
    std::vector<std::tuple<uint64_t, Slot*, uint32_t, size_t>> held;
    size_t total = 0;
    for (auto& p : pids_) {
        if (!p.demux || !p.demux->h || !p.demux->h->p_decoder) continue;
        for (auto& [key, t] : p.demux->subtables) {
            tabrix_demux_subdec_t* sub =
                tabrix_demuxGetSubDec(demux_of(*p.demux), uint8_t(key >> 16), uint16_t(key & 0xffff));
            if (!sub || !sub->p_decoder) continue;
            const size_t n = list_length(sub->p_decoder->p_sections);
            total += n;
            // A decoder holding no sections would free nothing, so it is not a candidate.
            if (n) held.emplace_back(t, p.demux, key, n);
        }
    }
    if (total <= kMaxHeldSections) return;
    std::sort(held.begin(), held.end());
    for (auto& [t, slot, key, n] : held) {
        if (total <= kMaxHeldSections / 2) break;
        evict(*slot, key);
        total -= n;
    }
    if (!warned_subtables_ && !opts_.quiet) {
        if (progress_) progress_->hide();
        std::fprintf(err_, "tabrix-dump: too many incomplete tables held: the least recently used are dropped\n");
    }
    warned_subtables_ = true;
}

// ------------------------------------------------------------ output

void Dumper::on_table(Receiver& r, const Family& f, void* table) {
    auto& s = static_cast<Slot&>(r);
    // The table is turned into a Node first, and everything that still reads the table itself runs
    // before destroy at the end.
    Node n = f.describe(table, s.pid, s.dumper->system_);
    // The key of its decoder: a subtable decoder's is (table_id, extension),
    // or (table_id, 0) when short-keyed.
    const Node* id = n.find("table_id");
    const Node* ext = n.find("table_id_extension");
    // Only for these families is the extension looked at, so their tables must have a
    // table_id_extension field; table_id is required of every table.
    const bool keyed = f.attach_by == Attach::subtable && !f.short_key && ext->kind == Kind::Int;
    const bool printed = s.dumper->deliver(s, {&f, uint8_t(id->i), uint16_t(keyed ? ext->i : 0)}, std::move(n));
    if (printed && s.dumper->opts_.on_printed) s.dumper->opts_.on_printed(f, table);
    // This runs whether or not the table was printed, so filters on the output do not stop the
    // dumper from following a table to further PIDs.
    if (f.names) f.names(table, &Dumper::on_named, s.dumper);
    if (s.dumper->epg_) s.dumper->epg_->take(f, table, s.dumper->system_.system());
    f.destroy(table);
}

void Dumper::on_named(void* dumper, uint16_t pid, uint8_t table_id, uint16_t extension) {
    auto& d = *static_cast<Dumper*>(dumper);
    // An elementary stream needs no table decoder; claiming the PID for no family clears all the
    // fixed ones from it.
    if (table_id == kElementaryStream) {
        d.claim(pid, nullptr);
        return;
    }
    const Family* f = family_for(table_id);
    if (!f) return;
    if (f->scanned && !f->direct() && f->pid == kNoPid) d.claim(pid, f);
    if (f->attach_by == Attach::programs)
        d.want_program(pid, extension);
    else
        d.want_family(pid, *f);
}

bool Dumper::deliver(Slot& slot, const TableKey& key, Node&& table) {
    ++tick_;
    // A delivery counts as use and moves the subtable to the back of the eviction order.
    if (slot.kind == Slot::Kind::demux) {
        auto it = slot.subtables.find(subkey(key.table_id, key.extension));
        if (it != slot.subtables.end()) it->second = tick_;
    }
    // A decoder that takes the version as current after the callback has its
    // flag cleared once the packet is pushed; the others at once, so that a
    // repetition in the same packet counts too.
    if (opts_.all_versions || key.fam->unversioned) {
        if (key.fam->late_version)
            invalidate_.emplace_back(&slot, key);
        else
            forget_version(slot, key);
    }

    std::string json;
    write_json(table, json);
    // The digest is taken from the JSON form even when text is printed, so both formats agree on
    // what is a repetition. Equal digests are treated as the same table.
    const uint64_t digest = fnv1a(json);
    const bool fresh = printed_.insert(digest).second;
    if (fresh) {
        printed_order_.push_back(digest);
        // The oldest digest leaves both containers together; if that table comes again later, it
        // counts as new.
        if (printed_order_.size() > kMaxPrinted) {
            printed_.erase(printed_order_.front());
            printed_order_.pop_front();
        }
    }
    const Node* name = table.find("table");
    auto k = std::make_tuple(slot.pid, name ? name->s : std::string(), key.table_id);
    if (seen_.size() < kMaxSeen || seen_.count(k)) {
        Seen& e = seen_[k];
        ++e.deliveries;
        if (fresh) ++e.distinct;
    }
    if (const Node* complete = table.find("complete"); complete && complete->kind == Kind::Bool) {
        auto c = std::make_tuple(slot.pid, key.table_id, key.extension);
        if (completeness_.size() < kMaxSeen || completeness_.count(c)) {
            const Node* version = table.find("version");
            // Each delivery overwrites the entry, so a complete one clears the mark left by an
            // incomplete one before it, and the summary shows the last state.
            completeness_[c] = {name ? name->s : std::string(),
                                version && version->kind == Kind::Int ? unsigned(version->i) : 0u, !complete->b};
        }
    }
    // Statistics are already updated at this point, so what is filtered out here still shows up in
    // the summary.
    if ((!fresh && !opts_.all_versions) || !opts_.tables || !printable(table, slot.pid)) return false;
    emit(table, json);
    return true;
}

// Writes JSON as one object per line, and text with a blank line between tables. first_output_ is
// also read by finish and print_summary, which use it to separate their own parts.
void Dumper::emit(const Node& table, const std::string& json) {
    if (progress_) progress_->hide();
    ++printed_count_;
    if (opts_.json) {
        std::fwrite(json.data(), 1, json.size(), out_);
        std::fputc('\n', out_);
        return;
    }
    std::string text;
    if (!first_output_) text += '\n';
    first_output_ = false;
    write_text_table(table, text);
    std::fwrite(text.data(), 1, text.size(), out_);
}

void Dumper::on_message(tabrix_t* h, int level, const char* text) {
    auto* s = static_cast<Slot*>(h->p_sys);
    if (!s) return;
    Dumper& d = *s->dumper;
    Pid& p = d.pids_[s->pid];
    // Every handle of a PID sees the same packets: count and show their
    // transport messages once.
    const bool transport = std::strstr(text, "(PSI decoder)") || std::strstr(text, "(misc PSI)");
    if (transport && h != p.counter) return;
    // The counts depend on the library's message texts, so a change of wording there must be
    // matched here. Counting comes before the level test, so quiet mode does not alter the
    // summary.
    if (std::strstr(text, "TS discontinuity"))
        ++p.discontinuities;
    else if (std::strstr(text, "TS duplicate"))
        ++p.duplicates;
    else if (std::strstr(text, "Bad CRC_32"))
        ++p.crc_errors;
    // Levels above the error level are the more detailed ones and need verbose; errors are shown
    // unless quiet is set.
    if (level > TABRIX_MSG_ERROR ? !d.opts_.verbose : d.opts_.quiet) return;
    if (d.progress_) d.progress_->hide();
    std::fprintf(d.err_, "PID 0x%04x: %s\n", s->pid, text);
}

bool Dumper::finish(const InputStats& in) {
    const TextScope text(text_, &system_);
    after_push();
    bool written = true;
    if (epg_ && !opts_.xmltv.empty()) {
        const std::string listing = epg_->xmltv();
        std::FILE* f = std::fopen(opts_.xmltv.c_str(), "wb");
        // A file that cannot be opened, a short write and a failing fclose all count as failure.
        // The last matters because buffered data may reach the disk only then.
        written = f && std::fwrite(listing.data(), 1, listing.size(), f) == listing.size();
        if (f && std::fclose(f) != 0) written = false;
        if (!written) {
            if (progress_) progress_->hide();
            std::fprintf(err_, "tabrix-dump: %s: cannot write the XMLTV file\n", opts_.xmltv.c_str());
        }
    }
    if (epg_ && opts_.epg) {
        if (progress_) progress_->hide();
        const std::string listing = epg_->render(opts_.json);
        // The blank line appears only in text mode and only between two parts that both have
        // content.
        if (!opts_.json && !first_output_ && !listing.empty()) std::fputc('\n', out_);
        first_output_ = first_output_ && listing.empty();
        std::fwrite(listing.data(), 1, listing.size(), out_);
    }
    if (opts_.summary) print_summary(in);
    std::fflush(out_);
    // The result reflects the XMLTV file alone; without one it is true.
    return written;
}

// Collects everything in one Node tree first, then writes that tree as JSON or lays it out as
// text. The text part looks fields up by name, so renaming a field above means renaming it below
// as well.
void Dumper::print_summary(const InputStats& in) {
    Node n;
    Obj o(n);
    o.plain("type", "summary")
        .u("bytes", in.bytes)
        .u("packets", in.packets)
        .u("packet_size", in.packet_size)
        .u("skipped_bytes", in.skipped)
        .u("sync_losses", in.sync_losses)
        .u("tables_printed", printed_count_)
        .u("subtables_dropped", evicted_);
    Arr pids = o.arr("pids");
    for (size_t pid = 0; pid < kPidCount; ++pid) {
        const Pid& p = pids_[pid];
        if (!p.packets || (!opts_.pids.empty() && !opts_.pids.count(unsigned(pid)))) continue;
        std::string roles;
        auto add_role = [&roles](const std::string& r) { roles += (roles.empty() ? "" : ", ") + r; };
        for (const auto& s : p.slots) {
            if (s->kind == Slot::Kind::direct)
                add_role(s->fam->attach_by == Attach::programs ? std::string(s->fam->name) + " " + std::to_string(s->program)
                                                               : s->fam->name);
        }
        for (const Family& f : families())
            if (p.demux && (p.demux->allowed & fam_bit(f))) add_role(f.name);
        if (p.sniffer) add_role("scan");
        Obj e = pids.obj();
        e.pid("pid", unsigned(pid)).u("packets", p.packets);
        e.u("continuity_errors", p.discontinuities).u("duplicates", p.duplicates);
        // Without a decoder handle nothing verifies checksums on the PID, so the count is null
        // instead of a misleading zero, and the text table shows a dash.
        if (p.counter)
            e.u("crc_errors", p.crc_errors);
        else
            e.null("crc_errors");
        e.plain("decoders", roles);
    }
    Arr tables = o.arr("tables");
    for (const auto& [k, e] : seen_) {
        if (!opts_.pids.empty() && !opts_.pids.count(std::get<0>(k))) continue;
        tables.obj()
            .pid("pid", std::get<0>(k))
            .plain("table", std::get<1>(k))
            .hex("table_id", std::get<2>(k), 2)
            .u("distinct", e.distinct)
            .u("deliveries", e.deliveries);
    }
    Arr others = o.arr("undecoded_sections");
    for (const auto& [k, count] : other_sections_) {
        if (!opts_.pids.empty() && !opts_.pids.count(k.first)) continue;
        others.obj().pid("pid", k.first).hex("table_id", k.second, 2).note(table_id_name(k.second)).u("sections", count);
    }
    // Only when there are some: a table version printed with sections
    // missing that never came complete.
    auto still_incomplete = [this](const auto& entry) {
        return entry.second.incomplete && (opts_.pids.empty() || opts_.pids.count(std::get<0>(entry.first)));
    };
    if (std::any_of(completeness_.begin(), completeness_.end(), still_incomplete)) {
        Arr incomplete = o.arr("incomplete_tables");
        for (const auto& entry : completeness_) {
            if (!still_incomplete(entry)) continue;
            const auto& [k, c] = entry;
            incomplete.obj()
                .pid("pid", std::get<0>(k))
                .plain("table", c.table)
                .hex("table_id", std::get<1>(k), 2)
                .u("table_id_extension", std::get<2>(k))
                .u("version", c.version);
        }
    }
    if (progress_) progress_->hide();
    if (opts_.json) {
        std::string json;
        write_json(n, json);
        std::fprintf(out_, "%s\n", json.c_str());
        return;
    }
    std::string t;
    char buf[256];
    if (!first_output_) t += '\n';
    std::snprintf(buf, sizeof buf,
                  "Summary: %llu packets of %u bytes, %llu bytes read, %llu skipped, %llu sync losses, %llu tables printed\n",
                  static_cast<unsigned long long>(in.packets), in.packet_size, static_cast<unsigned long long>(in.bytes),
                  static_cast<unsigned long long>(in.skipped), static_cast<unsigned long long>(in.sync_losses),
                  static_cast<unsigned long long>(printed_count_));
    t += buf;
    if (evicted_) t += "  " + std::to_string(evicted_) + " subtable decoders dropped to bound memory\n";
    t += "  PID              packets  discontinuities  duplicates  CRC errors  decoders\n";
    for (const auto& e : pids.node().kids) {
        const Node* cc = e->find("continuity_errors");
        // Fields that hold no integer, such as the null CRC count, become a dash.
        auto num = [](const Node* v) { return v->kind == Kind::Int ? std::to_string(v->i) : std::string("-"); };
        std::snprintf(buf, sizeof buf, "  0x%04llx (%4llu) %10llu  %15s  %10s  %10s  %s\n",
                      static_cast<unsigned long long>(e->find("pid")->i), static_cast<unsigned long long>(e->find("pid")->i),
                      static_cast<unsigned long long>(e->find("packets")->i), num(cc).c_str(),
                      num(e->find("duplicates")).c_str(), num(e->find("crc_errors")).c_str(), e->find("decoders")->s.c_str());
        t += buf;
    }
    t += "  Tables seen (PID, table, table_id: distinct tables, deliveries)\n";
    if (tables.size() == 0) t += "    none\n";
    for (const auto& e : tables.node().kids) {
        std::snprintf(buf, sizeof buf, "    0x%04llx  %-24s 0x%02llx: %llu, %llu\n", static_cast<unsigned long long>(e->find("pid")->i),
                      e->find("table")->s.c_str(), static_cast<unsigned long long>(e->find("table_id")->i),
                      static_cast<unsigned long long>(e->find("distinct")->i),
                      static_cast<unsigned long long>(e->find("deliveries")->i));
        t += buf;
    }
    if (others.size()) {
        t += "  Sections no decoder took (PID, table_id: sections)\n";
        for (const auto& e : others.node().kids) {
            std::snprintf(buf, sizeof buf, "    0x%04llx  0x%02llx %s: %llu\n", static_cast<unsigned long long>(e->find("pid")->i),
                          static_cast<unsigned long long>(e->find("table_id")->i), e->find("table_id")->note.c_str(),
                          static_cast<unsigned long long>(e->find("sections")->i));
            t += buf;
        }
    }
    // This array exists only if some table stayed incomplete, so the lookup may return null.
    if (const Node* incomplete = n.find("incomplete_tables"); incomplete && !incomplete->kids.empty()) {
        t += "  Tables still incomplete (PID, table, table_id, extension: version)\n";
        for (const auto& e : incomplete->kids) {
            std::snprintf(buf, sizeof buf, "    0x%04llx  %-24s 0x%02llx 0x%04llx: %llu\n",
                          static_cast<unsigned long long>(e->find("pid")->i), e->find("table")->s.c_str(),
                          static_cast<unsigned long long>(e->find("table_id")->i),
                          static_cast<unsigned long long>(e->find("table_id_extension")->i),
                          static_cast<unsigned long long>(e->find("version")->i));
            t += buf;
        }
    }
    std::fwrite(t.data(), 1, t.size(), out_);
}

}  // namespace tdump
