// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include <CLI/CLI.hpp>

namespace md::cli {

void RegisterDecodeCommand(CLI::App& app);

void RegisterInfoCommand(CLI::App& app);
void RegisterConvertCommand(CLI::App& app);
void RegisterJoinCommand(CLI::App& app);
void RegisterRecoverCommand(CLI::App& app);
void RegisterPrintCommand(CLI::App& app);
void RegisterRecordCommand(CLI::App& app);
void RegisterScanCommand(CLI::App& app);
void RegisterMonitorCommand(CLI::App& app);
void RegisterLoggerCommand(CLI::App& app);

void RegisterFftCommand(CLI::App& app);
void RegisterOscCommand(CLI::App& app);

// One line per command, in the order `meterdesk-cli --help` lists them.
void RegisterCommands(CLI::App& app) {
    (void)app;
    RegisterInfoCommand(app);
    RegisterConvertCommand(app);
    RegisterJoinCommand(app);
    RegisterRecoverCommand(app);
    RegisterPrintCommand(app);
    RegisterRecordCommand(app);
    RegisterDecodeCommand(app);
    RegisterScanCommand(app);
    RegisterMonitorCommand(app);
    RegisterLoggerCommand(app);
    RegisterFftCommand(app);
    RegisterOscCommand(app);
}

}  // namespace md::cli
