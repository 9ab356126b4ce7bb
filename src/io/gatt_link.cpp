// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/gatt_link.h"

#include "core/link/dongle_commands.h"
#include "io/bluetooth_adapters.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QLoggingCategory>
#include <QLowEnergyController>

namespace md::io {
namespace {

const QBluetoothUuid kNotifyUuid{quint16{link::kNotifyCharacteristicUuid}};
const QBluetoothUuid kCommandUuid{quint16{link::kCommandCharacteristicUuid}};

}  // namespace

void HideBluetoothBackendNotices() {
    QLoggingCategory::setFilterRules(
        QStringLiteral("qt.bluetooth.warning=false\nqt.bluetooth.bluez.warning=false"));
}

GattLink::GattLink(QString adapter_name, GattLinkSink& sink, QObject* parent)
    : QObject(parent), adapter_name_(std::move(adapter_name)), sink_(sink) {
    discovery_confirm_.setSingleShot(true);
    discovery_confirm_.setInterval(kDiscoveryConfirmMs);
    connect(&discovery_confirm_, &QTimer::timeout, this, &GattLink::confirmDiscovery);
    connect_timer_.setSingleShot(true);
    connect_timer_.setInterval(kConnectTimeoutMs);
    connect(&connect_timer_, &QTimer::timeout, this, [this] {
        const QString mac = target_;
        dropController();
        fail(LinkFailure::Kind::ConnectFailed,
             QStringLiteral("%1 did not answer within %2 s. Is the meter on and within range?")
                 .arg(mac)
                 .arg(kConnectTimeoutMs / 1000));
    });
}

GattLink::~GattLink() {
    close();
}

bool GattLink::checkAdapter() {
    const AdapterCheck check = CheckBluetoothAdapter(adapter_name_);
    if (!check.usable) {
        fail(check.failure.kind, check.failure.message);
        return false;
    }
    adapter_address_ = QBluetoothAddress(check.usable->address);
    return true;
}

void GattLink::startDiscovery() {
    searching_ = false;
    listed_.clear();
    rows_ = 0;
    if (checkAdapter()) {
        startAgent();
    }
}

void GattLink::startAgent() {
    agent_ = std::make_unique<QBluetoothDeviceDiscoveryAgent>(adapter_address_);
    agent_->setLowEnergyDiscoveryTimeout(kDiscoveryMs);
    connect(agent_.get(), &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
            &GattLink::onDeviceDiscovered);
    connect(agent_.get(), &QBluetoothDeviceDiscoveryAgent::finished, this,
            &GattLink::onDiscoveryEnded);
    connect(
        agent_.get(), &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
        [this](QBluetoothDeviceDiscoveryAgent::Error error) {
            const QString text = agent_->errorString();
            agent_.release()->deleteLater();
            searching_ = false;
            discovery_confirm_.stop();
            // Qt Bluetooth waits 25 s for an answer and then blames the
            // adapter; an error that long after the request is BlueZ's silence.
            if (agent_started_.elapsed() >= kBluezAnswerMs) {
                fail(LinkFailure::Kind::BluezNotRunning,
                     QStringLiteral("The Bluetooth service (BlueZ) did not answer for %1 s (%2).")
                         .arg(agent_started_.elapsed() / 1000)
                         .arg(text));
                return;
            }
            fail(error == QBluetoothDeviceDiscoveryAgent::PoweredOffError
                     ? LinkFailure::Kind::AdapterOff
                     : LinkFailure::Kind::NoAdapter,
                 QStringLiteral("Bluetooth discovery on %1 failed: %2").arg(adapter_name_, text));
        });
    agent_started_.start();
    agent_->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    if (agent_) {
        discovery_confirm_.start();
    }
}

void GattLink::confirmDiscovery() {
    if (!agent_ || rows_ > 0 || BluetoothAdapterDiscovering(adapter_name_).value_or(false)) {
        return;
    }
    agent_.release()->deleteLater();
    searching_ = false;
    fail(LinkFailure::Kind::BluezNotRunning,
         QStringLiteral("The Bluetooth service (BlueZ) did not start discovering devices on %1: "
                        "it did not answer within %2 s.")
             .arg(adapter_name_)
             .arg(kDiscoveryConfirmMs / 1000));
}

void GattLink::onDeviceDiscovered(const QBluetoothDeviceInfo& info) {
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration)) {
        return;
    }
    const QString mac = info.address().toString();
    if (searching_) {
        if (mac == target_) {
            searching_ = false;
            agent_->stop();
            agent_.release()->deleteLater();
            createController();
        }
        return;
    }
    if (!listed_.insert(mac).second) {
        return;
    }
    sink_.onDeviceFound(link::DeviceRow{rows_++, info.name().toStdString(),
                                        mac.toLower().toStdString(), info.rssi()});
}

void GattLink::onDiscoveryEnded() {
    if (agent_) {
        agent_.release()->deleteLater();
    }
    if (searching_) {
        searching_ = false;
        fail(LinkFailure::Kind::NotFound,
             QStringLiteral("%1 was not found through %2. Is the meter on and within range?")
                 .arg(target_, adapter_name_));
    }
}

void GattLink::connectTo(const QString& mac) {
    close();
    target_ = mac.toUpper();
    searched_ = false;
    if (!checkAdapter()) {
        return;
    }
    connect_timer_.start();
    createController();
}

void GattLink::createController() {
    sink_.onConnectStep(QStringLiteral("connect %1 through %2").arg(target_, adapter_name_));
    QBluetoothDeviceInfo device(QBluetoothAddress(target_), QString(), 0);
    device.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    controller_.reset(QLowEnergyController::createCentral(device, adapter_address_));
    QLowEnergyController* controller = controller_.get();
    connect(controller, &QLowEnergyController::connected, this, [this, controller] {
        sink_.onConnectStep(QStringLiteral("find the meter's characteristics"));
        controller->discoverServices();
    });
    connect(controller, &QLowEnergyController::discoveryFinished, this,
            &GattLink::onServicesDiscovered);
    connect(controller, &QLowEnergyController::errorOccurred, this, &GattLink::onControllerError);
    connect(controller, &QLowEnergyController::disconnected, this, &GattLink::onDisconnected);
    controller->connectToDevice();
}

void GattLink::onControllerError() {
    const QLowEnergyController::Error error = controller_->error();
    const QString text = controller_->errorString();
    if (error == QLowEnergyController::UnknownRemoteDeviceError && !searched_) {
        // BlueZ knows only devices it has seen advertise: look for it first.
        dropController();
        searched_ = true;
        searching_ = true;
        sink_.onConnectStep(QStringLiteral("look for %1").arg(target_));
        startAgent();
        return;
    }
    const QString mac = target_;
    dropController();
    switch (error) {
        case QLowEnergyController::UnknownRemoteDeviceError:
            fail(LinkFailure::Kind::NotFound,
                 QStringLiteral("%1 was not found through %2. Is the meter on and within range?")
                     .arg(mac, adapter_name_));
            return;
        case QLowEnergyController::InvalidBluetoothAdapterError:
            fail(LinkFailure::Kind::NoAdapter,
                 QStringLiteral("The Bluetooth adapter %1 cannot be used: %2")
                     .arg(adapter_name_, text));
            return;
        case QLowEnergyController::AuthorizationError:
            fail(LinkFailure::Kind::AccessDenied,
                 QStringLiteral("BlueZ refused the connection to %1: %2").arg(mac, text));
            return;
        default:
            fail(LinkFailure::Kind::ConnectFailed,
                 QStringLiteral("Could not connect to %1 through %2 (%3). Is the meter on, within "
                                "range and not connected to another program?")
                     .arg(mac, adapter_name_, text));
            return;
    }
}

void GattLink::onServicesDiscovered() {
    services_.clear();
    services_pending_ = 0;
    for (const QBluetoothUuid& uuid : controller_->services()) {
        std::unique_ptr<QLowEnergyService> service(controller_->createServiceObject(uuid));
        if (!service) {
            continue;
        }
        QLowEnergyService* raw = service.get();
        connect(raw, &QLowEnergyService::stateChanged, this,
                [this, raw](QLowEnergyService::ServiceState) { onServiceState(raw); });
        services_.push_back(std::move(service));
        ++services_pending_;
    }
    // Each service reads its characteristics (some backends answer at once).
    const std::size_t count = services_.size();
    for (std::size_t i = 0; i < count && i < services_.size(); ++i) {
        services_[i]->discoverDetails(QLowEnergyService::SkipValueDiscovery);
    }
    if (count == 0) {
        onServiceState(nullptr);
    }
}

void GattLink::onServiceState(QLowEnergyService* service) {
    if (meter_service_ || !controller_) {
        return;
    }
    if (service) {
        if (service->state() != QLowEnergyService::RemoteServiceDiscovered) {
            return;
        }
        if (service->characteristic(kNotifyUuid).isValid() &&
            service->characteristic(kCommandUuid).isValid()) {
            useMeterService(service);
            return;
        }
        --services_pending_;
    }
    if (services_pending_ <= 0) {
        const QString mac = target_;
        controller_->disconnectFromDevice();
        dropController();
        fail(LinkFailure::Kind::NotTheMeter,
             QStringLiteral("%1 has no meter characteristics (FFF2 and FFF1): it is not the meter.")
                 .arg(mac));
    }
}

void GattLink::useMeterService(QLowEnergyService* service) {
    meter_service_ = service;
    command_ = service->characteristic(kCommandUuid);
    write_mode_ = (command_.properties() & QLowEnergyCharacteristic::WriteNoResponse)
                      ? QLowEnergyService::WriteWithoutResponse
                      : QLowEnergyService::WriteWithResponse;
    connect(
        service, &QLowEnergyService::characteristicChanged, this,
        [this](const QLowEnergyCharacteristic& characteristic, const QByteArray& value) {
            if (up_ && characteristic.uuid() == kNotifyUuid) {
                sink_.onValue(std::span(reinterpret_cast<const std::uint8_t*>(value.constData()),
                                        static_cast<std::size_t>(value.size())));
            }
        });
    connect(service, &QLowEnergyService::descriptorWritten, this,
            &GattLink::onNotificationsEnabled);
    connect(service, &QLowEnergyService::errorOccurred, this,
            [this](QLowEnergyService::ServiceError error) {
                if (error != QLowEnergyService::DescriptorWriteError || up_) {
                    return;  // a lost command write: the logger exchange retries
                }
                const QString mac = target_;
                controller_->disconnectFromDevice();
                dropController();
                fail(LinkFailure::Kind::AccessDenied,
                     QStringLiteral("%1 refused notifications (BlueZ or the device asks for "
                                    "permissions this program does not have).")
                         .arg(mac));
            });
    const QLowEnergyDescriptor configuration =
        service->characteristic(kNotifyUuid).clientCharacteristicConfiguration();
    if (!configuration.isValid()) {
        const QString mac = target_;
        controller_->disconnectFromDevice();
        dropController();
        fail(LinkFailure::Kind::NotTheMeter,
             QStringLiteral("%1 does not notify FFF2: it is not the meter.").arg(mac));
        return;
    }
    sink_.onConnectStep(QStringLiteral("enable notifications"));
    service->writeDescriptor(configuration, QLowEnergyCharacteristic::CCCDEnableNotification);
}

void GattLink::onNotificationsEnabled(const QLowEnergyDescriptor& descriptor) {
    if (up_ ||
        descriptor.uuid() !=
            QBluetoothUuid(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration)) {
        return;
    }
    connect_timer_.stop();
    up_ = true;
    sink_.onLinkUp();
}

void GattLink::onDisconnected() {
    // A drop after the link was up is left to the watchdog, as the dongle's
    // is; before, the connect failed.
    const bool was_up = up_;
    const QString mac = target_;
    dropController();
    if (was_up) {
        sink_.onConnectStep(QStringLiteral("disconnected"));
        return;
    }
    connect_timer_.stop();
    fail(LinkFailure::Kind::ConnectFailed,
         QStringLiteral("%1 ended the connection while it was being set up.").arg(mac));
}

void GattLink::write(std::span<const std::uint8_t> bytes) {
    if (!up_ || !meter_service_) {
        return;
    }
    meter_service_->writeCharacteristic(command_,
                                        QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<qsizetype>(bytes.size())),
                                        write_mode_);
}

void GattLink::dropController() {
    up_ = false;
    meter_service_ = nullptr;
    command_ = {};
    // Signals of the objects being dropped may be on the stack: delete later.
    for (std::unique_ptr<QLowEnergyService>& service : services_) {
        service->disconnect(this);
        service.release()->deleteLater();
    }
    services_.clear();
    if (controller_) {
        controller_->disconnect(this);
        controller_.release()->deleteLater();
    }
}

void GattLink::close() {
    connect_timer_.stop();
    discovery_confirm_.stop();
    searching_ = false;
    if (agent_) {
        agent_->disconnect(this);
        agent_->stop();
        agent_.release()->deleteLater();
    }
    if (controller_ && controller_->state() != QLowEnergyController::UnconnectedState) {
        controller_->disconnectFromDevice();
    }
    dropController();
}

void GattLink::fail(LinkFailure::Kind kind, const QString& message) {
    connect_timer_.stop();
    sink_.onFailure(LinkFailure{kind, message});
}

}  // namespace md::io
