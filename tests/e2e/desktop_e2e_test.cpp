// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program as a user meets it, on a virtual display: a bad file handed
// to the running program, the Scan Device dialog while a connection is made,
// a dongle pulled out while recording, and a connection without the dongle,
// through the computer's own adapter.
#include "desktop_session.h"
#include "simulated_bluez.h"
#include "simulated_dongle.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace md::test {
namespace {

using md::e2e::SimulatedDongle;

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
    // Scan rests once pressed, and the focus goes on to the device list.
    session_.pressKeys(dialog, {QStringLiteral("Tab"), QStringLiteral("space")});
    QThread::msleep(3000);
    session_.pressKeys(dialog, {QStringLiteral("Down"), QStringLiteral("Up")});
    // Scan is locked for ten seconds after a scan; wait until it could be pressed.
    QThread::msleep(11000);

    // Connect, then straight back to Scan (behind the list) and press it
    // while the link connects.
    session_.pressKeys(dialog,
                       {QStringLiteral("Tab"), QStringLiteral("space"), QStringLiteral("shift+Tab"),
                        QStringLiteral("shift+Tab"), QStringLiteral("space")});
    EXPECT_TRUE(session_.waitUntilGone(QStringLiteral("Scan Device"), 15000))
        << "the dialog stayed open: the connection was interrupted";
    QuitThroughTheMenu(session_, main_window);
    ExpectCleanExit(program, 60000);
}

// The points of the journal of the recording titled `title`, or -1 when the
// program keeps no journal of it.
int JournalPoints(const QString& data_folder, const QString& title) {
    QDirIterator journals(data_folder + QStringLiteral("/meterdesk/journals"), QDir::Files);
    while (journals.hasNext()) {
        QFile journal(journals.next());
        if (!journal.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QList<QByteArray> lines = journal.readAll().split('\n');
        if (lines.size() < 2 || !lines[1].startsWith("T\t" + title.toUtf8() + "\t")) {
            continue;
        }
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(),
                          [](const QByteArray& line) { return line.startsWith("P\t0\t"); }));
    }
    return -1;
}

// Recording through a dongle on a fixed path; the dongle is pulled out, and
// the user chooses Real Time > Stop while the program tries to reconnect. The
// dongle comes back: the program reconnects by itself and Start records again.
TEST_F(DesktopEndToEnd, StopWhileReconnectingThenTheDongleReturnsAndStartRecords) {
    const QString port = session_.filePath(QStringLiteral("dongle"));
    SimulatedDongle dongle({QStringLiteral("--scenario"), QStringLiteral("live"),
                            QStringLiteral("--mode"), QStringLiteral("Basic"),
                            QStringLiteral("--rate"), QStringLiteral("5"), QStringLiteral("--link"),
                            port, QStringLiteral("--unplug-after"), QStringLiteral("25"),
                            QStringLiteral("--unplug-for"), QStringLiteral("40")});
    ASSERT_EQ(dongle.port, port);
    const QString settings = session_.filePath(QStringLiteral("settings.ini"));
    QFile settings_file(settings);
    ASSERT_TRUE(settings_file.open(QIODevice::WriteOnly));
    settings_file.write(
        QStringLiteral("[Vantro_PORT]\nCOMPORT=%1\nMAC=%2\n").arg(port, dongle.mac).toUtf8());
    settings_file.close();

    QProcess& program =
        session_.startProgram({QStringLiteral("--autoconnect"), QStringLiteral("--autostart"),
                               QStringLiteral("--settings"), settings});
    const QString main_window = session_.waitForWindow(kMainTitle, 20000);
    ASSERT_FALSE(main_window.isEmpty());
    const QString data = session_.filePath(QStringLiteral("data"));

    ASSERT_TRUE(dongle.waitForEvent("unplugged", 40000));
    EXPECT_GT(JournalPoints(data, QStringLiteral("New File1")), 0) << "nothing was recorded";
    QThread::msleep(3500);  // two attempts fail: the port is away
    // Real Time > Stop (Start is disabled while recording, so Stop is the
    // first item the menu offers).
    session_.pressKeys(main_window, {QStringLiteral("alt+r"), QStringLiteral("Return")});

    // Away for 40 s: four attempts fail, the fifth (48 s after the loss)
    // connects, and readings arrive about 6 s later.
    ASSERT_TRUE(dongle.waitForEvent("plugged", 50000));
    QThread::msleep(20000);
    ASSERT_EQ(program.state(), QProcess::Running) << "the program ended after the dongle returned";
    session_.pressKeys(main_window, {QStringLiteral("alt+r"), QStringLiteral("Return")});
    QThread::msleep(4000);
    EXPECT_GE(JournalPoints(data, QStringLiteral("New File2")), 5)
        << "Start after the reconnect did not record";
    EXPECT_EQ(program.state(), QProcess::Running);
}

// The program on the simulated BlueZ's bus, told (in the program's own
// settings, which a run with --settings FILE keeps beside FILE) to connect
// through hci0, connecting and recording by itself.
QProcess& StartThroughHci0(DesktopSession& session, const md::e2e::SimulatedBluez& bluez,
                           const QStringList& more = {}) {
    session.setEnvironment(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bluez.address);
    QFile choices(session.filePath(QStringLiteral("settings.ini.meterdesk.conf")));
    if (choices.open(QIODevice::WriteOnly)) {
        choices.write("[Link]\nThrough=hci0\n");
    }
    choices.close();
    return session.startProgram(QStringList{QStringLiteral("--autoconnect"),
                                            QStringLiteral("--autostart"),
                                            QStringLiteral("--settings"),
                                            session.filePath(QStringLiteral("settings.ini"))} +
                                more);
}

// The adapter chosen last time is remembered in the program's own settings:
// --autoconnect scans through it, connects to the meter and records, with no
// dongle and no serial port.
TEST_F(DesktopEndToEnd, ConnectsThroughTheRememberedBluetoothAdapter) {
    md::e2e::SimulatedBluez bluez({});
    ASSERT_FALSE(bluez.address.isEmpty());
    QProcess& program =
        StartThroughHci0(session_, bluez, {QStringLiteral("--quit-after"), QStringLiteral("12")});
    ExpectCleanExit(program, 40000);
    const nlohmann::json stopped = bluez.stop();
    // The meter starts sending only once notifications were enabled, at two
    // readings a second.
    EXPECT_GE(stopped.value("live_frames_sent", 0), 10) << stopped.dump();
    QFile settings(session_.filePath(QStringLiteral("settings.ini")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("c4:be:84:21:5a:10")) << "the meter's address is kept";
}

// Whether the simulated BlueZ's adapter hci0 is switched on; sets it first
// when `set` is given.
bool AdapterPowered(const QString& bus_address, std::optional<bool> set = std::nullopt) {
    QDBusConnection bus = QDBusConnection::connectToBus(bus_address, QStringLiteral("test"));
    QDBusInterface properties(QStringLiteral("org.bluez"), QStringLiteral("/org/bluez/hci0"),
                              QStringLiteral("org.freedesktop.DBus.Properties"), bus);
    const QString adapter = QStringLiteral("org.bluez.Adapter1");
    if (set) {
        properties.call(QStringLiteral("Set"), adapter, QStringLiteral("Powered"),
                        QVariant::fromValue(QDBusVariant(*set)));
    }
    const QDBusMessage reply =
        properties.call(QStringLiteral("Get"), adapter, QStringLiteral("Powered"));
    return !reply.arguments().isEmpty() &&
           qvariant_cast<QDBusVariant>(reply.arguments().front()).variant().toBool();
}

// The adapter is switched off while the program records through it: the
// program says so, offers to switch it on, and on Yes records on.
TEST_F(DesktopEndToEnd, AnAdapterSwitchedOffIsToldAndSwitchedOnAgain) {
    md::e2e::SimulatedBluez bluez({QStringLiteral("--rate"), QStringLiteral("5")});
    ASSERT_FALSE(bluez.address.isEmpty());
    QProcess& program = StartThroughHci0(session_, bluez);
    const QString data = session_.filePath(QStringLiteral("data"));
    const auto recorded = [&data] { return JournalPoints(data, QStringLiteral("New File1")); };
    QElapsedTimer waited;
    waited.start();
    while (recorded() < 5 && waited.elapsed() < 20000) {
        QThread::msleep(200);
    }
    ASSERT_GE(recorded(), 5) << "nothing was recorded through the adapter";

    ASSERT_FALSE(AdapterPowered(bluez.address, false));
    const QString question = session_.waitForWindow(QStringLiteral("Bluetooth"), 20000);
    ASSERT_FALSE(question.isEmpty()) << "no offer to switch the adapter on";
    session_.pressKeys(question, {QStringLiteral("Return")});  // Yes
    ASSERT_TRUE(session_.waitUntilGone(QStringLiteral("Bluetooth"), 5000));
    EXPECT_TRUE(AdapterPowered(bluez.address));
    const int before = recorded();
    waited.restart();
    while (recorded() <= before + 5 && waited.elapsed() < 20000) {
        QThread::msleep(200);
    }
    EXPECT_GT(recorded(), before + 5) << "the recording did not go on";
    EXPECT_EQ(program.state(), QProcess::Running);
}

}  // namespace
}  // namespace md::test
