// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/meter_link.h"
#include "sim/simulator_transport.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <variant>
#include <vector>

namespace md::io {
namespace {

// The link and the simulated meter run on a clock ten times as fast as real
// time: the connect sequence's seconds and the watchdog's pass in tenths.
LinkClock TenTimesFaster() {
    return LinkClock::faster(10);
}

md::sim::SimulatorOptions FastMeter() {
    md::sim::SimulatorOptions options;
    options.rate_hz = 10;
    options.mode = md::protocol::DisplayMode::Basic;
    return options;
}

// Scan, pick the simulated meter's row and connect, as the dialog does.
void ScanAndConnect(MeterLink& link, const md::sim::SimulatorOptions& options) {
    QSignalSpy found(&link, &MeterLink::deviceFound);
    QSignalSpy connected(&link, &MeterLink::connected);
    ASSERT_TRUE(link.startDongle("demo").ok());
    link.startDiscovery();
    ASSERT_TRUE(found.wait(3000));
    EXPECT_EQ(found.first().at(0).toInt(), 0);
    EXPECT_EQ(found.first().at(1).toString(), QString::fromStdString(options.name));
    EXPECT_EQ(found.first().at(2).toString(), QString::fromStdString(options.mac));
    ASSERT_TRUE(link.connectTo(QString::fromStdString(options.mac)));
    ASSERT_TRUE(connected.wait(7000));
}

TEST(MeterLink, SimulatedMeterDeliversReadingsInOrderOnTheCallersThread) {
    QTemporaryDir dir;
    const QString settings_file = dir.filePath("MultipleSetInfo.ini");
    MeterLink link(settings_file, nullptr, TenTimesFaster());
    const md::sim::SimulatorOptions options = FastMeter();
    link.useTransport(md::sim::SimulatorTransportFactory(options));
    QSignalSpy events(&link, &MeterLink::engineEvent);
    QSignalSpy progress(&link, &MeterLink::connectProgress);
    ScanAndConnect(link, options);
    EXPECT_EQ(LinkSettings(settings_file).ReadMacSetting(), QString::fromStdString(options.mac));
    EXPECT_EQ(progress.count(), 5);

    link.requestRecording(true);
    // Readings among the link's events, in the order they were decoded.
    const auto readings = [&events] {
        std::vector<md::protocol::ReadingEvent> found;
        for (const QList<QVariant>& arguments : events) {
            const auto event = arguments.at(0).value<md::events::EngineEvent>();
            if (const auto* reading = std::get_if<md::protocol::ReadingEvent>(&event))
                found.push_back(*reading);
        }
        return found;
    };
    while (readings().size() < 5) {
        ASSERT_TRUE(events.wait(2000));
    }
    EXPECT_TRUE(link.receiving());
    EXPECT_TRUE(link.recording());
    const md::protocol::ReadingEvent event = readings().back();
    EXPECT_EQ(event.mode, md::protocol::DisplayMode::Basic);
    EXPECT_EQ(event.reading.unit, "VDC");
    EXPECT_GT(event.reading.value, 4.0f);
    link.close();
    EXPECT_FALSE(link.isOpen());
    // The demo leaves the user's port setting alone.
    EXPECT_EQ(LinkSettings(settings_file).ReadPortSetting(), "3");
}

TEST(MeterLink, WatchdogReportsTheLossOnceAndTheLinkStartsAgain) {
    QTemporaryDir dir;
    MeterLink link(dir.filePath("MultipleSetInfo.ini"), nullptr, TenTimesFaster());
    md::sim::SimulatorOptions options = FastMeter();
    options.disconnect_after_s = 0.5;
    link.useTransport(md::sim::SimulatorTransportFactory(options));
    QSignalSpy lost(&link, &MeterLink::linkLost);
    QSignalSpy first(&link, &MeterLink::noSignalFirstTime);
    ScanAndConnect(link, options);
    ASSERT_TRUE(lost.wait(6000));
    // Raised right after linkLost, in the same tick of the link thread.
    EXPECT_TRUE(first.count() == 1 || first.wait(2000));
    EXPECT_EQ(first.count(), 1);
    EXPECT_FALSE(link.receiving());

    // A second start-up on the same link works and a later loss keeps the display.
    ScanAndConnect(link, options);
    ASSERT_TRUE(lost.wait(6000));
    EXPECT_EQ(lost.count(), 2);
    EXPECT_EQ(first.count(), 1);
    link.close();
}

TEST(MeterLink, PortErrorsAreReportedAndLeaveTheSettingsAlone) {
    QTemporaryDir dir;
    const QString settings_file = dir.filePath("MultipleSetInfo.ini");
    MeterLink link(settings_file);
    EXPECT_EQ(link.startDongle("").status, StartResult::Status::NoPort);
    EXPECT_EQ(link.startDongle("0").status, StartResult::Status::NoPort);
    const StartResult missing = link.startDongle("/dev/meterdesk-no-such-port");
    EXPECT_EQ(missing.status, StartResult::Status::CannotOpen);
    EXPECT_TRUE(missing.message.startsWith("Warning:Can't open /dev/meterdesk-no-such-port!\n"));
    const StartResult numbered = link.startDongle("250");
    EXPECT_TRUE(numbered.message.startsWith("Warning:Can't open COM250!"));
    EXPECT_EQ(LinkSettings(settings_file).ReadPortSetting(), "3");
    EXPECT_FALSE(link.connectTo("not-an-address"));
    EXPECT_EQ(LinkSettings(settings_file).ReadMacSetting(), "");
    link.close();
}

TEST(MeterLink, LoggerDownloadOnTheLinkThreadWhileTheUserSwitchesRecording) {
    // The download runs on the link thread while the user interface thread
    // switches recording; the groups arrive as copies.
    QTemporaryDir dir;
    MeterLink link(dir.filePath("MultipleSetInfo.ini"), nullptr, TenTimesFaster());
    md::sim::SimulatorOptions options = FastMeter();
    options.scenario = "logger";
    link.useTransport(md::sim::SimulatorTransportFactory(options));
    QSignalSpy events(&link, &MeterLink::engineEvent);
    ScanAndConnect(link, options);
    while (!link.receiving()) {
        ASSERT_TRUE(events.wait(2000));
    }
    link.downloadLogger();
    int groups = 0;
    bool done = false;
    for (int round = 0; !done && round < 400; ++round) {
        link.requestRecording(round % 2 == 0);
        // Every request is answered at once, so waiting for the next event
        // would not let the download's time pass.
        QTest::qWait(50);
        for (const QList<QVariant>& arguments : events) {
            const auto event = arguments.at(0).value<md::events::EngineEvent>();
            groups += std::holds_alternative<md::logger::LoggerGroupEvent>(event) ? 1 : 0;
            done = done || std::holds_alternative<md::events::LoggerDoneEvent>(event);
        }
        events.clear();
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(groups, 4);
    link.close();
}

}  // namespace
}  // namespace md::io
