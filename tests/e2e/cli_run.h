// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// meterdesk-cli run to its end, its JSON lines parsed.

#include <QStringList>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace md::e2e {

using Json = nlohmann::json;

struct CliRun {
    int exit_code = -1;
    std::vector<Json> lines;  // every stdout line, parsed
    std::string errors;

    std::vector<Json> events(const std::string& event) const {
        std::vector<Json> found;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                     [&](const Json& line) { return line.value("event", "") == event; });
        return found;
    }
    // Index of the first line from `from` on with this link state, or -1.
    int linkState(const std::string& state, std::size_t from = 0) const {
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (lines[i].value("event", "") == "link" && lines[i].value("state", "") == state) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

// Runs meterdesk-cli with `arguments`; a run that does not end within
// `timeout_ms` is killed and fails the test.
CliRun RunCli(const QStringList& arguments, int timeout_ms = 30000);

}  // namespace md::e2e
