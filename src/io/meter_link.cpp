// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/meter_link.h"

#include "core/link/dongle_commands.h"
#include "io/com_port.h"
#include "io/link_worker.h"
#include "io/port_name.h"
#include "io/received_bytes.h"
#include "io/thread_handover.h"

#include <QFileInfo>
#include <QThread>

namespace md::io {
namespace {

constexpr int kOpenAttempts = 3;

}  // namespace

MeterLink::MeterLink(const QString& settings_file, QObject* parent, LinkClock clock)
    : QObject(parent),
      settings_(settings_file),
      clock_(clock),
      port_(settings_.ReadPortSetting()),
      address_(settings_.ReadMacSetting()),
      received_(std::make_shared<ReceivedBytes>(clock)),
      link_thread_(new QThread(this)),
      worker_(new LinkWorker(received_, clock)) {
    qRegisterMetaType<md::events::EngineEvent>("md::EngineEvent");
    qRegisterMetaType<md::protocol::MeterCommand>("md::MeterCommand");
    link_thread_->setObjectName("link");
    worker_->moveToThread(link_thread_);
    connect(link_thread_, &QThread::finished, worker_, [] {});  // keeps the worker alive
    // The session belongs to the thread that hosts it from its first moment,
    // before the calls queued while the link was closed run there.
    LinkWorker* worker = worker_;
    connect(
        link_thread_, &QThread::started, worker_, [worker] { worker->takeSession(); },
        Qt::DirectConnection);

    qRegisterMetaType<md::events::LinkEvent>("md::LinkEvent");
    connect(worker_, &LinkWorker::engineEvent, this, &MeterLink::onEngineEvent);
    connect(worker_, &LinkWorker::linkEvent, this, &MeterLink::onLinkEvent);
    qRegisterMetaType<md::io::LinkFailure>("md::io::LinkFailure");
    connect(worker_, &LinkWorker::linkFailed, this, &MeterLink::linkFailed);
}

MeterLink::~MeterLink() {
    close();
    delete worker_;  // its thread has finished: deleting it here is safe
}

void MeterLink::useTransport(TransportFactory factory) {
    transport_factory_ = std::move(factory);
}

void MeterLink::onEngineEvent(const md::events::EngineEvent& event) {
    if (const auto* state = std::get_if<md::protocol::RecordingStateEvent>(&event)) {
        recording_ = state->recording;
        if (state->change == md::protocol::RecordingChange::Requested && unanswered_requests_ > 0) {
            --unanswered_requests_;
        }
    }
    emit engineEvent(event);
}

void MeterLink::onLinkEvent(const md::events::LinkEvent& event) {
    std::visit(md::events::Overloaded{
                   [this](const md::events::DeviceFoundEvent& found) {
                       emit deviceFound(found.row.id, QString::fromStdString(found.row.name),
                                        QString::fromStdString(found.row.mac), found.row.rssi);
                   },
                   [this](const md::events::ConnectStepEvent& step) {
                       emit connectProgress(QString::fromStdString(step.step));
                   },
                   [this](const md::events::ConnectedEvent&) { emit connected(); },
                   [this](const md::events::LinkLostEvent&) { emit linkLost(); },
                   [this](const md::events::FirstNoSignalEvent&) { emit noSignalFirstTime(); },
                   [this](const md::events::TransferTimedOutEvent&) { emit transferTimedOut(); },
               },
               event);
}

// OnSerialData: append under the receive lock, wake the link thread when the
// text had been taken empty. Installed before the transport starts, so the
// reader never sees a callback change.
void MeterLink::attachCallbacks(DongleTransport& transport) {
    std::shared_ptr<ReceivedBytes> received = received_;
    LinkWorker* worker = worker_;
    transport.setDataCallback([received, worker](const std::uint8_t* data, std::size_t size) {
        if (received->append(data, size)) {
            PostTo(worker, [worker] { worker->drain(); });
        }
    });
    transport.setClosedCallback([this](const QString& reason) {
        PostTo(this, [this, reason] { emit portClosed(reason); });
    });
}

std::shared_ptr<DongleTransport> MeterLink::openPort(const PortName& name, StartResult& result) {
    auto serial = std::make_shared<CComPort>();
    attachCallbacks(*serial);
    CComPort::OpenError error;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        serial->ClosePort();
        if (serial->OpenPort(name.device, &error)) {
            return serial;
        }
    }
    result.status = StartResult::Status::CannotOpen;
    result.message = OpenFailureMessage(name, error.reason, error.permission_denied,
                                        QFileInfo(name.device).group());
    result.reason = PortUnavailableReason(name, error.reason, error.permission_denied,
                                          QFileInfo::exists(name.device));
    return nullptr;
}

StartResult MeterLink::startDongle(const QString& port) {
    StartResult result;
    const std::optional<PortName> name = ResolvePortName(port);
    if (!transport_factory_ && !name) {
        result.status = StartResult::Status::NoPort;
        result.reason = NoPortReason(port);
        return result;
    }
    release();
    adapter_.clear();
    std::shared_ptr<DongleTransport> transport;
    if (transport_factory_) {
        transport = transport_factory_(clock_);
        if (!transport) {
            result.status = StartResult::Status::CannotOpen;
            result.message = QString("Warning:Can't open %1!").arg(port.trimmed());
            result.reason = QString("The dongle is not there.");
            return result;
        }
        attachCallbacks(*transport);
    } else if (name) {  // always, without a factory: NoPort above
        transport = openPort(*name, result);
        if (!transport) {
            return result;
        }
    }
    transport_ = transport;

    startLinkThread();
    LinkWorker* worker = worker_;
    PostTo(worker, [worker, transport] {
        worker->setTransport(transport);
        worker->useAdapter({});
        worker->begin();
        worker->startDongle();
    });
    port_ = port.trimmed();
    if (transport_factory_) {
        transport->start();
    } else {
        settings_.WritePortSetting(port_);
    }
    return result;
}

// Nothing here waits for BlueZ: the link thread asks it whether the adapter
// can be used when discovery or a connection starts, and says why not through
// linkFailed().
void MeterLink::startAdapter(const QString& adapter) {
    // Unless told, Qt Bluetooth asks which BlueZ runs by executing the program
    // that owns org.bluez with --version. Every BlueZ a supported system ships
    // speaks the D-Bus interface Qt wants (5.42 and later): say so instead,
    // so that nothing is executed on the word of a bus peer.
    if (!qEnvironmentVariableIsSet("BLUETOOTH_FORCE_DBUS_LE_VERSION")) {
        qputenv("BLUETOOTH_FORCE_DBUS_LE_VERSION", "5.42");
    }
    release();
    adapter_ = adapter;
    adapter_open_ = true;
    startLinkThread();
    LinkWorker* worker = worker_;
    PostTo(worker, [worker, adapter] {
        worker->setTransport(nullptr);
        worker->useAdapter(adapter);
        worker->begin();
    });
}

StartResult MeterLink::restart() {
    if (!adapter_.isEmpty()) {
        startAdapter(adapter_);
        return {};
    }
    return startDongle(port_);
}

void MeterLink::startDiscovery() {
    LinkWorker* worker = worker_;
    PostTo(worker, [worker] { worker->startDiscovery(); });
}

bool MeterLink::connectTo(const QString& mac) {
    if (!md::link::ParseMacText(mac.toStdString())) {
        return false;
    }
    address_ = mac;
    settings_.WriteMacSetting(mac);
    LinkWorker* worker = worker_;
    PostTo(worker, [worker, mac] { worker->connectTo(mac); });
    return true;
}

void MeterLink::sendMeterCommand(const md::protocol::MeterCommand& bytes) {
    LinkWorker* worker = worker_;
    PostTo(worker, [worker, bytes] { worker->sendMeterCommand(bytes); });
}

void MeterLink::post(std::function<void(md::session::MeterSession&)> job) {
    LinkWorker* worker = worker_;
    PostTo(worker, [worker, job = std::move(job)] { worker->runJob(job); });
}

void MeterLink::downloadLogger() {
    post([](md::session::MeterSession& session) { session.downloadLogger(); });
}

void MeterLink::cancelLoggerDownload() {
    post([](md::session::MeterSession& session) { session.cancelLoggerDownload(); });
}

void MeterLink::requestRecording(bool on) {
    ++unanswered_requests_;
    last_request_ = on;
    LinkWorker* worker = worker_;
    PostTo(worker, [worker, on] { worker->requestRecording(on); });
}

bool MeterLink::receiving() const {
    return worker_->receiving();
}

bool MeterLink::transferMode() const {
    return worker_->transferMode();
}

bool MeterLink::isOpen() const {
    if (!adapter_.isEmpty()) {
        return adapter_open_;
    }
    return transport_ && transport_->isOpen();
}

void MeterLink::close() {
    release();
    if (link_thread_->isRunning()) {
        link_thread_->quit();
        link_thread_->wait();
    }
}

void MeterLink::startLinkThread() {
    if (!link_thread_->isRunning()) {
        link_thread_->start();
    }
}

// The reader ends first, so nothing is appended to the received bytes while
// the session lets go of its link.
void MeterLink::release() {
    if (transport_) {
        transport_->close();
    }
    adapter_open_ = false;
    if (link_thread_->isRunning()) {
        LinkWorker* worker = worker_;
        CallAndWait(worker, [worker] {
            worker->end();
            worker->setTransport(nullptr);
        });
    }
    transport_.reset();
}

}  // namespace md::io
