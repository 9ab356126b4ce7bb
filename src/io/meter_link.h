// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The meter link as the desktop program and the CLI see it: one QObject on the
// user-interface thread that owns the dongle's transport (a serial port or the
// in-process simulator), the link thread running the dongle state machine and
// the protocol engine, the link watchdog and the settings file. Every signal is
// queued to the thread of this object, carries copies, and arrives in the order
// the link raised it.

#include "core/events/engine_event.h"
#include "core/protocol/meter_engine.h"
#include "io/link_clock.h"
#include "io/link_settings.h"
#include "sim/simulator_options.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace md::io {

class DongleTransport;
class LinkWorker;
class ReceivedBytes;
struct PortName;

struct StartResult {
    enum class Status { Ok, NoPort, CannotOpen };
    Status status = Status::Ok;
    // For CannotOpen: "Warning:Can't open COM3!" (or the path), then the
    // system's reason on a second line when there is one.
    QString message;
    bool ok() const { return status == Status::Ok; }
};

class MeterLink : public QObject {
    Q_OBJECT
  public:
    // `settings_file` overrides the settings location (--settings FILE).
    // `clock` times the whole link (tests run it faster than real time).
    explicit MeterLink(const QString& settings_file = {}, QObject* parent = nullptr,
                       LinkClock clock = LinkClock::steady());
    ~MeterLink() override;

    LinkSettings& settings() { return settings_; }
    // The time the whole link runs on.
    const LinkClock& clock() const { return clock_; }

    // --demo: the next startDongle() uses the in-process simulator instead of a port.
    void useSimulator(const md::sim::SimulatorOptions& options);

    // Dongle start-up: opens the port (a number n is /dev/ttyACMn, anything else
    // a device path; three tries), starts the link thread, writes device init
    // and terminate link, and stores the port in the settings file.
    StartResult startDongle(const QString& port);
    // Discovery, 500 ms after the call; rows arrive as deviceFound().
    void startDiscovery();
    // The connect sequence (about 4.8 s, never blocking the caller). Stores the
    // address in the settings file first. False when `mac` is not an address.
    bool connectTo(const QString& mac);
    void sendMeterCommand(const md::protocol::MeterCommand& bytes);

    // Runs `job` on the link thread with the engine (logger download state and
    // the like); jobs run in the order they were posted.
    void post(std::function<void(md::protocol::MeterEngine&)> job);
    // "Download Multimeter Logger": runs the download command on the link
    // thread (nothing happens unless data arrives and the meter is not in
    // oscilloscope mode); results arrive as the logger signals below.
    void downloadLogger();
    // Cancels the download under way: the end command goes to the meter and
    // the groups fetched so far stay (LoggerStoppedEvent).
    void cancelLoggerDownload();

    void setRecording(bool on);
    bool recording() const;
    bool receiving() const;
    bool transferMode() const;
    bool isOpen() const;

    // Closes the transport (its reader has stopped when this returns), then
    // stops the link thread. Safe to call twice; startDongle() may follow.
    void close();

  signals:
    void deviceFound(int id, QString name, QString mac, int rssi);
    void connectProgress(QString step);
    void connected();  // notifications enabled, watchdog running
    // Everything the engine and the logger download raise (readings,
    // messages, scope mode, waveform blocks, commands sent, the logger
    // download's steps), as copies, in the order raised: one std::visit.
    void engineEvent(md::events::EngineEvent event);
    void linkLost();           // `receiving` cleared by the watchdog
    void noSignalFirstTime();  // first loss since start: no-meter display, memory panel hidden
    void transferTimedOut();   // 20 s of silence ended a bulk transfer
    void portClosed(QString reason);  // the device went away (unplugged, pty closed)

  private:
    void attachCallbacks(DongleTransport& transport);
    std::shared_ptr<DongleTransport> openPort(const PortName& name, StartResult& result);
    void stopLinkThread();

    LinkSettings settings_;
    const LinkClock clock_;
    std::optional<md::sim::SimulatorOptions> simulator_;
    std::shared_ptr<ReceivedBytes> received_;
    std::shared_ptr<DongleTransport> transport_;
    QThread* link_thread_ = nullptr;
    LinkWorker* worker_ = nullptr;  // lives on link_thread_ while it runs
};

}  // namespace md::io
