// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The meter link as the desktop program and the CLI see it: one QObject on the
// user-interface thread that owns the dongle's transport (a serial port, or
// whatever a transport factory makes, such as the in-process simulator), the
// link thread hosting the meter session, and the settings file. Every signal is
// queued to the thread of this object, carries copies, and arrives in the order
// the link raised it.

#include "core/events/engine_event.h"
#include "core/events/link_event.h"
#include "core/protocol/meter_events.h"
#include "io/link_clock.h"
#include "io/link_failure.h"
#include "io/link_settings.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace md::session {
class MeterSession;
}  // namespace md::session

namespace md::io {

class DongleTransport;
class LinkWorker;
// Makes the transport the next startDongle() uses instead of a serial port,
// on the link's clock; nullptr when it cannot be made now (a device that went
// away). May throw std::invalid_argument for bad options.
using TransportFactory = std::function<std::shared_ptr<DongleTransport>(const LinkClock&)>;
class ReceivedBytes;
struct PortName;

struct StartResult {
    enum class Status { Ok, NoPort, CannotOpen };
    Status status = Status::Ok;
    // For CannotOpen: "Warning:Can't open COM3!" (or the path), then the
    // system's reason on a second line when there is one.
    QString message;
    // Why, in one plain sentence for a status line (every status but Ok).
    QString reason;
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

    // --demo: every startDongle() from now on opens a transport of `factory`
    // instead of a port.
    void useTransport(TransportFactory factory);
    // A transport factory stands in for the dongle's port (--demo).
    bool transportReplaced() const { return static_cast<bool>(transport_factory_); }

    // Dongle start-up: opens the port (a number n is /dev/ttyACMn, anything else
    // a device path; three tries), starts the link thread, writes device init
    // and terminate link, and keeps the port, also in the settings file.
    StartResult startDongle(const QString& port);
    // The computer's own Bluetooth adapter `adapter` ("hci0") instead of the
    // dongle: the link thread starts without a port; discovery and connect
    // go through BlueZ. Returns at once: whether BlueZ and the adapter can be
    // used is asked on the link thread when discovery or a connection starts,
    // and a reason they cannot arrives as linkFailed().
    void startAdapter(const QString& adapter);
    // Starts the link the way it was last started (the reconnect's attempt):
    // the dongle on the same port, or the same adapter.
    StartResult restart();
    // The meter this link talks to, as the user last chose it (at first the
    // one the settings file remembers): the dongle's port, the adapter the
    // link goes through (empty for the dongle) and the meter's address.
    const QString& port() const { return port_; }
    const QString& adapter() const { return adapter_; }
    const QString& address() const { return address_; }
    // Discovery, 500 ms after the call; rows arrive as deviceFound().
    void startDiscovery();
    // The connect sequence (about 4.8 s, never blocking the caller). Keeps the
    // address, also in the settings file. False when `mac` is not an address.
    bool connectTo(const QString& mac);
    void sendMeterCommand(const md::protocol::MeterCommand& bytes);

    // Runs `job` on the link thread with the session; jobs run in the order
    // they were posted.
    void post(std::function<void(md::session::MeterSession&)> job);
    // "Download Multimeter Logger": runs the download command on the link
    // thread (nothing happens unless data arrives and the meter is not in
    // oscilloscope mode); results arrive as the logger signals below.
    void downloadLogger();
    // Cancels the download under way: the end command goes to the meter and
    // the groups fetched so far stay (LoggerStoppedEvent).
    void cancelLoggerDownload();

    // Start or Stop: the link thread owns `recording` and announces every
    // change as a RecordingStateEvent through engineEvent().
    void requestRecording(bool on);
    // `recording` as last announced.
    bool recording() const { return recording_; }
    // A Start was asked for and the link thread has not answered it yet.
    bool startPending() const { return unanswered_requests_ > 0 && last_request_; }
    bool receiving() const;
    bool transferMode() const;
    bool isOpen() const;

    // Closes the transport (its reader has stopped when this returns), then
    // stops the link thread. Safe to call twice; startDongle() may follow.
    // A start while the link runs ends its transport but keeps the link
    // thread, so that Start, Stop and the logger's commands are answered
    // while a reconnect waits for a port that went away.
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
    // The link through the computer's adapter could not be made (no adapter,
    // switched off, not found, not the meter, refused).
    void linkFailed(md::io::LinkFailure failure);

  private:
    void attachCallbacks(DongleTransport& transport);
    void onEngineEvent(const md::events::EngineEvent& event);
    void onLinkEvent(const md::events::LinkEvent& event);
    std::shared_ptr<DongleTransport> openPort(const PortName& name, StartResult& result);
    void startLinkThread();
    // Ends the transport or the adapter's link; the link thread goes on.
    void release();

    LinkSettings settings_;
    const LinkClock clock_;
    TransportFactory transport_factory_;
    QString port_;
    QString adapter_;
    QString address_;
    bool adapter_open_ = false;
    bool recording_ = false;
    int unanswered_requests_ = 0;
    bool last_request_ = false;
    std::shared_ptr<ReceivedBytes> received_;
    std::shared_ptr<DongleTransport> transport_;
    QThread* link_thread_ = nullptr;
    LinkWorker* worker_ = nullptr;  // lives on link_thread_ while it runs
};

}  // namespace md::io
