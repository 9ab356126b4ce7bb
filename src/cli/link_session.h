// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the link commands share: a Qt event loop around the meter link, the
// --port/--adapter/--demo/--settings options, and a clean stop on --seconds,
// Ctrl+C or SIGTERM.

#include "cli/link_events.h"
#include "io/link_reconnector.h"
#include "io/meter_link.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

class QCoreApplication;

namespace md::cli {

struct LinkOptions {
    std::string port;             // empty: the settings file's "COMPORT"
    std::string adapter;          // the computer's adapter ("hci0") instead of the dongle
    bool demo = false;            // the in-process simulator instead of a port
    double demo_drop_after = -1;  // the simulated link drops this long after each connect
    std::string settings;         // --settings FILE
    double seconds = 0;           // 0: until interrupted
    bool reconnect = false;       // a lost link is connected again
};

void AddLinkOptions(CLI::App& command, LinkOptions& options, double default_seconds);
// Reconnecting a lost link, on unless --no-reconnect.
void AddReconnectOption(CLI::App& command, LinkOptions& options);

// Runs `body` with a started link inside a Qt event loop until the time is up
// or the process is asked to stop, then closes the link. Throws InputError
// when there is no port, Failure with the port error text when it cannot be
// opened.
class LinkSession {
  public:
    explicit LinkSession(const LinkOptions& options);
    ~LinkSession();

    md::io::MeterLink& link() { return *link_; }
    // Null unless the options ask for reconnecting.
    md::io::LinkReconnector* reconnector() { return reconnector_.get(); }
    // Opens the port (or the simulator) and starts the dongle, or starts the
    // link through the adapter. Throws Failure when the adapter cannot be used.
    void start();
    // Runs the event loop; `seconds` 0 runs until SIGINT or SIGTERM. Throws
    // Failure when the link through the adapter failed before it ever came up.
    void run();
    // start(), discovery, the connect to `mac` once discovery has run a
    // moment (as a user waits in "Scan Device"), then run(): the connect
    // sequence of every command that talks to a meter.
    void runConnectedTo(const std::string& mac);
    // {"event":"link","state":STATE}, with "link":"bluez" through an adapter.
    nlohmann::ordered_json linkEvent(const std::string& state) const;
    // Prints the link's events (LinkEvents) on standard output from now on:
    // JSON lines, or "-- link STATE: reason" lines.
    void reportLinkEvents(bool json);
    // How often the link came up (with reportLinkEvents).
    int connects() const;
    // The address the simulator advertises (for --demo without --mac).
    static std::string demoMac();
    // The meter address a command connects to: `mac` as given, or the
    // simulator's with --demo. Throws InputError when it is missing or not
    // an address.
    static std::string resolveMac(const LinkOptions& options, const std::string& mac);

  private:
    // Closes the link, waiting kCloseLimit at most (see MarkLinkLeftRunning).
    void closeLink();

    LinkOptions options_;
    std::unique_ptr<QCoreApplication> app_;
    std::unique_ptr<md::io::MeterLink> link_;
    std::unique_ptr<md::io::LinkReconnector> reconnector_;
    std::unique_ptr<LinkEvents> events_;
    bool connected_once_ = false;
    std::string failure_;  // why the link never came up
};

}  // namespace md::cli
