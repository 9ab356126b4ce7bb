// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs meterdesk-cli as a separate process for end-to-end tests.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace md::test {

struct CliResult {
    int exit_code = -1;
    std::string out;
    std::string err;

    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream stream(out);
        for (std::string line; std::getline(stream, line);)
            result.push_back(line);
        return result;
    }
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// `arguments` are passed through the shell as written; `input` becomes the
// program's standard input.
// `launcher` goes before the program in the shell's command line (limits, traps).
inline CliResult RunCli(const std::string& arguments, const std::string& input = {},
                        const std::string& launcher = {}) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("meterdesk-cli-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "in", std::ios::binary) << input;
    const std::string command = launcher + "'" + MD_CLI + "' " + arguments + " <'" +
                                (dir / "in").string() + "' >'" + (dir / "out").string() + "' 2>'" +
                                (dir / "err").string() + "'";
    const int status = std::system(command.c_str());
    CliResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadWholeFile(dir / "out");
    result.err = ReadWholeFile(dir / "err");
    std::filesystem::remove_all(dir);
    return result;
}

}  // namespace md::test
