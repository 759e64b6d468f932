/*
 * Turns lines of JSON into table sections. compile_lines hands each line that is not blank to
 * compile_line, which parses it, finds the table's family by name, fills a blank record through a
 * JsonReader and has the family's generator make sections from the record. Problems travel back as
 * text, an empty string meaning success, and the first one found stops the later steps for that
 * line.
 */
#include "compiler.h"

#include <tabrix/psi.h>

#include <map>

#include "reader.h"
#include "value.h"
#include "registry/names.h"
#include "registry/tables.h"

namespace tabrix::compile {

namespace reg = tabrix::registry;

namespace {

// The family whose tables include this one ("PMT", "TDT"), or null.
const reg::Family* family_of(const std::string& table) {
    // Built on the first call and then shared. The map holds pointers to the families, so they
    // must stay in place while the program runs. If two families list the same name, emplace keeps
    // the first.
    static const std::map<std::string, const reg::Family*, std::less<>> by_name = [] {
        std::map<std::string, const reg::Family*, std::less<>> m;
        for (const reg::Family& f : reg::families())
            for (const std::string& t : reg::split_names(f.tables)) m.emplace(t, &f);
        return m;
    }();
    // Just the asked name is lowered here ("PMT" becomes "pmt"), so a key is found only if
    // split_names gives it in lower case.
    std::string lower = table;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    const auto it = by_name.find(lower);
    return it == by_name.end() ? nullptr : it->second;
}

// The generator's error messages, kept on its handle.
void keep_message(tabrix_t* h, tabrix_msg_level_t level, const char* text) {
    if (level != TABRIX_MSG_ERROR) return;
    auto* kept = static_cast<std::string*>(h->p_sys);
    // Keeps the first error and drops later ones.
    if (kept->empty()) *kept = text;
}

// The table's generated sections, or a problem.
std::string generate(const reg::Family& f, void* table, Compiled& out) {
    std::string message;
    tabrix_t* h = tabrix_new(&keep_message, TABRIX_MSG_ERROR);
    if (!h) return "out of memory";
    h->p_sys = &message;
    tabrix_psi_section_t* sections = f.generate(h, table);
    tabrix_delete(h);
    size_t count = 0;
    for (tabrix_psi_section_t* s = sections; s; s = s->p_next) ++count;
    // An error message rejects the table even when sections came back with it, so the list is
    // freed here. Exactly 256 sections still pass.
    if (!sections || !message.empty() || count > 256) {
        tabrix_DeletePSISections(sections);
        if (!message.empty()) return "the generator refuses the table: " + message;
        return count > 256 ? "the table needs more than 256 sections" : "the generator made no section";
    }
    // i_length does not count the 3 header bytes that end with the length field itself: an
    // i_length of 13 stands for 16 bytes.
    for (tabrix_psi_section_t* s = sections; s; s = s->p_next)
        out.sections.emplace_back(reinterpret_cast<const char*>(s->p_data), size_t(s->i_length) + 3);
    tabrix_DeletePSISections(sections);
    return {};
}

}  // namespace

std::string compile_line(const std::string& text, size_t line, Compiled& out) {
    out = Compiled{};
    out.line = line;
    // Reused by the calls of one thread. j and the pointers found through it refer to this
    // document, so they hold only until the next parse.
    thread_local Document doc;
    std::string error;
    if (!doc.parse(text, error)) return "not JSON: " + error;
    const Value& j = doc.root();
    if (!j.is_object()) return std::string("expected an object, got ") + j.type_name();
    const Value* type = j.find("type");
    if (!type || !type->is_string()) return "type: missing (a table line has \"type\": \"table\")";
    // The dumper's summary line says nothing to compile.
    if (type->str() == "summary") {
        out.skipped = true;
        return {};
    }
    if (type->str() != "table") return "type: \"" + std::string(type->str()) + "\" is not a table";
    const Value* name_value = j.find("table");
    if (!name_value || !name_value->is_string()) return "table: missing (the table's name, as \"PMT\")";
    const std::string name(name_value->str());
    const reg::Family* f = family_of(name);
    if (!f) return "table: \"" + name + "\" is no table the library knows";
    if (!f->read || !f->generate)
        return "table: the compiler does not make " + name + " tables (no generator reads them)";

    // From here to the return there is no early exit, so the record is discarded whether or not a
    // step fails.
    void* table = f->blank();
    if (!table) return "out of memory";
    std::string problem;
    JsonReader r(j, "", problem);
    f->read(r, table);
    // Has to follow the read, which is what notes the keys that count as known.
    r.check_keys();
    if (problem.empty() && f->generable && !f->generable(table)) problem = "the generator does not take this table";
    if (problem.empty()) problem = generate(*f, table, out);
    f->discard(table);
    out.pid = r.pid_read;
    out.pid_null = r.pid_null;
    return problem;
}

Outcome compile_lines(std::istream& in, bool strict) {
    Outcome o;
    std::string text;
    // Blank lines are counted too, so the number in an error is the line's place in the input.
    for (size_t line = 1; std::getline(in, text); ++line) {
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        Compiled c;
        std::string problem = compile_line(text, line, c);
        if (problem.empty()) {
            if (!c.skipped) o.tables.push_back(std::move(c));
            continue;
        }
        std::string e = "line ";
        e += std::to_string(line);
        e += ": ";
        e += problem;
        o.errors.push_back(std::move(e));
        if (strict) break;
    }
    return o;
}

}  // namespace tabrix::compile
