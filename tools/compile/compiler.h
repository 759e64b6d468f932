// tabrix-compile's work, apart from its command line: JSON Lines in the
// dumper's schema to the sections of each table, made by the library's
// generators from the records that the registry's field descriptions fill.
#pragma once

#include <tabrix/tabrix.h>

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace tabrix::compile {

// One table compiled: the PID it goes on and its sections, back to back.
struct Compiled {
    size_t line = 0;
    uint16_t pid = 0;
    std::vector<std::string> sections;  // each section's bytes, CRC included
    bool pid_null = false;              // "pid": null (a cue): no PID to put packets on
    bool skipped = false;               // a line that holds no table (the summary)
};

struct Outcome {
    std::vector<Compiled> tables;
    std::vector<std::string> errors;  // "line N: path: what", in input order
};

// Compiles every line of in (blank lines and the dumper's summary lines are
// skipped). A line that fails adds an error and no table; with strict, the
// first error ends the reading.
Outcome compile_lines(std::istream& in, bool strict);

// One JSON object (the text of line `line`) to its table, or an error
// message (empty when compiled).
std::string compile_line(const std::string& text, size_t line, Compiled& out);

}  // namespace tabrix::compile
