// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli: the meter engine without windows.
#include "cli/cli_common.h"
#include "cli/commands.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

int Run(int argc, char** argv) {
    CLI::App app{"meterdesk-cli: decode, scan, monitor, record and convert multimeter data"};
    app.set_version_flag("--version", std::string("meterdesk-cli ") + MD_VERSION);
    app.require_subcommand(1);
    md::cli::RegisterCommands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        return 2;
    } catch (const md::cli::InputError& error) {
        std::cerr << "meterdesk-cli: " << error.what() << '\n';
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "meterdesk-cli: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int status = Run(argc, argv);
    if (md::cli::LinkLeftRunning()) {
        // The link thread is still held in a call: the normal clean-up at
        // exit would wait for it, or pull the bus from under it.
        std::cout.flush();
        std::cerr.flush();
        std::_Exit(status);
    }
    return status;
}
