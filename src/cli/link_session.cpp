// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/link_session.h"

#include "cli/cli_common.h"
#include "core/link/dongle_commands.h"
#include "io/bluetooth_adapters.h"
#include "io/gatt_link.h"
#include "io/quit_on_stop_signals.h"
#include "sim/simulator_transport.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <future>
#include <iostream>
#include <memory>
#include <thread>

namespace md::cli {
namespace {

// How long the link may take to close once the command ends: a link thread
// held in a call BlueZ never answers (Qt Bluetooth waits 25 s) must not keep
// Ctrl+C from ending the command.
constexpr std::chrono::milliseconds kCloseLimit{1000};

// Discovery runs this long before the connect, as a user would wait in the
// "Scan Device" dialog.
constexpr int kConnectAfterMs = 1000;

int g_argc = 1;
char g_program[] = "meterdesk-cli";
char* g_argv[] = {g_program, nullptr};

}  // namespace

void AddLinkOptions(CLI::App& command, LinkOptions& options, double default_seconds) {
    options.seconds = default_seconds;
    command.add_option("--port", options.port,
                       "Dongle port: a number n (/dev/ttyACMn) or a device path; default: the "
                       "settings file's COMPORT");
    command
        .add_option("--adapter", options.adapter,
                    "Connect through the computer's own Bluetooth adapter NAME (e.g. hci0) "
                    "instead of the dongle")
        ->excludes("--port");
    command.add_flag("--demo", options.demo, "Use the in-process simulator instead of a port")
        ->excludes("--adapter");
    command.add_option("--demo-drop-after", options.demo_drop_after,
                       "With --demo: the simulated link drops this many seconds after every "
                       "connect");
    command.add_option("--settings", options.settings, "Settings file instead of the user's");
    command.add_option("--seconds", options.seconds, "How long to run (0: until interrupted)")
        ->check(CLI::Range(0.0, 1e6))
        ->capture_default_str();
}

void AddReconnectOption(CLI::App& command, LinkOptions& options) {
    options.reconnect = true;
    command.add_flag_callback(
        "--no-reconnect", [&options] { options.reconnect = false; },
        "Do not connect again when the link is lost (growing pauses of 1, 2, 5, 10, then 30 s)");
}

LinkSession::LinkSession(const LinkOptions& options)
    : options_(options), app_(std::make_unique<QCoreApplication>(g_argc, g_argv)) {
    QCoreApplication::setApplicationName("meterdesk");
    md::io::HideBluetoothBackendNotices();
    link_ = std::make_unique<md::io::MeterLink>(QString::fromStdString(options_.settings));
    if (options_.demo) {
        md::sim::SimulatorOptions simulator;
        simulator.disconnect_after_s = options_.demo_drop_after;
        link_->useTransport(md::sim::SimulatorTransportFactory(simulator));
    }
    if (options_.reconnect) {
        reconnector_ = std::make_unique<md::io::LinkReconnector>(*link_);
    }
    QObject::connect(link_.get(), &md::io::MeterLink::connected,
                     [this] { connected_once_ = true; });
    // A failure before the link ever came up ends the command; later ones are
    // attempts of the reconnect, which goes on.
    // Later ones are the reconnect's attempts, told by LinkEvents.
    QObject::connect(link_.get(), &md::io::MeterLink::linkFailed,
                     [this](const md::io::LinkFailure& failure) {
                         if (connected_once_) {
                             return;
                         }
                         nlohmann::ordered_json line = linkEvent("failed");
                         line["reason"] = failure.message.toStdString();
                         EmitOrderedJsonLine(line);
                         failure_ = failure.message.toStdString();
                         QCoreApplication::quit();
                     });
}

void LinkSession::reportLinkEvents(bool json) {
    events_ = std::make_unique<LinkEvents>(
        *link_, reconnector_.get(), [this, json](const nlohmann::ordered_json& event) {
            if (json) {
                nlohmann::ordered_json line = linkEvent(event["state"]);
                for (const auto& [key, value] : event.items()) {
                    line[key] = value;
                }
                EmitOrderedJsonLine(line);
                return;
            }
            // Each line is flushed at once: a reader of a pipe follows the link.
            std::cout << "-- link " << event["state"].get<std::string>();
            if (event.contains("attempt")) {
                std::cout << " (attempt " << event["attempt"].get<int>() << ")";
            }
            if (event.contains("reason")) {
                std::cout << ": " << event["reason"].get<std::string>();
            }
            std::cout << '\n' << std::flush;
        });
}

int LinkSession::connects() const {
    return events_ ? events_->connects() : 0;
}

nlohmann::ordered_json LinkSession::linkEvent(const std::string& state) const {
    nlohmann::ordered_json line{{"event", "link"}, {"state", state}};
    if (!options_.adapter.empty()) {
        line["link"] = "bluez";
        line["adapter"] = options_.adapter;
    }
    return line;
}

LinkSession::~LinkSession() {
    if (LinkLeftRunning()) {
        // Still in use by the thread closing it: left to the end of the process.
        [[maybe_unused]] LinkEvents* events = events_.release();
        [[maybe_unused]] md::io::LinkReconnector* reconnector = reconnector_.release();
        [[maybe_unused]] md::io::MeterLink* link = link_.release();
        [[maybe_unused]] QCoreApplication* app = app_.release();
        return;
    }
    events_.reset();
    reconnector_.reset();
    link_.reset();
    app_.reset();
}

void LinkSession::closeLink() {
    auto closed = std::make_shared<std::promise<void>>();
    std::future<void> done = closed->get_future();
    md::io::MeterLink* link = link_.get();
    std::thread([link, closed] {
        link->close();
        closed->set_value();
    }).detach();
    if (done.wait_for(kCloseLimit) != std::future_status::ready) {
        MarkLinkLeftRunning();
        std::cerr << "meterdesk-cli: the link did not close within " << kCloseLimit.count() / 1000
                  << " s (the Bluetooth service does not answer); ending without it\n";
    }
}

std::string LinkSession::demoMac() {
    return md::sim::SimulatorOptions{}.mac;
}

std::string LinkSession::resolveMac(const LinkOptions& options, const std::string& mac) {
    if (mac.empty()) {
        if (!options.demo) {
            throw InputError("--mac is required (the meter's address aa:bb:cc:dd:ee:ff)");
        }
        return demoMac();
    }
    if (!md::link::ParseMacText(mac)) {
        throw InputError("not a device address: " + mac);
    }
    return mac;
}

void LinkSession::start() {
    if (!options_.adapter.empty()) {
        // A command has no window to keep painting: it waits for BlueZ's
        // answer, and ends before anything starts when the adapter cannot be used.
        const QString adapter = QString::fromStdString(options_.adapter);
        const md::io::AdapterCheck check = md::io::CheckBluetoothAdapter(adapter);
        if (!check.usable) {
            const bool off = check.failure.kind == md::io::LinkFailure::Kind::AdapterOff;
            throw Failure(check.failure.message.toStdString() +
                          (off ? " Switch it on (\"bluetoothctl power on\") and try again." : ""));
        }
        link_->startAdapter(adapter);
        return;
    }
    const QString port =
        options_.port.empty() ? link_->port() : QString::fromStdString(options_.port);
    const md::io::StartResult result = link_->startDongle(port);
    switch (result.status) {
        case md::io::StartResult::Status::Ok:
            return;
        case md::io::StartResult::Status::NoPort:
            throw InputError("no dongle port given");
        case md::io::StartResult::Status::CannotOpen:
            throw Failure(result.message.toStdString());
    }
}

void LinkSession::runConnectedTo(const std::string& mac) {
    start();
    link_->startDiscovery();
    md::io::MeterLink* link = link_.get();
    const QString address = QString::fromStdString(mac);
    QTimer::singleShot(kConnectAfterMs, link, [link, address] { link->connectTo(address); });
    run();
}

void LinkSession::run() {
    const md::io::QuitOnStopSignals stop;
    if (options_.seconds > 0) {
        QTimer::singleShot(static_cast<int>(options_.seconds * 1000),
                           [] { QCoreApplication::quit(); });
    }
    QCoreApplication::exec();
    closeLink();
    if (!failure_.empty()) {
        throw Failure(failure_);
    }
}

}  // namespace md::cli
