// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program as a user meets it, on a virtual display: a bad file handed
// to the running program, the Scan Device dialog while a connection is made,
// and a connection without the dongle, through the computer's own adapter.
#include "desktop_session.h"
#include "simulated_bluez.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace md::test {
namespace {

const QString kMainTitle = QStringLiteral("Holvak Multimeter Software.*");

// The program ends by itself (--quit-after) with exit code 0, not by a signal.
void ExpectCleanExit(QProcess& program, int timeout_ms) {
    ASSERT_TRUE(program.waitForFinished(timeout_ms)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the program crashed";
    EXPECT_EQ(program.exitCode(), 0);
}

// File > Exit, as a user ends the program (its --quit-after only ends a run
// that went wrong).
void QuitThroughTheMenu(DesktopSession& session, const QString& main_window) {
    session.pressKeys(main_window, {QStringLiteral("alt+f"), QStringLiteral("x")});
}

class DesktopEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(session_.ready()) << session_.problem().toStdString(); }
    DesktopSession session_;
};

// A second start hands its file to the running program, which shows why the file
// cannot be opened; answering that box leaves the program running.
TEST_F(DesktopEndToEnd, ABadFileHandedToTheRunningProgramIsReportedAndSurvived) {
    const QString empty = session_.filePath(QStringLiteral("empty.mLog"));
    QFile(empty).open(QIODevice::WriteOnly);
    const QString damaged = session_.filePath(QStringLiteral("damaged.mLog"));
    QFile damaged_file(damaged);
    damaged_file.open(QIODevice::WriteOnly);
    damaged_file.write("not a recording at all");
    damaged_file.close();

    QProcess& running =
        session_.startProgram({QStringLiteral("--quit-after"), QStringLiteral("40")});
    const QString main_window = session_.waitForWindow(kMainTitle, 20000);
    ASSERT_FALSE(main_window.isEmpty());

    for (const QString& file :
         {session_.filePath(QStringLiteral("missing.mLog")), empty, damaged}) {
        SCOPED_TRACE(file.toStdString());
        QProcess& second = session_.startProgram({QStringLiteral("--open"), file});
        const QString box = session_.waitForWindow(QStringLiteral("Tip"), 10000);
        ASSERT_FALSE(box.isEmpty()) << "no box about the file";
        session_.pressKeys(box, {QStringLiteral("Return")});
        ASSERT_TRUE(session_.waitUntilGone(QStringLiteral("Tip"), 5000));
        ASSERT_TRUE(second.waitForFinished(20000));
        EXPECT_EQ(second.exitCode(), 0) << "the file was not handed over";
        ASSERT_FALSE(running.waitForFinished(1000)) << "the program ended after the box";
    }
    QuitThroughTheMenu(session_, main_window);
    ExpectCleanExit(running, 60000);
}

// Connect is under way: Scan cannot be pressed, the connection completes and the
// dialog closes by itself.
TEST_F(DesktopEndToEnd, ScanCannotInterruptAConnectionAndTheDialogCloses) {
    QProcess& program =
        session_.startProgram({QStringLiteral("--demo"), QStringLiteral("--settings"),
                               session_.filePath(QStringLiteral("settings.ini")),
                               QStringLiteral("--quit-after"), QStringLiteral("45")});
    const QString main_window = session_.waitForWindow(kMainTitle, 20000);
    ASSERT_FALSE(main_window.isEmpty());

    // Com Port > ConnectBle.
    session_.pressKeys(main_window, {QStringLiteral("alt+c"), QStringLiteral("Return")});
    const QString dialog = session_.waitForWindow(QStringLiteral("Scan Device"), 10000);
    ASSERT_FALSE(dialog.isEmpty()) << "no Scan Device dialog";

    // Comport field > Scan; the devices arrive; the first row is the meter.
    session_.pressKeys(dialog, {QStringLiteral("Tab"), QStringLiteral("space")});
    QThread::msleep(3000);
    session_.pressKeys(dialog,
                       {QStringLiteral("Tab"), QStringLiteral("Down"), QStringLiteral("Up")});
    // Scan is locked for ten seconds after a scan; wait until it could be pressed.
    QThread::msleep(11000);

    // Connect, then straight back to Scan and press it while the link connects.
    session_.pressKeys(dialog, {QStringLiteral("shift+Tab"), QStringLiteral("space"),
                                QStringLiteral("shift+Tab"), QStringLiteral("space")});
    EXPECT_TRUE(session_.waitUntilGone(QStringLiteral("Scan Device"), 15000))
        << "the dialog stayed open: the connection was interrupted";
    QuitThroughTheMenu(session_, main_window);
    ExpectCleanExit(program, 60000);
}

// The adapter chosen last time is remembered in the program's own settings:
// --autoconnect scans through it, connects to the meter and records, with no
// dongle and no serial port.
TEST_F(DesktopEndToEnd, ConnectsThroughTheRememberedBluetoothAdapter) {
    md::e2e::SimulatedBluez bluez({});
    ASSERT_FALSE(bluez.address.isEmpty());
    session_.setEnvironment(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bluez.address);
    const QString folder =
        session_.filePath(QStringLiteral("config/Local AppWizard-Generated Applications"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile choices(folder + QStringLiteral("/meterdesk.conf"));
    ASSERT_TRUE(choices.open(QIODevice::WriteOnly));
    choices.write("[Link]\nThrough=hci0\n");
    choices.close();

    QProcess& program = session_.startProgram(
        {QStringLiteral("--autoconnect"), QStringLiteral("--autostart"),
         QStringLiteral("--settings"), session_.filePath(QStringLiteral("settings.ini")),
         QStringLiteral("--quit-after"), QStringLiteral("12")});
    ExpectCleanExit(program, 40000);
    const nlohmann::json stopped = bluez.stop();
    // The meter starts sending only once notifications were enabled, at two
    // readings a second.
    EXPECT_GE(stopped.value("live_frames_sent", 0), 10) << stopped.dump();
    QFile settings(session_.filePath(QStringLiteral("settings.ini")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("c4:be:84:21:5a:10")) << "the meter's address is kept";
}

}  // namespace
}  // namespace md::test
