// libdvbv5 as a peer, through its public API: the dvb_table_*_init (and
// atsc_table_*_init) parser of each section's table, a walk over its items
// and descriptors, and its release. These parsers always decode the
// descriptors they know as they go, so there is one mode only.
#include <libdvbv5/atsc_eit.h>
#include <libdvbv5/cat.h>
#include <libdvbv5/dvb-fe.h>
#include <libdvbv5/eit.h>
#include <libdvbv5/mgt.h>
#include <libdvbv5/nit.h>
#include <libdvbv5/pat.h>
#include <libdvbv5/pmt.h>
#include <libdvbv5/sdt.h>
#include <libdvbv5/vct.h>

#include <cstring>

#include "compare/compare.h"

namespace bench {
namespace {

// Counts a linked list of descriptors; a null head is an empty list. Adding each length to the sum
// makes the walk touch every node.
void list(Tally& t, const dvb_desc* d) {
    for (; d; d = d->next) {
        ++t.descriptors;
        t.sum += d->length;
    }
}

// Parses one section (the parsers rewrite their buffer, hence the copy);
// false when the library has no parser for its table or refuses it.
bool parse(dvb_v5_fe_parms* fe, uint8_t* buf, ssize_t len, Tally& t) {
    // The first byte of a section is its table_id, which alone picks the parser.
    const uint8_t id = buf[0];
    if (id == 0x00) {
        dvb_table_pat* pat = nullptr;
        // Every branch treats a negative result or a null table as a refusal and returns before
        // any item is counted, so a refused section adds nothing to the tally.
        if (dvb_table_pat_init(fe, buf, len, &pat) < 0 || !pat) return false;
        // A PAT carries no descriptors, so the walk reads the PIDs instead.
        for (dvb_table_pat_program* p = pat->program; p; p = p->next) t.sum += p->pid;
        dvb_table_pat_free(pat);
        return true;
    }
    if (id == 0x01) {
        dvb_table_cat* cat = nullptr;
        if (dvb_table_cat_init(fe, buf, len, &cat) < 0 || !cat) return false;
        list(t, cat->descriptor);
        dvb_table_cat_free(cat);
        return true;
    }
    if (id == 0x02) {
        dvb_table_pmt* pmt = nullptr;
        if (dvb_table_pmt_init(fe, buf, len, &pmt) < 0 || !pmt) return false;
        list(t, pmt->descriptor);
        // Descriptors sit at two levels, for the whole programme and for each elementary stream;
        // both are walked. The NIT, MGT and VCT branches follow the same pattern.
        for (dvb_table_pmt_stream* s = pmt->stream; s; s = s->next) list(t, s->descriptor);
        dvb_table_pmt_free(pmt);
        return true;
    }
    // The two ids are the NIT of the actual network and that of other networks, which share one
    // layout.
    if (id == 0x40 || id == 0x41) {
        dvb_table_nit* nit = nullptr;
        if (dvb_table_nit_init(fe, buf, len, &nit) < 0 || !nit) return false;
        list(t, nit->descriptor);
        for (dvb_table_nit_transport* tr = nit->transport; tr; tr = tr->next) list(t, tr->descriptor);
        dvb_table_nit_free(nit);
        return true;
    }
    // SDT of the actual and of other transport streams. It has descriptors for its services only,
    // so there is no table-level list.
    if (id == 0x42 || id == 0x46) {
        dvb_table_sdt* sdt = nullptr;
        if (dvb_table_sdt_init(fe, buf, len, &sdt) < 0 || !sdt) return false;
        for (dvb_table_sdt_service* s = sdt->service; s; s = s->next) list(t, s->descriptor);
        dvb_table_sdt_free(sdt);
        return true;
    }
    // Covers present/following (0x4e, 0x4f) and schedule (0x50 to 0x6f) tables, for the actual and
    // for other transport streams.
    if (id >= 0x4e && id <= 0x6f) {
        dvb_table_eit* eit = nullptr;
        if (dvb_table_eit_init(fe, buf, len, &eit) < 0 || !eit) return false;
        for (dvb_table_eit_event* e = eit->event; e; e = e->next) list(t, e->descriptor);
        dvb_table_eit_free(eit);
        return true;
    }
    if (id == 0xc7) {
        atsc_table_mgt* mgt = nullptr;
        if (atsc_table_mgt_init(fe, buf, len, &mgt) < 0 || !mgt) return false;
        list(t, mgt->descriptor);
        for (atsc_table_mgt_table* e = mgt->table; e; e = e->next) list(t, e->descriptor);
        atsc_table_mgt_free(mgt);
        return true;
    }
    // The terrestrial and cable channel tables go through the same parser here.
    if (id == 0xc8 || id == 0xc9) {
        atsc_table_vct* vct = nullptr;
        if (atsc_table_vct_init(fe, buf, len, &vct) < 0 || !vct) return false;
        list(t, vct->descriptor);
        for (atsc_table_vct_channel* c = vct->channel; c; c = c->next) list(t, c->descriptor);
        atsc_table_vct_free(vct);
        return true;
    }
    if (id == 0xcb) {
        atsc_table_eit* eit = nullptr;
        if (atsc_table_eit_init(fe, buf, len, &eit) < 0 || !eit) return false;
        for (atsc_table_eit_event* e = eit->event; e; e = e->next) list(t, e->descriptor);
        atsc_table_eit_free(eit);
        return true;
    }
    // Tables such as the BAT (0x4a) end up here and count neither as handled nor as covered.
    return false;
}

// The mode argument is ignored, in keeping with the false in dvbv5_peer.
Tally run(const Input& in, bool) {
    // Made on the first call and kept for the life of the process, so later iterations do not pay
    // for it. verbose 0 keeps the library's logging out of the timing.
    static dvb_v5_fe_parms* fe = [] {
        dvb_v5_fe_parms* p = dvb_fe_dummy();
        p->verbose = 0;
        return p;
    }();
    Tally t;
    // Holds one section at a time, so no section of an input may be longer than 4112 bytes.
    uint8_t buf[4096 + 16];
    for (const SectionRef& ref : in.sections) {
        std::memcpy(buf, in.section(ref), ref.length);
        // Bytes count as covered only when the parser accepts the section, which makes the
        // coverage counter the share of section bytes this library handled.
        if (parse(fe, buf, ssize_t(ref.length), t)) {
            ++t.sections;
            t.covered += ref.length;
        }
    }
    // The parsers give no result per descriptor, so every descriptor walked is counted as decoded.
    t.decoded = t.descriptors;
    return t;
}

}  // namespace

// The false makes register_all add one benchmark per input, with no _nodesc variant.
Peer dvbv5_peer() { return {"dvbv5", false, &run}; }

}  // namespace bench
