/*
 * Copies the library's linked tables into plain values that tests compare with == and that print
 * readably when a comparison fails. Each view walks its lists in order and takes descriptors
 * through descs, so it stays valid after the table is released. The rest lets a Feed send chosen
 * sections of a list, which nth finds by position.
 */
#include "support/tables.h"

#include <iomanip>

namespace tabrix::test {

// List order is kept, so two tables with the same descriptors in another order compare unequal.
std::vector<Desc> descs(const tabrix_descriptor_t* d) {
    std::vector<Desc> out;
    for (; d; d = d->p_next) out.push_back({d->i_tag, Bytes(d->p_data, d->p_data + d->i_length)});
    return out;
}

PatView view(const tabrix_pat_t& t) {
    PatView v{t.i_ts_id, t.i_version, t.b_current_next, {}};
    for (const tabrix_pat_program_t* p = t.p_first_program; p; p = p->p_next) v.programs.push_back({p->i_number, p->i_pid});
    return v;
}

PmtView view(const tabrix_pmt_t& t) {
    PmtView v{t.i_program_number, t.i_version, t.b_current_next, t.i_pcr_pid, descs(t.p_first_descriptor), {}};
    for (const tabrix_pmt_es_t* es = t.p_first_es; es; es = es->p_next)
        v.streams.push_back({es->i_type, es->i_pid, descs(es->p_first_descriptor)});
    return v;
}

CatView view(const tabrix_cat_t& t) { return {t.i_version, t.b_current_next, descs(t.p_first_descriptor)}; }

std::vector<RstEventView> view(const tabrix_rst_t& t) {
    std::vector<RstEventView> v;
    for (const tabrix_rst_event_t* e = t.p_first_event; e; e = e->p_next)
        v.push_back({e->i_ts_id, e->i_orig_network_id, e->i_service_id, e->i_event_id, e->i_running_status});
    return v;
}

namespace {
// Returns the stream, so that callers can go on writing after the closing bracket.
template <class T>
std::ostream& list(std::ostream& o, const std::vector<T>& v) {
    o << "[";
    for (size_t i = 0; i < v.size(); ++i) o << (i ? ", " : "") << v[i];
    return o << "]";
}
}  // namespace

// Only the first body byte is shown, so bodies that differ later print alike. The cast to int
// keeps it from printing as a character, and std::dec undoes the lasting std::hex. Tag 0x86 with
// body {1} prints as 0x86(1 bytes: 1...).
std::ostream& operator<<(std::ostream& o, const Desc& d) {
    o << "0x" << std::hex << d.tag << std::dec << "(" << d.body.size() << " bytes";
    if (!d.body.empty()) o << ": " << std::hex << int(d.body[0]) << std::dec << "...";
    return o << ")";
}
std::ostream& operator<<(std::ostream& o, const PatView& v) {
    o << "PAT ts_id " << v.ts_id << " v" << v.version << " cn " << v.current_next << " programs [";
    for (auto& [n, pid] : v.programs) o << " " << n << "->" << pid;
    return o << " ]";
}
std::ostream& operator<<(std::ostream& o, const EsView& v) {
    o << "{type " << v.type << " pid " << v.pid << " ";
    return list(o, v.descriptors) << "}";
}
std::ostream& operator<<(std::ostream& o, const PmtView& v) {
    o << "PMT program " << v.program << " v" << v.version << " cn " << v.current_next << " pcr " << v.pcr_pid << " ";
    list(o, v.descriptors) << " streams ";
    return list(o, v.streams);
}
std::ostream& operator<<(std::ostream& o, const CatView& v) {
    o << "CAT v" << v.version << " cn " << v.current_next << " ";
    return list(o, v.descriptors);
}
std::ostream& operator<<(std::ostream& o, const RstEventView& v) {
    return o << "{" << v.ts_id << "," << v.network_id << "," << v.service_id << "," << v.event_id << ": "
             << v.running_status << "}";
}

// Packetizing follows p_next, so the section is cut from its list for the call and linked back
// afterwards, leaving the caller's list whole.
void Feed::send_one(tabrix_psi_section_t* s) {
    tabrix_psi_section_t* next = s->p_next;
    s->p_next = nullptr;
    send(s);
    s->p_next = next;
}

// Positions count from 0 and may repeat, but each must lie within the list, since send_one reads
// the section it is given.
void Feed::send_in_order(tabrix_psi_section_t* list, std::initializer_list<size_t> order) {
    for (size_t i : order) send_one(nth(list, i));
}

// Gives null when the list has i sections or fewer.
tabrix_psi_section_t* nth(tabrix_psi_section_t* list, size_t i) {
    while (i-- && list) list = list->p_next;
    return list;
}

}  // namespace tabrix::test
