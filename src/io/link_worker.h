// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The link thread's object: it hosts the MeterSession. It feeds the session
// the received bytes whenever the transport appended some, runs its tick when
// the session's next deadline falls due (and at no other time: the thread
// sleeps between), writes through the transport, and raises the session's
// events as signals (queued to MeterLink's thread by Qt, in the order raised).

#include "core/events/engine_event.h"
#include "core/events/link_event.h"
#include "core/session/meter_session.h"
#include "io/dongle_transport.h"
#include "io/gatt_link.h"
#include "io/link_clock.h"
#include "io/link_failure.h"
#include "io/received_bytes.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;

namespace md::io {

class LinkWorker : public QObject, private md::session::SessionSink, private GattLinkSink {
    Q_OBJECT
  public:
    LinkWorker(std::shared_ptr<ReceivedBytes> received, LinkClock clock);
    ~LinkWorker() override;

    // The calling thread owns the session from now on: called first thing on
    // each thread that hosts it.
    void takeSession() { session_.bindToCurrentThread(); }
    // All of these run on the link thread (MeterLink invokes them queued).
    void begin();  // deadlines are kept
    void end();    // no more deadlines
    // The dongle's transport, or (a null transport) none.
    void setTransport(std::shared_ptr<DongleTransport> transport);
    // The computer's adapter `name` instead of the dongle; empty: the dongle.
    void useAdapter(const QString& name);
    void startDongle();
    void startDiscovery();
    void connectTo(const QString& mac);
    void sendMeterCommand(const md::protocol::MeterCommand& bytes);
    void requestRecording(bool on);
    void runJob(const std::function<void(md::session::MeterSession&)>& job);
    void drain();

    // Read from any thread.
    bool receiving() const { return receiving_.load(); }
    bool transferMode() const { return transfer_mode_.load(); }

  signals:
    // Everything the engine and the logger download raise, in order.
    void engineEvent(md::events::EngineEvent event);
    // Device rows, connect steps and the watchdog's findings, in order.
    void linkEvent(md::events::LinkEvent event);
    // The link through the computer's adapter could not be made.
    void linkFailed(md::io::LinkFailure failure);

  private:
    void tick();
    // After every piece of work: the flags other threads read, the reader's
    // chunk size, and the timer set to the session's next deadline.
    void settle();

    // SessionSink
    void writeToLink(std::span<const std::uint8_t> bytes) override;
    void onEngineEvent(md::events::EngineEvent event) override;
    void onLinkEvent(md::events::LinkEvent event) override;

    // GattLinkSink
    void onDeviceFound(const md::link::DeviceRow& row) override;
    void onConnectStep(const QString& step) override;
    void onLinkUp() override;
    void onValue(std::span<const std::uint8_t> value) override;
    void onFailure(const LinkFailure& failure) override;

    std::shared_ptr<ReceivedBytes> received_;
    const LinkClock clock_;
    std::shared_ptr<DongleTransport> transport_;
    std::unique_ptr<GattLink> gatt_;  // the computer's adapter, instead of transport_
    md::session::MeterSession session_{*this, md::session::LinkKind::Dongle};
    std::atomic<bool> receiving_{false};
    std::atomic<bool> transfer_mode_{false};
    QTimer* timer_ = nullptr;
    bool running_ = false;
    int read_chunk_ = 0;
};

}  // namespace md::io
