// Running the built command-line tools from the tests: arguments in, exit
// status, standard output and standard error out.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

namespace tabrix::test {

struct Outcome {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out, err;
    std::vector<nlohmann::json> json() const;  // stdout as JSON Lines
};

// A fresh file name in the test's temporary directory.
inline std::string temp_path(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/tabrix-tools-" + std::to_string(::getpid()) + "-" + name;
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs exe with args; stdin_path (may be empty: /dev/null) is its standard
// input. Its standard output is kept in Outcome::out, or goes to an existing
// file or device stdout_path (a terminal, say) when one is given.
inline Outcome run(const std::string& exe, const std::vector<std::string>& args, const std::string& stdin_path = "",
                   const std::string& stdout_path = "") {
    static int counter = 0;
    const std::string out_path = temp_path("out" + std::to_string(++counter));
    const std::string err_path = temp_path("err" + std::to_string(counter));
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, stdin_path.empty() ? "/dev/null" : stdin_path.c_str(), O_RDONLY, 0);
    if (stdout_path.empty())
        posix_spawn_file_actions_addopen(&fa, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    else
        posix_spawn_file_actions_addopen(&fa, 1, stdout_path.c_str(), O_WRONLY | O_NOCTTY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Outcome r;
    pid_t pid;
    if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ) == 0) {
        int ws = 0;
        while (waitpid(pid, &ws, 0) < 0) {
        }
        r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = slurp(out_path);
    r.err = slurp(err_path);
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
    return r;
}

inline std::vector<nlohmann::json> Outcome::json() const {
    std::vector<nlohmann::json> v;
    size_t start = 0;
    while (start < out.size()) {
        size_t nl = out.find('\n', start);
        if (nl == std::string::npos) nl = out.size();
        if (nl > start) v.push_back(nlohmann::json::parse(out.substr(start, nl - start)));
        start = nl + 1;
    }
    return v;
}

}  // namespace tabrix::test
