#include "commands.h"

#include <CLI/CLI.hpp>

namespace md::cli {

// One line per command, in the order `meterdesk-cli --help` lists them.
void RegisterCommands(CLI::App& app) {
    (void)app;
}

}  // namespace md::cli
