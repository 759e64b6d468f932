// tabrix-demo-stream's command line: where the stream goes (a file, standard
// output, never a terminal unasked), help, and what it refuses.
#ifdef TABRIX_WITH_TOOLS

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tools/run.h"

namespace tabrix::test {
namespace {

// A pseudo-terminal: its slave is the standard output of a run.
class Terminal {
public:
    // Any step that fails leaves slave_ empty, which is how a caller learns that there is no
    // terminal. The master is made non-blocking so that written() can drain it and return instead
    // of waiting for more.
    Terminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        if (const char* n = ptsname(master_)) slave_ = n;
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    // master_ is -1 when no terminal could be opened, so there is nothing to close.
    ~Terminal() {
        if (master_ >= 0) close(master_);
    }
    // The object owns the descriptor: a copy would close it a second time.
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    const std::string& slave() const { return slave_; }
    // What has been written to the terminal.
    std::string written() {
        std::string s;
        char buf[4096];
        // Stops at the first read that gives no bytes, be it end of file or an error such as
        // EAGAIN on an empty terminal. What was read is consumed, so a second call returns only
        // newer output.
        for (ssize_t n; (n = read(master_, buf, sizeof buf)) > 0;) s.append(buf, size_t(n));
        return s;
    }

private:
    int master_ = -1;
    std::string slave_;
};

// Selects the checks below: to_stdout and to_file compare bytes with the reference stream, help
// looks for the usage text, and nowhere wants standard output empty.
enum class Goes { to_stdout, to_file, nowhere, help };

struct Case {
    const char* what;
    std::vector<std::string> args;  // "FILE" stands for a fresh file name
    bool terminal;                  // standard output is a terminal
    // In the table, 2 goes with a refused command line and 1 with an output file that cannot be
    // opened.
    int status;
    Goes stream;
    const char* err;  // on standard error (empty: nothing)
};

const Case kCases[] = {
    {"no option, output not a terminal", {}, false, 0, Goes::to_stdout, ""},
    {"-o FILE", {"-o", "FILE"}, false, 0, Goes::to_file, ""},
    {"--output=FILE", {"--output=FILE"}, false, 0, Goes::to_file, ""},
    {"-o - is standard output", {"-o", "-"}, false, 0, Goes::to_stdout, ""},
    {"-o FILE, output a terminal", {"-o", "FILE"}, true, 0, Goes::to_file, ""},
    {"no option, output a terminal", {}, true, 2, Goes::nowhere, "standard output is a terminal"},
    {"--help", {"--help"}, false, 0, Goes::help, ""},
    {"-h", {"-h"}, false, 0, Goes::help, ""},
    {"--help with a terminal", {"--help"}, true, 0, Goes::help, ""},
    {"unknown option", {"--bogus"}, false, 2, Goes::nowhere, "--bogus"},
    {"unknown short option", {"-x"}, false, 2, Goes::nowhere, "-x"},
    {"a file name without -o", {"FILE"}, false, 2, Goes::nowhere, "not expected"},
    {"-o without a file", {"-o"}, false, 2, Goes::nowhere, "--output"},
    {"a file that cannot be made", {"-o", "/nonexistent-folder/demo.ts"}, false, 1, Goes::nowhere,
     "No such file or directory"},
};

// The reference stream comes from the program itself, so the cases show that each route carries
// the same bytes, and depend on two runs giving identical output.
TEST(DemoStream, WhereTheStreamGoes) {
    const std::string ref_path = temp_path("demo-ref.ts");
    ASSERT_EQ(run(TABRIX_DEMO_EXE, {"-o", ref_path}).status, 0);
    const std::string stream = slurp(ref_path);
    std::remove(ref_path.c_str());
    // Needed by the comparisons below: with an empty reference, a run that wrote nothing would
    // count as a match.
    ASSERT_FALSE(stream.empty());
    // An MPEG transport stream is made of 188-byte packets, each starting with the sync byte 0x47.
    ASSERT_EQ(stream.size() % 188, 0u);
    ASSERT_EQ(stream[0], '\x47');

    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string file = temp_path("demo-case.ts");
        // A file left by an earlier case or run would be taken for this one's output.
        std::remove(file.c_str());
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(a == "FILE" ? file : a == "--output=FILE" ? "--output=" + file : a);
        Terminal tty;
        if (c.terminal) {
            ASSERT_FALSE(tty.slave().empty()) << "no pseudo-terminal";
        }
        Outcome r = run(TABRIX_DEMO_EXE, args, "", c.terminal ? tty.slave() : "");
        const std::string out = c.terminal ? tty.written() : r.out;
        const std::string written = slurp(file);
        std::remove(file.c_str());

        EXPECT_EQ(r.status, c.status) << r.err;
        if (*c.err) {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
            // Every message, the option parser's too, starts with the program's name.
            EXPECT_EQ(r.err.rfind("tabrix-demo-stream: ", 0), 0u) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
        // Comparing two booleans checks both directions: the stream must be there when expected
        // and must not be there otherwise.
        EXPECT_EQ(out == stream, c.stream == Goes::to_stdout);
        EXPECT_EQ(written == stream, c.stream == Goes::to_file);
        if (c.stream != Goes::to_file) {
            EXPECT_TRUE(written.empty()) << "a file of " << written.size() << " bytes was written";
        }
        if (c.stream == Goes::help) {
            EXPECT_NE(out.find("Usage: tabrix-demo-stream"), std::string::npos) << out;
            EXPECT_NE(out.find("man tabrix-demo-stream"), std::string::npos) << out;
            // An option mistaken for a file name would leave a file called "--help" or "-h" in the
            // working directory.
            EXPECT_NE(access(c.args[0].c_str(), F_OK), 0) << "a file named " << c.args[0] << " was made";
        }
        if (c.stream == Goes::nowhere) {
            EXPECT_TRUE(out.empty()) << out.size() << " bytes on standard output";
        }
    }
}

}  // namespace
}  // namespace tabrix::test

#endif
