/*
 * Decodes SDT, NIT and BAT tables through a demux and turns them into JSON facts and descriptor
 * bytes that tests can compare. SiDemux registers on_new, which notes each table the demux reports
 * and attaches the matching decoder unless the test refuses that table_id. The decoder's callback
 * then records the facts and keeps the table. All callbacks reach the same SiDemux through the
 * data pointer. The descriptor_wire and descriptor_bytes functions give raw descriptor bytes, from
 * a decoded table or made up for a test.
 */
#include "support/si.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tabrix::test {

namespace {

SiDemux& self(void* data) { return *static_cast<SiDemux*>(data); }

// The facts of all three table kinds go into one list, which therefore keeps the order in which
// they arrived across kinds, while sdts, nits and bats each hold one kind. The facts are read
// before t is handed on.
void on_sdt(void* data, tabrix_sdt_t* t) {
    self(data).facts.push_back(facts_of(*t));
    self(data).sdts.emplace_back(t);
}
void on_nit(void* data, tabrix_nit_t* t) {
    self(data).facts.push_back(facts_of(*t));
    self(data).nits.emplace_back(t);
}
void on_bat(void* data, tabrix_bat_t* t) {
    self(data).facts.push_back(facts_of(*t));
    self(data).bats.emplace_back(t);
}

void on_new(tabrix_t* h, uint8_t table_id, uint16_t extension, void* data) {
    SiDemux& d = self(data);
    // Noted before the refusal check, so refused and unhandled tables show up too. The table_id
    // sits above the 16-bit extension: table 0x42 with extension 1 is 0x420001.
    d.asked.push_back(uint32_t(table_id) << 16 | extension);
    if (d.refuse.count(table_id)) return;
    // Two ids can share a decoder, so table_id is passed on to the attach call rather than
    // assumed.
    switch (table_id) {
        case 0x42:
        case 0x46:
            EXPECT_TRUE(tabrix_sdt_attach(h, table_id, extension, &on_sdt, data));
            break;
        case 0x40:
        case 0x41:
            EXPECT_TRUE(tabrix_nit_attach(h, table_id, extension, &on_nit, data));
            break;
        case 0x4a:
            EXPECT_TRUE(tabrix_bat_attach(h, table_id, extension, &on_bat, data));
            break;
        default:
            break;
    }
}

nlohmann::json descriptors_of(const tabrix_descriptor_t* d) { return tags(d); }

// A template because the NIT and BAT streams are walked through the same field names.
template <class Ts>
nlohmann::json streams_of(const Ts* ts) {
    // Starts as an array so that a table without streams gives [] and not null, which would
    // compare as different.
    nlohmann::json out = nlohmann::json::array();
    for (; ts; ts = ts->p_next)
        out.push_back({{"transport_stream_id", ts->i_ts_id},
                       {"original_network_id", ts->i_orig_network_id},
                       {"descriptors", descriptors_of(ts->p_first_descriptor)}});
    return out;
}

}  // namespace

SiDemux::SiDemux(int level) : h(level) { EXPECT_TRUE(tabrix_AttachDemux(h, &on_new, this)); }

SiDemux::~SiDemux() { tabrix_DetachDemux(h); }

// Flags are converted to int because JSON holds 1 and true as different types. The
// transport_stream_id repeats the table_id_extension, as an SDT carries it there.
nlohmann::json facts_of(const tabrix_sdt_t& t) {
    nlohmann::json services = nlohmann::json::array();
    for (const tabrix_sdt_service_t* s = t.p_first_service; s; s = s->p_next)
        services.push_back({{"service_id", s->i_service_id},
                            {"eit_schedule", int(s->b_eit_schedule)},
                            {"eit_present_following", int(s->b_eit_present)},
                            {"running_status", s->i_running_status},
                            {"free_ca_mode", int(s->b_free_ca)},
                            {"descriptors", descriptors_of(s->p_first_descriptor)}});
    return {{"table", "SDT"},
            {"table_id", t.i_table_id},
            {"table_id_extension", t.i_extension},
            {"version", t.i_version},
            {"current_next", int(t.b_current_next)},
            {"transport_stream_id", t.i_extension},
            {"original_network_id", t.i_network_id},
            {"services", services}};
}

nlohmann::json facts_of(const tabrix_nit_t& t) {
    return {{"table", "NIT"},
            {"table_id", t.i_table_id},
            {"table_id_extension", t.i_extension},
            {"version", t.i_version},
            {"current_next", int(t.b_current_next)},
            {"network_id", t.i_network_id},
            {"descriptors", descriptors_of(t.p_first_descriptor)},
            {"transport_streams", streams_of(t.p_first_ts)}};
}

// A BAT has its bouquet_id in the extension, so the same value appears under both keys.
nlohmann::json facts_of(const tabrix_bat_t& t) {
    return {{"table", "BAT"},
            {"table_id", t.i_table_id},
            {"table_id_extension", t.i_extension},
            {"version", t.i_version},
            {"current_next", int(t.b_current_next)},
            {"bouquet_id", t.i_extension},
            {"descriptors", descriptors_of(t.p_first_descriptor)},
            {"transport_streams", streams_of(t.p_first_ts)}};
}

namespace {
void append_wire(Bytes& out, const tabrix_descriptor_t* d) {
    const Bytes b = descriptor_list_bytes(d);
    out.insert(out.end(), b.begin(), b.end());
}
// The table's own descriptors come first, then those of each stream in list order. Only
// descriptors are joined; stream ids and loop lengths are left out.
template <class Table>
Bytes two_loop_wire(const Table& t) {
    Bytes out;
    append_wire(out, t.p_first_descriptor);
    for (auto* ts = t.p_first_ts; ts; ts = ts->p_next) append_wire(out, ts->p_first_descriptor);
    return out;
}
}  // namespace

// Only the services contribute here, joined in list order.
Bytes descriptor_wire(const tabrix_sdt_t& t) {
    Bytes out;
    for (const tabrix_sdt_service_t* s = t.p_first_service; s; s = s->p_next) append_wire(out, s->p_first_descriptor);
    return out;
}
Bytes descriptor_wire(const tabrix_nit_t& t) { return two_loop_wire(t); }
Bytes descriptor_wire(const tabrix_bat_t& t) { return two_loop_wire(t); }

// Fills the body with a counting pattern that wraps at 256: seed 0xfe and n = 4 give fe ff 00 01.
Bytes descriptor_bytes(uint8_t tag, size_t n, uint8_t seed) {
    Bytes body(n);
    for (size_t i = 0; i < n; ++i) body[i] = uint8_t(seed + i);
    return descriptor_bytes(tag, body);
}

// The length field is one byte, so the body may hold at most 255 bytes. A 3-byte body gives 5
// bytes in all.
Bytes descriptor_bytes(uint8_t tag, const Bytes& body) {
    Bytes out(2 + body.size());
    out[0] = tag;
    out[1] = uint8_t(body.size());
    std::copy(body.begin(), body.end(), out.begin() + 2);
    return out;
}

}  // namespace tabrix::test
