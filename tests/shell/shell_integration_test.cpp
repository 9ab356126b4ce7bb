// SPDX-License-Identifier: GPL-3.0-or-later
// Command line, the hand-over of files to the running program, and the
// recent-file list.
#include <QAction>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/shell/app_options.h"
#include "app/shell/command_actions.h"
#include "app/shell/command_ids.h"
#include "app/shell/instance_channel.h"
#include "app/shell/recent_file_list.h"

namespace md::test {
namespace {

struct OptionsCase {
    QStringList arguments;
    bool valid;
    QString open_file;
    bool demo;
};

TEST(AppOptionsTest, ParsesTheProgramsOwnOptionsAndIgnoresPlainFiles) {
    const OptionsCase cases[] = {
        {{"meterdesk"}, true, "", false},
        {{"meterdesk", "--demo"}, true, "", true},
        // A file name alone opens nothing: the program never opens one at start-up.
        {{"meterdesk", "data.mLog"}, true, "", false},
        {{"meterdesk", "--open", "data.mLog"}, true, "data.mLog", false},
        // The desktop entry's "--open=%f" started without a file.
        {{"meterdesk", "--open="}, true, "", false},
        {{"meterdesk", "--open"}, false, "", false},
        {{"meterdesk", "--no-such-option"}, false, "", false},
        {{"meterdesk", "--quit-after", "soon"}, false, "", false},
        // Holding one display mode needs the simulated meter, so it implies it.
        {{"meterdesk", "--demo-mode", "Peak"}, true, "", true},
        {{"meterdesk", "--demo-mode", "Sideways"}, false, "", false},
    };
    for (const OptionsCase& entry : cases) {
        SCOPED_TRACE(entry.arguments.join(' ').toStdString());
        const shell::AppOptionsResult result = shell::ParseAppOptions(entry.arguments);
        ASSERT_EQ(result.options.has_value(), entry.valid);
        if (entry.valid) {
            EXPECT_EQ(result.options->open_file, entry.open_file);
            EXPECT_EQ(result.options->demo, entry.demo);
        } else {
            EXPECT_FALSE(result.error.isEmpty());
        }
    }
    const shell::AppOptionsResult timed =
        shell::ParseAppOptions({"meterdesk", "--quit-after", "2.5", "--settings", "s.ini"});
    ASSERT_TRUE(timed.options);
    EXPECT_EQ(timed.options->quit_after_ms, 2500);
    EXPECT_EQ(timed.options->settings_file, QStringLiteral("s.ini"));
    EXPECT_EQ(shell::ParseAppOptions({"meterdesk", "--demo-mode", "AcDual"}).options->demo_mode,
              protocol::DisplayMode::AcDual);
}

class InstanceChannelTest : public ::testing::Test {
  protected:
    QString socketName() const { return dir_.filePath(QStringLiteral("instance.socket")); }
    QTemporaryDir dir_;
};

TEST_F(InstanceChannelTest, SecondStartHandsItsFileToTheRunningOne) {
    shell::InstanceChannel running(socketName());
    ASSERT_TRUE(running.listen());
    QSignalSpy handed(&running, &shell::InstanceChannel::filesHandedOver);

    shell::InstanceChannel second(socketName());
    EXPECT_TRUE(second.handOff(QStringLiteral("/data/run 1.mLog")));
    ASSERT_TRUE(handed.wait(3000) || handed.count() > 0);
    EXPECT_EQ(handed.first().first().toStringList(), QStringList{"/data/run 1.mLog"});
}

TEST_F(InstanceChannelTest, NoRunningInstanceMeansNoHandOff) {
    shell::InstanceChannel alone(socketName());
    EXPECT_FALSE(alone.handOff(QStringLiteral("/data/a.mLog"), 200));
}

TEST_F(InstanceChannelTest, ListeningTwiceLeavesTheFirstInstanceReachable) {
    shell::InstanceChannel first(socketName());
    ASSERT_TRUE(first.listen());
    shell::InstanceChannel second(socketName());
    EXPECT_FALSE(second.listen());

    QSignalSpy handed(&first, &shell::InstanceChannel::filesHandedOver);
    shell::InstanceChannel third(socketName());
    EXPECT_TRUE(third.handOff(QStringLiteral("/data/b.mLog")));
    EXPECT_TRUE(handed.wait(3000) || handed.count() > 0);
}

TEST_F(InstanceChannelTest, AReceiverMayHoldAModalBoxWhileTheSenderGoesAway) {
    shell::InstanceChannel running(socketName());
    ASSERT_TRUE(running.listen());
    QStringList received;
    int sockets_left_in_box = -1;
    // Like the "cannot be opened" box: a nested event loop that lasts until
    // the sender has disconnected and its socket was freed.
    QObject::connect(
        &running, &shell::InstanceChannel::filesHandedOver, [&](const QStringList& paths) {
            received << paths;
            QEventLoop box;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &box, [&] {
                if (running.findChildren<QLocalSocket*>().isEmpty()) {
                    box.quit();
                }
            });
            poll.start(20);
            QTimer::singleShot(3000, &box, &QEventLoop::quit);
            box.exec();
            sockets_left_in_box = static_cast<int>(running.findChildren<QLocalSocket*>().size());
        });

    shell::InstanceChannel second(socketName());
    EXPECT_TRUE(second.handOff(QStringLiteral("/data/missing.mLog")));
    for (int waited = 0; received.isEmpty() && waited < 3000; waited += 20) {
        QTest::qWait(20);
    }
    EXPECT_EQ(sockets_left_in_box, 0);
    // The channel keeps taking files after the box closed.
    EXPECT_TRUE(second.handOff(QStringLiteral("/data/empty.mLog")));
    for (int waited = 0; received.size() < 2 && waited < 3000; waited += 20) {
        QTest::qWait(20);
    }
    EXPECT_EQ(received, (QStringList{"/data/missing.mLog", "/data/empty.mLog"}));
}

// Sends `bytes` as one client and goes away.
void SendRequest(const QString& name, const QByteArray& bytes) {
    QLocalSocket client;
    client.connectToServer(name);
    ASSERT_TRUE(client.waitForConnected(2000));
    client.write(bytes);
    client.waitForBytesWritten(2000);
    client.disconnectFromServer();
}

// However many lines a client sends, they are one request, bounded: one
// signal (one message box at most), never one per line.
TEST_F(InstanceChannelTest, ARequestIsTakenAsOneAndBounded) {
    shell::InstanceChannel running(socketName());
    ASSERT_TRUE(running.listen());
    QSignalSpy handed(&running, &shell::InstanceChannel::filesHandedOver);
    SendRequest(socketName(), "/a.mLog\n/b.osc\n\n/c.mLog\n");
    ASSERT_TRUE(handed.wait(3000));
    EXPECT_EQ(handed.takeFirst().first().toStringList(),
              (QStringList{"/a.mLog", "/b.osc", "/c.mLog"}));

    SendRequest(socketName(), QByteArray("/x.mLog\n").repeated(3500));
    ASSERT_TRUE(handed.wait(3000));
    EXPECT_EQ(handed.takeFirst().first().toStringList().size(),
              shell::InstanceChannel::kMostPathsPerRequest);
    QTest::qWait(200);
    EXPECT_TRUE(handed.isEmpty());

    // A line longer than any path: nothing of it is taken, the lines before stand.
    SendRequest(socketName(),
                "/d.mLog\n" + QByteArray(shell::InstanceChannel::kMostLineBytes * 4, 'x'));
    ASSERT_TRUE(handed.wait(3000));
    EXPECT_EQ(handed.takeFirst().first().toStringList(), QStringList{"/d.mLog"});
}

// Connections held open without a request are let go, the oldest first, so
// that they never use up the program's files or stop it listening; a socket
// file removed from under it is made again.
TEST_F(InstanceChannelTest, HeldConnectionsAndARemovedSocketDoNotEndTheChannel) {
    shell::InstanceChannel running(socketName());
    ASSERT_TRUE(running.listen());
    QSignalSpy handed(&running, &shell::InstanceChannel::filesHandedOver);
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 200; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(socketName());
    }
    QTest::qWait(300);
    EXPECT_LE(running.findChildren<QLocalSocket*>().size(),
              static_cast<qsizetype>(shell::InstanceChannel::kMostClients));
    shell::InstanceChannel second(socketName());
    EXPECT_FALSE(second.listen());  // the running one holds the lock
    EXPECT_TRUE(second.handOff(QStringLiteral("/data/after.mLog")));
    ASSERT_TRUE(handed.wait(3000));
    EXPECT_EQ(handed.takeFirst().first().toStringList(), QStringList{"/data/after.mLog"});

    QFile::remove(socketName());
    QTest::qWait(1500);
    EXPECT_TRUE(second.handOff(QStringLiteral("/data/again.mLog")));
    ASSERT_TRUE(handed.wait(3000));
}

TEST(RecentFileListTest, KeepsFourNewestFirstAndOffersThemInTheMenu) {
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("app.ini")), QSettings::IniFormat);
    QWidget window;
    shell::CommandActions commands(&window);
    {
        shell::RecentFileList recent(commands, store);
        EXPECT_FALSE(commands.action(shell::cmd::kFileMru1)->isEnabled());
        for (const char* name :
             {"/d/1.mLog", "/d/2.mLog", "/d/3.mLog", "/d/4.mLog", "/d/5.mLog", "/d/3.mLog"}) {
            recent.add(QString::fromLatin1(name));
        }
        EXPECT_EQ(recent.files(),
                  (QStringList{"/d/3.mLog", "/d/5.mLog", "/d/4.mLog", "/d/2.mLog"}));
    }
    EXPECT_EQ(store.value(QStringLiteral("Recent File List/File1")).toString(),
              QStringLiteral("/d/3.mLog"));

    // A new start reads the list back; choosing an entry asks to open it.
    shell::RecentFileList reloaded(commands, store);
    ASSERT_EQ(reloaded.files().size(), 4);
    QAction* second = commands.action(shell::cmd::kFileMru1 + 1);
    EXPECT_TRUE(second->isEnabled());
    EXPECT_EQ(second->text(), QStringLiteral("&2 5.mLog"));
    QSignalSpy open(&reloaded, &shell::RecentFileList::openRequested);
    second->trigger();
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.first().first().toString(), QStringLiteral("/d/5.mLog"));
}

}  // namespace
}  // namespace md::test
