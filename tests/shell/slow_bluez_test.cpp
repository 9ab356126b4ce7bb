// SPDX-License-Identifier: GPL-3.0-or-later
// A BlueZ that takes three seconds over every answer: the main window goes on
// painting while Scan Device asks for the adapters and scans through one.
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

#include "../e2e/simulated_bluez.h"
#include "app/link/ble_scan.h"
#include "frame_fixture.h"

namespace md::test {
namespace {

constexpr int kBluezLateMs = 3000;

// The longest time without a paint of `widget` since this was made; the
// widget is asked to repaint every 50 ms.
class PaintGaps : public QObject {
  public:
    explicit PaintGaps(QWidget& widget) : widget_(widget) {
        widget_.installEventFilter(this);
        clock_.start();
        repaint_.setInterval(50);
        QObject::connect(&repaint_, &QTimer::timeout, &widget_, [this] { widget_.update(); });
        repaint_.start();
    }
    qint64 longestMs() const { return longest_ms_; }
    int paints() const { return paints_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_ && event->type() == QEvent::Paint) {
            const qint64 now = clock_.elapsed();
            longest_ms_ = std::max(longest_ms_, now - last_ms_);
            last_ms_ = now;
            ++paints_;
        }
        return false;
    }

  private:
    QWidget& widget_;
    QElapsedTimer clock_;
    QTimer repaint_;
    qint64 last_ms_ = 0;
    qint64 longest_ms_ = 0;
    int paints_ = 0;
};

class SlowBluezTest : public FrameFixture {};

TEST_F(SlowBluezTest, TheWindowKeepsPaintingWhileBluezTakesSecondsToAnswer) {
    e2e::SimulatedBluez bluez({QStringLiteral("--answer-after"), QString::number(kBluezLateMs)});
    ASSERT_FALSE(bluez.address.isEmpty());
    makeFrame(false);
    app_settings_->setValue(QStringLiteral("Link/Through"), QStringLiteral("hci0"));
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));

    PaintGaps gaps(*frame_);
    QTRY_VERIFY(gaps.paints() >= 3);
    QElapsedTimer asked;
    asked.start();
    frame_->showScanDialog();
    link_ui::CBleScan* dialog = frame_->scanDialog();
    EXPECT_EQ(dialog->chosenAdapter(), QStringLiteral("hci0")) << "offered before BlueZ answers";
    dialog->scanButton()->click();

    // The list of adapters follows BlueZ's late answer.
    const QComboBox* through = dialog->throughField();
    QTRY_VERIFY_WITH_TIMEOUT(through->findText(QStringLiteral("hci0 (00:1A:7D:DA:71:13)")) > 0,
                             kBluezLateMs + 3000);
    EXPECT_GE(asked.elapsed(), kBluezLateMs - 500) << "BlueZ answered early: nothing was tested";
    QTest::qWait(1000);
    EXPECT_GT(gaps.paints(), 20);
    EXPECT_LT(gaps.longestMs(), 1000) << "the window stopped painting while BlueZ was asked";
    dialog->reject();
    // The link closes before its bus goes away: the calls still waiting on
    // the link thread fail as soon as BlueZ has stopped, not one by one.
    bluez.stop();
    frame_.reset();
}

}  // namespace
}  // namespace md::test
