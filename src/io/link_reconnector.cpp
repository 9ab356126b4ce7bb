// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/link_reconnector.h"

#include "core/link/dongle_commands.h"
#include "io/meter_link.h"

namespace md::io {
namespace {

constexpr int kCheckMs = 100;

}  // namespace

LinkReconnector::LinkReconnector(MeterLink& link, QObject* parent) : QObject(parent), link_(link) {
    connect(&link_, &MeterLink::linkLost, this, &LinkReconnector::onLost);
    connect(&link_, &MeterLink::portClosed, this, &LinkReconnector::onLost);
    connect(&link_, &MeterLink::engineEvent, this, [this](const md::events::EngineEvent& event) {
        if (md::events::FromMeter(event) && schedule_.onData()) {
            timer_.stop();
            emit reconnected();
        }
    });
    // A link through an adapter fails after its start (the meter not found,
    // the connection refused): that attempt failed too.
    connect(&link_, &MeterLink::linkFailed, this, [this](const LinkFailure& failure) {
        if (schedule_.reconnecting()) {
            reportFailure(schedule_.attempts(), failure.message,
                          failure.kind == LinkFailure::Kind::AdapterOff);
        }
    });
    timer_.setInterval(kCheckMs);
    connect(&timer_, &QTimer::timeout, this, &LinkReconnector::check);
}

void LinkReconnector::setEnabled(bool enabled) {
    schedule_.setEnabled(enabled);
    if (!enabled) {
        timer_.stop();
    }
}

void LinkReconnector::onLost() {
    // Nothing to reconnect to before the user connected once.
    if (!md::link::ParseMacText(link_.address().toStdString())) {
        return;
    }
    if (!schedule_.reconnecting()) {
        failures_told_ = 0;  // a new run of attempts, numbered from 1
    }
    schedule_.onLost(link_.clock().nowMs());
    if (schedule_.reconnecting()) {
        timer_.start();
    }
}

void LinkReconnector::check() {
    if (allowed_ && !allowed_()) {
        return;
    }
    if (const std::optional<int> number = schedule_.tick(link_.clock().nowMs())) {
        attempt(*number);
    }
}

// The link starts afresh the way it was started (which also ends whatever
// connection it still holds), then connects; a port that is still away fails
// here, an adapter that cannot be used through linkFailed(), and the next
// attempt follows after its pause.
void LinkReconnector::attempt(int number) {
    // The attempt before had its time and brought no readings.
    if (number > 1) {
        reportFailure(number - 1,
                      QStringLiteral("The meter did not answer within %1 s.")
                          .arg(link::ReconnectSchedule::kAttemptMs / 1000),
                      false);
    }
    const QString mac = link_.address();
    emit attemptStarted(number, mac);
    const StartResult started = link_.restart();
    if (!started.ok()) {
        schedule_.onAttemptFailed(link_.clock().nowMs());
        reportFailure(number, started.reason, false);
        return;
    }
    // The user may have started a link of their own meanwhile (Scan Device).
    QTimer::singleShot(kConnectAfterStartMs, this, [this, mac] {
        if (!allowed_ || allowed_()) {
            link_.connectTo(mac);
        }
    });
}

void LinkReconnector::reportFailure(int attempt, const QString& why, bool adapter_off) {
    if (attempt > failures_told_) {
        failures_told_ = attempt;
        emit attemptFailed(attempt, why, adapter_off);
    }
}

}  // namespace md::io
