// SPDX-License-Identifier: GPL-3.0-or-later
// The reconnect as the user lives it: recording, the dongle pulled out, Stop
// while the attempts fail, the dongle back, Start again.
#include "io/link_reconnector.h"
#include "io/meter_link.h"
#include "sim/simulator_transport.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <memory>
#include <thread>
#include <variant>

namespace md::io {
namespace {

// The simulated dongle behind a plug: while unplugged no transport can be
// made, as a port that went away cannot be opened. The first dongle drops
// its link to the meter after `drop_after_s` of link time (never when
// negative); later ones keep it.
class PluggedSimulator {
  public:
    explicit PluggedSimulator(double drop_after_s) {
        options_.rate_hz = 10;
        options_.mode = md::protocol::DisplayMode::Basic;
        first_ = options_;
        first_.disconnect_after_s = drop_after_s;
    }

    TransportFactory factory() {
        return [this](const LinkClock& clock) -> std::shared_ptr<DongleTransport> {
            if (!plugged) {
                return nullptr;
            }
            const bool first = made_++ == 0;
            return md::sim::SimulatorTransportFactory(first ? first_ : options_)(clock);
        };
    }
    const md::sim::SimulatorOptions& options() const { return options_; }

    bool plugged = true;

  private:
    md::sim::SimulatorOptions options_;
    md::sim::SimulatorOptions first_;
    int made_ = 0;
};

bool Answered(MeterLink& link, bool recording) {
    return QTest::qWaitFor([&] { return link.recording() == recording && !link.startPending(); },
                           5000);
}

TEST(LinkReconnector, StopWhileThePortIsAwayIsAnsweredAndTheLinkComesBackForTheNextStart) {
    QTemporaryDir dir;
    MeterLink link(dir.filePath("MultipleSetInfo.ini"), nullptr, LinkClock::faster(10));
    PluggedSimulator dongle(1.0);
    link.useTransport(dongle.factory());
    LinkReconnector reconnector(link);
    QSignalSpy attempts(&reconnector, &LinkReconnector::attemptStarted);
    QSignalSpy reconnected(&reconnector, &LinkReconnector::reconnected);
    QSignalSpy failed(&reconnector, &LinkReconnector::attemptFailed);

    QSignalSpy connected(&link, &MeterLink::connected);
    ASSERT_TRUE(link.startDongle("demo").ok());
    link.startDiscovery();
    QTest::qWait(300);
    ASSERT_TRUE(link.connectTo(QString::fromStdString(dongle.options().mac)));
    ASSERT_TRUE(connected.wait(7000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.receiving(); }, 5000));
    link.requestRecording(true);
    ASSERT_TRUE(Answered(link, true));

    // The meter drops the link and the dongle is pulled out: attempts fail.
    dongle.plugged = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return attempts.count() >= 2; }, 15000));
    EXPECT_TRUE(reconnector.reconnecting());
    // Each failed attempt says why.
    ASSERT_GE(failed.count(), 1);
    EXPECT_EQ(failed.first().at(0).toInt(), 1);
    EXPECT_EQ(failed.first().at(1).toString(), QStringLiteral("The dongle is not there."));
    EXPECT_FALSE(failed.first().at(2).toBool()) << "no adapter to switch on";

    // Stop is answered at once and does not end the reconnect.
    link.requestRecording(false);
    ASSERT_TRUE(Answered(link, false));
    QTest::qWait(300);
    EXPECT_TRUE(reconnector.reconnecting()) << "the answer to Stop is no meter data";
    EXPECT_EQ(reconnected.count(), 0);

    // The dongle is back: the next attempt reconnects and Start records again.
    dongle.plugged = true;
    ASSERT_TRUE(reconnected.wait(20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.receiving(); }, 5000));
    QSignalSpy events(&link, &MeterLink::engineEvent);
    link.requestRecording(true);
    ASSERT_TRUE(Answered(link, true));
    const auto readings = [&events] {
        int count = 0;
        for (const QList<QVariant>& arguments : events) {
            const auto event = arguments.at(0).value<md::events::EngineEvent>();
            const auto* reading = std::get_if<md::protocol::ReadingEvent>(&event);
            count += reading != nullptr && reading->append ? 1 : 0;
        }
        return count;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return readings() >= 3; }, 5000))
        << "readings are marked for the new recording";
    link.close();
}

// A request made while the link thread is stopped is taken by the thread that
// runs the link when it starts again.
TEST(LinkReconnector, ARequestMadeWhileTheLinkIsClosedIsTakenWhenItStartsAgain) {
    QTemporaryDir dir;
    MeterLink link(dir.filePath("MultipleSetInfo.ini"), nullptr, LinkClock::faster(10));
    PluggedSimulator dongle(-1);
    link.useTransport(dongle.factory());
    ASSERT_TRUE(link.startDongle("demo").ok());
    link.requestRecording(true);
    ASSERT_TRUE(Answered(link, true));
    link.close();
    // Another thread of the program is given the identity the stopped link
    // thread had (the system reuses it), so the link's next thread is new.
    std::promise<void> finish;
    std::thread other([done = finish.get_future()]() mutable { done.wait(); });
    link.requestRecording(false);
    ASSERT_TRUE(link.startDongle("demo").ok());
    EXPECT_TRUE(Answered(link, false));
    link.close();
    finish.set_value();
    other.join();
}

}  // namespace
}  // namespace md::io
