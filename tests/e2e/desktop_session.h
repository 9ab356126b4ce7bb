// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace md::test {

// The desktop program driven as a user drives it: on its own virtual X display
// (Xvfb), with its own settings, data and runtime folders, and with keys and
// window lookups through xdotool. There is no window manager: windows are found
// by their titles and given the keyboard focus explicitly.
class DesktopSession {
  public:
    DesktopSession();
    ~DesktopSession();

    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // True when the display is up; `problem()` says why not.
    bool ready() const { return problem_.isEmpty(); }
    const QString& problem() const { return problem_; }
    QString filePath(const QString& name) const { return folder_.filePath(name); }

    // Sets a variable of the environment the programs started from now on get.
    void setEnvironment(const QString& name, const QString& value) {
        environment_.insert(name, value);
    }
    // Starts `meterdesk` with these arguments; the session owns the process.
    QProcess& startProgram(const QStringList& arguments);

    // The id of the visible window titled exactly `title`, waiting up to
    // `timeout_ms` for it; empty if it did not appear.
    QString waitForWindow(const QString& title, int timeout_ms);
    // Waits up to `timeout_ms` for no visible window to carry `title`.
    bool waitUntilGone(const QString& title, int timeout_ms);
    // Focuses `window` and types the xdotool key names, one after another.
    void pressKeys(const QString& window, const QStringList& keys);

  private:
    QString xdotool(const QStringList& arguments);

    QTemporaryDir folder_;
    QProcess display_;
    QString problem_;
    QProcessEnvironment environment_;
    std::vector<std::unique_ptr<QProcess>> programs_;
};

}  // namespace md::test
