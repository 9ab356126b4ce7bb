// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/com_port.h"
#include "sim/pty_front.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>

#include <atomic>
#include <mutex>
#include <optional>

namespace md::io {
namespace {

// Collects what the reader delivers, from its thread.
struct Received {
    std::mutex lock;
    std::string hex;
    std::atomic<int> deliveries{0};
    std::atomic<bool> closed{false};
    QString closed_reason;  // written before `closed` is set

    void attach(CComPort& port) {
        port.setDataCallback([this](const std::uint8_t* data, std::size_t size) {
            static constexpr char kDigits[] = "0123456789abcdef";
            std::lock_guard guard(lock);
            for (std::size_t i = 0; i < size; ++i) {
                hex += kDigits[data[i] >> 4];
                hex += kDigits[data[i] & 15];
            }
            ++deliveries;
        });
        port.setClosedCallback([this](const QString& reason) {
            closed_reason = reason;
            closed = true;
        });
    }
    std::string text() {
        std::lock_guard guard(lock);
        return hex;
    }
};

template <typename Condition>
bool WaitFor(Condition condition, int timeout_ms = 3000) {
    QDeadlineTimer deadline(timeout_ms);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

TEST(CComPort, CarriesBytesBothWaysAndCapsEachDelivery) {
    md::sim::PtyFront dongle;
    CComPort port;
    Received received;
    received.attach(port);
    ASSERT_TRUE(port.OpenPort(QString::fromStdString(dongle.slavePath())));
    EXPECT_TRUE(port.isOpen());

    const std::uint8_t command[] = {0x01, 0x05, 0xFE, 0x00};
    EXPECT_EQ(port.writeBytes(command, 4), 4u);
    std::vector<std::uint8_t> heard;
    EXPECT_TRUE(WaitFor([&] {
        const auto bytes = dongle.read(10);
        heard.insert(heard.end(), bytes.begin(), bytes.end());
        return heard.size() >= 4;
    }));
    EXPECT_EQ(heard, std::vector<std::uint8_t>(command, command + 4));

    port.setReadChunk(16);
    const std::vector<std::uint8_t> burst(300, 0xA5);
    dongle.write(burst);
    EXPECT_TRUE(WaitFor([&] { return received.text().size() == 600; }));
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        expected += "a5";
    }
    EXPECT_EQ(received.text(), expected);
    EXPECT_LE(port.largestDelivery(), 16);
    EXPECT_GE(received.deliveries.load(), 300 / 16);
}

TEST(CComPort, ClosePortStopsDeliveriesAndCanBeRepeated) {
    md::sim::PtyFront dongle;
    CComPort port;
    Received received;
    received.attach(port);
    port.ClosePort();  // nothing open: nothing happens
    ASSERT_TRUE(port.OpenPort(QString::fromStdString(dongle.slavePath())));
    port.ClosePort();
    EXPECT_FALSE(port.isOpen());
    const int before = received.deliveries.load();
    const std::uint8_t late[] = {1, 2, 3};
    dongle.write(late);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(received.deliveries.load(), before);
    EXPECT_EQ(port.writeBytes(late, 3), 0u);
    port.ClosePort();
}

TEST(CComPort, MissingDeviceIsAFailureWithTheSystemsReason) {
    CComPort port;
    CComPort::OpenError error;
    EXPECT_FALSE(port.OpenPort("/dev/meterdesk-no-such-port", &error));
    EXPECT_FALSE(error.reason.isEmpty());
    EXPECT_FALSE(error.permission_denied);
    EXPECT_FALSE(port.isOpen());
}

TEST(CComPort, DeviceThatDisappearsEndsTheReaderAndAnotherCanBeOpened) {
    CComPort port;
    Received received;
    received.attach(port);
    QString device;
    {
        md::sim::PtyFront dongle;
        device = QString::fromStdString(dongle.slavePath());
        ASSERT_TRUE(port.OpenPort(device));
    }  // the pseudo-terminal goes away
    ASSERT_TRUE(WaitFor([&] { return received.closed.load(); }));
    EXPECT_FALSE(port.isOpen());
    // In plain words, not the system's ("Inappropriate ioctl for device").
    EXPECT_EQ(received.closed_reason,
              QStringLiteral("The port %1 went away: the dongle was unplugged.").arg(device));

    md::sim::PtyFront second;
    ASSERT_TRUE(port.OpenPort(QString::fromStdString(second.slavePath())));
    const std::uint8_t bytes[] = {0x04, 0xFF};
    second.write(bytes);
    EXPECT_TRUE(WaitFor([&] { return received.text() == "04ff"; }));
}

}  // namespace
}  // namespace md::io
