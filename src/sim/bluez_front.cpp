// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/bluez_front.h"

#include "core/link/dongle_commands.h"

#include <charconv>
#include <optional>

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>

#include <cstdlib>
#include <stdexcept>

namespace md::sim {
namespace {

constexpr int kTickMs = 5;

// The call of a --no-answer rule ("METHOD" or "METHOD@N") from which on it
// is left unanswered; nothing for a rule that is not one.
std::optional<int> UnansweredFrom(const std::string& rule) {
    const std::size_t at = rule.find('@');
    if (at == std::string::npos) {
        return 1;
    }
    int from = 0;
    const char* end = rule.data() + rule.size();
    const auto [ptr, error] = std::from_chars(rule.data() + at + 1, end, from);
    if (error != std::errc() || ptr != end || from < 1 || at == 0) {
        return std::nullopt;
    }
    return from;
}
constexpr std::int64_t kAdvertisingIntervalMs = 150;
constexpr std::int64_t kConnectDelayMs = 60;

const QString kMeterService = QStringLiteral("0000fff0-0000-1000-8000-00805f9b34fb");
const QString kNotifyUuid = QStringLiteral("0000fff2-0000-1000-8000-00805f9b34fb");
const QString kCommandUuid = QStringLiteral("0000fff1-0000-1000-8000-00805f9b34fb");
const QString kBatteryService = QStringLiteral("0000180f-0000-1000-8000-00805f9b34fb");
const QString kBatteryLevel = QStringLiteral("00002a19-0000-1000-8000-00805f9b34fb");
const QString kClientConfiguration = QStringLiteral("00002902-0000-1000-8000-00805f9b34fb");

QVariant Path(const QString& path) {
    return QVariant::fromValue(QDBusObjectPath(path));
}

QString DevicePath(const QString& adapter_path, const QString& address) {
    return adapter_path + "/dev_" + QString(address).replace(':', '_');
}

// The paths of a device's GATT objects.
struct GattPaths {
    QString service, notify, notify_configuration, command;
};

GattPaths PathsOf(const QString& device_path) {
    const QString service = device_path + "/service0020";
    return {service, service + "/char0021", service + "/char0021/desc0023", service + "/char0024"};
}

}  // namespace

BluezFront::BluezFront(SimulatorOptions options, BluezOptions bluez, QDBusConnection bus)
    : options_(std::move(options)),
      bluez_(std::move(bluez)),
      bus_(std::move(bus)),
      values_(options_.seed),
      meter_(options_, values_),
      adapter_path_(QStringLiteral("/org/bluez/") + QString::fromStdString(bluez_.adapter)) {
    const auto address = link::ParseMacText(options_.mac);
    if (!address) {
        throw std::invalid_argument("not a device address: " + options_.mac);
    }
    for (const std::string& rule : bluez_.unanswered) {
        if (!UnansweredFrom(rule)) {
            throw std::invalid_argument("--no-answer takes METHOD or METHOD@N: " + rule);
        }
    }
    const QString meter_address = QString::fromStdString(options_.mac).toUpper();
    meter_device_ = Device{DevicePath(adapter_path_, meter_address), meter_address,
                           QString::fromStdString(options_.name), true};
    const QString other_address = QStringLiteral("3C:71:BF:02:9E:58");
    other_device_ = Device{DevicePath(adapter_path_, other_address), other_address,
                           QStringLiteral("Thermo Beacon"), false};
    qDBusRegisterMetaType<io::InterfaceMap>();
    qDBusRegisterMetaType<io::ManagedObjects>();
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &BluezFront::tick);
}

QString BluezFront::start() {
    if (!bluez_.no_adapter) {
        addObject(adapter_path_, {{io::kAdapterInterface,
                                   {{"Address", QString::fromStdString(bluez_.adapter_address)},
                                    {"AddressType", QStringLiteral("public")},
                                    {"Name", QStringLiteral("meterdesk-sim")},
                                    {"Alias", QStringLiteral("meterdesk-sim")},
                                    {"Powered", !bluez_.adapter_off},
                                    {"Discoverable", false},
                                    {"Pairable", false},
                                    {"Discovering", false},
                                    {"UUIDs", QStringList{}}}}});
    }
    if (!bus_.registerVirtualObject("/", this, QDBusConnection::SubPath)) {
        return bus_.lastError().message();
    }
    if (!bus_.registerService(io::kBluezService)) {
        return bus_.lastError().message();
    }
    clock_.start();
    timer_.start();
    return {};
}

QString BluezFront::introspect(const QString& /*path*/) const {
    return {};  // clients call by name; nothing asks what is there
}

void BluezFront::addObject(const QString& path, const io::InterfaceMap& interfaces) {
    tree_.insert(QDBusObjectPath(path), interfaces);
    QDBusMessage added = QDBusMessage::createSignal("/", io::kObjectManagerInterface,
                                                    QStringLiteral("InterfacesAdded"));
    added << Path(path) << QVariant::fromValue(interfaces);
    bus_.send(added);
}

void BluezFront::removeObject(const QString& path) {
    const auto found = tree_.find(QDBusObjectPath(path));
    if (found == tree_.end()) {
        return;
    }
    const QStringList interfaces = found->keys();
    tree_.erase(found);
    QDBusMessage removed = QDBusMessage::createSignal("/", io::kObjectManagerInterface,
                                                      QStringLiteral("InterfacesRemoved"));
    removed << Path(path) << interfaces;
    bus_.send(removed);
}

void BluezFront::setProperty(const QString& path, const QString& interface, const QString& name,
                             const QVariant& value) {
    const auto object = tree_.find(QDBusObjectPath(path));
    if (object == tree_.end()) {
        return;
    }
    (*object)[interface][name] = value;
    QDBusMessage changed = QDBusMessage::createSignal(path, io::kPropertiesInterface,
                                                      QStringLiteral("PropertiesChanged"));
    changed << interface << QVariantMap{{name, value}} << QStringList{};
    bus_.send(changed);
}

BluezFront::Device* BluezFront::deviceAt(const QString& path) {
    for (Device* device : {&meter_device_, &other_device_}) {
        if (device->known && path == device->path) {
            return device;
        }
    }
    return nullptr;
}

void BluezFront::addDevice(Device& device) {
    device.known = true;
    addObject(device.path,
              {{io::kDeviceInterface,
                {{"Address", device.address},
                 {"AddressType", QStringLiteral("public")},
                 {"Alias", device.alias},
                 {"Name", device.alias},
                 {"Adapter", Path(adapter_path_)},
                 {"Connected", false},
                 {"ServicesResolved", false},
                 {"Paired", false},
                 {"Trusted", false},
                 {"UUIDs", QStringList{device.meter ? kMeterService : kBatteryService}},
                 {"RSSI", QVariant::fromValue(static_cast<qint16>(values_.between(-72, -52)))}}}});
}

void BluezFront::exportServices(const Device& device) {
    const GattPaths paths = PathsOf(device.path);
    const QString service_uuid = device.meter ? kMeterService : kBatteryService;
    addObject(paths.service,
              {{io::kGattServiceInterface,
                {{"UUID", service_uuid}, {"Primary", true}, {"Device", Path(device.path)}}}});
    addObject(paths.notify,
              {{io::kGattCharacteristicInterface,
                {{"UUID", device.meter ? kNotifyUuid : kBatteryLevel},
                 {"Service", Path(paths.service)},
                 {"Flags", device.meter ? QStringList{"notify"} : QStringList{"read", "notify"}},
                 {"Notifying", false},
                 {"Value", QByteArray()}}}});
    addObject(paths.notify_configuration,
              {{io::kGattDescriptorInterface,
                {{"UUID", kClientConfiguration}, {"Characteristic", Path(paths.notify)}}}});
    if (device.meter) {
        addObject(paths.command, {{io::kGattCharacteristicInterface,
                                   {{"UUID", kCommandUuid},
                                    {"Service", Path(paths.service)},
                                    {"Flags", QStringList{"write-without-response", "write"}}}}});
    }
}

void BluezFront::removeServices(const Device& device) {
    const GattPaths paths = PathsOf(device.path);
    for (const QString& path :
         {paths.command, paths.notify_configuration, paths.notify, paths.service}) {
        removeObject(path);
    }
}

// As BlueZ does: the GATT objects appear before ServicesResolved turns true.
void BluezFront::connectDevice(Device& device) {
    if (device.connected) {
        return;
    }
    device.connected = true;
    if (device.meter) {
        meter_.connect(nowMs());
    }
    exportServices(device);
    setProperty(device.path, io::kDeviceInterface, "Connected", true);
    setProperty(device.path, io::kDeviceInterface, "ServicesResolved", true);
}

void BluezFront::disconnectDevice(Device& device) {
    if (!device.connected) {
        return;
    }
    device.connected = false;
    if (device.meter) {
        meter_.disconnect();
    }
    setProperty(device.path, io::kDeviceInterface, "ServicesResolved", false);
    setProperty(device.path, io::kDeviceInterface, "Connected", false);
    removeServices(device);
}

void BluezFront::tick() {
    const std::int64_t now = nowMs();
    if (discovering_ && now >= next_advertisement_ms_) {
        next_advertisement_ms_ = now + kAdvertisingIntervalMs;
        for (Device* device : {&meter_device_, &other_device_}) {
            if (!device->known) {
                addDevice(*device);
            } else if (!device->connected) {
                setProperty(device->path, io::kDeviceInterface, "RSSI",
                            QVariant::fromValue(static_cast<qint16>(values_.between(-72, -52))));
            }
        }
    }
    if (!meter_.run(now)) {
        disconnectDevice(meter_device_);  // the meter dropped the link
        return;
    }
    const QString notify_path = PathsOf(meter_device_.path).notify;
    for (const Bytes& value : meter_.takeNotifications(now)) {
        setProperty(notify_path, io::kGattCharacteristicInterface, "Value",
                    QByteArray(reinterpret_cast<const char*>(value.data()),
                               static_cast<qsizetype>(value.size())));
    }
}

void BluezFront::reply(const QDBusMessage& message, const QVariantList& arguments) {
    bus_.send(message.createReply(arguments));
}

void BluezFront::refuse(const QDBusMessage& message, const QString& name, const QString& text) {
    bus_.send(message.createErrorReply(name, text));
}

bool BluezFront::unanswered(const std::string& member) {
    const int call = ++calls_[member];
    for (const std::string& rule : bluez_.unanswered) {
        if (rule.substr(0, rule.find('@')) == member && call >= UnansweredFrom(rule).value_or(1)) {
            return true;
        }
    }
    return false;
}

bool BluezFront::handleMessage(const QDBusMessage& message, const QDBusConnection& /*connection*/) {
    if (message.type() != QDBusMessage::MethodCallMessage) {
        return false;
    }
    if (bluez_.refuse_access) {
        refuse(message, QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
               QStringLiteral("Rejected send message: the policy does not allow this user"));
        return true;
    }
    if (unanswered(message.member().toStdString())) {
        return true;  // taken, and never answered: the caller waits for its time-out
    }
    if (bluez_.answer_after_ms > 0) {
        QTimer::singleShot(bluez_.answer_after_ms, this, [this, message] { answer(message); });
        return true;
    }
    return answer(message);
}

bool BluezFront::answer(const QDBusMessage& message) {
    if (message.interface() == QLatin1String(io::kObjectManagerInterface) &&
        message.member() == QLatin1String("GetManagedObjects")) {
        reply(message, {QVariant::fromValue(tree_)});
        return true;
    }
    if (message.interface() == QLatin1String(io::kPropertiesInterface)) {
        return properties(message);
    }
    return objectCall(message);
}

bool BluezFront::properties(const QDBusMessage& message) {
    const auto object = tree_.constFind(QDBusObjectPath(message.path()));
    const QVariantList args = message.arguments();
    if (object == tree_.cend() || args.isEmpty() || !object->contains(args[0].toString())) {
        refuse(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"), message.path());
        return true;
    }
    const QString interface = args[0].toString();
    const QVariantMap& values = object->value(interface);
    if (message.member() == QLatin1String("GetAll")) {
        reply(message, {values});
    } else if (message.member() == QLatin1String("Get") && args.size() == 2 &&
               values.contains(args[1].toString())) {
        reply(message, {QVariant::fromValue(QDBusVariant(values.value(args[1].toString())))});
    } else if (message.member() == QLatin1String("Set") && args.size() == 3) {
        const QString name = args[1].toString();
        const QVariant value = qvariant_cast<QDBusVariant>(args[2]).variant();
        // The writable properties a client may set.
        const bool writable =
            (interface == QLatin1String(io::kAdapterInterface) &&
             (name == QLatin1String("Powered") || name == QLatin1String("Discoverable"))) ||
            (interface == QLatin1String(io::kDeviceInterface) && name == QLatin1String("Trusted"));
        if (!writable) {
            refuse(message, QStringLiteral("org.bluez.Error.NotSupported"), name);
            return true;
        }
        setProperty(message.path(), interface, name, value.toBool());
        reply(message);
        // As BlueZ does: an adapter switched off drops its connections and
        // stops discovering.
        if (message.path() == adapter_path_ && name == QLatin1String("Powered") &&
            !value.toBool()) {
            discovering_ = false;
            setProperty(adapter_path_, io::kAdapterInterface, "Discovering", false);
            for (Device* device : {&meter_device_, &other_device_}) {
                disconnectDevice(*device);
            }
        }
    } else {
        refuse(message, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), message.member());
    }
    return true;
}

bool BluezFront::objectCall(const QDBusMessage& message) {
    const QString& member = message.member();
    const std::int64_t now = nowMs();
    const bool powered = tree_.value(QDBusObjectPath(adapter_path_))
                             .value(io::kAdapterInterface)
                             .value("Powered")
                             .toBool();
    if (message.path() == adapter_path_ && tree_.contains(QDBusObjectPath(adapter_path_))) {
        if (member == QLatin1String("StartDiscovery") || member == QLatin1String("StopDiscovery")) {
            if (!powered) {
                refuse(message, QStringLiteral("org.bluez.Error.NotReady"), "Resource Not Ready");
                return true;
            }
            discovering_ = member == QLatin1String("StartDiscovery");
            next_advertisement_ms_ = now + kAdvertisingIntervalMs;
            setProperty(adapter_path_, io::kAdapterInterface, "Discovering", discovering_);
            reply(message);
            return true;
        }
        if (member == QLatin1String("SetDiscoveryFilter") ||
            member == QLatin1String("RemoveDevice")) {
            reply(message);
            return true;
        }
    }
    if (Device* device = deviceAt(message.path())) {
        if (member == QLatin1String("Connect")) {
            if (!powered) {
                refuse(message, QStringLiteral("org.bluez.Error.NotReady"), "Resource Not Ready");
                return true;
            }
            if (options_.fail_connect && device->meter) {
                refuse(message, QStringLiteral("org.bluez.Error.Failed"),
                       QStringLiteral("le-connection-abort-by-local"));
                return true;
            }
            reply(message);
            QTimer::singleShot(kConnectDelayMs, this, [this, device] { connectDevice(*device); });
            return true;
        }
        if (member == QLatin1String("Disconnect")) {
            reply(message);
            disconnectDevice(*device);
            return true;
        }
    }
    for (Device* device : {&meter_device_, &other_device_}) {
        if (!device->connected) {
            continue;
        }
        const GattPaths paths = PathsOf(device->path);
        if (message.path() == paths.notify &&
            (member == QLatin1String("StartNotify") || member == QLatin1String("StopNotify"))) {
            const bool on = member == QLatin1String("StartNotify");
            if (device->meter) {
                meter_.setNotifying(on, now);
            }
            setProperty(paths.notify, io::kGattCharacteristicInterface, "Notifying", on);
            reply(message);
            return true;
        }
        if (message.path() == paths.command && member == QLatin1String("WriteValue")) {
            const QByteArray value = message.arguments().value(0).toByteArray();
            if (value.size() == 4) {
                meter_.write(protocol::MeterCommand{static_cast<std::uint8_t>(value[0]),
                                                    static_cast<std::uint8_t>(value[1]),
                                                    static_cast<std::uint8_t>(value[2]),
                                                    static_cast<std::uint8_t>(value[3])},
                             now);
            }
            reply(message);
            return true;
        }
        if (member == QLatin1String("ReadValue") &&
            (message.path() == paths.notify || message.path() == paths.notify_configuration)) {
            const QByteArray value =
                message.path() == paths.notify ? QByteArray(1, char{0x64}) : QByteArray(2, char{0});
            reply(message, {value});
            return true;
        }
    }
    refuse(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
           message.path() + ": " + message.interface() + "." + member);
    return true;
}

}  // namespace md::sim
