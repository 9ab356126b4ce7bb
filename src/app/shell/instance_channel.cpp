// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/instance_channel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace md::shell {
namespace {

// How often the listener is checked: Qt stops listening for good when an
// accept fails (the process ran out of file descriptors), and a socket file
// removed by someone else is not noticed otherwise.
constexpr int kListenerCheckMs = 1000;
}  // namespace

InstanceChannel::InstanceChannel(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {}

InstanceChannel::~InstanceChannel() {
    if (lock_fd_ >= 0) {
        ::close(lock_fd_);
    }
}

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

bool InstanceChannel::takeLock() {
    const QByteArray lock_path = QFile::encodeName(name_ + QStringLiteral(".lock"));
    const int fd = ::open(lock_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);  // another instance runs
        return false;
    }
    lock_fd_ = fd;
    return true;
}

bool InstanceChannel::listen() {
    if (lock_fd_ < 0 && !takeLock()) {
        return false;
    }
    // Nobody else holds the lock: a socket file left at the name is stale.
    if (!startServer()) {
        return false;
    }
    auto* check = new QTimer(this);
    connect(check, &QTimer::timeout, this, [this] {
        if (!server_->isListening() || !QFileInfo::exists(name_)) {
            server_->close();
            startServer();
        }
    });
    check->start(kListenerCheckMs);
    return true;
}

bool InstanceChannel::startServer() {
    QLocalServer::removeServer(name_);
    if (server_ == nullptr) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        server_->setMaxPendingConnections(kMostClients);
        connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::accept);
    }
    return server_->listen(name_);
}

void InstanceChannel::accept() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        clients_.removeAll(nullptr);
        if (clients_.size() >= kMostClients) {
            letGo(clients_.takeFirst());  // the one that had the longest time
        }
        clients_.append(client);
        client->setReadBufferSize(kMostLineBytes + 1);
        requests_.insert(client, {});
        // A client that holds its connection without finishing is let go.
        auto* deadline = new QTimer(client);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, client, [this, client] { letGo(client); });
        deadline->start(kRequestTimeoutMs);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (takeLines(client)) {
                letGo(client);
            }
        });
        connect(client, &QLocalSocket::disconnected, this, [this, client] { finish(client); });
    }
}

bool InstanceChannel::takeLines(QLocalSocket* client) {
    const auto request = requests_.find(client);
    if (request == requests_.end()) {
        return false;
    }
    while (client->canReadLine() && request->size() < kMostPathsPerRequest) {
        const QString path = QString::fromUtf8(client->readLine(kMostLineBytes + 1)).trimmed();
        if (!path.isEmpty()) {
            *request << path;
        }
    }
    // Enough, or a line longer than any path.
    return request->size() >= kMostPathsPerRequest ||
           (!client->canReadLine() && client->bytesAvailable() > kMostLineBytes);
}

void InstanceChannel::letGo(QLocalSocket* client) {
    client->disconnect(this);
    client->abort();
    finish(client);
}

void InstanceChannel::finish(QLocalSocket* client) {
    takeLines(client);
    const QStringList paths = requests_.take(client);
    client->deleteLater();
    if (paths.isEmpty()) {
        return;
    }
    // The receiver may open a message box, whose event loop can end and free
    // this socket; so the paths are handed over later, from the event loop,
    // with the socket no longer in use.
    QMetaObject::invokeMethod(
        this, [this, paths] { emit filesHandedOver(paths); }, Qt::QueuedConnection);
}

}  // namespace md::shell
