#include "commands.h"

#include <CLI/CLI.hpp>

namespace md::cli {

void RegisterDecodeCommand(CLI::App& app);

// One line per command, in the order `meterdesk-cli --help` lists them.
void RegisterCommands(CLI::App& app) {
    (void)app;
    RegisterDecodeCommand(app);
}

}  // namespace md::cli
