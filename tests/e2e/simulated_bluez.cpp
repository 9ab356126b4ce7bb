// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulated_bluez.h"

#include <gtest/gtest.h>

namespace md::e2e {

SimulatedBluez::SimulatedBluez(const QStringList& simulator_arguments, bool bluez) {
    bus_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (!bus_.waitForStarted(5000) || !bus_.waitForReadyRead(5000)) {
        ADD_FAILURE() << "dbus-daemon did not start";
        return;
    }
    address = QString::fromUtf8(bus_.readLine()).trimmed();
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
    if (!bluez) {
        return;
    }
    simulator_.start(MD_SIM_PROGRAM,
                     QStringList{"--bluez", "--bus", address} + simulator_arguments);
    if (!simulator_.waitForStarted(5000) || !simulator_.waitForReadyRead(5000)) {
        ADD_FAILURE() << "meterdesk-sim --bluez did not start: "
                      << simulator_.readAllStandardError().toStdString();
        return;
    }
    first_line = nlohmann::json::parse(simulator_.readLine().toStdString());
}

SimulatedBluez::~SimulatedBluez() {
    stop();
    bus_.terminate();
    bus_.waitForFinished(3000);
}

nlohmann::json SimulatedBluez::stop() {
    if (simulator_.state() == QProcess::NotRunning) {
        return {};
    }
    simulator_.terminate();
    simulator_.waitForFinished(3000);
    nlohmann::json last;
    for (const QByteArray& line : simulator_.readAllStandardOutput().split('\n')) {
        if (!line.trimmed().isEmpty()) {
            last = nlohmann::json::parse(line.toStdString());
        }
    }
    return last;
}

}  // namespace md::e2e
