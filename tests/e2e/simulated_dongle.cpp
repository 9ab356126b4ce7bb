// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulated_dongle.h"

#include <QElapsedTimer>

namespace md::e2e {

SimulatedDongle::SimulatedDongle(const QStringList& arguments) {
    process_.start(QStringLiteral(MD_SIM_PROGRAM), arguments);
    if (!process_.waitForStarted(5000) || !process_.waitForReadyRead(5000)) {
        return;
    }
    const nlohmann::json first = nlohmann::json::parse(process_.readLine().toStdString());
    port = QString::fromStdString(first.at("port").get<std::string>());
    mac = QString::fromStdString(first.at("mac").get<std::string>());
    name = first.at("name").get<std::string>();
}

std::optional<nlohmann::json> SimulatedDongle::waitForEvent(const std::string& event,
                                                            int timeout_ms) {
    QElapsedTimer waited;
    waited.start();
    while (true) {
        while (process_.canReadLine()) {
            const nlohmann::json line =
                nlohmann::json::parse(process_.readLine().toStdString(), nullptr, false);
            if (line.is_object() && line.value("event", "") == event) {
                return line;
            }
        }
        const qint64 left = timeout_ms - waited.elapsed();
        if (left <= 0 || !process_.waitForReadyRead(static_cast<int>(left))) {
            return std::nullopt;
        }
    }
}

void SimulatedDongle::stop() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        process_.waitForFinished(3000);
    }
}

}  // namespace md::e2e
