// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reconnects a lost link: when the watchdog found no data or the port went
// away, the link is started again the way it was (the dongle on the
// remembered port, or the same Bluetooth adapter) and connects to the
// remembered address, with growing pauses between the
// attempts, until readings arrive again. The watchdog's own no-signal rules
// are unchanged; a live recording stays live and goes on after the gap.

#include "core/link/reconnect_schedule.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace md::io {

class MeterLink;

class LinkReconnector : public QObject {
    Q_OBJECT
  public:
    // The wait between the dongle's start-up and the connect request.
    static constexpr int kConnectAfterStartMs = 500;

    explicit LinkReconnector(MeterLink& link, QObject* parent = nullptr);

    void setEnabled(bool enabled);
    bool enabled() const { return schedule_.enabled(); }
    // An attempt that falls due while this says no waits for the next check
    // (the user is choosing a device, for example).
    void setAllowed(std::function<bool()> allowed) { allowed_ = std::move(allowed); }
    bool reconnecting() const { return schedule_.reconnecting(); }

  signals:
    // Attempt `attempt` (from 1) to reach `mac` starts now.
    void attemptStarted(int attempt, const QString& mac);
    // Attempt `attempt` could not make the link: `why` in one sentence (the
    // port is not there, the adapter is switched off, the meter not found or
    // silent). Told once for every attempt that failed, before the next one
    // starts. `adapter_off`: the adapter can be switched on.
    void attemptFailed(int attempt, const QString& why, bool adapter_off);
    // Readings arrive again after one or more attempts.
    void reconnected();

  private:
    void onLost();
    void check();
    void attempt(int number);
    // Emits attemptFailed once per attempt.
    void reportFailure(int attempt, const QString& why, bool adapter_off);

    MeterLink& link_;
    link::ReconnectSchedule schedule_;
    std::function<bool()> allowed_;
    QTimer timer_;
    int failures_told_ = 0;  // the last attempt whose failure was told
};

}  // namespace md::io
