// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace md::shell {

// Lets a second start of the program hand a file to the one already running
// (the desktop's "open with" of a ".mLog" file), the way the Windows shell's
// dynamic data exchange does. The socket lives in the user's runtime
// directory and accepts connections from the same user only.
class InstanceChannel : public QObject {
    Q_OBJECT
  public:
    // `name` is the socket name; defaultName() gives the per-user one.
    explicit InstanceChannel(QString name, QObject* parent = nullptr);
    ~InstanceChannel() override;

    static QString defaultName();

    // Sends `path` to a running instance. True when one took it.
    bool handOff(const QString& path, int timeout_ms = 2000) const;
    // Starts listening for later starts. False when the socket cannot be made.
    bool listen();

  signals:
    // A later start handed `path` over. Raised from the event loop once the
    // message was taken, so a receiver may show a modal box.
    void fileHandedOver(const QString& path);

  private:
    // Takes the complete paths the client has sent; never touches it after.
    void readClient(QLocalSocket* client);

    QString name_;
    QLocalServer* server_ = nullptr;
};

}  // namespace md::shell
