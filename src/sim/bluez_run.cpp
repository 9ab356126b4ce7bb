// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/bluez_run.h"
#include "core/base/json_lines.h"
#include "io/quit_on_stop_signals.h"
#include "sim/bluez_front.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>

#include <nlohmann/json.hpp>

#include <iostream>

namespace md::sim {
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
    const io::QuitOnStopSignals stop;
    QCoreApplication::exec();
    base::WriteJsonLine(
        std::cout,
        nlohmann::ordered_json{{"event", "stopped"}, {"live_frames_sent", front.liveFramesSent()}});
    return 0;
}

}  // namespace md::sim
