// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace md::test {

namespace {

constexpr int kPollMs = 150;

QString MakeFolder(const QTemporaryDir& root, const QString& name) {
    const QString path = root.filePath(name);
    QDir().mkpath(path);
    // Qt accepts a runtime folder only when it is private to the user.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

}  // namespace

DesktopSession::DesktopSession() {
    for (const char* tool : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            problem_ = QStringLiteral("%1 is not installed (scripts/install-deps.sh installs it)")
                           .arg(QString::fromLatin1(tool));
            return;
        }
    }
    // Xvfb picks a free display itself and writes its number to standard output.
    display_.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!display_.waitForReadyRead(15000)) {
        problem_ = QStringLiteral("Xvfb did not start: ") +
                   QString::fromLocal8Bit(display_.readAllStandardError());
        return;
    }
    const QString number = QString::fromLatin1(display_.readLine()).trimmed();

    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + number);
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), MakeFolder(folder_, "run"));
    environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), MakeFolder(folder_, "config"));
    environment_.insert(QStringLiteral("XDG_DATA_HOME"), MakeFolder(folder_, "data"));
    environment_.insert(QStringLiteral("TMPDIR"), MakeFolder(folder_, "tmp"));
}

DesktopSession::~DesktopSession() {
    for (auto& program : programs_) {
        if (program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(3000);
        }
    }
    if (display_.state() != QProcess::NotRunning) {
        display_.terminate();
        display_.waitForFinished(3000);
    }
}

QProcess& DesktopSession::startProgram(const QStringList& arguments) {
    auto program = std::make_unique<QProcess>();
    program->setProcessEnvironment(environment_);
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QStringLiteral(MD_DESKTOP_PROGRAM), arguments);
    program->waitForStarted(5000);
    programs_.push_back(std::move(program));
    return *programs_.back();
}

QString DesktopSession::xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.setProcessEnvironment(environment_);
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
}

QString DesktopSession::waitForWindow(const QString& title, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    do {
        const QString found =
            xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral("^%1$").arg(title)});
        if (!found.isEmpty())
            return found.split(QLatin1Char('\n')).first();
        QThread::msleep(kPollMs);
    } while (clock.elapsed() < timeout_ms);
    return {};
}

bool DesktopSession::waitUntilGone(const QString& title, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    do {
        if (xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QStringLiteral("^%1$").arg(title)})
                .isEmpty())
            return true;
        QThread::msleep(kPollMs);
    } while (clock.elapsed() < timeout_ms);
    return false;
}

void DesktopSession::pressKeys(const QString& window, const QStringList& keys) {
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} +
            keys);
}

}  // namespace md::test
