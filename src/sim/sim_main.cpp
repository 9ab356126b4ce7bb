// SPDX-License-Identifier: GPL-3.0-or-later
// meterdesk-sim: a simulated BLE dongle with a meter behind it, served on a
// pseudo-terminal; or (--bluez) the meter as BlueZ shows it on a private
// D-Bus bus. The first line on standard output is JSON naming the port (or
// the bus and adapter), the meter's address and its advertised name; an
// unplugged dongle and its return are told as JSON lines too.

#include "core/base/json_lines.h"
#include "core/base/stop_signals.h"
#include "sim/bluez_run.h"
#include "sim/port_link.h"
#include "sim/pty_front.h"
#include "sim/simulated_dongle.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    CLI::App app{"meterdesk-sim: a simulated BLE dongle with a multimeter behind it"};
    app.set_version_flag("--version", std::string("meterdesk-sim ") + MD_VERSION);
    md::sim::SimulatorOptions options;
    bool pty = true;
    std::string mode;
    app.add_flag("--pty", pty, "serve on a pseudo-terminal (the default)");
    bool bluez_front = false;
    std::string bus_address;
    md::sim::BluezOptions bluez;
    app.add_flag("--bluez", bluez_front,
                 "serve the meter as BlueZ does, on the D-Bus bus of DBUS_SYSTEM_BUS_ADDRESS "
                 "or --bus (a private bus: never the machine's own)");
    app.add_option("--bus", bus_address, "with --bluez: the bus address to serve on");
    app.add_option("--adapter", bluez.adapter, "with --bluez: the adapter's name")
        ->capture_default_str();
    app.add_option("--adapter-address", bluez.adapter_address,
                   "with --bluez: the adapter's address")
        ->capture_default_str();
    app.add_flag("--no-adapter", bluez.no_adapter, "with --bluez: BlueZ runs without an adapter");
    app.add_flag("--adapter-off", bluez.adapter_off,
                 "with --bluez: the adapter starts switched off");
    app.add_flag("--refuse-access", bluez.refuse_access,
                 "with --bluez: refuse every call, as a bus policy refuses a user");
    app.add_option("--no-answer", bluez.unanswered,
                   "with --bluez: never answer calls of this method (GetManagedObjects, "
                   "StartDiscovery, ...), as a BlueZ that hangs; METHOD@N from its N-th call on");
    app.add_option("--answer-after", bluez.answer_after_ms,
                   "with --bluez: answer every call this many milliseconds late, as a busy BlueZ")
        ->check(CLI::Range(0, 60000));
    app.add_option("--scenario", options.scenario, "live, saved, all, or another registered one")
        ->check(CLI::IsMember(md::sim::ScenarioNames()));
    app.add_option("--mode", mode,
                   "live frames of one display mode (default: a minute on each function, "
                   "its modes in turn)")
        ->check(CLI::IsMember(
            {"Basic", "MaxMinAvg", "Relative", "Peak", "DcAc", "AcDual", "Frequency"}));
    app.add_option("--rate", options.rate_hz, "measurement frames per second")
        ->check(CLI::Range(0.1, 100.0));
    app.add_option("--drop", options.drop, "probability of dropping each byte")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--corrupt", options.corrupt, "probability of corrupting each byte")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--stall-after", options.stall_after_s, "seconds after connect until a stall");
    app.add_option("--stall-for", options.stall_for_s, "length of the stall in seconds");
    app.add_option("--stall-after-commands", options.stall_after_commands,
                   "start the stall with the N-th command the meter receives (its answer is lost)");
    app.add_option("--disconnect-after", options.disconnect_after_s,
                   "seconds after connect until the meter drops the link");
    app.add_flag("--fail-connect", options.fail_connect, "refuse every connect request");
    app.add_flag("--logger-undated", options.logger_undated,
                 "logger scenario: the last group's start date has day and month 0");
    app.add_option("--seed", options.seed, "seed of values and faults");
    app.add_option("--name", options.name, "advertised device name");
    app.add_option("--mac", options.mac, "device address aa:bb:cc:dd:ee:ff");
    std::string link_path;
    double unplug_after_s = -1.0;
    double unplug_for_s = 3.0;
    app.add_option("--link", link_path,
                   "also serve the port at PATH, a symbolic link that follows it when the "
                   "dongle is unplugged and plugged in again");
    app.add_option("--unplug-after", unplug_after_s,
                   "seconds after the port appears until the dongle is unplugged (each time)");
    app.add_option("--unplug-for", unplug_for_s,
                   "seconds until an unplugged dongle comes back, on a new terminal and "
                   "powered up afresh")
        ->check(CLI::Range(0.0, 3600.0));
    CLI11_PARSE(app, argc, argv);
    if (!mode.empty()) {
        options.mode = md::protocol::DisplayModeFromName(mode);
    }
    if (bluez_front) {
        if (bus_address.empty()) {
            const char* system_bus = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
            if (!system_bus || !*system_bus) {
                std::cerr << "meterdesk-sim: --bluez needs a private bus: set "
                             "DBUS_SYSTEM_BUS_ADDRESS or give --bus\n";
                return 2;
            }
            bus_address = system_bus;
        }
        try {
            return md::sim::RunBluezFront(options, bluez, bus_address);
        } catch (const std::exception& error) {
            std::cerr << "meterdesk-sim: " << error.what() << '\n';
            return 1;
        }
    }

    try {
        auto dongle = std::make_unique<md::sim::SimulatedDongle>(options);
        auto front = std::make_unique<md::sim::PtyFront>();
        std::optional<md::sim::PortLink> link;
        if (!link_path.empty()) {
            link.emplace(link_path);
            link->pointTo(front->slavePath());
        }
        md::base::WriteJsonLine(
            std::cout, nlohmann::ordered_json{{"port", link ? link->path() : front->slavePath()},
                                              {"mac", options.mac},
                                              {"name", options.name}});

        const md::base::StopSignals stop;
        const auto start = std::chrono::steady_clock::now();
        std::int64_t changed_ms = 0;  // when the port last appeared or vanished
        std::uint64_t frames_sent = 0;
        while (!stop.requested()) {
            const auto now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - start)
                                    .count();
            if (!front) {
                if (now_ms - changed_ms >= static_cast<std::int64_t>(unplug_for_s * 1000)) {
                    front = std::make_unique<md::sim::PtyFront>();
                    dongle = std::make_unique<md::sim::SimulatedDongle>(options);
                    if (link) {
                        link->pointTo(front->slavePath());
                    }
                    changed_ms = now_ms;
                    md::base::WriteJsonLine(std::cout,
                                            nlohmann::ordered_json{{"event", "plugged"},
                                                                   {"device", front->slavePath()}});
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                continue;
            }
            if (unplug_after_s >= 0 &&
                now_ms - changed_ms >= static_cast<std::int64_t>(unplug_after_s * 1000)) {
                // The host's open terminal reads an error from now on.
                frames_sent += dongle->liveFramesSent();
                front.reset();
                dongle.reset();
                if (link) {
                    link->remove();
                }
                changed_ms = now_ms;
                md::base::WriteJsonLine(std::cout, nlohmann::ordered_json{{"event", "unplugged"}});
                continue;
            }
            const std::vector<std::uint8_t> written = front->read(2);
            if (!written.empty()) {
                dongle->receive(written, now_ms);
            }
            const std::vector<std::uint8_t> answer = dongle->tick(now_ms);
            if (!answer.empty()) {
                front->write(answer);
            }
        }
        if (dongle) {
            frames_sent += dongle->liveFramesSent();
        }
        md::base::WriteJsonLine(
            std::cout,
            nlohmann::ordered_json{{"event", "stopped"}, {"live_frames_sent", frames_sent}});
    } catch (const std::exception& error) {
        std::cerr << "meterdesk-sim: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
