// The body the NIT and the BAT share: a first descriptor loop (the network
// or the bouquet descriptors), then a loop of transport stream entries, each
// with its own descriptors.
//
//   reserved (4), first_descriptors_length (12), descriptors
//   reserved (4), transport_stream_loop_length (12), entries:
//     transport_stream_id (16), original_network_id (16),
//     reserved (4), transport_descriptors_length (12), descriptors
//
// Both tables have the same field names (p_first_descriptor, p_first_ts,
// i_ts_id, i_orig_network_id), so the decoding and the generation are
// written once here, over the family's table and entry types.
#pragma once

#include <tabrix/descriptor.h>
#include <tabrix/psi.h>

#include <type_traits>

#include "tables/table.h"

namespace tabrix::table::ts_loop {

// A transport stream entry, not linked yet; null on out of memory.
template <class Ts>
Ts* new_ts(Carver* c, uint16_t ts_id, uint16_t orig_network_id) {
    auto* ts = new_item<Ts>(c);
    if (!ts) return nullptr;
    ts->i_ts_id = ts_id;
    ts->i_orig_network_id = orig_network_id;
    return ts;
}
// The same appended to a table's list.
template <class Ts>
Ts* add_ts(Ts*& first, uint16_t ts_id, uint16_t orig_network_id) {
    Ts* ts = new_ts<Ts>(nullptr, ts_id, orig_network_id);
    if (ts) append(first, ts);
    return ts;
}

// One section. Every loop is cut back to the end of the payload; each walk
// leaves the cursor where its last descriptor ends, which is where the next
// field is read.
template <class Table, class Ts>
void decode_section(Carver& c, Table* t, const tabrix_psi_section_t* s, ListEnd<Ts>& entries) {
    Reader cur = payload(s);
    const size_t first_length = cur.u16() & 0x0fff;
    read_descriptor_loop(cur, first_length, &t->p_first_descriptor, c);
    // A transport_stream_loop_length outside the payload ends the section.
    if (!cur.has(2)) return;
    size_t loop_left = cur.u16() & 0x0fff;
    if (loop_left > cur.remaining()) loop_left = cur.remaining();
    while (loop_left >= 6) {
        const uint16_t ts_id = cur.u16();
        const uint16_t orig_network_id = cur.u16();
        const size_t descriptors_length = cur.u16() & 0x0fff;
        loop_left -= 6;
        Ts* ts = entries.push(new_ts<Ts>(&c, ts_id, orig_network_id));
        if (!ts) return;
        // The entry's descriptors are bounded by the payload, not by the
        // transport stream loop.
        const size_t walked = read_descriptor_loop(cur, descriptors_length, &ts->p_first_descriptor, c);
        if (walked > loop_left) return;
        loop_left -= walked;
    }
}

template <class Table>
void decode(Table* t, const tabrix_psi_section_t* first) {
    using Ts = std::remove_pointer_t<decltype(t->p_first_ts)>;
    ListEnd<Ts> entries(t->p_first_ts);
    Carver c(payload_bytes(first));
    for (const tabrix_psi_section_t* s = first; s; s = s->p_next) decode_section(c, t, s, entries);
}

// Generated sections end their body at this position, where the CRC_32 goes.
inline constexpr size_t kBodyEnd = 1020;
// Position of the first entry in a section without first-loop descriptors.
inline constexpr size_t kFirstEntry = 12;


// The sections that carry a table, as the chain's header describes them.
// The chain reports a section that cannot be made under its own name;
// generator names the other messages. Null when a section cannot be made.
template <class Table>
tabrix_psi_section_t* generate(tabrix_t* p_tabrix, const Table& t, SectionChain& chain, const char* generator) {
    using Ts = std::remove_pointer_t<decltype(t.p_first_ts)>;
    // Each section begins with the first loop; a section it fills is closed
    // with an empty transport stream loop.
    uint8_t* first_length = nullptr;
    size_t first_from = 0;
    auto start = [&] {
        if (!chain.next()) return false;
        first_length = chain.reserve(2);
        first_from = chain.used();
        return true;
    };
    if (!start()) return nullptr;
    // Room is kept for the transport_stream_loop_length that follows, so
    // that a section never passes kBodyEnd.
    for (const tabrix_descriptor_t* d = t.p_first_descriptor; d; d = d->p_next) {
        if (chain.used() + 2u + d->i_length + 2u > kBodyEnd) {
            put_length(first_length, chain.used() - first_from);
            put_length(chain.reserve(2), 0);
            if (!start()) return nullptr;
        }
        write_descriptor(chain, d);
    }
    put_length(first_length, chain.used() - first_from);
    uint8_t* loop_length = chain.reserve(2);
    size_t loop_from = chain.used();

    for (const Ts* ts = t.p_first_ts; ts; ts = ts->p_next) {
        const size_t size = fitting_size(chain.used(), 6, ts->p_first_descriptor, kBodyEnd);
        if (needs_new_section(chain.used(), size, kFirstEntry, kBodyEnd)) {
            put_length(loop_length, chain.used() - loop_from);
            tabrix_message(p_tabrix, TABRIX_MSG_DEBUG,
                           "derozavid debug (%s): create a new section to carry more TS descriptors", generator);
            if (!start()) return nullptr;
            put_length(first_length, 0);
            loop_length = chain.reserve(2);
            loop_from = chain.used();
        }

        Writer w = chain.writer();
        w.u16(ts->i_ts_id).u16(ts->i_orig_network_id);
        chain.commit(w);
        uint8_t* descriptors_length = chain.reserve(2);
        const Written written = write_descriptors(chain, ts->p_first_descriptor, kBodyEnd);
        if (!written.all)
            tabrix_message(p_tabrix, TABRIX_MSG_ERROR, "derozavid error (%s): unable to carry all the TS descriptors",
                           generator);
        put_length(descriptors_length, written.bytes);
    }
    put_length(loop_length, chain.used() - loop_from);
    return chain.finish();
}

}  // namespace tabrix::table::ts_loop
