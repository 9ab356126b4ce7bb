// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-cli scan: starts the dongle (or the computer's adapter), runs
// discovery and prints one line per advertising device as the "Scan Device"
// list shows them.
#include "cli/cli_common.h"
#include "cli/link_session.h"

#include <CLI/CLI.hpp>

namespace md::cli {
namespace {

constexpr double kDefaultScanSeconds = 6;

void RunScan(const LinkOptions& options) {
    LinkSession session(options);
    QObject::connect(&session.link(), &md::io::MeterLink::deviceFound,
                     [](int id, const QString& name, const QString& mac, int rssi) {
                         EmitOrderedJsonLine({{"event", "device"},
                                              {"id", id},
                                              {"name", name.toStdString()},
                                              {"mac", mac.toStdString()},
                                              {"rssi", rssi}});
                     });
    session.start();
    session.link().startDiscovery();
    session.run();
}

}  // namespace

void RegisterScanCommand(CLI::App& app) {
    auto options = std::make_shared<LinkOptions>();
    CLI::App* scan = app.add_subcommand(
        "scan", "Start the BLE dongle (or --adapter), discover devices and list them");
    AddLinkOptions(*scan, *options, kDefaultScanSeconds);
    scan->callback([options] { RunScan(*options); });
}

}  // namespace md::cli
