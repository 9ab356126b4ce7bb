// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/instance_channel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace md::shell {
namespace {
// A file path, UTF-8, ends with a newline; anything longer is not a path.
constexpr qint64 kMaxMessageBytes = 8192;
}  // namespace

InstanceChannel::InstanceChannel(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::defaultName() {
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty()) {
        directory = QDir::tempPath();
    }
    const QString user = qEnvironmentVariable("USER", QStringLiteral("user"));
    return QDir(directory).filePath(QStringLiteral("meterdesk-%1.socket").arg(user));
}

bool InstanceChannel::handOff(const QString& path, int timeout_ms) const {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeout_ms)) {
        return false;
    }
    socket.write(QFileInfo(path).absoluteFilePath().toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeout_ms)) {
        return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(timeout_ms);
    }
    return true;
}

bool InstanceChannel::listen() {
    // Qt may take over an existing socket name on Unix, so ask first whether
    // an instance answers there; a socket file nobody answers on is stale.
    QLocalSocket probe;
    probe.connectToServer(name_);
    if (probe.waitForConnected(500)) {
        return false;
    }
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::readyRead, this, [this, client] { readClient(client); });
            connect(client, &QLocalSocket::disconnected, this, [this, client] {
                readClient(client);
                client->deleteLater();
            });
        }
    });
    return true;
}

void InstanceChannel::readClient(QLocalSocket* client) {
    QStringList paths;
    while (client->canReadLine()) {
        const QString path = QString::fromUtf8(client->readLine(kMaxMessageBytes)).trimmed();
        if (!path.isEmpty()) {
            paths << path;
        }
    }
    if (client->bytesAvailable() > kMaxMessageBytes) {
        client->abort();  // no newline within a path's length: not one of ours
    }
    // The receiver may open a message box, whose event loop can end and free
    // this socket; so the paths are handed over later, from the event loop,
    // with the socket no longer in use.
    for (const QString& path : std::as_const(paths)) {
        QMetaObject::invokeMethod(
            this, [this, path] { emit fileHandedOver(path); }, Qt::QueuedConnection);
    }
}

}  // namespace md::shell
