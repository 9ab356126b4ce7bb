// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/bluez_run.h"
#include "core/base/json_lines.h"
#include "sim/bluez_front.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <csignal>
#include <iostream>

namespace md::sim {
namespace {

volatile std::sig_atomic_t g_stop = 0;

void RequestStop(int) {
    g_stop = 1;
}

}  // namespace

int RunBluezFront(const SimulatorOptions& options, const BluezOptions& bluez,
                  const std::string& bus_address) {
    int argc = 1;
    char name[] = "meterdesk-sim";
    char* argv[] = {name, nullptr};
    const QCoreApplication app(argc, argv);
    const QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromStdString(bus_address), "meterdesk-sim");
    if (!bus.isConnected()) {
        std::cerr << "meterdesk-sim: cannot connect to the bus " << bus_address << ": "
                  << bus.lastError().message().toStdString() << '\n';
        return 1;
    }
    BluezFront front(options, bluez, bus);
    const QString error = front.start();
    if (!error.isEmpty()) {
        std::cerr << "meterdesk-sim: cannot serve org.bluez: " << error.toStdString() << '\n';
        return 1;
    }
    base::WriteJsonLine(std::cout,
                        nlohmann::ordered_json{{"bus", bus_address},
                                               {"adapter", bluez.adapter},
                                               {"adapter_address", bluez.adapter_address},
                                               {"mac", options.mac},
                                               {"name", options.name}});
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGHUP, RequestStop);
    // A simulator for tests: a look at the stop flag ten times a second is cheap enough.
    QTimer stop_check;
    QObject::connect(&stop_check, &QTimer::timeout, [] {
        if (g_stop) {
            QCoreApplication::quit();
        }
    });
    stop_check.start(100);
    QCoreApplication::exec();
    base::WriteJsonLine(
        std::cout,
        nlohmann::ordered_json{{"event", "stopped"}, {"live_frames_sent", front.liveFramesSent()}});
    return 0;
}

}  // namespace md::sim
