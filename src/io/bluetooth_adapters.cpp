// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/bluetooth_adapters.h"

#include "io/bluez_objects.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTimer>

#include <algorithm>

namespace md::io {
namespace {

constexpr char kAdapterPathPrefix[] = "/org/bluez/";

QString AdapterPath(const QString& name) {
    return QString::fromLatin1(kAdapterPathPrefix) + name;
}

AdapterList::Problem ProblemOf(const QDBusError& error) {
    switch (error.type()) {
        case QDBusError::ServiceUnknown:
        case QDBusError::NoServer:
        case QDBusError::Disconnected:
            return AdapterList::Problem::BluezNotRunning;
        case QDBusError::NoReply:
        case QDBusError::Timeout:
        case QDBusError::TimedOut:
            return AdapterList::Problem::NoAnswer;
        case QDBusError::AccessDenied:
            return AdapterList::Problem::AccessDenied;
        default:
            return AdapterList::Problem::Other;
    }
}

// The adapters in a GetManagedObjects reply, read field by field: Qt
// Bluetooth registers its own D-Bus types for these maps, and a second
// registration of the same C++ types in this process would confuse its signals.
std::vector<BluetoothAdapter> AdaptersIn(const QDBusArgument& objects) {
    std::vector<BluetoothAdapter> adapters;
    objects.beginMap();
    while (!objects.atEnd()) {
        objects.beginMapEntry();
        QDBusObjectPath path;
        objects >> path;
        objects.beginMap();
        while (!objects.atEnd()) {
            objects.beginMapEntry();
            QString interface;
            QVariantMap properties;
            objects >> interface >> properties;
            objects.endMapEntry();
            if (interface == QLatin1String(kAdapterInterface) &&
                path.path().startsWith(kAdapterPathPrefix)) {
                adapters.push_back(BluetoothAdapter{
                    path.path().mid(int(sizeof kAdapterPathPrefix) - 1),
                    properties.value("Address").toString(), properties.value("Powered").toBool()});
            }
        }
        objects.endMap();
        objects.endMapEntry();
    }
    objects.endMap();
    return adapters;
}

AdapterList NoBus(const QDBusConnection& bus) {
    AdapterList list;
    list.problem = AdapterList::Problem::BluezNotRunning;
    list.detail = bus.lastError().message();
    return list;
}

QDBusMessage GetManagedObjectsCall() {
    return QDBusMessage::createMethodCall(kBluezService, "/", kObjectManagerInterface,
                                          "GetManagedObjects");
}

AdapterList AdapterListFrom(const QDBusMessage& reply) {
    AdapterList list;
    if (reply.type() == QDBusMessage::ErrorMessage) {
        list.problem = ProblemOf(QDBusError(reply));
        list.detail = reply.errorMessage();
        return list;
    }
    if (reply.arguments().isEmpty() || !reply.arguments()[0].canConvert<QDBusArgument>()) {
        list.problem = AdapterList::Problem::Other;
        list.detail = QStringLiteral("an answer of the wrong shape");
        return list;
    }
    list.adapters = AdaptersIn(qvariant_cast<QDBusArgument>(reply.arguments()[0]));
    std::sort(list.adapters.begin(), list.adapters.end(),
              [](const BluetoothAdapter& a, const BluetoothAdapter& b) { return a.name < b.name; });
    if (list.adapters.empty()) {
        list.problem = AdapterList::Problem::NoAdapter;
    }
    return list;
}

// Runs `answered` on `context`'s thread with the reply (or the error Qt
// makes of a time-out) once `call` finished; nothing when `context` went first.
void AnswerLater(const QDBusPendingCall& call, QObject* context,
                 std::function<void(const QDBusMessage&)> answered) {
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         answered(finished->reply());
                     });
}

QDBusMessage PowerOnCall(const QString& name) {
    QDBusMessage call = QDBusMessage::createMethodCall(kBluezService, AdapterPath(name),
                                                       kPropertiesInterface, "Set");
    call << QString::fromLatin1(kAdapterInterface) << QStringLiteral("Powered")
         << QVariant::fromValue(QDBusVariant(true));
    return call;
}

QString RefusalIn(const QDBusMessage& reply) {
    if (reply.type() == QDBusMessage::ErrorMessage) {
        return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    }
    return {};
}

}  // namespace

AdapterList ListBluetoothAdapters() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        return NoBus(bus);
    }
    const QDBusMessage reply = bus.call(GetManagedObjectsCall(), QDBus::Block, kBluezAnswerMs);
    return AdapterListFrom(reply);
}

void ListBluetoothAdaptersLater(QObject* context, std::function<void(AdapterList)> done) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        QTimer::singleShot(0, context, [list = NoBus(bus), done = std::move(done)] { done(list); });
        return;
    }
    AnswerLater(
        bus.asyncCall(GetManagedObjectsCall(), kBluezAnswerMs), context,
        [done = std::move(done)](const QDBusMessage& reply) { done(AdapterListFrom(reply)); });
}

std::optional<BluetoothAdapter> FindBluetoothAdapter(const AdapterList& list, const QString& name) {
    const auto found = std::find_if(list.adapters.begin(), list.adapters.end(),
                                    [&](const BluetoothAdapter& a) { return a.name == name; });
    if (found == list.adapters.end()) {
        return std::nullopt;
    }
    return *found;
}

AdapterCheck CheckBluetoothAdapter(const QString& name) {
    const AdapterList list = ListBluetoothAdapters();
    AdapterCheck check;
    switch (list.problem) {
        case AdapterList::Problem::None:
            break;
        case AdapterList::Problem::AccessDenied:
            check.failure = {LinkFailure::Kind::AccessDenied, AdapterProblemText(list)};
            return check;
        case AdapterList::Problem::NoAdapter:
            check.failure = {LinkFailure::Kind::NoAdapter, AdapterProblemText(list)};
            return check;
        case AdapterList::Problem::BluezNotRunning:
        case AdapterList::Problem::NoAnswer:
        case AdapterList::Problem::Other:
            check.failure = {LinkFailure::Kind::BluezNotRunning, AdapterProblemText(list)};
            return check;
    }
    const std::optional<BluetoothAdapter> adapter = FindBluetoothAdapter(list, name);
    if (!adapter) {
        check.failure = {LinkFailure::Kind::NoAdapter,
                         QStringLiteral("There is no Bluetooth adapter %1.").arg(name)};
    } else if (!adapter->powered) {
        check.failure = {LinkFailure::Kind::AdapterOff,
                         QStringLiteral("The Bluetooth adapter %1 is switched off.").arg(name)};
    } else {
        check.usable = adapter;
    }
    return check;
}

QString AdapterLabel(const BluetoothAdapter& adapter) {
    return QStringLiteral("%1 (%2)").arg(adapter.name, adapter.address);
}

QString AdapterProblemText(const AdapterList& list) {
    switch (list.problem) {
        case AdapterList::Problem::None:
            return {};
        case AdapterList::Problem::BluezNotRunning:
            return QStringLiteral(
                "The Bluetooth service (BlueZ) is not running. Start it with "
                "\"sudo systemctl start bluetooth\", or connect through the dongle.");
        case AdapterList::Problem::NoAnswer:
            return QStringLiteral(
                       "The Bluetooth service (BlueZ) did not answer within %1 s. Restart it "
                       "with \"sudo systemctl restart bluetooth\", or connect through the dongle.")
                .arg(kBluezAnswerMs / 1000);
        case AdapterList::Problem::AccessDenied:
            return QStringLiteral(
                "The Bluetooth service refused this user (its D-Bus policy). Ask the "
                "administrator to allow it, e.g. by membership of the \"bluetooth\" group.");
        case AdapterList::Problem::NoAdapter:
            return QStringLiteral(
                "This computer has no Bluetooth adapter (or it is blocked: see "
                "\"rfkill list\"). Plug one in, or connect through the dongle.");
        case AdapterList::Problem::Other:
            break;
    }
    return QStringLiteral("The Bluetooth service did not answer: %1").arg(list.detail);
}

std::optional<bool> BluetoothAdapterDiscovering(const QString& name) {
    QDBusMessage call = QDBusMessage::createMethodCall(kBluezService, AdapterPath(name),
                                                       kPropertiesInterface, "Get");
    call << QString::fromLatin1(kAdapterInterface) << QStringLiteral("Discovering");
    const QDBusMessage reply =
        QDBusConnection::systemBus().call(call, QDBus::Block, kBluezAnswerMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    return qvariant_cast<QDBusVariant>(reply.arguments()[0]).variant().toBool();
}

void PowerOnBluetoothAdapterLater(const QString& name, QObject* context,
                                  std::function<void(QString)> done) {
    AnswerLater(QDBusConnection::systemBus().asyncCall(PowerOnCall(name), kBluezAnswerMs), context,
                [done = std::move(done)](const QDBusMessage& reply) { done(RefusalIn(reply)); });
}

}  // namespace md::io
