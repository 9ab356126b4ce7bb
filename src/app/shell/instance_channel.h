// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace md::shell {

// Lets a second start of the program hand a file to the one already running
// (the desktop's "open with" of a ".mLog" file), the way the Windows shell's
// dynamic data exchange does. The socket lives in the user's runtime
// directory and accepts connections from the same user only.
//
// The running instance holds a lock beside the socket for as long as it
// runs (the system lets go of it when the program ends, however it ends):
// that, not whether the socket answers at once, tells a later start that an
// instance runs, so a busy instance never loses its socket to a newcomer.
// A request is bounded in size, lines and time, and few are served at once,
// so no client can exhaust the program or stop it listening.
class InstanceChannel : public QObject {
    Q_OBJECT
  public:
    // Bounds of one request: paths of a path's length at most, the first
    // few of them taken, sent within a few seconds.
    static constexpr qint64 kMostLineBytes = 8192;
    static constexpr int kMostPathsPerRequest = 64;
    static constexpr int kRequestTimeoutMs = 5000;
    // Requests served at once; a further connection lets the oldest go.
    static constexpr int kMostClients = 16;

    // `name` is the socket name; defaultName() gives the per-user one.
    explicit InstanceChannel(QString name, QObject* parent = nullptr);
    ~InstanceChannel() override;

    static QString defaultName();

    // Sends `path` to a running instance. True when one took it.
    bool handOff(const QString& path, int timeout_ms = 2000) const;
    // Starts listening for later starts. False when another instance runs
    // (it holds the lock) or the socket cannot be made.
    bool listen();

  signals:
    // A later start handed over `paths` (one request). Raised from the event
    // loop once the request was taken, so a receiver may show a modal box.
    void filesHandedOver(const QStringList& paths);

  private:
    bool takeLock();
    bool startServer();
    void accept();
    // Takes the client's complete lines, up to the request's bound; true
    // when the client is past a bound (to be let go: what it sent so far stands).
    bool takeLines(QLocalSocket* client);
    // Hands the request over once the client is done; never touches it after.
    void finish(QLocalSocket* client);
    // Ends the client's connection; what it sent so far stands.
    void letGo(QLocalSocket* client);

    QString name_;
    QLocalServer* server_ = nullptr;
    QList<QPointer<QLocalSocket>> clients_;       // oldest first
    QHash<QLocalSocket*, QStringList> requests_;  // the paths each client sent so far
    int lock_fd_ = -1;
};

}  // namespace md::shell
