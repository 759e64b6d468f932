// The tools' manual pages: --help sends the reader to the page, and the page
// describes every option that --help lists.
#ifdef TABRIX_WITH_TOOLS

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "tools/run.h"

namespace tabrix::test {
namespace {

// The option names in a CLI11 help text: "  -v,--verbose", "  --pid TEXT ...".
std::set<std::string> help_options(const std::string& help) {
    std::set<std::string> names;
    // The match ends at the first space after the names, so an argument's type is left out: "
    // -o,--output TEXT" gives "-o,--output".
    static const std::regex line(R"(^\s+(-[-\w,]+))");
    static const std::regex name(R"(--?[A-Za-z][\w-]*)");
    size_t start = 0;
    for (size_t nl; (nl = help.find('\n', start)) != std::string::npos; start = nl + 1) {
        std::smatch m;
        const std::string l = help.substr(start, nl - start);
        if (!std::regex_search(l, m, line)) continue;
        const std::string spec = m[1];
        // The iterator refers to spec's characters, so spec must be a named string that outlives
        // the loop. A comma fits no part of the pattern, so "-o,--output" splits into "-o" and
        // "--output".
        for (auto it = std::sregex_iterator(spec.begin(), spec.end(), name); it != std::sregex_iterator(); ++it)
            names.insert(it->str());
    }
    return names;
}

TEST(Manual, EveryOptionOfHelpIsOnThePage) {
    for (const auto& [tool, exe] : {std::pair<std::string, std::string>{"tabrix-dump", TABRIX_DUMP_EXE},
                                    {"tabrix-compile", TABRIX_COMPILE_EXE},
                                    {"tabrix-demo-stream", TABRIX_DEMO_EXE}}) {
        SCOPED_TRACE(tool);
        Outcome help = run(exe, {"--help"});
        ASSERT_EQ(help.status, 0) << help.err;
        EXPECT_NE(help.out.find("man " + tool), std::string::npos) << help.out;
        EXPECT_EQ(help.out.find("docs/"), std::string::npos) << "points at a file that is not installed";
        const std::string page = slurp(std::string(TABRIX_MAN_DIR) + "/" + tool + ".1.scd");
        // slurp gives an empty string for a file it cannot open, so this catches a missing page
        // too.
        ASSERT_FALSE(page.empty());
        const std::set<std::string> options = help_options(help.out);
        // Were the patterns to stop matching the help text, the set would be empty and the loop
        // below would pass without checking anything.
        EXPECT_GE(options.size(), 2u) << help.out;
        // The asterisks on both sides make the match exact: "*--out*" is not found in
        // "*--output*".
        for (const std::string& o : options)
            EXPECT_NE(page.find("*" + o + "*"), std::string::npos) << o << " is not on the page";
    }
}

}  // namespace
}  // namespace tabrix::test

#endif
