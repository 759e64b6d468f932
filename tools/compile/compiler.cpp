#include "compiler.h"

#include <tabrix/psi.h>

#include <nlohmann/json.hpp>

#include "reader.h"
#include "registry/names.h"
#include "registry/tables.h"

namespace tabrix::compile {

using nlohmann::json;
namespace reg = tabrix::registry;

namespace {

// The family whose tables include this one ("PMT", "TDT"), or null.
const reg::Family* family_of(const std::string& table) {
    std::string lower = table;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const reg::Family& f : reg::families())
        for (const std::string& t : reg::split_names(f.tables))
            if (t == lower) return &f;
    return nullptr;
}

// The generator's error messages, kept on its handle.
void keep_message(tabrix_t* h, tabrix_msg_level_t level, const char* text) {
    if (level != TABRIX_MSG_ERROR) return;
    auto* kept = static_cast<std::string*>(h->p_sys);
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
    if (!sections || !message.empty() || count > 256) {
        tabrix_DeletePSISections(sections);
        if (!message.empty()) return "the generator refuses the table: " + message;
        return count > 256 ? "the table needs more than 256 sections" : "the generator made no section";
    }
    for (tabrix_psi_section_t* s = sections; s; s = s->p_next)
        out.sections.emplace_back(reinterpret_cast<const char*>(s->p_data), size_t(s->i_length) + 3);
    tabrix_DeletePSISections(sections);
    return {};
}

}  // namespace

std::string compile_line(const std::string& text, size_t line, Compiled& out) {
    out = Compiled{};
    out.line = line;
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        return std::string("not JSON: ") + e.what();
    }
    if (!j.is_object()) return std::string("expected an object, got ") + j.type_name();
    const auto type = j.find("type");
    if (type == j.end() || !type->is_string()) return "type: missing (a table line has \"type\": \"table\")";
    // The dumper's summary line says nothing to compile.
    if (*type == "summary") {
        out.skipped = true;
        return {};
    }
    if (*type != "table") return "type: \"" + type->get<std::string>() + "\" is not a table";
    const auto name = j.find("table");
    if (name == j.end() || !name->is_string()) return "table: missing (the table's name, as \"PMT\")";
    const reg::Family* f = family_of(name->get<std::string>());
    if (!f) return "table: \"" + name->get<std::string>() + "\" is no table the library knows";
    if (!f->read || !f->generate)
        return "table: the compiler does not make " + name->get<std::string>() + " tables (no generator reads them)";

    void* table = f->blank();
    if (!table) return "out of memory";
    std::string problem;
    JsonReader r(j, "", problem);
    f->read(r, table);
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
