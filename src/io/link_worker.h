// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The link thread's object: the dongle state machine, the protocol engine and
// the link watchdog. It takes the received bytes whenever the transport appended
// some, ticks the scheduled steps and the watchdog every few milliseconds,
// writes through the transport, and raises what happens as signals (queued to
// MeterLink's thread by Qt, in the order they were raised).

#include "core/events/engine_event.h"
#include "core/link/dongle_link.h"
#include "core/link/link_watchdog.h"
#include "core/logger/logger_download.h"
#include "core/protocol/meter_engine.h"
#include "io/dongle_transport.h"
#include "io/received_bytes.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;

namespace md::io {

inline constexpr int kLinkTickMs = 20;

class LinkWorker : public QObject, private md::link::DongleLinkSink {
    Q_OBJECT
  public:
    LinkWorker(std::shared_ptr<ReceivedBytes> received, LinkClock clock);
    ~LinkWorker() override;

    // All of these run on the link thread (MeterLink invokes them queued).
    void begin();  // starts the tick timer
    void end();    // stops it
    void setTransport(std::shared_ptr<DongleTransport> transport);
    void startDongle();
    void startDiscovery();
    void connectTo(const QString& mac);
    void sendMeterCommand(const md::protocol::MeterCommand& bytes);
    void runJob(const std::function<void(md::protocol::MeterEngine&)>& job);
    void drain();

    // Read from any thread.
    bool receiving() const { return receiving_.load(); }
    md::protocol::MeterEngine& engine() { return engine_; }

  signals:
    void deviceFound(int id, QString name, QString mac, int rssi);
    void connectProgress(QString step);
    void connected();
    // Everything the engine and the logger download raise, in order.
    void engineEvent(md::events::EngineEvent event);
    void linkLost();
    void noSignalFirstTime();
    void transferTimedOut();

  private:
    void tick();

    // DongleLinkSink
    void writeToDongle(std::span<const std::uint8_t> packet) override;
    void onDeviceRow(const md::link::DeviceRow& row) override;
    void onConnectStep(const std::string& step) override;
    void onLinkUp() override;
    void onNotification(std::span<const std::uint8_t> value) override;
    void onConnected() override;

    // A command goes to the meter; every event goes out as engineEvent.
    void deliver(md::events::EngineEvent event);

    std::shared_ptr<ReceivedBytes> received_;
    const LinkClock clock_;
    std::shared_ptr<DongleTransport> transport_;
    md::events::EngineEvents events_{
        [this](md::events::EngineEvent event) { deliver(std::move(event)); }};
    md::protocol::MeterEngine engine_{events_};
    std::atomic<bool> receiving_{false};
    md::logger::LoggerDownload logger_{engine_, events_, [this] { return receiving_.load(); }};
    md::link::DongleLink link_{*this};
    md::link::LinkWatchdog watchdog_;
    QTimer* timer_ = nullptr;
    int read_chunk_ = 0;
};

}  // namespace md::io
