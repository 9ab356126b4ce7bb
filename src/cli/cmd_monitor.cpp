// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli monitor: connects to a meter through the dongle and prints
// every event of the engine, the link's state changes and, from the link
// watchdog, the loss of the data stream.
#include "cli/cli_common.h"
#include "cli/event_printer.h"
#include "cli/link_session.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace md::cli {
namespace {

struct MonitorOptions {
    LinkOptions link;
    std::string mac;
    std::string format = "json";
};

void RunMonitor(MonitorOptions options) {
    options.mac = LinkSession::resolveMac(options.link, options.mac);
    const bool json = options.format == "json";
    const std::unique_ptr<EventPrinter> printer = MakeEventPrinter(json ? "json" : "table");
    LinkSession session(options.link);
    session.reportLinkEvents(json);
    md::io::MeterLink& link = session.link();
    QObject::connect(&link, &md::io::MeterLink::engineEvent,
                     [&printer](const md::events::EngineEvent& event) {
                         printer->print(event);
                         std::cout.flush();
                     });

    session.runConnectedTo(options.mac);
    std::cout.flush();
}

}  // namespace

void RegisterMonitorCommand(CLI::App& app) {
    auto options = std::make_shared<MonitorOptions>();
    CLI::App* monitor = app.add_subcommand(
        "monitor", "Connect to a meter through the dongle and print what it sends");
    AddLinkOptions(*monitor, options->link, 0);
    AddReconnectOption(*monitor, options->link);
    monitor->add_option("--mac,--address", options->mac, "The meter's address aa:bb:cc:dd:ee:ff");
    monitor->add_option("--format", options->format, "json: JSON Lines; text: one line per reading")
        ->check(CLI::IsMember({"json", "text"}))
        ->capture_default_str();
    monitor->callback([options] { RunMonitor(*options); });
}

}  // namespace md::cli
