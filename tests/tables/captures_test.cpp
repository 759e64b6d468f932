// Real captures: the PAT, PMT, CAT and RST tables of every stream decode, from
// the packets of the PID the facts give, to what its facts say.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "support/tables.h"

using namespace tabrix::test;
using nlohmann::json;

namespace {

// Decodes recorded transport streams and compares the PAT, PMT, CAT and RST tables with the JSON
// facts stored for each stream. The facts are first grouped by family, PID and program, and
// decode_pid then runs a fresh decoder over the stream for each group. Both sides are brought to
// the same JSON shape, by the facts_of overloads for decoded tables and by expected_of for the
// facts, so one comparison covers number, order and content. Descriptors are compared by tag
// alone, through this helper.
json tag_list(const tabrix_descriptor_t* d) { return json(tags(d)); }

// A decoded table in the shape of its facts.
json facts_of(const tabrix_pat_t& t) {
    // programs starts as an array so that a table without programs gives [] and not null; network
    // stays null when the PAT has no entry for program number 0.
    json programs = json::array(), network = nullptr;
    for (const tabrix_pat_program_t* p = t.p_first_program; p; p = p->p_next) {
        // Program number 0 does not name a program: its PID is that of the network information
        // table.
        if (p->i_number == 0)
            network = p->i_pid;
        else
            programs.push_back({{"program_number", p->i_number}, {"pid", p->i_pid}});
    }
    // The cast matters because the JSON library does not treat true and 1 as equal, and the facts
    // hold a number.
    return {{"transport_stream_id", t.i_ts_id}, {"version", t.i_version}, {"current_next", int(t.b_current_next)},
            {"network_pid", network},           {"programs", programs}};
}
json facts_of(const tabrix_pmt_t& t) {
    json streams = json::array();
    for (const tabrix_pmt_es_t* es = t.p_first_es; es; es = es->p_next)
        streams.push_back({{"stream_type", es->i_type}, {"pid", es->i_pid}, {"descriptors", tag_list(es->p_first_descriptor)}});
    return {{"program_number", t.i_program_number}, {"version", t.i_version},
            {"current_next", int(t.b_current_next)}, {"pcr_pid", t.i_pcr_pid},
            {"descriptors", tag_list(t.p_first_descriptor)}, {"streams", streams}};
}
json facts_of(const tabrix_cat_t& t) {
    return {{"version", t.i_version}, {"current_next", int(t.b_current_next)}, {"descriptors", tag_list(t.p_first_descriptor)}};
}
json facts_of(const tabrix_rst_t& t) {
    json events = json::array();
    for (const tabrix_rst_event_t* e = t.p_first_event; e; e = e->p_next)
        events.push_back({{"transport_stream_id", e->i_ts_id}, {"original_network_id", e->i_orig_network_id},
                          {"service_id", e->i_service_id}, {"event_id", e->i_event_id},
                          {"running_status", e->i_running_status}});
    return {{"events", events}};
}

// The same keys taken from a table of the facts.
json expected_of(const json& table) {
    // The key lists must match what the facts_of overloads produce; a key present on one side
    // alone makes every comparison of that family fail.
    static const std::map<std::string, std::vector<std::string>> keys = {
        {"PAT", {"transport_stream_id", "version", "current_next", "network_pid", "programs"}},
        {"PMT", {"program_number", "version", "current_next", "pcr_pid", "descriptors", "streams"}},
        {"CAT", {"version", "current_next", "descriptors"}},
        {"RST", {"events"}},
    };
    json out = json::object();
    // at() throws for a family that is not in the map, so callers filter first. Each listed key
    // must be present in the facts, as a lookup in a const JSON object does not create it.
    for (const std::string& k : keys.at(table["table"].get<std::string>())) out[k] = table[k];
    return out;
}

// Attaches the family's decoder to a handle, pushes the PID's packets and
// returns what was delivered, in the facts' shape.
template <class T, class Attach>
std::vector<json> decode_pid(const Bytes& ts, uint16_t pid, Attach attach, void (*detach)(tabrix_t*), std::string& log) {
    Decoder<T> d(pid, attach, detach, TABRIX_MSG_ERROR);
    push_pid(d.h, ts, pid);
    // The messages are collected for the failure text, where they help to explain a missing table.
    for (const Message& m : d.h.messages) log += m.text + "\n";
    std::vector<json> out;
    // The overload is chosen by T. The tables are converted here because d, which holds them, is
    // gone once the function returns.
    for (const auto& t : d.got.tables) out.push_back(facts_of(*t));
    return out;
}

TEST(Captures, PsiTablesDecodeToTheirFacts) {
    size_t checked = 0;
    for (const std::string& name : stream_names()) {
        const json facts = load_facts(name);
        // One decoder per (family, PID, program), with the tables the facts
        // list for it in their order.
        std::map<std::tuple<std::string, int, int>, std::vector<json>> decoders;
        // Appending keeps the order of the facts within a group, which has to be the order of
        // delivery.
        for (const json& t : facts["tables"]) {
            const std::string family = t["table"].get<std::string>();
            if (family != "PAT" && family != "PMT" && family != "CAT" && family != "RST") continue;
            // Without a PID there are no packets to select.
            if (t["pid"].is_null()) continue;
            // The PMT decoder is attached for one program number, and PMTs of several programs may
            // share a PID. Programs 1 and 2 on one PID therefore form two groups and get a decoder
            // each; the other families use -1.
            const int program = family == "PMT" ? t["program_number"].get<int>() : -1;
            decoders[{family, t["pid"].get<int>(), program}].push_back(expected_of(t));
        }
        // Avoids reading a capture that has nothing to compare.
        if (decoders.empty()) continue;
        const Bytes ts = read_file(stream_path(name + ".ts"));
        for (const auto& [key, expected] : decoders) {
            const auto& [family, pid, program] = key;
            std::string log;
            std::vector<json> got;
            if (family == "PAT") got = decode_pid<tabrix_pat_t>(ts, uint16_t(pid), tabrix_pat_attach, tabrix_pat_detach, log);
            if (family == "CAT") got = decode_pid<tabrix_cat_t>(ts, uint16_t(pid), tabrix_cat_attach, tabrix_cat_detach, log);
            if (family == "RST") got = decode_pid<tabrix_rst_t>(ts, uint16_t(pid), tabrix_rst_attach, tabrix_rst_detach, log);
            if (family == "PMT") {
                // tabrix_pmt_attach takes a program number that decode_pid does not pass; the
                // lambda binds it to give the three-argument form the other families have.
                auto attach = [p = uint16_t(program)](tabrix_t* h, tabrix_pmt_callback cb, void* data) {
                    return tabrix_pmt_attach(h, p, cb, data);
                };
                got = decode_pid<tabrix_pmt_t>(ts, uint16_t(pid), attach, tabrix_pmt_detach, log);
            }
            const std::string where = name + " " + family + " on PID " + std::to_string(pid) +
                                      (program >= 0 ? " program " + std::to_string(program) : "") + "\n" + log;
            // Whole vectors are compared, so a table delivered twice or in another order fails
            // just like a wrong field.
            EXPECT_EQ(got, expected) << where;
            checked += expected.size();
        }
    }
    // Without this check the test would pass on an empty or wrong streams directory, having
    // compared nothing.
    EXPECT_GT(checked, 0u) << "no capture with these tables in " << TABRIX_STREAMS_DIR;
}

}  // namespace
