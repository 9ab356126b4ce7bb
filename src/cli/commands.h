// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace CLI {
class App;
}

namespace md::cli {

// Each command of meterdesk-cli adds its subcommand to the application.
void RegisterCommands(CLI::App& app);

}  // namespace md::cli
