// SPDX-License-Identifier: GPL-3.0-or-later
// The meterdesk program as a process: its command line, the unattended
// screenshot run, the first-paint report, and a second start handing its file
// to the first.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace md::test {
namespace {

class ProgramProcessTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // A process of the program with its own runtime folder (where the
    // single-instance socket lives) and settings file.
    void prepare(QProcess& process, QStringList arguments) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           dir_.filePath(QStringLiteral("config")));
        process.setProcessEnvironment(environment);
        arguments << QStringLiteral("--settings") << dir_.filePath(QStringLiteral("settings.ini"));
        process.setProgram(QStringLiteral(MD_MAIN_PROGRAM));
        process.setArguments(arguments);
    }

    QTemporaryDir dir_;
};

TEST_F(ProgramProcessTest, WrongOptionEndsWithUsageError) {
    QProcess process;
    prepare(process, {QStringLiteral("--no-such-option")});
    process.start();
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_FALSE(process.readAllStandardError().isEmpty());
}

// --help and --version answer on a terminal without a display, as every
// desktop program's command line does: no platform plugin is loaded for them.
TEST_F(ProgramProcessTest, HelpAndVersionNeedNoDisplay) {
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("--version")}) {
        QProcess process;
        prepare(process, {option});
        QProcessEnvironment environment = process.processEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            environment.remove(QString::fromLatin1(name));
        }
        process.setProcessEnvironment(environment);
        process.start();
        ASSERT_TRUE(process.waitForFinished(10000)) << option.toStdString();
        EXPECT_EQ(process.exitCode(), 0)
            << option.toStdString() << ": " << process.readAllStandardError().toStdString();
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        EXPECT_TRUE(option == QStringLiteral("--help")
                        ? out.contains(QStringLiteral("--demo"))
                        : out.startsWith(QStringLiteral("meterdesk " MD_VERSION)))
            << out.toStdString();
    }
}

TEST_F(ProgramProcessTest, UnattendedRunSavesThePictureAndEnds) {
    const QString picture = dir_.filePath(QStringLiteral("shots/window.png"));
    QProcess process;
    prepare(process, {QStringLiteral("--screenshot"), picture, QStringLiteral("--quit-after"),
                      QStringLiteral("0.5")});
    process.start();
    ASSERT_TRUE(process.waitForFinished(15000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_GT(QFileInfo(picture).size(), 0);
}

TEST_F(ProgramProcessTest, FirstPaintIsReportedOnceWhenAsked) {
    QProcess process;
    prepare(process, {QStringLiteral("--report-first-paint"), QStringLiteral("--quit-after"),
                      QStringLiteral("1")});
    process.start();
    ASSERT_TRUE(process.waitForFinished(15000));
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray("painted\n"));
}

TEST_F(ProgramProcessTest, SecondStartHandsTheFileOverAndEnds) {
    QProcess first;
    prepare(first, {QStringLiteral("--quit-after"), QStringLiteral("8")});
    first.start();
    ASSERT_TRUE(first.waitForStarted(5000));
    // The first program listens once its socket is in the runtime folder.
    const QDir runtime(dir_.path());
    const QStringList socketPattern{QStringLiteral("meterdesk-*.socket")};
    QElapsedTimer waited;
    waited.start();
    while (runtime.entryList(socketPattern, QDir::System).isEmpty() && waited.elapsed() < 5000) {
        QThread::msleep(50);
    }
    ASSERT_FALSE(runtime.entryList(socketPattern, QDir::System).isEmpty());

    QProcess second;
    prepare(second, {QStringLiteral("--open"), dir_.filePath(QStringLiteral("a.mLog"))});
    second.start();
    // Without a running program to take the file the second start would open
    // its own window and keep running.
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(5000);
}

}  // namespace
}  // namespace md::test
